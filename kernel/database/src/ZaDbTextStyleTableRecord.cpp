// The text style and registered-application records.
#include "ZaDbTextStyleTableRecord.h"

#include "GiTraits.h"
#include "ZaDbDatabase.h"
#include "ZaDbDwgFiler.h"
#include "ZaDbSymbolTableRx.h"
#include "ZaError.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbTextStyleTableRecord, ZaDbSymbolTableRecord, 53)
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbRegAppTableRecord, ZaDbSymbolTableRecord, 67)

ZaDbRegAppTableRecord::ZaDbRegAppTableRecord() : ZaDbSymbolTableRecord(new ZaDbRegAppTableRecordImpl) {}

ZaDbTextStyleTableRecord::ZaDbTextStyleTableRecord() : ZaDbSymbolTableRecord(new ZaDbTextStyleTableRecordImpl) {
  // Set on the style directly, without the write check that setTextSize makes.
  styleImpl()->m_style.setTextSize(0.0);
}

ZaString ZaDbTextStyleTableRecord::fileName() const {
  assertReadEnabled();
  // The name is read from the style's font descriptor, although the setter hands it to the style
  // itself; dwgOutFields takes it from the same place.
  return styleImpl()->m_style.ttfdescriptor().fileName();
}
void ZaDbTextStyleTableRecord::setFileName(const ZaString& name) {
  assertWriteEnabled();
  styleImpl()->m_style.setFileName(name);
}
ZaString ZaDbTextStyleTableRecord::bigFontFileName() const {
  assertReadEnabled();
  return styleImpl()->m_style.bigFontFileName();
}
void ZaDbTextStyleTableRecord::setBigFontFileName(const ZaString& name) {
  assertWriteEnabled();
  styleImpl()->m_style.setBigFontFileName(name);
}
double ZaDbTextStyleTableRecord::textSize() const {
  assertReadEnabled();
  return styleImpl()->m_style.textSize();
}
void ZaDbTextStyleTableRecord::setTextSize(double size) {
  // Zero is a valid size. The test comes before the write check, so a negative size throws with
  // the record untouched.
  if (size < 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->m_style.setTextSize(size);
}
double ZaDbTextStyleTableRecord::xScale() const {
  assertReadEnabled();
  return styleImpl()->m_style.xScale();
}
void ZaDbTextStyleTableRecord::setXScale(double scale) {
  assertWriteEnabled();
  styleImpl()->m_style.setXScale(scale);
}
double ZaDbTextStyleTableRecord::obliquingAngle() const {
  assertReadEnabled();
  return styleImpl()->m_style.obliquingAngle();
}
void ZaDbTextStyleTableRecord::setObliquingAngle(double angle) {
  assertWriteEnabled();
  styleImpl()->m_style.setObliquingAngle(angle);
}
bool ZaDbTextStyleTableRecord::isShapeFile() const {
  assertReadEnabled();
  return styleImpl()->testFlag(1);
}
void ZaDbTextStyleTableRecord::setIsShapeFile(bool shape) {
  assertWriteEnabled();
  // The shape state is kept twice: flag bit 1 answers isShapeFile and allowsEmptyDxfName, while
  // the copy in the style is what text drawing looks at. Both must change together.
  styleImpl()->setFlagBit(1, shape);
  styleImpl()->m_style.setIsShape(shape);
}
// A record marked as a shape file may go without a name. Unlike isShapeFile, this makes no read
// check.
bool ZaDbTextStyleTableRecord::allowsEmptyDxfName() const { return styleImpl()->testFlag(1); }

ZaGiTextStyle ZaDbTextStyleTableRecord::textStyle() const {
  assertReadEnabled();
  // loadStyleRec works on a copy, so the stored style is not altered by a read. A record outside a
  // database returns the copy without that step.
  ZaGiTextStyle style = styleImpl()->m_style;
  if (ZaDbDatabase* db = database()) style.loadStyleRec(db);
  return style;
}

std::uint32_t ZaDbTextStyleTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  // Null traits, or traits that are not for text styles, end the call with 0 and nothing set.
  ZaGiTextStyleTraits* ts =
      traits ? static_cast<ZaGiTextStyleTraits*>(traits->queryX(ZaGiTextStyleTraits::desc())) : nullptr;
  if (!ts) return 0;
  ts->setTextStyle(textStyle());
  // Gives back the reference that queryX handed out with the pointer.
  ts->release();
  return 0;
}

// The in-memory form; the file form of file filers is refused until DWG
// loading of text styles lands.
ZaResult ZaDbTextStyleTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  if (filer->filerType() == ZaDb::kFileFiler) return eNotImplementedYet;
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  // Declarators are evaluated from left to right, so this reads size, then width scale, then
  // angle. Reordering them would shift the values, as the stream carries no field names.
  const double size = filer->rdDouble(), xScale = filer->rdDouble(), oblique = filer->rdDouble();
  impl->m_priorSize = filer->rdDouble();
  const ZaString font = filer->rdString(), bigFont = filer->rdString();
  impl->m_style.setFileName(font);
  impl->m_style.setBigFontFileName(bigFont);
  impl->m_style.setTextSize(size);
  impl->m_style.setXScale(xScale);
  impl->m_style.setObliquingAngle(oblique);
  // The shape state is not among the fields read here; it is rebuilt from flag bit 1 so that the
  // style agrees with the record.
  impl->m_style.setIsShape(impl->testFlag(1));
  return eOk;
}

ZaResult ZaDbTextStyleTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  if (filer->filerType() == ZaDb::kFileFiler) return eNotImplementedYet;
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  // The order is the contract with dwgInFields: size, width scale, angle, prior size, font, big
  // font. A field added here needs its read at the same place there.
  filer->wrDouble(impl->m_style.textSize());
  filer->wrDouble(impl->m_style.xScale());
  filer->wrDouble(impl->m_style.obliquingAngle());
  filer->wrDouble(impl->m_priorSize);
  filer->wrString(impl->m_style.ttfdescriptor().fileName());
  filer->wrString(impl->m_style.bigFontFileName());
  return eOk;
}
