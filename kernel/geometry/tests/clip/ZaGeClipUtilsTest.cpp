/*
 * Checks the clipping helpers: point location, self-intersection tests and repairs, and cutting of
 * polygons and segments by half-planes, half-spaces, polygons and prisms. Small builders turn
 * point lists into arrays, and two area functions let results be judged by the region covered when
 * the start vertex or direction is not fixed. The kept side of a half-plane or half-space is the
 * one its normal points to. The segment and non-convex clips return true when something was cut
 * away and false when the input was kept whole, so true can come with an empty result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaGeClipUtilsTest {

using namespace ZaGeClipUtils;

Point2dArray poly2(std::initializer_list<ZaGePoint2d> p) {
  Point2dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

Point3dArray poly3(std::initializer_list<ZaGePoint3d> p) {
  Point3dArray a;
  for (const auto& q : p) a.append(q);
  return a;
}

// Wide enough that a point 1e-7 off an edge still counts as lying on it.
const ZaGeTol kTol(1e-6, 1e-6);

double facesArea(const ZaArray<int>& faces, const Point2dArray& v) {
  double a = 0;
  // Faces come in runs of four integers; the first is skipped and the other three are used as
  // zero-based vertex indices.
  for (unsigned f = 0; f + 3 < faces.length(); f += 4) {
    const ZaGePoint2d &p = v[unsigned(faces[f + 1])], &q = v[unsigned(faces[f + 2])], &r = v[unsigned(faces[f + 3])];
    // The area is signed, so triangles wound in opposite directions cancel. A caller that takes
    // the absolute value of the sum thereby also checks that the winding is uniform.
    a += ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
  }
  return a;
}

// Catches wrong boundary answers, a ray through a vertex counted twice or
// not at all, horizontal edges counted, and the index form disagreeing.
TEST(ClipUtils, PointInPolygon) {
  const Point2dArray diamond = poly2({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
  const Point2dArray repeated = poly2({{0, -1}, {1, 0}, {1, 0}, {0, 1}, {-1, 0}});
  const Point2dArray square = poly2({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  struct Row {
    const Point2dArray* poly;
    ZaGePoint2d p;
    // 0 is outside, 1 is inside and 2 is on the boundary within the tolerance.
    int want;
  } const rows[] = {
      {&diamond, {-0.5, 0}, 1}, {&diamond, {-1.5, 0}, 0}, {&diamond, {0.5, 0.5}, 2}, {&diamond, {1, 0}, 2},
      {&diamond, {0.5 + 1e-7, 0.5}, 2}, {&repeated, {-0.5, 0}, 1}, {&repeated, {0.9, 0}, 1},
      {&square, {2, 4}, 2}, {&square, {5, 4}, 0}, {&square, {2, 2}, 1}, {&square, {-1, 0}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.p.x << "," << r.p.y);
    EXPECT_EQ(isPointBelongPoly(r.p, r.poly->data(), r.poly->length(), kTol), r.want);
    // The identity index list describes the same polygon, so both overloads must agree.
    ZaArray<int> idx;
    for (unsigned i = 0; i < r.poly->length(); ++i) idx.append(int(i));
    EXPECT_EQ(isPointBelongPoly(r.p, idx, *r.poly, kTol), r.want);
  }
  // An empty polygon contains nothing, and the null pointer is accepted with length 0.
  EXPECT_EQ(isPointBelongPoly(ZaGePoint2d(0, 0), nullptr, 0, kTol), 0);
  ZaArray<int> bad;
  bad.append(0);
  // The square has four vertices, so index 7 must raise an error instead of being read.
  bad.append(7);
  EXPECT_THROW(isPointBelongPoly(ZaGePoint2d(0, 0), bad, square, kTol), ZaError);
}

// Catches missed crossings, touchings and overlaps, and adjacent edges
// taken for crossings.
TEST(ClipUtils, SelfIntersection) {
  // A repeated closing point counts as a self-intersection, so outlines are passed open. In the
  // overlap row the edge from (3, 0) to (1, 0) runs back along the edge from (0, 0) to (4, 0).
  struct Row {
    const char* name;
    Point2dArray poly;
    bool want;
  } const rows[] = {
      {"triangle", poly2({{0, 0}, {1, 0}, {0, 1}}), false},
      {"square", poly2({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), false},
      {"bowtie", poly2({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), true},
      {"closing duplicate", poly2({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), true},
      {"collinear overlap", poly2({{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 0}, {1, 0}, {1, 2}, {0, 2}}), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(isPolygonSelfItersections(r.poly.data(), r.poly.length(), kTol), r.want);
    Point3dArray p3;
    // The 3D overload gets the same outline in the plane z = 5 and must give the same answer.
    for (const ZaGePoint2d& p : r.poly) p3.append(ZaGePoint3d(p.x, p.y, 5));
    EXPECT_EQ(isPolygonSelfItersections(p3.data(), p3.length(), kTol), r.want);
  }
}

// Catches repairs that cover more or less than the polygon's lobes, and an
// in-place repair that misses the crossing.
TEST(ClipUtils, SelfIntersectionRepairs) {
  const Point2dArray bowtie = poly2({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  ZaArray<int> faces;
  Point2dArray verts;
  const unsigned n = fixPolygonSelfIntersections(bowtie.data(), bowtie.length(), faces, verts);
  EXPECT_EQ(faces.length(), 4 * n);
  // The edges cross at (5, 5) and leave two triangles of area 25 each. The bowtie's own signed
  // area is 0 because its lobes wind in opposite ways, so 50 is reached only if the faces are
  // wound alike.
  EXPECT_NEAR(std::fabs(facesArea(faces, verts)), 50.0, 1e-9);
  Point3dArray verts3;
  ZaArray<int> faces3;
  const ZaGeMatrix3d lift = ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 2));
  // The matrix is applied to the output vertices, so the flat input comes back at z = 2.
  EXPECT_EQ(fixPolygonSelfIntersections(bowtie.data(), bowtie.length(), faces3, verts3, lift), n);
  EXPECT_EQ(verts3[0].z, 2.0);

  Point3dArray eight = poly3({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
  // The in-place form inserts the crossing once on each of the two edges that meet there, so 4
  // points become 6 and (5, 5) stands at indices 1 and 4.
  EXPECT_EQ(fixPolygonSelfIntersections(eight, 0, 4, kTol, ZaGeVector3d::kZAxis, false), 6u);
  ASSERT_EQ(eight.length(), 6u);
  expectNear(eight[1], ZaGePoint3d(5, 5, 0));
  expectNear(eight[4], ZaGePoint3d(5, 5, 0));
  Point3dArray simple = poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // A polygon without crossings keeps its count, even when a zero normal is passed.
  EXPECT_EQ(fixPolygonSelfIntersections(simple, 0, 4, kTol, ZaGeVector3d(), true), 4u);
}

// Catches a polygon intersection that returns a piece when the result is
// empty.
TEST(ClipUtils, IntersectionOfSimplePolygons) {
  const Point2dArray a = poly2({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), b = poly2({{2, 1}, {6, 1}, {6, 3}, {2, 3}});
  const Point2dArray far = poly2({{10, 10}, {11, 10}, {11, 11}});
  Point2dArray out;
  ASSERT_TRUE(clipClosedPolylineBySimplePolygon(a.data(), a.length(), b.data(), b.length(), out));
  ASSERT_EQ(out.length(), 4u);
  // The overlap is 2 <= x <= 4, 1 <= y <= 3; testing for its corners leaves the start vertex and
  // direction free.
  for (const ZaGePoint2d& p : out) EXPECT_TRUE((p.x == 2 || p.x == 4) && (p.y == 1 || p.y == 3));
  // The point (9, 9) is a marker: when the polygons do not meet, the output must not even be
  // cleared.
  Point2dArray untouched = poly2({{9, 9}});
  EXPECT_FALSE(clipClosedPolylineBySimplePolygon(a.data(), a.length(), far.data(), far.length(), untouched));
  EXPECT_EQ(untouched.length(), 1u);
}

// Shoelace sum, positive for a counter-clockwise ring. The modulo joins the last point to the
// first, so the ring is given without a closing duplicate; an empty ring gives 0.
double ringArea(const Point2dArray& r) {
  double a = 0;
  for (unsigned i = 0; i < r.length(); ++i) {
    const ZaGePoint2d &p = r[i], &q = r[(i + 1) % r.length()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Catches segment clips that move kept segments, keep the wrong end or
// leave removed segments in place.
TEST(ClipUtils, SegmentByHalfSpace) {
  const ZaGePoint3d origin(0, 0, 0);
  const ZaGeVector3d up(0, 0, 1);
  ZaGePoint3d a(1, 2, 1), b(3, 4, 5);
  EXPECT_FALSE(clipLineSeg(a, b, origin, up, kTol));
  expectNear(a, ZaGePoint3d(1, 2, 1));
  a.set(1, 2, -1), b.set(3, 4, -5);
  // A segment wholly on the removed side is reported as clipped and both its ends are set to the
  // origin.
  EXPECT_TRUE(clipLineSeg(a, b, origin, up, kTol));
  expectNear(a, ZaGePoint3d::kOrigin);
  expectNear(b, ZaGePoint3d::kOrigin);
  // z runs from -1 to 1, so the cut lies halfway, at (1, 0, 0), and only the removed end moves.
  a.set(0, 0, -1), b.set(2, 0, 1);
  EXPECT_TRUE(clipLineSeg(a, b, origin, up, kTol));
  expectNear(a, ZaGePoint3d(1, 0, 0));
  expectNear(b, ZaGePoint3d(2, 0, 1));
}

// Catches convex clips that repeat the cut points, close the outline or
// drop a vertex lying on the boundary.
TEST(ClipUtils, ConvexByHalfPlaneAndSpace) {
  const Point2dArray square = poly2({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  Point2dArray out;
  clipConvexPolygonByHalfPlane(square.data(), square.length(), out, ZaGePoint2d(0, 0), ZaGeVector2d(1, 0), kTol);
  ASSERT_EQ(out.length(), 4u);
  // The half x >= 0 measures 1 by 2; the positive sign also shows that the counter-clockwise order
  // was kept.
  EXPECT_NEAR(ringArea(out), 2.0, 1e-12);
  // The output still holds the previous four points, so an empty result has to clear it.
  clipConvexPolygonByHalfPlane(square.data(), square.length(), out, ZaGePoint2d(5, 0), ZaGeVector2d(1, 0), kTol);
  EXPECT_TRUE(out.isEmpty());
  const Point2dArray corner = poly2({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  // The boundary line only touches the corner (0, 0), which must stay in the outline.
  clipConvexPolygonByHalfPlane(corner.data(), corner.length(), out, ZaGePoint2d(0, 0), ZaGeVector2d(1, 1), kTol);
  EXPECT_EQ(out.length(), 4u);
  // This square is tilted with z = y + 1, so the plane z = 1 cuts it in half along y = 0.
  const Point3dArray sq3 = poly3({{-1, -1, 0}, {1, -1, 0}, {1, 1, 2}, {-1, 1, 2}});
  Point3dArray out3;
  clipConvexPolygonByHalfSpace(sq3, out3, ZaGePoint3d(0, 0, 1), ZaGeVector3d(0, 0, 1), kTol);
  ASSERT_EQ(out3.length(), 4u);
  for (const ZaGePoint3d& p : out3) EXPECT_GE(p.z, 1.0 - 1e-12);
}

// Catches a walk that splits or joins the pieces of a non-convex polygon
// wrongly.
TEST(ClipUtils, SimpleByHalfPlane) {
  // A U with two prongs, 1 wide, rising above y = 1. The cut at y = 2 leaves two unit squares
  // above it and, below it, the 3 by 1 base plus two unit squares, which is 5.
  const Point2dArray u = poly2({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  PolyPolygon2d up, down, whole, none;
  EXPECT_TRUE(clipSimplePolygonByHalfPlane(u, up, ZaGePoint2d(0, 2), ZaGeVector2d(0, 1), kTol));
  ASSERT_EQ(up.length(), 2u);
  for (const Point2dArray& piece : up) EXPECT_NEAR(std::fabs(ringArea(piece)), 1.0, 1e-12);
  EXPECT_TRUE(clipSimplePolygonByHalfPlane(u, down, ZaGePoint2d(0, 2), ZaGeVector2d(0, -1), kTol));
  ASSERT_EQ(down.length(), 1u);
  EXPECT_NEAR(std::fabs(ringArea(down[0])), 5.0, 1e-12);
  // When nothing is cut off the answer is false, yet the output still receives the whole polygon.
  EXPECT_FALSE(clipSimplePolygonByHalfPlane(u, whole, ZaGePoint2d(0, -1), ZaGeVector2d(0, 1), kTol));
  ASSERT_EQ(whole.length(), 1u);
  EXPECT_EQ(whole[0].length(), u.length());
  EXPECT_TRUE(clipSimplePolygonByHalfPlane(u, none, ZaGePoint2d(0, 5), ZaGeVector2d(0, 1), kTol));
  EXPECT_TRUE(none.isEmpty());
  PolyPolygon2d both, result;
  both.append(u);
  both.append(u);
  EXPECT_TRUE(clipSimplePolyPolygonByHalfPlane(both, result, ZaGePoint2d(0, 2), ZaGeVector2d(0, 1), kTol));
  // Each of the two copies gives its own two pieces.
  EXPECT_EQ(result.length(), 4u);
  Point3dArray u3;
  // The same U stands in the xz plane, so the half-space z >= 2 must split it as the 2D cut did.
  for (const ZaGePoint2d& p : u) u3.append(ZaGePoint3d(p.x, 0, p.y));
  PolyPolygon3d up3;
  EXPECT_TRUE(clipSimplePolygonByHalfSpace(u3, up3, ZaGePoint3d(0, 0, 2), ZaGeVector3d(0, 0, 1), kTol));
  EXPECT_EQ(up3.length(), 2u);
}

// Catches a rectangle section in the wrong corner order and a truncated
// section that keeps a plane outside its band.
TEST(ClipUtils, PrismSections) {
  // Two points stand for the opposite corners of a rectangle, and the section comes back with all
  // four, starting at (0, 0) and going up the y side first.
  const ZaGePoint2d corners[] = {{0, 0}, {2, 3}};
  const ZaGePlane flat(ZaGePoint3d(0, 0, 1), ZaGeVector3d::kZAxis);
  Point2dArray out;
  getPrismSection(corners, 2, out, flat, ZaGeMatrix3d::kIdentity);
  ASSERT_EQ(out.length(), 4u);
  const ZaGePoint2d want[] = {{0, 0}, {0, 3}, {2, 3}, {2, 0}};
  for (unsigned i = 0; i < 4; ++i) expectNear(out[i], want[i]);
  getTruncatedPrismSection(corners, 2, out, flat, ZaGeMatrix3d::kIdentity, true, 0.0, true, 2.0, kTol);
  EXPECT_EQ(out.length(), 4u);
  // The plane lies at z = 1, below the band from 1.5 to 2, so the section left by the previous
  // call must be emptied.
  getTruncatedPrismSection(corners, 2, out, flat, ZaGeMatrix3d::kIdentity, true, 1.5, true, 2.0, kTol);
  EXPECT_TRUE(out.isEmpty());
  // The plane z = x in its own frame (u along (1, 0, 1)): the band
  // 0.5 <= z <= 1.5 keeps 0.5 <= u / sqrt(2) <= 1.5.
  const ZaGeVector3d u = ZaGeVector3d(1, 0, 1).normal(), n = ZaGeVector3d(-1, 0, 1).normal();
  const ZaGePlane slant(ZaGePoint3d(0, 0, 0), n);
  // setCoordSystem gives the frame-to-world matrix; the inverse takes world points into plane
  // coordinates, where x runs along u.
  const ZaGeMatrix3d inPlane =
      ZaGeMatrix3d().setCoordSystem(ZaGePoint3d::kOrigin, u, ZaGeVector3d::kYAxis, n).inverse();
  getTruncatedPrismSection(corners, 2, out, slant, inPlane, true, 0.5, true, 1.5, kTol);
  ASSERT_EQ(out.length(), 4u);
  for (const ZaGePoint2d& p : out) EXPECT_TRUE(p.x / std::sqrt(2.0) >= 0.5 - 1e-9 && p.x / std::sqrt(2.0) <= 1.5 + 1e-9);
}

// Catches pieces outside the polygon, pieces lost at touching vertices and
// holes not cut out of a face.
TEST(ClipUtils, SegmentByPolygonAndFace) {
  const Point2dArray square = poly2({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  const Point2dArray notch = poly2({{0, 0}, {6, 0}, {6, 4}, {4, 4}, {3, 2}, {2, 4}, {0, 4}});
  // The answer is false only for the segment kept whole; one lying fully outside gives true and no
  // pieces. At y = 3 the notch sides are at x = 2.5 and x = 3.5, which splits the segment, while
  // at y = 2 only the tip (3, 2) is touched and the piece must stay in one.
  struct Row {
    const char* name;
    const Point2dArray* poly;
    ZaGePoint2d s, e;
    bool answer;
    std::vector<std::pair<ZaGePoint2d, ZaGePoint2d>> pieces;
  } const rows[] = {
      {"across", &square, {-1, 2}, {5, 2}, true, {{{0, 2}, {4, 2}}}},
      {"inside", &square, {1, 1}, {3, 3}, false, {{{1, 1}, {3, 3}}}},
      {"outside", &square, {10, 10}, {12, 12}, true, {}},
      {"through the notch", &notch, {-1, 3}, {7, 3}, true, {{{0, 3}, {2.5, 3}}, {{3.5, 3}, {6, 3}}}},
      {"touching the notch tip", &notch, {-1, 2}, {7, 2}, true, {{{0, 2}, {6, 2}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZaArray<ZaGeLineSeg2d> out;
    EXPECT_EQ(clipLineSegByPolygon(ZaGeLineSeg2d(r.s, r.e), *r.poly, out, kTol), r.answer);
    ASSERT_EQ(out.length(), r.pieces.size());
    for (unsigned i = 0; i < out.length(); ++i) {
      expectNear(out[i].startPoint(), r.pieces[i].first, 1e-9);
      expectNear(out[i].endPoint(), r.pieces[i].second, 1e-9);
    }
  }
  PolyPolygon2d face;
  face.append(poly2({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // The second ring is a hole although it winds the same way as the outer one, so its role does
  // not depend on orientation.
  face.append(poly2({{4, 4}, {6, 4}, {6, 6}, {4, 6}}));
  ZaArray<ZaGeLineSeg2d> out;
  clipLineSegByFace(ZaGeLineSeg2d(ZaGePoint2d(-1, 5), ZaGePoint2d(11, 5)), face, out, kTol);
  ASSERT_EQ(out.length(), 2u);
  expectNear(out[0].startPoint(), ZaGePoint2d(0, 5));
  expectNear(out[0].endPoint(), ZaGePoint2d(4, 5));
  expectNear(out[1].startPoint(), ZaGePoint2d(6, 5));
  expectNear(out[1].endPoint(), ZaGePoint2d(10, 5));
  // Running along the hole's lower edge removes nothing: one piece is expected, and it replaces
  // the two from the call before.
  clipLineSegByFace(ZaGeLineSeg2d(ZaGePoint2d(-1, 4), ZaGePoint2d(11, 4)), face, out, kTol);
  EXPECT_EQ(out.length(), 1u);
}

}  // namespace zatest_ZaGeClipUtilsTest
