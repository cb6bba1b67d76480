// Entities in a copy: clones keep the graphics mark, and a clone enters an
// owner that holds entities through that owner's container.
#include "database/entity/ZaDbEntity.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbIdMapping.h"

namespace zadb_entityclone {
ZaSmartPtr<ZaDbObject> keepGraphicsMark(const ZaDbEntity* source, ZaSmartPtr<ZaDbObject> clone) {
  if (ZaDbEntity* entity = ZaDbEntity::cast(clone.get()))
    entity->recordGraphicsModified(ZaDbSystemInternals::getImpl(source)->hasFlag(ZaDbObjectImpl::kModifiedGraphics));
  return clone;
}
}  // namespace zadb_entityclone

void ZaDbEntity::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  auto* container = dynamic_cast<ZaEntityContainer*>(owner ? ZaDbSystemInternals::getImpl(owner) : nullptr);
  if (!container) return ZaDbObject::appendToOwner(pair, owner, mapping);
  owner->assertWriteEnabled();
  container->append(this);
}

ZaSmartPtr<ZaDbObject> ZaDbEntity::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return zadb_entityclone::keepGraphicsMark(this, ZaDbObject::subDeepClone(mapping, owner, primary));
}

ZaSmartPtr<ZaDbObject> ZaDbEntity::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return zadb_entityclone::keepGraphicsMark(this, ZaDbObject::subWblockClone(mapping, owner, primary));
}
