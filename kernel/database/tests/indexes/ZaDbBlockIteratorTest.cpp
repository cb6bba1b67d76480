// The block iterators: the plain walk over a block's live entities, and the
// factories that hand a filter to the index of its class (an attached one,
// or one built for the call alone).
#include <gtest/gtest.h>

#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaDbBlockIterator.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbIndexFilterManager.h"
#include "database/indexes/ZaDbIndexUpdateData.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbBlockIteratorTest {

/// A filtered walk that overrides only what it must.
class TestFilteredIterator : public ZaDbFilteredBlockIterator {
 public:
  explicit TestFilteredIterator(const void* maker) : madeBy(maker) {}
  void start() override {}
  ZaDbObjectId next() override { return ZaDbObjectId(); }
  ZaDbObjectId id() const override { return ZaDbObjectId(); }
  bool seek(const ZaDbObjectId&) override { return false; }
  double estimatedHitFraction() const override { return 0.5; }
  bool accepts(const ZaDbObjectId&) const override { return true; }
  const void* madeBy;
};

/// An index that notes its rebuilds and makes test walks.
class TestIndex : public ZaDbIndex {
 public:
  ZA_DECLARE_MEMBERS(TestIndex);
  void rebuildFull(ZaDbIndexUpdateData* data) override {
    ++rebuilds;
    rebuiltFor = data->objectBeingIndexedId();
  }
  ZaRxObjectPtr newIterator(const ZaDbFilter*) const override {
    return ZaRxObjectPtr(ZaRxObjectImpl<TestFilteredIterator, ZaDbFilteredBlockIterator>::createObject(this).get());
  }
  static inline int rebuilds = 0;
  static inline ZaDbObjectId rebuiltFor;
};
ZaRxObjectPtr makeTestIndex() { return ZaRxObjectPtr(new TestIndex, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestIndex, ZaDbIndex, L"BlockIterTestIndex", makeTestIndex)

/// A filter served by the test index.
class TestFilter : public ZaDbFilter {
 public:
  ZA_DECLARE_MEMBERS(TestFilter);
  TestFilter() : ZaDbFilter(new ZaDbObjectImpl) {}
  ZaRxClass* indexClass() const override { return TestIndex::desc(); }
};
ZaRxObjectPtr makeTestFilter() { return ZaRxObjectPtr(new TestFilter, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(TestFilter, ZaDbFilter, L"BlockIterTestFilter", makeTestFilter)

struct BlockIterFixture : EntityFixture {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbFilter> filterBase;
  ScopedRxClass<ZaDbIndex> indexBase;
  ScopedRxClass<ZaDbBlockIterator> blockIterator;
  ScopedRxClass<ZaDbFilteredBlockIterator> filteredIterator;
  ScopedRxClass<TestIndex> testIndex;
  ScopedRxClass<TestFilter> testFilter;
  ZaStaticRxObject<TestFilter> filter;
  BlockIterFixture() {
    TestIndex::rebuilds = 0;
    TestIndex::rebuiltFor = ZaDbObjectId();
  }
  /// The walk as `id` after `start`, then `next` until null.
  std::vector<ZaDbObjectId> walk(const ZaDbObjectId& blockId) {
    ZaSmartPtr<ZaDbBlockIterator> it = ZaDbBlockIterator::newBlockIterator(read<ZaDbBlockTableRecord>(blockId).get());
    std::vector<ZaDbObjectId> ids;
    it->start();
    for (ZaDbObjectId id = it->id(); !id.isNull(); id = it->next()) ids.push_back(id);
    return ids;
  }
  /// Attaches a test index to the block's index dictionary.
  const TestIndex* attachIndex(const ZaDbObjectId& blockId) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = write<ZaDbBlockTableRecord>(blockId);
    block->createExtensionDictionary();
    ZaSmartPtr<ZaDbDictionary> ext = write<ZaDbDictionary>(block->extensionDictionary());
    ZaSmartPtr<ZaDbDictionary> indexes(new ZaDbDictionary, kZaRxObjAttach);
    db->addZaDbObject(indexes.get(), ext->objectId());
    ext->setAt(ZaDbFileLiterals::kXDictIndexKey, indexes.get());
    ZaSmartPtr<TestIndex> index(new TestIndex, kZaRxObjAttach);
    db->addZaDbObject(index.get(), indexes->objectId());
    indexes->setAt(L"*A", index.get());
    return index.get();
  }
};

}  // namespace zatest_ZaDbBlockIteratorTest
namespace zatest_ZaDbBlockIteratorTest {

// The walk skips an erased entity in the middle and ends with null; an
// empty block yields null at once; a walk before start is past its end.
TEST(ZaDbBlockIterator, PlainWalkSkipsErased) {
  BlockIterFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"B"), empty = f.db->addBlock(L"E");
  const ZaDbObjectId a = f.db->append(block, new EntTestLine), b = f.db->append(block, new EntTestLine),
                     c = f.db->append(block, new EntTestLine);
  f.write<ZaDbEntity>(b)->erase();
  EXPECT_EQ(f.walk(block), (std::vector<ZaDbObjectId>{a, c}));
  EXPECT_TRUE(f.walk(empty).empty());

  ZaSmartPtr<ZaDbBlockIterator> it = ZaDbBlockIterator::newBlockIterator(f.read<ZaDbBlockTableRecord>(block).get());
  EXPECT_TRUE(it->id().isNull());
  EXPECT_TRUE(it->next().isNull());
  EXPECT_FALSE(it->seek(a));
  it->start();
  EXPECT_TRUE(it->seek(c));
  EXPECT_EQ(it->id(), c);
  // An entity of another block is not found.
  EXPECT_FALSE(it->seek(f.db->append(empty, new EntTestLine)));
  EXPECT_TRUE(it->id().isNull());
}

// Without an attached index one is built for the call (its update data
// names the block) and not left on the block; an attached index is used
// without a rebuild.
TEST(ZaDbBlockIterator, FilteredIteratorUsesOrBuildsIndex) {
  BlockIterFixture f;
  const ZaDbObjectId plain = f.db->addBlock(L"P"), indexed = f.db->addBlock(L"I");
  ZaSmartPtr<ZaDbFilteredBlockIterator> it =
      ZaDbBlockIterator::newFilteredIterator(f.read<ZaDbBlockTableRecord>(plain).get(), &f.filter);
  ASSERT_TRUE(it);
  EXPECT_EQ(TestIndex::rebuilds, 1);
  EXPECT_EQ(TestIndex::rebuiltFor, plain);
  EXPECT_FALSE(ZaDbIndexFilterManager::getIndex(f.read<ZaDbBlockTableRecord>(plain).get(), TestIndex::desc(),
                                                ZaDb::kForRead));
  EXPECT_EQ(ZaDbIndexFilterManager::numIndexes(f.read<ZaDbBlockTableRecord>(plain).get()), 0);
  // The base answers for composition.
  EXPECT_FALSE(it->buffersForComposition());
  it->addToBuffer(plain);
  EXPECT_FALSE(it->buffersForComposition());

  const TestIndex* attached = f.attachIndex(indexed);
  ZaSmartPtr<ZaDbFilteredBlockIterator> fromIndex =
      ZaDbBlockIterator::newFilteredIterator(f.read<ZaDbBlockTableRecord>(indexed).get(), &f.filter);
  ASSERT_TRUE(fromIndex);
  EXPECT_EQ(static_cast<TestFilteredIterator*>(fromIndex.get())->madeBy, attached);
  EXPECT_EQ(TestIndex::rebuilds, 1);
  EXPECT_EQ(ZaDbIndexFilterManager::numIndexes(f.read<ZaDbBlockTableRecord>(indexed).get()), 1);
  // The lookup wants the exact class: the base class finds nothing.
  EXPECT_FALSE(ZaDbIndexFilterManager::getIndex(f.read<ZaDbBlockTableRecord>(indexed).get(), ZaDbIndex::desc(),
                                                ZaDb::kForRead));
}

// One filter gives the filtered walk, two give none, none is refused; null
// blocks and filters are refused.
TEST(ZaDbBlockIterator, CompositeAndNullArguments) {
  BlockIterFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> block = f.read<ZaDbBlockTableRecord>(f.db->addBlock(L"B"));
  ZaArray<const ZaDbFilter*> filters;
  EXPECT_ZA_ERROR(ZaDbBlockIterator::newCompositeIterator(block.get(), filters), eInvalidInput);
  filters.append(&f.filter);
  ZaSmartPtr<ZaDbFilteredBlockIterator> one = ZaDbBlockIterator::newCompositeIterator(block.get(), filters);
  ASSERT_TRUE(one);
  EXPECT_NE(dynamic_cast<TestFilteredIterator*>(one.get()), nullptr);
  filters.append(&f.filter);
  EXPECT_FALSE(ZaDbBlockIterator::newCompositeIterator(block.get(), filters));

  EXPECT_ZA_ERROR(ZaDbBlockIterator::newCompositeIterator(nullptr, filters), eNullObjectPointer);
  EXPECT_ZA_ERROR(ZaDbBlockIterator::newFilteredIterator(nullptr, &f.filter), eNullObjectPointer);
  EXPECT_ZA_ERROR(ZaDbBlockIterator::newFilteredIterator(block.get(), nullptr), eNullObjectPointer);
}

}  // namespace zatest_ZaDbBlockIteratorTest
