// The owner-id update filer: the owner of each ownership id an object
// writes is set to the owner asked for.
#include "database/filing/OwnerIdUpdateFiler.h"

#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbStub.h"

void OwnerIdUpdateFiler::updateSubObjectsIds(const ZaDbObject* object, const ZaDbObjectId& ownerId) {
  m_ownerId = ownerId;
  const ZaResult result = object->dwgOutFields(this);
  if (result != eOk) throw ZaError(result);
}

void OwnerIdUpdateFiler::wrSoftOwnershipId(const ZaDbObjectId& id) {
  if (id.isNull()) return;
  ZaDbStub* stub = id;
  // An object still on disk (or paged out) is brought into memory first,
  // so that reading it later does not set its owner back.
  if (stub->hasFlag(ZaDbStub::kStubHoldsResolver)) {
    ZaSmartPtr<ZaDbObject> loaded;
    const ZaResult opened = id.openObject(loaded, ZaDb::kForRead, true);
    if (opened != eOk) throw ZaError(opened);
  }
  stub->setOwner(m_ownerId);
}

void OwnerIdUpdateFiler::addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  if ((int(type) & ZaDb::kSoftOwnershipRef) != 0) wrSoftOwnershipId(id);
}
