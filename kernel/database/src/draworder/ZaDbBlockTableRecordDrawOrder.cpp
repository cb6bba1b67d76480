// A block's side of its draw order: finding or making its table in the
// extension dictionary, and refreshing the table after the block changed.
#include "database/draworder/ZaDbSortentsTable.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_btrdraworder {
// Finds or creates the draw-order table that a block keeps in its extension dictionary, and brings
// it up to date when the block is flagged as changed. lookUp does the finding for the three
// methods. A refresh saves the order from the handle pairs into the maps and empties the pairs,
// which updateHandlePairs later rebuilds from the block's current entities.
ZaSmartPtr<ZaDbSortentsTable> lookUp(const ZaDbObject* block, ZaDb::OpenMode mode) {
  const ZaDbObjectId dictId = block->extensionDictionary();
  if (dictId.isNull()) return ZaSmartPtr<ZaDbSortentsTable>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return ZaSmartPtr<ZaDbSortentsTable>();
  return ZaDbSortentsTable::cast(dict->getAt(ZaDbFileLiterals::kXDictSortentsKey, mode).get());
}
}  // namespace zadb_btrdraworder

void ZaDbBlockTableRecordImpl::updateSortEntsTable(ZaDbSortentsTable* table) {
  ZaSmartPtr<ZaDbSortentsTable> found;
  // Given no table, the block looks up its own, but not while the database is loading.
  if (!table) {
    ZaDbDatabase* db = database();
    ZaSmartPtr<ZaDbObject> self = objectId().openObject(ZaDb::kForRead);
    if (!db || db->isDatabaseLoading() || !self) return;
    found = zadb_btrdraworder::lookUp(self.get(), ZaDb::kForRead);
    table = found.get();
  }
  if (!table) return;
  ZaDbSortentsTableImpl* impl = ZaDbSortentsTableImpl::getImpl(table);
  // The maps have to be filled before the pairs go, since the pairs may be the only record of the
  // changed order.
  impl->updateMapFromHandlePairs();
  impl->handlePairs().setLogicalLength(0);
}

ZaSmartPtr<ZaDbSortentsTable> ZaDbBlockTableRecord::sortentsTableForRead() const {
  ZaSmartPtr<ZaDbSortentsTable> table = zadb_btrdraworder::lookUp(this, ZaDb::kForRead);
  if (!table) return table;
  // Tells the table its block directly, so that getOwnerBlockId need not work it out through the
  // owners.
  ZaDbSortentsTableImpl::getImpl(table.get())->setOwnerBlockId(objectId());
  if (blockImpl()->isSortentsNeedUpdate()) {
    blockImpl()->updateSortEntsTable(table.get());
    // Lowered only after the refresh, so an exception in it leaves the block flagged.
    blockImpl()->setSortentsNeedUpdate(false);
  }
  return table;
}

ZaSmartPtr<ZaDbSortentsTable> ZaDbBlockTableRecord::getSortentsTable(bool create) {
  ZaSmartPtr<ZaDbSortentsTable> table = zadb_btrdraworder::lookUp(this, ZaDb::kForWrite);
  if (!table && create) {
    // Creating may add an extension dictionary to the block, so the block itself has to be open
    // for write.
    assertWriteEnabled();
    if (extensionDictionary().isNull()) createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
    if (!dict) throw ZaError(eNotThatKindOfClass);
    table = ZaDbSortentsTable::createObject();
    // The dictionary becomes the table's owner, which getOwnerBlockId relies on when it climbs
    // from table to dictionary to block.
    database()->addZaDbObject(table.get(), dict->objectId());
    dict->setAt(ZaDbFileLiterals::kXDictSortentsKey, table.get());
  }
  if (!table) return table;
  ZaDbSortentsTableImpl::getImpl(table.get())->setOwnerBlockId(objectId());
  if (blockImpl()->isSortentsNeedUpdate()) {
    blockImpl()->updateSortEntsTable(table.get());
    blockImpl()->setSortentsNeedUpdate(false);
  }
  return table;
}
