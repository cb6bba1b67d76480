#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeHeap.h"

namespace zatest_ZaGeHeapTest {

// A pooled implementation object as the entity classes declare them.
struct PooledImpl {
  explicit PooledImpl(bool fail = false) {
    if (fail) throw std::runtime_error("constructor failed");
  }
  static void operator delete(void* p) { GeHeapWrap<PooledImpl>::Free(p); }
  double data[3] = {1, 2, 3};
};

// Creation over the class pool, giving the block back if the constructor throws.
PooledImpl* createImpl(bool fail = false) {
  GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
  void* mem = heap->Allocate(sizeof(PooledImpl));
  try {
    return new (mem) PooledImpl(fail);
  } catch (...) {
    heap->Free(mem);
    throw;
  }
}

// Forces a pooling mode for one test and restores the process's decision.
class PoolMode {
 public:
  explicit PoolMode(int disabled) : m_saved(GeHeap::g_GeHeapDisabled) {
    GeHeapWrap<PooledImpl>::geHeap();  // the decision is made before the override
    m_saved = GeHeap::g_GeHeapDisabled;
    GeHeap::g_GeHeapDisabled = disabled;
  }
  ~PoolMode() { GeHeap::g_GeHeapDisabled = m_saved; }

 private:
  int m_saved;
};

// Catches a free list that is not LIFO or counts that drift.
TEST(GeHeap, FreedBlockIsReusedFirst) {
  PoolMode mode(0);
  GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
  const int used = heap->usedCount();
  PooledImpl* a = createImpl();
  PooledImpl* b = createImpl();
  EXPECT_EQ(heap->usedCount(), used + 2);
  delete a;
  delete b;
  EXPECT_EQ(createImpl(), b);  // the last freed block comes back first
  PooledImpl* c = createImpl();
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->data[2], 3.0);
  delete b;
  delete c;
  EXPECT_EQ(heap->usedCount(), used);
}

// Catches cleanup releasing blocks in use or leaving freed ones cached.
TEST(GeHeap, CleanupReleasesOnlyFreeBlocks) {
  PoolMode mode(0);
  GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
  PooledImpl* kept = createImpl();
  delete createImpl();
  ASSERT_GT(heap->freeCount(), 0);
  const int used = heap->usedCount();
  zageHeapCleanup();
  EXPECT_EQ(heap->freeCount(), 0);
  EXPECT_EQ(heap->usedCount(), used);
  EXPECT_EQ(kept->data[0], 1.0);  // still owned and readable (checked by ASan)
  delete kept;
}

// Catches a block lost when the implementation's constructor throws.
TEST(GeHeap, ThrowingConstructorReturnsBlock) {
  PoolMode mode(0);
  zageHeapCleanup();  // earlier tests may have left free blocks
  GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
  const int used = heap->usedCount(), free = heap->freeCount();
  EXPECT_THROW(createImpl(true), std::runtime_error);
  EXPECT_EQ(heap->usedCount(), used);
  EXPECT_EQ(heap->freeCount(), free + 1);
}

// Catches an exhausted heap corrupting the pool instead of reporting
// eOutOfMemory.
TEST(GeHeap, OutOfMemoryLeavesPoolUnchanged) {
  for (int disabled : {0, 1}) {
    PoolMode mode(disabled);
    zageHeapCleanup();  // a free block would satisfy any request
    GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
    const int used = heap->usedCount();
    try {
      heap->Allocate(std::size_t(1) << 62);
      ADD_FAILURE() << "no error";
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eOutOfMemory);
    }
    EXPECT_EQ(heap->usedCount(), used);
    delete createImpl();  // the pool's lock was released
  }
}

// Catches pooled bookkeeping used while pooling is off (ASan reports a
// header access or a mismatched free).
TEST(GeHeap, DisabledPoolsUseTheHeapDirectly) {
  PoolMode mode(1);
  GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
  const int used = heap->usedCount(), free = heap->freeCount();
  PooledImpl* a = createImpl();
  EXPECT_EQ(heap->usedCount(), used);
  delete a;
  EXPECT_EQ(heap->freeCount(), free);
  heap->Free(nullptr);
}

// Catches a wrong reading of "ZA_GEHEAP_DISABLE", and the setting being read
// again after the first pool decided it.
TEST(GeHeap, DisableSettingIsReadOnce) {
  struct Case { const char* value; int disabled; } cases[] = {
      {"TRUE", 1}, {"True", 1}, {"1", 1}, {"yes", 0}, {"0", 0}, {"", 0}, {nullptr, 0},
  };
  PoolMode mode(-1);
  const char* old = std::getenv("ZA_GEHEAP_DISABLE");
  const std::string saved = old ? old : "";
  for (const Case& c : cases) {
    if (c.value) setenv("ZA_GEHEAP_DISABLE", c.value, 1);
    else unsetenv("ZA_GEHEAP_DISABLE");
    GeHeap::g_GeHeapDisabled = -1;
    GeHeap first;
    EXPECT_EQ(GeHeap::g_GeHeapDisabled, c.disabled) << (c.value ? c.value : "(unset)");
    setenv("ZA_GEHEAP_DISABLE", c.disabled ? "0" : "1", 1);
    GeHeap second;
    EXPECT_EQ(GeHeap::g_GeHeapDisabled, c.disabled);
  }
  if (old) setenv("ZA_GEHEAP_DISABLE", saved.c_str(), 1);
  else unsetenv("ZA_GEHEAP_DISABLE");
}

// Catches a destroyed pool left in the registry, where cleanup would touch it.
TEST(GeHeap, DestroyedPoolLeavesRegistry) {
  const unsigned before = GeHeap::g_GeHeapsNum;
  {
    GeHeap local;
    EXPECT_EQ(GeHeap::g_GeHeapsNum, before + 1);
    EXPECT_EQ(GeHeap::g_GeHeaps[before], &local);
    local.Free(local.Allocate(8));
  }
  EXPECT_EQ(GeHeap::g_GeHeapsNum, before);
  zageHeapCleanup();
}

// Catches unguarded list operations: concurrent creation and deletion must
// leave the counts balanced (and ASan/UBSan quiet).
TEST(GeHeap, ConcurrentUseKeepsCountsBalanced) {
  PoolMode mode(0);
  GeHeap* heap = GeHeapWrap<PooledImpl>::geHeap();
  const int used = heap->usedCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        PooledImpl* a = createImpl();
        PooledImpl* b = createImpl();
        delete a;
        delete b;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(heap->usedCount(), used);
}

struct FreshImpl {
  double d = 0.0;
};

// Catches a race in lazy pool creation that builds or registers two pools
// for one class.
TEST(GeHeap, FirstUseFromManyThreadsMakesOnePool) {
  const unsigned before = GeHeap::g_GeHeapsNum;
  std::vector<GeHeap*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&seen, t] { seen[t] = GeHeapWrap<FreshImpl>::geHeap(); });
  for (std::thread& t : threads) t.join();
  for (GeHeap* h : seen) EXPECT_EQ(h, seen[0]);
  // One new pool at most: a repeated run finds the pool already made.
  EXPECT_LE(GeHeap::g_GeHeapsNum, before + 1);
}

}  // namespace zatest_ZaGeHeapTest
