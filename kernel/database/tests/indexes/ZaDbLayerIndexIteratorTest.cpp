// The layer index's walk for a layer filter: the filter's layers in its
// order, each layer's ids in buffer order, empty buffers passed over, and
// the cases where the index makes no walk.
#include <gtest/gtest.h>

#include <vector>

#include "database/database/ZaDbHostAppServices.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbLayerFilter.h"
#include "database/indexes/ZaDbLayerIndexIterator.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerIndexIteratorTest {

/// A drawing with layers A, B, C and D and an up-to-date layer index whose
/// buffers hold, per layer: A two ids, B none, C three ids; D has no item.
struct Fixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbFilter> filterBase;
  ScopedRxClass<ZaDbIndex> indexBase;
  ScopedRxClass<ZaDbLayerIndex> layerIndex;
  ScopedRxClass<ZaDbIdBuffer> idBuffer;
  ScopedRxClass<ZaDbLayerFilter> layerFilter;
  ScopedRxClass<ZaDbBlockIterator> blockIterator;
  ScopedRxClass<ZaDbFilteredBlockIterator> filteredIterator;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  ZaSmartPtr<ZaDbLayerIndex> index = ZaDbLayerIndex::createObject();
  ZaDbObjectId a1, a2, c1, c2, c3;

  Fixture() {
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"}) addLayer(name);
    db->addZaDbObject(index.get());
    index->setLastUpdatedAt(db->getTDUPDATE());
    a1 = db->getBlockTableId(), a2 = db->getLayerTableId();
    c1 = db->getLinetypeTableId(), c2 = db->getTextStyleTableId(), c3 = a1;
    auto& items = const_cast<std::vector<ZaDbLayerIndexImpl::Item>&>(index->items());
    items.push_back({ZaString(L"a"), buffer({a1, a2}), 2});
    items.push_back({ZaString(L"B"), buffer({}), 0});
    items.push_back({ZaString(L"C"), buffer({c1, c2, c3}), 3});
  }
  void addLayer(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
    layer->setName(name);
    table->add(layer.get());
  }
  ZaDbObjectId buffer(std::initializer_list<ZaDbObjectId> ids) {
    ZaSmartPtr<ZaDbIdBuffer> b = ZaDbIdBuffer::createObject();
    for (const ZaDbObjectId& id : ids) b->addId(id);
    return db->addZaDbObject(b.get());
  }
  ZaSmartPtr<ZaDbLayerFilter> filter(std::initializer_list<const wchar_t*> layers) {
    ZaSmartPtr<ZaDbLayerFilter> f = ZaDbLayerFilter::createObject();
    for (const wchar_t* name : layers) f->add(name);
    return f;
  }
  ZaSmartPtr<ZaDbFilteredBlockIterator> iterator(std::initializer_list<const wchar_t*> layers) {
    return ZaDbFilteredBlockIterator::cast(index->newIterator(filter(layers).get()).get());
  }
};

std::vector<ZaDbObjectId> walk(ZaDbBlockIterator* it) {
  std::vector<ZaDbObjectId> ids;
  it->start();
  for (ZaDbObjectId id = it->id(); !id.isNull(); id = it->next()) ids.push_back(id);
  return ids;
}

}  // namespace zatest_ZaDbLayerIndexIteratorTest
namespace zatest_ZaDbLayerIndexIteratorTest {

// The filter's order decides the layer order; the empty buffer of B is
// passed over; the name "A" finds the item "a"; C's repeat of a1 comes up
// again.
TEST(ZaDbLayerIndexIterator, WalksFilterLayersInOrder) {
  Fixture f;
  ZaSmartPtr<ZaDbFilteredBlockIterator> it = f.iterator({L"C", L"B", L"A"});
  ASSERT_TRUE(it);
  EXPECT_EQ(walk(it.get()), (std::vector<ZaDbObjectId>{f.c1, f.c2, f.c3, f.a1, f.a2}));
  EXPECT_TRUE(it->next().isNull());
  EXPECT_TRUE(it->id().isNull());
  EXPECT_EQ(it->estimatedHitFraction(), 0.0);
  EXPECT_TRUE(it->accepts(ZaDbObjectId()));
  EXPECT_TRUE(walk(f.iterator({L"B"}).get()).empty());
  EXPECT_TRUE(walk(f.iterator({}).get()).empty());
}

// A seek makes the layer that holds the id current and the walk goes on
// from there; an id no buffer holds leaves the walk at its end.
TEST(ZaDbLayerIndexIterator, Seek) {
  Fixture f;
  ZaSmartPtr<ZaDbFilteredBlockIterator> it = f.iterator({L"A", L"C"});
  ASSERT_TRUE(it);
  EXPECT_TRUE(it->seek(f.c2));
  EXPECT_EQ(it->id(), f.c2);
  EXPECT_EQ(it->next(), f.c3);
  EXPECT_TRUE(it->seek(f.a2));
  EXPECT_EQ(it->next(), f.c1);
  EXPECT_FALSE(it->seek(f.db->getDimStyleTableId()));
  EXPECT_TRUE(it->id().isNull());
  EXPECT_TRUE(it->next().isNull());
}

// No walk from an index that is out of date or for a layer the drawing
// lacks; a drawing layer without an item fails on the null buffer id; a
// filter of another class is refused.
TEST(ZaDbLayerIndexIterator, NoWalkAndErrors) {
  Fixture f;
  EXPECT_FALSE(f.iterator({L"A", L"Nowhere"}));
  EXPECT_THROW(f.iterator({L"D"}), ZaError);
  ZaDbDate earlier = f.db->getTDUPDATE();
  earlier.timeStamp().setJulianDay(earlier.timeStamp().julianDay() - 1);
  f.index->setLastUpdatedAt(earlier);
  EXPECT_FALSE(f.iterator({L"A"}));
  EXPECT_TRUE(walk(ZaDbLayerIndexIterator::createObject(f.index.get(), f.filter({L"D"}).get()).get()).empty());
  ScopedRxClass<ZaDbSpatialFilter> spatial;
  ZaSmartPtr<ZaDbSpatialFilter> other = ZaDbSpatialFilter::createObject();
  EXPECT_THROW(f.index->newIterator(other.get()), ZaError_NotThatKindOfClass);
}

// The filtered walk of a block reaches the layer index kept in the
// block's index dictionary; a block without one gets an index outside the
// drawing, never up to date, and so no walk.
TEST(ZaDbLayerIndexIterator, ThroughTheBlocksFilteredIterator) {
  Fixture f;
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(f.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbFilter> filter = f.filter({L"C"});
  EXPECT_FALSE(ZaDbBlockIterator::newFilteredIterator(model.get(), filter.get()));
  model->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> ext =
      ZaDbDictionary::cast(model->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> indexes(new ZaDbDictionary, kZaRxObjAttach);
  f.db->addZaDbObject(indexes.get(), ext->objectId());
  ext->setAt(ZaDbFileLiterals::kXDictIndexKey, indexes.get());
  f.index->setOwnerId(indexes->objectId());
  indexes->setAt(L"LAYER", f.index.get());
  ZaSmartPtr<ZaDbFilteredBlockIterator> it = ZaDbBlockIterator::newFilteredIterator(model.get(), filter.get());
  ASSERT_TRUE(it);
  EXPECT_EQ(walk(it.get()), (std::vector<ZaDbObjectId>{f.c1, f.c2, f.c3}));
}

}  // namespace zatest_ZaDbLayerIndexIteratorTest
