// The bit streams of drawing files with handle references.
#include "ZaDwgFileStream.h"

#include "ZaDbDatabase.h"
#include "ZaDbStub.h"
#include "ZaDbFilerControllerImpl.h"
#include "ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDwgFileStream, ZaDwgStream)

ZaDb::DwgVersion ZaDwgFileStream::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (m_pController) return m_pController->getDwgVer(maint);
  return ZaDwgStream::dwgVersion(maint);
}

ZaDbFilerController* ZaDwgFileStream::controller() const { return m_pController; }

ZaDbDatabase* ZaDwgFileStream::database() const { return m_pController ? m_pController->database() : nullptr; }

std::uint64_t ZaDwgFileStream::rdReferenceHandle(ZaDb::ReferenceType* kind) {
  std::uint64_t value = 0;
  unsigned code = rdHandleParts(value) >> 4;
  ZaDb::ReferenceType type = ZaDb::kSoftPointerRef;
  switch (code) {
    case 2: case 3: case 4: case 5: type = ZaDb::ReferenceType(code & 3); break;
    case 6: value = m_current + 1; break;
    case 8: value = m_current - 1; break;
    case 10: value = m_current + value; break;
    case 12: value = m_current - value; break;
    default: throw ZaError(eDwgNeedsRecovery);
  }
  if (kind) *kind = type;
  return value;
}

ZaDbObjectId ZaDwgFileStream::readReference(ZaDb::ReferenceType* kind) {
  std::uint64_t handle = rdReferenceHandle(kind);
  ZaDbDatabase* db = database();
  if (!db || handle == 0) return ZaDbObjectId();
  return db->getZaDbObjectId(ZaDbHandle(handle), false);
}

ZaDbObjectId ZaDwgFileStream::rdObjectId(ZaDb::ReferenceType* kind) {
  return m_pIds ? m_pIds->readReference(kind) : readReference(kind);
}

ZaDbObjectId ZaDwgFileStream::rdSoftOwnershipId() {
  ZaDbObjectId id = rdObjectId();
  addReference(id, ZaDb::kHardOwnershipRef);
  return id;
}

ZaDbObjectId ZaDwgFileStream::rdHardOwnershipId() {
  ZaDbObjectId id = rdObjectId();
  addReference(id, ZaDb::kHardOwnershipRef);
  return id;
}

ZaDbObjectId ZaDwgFileStream::rdHardPointerId() {
  ZaDbObjectId id = rdObjectId();
  addReference(id, ZaDb::kHardPointerRef);
  return id;
}

ZaDbObjectId ZaDwgFileStream::rdSoftPointerId() { return rdObjectId(); }

void ZaDwgFileStream::writeReference(std::uint8_t code, const ZaDbObjectId& id) {
  std::uint64_t handle = id.isNull() ? 0 : std::uint64_t(static_cast<ZaDbStub*>(id)->handle());
  (m_pIds ? m_pIds : this)->wrHandleParts(code, handle);
}
