// The long transaction manager: its classes and registration, reactors
// and class filters, the database reactor that grows the work set, and
// abort.
#include "database/longtx/ZaApLongTransactionManagerImpl.h"

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/undo/ZaDbUndoRecords.h"
#include "database/xref/ZaDbXRefMan.h"
#include "longtx/ZaLongTransactionSteps.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaApLongTransactionReactor, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaApLongTransactionManager, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaApLongTransactionManagerImpl, ZaApLongTransactionManager)

void ZaApLongTransactionReactor::beginCheckOut(const ZaDbObjectId&, ZaArray<ZaDbObjectId>&) {}
// The empty bodies let a reactor override just the events it cares about.
void ZaApLongTransactionReactor::endCheckOut(const ZaDbObjectId&) {}
void ZaApLongTransactionReactor::beginCheckIn(const ZaDbObjectId&) {}
void ZaApLongTransactionReactor::endCheckIn(const ZaDbObjectId&) {}
void ZaApLongTransactionReactor::abortLongTransaction(const ZaDbObjectId&) {}

namespace {
using ZaDbFileLiterals::LongTransaction::kManagerKey;
/// The proxy classes, registered by the DWG module when it is loaded.
const wchar_t* const kDefaultFilters[] = {ZaDbFileLiterals::Proxy::kObjectMarker,
                                          ZaDbFileLiterals::Proxy::kEntityMarker};
}  // namespace

// Null before registration, after unregistration, or when the entry under the key is of another
// type, so callers have to test the result.
ZaApLongTransactionManager* zaapLongTransactionManager() {
  ZaRxDictionary* registry = zarxSysRegistry();
  if (!registry) return nullptr;
  return dynamic_cast<ZaApLongTransactionManager*>(registry->getAt(kManagerKey).get());
}

void zaDbRegisterLongTransactions() {
  // Base classes are initialised before the classes derived from them, and the manager object is
  // made only once its class is known. Unregistering runs the other way round.
  ZaDbLongTransWorkSetIterator::rxInit();
  ZaDbLongTransaction::rxInit();
  ZaApLongTransactionReactor::rxInit();
  ZaApLongTransactionManager::rxInit();
  ZaApLongTransactionManagerImpl::rxInit();
  ZaSmartPtr<ZaApLongTransactionManager> manager =
      ZaRxObjectImpl<ZaApLongTransactionManagerImpl, ZaApLongTransactionManager>::createObject();
  zarxSysRegistry()->putAt(kManagerKey, manager.get());
}

void zaDbUnregisterLongTransactions() {
  // The manager leaves the registry before its classes are taken down, so it can no longer be
  // looked up while they go.
  if (ZaRxDictionary* registry = zarxSysRegistry()) registry->remove(kManagerKey);
  ZaApLongTransactionManagerImpl::rxUninit();
  ZaApLongTransactionManager::rxUninit();
  ZaApLongTransactionReactor::rxUninit();
  ZaDbLongTransaction::rxUninit();
  ZaDbLongTransWorkSetIterator::rxUninit();
}

ZaApLongTransactionManagerImpl::ZaApLongTransactionManagerImpl() = default;

ZaDbObjectId ZaApLongTransactionManagerImpl::currentLongTransactionFor(const ZaDbDatabase* db) const {
  return db ? zadbLongTransactionForDatabase(db) : ZaDbObjectId();
}

void ZaApLongTransactionManagerImpl::addReactor(ZaApLongTransactionReactor* reactor) {
  // A null or repeated reactor is ignored, so one removeReactor undoes any number of adds.
  if (reactor && !m_reactors.contains(reactor)) m_reactors.append(reactor);
}

void ZaApLongTransactionManagerImpl::removeReactor(ZaApLongTransactionReactor* reactor) {
  m_reactors.remove(reactor);
}

ZaResult ZaApLongTransactionManagerImpl::addClassFilter(ZaRxClass* cls) {
  if (!cls) return eNullObjectPointer;
  // Filters match derived classes at check-out, so either of these two would match every entity
  // and refuse every list. Adding a filter twice is harmless and returns eOk.
  if (cls == ZaDbObject::desc() || cls == ZaDbEntity::desc()) return eWrongObjectType;
  if (!m_classFilters.contains(cls)) m_classFilters.append(cls);
  return eOk;
}

// Compares the class itself, whereas check-out tests with isKindOf: a class derived from a
// filtered one gives false here and is still refused there.
bool ZaApLongTransactionManagerImpl::isFiltered(ZaRxClass* cls) const { return cls && filters().contains(cls); }

ZaArray<ZaRxClass*> ZaApLongTransactionManagerImpl::filters() const {
  // Built anew on each call, because the proxy classes appear in the class dictionary only once
  // their module is loaded; until then they are left out. The two loops together list no added
  // class twice.
  ZaArray<ZaRxClass*> all;
  if (ZaRxDictionary* classes = zarxClassDictionaryPointer())
    for (const wchar_t* name : kDefaultFilters)
      if (ZaRxClass* cls = dynamic_cast<ZaRxClass*>(classes->getAt(name).get())) all.append(cls);
  for (ZaRxClass* cls : m_classFilters)
    if (!all.contains(cls)) all.append(cls);
  return all;
}

void ZaApLongTransactionManagerImpl::attach(ZaDbDatabase* db) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // One reactor object serves all databases, and the test keeps it from being registered twice
  // with the same one.
  if (!impl->reactors().contains(&m_dbReactor)) impl->addReactor(&m_dbReactor);
}

void ZaApLongTransactionManagerImpl::detach(ZaDbDatabase* db) {
  if (db) ZaDbDatabaseImpl::getImpl(db)->removeReactor(&m_dbReactor);
}

void ZaApLongTransactionDatabaseReactor::objectAppended(const ZaDbDatabase* db, const ZaDbObject* object) {
  ZaApLongTransactionManager* manager = zaapLongTransactionManager();
  // The reactor holds no transaction of its own but asks the manager for the current one of this
  // database, and does nothing when there is none.
  const ZaDbObjectId ltId = manager ? manager->currentLongTransactionFor(db) : ZaDbObjectId();
  if (!ltId.isValid()) return;
  ZaSmartPtr<ZaDbLongTransaction> lt = ZaDbLongTransaction::cast(ltId.safeOpenObject(ZaDb::kForWrite).get());
  if (!lt) return;
  const ZaDbObjectId id = object->objectId();
  // Only objects placed directly in the destination block join the edit; something appended to
  // another owner, such as another block, is left out.
  if (id.isValid() && object->ownerId() == lt->destinationBlock()) lt->addToWorkSet(id);
}

// ----- Abort -----

ZaResult ZaApLongTransactionManagerImpl::abortTransaction(ZaResult code, ZaDbLongTransaction& lt) {
  ZaDbDatabase* db = lt.database();
  // Ends a long transaction without touching its clones or the edited reference, which is enough
  // for a check-out refused before cloning. The id is taken before the erase so that reactors can
  // still open the object, and the code is returned unchanged for callers to pass on.
  detach(db);
  const ZaDbObjectId id = lt.objectId();
  notify([&](ZaApLongTransactionReactor& r) { r.abortLongTransaction(id); });
  zadbSetLongTransactionForDatabase(db, ZaDbObjectId());
  lt.erase(true);
  return code;
}

ZaResult ZaApLongTransactionManagerImpl::abortLongTransaction(const ZaDbObjectId& transaction, bool keepObjects) {
  ZaSmartPtr<ZaDbLongTransaction> lt =
      ZaDbLongTransaction::cast(transaction.safeOpenObject(ZaDb::kForWrite).get());
  if (!lt) return eInvalidInput;
  ZaDbLongTransactionImpl* impl = lt->ltImpl();
  ZaDbDatabase* xref = nullptr;
  ZaDbObjectId xrefBlock;
  // Both values are needed after abortTransaction has erased the long transaction, so they are
  // looked up here. For the other types xref stays null and the last step is skipped.
  if (impl->ltType == ZaDbLongTransaction::kLtXrefDatabase) {
    xref = static_cast<ZaDbDatabase*>(impl->originBlockId.originalDatabase());
    xrefBlock = zadbXrefBlockOf(lt->database(), xref);
    xref->startUndoRecord();
  }
  impl->restoreClonedObjectsVisibility();
  // The undo record is written before the clones are purged and the draw order and the reference
  // are put back.
  impl->writeCheckInUndo(lt.get());
  if (!keepObjects) impl->purgeClonedObjects(true);
  zadb_longtx::restoreSortEntsTable(impl->destinationBlockId);
  impl->restoreBlockReference();
  // The shared ending comes after every step that reads impl, because it erases the long
  // transaction.
  abortTransaction(eOk, *lt);
  // Reverses what cloneOut did to the symbols of the xref database, using only the values saved
  // above.
  if (xref) restoreForwardingXrefSymbols(xref, xrefBlock);
  return eOk;
}
