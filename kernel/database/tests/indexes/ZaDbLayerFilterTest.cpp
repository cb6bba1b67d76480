// The layer filter object: its names, validity against a drawing's layers,
// and the names through DWG and DXF fields.
#include <gtest/gtest.h>

#include "database/database/ZaDbHostAppServices.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbLayerFilter.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayerFilterTest {

// The tests put a layer filter through changes to its list of names, a check of those names
// against a drawing, and round trips through flat DWG bytes and DXF items. The fixture's members
// are built in declaration order, so the class registrations are in place before the host creates
// the drawing, and the drawing goes first at the end. A filter is made without a drawing, which is
// why validity is asked with the drawing passed in.
struct Fixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaFlatFiler> flatFiler;
  ScopedRxClass<ZaDbFilter> filter;
  ScopedRxClass<ZaDbIndex> index;
  ScopedRxClass<ZaDbLayerIndex> layerIndex;
  ScopedRxClass<ZaDbLayerFilter> layerFilter;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
};

// Reads by index from 0 to layerCount() - 1, so comparing two results checks order and repeats as
// well as the names.
std::vector<ZaString> names(const ZaDbLayerFilter* f) {
  std::vector<ZaString> out;
  for (int i = 0; i < f->layerCount(); ++i) out.push_back(f->getAt(i));
  return out;
}

}  // namespace zatest_ZaDbLayerFilterTest
namespace zatest_ZaDbLayerFilterTest {

TEST(ZaDbLayerFilter, NamesAndValidity) {
  Fixture f;
  ZaSmartPtr<ZaDbLayerFilter> filter = ZaDbLayerFilter::createObject();
  EXPECT_EQ(filter->indexClass(), ZaDbLayerIndex::desc());
  EXPECT_FALSE(filter->isValid());  // neither a given nor an own drawing
  // An empty list is valid for a drawing, since there is no name to be missing.
  EXPECT_TRUE(filter->isValid(f.db.get()));
  filter->add(L"0");
  filter->add(L"Gone");
  filter->add(L"0");
  EXPECT_FALSE(filter->isValid(f.db.get()));
  filter->remove(L"Gone");
  // The list is now "0", "0"; removing the name takes out one of the two, so one "0" must remain.
  filter->remove(L"0");
  EXPECT_EQ(names(filter.get()), std::vector<ZaString>{ZaString(L"0")});
  EXPECT_TRUE(filter->isValid(f.db.get()));
  // The count is one past the last index.
  EXPECT_THROW(filter->getAt(filter->layerCount()), ZaError_InvalidIndex);
}

TEST(ZaDbLayerFilter, NamesThroughDwgAndDxf) {
  Fixture f;
  ZaSmartPtr<ZaDbLayerFilter> filter = ZaDbLayerFilter::createObject();
  filter->add(L"Walls");
  filter->add(L"Doors");
  std::vector<std::uint8_t> bytes = zafuzz_db::flatDwgOut(filter.get(), ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT);
  ZaSmartPtr<ZaDbLayerFilter> dwg = ZaDbLayerFilter::createObject();
  ASSERT_TRUE(zafuzz_db::flatDwgIn(dwg.get(), bytes, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT));
  EXPECT_EQ(names(dwg.get()), names(filter.get()));
  // A count past the record's end reads what is there and reports it.
  bytes.resize(bytes.size() - 4);
  ZaSmartPtr<ZaDbLayerFilter> cut = ZaDbLayerFilter::createObject();
  EXPECT_FALSE(zafuzz_db::flatDwgIn(cut.get(), bytes, ZaDb::kCopyFiler, ZaDb::kDHL_CURRENT));

  zafuzz_db::FuzzDxfItems out;
  ASSERT_EQ(filter->dxfOutFields(&out), eOk);
  ZaSmartPtr<ZaDbLayerFilter> dxf = ZaDbLayerFilter::createObject();
  ASSERT_EQ(dxf->dxfInFields(&out), eOk);
  EXPECT_EQ(names(dxf.get()), names(filter.get()));
}

}  // namespace zatest_ZaDbLayerFilterTest
