// The text style and registered-application records.
#include "database/symtab/ZaDbTextStyleTableRecord.h"

#include "runtime/gi/GiTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbTextStyleTableRecord, ZaDbSymbolTableRecord, 53)
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbRegAppTableRecord, ZaDbSymbolTableRecord, 67)

ZaDbRegAppTableRecord::ZaDbRegAppTableRecord() : ZaDbSymbolTableRecord(new ZaDbRegAppTableRecordImpl) {}

ZaDbTextStyleTableRecord::ZaDbTextStyleTableRecord() : ZaDbSymbolTableRecord(new ZaDbTextStyleTableRecordImpl) {
  styleImpl()->m_style.setTextSize(0.0);
}

ZaString ZaDbTextStyleTableRecord::fileName() const {
  assertReadEnabled();
  return styleImpl()->m_style.ttfdescriptor().fileName();
}
void ZaDbTextStyleTableRecord::setFileName(const ZaString& name) {
  assertWriteEnabled();
  styleImpl()->m_style.setFileName(name);
  styleImpl()->setTTFXData(this);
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
  styleImpl()->setFlagBit(1, shape);
  styleImpl()->m_style.setIsShape(shape);
}
bool ZaDbTextStyleTableRecord::isVertical() const {
  assertReadEnabled();
  return styleImpl()->m_style.isVertical();
}
void ZaDbTextStyleTableRecord::setIsVertical(bool vertical) {
  assertWriteEnabled();
  styleImpl()->setFlagBit(4, vertical);
  styleImpl()->m_style.setVertical(vertical);
}
double ZaDbTextStyleTableRecord::priorSize() const {
  assertReadEnabled();
  return styleImpl()->m_priorSize;
}
void ZaDbTextStyleTableRecord::setPriorSize(double size) {
  if (!(size > 0.0)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->m_priorSize = size;
}
bool ZaDbTextStyleTableRecord::isBackwards() const {
  assertReadEnabled();
  return styleImpl()->m_style.isBackward();
}
void ZaDbTextStyleTableRecord::setIsBackwards(bool backwards) {
  assertWriteEnabled();
  styleImpl()->m_style.setBackward(backwards);
}
bool ZaDbTextStyleTableRecord::isUpsideDown() const {
  assertReadEnabled();
  return styleImpl()->m_style.isUpsideDown();
}
void ZaDbTextStyleTableRecord::setIsUpsideDown(bool upsideDown) {
  assertWriteEnabled();
  styleImpl()->m_style.setUpsideDown(upsideDown);
}
void ZaDbTextStyleTableRecord::font(ZaString& typeface, bool& bold, bool& italic, int& charset,
                                    int& pitchAndFamily) const {
  assertReadEnabled();
  styleImpl()->m_style.font(typeface, bold, italic, charset, pitchAndFamily);
}
bool ZaDbTextStyleTableRecord::allowsEmptyDxfName() const { return styleImpl()->testFlag(1); }

ZaGiTextStyle ZaDbTextStyleTableRecord::textStyle() const {
  assertReadEnabled();
  return giTextStyleFromDb(this);
}

std::uint32_t ZaDbTextStyleTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  const std::uint32_t flags = ZaDbSymbolTableRecord::subSetAttributes(traits);
  ZaGiTextStyle& style = styleImpl()->m_style;
  if (ZaDbDatabase* db = database()) {
    style.loadStyleRec(db);
    style.setCodePage(db->dwgCodePage());
  }
  ZaGiTextStyleTraits* ts =
      traits ? static_cast<ZaGiTextStyleTraits*>(traits->queryX(ZaGiTextStyleTraits::desc())) : nullptr;
  if (!ts) return flags;
  ts->setTextStyle(style);
  ts->release();
  return flags;
}


ZaResult ZaDbTextStyleTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaGiTextStyle& style = impl->m_style;
  const bool shape = filer->rdBool();
  const bool vertical = filer->rdBool();
  style.setTextSize(filer->rdDouble());
  style.setXScale(filer->rdDouble());
  style.setObliquingAngle(filer->rdDouble());
  impl->setGenerationFlags(filer->rdUInt8());
  impl->m_priorSize = filer->rdDouble();
  style.setFileName(filer->rdString());
  style.setBigFontFileName(filer->rdString());
  impl->setFlagBit(1, shape);
  impl->setFlagBit(4, vertical);
  style.setIsShape(shape);
  style.setVertical(vertical);
  if (filer->filerType() != ZaDb::kFileFiler) {
    style.ttfdescriptor().setTtfFlags(std::uint32_t(filer->rdInt32()));
    style.ttfdescriptor().setTypeFace(filer->rdString());
  } else {
    impl->setTtfParams(xData(ZaDbFileLiterals::kRegAppAcad).get());
  }
  return eOk;
}

ZaResult ZaDbTextStyleTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  const ZaGiTextStyle& style = impl->m_style;
  filer->wrBool(impl->testFlag(1));
  filer->wrBool(style.isVertical());
  filer->wrDouble(style.textSize());
  filer->wrDouble(style.xScale());
  filer->wrDouble(style.obliquingAngle());
  filer->wrUInt8(std::uint8_t(impl->getGenerationFlags()));
  filer->wrDouble(impl->m_priorSize);
  filer->wrString(style.ttfdescriptor().fileName());
  filer->wrString(style.bigFontFileName());
  if (filer->filerType() != ZaDb::kFileFiler) {
    filer->wrInt32(std::int32_t(style.ttfdescriptor().getTtfFlags()));
    filer->wrString(style.ttfdescriptor().typeface());
  }
  return eOk;
}

ZaResult ZaDbRegAppTableRecord::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  if (erasing && db && objectId() == db->getRegAppZevuId()) return eCannotBeErasedByCaller;
  return ZaDbSymbolTableRecord::subErase(erasing);
}

ZaResult ZaDbRegAppTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  regAppImpl()->m_extraByte = filer->rdUInt8();
  return eOk;
}

ZaResult ZaDbRegAppTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  filer->wrUInt8(regAppImpl()->m_extraByte);
  return eOk;
}

ZaResult ZaDbRegAppTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kRegAppTableRecordClassName)) return result;
  bool named = false, flagged = false;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    if (code == 2) {
      recordImpl()->setKeyName(filer->rdString());
      named = true;
    } else if (code == 70) {
      setFlags(std::uint8_t(filer->rdInt16()));
      flagged = true;
    } else if (code == 71) {
      regAppImpl()->m_extraByte = std::uint8_t(filer->rdInt16());
    }
  }
  if (!named) return eInvalidSymbolTableName;
  return flagged ? eOk : eInvalidSymTableFlag;
}

namespace zadb_textstyle {
/// The style's groups of both DXF forms.
bool readGroup(ZaDbTextStyleTableRecordImpl* impl, ZaDbDxfFiler* filer, int code) {
  ZaGiTextStyle& style = impl->m_style;
  switch (code) {
    case 40: style.setTextSize(filer->rdDouble()); return true;
    case 41: style.setXScale(filer->rdDouble()); return true;
    case 50: style.setObliquingAngle(filer->rdAngle()); return true;
    case 42: impl->m_priorSize = filer->rdDouble(); return true;
    case 3: style.setFileName(filer->rdString()); return true;
    case 4: style.setBigFontFileName(filer->rdString()); return true;
    case 71: impl->setGenerationFlags(filer->rdInt16()); return true;
    default: return false;
  }
}

void writeGroups(const ZaDbTextStyleTableRecordImpl* impl, ZaDbDxfFiler* filer) {
  const ZaGiTextStyle& style = impl->m_style;
  filer->wrDouble(40, style.textSize());
  filer->wrDouble(41, style.xScale());
  filer->wrAngle(50, style.obliquingAngle());
  filer->wrInt16(71, std::int16_t(impl->getGenerationFlags()));
  filer->wrDouble(42, impl->m_priorSize);
  filer->wrString(3, style.ttfdescriptor().fileName());
  filer->wrString(4, style.bigFontFileName());
}
}  // namespace zadb_textstyle

ZaResult ZaDbTextStyleTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kTextStyleTableRecordClassName)) return result;
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaGiTextStyle& style = impl->m_style;
  for (bool more = true; more && !filer->atEOF();) {
    const int code = filer->nextItem();
    if (dxfInNameAndFlags(filer, code) || zadb_textstyle::readGroup(impl, filer, code)) continue;
    switch (code) {
      case 100:
        filer->pushBackItem();
        more = false;
        break;
      default: break;
    }
  }
  style.setIsShape(impl->testFlag(1));
  style.setVertical(impl->testFlag(4));
  return eOk;
}

ZaResult ZaDbTextStyleTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_textstyle::writeGroups(styleImpl(), filer);
  return eOk;
}

void ZaDbTextStyleTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_textstyle::writeGroups(styleImpl(), filer);
}

ZaResult ZaDbTextStyleTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  while (int code = nextR12Item(filer))
    if (!dxfInNameAndFlags(filer, code)) zadb_textstyle::readGroup(impl, filer, code);
  impl->m_style.setIsShape(impl->testFlag(1));
  impl->m_style.setVertical(impl->testFlag(4));
  return eOk;
}

std::uint32_t ZaDbTextStyleTableRecord::changeCount() const { return styleImpl()->m_changeCount; }

void ZaDbTextStyleTableRecord::subClose() {
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaDbDatabase* db = database();
  const bool loading = !db || db->isDatabaseLoading();
  if (isWriteEnabled() && !loading && isNewObject() && !impl->hasFlag(ZaDbObjectImpl::kUndoing) && !isErased()) {
    const double size = ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE();
    if (size > 0.0) impl->m_priorSize = size;
  }
  if (isWriteEnabled() && isModified()) {
    if (!loading && !isNewObject()) ++impl->m_changeCount;
    // The fonts are loaded again before the next use.
    impl->m_style.setPreLoaded(false);
  }
  ZaDbSymbolTableRecord::subClose();
}
