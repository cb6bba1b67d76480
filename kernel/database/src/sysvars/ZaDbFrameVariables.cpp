// The image and wipeout frame settings objects: data, filing and the
// openers that find them in the named-objects dictionary.
#include "database/sysvars/ZaDbFrameVariables.h"

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_framevars {
namespace lit = ZaDbFileLiterals::FrameVariables;

// INSUNITS to the raster unit code; 11 to 20 keep their number.
std::int16_t rasterUnitOf(int insunits) {
  static constexpr std::int16_t kUnits[] = {0, 5, 6, 8, 1, 2, 3, 4, 9, 10, 7};
  if (insunits >= 0 && insunits <= 10) return kUnits[insunits];
  return insunits >= 11 && insunits <= 20 ? std::int16_t(insunits) : 0;
}

ZaSmartPtr<ZaDbDictionary> namedObjects(ZaDbDatabase* db) {
  return ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead).get());
}

// A new object of the registered class `name`; a ZaError naming the class
// when it is not registered.
ZaSmartPtr<ZaDbObject> newObjectOf(const wchar_t* name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaSmartPtr<ZaRxClass> cls = classes ? ZaRxClass::cast(classes->getAt(name).get()) : ZaSmartPtr<ZaRxClass>();
  if (cls.isNull()) throw ZaError(ZaString(name) + L" class was not found");
  ZaSmartPtr<ZaDbObject> object = ZaDbObject::cast(cls->create().get());
  if (object.isNull()) throw ZaError(eNotThatKindOfClass);
  return object;
}

// Puts `object` under `key` of the named-objects dictionary and leaves it
// open in `mode`.
void addUnder(ZaDbDictionary* nod, const wchar_t* key, ZaDbObject* object, ZaDb::OpenMode mode) {
  nod->upgradeOpen();
  nod->database()->addZaDbObject(object, nod->objectId());
  nod->setAt(key, object);
  if (mode == ZaDb::kForRead) object->downgradeOpen();
}
}  // namespace zadb_framevars

// ----- Raster variables -----

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbRasterVariables, ZaDbObject)
ZaRxObjectPtr ZaDbRasterVariables::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbRasterVariables, kZaRxObjAttach);
}
void ZaDbRasterVariables::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::FrameVariables;
  if (g_pZaDbRasterVariablesDesc) throw ZaError(eExtendedError);
  g_pZaDbRasterVariablesDesc = newZaRxClass(lit::kRasterClassName, ZaDbObject::desc(), &pseudoConstructor,
                                            ZaDb::kDHL_1014, 0, 0x8000, lit::kRasterDxfName, lit::kRasterAppName,
                                            appNameChangeFunc, 0x180);
}

ZaDbRasterVariables::ZaDbRasterVariables() : ZaDbObject(new ZaDbRasterVariablesImpl) {}

ZaDbRasterVariables::FrameSettings ZaDbRasterVariables::imageFrame() const {
  assertReadEnabled();
  return FrameSettings(varsImpl()->m_imageFrame);
}
void ZaDbRasterVariables::setImageFrame(FrameSettings value) {
  if (value == kFrameInvalidSetting) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  varsImpl()->m_imageFrame = value;
}
ZaDbRasterVariables::ImageQuality ZaDbRasterVariables::imageQuality() const {
  assertReadEnabled();
  return ImageQuality(varsImpl()->m_imageQuality);
}
void ZaDbRasterVariables::setImageQuality(ImageQuality value) {
  assertWriteEnabled();
  varsImpl()->m_imageQuality = value;
}
std::int16_t ZaDbRasterVariables::userScale() const {
  assertReadEnabled();
  return varsImpl()->m_userScale;
}
void ZaDbRasterVariables::setUserScale(std::int16_t units) {
  assertWriteEnabled();
  varsImpl()->m_userScale = units;
}

ZaSmartPtr<ZaDbRasterVariables> ZaDbRasterVariables::openRasterVariables(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  using namespace zadb_framevars;
  if (!db) return {};
  ZaSmartPtr<ZaDbDictionary> nod = namedObjects(db);
  ZaResult status = eOk;
  const ZaDbObjectId id = nod->getAt(lit::kRasterKey, &status);
  if (status != eKeyNotFound) return ZaDbRasterVariables::cast(id.openObject(mode).get());
  ZaSmartPtr<ZaDbRasterVariables> vars = ZaDbRasterVariables::cast(newObjectOf(lit::kRasterClassName).get());
  if (vars.isNull()) throw ZaError(eNotThatKindOfClass);
  vars->setUserScale(rasterUnitOf(int(db->getINSUNITS())));
  addUnder(nod.get(), lit::kRasterKey, vars.get(), mode);
  return vars;
}

ZaResult ZaDbRasterVariables::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbRasterVariablesImpl* v = varsImpl();
  v->m_classVersion = filer->rdInt32();
  v->m_imageFrame = filer->rdInt16();
  v->m_imageQuality = filer->rdInt16();
  v->m_userScale = filer->rdInt16();
  return eOk;
}

ZaResult ZaDbRasterVariables::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbRasterVariablesImpl* v = varsImpl();
  filer->wrInt32(v->m_classVersion);
  filer->wrInt16(v->m_imageFrame);
  filer->wrInt16(v->m_imageQuality);
  filer->wrInt16(v->m_userScale);
  return eOk;
}

ZaResult ZaDbRasterVariables::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::FrameVariables::kRasterClassName)) return eOk;
  ZaDbRasterVariablesImpl* v = varsImpl();
  while (!filer->atEOF()) {
    ZaSmartPtr<ZaResBuf> rb = filer->nextRb();
    if (rb.isNull()) break;
    switch (rb->restype()) {
      case 90: v->m_classVersion = rb->getInt32(); break;
      case 70: v->m_imageFrame = rb->getInt16(); break;
      case 71: v->m_imageQuality = rb->getInt16(); break;
      case 72: v->m_userScale = rb->getInt16(); break;
      default: break;
    }
  }
  return eOk;
}

ZaResult ZaDbRasterVariables::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbRasterVariablesImpl* v = varsImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::FrameVariables::kRasterClassName);
  filer->wrInt32(90, v->m_classVersion);
  filer->wrInt16(70, v->m_imageFrame);
  filer->wrInt16(71, v->m_imageQuality);
  filer->wrInt16(72, v->m_userScale);
  return eOk;
}

// ----- Wipeout variables -----

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbWipeoutVariables, ZaDbObject)
ZaRxObjectPtr ZaDbWipeoutVariables::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbWipeoutVariables, kZaRxObjAttach);
}
void ZaDbWipeoutVariables::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::FrameVariables;
  if (g_pZaDbWipeoutVariablesDesc) throw ZaError(eExtendedError);
  g_pZaDbWipeoutVariablesDesc = newZaRxClass(lit::kWipeoutClassName, ZaDbObject::desc(), &pseudoConstructor,
                                             ZaDb::kDHL_1015, 0, 0, lit::kWipeoutDxfName, lit::kWipeoutAppName,
                                             appNameChangeFunc, 0x180);
}

ZaDbWipeoutVariables::ZaDbWipeoutVariables() : ZaDbObject(new ZaDbWipeoutVariablesImpl) {}

bool ZaDbWipeoutVariables::showFrame() const {
  assertReadEnabled();
  return varsImpl()->m_displayFrame == 1;
}

void ZaDbWipeoutVariables::setShowFrame(bool show, bool setSysVar) {
  assertWriteEnabled();
  varsImpl()->m_displayFrame = show ? 1 : 0;
  if (ZaDbDatabase* db = setSysVar ? database() : nullptr) db->setWIPEOUTFRAME(show ? 1 : 0);
}

ZaSmartPtr<ZaDbWipeoutVariables> ZaDbWipeoutVariables::openWipeoutVariables(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  using namespace zadb_framevars;
  if (!db) return {};
  ZaSmartPtr<ZaDbDictionary> nod = namedObjects(db);
  ZaResult status = eOk;
  const ZaDbObjectId id = nod->getAt(lit::kWipeoutKey, &status);
  if (status != eKeyNotFound) return ZaDbWipeoutVariables::cast(id.openObject(mode).get());
  if (mode != ZaDb::kForWrite) return {};
  ZaSmartPtr<ZaDbWipeoutVariables> vars = ZaDbWipeoutVariables::cast(newObjectOf(lit::kWipeoutClassName).get());
  if (vars.isNull()) throw ZaError(eNotThatKindOfClass);
  addUnder(nod.get(), lit::kWipeoutKey, vars.get(), mode);
  return vars;
}

ZaResult ZaDbWipeoutVariables::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  varsImpl()->m_displayFrame = filer->rdInt16();
  return eOk;
}

ZaResult ZaDbWipeoutVariables::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  filer->wrInt16(varsImpl()->m_displayFrame);
  return eOk;
}

ZaResult ZaDbWipeoutVariables::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::FrameVariables::kWipeoutClassName)) return eOk;
  while (!filer->atEOF()) {
    ZaSmartPtr<ZaResBuf> rb = filer->nextRb();
    if (rb.isNull()) break;
    if (rb->restype() == 70) varsImpl()->m_displayFrame = rb->getInt16();
  }
  return eOk;
}

ZaResult ZaDbWipeoutVariables::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::FrameVariables::kWipeoutClassName);
  filer->wrInt16(70, varsImpl()->m_displayFrame);
  return eOk;
}
