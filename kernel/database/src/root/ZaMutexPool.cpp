// The lock pool and the scoped lock through it.
#include "database/root/ZaMutexPool.h"

#include "database/root/ZaDbStub.h"

#include "runtime/base/ThreadsCounter.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace {
constexpr std::size_t kZaMutexPoolBuckets = 97;
}  // namespace

// Named (not anonymous): a member of the pool's bucket is of this type.
namespace za_mutex_pool_detail {
struct ZaMutexPoolEntry {
  const void* key = nullptr;
  std::unique_ptr<ZaMutex> mutex;
  int count = 0;
};
}  // namespace za_mutex_pool_detail
using za_mutex_pool_detail::ZaMutexPoolEntry;

/// The built-in slot and the further entries of one bucket, newest first.
struct ZaMutexPool::Bucket {
  ZaMutex guard;
  ZaMutexPoolEntry slot;
  bool slotInUse = false;
  std::vector<std::unique_ptr<ZaMutexPoolEntry>> more;

  ZaMutexPoolEntry* find(const void* key) {
    if (slotInUse && slot.key == key) return &slot;
    for (auto& e : more)
      if (e->key == key) return e.get();
    return nullptr;
  }
  ZaMutexPoolEntry* add(const void* key) {
    ZaMutexPoolEntry* e = &slot;
    if (slotInUse) {
      more.push_back(std::make_unique<ZaMutexPoolEntry>());
      e = more.back().get();
    }
    slotInUse = slotInUse || e == &slot;
    e->key = key;
    return e;
  }
  /// The slot keeps its mutex for the next key; other entries go whole.
  void remove(ZaMutexPoolEntry* e) {
    if (e == &slot) {
      slotInUse = false;
      slot.key = nullptr;
      return;
    }
    for (auto it = more.begin(); it != more.end(); ++it)
      if (it->get() == e) {
        more.erase(it);
        return;
      }
  }
};

ZaMutexPool::ZaMutexPool() = default;
ZaMutexPool::~ZaMutexPool() = default;

void ZaMutexPool::initialize() {
  while (m_buckets.size() < kZaMutexPoolBuckets) m_buckets.push_back(std::make_unique<Bucket>());
  m_buckets.resize(kZaMutexPoolBuckets);
}

void ZaMutexPool::clear() {
  for (auto& b : m_buckets) {
    b->more.clear();
    b->slot = ZaMutexPoolEntry();
    b->slotInUse = false;
  }
}

ZaMutexPool::Bucket* ZaMutexPool::bucketOf(const void* key) const {
  if (m_buckets.empty()) return nullptr;
  std::uint32_t low = std::uint32_t(reinterpret_cast<std::uintptr_t>(key));
  return m_buckets[(low >> 4) % m_buckets.size()].get();
}

ZaMutex* ZaMutexPool::get(const void* key) {
  Bucket* b = key ? bucketOf(key) : nullptr;
  if (!b) return nullptr;
  b->guard.lock();
  ZaMutexPoolEntry* e = b->find(key);
  if (!e) e = b->add(key);
  if (!e->mutex) e->mutex = std::make_unique<ZaMutex>();
  ++e->count;
  ZaMutex* m = e->mutex.get();
  b->guard.unlock();
  return m;
}

void ZaMutexPool::release(const void* key) {
  Bucket* b = key ? bucketOf(key) : nullptr;
  if (!b) return;
  b->guard.lock();
  ZaMutexPoolEntry* e = b->find(key);
  if (e && --e->count <= 0) b->remove(e);
  b->guard.unlock();
}

std::size_t ZaMutexPool::numEntries() const {
  std::size_t n = 0;
  for (const auto& b : m_buckets) n += (b->slotInUse ? 1 : 0) + b->more.size();
  return n;
}

ZaMutexPool* zadbMutexPool(const ZaDbDatabase* db) {
  return db ? &ZaDbDatabaseImpl::getImpl(db)->mutexPool() : nullptr;
}

ZaMutexAutoLockPtr::ZaMutexAutoLockPtr(const void* key, const ZaDbDatabase* db) {
  if (!db || !zaThreadsCounter() || db->multiThreadedMode() != ZaDb::kMTRendering) return;
  m_pool = zadbMutexPool(db);
  m_key = key;
  m_mutex = m_pool->get(key);
  if (m_mutex) m_mutex->lock();
}

ZaMutexAutoLockId::ZaMutexAutoLockId(const ZaDbStub* stub, const ZaDbDatabase* db) {
  if (!stub || !db || stub->hasFlag(ZaDbStub::kStubNoLock)) return;
  if (!zaThreadsCounter() || db->multiThreadedMode() != ZaDb::kMTRendering) return;
  m_lock = std::make_unique<ZaMutexAutoLockPtr>(stub, db);
}

ZaMutexAutoLockPtr::~ZaMutexAutoLockPtr() {
  if (!m_mutex) return;
  m_mutex->unlock();
  m_pool->release(m_key);
}
