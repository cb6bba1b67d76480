// Id mapping: entry order and replacement, the iterator over a mapping
// that grows and shrinks during the walk, defaults and the pair's flags.
#include <gtest/gtest.h>

#include <vector>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/object/ZaDbIdMapping.h"

namespace zatest_ZaDbIdMappingTest {

struct MappingRuntime {
  EntityFixture f;
  ScopedRxClass<ZaDbIdMapping> mapping;
  ScopedRxClass<ZaDbIdMappingImpl> impl;
};

// A key assigned again keeps its place and takes the new value and flags;
// a deleted entry is skipped and entries added during the walk are seen;
// past the end the iterator refuses.
TEST(ZaDbIdMapping, OrderReplacementAndLiveIteration) {
  MappingRuntime rt;
  ZaDbObjectId a = rt.f.db->addLayer(L"a"), b = rt.f.db->addLayer(L"b"), c = rt.f.db->addLayer(L"c");
  ZaDbObjectId x = rt.f.db->addLayer(L"x"), y = rt.f.db->addLayer(L"y");
  ZaSmartPtr<ZaDbIdMapping> map = ZaDbIdMapping::createObject(ZaDb::kCloneWblock);
  map->assign(ZaDbIdPair(a, x, true));
  map->assign(ZaDbIdPair(b, y, false));
  map->assign(ZaDbIdPair(a, y, false, true, true));
  ZaDbIdPair probe(a);
  ASSERT_TRUE(map->compute(probe));
  EXPECT_EQ(probe.value(), y);
  EXPECT_FALSE(probe.isCloned());
  EXPECT_TRUE(probe.isOwnerXlated());
  EXPECT_TRUE(probe.isPrimary());

  std::unique_ptr<ZaDbIdMappingIter> it = map->newIterator();
  std::vector<ZaDbObjectId> keys;
  for (; !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    keys.push_back(pair.key());
    if (pair.key() == a) {
      map->del(b);
      map->assign(ZaDbIdPair(c, x, true));
    }
  }
  EXPECT_EQ(keys, (std::vector<ZaDbObjectId>{a, c}));
  ZaDbIdPair pair;
  EXPECT_ZA_ERROR(it->getMap(pair), eOutOfRange);
  EXPECT_ZA_ERROR(it->next(), eOutOfRange);
  ZaDbIdPair missing(b);
  EXPECT_FALSE(map->compute(missing));
  EXPECT_FALSE(map->del(b));
}

// Defaults: kind "objects", duplicates ignored, no databases; without a
// destination the source answers; made by name it is the standard one;
// set on a pair keeps its primary flag.
TEST(ZaDbIdMapping, DefaultsAndPairs) {
  MappingRuntime rt;
  ZaSmartPtr<ZaDbIdMappingImpl> map = ZaDbIdMappingImpl::createObject();
  EXPECT_EQ(map->deepCloneContext(), ZaDb::kCloneObjects);
  EXPECT_EQ(map->duplicateRecordCloning(), ZaDb::kDrcIgnore);
  EXPECT_EQ(map->proxyCloningOverride(), ZaDbIdMappingImpl::kProxyCloneDefault);
  EXPECT_FALSE(map->isStarted());
  map->setOrigDb(rt.f.db.get());
  EXPECT_TRUE(map->isStarted());
  EXPECT_EQ(map->destDb(), rt.f.db.get());
  EXPECT_TRUE(ZaDbIdMappingImpl::cast(ZaDbIdMapping::desc()->create().get()));

  ZaDbIdPair p(ZaDbObjectId(), ZaDbObjectId(), false, false, true);
  p.set(rt.f.db->layerIdOf(L"0"), ZaDbObjectId(), true);
  EXPECT_TRUE(p.isPrimary());
  EXPECT_TRUE(p.isCloned());
}

}  // namespace zatest_ZaDbIdMappingTest
