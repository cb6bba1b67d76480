// Per-class pools of fixed-size blocks from which geometry implementation
// objects are allocated, and the process-wide registry of those pools.
//
// Pooled creation of an implementation object T:
//   GeHeap* heap = GeHeapWrap<T>::geHeap();
//   void* mem = heap->Allocate(sizeof(T));
//   try { impl = new (mem) T(args); } catch (...) { heap->Free(mem); throw; }
// and T declares `static void operator delete(void* p) { GeHeapWrap<T>::Free(p); }`
// so deleting it returns the block to the pool it came from.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/base/ZaInterlocked.h"
#include "runtime/base/ZaMutex.h"

/// The mutex of one pool.
class GeHeapMutex {
 public:
  void lock() { m_mutex.lock(); }
  void unlock() { m_mutex.unlock(); }

 private:
  ZaMutex m_mutex;
};

/// Holds a GeHeapMutex for its own lifetime.
class GeHeapAutoLock {
 public:
  explicit GeHeapAutoLock(GeHeapMutex& m) : m_mutex(m) { m_mutex.lock(); }
  ~GeHeapAutoLock() { m_mutex.unlock(); }
  GeHeapAutoLock(const GeHeapAutoLock&) = delete;
  GeHeapAutoLock& operator=(const GeHeapAutoLock&) = delete;

 private:
  GeHeapMutex& m_mutex;
};

/// One pool of blocks of one size: a 16-byte header (previous and next
/// pointers of a doubly linked list) followed by the object. Blocks handed
/// out sit on the used list; given-back blocks are cached on a LIFO free list
/// until clear(). When pooling is disabled for the process, Allocate and Free
/// go straight to zarxAlloc and zarxFree.
class GeHeap {
 public:
  /// The mutex guarding pool creation. lock and unlock do nothing while
  /// g_GeHeapAllocMutexInitialized is false (before the mutex is constructed
  /// during static initialisation, and after it is destroyed at exit).
  class GeHeapMutex2 {
   public:
    GeHeapMutex2();
    ~GeHeapMutex2();
    void lock();
    void unlock();

   private:
    ZaMutex m_mutex;
  };

  /// Holds a GeHeapMutex2 for its own lifetime.
  class GeHeapAutoLock2 {
   public:
    explicit GeHeapAutoLock2(GeHeapMutex2& m) : m_mutex(m) { m_mutex.lock(); }
    ~GeHeapAutoLock2() { m_mutex.unlock(); }
    GeHeapAutoLock2(const GeHeapAutoLock2&) = delete;
    GeHeapAutoLock2& operator=(const GeHeapAutoLock2&) = delete;

   private:
    GeHeapMutex2& m_mutex;
  };

  static constexpr unsigned kMaxHeaps = 128;
  static constexpr std::size_t kHeaderSize = 16;

  /// Creates an empty pool and registers it; the first pool created decides,
  /// from the environment variable "ZA_GEHEAP_DISABLE", whether pooling is
  /// off for the process. A pool beyond the registry's 128 entries works but
  /// is not registered (zageHeapCleanup does not reach it).
  GeHeap();
  /// Releases the free list and leaves the registry. Blocks still in use are
  /// not released.
  ~GeHeap();
  GeHeap(const GeHeap&) = delete;
  GeHeap& operator=(const GeHeap&) = delete;

  /// Memory for an object of `size` bytes. Throws ZaError(eOutOfMemory) when
  /// the heap is exhausted; the pool is then unchanged.
  void* Allocate(std::size_t size);
  /// Gives back the memory of an object at `p` taken from this pool; null is
  /// ignored.
  void Free(void* p);
  /// Returns every cached free block to zarxFree. Takes no lock.
  void clear();

  /// Blocks handed out and not given back.
  int usedCount() const { return m_usedCount; }
  /// Blocks cached on the free list.
  int freeCount() const { return m_freeCount; }

  static GeHeap* g_GeHeaps[kMaxHeaps];
  static unsigned g_GeHeapsNum;
  /// -1 until the first pool decides, then 0 (pooling on) or 1 (off).
  static int g_GeHeapDisabled;
  static GeHeapMutex2 g_GeHeapAllocMutex;
  static bool g_GeHeapAllocMutexInitialized;

 private:
  struct Block {
    Block* prev;
    Block* next;
  };
  static_assert(sizeof(Block) <= kHeaderSize);

  static void decideDisabled();
  void registerHeap();
  void unregisterHeap();
  static void pushFront(Block*& head, Block* b);

  Block* m_used = nullptr;
  Block* m_free = nullptr;
  int m_usedCount = 0;
  int m_freeCount = 0;
  GeHeapMutex m_mutex;
};

/// Returns every cached free block of every registered pool to the memory
/// allocator, in registration order; the pools stay usable. Takes no lock.
void zageHeapCleanup();

/// The pool of implementation class T, created on first use.
template <class T>
class GeHeapWrap {
 public:
  /// Owner of the class's pool.
  class HeapStub {
   public:
    /// The pool, created under g_GeHeapAllocMutex on the first call; later
    /// calls take no lock. An exception from the pool's creation passes on.
    GeHeap* geHeap() {
      static GeHeap* s_heap = nullptr;
      static volatile int s_initialized = 0;
      if (ZaInterlockedExchangeAdd(&s_initialized, 0) != 0) return s_heap;
      GeHeap::GeHeapAutoLock2 lock(GeHeap::g_GeHeapAllocMutex);
      if (ZaInterlockedExchangeAdd(&s_initialized, 0) != 0) return s_heap;
      static GeHeap s_pool;
      s_heap = &s_pool;
      ZaInterlockedIncrement(&s_initialized);
      return s_heap;
    }
  };

  /// The pool of T.
  static GeHeap* geHeap() {
    static HeapStub s_stub;
    return s_stub.geHeap();
  }
  /// Gives the memory of a T at `p` back to T's pool.
  static void Free(void* p) { geHeap()->Free(p); }
};

/// Creates a T in a block of T's pool with `args`; when the constructor
/// throws, the block goes back to the pool and the exception passes on.
/// Throws ZaError(eOutOfMemory) when no block can be had. T must declare
/// ZA_GEHEAP_OPERATORS(T) itself: one inherited from a pooled base would
/// return T's block to the base's pool of another block size.
template <class T, class... Args>
T* geHeapNew(Args&&... args) {
  static_assert(std::is_same_v<typename T::ZaGeHeapOwner, T>,
                "a pooled class declares ZA_GEHEAP_OPERATORS of its own");
  GeHeap* heap = GeHeapWrap<T>::geHeap();
  void* mem = heap->Allocate(sizeof(T));
  try {
    return ::new (mem) T(std::forward<Args>(args)...);
  } catch (...) {
    heap->Free(mem);
    throw;
  }
}

/// Declares, inside pooled implementation class T, the operator delete that
/// returns T's blocks to T's pool. Every pooled class, also one derived from
/// another pooled class, declares it for itself; a class derived from a
/// pooled one that is not pooled declares ZA_HEAP_OPERATORS() instead.
#define ZA_GEHEAP_OPERATORS(T) \
  using ZaGeHeapOwner = T;     \
  static void operator delete(void* p) { GeHeapWrap<T>::Free(p); }
