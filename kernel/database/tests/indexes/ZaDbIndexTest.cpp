// The index records: the index's date in DXF and whether it is up to date,
// the layer index's items and which filers carry them, and the id buffer's
// ids and iterator.
#include <gtest/gtest.h>

#include "database/database/ZaDbHostAppServices.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbSpatialIndex.h"
#include "database/indexes/ZaLinkedArray.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbIndexTest {

struct IndexRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ScopedRxClass<ZaDbIndex> index;
  ScopedRxClass<ZaDbLayerIndex> layerIndex;
  ScopedRxClass<ZaDbIdBuffer> idBuffer;
  ScopedRxClass<ZaDbSpatialIndex> spatialIndex;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

ZaSmartPtr<ZaResBuf> text(int code, const wchar_t* value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setString(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> real(int code, double value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setDouble(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> int32(int code, std::int32_t value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setInt32(value);
  return rb;
}

/// A DXF filer over the given groups.
zafuzz_db::FuzzDxfItems groups(std::initializer_list<ZaSmartPtr<ZaResBuf>> items) {
  zafuzz_db::FuzzDxfItems out;
  for (const ZaSmartPtr<ZaResBuf>& rb : items) out.items.push_back(rb);
  return out;
}

}  // namespace zatest_ZaDbIndexTest
namespace zatest_ZaDbIndexTest {

// Group 40 of 2451545.5 is noon of day 2451545; a negative one leaves the
// date; without the marker nothing is read. An index outside a drawing is
// never up to date; one at TDUPDATE is, one a day earlier is not.
TEST(ZaDbIndex, DateAndUpToDate) {
  IndexRuntime rt;
  ZaSmartPtr<ZaDbIndex> index = ZaDbIndex::createObject();
  zafuzz_db::FuzzDxfItems in = groups({text(100, L"AcDbIndex"), real(40, 2451545.5), real(40, -3)});
  EXPECT_EQ(index->dxfInFields(&in), eOk);
  EXPECT_EQ(index->lastUpdatedAt().timeStamp().julianDay(), 2451545u);
  EXPECT_EQ(index->lastUpdatedAt().timeStamp().msecsPastMidnight(), 43200000u);
  EXPECT_FALSE(index->isUptoDate());
  ZaSmartPtr<ZaDbIndex> bare = ZaDbIndex::createObject();
  zafuzz_db::FuzzDxfItems none = groups({real(40, 2451545.5)});
  EXPECT_EQ(bare->dxfInFields(&none), eOk);
  EXPECT_EQ(bare->lastUpdatedAt().timeStamp().julianDay(), 0u);
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbIndex> held = ZaDbIndex::createObject();
  db->addZaDbObject(held.get());
  held->setLastUpdatedAt(db->getTDUPDATE());
  EXPECT_TRUE(held->isUptoDate());
  ZaDbDate earlier = db->getTDUPDATE();
  earlier.timeStamp().setJulianDay(earlier.timeStamp().julianDay() - 1);
  held->setLastUpdatedAt(earlier);
  EXPECT_FALSE(held->isUptoDate());
}

// Group 90 closes an item, which takes the name and buffer pending; a file
// filer carries the items, a copy filer none.
TEST(ZaDbIndex, LayerIndexItems) {
  IndexRuntime rt;
  ZaSmartPtr<ZaDbLayerIndex> index = ZaDbLayerIndex::createObject();
  zafuzz_db::FuzzDxfItems in =
      groups({text(100, L"AcDbLayerIndex"), text(8, L"Walls"), int32(90, 2), int32(90, 5)});
  EXPECT_EQ(index->dxfInFields(&in), eOk);
  ASSERT_EQ(index->items().size(), 2u);
  EXPECT_EQ(index->items()[1].name(), ZaString(L"Walls"));
  EXPECT_EQ(index->items()[1].getNumEntries(), 5);
  index->rebuildFull(nullptr);
  EXPECT_EQ(index->items().size(), 2u);
  const auto* impl = static_cast<const ZaDbLayerIndexImpl*>(ZaDbSystemInternals::getImpl(index.get()));
  EXPECT_EQ(impl->getEntitiesOnLayer(L"WALLS"), impl->m_items[0].id());
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    std::vector<std::uint8_t> bytes = zafuzz_db::flatDwgOut(index.get(), type, ZaDb::kDHL_CURRENT);
    ZaSmartPtr<ZaDbLayerIndex> back = ZaDbLayerIndex::createObject();
    ASSERT_TRUE(zafuzz_db::flatDwgIn(back.get(), bytes, type, ZaDb::kDHL_CURRENT));
    EXPECT_EQ(back->items().size(), type == ZaDb::kFileFiler ? 2u : 0u);
  }
}

// The buffer's ids in order of addition; seek answers true when the id is
// not there; removing the current id moves on to the next.
TEST(ZaDbIndex, IdBuffer) {
  IndexRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbIdBuffer> buffer = ZaDbIdBuffer::createObject();
  const ZaDbObjectId a = db->getBlockTableId(), b = db->getLayerTableId(), c = db->getLinetypeTableId();
  ZaArray<ZaDbObjectId> ids;
  for (const ZaDbObjectId& id : {a, b, a}) ids.append(id);
  buffer->addIds(ids);
  EXPECT_EQ(buffer->numIds(), 3u);
  ZaSmartPtr<ZaDbIdBufferIterator> it = buffer->newIterator();
  EXPECT_FALSE(it->seek(b));
  it->removeCurrentId();
  EXPECT_EQ(it->id(), a);
  EXPECT_TRUE(it->seek(c));
  EXPECT_TRUE(it->done());
  EXPECT_ZA_ERROR(it->id(), eInvalidIndex);
  buffer->removeAll();
  EXPECT_EQ(buffer->numIds(), 0u);
}

// The marker alone reads nothing and succeeds; an item other than a chunk
// or the end text inside the binary data is a bad sequence; no iterator.
TEST(ZaDbIndex, SpatialIndexDxf) {
  IndexRuntime rt;
  ZaSmartPtr<ZaDbSpatialIndex> index = ZaDbSpatialIndex::createObject();
  zafuzz_db::FuzzDxfItems marker = groups({text(100, L"AcDbSpatialIndex")});
  EXPECT_EQ(index->dxfInFields(&marker), eOk);
  std::initializer_list<ZaSmartPtr<ZaResBuf>> head = {text(100, L"AcDbSpatialIndex"), real(40, 0), real(40, 1),
                                                      real(40, 2), real(40, 3), real(40, 4), real(40, 5),
                                                      int32(90, 0), int32(90, 0)};
  zafuzz_db::FuzzDxfItems bad = groups(head);
  bad.items.push_back(text(3, L"stray"));
  EXPECT_EQ(ZaDbSpatialIndex::createObject()->dxfInFields(&bad), eBadDxfSequence);
  zafuzz_db::FuzzDxfItems good = groups(head);
  good.items.push_back(text(1, L"END ACDBSPATIALINDEX BINARY DATA"));
  EXPECT_EQ(index->dxfInFields(&good), eOk);
  EXPECT_FALSE(index->newIterator(nullptr));
}

// Pages of a fixed size: 129 elements in pages of 128 are two pages, and
// removing the last releases the second; a middle page of one element is
// unlinked by its removal, and the walk goes on to the next page.
TEST(ZaDbIndex, LinkedArrayPages) {
  EXPECT_ZA_ERROR(ZaLinkedArray<int>(0), eInvalidInput);
  ZaLinkedArray<int> array(128);
  for (int i = 0; i < 129; ++i) array.append(i);
  EXPECT_EQ(array.pageCount(), 2u);
  EXPECT_EQ(array.removeLast(), 128);
  EXPECT_EQ(array.pageCount(), 1u);
  ZaLinkedArray<int> small(2);
  for (int i = 0; i < 5; ++i) small.append(i);  // pages (0 1) (2 3) (4)
  ZaLinkedArray<int>::iterator it = small.find(1);
  EXPECT_EQ(small.remove(it), 1);
  EXPECT_EQ(*it, 2);  // the last of its page removed: the next page's first
  it = small.find(0);
  EXPECT_EQ(small.remove(it), 0);  // the only element of the first page
  EXPECT_EQ(small.pageCount(), 2u);
  EXPECT_EQ(*it, 2);
  std::vector<int> left;
  for (auto at = small.begin(); !at.done(); ++at) left.push_back(*at);
  EXPECT_EQ(left, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(small.size(), 3u);
  EXPECT_FALSE(small.contains(1));
  small.resize(1);
  EXPECT_EQ(small.size(), 1u);
  EXPECT_ZA_ERROR(*small.end(), eInvalidIndex);
}

}  // namespace zatest_ZaDbIndexTest
