/*
 * Builds polygon clip shapes in a clip space and checks what they answer about points, boxes,
 * spheres, prisms, curves, lines and polygons. Contours are appended to a shape first, which gives
 * it its edges, local frame, tolerance and links between contours; the queries then read that
 * state. Most tests share a fixture with one space and one shape, while tests that clip through
 * the space push the shape beforehand and pop it afterwards. Points, polygons and parameters come
 * from the space's pools, so several tests empty their chains and then expect busy counts of zero.
 * Expected values are worked out by hand from small squares, mostly with edges on whole numbers.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "gi/clipengine/ExClipSpace.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ExClipPolyTest {
using namespace ExClip;  // NOLINT: inside the test namespace only

// A contour over its own points, its normal computed as the converter does.
struct Contour3 {
  // The view in poly refers to this buffer, so the vector must outlive the view and must not be
  // resized after construction.
  std::vector<ZaGePoint3d> pts;
  Polygon3d poly;
  // A bow-tie has no area vector: it takes the normal it is given.
  explicit Contour3(std::vector<ZaGePoint3d> p, const ZaGeVector3d* normal = nullptr) : pts(std::move(p)) {
    poly.points = pts.data();
    poly.count = unsigned(pts.size());
    // A null normal makes the contour derive its own from the point order. The null status means
    // that a failure is thrown as ZaError instead of being handed back, so a bad contour stops the
    // test here.
    poly.precompute(normal, true, nullptr);
  }
};

// With x0 < x1 and y0 < y1 the corners run counter-clockwise seen from +Z, so the computed normal
// is +Z. Tests that need the other direction list their points by hand.
Contour3 square(double x0, double y0, double x1, double y1, double z = 0.0) {
  return Contour3({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

// The polygon and its points are taken from the context's pools and returned unlinked. The caller
// appends it to a chain and empties that chain with removeAll while the context still exists.
PolygonChainElem* polyOf(ClipContext& ctx, std::initializer_list<ZaGePoint3d> pts, std::uint32_t flags = 0) {
  PolygonChainElem* poly = ctx.newPolygon();
  for (const ZaGePoint3d& q : pts) {
    ClipPointElem* p = ctx.newPoint();
    p->point = q;
    poly->append(p);
  }
  poly->flags = flags;
  return poly;
}

// TearDown deletes the shape, so a test that pushes it must pop it with false. Shapes that a test
// creates itself are deleted in that test, either directly or by popping with true.
struct ExClipPoly : testing::Test {
  ClipSpace space;
  ClipPoly* shape = nullptr;
  void SetUp() override { shape = space.createClipPoly(); }
  void TearDown() override { space.deleteShape(shape); }
  // Callers wrap this in ASSERT_TRUE, because later expectations follow edge pointers that exist
  // only when the contour was accepted.
  bool add(const Contour3& c, ClipPoly::PolyType t = ClipPoly::kOrdinary) {
    return space.appendPolygon(shape, c.poly, t);
  }
};

// Pins the state before a contour arrives: the smallest tolerance, invalid extents, zeroed local
// extents and a frame on the world axes. Exact comparison is right here, since nothing has been
// computed yet.
TEST_F(ExClipPoly, FreshShape) {
  EXPECT_EQ(shape->tol(), 1e-20);
  EXPECT_FALSE(shape->extents().isValidExtents());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shape->localExtents()[i], 0.0);
  EXPECT_EQ(shape->basis().xAxis, ZaGeVector3d::kXAxis);
  EXPECT_EQ(shape->basis().zAxis, ZaGeVector3d::kZAxis);
  EXPECT_EQ(shape->flags(), ClipShape::kActive);
}

// The Part's three tolerance cases.
TEST(ExClipPolyTolerance, Set) {
  ClipContext ctx;
  ClipPoly::Tolerance t;
  // A size of zero falls back to ten times the smallest normal double. Squaring that value would
  // underflow to zero, so tolSq holds the tolerance itself, and clampedTol stops at its lower
  // bound of 1e-10.
  t.set(0.0, &ctx, nullptr, 10.0);
  EXPECT_EQ(t.tol, 10.0 * 2.2250738585072014e-308);
  EXPECT_EQ(t.clampedTol, 1e-10);
  EXPECT_EQ(t.tolSq, 10.0 * 2.2250738585072014e-308);
  // With a large size the square is an ordinary number again, so tolSq is the true product.
  t.set(1e18, &ctx, nullptr, 10.0);
  EXPECT_EQ(t.tolSq, t.tol * t.tol);
  // An override wins over the size passed in: set(3.0) still gives 0.5, with the square 0.25. The
  // clamped value stops at its upper bound of 0.001, and the result is also written through
  // publish.
  const TolOverride half{0.5, 1};
  double published = 0.0;
  t.publish = &published;
  t.set(3.0, &ctx, &half, 10.0);
  EXPECT_EQ(t.tol, 0.5);
  EXPECT_EQ(t.tol2, 1.0);
  EXPECT_EQ(t.tolSq, 0.25);
  EXPECT_EQ(t.clampedTol, 0.001);
  EXPECT_EQ(published, 0.5);
}

// The second (2, 0, 0) would make a side of zero length, which has no direction for a side plane.
// It is dropped: four edges remain, numbered 0 to 3 without a gap, while pointCount still tells
// the five points given.
TEST_F(ExClipPoly, RepeatedCornerKeepsFourEdges) {
  ASSERT_TRUE(add(Contour3({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}})));
  int i = 0;
  for (const ClipEdgeElem* e = shape->edges().first; e; e = e->next, ++i) {
    EXPECT_EQ(e->index, i);
    EXPECT_EQ(e->pointCount, 5);
  }
  EXPECT_EQ(i, 4);
  EXPECT_EQ(shape->complexity(), 0);
  EXPECT_TRUE(shape->flags() & ClipPoly::kOuter);
  // Side planes face the inside of a counter-clockwise contour.
  EXPECT_GT(shape->edges().first->sidePlane.dist({1, 1, 0}), 0.0);
}

// Three points of which two coincide leave only two distinct corners, too few to enclose an area.
// The refusal must also leave the shape without edges, so that a failed append is not seen as a
// half-built contour.
TEST_F(ExClipPoly, DegenerateContoursFail) {
  std::vector<ZaGePoint3d> pts = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  Polygon3d p;
  p.points = pts.data();
  p.count = 3;
  // Setting the normal by hand skips precompute, so it is appendPolygon itself that has to refuse
  // the contour.
  p.normal = ZaGeVector3d::kZAxis;
  EXPECT_FALSE(space.appendPolygon(shape, p, ClipPoly::kOrdinary));
  EXPECT_TRUE(shape->edges().isEmpty());
  // The status starts as eOk so that a change proves the report was written. With a status pointer
  // the failure is returned; with a null one, as for the two-point contour below, it is thrown.
  ZaResult status = eOk;
  Polygon3d q;
  q.points = pts.data();
  q.count = 3;
  q.precompute(nullptr, true, &status);
  EXPECT_EQ(status, eDegenerateGeometry);
  q.count = 2;
  EXPECT_THROW(q.precompute(nullptr, true, nullptr), ZaError);
}

// The frame's origin is the centre of the contour's box, so corners (0, 0) and (4, 2) at height 7
// give the origin (2, 1, 7), and the local extents run from -2 to 2 in x and from -1 to 1 in y.
TEST_F(ExClipPoly, FramesOfFlatAndVerticalContours) {
  ASSERT_TRUE(add(square(0, 0, 4, 2, 7.0)));
  EXPECT_TRUE(shape->isWorldXY());
  EXPECT_EQ(shape->basis().origin, ZaGePoint3d(2, 1, 7));
  EXPECT_EQ(shape->basis().xAxis, ZaGeVector3d::kXAxis);
  EXPECT_EQ(shape->localExtents()[0], -2.0);
  EXPECT_EQ(shape->localExtents()[3], 1.0);
  ClipPoly* v = space.createClipPoly();
  // The wall stands in the XZ plane and its point order gives a normal along -Y. The frame then
  // takes its Z axis from that normal and its X axis from perpVector, which is why exact equality
  // holds.
  const Contour3 wall({{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}});
  ASSERT_TRUE(space.appendPolygon(v, wall.poly, ClipPoly::kOrdinary));
  EXPECT_FALSE(v->isWorldXY());
  EXPECT_EQ(v->basis().zAxis, wall.poly.normal);
  EXPECT_EQ(v->basis().xAxis, wall.poly.normal.perpVector());
  // The rectangle planes face the inside of the local box.
  for (int i = 0; i < 4; ++i) EXPECT_GT(v->rectPlanes()[i].dist({1.5, 0, 1.5}), 0.0);
  space.deleteShape(v);
}

// The vertices run counter-clockwise from (r, 0), and the first one is not repeated at the end, so
// n points give n sides.
std::vector<ZaGePoint3d> ring(int n, double r) {
  std::vector<ZaGePoint3d> pts;
  for (int i = 0; i < n; ++i) pts.push_back({r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n), 0.0});
  return pts;
}

// Classes by edge count; quadrilaterals by their diagonals.
TEST_F(ExClipPoly, ComplexityClasses) {
  // known names the low bit of each flag pair to compare; a zero there means the flags of that
  // case are not checked.
  struct Case { std::vector<ZaGePoint3d> pts; int cls; std::uint32_t known; std::uint32_t bits; };
  const Case cases[] = {
      {ring(9, 1.0), 2, 0, 0},
      {ring(17, 1.0), 3, 0, 0},
      {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 0, 0xF00, 0xF00},
      {{{0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {0, 4, 0}}, 1, 0x500, 0xD00},   // a dart
      {{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}, 1, 0x500, 0x500},   // a bow-tie
  };
  for (const Case& c : cases) {
    ClipPoly* p = space.createClipPoly();
    const Contour3 k(c.pts, &ZaGeVector3d::kZAxis);
    ASSERT_TRUE(space.appendPolygon(p, k.poly, ClipPoly::kOrdinary));
    EXPECT_EQ(p->complexity(), c.cls) << c.pts.size();
    // Shifting known by one adds the upper bit of each pair. For the dart, 0x500 | 0xA00 covers
    // 0xF00, so 0xD00 is compared in full, and the bow-tie differs from it only in the bit 0x800.
    EXPECT_EQ(p->flags() & 0xF00 & (c.known | (c.known << 1)), c.bits) << c.pts.size();
    space.deleteShape(p);
  }
}

// The L fails on its inward corner at (1, 1), while the vertex halfway along a straight side does
// no harm to convexity. The last contour passes through (1, 1) twice, so it touches itself and is
// neither convex nor simple.
TEST_F(ExClipPoly, ConvexityAndSimplicity) {
  struct Case { std::vector<ZaGePoint3d> pts; bool convex, simple; };
  const Case cases[] = {
      {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, false, true},  // an L
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true, true},  // extra vertex mid-side
      {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 2, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}}, false, false},
  };
  for (const Case& c : cases) {
    ClipPoly* p = space.createClipPoly();
    const Contour3 k(c.pts);
    ASSERT_TRUE(space.appendPolygon(p, k.poly, ClipPoly::kOrdinary));
    // The two checks settle the flags read below, so they have to run first.
    p->checkConvex();
    p->checkSimple();
    EXPECT_EQ((p->flags() & ClipPoly::kConvex) != 0, c.convex) << c.pts.size();
    EXPECT_EQ((p->flags() & ClipPoly::kSimple) != 0, c.simple) << c.pts.size();
    space.deleteShape(p);
  }
}

// Simplicity is judged over the contours together. The first hole keeps two units away from the
// outer square; the second has its left side on x = 0, along the outer one's left side, so the
// whole shape stops being simple even though each contour is simple by itself.
TEST_F(ExClipPoly, HolesTouchingTheBoundaryAreNotSimple) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  ASSERT_TRUE(add(Contour3({{2, 2, 0}, {2, 4, 0}, {4, 4, 0}, {4, 2, 0}})));
  shape->checkSimple();
  EXPECT_TRUE(shape->flags() & ClipPoly::kSimple);
  ClipPoly* t = space.createClipPoly();
  const Contour3 outer = square(0, 0, 10, 10), hole({{0, 2, 0}, {4, 2, 0}, {4, 4, 0}, {0, 4, 0}});
  ASSERT_TRUE(space.appendPolygon(t, outer.poly, ClipPoly::kOrdinary));
  ASSERT_TRUE(space.appendPolygon(t, hole.poly, ClipPoly::kOrdinary));
  t->checkSimple();
  EXPECT_FALSE(t->flags() & ClipPoly::kSimple);
  space.deleteShape(t);
}

// nextContour links contours in the order they were added, while nextSibling links only those that
// are not nested in an earlier one. World and local extents grow to cover the later contours, and
// the local ones read the same from either outer contour.
TEST_F(ExClipPoly, NestingAndSiblings) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  ASSERT_TRUE(add(Contour3({{2, 2, 0}, {2, 4, 0}, {4, 2, 0}})));  // a hole
  ClipPoly* hole = shape->nextContour();
  ASSERT_NE(hole, nullptr);
  EXPECT_FALSE(hole->flags() & ClipPoly::kOuter);
  EXPECT_EQ(shape->nextSibling(), nullptr);
  ASSERT_TRUE(add(square(20, 0, 30, 10)));  // a second outer contour beyond the first box
  ClipPoly* other = hole->nextContour();
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->flags() & ClipPoly::kOuter);
  EXPECT_EQ(shape->nextSibling(), other);
  EXPECT_EQ(shape->extents().maxPoint().x, 30.0);
  EXPECT_EQ(shape->localExtents()[2], other->localExtents()[2]);
  // A contour inside the second outer one: its probe lies outside the first,
  // which ends the search, so it joins the siblings; the point tests count
  // it by parity all the same.
  ASSERT_TRUE(add(Contour3({{22, 2, 0}, {24, 2, 0}, {24, 4, 0}, {22, 4, 0}})));
  EXPECT_EQ(other->nextSibling(), other->nextContour());
  // Even-odd over all contours.
  EXPECT_TRUE(shape->checkPtVisibility({5, 5, 3}));
  EXPECT_FALSE(shape->checkPtVisibility({2.5, 2.5, 0}));
  EXPECT_FALSE(shape->checkPtVisibility({15, 5, 0}));
  EXPECT_TRUE(shape->checkPtVisibility({25, 8, -4}));
  EXPECT_FALSE(shape->checkPtVisibility({23, 3, 0}));
  EXPECT_TRUE(shape->checkPtVisibility({10, 5, 0}));  // on the outer boundary
  // The third point lies in the hole and would be marked 2 if it were tested, so its unchanged 0
  // proves that it was skipped. A visible point keeps its 1.
  const ZaGePoint3d pts[3] = {{5, 5, 0}, {15, 5, 0}, {2.5, 2.5, 0}};
  unsigned char status[3] = {1, 1, 0};
  EXPECT_EQ(shape->checkPointsVisibility(3, pts, status, 2), 0x7u);
  EXPECT_EQ(status[0], 1);
  EXPECT_EQ(status[1], 2);
  EXPECT_EQ(status[2], 0);  // status 0 is not tested
}

// Inversion keeps the contour and turns its meaning round: side planes face outward, so the
// distance at the centre is negative, and the prepared chain carries the flag that marks a further
// contour.
TEST_F(ExClipPoly, InvertedShapeKeepsTheOutside) {
  ASSERT_TRUE(add(square(0, 0, 2, 2), ClipPoly::kInverted));
  EXPECT_TRUE(shape->isInverted());
  EXPECT_FALSE(shape->checkPtVisibility({1, 1, 0}));
  EXPECT_TRUE(shape->checkPtVisibility({3, 1, 0}));
  EXPECT_LT(shape->edges().first->sidePlane.dist({1, 1, 0}), 0.0);
  EXPECT_TRUE(shape->preparePolygonChain()->flags & PolygonChain::kFurtherContour);
}

// The Hormann-Agathos cases on the unit square, in the local frame.
TEST_F(ExClipPoly, PointInPolygon) {
  ASSERT_TRUE(add(square(0, 0, 1, 1)));
  // ptInPoly expects local coordinates, so the world points below are moved by the frame's origin,
  // here (0.5, 0.5). For example (1.5, 0.5) becomes (1, 0).
  const ZaGePoint3d c = shape->basis().origin;
  const double tol = shape->tol2d().tol;
  struct Case { double x, y; int want; };
  // The answer is 1 inside, 0 outside and -1 on the boundary. A point half a tolerance above the
  // top side still counts as on it.
  const Case cases[] = {{0.5, 0.5, 1}, {1.5, 0.5, 0}, {0, 0, -1}, {0.5, 0, -1}, {0.5, 1 + tol / 2, -1},
                        {-0.5, 0.5, 0}};
  for (const Case& k : cases) EXPECT_EQ(shape->ptInPoly({k.x - c.x, k.y - c.y, 0}), k.want) << k.x << "," << k.y;
  ClipPoly* u = space.createClipPoly();
  // The point (1.5, 2) lies in the notch, within the U's box but outside its outline, so a test of
  // the box alone would get it wrong. The other two points lie in the arms.
  const Contour3 ushape({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}});
  ASSERT_TRUE(space.appendPolygon(u, ushape.poly, ClipPoly::kOrdinary));
  EXPECT_FALSE(u->checkPtVisibility({1.5, 2, 0}));
  EXPECT_TRUE(u->checkPtVisibility({0.5, 2, 0}));
  EXPECT_TRUE(u->checkPtVisibility({2.5, 2, 0}));
  space.deleteShape(u);
}

TEST_F(ExClipPoly, PreparedChainAndClosestEdge) {
  ASSERT_TRUE(add(square(0, 0, 2, 2)));
  PolygonChain* chain = shape->preparePolygonChain();
  EXPECT_EQ(chain->size(), 4u);
  // A second call must return the same chain without adding the vertices again, hence the repeated
  // size check.
  EXPECT_EQ(shape->preparePolygonChain(), chain);
  EXPECT_EQ(chain->size(), 4u);
  EXPECT_FALSE(chain->flags & PolygonChain::kFurtherContour);
  PolygonChain* found = nullptr;
  ClipPoint* start = nullptr;
  double pos = -1.0;
  // The nearest side is the bottom one from (0, 0) to (2, 0). The position is the fraction along
  // it, 1.5 / 2 = 0.75, and start is the vertex where that side begins.
  shape->closestEdge({1.5, -0.25, 0}, found, start, &pos);
  EXPECT_EQ(found, chain);
  EXPECT_EQ(start, &shape->edges().first->localPoint);
  EXPECT_DOUBLE_EQ(pos, 0.75);
  // At a corner the two sides are equally near. The answer names the corner (2, 2) as a start with
  // position 0, not as the end of the side before it.
  shape->closestEdge({3, 3, 0}, found, start, &pos);  // beyond a corner: the nearest vertex
  EXPECT_EQ(start, &shape->edges().first->next->next->localPoint);
  EXPECT_EQ(pos, 0.0);
}

TEST_F(ExClipPoly, ClearAndReuse) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  ASSERT_TRUE(add(square(20, 0, 30, 10)));
  shape->preparePolygonChain();
  // Clearing drops the edges, the further contours and the sibling links but keeps the shape
  // object, which takes new contours as a fresh one would.
  space.clearPolygon(shape);
  EXPECT_EQ(shape->nextContour(), nullptr);
  EXPECT_EQ(shape->nextSibling(), nullptr);
  EXPECT_TRUE(shape->edges().isEmpty());
  ASSERT_TRUE(add(square(0, 0, 1, 1)));
  EXPECT_TRUE(shape->checkPtVisibility({0.5, 0.5, 0}));
  // Clearing the space's pools first gives back what the prepared chain held.
  shape->preparePolygonChain();
  space.clear(false);
  EXPECT_TRUE(shape->polygonChain().isEmpty());
  EXPECT_TRUE(shape->checkPtVisibility({0.5, 0.5, 0}));
}

// A subject standing edge-on to a shape that is not convex is cut by the
// side planes its projection crosses: of the triangle x 0.5..3 in y = 0.5
// (height (x - 0.5) / 2.5), the L keeps x <= 2, area 0.45 in its own plane;
// a bow-tie (the scan-beam clipper's for other subjects) keeps x in
// 0.5..0.75 and 1.25..2, area 0.0125 + 0.3375, through the same linking.
TEST_F(ExClipPoly, EdgeOnSubjectOfANonConvexShapeIsCut) {
  const ZaGeVector3d z = ZaGeVector3d::kZAxis;
  struct Case {
    // This is filled in place from a temporary, so the point view inside it stays with its own
    // buffer.
    Contour3 shape;
    unsigned pieces;
    double area;
  };
  const Case cases[] = {
      {Contour3({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}), 1, 0.45},
      {Contour3({{0, -2, 0}, {2, 2, 0}, {2, -2, 0}, {0, 2, 0}}, &z), 2, 0.35},
  };
  for (const Case& c : cases) {
    ClipPoly* s = space.createClipPoly();
    ASSERT_TRUE(space.appendPolygon(s, c.shape.poly, ClipPoly::kOrdinary));
    // The space clips against the shapes pushed on it, so the shape must be pushed before
    // clipPolygon is called.
    space.pushShape(s);
    PolygonChainChain polys;
    polys.append(polyOf(space, {{0.5, 0.5, 0}, {3, 0.5, 0}, {3, 0.5, 1}}));
    // The chain serves as both input and output: the subject goes in, and the pieces that remain
    // are in the same chain afterwards.
    space.clipPolygon(polys, nullptr);
    EXPECT_EQ(polys.size(), c.pieces);
    double area = 0.0;
    for (const PolygonChainElem* r = polys.first; r; r = r->next) {
      double twice = 0.0;
      for (const ClipPointElem* p = r->first; p; p = p->next) {
        // The last vertex is paired with the first, which closes the outline for the area sum.
        const ZaGePoint3d& q = (p->next ? p->next : r->first)->point;
        EXPECT_LE(p->point.x, 2.0 + 1e-12);
        EXPECT_NEAR(p->point.y, 0.5, 1e-12);
        // The pieces lie in a plane of constant y, so the shoelace sum uses x and z.
        twice += p->point.x * q.z - q.x * p->point.z;
      }
      // The absolute value is taken for each piece, so pieces running in opposite directions
      // cannot cancel each other.
      area += std::fabs(twice) * 0.5;
    }
    EXPECT_NEAR(area, c.area, 1e-12);
    polys.removeAll();
    space.popShape(s, true);
  }
}

TEST(ExClipPolySetup, ContourViewsAndHelpers) {
  const ZaGePoint2d cw[4] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  Polygon2d p;
  p.points = cw;
  p.count = 4;
  const ZaGeVector3d z = ZaGeVector3d::kZAxis;
  // With false the area is left at zero. With true it is signed against the given normal, so the
  // clockwise 2 by 2 square gives -4 against +Z; deriving its own normal turns that to -Z and the
  // area to 4.
  p.precompute(&z, false, nullptr);
  EXPECT_EQ(p.area, 0.0);
  p.precompute(&z, true, nullptr);
  EXPECT_DOUBLE_EQ(p.area, -4.0);
  p.precompute(nullptr, true, nullptr);
  EXPECT_EQ(p.normal, -z);
  EXPECT_DOUBLE_EQ(p.area, 4.0);
  EXPECT_TRUE(p.isPointInside2d({1, 1}, 1e-10));
  EXPECT_FALSE(p.isPointInside2d({3, 1}, 1e-10));
  // A direction parallel to the plane gives no hit and leaves t at 7, but still reports the side
  // of the origin. The second trace starts at height 2 and points away from the plane, yet it hits
  // at t = -2, since both directions count.
  const Plane pl{{0, 0, 0}, z, 0.0};
  bool side = false;
  double t = 7.0;
  EXPECT_FALSE(pl.traceBidirection({0, 0, 2}, {1, 0, 0}, nullptr, &t, &side, 1e-10));
  EXPECT_TRUE(side);
  EXPECT_EQ(t, 7.0);
  ZaGePoint3d x;
  EXPECT_TRUE(pl.traceBidirection({0, 0, 2}, {0, 0, 1}, &x, &t, &side, 1e-10));
  EXPECT_EQ(t, -2.0);
  EXPECT_EQ(x, ZaGePoint3d(0, 0, 0));
  ZaGeExtents3d box;
  // A box holding a single point gives 0. Adding (2, 3, 1) spreads it in x and y but not in z, and
  // the answer becomes 4.
  box.addPoint({1, 1, 1});
  EXPECT_EQ(classifyExtentsPlane(box, ZaGeContext::gTol), 0);
  box.addPoint({2, 3, 1});
  EXPECT_EQ(classifyExtentsPlane(box, ZaGeContext::gTol), 4);
}

// A logged polygon shape replays into another space with the same answers.
TEST(ExClipPolyLog, ReplaysPolygonShapes) {
  ClipSpace space;
  ZaMemoryStreamPtr log = ZaMemoryStream::createNew(1024);
  // Calls are recorded from here until deactivateLog, so the shape must be created after this
  // point for the replay to know it.
  space.activateLog(log.get());
  ClipPoly* p = space.createClipPoly();
  const Contour3 outer = square(0, 0, 10, 10), hole = square(2, 2, 4, 4);
  space.appendPolygon(p, outer.poly, ClipPoly::kOrdinary);
  space.appendPolygon(p, hole.poly, ClipPoly::kOrdinary);
  space.pushShape(p);
  space.checkPointClip({3, 3, 0}, false);
  space.checkPointClip({5, 5, 0}, false);
  ClipPoly* far = space.createClipPoly();
  const Contour3 away = square(20, 0, 30, 10), inside = square(1, 1, 2, 2);
  space.appendPolygon(far, away.poly, ClipPoly::kOrdinary);
  ClipPoly* near = space.createClipPoly();
  space.appendPolygon(near, inside.poly, ClipPoly::kOrdinary);
  EXPECT_FALSE(space.checkPVS(far));
  EXPECT_TRUE(space.checkPVS(near));
  space.deactivateLog();
  ClipSpace replay;
  // Each override calls the base reader, which carries out the logged call on the replay space,
  // and keeps its answer. Without that call there would be nothing to compare.
  struct Reader : ClipLogReader {
    std::vector<int> answers;
    int logClipSpaceCheckPoint(const ZaGePoint3d& q, bool f) override {
      answers.push_back(ClipLogReader::logClipSpaceCheckPoint(q, f));
      return answers.back();
    }
    bool logClipSpaceCheckPVS(const ClipPoly* poly) override {
      answers.push_back(ClipLogReader::logClipSpaceCheckPVS(poly) ? 1 : 0);
      return answers.back() != 0;
    }
  } reader;
  // Writing left the stream at its end, so it has to be wound back before reading.
  log->rewind();
  ASSERT_TRUE(reader.read(log.get(), &replay));
  // In logged order: (3, 3) falls in the hole, (5, 5) is inside the outer square, the far square
  // misses the shape and the near one overlaps it.
  EXPECT_EQ(reader.answers, (std::vector<int>{0, 1, 0, 1}));
  ClipPoly* copy = dynamic_cast<ClipPoly*>(static_cast<ClipShape*>(replay.firstShape()));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->nextContour(), nullptr);
  EXPECT_EQ(copy->nextContour()->edges().size(), 4u);
}

// The box reaches from -1 to 1 in z, so it straddles the plane in which the test contours lie.
ZaGeExtents3d box(double x0, double y0, double x1, double y1) {
  ZaGeExtents3d b;
  b.addPoint({x0, y0, -1});
  b.addPoint({x1, y1, 1});
  return b;
}

// An oriented box is given by one corner and its three full edge vectors, not by a centre and half
// sizes.
ClipOBB obbOf(const ZaGeExtents3d& b) {
  const ZaGeVector3d d = b.maxPoint() - b.minPoint();
  return {b.minPoint(), {d.x, 0, 0}, {0, d.y, 0}, {0, 0, d.z}};
}

// Box, oriented-box and sphere tests of a convex square, plain and inverted.
TEST_F(ExClipPoly, ConvexBoxAndSphereTests) {
  ASSERT_TRUE(add(square(0, 0, 2, 2)));
  struct Case { ZaGeExtents3d b; int want; };
  // For boxes and spheres 1 means wholly inside, -1 crossing and 0 outside. The first sphere hangs
  // at height 5 and is still inside, as height is ignored; the second reaches y = 2.3 and so
  // crosses the side at 2.
  const Case cases[] = {{box(0.5, 0.5, 1.5, 1.5), 1}, {box(1.5, 0.5, 2.5, 1.5), -1}, {box(3, 3, 4, 4), 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(shape->checkBBoxVisibility(c.b, false), c.want);
    EXPECT_EQ(shape->checkOBBVisibility(obbOf(c.b), false), c.want);
  }
  EXPECT_EQ(shape->checkSphereVisibility({{1, 1, 5}, 0.5}, false), 1);
  EXPECT_EQ(shape->checkSphereVisibility({{1, 1.8, 0}, 0.5}, false), -1);
  EXPECT_EQ(shape->checkSphereVisibility({{5, 5, 0}, 0.5}, false), 0);
  // Touching the line of the bottom edge only beyond its end: not passed.
  const ClipOBB beyond{{2.5, -0.25, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}};
  EXPECT_EQ(shape->checkOBBVisibility(beyond, false), 0);
  ClipPoly* inv = space.createClipPoly();
  const Contour3 sq = square(0, 0, 2, 2);
  ASSERT_TRUE(space.appendPolygon(inv, sq.poly, ClipPoly::kInverted));
  // The same two boxes change places on the inverted shape: the one in the middle is now outside,
  // and the distant one is wholly visible.
  EXPECT_EQ(inv->checkBBoxVisibility(box(0.5, 0.5, 1.5, 1.5), false), 0);
  EXPECT_EQ(inv->checkBBoxVisibility(box(3, 3, 4, 4), false), 1);
  EXPECT_EQ(inv->checkSphereVisibility({{5, 5, 0}, 0.5}, false), 1);
  // The inverted shape lets the prism pass and sets no near bound on its range.
  ClipShape::InfinitePVS pvs;
  pvs.direction = {1, 0, 0};
  EXPECT_TRUE(inv->checkPVSVisibility(pvs));
  EXPECT_EQ(pvs.hasNear, false);
  space.deleteShape(inv);
}

// A square with a square hole: rectangle rejection, undecided without
// precision, and the precise contour walk.
// Holes come as inverted contours, as the converter's clipper gives them.
TEST_F(ExClipPoly, HoledShapeTests) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  ASSERT_TRUE(add(square(3, 3, 7, 7), ClipPoly::kInverted));
  EXPECT_FALSE(shape->checkPtVisibility({5, 5, 0}));
  // A point on the hole's boundary is hidden, although one on an outer boundary is visible.
  EXPECT_FALSE(shape->checkPtVisibility({3, 5, 0}));  // on the hole's boundary
  EXPECT_TRUE(shape->checkPtVisibility({1, 5, 0}));
  EXPECT_EQ(shape->checkBBoxVisibility(box(20, 20, 21, 21), false), 0);
  // Without the precise flag a box lying wholly in the hole stays undecided at -1. The precise
  // walk in the cases below settles the same box as 0.
  EXPECT_EQ(shape->checkBBoxVisibility(box(4, 4, 6, 6), false), -1);
  struct Case { ZaGeExtents3d b; int want; };
  const Case cases[] = {{box(4, 4, 6, 6), 0}, {box(1, 1, 2, 2), 1}, {box(2, 2, 4, 4), -1}, {box(-1, 4, 1, 5), -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(shape->checkBBoxVisibility(c.b, true), c.want) << c.b.minPoint().x;
    EXPECT_EQ(shape->checkOBBVisibility(obbOf(c.b), true), c.want) << c.b.minPoint().x;
  }
  // The radius 1 around (5, 5) stays within the hole from 3 to 7. The sphere at (1.5, 1.5) reaches
  // 2.5 and so stays clear of it, and the one at (3, 5) lies across the hole's side.
  EXPECT_EQ(shape->checkSphereVisibility({{5, 5, 0}, 1}, true), 0);
  EXPECT_EQ(shape->checkSphereVisibility({{1.5, 1.5, 0}, 1}, true), 1);
  EXPECT_EQ(shape->checkSphereVisibility({{3, 5, 0}, 0.5}, true), -1);
  EXPECT_EQ(shape->checkSphereVisibility({{5, 5, 0}, 1}, false), -1);
}

TEST_F(ExClipPoly, ContainmentOfChainsAndSpheres) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  const ZaGePoint3d o = shape->basis().origin;
  // polyInPoly compares in the shape's frame, so the world points are moved by its origin first.
  auto chainOf = [&](std::initializer_list<ZaGePoint3d> pts, PolygonChain& c) {
    for (const ZaGePoint3d& p : pts) {
      ClipPointElem* e = space.newPoint();
      e->point = {p.x - o.x, p.y - o.y, 0};
      c.append(e);
    }
  };
  struct Case { std::initializer_list<ZaGePoint3d> pts; int want; };
  // The third chain wraps round the whole square: it has no corner inside and crosses no side, but
  // the two still overlap, so the answer must be -1 and not 0.
  const Case cases[] = {{{{2, 2, 0}, {3, 2, 0}, {3, 3, 0}, {2, 3, 0}}, 1},
                        {{{8, 2, 0}, {12, 2, 0}, {12, 3, 0}, {8, 3, 0}}, -1},
                        {{{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}, -1},
                        {{{20, 20, 0}, {21, 20, 0}, {21, 21, 0}}, 0}};
  for (const Case& c : cases) {
    PolygonChain chain;
    chainOf(c.pts, chain);
    EXPECT_EQ(shape->polyInPoly(chain), c.want) << c.pts.begin()->x;
  }
  // Unlike the chains above, spheres are given in world coordinates. The first reaches past x =
  // 10, and the last has radius 0 but sits on that side, which counts as crossing.
  EXPECT_EQ(shape->sphereInPoly({{9.5, 5, 0}, 1}), -1);
  EXPECT_EQ(shape->sphereInPoly({{12, -0.5, 0}, 1}), 0);  // meets the bottom line beyond its end only
  EXPECT_EQ(shape->sphereInPoly({{10, 5, 0}, 0}), -1);
}

TEST_F(ExClipPoly, PotentiallyVisibleSets) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  ClipShape::InfinitePVS pvs;
  shape->initPVS(pvs);
  EXPECT_EQ(pvs.center, ZaGePoint3d(5, 5, 0));
  EXPECT_EQ(pvs.direction, ZaGeVector3d::kZAxis);
  // The prism covers x from 4 to 12 and so overlaps the square in part, which is enough to be
  // visible. After the move it covers 13 to 17, wholly past the side at 10.
  pvs.center = {8, 5, 3};
  pvs.halfU = {4, 0, 0};
  pvs.halfV = {0, 1, 0};
  EXPECT_TRUE(shape->checkPVSVisibility(pvs));
  pvs.center = {15, 5, 3};
  pvs.halfU = {2, 0, 0};
  EXPECT_FALSE(shape->checkPVSVisibility(pvs));
  EXPECT_FALSE(pvs.visible);
  // Across the shape: the prism's range along X narrows to the rectangle.
  ClipShape::InfinitePVS across;
  across.center = {5, 5, 0};
  across.direction = {1, 0, 0};
  across.halfU = {0, 1, 0};
  across.halfV = {0, 0, 1};
  EXPECT_TRUE(shape->checkPVSVisibility(across));
  EXPECT_TRUE(across.hasNear && across.hasFar);
  // Measured from the centre at x = 5, the sides x = 0 and x = 10 are at -5 and 5.
  EXPECT_DOUBLE_EQ(across.nearParam, -5.0);
  EXPECT_DOUBLE_EQ(across.farParam, 5.0);
  // The ranges are intersected: the near end stays at max(6, -5) = 6 and the far end falls to
  // min(9, 5) = 5. The range is then empty, so the prism is not visible.
  across.nearParam = 6.0;  // an earlier shape left a range beyond this one
  across.farParam = 9.0;
  EXPECT_FALSE(shape->checkPVSVisibility(across));
  EXPECT_DOUBLE_EQ(across.nearParam, 6.0);
  EXPECT_DOUBLE_EQ(across.farParam, 5.0);
}

// A polygon flagged as a further contour is subtracted, so a square of 16 with a hole of 1 gives
// 15. Signs are dropped first, so the direction of the points does not matter. The list is not
// const because computeArea writes into its polygons.
double areaOf(PolygonChainChain& list) {
  double a = 0.0;
  for (PolygonChainElem* p = list.first; p; p = p->next) {
    p->computeArea();
    a += (p->flags & PolygonChain::kFurtherContour) ? -std::fabs(p->area) : std::fabs(p->area);
  }
  return a;
}

// The convex clipper's paths: convex, simple (a U) and grouped inputs,
// through the clip space, with the counts and areas that come out.
TEST_F(ExClipPoly, ConvexClipper) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  space.pushShape(shape);
  struct Case { std::vector<std::vector<ZaGePoint3d>> polys; int inside, outside, clipped; double area; unsigned n; };
  // The third square is cut to x 8..10 and y 4..8, area 8. Each arm of the U is 1 wide and keeps y
  // 5..10, so two pieces of area 5 remain from one input. The group with the hole counts once in
  // the statistics but yields two contours.
  const Case cases[] = {
      {{{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}}, 1, 0, 0, 1.0, 1},
      {{{{20, 1, 0}, {21, 1, 0}, {21, 2, 0}, {20, 2, 0}}}, 0, 1, 0, 0.0, 0},
      {{{{8, 4, 0}, {12, 4, 0}, {12, 8, 0}, {8, 8, 0}}}, 0, 0, 1, 8.0, 1},
      // A U whose base lies beyond the top edge and whose arms reach inside.
      {{{{1, 5, 0}, {2, 5, 0}, {2, 11, 0}, {8, 11, 0}, {8, 5, 0}, {9, 5, 0}, {9, 12, 0}, {1, 12, 0}}}, 0, 0, 1, 10.0, 2},
      // A square with a hole, as one group.
      {{{{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}}, {{2, 2, 0}, {2, 3, 0}, {3, 3, 0}, {3, 2, 0}}}, 1, 0, 0, 15.0, 2},
  };
  for (const Case& c : cases) {
    PolygonChainChain in, out;
    bool firstPoly = true;
    for (const std::vector<ZaGePoint3d>& pts : c.polys) {
      PolygonChainElem* p = space.newPolygon();
      for (const ZaGePoint3d& q : pts) {
        ClipPointElem* e = space.newPoint();
        e->point = q;
        p->append(e);
      }
      // The flag ties a contour to the one before it, so that the hole is clipped as part of its
      // group and not as a polygon of its own.
      if (!firstPoly) p->flags |= PolygonChain::kFurtherContour;
      firstPoly = false;
      in.append(p);
    }
    ClipShape::PolyClipStats stats;
    shape->clipPolygon(in, out, stats);
    EXPECT_EQ(stats.inside, c.inside) << c.polys[0][0].x;
    EXPECT_EQ(stats.outside, c.outside) << c.polys[0][0].x;
    EXPECT_EQ(stats.clipped, c.clipped) << c.polys[0][0].x;
    EXPECT_EQ(out.size(), c.n) << c.polys[0][0].x;
    EXPECT_NEAR(areaOf(out), c.area, 1e-9) << c.polys[0][0].x;
    // Both lists are emptied on each pass. The zero pool counts after the loop then show that the
    // clipper's own working points and polygons were returned as well.
    in.removeAll();
    out.removeAll();
  }
  EXPECT_EQ(space.pointPool().busyCount(), 0u);
  EXPECT_EQ(space.polygonPool().busyCount(), 0u);
  space.popShape(shape, false);
}

// Curves against the square's edges: a line through it, a circle through
// two of its corners, and a circle wholly inside.
TEST_F(ExClipPoly, CurveClipping) {
  ASSERT_TRUE(add(square(0, 0, 2, 2)));
  space.pushShape(shape);
  ClipIntervalChain in;
  const ZaGeLineSeg3d seg(ZaGePoint3d(-1, 1, 0), ZaGePoint3d(3, 1, 0));
  EXPECT_TRUE(space.clipCurve(&seg, in, nullptr, false));
  ASSERT_EQ(in.size(), 1u);
  ZaGePoint3d a, b;
  // The piece is a new curve that the caller owns, so it is released with geCurveKill once its
  // ends have been read.
  ZaGeCurve3d* piece = space.curveAtInterval(&seg, *in.first);
  ASSERT_NE(piece, nullptr);
  ZaGeInterval r;
  piece->getInterval(r, a, b);
  EXPECT_NEAR(a.x, 0.0, 1e-12);
  EXPECT_NEAR(b.x, 2.0, 1e-12);
  ClipContext::geCurveKill(piece);
  // The chain is reused for each curve, so it is emptied first; otherwise the size checks would
  // count earlier intervals.
  in.removeAll();
  // Through the corners (0, 0) and (2, 2): one parameter at each, not two.
  const ZaGeCircArc3d corners(ZaGePoint3d(0, 2, 0), ZaGeVector3d(0, 0, 1), 2.0);
  EXPECT_TRUE(space.clipCurve(&corners, in, nullptr, true));
  ASSERT_EQ(in.size(), 1u);
  in.removeAll();
  const ZaGeCircArc3d inner(ZaGePoint3d(1, 1, 0), ZaGeVector3d(0, 0, 1), 0.5);
  // False here means that nothing was cut, not that nothing is left: the whole circle still comes
  // out as one interval.
  EXPECT_FALSE(space.clipCurve(&inner, in, nullptr, true));
  EXPECT_EQ(in.size(), 1u);
  in.removeAll();
  space.popShape(shape, false);
  EXPECT_EQ(space.paramPool().busyCount(), 0u);
}

struct Crossing { double t; int segment; bool entering; };

std::vector<Crossing> crossings(const ClipParamChain& c) {
  std::vector<Crossing> out;
  for (const ClipParamElem* p = c.first; p; p = p->next) out.push_back({p->param, p->segment, p->entering});
  return out;
}

// The function returns void because ASSERT_EQ needs that. A wrong count leaves it before the loop
// can index past the end of the expected list, and the calling test goes on.
void expectCrossings(const ClipParamChain& c, const std::vector<Crossing>& want, const char* what) {
  const std::vector<Crossing> got = crossings(c);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].t, want[i].t, 1e-12) << what << " " << i;
    EXPECT_EQ(got[i].segment, want[i].segment) << what << " " << i;
    EXPECT_EQ(got[i].entering, want[i].entering) << what << " " << i;
  }
}

// Lines and rays against the unit square: through its middle, through two
// opposite corners, touching a corner, along an edge and along the normal.
TEST_F(ExClipPoly, LineAndRayCrossings) {
  ASSERT_TRUE(add(square(0, 0, 1, 1)));
  struct Case { ZaGePoint3d o; ZaGeVector3d d; bool ray; std::vector<Crossing> want; bool answer; const char* what; };
  // The answer tells whether the start is visible. The diagonal meets two sides at each corner but
  // gives one record there, at t = 1 and t = 2. A line running along a side gives none, and one
  // along the normal stays inside throughout. The ray drops the crossing at -0.5 that lies behind
  // its origin.
  const Case cases[] = {
      {{-1, 0.5, 0}, {1, 0, 0}, false, {{1, 0, true}, {2, 0, false}}, false, "middle"},
      // An unbounded line starts outside wherever its origin lies.
      {{0.5, 0.5, 0}, {1, 0, 0}, false, {{-0.5, 0, true}, {0.5, 0, false}}, false, "from inside"},
      {{-1, -1, 0}, {1, 1, 0}, false, {{1, 0, true}, {2, 0, false}}, false, "diagonal"},
      {{-1, 1, 0}, {1, 1, 0}, false, {}, false, "touching a corner"},
      {{-1, 0, 0}, {1, 0, 0}, false, {}, false, "along the bottom edge"},
      {{0.5, 0.5, -3}, {0, 0, 1}, false, {}, true, "along the normal inside"},
      {{3, 3, 0}, {1, 0, 0}, false, {}, false, "missing"},
      {{0.5, 0.5, 0}, {1, 0, 0}, true, {{0.5, 0, false}}, true, "ray from inside"},
  };
  for (const Case& c : cases) {
    ClipParamChain params;
    const bool answer = c.ray ? shape->clipRay(c.o, c.d, params, nullptr) : shape->clipLine(c.o, c.d, params, nullptr);
    EXPECT_EQ(answer, c.answer) << c.what;
    expectCrossings(params, c.want, c.what);
    params.removeAll();
  }
  ClipPoly* inv = space.createClipPoly();
  const Contour3 sq = square(0, 0, 1, 1);
  ASSERT_TRUE(space.appendPolygon(inv, sq.poly, ClipPoly::kInverted));
  ClipParamChain params;
  // The line at y = 3 misses the square, so for the inverted shape it is visible over its whole
  // length, with no crossings.
  EXPECT_TRUE(inv->clipLine({3, 3, 0}, {1, 0, 0}, params, nullptr));
  EXPECT_TRUE(params.isEmpty());
  space.deleteShape(inv);
  EXPECT_EQ(space.paramPool().busyCount(), 0u);
}

TEST_F(ExClipPoly, PolylineCrossings) {
  ASSERT_TRUE(add(square(0, 0, 1, 1)));
  ClipParamChain params;
  const ZaGePoint3d inside[3] = {{0.2, 0.2, 0}, {0.8, 0.2, 5}, {0.8, 0.8, 0}};
  // The first argument counts segments, so three points make two. The height of 5 at the middle
  // point changes nothing.
  EXPECT_TRUE(shape->clipLineSegment(2, inside, params, nullptr));
  EXPECT_TRUE(params.isEmpty());
  const ZaGePoint3d outside[3] = {{2, 2, 0}, {3, 2, 0}, {3, 3, 0}};
  EXPECT_FALSE(shape->clipLineSegment(2, outside, params, nullptr));
  // Outside, to the middle of the bottom edge, then inside: one joint record.
  const ZaGePoint3d through[3] = {{0.5, -1, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}};
  EXPECT_FALSE(shape->clipLineSegment(2, through, params, nullptr));
  // The joint lies on the side itself. It is recorded once, as parameter 0 of segment 1, and not a
  // second time as the end of segment 0.
  expectCrossings(params, {{0, 1, true}}, "through the edge");
  params.removeAll();
  const ZaGePoint3d across[3] = {{-1, 0.5, 0}, {0.5, 0.5, 0}, {2, 0.5, 0}};
  EXPECT_FALSE(shape->clipLineSegment(2, across, params, nullptr));
  // Parameters run from 0 to 1 within each segment. The first goes from x = -1 to 0.5 and meets x
  // = 0 at 1 / 1.5; the second goes from 0.5 to 2 and meets x = 1 at 0.5 / 1.5.
  expectCrossings(params, {{0.5 / 1.5 * 2, 0, true}, {0.5 / 1.5, 1, false}}, "across");
  params.removeAll();
  // This segment projects to a single point, so it has no direction in the plane and is judged by
  // that point alone.
  const ZaGePoint3d vertical[2] = {{0.5, 0.5, 0}, {0.5, 0.5, 4}};
  EXPECT_TRUE(shape->clipLineSegment(1, vertical, params, nullptr));
  EXPECT_EQ(space.paramPool().busyCount(), 0u);
}

// The space keeps what lies inside a polygon with a hole.
TEST_F(ExClipPoly, SpaceClipsLinesThroughAHole) {
  ASSERT_TRUE(add(square(0, 0, 10, 10)));
  ASSERT_TRUE(add(square(3, 3, 7, 7), ClipPoly::kInverted));
  space.pushShape(shape);
  ClipIntervalChain in;
  EXPECT_TRUE(space.clipLine({-5, 5, 0}, {1, 0, 0}, in, nullptr));
  ASSERT_EQ(in.size(), 2u);
  // The line starts at x = -5 with unit speed, so the sides at x = 0, 3, 7 and 10 are met at 5, 8,
  // 12 and 15. The stretch from 8 to 12 falls in the hole and is left out.
  EXPECT_NEAR(in.first->from->param, 5, 1e-12);
  EXPECT_NEAR(in.first->to->param, 8, 1e-12);
  EXPECT_NEAR(in.last->from->param, 12, 1e-12);
  EXPECT_NEAR(in.last->to->param, 15, 1e-12);
  in.removeAll();
  space.popShape(shape, false);
}

// NaN corners, a ring of 200000 vertices and coordinates near 1e15 end
// with an answer or a refusal.
TEST_F(ExClipPoly, HostileContours) {
  std::vector<ZaGePoint3d> nan = {{0, 0, 0}, {NAN, 0, 0}, {1, 1, 0}};
  Polygon3d p;
  p.points = nan.data();
  p.count = 3;
  ZaResult status = eOk;
  p.precompute(nullptr, true, &status);
  EXPECT_EQ(status, eDegenerateGeometry);
  // A normal set by hand takes the contour past the refusal above, so that appending and querying
  // meet the NaN corner as well. Their results are ignored, as only coming to an end matters.
  p.normal = ZaGeVector3d::kZAxis;
  ClipPoly* odd = space.createClipPoly();
  space.appendPolygon(odd, p, ClipPoly::kOrdinary);
  (void)odd->checkPtVisibility({0.5, 0.5, 0});
  space.deleteShape(odd);
  const Contour3 big(ring(200000, 1e15));
  ASSERT_TRUE(add(big));
  EXPECT_EQ(shape->complexity(), 3);
  EXPECT_TRUE(shape->checkPtVisibility({0, 0, 0}));
  EXPECT_FALSE(shape->checkPtVisibility({2e15, 0, 0}));
  // The triangle lies around the origin inside the ring, so by parity the origin turns from
  // visible to hidden.
  ASSERT_TRUE(add(Contour3({{-1e14, -1e14, 0}, {1e14, -1e14, 0}, {0, 1e14, 0}})));
  EXPECT_FALSE(shape->checkPtVisibility({0, 0, 0}));
  // This comparison also fails if the tolerance has become NaN, which keeps huge coordinates from
  // spoiling it unnoticed.
  EXPECT_GT(shape->tol3d().tol, 0.0);
}

}  // namespace zatest_ExClipPolyTest
