// The block-end marker.
#include "database/entity/ZaDbBlockEnd.h"

#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

ZaRxClass *ZaDbBlockEnd::desc() { return g_zaDbRegistredDwgClasses[5]; }
ZaRxClass *ZaDbBlockEnd::isA() const { return g_zaDbRegistredDwgClasses[5]; }
ZaRxObject *ZaDbBlockEnd::queryX(const ZaRxClass *c) const {
  if (!c) return nullptr;
  if (ZaRxObject *found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[5])) return found;
  return ZaDbEntity::queryX(c);
}
ZaSmartPtr<ZaDbBlockEnd> ZaDbBlockEnd::cast(const ZaRxObject *object) {
  if (!object) return ZaSmartPtr<ZaDbBlockEnd>();
  return ZaSmartPtr<ZaDbBlockEnd>(static_cast<ZaDbBlockEnd *>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbBlockEnd> ZaDbBlockEnd::createObject() { return ZaSmartPtr<ZaDbBlockEnd>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbBlockEnd::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbBlockEnd, kZaRxObjAttach); }
void ZaDbBlockEnd::rxInit() { rxInit(nullptr); }
void ZaDbBlockEnd::rxUninit() { zaDbDwgClassMap()->uninitEntry(5); }
void ZaDbBlockEnd::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(5, ZaDbEntity::desc(), &pseudoConstructor);
}

ZaDbBlockEnd::ZaDbBlockEnd() : ZaDbEntity(new ZaDbEntityImpl) {}

ZaResult ZaDbBlockEnd::subGetGeomExtents(ZaGeExtents3d &) const {
  assertReadEnabled();
  return eInvalidExtents;
}

ZaResult ZaDbBlockEnd::dxfInFields(ZaDbDxfFiler *filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  filer->atSubclassData(ZaDbFileLiterals::kBlockEndClassName);
  return eOk;
}

ZaResult ZaDbBlockEnd::dxfOutFields(ZaDbDxfFiler *filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result == eOk) filer->wrSubclassMarker(ZaDbFileLiterals::kBlockEndClassName);
  return result;
}
