// The dictionary with a default entry and the place holder.
#include "database/objects/ZaDbDictionaryWithDefault.h"

#include <utility>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxClass* g_pZaDbDictionaryWithDefaultDesc = nullptr;
ZaRxClass* g_pZaDbPlaceHolderDesc = nullptr;

/// Skips the groups up to the end of the object's data.
void skipRest(ZaDbDxfFiler* filer) {
  while (!filer->atEOF()) filer->nextItem();
}
}  // namespace

// Class boilerplate written out: the records carry versions and DXF names.
#define ZA_DB_CLASS_BOILERPLATE(ClassName, ParentName, Desc)                                             \
  ZaRxClass* ClassName::desc() { return Desc; }                                                          \
  ZaRxClass* ClassName::isA() const { return Desc; }                                                     \
  ZaRxObject* ClassName::queryX(const ZaRxClass* c) const {                                              \
    if (!c) return nullptr;                                                                              \
    if (ZaRxObject* found = ::zaRxQueryOwn(this, c, Desc)) return found;                                 \
    return ParentName::queryX(c);                                                                        \
  }                                                                                                      \
  ZaSmartPtr<ClassName> ClassName::cast(const ZaRxObject* object) {                                      \
    if (!object) return ZaSmartPtr<ClassName>();                                                         \
    return ZaSmartPtr<ClassName>(static_cast<ClassName*>(object->queryX(desc())), kZaRxObjAttach);       \
  }                                                                                                      \
  ZaSmartPtr<ClassName> ClassName::createObject() { return ZaSmartPtr<ClassName>(::zaRxCreateFrom(Desc)); } \
  ZaRxObjectPtr ClassName::pseudoConstructor() { return ZaRxObjectPtr(new ClassName, kZaRxObjAttach); }   \
  void ClassName::rxInit() { rxInit(nullptr); }                                                          \
  void ClassName::rxUninit() { ::zaRxUninitClass(Desc); }

ZA_DB_CLASS_BOILERPLATE(ZaDbDictionaryWithDefault, ZaDbDictionary, g_pZaDbDictionaryWithDefaultDesc)
ZA_DB_CLASS_BOILERPLATE(ZaDbPlaceHolder, ZaDbObject, g_pZaDbPlaceHolderDesc)

void ZaDbDictionaryWithDefault::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbDictionaryWithDefaultDesc) throw ZaError(eExtendedError);
  g_pZaDbDictionaryWithDefaultDesc = newZaRxClass(
      ZaDbFileLiterals::kDictWithDefaultClassName, ZaDbDictionary::desc(), &pseudoConstructor, 22, 42, 0x8000,
      ZaDbFileLiterals::kDictWithDefaultDxfName, ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 384);
}

void ZaDbPlaceHolder::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (g_pZaDbPlaceHolderDesc) throw ZaError(eExtendedError);
  g_pZaDbPlaceHolderDesc = newZaRxClass(ZaDbFileLiterals::kPlaceHolderClassName, ZaDbObject::desc(), &pseudoConstructor,
                                        22, 42, 0, ZaDbFileLiterals::kPlaceHolderDxfName, ZaString::kEmpty,
                                        appNameChangeFunc, 387);
}

ZaResult ZaDbDictionaryWithDefault::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(true, true);
  ZaResult result = ZaDbDictionary::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDwgInVisitor v(filer);
  ZaDbDictionaryWithDefaultImpl::fields(*defaultImpl(), v);
  return eOk;
}

ZaResult ZaDbDictionaryWithDefault::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbDictionary::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  ZaDbDictionaryWithDefaultImpl::fields(std::as_const(*defaultImpl()), v);
  return eOk;
}

ZaResult ZaDbDictionaryWithDefault::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(true, true);
  ZaResult result = ZaDbDictionary::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kDictWithDefaultClassName)) return eOk;
  ZaDbDictionaryWithDefaultImpl* impl = defaultImpl();
  zaDbDxfInFields(filer, [impl](ZaDbDxfInVisitor& v) { ZaDbDictionaryWithDefaultImpl::fields(*impl, v); });
  return eOk;
}

ZaResult ZaDbDictionaryWithDefault::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbDictionary::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kDictWithDefaultClassName);
  ZaDbDxfOutVisitor v(filer, true);
  ZaDbDictionaryWithDefaultImpl::fields(std::as_const(*defaultImpl()), v);
  return eOk;
}

ZaResult ZaDbPlaceHolder::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (filer->atSubclassData(ZaDbFileLiterals::kPlaceHolderClassName)) skipRest(filer);
  return eOk;
}

ZaResult ZaDbPlaceHolder::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  if (filer->dwgVersion() <= ZaDb::kDHL_1014) filer->wrSubclassMarker(ZaDbFileLiterals::kPlaceHolderClassName);
  return eOk;
}
