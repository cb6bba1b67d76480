/*
 * Runs the static helpers of ZaGeBoundingUtils on inputs small enough to work out by hand and
 * compares the answers with those numbers. Exact comparison is used where the arithmetic comes out
 * exactly in doubles, a small tolerance where roots, trigonometry or a chain of steps enter. The
 * tests share no state, so their order does not matter. A small curve implementation, either a
 * circle or a segment, supplies the curve tests with a known interval, period and sampling; line
 * segments and planes with unequal axis lengths serve where a parameter gap has to be turned into
 * a real length.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaGeBoundingUtilsTest {

using BU = ZaGeBoundingUtils;

// Catches empty sets that are not left inverted and frames applied wrongly.
TEST(ZaGeBoundingUtils, PointBoxes) {
  // With no points the box stays inverted, lower corner at DBL_MAX and upper at -DBL_MAX, so a
  // caller can recognise it or go on growing it.
  const ZaGeExtents3d empty = BU::boundingBoxOfPoints(ZaGeArrayView<const ZaGePoint3d>());
  EXPECT_EQ(empty.minPoint().x, DBL_MAX);
  EXPECT_EQ(empty.maxPoint().z, -DBL_MAX);
  const ZaGePoint3d pts[3] = {{1, 2, 3}, {-1, 5, 0}, {4, 0, 1}};
  const ZaGeExtents3d e = BU::boundingBoxOfPoints({pts, 3});
  expectNear(e.minPoint(), {-1, 0, 0});
  expectNear(e.maxPoint(), {4, 5, 3});
  // Frame with origin (1,1,1) and axes y, z, x: local = (dy, dz, dx).
  ZaGeMatrix3d frame;
  frame.setCoordSystem({1, 1, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  // Less the origin, the points are (0,1,2), (-2,4,-1) and (3,-1,0); in the frame's axis order
  // they become (1,2,0), (4,-1,-2) and (-1,0,3), which gives the box below.
  const ZaGeExtents3d l = BU::boundingBoxOfPoints({pts, 3}, &frame);
  expectNear(l.minPoint(), {-1, -1, -2});
  expectNear(l.maxPoint(), {4, 2, 3});
  // The arguments 1 and 2 pick out the second and third points, so z = 3 of the first point must
  // not show up in the upper corner.
  const ZaGeExtents3d run = BU::boundingBoxOfPoints({pts, 3}, 1, 2);
  expectNear(run.minPoint(), {-1, 0, 0});
  expectNear(run.maxPoint(), {4, 5, 1});
}

// Catches wrong empty answers of the projections and distance.
TEST(ZaGeBoundingUtils, RangesAndDistances) {
  // An empty projection uses 1e100 and -1e100 as its inverted bounds, not the DBL_MAX of the empty
  // boxes.
  const ZaGeRange r = BU::getRangeAlong(ZaGeArrayView<const ZaGePoint3d>(), {1, 0, 0});
  EXPECT_EQ(r.lower, 1e100);
  EXPECT_EQ(r.upper, -1e100);
  const ZaGePoint3d grid[4] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {3, 4, 0}};
  // The view is row by row: row 0 holds (0,0,0) and (1,0,0), row 1 holds (0,2,0) and (3,4,0).
  const ZaGeMatrixView<const ZaGePoint3d> m(grid, 2, 2);
  // The four integers are first row, first column, row count and column count. Zero rows leave the
  // minimum at its starting value, while the distance below answers 0 for the same empty block.
  EXPECT_EQ(BU::getMinAlong(m, 0, 0, 0, 2, {1, 0, 0}), 1e100);
  // Row 1 alone has y values 2 and 4; reading the grid by columns would pick up (1,0,0) and give
  // 0.
  EXPECT_EQ(BU::getMinAlong(m, 1, 0, 1, 2, {0, 1, 0}), 2.0);
  EXPECT_EQ(BU::maxDistanceTo(m, 0, 0, 0, 2, {0, 0, 0}), 0.0);
  EXPECT_EQ(BU::maxDistanceTo(m, 0, 0, 2, 2, {0, 0, 0}), 5.0);
  EXPECT_EQ(BU::distanceBetweenIntervals({0, 1}, {3, 4}), 2.0);
  EXPECT_EQ(BU::distanceBetweenIntervals({0, 3}, {1, 4}), 0.0);
}

// Catches a separation test that accepts a gap of exactly tol.
TEST(ZaGeBoundingUtils, Separable) {
  const ZaGePoint3d a[2] = {{0, 0, 0}, {1, 0, 0}};
  const ZaGePoint3d b[2] = {{1.5, 0, 0}, {2, 1, 0}};
  const ZaGeVector3d x[1] = {{1, 0, 0}};
  // Without a candidate axis nothing can be shown to be separated, so the answer is false although
  // the sets do not touch.
  EXPECT_FALSE(BU::arePointSetsSeparable({a, 2}, {b, 2}, {}, 0.1));
  // Along x the sets cover [0, 1] and [1.5, 2], a gap of 0.5. The next call swaps the sets,
  // because the gap has to be found whichever one comes first.
  EXPECT_TRUE(BU::arePointSetsSeparable({a, 2}, {b, 2}, {x, 1}, 0.1));
  EXPECT_TRUE(BU::arePointSetsSeparable({b, 2}, {a, 2}, {x, 1}, 0.1));
  EXPECT_FALSE(BU::arePointSetsSeparable({a, 2}, {b, 2}, {x, 1}, 0.5));
}

// Catches wrong bits, boundary handling and window rules of cull bytes.
TEST(ZaGeBoundingUtils, CullBytes) {
  const ZaGeExtents3d box({0, 0, 0}, {1, 1, 1});
  const ZaGePoint3d pts[4] = {{1, 0.5, 0}, {-1, 2, 0.5}, {2, -1, 3}, {-1, 3, -1}};
  unsigned char c[4];
  // Each byte has one bit per side of the box: 1 and 2 for below and above in x, 4 and 8 in y, 16
  // and 32 in z. A point lying on a face, like the first one, counts as inside.
  BU::computeBoxCullInfoForPoints(pts, 4, box, c);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 1 | 8);
  EXPECT_EQ(c[2], 2 | 4 | 32);
  EXPECT_EQ(c[3], 1 | 8 | 16);
  unsigned char w[4] = {c[0], c[1], c[2], c[3]};
  BU::andCullInfoFixedWindow(w, 4, 1);
  EXPECT_EQ(w[1], c[1]);
  // With a window of 2 an entry is combined with its successor: 0 & 9, 9 & 38 and 38 & 25 are each
  // 0. The results are zero because neighbours share no outside side.
  BU::andCullInfoFixedWindow(w, 4, 2);
  EXPECT_EQ(w[0], 0);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(w[2], 0);
  unsigned char v[3] = {9, 9, 9};
  // A window longer than the array has no complete run, so the bytes are cleared even though the
  // three values agree.
  BU::andCullInfoFixedWindow(v, 3, 4);
  EXPECT_EQ(v[0] | v[1] | v[2], 0);
  unsigned char s[2] = {9, 12};
  const unsigned char o[2] = {8, 4};
  // The result is written into the first array: 9 & 8 = 8 and 12 & 4 = 4.
  BU::andCullInfoSeparate(s, o, 2);
  EXPECT_EQ(s[0], 8);
  EXPECT_EQ(s[1], 4);
}

// Catches a wrong sign or a doubled closing term of the polygon area.
TEST(ZaGeBoundingUtils, PolygonArea) {
  const ZaGePoint2d ccw[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  const ZaGePoint2d cw[5] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // The flag says whether the last point repeats the first. With false the closing edge is
  // supplied by the function, with true it is already in the five points, and both must give the
  // same area.
  EXPECT_EQ(BU::calcPolygonSignedArea({ccw, 4}, false), 1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({cw, 4}, false), -1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({ccw, 5}, true), 1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({cw, 5}, true), -1.0);
  EXPECT_EQ(BU::calcPolygonSignedArea({ccw, 1}, false), 0.0);
}

// Catches wrong widening near the domain ends and wrong clamping.
TEST(ZaGeBoundingUtils, IntervalOperations) {
  const ZaGeInterval dom(0, 10);
  auto check = [](const ZaGeInterval& i, double lo, double hi) {
    EXPECT_TRUE(i.isBounded());
    EXPECT_DOUBLE_EQ(i.lowerBound(), lo);
    EXPECT_DOUBLE_EQ(i.upperBound(), hi);
  };
  // The width of 1 is centred on the point where there is room. At a domain end the interval is
  // shifted inwards instead of being cut, so [0,0] becomes [0,1] and keeps the full width.
  check(BU::thickenIntervalIfSingular(ZaGeInterval(5, 5), dom, 1), 4.5, 5.5);
  check(BU::thickenIntervalIfSingular(ZaGeInterval(0, 0), dom, 1), 0, 1);
  check(BU::thickenIntervalIfSingular(ZaGeInterval(10, 10), dom, 1), 9, 10);
  check(BU::thickenIntervalIfSingular(ZaGeInterval(2, 5), dom, 1), 2, 5);
  const ZaGeInterval open(true, 3.0);
  const ZaGeInterval limits(1, 4);
  // An interval with one open end is answered with the limits themselves, while the bounded [-3,
  // 3] below is cut to [1, 3].
  check(BU::clampInterval(open, limits), 1, 4);
  check(BU::clampInterval(ZaGeInterval(-3, 3), limits), 1, 3);
  ZaGeInterval f(false, 2.0);
  // The existing upper end 2 is kept. The missing lower end would come from the domain, but that
  // is unbounded here, so the fallback -7 is used.
  BU::makeFinite(f, ZaGeInterval(), -7, 7);
  check(f, -7, 2);
  ZaGeInterval g;
  // A bounded domain takes precedence over the fallback values -7 and 7.
  BU::makeFinite(g, ZaGeInterval(-1, 1), -7, 7);
  check(g, -1, 1);
  // The widths apply per direction: u gets 1 around 5, v gets 2 and is pushed up from the domain
  // start.
  const ZaGeUvBox t = BU::thickenUvboxIfSingular(ZaGeUvBox(ZaGeInterval(5, 5), ZaGeInterval(0, 0)),
                                                 ZaGeUvBox(dom, dom), {1, 2});
  check(t.u, 4.5, 5.5);
  check(t.v, 0, 2);
}

// A unit circle (periodic, interval [0, 2pi]) or the segment (0,0,0)-(1,2,0)
// over [0, 1].
class SampleCurveImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(SampleCurveImpl)
  explicit SampleCurveImpl(bool circle) : circle(circle) {}
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<SampleCurveImpl>(*this); }
  void getInterval(ZaGeInterval& r) const override { r = circle ? ZaGeInterval(0, 2 * M_PI) : ZaGeInterval(0, 1); }
  bool isClosed(const ZaGeTol&) const override { return circle; }
  bool isPeriodic(double& period) const override {
    // The period is written for the segment as well; the return value tells the caller whether it
    // means anything.
    period = 2 * M_PI;
    return circle;
  }
  // Entry 0 is the position and higher entries are derivatives, written just up to the requested
  // order so that a shorter caller array is not overrun.
  void evaluate(double t, int order, ZaGeVector3d* v) const override {
    v[0] = circle ? ZaGeVector3d(std::cos(t), std::sin(t), 0) : ZaGeVector3d(t, 2 * t, 0);
    if (order >= 1) v[1] = circle ? ZaGeVector3d(-std::sin(t), std::cos(t), 0) : ZaGeVector3d(1, 2, 0);
    if (order >= 2) v[2] = circle ? ZaGeVector3d(-std::cos(t), -std::sin(t), 0) : ZaGeVector3d();
  }
  // Uniform samples stand in for the tessellator: the test is about which
  // interval gets sampled.
  void appendSamplePoints(double from, double to, double, ZaGePoint3dArray& pts,
                          ZaGeDoubleArray* params) const override {
    // Both ends are included, and the even step count puts a sample on the middle. Over [0, pi]
    // that is i = 1000 at pi/2, where the circle reaches y = 1, so the extents can be checked to
    // 1e-9.
    for (int i = 0; i <= 2000; ++i) {
      const double t = from + (to - from) * i / 2000.0;
      pts.append(evalPoint(t));
      if (params) params->append(t);
    }
  }
  bool circle;
};

// Catches periodic requests not moved into the curve's interval and misses
// that are not reported.
TEST(ZaGeBoundingUtils, CurveExtents) {
  const SampleCurveImpl circle(true);
  // Moved back by one period the request is [0, pi], the upper half circle, hence y from 0 to 1.
  const ZaGeExtents3d upper = BU::getGeomExtentsGeneric(circle, ZaGeInterval(2 * M_PI, 3 * M_PI));
  EXPECT_NEAR(upper.minPoint().x, -1, 1e-9);
  EXPECT_NEAR(upper.maxPoint().x, 1, 1e-9);
  EXPECT_NEAR(upper.minPoint().y, 0, 1e-9);
  EXPECT_NEAR(upper.maxPoint().y, 1, 1e-9);
  const SampleCurveImpl seg(false);
  const ZaGeExtents3d all = BU::getGeomExtentsGeneric(seg, ZaGeInterval());
  expectNear(all.minPoint(), {0, 0, 0});
  expectNear(all.maxPoint(), {1, 2, 0});
  // The segment has no period to shift by, so a request outside [0, 1] is an error and not an
  // empty box.
  EXPECT_THROW(BU::getGeomExtentsGeneric(seg, ZaGeInterval(5, 6)), ZaError);
}

// Catches a plane that misses the box reported as a box, and wrong face boxes.
TEST(ZaGeBoundingUtils, EstimateUvBox) {
  const ZaGeExtents3d box({0, 0, 0}, {1, 2, 3});
  // The odd starting value [7, 8] shows below that a miss leaves the output untouched.
  ZaGeUvBox uv(ZaGeInterval(7, 8), ZaGeInterval(7, 8));
  EXPECT_FALSE(BU::estimateUvBox(ZaGePlane(ZaGePoint3d(0, 0, 5), ZaGeVector3d(0, 0, 1)), box, uv, ZaGeContext::gTol));
  EXPECT_EQ(uv.u.lowerBound(), 7.0);
  // The plane z = 3 merely touches the top face, which still counts as a hit and yields the whole
  // face.
  ASSERT_TRUE(BU::estimateUvBox(ZaGePlane(ZaGePoint3d(0, 0, 3), ZaGeVector3d(0, 0, 1)), box, uv, ZaGeContext::gTol));
  EXPECT_NEAR(uv.u.lowerBound(), 0, 1e-12);
  EXPECT_NEAR(uv.u.upperBound(), 1, 1e-12);
  EXPECT_NEAR(uv.v.lowerBound(), 0, 1e-12);
  EXPECT_NEAR(uv.v.upperBound(), 2, 1e-12);
  // The plane x + z = 1 through the box: u along the plane's x axis.
  const ZaGePlane tilted(ZaGePoint3d(0, 0, 1), ZaGeVector3d(1, 0, 0) - ZaGeVector3d(0, 0, 1), ZaGeVector3d(0, 1, 0));
  // Points on the plane are (u, v, 1 - u), so the box limits u to [0, 1]. The parameter counts
  // multiples of the axis (1, 0, -1), not length, which would be sqrt(2).
  ASSERT_TRUE(BU::estimateUvBox(tilted, box, uv, ZaGeContext::gTol));
  EXPECT_NEAR(uv.u.lowerBound(), 0, 1e-12);
  EXPECT_NEAR(uv.u.upperBound(), 1, 1e-12);
  EXPECT_NEAR(uv.v.upperBound(), 2, 1e-12);
}

// Catches chord sums that take the wrong steps or count when n < 1, and
// iso lengths that mix up u and v (a plane with axes of length 2 and 3).
TEST(ZaGeBoundingUtils, ApproximateLengths) {
  const SampleCurveImpl circle(true);
  // Two steps give two chords of a 45 degree arc, each 2 sin(pi/8) = sqrt(2 - sqrt(2)), together
  // about 1.5307. The reversed range must give the same positive sum.
  EXPECT_NEAR(BU::lengthApproxCurve(circle, ZaGeRange(0, M_PI / 2), 2), 2 * std::sqrt(2 - std::sqrt(2.0)), 1e-12);
  EXPECT_NEAR(BU::lengthApproxCurve(circle, ZaGeRange(M_PI / 2, 0), 2), 1.5307337294603591, 1e-12);
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 0));
  for (const int n : {1, 3, 7}) EXPECT_NEAR(BU::lengthApproxCurve(seg, ZaGeRange(0, 1), n), std::sqrt(5.0), 1e-12);
  const ZaGePlane plane(ZaGePoint3d(1, 1, 1), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 3, 0));
  const ZaGeLineSeg2d uv(ZaGePoint2d(0, 0), ZaGeVector2d(3, 4));
  EXPECT_NEAR(BU::lengthApproxCurve(uv, ZaGeRange(0, 1), 1), 5, 1e-12);
  // The step (3, 4) in parameters is (6, 12) in space with these axes, so the length is sqrt(180).
  EXPECT_NEAR(BU::lengthApproxCurveOnSurf(uv, plane, ZaGeRange(0, 1), 4), std::hypot(6, 12), 1e-12);
  EXPECT_NEAR(BU::distanceApproxOnSurf({0, 0}, {3, 4}, plane, 3), std::hypot(6, 12), 1e-12);
  double du = -1, dv = -1;
  BU::distancesApproxOnSurfIso({0, 0}, {3, 4}, plane, 5, du, dv);
  EXPECT_NEAR(du, 6, 1e-12);
  EXPECT_NEAR(dv, 12, 1e-12);
  for (const int n : {0, -2}) {
    EXPECT_EQ(BU::lengthApproxCurve(circle, ZaGeRange(0, 1), n), 0.0);
    EXPECT_EQ(BU::lengthApproxCurveOnSurf(uv, plane, ZaGeRange(0, 1), n), 0.0);
    EXPECT_EQ(BU::distanceApproxOnSurf({0, 0}, {3, 4}, plane, n), 0.0);
    // du and dv still hold 6 and 12 on the first pass, so this shows that zeros are really
    // written.
    BU::distancesApproxOnSurfIso({0, 0}, {3, 4}, plane, n, du, dv);
    EXPECT_EQ(du, 0.0);
    EXPECT_EQ(dv, 0.0);
  }
}

// Catches squared and plain forms swapped, and gaps reported inside boxes.
TEST(ZaGeBoundingUtils, ParameterSpaceGaps) {
  const ZaGeRange unit(0, 1);
  EXPECT_EQ(BU::distanceToInterval(ZaGeRange(0, 2), 5), 3.0);
  EXPECT_EQ(BU::distanceToInterval(ZaGeRange(0, 2), 1), 0.0);
  EXPECT_EQ(BU::distanceToInterval(ZaGeRange(0, 2), -0.5), 0.5);
  EXPECT_EQ(BU::distanceToUvBoxLinf(unit, unit, {3, 5}), 4.0);
  EXPECT_NEAR(BU::distanceToUvBox(unit, unit, {3, 5}), std::sqrt(20.0), 1e-15);  // gaps 2 and 4
  EXPECT_EQ(BU::distanceToUvBox(unit, unit, {0.5, 1}), 0.0);
  // The gaps are 3 in u and 4 in v: 5 as a Euclidean distance, 4 as the larger of the two.
  EXPECT_EQ(BU::distanceBetweenUvBoxes(unit, unit, ZaGeRange(4, 5), ZaGeRange(5, 6)), 5.0);
  EXPECT_EQ(BU::distanceBetweenUvBoxesLinf(unit, unit, ZaGeRange(4, 5), ZaGeRange(5, 6)), 4.0);
  EXPECT_EQ(BU::distanceBetweenUvBoxesLinf(unit, unit, ZaGeRange(0.5, 5), ZaGeRange(0, 6)), 0.0);
  const ZaGeExtents2d box({-1, -1}, {1, 1});
  EXPECT_EQ(BU::minDistanceBetween({0.3, -0.9}, box), 0.0);
  EXPECT_EQ(BU::minDistanceBetween2({4, 5}, box), 25.0);
  EXPECT_EQ(BU::minDistanceBetween({4, 0}, box), 3.0);
  EXPECT_NEAR(BU::maxDistanceBetween({0, 0}, box), std::sqrt(2.0), 1e-15);
  // The farthest corners from (2, 0) are (-1, 1) and (-1, -1), and 9 + 1 = 10.
  EXPECT_EQ(BU::maxDistanceBetween2({2, 0}, box), 10.0);
}

// Catches the wrong corner pair per overlap case and gaps walked off the
// curve's ends.
TEST(ZaGeBoundingUtils, GapsAlongGeometry) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 2, 0));  // speed sqrt(5)
  EXPECT_EQ(BU::distanceToIntervalOnCurve(ZaGeRange(0, 0.5), 0.25, seg), 0.0);
  EXPECT_NEAR(BU::distanceToIntervalOnCurve(ZaGeRange(0, 0.5), 0.75, seg), 0.25 * std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(BU::distanceToIntervalOnCurve(ZaGeRange(0.5, 0.6), 0.1, seg), 0.4 * std::sqrt(5.0), 1e-12);
  EXPECT_EQ(BU::distanceBetweenIntervalsOnCurve(ZaGeRange(0, 0.5), ZaGeRange(0.5, 1), seg), 0.0);
  // The second range lies before the first, so the gap runs from 0.2 to 0.7.
  EXPECT_NEAR(BU::distanceBetweenIntervalsOnCurve(ZaGeRange(0.7, 1), ZaGeRange(0, 0.2), seg),
              0.5 * std::sqrt(5.0), 1e-12);
  const ZaGePlane plane(ZaGePoint3d(0, 0, 0), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 3, 0));
  const ZaGeRange unit(0, 1);
  EXPECT_EQ(BU::distanceToUvBoxOnSurface(unit, unit, {1, 0}, plane), 0.0);
  // The nearest corner is (1, 1); the parameter gaps 1 and 2 become 2 and 6 through the axis
  // lengths.
  EXPECT_NEAR(BU::distanceToUvBoxOnSurface(unit, unit, {2, 3}, plane), std::hypot(2, 6), 1e-12);
  EXPECT_NEAR(BU::distanceToUvBoxOnSurface(unit, unit, {0.5, -1}, plane), 3, 1e-12);
  struct Case {
    ZaGeRange u2, v2;
    double gap;
  };
  // In turn: overlap in both directions, a gap in both, a gap in v alone, and a gap in u alone
  // with the second box on the lower side.
  const Case cases[] = {{ZaGeRange(0.5, 2), ZaGeRange(-1, 0.5), 0.0},
                        {ZaGeRange(2, 3), ZaGeRange(3, 4), std::hypot(2, 6)},
                        {ZaGeRange(0.5, 2), ZaGeRange(2, 3), 3.0},
                        {ZaGeRange(-3, -1), ZaGeRange(0.2, 0.4), 2.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(BU::distanceBetweenUvBoxesOnSurface(unit, unit, c.u2, c.v2, plane), c.gap, 1e-12);
}

}  // namespace zatest_ZaGeBoundingUtilsTest
