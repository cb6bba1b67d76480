// Selection sets: one member per entity with its first method, entries of
// sub-entity paths per method, removal of paths and of other sets, and
// the iterator in the order members were first added.
#include <gtest/gtest.h>

#include "database/database/ZaDbHostAppServices.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSelectionSetTest {

class TestMethod : public ZaDbSelectionMethod {};

struct SetFixture {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);
  // Before the set, which holds them, so that they outlive it.
  ZaStaticRxObject<TestMethod> m1, m2;
  ZaSmartPtr<ZaDbSelectionSet> set = ZaDbSelectionSet::createObject(db.get());
  // Ids of the drawing's own records stand in for entities.
  ZaDbObjectId a = db->getBlockTableId(), b = db->getLayerTableId(), c = db->getLinetypeTableId();
};

ZaDbFullSubentPath edge(const ZaDbObjectId& id, std::int64_t index) {
  return ZaDbFullSubentPath(id, ZaDb::kEdgeSubentType, index);
}

}  // namespace zatest_ZaDbSelectionSetTest
namespace zatest_ZaDbSelectionSetTest {

TEST(ZaDbSelectionSet, MembersAndTheirFirstMethod) {
  SetFixture f;
  EXPECT_ZA_ERROR(ZaDbSelectionSet::createObject(nullptr), eNoDatabase);
  ZaArray<ZaDbObjectId> ids;
  for (const ZaDbObjectId& id : {f.a, f.b, f.a}) ids.append(id);
  f.set->append(ids, &f.m1);
  ZaArray<ZaDbObjectId> expected;
  expected.append(f.a);
  expected.append(f.b);
  EXPECT_EQ(f.set->objectIdArray(), expected);
  f.set->append(f.a, &f.m2);
  EXPECT_EQ(f.set->numEntities(), 2u);
  EXPECT_EQ(f.set->method(f.a).get(), &f.m1);
  f.set->remove(f.a);
  EXPECT_FALSE(f.set->isMember(f.a));
  EXPECT_EQ(f.set->numEntities(), 1u);
}

// Paths under two methods: two entries of one member; the same path twice
// is kept once; a null stub counts entries.
TEST(ZaDbSelectionSet, SubentityPathsPerMethod) {
  SetFixture f;
  f.set->append(edge(f.a, 1), &f.m1);
  f.set->append(edge(f.a, 1), &f.m1);
  f.set->append(edge(f.a, 2), &f.m2);
  f.set->append(f.b, &f.m1);
  EXPECT_EQ(f.set->numEntities(), 2u);
  EXPECT_EQ(f.set->subentCount(static_cast<ZaDbStub*>(f.a)), 2u);
  EXPECT_EQ(f.set->subentCount(nullptr), 3u);
  ZaDbFullSubentPath second;
  ASSERT_TRUE(f.set->getSubentity(f.a, 1, second));
  EXPECT_EQ(second, edge(f.a, 2));
  EXPECT_EQ(f.set->method(edge(f.a, 2)).get(), &f.m2);
  EXPECT_TRUE(f.set->isMember(edge(f.a, 1)));
  EXPECT_FALSE(f.set->isMember(edge(f.a, 3)));
}

// The only path of the only entry gone: the member goes; an entry of the
// whole entity under another method keeps it.
TEST(ZaDbSelectionSet, RemovingPaths) {
  SetFixture f;
  f.set->append(f.a, &f.m1);
  f.set->append(edge(f.a, 1), &f.m1);
  f.set->remove(edge(f.a, 1));
  EXPECT_FALSE(f.set->isMember(f.a));
  f.set->append(f.b, &f.m1);
  f.set->append(edge(f.b, 1), &f.m2);
  f.set->remove(edge(f.b, 1));
  EXPECT_TRUE(f.set->isMember(f.b));
  // Another set holding C whole leaves C here while C keeps a path.
  f.set->append(edge(f.c, 4), &f.m1);
  ZaSmartPtr<ZaDbSelectionSet> other = ZaDbSelectionSet::createObject(f.db.get());
  other->append(f.c, &f.m1);
  f.set->remove(other.get());
  EXPECT_TRUE(f.set->isMember(f.c));
}

TEST(ZaDbSelectionSet, IteratorAndMerge) {
  SetFixture f;
  ZaSmartPtr<ZaSelectionSetIterator> empty = f.set->newIterator();
  EXPECT_TRUE(empty->done());
  EXPECT_EQ(empty->subentCount(), 0u);
  ZaDbBaseFullSubentPath none;
  EXPECT_FALSE(empty->getSubentity(0, none));
  f.set->append(f.c, &f.m1);
  f.set->append(edge(f.a, 7), &f.m2);
  ZaSmartPtr<ZaDbSelectionSet> copy = ZaDbSelectionSet::createObject(f.db.get());
  copy->append(f.set.get());
  ZaSmartPtr<ZaDbSelectionSetIterator> it = ZaDbSelectionSetIterator::cast(copy->newIterator().get());
  ASSERT_TRUE(it);
  EXPECT_EQ(it->objectId(), f.c);
  EXPECT_TRUE(it->next());
  EXPECT_EQ(it->objectId(), f.a);
  EXPECT_EQ(it->subentCount(), 1u);
  EXPECT_FALSE(it->next());
  EXPECT_TRUE(it->done());
}

}  // namespace zatest_ZaDbSelectionSetTest
