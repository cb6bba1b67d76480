/*
 * Checks the polygon helpers: point classification, self-intersection detection and repair, and
 * clipping of one polygon by another. Small polygons with known answers are passed through the
 * parallel overloads (raw array and index list, 2D and 3D), which must agree. Repairs are judged
 * mainly by covered area and vertex count, so the tests do not fix how a region is split into
 * triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GeTestSupport.h"
#include "ZaError.h"
#include "ZaGeClipUtils.h"
#include "ZaGeLineSeg2d.h"
#include "ZaGeMatrix3d.h"

using namespace ZaGeClipUtils;

namespace {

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

const ZaGeTol kTol(1e-6, 1e-6);

// Sums signed triangle areas. Faces come in runs of four integers, of which the first is skipped
// and the other three index v. Triangles of opposite winding cancel, so a full total also shows
// that they all turn the same way.
double facesArea(const ZaArray<int>& faces, const Point2dArray& v) {
  double a = 0;
  for (unsigned f = 0; f + 3 < faces.length(); f += 4) {
    const ZaGePoint2d &p = v[unsigned(faces[f + 1])], &q = v[unsigned(faces[f + 2])], &r = v[unsigned(faces[f + 3])];
    a += ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
  }
  return a;
}

}  // namespace

// Catches wrong boundary answers, a ray through a vertex counted twice or
// not at all, horizontal edges counted, and the index form disagreeing.
TEST(ClipUtils, PointInPolygon) {
  const Point2dArray diamond = poly2({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
  const Point2dArray repeated = poly2({{0, -1}, {1, 0}, {1, 0}, {0, 1}, {-1, 0}});
  const Point2dArray square = poly2({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // Expected codes are 0 outside, 1 inside and 2 on the boundary. The point at 0.5 + 1e-7 lies off
  // the edge by less than the 1e-6 tolerance, so it still counts as boundary. Points level with a
  // vertex or a horizontal edge exercise the ray-crossing count.
  struct Row {
    const Point2dArray* poly;
    ZaGePoint2d p;
    int want;
  } const rows[] = {
      {&diamond, {-0.5, 0}, 1}, {&diamond, {-1.5, 0}, 0}, {&diamond, {0.5, 0.5}, 2}, {&diamond, {1, 0}, 2},
      {&diamond, {0.5 + 1e-7, 0.5}, 2}, {&repeated, {-0.5, 0}, 1}, {&repeated, {0.9, 0}, 1},
      {&square, {2, 4}, 2}, {&square, {5, 4}, 0}, {&square, {2, 2}, 1}, {&square, {-1, 0}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.p.x << "," << r.p.y);
    EXPECT_EQ(isPointBelongPoly(r.p, r.poly->data(), r.poly->length(), kTol), r.want);
    ZaArray<int> idx;
    for (unsigned i = 0; i < r.poly->length(); ++i) idx.append(int(i));
    EXPECT_EQ(isPointBelongPoly(r.p, idx, *r.poly, kTol), r.want);
  }
  EXPECT_EQ(isPointBelongPoly(ZaGePoint2d(0, 0), nullptr, 0, kTol), 0);
  // Index 7 is past the square's four vertices and must raise an error instead of being read.
  ZaArray<int> bad;
  bad.append(0);
  bad.append(7);
  EXPECT_THROW(isPointBelongPoly(ZaGePoint2d(0, 0), bad, square, kTol), ZaError);
}

// Catches missed crossings, touchings and overlaps, and adjacent edges
// taken for crossings.
TEST(ClipUtils, SelfIntersection) {
  // Polygons close implicitly, so repeating the first point at the end is reported as a
  // self-intersection. In the overlap row, the edge from (3, 0) to (1, 0) runs back along the
  // first edge without crossing it.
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
  // The edges cross at (5, 5), leaving two triangles of base 10 and height 5, 25 each. The
  // polygon's own signed area is 0, so 50 requires the lobes to be wound alike.
  EXPECT_NEAR(std::fabs(facesArea(faces, verts)), 50.0, 1e-9);
  Point3dArray verts3;
  ZaArray<int> faces3;
  const ZaGeMatrix3d lift = ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 2));
  EXPECT_EQ(fixPolygonSelfIntersections(bowtie.data(), bowtie.length(), faces3, verts3, lift), n);
  EXPECT_EQ(verts3[0].z, 2.0);

  Point3dArray eight = poly3({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
  // The in-place form returns the new vertex count: the crossing enters once on each of the two
  // crossing edges, so 4 becomes 6.
  EXPECT_EQ(fixPolygonSelfIntersections(eight, 0, 4, kTol, ZaGeVector3d::kZAxis, false), 6u);
  ASSERT_EQ(eight.length(), 6u);
  expectNear(eight[1], ZaGePoint3d(5, 5, 0));
  expectNear(eight[4], ZaGePoint3d(5, 5, 0));
  Point3dArray simple = poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  // A polygon without crossings keeps its 4 vertices, here even with a zero normal.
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
  // The overlap is the rectangle from (2, 1) to (4, 3). Only corner membership is checked, leaving
  // start vertex and direction free.
  for (const ZaGePoint2d& p : out) EXPECT_TRUE((p.x == 2 || p.x == 4) && (p.y == 1 || p.y == 3));
  // The point placed beforehand shows that a false result leaves the output array's length alone.
  Point2dArray untouched = poly2({{9, 9}});
  EXPECT_FALSE(clipClosedPolylineBySimplePolygon(a.data(), a.length(), far.data(), far.length(), untouched));
  EXPECT_EQ(untouched.length(), 1u);
}
