// Per-scale data of annotative MText and of attributes: registration,
// accessors with their checks, copying from the entities and the DWG and
// DXF forms.
#include "entities/text/ZaDbMTextObjectContextData.h"

#include "runtime/rx/RxInit.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"

// Keeps the placement, sizes and column settings that an MText has at one annotation scale, and
// for attributes the text data plus an optional embedded MText record. Values arrive through the
// setters, through copyFrom on an entity or through the DWG and DXF readers, and land in the
// render and column structs of the implementation object. The DWG reader and writer share a fixed
// order of values and must change together, while the DXF reader takes groups in any order and
// checks the column count afterwards. Attribute data passes its context on to the embedded record.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbMTextObjectContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbMTextObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbMTextObjectContextData, kZaRxObjAttach);
}
void ZaDbMTextObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor is global, so registering the class a second time without clearing it throws.
  if (g_pZaDbMTextObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbMTextObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kMTextContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kMTextContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 0x180);
}

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbMTextAttributeObjectContextData, ZaDbTextObjectContextData)
ZaRxObjectPtr ZaDbMTextAttributeObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbMTextAttributeObjectContextData, kZaRxObjAttach);
}
void ZaDbMTextAttributeObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbMTextAttributeObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbMTextAttributeObjectContextDataDesc =
      newZaRxClass(ZaDbFileLiterals::kMTextAttributeContextDataClassName, ZaDbTextObjectContextData::desc(),
                   &pseudoConstructor, ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kMTextAttributeContextDataDxfName,
                   ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 0x180);
}

// Hands the base class this type's own implementation object, which adds room for the embedded
// MText data.
ZaDbMTextAttributeObjectContextData::ZaDbMTextAttributeObjectContextData()
    : ZaDbTextObjectContextData(new ZaDbMTextAttributeObjectContextDataImpl) {}

namespace ZaDbMTextContextDataDetail {
/// Column counts outside this range are refused by the setter and the readers.
constexpr int kMaxColumns = 100;
// The DWG form holds one height per column in this case alone; dwgInContextData tests the same
// condition before it reads them.
bool storesHeights(const ZaColumnsData& c) { return c.type == 2 && !c.autoHeight; }
// Column and row count from zero, so column 2 in row 1 gives 6, middle right. This is the inverse
// of horizontalMode and verticalMode.
std::uint8_t attachmentOf(int column, int row) { return std::uint8_t(row * 3 + column + 1); }
/// True at an embedded-object marker (consumed); a filer that knows none
/// (it answers eNotApplicable) has none.
bool atEmbedded(ZaDbDxfFiler* filer) {
  try {
    return filer->atEmbeddedObjectStart();
  } catch (const ZaError& e) {
    if (e.code() != eNotApplicable) throw;
    return false;
  }
}
}  // namespace ZaDbMTextContextDataDetail

// ----- MText data: DWG -----

ZaResult ZaDbMTextObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  // The base part comes first in the stream, and after a failure there the position is unknown, so
  // nothing more is read.
  const ZaResult result = ZaDbAnnotScaleObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  m_render.attachment = std::uint8_t(filer->rdInt32());
  m_render.direction = filer->rdVector3d();
  m_render.location = filer->rdPoint3d();
  m_render.definedWidth = filer->rdDouble();
  m_render.definedHeight = filer->rdDouble();
  m_render.actualWidth = filer->rdDouble();
  m_render.actualHeight = filer->rdDouble();
  m_columns.type = filer->rdInt32();
  // The writer stops after a type of 0 as well; reading on would take the bytes of whatever
  // follows.
  if (m_columns.type == 0) return eOk;
  // The count is cut to 16 bits before the range test, so a stored 65537 reads as 1.
  const int count = std::int16_t(filer->rdInt32());
  // Tested before the count is stored or used, as it drives the loop over the heights below.
  if (count < 0 || count > ZaDbMTextContextDataDetail::kMaxColumns) return eInvalidInput;
  m_columns.count = count;
  m_columns.width = filer->rdDouble();
  m_columns.gutter = filer->rdDouble();
  m_columns.autoHeight = filer->rdBool();
  m_columns.flowReversed = filer->rdBool();
  if (m_columns.type != 2 || m_columns.autoHeight) return eOk;
  // Emptied first because the loop appends; otherwise heights from earlier data would stay in
  // front.
  m_columns.heights.setLogicalLength(0);
  for (int i = 0; i < count; ++i) m_columns.heights.append(filer->rdDouble());
  return eOk;
}

void ZaDbMTextObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbAnnotScaleObjectContextDataImpl::dwgOutContextData(filer);
  filer->wrInt32(m_render.attachment);
  filer->wrVector3d(m_render.direction);
  filer->wrPoint3d(m_render.location);
  filer->wrDouble(m_render.definedWidth);
  filer->wrDouble(m_render.definedHeight);
  filer->wrDouble(m_render.actualWidth);
  filer->wrDouble(m_render.actualHeight);
  filer->wrInt32(m_columns.type);
  if (m_columns.type == 0) return;
  filer->wrInt32(m_columns.count);
  filer->wrDouble(m_columns.width);
  filer->wrDouble(m_columns.gutter);
  filer->wrBool(m_columns.autoHeight);
  filer->wrBool(m_columns.flowReversed);
  if (!ZaDbMTextContextDataDetail::storesHeights(m_columns)) return;
  // Exactly count heights must be written, since the reader takes that many. With a count of 3 and
  // heights 5 and 6, the stream gets 5, 6 and 0.
  for (int i = 0; i < m_columns.count; ++i)
    filer->wrDouble(unsigned(i) < m_columns.heights.length() ? m_columns.heights[unsigned(i)] : 0.0);
}

// ----- MText data: accessors -----

ZaSmartPtr<ZaDbMTextObjectContextData> ZaDbMTextObjectContextData::getMTextAnnoScaleDefaultContextData(
    const ZaDbMText* mtext) {
  // A null mtext yields an object with its default values, because copyFrom then returns at once.
  ZaSmartPtr<ZaDbMTextObjectContextData> made = createObject();
  made->copyFrom(mtext);
  return made;
}

// The comma operator runs the access check before the field is touched; the other short accessors
// use the same form.
ZaGePoint3d ZaDbMTextObjectContextData::location() const { return assertReadEnabled(), mtextDataImpl()->m_render.location; }
void ZaDbMTextObjectContextData::setLocation(const ZaGePoint3d& p) {
  assertWriteEnabled(), mtextDataImpl()->m_render.location = p;
}
ZaGeVector3d ZaDbMTextObjectContextData::direction() const {
  return assertReadEnabled(), mtextDataImpl()->m_render.direction;
}
void ZaDbMTextObjectContextData::setDirection(const ZaGeVector3d& v) {
  assertWriteEnabled(), mtextDataImpl()->m_render.direction = v;
}
ZaGeVector3d ZaDbMTextObjectContextData::normal() const { return assertReadEnabled(), mtextDataImpl()->m_render.normal; }
void ZaDbMTextObjectContextData::setNormal(const ZaGeVector3d& v) {
  assertWriteEnabled();
  const double length = v.length();
  // The negated comparison refuses a NaN length along with lengths too short to normalize, and it
  // throws before the stored normal changes.
  if (!(length > ZaGeContext::gTol.equalVector())) throw ZaError(eInvalidInput);
  // Kept at unit length, so (0, 0, 2) is stored as (0, 0, 1).
  mtextDataImpl()->m_render.normal = v / length;
}
double ZaDbMTextObjectContextData::actualHeight() const {
  return assertReadEnabled(), mtextDataImpl()->m_render.actualHeight;
}
void ZaDbMTextObjectContextData::setActualHeight(double v) {
  assertWriteEnabled(), mtextDataImpl()->m_render.actualHeight = v;
}
double ZaDbMTextObjectContextData::actualWidth() const { return assertReadEnabled(), mtextDataImpl()->m_render.actualWidth; }
void ZaDbMTextObjectContextData::setActualWidth(double v) {
  assertWriteEnabled(), mtextDataImpl()->m_render.actualWidth = v;
}
double ZaDbMTextObjectContextData::definedHeight() const {
  return assertReadEnabled(), mtextDataImpl()->m_render.definedHeight;
}
void ZaDbMTextObjectContextData::setDefinedHeight(double v) {
  assertWriteEnabled(), mtextDataImpl()->m_render.definedHeight = v;
}
double ZaDbMTextObjectContextData::definedWidth() const {
  return assertReadEnabled(), mtextDataImpl()->m_render.definedWidth;
}
void ZaDbMTextObjectContextData::setDefinedWidth(double v) {
  assertWriteEnabled(), mtextDataImpl()->m_render.definedWidth = v;
}
ZaDbMText::AttachmentPoint ZaDbMTextObjectContextData::attachment() const {
  return assertReadEnabled(), ZaDbMText::AttachmentPoint(mtextDataImpl()->m_render.attachment);
}
void ZaDbMTextObjectContextData::setAttachment(ZaDbMText::AttachmentPoint a) {
  assertWriteEnabled(), mtextDataImpl()->m_render.attachment = std::uint8_t(a);
}

// The attachment grid has three columns per row, so 2, 5 and 8 share the centre. Values outside 1
// to 9 count as left.
ZaDb::TextHorzMode ZaDbMTextObjectContextData::horizontalMode() const {
  const int a = attachment();
  if (a == 2 || a == 5 || a == 8) return ZaDb::kTextCenter;
  if (a == 3 || a == 6 || a == 9) return ZaDb::kTextRight;
  return ZaDb::kTextLeft;
}

// Each row takes three consecutive numbers; anything outside 4 to 9 counts as top.
ZaDb::TextVertMode ZaDbMTextObjectContextData::verticalMode() const {
  const int a = attachment();
  if (a >= 4 && a <= 6) return ZaDb::kTextVertMid;
  if (a >= 7 && a <= 9) return ZaDb::kTextBottom;
  return ZaDb::kTextTop;
}

void ZaDbMTextObjectContextData::setHorizontalMode(ZaDb::TextHorzMode mode) {
  assertWriteEnabled();
  // These three modes double as column numbers 0 to 2 below; another mode would give a wrong
  // attachment, so it is refused before anything changes.
  if (mode != ZaDb::kTextLeft && mode != ZaDb::kTextCenter && mode != ZaDb::kTextRight) throw ZaError(eNotApplicable);
  const int a = mtextDataImpl()->m_render.attachment;
  // The current row is kept while the column changes: attachment 5 set to right gives row 1,
  // column 2, hence 6.
  const int row = a >= 4 && a <= 6 ? 1 : (a >= 7 && a <= 9 ? 2 : 0);
  mtextDataImpl()->m_render.attachment = ZaDbMTextContextDataDetail::attachmentOf(int(mode), row);
}

void ZaDbMTextObjectContextData::setVerticalMode(ZaDb::TextVertMode mode) {
  assertWriteEnabled();
  // Stays -1 for a mode without a row in the attachment grid, which is then refused.
  int row = -1;
  if (mode == ZaDb::kTextTop) row = 0;
  if (mode == ZaDb::kTextVertMid) row = 1;
  if (mode == ZaDb::kTextBottom) row = 2;
  if (row < 0) throw ZaError(eNotApplicable);
  // The column is read back from the present attachment, so 3 set to bottom gives row 2, column 2,
  // hence 9.
  const ZaDb::TextHorzMode h = horizontalMode();
  mtextDataImpl()->m_render.attachment = ZaDbMTextContextDataDetail::attachmentOf(int(h), row);
}

ZaDbMText::ColumnType ZaDbMTextObjectContextData::columnType() const {
  return assertReadEnabled(), ZaDbMText::ColumnType(mtextDataImpl()->m_columns.type);
}
void ZaDbMTextObjectContextData::setColumnType(ZaDbMText::ColumnType type) {
  assertWriteEnabled(), mtextDataImpl()->m_columns.type = std::int32_t(type);
}
int ZaDbMTextObjectContextData::columnCount() const { return assertReadEnabled(), mtextDataImpl()->m_columns.count; }

void ZaDbMTextObjectContextData::setColumnCount(int count) {
  assertWriteEnabled();
  // The unsigned comparison also catches negative counts, as -1 turns into a very large number.
  if (unsigned(count) > unsigned(ZaDbMTextContextDataDetail::kMaxColumns)) throw ZaError(eInvalidInput);
  ZaColumnsData& c = mtextDataImpl()->m_columns;
  // Taken before the resize, so that just the added entries are zeroed: going from 2 to 4 columns
  // clears entries 2 and 3. A smaller count drops the heights at the end.
  const unsigned kept = c.heights.length();
  c.heights.setLogicalLength(unsigned(count));
  for (unsigned i = kept; i < unsigned(count); ++i) c.heights[i] = 0.0;
  c.count = count;
}

double ZaDbMTextObjectContextData::columnGutter() const { return assertReadEnabled(), mtextDataImpl()->m_columns.gutter; }
void ZaDbMTextObjectContextData::setColumnGutter(double v) { assertWriteEnabled(), mtextDataImpl()->m_columns.gutter = v; }
double ZaDbMTextObjectContextData::columnWidth() const { return assertReadEnabled(), mtextDataImpl()->m_columns.width; }
void ZaDbMTextObjectContextData::setColumnWidth(double v) { assertWriteEnabled(), mtextDataImpl()->m_columns.width = v; }
bool ZaDbMTextObjectContextData::columnAutoHeight() const {
  return assertReadEnabled(), mtextDataImpl()->m_columns.autoHeight;
}
void ZaDbMTextObjectContextData::setColumnAutoHeight(bool v) {
  assertWriteEnabled(), mtextDataImpl()->m_columns.autoHeight = v;
}
bool ZaDbMTextObjectContextData::columnFlowReversed() const {
  return assertReadEnabled(), mtextDataImpl()->m_columns.flowReversed;
}
void ZaDbMTextObjectContextData::setColumnFlowReversed(bool v) {
  assertWriteEnabled(), mtextDataImpl()->m_columns.flowReversed = v;
}

double ZaDbMTextObjectContextData::columnHeight(int index) const {
  assertReadEnabled();
  const ZaColumnsData& c = mtextDataImpl()->m_columns;
  // The bound is the length of the height list, not the column count; the two can differ, for
  // instance after reading DXF data with automatic height.
  if (index < 0 || unsigned(index) >= c.heights.length()) throw ZaError(eInvalidIndex);
  return c.heights[unsigned(index)];
}

void ZaDbMTextObjectContextData::setColumnHeight(int index, double height) {
  assertWriteEnabled();
  ZaColumnsData& c = mtextDataImpl()->m_columns;
  if (index < 0 || unsigned(index) >= c.heights.length()) throw ZaError(eInvalidIndex);
  c.heights[unsigned(index)] = height;
}

// Returns a reference into this object's data, so it must not be kept longer than the object.
const ZaMTextRendererData& ZaDbMTextObjectContextData::renderData() const {
  return assertReadEnabled(), mtextDataImpl()->m_render;
}
const ZaColumnsData& ZaDbMTextObjectContextData::columnsData() const {
  return assertReadEnabled(), mtextDataImpl()->m_columns;
}

void ZaDbMTextObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  // Data of the same class is copied in full by the general object copy.
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::cast(source);
  // A source of another kind is ignored without an error and leaves the data as it was.
  if (!mtext) return;
  const auto* from = static_cast<const ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(mtext.get()));
  // Only the text and column values come from the entity; the scale and context of this object
  // stay as they are.
  mtextDataImpl()->m_render = from->renderData;
  mtextDataImpl()->m_columns = from->columns;
}

// ----- MText data: DXF -----

ZaResult ZaDbMTextObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbAnnotScaleObjectContextData::dxfOutFields(filer);
  const ZaMTextRendererData& r = mtextDataImpl()->m_render;
  const ZaColumnsData& c = mtextDataImpl()->m_columns;
  filer->wrInt16(70, r.attachment);
  // Here 10 is the direction and 11 the location, the reverse of the MText entity's own groups.
  filer->wrVector3d(10, r.direction);
  filer->wrPoint3d(11, r.location);
  filer->wrDouble(40, r.definedWidth);
  filer->wrDouble(41, r.definedHeight);
  filer->wrDouble(42, r.actualWidth);
  filer->wrDouble(43, r.actualHeight);
  filer->wrInt16(71, std::int16_t(c.type));
  if (c.type == 0) return eOk;
  filer->wrInt16(72, std::int16_t(c.count));
  filer->wrDouble(44, c.width);
  filer->wrDouble(45, c.gutter);
  filer->wrInt16(73, c.autoHeight ? 1 : 0);
  filer->wrInt16(74, c.flowReversed ? 1 : 0);
  // Heights are written for any column type without automatic height, unlike in the DWG form, and
  // as many as the list holds.
  if (c.autoHeight) return eOk;
  for (unsigned i = 0; i < c.heights.length(); ++i) filer->wrDouble(46, c.heights[i]);
  return eOk;
}

ZaResult ZaDbMTextObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  ZaMTextRendererData& r = mtextDataImpl()->m_render;
  ZaColumnsData& c = mtextDataImpl()->m_columns;
  // Cleared because each group 46 appends one height.
  c.heights.setLogicalLength(0);
  for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;) {
    switch (code) {
      case 70: r.attachment = std::uint8_t(filer->rdInt16()); break;
      case 10: filer->rdVector3d(r.direction); break;
      case 11: filer->rdPoint3d(r.location); break;
      case 40: r.definedWidth = filer->rdDouble(); break;
      case 41: r.definedHeight = filer->rdDouble(); break;
      case 42: r.actualWidth = filer->rdDouble(); break;
      case 43: r.actualHeight = filer->rdDouble(); break;
      case 71: c.type = filer->rdInt16(); break;
      case 72: c.count = filer->rdInt16(); break;
      case 44: c.width = filer->rdDouble(); break;
      case 45: c.gutter = filer->rdDouble(); break;
      case 73: c.autoHeight = filer->rdInt16() == 1; break;
      case 74: c.flowReversed = filer->rdInt16() == 1; break;
      case 46:
        // The list stops growing at the maximum column count, however many height groups the file
        // has.
        if (c.heights.length() < unsigned(ZaDbMTextContextDataDetail::kMaxColumns)) c.heights.append(filer->rdDouble());
        break;
      default: break;
    }
  }
  // Checked after the loop because the count may come after the heights, and before it sizes the
  // list below.
  if (c.count < 0 || c.count > ZaDbMTextContextDataDetail::kMaxColumns) return eInvalidInput;
  if (c.type == 0 || c.autoHeight) return eOk;
  // Surplus heights are cut and missing ones take the defined height: a count of 3, one height of
  // 5 and a defined height of 8 give 5, 8, 8.
  const unsigned had = c.heights.length();
  c.heights.setLogicalLength(unsigned(c.count));
  for (unsigned i = had; i < unsigned(c.count); ++i) c.heights[i] = r.definedHeight;
  return eOk;
}

// ----- Attribute data -----

ZaResult ZaDbMTextAttributeObjectContextDataImpl::dwgInContextData(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbTextObjectContextDataImpl::dwgInContextData(filer);
  if (result != eOk) return result;
  // Dropped first, so that data without an embedded record, or a failed read, does not leave an
  // earlier one behind.
  m_mtextData = nullptr;
  if (!filer->rdBool()) return eOk;
  ZaSmartPtr<ZaDbMTextObjectContextData> embedded = ZaDbMTextObjectContextData::createObject();
  const ZaResult inner = embedded->dwgInFields(filer);
  if (inner != eOk) return inner;
  auto* e = static_cast<ZaDbMTextObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(embedded.get()));
  // An embedded record that has no scale of its own takes the scale of the attribute data around
  // it.
  if (e->m_scaleId.isNull()) e->m_scaleId = m_scaleId;
  e->m_context = m_context;
  // Stored only once it has been read completely.
  m_mtextData = embedded;
  return eOk;
}

void ZaDbMTextAttributeObjectContextDataImpl::dwgOutContextData(ZaDbDwgFiler* filer) const {
  ZaDbTextObjectContextDataImpl::dwgOutContextData(filer);
  // An embedded record without a context is left out, and the flag says so; the reader uses it to
  // decide whether a record follows.
  const bool embedded = m_mtextData && m_mtextData->context();
  filer->wrBool(embedded);
  if (embedded) m_mtextData->dwgOutFields(filer);
}

void ZaDbMTextAttributeObjectContextDataImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType,
                                                            ZaDb::DwgVersion version) {
  ZaDbTextObjectContextDataImpl::composeForLoad(object, saveType, version);
  ZaDbObjectContext* context = ZaDbObjectContextData::cast(object)->context();
  // Without a context or an embedded record there is nothing to align, and the alignment point
  // keeps its loaded value.
  if (!context || !m_mtextData) return;
  m_mtextData->setContext(*context);
  const ZaGePoint3d at = static_cast<ZaDbMTextObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(m_mtextData.get()))
                             ->m_render.location;
  // The embedded text's location wins over the alignment point that was read; its z is dropped
  // because the point is two-dimensional.
  m_alignmentPoint = ZaGePoint2d(at.x, at.y);
}

ZaSmartPtr<ZaDbMTextObjectContextData> ZaDbMTextAttributeObjectContextData::getMTextObjectContextData() const {
  return attrDataImpl()->m_mtextData;
}

// The object is shared with the caller, not copied, and null removes the embedded record.
void ZaDbMTextAttributeObjectContextData::setMTextObjectContextData(ZaDbMTextObjectContextData* data) {
  if (attrDataImpl()->m_mtextData.get() != data) attrDataImpl()->m_mtextData = data;
}

// Both levels must get the context, or the embedded record would remain on its earlier scale.
void ZaDbMTextAttributeObjectContextData::setContext(const ZaDbObjectContext& context) {
  ZaDbTextObjectContextData::setContext(context);
  if (ZaDbMTextObjectContextData* embedded = attrDataImpl()->m_mtextData.get()) embedded->setContext(context);
}

void ZaDbMTextAttributeObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbMText> mtext;
  // The MText comes from the attribute or the definition and may be null for single-line text. Any
  // other source returns before anything is changed.
  if (ZaSmartPtr<ZaDbAttribute> attribute = ZaDbAttribute::cast(source)) mtext = attribute->getMTextAttribute();
  else if (ZaSmartPtr<ZaDbAttributeDefinition> definition = ZaDbAttributeDefinition::cast(source))
    mtext = definition->getMTextAttributeDefinition();
  else return;
  // The text part is copied even if the source has no MText.
  ZaDbTextObjectContextData::copyFrom(source);
  if (!mtext) return;
  ZaSmartPtr<ZaDbMTextObjectContextData>& embedded = attrDataImpl()->m_mtextData;
  // An existing embedded record is refilled, so pointers to it held elsewhere see the new values.
  if (!embedded) embedded = ZaDbMTextObjectContextData::createObject();
  embedded->copyFrom(mtext.get());
}

ZaResult ZaDbMTextAttributeObjectContextData::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaDbTextObjectContextData::dxfOutFields(filer);
  const ZaDbMTextObjectContextData* embedded = attrDataImpl()->m_mtextData.get();
  filer->wrBool(290, embedded != nullptr);
  if (!embedded) return eOk;
  // The marker separates the two sets of groups, which reuse the same codes; the reader looks for
  // it before it reads the embedded part.
  filer->wrEmbeddedObjectStart();
  return embedded->dxfOutFields(filer);
}

ZaResult ZaDbMTextAttributeObjectContextData::dxfInFields(ZaDbDxfFiler* filer) {
  // Calls the annotation scale reader, not that of the text class, because the text groups are
  // taken one at a time in the loop below together with 290.
  const ZaResult result = ZaDbAnnotScaleObjectContextData::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDbMTextAttributeObjectContextDataImpl* impl = attrDataImpl();
  impl->m_mtextData = nullptr;
  // The value of 290 is read and dropped; whether an embedded record follows is decided by the
  // marker.
  for (int code; (code = zaDbContextDataNextGroup(filer)) != -1;)
    if (!dxfInTextGroup(filer, code) && code == 290) filer->rdBool();
  if (!ZaDbMTextContextDataDetail::atEmbedded(filer)) return eOk;
  ZaSmartPtr<ZaDbMTextObjectContextData> embedded = ZaDbMTextObjectContextData::createObject();
  const ZaResult inner = embedded->dxfInFields(filer);
  if (inner != eOk) return inner;
  auto* e = static_cast<ZaDbMTextObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(embedded.get()));
  // As in the DWG reader, a missing scale is taken from the attribute data.
  if (e->m_scaleId.isNull()) e->m_scaleId = impl->m_scaleId;
  impl->m_mtextData = embedded;
  return eOk;
}
