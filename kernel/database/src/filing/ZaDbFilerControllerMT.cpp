// Multi-threaded object loading through a filer controller: the mode, the
// classes safe for worker threads, the objects turned back after the
// workers and the final pass of loadDrawingMT.
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "filing/ZaDbFilerControllerDetail.h"
#include "database/filing/ZaDbMTLoading.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_filer_controller_mt {
/// Custom class flag: objects of the class may be read on worker threads.
constexpr std::uint32_t kClassMTAware = 0x80;

bool registeredMTAware(const ZaString& name) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  // Asks the class registered under the name at run time, not the file's own class entry, so a
  // class whose application is not loaded counts as not aware.
  ZaSmartPtr<ZaRxClass> cls = classes.isNull() ? ZaSmartPtr<ZaRxClass>() : ZaRxClass::cast(classes->getAt(name).get());
  return cls && (cls->customFlags() & kClassMTAware) != 0;
}

/// Pins a symbol table and its records in memory for the workers' time.
class TableLock {
 public:
  explicit TableLock(const ZaDbObjectId& tableId) : m_table(tableId) { apply(true); }
  ~TableLock() { apply(false); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

 private:
  void apply(bool lock) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(m_table.openObject(ZaDb::kForRead).get());
    if (!table) return;
    pin(m_table, lock);
    for (auto it = table->newIterator(); !it->done(); it->step()) {
      // Opening the record reads it before it is pinned.
      ZaSmartPtr<ZaDbObject> record = it->getRecordId().openObject(ZaDb::kForRead);
      pin(it->getRecordId(), lock);
    }
  }
  static void pin(const ZaDbObjectId& id, bool lock) {
    ZaDbStub* stub = id;
    // Comparing with the present state keeps a stub from being locked or unlocked twice in a row.
    if (!stub || stub->isObjectLocked() == lock) return;
    if (lock) stub->lockObject();
    else stub->unlockObject();
  }
  ZaDbObjectId m_table;
};

/// Runs `job` once per worker index on threads of its own; the first error
/// of a worker passes on once every worker has ended.
void runJobOnThreads(ZaApcAtom* job, int threads) {
  std::vector<std::thread> workers;
  // There is one slot per worker, sized before the first thread starts, so each thread writes its
  // own element without a lock and the elements never move.
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(threads));
  for (int i = 0; i < threads; ++i)
    workers.emplace_back([job, i, &errors] {
      // An exception that left the thread function would end the whole program, so it is stored
      // and thrown again on the calling thread.
      try {
        job->apcEntryPoint(i);
      } catch (...) {
        errors[std::size_t(i)] = std::current_exception();
      }
    });
  // All threads are joined before the slots are read. The lowest index wins, not the earliest
  // failure: if workers 1 and 3 fail, the error of 1 is thrown and that of 3 is dropped.
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}
}  // namespace zadb_filer_controller_mt

using namespace zadb_filer_controller_mt;

void ZaDbFilerController::setMTMode(bool on) {
  std::lock_guard<std::recursive_mutex> lock(m_pDetail->stateMutex);
  m_mtMode = on;
  if (m_pDb) ZaDbDatabaseImpl::getImpl(m_pDb)->setMultiThreadedLoading(on);
  // Ids queued earlier are dropped on entry, and addReference adds none while the mode is on.
  if (on) m_pDetail->refs.clear();
}

bool ZaDbFilerController::isClassMTAware(int type) const {
  // Fixed types ask their run-time class directly, and getObjectClass throws when there is none.
  // An unknown custom class number just answers false.
  if (type < ZaDbClassList::kFirstClassNumber) {
    ZaRxClass* cls = getObjectClass(type);
    return (cls->customFlags() & kClassMTAware) != 0;
  }
  // Class numbers count from kFirstClassNumber, so kFirstClassNumber + 3 looks at entry 3. Before
  // readClassMtAwareness has run the list is empty and the answer is false.
  const std::size_t index = std::size_t(type - ZaDbClassList::kFirstClassNumber);
  return index < m_pDetail->classMTAware.size() && m_pDetail->classMTAware[index];
}

void ZaDbFilerController::readClassMtAwareness() {
  const std::uint32_t count = m_pDb ? zaDbClassCount(m_pDb) : 0;
  m_pDetail->classMTAware.assign(count, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    ZaRxClass* cls = getClass(ZaDbClassList::kFirstClassNumber + int(i));
    m_pDetail->classMTAware[i] = cls && registeredMTAware(cls->name());
  }
}

ZaResult ZaDbFilerController::loadObjectSerialised(ZaSmartPtr<ZaDbObject>& object, ZaObjMTLoadResolver* resolver,
                                                   int threadIndex) {
  // The mutex is recursive, so the read may set marks or load a further object on the same thread
  // while the lock is held. Reads made through here run one at a time.
  std::lock_guard<std::recursive_mutex> lock(m_pDetail->stateMutex);
  return loadObject(object, resolver, threadIndex);
}

void ZaDbFilerController::setStubFlagSync(ZaDbStub* stub, std::uint32_t bits, bool on) {
  std::lock_guard<std::recursive_mutex> lock(m_pDetail->stateMutex);
  stub->setFlag(bits, on);
}

void ZaDbFilerController::addObjectToTurnBack(const ZaDbObjectId& id) {
  if (id.isErased()) return;
  std::lock_guard<std::recursive_mutex> lock(m_pDetail->turnBackMutex);
  m_pDetail->turnBack.push_back(id);
}

std::vector<ZaDbObjectId> ZaDbFilerController::objectsToTurnBack() const {
  std::lock_guard<std::recursive_mutex> lock(m_pDetail->turnBackMutex);
  return m_pDetail->turnBack;
}

void ZaDbFilerController::turnObjectsBack() {
  std::vector<ZaDbObjectId> ids;
  {
    // Swapping the list out frees the lock before any object is opened. An id added meanwhile
    // cannot disturb the loop and waits for the next call.
    std::lock_guard<std::recursive_mutex> lock(m_pDetail->turnBackMutex);
    ids.swap(m_pDetail->turnBack);
  }
  for (const ZaDbObjectId& id : ids)
    if (ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite)) turnToOriginalObject(object.get());
}

ZaSmartPtr<ZaApcAtom> ZaDbFilerController::beginMTLoading(int, ZaDbObjectIterator*, ZaMTLoadReactor*) {
  // A null job makes runWorkers start no threads, and loadDrawingMT then reads the queued objects
  // itself.
  return ZaSmartPtr<ZaApcAtom>();
}

void ZaDbFilerController::loadDrawingMT(ZaDbObjectIterator* objects, ZaMTLoadReactor* reactor) {
  if (m_useMTEngine) runWorkers(objects, reactor);
  // Reads on the calling thread what is still on disk. Opening an object may queue further ids, so
  // the loop runs until the list is empty.
  for (ZaDbObjectId id = getIdList().getNextReference().first; !id.isNull();
       id = getIdList().getNextReference().first)
    if (id.objectLeftOnDisk()) id.openObject(ZaDb::kForRead);
  if (!m_partiallyOpened) pmStop();
  if (m_pDb) ZaDbDatabaseImpl::getImpl(m_pDb)->auditDefaultObjects(m_pDb, m_pAuditInfo, true);
}

void ZaDbFilerController::preloadSharedObjects() {
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(m_pDb)->dbIds();
  for (const ZaDbObjectId& id : {ids.modelSpace, ids.linetypeByBlock, ids.linetypeByLayer, ids.linetypeContinuous,
                                 ids.textStyleTable})
    id.openObject(ZaDb::kForRead);
}

void ZaDbFilerController::runWorkers(ZaDbObjectIterator* objects, ZaMTLoadReactor* reactor) {
  if (!m_pDb) return;
  // What the workers share is read before any thread starts: the class flags, layer "0", the
  // registered applications and the common objects.
  readClassMtAwareness();
  if (auto layers = ZaDbSymbolTable::cast(m_pDb->getLayerTableId().openObject(ZaDb::kForRead).get()))
    layers->getAt(L"0").openObject(ZaDb::kForRead);
  // Stays pinned until this method returns, so also during turnObjectsBack, and is unpinned on an
  // exception as well.
  TableLock regApps(m_pDb->getRegAppTableId());
  preloadSharedObjects();
  ZaRxModulePtr pool = zarxSafeLoadApp(L"ThreadPool");
  // The module must be present although runJobOnThreads starts threads of its own.
  if (!dynamic_cast<ZaRxThreadPoolService*>(pool.get())) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaApcAtom> job = beginMTLoading(m_numThreads, objects, reactor);
  try {
    if (job) runJobOnThreads(job.get(), m_numThreads);
  } catch (...) {
    // The loading is ended before the worker's error goes on. turnObjectsBack is then skipped and
    // its list stays filled.
    endMTLoading();
    throw;
  }
  endMTLoading();
  // Opens objects for writing, so it waits until the workers have ended.
  turnObjectsBack();
}
