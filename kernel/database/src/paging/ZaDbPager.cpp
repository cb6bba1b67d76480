// The object pager: its queue and the paging pass.
#include "database/paging/ZaDbPager.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "database/paging/ZaDbPageFiler.h"
#include "database/paging/ZaDbPageResolvers.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/xref/ZaDbXRefMan.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPageController, ZaRxObject)

ZaResult ZaDbPageController::subPage(const ZaDbObjectId&) { return eOk; }

class ZaDbPager::OwnCloses {
 public:
  explicit OwnCloses(ZaDbPager& pager) : m_pager(pager) { ++m_pager.m_ownCloses; }
  ~OwnCloses() { --m_pager.m_ownCloses; }
  OwnCloses(const OwnCloses&) = delete;
  OwnCloses& operator=(const OwnCloses&) = delete;

 private:
  ZaDbPager& m_pager;
};

namespace zadb_pager {
/// The resident object of an id; null while the stub holds a placeholder.
ZaDbObject* residentObject(const ZaDbObjectId& id) {
  ZaDbStub* stub = id;
  if (!stub || stub->hasFlag(ZaDbStub::kStubHoldsResolver)) return nullptr;
  return dynamic_cast<ZaDbObject*>(stub->getObject());
}

/// The graphics view of a viewport or viewport record, else null.
ZaGsView* viewOf(ZaDbObject* object) {
  if (auto* viewport = dynamic_cast<ZaDbViewport*>(object))
    return static_cast<ZaDbViewportImpl*>(ZaDbSystemInternals::getImpl(viewport))->m_gsView;
  if (auto* record = dynamic_cast<ZaDbViewportTableRecord*>(object))
    return static_cast<ZaDbViewportTableRecordImpl*>(ZaDbSystemInternals::getImpl(record))->getGsView();
  return nullptr;
}

bool readGivesItBack(ZaDbObject* object);

bool isViewportKind(ZaDbObject* object) {
  return dynamic_cast<ZaDbViewport*>(object) || dynamic_cast<ZaDbViewportTableRecord*>(object);
}
}  // namespace zadb_pager

using namespace zadb_pager;

std::unique_ptr<ZaDbPager> ZaDbPager::createObject(ZaDbPageController* store, ZaDbFilerController* filerController,
                                                   const ZaDbObjectId& databaseId) {
  if (!store) return nullptr;
  const int mode = store->pagingMode();
  const bool unloads = (mode & ZaDbPageController::kUnloading) && filerController && filerController->isPartiallyOpened();
  if (!(mode & ZaDbPageController::kPaging) && !unloads) return nullptr;
  return std::make_unique<ZaDbPager>(store, databaseId);
}

ZaDbPager::ZaDbPager(ZaDbPageController* store, const ZaDbObjectId& databaseId)
    : m_mode(store->pagingMode()), m_store(store) {
  m_queue.init(databaseId);
}

ZaDbPager::~ZaDbPager() = default;

ZaDbFilerController* ZaDbPager::filerController() const {
  ZaDbDatabase* db = m_store->database();
  return db ? dynamic_cast<ZaDbFilerController*>(ZaDbDatabaseImpl::getImpl(db)->filerController()) : nullptr;
}

void ZaDbPager::attachUnloadingData(const ZaDbObjectId& id, std::uint32_t filePosition) {
  ZaMutexAutoLock lock(m_mutex);
  if (!(m_mode & ZaDbPageController::kUnloading)) return;
  if (UnloadingData* node = m_queue.enqueue(id)) node->filePosition = filePosition;
}

void ZaDbPager::enqueue(const ZaDbObjectId& id) {
  if (m_mode & ZaDbPageController::kNoQueueing) return;
  ZaMutexAutoLock lock(m_mutex);
  m_queue.enqueue(id);
}

void ZaDbPager::enqueueOnClose(const ZaDbObjectId& id) {
  if (m_mode & ZaDbPageController::kNoQueueing) return;
  ZaMutexAutoLock lock(m_mutex);
  if (m_ownCloses == 0) m_queue.enqueue(id);
}

void ZaDbPager::pageObjects() {
  ZaMutexAutoLock lock(m_mutex);
  ZaResult status = eOk;
  for (Queue::Iterator it = m_queue.begin(); !it.done() && status != eStopPaging;) {
    // Taking the object out unlinks it: the walk moves on first.
    const ZaDbObjectId id = it.id();
    it.next();
    if (static_cast<ZaDbStub*>(id)->hasFlag(ZaDbStub::kStubPermanentlyErased)) m_queue.release(id);
    else status = pageObject(id);
  }
}

ZaResult ZaDbPager::pageObject(const ZaDbObjectId& id) {
  ZaMutexAutoLock lock(m_mutex);
  OwnCloses own(*this);
  ZaDbObject* object = residentObject(id);
  if (!object) {
    // Already out (or standing in for something else): nothing to take.
    m_queue.release(id);
    return eOk;
  }
  // The stub's is the only reference of a closed object.
  if (ZaDbSystemInternals::getImpl(object)->getOpenMode() != ZaDb::kNotOpen || object->numRefs() > 1)
    return eInvalidOpenState;
  if (const ZaResult answer = m_store->subPage(id); answer != eOk) return answer;
  unloadXref(id);
  object = residentObject(id);
  if (object && mayUnload(id, object)) unload(id);
  else if (object && (m_mode & ZaDbPageController::kPaging)) page(id);
  return eOk;
}

void ZaDbPager::unloadXref(const ZaDbObjectId& id) {
  if (!dynamic_cast<ZaDbBlockTableRecord*>(residentObject(id))) return;
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForWrite, true) != eOk) return;
  auto* block = static_cast<ZaDbBlockTableRecord*>(object.get());
  if (block->isFromExternalReference() && block->xrefDatabase()) ZaDbXRefMan::unload(block);
}

// Only objects that a lone read of their record gives back whole are
// unloaded. Entities are not: a read completes them with the rest of
// their block (lists linked in memory in older files, texts, tables and
// leaders composed against their styles), so they are paged instead.
// Neither are block records, whose anonymous names each read numbers anew,
// nor symbol tables, which the read completes with records their file
// records do not list (the spaces).
bool zadb_pager::readGivesItBack(ZaDbObject* object) {
  return !dynamic_cast<ZaDbBlockTableRecord*>(object) && !dynamic_cast<ZaDbEntity*>(object) &&
         !dynamic_cast<ZaDbSymbolTable*>(object);
}

bool ZaDbPager::mayUnload(const ZaDbObjectId& id, ZaDbObject* object) const {
  const ZaDbStub* stub = id;
  return (m_mode & ZaDbPageController::kUnloading) && stub->hasFlag(ZaDbStub::kStubSameOnDisk) && filerController() &&
         ZaDbSystemInternals::getImpl(object)->transientReactors().isEmpty() && zadb_pager::readGivesItBack(object);
}

void ZaDbPager::unload(const ZaDbObjectId& id) {
  ZaMutexAutoLock lock(m_mutex);
  ZaDbStub* stub = id;
  ZaDbObject* object = residentObject(id);
  UnloadingData* node = m_queue.nodeOf(id);
  if (!object) return;
  const std::uint32_t position = node ? node->filePosition : 0;
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  ZaGsCache* cache = impl->gsNode();
  impl->setGsNode(nullptr);
  ZaRxObjectPtr placeholder =
      isViewportKind(object) ? ZaRxObjectPtr(ZaObjUnloadResolverEx::createObject(id, position, cache, viewOf(object)))
                             : ZaRxObjectPtr(ZaObjUnloadResolver::createObject(id, position, cache));
  stub->setFlag(ZaDbStub::kStubLeftOnDisk, true);
  stub->setFlag(ZaDbStub::kStubSameOnDisk, false);
  // The stub's reference was the object's last: it goes here.
  stub->setObject(placeholder.get());
  m_queue.release(id);
}

// The page record: class, id, cache node, the object's own fields, then
// the transient reactors, all as this process's addresses.
void ZaDbPager::page(const ZaDbObjectId& id) {
  ZaMutexAutoLock lock(m_mutex);
  OwnCloses own(*this);
  ZaDbPageWriteFiler filer(m_store->database());
  ZaDbObject* object = writePageRecord(id, filer);
  if (!object) return;
  std::int64_t key = 0;
  if (!m_store->writePage(key, &filer.stream())) return;
  pageOut(id, object, key);
}

ZaDbObject* ZaDbPager::writePageRecord(const ZaDbObjectId& id, ZaDbDwgFiler& filer) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForRead, true) != eOk || !object) return nullptr;
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object.get());
  filer.wrAddress(object->isA());
  filer.wrSoftPointerId(id);
  filer.wrAddress(impl->gsNode());
  object->dwgOut(&filer);
  const ZaArray<ZaSmartPtr<ZaDbObjectReactor>>& reactors = impl->transientReactors();
  filer.wrInt32(std::int32_t(reactors.length()));
  for (const ZaSmartPtr<ZaDbObjectReactor>& reactor : reactors) filer.wrAddress(reactor.get());
  filer.seek(0, ZaDb::kSeekFromStart);
  impl->setGsNode(nullptr);
  // Closed again here; the stub keeps it alive.
  return object.get();
}

void ZaDbPager::pageOut(const ZaDbObjectId& id, ZaDbObject* object, std::int64_t key) {
  ZaDbStub* stub = id;
  ZaArray<ZaSmartPtr<ZaDbObjectReactor>>& reactors = ZaDbSystemInternals::getImpl(object)->transientReactors();
  ZaRxObjectPtr placeholder = ZaObjPageResolver::createObject(this, key, !reactors.isEmpty());
  // The page holds the reactors' references until it is read back.
  for (ZaSmartPtr<ZaDbObjectReactor>& reactor : reactors) reactor.detach();
  reactors.setLogicalLength(0);
  // Flagged first, so that the object goes without a goodbye.
  stub->setFlag(ZaDbStub::kStubPagedOut, true);
  stub->setObject(placeholder.get());
  m_queue.release(id);
}

namespace zadb_pager {
/// Takes over the page's reference to each reactor: the object holds them
/// from here on.
void readReactors(ZaDbDwgFiler& filer, ZaDbObjectImpl* impl) {
  const std::int32_t count = filer.rdInt32();
  zadbCheckCount(&filer, count, sizeof(void*));
  for (std::int32_t i = 0; i < count; ++i) {
    ZaSmartPtr<ZaDbObjectReactor> reactor(static_cast<ZaDbObjectReactor*>(filer.rdAddress()), kZaRxObjAttach);
    impl->transientReactors().append(reactor);
  }
}

/// The object comes back closed, untouched and not new.
void markReadBack(ZaDbObjectImpl* impl, ZaGsCache* cache) {
  impl->setGsNode(cache);
  impl->setOpenMode(ZaDb::kNotOpen);
  impl->setFlag(ZaDbObjectImpl::kNewObject, false);
  impl->setModified(false);
  impl->setFlag(ZaDbObjectImpl::kReadEnabled | ZaDbObjectImpl::kWriteEnabled, false);
}
}  // namespace zadb_pager

ZaSmartPtr<ZaDbObject> ZaDbPager::unpage(std::int64_t key) {
  ZaMutexAutoLock lock(m_mutex);
  ZaSmartPtr<ZaStreamBuf> stream = m_store->readPage(key);
  if (!stream) throw ZaError(eInvalidInput);
  ZaDbDatabase* db = m_store->database();
  ZaDbUndoRecordingOff undoOff(db);
  stream->seek(0, ZaDb::kSeekFromStart);
  ZaDbPageReadFiler filer(db);
  filer.setStream(stream.get());
  auto* cls = static_cast<ZaRxClass*>(filer.rdAddress());
  const ZaDbObjectId id = filer.rdSoftPointerId();
  auto* cache = static_cast<ZaGsCache*>(filer.rdAddress());
  ZaSmartPtr<ZaDbObject> object = ZaDbObject::cast(cls ? cls->create().get() : nullptr);
  if (!object || id.isNull()) throw ZaError(eWrongObjectType);
  ZaDbStub* stub = id;
  const std::uint32_t erased = stub->flags() & ZaDbStub::kStubAnyErased;
  // Kept so that a read that fails leaves the page where it was.
  ZaRxObjectPtr placeholder(stub->getObject());
  ZaDbObjectId(id).bindObject(object.get());
  stub->setFlag(erased, true);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object.get());
  // Reading back is no change: the object joins no open transaction.
  impl->setTransModifiedIn(ZaDbDatabaseImpl::getImpl(db)->transactionDepth());
  try {
    object->dwgIn(&filer);
    readReactors(filer, impl);
  } catch (...) {
    // The page keeps its references for another try.
    for (ZaSmartPtr<ZaDbObjectReactor>& reactor : impl->transientReactors()) reactor.detach();
    impl->transientReactors().setLogicalLength(0);
    impl->setObjectId(ZaDbObjectId::kNull);
    stub->setObject(placeholder.get());
    throw;
  }
  markReadBack(impl, cache);
  stub->setFlag(ZaDbStub::kStubPagedOut, false);
  return object;
}

std::vector<ZaDbObjectId> ZaDbPager::queuedIds() const {
  ZaMutexAutoLock lock(m_mutex);
  std::vector<ZaDbObjectId> ids;
  for (Queue::Iterator it = m_queue.begin(); !it.done(); it.next()) ids.push_back(it.id());
  return ids;
}

std::int64_t ZaDbPager::filePositionOf(const ZaDbObjectId& id) const {
  ZaMutexAutoLock lock(m_mutex);
  const UnloadingData* node = m_queue.nodeOf(id);
  return node && !id.isNull() && static_cast<ZaDbStub*>(id) != static_cast<ZaDbStub*>(m_queue.sentinel())
             ? std::int64_t(node->filePosition)
             : -1;
}
