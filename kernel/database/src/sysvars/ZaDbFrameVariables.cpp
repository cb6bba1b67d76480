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

// The filers of both objects: the object's base, then the declared fields
// of its implementation `Impl`; the DXF form under its subclass marker,
// every field written.
template <class Impl>
ZaResult dwgIn(ZaDbObject* object, ZaDbDwgFiler* filer) {
  const ZaResult result = object->ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  Impl::fields(*static_cast<Impl*>(ZaDbSystemInternals::getImpl(object)), v);
  return eOk;
}

template <class Impl>
ZaResult dwgOut(const ZaDbObject* object, ZaDbDwgFiler* filer) {
  const ZaResult result = object->ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  Impl::fields(*static_cast<const Impl*>(ZaDbSystemInternals::getImpl(object)), v);
  return eOk;
}

template <class Impl>
ZaResult dxfIn(ZaDbObject* object, ZaDbDxfFiler* filer, const wchar_t* subclass) {
  const ZaResult result = object->ZaDbObject::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(subclass)) return result;
  Impl* impl = static_cast<Impl*>(ZaDbSystemInternals::getImpl(object));
  zaDbDxfInFields(filer, [impl](ZaDbDxfInVisitor& v) { Impl::fields(*impl, v); });
  return eOk;
}

template <class Impl>
ZaResult dxfOut(const ZaDbObject* object, ZaDbDxfFiler* filer, const wchar_t* subclass) {
  const ZaResult result = object->ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(subclass);
  ZaDbDxfOutVisitor v(filer, true);
  Impl::fields(*static_cast<const Impl*>(ZaDbSystemInternals::getImpl(object)), v);
  return eOk;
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
  return zadb_framevars::dwgIn<ZaDbRasterVariablesImpl>(this, filer);
}

ZaResult ZaDbRasterVariables::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  return zadb_framevars::dwgOut<ZaDbRasterVariablesImpl>(this, filer);
}

ZaResult ZaDbRasterVariables::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  return zadb_framevars::dxfIn<ZaDbRasterVariablesImpl>(this, filer, zadb_framevars::lit::kRasterClassName);
}

ZaResult ZaDbRasterVariables::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  return zadb_framevars::dxfOut<ZaDbRasterVariablesImpl>(this, filer, zadb_framevars::lit::kRasterClassName);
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
  return zadb_framevars::dwgIn<ZaDbWipeoutVariablesImpl>(this, filer);
}

ZaResult ZaDbWipeoutVariables::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  return zadb_framevars::dwgOut<ZaDbWipeoutVariablesImpl>(this, filer);
}

ZaResult ZaDbWipeoutVariables::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  return zadb_framevars::dxfIn<ZaDbWipeoutVariablesImpl>(this, filer, zadb_framevars::lit::kWipeoutClassName);
}

ZaResult ZaDbWipeoutVariables::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  return zadb_framevars::dxfOut<ZaDbWipeoutVariablesImpl>(this, filer, zadb_framevars::lit::kWipeoutClassName);
}
