// Check-out: the object list is checked and split, the long transaction
// made, the clone list cloned into the destination block, the work set
// filled and the edited reference parked.
#include "database/longtx/ZaApLongTransactionManagerImpl.h"

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaDbClone.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXRefMan.h"
#include "longtx/ZaLongTransactionSteps.h"
#include "runtime/rx/ZaError.h"

/// The ids to clone and the ids kept in place.
struct ZaApLongTransactionManagerImpl::CheckOutLists {
  // Both lists come from one walk of the caller's list, in which a null id marks the change from
  // clones to kept.
  ZaArray<ZaDbObjectId> clones, kept;
};

namespace zadb_longtx_checkout {
using LT = ZaDbLongTransaction;

/// Checks one listed id; a null `owner` takes the entity's owner.
ZaResult validateObject(const ZaDbObjectId& id, ZaDbObjectId& owner, const ZaArray<ZaRxClass*>& filters,
                        ZaDbIdMapping& errorMap) {
  // The null test has its own code because walkObjectList reads a null id as a separator and not
  // as an error. The first entity fixes a null owner: with A and B in one block and C in another,
  // A sets it, B passes and C gives eInvalidOwnerObject.
  if (id.isNull()) return eNullObjectId;
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(id.openObject(ZaDb::kForRead).get());
  if (!entity) return eNotAnEntity;
  if (owner.isNull()) owner = entity->ownerId();
  if (owner.isNull() || entity->ownerId() != owner) return eInvalidOwnerObject;
  for (ZaRxClass* filter : filters) {
    // A filter also catches classes derived from it. The id is noted in the error map, so the
    // caller can tell which objects stood in the way.
    if (!entity->isKindOf(filter)) continue;
    errorMap.assign(ZaDbIdPair(id));
    return eLongTransReferenceError;
  }
  return eOk;
}

/// Walks the list: null ids are skipped (and, given `lists`, switch to the
/// keep list), filtered ids are remembered, any other failure ends it.
ZaResult walkObjectList(const ZaArray<ZaDbObjectId>& objects, ZaDbObjectId& owner,
                        const ZaArray<ZaRxClass*>& filters, ZaDbIdMapping& errorMap,
                        ZaArray<ZaDbObjectId>* clones = nullptr, ZaArray<ZaDbObjectId>* kept = nullptr) {
  // The list A, null, B gives clones A and kept B. Further nulls change nothing, as keeping is
  // never reset.
  bool filtered = false, keeping = false;
  for (const ZaDbObjectId& id : objects) {
    const ZaResult result = validateObject(id, owner, filters, errorMap);
    if (result == eNullObjectId) {
      keeping = true;
      continue;
    }
    if (result == eLongTransReferenceError) {
      // The walk goes on after a filtered id so that the error map collects the later ones too.
      // The result is already a refusal, so nothing more is appended.
      filtered = true;
      continue;
    }
    if (result != eOk) return result;
    // The two list pointers go together: once clones is given, kept must be given as well, since
    // it is used without a test of its own.
    if (clones && !filtered) (keeping ? kept : clones)->append(id);
  }
  return filtered ? eLongTransReferenceError : eOk;
}

/// The model space of the drawing the reference attaches; null when the
/// reference names no attached drawing.
ZaDbObjectId originOfReference(const ZaDbObjectId& referenceId) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(referenceId.openObject(ZaDb::kForRead).get());
  if (!ref) return ZaDbObjectId();
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
  ZaDbDatabase* xref = block ? block->xrefDatabase(false) : nullptr;
  return xref ? xref->modelSpaceId() : ZaDbObjectId();
}

int typeOf(ZaDbDatabase* origin, ZaDbDatabase* dest) {
  // The order of the tests matters: a shared database is settled first, then an origin for which
  // the destination has an xref block, and what remains is some other database.
  if (origin == dest) return LT::kLtSameDatabase;
  if (!zadbXrefBlockOf(dest, origin).isNull()) return LT::kLtXrefDatabase;
  return LT::kLtOtherDatabase;
}

ZaDb::DuplicateRecordCloning bindRule(ZaDbDatabase* dest) {
  // A missing variable counts like zero and mangles the names; any other value keeps the records
  // the destination already has.
  ZaSmartPtr<ZaResBuf> bindType = dest->getSysVar(ZaDbFileLiterals::LongTransaction::kBindTypeVariable);
  return bindType && bindType->getInt16() != 0 ? ZaDb::kDrcIgnore : ZaDb::kDrcMangleName;
}

/// A clone of an overlaid reference shows nothing of the overlay.
void unresolveOverlay(const ZaDbEntity& source, const ZaDbObjectId& clone) {
  if (!ZaDbBlockReference::cast(&source)) return;
  // The reference and its block are opened for read first, and only a block that comes from an
  // overlay is upgraded to write, so other blocks stay untouched.
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(clone.openObject(ZaDb::kForRead).get());
  if (!ref) return;
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
  if (!block || !block->isFromOverlayReference()) return;
  block->upgradeOpen();
  block->assertWriteEnabled(true, true);
  block->blockImpl()->setXrefUnresolved(true);
}
}  // namespace zadb_longtx_checkout

ZaResult ZaApLongTransactionManagerImpl::checkOut(ZaDbObjectId& transaction, ZaArray<ZaDbObjectId>& objects,
                                                  const ZaDbObjectId& destinationBlock, ZaDbIdMapping& errorMap,
                                                  const ZaDbObjectId& reference) {
  using namespace zadb_longtx_checkout;
  // All checks run before the long transaction object is made and the database transaction
  // started, so these returns need no cleanup.
  if (!destinationBlock.isValid()) return eInvalidInput;
  ZaDbDatabase* dest = destinationBlock.database();
  // An empty list is accepted only while TRACEMODE is not zero; the origin then comes from the
  // edited reference instead of from the owner of the objects.
  if (objects.isEmpty() && dest->getTRACEMODE() == 0) return eInvalidInput;
  if (!dest->xrefBlockId().isNull()) return eWrongDatabase;
  ZaDbObjectId origin;
  if (!objects.isEmpty()) {
    // This first walk fills no lists. It checks the ids and sets the origin to their common owner,
    // which decides the type of the transaction below.
    if (ZaResult checked = walkObjectList(objects, origin, filters(), errorMap); checked != eOk) return checked;
  } else {
    origin = originOfReference(reference);
    if (origin.isNull()) return eInvalidInput;
  }
  ZaSmartPtr<ZaDbLongTransaction> lt = ZaDbLongTransaction::createObject();
  ZaDbLongTransactionImpl* impl = lt->ltImpl();
  impl->ltType = typeOf(origin.database(), dest);
  impl->originBlockId = origin;
  impl->destinationBlockId = destinationBlock;
  impl->idMap = ZaDbIdMappingImpl::createObject();
  dest->startTransaction();
  try {
    // The id is handed out before the check-out runs, so that the handlers below can name the
    // transaction to the reactors.
    transaction = dest->addZaDbObject(lt.get());
    return runCheckOut(*lt, objects, errorMap, reference);
  } catch (const ZaError& error) {
    // The reactors hear of the failure before the database transaction is rolled back, while the
    // new long transaction is still in the database.
    notify([&](ZaApLongTransactionReactor& r) { r.abortLongTransaction(transaction); });
    dest->abortTransaction();
    return error.code();
  } catch (...) {
    notify([&](ZaApLongTransactionReactor& r) { r.abortLongTransaction(transaction); });
    dest->abortTransaction();
    return eInvalidInput;
  }
}

ZaResult ZaApLongTransactionManagerImpl::runCheckOut(ZaDbLongTransaction& lt, ZaArray<ZaDbObjectId>& objects,
                                                     ZaDbIdMapping& errorMap, const ZaDbObjectId& reference) {
  ZaDbDatabase* dest = lt.database();
  ZaDbLongTransactionImpl* impl = lt.ltImpl();
  const ZaDbObjectId id = lt.objectId();
  bool vetoed = false;
  // Reactors receive the list itself and may change it, which is why it is walked again below. A
  // veto is cleared as soon as it is read, so it cannot spill over into the next check-out, and
  // one veto holds whatever later reactors answer.
  notify([&](ZaApLongTransactionReactor& r) {
    r.beginCheckOut(id, objects);
    vetoed = vetoed || r.isVetoed();
    r.clearVeto();
  });
  if (vetoed) {
    // The database transaction is closed normally here; abortTransaction then tells the reactors,
    // erases the long transaction and hands the code back.
    dest->endTransaction();
    return abortTransaction(eVetoed, lt);
  }
  CheckOutLists lists;
  // A copy that is already set, so the second walk measures every id against the origin found
  // before and cannot pick a new owner.
  ZaDbObjectId origin = impl->originBlockId;
  const ZaResult split =
      zadb_longtx_checkout::walkObjectList(objects, origin, filters(), errorMap, &lists.clones, &lists.kept);
  if (split != eOk) {
    dest->endTransaction();
    return abortTransaction(split, lt);
  }
  impl->writeCheckoutUndo(&lt);
  zadbSetLongTransactionForDatabase(dest, id);
  // The order of the next steps is fixed: the destination's own draw order is parked before the
  // edit gets one, and both cloneSortEntsTable and fillWorkSet read the map that cloneOut fills.
  zadb_longtx::saveSortEntsTable(impl->destinationBlockId);
  cloneOut(lt, lists.clones);
  zadb_longtx::cloneSortEntsTable(lists.clones, impl->destinationBlockId, *impl->idMap);
  fillWorkSet(*impl, lists);
  notify([&](ZaApLongTransactionReactor& r) { r.endCheckOut(id); });
  if (impl->ltType == ZaDbLongTransaction::kLtXrefDatabase) impl->savedCurrentLayerId = dest->getCLAYER();
  impl->hideBlockReference(reference);
  dest->endTransaction();
  // The reactor joins last, so the clones made above are not reported to it; fillWorkSet has
  // already entered them with their proper flags.
  attach(dest);
  return eOk;
}

void ZaApLongTransactionManagerImpl::cloneOut(ZaDbLongTransaction& lt, const ZaArray<ZaDbObjectId>& clones) {
  ZaDbLongTransactionImpl* impl = lt.ltImpl();
  // Within one database a deep clone is enough. Otherwise the source gets its own undo record and
  // transaction, because its symbols may be changed before the cloning.
  if (impl->ltType == ZaDbLongTransaction::kLtSameDatabase) {
    ZaDbClone::deepCloneObjects(clones, impl->destinationBlockId, *impl->idMap);
    return;
  }
  ZaDbDatabase* source = static_cast<ZaDbDatabase*>(impl->originBlockId.originalDatabase());
  source->startUndoRecord();
  ZaDbTransactionWrapper wrapper(source);
  // Must come before the cloning, which reads these symbols; check-in and abort turn them back
  // with restoreForwardingXrefSymbols.
  if (impl->ltType == ZaDbLongTransaction::kLtXrefDatabase) restoreOriginalXrefSymbols(source);
  ZaDbClone::wblockCloneObjects(clones, impl->destinationBlockId, *impl->idMap,
                                zadb_longtx_checkout::bindRule(lt.database()));
  wrapper.end();
}

void ZaApLongTransactionManagerImpl::fillWorkSet(ZaDbLongTransactionImpl& impl, const CheckOutLists& lists) {
  // Kept objects are entered under their own id, cloned ones below under the id of the clone.
  for (const ZaDbObjectId& id : lists.kept) impl.workSet[id] = ZaDbLongTransaction::kWsPrimary | ZaDbLongTransaction::kWsInOrigin;
  for (const ZaDbObjectId& id : lists.clones) {
    ZaDbIdPair pair(id);
    // A source that produced no clone has nothing to enter.
    if (!impl.idMap->compute(pair) || pair.value().isNull()) continue;
    ZaSmartPtr<ZaDbEntity> source = ZaDbEntity::cast(id.safeOpenObject(ZaDb::kForRead).get());
    if (!source) continue;
    // The flag remembers the state of the source: a visible one gives kWsPrimary alone, an
    // invisible one adds kWsWasInvisible.
    const bool invisible = source->visibility() == ZaDb::kInvisible;
    impl.workSet[pair.value()] =
        std::uint8_t(ZaDbLongTransaction::kWsPrimary | (invisible ? ZaDbLongTransaction::kWsWasInvisible : 0));
    zadb_longtx_checkout::unresolveOverlay(*source, pair.value());
  }
  ZaDbIdPair pair;
  // This pass adds what was cloned along with the listed objects. try_emplace leaves existing
  // entries alone, so a listed clone keeps kWsPrimary and only the dependents get 0.
  for (auto it = impl.idMap->newIterator(); !it->done(); it->next()) {
    it->getMap(pair);
    if (pair.isCloned() && !pair.value().isNull()) impl.workSet.try_emplace(pair.value(), std::uint8_t(0));
  }
}
