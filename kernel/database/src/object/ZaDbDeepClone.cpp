// The clone drivers: start of a copy, cloning of each object asked for, and
// the translation phase (owners, ids, discarded clones).
#include "database/object/ZaDbClone.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbStubExt.h"
#include "runtime/rx/ZaError.h"
#include "database/root/ZaRxEvent.h"

namespace zadb_deepclone {

ZaDbIdMappingImpl& startable(ZaDbIdMapping& mapping) {
  auto* impl = dynamic_cast<ZaDbIdMappingImpl*>(&mapping);
  if (!impl) throw ZaError(eInvalidInput);
  return *impl;
}

template <bool Wblock>
void cloneEach(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& ownerId, ZaDbIdMapping& mapping) {
  ZaSmartPtr<ZaDbObject> owner = ownerId.openObject(ZaDb::kForRead);
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
    if (object.isNull()) continue;
    if (Wblock)
      object->wblockClone(mapping, owner.get(), true);
    else
      object->deepClone(mapping, owner.get(), true);
  }
}

ZaSmartPtr<ZaRxEventImpl> eventSource() {
  ZaSmartPtr<ZaRxEvent> source = zarxEvent();
  if (source && !ZaRxEventImpl::cast(source.get())) throw ZaError(eNotThatKindOfClass);
  return ZaRxEventImpl::cast(source.get());
}

/// A copy starts: the event reactors hear it.
void begin(ZaDbDatabase* dest, ZaDbIdMapping& mapping) {
  if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_beginDeepClone(dest, mapping);
}

/// The translation phase between its notices.
void translate(ZaDbDatabase* dest, ZaDbIdMapping& mapping) {
  if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_beginDeepCloneXlation(mapping);
  ZaDbClone::xlateObjects(mapping);
  dest->endTransaction();
  if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_endDeepClone(mapping);
}

/// Runs `body`; on a ZaError the reactors hear the abort, the destination's
/// transaction is aborted and the error passes on.
template <class Body>
void guarded(ZaDbDatabase* dest, ZaDbIdMapping& mapping, Body body) {
  try {
    body();
  } catch (const ZaError&) {
    if (ZaSmartPtr<ZaRxEventImpl> events = eventSource()) events->fire_abortDeepClone(mapping);
    dest->abortTransaction();
    throw;
  }
}

/// Owners of a wblock clone: model-space objects and objects whose owner has
/// no destination land in the given owner.
void mapOwners(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
               ZaDbDatabase* source) {
  ZaDbObjectId modelSpace = source->modelSpaceId();
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
    if (object.isNull() || object->ownerId().isNull()) continue;
    ZaDbIdPair pair(object->ownerId());
    if (object->ownerId() == modelSpace || !mapping.compute(pair))
      mapping.assign(ZaDbIdPair(object->ownerId(), owner, false, true, false));
  }
}

/// The owner of a clone, translated; null when the clone has no home.
bool translatedOwner(ZaDbIdMapping& mapping, const ZaDbObjectId& sourceOwner, ZaDbObjectId& owner) {
  owner = sourceOwner;
  if (sourceOwner.database() == mapping.destDb()) return true;
  ZaDbIdPair pair(sourceOwner);
  if (sourceOwner.isNull() || !mapping.compute(pair) || pair.value().isNull()) return false;
  if (pair.value().database() != mapping.destDb()) throw ZaError(eInvalidOwnerObject);
  owner = pair.value();
  return true;
}

/// Appends one clone; false when the clone is to be discarded.
bool appendClone(ZaDbIdMapping& mapping, ZaDbIdPair& pair) {
  ZaSmartPtr<ZaDbObject> clone = pair.value().safeOpenObject(ZaDb::kForWrite);
  ZaDbObjectId owner;
  if (!translatedOwner(mapping, clone->ownerId(), owner)) {
    pair.set(pair.key(), ZaDbObjectId(), false, true);
    mapping.assign(pair);
    return false;
  }
  ZaSmartPtr<ZaDbObject> newOwner = owner.safeOpenObject(ZaDb::kForWrite);
  const ZaDbObjectId cloneId = clone->objectId();
  clone->appendToOwner(pair, newOwner.get(), mapping);
  bool kept = pair.value() == clone->objectId();
  if (!kept) {
    ZaSmartPtr<ZaDbObject> other =
        pair.value().isNull() ? ZaSmartPtr<ZaDbObject>() : pair.value().openObject(ZaDb::kForRead);
    if (other.isNull() || !ZaDbSystemInternals::getImpl(other.get())->hasFlag(ZaDbObjectImpl::kIdsInFlux))
      pair.setCloned(false);
  } else if (cloneId != clone->objectId()) {
    ZaDbStubExt* former = static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(cloneId));
    if (former->owner() && ZaDbObjectId(former->owner()).database() != mapping.destDb())
      former->setOwnerId(mapping.destDb()->objectId());
  }
  pair.setOwnerXlated(true);
  mapping.assign(pair);
  return kept;
}

}  // namespace zadb_deepclone

void ZaDbClone::xlateOwners(ZaDbIdMapping& mapping, std::vector<ZaDbObjectId>* discarded) {
  if (discarded) discarded->clear();
  std::unique_ptr<ZaDbIdMappingIter> it = mapping.newIterator();
  for (it->start(); !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    if (pair.isOwnerXlated() || !pair.isCloned()) continue;
    const ZaDbObjectId clone = pair.value();
    if (!zadb_deepclone::appendClone(mapping, pair) && discarded) discarded->push_back(clone);
  }
}

void ZaDbClone::xlateObjects(ZaDbIdMapping& mapping) {
  std::vector<ZaDbObjectId> discarded;
  xlateOwners(mapping, &discarded);
  zaDbTranslateIds(mapping);
  for (auto it = discarded.rbegin(); it != discarded.rend(); ++it) {
    if (ZaSmartPtr<ZaDbObject> object = it->openObject(ZaDb::kForWrite, true)) {
      try {
        zaDbTranslateObjectIds(mapping, object.get());
      } catch (const ZaError&) {
        ZaDbSystemInternals::getImpl(object.get())->persistentReactors().clear();
      }
    }
    static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(*it))->erasePermanently();
  }
}

void ZaDbClone::deepCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                                 bool deferXlation) {
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  ZaDbDatabase* db = owner.database();
  if (mapping.origDb() && mapping.origDb() != db) throw ZaError(eWrongDatabase);
  for (const ZaDbObjectId& id : ids)
    if (!id.isNull() && id.database() != db) throw ZaError(eWrongDatabase);
  if (!mapping.origDb()) {
    ZaDbIdMappingImpl& impl = zadb_deepclone::startable(mapping);
    impl.setDestDb(db);
    impl.setOrigDb(db);
    zadb_deepclone::begin(db, mapping);
    db->startTransaction();
  }
  zadb_deepclone::guarded(db, mapping, [&] {
    zadb_deepclone::cloneEach<false>(ids, owner, mapping);
    if (!deferXlation) zadb_deepclone::translate(db, mapping);
  });
}

void ZaDbClone::wblockCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                                   ZaDb::DuplicateRecordCloning rule, bool deferXlation) {
  ZaDbDatabase* source = mapping.origDb();
  if (!source && ids.isEmpty()) return;
  if (!source) source = ids.first().database();
  if (owner.isNull()) throw ZaError(eOwnerNotSet);
  if (!mapping.destDb()) zadb_deepclone::startable(mapping).setDestDb(owner.database());
  if (mapping.destDb() != owner.database()) throw ZaError(eWrongDatabase);
  if (rule == ZaDb::kDrcNotApplicable || rule == ZaDb::kDrcXrefMangleName) throw ZaError(eInvalidInput);
  ZaDbDatabase* dest = mapping.destDb();
  if (!mapping.origDb()) {
    ZaDbIdMappingImpl& impl = zadb_deepclone::startable(mapping);
    if (impl.deepCloneContext() == ZaDb::kCloneObjects) impl.setDeepCloneContext(ZaDb::kCloneWblockObjects);
    impl.setDuplicateRecordCloning(rule);
    impl.setOrigDb(source);
    zadb_deepclone::begin(dest, mapping);
    dest->startTransaction();
  }
  zadb_deepclone::guarded(dest, mapping, [&] {
    wblockCloneTables(mapping);
    zadb_deepclone::mapOwners(ids, owner, mapping, source);
    zadb_deepclone::cloneEach<true>(ids, owner, mapping);
    if (!deferXlation) zadb_deepclone::translate(dest, mapping);
  });
}

// ----- Inserting a block of another database -----

namespace zadb_deepclone {

ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(id.safeOpenObject(mode).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}

ZaArray<ZaDbObjectId> recordsOf(const ZaDbObjectId& tableId) {
  ZaArray<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(tableId);
  for (auto it = table->newIterator(); !it->done(); it->step()) ids.append(it->getRecordId());
  return ids;
}

/// The new, empty block of the destination that takes the contents.
ZaDbObjectId addBlock(ZaDbDatabase* dest, const ZaString& name, const ZaDbBlockTableRecord& source) {
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(dest->getBlockTableId(), ZaDb::kForWrite);
  if (table->has(name)) throw ZaError(eDuplicateRecordName);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(name);
  if (source.objectId() != source.database()->modelSpaceId()) block->setOrigin(source.origin());
  block->setBlockScaling(source.blockScaling());
  return table->add(block.get());
}

/// The cloning phase: records, the block's entities, the other blocks.
void cloneForInsert(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord& source, const ZaDbObjectId& target) {
  ZaDbDatabase* from = source.database();
  ZaDbDatabase* dest = mapping.destDb();
  ZaDbClone::wblockCloneTables(mapping);
  const std::pair<ZaDbObjectId (ZaDbDatabase::*)() const, ZaDbObjectId (ZaDbDatabase::*)() const> tables[] = {
      {&ZaDbDatabase::getLayerTableId, &ZaDbDatabase::getLayerTableId},
      {&ZaDbDatabase::getLinetypeTableId, &ZaDbDatabase::getLinetypeTableId},
      {&ZaDbDatabase::getDimStyleTableId, &ZaDbDatabase::getDimStyleTableId},
      {&ZaDbDatabase::getRegAppTableId, &ZaDbDatabase::getRegAppTableId},
      {&ZaDbDatabase::getTextStyleTableId, &ZaDbDatabase::getTextStyleTableId}};
  for (const auto& [of, destOf] : tables)
    if (!(from->*of)().isNull() && !(dest->*destOf)().isNull())
      ZaDbClone::wblockCloneObjects(recordsOf((from->*of)()), (dest->*destOf)(), mapping, ZaDb::kDrcIgnore, true);
  mapping.assign(ZaDbIdPair(source.objectId(), target, true, true, false));
  ZaArray<ZaDbObjectId> entities;
  for (auto it = source.newIterator(); !it->done(); it->step()) entities.append(it->objectId());
  ZaDbClone::wblockCloneObjects(entities, target, mapping, ZaDb::kDrcIgnore, true);
  ZaArray<ZaDbObjectId> blocks;
  for (const ZaDbObjectId& id : recordsOf(from->getBlockTableId())) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(id.openObject(ZaDb::kForRead).get());
    const bool space = id == from->modelSpaceId() || id == from->paperSpaceId();
    if (block && id != source.objectId() && !space && block->getLayoutId().isNull()) blocks.append(id);
  }
  ZaDbClone::wblockCloneObjects(blocks, dest->getBlockTableId(), mapping, ZaDb::kDrcIgnore, true);
}

/// A source model space lands with its INSBASE on the block origin.
void shiftToBase(const ZaDbBlockTableRecord& source, const ZaDbObjectId& target) {
  ZaDbDatabase* from = source.database();
  const ZaGePoint3d base = ZaDbDatabaseImpl::getImpl(from)->getINSBASE();
  if (source.objectId() != from->modelSpaceId() || base.isEqualTo(ZaGePoint3d::kOrigin)) return;
  const ZaGeMatrix3d shift = ZaGeMatrix3d::translation(ZaGePoint3d::kOrigin - base);
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(target.safeOpenObject().get());
  for (auto it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(it->objectId().openObject(ZaDb::kForWrite).get()))
      entity->transformBy(shift);
}

}  // namespace zadb_deepclone

ZaDbObjectId ZaDbClone::insertBlock(ZaDbDatabase* dest, const ZaString& blockName, const ZaDbObjectId& sourceBlockId) {
  using namespace zadb_deepclone;
  ZaDbDatabase* from = sourceBlockId.database();
  if (!dest || !from) throw ZaError(eNoDatabase);
  if (from == dest) throw ZaError(eWrongDatabase);
  ZaSmartPtr<ZaDbBlockTableRecord> source = ZaDbBlockTableRecord::cast(sourceBlockId.safeOpenObject().get());
  if (!source) throw ZaError(eNotThatKindOfClass);
  if (openTable(from->getBlockTableId())->has(blockName) && source->getName().compare(blockName) != 0)
    throw ZaError(eSelfReference);
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setDeepCloneContext(ZaDb::kCloneInsertCopy);
  mapping->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  mapping->setDestDb(dest);
  mapping->setOrigDb(from);
  dest->startTransaction();
  ZaDbObjectId target;
  try {
    target = addBlock(dest, blockName, *source);
  } catch (const ZaError&) {
    dest->abortTransaction();
    throw;
  }
  begin(dest, *mapping);
  guarded(dest, *mapping, [&] {
    cloneForInsert(*mapping, *source, target);
    translate(dest, *mapping);
  });
  shiftToBase(*source, target);
  return target;
}
