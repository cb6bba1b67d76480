#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "gi/clipengine/ExClipBoxOutline.h"
#include "gi/clipengine/ExClipNesting.h"
#include "gi/clipengine/ExClipPlaneCut.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zatest_ExClipPlaneTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

PolygonChainElem* contour(ClipContext& ctx, std::initializer_list<ZaGePoint3d> pts) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const ZaGePoint3d& q : pts) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    poly->append(p);
  }
  return poly;
}

std::vector<ZaGePoint3d> points(const PolygonChain& c) {
  std::vector<ZaGePoint3d> out;
  for (const ChainElem<ClipPoint>* p = c.first; p; p = p->next) out.push_back(p->point);
  return out;
}

// A plane keeping x >= 0 through the origin, made by a space.
struct ExClipPlane : testing::Test {
  ClipSpace space;
  ClipPlane* shape = nullptr;
  void SetUp() override {
    shape = space.createClipPlane();
    space.setClipPlane(shape, plane({0, 0, 0}, {1, 0, 0}), nullptr);
  }
  void TearDown() override { space.popShape(shape, true); }
};

// Catches a tolerance band applied the wrong way at its edge, and status
// bytes tested although they are already decided.
TEST_F(ExClipPlane, PointsAndTheirBand) {
  const double tol = shape->tol();
  EXPECT_EQ(tol, DBL_MIN);  // origin at 0
  shape->setClipTolOverride({1e-6, 1}, nullptr);
  shape->computeTol();
  EXPECT_TRUE(shape->checkPtVisibility({-1e-6, 0, 0}));
  EXPECT_FALSE(shape->checkPtVisibility({std::nextafter(-1e-6, -1.0), 0, 0}));
  const ZaGePoint3d pts[3] = {{-1, 0, 0}, {1, 0, 0}, {-5, 0, 0}};
  unsigned char status[3] = {0, 0, 0};
  EXPECT_EQ(shape->checkPointsVisibility(3, pts, status, 2), 1u);
  EXPECT_EQ(shape->checkPointsVisibility(0, pts, status, 2), 0u);
  unsigned char mixed[3] = {1, 1, 2};
  EXPECT_EQ(shape->checkPointsVisibility(3, pts, mixed, 0), 0x3u);
  EXPECT_EQ(mixed[0], 0);
  EXPECT_EQ(mixed[1], 1);
  EXPECT_EQ(mixed[2], 0);  // marked with another mark: still tested, and dropped
  unsigned char ghosted[3] = {2, 1, 1};
  EXPECT_EQ(shape->checkPointsVisibility(3, pts, ghosted, 2), 0x6u);  // point 0 already at the mark
  EXPECT_EQ(ghosted[2], 2);
}

// Catches boxes and spheres decided by the wrong corner or without the band.
TEST_F(ExClipPlane, BoxesSpheresAndPrisms) {
  shape->setClipTolOverride({0.01, 1}, nullptr);
  shape->computeTol();
  EXPECT_EQ(shape->checkBBoxVisibility({{-2, 0, 0}, {-0.01, 1, 1}}, false), -1);  // far corner at -tol: not outside
  EXPECT_EQ(shape->checkBBoxVisibility({{-2, 0, 0}, {-0.02, 1, 1}}, false), 0);
  EXPECT_EQ(shape->checkBBoxVisibility({{0.5, 0, 0}, {2, 1, 1}}, false), 1);
  EXPECT_EQ(shape->checkSphereVisibility({{0.01, 0, 0}, 0.0}, false), -1);
  EXPECT_EQ(shape->checkSphereVisibility({{3, 0, 0}, 1.0}, false), 1);
  EXPECT_EQ(shape->checkOBBVisibility({{-3, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, false), 0);
  ClipShape::InfinitePVS parallel;
  parallel.center = {-5, 0, 0};
  parallel.direction = {0, 0, 1};
  parallel.halfU = {1, 0, 0};
  parallel.halfV = {0, 1, 0};
  EXPECT_FALSE(shape->checkPVSVisibility(parallel));
  parallel.center = {-1, 0, 0};
  EXPECT_TRUE(shape->checkPVSVisibility(parallel));
  ClipShape::InfinitePVS along;
  along.direction = {1, 0, 0};
  along.halfU = {0, 1, 0};
  along.halfV = {0, 0, 1};
  along.center = {-3, 0, 0};
  EXPECT_TRUE(shape->checkPVSVisibility(along));
  EXPECT_TRUE(along.hasNear);
  EXPECT_DOUBLE_EQ(along.nearParam, 3.0);
}

// The crossings the definitions give for lines, rays and polylines.
TEST_F(ExClipPlane, LinesRaysPolylines) {
  ClipParamChain params;
  EXPECT_TRUE(shape->clipLine({-1, 0, 0}, {1, 0, 0}, params, nullptr) == false);
  ASSERT_EQ(params.size(), 1u);
  EXPECT_EQ(params.first->param, 1.0);
  EXPECT_TRUE(params.first->entering);
  params.removeAll();
  EXPECT_TRUE(shape->clipRay({0, 0, 0}, {-1, 0, 0}, params, nullptr));  // starts on the plane: no crossing
  EXPECT_TRUE(params.isEmpty());
  const ZaGePoint3d pl[3] = {{1, 0, 0}, {-1, 0, 0}, {1, 1, 0}};
  EXPECT_TRUE(shape->clipLineSegment(2, pl, params, nullptr));
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params.first->chainKey(), (std::pair<int, double>{0, 0.5}));
  EXPECT_FALSE(params.first->entering);
  EXPECT_EQ(params.last->chainKey(), (std::pair<int, double>{1, 0.5}));
  params.removeAll();
  // A vertex on the plane counts as kept: crossing at the end of one segment
  // and the start of the next.
  const ZaGePoint3d touch[3] = {{-1, 0, 0}, {0, 0, 0}, {-1, 1, 0}};
  EXPECT_FALSE(shape->clipLineSegment(2, touch, params, nullptr));
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params.first->chainKey(), (std::pair<int, double>{0, 1.0}));
  EXPECT_EQ(params.last->chainKey(), (std::pair<int, double>{1, 0.0}));
  params.removeAll();
}

// Catches group runs split wrongly and pieces taken from the wrong cutter.
TEST(ExClipPlaneCut, ConvexAndSimpleCuts) {
  ClipContext ctx;
  const Plane keepLeft{{1, 0, 0}, {-1, 0, 0}, 1};
  PolygonChainElem* sq = contour(ctx, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  ChainElem<PolygonChain> out;
  EXPECT_EQ(clipConvexPolygonByPlane(ctx, keepLeft, *sq, out, 0), 0);
  EXPECT_EQ(points(out), (std::vector<ZaGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}));
  PolygonChainElem* u = contour(ctx, {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0},
                                      {1, 3, 0}, {0, 3, 0}});
  PolygonChainChain pieces;
  EXPECT_EQ(clipSimplePolygonByPlane(ctx, plane({0, 2, 0}, {0, 1, 0}), *u, pieces, 0), 0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(points(*pieces.first), (std::vector<ZaGePoint3d>{{3, 3, 0}, {2, 3, 0}, {2, 2, 0}, {3, 2, 0}}));
  EXPECT_EQ(points(*pieces.last), (std::vector<ZaGePoint3d>{{1, 3, 0}, {0, 3, 0}, {0, 2, 0}, {1, 2, 0}}));
  pieces.removeAll();
  PolygonChainElem* outer = contour(ctx, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  PolygonChainElem* hole = contour(ctx, {{3, 3, 0}, {3, 7, 0}, {7, 7, 0}, {7, 3, 0}});
  hole->flags |= PolygonChain::kFurtherContour;
  PolygonChainChain group;
  group.append(outer);
  group.append(hole);
  EXPECT_EQ(clipSimplePolygonsByPlane(ctx, plane({5, 5, 0}, {-1, 0, 0}), outer, hole, pieces, 0), 0);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(points(*pieces.first), (std::vector<ZaGePoint3d>{{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {3, 3, 0}, {3, 7, 0},
                                                            {5, 7, 0}, {5, 10, 0}, {0, 10, 0}}));
  pieces.removeAll();
  group.removeAll();
}

// Catches unpaired slices and keys measured along another direction.
TEST(ExClipPlaneCut, Slice) {
  ClipContext ctx;
  PolygonChainElem* sq = contour(ctx, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  PolygonChainChain group;
  group.append(sq);
  PolyScanDataChain scans;
  const ZaGeVector3d dir(0, 2, 0);
  EXPECT_EQ(sliceSimplePolygonsByPlane(ctx, plane({1, 1, 0}, {1, 0, 0}), sq, sq, scans, 0, &dir), 0);
  ASSERT_EQ(scans.size(), 2u);
  EXPECT_EQ(scans.first->key, -2.0);
  EXPECT_EQ(scans.last->key, 2.0);
  EXPECT_EQ(scans.first->partner, scans.last->point);
  EXPECT_EQ(sq->size(), 6u);
  scans.removeAll();
  EXPECT_EQ(sliceSimplePolygonsByPlane(ctx, plane({5, 0, 0}, {1, 0, 0}), sq, sq, scans, 0, nullptr), -1);
  EXPECT_TRUE(scans.isEmpty());
  group.removeAll();
}

// Catches a kept hole left in front of the piece that holds it, and a
// stray hole that keeps its mark.
TEST(ExClipPlaneCut, HolesFollowTheirOuterContour) {
  ClipContext ctx;
  PolygonChainElem* outer = contour(ctx, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  PolygonChainElem* hole = contour(ctx, {{1, 3, 0}, {1, 7, 0}, {3, 7, 0}, {3, 3, 0}});
  hole->flags |= PolygonChain::kFurtherContour;
  PolygonChainChain group, pieces;
  group.append(outer);
  group.append(hole);
  EXPECT_EQ(clipSimplePolygonsByPlane(ctx, plane({5, 5, 0}, {-1, 0, 0}), outer, hole, pieces, 0), 0);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_FALSE(pieces.first->flags & PolygonChain::kFurtherContour);
  EXPECT_TRUE(pieces.last->flags & PolygonChain::kFurtherContour);
  EXPECT_EQ(pieces.first->size(), 4u);
  pieces.removeAll();
  PolygonChainChain chain;
  PolygonChainElem* o = contour(ctx, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  PolygonChainElem* stray = contour(ctx, {{5, 5, 0}, {5, 6, 0}, {6, 6, 0}, {6, 5, 0}});
  stray->flags |= PolygonChain::kFurtherContour;
  chain.append(o);
  chain.append(stray);
  classifyHoles(o, stray, chain, 0);
  EXPECT_FALSE(stray->flags & PolygonChain::kFurtherContour);
  EXPECT_EQ(stray->first->point, ZaGePoint3d(6, 5, 0));  // reversed
  EXPECT_EQ(stray->refs, 1);
  chain.removeAll();
  group.removeAll();
}

// Catches a contour inside a hole coming out as a further hole of the
// outer contour when the walk meets the hole first: it starts a later pass
// in either order; and contours that hold each other.
TEST(ExClipNesting, ClassifyPolys) {
  ClipContext ctx;
  auto sq = [&](double x0, double s) {
    return contour(ctx, {{x0, x0, 0}, {x0 + s, x0, 0}, {x0 + s, x0 + s, 0}, {x0, x0 + s, 0}});
  };
  struct Row {
    const char* name;
    std::vector<std::pair<double, double>> squares;  // corner and side
    bool ok;
    std::vector<std::pair<double, bool>> want;  // side and hole mark, in output order
  } rows[] = {
      {"inner first", {{2, 2}, {0, 10}}, true, {{10, false}, {2, true}}},
      {"A C B", {{0, 10}, {3, 2}, {1, 6}}, true, {{10, false}, {6, true}, {2, false}}},
      {"A B C", {{0, 10}, {1, 6}, {3, 2}}, true, {{10, false}, {6, true}, {2, false}}},
      {"island of a hole before it, sibling hole",
       {{0, 20}, {1, 6}, {3, 2}, {10, 4}},
       true,
       {{20, false}, {6, true}, {4, true}, {2, false}}},
      {"disjoint", {{0, 1}, {5, 1}}, true, {{1, false}, {1, false}}},
      {"identical", {{0, 4}, {0, 4}}, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PolygonChainChain chain;
    for (const auto& [x0, s] : r.squares) chain.append(sq(x0, s));
    EXPECT_EQ(classifyPolys(chain, ctx, 0.0, 0.0), r.ok);
    std::vector<std::pair<double, bool>> got;
    for (const PolygonChainElem* c = chain.first; c; c = c->next) {
      got.emplace_back(c->first->next->point.x - c->first->point.x, (c->flags & PolygonChain::kFurtherContour) != 0);
    }
    EXPECT_EQ(got, r.want);
    chain.removeAll();
  }
  EXPECT_EQ(ctx.polygonPool().busyCount(), 0u);
  EXPECT_EQ(ctx.pointPool().busyCount(), 0u);
}

// The outlines the definition gives: a cube from above, along its diagonal,
// a box below the tolerance and a flat box.
TEST(ExClipBoxOutline, Silhouettes) {
  ClipContext ctx;
  const Basis world;
  const ClipOBB cube{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  ChainElem<PolygonChain> out;
  EXPECT_TRUE(projectOBBInBasis(ctx, cube, world, true, out, 1e-10));
  EXPECT_EQ(points(out), (std::vector<ZaGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  out.removeAll();
  Basis diagonal;
  diagonal.zAxis = ZaGeVector3d(1, 1, 1).normal();
  diagonal.xAxis = diagonal.zAxis.perpVector().normal();
  diagonal.yAxis = diagonal.zAxis.crossProduct(diagonal.xAxis);
  EXPECT_TRUE(projectOBBInBasis(ctx, cube, diagonal, false, out, 1e-10));
  EXPECT_EQ(out.size(), 6u);
  out.computeNormal();
  EXPECT_GT(out.normal.z, 0.0);  // counter-clockwise
  out.removeAll();
  EXPECT_FALSE(projectOBBInBasis(ctx, cube, world, true, out, 10.0));
  EXPECT_EQ(out.size(), 1u);
  out.removeAll();
  const ClipOBB flat{{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 0, 0}};
  EXPECT_TRUE(projectOBBInBasis(ctx, flat, world, true, out, 1e-10));
  EXPECT_EQ(out.size(), 4u);
  out.removeAll();
}

}  // namespace zatest_ExClipPlaneTest
