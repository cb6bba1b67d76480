// Element-id iterators and the child lists of complex records: stepping both
// ways, passing over erased and null ids, seeking, cloning, and children
// given private stubs by an owner that is not in a database.
#include <memory>
#include <vector>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgCollection.h"
#include "dgn/elements/ZaDgProxyElements.h"

namespace zatest_DgCollectionTest {
using zatest_DgTestModule::DgModuleTest;

class DgIterators : public DgModuleTest {
 protected:
  /// Ids of `count` stubs; those listed in `erased` carry the erased flag.
  void makeIds(int count, std::initializer_list<int> erased = {}) {
    for (int i = 0; i < count; ++i) {
      m_stubs.emplace_back(new ZaDgStub(nullptr, ZaDbHandle(i + 1)));
      m_ids.append(ZaDgElementId(m_stubs.back().get()));
    }
    for (int i : erased) m_stubs[i]->setFlag(ZaDbStub::kStubErased, true);
  }
  std::vector<std::uint64_t> walk(bool forward, bool skipErased) {
    std::vector<std::uint64_t> seen;
    ZaDgElementIteratorPtr it = m_ids.createIterator(forward, skipErased);
    for (; !it->done(); it->step(forward, skipErased)) seen.push_back(std::uint64_t(it->item().getHandle()));
    return seen;
  }
  std::vector<std::unique_ptr<ZaDgStub>> m_stubs;
  ZaDgElementContainer m_ids;
};

TEST_F(DgIterators, AnEmptyListIsDoneAtOnce) {
  for (bool atBeginning : {true, false}) {
    ZaDgElementIteratorPtr it = m_ids.createIterator(atBeginning, true);
    EXPECT_TRUE(it->done());
    EXPECT_TRUE(it->item().isNull());
    it->step();
    EXPECT_TRUE(it->done());
  }
}

TEST_F(DgIterators, BothDirectionsPassOverErasedAndNullIds) {
  makeIds(5, {1, 3});
  m_ids.insertAt(2, ZaDgElementId());
  EXPECT_EQ(walk(true, true), (std::vector<std::uint64_t>{1, 3, 5}));
  EXPECT_EQ(walk(false, true), (std::vector<std::uint64_t>{5, 3, 1}));
  EXPECT_EQ(walk(true, false), (std::vector<std::uint64_t>{1, 2, 0, 3, 4, 5}));
  for (auto& stub : m_stubs) stub->setFlag(ZaDbStub::kStubPermanentlyErased, true);
  EXPECT_TRUE(walk(true, true).empty());
}

TEST_F(DgIterators, SeekingAndCloning) {
  makeIds(4, {2});
  ZaDgElementIteratorPtr it = m_ids.createIterator();
  EXPECT_TRUE(it->seek(m_ids[2]));
  EXPECT_TRUE(it->item() == m_ids[2]);
  ZaDgStub other(nullptr, ZaDbHandle(77));
  EXPECT_FALSE(it->seek(ZaDgElementId(&other)));
  EXPECT_TRUE(it->done());
  it->seek(m_ids[1]);
  ZaDgElementIteratorPtr copy = it->clone();
  it->step();
  EXPECT_EQ(std::uint64_t(it->item().getHandle()), 4u);
  EXPECT_EQ(std::uint64_t(copy->item().getHandle()), 2u);
  EXPECT_EQ(copy->numRefs(), 1);
}

TEST_F(DgIterators, ComplexRecordsKeepChildrenWithPrivateStubs) {
  ZaDgElementPtr owner = ZaDgElement::cast(ZaDgComplexProxyGraphicsElement::desc()->create());
  auto* record = dynamic_cast<CDGComplexGeneral*>(owner->impl());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->getTotalCount(true), 0);
  ZaDgElementPtr first = ZaDgElement::cast(ZaDgProxyGraphicsElement::desc()->create());
  ZaDgElementPtr second = ZaDgElement::cast(ZaDgComplexProxyElement::desc()->create());
  ZaDgElementPtr grandchild = ZaDgElement::cast(ZaDgProxyElement::desc()->create());
  record->add(first.get());
  record->add(second.get());
  dynamic_cast<CDGComplexGeneral*>(second->impl())->add(grandchild.get());
  EXPECT_EQ(record->getIdsSize(), 0u);
  ASSERT_EQ(record->getNonDbroIdsSize(), 2u);
  EXPECT_TRUE(record->getNonDbroIdByIndex(0) == first->elementId());
  EXPECT_TRUE(first->isPersistent());
  EXPECT_FALSE(first->isDBRO());
  EXPECT_EQ(std::uint64_t(first->elementId().getHandle()), 0u);
  EXPECT_TRUE(record->hasNonDbro(second->elementId()));
  EXPECT_FALSE(record->has(second->elementId()));
  EXPECT_ZA_ERROR(record->getIdByIndex(0), eInvalidIndex);
  EXPECT_EQ(record->getTotalCount(true), 3);
  first->impl()->elementId().stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(record->getTotalCount(true), 2);
  EXPECT_EQ(record->getTotalCount(false), 3);
  first->impl()->elementId().stub()->setFlag(ZaDbStub::kStubErased, false);
  ZaDgElementIteratorPtr it = record->createIterator();
  EXPECT_TRUE(it->item() == first->elementId());
  // The owner frees its stubs; children held elsewhere lose their ids.
  owner.release();
  EXPECT_FALSE(first->isPersistent());
  EXPECT_EQ(first->numRefs(), 1);
}
}  // namespace zatest_DgCollectionTest
