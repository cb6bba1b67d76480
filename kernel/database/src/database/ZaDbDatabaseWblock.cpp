// The database's wblocks: the whole drawing, one block or a list of
// entities into a new database, and a list of objects into a database the
// caller holds.
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/layout/ZaDbLayout.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/object/ZaDbStubExt.h"
#include "database/object/ZaDbWblockCloneEvent.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_wblock {

using Mapping = ZaStaticRxObject<ZaDbIdMappingImpl>;

template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  if (id.isNull()) return ZaSmartPtr<T>();
  return T::cast(id.openObject(mode).get());
}

ZaDbObjectId mappedValue(const ZaDbIdMapping& mapping, const ZaDbObjectId& key) {
  ZaDbIdPair pair(key);
  return mapping.compute(pair) ? pair.value() : ZaDbObjectId();
}

std::vector<ZaDbObjectId> entitiesOf(const ZaDbBlockTableRecord& block) {
  std::vector<ZaDbObjectId> ids;
  for (auto it = block.newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
  return ids;
}

/// Every live entity of `source` into `target` as a primary clone; what
/// the list holds besides entities (stand-ins of records a reader kept)
/// stays behind.
void cloneEntities(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord& source, ZaDbObject* target) {
  const ZaDbClone::Clone<ZaDbClone::Wblock> clone(target->objectId(), mapping);
  for (const ZaDbObjectId& id : entitiesOf(source))
    if (openAs<ZaDbEntity>(id)) clone(id);
}

/// The layouts of the source's layout dictionary in insertion order.
std::vector<ZaDbObjectId> layoutsOf(ZaDbDatabase* db) {
  std::vector<ZaDbObjectId> ids;
  auto dict = openAs<ZaDbDictionary>(db->getLayoutDictionaryId(true));
  if (!dict) return ids;
  for (auto it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) ids.push_back(it->objectId());
  return ids;
}

/// Each layout block into the destination's block table, then its
/// entities into that clone.
void cloneLayoutBlocks(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbObject> blockTable = dest->getBlockTableId().openObject(ZaDb::kForRead);
  for (const ZaDbObjectId& layoutId : layoutsOf(source)) {
    auto layout = openAs<ZaDbLayout>(layoutId);
    auto block = layout ? openAs<ZaDbBlockTableRecord>(layout->getBlockTableRecordId())
                        : ZaSmartPtr<ZaDbBlockTableRecord>();
    if (!block) continue;
    ZaSmartPtr<ZaDbObject> clone = block->wblockClone(mapping, blockTable.get(), true);
    if (!clone) clone = openAs<ZaDbObject>(mappedValue(mapping, block->objectId()));
    if (clone) cloneEntities(mapping, *block, clone.get());
  }
}

/// With VISRETAIN on, the layers of external references come along.
void cloneXrefLayers(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest) {
  if (!source->getVISRETAIN()) return;
  auto layers = openAs<ZaDbSymbolTable>(source->getLayerTableId());
  ZaSmartPtr<ZaDbObject> destLayers = dest->getLayerTableId().openObject(ZaDb::kForWrite);
  if (!layers || !destLayers) return;
  for (auto it = layers->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbSymbolTableRecord> layer = it->getRecord(); layer && layer->isDependent())
      layer->wblockClone(mapping, destLayers.get(), true);
}

/// The translation of a new destination. Its header does not carry the
/// paper-space block (only a file's header keeps it), so the clone of the
/// source's becomes it.
void translate(ZaDbIdMapping& mapping, ZaDbDatabase* source, ZaDbDatabase* dest, ZaDbWblockCloneEvent& event) {
  event.beginXlation();
  ZaDbClone::xlateObjects(mapping);
  const ZaDbObjectId paper = mappedValue(mapping, source->paperSpaceId());
  if (!paper.isNull() && paper.database() == dest) ZaDbDatabaseImpl::getImpl(dest)->dbIds().paperSpace = paper;
  ZaDbClone::wblockPostXLateObjects(source, dest);
}

/// Closes a new destination: transaction ended, undo recorded again.
ZaSmartPtr<ZaDbDatabase> finish(ZaSmartPtr<ZaDbDatabase> dest, ZaDbWblockCloneEvent& event) {
  dest->endTransaction();
  dest->disableUndoRecording(false);
  event.finalize();
  return dest;
}

/// Runs `body` for a new destination; on an error the destination's
/// transaction is aborted after the guard's abort notices.
template <class Body>
ZaSmartPtr<ZaDbDatabase> guarded(ZaSmartPtr<ZaDbDatabase> dest, Body body) {
  try {
    return body();
  } catch (...) {
    dest->abortTransaction();
    throw;
  }
}

}  // namespace zadb_wblock

ZaSmartPtr<ZaDbDatabase> ZaDbDatabase::wblock() {
  using namespace zadb_wblock;
  Mapping mapping(this, nullptr, ZaDb::kCloneWblock, ZaDb::kDrcReplace, ZaDbIdMappingImpl::kProxyCloneAny);
  ZaSmartPtr<ZaDbDatabase> dest = ZaDbClone::startWblockCloneDatabaseTransaction(mapping);
  return guarded(dest, [&] {
    ZaDbWblockCloneEvent event(dest.get(), this, mapping);
    cloneLayoutBlocks(mapping, this, dest.get());
    cloneXrefLayers(mapping, this, dest.get());
    translate(mapping, this, dest.get(), event);
    ZaDbClone::wblockTransformUcs(mapping);
    ZaDbClone::updateSortentsTablesInBlocks(mapping, this, false);
    for (const ZaDbObjectId& layout : layoutsOf(this)) ZaDbClone::updateOverallViewport(mapping, layout);
    return finish(dest, event);
  });
}

namespace zadb_wblock {

bool isPaperSpaceBlock(const ZaDbBlockTableRecord& block) {
  const ZaString prefix(ZaDbFileLiterals::kBlockPaperSpace);
  return block.getName().left(prefix.getLength()).iCompare(prefix) == 0;
}

/// The block's own data into the target space block: the common object
/// data, block scaling and insert units, then what they refer to.
void copyBlockInto(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord& block, ZaDbBlockTableRecord& target) {
  ZaSmartPtr<ZaDbWblockCloneFiler> filer = ZaDbWblockCloneFiler::createObject(&mapping);
  block.ZaDbObject::dwgOutFields(filer.get());
  filer->seek(0, ZaDb::kSeekFromStart);
  target.ZaDbObject::dwgInFields(filer.get());
  target.setBlockScaling(block.blockScaling());
  target.setBlockInsertUnits(block.blockInsertUnits());
  filer->defaultProcessReferences();
  const ZaDbObjectId dictionary = mappedValue(mapping, block.extensionDictionary());
  if (!dictionary.isNull()) static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(dictionary))->setOwnerId(target.objectId());
}

/// The cached viewport lists of the cloned layouts are rebuilt on use.
void invalidateLayoutLists(ZaDbIdMapping& mapping, ZaDbDatabase* source) {
  for (const ZaDbObjectId& layoutId : layoutsOf(source)) {
    ZaDbIdPair pair(layoutId);
    if (!mapping.compute(pair) || !pair.isCloned()) continue;
    if (auto clone = openAs<ZaDbLayout>(pair.value(), ZaDb::kForWrite)) ZaDbLayoutImpl::getImpl(clone.get())->invalidateLists();
  }
}

bool isAnnotative(const ZaDbObject& object) {
  const auto* pe = static_cast<const ZaDbAnnotativeObjectPE*>(object.queryX(ZaDbAnnotativeObjectPE::desc()));
  return pe && pe->annotative(&object);
}

/// The block's contents into the target space of the new database.
void cloneBlock(ZaDbIdMapping& mapping, ZaDbDatabase* source, const ZaDbBlockTableRecord& block,
                const ZaDbObjectId& targetId) {
  const ZaDbObjectId blockId = block.objectId();
  if (blockId != source->modelSpaceId() && blockId != source->paperSpaceId()) {
    auto table = openAs<ZaDbSymbolTable>(mapping.destDb()->getBlockTableId(), ZaDb::kForWrite);
    if (table) table->tableImpl()->removeRecord(blockId);
    mapping.assign(ZaDbIdPair(blockId, targetId, true, true, true));
  }
  auto target = openAs<ZaDbBlockTableRecord>(targetId, ZaDb::kForWrite);
  if (!target) throw ZaError(eNotThatKindOfClass);
  copyBlockInto(mapping, block, *target);
  cloneEntities(mapping, block, target.get());
  invalidateLayoutLists(mapping, source);
}

}  // namespace zadb_wblock

ZaSmartPtr<ZaDbDatabase> ZaDbDatabase::wblock(const ZaDbObjectId& blockId) {
  using namespace zadb_wblock;
  auto block = openAs<ZaDbBlockTableRecord>(blockId);
  if (!block) throw ZaError(eNotThatKindOfClass);
  if (block->database() != this) throw ZaError(eWrongDatabase);
  const bool paper = isPaperSpaceBlock(*block);
  Mapping mapping(this, nullptr, ZaDb::kCloneWblock, ZaDb::kDrcReplace, ZaDbIdMappingImpl::kProxyCloneSkipDisabled);
  ZaSmartPtr<ZaDbDatabase> dest = ZaDbClone::startWblockCloneDatabaseTransaction(mapping);
  return guarded(dest, [&] {
    ZaDbWblockCloneEvent event(dest.get(), this, mapping, blockId);
    const ZaDbObjectId target = mappedValue(mapping, paper ? paperSpaceId() : modelSpaceId());
    cloneBlock(mapping, this, *block, target);
    translate(mapping, this, dest.get(), event);
    if (isAnnotative(*block)) ZaDbDatabaseImpl::getImpl(dest.get())->setANNOTATIVEDWG(1);
    ZaDbClone::updateSortentsTablesInBlocks(mapping, this, false);
    for (const ZaDbObjectId& layout : layoutsOf(this)) ZaDbClone::updateOverallViewport(mapping, layout);
    ZaDbDatabaseImpl::getImpl(dest.get())->setINSBASE(block->origin());
    return finish(dest, event);
  });
}

namespace zadb_wblock {

bool isRefusedProxy(const ZaError& error, const ZaDbObject& object) {
  return error.code() == eNotAllowedForThisProxy &&
         ZaDbSystemInternals::getImpl(&object)->hasFlag(ZaDbObjectImpl::kProxy);
}

/// One listed object: entities into the target, other objects again into
/// the clone of their owner, which the database-level copy must have made.
void cloneListed(ZaDbIdMapping& mapping, const ZaDbObject& object, ZaDbObject* target) {
  if (ZaDbEntity::cast(&object)) {
    ZaDbClone::Clone<ZaDbClone::Wblock>(target->objectId(), mapping)(object.objectId());
    return;
  }
  ZaDbIdPair pair(object.objectId());
  if (!mapping.compute(pair) || !pair.isOwnerXlated()) throw ZaError(eIllegalEntityType);
  ZaSmartPtr<ZaDbObject> owner = openAs<ZaDbObject>(mappedValue(mapping, object.ownerId()));
  object.wblockClone(mapping, owner.get(), true);
}

void cloneList(ZaDbIdMapping& mapping, const ZaArray<ZaDbObjectId>& ids, ZaDbObject* target) {
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbObject> object = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
    if (!object) continue;
    try {
      cloneListed(mapping, *object, target);
    } catch (const ZaError& error) {
      // A proxy whose class forbids cloning is left out of the copy.
      if (!isRefusedProxy(error, *object)) throw;
    }
  }
}

/// Blocks mapped onto the target space leave their entry in the
/// destination's block table.
void dropBlocksMappedToTarget(ZaDbIdMapping& mapping, ZaDbDatabase* source, const ZaDbObjectId& target) {
  auto table = openAs<ZaDbSymbolTable>(mappedValue(mapping, source->getBlockTableId()), ZaDb::kForWrite);
  auto blocks = openAs<ZaDbSymbolTable>(source->getBlockTableId());
  if (!table || !blocks) return;
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaDbIdPair pair(it->getRecordId());
    if (mapping.compute(pair) && !pair.isCloned() && pair.value() == target)
      table->tableImpl()->removeRecord(it->getRecordId());
  }
}

}  // namespace zadb_wblock

ZaSmartPtr<ZaDbDatabase> ZaDbDatabase::wblock(const ZaArray<ZaDbObjectId>& ids, const ZaGePoint3d& basePoint) {
  using namespace zadb_wblock;
  for (const ZaDbObjectId& id : ids)
    if (!id.isNull() && id.database() != this) throw ZaError(eIllegalEntityType);
  Mapping mapping(this, nullptr, ZaDb::kCloneWblock, ZaDb::kDrcReplace, ZaDbIdMappingImpl::kProxyCloneDefault);
  ZaSmartPtr<ZaDbDatabase> dest = ZaDbClone::startWblockCloneDatabaseTransaction(mapping);
  return guarded(dest, [&] {
    ZaDbWblockCloneEvent event(dest.get(), this, mapping, basePoint);
    const ZaDbObjectId targetId = mappedValue(mapping, modelSpaceId());
    ZaSmartPtr<ZaDbObject> target = openAs<ZaDbObject>(targetId);
    if (!target) throw ZaError(eNotThatKindOfClass);
    cloneList(mapping, ids, target.get());
    dropBlocksMappedToTarget(mapping, this, targetId);
    invalidateLayoutLists(mapping, this);
    translate(mapping, this, dest.get(), event);
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(dest.get());
    impl->setINSBASE(basePoint);
    impl->setTILEMODE(true);
    ZaDbClone::updateSortentsTable(mapping, modelSpaceId(), targetId);
    ZaDbClone::wblockTransformUcs(mapping);
    return finish(dest, event);
  });
}

void ZaDbDatabase::wblock(ZaDbDatabase* destination, const ZaArray<ZaDbObjectId>& ids, const ZaGePoint3d& basePoint,
                          ZaDb::DuplicateRecordCloning duplicateRule) {
  if (!destination) throw ZaError(eNoDatabase);
  zadb_wblock::Mapping mapping(this, destination, ZaDb::kCloneWblock, duplicateRule,
                               ZaDbIdMappingImpl::kProxyCloneDefault);
  destination->startTransaction();
  ZaDbWblockCloneEvent event(destination, this, mapping, basePoint);
  ZaDbClone::wblockCloneObjects(ids, destination->modelSpaceId(), mapping, duplicateRule, true);
  // A failure of the translation rolls the destination back as a failure
  // of the cloning does, rather than leaving its transaction open.
  try {
    event.beginXlation();
    ZaDbClone::xlateObjects(mapping);
  } catch (...) {
    destination->abortTransaction();
    throw;
  }
  destination->endTransaction();
  ZaDbDatabaseImpl::getImpl(destination)->setINSBASE(basePoint);
  event.finalize();
}
