#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>
#include <vector>

#include "gi/clipengine/ExClipSpace.h"

namespace zatest_ExClipPolyCleanTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

template <class Points>
PolygonChainElem* contourOf(ClipContext& ctx, const Points& pts) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const ZaGePoint3d& q : pts) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    poly->append(p);
  }
  return poly;
}

PolygonChainElem* contour(ClipContext& ctx, std::initializer_list<ZaGePoint3d> pts) { return contourOf(ctx, pts); }
PolygonChainElem* contour(ClipContext& ctx, const std::vector<ZaGePoint3d>& pts) { return contourOf(ctx, pts); }

// The cases the definition of cleaning decides: near-collinear, too close,
// spikes, collapses and the strict and inclusive comparisons.
TEST(ExClipPolyClean, CleanPolygon) {
  ClipSpace space;
  PolyClip& clip = *space.getPolygonClipper();
  const struct Row {
    const char* name;
    std::initializer_list<ZaGePoint3d> pts;
    double distance;
    unsigned left;
  } rows[] = {
      {"empty", {}, 1.0, 0},
      {"two points", {{0, 0, 0}, {5, 0, 0}}, 0.1, 0},
      {"mid-side vertex", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 0.01, 4},
      {"close pair", {{0, 0, 0}, {10, 0, 0}, {10, 0.5, 0}, {10, 10, 0}, {0, 10, 0}}, 1.0, 4},
      {"spike", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10.2, 0}, {10, 10.3, 0}, {0, 10, 0}}, 0.5, 4},
      {"flat triangle", {{0, 0, 0}, {10, 0, 0}, {5, 0.1, 0}}, 1.0, 0},
      {"line distance equals d", {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {4, 5, 0}, {0, 5, 0}}, 1.0, 5},
      {"pair distance equals d", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {4, 4, 0}, {0, 4, 0}}, 1.0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PolygonChainElem* in = contour(space, r.pts);
    ChainElem<PolygonChain> out;
    out.append(space.newPoint());  // replaced
    clip.cleanPolygon(*in, out, r.distance);
    EXPECT_EQ(out.size(), r.left);
    EXPECT_EQ(in->size(), r.pts.size());  // the input is only read
  }
}

// Catches cleaned lists that lose the place of a contour cleaned to
// nothing, or the contours' information.
TEST(ExClipPolyClean, CleanPolygonsKeepsShapeOfList) {
  ClipSpace space;
  PolygonChainChain list;
  list.append(contour(space, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}));
  list.append(contour(space, {{0, 0, 0}, {10, 0, 0}, {5, 0.1, 0}}));
  list.append(contour(space, {{5, 5, 0}, {8, 5, 0}, {8, 8, 0}}));
  list.first->next->id = 42;
  list.first->next->flags |= PolygonChain::kGhostMarked | PolygonChain::kFurtherContour;
  space.getPolygonClipper()->cleanPolygons(list, 0.5);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.first->size(), 4u);
  EXPECT_EQ(list.first->next->size(), 0u);
  EXPECT_EQ(list.first->next->id, 42);
  EXPECT_EQ(list.first->next->flags, unsigned(PolygonChain::kFurtherContour));
  EXPECT_EQ(list.last->size(), 3u);
  list.removeAll();
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
}

// Catches cleaning done in world XY instead of the contours' own plane, and
// points not moved back.
TEST(ExClipPolyClean, ClipSpaceCleansInTheContoursPlane) {
  ClipSpace space;
  PolygonChainChain list;
  list.append(contour(space, {{5, 0, 0}, {5, 1, 0}, {5, 2, 0}, {5, 2, 2}, {5, 0, 2}}));
  list.first->id = 7;
  EXPECT_TRUE(space.cleanPolygons(list, 0.01));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.first->size(), 4u);
  EXPECT_EQ(list.first->id, 7);
  for (const ChainElem<ClipPoint>* p = list.first->first; p; p = p->next) EXPECT_NEAR(p->point.x, 5.0, 1e-12);
  PolygonChainChain none;
  EXPECT_FALSE(space.cleanPolygons(none, 0.01));
  // An outer contour and a hole of opposite normals give no plane.
  list.append(contour(space, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
  list.last->computeNormal();
  list.first->normal = -list.last->normal;
  list.first->flags |= PolygonChain::kNormalValid;
  EXPECT_FALSE(space.cleanPolygons(list, 0.01));
  PolygonChainElem* two = contour(space, {{0, 0, 0}, {1, 0, 0}, {1, 1e-9, 0}, {0, 1e-9, 0}});
  EXPECT_TRUE(space.cleanPolygon(*two, 0.01));
  EXPECT_EQ(two->size(), 0u);
  list.removeAll();
}

double totalArea(PolygonChainChain& list) {
  double a = 0.0;
  for (PolygonChainElem* c = list.first; c; c = c->next) {
    c->flags &= ~std::uint32_t(PolygonChain::kAreaValid | PolygonChain::kNormalValid);
    c->computeArea();
    a += (c->flags & PolygonChain::kFurtherContour) ? -c->area : c->area;
  }
  return a;
}

// Catches simplification done outside the contours' plane, method 1 that
// unites a flagged hole, and holes that lose their mark.
TEST(ExClipPolyClean, SimplifyPolygons) {
  ClipSpace space;
  PolygonChainChain none;
  EXPECT_FALSE(space.simplifyPolygons(none, ClipSpace::kSimplifyEvenOdd, false, nullptr, nullptr));
  PolygonChainChain list;
  list.append(contour(space, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
  list.append(contour(space, {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}}));
  list.append(contour(space, {{8, 0, 0}, {14, 0, 0}, {14, 10, 0}, {8, 10, 0}}));
  list.first->id = 3;
  list.first->next->flags |= PolygonChain::kFurtherContour;
  ASSERT_TRUE(space.simplifyPolygons(list, ClipSpace::kSimplifyCombine, false, nullptr, nullptr));
  EXPECT_NEAR(totalArea(list), 100.0 - 4.0 + 60.0 - 20.0, 1e-9);
  int holes = 0;
  for (const PolygonChainElem* c = list.first; c; c = c->next) {
    holes += (c->flags & PolygonChain::kFurtherContour) != 0;
    EXPECT_EQ(c->id, 3);
  }
  EXPECT_EQ(holes, 1);
  list.removeAll();
  // A bow-tie in the plane x = 5 (its own normal is degenerate, so the
  // caller gives it) resolves into two triangles there.
  list.append(contour(space, {{5, 0, 0}, {5, 2, 2}, {5, 2, 0}, {5, 0, 2}}));
  const ZaGeVector3d alongX(1, 0, 0);
  ASSERT_TRUE(space.simplifyPolygons(list, ClipSpace::kSimplifyEvenOdd, true, &alongX, nullptr));
  EXPECT_EQ(list.size(), 2u);
  for (const PolygonChainElem* c = list.first; c; c = c->next) {
    for (const ChainElem<ClipPoint>* p = c->first; p; p = p->next) EXPECT_NEAR(p->point.x, 5.0, 1e-9);
  }
  EXPECT_NEAR(std::fabs(totalArea(list)), 2.0, 1e-9);
  list.removeAll();
}

// The bridges the definition of combining gives, and the split back.
TEST(ExClipPolyClean, CombineAndUncombine) {
  ClipSpace space;
  const ZaGeTol tol(1e-10, 1e-10);
  PolygonChainChain list;
  list.append(contour(space, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
  list.append(contour(space, {{4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}}));
  ASSERT_TRUE(space.combinePolygons(list, tol));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.first->size(), 10u);
  const bool classified = space.uncombinePolygons(list, tol);
  EXPECT_TRUE(classified);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list.first->flags & PolygonChain::kFurtherContour);
  EXPECT_TRUE(list.last->flags & PolygonChain::kFurtherContour);
  EXPECT_EQ(list.last->size(), 4u);
  list.removeAll();
  // Side by side: the bridge from (3, 0) to (0, 0) crosses the first
  // square's edge at (1, 0); it runs from (3, 0) to (1, 0).
  list.append(contour(space, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  list.append(contour(space, {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}));
  ASSERT_TRUE(space.combinePolygons(list, tol));
  std::vector<ZaGePoint3d> pts;
  for (const ChainElem<ClipPoint>* p = list.first->first; p; p = p->next) pts.push_back(p->point);
  ASSERT_EQ(pts.size(), 10u);
  EXPECT_EQ(pts[1], ZaGePoint3d(1, 0, 0));
  EXPECT_EQ(pts[2], ZaGePoint3d(3, 0, 0));
  list.removeAll();
  // A plain contour is left alone.
  list.append(contour(space, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_TRUE(space.uncombinePolygons(list, tol));
  EXPECT_EQ(list.first->size(), 3u);
  list.removeAll();
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
}

// A contour of 2 * 10^5 vertices carrying twenty holes by bridges splits
// back into the outer contour and its twenty holes (in about linear time
// per split: the edge running back is looked up near its end).
TEST(ExClipPolyClean, UncombineLargeContour) {
  ClipSpace space;
  const ZaGeTol tol(1e-10, 1e-10);
  std::vector<ZaGePoint3d> pts;
  const int n = 200000, holes = 20;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const ZaGePoint3d p(100 * std::cos(a), 100 * std::sin(a), 0);
    pts.push_back(p);
    if (i % (n / holes) != 0) continue;
    // A bridge in to a small square around a point inside, round it the
    // other way, and back out.
    const ZaGePoint3d c(80 * std::cos(a), 80 * std::sin(a), 0);
    const ZaGePoint3d q[4] = {c + ZaGeVector3d(-1, -1, 0), c + ZaGeVector3d(-1, 1, 0), c + ZaGeVector3d(1, 1, 0),
                              c + ZaGeVector3d(1, -1, 0)};
    for (const ZaGePoint3d& x : q) pts.push_back(x);
    pts.push_back(q[0]);
    pts.push_back(p);
  }
  PolygonChainChain list;
  list.append(contour(space, pts));
  EXPECT_TRUE(space.uncombinePolygons(list, tol));
  ASSERT_EQ(list.size(), unsigned(holes + 1));
  unsigned flagged = 0;
  for (PolygonChainElem* c = list.first; c; c = c->next) flagged += (c->flags & PolygonChain::kFurtherContour) ? 1 : 0;
  EXPECT_EQ(flagged, unsigned(holes));
  EXPECT_EQ(list.first->size(), unsigned(n));
  list.removeAll();
}

}  // namespace zatest_ExClipPolyCleanTest
