// The block record stand-in: settings and the entity list.
#include "ZaDbBlockTableRecord.h"

#include "ZaDbFileLiterals.h"
#include "ZaError.h"

namespace {
// Null until rxInit has run; desc and isA return it as it is, so they answer null before
// registration.
ZaRxClass* g_pZaDbBlockTableRecordDesc = nullptr;
}  // namespace

ZaRxClass* ZaDbBlockTableRecord::desc() { return g_pZaDbBlockTableRecordDesc; }
ZaRxClass* ZaDbBlockTableRecord::isA() const { return g_pZaDbBlockTableRecordDesc; }
ZaRxObject* ZaDbBlockTableRecord::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // This class and what is attached to it are asked first, and the parent only when nothing is
  // found.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_pZaDbBlockTableRecordDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbBlockTableRecord> ZaDbBlockTableRecord::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbBlockTableRecord>();
  // The attach flag makes the smart pointer take over the reference that queryX hands back; adding
  // another one would keep the object alive for ever. A null object gives a null pointer.
  return ZaSmartPtr<ZaDbBlockTableRecord>(static_cast<ZaDbBlockTableRecord*>(object->queryX(desc())),
                                          kZaRxObjAttach);
}
ZaSmartPtr<ZaDbBlockTableRecord> ZaDbBlockTableRecord::createObject() {
  return ZaSmartPtr<ZaDbBlockTableRecord>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbBlockTableRecord::pseudoConstructor() {
  // The new object's first reference passes to the smart pointer, so no release is needed here.
  return ZaRxObjectPtr(new ZaDbBlockTableRecord, kZaRxObjAttach);
}
void ZaDbBlockTableRecord::rxInit() { rxInit(nullptr); }
void ZaDbBlockTableRecord::rxUninit() { ::zaRxUninitClass(g_pZaDbBlockTableRecordDesc); }
void ZaDbBlockTableRecord::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration without rxUninit in between throws instead of replacing the descriptor
  // that other code may hold. ZaDbObject must be registered first, since its descriptor is passed
  // as the parent.
  if (g_pZaDbBlockTableRecordDesc) throw ZaError(eExtendedError);
  g_pZaDbBlockTableRecordDesc =
      newZaRxClass(ZaDbFileLiterals::kBlockTableRecordClassName, ZaDbObject::desc(), &pseudoConstructor,
                   ZaDb::kDHL_1012, 0, 0, ZaDbFileLiterals::kBlockTableRecordDxfName, ZaString(), appNameChangeFunc,
                   0x183);
}

bool ZaDbBlockTableRecordImpl::isValidSubentityClass(ZaRxClass* cls) const {
  // Refuses a null class, and refuses every class while ZaDbEntity itself is not registered.
  return cls && ZaDbEntity::desc() && cls->isDerivedFrom(ZaDbEntity::desc());
}

ZaDbBlockTableRecord::ZaDbBlockTableRecord() : ZaDbObject(new ZaDbBlockTableRecordImpl) {}

ZaString ZaDbBlockTableRecord::getName() const {
  assertReadEnabled();
  return blockImpl()->m_name;
}
void ZaDbBlockTableRecord::setName(const ZaString& name) {
  assertWriteEnabled();
  blockImpl()->m_name = name;
}
ZaGePoint3d ZaDbBlockTableRecord::origin() const {
  assertReadEnabled();
  return blockImpl()->m_origin;
}
void ZaDbBlockTableRecord::setOrigin(const ZaGePoint3d& origin) {
  assertWriteEnabled();
  blockImpl()->m_origin = origin;
}
int ZaDbBlockTableRecord::xrefStatus() const {
  assertReadEnabled();
  return blockImpl()->m_xrefStatus;
}
void ZaDbBlockTableRecord::setXrefStatus(int status) {
  assertWriteEnabled();
  blockImpl()->m_xrefStatus = status;
  // The flag is derived here so that it agrees with the status: 0 clears it, and any other value,
  // such as 4, sets it. Drawing depends on both: the flag adds a draw flag to the block reference,
  // while a status above 3 limits drawing to the first entity, and that only for some regeneration
  // types.
  blockImpl()->m_fromExternalReference = status != 0;
}
bool ZaDbBlockTableRecord::isFromExternalReference() const {
  assertReadEnabled();
  return blockImpl()->m_fromExternalReference;
}
std::uint8_t ZaDbBlockTableRecord::blockScaling() const {
  assertReadEnabled();
  return blockImpl()->m_blockScaling;
}
void ZaDbBlockTableRecord::setBlockScaling(std::uint8_t scaling) {
  assertWriteEnabled();
  blockImpl()->m_blockScaling = scaling;
}
ZaDbObjectId ZaDbBlockTableRecord::appendZaDbEntity(ZaDbEntity* entity) {
  assertWriteEnabled();
  return blockImpl()->append(entity);
}
ZaSmartPtr<ZaDbObjectIterator> ZaDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  return blockImpl()->newIterator(atBeginning, skipErased);
}
