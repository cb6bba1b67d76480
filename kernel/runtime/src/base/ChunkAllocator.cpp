// The chunk heap, the allocator registry, the multi-threaded front and the
// allocator groups.
#include "runtime/base/ChunkAllocator.h"

#include <memory>

#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"

namespace {

constexpr std::size_t kHeader = 8;  // every block starts with its chunk or page address

std::size_t round8(std::size_t n) { return (n + 7) & ~std::size_t(7); }

std::size_t checkedSize(int size) {
  if (size < 0) throw ZaError(eInvalidInput);
  return std::size_t(size);
}

// The chunk a block belongs to, from the header in front of its payload.
ChunkAllocator::Chunk*& chunkSlot(char* header) { return *reinterpret_cast<ChunkAllocator::Chunk**>(header); }

}  // namespace

// ---- Chunk heap

ChunkAllocator::Chunk* ChunkAllocator::newChunk(std::size_t dataSize) {
  auto* c = static_cast<Chunk*>(zarxAlloc(sizeof(Chunk) + dataSize));
  if (c == nullptr) throw ZaError(eOutOfMemory);
  char* data = reinterpret_cast<char*>(c + 1);
  *c = Chunk{this, m_pCurrent, nullptr, data, dataSize - kHeader, std::int32_t(dataSize), 1, 0};
  chunkSlot(data) = c;
  if (m_pCurrent != nullptr) m_pCurrent->prev = c;
  m_pCurrent = c;
  return c;
}

// Hands out the block at the cursor and moves the cursor past it.
void* ChunkAllocator::take(Chunk* c, std::size_t n) {
  char* header = c->cursor;
  if (n + kHeader < c->freeBytes) {
    c->cursor = header + kHeader + n;
    chunkSlot(c->cursor) = c;
    c->freeBytes -= n + kHeader;
  } else {
    c->cursor = nullptr;
    c->freeBytes = 0;
  }
  return header + kHeader;
}

void* ChunkAllocator::alloc(std::size_t size) {
  const std::size_t n = round8(size);
  if (m_chunkSize < n) return take(newChunk(n + kHeader), n);
  Chunk* c = m_pCurrent;
  if (c != nullptr && c->cursor != nullptr && c->freeBytes >= n) {
    ++c->handedOut;
    return take(c, n);
  }
  const std::size_t wanted = n + kHeader > m_chunkSize ? n + kHeader : m_chunkSize;
  return take(newChunk(round8(wanted)), n);
}

ChunkAllocator* ChunkAllocator::heapOf(void* block) {
  return chunkSlot(static_cast<char*>(block) - kHeader)->owner;
}

void ChunkAllocator::release(void* block) {
  Chunk* c = chunkSlot(static_cast<char*>(block) - kHeader);
  if (++c->released != c->handedOut) return;
  if (c->prev != nullptr) c->prev->next = c->next;
  if (c->next != nullptr) c->next->prev = c->prev;
  if (c == m_pCurrent) m_pCurrent = c->next;
  zarxFree(c);
}

void ChunkAllocator::freeAll() {
  while (m_pCurrent != nullptr) {
    Chunk* c = m_pCurrent;
    m_pCurrent = c->next;
    zarxFree(c);
  }
}

// ---- Registry

IAllocatorImp* IAllocatorImp::s_instances = nullptr;

IAllocatorImp::IAllocatorImp() : m_pNextInstance(s_instances) { s_instances = this; }

IAllocatorImp::~IAllocatorImp() {
  for (IAllocatorImp** link = &s_instances; *link != nullptr; link = &(*link)->m_pNextInstance) {
    if (*link == this) {
      *link = m_pNextInstance;
      return;
    }
  }
}

void addLocalHeaps(unsigned int nThreads, const unsigned int* aThreads) {
  for (IAllocatorImp* a = IAllocatorImp::s_instances; a != nullptr; a = a->m_pNextInstance) {
    a->initLocalHeaps(nThreads, aThreads);
  }
}

void releaseLocalHeaps(unsigned int nThreads, const unsigned int* aThreads) {
  for (IAllocatorImp* a = IAllocatorImp::s_instances; a != nullptr; a = a->m_pNextInstance) {
    a->uninitLocalHeaps(nThreads, aThreads);
  }
}

// ---- Multi-threaded front

namespace {

// The mutex to take for a heap that threads share: none while one thread is counted.
pthread_mutex_t* heapLock(ZaMutexPtr& m) { return zaThreadsCounter() ? m.get() : nullptr; }

}  // namespace

template <class Heap>
TMtAllocator<Heap>::~TMtAllocator() {
  for (Heap* h : m_heaps) {
    {
      ZaMutexPtrAutoLock lock(heapLock(h->m_mutex));
      h->freeAll();
    }
    delete h;
  }
  m_heaps.setPhysicalLength(0);
}

template <class Heap>
Heap* TMtAllocator<Heap>::heapOfThread(unsigned int threadId) {
  ZaMutexAutoLock lock(m_mutex);
  auto it = m_threadMap.find(threadId);
  return it == m_threadMap.end() ? nullptr : it->second;
}

template <class Heap>
void* TMtAllocator<Heap>::alloc(int size) {
  const std::size_t n = checkedSize(size);
  if (m_bLocalHeaps != 0) {
    if (Heap* own = heapOfThread(static_cast<unsigned int>(zaGetCurrentThreadId()))) {
      ZaMutexPtrAutoLock lock(own->m_mutex.get());
      return own->alloc(n);
    }
  }
  ZaMutexPtrAutoLock lock(heapLock(m_pDefaultHeap->m_mutex));
  return m_pDefaultHeap->alloc(n);
}

template <class Heap>
void TMtAllocator<Heap>::release(void* block) {
  if (block == nullptr) return;
  Heap* h = Heap::heapOf(block);
  ZaMutexPtrAutoLock lock(heapLock(h->m_mutex));
  h->release(block);
}

template <class Heap>
void TMtAllocator<Heap>::assign(Heap* h, unsigned int threadId) {
  h->m_threadId = threadId;
  m_threadMap[threadId] = h;
  m_bLocalHeaps = 1;
}

template <class Heap>
void TMtAllocator<Heap>::initLocalHeaps(unsigned int nThreads, const unsigned int* aThreads) {
  ZaMutexAutoLock lock(m_mutex);
  unsigned int placed = 0;
  unsigned int i = 0;
  for (; i < m_heaps.length() && placed < nThreads; ++i) {
    if (m_heaps[i]->m_threadId == 0) assign(m_heaps[i], aThreads[placed++]);
  }
  const unsigned int scanEnd = i;
  for (; placed < nThreads; ++placed) {
    std::unique_ptr<Heap> h(new Heap);
    m_heaps.append(h.get());
    assign(h.release(), aThreads[placed]);
  }
  trimFreeHeaps(scanEnd);
}

// Destroys the free heaps past the scan; a heap that still has blocks in use
// stays for reuse, so that those blocks remain valid.
template <class Heap>
void TMtAllocator<Heap>::trimFreeHeaps(unsigned int from) {
  for (unsigned int k = m_heaps.length(); k-- > from;) {
    Heap* h = m_heaps[k];
    if (h->m_threadId != 0 || !h->isUnused() || h == m_pDefaultHeap) continue;
    delete h;
    m_heaps.removeAt(k);
  }
}

template <class Heap>
void TMtAllocator<Heap>::uninitLocalHeaps(unsigned int nThreads, const unsigned int* aThreads) {
  for (unsigned int i = 0; i < nThreads; ++i) {
    ZaMutexAutoLock lock(m_mutex);
    auto it = m_threadMap.find(aThreads[i]);
    if (it == m_threadMap.end()) continue;
    it->second->m_threadId = 0;
    m_threadMap.erase(it);
    if (m_threadMap.empty()) m_bLocalHeaps = 0;
  }
}

template class TMtAllocator<ChunkAllocator>;
template class TMtAllocator<EnhAllocator>;

// ---- Groups

AllocatorArray::AllocatorArray(unsigned int count, unsigned int kindMask)
    : m_pAllocators(new IAllocator*[count]()), m_count(count) {
  for (unsigned int i = 0; i < count; ++i) {
    const bool enh = i < 32 && (kindMask >> i & 1u) != 0;
    m_pAllocators[i] = enh ? static_cast<IAllocator*>(new MtEnhAllocator) : new MtAllocator;
  }
}

AllocatorArray::~AllocatorArray() {
  for (unsigned int i = m_count; i-- > 0;) delete m_pAllocators[i];
  delete[] m_pAllocators;
}

IAllocator* AllocatorArray::operator[](unsigned int i) const {
  if (i >= m_count) throw ZaError_InvalidIndex();
  return m_pAllocators[i];
}
