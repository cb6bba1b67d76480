// Implementation-object pools and their registry.
#include "geometry/basics/ZaGeHeap.h"

#include <cstdlib>
#include <cwctype>
#include <string>

#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaMemory.h"

// Slots below g_GeHeapsNum hold registered pools without gaps, and the rest are null.
GeHeap* GeHeap::g_GeHeaps[GeHeap::kMaxHeaps] = {};
unsigned GeHeap::g_GeHeapsNum = 0;
// Starts at -1 for undecided; the first pool constructed settles it to 0 or 1. Allocate and Free
// test for nonzero, so only 0 turns pooling on.
int GeHeap::g_GeHeapDisabled = -1;
// Constant initialisation makes this false before any constructor runs, so a pool built earlier
// than the mutex sees the flag unset and skips locking.
constinit bool GeHeap::g_GeHeapAllocMutexInitialized = false;
GeHeap::GeHeapMutex2 GeHeap::g_GeHeapAllocMutex;

GeHeap::GeHeapMutex2::GeHeapMutex2() { g_GeHeapAllocMutexInitialized = true; }
GeHeap::GeHeapMutex2::~GeHeapMutex2() { g_GeHeapAllocMutexInitialized = false; }

void GeHeap::GeHeapMutex2::lock() {
  if (g_GeHeapAllocMutexInitialized) m_mutex.lock();
}

void GeHeap::GeHeapMutex2::unlock() {
  if (g_GeHeapAllocMutexInitialized) m_mutex.unlock();
}

GeHeap::GeHeap() {
  registerHeap();
  if (g_GeHeapDisabled < 0) decideDisabled();
}

GeHeap::~GeHeap() {
  clear();
  unregisterHeap();
}

void GeHeap::decideDisabled() {
  g_GeHeapDisabled = 0;
  const char* value = std::getenv("ZA_GEHEAP_DISABLE");
  if (!value) return;
  std::string lower(value);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true" || lower == "1") g_GeHeapDisabled = 1;
}

void GeHeap::registerHeap() {
  GeHeapAutoLock2 lock(g_GeHeapAllocMutex);
  // When the table is full the pool still works but stays unregistered, so zageHeapCleanup does
  // not reach it.
  if (g_GeHeapsNum < kMaxHeaps) g_GeHeaps[g_GeHeapsNum++] = this;
}

// A destroyed pool must not stay reachable through zageHeapCleanup.
void GeHeap::unregisterHeap() {
  GeHeapAutoLock2 lock(g_GeHeapAllocMutex);
  for (unsigned i = 0; i < g_GeHeapsNum; ++i) {
    if (g_GeHeaps[i] != this) continue;
    // Closing the gap keeps the live entries contiguous, which lets zageHeapCleanup dereference
    // each slot without a null test.
    for (unsigned j = i + 1; j < g_GeHeapsNum; ++j) g_GeHeaps[j - 1] = g_GeHeaps[j];
    g_GeHeaps[--g_GeHeapsNum] = nullptr;
    return;
  }
}

void GeHeap::pushFront(Block*& head, Block* b) {
  b->prev = nullptr;
  b->next = head;
  if (head) head->prev = b;
  head = b;
}

void* GeHeap::Allocate(std::size_t size) {
  if (g_GeHeapDisabled != 0) {
    void* p = zarxAlloc(size);
    if (!p) throw ZaError(eOutOfMemory);
    return p;
  }
  GeHeapAutoLock lock(m_mutex);
  // The head of the free list is reused without a look at its size, so one pool must serve
  // requests of one size.
  Block* b = m_free;
  if (b) {
    m_free = b->next;
    if (m_free) m_free->prev = nullptr;
    --m_freeCount;
  } else {
    b = static_cast<Block*>(zarxAlloc(kHeaderSize + size));
    if (!b) throw ZaError(eOutOfMemory);
  }
  pushFront(m_used, b);
  ++m_usedCount;
  return reinterpret_cast<char*>(b) + kHeaderSize;
}

void GeHeap::Free(void* p) {
  if (g_GeHeapDisabled != 0) {
    zarxFree(p);
    return;
  }
  if (!p) return;
  GeHeapAutoLock lock(m_mutex);
  // The block header sits kHeaderSize bytes before the address handed out, so p must come from
  // Allocate of this same pool.
  Block* b = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeaderSize);
  if (b->prev)
    b->prev->next = b->next;
  else
    m_used = b->next;
  if (b->next) b->next->prev = b->prev;
  pushFront(m_free, b);
  --m_usedCount;
  ++m_freeCount;
}

void GeHeap::clear() {
  // Only the free list is released; blocks on m_used stay valid for their holders.
  while (m_free) {
    Block* b = m_free;
    m_free = b->next;
    zarxFree(b);
  }
  m_freeCount = 0;
}

void zageHeapCleanup() {
  for (unsigned i = 0; i < GeHeap::g_GeHeapsNum; ++i) GeHeap::g_GeHeaps[i]->clear();
}
