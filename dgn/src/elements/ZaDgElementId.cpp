// Element id comparison, redirection and opening; binding elements to stubs.
#include "dgn/elements/ZaDgElementId.h"

#include "database/root/ZaMutexPool.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"

// Compares element ids, follows redirected stubs and opens the elements behind them, and ties
// elements to their stubs. An open passes from openObject, through redirection and the erased
// check, to zaDgOpenObject, by way of openWhileThreadsLoad when the database is in multi-threaded
// mode 2. There a per-stub mutex guards the open, and the kStubLocked flag stands for one extra
// reference on the element, so flag and reference must change together.
const ZaDgElementId ZaDgElementId::kNull;

namespace {
const ZaDbHandle& zadgIdNullHandle() {
  static const ZaDbHandle nullHandle;
  return nullHandle;
}

// Follows a single redirect and may return null, which callers have to test.
ZaDbStub* zadgIdTarget(ZaDbStub* stub) {
  return stub->hasFlag(ZaDbStub::kStubRedirected) ? stub->redirectTarget() : stub;
}
}  // namespace

// A null id counts as erased. The flag is read from the id's own stub, not from a redirect target.
bool ZaDgElementId::isErased() const { return !m_id || m_id->hasFlag(ZaDbStub::kStubAnyErased); }

ZaRxObject* ZaDgElementId::database() const {
  if (!m_id) return nullptr;
  ZaDbStub* target = zadgIdTarget(m_id);
  return target ? target->database() : nullptr;
}

const ZaDbHandle& ZaDgElementId::getNonForwardedHandle() const {
  return m_id ? m_id->handle() : zadgIdNullHandle();
}

const ZaDbHandle& ZaDgElementId::getHandle() const {
  if (!m_id) return zadgIdNullHandle();
  ZaDbStub* target = zadgIdTarget(m_id);
  return target ? target->handle() : zadgIdNullHandle();
}

ZaDgElementId ZaDgElementId::convertToRedirectedId() const {
  if (!m_id || !m_id->hasFlag(ZaDbStub::kStubRedirected)) return *this;
  return ZaDgElementId(m_id->redirectTarget());
}

std::pair<const ZaDbStub*, const ZaDbStub*> ZaDgElementId::comparedStubs(const ZaDgElementId& o) const {
  // Redirects are resolved only between two databases. A stub redirected into another database
  // thus equals its target there, while two ids of the same database compare by their own stubs.
  if (m_id && o.m_id && m_id->database() != o.m_id->database())
    return {convertToRedirectedId().m_id, o.convertToRedirectedId().m_id};
  return {m_id, o.m_id};
}

bool ZaDgElementId::operator==(const ZaDgElementId& o) const {
  auto [a, b] = comparedStubs(o);
  return a == b;
}

bool ZaDgElementId::operator<(const ZaDgElementId& o) const {
  auto [a, b] = comparedStubs(o);
  // std::less gives a total order even for unrelated pointers, which the built-in < does not
  // promise.
  return std::less<const ZaDbStub*>()(a, b);
}

namespace {
// The database of a stub when it loads with several threads.
ZaDgDatabase* loadingDatabase(const ZaDbStub* stub) {
  ZaDgDatabase* database = zadgDatabaseOf(stub->database());
  return database && database->multiThreadedMode() == 2 ? database : nullptr;
}

// Opening while threads load: an element opened for read from the closed
// state stays in memory through one extra reference of its stub (the
// locked flag) until it is opened for write or the database lets it go.
ZaResult openWhileThreadsLoad(ZaDbStub* stub, ZaDgDatabase* database, ZaSmartPtr<ZaDgElement>& result,
                              ZaDg::OpenMode mode, bool openErased) {
  // A locked stub already has its element open and held by the extra reference, so further reads
  // skip both the mutex and the open.
  if (stub->hasFlag(ZaDbStub::kStubLocked) && mode == ZaDg::kForRead) {
    result = ZaDgElement::cast(stub->object());
    return eOk;
  }
  ZaDgMutexAutoLockId lock(stub, database);
  ZaDg::OpenMode before = ZaDg::kNotOpen;
  ZaResult r = zaDgOpenObject(stub, result, mode, openErased, &before);
  if (r != eOk || result.isNull()) return r;
  if (mode != ZaDg::kForRead) {
    // Opening for write gives back the extra reference. The element survives the release because
    // result still holds it.
    if (stub->hasFlag(ZaDbStub::kStubLocked)) {
      stub->setFlag(ZaDbStub::kStubLocked, false);
      result->release();
    }
    return r;
  }
  // The extra reference is taken just on the step from closed to read, and not twice for one stub.
  if (before != ZaDg::kNotOpen || stub->hasFlag(ZaDbStub::kStubLocked)) return r;
  ZaDgElementImpl* record = result->impl();
  if (!record->isDBRO() || record->isDBROEmulation()) database->dbImpl()->addIdToNonDbroLockList(stub);
  result->addRef();
  stub->setFlag(ZaDbStub::kStubLocked, true);
  return r;
}
}  // namespace

ZaResult ZaDgElementId::openObject(ZaSmartPtr<ZaDgElement>& result, ZaDg::OpenMode mode, bool openErased) const {
  result.release();
  if (!m_id) return eNullObjectId;
  // The database's own stub gives the database, with no open mode.
  if (ZaRxObject* held = m_id->object(); held && ZaDgDatabase::desc() && held->isA() == ZaDgDatabase::desc()) {
    result = ZaDgElement::cast(held);
    if (result.isNull()) throw ZaError_NotThatKindOfClass(held->isA(), ZaDgElement::desc());
    return eOk;
  }
  if (m_id->hasFlag(ZaDbStub::kStubRedirected)) {
    ZaDbStub* target = m_id->redirectTarget();
    // A null target ends in eNullObjectId through the recursive call. A stub redirected to itself
    // is opened directly, which avoids endless recursion.
    if (target != m_id) return ZaDgElementId(target).openObject(result, mode, openErased);
  }
  if (!openErased && isErased()) return eWasErased;
  ZaDgDatabase* loading = loadingDatabase(m_id);
  ZaResult r = loading ? openWhileThreadsLoad(m_id, loading, result, mode, openErased)
                       : zaDgOpenObject(m_id, result, mode, openErased);
  // Tested after the open, since the flag turns even an eOk result into eLoadFailed with an empty
  // pointer.
  if (m_id->hasFlag(ZaDbStub::kStubLeftOnDisk)) {
    result.release();
    return eLoadFailed;
  }
  return r;
}

// The error code is dropped, so a failure shows as a null pointer; safeOpenObject throws it
// instead.
ZaSmartPtr<ZaDgElement> ZaDgElementId::openObject(ZaDg::OpenMode mode, bool openErased) const {
  ZaSmartPtr<ZaDgElement> element;
  openObject(element, mode, openErased);
  return element;
}

ZaSmartPtr<ZaDgElement> ZaDgElementId::safeOpenObject(ZaDg::OpenMode mode, bool openErased) const {
  ZaSmartPtr<ZaDgElement> element;
  ZaResult r = openObject(element, mode, openErased);
  if (r != eOk) throw ZaError(r);
  return element;
}

// A stub without an element is marked permanently erased and gives eOk with a null result, so
// callers must test the pointer as well as the code. prevMode is left unwritten in that case.
ZaResult zaDgOpenObject(ZaDbStub* stub, ZaSmartPtr<ZaDgElement>& result, ZaDg::OpenMode mode, bool,
                        ZaDg::OpenMode* prevMode) {
  result = ZaDgElement::cast(stub->object());
  if (result.isNull()) {
    stub->setFlag(ZaDbStub::kStubPermanentlyErased, true);
    ZaRxObject* held = stub->takeObject();
    if (held) held->release();
    return eOk;
  }
  ZaDgElementImpl* record = result->impl();
  ZaDg::OpenMode before = record->getOpenMode();
  if (prevMode) *prevMode = before;
  // The erased state is recorded on the first open only; a nested open keeps what the first one
  // saw.
  if (before == ZaDg::kNotOpen)
    record->setFlag(ZaDgElementFlags::kErasedAtOpen, stub->hasFlag(ZaDbStub::kStubAnyErased));
  record->setOpenMode(mode);
  ZaResult r = result->subOpen(mode);
  if (r != eOk) {
    result.release();
    return r;
  }
  if (stub->object() != result.get()) stub->setObject(result.get());
  return eOk;
}

void ZaDgStub::bindObject(ZaDgElement* element) {
  setObject(element);
  setFlag(kStubAnyErased, false);
  if (!element) return;
  ZaDgElementImpl* record = element->impl();
  record->setElementId(ZaDgElementId(this));
  // Once the id leads to a database and has a handle, the element's own database pointer is no
  // longer needed.
  if (record->elementId().database() && !record->elementId().getHandle().isNull()) record->setOwnDatabase(nullptr);
}

void ZaDgStub::detachObject() {
  ZaRxObject* held = object();
  // Acts only when someone besides the stub holds the element. The count is read before the smart
  // pointer below adds its own reference.
  if (!held || held->numRefs() <= 1 || hasFlag(kStubHoldsResolver)) return;
  ZaSmartPtr<ZaDgElement> element = ZaDgElement::cast(held);
  if (element.isNull()) return;
  ZaDgElementImpl* record = element->impl();
  // An element meanwhile bound to another stub keeps its id and database.
  if (record->elementId().stub() == this) {
    record->setElementId(ZaDgElementId());
    record->setOwnDatabase(nullptr);
  }
  element.release();
  if (ZaRxObject* taken = takeObject()) taken->release();
}

void ZaDgStub::erasePermanently() {
  setFlag(kStubPermanentlyErased, true);
  detachObject();
}

ZaDbStub* ZaDgStubFactory::createStub(ZaRxObject* database, const ZaDbHandle& handle) {
  return new ZaDgStub(database, handle);
}

void ZaDgStubFactory::freeStub(ZaDbStub* stub) {
  // Detaching before the delete keeps a surviving element from holding the id of a freed stub.
  if (auto* dgStub = dynamic_cast<ZaDgStub*>(stub)) dgStub->detachObject();
  delete stub;
}

ZaDgMutexAutoLockId::ZaDgMutexAutoLockId(const ZaDbStub* stub, ZaRxObject* database) {
  // On these early returns m_mutex is not set and the destructor does nothing, so the lock costs
  // little outside threaded loading.
  if (!stub || stub->hasFlag(ZaDbStub::kStubNoLock) || zaThreadsCounter().count() <= 1) return;
  ZaDgDatabase* db = zadgDatabaseOf(database);
  if (!db || db->multiThreadedMode() != 2) return;
  m_pool = &db->dbImpl()->mutexPool();
  m_key = stub;
  m_mutex = m_pool->get(stub);
  if (m_mutex) m_mutex->lock();
}

ZaDgMutexAutoLockId::~ZaDgMutexAutoLockId() {
  if (!m_mutex) return;
  // Unlocks before handing the key back, so the pool does not get back a mutex still held.
  m_mutex->unlock();
  m_pool->release(m_key);
}
