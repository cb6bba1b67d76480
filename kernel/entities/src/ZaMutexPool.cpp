// The per-object mutex pool and its scoped lock.
#include "ZaMutexPool.h"

#include "ThreadsCounter.h"
#include "ZaDbDatabaseImpl.h"

// Hands out one counted mutex per object address, so that threads lock single objects without each
// object carrying a mutex. An address picks a bucket, and the bucket's guard protects its list of
// entries while get adds a use and release takes one away. The scoped lock pairs the two: get then
// lock on entry, unlock then release at the end.
struct ZaMutexPool::Entry {
  const void* key = nullptr;
  SData data;
  Entry* next = nullptr;
};

struct ZaMutexPool::Bucket {
  ZaMutex guard;
  Entry builtIn;
  bool builtInUsed = false;
  Entry* first = nullptr;

  Entry* find(const void* key) {
    for (Entry* e = first; e; e = e->next)
      if (e->key == key) return e;
    return nullptr;
  }
  void unlink(Entry* entry) {
    for (Entry** p = &first; *p; p = &(*p)->next)
      if (*p == entry) {
        *p = entry->next;
        return;
      }
  }
  void dropAll() {
    while (first) {
      Entry* e = first;
      first = e->next;
      if (e != &builtIn) {
        delete e->data.mutex;
        delete e;
      }
    }
    // Deleted outside the loop because the built-in entry keeps its mutex after release has
    // unlinked it.
    delete builtIn.data.mutex;
    builtIn = Entry();
    builtInUsed = false;
  }
};

ZaMutexPool::ZaMutexPool() { initialize(); }
ZaMutexPool::~ZaMutexPool() { clear(); }

void ZaMutexPool::initialize() {
  m_buckets.resize(97);
  for (auto& b : m_buckets)
    if (!b) b = std::make_unique<Bucket>();
}

void ZaMutexPool::clear() {
  for (auto& b : m_buckets) {
    ZaMutexAutoLock lock(b->guard);
    b->dropAll();
  }
}

std::uint32_t ZaMutexPool::bucketOf(const void* key) const {
  const auto low = std::uint32_t(reinterpret_cast<std::uintptr_t>(key));
  // The low four bits are dropped before the modulo: address 0x1000 gives 256 % 97 = 62.
  return (low >> 4) % std::uint32_t(m_buckets.size());
}

ZaMutex* ZaMutexPool::get(const void* key) {
  if (!key) return nullptr;
  Bucket& b = *m_buckets[bucketOf(key)];
  ZaMutexAutoLock lock(b.guard);
  Entry* e = b.find(key);
  if (!e) {
    // The first key in a bucket takes the built-in entry, which saves an allocation; further keys
    // get heap entries.
    e = b.builtInUsed ? new Entry : &b.builtIn;
    b.builtInUsed = b.builtInUsed || e == &b.builtIn;
    e->key = key;
    e->next = b.first;
    b.first = e;
  }
  if (!e->data.mutex) e->data.mutex = new ZaMutex;
  // Counted under the guard and before the caller locks, so the mutex stays alive while a thread
  // waits for it.
  ++e->data.count;
  return e->data.mutex;
}

void ZaMutexPool::release(const void* key) {
  if (!key) return;
  Bucket& b = *m_buckets[bucketOf(key)];
  ZaMutexAutoLock lock(b.guard);
  Entry* e = b.find(key);
  if (!e || --e->data.count > 0) return;
  b.unlink(e);
  if (e == &b.builtIn) {
    e->key = nullptr;
    e->next = nullptr;
    // The mutex is left in place for the next key that takes this entry.
    e->data.count = 0;
    b.builtInUsed = false;
    return;
  }
  delete e->data.mutex;
  delete e;
}

std::size_t ZaMutexPool::size() const {
  std::size_t n = 0;
  for (const auto& b : m_buckets) {
    ZaMutexAutoLock lock(b->guard);
    for (Entry* e = b->first; e; e = e->next) ++n;
  }
  return n;
}

ZaMutexPool& zaDbMutexPool() {
  static ZaMutexPool pool;
  return pool;
}

ZaMutexAutoLockPtr::ZaMutexAutoLockPtr(const void* key, ZaDbDatabase* database)
    : ZaMutexAutoLockPtr(key, zaDbMutexPool(),
                         database && zaThreadsCounter().count() > 1 &&
                             ZaDbDatabaseImpl::getImpl(database)->multiThreadedMode() == ZaDb::kMTRendering) {}

ZaMutexAutoLockPtr::ZaMutexAutoLockPtr(const void* key, ZaMutexPool& pool, bool active) {
  // An inactive lock leaves m_key null, and unlock then does nothing.
  if (!active || !key) return;
  m_key = key;
  m_pool = &pool;
  m_mutex = pool.get(key);
  m_mutex->lock();
}

void ZaMutexAutoLockPtr::unlock() {
  if (!m_key) return;
  // Unlock must come before release, which may delete the mutex.
  m_mutex->unlock();
  m_pool->release(m_key);
  m_key = nullptr;
  m_mutex = nullptr;
}
