#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/base/ChunkAllocator.h"
#include "runtime/base/ThreadsCounter.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ChunkAllocatorTest {

unsigned int selfId() { return static_cast<unsigned int>(zaGetCurrentThreadId()); }

EnhAllocator::Page* pageOf(void* block) {
  return *reinterpret_cast<EnhAllocator::Page**>(static_cast<char*>(block) - 8);
}

// Catches wrong rounding, chunk sizes or free-byte accounting at the chunk
// size boundary and for a block too large for a shared chunk.
TEST(ChunkAllocator, ChunkSizes) {
  ChunkAllocator heap;
  void* small = heap.alloc(16);
  ASSERT_NE(heap.currentChunk(), nullptr);
  EXPECT_EQ(heap.currentChunk()->dataSize, 102344);
  EXPECT_EQ(heap.currentChunk()->freeBytes, 102312u);
  void* next = heap.alloc(13);  // rounded to 16: sits 24 bytes after the first
  EXPECT_EQ(static_cast<char*>(next) - static_cast<char*>(small), 24);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next) % 8, 0u);
  void* exact = heap.alloc(102344);
  EXPECT_EQ(heap.currentChunk()->dataSize, 102352);
  EXPECT_EQ(heap.currentChunk()->cursor, nullptr);
  void* own = heap.alloc(102345);
  EXPECT_EQ(heap.currentChunk()->dataSize, 102360);
  EXPECT_EQ(ChunkAllocator::heapOf(own), &heap);
  for (void* p : {small, next, exact, own}) heap.release(p);
  EXPECT_TRUE(heap.isUnused());
}

// Catches a chunk kept (or freed early) when its blocks are released, also
// when it is the current chunk; use after free shows under the sanitizer.
TEST(ChunkAllocator, ReleasingEveryBlockFreesTheChunk) {
  ChunkAllocator heap;
  void* a = heap.alloc(100);
  void* b = heap.alloc(100);
  heap.release(a);
  EXPECT_FALSE(heap.isUnused());
  std::memset(b, 1, 100);
  heap.release(b);
  EXPECT_EQ(heap.currentChunk(), nullptr);
  void* c = heap.alloc(8);
  EXPECT_EQ(heap.currentChunk()->handedOut, 1);
  heap.release(c);
}

// Catches size classes keyed by the rounded size instead of the request, and
// a wrong block size or page capacity.
TEST(EnhAllocator, ListsPerRequestedSize) {
  EnhAllocator heap;
  void* a = heap.alloc(12);
  void* b = heap.alloc(16);
  ASSERT_NE(heap.list(12), nullptr);
  ASSERT_NE(heap.list(16), nullptr);
  EXPECT_NE(heap.list(12), heap.list(16));
  EXPECT_EQ(pageOf(a)->blockSize, 24u);
  EXPECT_EQ(pageOf(b)->blockSize, 24u);
  EXPECT_EQ(pageOf(a)->capacity, 4266u);
  EXPECT_EQ(pageOf(a)->freeCount, 4265u);
  void* big = heap.alloc(102385);
  EXPECT_EQ(pageOf(big)->blockSize, 102400u);
  EXPECT_EQ(pageOf(big)->capacity, 1u);
  void* half = heap.alloc(51200);
  EXPECT_EQ(pageOf(half)->capacity, 1u);
  void* none = heap.alloc(0);  // still room for the free-list link
  EXPECT_EQ(pageOf(none)->blockSize, 16u);
  for (void* p : {a, b, big, half, none}) heap.release(p);
  EXPECT_TRUE(heap.isUnused());
}

// Catches a free list that hands a block out twice or loses one.
TEST(EnhAllocator, FreeListReusesBlocks) {
  EnhAllocator heap;
  std::vector<void*> blocks;
  for (int i = 0; i < 5; ++i) blocks.push_back(heap.alloc(32));
  heap.release(blocks[1]);
  heap.release(blocks[3]);
  EXPECT_EQ(heap.alloc(32), blocks[3]);
  EXPECT_EQ(heap.alloc(32), blocks[1]);
  void* fresh = heap.alloc(32);
  EXPECT_EQ(static_cast<char*>(fresh) - static_cast<char*>(blocks[4]), 40);
  EXPECT_EQ(pageOf(fresh)->freeCount, pageOf(fresh)->capacity - 6);
}

// Catches the page-keeping rules: the head page with free blocks stays when
// unused, any other unused page goes, and a one-block page is kept only
// while its list has no other page with free blocks.
TEST(EnhAllocator, WhichUnusedPagesAreKept) {
  EnhAllocator heap;
  void* a = heap.alloc(40000);  // capacity 2
  void* b = heap.alloc(40000);
  void* c = heap.alloc(40000);  // second page
  EnhAllocator::Page* first = pageOf(a);
  const EnhAllocator::ChunkList* list = heap.list(40000);
  EXPECT_EQ(list->fullPages, first);
  heap.release(a);  // first page back at the head of the free pages
  EXPECT_EQ(list->freePages, first);
  heap.release(c);  // second page unused and not the head: freed
  EXPECT_EQ(first->next, nullptr);
  heap.release(b);  // head page unused: kept
  EXPECT_EQ(list->freePages, first);
  EXPECT_EQ(first->freeCount, 2u);

  void* x = heap.alloc(102385);
  void* y = heap.alloc(102385);
  const EnhAllocator::ChunkList* big = heap.list(102385);
  heap.release(x);  // no other page with free blocks: kept
  EXPECT_EQ(big->freePages, pageOf(x));
  heap.release(y);  // another page has free blocks: freed
  EXPECT_EQ(big->freePages->next, nullptr);
  EXPECT_EQ(big->fullPages, nullptr);
}

// Catches per-thread heaps that are not reused in array order, a trim that
// destroys a heap whose blocks are still in use, and unregistered threads
// that do not fall back to the default heap.
TEST(MtAllocator, LocalHeapsAreReusedAndTrimmed) {
  MtAllocator mt;
  const unsigned int ids[] = {999, selfId()};
  mt.initLocalHeaps(2, ids);
  ASSERT_EQ(mt.heaps().length(), 2u);
  ChunkAllocator* defaultHeap = mt.heaps()[0];
  ChunkAllocator* ownHeap = mt.heaps()[1];
  EXPECT_EQ(defaultHeap->m_threadId, 999u);
  void* mine = mt.alloc(24);
  EXPECT_EQ(ChunkAllocator::heapOf(mine), ownHeap);
  void* theirs = nullptr;
  std::thread t([&] { theirs = mt.alloc(24); });
  t.join();
  EXPECT_EQ(ChunkAllocator::heapOf(theirs), defaultHeap);

  mt.uninitLocalHeaps(2, ids);
  EXPECT_EQ(ownHeap->m_threadId, 0u);
  mt.initLocalHeaps(2, ids);
  EXPECT_EQ(mt.heaps()[1], ownHeap);
  mt.uninitLocalHeaps(2, ids);
  const unsigned int one = 777;
  mt.initLocalHeaps(1, &one);
  ASSERT_EQ(mt.heaps().length(), 2u);  // ownHeap still holds `mine`
  mt.release(mine);
  mt.uninitLocalHeaps(1, &one);
  mt.initLocalHeaps(1, &one);
  EXPECT_EQ(mt.heaps().length(), 1u);  // now unused: trimmed
  mt.release(theirs);
  mt.uninitLocalHeaps(1, &one);
}

// Catches groups built with the wrong kinds, registry walks that miss an
// allocator, and an index past the group that is accepted.
TEST(AllocatorArray, KindsAndRegistry) {
  AllocatorArray group(2, 2);
  EXPECT_NE(dynamic_cast<MtAllocator*>(group[0]), nullptr);
  EXPECT_NE(dynamic_cast<MtEnhAllocator*>(group[1]), nullptr);
  EXPECT_THROW(group[2], ZaError_InvalidIndex);
  EXPECT_EQ(IAllocatorImp::s_instances, dynamic_cast<IAllocatorImp*>(group[1]));
  const unsigned int ids[] = {5, 6};
  addLocalHeaps(2, ids);
  EXPECT_EQ(static_cast<MtAllocator*>(group[0])->heaps().length(), 2u);
  EXPECT_EQ(static_cast<MtEnhAllocator*>(group[1])->heaps().length(), 2u);
  releaseLocalHeaps(2, ids);
  EXPECT_EQ(static_cast<MtEnhAllocator*>(group[1])->heaps()[1]->m_threadId, 0u);
  EXPECT_EQ(thrownCode([&] { group[0]->alloc(-1); }), eInvalidInput);
}

// Catches a default heap used without its lock while several threads are
// counted: concurrent allocation and release must not corrupt the pages.
TEST(MtEnhAllocator, DefaultHeapLocksWhileThreadsRun) {
  MtEnhAllocator mt;
  zaThreadsCounter().incrementCount();
  auto work = [&mt] {
    std::vector<void*> blocks;
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < 500; ++i) blocks.push_back(mt.alloc(24 + i % 3 * 8));
      for (void* p : blocks) mt.release(p);
      blocks.clear();
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  zaThreadsCounter().decrementCount();
  EXPECT_TRUE(mt.heaps()[0]->isUnused());
}

}  // namespace zatest_ChunkAllocatorTest
