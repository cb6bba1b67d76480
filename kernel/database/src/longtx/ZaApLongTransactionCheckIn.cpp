// Check-in: the edited clones go back into the origin block, the copies
// take the ids of their sources, and the edit's traces are cleared.
#include "database/longtx/ZaApLongTransactionManagerImpl.h"

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbClone.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXRefMan.h"
#include "longtx/ZaLongTransactionSteps.h"
#include "runtime/rx/ZaError.h"

namespace zadb_longtx_checkin {
using LT = ZaDbLongTransaction;

/// The clones still taking part, in work-set order.
ZaArray<ZaDbObjectId> activeClones(const ZaDbLongTransactionImpl& impl) {
  // Dependent objects carry flags 0 from check-out, so they fall out here for lack of kWsPrimary.
  // Objects kept in place carry kWsPrimary together with kWsInOrigin and are passed over because
  // they were not cloned.
  ZaArray<ZaDbObjectId> ids;
  for (const auto& [id, flags] : impl.workSet)
    if (!id.isErased() && (flags & LT::kWsPrimary) && !(flags & (LT::kWsRemoved | LT::kWsInOrigin)))
      ids.append(id);
  return ids;
}

/// Every primary clone is gone: its source goes too.
void eraseSources(const ZaDbLongTransactionImpl& impl, const ZaApLongTransactionManagerImpl::CheckOutPairs& pairs) {
  // The saved pairs still run from source to clone, so the flags are looked up by value and the
  // erase falls on the key. Sources of dependent objects stay, since their clones are not primary.
  for (const ZaDbIdPair& pair : pairs)
    if (impl.flagsOf(pair.value()) & LT::kWsPrimary) pair.key().safeOpenObject(ZaDb::kForWrite)->erase(true);
}

void refreshDrawOrder(const ZaDbObjectId& blockId) {
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForWrite).get());
  if (block) block->blockImpl()->updateSortEntsTable(nullptr);
}
}  // namespace zadb_longtx_checkin

// Unlike activeClones, this counts objects kept in the origin block as present. With all clones
// removed but one kept object left, the answer is false and runCheckIn takes the cloning path with
// an empty list. An empty work set gives true.
bool ZaApLongTransactionManagerImpl::allObjectsRemoved(const ZaDbLongTransactionImpl& impl) const {
  for (const auto& [id, flags] : impl.workSet)
    if (!id.isErased() && (flags & ZaDbLongTransaction::kWsPrimary) && !(flags & ZaDbLongTransaction::kWsRemoved))
      return false;
  return true;
}

// The copy is by value because cloneWorkSet puts a new map in place of the check-out map, while
// swapClonedWorkset still needs the old pairs. A null map gives an empty list.
ZaApLongTransactionManagerImpl::CheckOutPairs ZaApLongTransactionManagerImpl::saveIdMapping(ZaDbIdMapping* map) {
  CheckOutPairs pairs;
  if (!map) return pairs;
  ZaDbIdPair pair;
  for (auto it = map->newIterator(); !it->done(); it->next()) {
    it->getMap(pair);
    pairs.append(pair);
  }
  return pairs;
}

// The refusals come before startTransaction, so they leave nothing to roll back. After it, a
// thrown error aborts the transaction and comes back as a result code.
ZaResult ZaApLongTransactionManagerImpl::checkIn(const ZaDbObjectId& transaction, ZaDbIdMapping&, bool keepObjects) {
  if (transaction.isNull()) return eInvalidInput;
  // A transaction whose check-out record was undone has no mapping left to
  // check in with.
  ZaSmartPtr<ZaDbLongTransaction> named = ZaDbLongTransaction::cast(transaction.openObject(ZaDb::kForRead).get());
  if (!named || !named->activeIdMap()) return eInvalidInput;
  // The read pointer is let go before the same object is opened for write below.
  named = nullptr;
  ZaDbDatabase* db = transaction.database();
  db->startTransaction();
  try {
    ZaSmartPtr<ZaDbLongTransaction> lt =
        ZaDbLongTransaction::cast(transaction.safeOpenObject(ZaDb::kForWrite).get());
    runCheckIn(*lt, keepObjects);
    db->endTransaction();
    return eOk;
  } catch (const ZaError& error) {
    db->abortTransaction();
    return error.code();
  } catch (...) {
    db->abortTransaction();
    return eInvalidInput;
  }
}

void ZaApLongTransactionManagerImpl::runCheckIn(ZaDbLongTransaction& lt, bool keepObjects) {
  using namespace zadb_longtx_checkin;
  ZaDbLongTransactionImpl* impl = lt.ltImpl();
  ZaDbDatabase* db = lt.database();
  const ZaDbObjectId id = lt.objectId();
  // The database reactor comes off first, or objects appended to the destination block from here
  // on could enter the work set in the middle of the check-in.
  detach(db);
  notify([&](ZaApLongTransactionReactor& r) { r.beginCheckIn(id); });
  const ZaArray<ZaDbObjectId> clones = activeClones(*impl);
  // Read now, because cloneWorkSet replaces the map this database is taken from.
  ZaDbDatabase* source = impl->idMap->origDb();
  if (!source) source = static_cast<ZaDbDatabase*>(impl->originBlockId.originalDatabase());
  const CheckOutPairs pairs = saveIdMapping(impl->idMap.get());
  impl->writeCheckInUndo(&lt);
  if (impl->ltType != ZaDbLongTransaction::kLtSameDatabase) source->startUndoRecord();
  ZaDbTransactionWrapper wrapper(source);
  if (!allObjectsRemoved(*impl)) {
    cloneWorkSet(lt, clones);
    swapClonedWorkset(pairs, *impl);
    impl->updateCurrentLayer();
  } else {
    eraseSources(*impl, pairs);
  }
  wrapper.end();
  // The clones are what cloneWorkSet copies from, so they can be purged only after the copies are
  // made.
  if (!keepObjects) impl->purgeClonedObjects(false);
  notify([&](ZaApLongTransactionReactor& r) { r.endCheckIn(id); });
  if (impl->ltType == ZaDbLongTransaction::kLtXrefDatabase)
    restoreForwardingXrefSymbols(source, zadbXrefBlockOf(db, source));
  zadb_longtx::restoreSortEntsTable(impl->destinationBlockId);
  refreshDrawOrder(impl->destinationBlockId);
  impl->restoreBlockReference();
  // The database stops naming the long transaction before that object is erased.
  zadbSetLongTransactionForDatabase(db, ZaDbObjectId());
  lt.erase(true);
}

void ZaApLongTransactionManagerImpl::cloneWorkSet(ZaDbLongTransaction& lt, const ZaArray<ZaDbObjectId>& ids) {
  // The new map records the way back, from edited clone to copy in the origin block. Across
  // databases, kDrcUnmangleName is the counterpart of the kDrcMangleName rule that check-out may
  // have cloned with.
  ZaDbLongTransactionImpl* impl = lt.ltImpl();
  impl->idMap = ZaDbIdMappingImpl::createObject();
  if (impl->ltType == ZaDbLongTransaction::kLtSameDatabase)
    ZaDbClone::deepCloneObjects(ids, impl->originBlockId, *impl->idMap);
  else
    ZaDbClone::wblockCloneObjects(ids, impl->originBlockId, *impl->idMap, ZaDb::kDrcUnmangleName);
  // The round trip of the open closes the clone's changes to the block
  // (its announcements run at the downgrade).
  ZaSmartPtr<ZaDbObject> origin = impl->originBlockId.safeOpenObject(ZaDb::kForWrite);
  origin->downgradeOpen();
  origin->upgradeOpen();
}
