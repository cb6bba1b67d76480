// The table's cells and their contents by index, on the table's content:
// each query checks that the table is open for read, each change that it
// is open for write and (most of them) empties the layout caches, then
// the content answers.
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/tables/ZaDbTable.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableCellFormat.h"

namespace zadb_tcontentcells {
/// The table open for write, its block rebuilt at close and, with
/// `clear`, its layout caches emptied; its content.
ZaSmartPtr<ZaDbTableContent> writing(ZaDbTable* t, bool clear) {
  // Comes first so that a table not open for write is refused before its flags or caches are
  // touched.
  t->assertWriteEnabled(true, true);
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t);
  // Set for either value of `clear`, so even a change that keeps the caches, such as a tool tip,
  // marks the layout as changed.
  r->layoutChanged = true;
  if (clear) r->clearCache(false);
  // content() runs makeContent first when the content is stale, so the caller's change lands on
  // cells already rebuilt from the legacy grid and is not overwritten by that rebuild. makeContent
  // empties the caches itself, so on a stale table they go even when `clear` is false.
  return t->content();
}

/// The field of a content made the table's.
void ownField(const ZaDbTableContent* c, int row, int column, unsigned content, const ZaDbObjectId& table) {
  // Opened for write because the owner is changed on the field itself. The field is looked up
  // through the content, so it has to be stored there before this is called.
  ZaSmartPtr<ZaDbObject> field = c->getField(row, column, content, ZaDb::kForWrite);
  if (field) field->setOwnerId(table);
}

/// The data type and format of a formula's evaluated value taken into the
/// content and its cell.
void takeFormulaType(ZaDbTableContent* c, int row, int column, unsigned content) {
  ZaSmartPtr<ZaDbField> field = ZaDbField::cast(c->getField(row, column, content, ZaDb::kForWrite).get());
  // A content without a field, or with an object of another class, keeps its data type and format.
  if (!field) return;
  // The type is taken from the first child, not from the outer field, so a field without children
  // changes nothing.
  ZaDbFieldPtr child = field->getChild(0, ZaDb::kForWrite);
  if (!child) return;
  // Evaluated before getValue so that the type read below belongs to the formula's present result.
  child->evaluate(63, nullptr, nullptr, nullptr);
  ZaFieldValue v;
  // When the child gives no value, the content keeps the type and format it had.
  if (child->getValue(v) != eOk) return;
  c->setDataType(row, column, content, v.dataType(), v.unitType());
  c->setDataFormat(row, column, 0, v.getFormat());
}
}  // namespace zadb_tcontentcells

// Looks through the contents until one holds something; a cell with no contents at all is empty.
// With two contents, a value whose text is "" and a block with a non-null id, the first is passed
// over and the second makes the answer false.
bool ZaDbTable::isEmpty(int row, int column) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const unsigned n = c->numContents(row, column);
  for (unsigned i = 0; i < n; ++i) {
    switch (c->contentType(row, column, i)) {
      case ZaCellContent::kValue:
        // The test is on the text the content gives for the value, so a content of type kValue
        // with an empty text still counts as empty.
        if (!c->getText(row, column, i).isEmpty()) return false;
        break;
      case ZaCellContent::kField:
        // A field or block content counts by its id alone; the object behind it is not opened.
        if (!c->getFieldId(row, column, i).isNull()) return false;
        break;
      case ZaCellContent::kBlock:
        if (!c->getBlockTableRecordId(row, column, i).isNull()) return false;
        break;
      // A content of another type does not make the cell non-empty.
      default:
        break;
    }
  }
  return true;
}

// Asks the data behind the content directly. copyMerge reads a negative topRow in such a range as
// no merge, so test for that before using the corners.
ZaCellRange ZaDbTable::getMergeRange(int row, int column) const {
  assertReadEnabled();
  return content()->contentImpl()->getMergeRange(row, column);
}
bool ZaDbTable::isContentEditable(int row, int column) const {
  assertReadEnabled();
  return content()->isContentEditable(row, column);
}
bool ZaDbTable::isFormatEditable(int row, int column) const {
  assertReadEnabled();
  return content()->isFormatEditable(row, column);
}
bool ZaDbTable::isLinked(int row, int column) const {
  assertReadEnabled();
  return content()->isLinked(row, column);
}
ZaDb::CellState ZaDbTable::cellState(int row, int column) const {
  assertReadEnabled();
  return content()->cellState(row, column);
}
// A stale content is rebuilt before the state is set. That rebuild zeroes each cell's state while
// it writes the cell and then puts it back, so states set earlier are kept.
void ZaDbTable::setCellState(int row, int column, ZaDb::CellState state) {
  zadb_tcontentcells::writing(this, true)->setCellState(row, column, state);
}
bool ZaDbTable::canInsert(int index, bool rows) const {
  assertReadEnabled();
  return content()->canInsert(index, rows);
}
bool ZaDbTable::canDelete(int index, int count, bool rows) const {
  assertReadEnabled();
  return content()->canDelete(index, count, rows);
}
// Only the content is changed here. The legacy numRows, numColumns and cells take the new size
// when setFromContent copies the content back.
int ZaDbTable::insertRowsAndInherit(int row, int inheritFrom, int count) {
  return zadb_tcontentcells::writing(this, true)->insertRowAndInherit(row, inheritFrom, count);
}
int ZaDbTable::insertColumnsAndInherit(int column, int inheritFrom, int count) {
  return zadb_tcontentcells::writing(this, true)->insertColumnAndInherit(column, inheritFrom, count);
}
unsigned ZaDbTable::numContents(int row, int column) const {
  assertReadEnabled();
  return content()->numContents(row, column);
}
// The index is signed, unlike the content index of the other methods: setFieldId passes -1 to the
// content's own createContent, while setFormula passes 0 here.
unsigned ZaDbTable::createContent(int row, int column, int index) {
  return zadb_tcontentcells::writing(this, true)->createContent(row, column, index);
}
void ZaDbTable::moveContent(int row, int column, int from, int to) {
  zadb_tcontentcells::writing(this, true)->moveContent(row, column, from, to);
}
void ZaDbTable::deleteContent(int row, int column) {
  zadb_tcontentcells::writing(this, true)->deleteContent(row, column);
}
void ZaDbTable::deleteContent(int row, int column, unsigned content) {
  zadb_tcontentcells::writing(this, true)->deleteContent(row, column, content);
}
void ZaDbTable::deleteContent(const ZaCellRange& range) {
  zadb_tcontentcells::writing(this, true)->deleteContent(range);
}
// Without an index the first content answers. The literal is 0u so that the call matches the
// unsigned parameter exactly.
std::uint32_t ZaDbTable::contentType(int row, int column) const { return contentType(row, column, 0u); }
std::uint32_t ZaDbTable::contentType(int row, int column, unsigned content) const {
  assertReadEnabled();
  // The parameter `content` hides the method of that name, hence `this->` here and in the other
  // methods with such a parameter.
  return this->content()->contentType(row, column, content);
}
// The plain form asks for no format option; setValue uses it to learn the data type a content has
// now.
ZaValue ZaDbTable::value(int row, int column, unsigned content) const {
  return value(row, column, content, ZaValue::kFormatOptionNone);
}
ZaValue ZaDbTable::value(int row, int column, unsigned content, ZaValue::FormatOption option) const {
  assertReadEnabled();
  return this->content()->getValue(row, column, content, option);
}
void ZaDbTable::setValue(int row, int column, unsigned content, const ZaValue& value) {
  zadb_tcontentcells::writing(this, true)->setValue(row, column, content, value);
}
// The last argument is ignored: the value already carries its type, so there is no text to parse.
void ZaDbTable::setValue(int row, int column, unsigned content, const ZaValue& value, std::int32_t) {
  setValue(row, column, content, value);
}

// Bit 4 of `parseOption` asks for the text to be parsed against the content's present type. With
// 6, 6 & 4 is 4 and the text is parsed; with 3, 3 & 4 is 0 and it goes straight to setText. A
// parsed text is stored as a typed value. A text that fails to parse is stored as text only if the
// present type is unknown or general, otherwise it is dropped without an error.
void ZaDbTable::setValue(int row, int column, unsigned content, const ZaString& text, std::int32_t parseOption) {
  // Checked here as well as in writing(), because the path that drops the text returns without
  // reaching writing() and would otherwise accept a table not open for write.
  assertWriteEnabled(true, true);
  if (parseOption & 4) {
    // Read before anything is stored, since the outcome depends on the type the content had before
    // this call.
    const ZaValue::DataType current = value(row, column, content).dataType();
    ZaValue parsed;
    if (zadb_tcellfmt::parseTypedText(text, current, parsed)) {
      setValue(row, column, content, parsed);
      return;
    }
    // A cell of a type the text is not stays as it is.
    if (current != ZaValue::kUnknown && current != ZaValue::kGeneral) return;
  }
  // Reached when no parsing was asked for, or when parsing failed on a content of unknown or
  // general type.
  zadb_tcontentcells::writing(this, true)->setText(row, column, content, text);
}

ZaString ZaDbTable::dataFormat(int row, int column) const { return dataFormat(row, column, 0u); }
ZaString ZaDbTable::dataFormat(int row, int column, unsigned content) const {
  assertReadEnabled();
  return this->content()->dataFormat(row, column, content);
}
void ZaDbTable::setDataFormat(int row, int column, const ZaString& format) { setDataFormat(row, column, 0u, format); }
void ZaDbTable::setDataFormat(int row, int column, unsigned content, const ZaString& format) {
  zadb_tcontentcells::writing(this, true)->setDataFormat(row, column, content, format);
}
ZaString ZaDbTable::textString(int row, int column, unsigned content) const {
  assertReadEnabled();
  return this->content()->getText(row, column, content);
}
ZaString ZaDbTable::textString(int row, int column, unsigned content, ZaValue::FormatOption option) const {
  assertReadEnabled();
  return this->content()->getText(row, column, content, option);
}
// Answers for content 0; the contents after it are not joined to the text.
ZaString ZaDbTable::textString(int row, int column, ZaValue::FormatOption option) const {
  return textString(row, column, 0u, option);
}
// Stores the text without looking at the present data type, as setValue does when bit 4 of its
// parse option is clear.
void ZaDbTable::setTextString(int row, int column, unsigned content, const ZaString& text) {
  zadb_tcontentcells::writing(this, true)->setText(row, column, content, text);
}
bool ZaDbTable::hasFormula(int row, int column, unsigned content) const {
  assertReadEnabled();
  return this->content()->hasFormula(row, column, content);
}
ZaString ZaDbTable::getFormula(int row, int column, unsigned content) const {
  assertReadEnabled();
  return this->content()->getFormula(row, column, content);
}

// The order matters: the formula is stored first, because ownField and takeFormulaType both find
// the field through the content; then the field gets its owner; then it is evaluated for its type.
void ZaDbTable::setFormula(int row, int column, unsigned content, const ZaString& formula) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcontentcells::writing(this, true);
  // An empty cell gets one content, and the index is forced to 0 to match it: a call with
  // `content` 2 on an empty cell writes to content 0. On a cell that has contents the index is
  // used as given.
  if (c->numContents(row, column) == 0) {
    // This goes through writing() a second time, but the content is no longer stale by then, so it
    // works on the same object that `c` holds.
    createContent(row, column, 0);
    content = 0;
  }
  c->setFormula(row, column, content, formula);
  zadb_tcontentcells::ownField(c.get(), row, column, content, objectId());
  zadb_tcontentcells::takeFormulaType(c.get(), row, column, content);
}

ZaDbObjectId ZaDbTable::fieldId(int row, int column, unsigned content) const {
  assertReadEnabled();
  return this->content()->getFieldId(row, column, content);
}
// The last argument is ignored. The field is given to the content before ownField, which looks it
// up there and makes this table its owner.
void ZaDbTable::setFieldId(int row, int column, unsigned content, const ZaDbObjectId& id, std::int32_t) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcontentcells::writing(this, true);
  // An empty cell gets a content first, so that there is one to hold the field.
  if (c->numContents(row, column) == 0) c->createContent(row, column, -1);
  c->setFieldId(row, column, content, id);
  zadb_tcontentcells::ownField(c.get(), row, column, content, objectId());
}
ZaDbObjectId ZaDbTable::blockTableRecordId(int row, int column, unsigned content) const {
  assertReadEnabled();
  return this->content()->getBlockTableRecordId(row, column, content);
}
// The block is set before its scaling. `autoFit` false switches auto-scaling off; it does not
// leave the earlier setting in place.
void ZaDbTable::setBlockTableRecordId(int row, int column, unsigned content, const ZaDbObjectId& id, bool autoFit) {
  const ZaSmartPtr<ZaDbTableContent> c = zadb_tcontentcells::writing(this, true);
  c->setBlockTableRecordId(row, column, content, id);
  c->setAutoScale(row, column, int(content), autoFit);
}
ZaString ZaDbTable::getBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId) const {
  assertReadEnabled();
  return this->content()->getBlockAttributeValue(row, column, content, attDefId);
}
// The attribute is named by the id of its definition, the same key makeContent copies from the
// legacy cell's attribute list.
void ZaDbTable::setBlockAttributeValue(int row, int column, unsigned content, const ZaDbObjectId& attDefId,
                                       const ZaString& text) {
  zadb_tcontentcells::writing(this, true)->setBlockAttributeValue(row, column, content, attDefId, text);
}

std::int32_t ZaDbTable::getCustomData(int row, int column) const {
  assertReadEnabled();
  return content()->getCustomData(row, column);
}
// The caches are kept, as custom data has no part in the cell sizes; layoutChanged is still set.
void ZaDbTable::setCustomData(int row, int column, std::int32_t data) {
  zadb_tcontentcells::writing(this, false)->setCustomData(row, column, data);
}
ZaValue ZaDbTable::getCustomData(int row, int column, const ZaString& key) const {
  assertReadEnabled();
  return content()->getCustomData(row, column, key);
}
// makeContent stores its text checksum among a cell's custom data items, under kCellChecksumKey,
// so that key is taken and is rewritten whenever the content is rebuilt from legacy cells.
void ZaDbTable::setCustomData(int row, int column, const ZaString& key, const ZaValue* value) {
  zadb_tcontentcells::writing(this, false)->setCustomData(row, column, key, value);
}
ZaString ZaDbTable::cellStyle(int row, int column) const {
  assertReadEnabled();
  return content()->cellStyle(row, column);
}
// The row styles of the first two rows also decide the legacy title and header. setFromContent
// reads them by name: with "_DATA" on row 0, neither name matches and both title and header are
// marked as suppressed.
void ZaDbTable::setCellStyle(int row, int column, const ZaString& name) {
  zadb_tcontentcells::writing(this, true)->setCellStyle(row, column, name);
}
double ZaDbTable::margin(int row, int column, std::int32_t margin) const {
  assertReadEnabled();
  return content()->margin(row, column, margin);
}

// The formats of one content; content index `k` of the content.
ZaCmColor ZaDbTable::contentColor(int row, int column, unsigned k) const {
  assertReadEnabled();
  return content()->contentColor(row, column, int(k));
}
ZaDbObjectId ZaDbTable::textStyle(int row, int column, unsigned k) const {
  assertReadEnabled();
  return content()->textStyle(row, column, int(k));
}
double ZaDbTable::textHeight(int row, int column, unsigned k) const {
  assertReadEnabled();
  return content()->textHeight(row, column, int(k));
}
double ZaDbTable::rotation(int row, int column, unsigned k) const {
  assertReadEnabled();
  return content()->rotation(row, column, int(k));
}
bool ZaDbTable::isAutoScale(int row, int column, unsigned k) const {
  assertReadEnabled();
  return content()->isAutoScale(row, column, int(k));
}
// For an auto-scaled block taken from a legacy cell, fitBlockScales has already stored the fitted
// scale in the content's format.
double ZaDbTable::scale(int row, int column, unsigned k) const {
  assertReadEnabled();
  return content()->scale(row, column, int(k));
}
// Both results come back through the reference arguments.
void ZaDbTable::getDataType(int row, int column, unsigned k, ZaValue::DataType& type, ZaValue::UnitType& unit) const {
  assertReadEnabled();
  content()->getDataType(row, column, k, type, unit);
}
void ZaDbTable::setDataType(int row, int column, unsigned k, ZaValue::DataType type, ZaValue::UnitType unit) {
  zadb_tcontentcells::writing(this, true)->setDataType(row, column, k, type, unit);
}
std::int32_t ZaDbTable::contentLayout(int row, int column) const {
  assertReadEnabled();
  return content()->contentLayout(row, column);
}
// The type of the third argument picks the overload: a plain int is a content index, a
// GridLineType a grid line. A line type held in an int would therefore be taken for a content.
std::int32_t ZaDbTable::getOverride(int row, int column, int k) const {
  assertReadEnabled();
  return content()->getOverride(row, column, k);
}
std::int32_t ZaDbTable::getOverride(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return content()->getOverride(row, column, line);
}

ZaDb::LineWeight ZaDbTable::gridLineWeight(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return ZaDb::LineWeight(content()->gridLineWeight(row, column, line));
}
ZaCmColor ZaDbTable::gridColor(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return content()->gridColor(row, column, line);
}
// Cast from the stored number; copyEdgeToContent writes 0 for a visible line and 1 for a hidden
// one.
ZaDb::Visibility ZaDbTable::gridVisibility(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return ZaDb::Visibility(content()->gridVisibility(row, column, line));
}
std::int32_t ZaDbTable::gridLineStyle(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return content()->gridLineStyle(row, column, line);
}
ZaDbObjectId ZaDbTable::gridLinetype(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return content()->gridLinetype(row, column, line);
}
double ZaDbTable::gridDoubleLineSpacing(int row, int column, ZaDbTableStyle::GridLineType line) const {
  assertReadEnabled();
  return content()->gridDoubleLineSpacing(row, column, line);
}
void ZaDbTable::getGridProperty(int row, int column, ZaDbTableStyle::GridLineType line,
                                ZaGridProperty& property) const {
  assertReadEnabled();
  content()->getGridProperty(row, column, line, property);
}

// A colour does not alter any size, so the layout caches are kept, unlike in the text style,
// height, rotation and scale setters below.
void ZaDbTable::setContentColor(int row, int column, unsigned k, const ZaCmColor& color) {
  zadb_tcontentcells::writing(this, false)->setContentColor(row, column, int(k), color);
}
void ZaDbTable::setTextStyle(int row, int column, unsigned k, const ZaDbObjectId& id) {
  zadb_tcontentcells::writing(this, true)->setTextStyle(row, column, int(k), id);
}
void ZaDbTable::setTextHeight(int row, int column, unsigned k, double height) {
  zadb_tcontentcells::writing(this, true)->setTextHeight(row, column, int(k), height);
}
void ZaDbTable::setRotation(int row, int column, unsigned k, double angle) {
  zadb_tcontentcells::writing(this, true)->setRotation(row, column, int(k), angle);
}
void ZaDbTable::setAutoScale(int row, int column, unsigned k, bool autoScale) {
  zadb_tcontentcells::writing(this, true)->setAutoScale(row, column, int(k), autoScale);
}
void ZaDbTable::setScale(int row, int column, unsigned k, double scale) {
  zadb_tcontentcells::writing(this, true)->setScale(row, column, int(k), scale);
}
// Margins take room in the cell, so the caches have to go.
void ZaDbTable::setMargin(int row, int column, std::int32_t margins, double value) {
  zadb_tcontentcells::writing(this, true)->setMargin(row, column, margins, value);
}
void ZaDbTable::setContentLayout(int row, int column, std::int32_t layout) {
  zadb_tcontentcells::writing(this, true)->setContentLayout(row, column, layout);
}
bool ZaDbTable::isMergeAllEnabled(int row, int column) const {
  assertReadEnabled();
  return zadb_tcellfmt::isMergeAllEnabled(content().get(), row, column);
}
void ZaDbTable::enableMergeAll(int row, int column, bool enable) {
  assertReadEnabled();
  zadb_tcellfmt::setMergeAll(content().get(), row, column, enable);
}
// Chosen by a content index, where the next overload is chosen by grid line, as with getOverride.
void ZaDbTable::setOverride(int row, int column, int k, std::int32_t properties) {
  zadb_tcontentcells::writing(this, true)->setOverride(row, column, k, properties);
}
void ZaDbTable::setOverride(int row, int column, ZaDbTableStyle::GridLineType lines, std::int32_t properties) {
  zadb_tcontentcells::writing(this, true)->setOverride(row, column, lines, properties);
}
// The overrides dropped may include ones that affect sizes, such as text height, so the caches are
// emptied.
void ZaDbTable::removeAllOverrides(int row, int column) {
  zadb_tcontentcells::writing(this, true)->removeAllOverrides(row, column);
}
// This and the other grid line setters below keep the layout caches and only mark the layout as
// changed.
void ZaDbTable::setGridLineWeight(int row, int column, ZaDbTableStyle::GridLineType lines, ZaDb::LineWeight weight) {
  zadb_tcontentcells::writing(this, false)->setGridLineWeight(row, column, lines, weight);
}
void ZaDbTable::setGridColor(int row, int column, ZaDbTableStyle::GridLineType lines, const ZaCmColor& color) {
  zadb_tcontentcells::writing(this, false)->setGridColor(row, column, lines, color);
}
void ZaDbTable::setGridVisibility(int row, int column, ZaDbTableStyle::GridLineType lines,
                                  ZaDb::Visibility visibility) {
  zadb_tcontentcells::writing(this, false)->setGridVisibility(row, column, lines, visibility);
}
void ZaDbTable::setGridLineStyle(int row, int column, ZaDbTableStyle::GridLineType lines, std::int32_t style) {
  zadb_tcontentcells::writing(this, false)->setGridLineStyle(row, column, lines, style);
}
void ZaDbTable::setGridLinetype(int row, int column, ZaDbTableStyle::GridLineType lines, const ZaDbObjectId& id) {
  zadb_tcontentcells::writing(this, false)->setGridLinetype(row, column, lines, id);
}
void ZaDbTable::setGridDoubleLineSpacing(int row, int column, ZaDbTableStyle::GridLineType lines, double spacing) {
  zadb_tcontentcells::writing(this, false)->setGridDoubleLineSpacing(row, column, lines, spacing);
}
void ZaDbTable::setGridProperty(int row, int column, ZaDbTableStyle::GridLineType lines,
                                const ZaGridProperty& property) {
  zadb_tcontentcells::writing(this, false)->setGridProperty(row, column, lines, property);
}
// The whole range goes to the content in one call, so the write check and the flag are done once
// and not per cell.
void ZaDbTable::setGridProperty(const ZaCellRange& range, ZaDbTableStyle::GridLineType lines,
                                const ZaGridProperty& property) {
  zadb_tcontentcells::writing(this, false)->setGridProperty(range, lines, property);
}
ZaString ZaDbTable::getColumnName(int column) const {
  assertReadEnabled();
  return content()->getColumnName(column);
}
void ZaDbTable::setColumnName(int column, const ZaString& name) {
  zadb_tcontentcells::writing(this, true)->setColumnName(column, name);
}
ZaString ZaDbTable::getToolTip(int row, int column) const {
  assertReadEnabled();
  return content()->getToolTip(row, column);
}
// A tip takes no room in the cell, so the caches stay.
void ZaDbTable::setToolTip(int row, int column, const ZaString& tip) {
  zadb_tcontentcells::writing(this, false)->setToolTip(row, column, tip);
}
// Turns the whole table as a block reference, not the content of a cell, and so passes by
// writing(), the content and the caches. The base name is required: the overloads here hide the
// base method, and an unqualified call would recurse without end.
void ZaDbTable::setRotation(double angle) { ZaDbBlockReference::setRotation(angle); }
