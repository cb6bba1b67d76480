// MText settings: line spacing, text modes mapped onto the attachment, the
// background fill and frame, the columns, and the plain text.
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "entities/fields/ZaDbField.h"
#include "text/ZaDbTextFields.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"
#include "text/ZaDbTextMeasure.h"
#include "runtime/rx/ZaError.h"
#include "entities/text/ZaMTextIterator.h"

namespace ZaDbMTextSettingsDetail {
// Lengths at or below this count as zero: setDynamicColumns tests the defined height against it
// and setColumnWidth refuses a width that does not exceed it.
constexpr double kTol = 1e-10;
// Separate bits of the background's flags byte, so fill, use of the background colour and borders
// can be switched independently of each other.
constexpr std::uint8_t kFill = 0x01, kUseBackground = 0x02, kBorders = 0x10;

// Sets or clears the given bit and leaves the others as they were, so turning the fill off keeps
// the border setting.
void setFlag(std::uint8_t& flags, std::uint8_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

/// The attachment with its column or row replaced (0 to 2 each).
std::uint8_t attachmentOf(int column, int row) { return std::uint8_t(1 + column + 3 * row); }
// Inverse of attachmentOf for the column: 1, 4 and 7 give 0, while 6 gives (6 - 1) % 3 = 2. A
// value outside 1 to 9 reads as column 0 instead of failing.
int columnOf(std::uint8_t a) { return a >= 1 && a <= 9 ? (a - 1) % 3 : 0; }
// The row part of the same numbering, counted from the top: 6 gives (6 - 1) / 3 = 1. A value
// outside 1 to 9 reads as row 0, which keeps the result usable as an index in verticalMode.
int rowOf(std::uint8_t a) { return a >= 1 && a <= 9 ? (a - 1) / 3 : 0; }

// Guard for settings that have no meaning without columns; type 0 is the state of having none.
void requireColumns(const ZaColumnsData& c) {
  if (c.type == 0) throw ZaError(eNotApplicable);
}
// Individual column heights apply to dynamic columns (type 2) with automatic height off; in any
// other state the call throws before something is read or written.
void requireManualHeights(const ZaColumnsData& c) {
  if (c.type != 2 || c.autoHeight) throw ZaError(eNotApplicable);
}
}  // namespace ZaDbMTextSettingsDetail

// ----- Line spacing and text modes -----

void ZaDbMText::setLineSpacingFactor(double factor) {
  // The test is written as a negated range so that NaN, which fails both comparisons, is refused
  // as well. The limits 0.25 and 4.0 themselves are accepted.
  if (!(factor >= 0.25 && factor <= 4.0)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  // The cached layout was made with the old spacing, so it has to be dropped along with the
  // change.
  mtextImpl()->clearCache();
  mtextImpl()->renderData.lineSpacingFactor = factor;
}
ZaDb::LineSpacingStyle ZaDbMText::lineSpacingStyle() const {
  assertReadEnabled();
  return ZaDb::LineSpacingStyle(mtextImpl()->renderData.lineSpacingStyle);
}
void ZaDbMText::setLineSpacingStyle(ZaDb::LineSpacingStyle style) {
  if (style != ZaDb::kAtLeast && style != ZaDb::kExactly) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  mtextImpl()->clearCache();
  mtextImpl()->renderData.lineSpacingStyle = std::int16_t(style);
}
ZaDb::TextHorzMode ZaDbMText::horizontalMode() const {
  assertReadEnabled();
  // The column number is cast straight to the mode, which relies on left, centre and right having
  // the values 0, 1 and 2.
  return ZaDb::TextHorzMode(ZaDbMTextSettingsDetail::columnOf(mtextImpl()->renderData.attachment));
}
void ZaDbMText::setHorizontalMode(ZaDb::TextHorzMode mode) {
  using namespace ZaDbMTextSettingsDetail;
  assertWriteEnabled();
  mtextImpl()->clearCache();
  if (mode < ZaDb::kTextLeft || mode > ZaDb::kTextRight) throw ZaError(eNotApplicable);
  std::uint8_t& a = mtextImpl()->renderData.attachment;
  // The row is taken from the old attachment before it is overwritten, so the vertical mode
  // survives. For example, 8 is column 1, row 2; setting column 2 gives 1 + 2 + 3 * 2 = 9.
  a = attachmentOf(int(mode), rowOf(a));
}
ZaDb::TextVertMode ZaDbMText::verticalMode() const {
  assertReadEnabled();
  // Indexed by attachment row, so the order here must stay top, middle, bottom.
  static const ZaDb::TextVertMode modes[] = {ZaDb::kTextTop, ZaDb::kTextVertMid, ZaDb::kTextBottom};
  return modes[ZaDbMTextSettingsDetail::rowOf(mtextImpl()->renderData.attachment)];
}
void ZaDbMText::setVerticalMode(ZaDb::TextVertMode mode) {
  using namespace ZaDbMTextSettingsDetail;
  assertWriteEnabled();
  mtextImpl()->clearCache();
  // The accepted range keeps 3 - mode within the rows 0 to 2; a mode outside it would produce an
  // attachment beyond 1 to 9.
  if (mode < ZaDb::kTextBottom || mode > ZaDb::kTextTop) throw ZaError(eNotApplicable);
  std::uint8_t& a = mtextImpl()->renderData.attachment;
  // Vertical modes count upwards from the bottom while rows count down from the top, hence the
  // subtraction. Top (3) gives row 0 and bottom (1) gives row 2, so attachment 2 set to bottom
  // becomes 1 + 1 + 3 * 2 = 8.
  a = attachmentOf(columnOf(a), 3 - int(mode));
}

// ----- Background -----

bool ZaDbMText::backgroundFillOn() const {
  assertReadEnabled();
  return (mtextImpl()->background.flags & ZaDbMTextSettingsDetail::kFill) != 0;
}
void ZaDbMText::setBackgroundFill(bool enable) {
  using namespace ZaDbMTextSettingsDetail;
  assertWriteEnabled();
  ZaBackgroundData& b = mtextImpl()->background;
  setFlag(b.flags, kFill, enable);
  // A fill turned on before a colour was chosen needs something to draw with: it takes the
  // background colour and stores a light grey as its own. A colour already set is left alone, and
  // turning the fill off keeps the colour for later.
  if (enable && b.color.colorMethod() == ZaCmEntityColor::kNone) {
    b.flags |= kUseBackground;
    b.color.setRGB(200, 200, 200);
  }
}
ZaCmColor ZaDbMText::getBackgroundFillColor() const {
  assertReadEnabled();
  return mtextImpl()->background.color;
}
void ZaDbMText::setBackgroundFillColor(const ZaCmColor& color) {
  using namespace ZaDbMTextSettingsDetail;
  assertWriteEnabled();
  ZaBackgroundData& b = mtextImpl()->background;
  b.color = color;
  // A colour whose method is kNone stands for the drawing background, so the flag follows the
  // colour given: an actual colour clears it, kNone sets it.
  setFlag(b.flags, kUseBackground, color.colorMethod() == ZaCmEntityColor::kNone);
  // Choosing a colour also turns the fill on, so a caller who wants to keep it off must call
  // setBackgroundFill(false) afterwards.
  b.flags |= kFill;
}
double ZaDbMText::getBackgroundScaleFactor() const {
  assertReadEnabled();
  return mtextImpl()->background.scaleFactor;
}
void ZaDbMText::setBackgroundScaleFactor(double scale) {
  assertWriteEnabled();
  mtextImpl()->background.scaleFactor = scale;
}
ZaCmTransparency ZaDbMText::getBackgroundTransparency() const {
  assertReadEnabled();
  return mtextImpl()->background.transparency;
}
void ZaDbMText::setBackgroundTransparency(const ZaCmTransparency& transparency) {
  assertWriteEnabled();
  mtextImpl()->background.transparency = transparency;
}
bool ZaDbMText::useBackgroundColorOn() const {
  assertReadEnabled();
  return (mtextImpl()->background.flags & ZaDbMTextSettingsDetail::kUseBackground) != 0;
}
// Changes the one bit; the stored colour and the fill bit stay as they are, unlike in
// setBackgroundFillColor.
void ZaDbMText::setUseBackgroundColor(bool enable) {
  assertWriteEnabled();
  ZaDbMTextSettingsDetail::setFlag(mtextImpl()->background.flags, ZaDbMTextSettingsDetail::kUseBackground, enable);
}
bool ZaDbMText::showBorders() const {
  assertReadEnabled();
  return (mtextImpl()->background.flags & ZaDbMTextSettingsDetail::kBorders) != 0;
}
void ZaDbMText::setShowBorders(bool enable) {
  assertWriteEnabled();
  ZaDbMTextSettingsDetail::setFlag(mtextImpl()->background.flags, ZaDbMTextSettingsDetail::kBorders, enable);
}

// ----- Columns -----
// The entity's columns are written when there is no current annotation
// scale data or it is the default one; the current data's whenever there is
// one. Getters read a non-default current data. Checks apply to each side
// written, before anything changes.

namespace ZaDbMTextColumnsDetail {
// The result may be null, which the helpers below and the setters treat as an entity without scale
// data of its own.
ZaSmartPtr<ZaDbMTextObjectContextData> current(const ZaDbMText* m) {
  return ZaDbMTextObjectContextData::cast(ZaDbTextAnnotation::currentContextData(m).get());
}
// Null tells the getter to read the entity's own columns: either there is no current data, or it
// is the default one, which the setters keep in step with the entity.
ZaSmartPtr<ZaDbMTextObjectContextData> reading(const ZaDbMText* m) {
  ZaSmartPtr<ZaDbMTextObjectContextData> d = current(m);
  return d && !d->isDefaultContextData() ? d : nullptr;
}
// When this is false, d is certain to be non-null; setColumnHeight relies on that when it
// dereferences d.
bool writesEntity(const ZaDbMTextObjectContextData* d) { return !d || d->isDefaultContextData(); }
// Null passes, since there is then no scale side to check.
void requireColumns(const ZaDbMTextObjectContextData* d) {
  if (d && d->columnType() == ZaDbMText::kNoColumns) throw ZaError(eNotApplicable);
}
void requireManualHeights(const ZaDbMTextObjectContextData* d) {
  if (d && (d->columnType() != ZaDbMText::kDynamicColumns || d->columnAutoHeight())) throw ZaError(eNotApplicable);
}
}  // namespace ZaDbMTextColumnsDetail

void ZaDbMText::setDynamicColumns(double width, double gutter, bool autoHeight) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  ZaDbMTextImpl* r = mtextImpl();
  if (ZaDbMTextColumnsDetail::writesEntity(d.get())) {
    r->columns.type = kDynamicColumns, r->columns.gutter = gutter, r->columns.width = width;
    r->columns.autoHeight = autoHeight;
    // Automatic height needs a height to work with, so an undefined (zero) one becomes a single
    // text height. A height already set is kept.
    if (autoHeight && std::fabs(r->renderData.definedHeight) <= ZaDbMTextSettingsDetail::kTol)
      r->renderData.definedHeight = r->renderData.textHeight;
    r->clearCache();
  }
  if (!d) return;
  d->setColumnType(kDynamicColumns), d->setColumnGutter(gutter), d->setColumnWidth(width);
  d->setColumnAutoHeight(autoHeight);
}
void ZaDbMText::setStaticColumns(double width, double gutter, std::int32_t count) {
  // Checked before the entity is opened for writing, so a bad count leaves both sides untouched.
  // Both 1 and 100 are allowed.
  if (count < 1 || count > 100) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  ZaDbMTextImpl* r = mtextImpl();
  if (d) d->setColumnType(kStaticColumns), d->setColumnGutter(gutter), d->setColumnWidth(width), d->setColumnCount(count);
  if (!ZaDbMTextColumnsDetail::writesEntity(d.get())) return;
  // The type has to be stored before the count, because setColumnCountOfEntity throws while the
  // type is still 0. That call also clears the cache, which covers the gutter and width set here.
  r->columns.type = kStaticColumns, r->columns.gutter = gutter, r->columns.width = width;
  r->setColumnCountOfEntity(count);
}
ZaDbMText::ColumnType ZaDbMText::getColumnType() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnType();
  return ColumnType(mtextImpl()->columns.type);
}
void ZaDbMText::setColumnType(ColumnType type) {
  // The width is read while the old column type is still in force; after the change to kNoColumns
  // this same value is set again as the width of the undivided text.
  const double all = width();
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  if (ZaDbMTextColumnsDetail::writesEntity(d.get())) mtextImpl()->columns.type = type, mtextImpl()->clearCache();
  if (d) d->setColumnType(type);
  if (type == kNoColumns) setWidth(all);
}
bool ZaDbMText::getColumnAutoHeight() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnAutoHeight();
  return mtextImpl()->columns.autoHeight;
}
void ZaDbMText::setColumnAutoHeight(bool autoHeight) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  const bool entity = ZaDbMTextColumnsDetail::writesEntity(d.get());
  // Both sides are tested before either is written, so a refusal cannot leave the entity and its
  // scale data with different settings.
  if ((entity && mtextImpl()->columns.type != kDynamicColumns) || (d && d->columnType() != kDynamicColumns))
    throw ZaError(eNotApplicable);
  if (entity) mtextImpl()->columns.autoHeight = autoHeight, mtextImpl()->clearCache();
  if (d) d->setColumnAutoHeight(autoHeight);
}
std::int32_t ZaDbMText::getColumnCount() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnCount();
  return mtextImpl()->columns.count;
}
void ZaDbMText::setColumnCount(std::int32_t count) {
  if (count < 1 || count > 100) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  const bool entity = ZaDbMTextColumnsDetail::writesEntity(d.get());
  // The checks on both sides come before the first write, so a throw from the scale data's check
  // finds the entity unchanged.
  if (entity) ZaDbMTextSettingsDetail::requireColumns(mtextImpl()->columns);
  ZaDbMTextColumnsDetail::requireColumns(d.get());
  if (entity) mtextImpl()->setColumnCountOfEntity(count);
  if (d) d->setColumnCount(count);
}
// Resizes the list of heights to match the new count, keeping the heights of columns that remain
// and giving new columns 0. Throws if the entity has no columns.
void ZaDbMTextImpl::setColumnCountOfEntity(std::int32_t count) {
  ZaColumnsData& c = columns;
  ZaDbMTextSettingsDetail::requireColumns(c);
  // Heights are gathered in a separate list because the stored one is emptied before refilling.
  // With a count of 2 and heights 5 and 7, a new count of 4 gives 5, 7, 0, 0, and a new count of 1
  // gives just 5.
  std::vector<double> heights(std::size_t(count), 0.0);
  // Copying stops at the shortest of the new count, the stored list and the old count, so entries
  // stored past the old count are not brought back as real columns.
  for (std::size_t i = 0; i < heights.size() && i < c.heights.length() && int(i) < c.count; ++i)
    heights[i] = c.heights[unsigned(i)];
  c.heights.setLogicalLength(0);
  for (double h : heights) c.heights.append(h);
  c.count = count;
  clearCache();
}
double ZaDbMText::getColumnWidth() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnWidth();
  return mtextImpl()->columns.width;
}
void ZaDbMText::setColumnWidth(double width) {
  // Zero, negative and vanishingly small widths are refused before write access is asked for.
  if (width <= ZaDbMTextSettingsDetail::kTol) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  const bool entity = ZaDbMTextColumnsDetail::writesEntity(d.get());
  if (entity) ZaDbMTextSettingsDetail::requireColumns(mtextImpl()->columns);
  ZaDbMTextColumnsDetail::requireColumns(d.get());
  if (entity) mtextImpl()->columns.width = width, mtextImpl()->clearCache();
  if (d) d->setColumnWidth(width);
}
double ZaDbMText::getColumnGutterWidth() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnGutter();
  return mtextImpl()->columns.gutter;
}
void ZaDbMText::setColumnGutterWidth(double gutter) {
  // Zero is allowed, which puts the columns side by side without a gap.
  if (gutter < 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  const bool entity = ZaDbMTextColumnsDetail::writesEntity(d.get());
  if (entity) ZaDbMTextSettingsDetail::requireColumns(mtextImpl()->columns);
  ZaDbMTextColumnsDetail::requireColumns(d.get());
  if (entity) mtextImpl()->columns.gutter = gutter, mtextImpl()->clearCache();
  if (d) d->setColumnGutter(gutter);
}
bool ZaDbMText::getColumnFlowReversed() const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnFlowReversed();
  return mtextImpl()->columns.flowReversed;
}
void ZaDbMText::setColumnFlowReversed(bool reversed) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  const bool entity = ZaDbMTextColumnsDetail::writesEntity(d.get());
  if (entity) ZaDbMTextSettingsDetail::requireColumns(mtextImpl()->columns);
  ZaDbMTextColumnsDetail::requireColumns(d.get());
  if (entity) mtextImpl()->columns.flowReversed = reversed, mtextImpl()->clearCache();
  if (d) d->setColumnFlowReversed(reversed);
}
double ZaDbMText::getColumnHeight(std::int16_t index) const {
  assertReadEnabled();
  if (auto d = ZaDbMTextColumnsDetail::reading(this)) return d->columnHeight(index);
  const ZaColumnsData& c = mtextImpl()->columns;
  ZaDbMTextSettingsDetail::requireManualHeights(c);
  // An index outside the stored heights, negative ones included, gives 0 instead of an error; the
  // check above has already thrown if heights are not set by hand.
  return index >= 0 && unsigned(index) < c.heights.length() ? c.heights[unsigned(index)] : 0.0;
}
// Stores one column's height, then lays the text out again to find how many columns it now fills,
// since a shorter or taller column moves text into or out of the later ones.
void ZaDbMText::setColumnHeight(std::int16_t index, double height) {
  if (height < 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaSmartPtr<ZaDbMTextObjectContextData> d = ZaDbMTextColumnsDetail::current(this);
  const bool entity = ZaDbMTextColumnsDetail::writesEntity(d.get());
  ZaDbMTextImpl* r = mtextImpl();
  if (entity) ZaDbMTextSettingsDetail::requireManualHeights(r->columns);
  ZaDbMTextColumnsDetail::requireManualHeights(d.get());
  if (d) d->setColumnHeight(index, height);
  if (!entity) {
    // The scale's own columns are counted again as its heights lay out.
    ZaMTextRendererData shown = r->renderData;
    // The layout works on a copy of the render data, so the entity's own values are not disturbed.
    // The column number is reset first so that the count read back comes from this layout and not
    // from an earlier one.
    shown.lastColumn = 0;
    r->getAnnotativeTextParams(this, *d, shown);
    return d->setColumnCount(shown.lastColumn);
  }
  // Heights are replaced, never added: an index past the stored list leaves the entity's columns
  // as they are.
  if (index < 0 || unsigned(index) >= r->columns.heights.length()) return;
  r->columns.heights[unsigned(index)] = height;
  // The cache must go before makeFragments runs, so that the fragments are made with the new
  // height.
  r->clearCache();
  // The old count is put aside during the layout, and the number of columns the fragments filled
  // then takes its place.
  r->columns.count = 0;
  r->columns.count = r->makeFragments(database()).columnCount;
  // Default scale data mirrors the entity, so it receives the same count.
  if (d) d->setColumnCount(r->columns.count);
}

// ----- Plain text -----

ZaString ZaDbMText::getTextWithFieldCodes() const {
  assertReadEnabled();
  return ZaDbTextFields::fieldCodeOr(this, ZaDbField::kAddMarkers | ZaDbField::kFieldCode, mtextImpl()->renderData.contents);
}

// Runs the contents through the MText iterator and joins the resulting runs, which drops the
// formatting codes and keeps characters, tabs and breaks.
ZaString ZaDbMText::text() const {
  assertReadEnabled();
  const ZaDbMTextImpl* r = mtextImpl();
  ZaGiTextStyle base;
  ZaDbTextMeasure::styleFromRecord(ZaDbTextMeasure::styleOrStandard(r->m_textStyle, database()), base);
  std::list<TextProps> runs;
  std::vector<TextProps> stack(1);
  // The first entry of the stack is the starting format for the parse, so it gets the entity's
  // text style before process() is called.
  stack.front().style = base;
  std::vector<ZaTextIndent> paragraphs;
  // Evaluated field values stand in the plain text, in their markers.
  const ZaString shown = ZaDbTextFields::fieldCodeOr(this, ZaDbField::kEvaluatedText | ZaDbField::kAddMarkers,
                                                     r->renderData.contents);
  // Field markers are processed when the field text differs from the stored contents. The
  // comparison uses the text before non-break spaces are converted, so that conversion alone
  // cannot look like a field.
  const bool fields = shown != r->renderData.contents;
  const ZaString contents = zaDbMTextNonBreakSpaces(shown);
  // The iterator is given a bare character pointer, so contents is kept as a named local that
  // outlives it.
  ZaMTextIterator it(database(), contents.c_str(), CP_UNDEFINED, base.getFont(), base.getBigFont());
  it.setDoParsePercentPercent(false);
  it.setProcessField(fields);
  it.process(runs, stack, paragraphs);
  std::wstring out;
  // Each run adds one kind of output, tested in this order: a stack, then text, then a tab, then a
  // break. A run with text therefore adds its text even if a break flag is also set, and a run
  // with none of these adds nothing.
  for (const TextProps& run : runs) {
    // Both parts of a stack are joined by a slash whatever way the stack is drawn, so 1 over 2
    // reads as 1/2.
    if (run.stacked) out += std::wstring(run.stack.top.c_str()) + L"/" + run.stack.bottom.c_str();
    else if (!run.text.isEmpty()) out += run.text.c_str();
    else if (run.tab) out += L'\t';
    else if (run.lineBreak || run.paragraphBreak || run.columnBreak) out += L"\r\n";
  }
  return ZaString(out.c_str());
}
