// Tests of the subsetter's linked list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "pdf/truetype/list.h"

namespace zatest_TrueTypeListTest {

using namespace KV_PDF::TrueType;

int g_destroyed = 0;
void countDestroy(void*) { ++g_destroyed; }
void* v(std::uintptr_t i) { return reinterpret_cast<void*>(i); }
std::uintptr_t cur(const list* l) { return reinterpret_cast<std::uintptr_t>(listCurrent(l)); }

list* listOf(std::initializer_list<std::uintptr_t> values) {
  list* l = listNewEmpty();
  for (auto x : values) listAppend(l, v(x));
  return l;
}

// Catches a removal that leaves dangling head/tail/position or skips the destructor.
TEST(TrueTypeList, RemoveOnlyAndTailNodes) {
  g_destroyed = 0;
  list* one = listOf({7});
  listSetElementDtor(one, countDestroy);
  listToFirst(one);
  listRemove(one);
  EXPECT_EQ(listCount(one), 0u);
  EXPECT_EQ(one->head, nullptr);
  EXPECT_EQ(one->current, nullptr);
  EXPECT_EQ(g_destroyed, 1);
  listDispose(one);

  list* abc = listOf({1, 2, 3});
  listSetElementDtor(abc, countDestroy);
  listToLast(abc);
  listRemove(abc);
  EXPECT_EQ(cur(abc), 2u);
  EXPECT_EQ(listCount(abc), 2u);
  EXPECT_EQ(g_destroyed, 2);
  listDispose(abc);
  EXPECT_EQ(g_destroyed, 4);
}

// Catches wrong counts and positions of the moving operations.
TEST(TrueTypeList, MovingAndPositions) {
  list* l = listOf({1, 2, 3, 4});
  EXPECT_EQ(listPosition(l), 4u);  // no current node
  EXPECT_EQ(listToFirst(l), 1);
  EXPECT_EQ(listToFirst(l), 0);
  EXPECT_EQ(cur(l), 1u);
  listNext(l);
  EXPECT_EQ(listSkipForward(l, 5), 2u);
  EXPECT_EQ(listAtLast(l), 1);
  EXPECT_EQ(listNext(l), 0);
  EXPECT_EQ(listSkipBackward(l, 2), 2u);
  EXPECT_EQ(listPosition(l), 1u);
  EXPECT_EQ(listPositionAt(l, 9), 3u);
  listAppend(l, v(2));
  EXPECT_EQ(listFind(l, v(2)), 1);
  EXPECT_EQ(listPosition(l), 1u);
  EXPECT_EQ(listFind(l, v(99)), 0);
  EXPECT_EQ(listPosition(l), 1u);
  listDispose(l);
}

// Catches inserts that break the links at the head or append at the wrong end.
TEST(TrueTypeList, InsertAndArray) {
  list* l = listOf({2, 3});
  listToFirst(l);
  listInsertBefore(l, v(1));
  listInsertAfter(l, v(9));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(l->head->value), 1u);
  EXPECT_EQ(cur(l), 2u);
  void** a = listToArray(l);
  ASSERT_NE(a, nullptr);
  const std::uintptr_t expect[] = {1, 2, 9, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a[i]), expect[i]);
  std::free(a);
  EXPECT_EQ(l->tail->prev->value, v(9));
  listDispose(l);
}

// Catches copies that take over the destructor and then destroy shared values.
TEST(TrueTypeList, CopiesShareValues) {
  g_destroyed = 0;
  list* src = listOf({1, 2, 3});
  listSetElementDtor(src, countDestroy);
  listToFirst(src);
  listNext(src);
  list* copy = listNewCopy(src);
  EXPECT_EQ(copy->eDtor, nullptr);
  EXPECT_EQ(cur(copy), 2u);
  list* both = listNewConcat(src, copy);
  EXPECT_EQ(listCount(both), 6u);
  EXPECT_EQ(cur(both), 1u);
  listDispose(copy);
  listDispose(both);
  EXPECT_EQ(g_destroyed, 0);
  listDispose(src);
  EXPECT_EQ(g_destroyed, 3);
}

}  // namespace zatest_TrueTypeListTest
