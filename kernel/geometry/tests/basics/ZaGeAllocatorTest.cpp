#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/basics/ZaGeKnotVector.h"

namespace zatest_ZaGeAllocatorTest {

// Catches misaligned blocks, a caller's chunk not used first, markers that
// do not give memory back and big blocks that leak.
TEST(StackAllocator, ChunksMarkersAndBigBlocks) {
  alignas(16) static char buffer[16384];
  ZaGeStackAllocator a;
  a.addPreallocatedChunk(buffer, sizeof(buffer));
  char* first = static_cast<char*>(a.alloc1(100));
  EXPECT_TRUE(first >= buffer && first < buffer + sizeof(buffer));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.allocAligned(3, 64)) % 64, 0u);
  EXPECT_EQ(a.blockCount(), 0);
  const ZaGeStackAllocator::Marker m = a.getMarker();
  void* x = a.alloc1(200);
  a.alloc1(100000);  // too big for a chunk
  EXPECT_EQ(a.blockCount(), 1);
  for (int i = 0; i < 10; ++i) a.alloc1(4000);  // spills into an owned chunk
  EXPECT_EQ(a.blockCount(), 3);
  a.freeToMarker(m);
  EXPECT_EQ(a.blockCount(), 2);
  EXPECT_EQ(a.alloc1(200), x);
  a.freeAll();
  EXPECT_EQ(a.alloc1(100), first);
}

// Catches allocators that ignore freeAll refusal or lay out array blocks
// wrongly.
TEST(StackAllocator, HeapAllocatorsAndKnotViews) {
  EXPECT_THROW(ZaGeAllocator::g_defaultAlloc().freeAll(), ZaError);
  auto& ab = ZaGeAllocator::g_arrayBufferAlloc();
  auto* block = static_cast<std::int32_t*>(ab.alloc1(40));
  EXPECT_EQ(block[-4], 1);
  EXPECT_EQ(block[-3], -50);
  EXPECT_EQ(block[-2], 40);
  EXPECT_EQ(block[-1], 0);
  ab.free1(block);
  auto* z = static_cast<unsigned char*>(ZaGeAllocator::g_defaultAlloc().zeroAlloc(32));
  EXPECT_EQ(std::set<unsigned char>(z, z + 32), std::set<unsigned char>{0});
  ZaGeAllocator::g_defaultAlloc().free1(z);
  const double k[] = {0, 0, 1, 1};
  ZaGeKnotVector kv(4, k);
  ZaGeKnotVector shared = kv;
  mutableViewOf(kv)[1] = 0.5;
  EXPECT_EQ(constViewOf(kv)[1], 0.5);
  EXPECT_EQ(shared[1], 0.0);
}

}  // namespace zatest_ZaGeAllocatorTest
