// Insert of one database into another: the block-to-block copy under a
// transform, and the named insert that makes or redefines a block.
#include "database/object/ZaDbClone.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaRxEvent.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/object/ZaResBuf.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadb_insert {

ZaDbClone::BlockRedefinitionCallback g_redefinitionCallback = nullptr;

template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  if (id.isNull()) return ZaSmartPtr<T>();
  return T::cast(id.openObject(mode).get());
}

bool isLive(const ZaDbObjectId& id) { return !id.isNull() && !id.isErased(); }

template <class Send>
void fire(Send send) {
  if (ZaSmartPtr<ZaRxEventImpl> events = zaDbEventSource()) send(*events);
}

/// The source block's extension dictionary becomes the destination
/// block's, entry by entry; the associative network stays behind, since it
/// ties objects of the source drawing together.
void cloneBlockDictionary(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord& source, ZaDbBlockTableRecord* dest) {
  ZaSmartPtr<ZaDbDictionary> from = openAs<ZaDbDictionary>(source.extensionDictionary());
  if (!from) return;
  if (dest->extensionDictionary().isNull()) dest->createExtensionDictionary();
  const ZaDbObjectId toId = dest->extensionDictionary();
  mapping.assign(ZaDbIdPair(from->objectId(), toId, true, true, false));
  ZaSmartPtr<ZaDbObject> to = toId.openObject(ZaDb::kForRead);
  for (auto it = from->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    if (it->name().compare(ZaDbFileLiterals::kAssocNetworkKey) == 0) continue;
    ZaSmartPtr<ZaDbObject> entry = openAs<ZaDbObject>(it->objectId());
    ZaDbClone::wblockCloneObject(entry.get(), mapping, to.get(), toId, nullptr, false);
  }
}

/// Every block of the source that is no layout block, into the
/// destination's block table.
void cloneBlocks(ZaDbIdMapping& mapping, ZaDbDatabase* from, ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbSymbolTable> table = openAs<ZaDbSymbolTable>(from->getBlockTableId());
  const ZaDbObjectId destTableId = dest->getBlockTableId();
  ZaSmartPtr<ZaDbObject> destTable = openAs<ZaDbObject>(destTableId);
  if (!table || !destTable) throw ZaError(eNotThatKindOfClass);
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!block || block->isLayout()) continue;
    ZaDbClone::wblockCloneObject(block.get(), mapping, destTable.get(), destTableId, nullptr, true);
  }
}

/// The destination layer table's layer-states dictionary, made (with the
/// extension dictionary) when missing or erased.
ZaSmartPtr<ZaDbDictionary> destinationLayerStates(ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbDictionary> states = openAs<ZaDbDictionary>(ZaDbLayerState::dictionaryId(dest, true));
  if (!states) throw ZaError(eNotThatKindOfClass);
  return states;
}

/// The source's layer states whose names the destination lacks; states of
/// the same name stay as the destination has them.
void cloneLayerStates(ZaDbIdMapping& mapping, ZaDbDatabase* from, ZaDbDatabase* dest) {
  ZaSmartPtr<ZaDbObject> layers = from->getLayerTableId().openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> ext = layers ? openAs<ZaDbDictionary>(layers->extensionDictionary()) : nullptr;
  ZaSmartPtr<ZaDbDictionary> states =
      ext ? openAs<ZaDbDictionary>(ext->getAt(ZaString(ZaDbFileLiterals::kLayerStatesKey))) : nullptr;
  if (!states) return;
  ZaSmartPtr<ZaDbDictionary> target = destinationLayerStates(dest);
  ZaSmartPtr<ZaDbObject> destLayers = dest->getLayerTableId().openObject(ZaDb::kForRead);
  mapping.assign(ZaDbIdPair(ext->objectId(), destLayers->extensionDictionary(), true, true, false));
  mapping.assign(ZaDbIdPair(states->objectId(), target->objectId(), true, true, false));
  for (auto it = states->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    if (target->has(it->name())) continue;
    ZaSmartPtr<ZaDbObject> state = openAs<ZaDbObject>(it->objectId());
    ZaDbClone::wblockCloneObject(state.get(), mapping, target.get(), target->objectId(), nullptr, false);
  }
}

/// Steps of the cloning phase: records, the block's own data and entities,
/// the other blocks, layer states and groups. Entities go straight into
/// the destination block, or, under a transform, ownerless into `placed`.
void cloneContents(ZaDbIdMapping& mapping, const ZaDbBlockTableRecord& source, ZaDbBlockTableRecord* dest,
                   bool identity, bool withBlockData, std::vector<ZaDbObjectId>& placed) {
  ZaDbDatabase* from = mapping.origDb();
  ZaDbClone::wblockCloneTables(mapping);
  ZaDbClone::wblockCloneTableRecords(mapping);
  mapping.assign(ZaDbIdPair(source.objectId(), dest->objectId(), true, true, false));
  if (withBlockData) cloneBlockDictionary(mapping, source, dest);
  for (auto it = source.newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> entity = openAs<ZaDbObject>(it->objectId());
    if (identity)
      ZaDbClone::wblockCloneObject(entity.get(), mapping, dest, dest->objectId(), nullptr, true);
    else
      ZaDbClone::wblockCloneObject(entity.get(), mapping, nullptr, ZaDbObjectId(), &placed, true);
  }
  cloneBlocks(mapping, from, mapping.destDb());
  cloneLayerStates(mapping, from, mapping.destDb());
  ZaDbClone::wblockCloneDictionaryItems(mapping, &ZaDbDatabase::getGroupDictionaryId);
}

/// Translation and what follows it: the transformed entities appended, the
/// draw order carried over.
void finishInsert(ZaDbIdMappingImpl& mapping, const ZaDbBlockTableRecord& source, ZaDbBlockTableRecord* dest,
                  const ZaGeMatrix3d& transform, bool withBlockData, const std::vector<ZaDbObjectId>& placed) {
  ZaDbClone::xlateObjects(mapping);
  if (!placed.empty()) {
    zadbTransformThenAppendEntities(placed, dest, transform, nullptr, &mapping, nullptr);
    ZaDbClone::setActionTransform(mapping.destDb(), transform);
  }
  if (!withBlockData) return;
  ZaDbClone::updateSortentsTablesInBlocks(mapping, mapping.origDb(), true);
  if (source.isLayout()) ZaDbClone::updateSortentsTable(mapping, source.objectId(), dest->objectId());
}

}  // namespace zadb_insert

void ZaDbClone::setBlockRedefinitionCallback(BlockRedefinitionCallback callback) {
  zadb_insert::g_redefinitionCallback = callback;
}

ZaDbClone::BlockRedefinitionCallback ZaDbClone::blockRedefinitionCallback() {
  return zadb_insert::g_redefinitionCallback;
}

ZaSmartPtr<ZaDbIdMappingImpl> ZaDbClone::insert(ZaDbBlockTableRecord* destinationBlock,
                                                const ZaDbBlockTableRecord* sourceBlock, bool,
                                                const ZaGeMatrix3d& transform, bool withBlockData) {
  using namespace zadb_insert;
  if (!destinationBlock || !sourceBlock) throw ZaError(eNullObjectPointer);
  ZaDbDatabase* from = sourceBlock->database();
  ZaDbDatabase* dest = destinationBlock->database();
  if (!from || !dest) throw ZaError(eNoDatabase);
  if (from == dest) throw ZaError(eWrongDatabase);
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = ZaDbIdMappingImpl::createObject();
  mapping->setOrigDb(from);
  mapping->setDestDb(dest);
  mapping->setDeepCloneContext(ZaDb::kCloneInsertCopy);
  mapping->setDuplicateRecordCloning(ZaDb::kDrcIgnore);
  fire([&](ZaRxEventImpl& s) { s.fire_beginDeepClone(dest, *mapping); });
  try {
    std::vector<ZaDbObjectId> placed;
    const bool identity = transform.isEqualTo(ZaGeMatrix3d::kIdentity);
    cloneContents(*mapping, *sourceBlock, destinationBlock, identity, withBlockData, placed);
    fire([&](ZaRxEventImpl& s) {
      s.fire_otherInsert(dest, *mapping, from);
      s.fire_beginDeepCloneXlation(*mapping);
    });
    finishInsert(*mapping, *sourceBlock, destinationBlock, transform, withBlockData, placed);
  } catch (...) {
    try {
      fire([&](ZaRxEventImpl& s) { s.fire_abortDeepClone(*mapping); });
    } catch (...) {
    }
    throw;
  }
  fire([&](ZaRxEventImpl& s) { s.fire_endDeepClone(*mapping); });
  return mapping;
}

namespace zadb_insert {

/// The empty record that takes the contents: the source block's origin
/// (not for a model space, whose base point is INSBASE), units and scaling.
ZaSmartPtr<ZaDbBlockTableRecord> newRecord(const ZaString& name, const ZaDbBlockTableRecord& source) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(name);
  if (source.objectId() != source.database()->modelSpaceId()) block->setOrigin(source.origin());
  block->setBlockInsertUnits(source.blockInsertUnits());
  block->setBlockScaling(source.blockScaling());
  return block;
}

/// The new record takes the place and id of the existing block of its
/// name; references that inserted the old definition insert the new one.
/// The old definition's entities are erased: they would otherwise stay in
/// the drawing owned by a block that no longer lists them.
void redefine(const ZaDbObjectId& existingId, ZaDbBlockTableRecord* record, const ZaDbBlockTableRecord& source) {
  ZaSmartPtr<ZaDbBlockTableRecord> existing = openAs<ZaDbBlockTableRecord>(existingId, ZaDb::kForWrite);
  if (!existing) throw ZaError(eNotThatKindOfClass);
  ZaDbBlockTableRecordImpl::translateReferences(existing.get(), &source);
  const std::vector<ZaDbObjectId> references = existing->getBlockReferenceIds(true, false);
  std::vector<ZaDbObjectId> entities;
  for (auto it = existing->newIterator(true, true); !it->done(); it->step()) entities.push_back(it->objectId());
  existing->handOverTo(record, false, false);
  for (const ZaDbObjectId& ref : references) ZaDbBlockTableRecordImpl::addReferenceId(record->blockImpl(), ref);
  for (const ZaDbObjectId& id : entities)
    if (ZaSmartPtr<ZaDbObject> entity = openAs<ZaDbObject>(id, ZaDb::kForWrite)) entity->erase();
}

/// A model space lands with its INSBASE on the block origin.
ZaGeMatrix3d baseShift(const ZaDbBlockTableRecord& source) {
  ZaDbDatabase* from = source.database();
  const ZaGePoint3d base = ZaDbDatabaseImpl::getImpl(from)->getINSBASE();
  if (source.objectId() != from->modelSpaceId() || base.isEqualTo(ZaGePoint3d::kOrigin))
    return ZaGeMatrix3d::kIdentity;
  return ZaGeMatrix3d::translation(ZaGePoint3d::kOrigin - base);
}

ZaSmartPtr<ZaResBuf> textItem(int code, const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setString(text);
  return rb;
}

/// Extended data 1001 `app`, 1000 `text` on the record, the application
/// registered first.
void markWith(ZaDbBlockTableRecord* record, const wchar_t* app, const ZaString& text) {
  record->database()->newRegApp(app);
  ZaSmartPtr<ZaResBuf> chain = textItem(1001, app);
  chain->setNext(textItem(1000, text).get());
  record->setXData(chain.get());
}

/// A dynamic block definition brought in by name carries its true name and
/// a fresh identifier, and the dynamic blocks module hears of it.
void noticeDynamicBlock(ZaDbBlockTableRecord* record, const ZaString& blockName) {
  ZaSmartPtr<ZaDbDictionary> ext = openAs<ZaDbDictionary>(record->extensionDictionary());
  if (!ext || !ext->has(ZaString(ZaDbFileLiterals::kXDictEnhancedBlockKey))) return;
  markWith(record, ZaDbFileLiterals::kRegAppDynamicBlockTrueName, blockName);
  if (ZaRxSystemServices* services = zarxSystemServices())
    markWith(record, ZaDbFileLiterals::kRegAppDynamicBlockGuid, services->createGuid());
  if (g_redefinitionCallback) g_redefinitionCallback(record);
}

}  // namespace zadb_insert

ZaDbObjectId ZaDbClone::insert(ZaDbDatabase* destinationDb, const ZaString& blockName,
                               const ZaDbObjectId& sourceBlockId, bool preserveSource) {
  using namespace zadb_insert;
  ZaDbDatabase* from = sourceBlockId.database();
  if (!destinationDb || !from) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbBlockTableRecord> source = openAs<ZaDbBlockTableRecord>(sourceBlockId);
  if (!source) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbSymbolTable> sourceTable = openAs<ZaDbSymbolTable>(from->getBlockTableId());
  if (sourceTable && sourceTable->has(blockName) && source->getName().compare(blockName) != 0)
    throw ZaError(eSelfReference);
  ZaSmartPtr<ZaDbBlockTableRecord> record = newRecord(blockName, *source);
  ZaSmartPtr<ZaDbSymbolTable> table = openAs<ZaDbSymbolTable>(destinationDb->getBlockTableId(), ZaDb::kForWrite);
  if (!table) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId existing = table->getAt(blockName);
  if (existing.isNull())
    table->add(record.get());
  else
    redefine(existing, record.get(), *source);
  ZaSmartPtr<ZaDbIdMappingImpl> mapping = insert(record.get(), source.get(), preserveSource, baseShift(*source), true);
  noticeDynamicBlock(record.get(), blockName);
  if (!existing.isNull()) ZaDbBlockTableRecordImpl::translateReferences(record.get(), *mapping);
  return record->objectId();
}

ZaDbObjectId ZaDbClone::insertBlock(ZaDbDatabase* dest, const ZaString& blockName, const ZaDbObjectId& sourceBlockId) {
  ZaDbDatabase* from = sourceBlockId.database();
  if (!dest || !from) throw ZaError(eNoDatabase);
  if (from == dest) throw ZaError(eWrongDatabase);
  ZaSmartPtr<ZaDbSymbolTable> table = zadb_insert::openAs<ZaDbSymbolTable>(dest->getBlockTableId());
  if (table && table->has(blockName)) throw ZaError(eDuplicateRecordName);
  dest->startTransaction();
  try {
    const ZaDbObjectId id = insert(dest, blockName, sourceBlockId, true);
    dest->endTransaction();
    return id;
  } catch (...) {
    dest->abortTransaction();
    throw;
  }
}
