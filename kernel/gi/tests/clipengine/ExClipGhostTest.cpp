#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gi/clipengine/ExClipGhost.h"
#include "gi/clipengine/ExClipPolyClip.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zatest_ExClipGhostTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

using Pts = std::vector<ZaGePoint3d>;

// A context that hands out a polygon clipper, as a clip space does.
struct ClipperContext : ClipContext {
  PolyClip clipper{this, 4};
  PolyClip* getPolygonClipper() override { return &clipper; }
};

template <class Chain>
void fill(ClipContext& ctx, Chain& c, const Pts& pts) {
  for (const ZaGePoint3d& q : pts) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    c.append(p);
  }
}

GhostRecordElem* record(ClipContext& ctx, GhostRecordChain& list, const Pts& pts, bool hole = false) {
  GhostRecordElem* r = ctx.newGhostData();
  fill(ctx, *r, pts);
  if (hole) r->flags |= PolygonChain::kFurtherContour;
  list.append(r);
  return r;
}

PolygonChainElem* polygon(ClipContext& ctx, PolygonChainChain& list, const Pts& pts) {
  PolygonChainElem* c = ctx.newPolygon();
  fill(ctx, *c, pts);
  list.append(c);
  return c;
}

Pts pointsOf(const PolygonChain& c) {
  Pts out;
  for (const ChainElem<ClipPoint>* p = c.first; p; p = p->next) out.push_back(p->point);
  return out;
}

// Signed area in the plane of the points (by Newell's normal length).
double area(const PolygonChain& c) {
  ZaGeVector3d n(0, 0, 0);
  for (const ChainElem<ClipPoint>* p = c.first; p; p = p->next) {
    const ZaGePoint3d& a = p->point;
    const ZaGePoint3d& b = (p->next ? p->next : c.first)->point;
    n += ZaGeVector3d(a.x, a.y, a.z).crossProduct(ZaGeVector3d(b.x, b.y, b.z));
  }
  return 0.5 * (n.z >= 0 ? n.length() : -n.length());
}

Pts square(double x0, double y0, double x1, double y1) { return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}; }

// Catches a subtraction that intersects instead of linking, loses the split
// points or walks the kept piece the wrong way.
TEST(ExClipGhostBool, SubtractRightHalfTracesLeftHalf) {
  ClipContext ctx;
  PolyClipGhost g(&ctx, 1e-10);
  GhostRecordChain a, b, result;
  record(ctx, a, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  record(ctx, b, square(1, 0, 2, 1));
  ASSERT_TRUE(g.buildPolyBase(a.first, a.last, b.first, b.last));
  EXPECT_EQ(a.first->size(), 6u);  // (1,0) and (1,1) inserted
  g.solvePolygonsSubtract(result, a.first, a.last, b.first, b.last);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(pointsOf(*result.first), square(0, 0, 1, 1));
  // No link outlives the operation, on the result or on the operands.
  for (const GhostRecordChain* list : {&result, &a, &b}) {
    for (const ChainElem<ClipPoint>* p = list->first->first; p; p = p->next) EXPECT_FALSE(p->scanData);
  }
  result.removeAll();
  a.removeAll();
  b.removeAll();
}

// Catches a union that keeps the shared edge or switches direction wrongly.
TEST(ExClipGhostBool, UnionOfAdjacentSquares) {
  ClipContext ctx;
  PolyClipGhost g(&ctx, 1e-10);
  GhostRecordChain a, b, result;
  record(ctx, a, square(0, 0, 1, 1));
  record(ctx, b, square(1, 0, 2, 1));
  g.processPolyMerge2(result, a.first, a.last, b.first, b.last);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(pointsOf(*result.first),
            (Pts{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}}));
  result.removeAll();
  a.removeAll();
  b.removeAll();
}

// Catches identical operands leaving a sliver, an island that is not cut
// out as a hole (or that the union swallows), and an unlinked record that
// is not copied whole.
TEST(ExClipGhostBool, IdenticalInsideAndDisjointOperands) {
  ClipContext ctx;
  PolyClipGhost g(&ctx, 1e-10);
  {
    GhostRecordChain a, b, result;
    record(ctx, a, square(0, 0, 3, 3));
    record(ctx, b, square(0, 0, 3, 3));
    ASSERT_TRUE(g.buildPolyBase(a.first, a.last, b.first, b.last));
    g.solvePolygonsSubtract(result, a.first, a.last, b.first, b.last);
    EXPECT_TRUE(result.isEmpty());
    a.removeAll();
    b.removeAll();
  }
  for (bool unite : {false, true}) {
    SCOPED_TRACE(unite ? "union" : "subtract");
    GhostRecordChain a, b, result;
    record(ctx, a, square(0, 0, 10, 10));
    record(ctx, b, square(4, 4, 6, 6));
    ASSERT_TRUE(g.buildPolyBase(a.first, a.last, b.first, b.last));
    if (unite) {
      g.solvePolygonsUnion(result, a.first, a.last, b.first, b.last);
    } else {
      g.solvePolygonsSubtract(result, a.first, a.last, b.first, b.last);
    }
    ASSERT_EQ(result.size(), 2u);
    EXPECT_NEAR(std::fabs(area(*result.first)), 100.0, 1e-12);  // copied whole
    EXPECT_NEAR(std::fabs(area(*result.last)), 4.0, 1e-12);
    EXPECT_FALSE(result.first->flags & PolygonChain::kFurtherContour);
    EXPECT_EQ((result.last->flags & PolygonChain::kFurtherContour) != 0, !unite);
    result.removeAll();
    a.removeAll();
    b.removeAll();
  }
}

// Catches an ambiguous link that is traced anyway, and a plane frame that
// does not bring the clipper's result back into the operands' plane.
TEST(ExClipGhostBool, AmbiguousLinksUseTheClipperInTheirPlane) {
  ClipperContext ctx;
  PolyClipGhost g(&ctx, 1e-10);
  // A square tilted about the x axis, and two points of b at one vertex of a.
  const double c = std::cos(0.7), s = std::sin(0.7);
  auto tilt = [&](double x, double y) { return ZaGePoint3d(x, y * c, y * s); };
  GhostRecordChain a, b, result;
  record(ctx, a, {tilt(0, 0), tilt(4, 0), tilt(4, 4), tilt(0, 4)});
  record(ctx, b, {tilt(2, 0), tilt(4, 0), tilt(4, 1e-12), tilt(4, 4), tilt(2, 4)});
  EXPECT_FALSE(g.buildPolyBase(a.first, a.last, b.first, b.last));
  g.solvePolygonsSubtractEnh(result, a.first, a.last, b.first, b.last);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_NEAR(std::fabs(area(*result.first)), 8.0, 1e-9);
  for (const ChainElem<ClipPoint>* p = result.first->first; p; p = p->next) {
    EXPECT_NEAR(p->point.y * s - p->point.z * c, 0.0, 1e-12);  // in the plane
    EXPECT_LE(p->point.x, 2.0 + 1e-12);
  }
  // Without a clipper the enhanced form gives nothing.
  ClipContext bare;
  PolyClipGhost g2(&bare, 1e-10);
  GhostRecordChain a2, b2, r2;
  record(bare, a2, square(0, 0, 4, 4));
  record(bare, b2, square(2, 0, 4, 4));
  g2.solvePolygonsSubtractEnh(r2, a2.first, a2.last, b2.first, b2.last);
  EXPECT_TRUE(r2.isEmpty());
  result.removeAll();
  a.removeAll();
  b.removeAll();
  a2.removeAll();
  b2.removeAll();
}

// One shape's clip as a clip space runs it: the kept pieces share the
// input's record through their ghost reference.
PolygonChainElem* keptPiece(ClipContext& ctx, PolygonChainChain& clipped, const PolygonChain& from, const Pts& pts) {
  PolygonChainElem* c = polygon(ctx, clipped, pts);
  c->setInfo(from, 0);
  return c;
}

// Catches ghosts that are not the cut-away part, ghost pieces of one input
// from successive shapes that are not united, and an untouched clip that
// changes the ghost list.
TEST(ExClipGhost, SuccessiveShapesMergePerInputPolygon) {
  ClipperContext ctx;
  PolygonChainChain input, ghosts;
  polygon(ctx, input, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  {
    // The first shape keeps x <= 1.
    PolyClipGhost g(&ctx, 1e-10);
    g.preprocessInput(input);
    EXPECT_EQ(input.first->ghostData->inputCount, 1);
    PolygonChainChain clipped;
    keptPiece(ctx, clipped, *input.first, square(0, 0, 1, 1));
    g.appendGhost(clipped, ghosts, PolyClipGhost::kCut | PolyClipGhost::kMergeExisting);
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_NEAR(area(*ghosts.first), 1.0, 1e-12);
    for (const ChainElem<ClipPoint>* p = ghosts.first->first; p; p = p->next) EXPECT_GE(p->point.x, 1.0);
    input.removeAll();
    input.splice(clipped);
  }
  {
    // A shape that neither cuts nor drops: nothing changes.
    PolyClipGhost g(&ctx, 1e-10);
    g.preprocessInput(input);
    g.appendGhost(input, ghosts, PolyClipGhost::kPassed | PolyClipGhost::kMergeExisting);
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_NEAR(area(*ghosts.first), 1.0, 1e-12);
  }
  {
    // The second shape keeps y <= 0.5 of the left half: one L-shaped ghost.
    PolyClipGhost g(&ctx, 1e-10);
    g.preprocessInput(input);
    PolygonChainChain clipped;
    keptPiece(ctx, clipped, *input.first, square(0, 0, 1, 0.5));
    g.appendGhost(clipped, ghosts, PolyClipGhost::kCut | PolyClipGhost::kMergeExisting);
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_NEAR(area(*ghosts.first), 1.5, 1e-12);
    clipped.removeAll();
  }
  ghosts.removeAll();
  input.removeAll();
}

// Catches dropped polygons that give no ghost, a polygon passed whole that
// gives one, a shared record that is not split into a derived one, and a
// kept output that moves the merged set away.
TEST(ExClipGhost, DroppedPassedSharedAndKept) {
  ClipperContext ctx;
  PolygonChainChain input, ghosts, clipped;
  polygon(ctx, input, square(0, 0, 1, 1));
  polygon(ctx, input, square(5, 0, 6, 1));
  PolyClipGhost g(&ctx, 1e-10);
  g.preprocessInput(input);
  EXPECT_EQ(input.first->ghostData->polygonIndex, 0);
  EXPECT_EQ(input.last->ghostData->polygonIndex, 1);
  // The first passes whole, the second is dropped.
  keptPiece(ctx, clipped, *input.first, square(0, 0, 1, 1));
  g.appendGhost(clipped, ghosts, PolyClipGhost::kPassed | PolyClipGhost::kDropped | PolyClipGhost::kKeepMerged);
  ASSERT_EQ(ghosts.size(), 1u);
  EXPECT_NEAR(area(*ghosts.first), 1.0, 1e-12);
  EXPECT_EQ(ghosts.first->ghostData->polygonIndex, 1);
  EXPECT_EQ(g.merged.size(), 1u);  // copied, not moved
  // Two polygons sharing one record: the second gets a derived record.
  PolygonChainChain twins;
  GhostRecordElem* shared = ctx.newGhostData();
  shared->polygonIndex = 7;
  polygon(ctx, twins, square(0, 0, 1, 1))->ghostData = shared;
  polygon(ctx, twins, square(0, 0, 1, 1))->ghostData = shared;
  PolyClipGhost g2(&ctx, 1e-10);
  g2.preprocessInput(twins);
  GhostRecordElem* first = twins.first->ghostData.get();
  GhostRecordElem* second = twins.last->ghostData.get();
  EXPECT_EQ(first, shared);
  EXPECT_NE(second, shared);
  EXPECT_EQ(second->ghostData.get(), shared);  // derived from it
  EXPECT_EQ(second->polygonIndex, 7);
  EXPECT_EQ(g2.inputs.size(), 2u);
  twins.removeAll();
  clipped.removeAll();
  ghosts.removeAll();
  input.removeAll();
}

// Hostile operands end with a result: NaN and infinite points, repeated
// points, a zero-area ring, coordinates near 1e15, and rings of 10^6
// vertices, which are too large to link and go through the clipper.
TEST(ExClipGhostBool, HostileOperands) {
  ClipperContext ctx;
  PolyClipGhost g(&ctx, 1e-10);
  const double nan = std::nan(""), inf = __builtin_inf();
  const Pts hostile[] = {
      {{0, 0, 0}, {nan, 1, 0}, {2, 2, 0}},
      {{0, 0, 0}, {inf, 1, 0}, {2, -inf, 0}},
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}},
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
      {{1e15, 1e15, 0}, {1e15 + 0.5, 1e15, 0}, {1e15, 1e15 + 0.5, 0}},
  };
  for (const Pts& h : hostile) {
    for (bool unite : {false, true}) {
      GhostRecordChain a, b, result;
      record(ctx, a, square(0, 0, 1, 1));
      record(ctx, b, h);
      if (unite) {
        g.processPolyMerge2(result, a.first, a.last, b.first, b.last);
      } else if (g.buildPolyBase(a.first, a.last, b.first, b.last)) {
        g.solvePolygonsSubtract(result, a.first, a.last, b.first, b.last);
      } else {
        g.solvePolygonsSubtractEnh(result, a.first, a.last, b.first, b.last);
      }
      result.removeAll();
      a.removeAll();
      b.removeAll();
    }
  }
  const int n = 1000000;
  Pts circle, half;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    circle.emplace_back(10 * std::cos(t), 10 * std::sin(t), 0);
    if (i <= n / 2) half.emplace_back(10 * std::cos(t), 10 * std::sin(t), 0);
  }
  GhostRecordChain a, b, result;
  record(ctx, a, circle);
  record(ctx, b, half);
  EXPECT_FALSE(g.buildPolyBase(a.first, a.last, b.first, b.last));
  g.solvePolygonsSubtractEnh(result, a.first, a.last, b.first, b.last);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_NEAR(area(*result.first), 50 * M_PI, 1e-3);
  result.removeAll();
  a.removeAll();
  b.removeAll();
}

// Catches a clip space whose ghost-generating shapes keep no ghost of what
// they cut, ghosts of successive shapes that are not merged, and a shape
// without ghost generation that does not clip the ghosts.
TEST(ExClipGhost, ClipSpaceGhostOutput) {
  ClipSpace space;
  auto add = [&](ZaGePoint3d o, ZaGeVector3d n, bool ghosts) {
    ClipPlane* s = space.createClipPlane();
    space.setClipPlane(s, {o, n, -n.dotProduct(o.asVector())}, nullptr);
    space.setGhostsGeneration(s, ghosts);
    space.pushShape(s);
  };
  add({0, 0, 0}, {1, 0, 0}, true);     // keeps x >= 0
  add({0, 0, 0}, {0, 1, 0}, true);     // keeps y >= 0
  add({0.5, 0, 0}, {-1, 0, 0}, false);  // keeps x <= 0.5
  space.setGhostsOutputEnable(true);
  PolygonChainChain polys, ghosts;
  polygon(space, polys, square(-1, -1, 1, 1));
  EXPECT_TRUE(space.clipPolygon(polys, &ghosts));
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_NEAR(area(*polys.first), 0.5, 1e-12);  // [0, 0.5] x [0, 1]
  // The L of what the first two planes cut away, cut at x = 0.5 by the third.
  double ghostArea = 0.0;
  for (const PolygonChainElem* g = ghosts.first; g; g = g->next) {
    ghostArea += area(*g);
    for (const ChainElem<ClipPoint>* p = g->first; p; p = p->next) EXPECT_LE(p->point.x, 0.5 + 1e-12);
  }
  EXPECT_NEAR(ghostArea, 2.0 + 0.5, 1e-12);
  EXPECT_EQ(ghosts.size(), 1u);
  polys.removeAll();
  ghosts.removeAll();
  space.clear(true);
}

// Catches a ghost of a holed polygon that fills the hole or loses the part
// of the outline around it: a plane through the hole leaves a U on each
// side; one beside the hole leaves a ghost that keeps the hole.
TEST(ExClipGhost, HoledPolygonCut) {
  const struct { double x, kept, ghost; } rows[] = {{0.0, 6.0, 6.0}, {1.5, 2.0, 10.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.x);
    ClipSpace space;
    ClipPlane* s = space.createClipPlane();
    space.setClipPlane(s, {{row.x, 0, 0}, {1, 0, 0}, -row.x}, nullptr);  // keeps x >= row.x
    space.setGhostsGeneration(s, true);
    space.pushShape(s);
    space.setGhostsOutputEnable(true);
    PolygonChainChain polys, ghosts;
    polygon(space, polys, square(-2, -2, 2, 2));
    PolygonChainElem* hole = polygon(space, polys, {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    hole->flags |= PolygonChain::kFurtherContour;
    EXPECT_TRUE(space.clipPolygon(polys, &ghosts));
    double kept = 0.0, ghost = 0.0;
    for (const PolygonChainElem* c = polys.first; c; c = c->next) kept += area(*c);
    for (const PolygonChainElem* c = ghosts.first; c; c = c->next) {
      ghost += area(*c);
      for (const ChainElem<ClipPoint>* p = c->first; p; p = p->next) EXPECT_LE(p->point.x, row.x + 1e-12);
    }
    EXPECT_NEAR(kept, row.kept, 1e-12);
    EXPECT_NEAR(ghost, row.ghost, 1e-12);
    polys.removeAll();
    ghosts.removeAll();
    space.clear(true);
  }
}

}  // namespace zatest_ExClipGhostTest
