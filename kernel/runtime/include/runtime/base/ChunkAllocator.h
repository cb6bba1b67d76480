// Pooled allocators for very many small blocks: a chunk heap, a size-class
// heap, their multi-threaded front with per-thread heaps, and the fixed
// groups in which users create them.
//
// Every block carries an 8-byte header holding the address of its chunk or
// page, so a block can be released on any thread. Memory comes from
// zarxAlloc; when it runs out the heaps throw ZaError(eOutOfMemory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaMutex.h"

/// A pooled allocator.
class IAllocator {
 public:
  /// A block of `size` bytes; throws ZaError(eOutOfMemory), or
  /// ZaError(eInvalidInput) for a negative size.
  virtual void* alloc(int size) = 0;
  /// Gives a block back; null does nothing.
  virtual void release(void* block) = 0;
  virtual ~IAllocator() = default;
};

/// An allocator in the process-wide registry (newest first), through which
/// per-thread heaps are added and removed for every allocator at once.
class IAllocatorImp : public IAllocator {
 public:
  /// Gives each listed thread a heap of its own; nothing by default.
  virtual void initLocalHeaps(unsigned int /*nThreads*/, const unsigned int* /*aThreads*/) {}
  /// Takes the listed threads' heaps back (keeping their memory); nothing by default.
  virtual void uninitLocalHeaps(unsigned int /*nThreads*/, const unsigned int* /*aThreads*/) {}

  static IAllocatorImp* s_instances;

 protected:
  IAllocatorImp();
  ~IAllocatorImp() override;

 private:
  friend void addLocalHeaps(unsigned int, const unsigned int*);
  friend void releaseLocalHeaps(unsigned int, const unsigned int*);
  IAllocatorImp* m_pNextInstance = nullptr;
};

/// Calls initLocalHeaps on every registered allocator, newest first.
void addLocalHeaps(unsigned int nThreads, const unsigned int* aThreads);
/// Calls uninitLocalHeaps on every registered allocator, newest first.
void releaseLocalHeaps(unsigned int nThreads, const unsigned int* aThreads);

/// A heap that carves blocks out of large chunks, newest chunk first, and
/// frees a chunk as soon as every block taken from it is released.
class ChunkAllocator {
 public:
  static constexpr std::size_t kChunkSize = 102344;

  /// The record in front of a chunk's data.
  struct Chunk {
    ChunkAllocator* owner;
    Chunk* next;  // older
    Chunk* prev;  // newer
    char* cursor;  // header slot of the next block; null when exhausted
    std::uint64_t freeBytes;  // payload bytes available for the next block
    std::int32_t dataSize;
    std::int32_t handedOut;
    std::int32_t released;
  };

  ChunkAllocator() = default;
  ~ChunkAllocator() { freeAll(); }
  ChunkAllocator(const ChunkAllocator&) = delete;
  ChunkAllocator& operator=(const ChunkAllocator&) = delete;

  /// A block of `size` bytes rounded up to 8; throws ZaError(eOutOfMemory).
  void* alloc(std::size_t size);
  /// Gives a block of this heap back; the chunk goes when it is unused.
  void release(void* block);
  /// The heap a block was taken from.
  static ChunkAllocator* heapOf(void* block);
  /// Frees every chunk.
  void freeAll();
  /// True when no block of this heap is in use.
  bool isUnused() const { return m_pCurrent == nullptr; }
  const Chunk* currentChunk() const { return m_pCurrent; }

  unsigned int m_threadId = 0;
  ZaMutexPtr m_mutex;

 private:
  Chunk* newChunk(std::size_t dataSize);
  void* take(Chunk* c, std::size_t n);

  Chunk* m_pCurrent = nullptr;
  std::uint64_t m_chunkSize = kChunkSize;
};

/// A size-class heap: per requested size, pages of equal blocks with a free
/// list. The first page with free blocks is kept even when it is unused.
class EnhAllocator {
 public:
  static constexpr std::uint32_t kPageDataSize = 0x19000;

  struct ChunkList;
  /// The record in front of a page's data.
  struct Page {
    std::uint32_t blockSize;
    std::uint32_t capacity;
    ChunkList* owner;
    std::uint32_t freeCount;
    char* nextFree;  // header of the next free block; null when full
    Page* next;
    Page* prev;
  };
  struct ChunkList {
    Page* freePages = nullptr;
    Page* fullPages = nullptr;
    EnhAllocator* owner = nullptr;
  };

  EnhAllocator() = default;
  ~EnhAllocator() { freeAll(); }
  EnhAllocator(const EnhAllocator&) = delete;
  EnhAllocator& operator=(const EnhAllocator&) = delete;

  /// A block for exactly `size` requested bytes; throws ZaError(eOutOfMemory).
  void* alloc(std::size_t size);
  /// Gives a block of this heap back.
  void release(void* block);
  static EnhAllocator* heapOf(void* block);
  /// Frees every page of every list.
  void freeAll();
  /// True when no block of this heap is in use.
  bool isUnused() const;
  /// The list of one requested size, or null when none was made.
  const ChunkList* list(std::size_t size) const;

  unsigned int m_threadId = 0;
  ZaMutexPtr m_mutex;

 private:
  static Page* newPage(ChunkList& list, std::size_t size);
  static void takeNext(Page* p, char* block);
  static void unlink(Page*& head, Page* p);
  static void pushFront(Page*& head, Page* p);

  std::map<std::size_t, ChunkList> m_lists;
};

/// The multi-threaded front over one heap type: element 0 of its heap array
/// is the default heap; registered threads get heaps of their own.
template <class Heap>
class TMtAllocator : public IAllocatorImp {
 public:
  TMtAllocator() : m_pDefaultHeap(new Heap) { m_heaps.append(m_pDefaultHeap); }
  ~TMtAllocator() override;
  void* alloc(int size) override;
  void release(void* block) override;
  void initLocalHeaps(unsigned int nThreads, const unsigned int* aThreads) override;
  void uninitLocalHeaps(unsigned int nThreads, const unsigned int* aThreads) override;

  /// The heaps, default heap first.
  const ZaArray<Heap*, ZaMemoryAllocator<Heap*>>& heaps() const { return m_heaps; }

 private:
  Heap* heapOfThread(unsigned int threadId);
  void assign(Heap* h, unsigned int threadId);
  void trimFreeHeaps(unsigned int from);

  ZaArray<Heap*, ZaMemoryAllocator<Heap*>> m_heaps;
  std::map<unsigned int, Heap*> m_threadMap;
  Heap* m_pDefaultHeap;
  ZaMutex m_mutex;
  ZaVolatile m_bLocalHeaps;
};

/// The chunk-heap allocator.
class MtAllocator : public TMtAllocator<ChunkAllocator> {};
/// The size-class allocator.
class MtEnhAllocator : public TMtAllocator<EnhAllocator> {};

/// A fixed group of allocators: allocator i is an MtEnhAllocator when bit i
/// of the kind mask is set, else an MtAllocator.
class AllocatorArray : public ZaNonCopyable {
 public:
  AllocatorArray(unsigned int count, unsigned int kindMask);
  ~AllocatorArray();
  unsigned int count() const { return m_count; }
  /// Allocator `i`; throws ZaError_InvalidIndex past the end.
  IAllocator* operator[](unsigned int i) const;

 private:
  IAllocator** m_pAllocators;
  unsigned int m_count;
};
