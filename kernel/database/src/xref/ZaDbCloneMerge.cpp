// The clone operations of a bind: the referenced drawing's own records
// given back, its blocks, records, styles and layer states cloned into the
// host under the bind's names, and the draw order of the blocks its model
// space uses carried over to their clones.
#include "database/xref/ZaDbCloneMerge.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaDbXRefMan.h"
#include "runtime/rx/ZaError.h"

namespace zadb_clonemerge {

/// The context whose unmangling a load's moved records undergo.
constexpr int kContextXrefMerge = 4;

// Null, erased and unopenable ids all give a null pointer, so callers can skip stray records
// without catching errors.
ZaSmartPtr<ZaDbObject> openQuietly(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.isErased() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return object;
}

// Unlike openQuietly, this throws: a missing table would make the whole merge meaningless.
ZaSmartPtr<ZaDbSymbolTable> openTable(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(id.safeOpenObject(ZaDb::kForRead).get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  return table;
}

// An id can be in the mapping without having been cloned, for example when it is mapped to an
// existing host record; only a cloned pair counts.
bool isCloned(const ZaDbIdMapping& mapping, const ZaDbObjectId& id) {
  ZaDbIdPair pair(id);
  return mapping.compute(pair) && pair.isCloned();
}

/// Each live record of the table that `keep` takes, in table order.
template <class Keep>
void collect(const ZaDbObjectId& tableId, ZaArray<ZaDbObjectId>& ids, Keep keep) {
  // Records that can't be opened are passed over, and each record is released before the next is
  // read, so the caller gets plain ids and no open objects.
  ZaSmartPtr<ZaDbSymbolTable> table = openTable(tableId);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    const ZaDbObjectId id = it->getRecordId();
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(openQuietly(id).get());
    if (record && keep(record.get())) ids.append(id);
  }
}

/// Hands the collected ids to the clone; the bind translates later.
void cloneInto(ZaDbIdMapping& mapping, const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& destination) {
  // An empty list makes no clone call. Name clashes keep the host's record (kDrcIgnore), and the
  // final true leaves references untranslated until bindGuarded calls xlateObjects.
  if (!ids.isEmpty()) ZaDbClone::wblockCloneObjects(ids, destination, mapping, ZaDb::kDrcIgnore, true);
}

/// A record a load moved into the host stands in another table.
void restoreMoved(const ZaDbObjectId& tableId, bool (*restores)(const ZaDbSymbolTableRecord*)) {
  // Works in two passes: the ids are gathered first, and the records are changed only after the
  // table's iterator is gone. A record counts as moved when its owner is not the table that lists
  // it.
  ZaArray<ZaDbObjectId> moved;
  collect(tableId, moved, [&](const ZaDbSymbolTableRecord* record) {
    return record->ownerId() != tableId && restores(record);
  });
  for (const ZaDbObjectId& id : moved)
    if (ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(openQuietly(id).get()))
      ZaDbClone::restoreOriginalSymbol(record.get(), tableId);
}

/// A layout block also by its name: a space whose layout link is missing
/// is still no block of its own.
bool isSpaceBlock(const ZaDbBlockTableRecord* block) {
  // The model space name must match in full, but for paper space a matching beginning is enough,
  // so a paper space with a number after the name also counts. Case is ignored in both.
  const ZaString& name = block->getName();
  const ZaString paper(ZaDbFileLiterals::kBlockPaperSpace);
  return block->isLayout() || name.iCompare(ZaDbFileLiterals::kBlockModelSpace) == 0 ||
         name.left(paper.getLength()).iCompare(paper) == 0;
}

bool anyRecord(const ZaDbSymbolTableRecord*) { return true; }

// Reference blocks, overlays and layout spaces are left where the load put them; a record that is
// no block at all is refused too.
bool ordinaryBlock(const ZaDbSymbolTableRecord* record) {
  const ZaDbBlockTableRecord* block = ZaDbBlockTableRecord::cast(record);
  return block && !block->isFromExternalReference() && !block->isFromOverlayReference() && !isSpaceBlock(block);
}

using DictGetter = ZaDbObjectId (ZaDbDatabase::*)(bool);

// The ids of the cloned styles are not needed here, so the list is dropped.
void mergeStyles(ZaDbIdMapping& mapping, DictGetter getter) {
  ZaArray<ZaDbObjectId> ids;
  ZaDbClone::wblockStyles(mapping, (mapping.origDb()->*getter)(true), (mapping.destDb()->*getter)(true), ids);
}

}  // namespace zadb_clonemerge

// Undoes a load's move of one record: ownership returns to the given table, the link to the
// reference block is cleared, and the name loses what the load added to it. The record may arrive
// open for read, hence the upgrade.
void ZaDbClone::restoreOriginalSymbol(ZaDbSymbolTableRecord* record, const ZaDbObjectId& tableId) {
  record->upgradeOpen();
  ZaDbSymbolTableRecordImpl* impl = record->recordImpl();
  impl->setOwnerId(tableId);
  record->setXrefBlockId(ZaDbObjectId());
  impl->mangleName(record, zadb_clonemerge::kContextXrefMerge, ZaDb::kDrcUnmangleName, record->getName(), 0,
                   ZaString());
}

// Takes every moved record, whereas the block version below filters out spaces and references.
void ZaDbClone::restoreOriginalXrefStyles(const ZaDbObjectId& tableId) {
  zadb_clonemerge::restoreMoved(tableId, zadb_clonemerge::anyRecord);
}

void ZaDbClone::restoreOriginalXrefBlocks(const ZaDbObjectId& blockTableId) {
  zadb_clonemerge::restoreMoved(blockTableId, zadb_clonemerge::ordinaryBlock);
}

void ZaDbClone::wblockBlocks(ZaDbIdMapping& mapping, const ZaDbObjectId& source, const ZaDbObjectId& destination,
                             ZaArray<ZaDbObjectId>& ids) {
  // The list is emptied first because mergeTables passes the same array to each call; leftover ids
  // would be cloned into the wrong table.
  ids.setLogicalLength(0);
  // The blocks of a nested reference's records are bound with that
  // reference; attached references come along, overlays do not.
  zadb_clonemerge::collect(source, ids, [](const ZaDbSymbolTableRecord* record) {
    const ZaDbBlockTableRecord* block = ZaDbBlockTableRecord::cast(record);
    // Spaces are left out here because the model space's entities are cloned into the bound block
    // separately by cloneModelSpace.
    if (!block || zadb_clonemerge::isSpaceBlock(block) || block->isDependent()) return false;
    return !(block->isFromExternalReference() && block->isFromOverlayReference());
  });
  zadb_clonemerge::cloneInto(mapping, ids, destination);
}

void ZaDbClone::wblockRecords(ZaDbIdMapping& mapping, const ZaDbObjectId& source, const ZaDbObjectId& destination,
                              ZaArray<ZaDbObjectId>& ids) {
  ids.setLogicalLength(0);
  zadb_clonemerge::collect(source, ids, [&](const ZaDbSymbolTableRecord* record) {
    // Cloning the blocks may already have brought in a layer or linetype they use; such a record
    // is skipped so that it isn't cloned twice.
    return !record->isDependent() && !zadb_clonemerge::isCloned(mapping, record->objectId());
  });
  zadb_clonemerge::cloneInto(mapping, ids, destination);
}

void ZaDbClone::wblockStyles(ZaDbIdMapping& mapping, const ZaDbObjectId& source, const ZaDbObjectId& destination,
                             ZaArray<ZaDbObjectId>& ids) {
  ids.setLogicalLength(0);
  ZaSmartPtr<ZaDbDictionary> dictionary = ZaDbDictionary::cast(source.safeOpenObject(ZaDb::kForRead).get());
  if (!dictionary) throw ZaError(eNotThatKindOfClass);
  for (auto it = dictionary->newIterator(); !it->done(); it->next())
    if (!zadb_clonemerge::isCloned(mapping, it->objectId())) ids.append(it->objectId());
  // The dictionary is closed before the clone runs, which may need to open it itself.
  dictionary = nullptr;
  zadb_clonemerge::cloneInto(mapping, ids, destination);
}

// Brings the symbols and styles of the referenced drawing into the host. The mapping must name
// both databases, and it gathers the results of every step for the later translation.
void ZaDbClone::mergeTables(ZaDbIdMapping& mapping) {
  ZaDbDatabase* origin = mapping.origDb();
  ZaDbDatabase* destination = mapping.destDb();
  if (!origin || !destination) throw ZaError(eNoDatabase);
  // Moved records are given back before anything is collected, so that the clones start from the
  // drawing's own owners and names.
  restoreOriginalXrefStyles(origin->getTextStyleTableId());
  restoreOriginalXrefBlocks(origin->getBlockTableId());
  restoreOriginalXrefStyles(origin->getDimStyleTableId());
  restoreOriginalXrefStyles(origin->getLinetypeTableId());
  ZaArray<ZaDbObjectId> ids;
  // Blocks come before the other tables, and wblockRecords then adds only those records that the
  // blocks did not bring along.
  wblockBlocks(mapping, origin->getBlockTableId(), destination->getBlockTableId(), ids);
  for (ZaDbTableGetter getter : {&ZaDbDatabase::getLayerTableId, &ZaDbDatabase::getLinetypeTableId,
                                 &ZaDbDatabase::getTextStyleTableId, &ZaDbDatabase::getDimStyleTableId})
    wblockRecords(mapping, (origin->*getter)(), (destination->*getter)(), ids);
  zadb_clonemerge::mergeStyles(mapping, &ZaDbDatabase::getMLStyleDictionaryId);
  zadb_clonemerge::mergeStyles(mapping, &ZaDbDatabase::getTableStyleDictionaryId);
}

void ZaDbClone::wblockLayerStates(ZaDbIdMapping& mapping) {
  ZaDbObjectId sourceId, destinationId;
  // Nothing is done when the helper finds no pair of layer state dictionaries to work with.
  if (!xrefLayerStatesDic(mapping, sourceId, destinationId)) return;
  ZaSmartPtr<ZaDbDictionary> source = ZaDbDictionary::cast(sourceId.safeOpenObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbDictionary> destination =
      ZaDbDictionary::cast(destinationId.safeOpenObject(ZaDb::kForWrite).get());
  if (!source || !destination) throw ZaError(eNotThatKindOfClass);
  // Each state is cloned straight into the open host dictionary as its owner; entries that can't
  // be opened are skipped.
  for (auto it = source->newIterator(); !it->done(); it->next())
    if (ZaSmartPtr<ZaDbObject> state = zadb_clonemerge::openQuietly(it->objectId()))
      state->wblockClone(mapping, destination.get(), true);
}

// Adds every block inserted in the given one, directly or through other blocks, to the set. The
// starting block is added only if something inserts it.
void ZaDbClone::recursiveCollectReferencedTableRecords(const ZaDbBlockTableRecord* block,
                                                       std::set<ZaDbObjectId>& ids) {
  std::vector<ZaDbObjectId> inserted;
  for (auto it = block->newIterator(true, true, false); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get());
    // Only the first sight of a block puts it up for a visit. A block inserted five times is
    // walked once, and blocks that insert each other can't recurse for ever.
    if (insert && ids.insert(insert->blockTableRecord()).second) inserted.push_back(insert->blockTableRecord());
  }
  // Nested blocks are opened only after the loop over this block's entities has ended.
  for (const ZaDbObjectId& id : inserted) {
    ZaSmartPtr<ZaDbBlockTableRecord> nested = ZaDbBlockTableRecord::cast(id.safeOpenObject(ZaDb::kForRead).get());
    if (nested) recursiveCollectReferencedTableRecords(nested.get(), ids);
  }
}

// Carries the draw order of blocks the model space uses to their clones. The model space itself
// maps to the bound block and is handled by bindDrawOrder.
void ZaDbClone::bindSortentsTable(ZaDbIdMapping& mapping) {
  ZaDbDatabase* origin = mapping.origDb();
  if (!origin) throw ZaError(eNoDatabase);
  std::set<ZaDbObjectId> used;
  {
    // The inner scope closes the model space before any draw order table is updated.
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(origin->modelSpaceId().safeOpenObject(ZaDb::kForRead).get());
    if (!space) throw ZaError(eNotThatKindOfClass);
    recursiveCollectReferencedTableRecords(space.get(), used);
  }
  for (const ZaDbObjectId& id : used) {
    ZaDbIdPair pair(id);
    // Blocks without a counterpart in the host, such as ones that were never cloned, have nothing
    // to receive a draw order.
    if (mapping.compute(pair) && !pair.value().isNull() && pair.value().database() == mapping.destDb())
      updateSortentsTable(mapping, id, pair.value());
  }
}
