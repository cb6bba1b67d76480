#include <gtest/gtest.h>

#include <initializer_list>

#include "gi/clipengine/ExClipContainment.h"
#include "gi/clipengine/ExClipContext.h"

namespace zatest_ExClipTypesTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

// A pooled contour of the given points (z 0 unless given).
PolygonChainElem* contour(ClipContext& ctx, std::initializer_list<ZaGePoint3d> pts) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const ZaGePoint3d& q : pts) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    poly->append(p);
  }
  return poly;
}

// Catches the wrong normal formula per point count, a missing +Z fall-back
// and areas not derived from the normal's length.
TEST(ExClipPolygonChain, NormalAndArea) {
  ClipContext ctx;
  struct Row {
    const char* name;
    std::initializer_list<ZaGePoint3d> pts;
    ZaGeVector3d normal;
    double area;
    bool areaFlag;
  };
  const Row rows[] = {
      {"two points", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}, 0.0, false},
      {"collinear triangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1}, 0.0, true},
      {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, -1}, 1.0, true},
      {"L hexagon", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, {0, 0, 1}, 3.0, true},
      {"vertical pentagon far out", {{1e6, 0, 0}, {1e6, 2, 0}, {1e6, 2, 2}, {1e6, 1, 3}, {1e6, 0, 2}},
       {1, 0, 0}, 5.0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PolygonChainElem* poly = contour(ctx, r.pts);
    poly->computeNormal();
    EXPECT_NEAR(poly->normal.x, r.normal.x, 1e-12);
    EXPECT_NEAR(poly->normal.y, r.normal.y, 1e-12);
    EXPECT_NEAR(poly->normal.z, r.normal.z, 1e-12);
    EXPECT_EQ((poly->flags & PolygonChain::kAreaValid) != 0, r.areaFlag);
    poly->computeArea();
    EXPECT_NEAR(poly->area, r.area, 1e-9);
    poly->deref();
    TPtrDelocator<PolygonChain>::release((++poly->refs, poly));
  }
  EXPECT_EQ(ctx.pointPool().busyCount(), 0u);
}

// Catches a wrong dominant axis (ties keep Z over X) and a reverse that
// does not flip the cached orientation and normal.
TEST(ExClipPolygonChain, OrderAndReverse) {
  ClipContext ctx;
  const struct { ZaGeVector3d n; double measure; } rows[] = {
      {{0.6, 0, 0.8}, 0.8}, {{0.8, 0, 0.6}, 0.8}, {{0.6, 0.8, 0}, 0.8}, {{0.70710678, 0, 0.70710678}, 0.70710678},
      {{0, 0, -1}, -1}};
  PolygonChainElem* poly = contour(ctx, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  for (const auto& r : rows) {
    poly->normal = r.n;
    poly->flags |= PolygonChain::kNormalValid;
    EXPECT_DOUBLE_EQ(poly->computeOrder(), r.measure);
  }
  poly->flags = 0;
  EXPECT_LT(poly->computeOrder(), 0.0);
  EXPECT_TRUE(poly->flags & PolygonChain::kNegativeOrder);
  poly->reverse();
  EXPECT_EQ(poly->normal.z, 1.0);
  EXPECT_FALSE(poly->flags & PolygonChain::kNegativeOrder);
  EXPECT_TRUE(poly->flags & PolygonChain::kReversed);
  EXPECT_EQ(poly->first->point, ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(poly->first->next->point, ZaGePoint3d(1, 1, 0));
}

// Catches a convexity walk that skips the first point's turn, whichever
// corner the L-shape starts at.
TEST(ExClipPolygonChain, Convexity) {
  ClipContext ctx;
  const struct { const char* name; std::initializer_list<ZaGePoint3d> pts; bool convex; } rows[] = {
      {"L", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, false},
      {"L from reflex", {{1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, false},
      {"triangle", {{0, 0, 0}, {5, 0, 0}, {0, 1, 0}}, true},
      {"square with collinear point", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    PolygonChainElem* poly = contour(ctx, r.pts);
    poly->checkConvexity();
    EXPECT_TRUE(poly->flags & PolygonChain::kConvexityChecked);
    EXPECT_EQ((poly->flags & PolygonChain::kConvex) != 0, r.convex);
  }
}

// Catches an interior point taken outside a non-convex contour and a
// point-in-polygon test that fails in a vertical plane.
TEST(ExClipPolygonChain, CentroidIsInside) {
  ClipContext ctx;
  PolygonChainElem* u = contour(ctx, {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0},
                                      {1, 3, 0}, {0, 3, 0}});
  u->computeCentroid();
  EXPECT_TRUE(isPointInsidePolygon(u, u->centroid, nullptr, 0.0));
  PolygonChainElem* v = contour(ctx, {{5, 0, 0}, {5, 1, 0}, {5, 1, 1}, {5, 0, 1}});
  EXPECT_TRUE(isPointInsidePolygon(v, {5, 0.5, 0.5}, nullptr, 0.0));
  EXPECT_FALSE(isPointInsidePolygon(v, {5, 1.5, 0.5}, nullptr, 0.0));
  PolygonChainElem* empty = ctx.newPolygon();
  EXPECT_FALSE(isPointInsidePolygon(empty, {0, 0, 0}, nullptr, 0.0));
}

// Catches boundary points reported inside or outside instead of -1, and
// hole counting in chains.
TEST(ExClipContainment, TwoDimensionalTests) {
  ClipContext ctx;
  PolygonChainElem* sq = contour(ctx, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const struct { ZaGePoint3d p; int want; } rows[] = {
      {{0.5, 0.5, 0}, 1}, {{2, 0.5, 0}, 0}, {{1, 1, 0}, -1}, {{0.5, 0, 0}, -1}, {{1 + 1e-10, 0.5, 0}, -1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.p.x << "," << r.p.y);
    EXPECT_EQ(pointInsidePolygon2d(*sq, r.p, 1e-9), r.want);
  }
  PolygonChainChain group;
  PolygonChainElem* outer = contour(ctx, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  PolygonChainElem* hole = contour(ctx, {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}});
  hole->flags |= PolygonChain::kFurtherContour;
  group.append(outer);
  group.append(hole);
  EXPECT_FALSE(pointInsideChain2d(outer, hole, {5, 5, 0}, 1e-9));
  EXPECT_TRUE(pointInsideChain2d(outer, hole, {1, 1, 0}, 1e-9));
  PolygonChainElem* twin = contour(ctx, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_TRUE(isPolygonInsidePolygon(*sq, *twin, nullptr, 0.0, 0.0, false));
  EXPECT_TRUE(isPolygonInsidePolygon(*twin, *sq, nullptr, 0.0, 0.0, false));
  EXPECT_FALSE(isPolygonInsidePolygon(*sq, *twin, nullptr, 0.0, -1e-3, true));
  EXPECT_TRUE(isPolygonInsideChain2d(outer, hole, *twin, 1e-9, 0.0, true));  // inside outer, not in the hole
  PolygonChainElem* inHole = contour(ctx, {{4.5, 4.5, 0}, {5.5, 4.5, 0}, {5.5, 5.5, 0}, {4.5, 5.5, 0}});
  EXPECT_FALSE(isPolygonInsideChain2d(outer, hole, *inHole, 1e-9, 0.0, true));
  group.removeAll();
}

// Values worked out by hand: parallel segments, crossing at a height, a
// shared end point, and a parallel pair offset along its length.
TEST(ExClipContainment, SegmentDistance) {
  const struct { ZaGePoint3d p0, p1, q0, q1; double want; } rows[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 1.0},
      {{0, 0, 0}, {1, 0, 0}, {0.5, -1, 1}, {0.5, 1, 1}, 1.0},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 2}, 0.0},
      {{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {4, 1, 0}, 5.0},
  };
  for (const auto& r : rows) EXPECT_NEAR(closestLineSegsDistance(r.p0, r.p1, r.q0, r.q1, 1e-12), r.want, 1e-12);
}

}  // namespace zatest_ExClipTypesTest
