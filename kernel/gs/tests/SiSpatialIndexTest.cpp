#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "gs/SiSpatialIndex.h"

namespace zatest_sispatialindextest {

// An item with a box that the test may move after insertion.
struct Box : ZaSiEntity {
  ZaGeExtents3d box;
  bool hasBox = true;
  Box() = default;
  Box(ZaGePoint3d lo, ZaGePoint3d hi) : box(lo, hi) {}
  bool extents(ZaGeExtents3d& out) const override {
    if (hasBox) out = box;
    return hasBox;
  }
};

// Counts how often each item was visited and with which flag.
struct Collect : ZaSiVisitor {
  std::map<ZaSiEntity*, int> count;
  std::vector<bool> inside;
  void visit(ZaSiEntity* item, bool completelyInside) override {
    ++count[item];
    inside.push_back(completelyInside);
  }
};

ZaSmartPtr<ZaSiSpatialIndex> makeIndex(unsigned flags = 0, unsigned nodeSize = 4) {
  return ZaSiSpatialIndex::createObject(flags, 0, 30, nodeSize, 1e-10);
}

// The items whose boxes a query box touches, by brute force.
std::map<ZaSiEntity*, int> bruteForce(std::vector<Box>& items, const ZaSi::Extent3d& q, bool planar) {
  std::map<ZaSiEntity*, int> hits;
  for (Box& b : items)
    if (q.intersects(b.box, planar, ZaGeTol(1e-10))) ++hits[&b];
  return hits;
}


TEST(SiSpatialIndex, RandomQueriesMatchBruteForce) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> pos(-500.0, 500.0), size(0.0, 40.0);
  const auto randomBox = [&] {
    const ZaGePoint3d lo(pos(rng), pos(rng), pos(rng));
    return std::pair(lo, lo + ZaGeVector3d(size(rng), size(rng), size(rng)));
  };
  for (unsigned flags : {0u, unsigned(ZaSiSpatialIndex::kPlanar)}) {
    SCOPED_TRACE(flags);
    std::vector<Box> items(600);
    for (Box& b : items) {
      auto [lo, hi] = randomBox();
      b.box.set(lo, hi);
    }
    auto index = makeIndex(flags);
    for (std::size_t i = 0; i < 400; ++i) index->insert(&items[i]);  // cached, then built
    Collect first;
    index->query(*ZaSiShape::kNoSpace, first);
    for (std::size_t i = 400; i < items.size(); ++i) index->insert(&items[i]);  // into the tree
    // The working tolerance shrinks with the tree, so a removal may miss its
    // node by descent and report false; the item is taken out all the same.
    for (std::size_t i = 0; i < items.size(); i += 3) index->remove(&items[i]);
    std::vector<Box*> keptPtr;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (i % 3) keptPtr.push_back(&items[i]);
    for (int q = 0; q < 200; ++q) {
      auto [lo, hi] = randomBox();
      const ZaSi::Extent3d shape(ZaGeExtents3d(lo, hi + ZaGeVector3d(size(rng), size(rng), size(rng)) * 3.0));
      Collect got;
      index->query(shape, got);
      std::map<ZaSiEntity*, int> expected;
      for (Box* b : keptPtr)
        if (shape.intersects(b->box, flags != 0, ZaGeTol(1e-10))) ++expected[b];
      ASSERT_EQ(got.count, expected) << "query " << q;
    }
  }
}

TEST(SiSpatialIndex, CachingAndExtents) {
  auto index = makeIndex();
  EXPECT_FALSE(index->isInitialized());
  ZaGeExtents3d e;
  EXPECT_FALSE(index->extents(e));
  EXPECT_FALSE(index->isInitialized());
  Collect none;
  index->query(*ZaSiShape::kOverallSpace, none);
  EXPECT_TRUE(index->isInitialized());

  // The first item of a built empty tree makes a cube anchored at its minimum.
  Box b({1, 2, 3}, {2, 6, 5});
  index->insert(&b);
  ASSERT_TRUE(index->extents(e));
  EXPECT_EQ(e.minPoint(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(5, 6, 7));

  auto planar = makeIndex(ZaSiSpatialIndex::kPlanar);
  planar->query(*ZaSiShape::kOverallSpace, none);
  planar->insert(&b);
  ASSERT_TRUE(planar->extents(e));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(5, 6, 5));

  // Removing the last item empties the root box again.
  EXPECT_TRUE(index->remove(&b));
  EXPECT_FALSE(index->extents(e));
}

TEST(SiSpatialIndex, GrowsOneAxisAtATimeTowardTheItem) {
  auto index = makeIndex();
  Collect none;
  index->query(*ZaSiShape::kOverallSpace, none);
  Box a({0, 0, 0}, {1, 1, 1}), far({2.5, 0.2, 0.2}, {2.6, 0.3, 0.3}), left({-3, 0, 0}, {-2.9, 0.1, 0.1});
  index->insert(&a);
  // z, y and x double in turn; only x toward the item's maximum; then again.
  index->insert(&far);
  ZaGeExtents3d e;
  ASSERT_TRUE(index->extents(e));
  EXPECT_EQ(e.minPoint(), ZaGePoint3d(0, -3, -3));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(4, 1, 1));
  index->insert(&left);  // z, y, then x toward the minimum
  ASSERT_TRUE(index->extents(e));
  EXPECT_EQ(e.minPoint(), ZaGePoint3d(-4, -7, -7));
  EXPECT_EQ(e.maxPoint(), ZaGePoint3d(4, 1, 1));
  Collect all;
  index->query(*ZaSiShape::kOverallSpace, all);
  EXPECT_EQ(all.count.size(), 3u);
}

TEST(SiSpatialIndex, UnboundedAndMovedItems) {
  auto index = makeIndex(0, 1);
  Box none, huge({0, 0, 0}, {1e10, 1, 1}), a({0, 0, 0}, {1, 1, 1}), b({8, 8, 8}, {9, 9, 9});
  none.hasBox = false;
  for (Box* item : {&none, &huge, &a, &b}) index->insert(item);
  Collect nothing;
  index->query(*ZaSiShape::kNoSpace, nothing);
  EXPECT_EQ(nothing.count, (std::map<ZaSiEntity*, int>{{&none, 1}, {&huge, 1}}));
  EXPECT_EQ(nothing.inside, (std::vector<bool>{false, false}));

  Collect everything;
  index->query(*ZaSiShape::kOverallSpace, everything);
  EXPECT_EQ(everything.count.size(), 4u);

  // A moved item is still taken out of the tree, but the call says no.
  b.box.set({0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
  EXPECT_FALSE(index->remove(&b));
  Collect after;
  index->query(*ZaSiShape::kOverallSpace, after);
  EXPECT_EQ(after.count.count(&b), 0u);
  EXPECT_TRUE(index->remove(&none));
  EXPECT_FALSE(index->remove(&none));
}

TEST(SiSpatialIndex, DuplicatesAndStraddlingItems) {
  auto index = makeIndex(0, 2);
  std::vector<Box> straddling(50, Box({-1, -1, -1}, {1, 1, 1}));
  Box corner({5, 5, 5}, {6, 6, 6}), other({-6, -6, -6}, {-5, -5, -5});
  index->insert(&corner);
  index->insert(&other);
  for (Box& s : straddling) index->insert(&s);
  index->insert(&corner);  // stored twice, reported twice
  Collect all;
  index->query(ZaSi::Extent3d(ZaGeExtents3d({4, 4, 4}, {7, 7, 7})), all);
  EXPECT_EQ(all.count[&corner], 2);
  EXPECT_TRUE(index->remove(&corner));
  Collect again;
  index->query(*ZaSiShape::kOverallSpace, again);
  EXPECT_EQ(again.count[&corner], 1);
  EXPECT_EQ(again.count.size(), 52u);
}

TEST(SiSpatialIndex, PlanarIndexIgnoresDepthWhenFitting) {
  auto index = makeIndex(ZaSiSpatialIndex::kPlanar);
  Collect none;
  index->query(*ZaSiShape::kOverallSpace, none);
  Box a({0, 0, 0}, {1, 1, 1}), high({0.2, 0.2, 50}, {0.3, 0.3, 60});
  index->insert(&a);
  index->insert(&high);  // the tree never grows along z, so z must not block the fit
  Collect all;
  index->query(ZaSi::Extent3d(ZaGeExtents3d({0.1, 0.1, -1}, {0.4, 0.4, -1})), all);
  EXPECT_EQ(all.count.size(), 2u);
}

TEST(SiSpatialIndex, HalfSpaceQueries) {
  const ZaSiHalfSpace above({0, 0, 0}, {0, 0, 1});
  const ZaGeTol tol(1e-10);
  EXPECT_TRUE(above.contains(ZaGeExtents3d({0, 0, 0}, {1, 1, 1}), false, tol));
  EXPECT_FALSE(above.contains(ZaGeExtents3d({0, 0, -1}, {1, 1, 1}), false, tol));
  EXPECT_TRUE(above.intersects(ZaGeExtents3d({0, 0, -1}, {1, 1, 1}), false, tol));
  EXPECT_FALSE(above.intersects(ZaGeExtents3d({0, 0, -2}, {1, 1, -1}), false, tol));

  bool allInside = false;
  EXPECT_TRUE(above.intersects({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, tol, allInside));
  EXPECT_TRUE(allInside);
  EXPECT_TRUE(above.intersects({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -2}, tol, allInside));
  EXPECT_FALSE(allInside);  // the far face dips below the plane

  // Through an index: only boxes reaching above z = 0.
  auto index = makeIndex();
  Box low({0, 0, -3}, {1, 1, -2}), high({0, 0, 2}, {1, 1, 3});
  index->insert(&low);
  index->insert(&high);
  Collect got;
  index->query(above, got);
  EXPECT_EQ(got.count, (std::map<ZaSiEntity*, int>{{&high, 1}}));
}

}  // namespace zatest_sispatialindextest
