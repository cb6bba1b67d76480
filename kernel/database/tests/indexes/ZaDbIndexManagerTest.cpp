// Index update data and block change iterators (per-id state behind the
// key marker, listing changes, what an index is handed), the index and
// filter stores of the manager, and the rebuild of every index.
#include <gtest/gtest.h>

#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbIndexFilterManager.h"
#include "database/indexes/ZaDbIndexUpdateData.h"
#include "database/indexes/ZaDbSpatialIndex.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbStub.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbIndexManagerTest {

namespace S = ZaDbIndexIdState;
namespace M = ZaDbIndexFilterManager;

/// An index that counts how it was rebuilt.
class CountingIndex : public ZaDbIndex {
 public:
  ZA_DECLARE_MEMBERS(CountingIndex);
  static inline int full = 0, modified = 0;
  static inline ZaDbObjectId fullFor;
  static inline std::vector<ZaDbObjectId> seen;
  void rebuildFull(ZaDbIndexUpdateData* data) override {
    ++full;
    fullFor = data->objectBeingIndexedId();
  }
  void rebuildModified(ZaDbBlockChangeIterator* changes) override {
    ++modified;
    seen.clear();
    for (changes->start(); !changes->done(); changes->next()) seen.push_back(changes->id());
  }
};
ZaRxObjectPtr makeCountingIndex() { return ZaRxObjectPtr(new CountingIndex, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(CountingIndex, ZaDbIndex, L"IndexMgrTestIndex", makeCountingIndex)

/// A filter of its own class, stored under an anonymous key.
class OtherFilter : public ZaDbFilter {
 public:
  ZA_DECLARE_MEMBERS(OtherFilter);
  OtherFilter() : ZaDbFilter(new ZaDbObjectImpl) {}
  ZaRxClass* indexClass() const override { return nullptr; }
};
ZaRxObjectPtr makeOtherFilter() { return ZaRxObjectPtr(new OtherFilter, kZaRxObjAttach); }
ZA_DEFINE_MEMBERS_EX(OtherFilter, ZaDbFilter, L"IndexMgrTestFilter", makeOtherFilter)

struct StoreFixture : EntityFixture {
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbFilter> filterBase;
  ScopedRxClass<ZaDbSpatialFilter> spatialFilter;
  ScopedRxClass<OtherFilter> otherFilter;
  ScopedRxClass<ZaDbIndex> indexBase;
  ScopedRxClass<ZaDbLayerIndex> layerIndex;
  ScopedRxClass<ZaDbSpatialIndex> spatialIndex;
  ScopedRxClass<CountingIndex> countingIndex;
};

struct DrawingFixture {
  zatest_sysvar_support::SysVarRuntime rt;
  ScopedRxClass<ZaDbIndex> indexBase;
  ScopedRxClass<ZaDbLayerIndex> layerIndex;
  ScopedRxClass<CountingIndex> countingIndex;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbBlockTableRecord> model(ZaDb::OpenMode mode) {
    return ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(mode).get());
  }
  void setIndexCtl(std::int16_t value) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(5003);
    rb->setInt16(value);
    db->setSysVar(L"INDEXCTL", rb.get());
  }
};

}  // namespace zatest_ZaDbIndexManagerTest
namespace zatest_ZaDbIndexManagerTest {

// The per-id accessors work only on ids with the key marker, and the
// index flags never touch the id's own flag bits (erased, modified).
TEST(ZaDbIndexUpdate, PerIdStateBehindTheKeyMarker) {
  StoreFixture f;
  const ZaDbObjectId a = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  ZaDbIndexUpdateDataImpl impl;
  ZaDbIndexUpdateData& data = *impl.publicData();
  std::uint8_t flags = 0;
  std::uint32_t value = 0;
  EXPECT_FALSE(data.setIdFlags(a, 3));
  EXPECT_FALSE(data.getIdData(a, value));
  data.addId(a);
  S::setKeyMarker(a, true);
  data.addId(a);
  EXPECT_EQ(impl.ids().size(), 1u);
  const std::uint32_t stubFlags = static_cast<ZaDbStub*>(a)->flags() & ~std::uint32_t(ZaDbStub::kStubAuxSingle | ZaDbStub::kStubAuxChangeInfo);
  EXPECT_TRUE(data.setIdFlags(a, 0xFF));
  EXPECT_TRUE(data.setIdData(a, 0xDEADBEEF));
  EXPECT_TRUE(data.getFlagsAndData(a, flags, value));
  EXPECT_EQ(flags, 0xFF);
  EXPECT_EQ(value, 0xDEADBEEFu);
  EXPECT_EQ(static_cast<ZaDbStub*>(a)->flags() & ~std::uint32_t(ZaDbStub::kStubAuxSingle | ZaDbStub::kStubAuxChangeInfo), stubFlags);
  EXPECT_FALSE(a.isErased());
  ZaDbIndexUpdateDataIterator it(&data);
  EXPECT_ZA_ERROR(it.start(), eNotImplementedYet);
}

// A block gets a change iterator only when asked to create one with bit 2
// of the indexing mode; changes are listed as often as made unless marked;
// curIdInfo hides bit 1 under bit 2.
TEST(ZaDbIndexUpdate, BlockChangeIterator) {
  StoreFixture f;
  const ZaDbObjectId a = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  const ZaDbObjectId b = f.db->append(f.db->modelSpaceId(), new EntTestLine);
  ZaSmartPtr<ZaDbBlockTableRecord> block = f.read<ZaDbBlockTableRecord>(f.db->modelSpaceId());
  EXPECT_EQ(zaDbGetBlockChangeIterator(block.get(), true), nullptr);
  f.db->setIndexingMode(2);
  EXPECT_EQ(zaDbGetBlockChangeIterator(block.get(), false), nullptr);
  ZaDbBlockChangeIterator* changes = zaDbGetBlockChangeIterator(block.get(), true);
  ASSERT_NE(changes, nullptr);
  EXPECT_EQ(zaDbGetBlockChangeIterator(block.get(), false), changes);
  zaDbAddChange(changes, a);
  zaDbAddChange(changes, a);
  S::setChangeMarker(b, true);
  zaDbAddChange(changes, b);
  std::vector<ZaDbObjectId> seen;
  for (changes->start(); !changes->done(); changes->next()) seen.push_back(changes->id());
  EXPECT_EQ(seen, (std::vector<ZaDbObjectId>{a, a}));
  changes->start();
  changes->setCurIdInfo(3 | S::kProcessed, 42);
  ZaDbObjectId id;
  std::uint8_t flags = 0;
  std::uint32_t data = 0;
  changes->curIdInfo(id, flags, data);
  EXPECT_EQ(id, a);
  EXPECT_EQ(flags, 2 | S::kProcessed);
  EXPECT_EQ(data, 42u);
  changes->clearProcessedFlags();
  EXPECT_EQ(S::flags(a), 3);
  EXPECT_TRUE(changes->updateData().objectBeingIndexedId().isNull());
  S::setChangeMarker(a, true);
  zaDbClearChanges(changes);
  EXPECT_TRUE(changes->done());
  EXPECT_FALSE(S::hasChangeMarker(a));
  zaDbSetBlockChangeIterator(block.get(), nullptr);
  EXPECT_EQ(zaDbGetBlockChangeIterator(block.get(), false), nullptr);
}

// Indexes go under anonymous keys and are found by exact class or by
// position; removing the last one takes the index dictionary and the
// emptied extension dictionary away.
TEST(ZaDbIndexFilterManager, IndexStore) {
  StoreFixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> block = f.write<ZaDbBlockTableRecord>(f.db->modelSpaceId());
  EXPECT_EQ(M::numIndexes(block.get()), 0);
  ZaSmartPtr<ZaDbLayerIndex> layers = ZaDbLayerIndex::createObject();
  ZaSmartPtr<CountingIndex> counting = CountingIndex::createObject();
  M::addIndex(block.get(), layers.get());
  M::addIndex(block.get(), counting.get());
  EXPECT_EQ(M::numIndexes(block.get()), 2);
  EXPECT_EQ(M::getIndex(block.get(), CountingIndex::desc(), ZaDb::kForRead).get(), counting.get());
  EXPECT_FALSE(M::getIndex(block.get(), ZaDbIndex::desc(), ZaDb::kForRead));
  EXPECT_EQ(M::getIndex(block.get(), 0, ZaDb::kForRead).get(), layers.get());
  EXPECT_FALSE(M::getIndex(block.get(), 2, ZaDb::kForRead));
  layers = nullptr;
  counting = nullptr;
  M::removeIndex(block.get(), ZaDbLayerIndex::desc());
  EXPECT_EQ(M::numIndexes(block.get()), 1);
  M::removeIndex(block.get(), CountingIndex::desc());
  EXPECT_EQ(M::numIndexes(block.get()), 0);
  EXPECT_TRUE(block->extensionDictionary().isNull());
}

// A spatial filter replaces the one under "SPATIAL"; other filters add up.
TEST(ZaDbIndexFilterManager, FilterStore) {
  StoreFixture f;
  const ZaDbObjectId refId = f.db->append(f.db->modelSpaceId(), new ZaDbBlockReference);
  ZaSmartPtr<ZaDbBlockReference> ref = f.write<ZaDbBlockReference>(refId);
  for (int i = 0; i < 2; ++i) {
    ZaSmartPtr<ZaDbSpatialFilter> spatial(new ZaDbSpatialFilter, kZaRxObjAttach);
    M::addFilter(ref.get(), spatial.get());
  }
  ZaSmartPtr<OtherFilter> other(new OtherFilter, kZaRxObjAttach);
  M::addFilter(ref.get(), other.get());
  EXPECT_EQ(M::numFilters(ref.get()), 2);
  EXPECT_EQ(M::getFilter(ref.get(), OtherFilter::desc(), ZaDb::kForRead).get(), other.get());
  EXPECT_TRUE(M::getFilter(ref.get(), ZaDbSpatialFilter::desc(), ZaDb::kForRead));
}

// INDEXCTL bit 1 makes the model space's layer index and clearing it drops
// it; every index is rebuilt in full without changes, by its changes with
// them, and then carries TDUPDATE.
TEST(ZaDbIndexFilterManager, UpdateIndexes) {
  DrawingFixture f;
  CountingIndex::full = CountingIndex::modified = 0;
  f.setIndexCtl(1);
  M::updateIndexes(f.db.get());
  ZaSmartPtr<ZaDbIndex> layers = M::getIndex(f.model(ZaDb::kForRead).get(), ZaDbLayerIndex::desc(), ZaDb::kForRead);
  ASSERT_TRUE(layers);
  EXPECT_TRUE(layers->isUptoDate());
  layers = nullptr;
  {
    ZaSmartPtr<CountingIndex> counting = CountingIndex::createObject();
    M::addIndex(f.model(ZaDb::kForWrite).get(), counting.get());
  }
  f.setIndexCtl(0);
  M::updateIndexes(f.db.get());
  EXPECT_FALSE(M::getIndex(f.model(ZaDb::kForRead).get(), ZaDbLayerIndex::desc(), ZaDb::kForRead));
  EXPECT_EQ(CountingIndex::full, 1);
  EXPECT_EQ(CountingIndex::fullFor, f.db->modelSpaceId());
  f.db->setIndexingMode(2);
  ZaDbBlockChangeIterator* changes = zaDbGetBlockChangeIterator(f.model(ZaDb::kForRead).get(), true);
  zaDbAddChange(changes, f.db->getLayerTableId());
  S::setChangeMarker(f.db->getLayerTableId(), true);
  M::updateIndexes(f.db.get());
  EXPECT_EQ(CountingIndex::modified, 1);
  EXPECT_EQ(CountingIndex::seen, std::vector<ZaDbObjectId>{f.db->getLayerTableId()});
  EXPECT_TRUE(changes->done());
  EXPECT_FALSE(S::hasChangeMarker(f.db->getLayerTableId()));
  EXPECT_TRUE(M::getIndex(f.model(ZaDb::kForRead).get(), 0, ZaDb::kForRead)->isUptoDate());
  // The next update hands over only what changed since.
  zaDbAddChange(changes, f.db->getBlockTableId());
  M::updateIndexes(f.db.get());
  EXPECT_EQ(CountingIndex::seen, std::vector<ZaDbObjectId>{f.db->getBlockTableId()});
}

}  // namespace zatest_ZaDbIndexManagerTest
namespace zatest_ZaDbIndexManagerTest {

// An entity changed in a block with an index and a change iterator is
// listed by the iterator the block record holds; a block without an index
// lists nothing, nor does any block once bit 2 of the indexing mode is off.
TEST(ZaDbIndexUpdate, ModifiedEntitiesAreListed) {
  StoreFixture f;
  f.db->setIndexingMode(2);
  const ZaDbObjectId indexed = f.db->addBlock(L"I"), plain = f.db->addBlock(L"P");
  const ZaDbObjectId a = f.db->append(indexed, new EntTestLine), b = f.db->append(plain, new EntTestLine);
  {
    ZaSmartPtr<ZaDbBlockTableRecord> block = f.write<ZaDbBlockTableRecord>(indexed);
    ZaSmartPtr<CountingIndex> index = CountingIndex::createObject();
    M::addIndex(block.get(), index.get());
  }
  ZaDbBlockChangeIterator* changes = zaDbGetBlockChangeIterator(f.read<ZaDbBlockTableRecord>(indexed).get(), true);
  ZaDbBlockChangeIterator* none = zaDbGetBlockChangeIterator(f.read<ZaDbBlockTableRecord>(plain).get(), true);
  for (const ZaDbObjectId& id : {a, b, a}) f.write<EntTestLine>(id)->setColorIndex(3);
  std::vector<ZaDbObjectId> seen;
  for (changes->start(); !changes->done(); changes->next()) seen.push_back(changes->id());
  EXPECT_EQ(seen, (std::vector<ZaDbObjectId>{a, a}));
  none->start();
  EXPECT_TRUE(none->done());
  EXPECT_EQ(f.read<ZaDbBlockTableRecord>(indexed)->blockImpl()->blockChangeIterator()->publicIterator(), changes);
  f.db->setIndexingMode(0);
  f.write<EntTestLine>(a)->setColorIndex(4);
  std::size_t count = 0;
  for (changes->start(); !changes->done(); changes->next()) ++count;
  EXPECT_EQ(count, 2u);
}

}  // namespace zatest_ZaDbIndexManagerTest
