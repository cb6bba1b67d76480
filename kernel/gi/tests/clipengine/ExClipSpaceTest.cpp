/*
 * Exercises a clip space holding a stack of half-space planes: which points, boxes and spheres it
 * keeps, and what it leaves of lines, polylines, contours and curves. A fixture supplies the space
 * and stacks planes that optionally produce ghosts, and small helpers turn interval chains into
 * comparable values. Results are chains of elements drawn from pools in the space, so the tests
 * empty their chains before several of them check that the pools have nothing busy.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "gi/clipengine/ExClipSpace.h"

namespace zatest_ExClipSpaceTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

// The last member is the offset that makes n.p + d zero on the plane; points with a positive value
// are kept. For origin (0.5, 0, 0) and normal (1, 0, 0) it is -0.5, so x = 2 gives 1.5 and is
// kept.
Plane plane(ZaGePoint3d o, ZaGeVector3d n) { return {o, n, -n.dotProduct(o.asVector())}; }

// One interval as plain numbers: a segment index and a parameter at each end. Equality is exact,
// so expected values should be ones the clipping computes without rounding, such as 0.5.
struct Piece {
  int fromSeg;
  double from;
  int toSeg;
  double to;
  bool operator==(const Piece& o) const {
    return fromSeg == o.fromSeg && from == o.from && toSeg == o.toSeg && to == o.to;
  }
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Piece
// for failures to print readable bounds.
void PrintTo(const Piece& p, std::ostream* os) {
  *os << "[" << p.fromSeg << ":" << p.from << ", " << p.toSeg << ":" << p.to << "]";
}
constexpr double kOpen = 1e300;  // stands for a missing bound

std::vector<Piece> pieces(const ClipIntervalChain& chain) {
  std::vector<Piece> out;
  for (const ClipIntervalElem* iv = chain.first; iv; iv = iv->next) {
    // A null bound means the interval is unbounded on that side; it is written as segment 0 with
    // -kOpen or kOpen, so an untouched line reads {0, -kOpen, 0, kOpen}.
    out.push_back({iv->from ? iv->from->segment : 0, iv->from ? iv->from->param : -kOpen,
                   iv->to ? iv->to->segment : 0, iv->to ? iv->to->param : kOpen});
  }
  return out;
}

struct ExClipSpaceFixture : testing::Test {
  ClipSpace space;
  // The plane and its ghost setting are in place before the push, so the shape is complete once it
  // joins the stack.
  ClipPlane* add(const Plane& p, bool ghosts = false) {
    ClipPlane* s = space.createClipPlane();
    space.setClipPlane(s, p, nullptr);
    space.setGhostsGeneration(s, ghosts);
    space.pushShape(s);
    return s;
  }
  // Runs after each test, so shapes left on the stack need no cleanup in the test bodies.
  void TearDown() override { space.clear(true); }
};
using ExClipSpace = ExClipSpaceFixture;

// Catches an effective bit that does not follow push, deactivate and the
// enable switch, and duplicate stack entries.
TEST_F(ExClipSpace, StackAndSwitches) {
  EXPECT_EQ(space.checkPointClip({-1, 0, 0}, false), 1);
  ClipShape::InfinitePVS pvs;
  EXPECT_TRUE(space.checkPVS(pvs));
  ClipPlane* a = add(plane({0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(space.flags() & ClipSpace::kEffective);
  EXPECT_EQ(a->clippingIndex(), 2);
  // A second push of the same shape must leave its reference count at 1.
  space.pushShape(a);
  EXPECT_EQ(a->refs, 1);
  ClipPlane* b = add(plane({0, 0, 0}, {0, 1, 0}));
  EXPECT_EQ(b->clippingIndex(), 3);
  EXPECT_EQ(space.checkPointClip({-1, 1, 0}, false), 0);
  // The effective bit may drop only once both shapes are inactive.
  space.deactivateShape(a);
  space.deactivateShape(b);
  EXPECT_FALSE(space.flags() & ClipSpace::kEffective);
  space.activateShape(a);
  space.enableClipping(false);
  EXPECT_EQ(space.checkPointClip({-1, 0, 0}, false), 1);
  space.enableClipping(true);
  EXPECT_EQ(space.checkPointClip({-1, 0, 0}, false), 0);
  ClipPlane* never = space.createClipPlane();
  space.popShape(never, true);  // never pushed: deleted all the same
}

// The point, point-set and box answers of the definitions, ghosts included.
TEST_F(ExClipSpace, Checks) {
  add(plane({0, 0, 0}, {1, 0, 0}), true);
  add(plane({0, 0, 0}, {0, 1, 0}));
  space.setGhostsOutputEnable(true);
  // The point is outside only the first plane, which makes ghosts, so the answer is 2. Two lines
  // down, (-1, -1, 0) is also outside the second plane, which makes none, and the answer falls to
  // 0.
  EXPECT_EQ(space.checkPointClip({-1, 1, 0}, true), 2);
  EXPECT_EQ(space.checkPointClip({-1, 1, 0}, false), 0);
  EXPECT_EQ(space.checkPointClip({-1, -1, 0}, true), 0);
  const ZaGePoint3d inside[2] = {{1, 1, 0}, {2, 2, 0}};
  const ZaGePoint3d ghost[2] = {{-1, 1, 0}, {-2, 2, 0}};
  const ZaGePoint3d mixed[2] = {{1, 1, 0}, {-2, 2, 0}};
  unsigned char st[2];
  EXPECT_EQ(space.checkPointsClip(2, inside, st, true), 1);
  // Both points are inside, so each status is 1 and the sum is 2.
  EXPECT_EQ(st[0] + st[1], 2);
  EXPECT_EQ(space.checkPointsClip(2, ghost, st, true), 2);
  EXPECT_EQ(st[0], 2);
  EXPECT_EQ(st[1], 2);
  // One kept point and one ghost give no common answer, hence -1 for the set.
  EXPECT_EQ(space.checkPointsClip(2, mixed, st, true), -1);
  EXPECT_EQ(space.checkPointsClip(2, ghost, st, false), 0);
  EXPECT_LT(space.checkAABBClip({{-1, -1, 0}, {1, 1, 0}}, 0), 0);  // crosses both
  EXPECT_EQ(space.checkAABBClip({{-1, -3, 0}, {1, -2, 0}}, 0), 0);  // crosses one, outside the other
  // The box is wholly beyond the ghost-making plane and wholly inside the other, so it counts as a
  // ghost, not as cut.
  EXPECT_EQ(space.checkAABBClip({{-3, 1, 0}, {-2, 2, 0}}, ClipSpace::kCheckGhosts), 2);
  EXPECT_EQ(space.checkSphereClip({{5, 5, 0}, 1}, 0), 1);
}

// The intervals the definitions give for a line, a ray and a polyline
// against one plane, and a ghost piece that meets the kept one.
TEST_F(ExClipSpace, IntervalClipping) {
  ClipPlane* p = add(plane({0, 0, 0}, {1, 0, 0}));
  ClipIntervalChain in;
  // The second argument is a direction, not an end point: x = -1 + t reaches the plane at t = 1,
  // where the kept part starts.
  EXPECT_TRUE(space.clipLine({-1, 0, 0}, {1, 0, 0}, in, nullptr));
  EXPECT_EQ(pieces(in), (std::vector<Piece>{{0, 1.0, 0, kOpen}}));
  EXPECT_TRUE(in.first->from->entering);
  in.removeAll();
  EXPECT_FALSE(space.clipLine({1, 0, 0}, {0, 1, 0}, in, nullptr));  // parallel, kept
  EXPECT_EQ(pieces(in), (std::vector<Piece>{{0, -kOpen, 0, kOpen}}));
  in.removeAll();
  // The ray starts outside and runs away from the plane. The result is false as for the fully kept
  // line above, so only the chain tells the two apart: empty here, one unbounded interval there.
  EXPECT_FALSE(space.clipRay({-1, 0, 0}, {-1, 0, 0}, in, nullptr));
  EXPECT_TRUE(in.isEmpty());
  const ZaGePoint3d pl[3] = {{1, 0, 0}, {-1, 0, 0}, {1, 1, 0}};
  // The count is of segments, so 2 goes with three points. On segment 0, x = 1 - 2t crosses at
  // 0.5; on segment 1, x = -1 + 2t crosses at 0.5 again, leaving the two outer halves.
  EXPECT_TRUE(space.clipLineSegment(2, pl, in, nullptr));
  EXPECT_EQ(pieces(in), (std::vector<Piece>{{0, 0.0, 0, 0.5}, {1, 0.5, 1, 1.0}}));
  in.removeAll();
  space.setGhostsGeneration(p, true);
  space.setGhostsOutputEnable(true);
  ClipIntervalChain ghosts;
  const ZaGePoint3d seg[2] = {{-1, 0, 0}, {1, 0, 0}};
  EXPECT_TRUE(space.clipLineSegment(1, seg, in, &ghosts));
  EXPECT_EQ(pieces(in), (std::vector<Piece>{{0, 0.5, 0, 1.0}}));
  EXPECT_EQ(pieces(ghosts), (std::vector<Piece>{{0, 0.0, 0, 0.5}}));
  in.removeAll();
  ghosts.removeAll();
  EXPECT_EQ(space.paramPool().busyCount(), 0u);
  EXPECT_EQ(space.intervalPool().busyCount(), 0u);
}

// Counter-clockwise square of side s with its lower left corner at (x0, y0); its points carry no
// vertex data.
PolygonChainElem* square(ClipContext& ctx, double x0, double y0, double s) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const ZaGePoint3d& q : {ZaGePoint3d(x0, y0, 0), ZaGePoint3d(x0 + s, y0, 0), ZaGePoint3d(x0 + s, y0 + s, 0),
                               ZaGePoint3d(x0, y0 + s, 0)}) {
    ChainElem<ClipPoint>* p = ctx.newPoint();
    p->point = q;
    poly->append(p);
  }
  return poly;
}

// Catches contours kept whole that are copied or lost, and the result of
// a set that only splits into kept and dropped contours.
TEST_F(ExClipSpace, PolygonClipping) {
  add(plane({0, 0, 0}, {1, 0, 0}));
  add(plane({0, 0, 0}, {0, 1, 0}));
  PolygonChainChain polys;
  PolygonChainElem* a = square(space, 1, 1, 1);
  polys.append(a);
  EXPECT_FALSE(space.clipPolygon(polys, nullptr));
  ASSERT_EQ(polys.size(), 1u);
  // A contour wholly inside must come back as the very same element, not a copy.
  EXPECT_EQ(polys.first, a);
  polys.append(square(space, -5, 1, 1));
  // True although the surviving contour is untouched: dropping another contour counts as a change.
  EXPECT_TRUE(space.clipPolygon(polys, nullptr));
  EXPECT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys.first, a);
  polys.append(square(space, -1, -1, 2));
  EXPECT_TRUE(space.clipPolygon(polys, nullptr));
  ASSERT_EQ(polys.size(), 2u);
  polys.last->computeArea();
  // The square from (-1, -1) to (1, 1) keeps only its quarter with x and y from 0 to 1, so its
  // area is 1.
  EXPECT_DOUBLE_EQ(polys.last->area, 1.0);
  polys.removeAll();
  EXPECT_EQ(space.polygonPool().busyCount(), 0u);
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
}

// Catches crossings of curves found at the wrong parameters or marked the
// wrong way, and a circle whose kept piece around its start stays split.
TEST_F(ExClipSpace, CurveClipping) {
  add(plane({0.5, 0, 0}, {1, 0, 0}));
  ClipIntervalChain in;
  EXPECT_FALSE(space.clipCurve(nullptr, in, nullptr, true));
  EXPECT_TRUE(in.isEmpty());
  const ZaGeCircArc3d circle(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0);
  EXPECT_TRUE(space.clipCurve(&circle, in, nullptr, true));
  ASSERT_EQ(in.size(), 1u);
  // On the unit circle x = 0.5 at pi/3 and 5pi/3. The kept arc runs through the start point, so
  // its end is given as 2pi + pi/3 to keep the interval increasing.
  EXPECT_NEAR(in.first->from->param, 5 * M_PI / 3, 1e-9);
  EXPECT_NEAR(in.first->to->param, 2 * M_PI + M_PI / 3, 1e-9);
  ZaGeCurve3d* piece = space.curveAtInterval(&circle, *in.first);
  ASSERT_NE(piece, nullptr);
  // The piece keeps the circle's own parameter: 2pi is still the point (1, 0, 0).
  EXPECT_NEAR(piece->evalPoint(2 * M_PI).x, 1.0, 1e-9);
  // The caller has to release the curve made for an interval.
  ClipContext::geCurveKill(piece);
  in.removeAll();
  const ZaGeLineSeg3d seg(ZaGePoint3d(-1, 0, 0), ZaGePoint3d(2, 0, 0));
  EXPECT_TRUE(space.clipCurve(&seg, in, nullptr, false));
  ASSERT_EQ(in.size(), 1u);
  ZaGePoint3d at;
  piece = space.curveAtInterval(&seg, *in.first);
  ASSERT_NE(piece, nullptr);
  ZaGeInterval r;
  // Both end points go into one variable; the check below expects the end point, x = 2, to be the
  // one that remains.
  piece->getInterval(r, at, at);
  EXPECT_NEAR(at.x, 2.0, 1e-12);
  EXPECT_NEAR(piece->evalPoint(r.lowerBound()).x, 0.5, 1e-12);
  EXPECT_TRUE(in.first->from->entering);
  ClipContext::geCurveKill(piece);
  in.removeAll();
  EXPECT_EQ(space.paramPool().busyCount(), 0u);
}

}  // namespace zatest_ExClipSpaceTest
