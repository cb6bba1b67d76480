// The caches behind the text-extents functions: one default cache while a
// single thread runs, a cache per registered thread while several run, and
// a shared, locked cache for threads without one.
#include <memory>
#include <mutex>
#include <vector>

#include "gi/vectorizer/GiTextExtentsCache.h"
#include "runtime/base/ThreadsCounter.h"

namespace gitextextentspool_detail {
// Ties a thread id to the cache lent to it. The pointer does not own the cache.
struct ThreadCache {
  unsigned int id;
  ZaGiTextExtentsLruCache* cache;
};

// poolMutex guards the lists of lent, spare and owned caches, while sharedMutex guards the
// contents of sharedCache. The default and per-thread caches are used without a lock.
struct Pool {
  std::mutex poolMutex;
  std::vector<ThreadCache> threadCaches;  // by descending thread id
  std::vector<ZaGiTextExtentsLruCache*> spareCaches;
  // Keeps the caches created on demand alive. Growing the vector moves the pointers, not the
  // caches, so raw pointers in the other lists stay valid.
  std::vector<std::unique_ptr<ZaGiTextExtentsLruCache>> owned;
  ZaGiTextExtentsLruCache defaultCache{2000};
  std::mutex sharedMutex;
  ZaGiTextExtentsLruCache sharedCache{1000};
};

// The local static is built on first use, and C++ makes that initialization thread-safe.
Pool& pool() {
  static Pool p;
  return p;
}

// The first entry whose id is not greater than `id`.
std::vector<ThreadCache>::iterator findThread(Pool& p, unsigned int id) {
  // With ids 9, 5, 2 a search for 5 or 6 stops at entry 5, and a search for 1 reaches the end.
  // Callers must therefore compare the id themselves; when it differs, the result is the place
  // where an insert keeps the descending order.
  auto it = p.threadCaches.begin();
  while (it != p.threadCaches.end() && it->id > id) ++it;
  return it;
}

/// The cache serving the calling thread, and the lock it needs (null for
/// none).
struct Chosen {
  ZaGiTextExtentsLruCache* cache;
  std::mutex* lock;
};

// Picks the default cache when at most one thread is counted, then the calling thread's registered
// cache, then the shared one. poolMutex covers just the search and is released before the cache is
// used.
Chosen choose() {
  Pool& p = pool();
  if (zaThreadsCounter().count() <= 1) return {&p.defaultCache, nullptr};
  const unsigned int id = static_cast<unsigned int>(zaGetCurrentThreadId());
  {
    std::lock_guard<std::mutex> guard(p.poolMutex);
    const auto it = findThread(p, id);
    if (it != p.threadCaches.end() && it->id == id && it->cache) return {it->cache, nullptr};
  }
  return {&p.sharedCache, &p.sharedMutex};
}

template <class Action>
auto withChosen(const Action& action) {
  const Chosen c = choose();
  if (!c.lock) return action(*c.cache);
  // The lock spans the whole action, because even a lookup relinks the list of the shared cache.
  std::lock_guard<std::mutex> guard(*c.lock);
  return action(*c.cache);
}
}  // namespace gitextextentspool_detail

bool zagiGetCachedTextExtents(const ZaGiTextExtentsKey& key, ZaGiTextExtentsValue& value) {
  return gitextextentspool_detail::withChosen(
      [&](ZaGiTextExtentsLruCache& cache) { return cache.get(key, value); });
}

void zagiSetCachedTextExtents(const ZaGiTextExtentsKey& key, const ZaGiTextExtentsValue& value) {
  gitextextentspool_detail::withChosen([&](ZaGiTextExtentsLruCache& cache) {
    // Another thread may have stored the shared entry meanwhile.
    ZaGiTextExtentsValue existing;
    // An entry already present keeps its value, and the lookup moves it to the front.
    if (!cache.get(key, existing)) cache.add(key, value);
  });
}

std::uint64_t zagiGetTextExtentsCacheCapacity() {
  return gitextextentspool_detail::withChosen(
      [](ZaGiTextExtentsLruCache& cache) { return std::uint64_t(cache.capacity()); });
}

// Resizes just the cache that serves the calling thread at this moment; the others keep their
// capacity. Lowering it evicts the oldest entries at once.
void zagiSetTextExtentsCacheCapacity(std::uint64_t capacity) {
  gitextextentspool_detail::withChosen(
      [&](ZaGiTextExtentsLruCache& cache) { cache.setCapacity(std::size_t(capacity)); });
}

void zagiInitThreadLocalTextExtentsCache(unsigned int nThreads, const unsigned int* aThreads) {
  using namespace gitextextentspool_detail;
  if (!aThreads) return;
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.poolMutex);
  // The first registration offers the default cache for lending, so its entries stay useful. With
  // ids 7 and 3, thread 7 gets the default cache and thread 3 a new one of 2000 entries. Once
  // returned, the caches are in the spare list, so the default cache is not offered twice.
  if (p.threadCaches.empty() && p.spareCaches.empty()) p.spareCaches.push_back(&p.defaultCache);
  for (unsigned int i = 0; i < nThreads; ++i) {
    // Searched again for each id, since the insert below invalidates iterators. An id that is
    // already registered, or repeated in the array, keeps its one cache.
    const auto it = findThread(p, aThreads[i]);
    if (it != p.threadCaches.end() && it->id == aThreads[i] && it->cache) continue;
    ZaGiTextExtentsLruCache* cache = nullptr;
    if (!p.spareCaches.empty()) {
      cache = p.spareCaches.back();
      p.spareCaches.pop_back();
    } else {
      cache = p.owned.emplace_back(std::make_unique<ZaGiTextExtentsLruCache>(2000)).get();
    }
    p.threadCaches.insert(it, ThreadCache{aThreads[i], cache});
  }
}

void zagiUninitThreadLocalTextExtentsCache(unsigned int nThreads, const unsigned int* aThreads) {
  using namespace gitextextentspool_detail;
  if (!aThreads) return;
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.poolMutex);
  for (unsigned int i = 0; i < nThreads; ++i) {
    const auto it = findThread(p, aThreads[i]);
    if (it == p.threadCaches.end() || it->id != aThreads[i] || !it->cache) continue;
    // The cache returns with its entries and capacity intact, and the next registration takes the
    // one returned last.
    p.spareCaches.push_back(it->cache);
    p.threadCaches.erase(it);
  }
}
