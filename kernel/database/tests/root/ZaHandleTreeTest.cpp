#include "database/root/ZaHandleTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaHandleTreeTest {

// Counts the stubs it makes and frees.
class CountingFactory : public ZaDbStubFactory {
 public:
  ZaDbStub* createStub(ZaRxObject* database, const ZaDbHandle& handle) override {
    ++created;
    return new ZaDbStub(database, handle);
  }
  void freeStub(ZaDbStub* stub) override {
    ++freed;
    delete stub;
  }
  int created = 0;
  int freed = 0;
};

class Plain : public ZaRxObject {};

struct TreeFixture {
  CountingFactory* factory = new CountingFactory;
  ZaSharedPtr<ZaDbStubFactory> shared{factory};
  ZaHandleTree tree{shared};
};

std::vector<std::uint64_t> iterationOrder(const ZaHandleTree& tree) {
  std::vector<std::uint64_t> out;
  for (ZaHandleTreeIterator it(tree); !it.done(); it.step())
    out.push_back(std::uint64_t(it.getCurrentObjectId()->handle()));
  return out;
}

// Catches an empty tree that reports nodes or an iterator that is not done.
TEST(ZaHandleTree, EmptyTree) {
  TreeFixture f;
  EXPECT_EQ(f.tree.size(), 0);
  EXPECT_EQ(f.tree.getNumberOfNodes(), 0);
  EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), 1u);
  EXPECT_EQ(f.tree.getObjectId(ZaDbHandle(1u)), nullptr);
  ZaHandleTreeIterator it(f.tree);
  EXPECT_TRUE(it.done());
  EXPECT_EQ(it.getCurrentObjectId(), nullptr);
  it.step();
  EXPECT_TRUE(it.done());
}

// Catches a wrong split point: 23 ascending handles give root 12 over 1-11 and 13-23.
TEST(ZaHandleTree, SplitAtTwentyThird) {
  TreeFixture f;
  for (unsigned h = 1; h <= 22; ++h) f.tree.addObject(nullptr, ZaDbHandle(h));
  EXPECT_EQ(f.tree.getNumberOfNodes(), 1);
  f.tree.addObject(nullptr, ZaDbHandle(23u));
  EXPECT_EQ(f.tree.getNumberOfNodes(), 3);
  std::vector<std::uint64_t> expected(23);
  std::iota(expected.begin(), expected.end(), 1u);
  EXPECT_EQ(iterationOrder(f.tree), expected);
}

// Catches a wrong median or wrong halves when the B-tree root splits.
TEST(ZaStubBTree, RootSplitLayout) {
  std::vector<ZaDbStub*> stubs;
  ZaStubBTree::Node* root = nullptr;
  for (unsigned h = 1; h <= 23; ++h) {
    stubs.push_back(new ZaDbStub(nullptr, ZaDbHandle(h)));
    ASSERT_TRUE(ZaStubBTree::insert(stubs.back(), root));
  }
  ASSERT_EQ(root->count, 1);
  EXPECT_EQ(std::uint64_t(root->keys[0]->handle()), 12u);
  ASSERT_EQ(root->children[0]->count, 11);
  ASSERT_EQ(root->children[1]->count, 11);
  EXPECT_EQ(std::uint64_t(root->children[0]->keys[10]->handle()), 11u);
  EXPECT_EQ(std::uint64_t(root->children[1]->keys[0]->handle()), 13u);
  EXPECT_EQ(std::uint64_t(root->children[1]->keys[10]->handle()), 23u);
  EXPECT_FALSE(ZaStubBTree::insert(stubs[4], root));
  CountingFactory factory;
  ZaStubBTree::freeNode(root, factory);
  EXPECT_EQ(factory.freed, 23);
}

// Catches lost or misplaced stubs, wrong counts and broken iteration under
// many insertions in random, ascending and descending orders.
TEST(ZaHandleTree, MatchesStdMapInAnyOrder) {
  std::mt19937_64 rng(12345);
  for (int order = 0; order < 3; ++order) {
    std::vector<std::uint64_t> handles;
    for (int i = 0; i < 20000; ++i) handles.push_back(rng() >> (i % 3 == 0 ? 0 : 40));
    std::sort(handles.begin(), handles.end());
    handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
    if (order == 1) std::reverse(handles.begin(), handles.end());
    if (order == 2) std::shuffle(handles.begin(), handles.end(), rng);
    TreeFixture f;
    std::map<std::uint64_t, ZaDbStub*> model;
    for (std::uint64_t h : handles) model[h] = f.tree.addObject(nullptr, ZaDbHandle(h));
    ASSERT_EQ(f.tree.size(), int(model.size()));
    for (const auto& [h, stub] : model) ASSERT_EQ(f.tree.getObjectId(ZaDbHandle(h)), stub);
    for (int i = 0; i < 1000; ++i) {
      const std::uint64_t probe = rng() >> 40;
      auto found = model.find(probe);
      ASSERT_EQ(f.tree.getObjectId(ZaDbHandle(probe)), found == model.end() ? nullptr : found->second);
    }
    std::vector<std::uint64_t> sorted;
    for (const auto& entry : model) sorted.push_back(entry.first);
    EXPECT_EQ(iterationOrder(f.tree), sorted);
    EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), sorted.back() + 1);
  }
}

// Catches signed comparison of handles at and above 2^63.
TEST(ZaHandleTree, HighHandlesSortUnsigned) {
  TreeFixture f;
  f.tree.addObject(nullptr, ZaDbHandle(0x8000000000000001ull));
  f.tree.addObject(nullptr, ZaDbHandle(5u));
  f.tree.addObject(nullptr, ZaDbHandle(0x7FFFFFFFFFFFFFFFull));
  EXPECT_EQ(iterationOrder(f.tree),
            (std::vector<std::uint64_t>{5u, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000001ull}));
}

// Catches the next free handle wrapping to 0 after the last handle, where
// new objects would take handles below the ones in use.
TEST(ZaHandleTree, LastHandleLeavesNoFreeOneAbove) {
  TreeFixture f;
  f.tree.addObject(nullptr, ZaDbHandle(0x40u));
  f.tree.addObject(nullptr, ZaDbHandle(0xFFFFFFFFFFFFFFFFull));
  EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_ZA_ERROR(f.tree.addObject(nullptr, f.tree.getNextAvailableHandle()), eDuplicateHandle);
}

// Catches the next free handle moving backwards or a duplicate changing the tree.
TEST(ZaHandleTree, NextHandleAndDuplicates) {
  TreeFixture f;
  f.tree.addObject(nullptr, ZaDbHandle(0u));
  EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), 1u);
  f.tree.addObject(nullptr, ZaDbHandle(0x2Fu));
  EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), 0x30u);
  f.tree.addObject(nullptr, ZaDbHandle(0x10u));
  EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), 0x30u);
  EXPECT_ZA_ERROR(f.tree.addObject(nullptr, ZaDbHandle(0x2Fu)), eDuplicateHandle);
  try {
    f.tree.addObject(nullptr, ZaDbHandle(0x2Fu));
  } catch (const ZaError& e) {
    EXPECT_EQ(std::wstring(e.description().c_str()), L"Handle already exists");
  }
  EXPECT_EQ(f.tree.size(), 3);
  EXPECT_EQ(std::uint64_t(f.tree.getNextAvailableHandle()), 0x30u);
  EXPECT_EQ(f.factory->created, 5);
}

// Catches stubs leaking or freed twice when the tree goes.
TEST(ZaHandleTree, DestructionFreesEveryStubOnce) {
  CountingFactory* factory = new CountingFactory;
  ZaSharedPtr<ZaDbStubFactory> shared(factory);
  {
    ZaHandleTree tree(shared);
    for (unsigned h = 500; h > 0; --h) tree.addObject(nullptr, ZaDbHandle(h));
  }
  EXPECT_EQ(factory->created, 500);
  EXPECT_EQ(factory->freed, 500);
}

// Catches a swap that breaks the order or leaves ids with their old handles.
TEST(ZaHandleTree, SwapHandles) {
  TreeFixture f;
  for (unsigned h = 1; h <= 100; ++h) f.tree.addObject(nullptr, ZaDbHandle(h));
  ZaDbStub* idA = f.tree.getObjectId(ZaDbHandle(7u));
  ZaDbStub* idB = f.tree.getObjectId(ZaDbHandle(90u));
  zadbSwapHandles(f.tree, ZaDbHandle(7u), ZaDbHandle(90u));
  EXPECT_EQ(f.tree.getObjectId(ZaDbHandle(7u)), idB);
  EXPECT_EQ(f.tree.getObjectId(ZaDbHandle(90u)), idA);
  EXPECT_EQ(std::uint64_t(idB->handle()), 7u);
  EXPECT_EQ(std::uint64_t(idA->handle()), 90u);
  std::vector<std::uint64_t> expected(100);
  std::iota(expected.begin(), expected.end(), 1u);
  EXPECT_EQ(iterationOrder(f.tree), expected);
  zadbSwapHandles(f.tree, ZaDbHandle(7u), ZaDbHandle(1000u));
  EXPECT_EQ(f.tree.getObjectId(ZaDbHandle(7u)), idB);
}

// Catches the stub leaking its object reference.
TEST(ZaHandleTree, StubHoldsOneObjectReference) {
  ZaSmartPtr<Plain> obj = ZaRxObjectImpl<Plain>::createObject();
  const int before = obj->numRefs();
  {
    ZaDbStub stub(nullptr, ZaDbHandle(1u));
    stub.setObject(obj);
    EXPECT_EQ(obj->numRefs(), before + 1);
  }
  EXPECT_EQ(obj->numRefs(), before);
}

}  // namespace zatest_ZaHandleTreeTest
