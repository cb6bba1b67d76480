// A block taking entities over from other blocks of its drawing: every
// entity checked before anything moves, one undo record, the entities
// appended in the order given, the draw orders brought up to date.
#include <map>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntNext.h"
#include "database/root/ZaDbStub.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/gi/GsModel.h"

namespace zadb_blockown {

struct HandleLess {
  bool operator()(const ZaDbObjectId& a, const ZaDbObjectId& b) const { return a.getHandle() < b.getHandle(); }
};

/// The model of the former owner's node, else of the entity's own.
ZaGsModel* formerModel(const ZaDbEntity* entity, const ZaDbObjectId& from) {
  ZaSmartPtr<ZaDbObject> owner;
  if (!from.isNull() && from.openObject(owner, ZaDb::kForRead) == eOk)
    if (ZaGsModel* model = zadbGsModelOfNode(owner.get())) return model;
  return zadbGsModelOfNode(entity);
}

/// What the checks found: the opened entities, their owners and places.
struct Move {
  ZaArray<ZaSmartPtr<ZaDbEntity>> entities;
  std::vector<ZaDbObjectId> owners;
  ZaArray<std::int32_t> positions;
  bool hasAttributes = false;
};

bool isMarkerOrViewport(const ZaDbEntity* entity) {
  return ZaDbViewport::cast(entity) || ZaDbBlockBegin::cast(entity) || ZaDbBlockEnd::cast(entity);
}

/// The place of `id` among the live entities of its owner `ownerId`, or
/// eNotInBlock when the owner is no block.
ZaResult positionIn(const ZaDbObjectId& ownerId, const ZaDbObjectId& id, std::int32_t& position) {
  ZaSmartPtr<ZaDbObject> owner;
  if (ownerId.openObject(owner, ZaDb::kForRead) != eOk) return eNotInBlock;
  ZaDbBlockTableRecord* block = ZaDbBlockTableRecord::cast(owner.get());
  if (!block) return eNotInBlock;
  position = block->blockImpl()->getEntityPosition(id);
  return eOk;
}

ZaResult checkOne(ZaDbBlockTableRecord* self, const ZaDbObjectId& id, Move& move) {
  ZaSmartPtr<ZaDbObject> object;
  id.openObject(object, ZaDb::kForWrite);
  ZaSmartPtr<ZaDbEntity> entity(ZaDbEntity::cast(object.get()));
  if (!entity) return eNotAnEntity;
  if (!entity->isWriteEnabled()) return eNotOpenForWrite;
  if (!entity->database()) return eNoDatabase;
  if (entity->database() != self->database()) return eWrongDatabase;
  if (isMarkerOrViewport(entity.get())) return eIllegalEntityType;
  if (!move.hasAttributes && zadb_blockrecord::isAttributeDefinition(entity.get())) move.hasAttributes = true;
  std::int32_t position = 0;
  if (ZaResult r = positionIn(entity->ownerId(), id, position); r != eOk) return r;
  move.entities.append(entity);
  move.owners.push_back(entity->ownerId());
  move.positions.append(position);
  return eOk;
}

/// Former owners open for write, once each, in handle order; an owner
/// that does not open is left out.
std::map<ZaDbObjectId, ZaSmartPtr<ZaDbBlockTableRecord>, HandleLess> openOwners(const Move& move) {
  std::map<ZaDbObjectId, ZaSmartPtr<ZaDbBlockTableRecord>, HandleLess> owners;
  for (const ZaDbObjectId& id : move.owners) {
    if (owners.count(id)) continue;
    ZaSmartPtr<ZaDbObject> object;
    id.openObject(object, ZaDb::kForWrite);
    owners[id] = ZaDbBlockTableRecord::cast(object.get());
  }
  return owners;
}

void perform(ZaDbBlockTableRecord* self, Move& move) {
  ZaDbBlockTableRecordImpl* impl = self->blockImpl();
  ZaDbDatabaseImpl::getImpl(self->database())->forceUndoOutput(true);
  self->assertWriteEnabled(false, true);
  zadbWriteAssumeOwnershipUndo(self, impl->hasAttributes(), move.entities, move.positions);
  impl->setHasAttributes(move.hasAttributes);
  ZaGsModel* model = zadbGsModelOfNode(self);
  auto owners = openOwners(move);
  for (const ZaSmartPtr<ZaDbEntity>& entity : move.entities) {
    entity->assertWriteEnabled(false, true);
    ZaDbSystemInternals::getImpl(entity.get())->setOwnerId(ZaDbObjectId());
  }
  for (auto& [id, owner] : owners) {
    if (!owner) continue;
    owner->assertWriteEnabled(false, true);
    for (ZaArray<ZaSmartPtr<ZaDbEntity>>::size_type i = 0; i < move.entities.length(); ++i)
      if (move.owners[i] == id) owner->blockImpl()->remove(move.entities[i]->objectId());
  }
  for (ZaArray<ZaSmartPtr<ZaDbEntity>>::size_type i = 0; i < move.entities.length(); ++i) {
    const ZaDbObjectId entityId = impl->append(move.entities[i].get());
    zadbNoteEntityAppended(self->database(), self->objectId(), entityId);
    zadbMoveEntToGsModel(move.entities[i].get(), move.owners[i], self->objectId(), model);
  }
  for (auto& [id, owner] : owners)
    if (owner) owner->blockImpl()->updateSortEntsTable(nullptr);
  impl->updateSortEntsTable(nullptr);
}

}  // namespace zadb_blockown

ZaResult ZaDbBlockTableRecord::assumeOwnershipOf(ZaArray<ZaDbObjectId> ids) {
  if (!isDBRO()) return eMustFirstAddBlockToDb;
  const ZaDbObjectId self = objectId();
  for (auto i = ids.length(); i-- > 0;) {
    const ZaDbStub* stub = ids[i];
    if (stub && ZaDbObjectId(stub->owner()) == self) ids.removeAt(i);
  }
  if (ids.isEmpty()) return eOk;
  zadb_blockown::Move move;
  move.hasAttributes = blockImpl()->hasAttributes();
  for (const ZaDbObjectId& id : ids)
    if (ZaResult r = zadb_blockown::checkOne(this, id, move); r != eOk) return r;
  zadb_blockown::perform(this, move);
  return eOk;
}

void zadbMoveEntToGsModel(ZaDbEntity* entity, const ZaDbObjectId& from, const ZaDbObjectId& to, ZaGsModel* model) {
  ZaGsModel* former = zadb_blockown::formerModel(entity, from);
  if (!model) model = former;
  if (former) former->onErased(entity, static_cast<ZaDbStub*>(from));
  if (model) model->onAdded(entity, static_cast<ZaDbStub*>(to));
}

ZaGsModel* zadbGsModelOfNode(const ZaDbObject* object) {
  // TODO-INTEGRATION: waits for the graphics cache, whose nodes name the
  // model they belong to; until then no node leads to a model, so no
  // former model hears of an entity leaving its block.
  (void)object;
  return nullptr;
}
