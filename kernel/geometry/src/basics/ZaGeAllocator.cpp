// The allocators of temporary geometry arrays.
#include "geometry/basics/ZaGeAllocator.h"

#include <cstdint>
#include <cstring>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "runtime/base/ZaMemory.h"

namespace za_ge_alloc_detail {

void* heapOrThrow(std::size_t bytes) {
  void* p = zarxAlloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) throw ZaError(eOutOfMemory);
  return p;
}

char* alignUp(char* p, std::size_t alignment) {
  const auto v = reinterpret_cast<std::uintptr_t>(p);
  return reinterpret_cast<char*>((v + alignment - 1) & ~(std::uintptr_t(alignment) - 1));
}

// The header a ZaArray buffer carries in front of its elements.
struct ArrayBufferHeader {
  std::int32_t refCount;
  std::int32_t growth;
  std::int32_t allocated;
  std::int32_t length;
};
static_assert(sizeof(ArrayBufferHeader) == 16);

}  // namespace za_ge_alloc_detail

using namespace za_ge_alloc_detail;

void* ZaGeAllocator::zeroAlloc(std::size_t bytes) {
  void* p = alloc1(bytes);
  std::memset(p, 0, bytes);
  return p;
}

void* ZaGeMallocAllocator::alloc1(std::size_t bytes) { return heapOrThrow(bytes); }

void ZaGeMallocAllocator::free1(void* block) {
  if (block != nullptr) zarxFree(block);
}

void ZaGeMallocAllocator::freeAll() {
  throw ZaErrorByCodeAndMessage(eNotApplicable, "MallocAllocator does not support freeAll!");
}

void* ZaGeArrayBufferAllocator::alloc1(std::size_t bytes) {
  auto* h = static_cast<ArrayBufferHeader*>(heapOrThrow(bytes + sizeof(ArrayBufferHeader)));
  *h = ArrayBufferHeader{1, -50, std::int32_t(bytes), 0};
  return h + 1;
}

void ZaGeArrayBufferAllocator::free1(void* block) {
  if (block != nullptr) zarxFree(static_cast<ArrayBufferHeader*>(block) - 1);
}

void ZaGeArrayBufferAllocator::freeAll() {
  throw ZaErrorByCodeAndMessage(eNotApplicable, "ArrayBufferAllocator does not support freeAll!");
}

ZaGeAllocator& ZaGeAllocator::g_defaultAlloc() {
  static ZaGeMallocAllocator instance;
  return instance;
}

ZaGeAllocator& ZaGeAllocator::g_arrayBufferAlloc() {
  static ZaGeArrayBufferAllocator instance;
  return instance;
}

// ---- stack allocator ------------------------------------------------------------------

ZaGeStackAllocator::ZaGeStackAllocator() : m_current(&m_ring) {
  m_ring.next = m_ring.prev = &m_ring;
  m_bigHead.next = &m_bigHead;
}

ZaGeStackAllocator::~ZaGeStackAllocator() {
  freeToMarker(startMarker());
  for (ChunkHeader* c = m_ring.next; c != &m_ring;) {
    ChunkHeader* next = c->next;
    if (c->owned) zarxFree(c);
    c = next;
  }
}

void ZaGeStackAllocator::installChunk(ChunkHeader* chunk) {
  m_current = chunk;
  if (chunk == &m_ring) {
    m_begin = m_end = m_top = nullptr;
    return;
  }
  m_begin = reinterpret_cast<char*>(chunk) + sizeof(ChunkHeader);
  m_end = reinterpret_cast<char*>(chunk) + chunk->size;
  m_top = m_begin;
}

void* ZaGeStackAllocator::allocLocal(std::size_t bytes, std::size_t alignment) {
  if (!m_top) return nullptr;
  char* at = alignUp(m_top, alignment);
  if (at > m_end || std::size_t(m_end - at) < bytes) return nullptr;
  m_top = at + bytes;
  return at;
}

void* ZaGeStackAllocator::allocBig(std::size_t bytes, std::size_t alignment) {
  const std::size_t total = bytes + alignment + sizeof(BigHeader);
  auto* b = static_cast<BigHeader*>(heapOrThrow(total));
  b->next = m_bigHead.next;
  b->size = int(total);
  m_bigHead.next = b;
  ++m_blockCount;
  m_byteCount += int(total);
  return alignUp(reinterpret_cast<char*>(b) + sizeof(BigHeader), alignment);
}

void ZaGeStackAllocator::linkAfterCurrent(ChunkHeader* chunk) {
  chunk->prev = m_current;
  chunk->next = m_current->next;
  m_current->next->prev = chunk;
  m_current->next = chunk;
}

void* ZaGeStackAllocator::allocAligned(std::size_t bytes, std::size_t alignment) {
  if (void* p = allocLocal(bytes, alignment)) return p;
  if (std::size_t(m_chunkSize) < bytes + alignment + sizeof(ChunkHeader)) return allocBig(bytes, alignment);
  for (;;) {
    if (m_current->next == &m_ring) {
      auto* chunk = static_cast<ChunkHeader*>(heapOrThrow(std::size_t(m_chunkSize)));
      *chunk = ChunkHeader{m_chunkSize, true, nullptr, nullptr};
      linkAfterCurrent(chunk);
      ++m_blockCount;
      m_byteCount += m_chunkSize;
    }
    installChunk(m_current->next);
    if (void* p = allocLocal(bytes, alignment)) return p;
  }
}

void ZaGeStackAllocator::freeToMarker(const Marker& marker) {
  while (m_bigHead.next != &m_bigHead && m_bigHead.next != marker.big) {
    BigHeader* b = m_bigHead.next;
    m_bigHead.next = b->next;
    --m_blockCount;
    m_byteCount -= b->size;
    zarxFree(b);
  }
  while (m_current != &m_ring && !(marker.position && marker.position >= m_begin && marker.position <= m_end)) {
    installChunk(m_current->prev);
    if (m_current != &m_ring) m_top = m_end;
  }
  if (m_current != &m_ring) m_top = marker.position;
}

void ZaGeStackAllocator::addPreallocatedChunk(void* buffer, int size) {
  auto* chunk = static_cast<ChunkHeader*>(buffer);
  *chunk = ChunkHeader{size, false, nullptr, nullptr};
  linkAfterCurrent(chunk);
  // The new chunk lies after the current one and is taken when the
  // current one is full.
}

// ---- knot views -------------------------------------------------------------------------

ZaGeArrayView<const double> constViewOf(const ZaGeKnotVector& knots) {
  return ZaGeArrayView<const double>(knots.getPtr(), unsigned(knots.length()));
}

ZaGeArrayView<double> mutableViewOf(ZaGeKnotVector& knots) {
  return ZaGeArrayView<double>(knots.asArrayPtr(), unsigned(knots.length()));
}
