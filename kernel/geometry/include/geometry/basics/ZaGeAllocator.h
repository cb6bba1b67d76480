// Allocators of temporary geometry arrays: the interface through which
// geometry algorithms take their scratch memory, the heap allocator, an
// allocator of blocks that a ZaArray can adopt, and a stack allocator
// (an arena of chunks with markers).
#pragma once

#include <cstddef>

#include "geometry/basics/ZaGeArrayView.h"

class ZaGeKnotVector;

/// Source of raw memory blocks for geometry arrays. `alloc1` throws
/// ZaError(eOutOfMemory) when no memory is had; `free1` accepts null.
class ZaGeAllocator {
 public:
  virtual ~ZaGeAllocator() = default;
  virtual void* alloc1(std::size_t bytes) = 0;
  virtual void free1(void* block) = 0;
  /// Releases every block at once where the allocator can.
  virtual void freeAll() = 0;
  /// alloc1, then the block zeroed.
  void* zeroAlloc(std::size_t bytes);

  /// The process-wide allocator over the runtime heap.
  static ZaGeAllocator& g_defaultAlloc();
  /// The process-wide allocator of blocks in the ZaArray buffer layout.
  static ZaGeAllocator& g_arrayBufferAlloc();
};

/// Allocation from the runtime heap (zarxAlloc / zarxFree). freeAll throws
/// ZaError(eNotApplicable) "MallocAllocator does not support freeAll!".
class ZaGeMallocAllocator : public ZaGeAllocator {
 public:
  void* alloc1(std::size_t bytes) override;
  void free1(void* block) override;
  void freeAll() override;
};

/// Blocks with the 16-byte header of a ZaArray buffer in front (reference
/// count 1, growth -50, allocated size, length 0), so that an array can
/// adopt them without copying. freeAll throws ZaError(eNotApplicable).
class ZaGeArrayBufferAllocator : public ZaGeAllocator {
 public:
  void* alloc1(std::size_t bytes) override;
  void free1(void* block) override;
  void freeAll() override;
};

/// An arena of chunks: allocation moves a top pointer, memory comes back
/// only through markers, freeAll or destruction (free1 does nothing).
/// Requests too big for a chunk get blocks of their own. Chunks supplied by
/// the caller (addPreallocatedChunk) are used first and never freed.
class ZaGeStackAllocator : public ZaGeAllocator {
 public:
  struct ChunkHeader {
    int size = -1;
    bool owned = true;
    ChunkHeader* next = nullptr;
    ChunkHeader* prev = nullptr;
  };
  struct BigHeader {
    BigHeader* next = nullptr;
    int size = -1;
  };
  struct Marker {
    Marker(char* p, BigHeader* b) : position(p), big(b) {}
    char* position;
    BigHeader* big;
  };

  ZaGeStackAllocator();
  ZaGeStackAllocator(const ZaGeStackAllocator&) = delete;
  ZaGeStackAllocator& operator=(const ZaGeStackAllocator&) = delete;
  ~ZaGeStackAllocator() override;

  void* alloc1(std::size_t bytes) override { return allocAligned(bytes, 16); }
  /// A block aligned to `alignment` (a power of two); ZaError(eOutOfMemory)
  /// when the heap has none.
  void* allocAligned(std::size_t bytes, std::size_t alignment);
  void free1(void*) override {}
  void freeAll() override { freeToMarker(startMarker()); }
  Marker getMarker() { return Marker(m_top, m_bigHead.next); }
  Marker startMarker() { return Marker(nullptr, &m_bigHead); }
  /// Releases the big blocks taken after the marker and moves the top back
  /// to it; chunks stay for reuse.
  void freeToMarker(const Marker& marker);
  void setChunkSize(int size) { m_chunkSize = size; }
  /// The caller's buffer becomes a chunk (never freed by the allocator).
  void addPreallocatedChunk(void* buffer, int size);
  int blockCount() const { return m_blockCount; }
  int byteCount() const { return m_byteCount; }

 private:
  void installChunk(ChunkHeader* chunk);
  void* allocLocal(std::size_t bytes, std::size_t alignment);
  void* allocBig(std::size_t bytes, std::size_t alignment);
  void linkAfterCurrent(ChunkHeader* chunk);

  ChunkHeader m_ring;
  BigHeader m_bigHead;
  ChunkHeader* m_current;
  char* m_begin = nullptr;
  char* m_end = nullptr;
  char* m_top = nullptr;
  int m_chunkSize = 0x4000;
  int m_blockCount = 0;
  int m_byteCount = 0;
};

/// Views of a knot vector's knots without copying; the writable form first
/// gives the knot vector an array of its own.
ZaGeArrayView<const double> constViewOf(const ZaGeKnotVector& knots);
ZaGeArrayView<double> mutableViewOf(ZaGeKnotVector& knots);
