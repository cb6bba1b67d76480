/*
 * Checks the points and parameters that polylines and segment chains produce when they are sampled
 * for drawing. Small builders turn vertex and bulge lists into curves, sample() runs
 * getSamplePoints over a parameter range, and expectSamples() compares the result with
 * hand-computed values. Parameters are lengths along the curve, so the expected numbers follow
 * from side lengths and arc angles. Polylines and chains differ at the limits: a polyline extends
 * its end segments and throws on a reversed range, while an open chain returns no points for a
 * range that leaves it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/polylines/ZaGePolyline2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "geometry/polylines/ZaGeSegmentChain2dImpl.h"

namespace zatest_ZaGePolyline2dDrawerTest {

const double kPi = std::acos(-1.0);

ZaGePoint2dArray pointsOf(std::initializer_list<ZaGePoint2d> pts) {
  ZaGePoint2dArray a;
  for (const auto& p : pts) a.append(p);
  return a;
}

// Bulges are appended separately from the vertices, so a list shorter than the number of sides,
// even an empty one, is legal here; the sides without a bulge are expected to be straight.
ZaGeSegmentChain2d drawerChain(std::initializer_list<ZaGePoint2d> pts, std::initializer_list<double> bulges,
                               bool closed) {
  ZaGeSegmentChain2d c(pointsOf(pts));
  for (double b : bulges) c.bulges().append(b);
  c.setClosed(closed);
  return c;
}

struct Sampled {
  ZaGePoint2dArray points;
  ZaGeDoubleArray params;
};

Sampled sample(const ZaGeCurve2d& c, double from, double to, double eps) {
  Sampled s;
  c.getSamplePoints(from, to, eps, s.points, s.params);
  return s;
}

void expectSamples(const Sampled& s, const std::vector<ZaGePoint2d>& pts, const std::vector<double>& params) {
  // A fatal assertion returns from this helper only, not from the calling test. The length checks
  // must come first, because the loop indexes both arrays by the expected count.
  ASSERT_EQ(s.points.length(), pts.size());
  ASSERT_EQ(s.params.length(), params.size());
  for (unsigned i = 0; i < pts.size(); ++i) {
    SCOPED_TRACE(i);
    expectNear(s.points[i], pts[i]);
    EXPECT_NEAR(s.params[i], params[i], 1e-12);
  }
}

// Catches missing or duplicated vertices and range ends on polylines.
TEST(Polyline2dDrawer, PolylineRanges) {
  // The sides are 3 and 4 long, so the knots are 0, 3 and 7.
  const ZaGePolyline2d pl(pointsOf({{0, 0}, {3, 0}, {3, 4}}));
  // Straight sides have no deviation from their chord, so the tolerance must not change the
  // result, not even at zero.
  for (double eps : {0.0, 0.01, 10.0}) {
    SCOPED_TRACE(eps);
    expectSamples(sample(pl, 0, 7, eps), {{0, 0}, {3, 0}, {3, 4}}, {0, 3, 7});
  }
  // Parameter 5 lies 5 - 3 = 2 along the second side, which gives (3, 2). The vertex at knot 3 is
  // kept between the two cut ends.
  expectSamples(sample(pl, 1, 5, 0.1), {{1, 0}, {3, 0}, {3, 2}}, {1, 3, 5});
  // A range of zero length gives one point, not the same point twice.
  expectSamples(sample(pl, 5, 5, 0.1), {{3, 2}}, {5});
  // Outside the knots the end segments are extended.
  expectSamples(sample(pl, -2, -1, 0.1), {{-2, 0}, {-1, 0}}, {-2, -1});
  // A range that starts before the first knot still includes the vertex at 0, after the
  // extrapolated start (-1, 0).
  expectSamples(sample(pl, -1, 5, 0.1), {{-1, 0}, {0, 0}, {3, 0}, {3, 2}}, {-1, 0, 3, 5});
  ZaGePoint2dArray pts;
  EXPECT_THROW(pl.getSamplePoints(5, 1, 0.1, pts, nullptr), ZaError);
  EXPECT_THROW(pl.getSamplePoints(std::nan(""), 1, 0.1, pts, nullptr), ZaError);
}

TEST(Polyline2dDrawer, ClosedPolylineEndsOnItsFirstPoint) {
  // The last vertex misses the first by 1e-13 in x. The exact comparisons below hold only if the
  // final sample takes over the first point's coordinates instead of its own nearly equal ones.
  const ZaGePolyline2d pl(pointsOf({{0.1, 0.3}, {3, 0}, {3, 4}, {0.1 + 1e-13, 0.3}}));
  ZaGeInterval r;
  pl.getInterval(r);
  Sampled s = sample(pl, r.lowerBound(), r.upperBound(), 0.1);
  ASSERT_EQ(s.points.length(), 4u);
  EXPECT_EQ(s.points.last().x, s.points.first().x);
  EXPECT_EQ(s.points.last().y, s.points.first().y);
}

// Point counts of the half circle (0,0)-(2,0), bulge 1, by deviation.
TEST(Polyline2dDrawer, ArcStepsByDeviation) {
  const ZaGeSegmentChain2d half = drawerChain({{0, 0}, {2, 0}}, {1}, false);
  // On radius 1 a chord spanning angle a deviates by 1 - cos(a / 2). For 0.01 that allows about
  // 0.283 rad, so the half turn needs 12 steps and 13 points. The 0.5 row would need just 2 steps
  // but gets 5, which shows a lower limit; 1e-7 would need about 3500 but gets 500, which shows an
  // upper one.
  const struct {
    double eps;
    unsigned count;
  } rows[] = {{0.01, 13}, {0.0, 18}, {5.0, 6}, {0.5, 6}, {1e-7, 501}, {-1.0, 6}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.eps);
    ZaGePoint2dArray pts;
    half.getSamplePoints(0, kPi, row.eps, pts, nullptr);
    ASSERT_EQ(pts.length(), row.count);
    expectNear(pts.first(), ZaGePoint2d(0, 0), 1e-12);
    expectNear(pts.last(), ZaGePoint2d(2, 0), 1e-12);
    // The samples must lie on the arc itself, with centre (1, 0) and radius 1, not on its chords.
    for (const ZaGePoint2d& p : pts) EXPECT_NEAR(p.distanceTo(ZaGePoint2d(1, 0)), 1.0, 1e-12);
  }
  Sampled s = sample(half, 0, kPi, 0.01);
  ASSERT_EQ(s.params.length(), 13u);
  // Index 6 of 12 equal steps is the middle of the arc. A positive bulge runs counter-clockwise,
  // so from (0, 0) to (2, 0) the arc passes below the chord, through (1, -1).
  expectNear(s.points[6], ZaGePoint2d(1, -1), 1e-12);
  EXPECT_NEAR(s.params[6], kPi / 2, 1e-12);
  ZaGePoint2dArray optimal;
  half.chainImpl().appendSamplePointsOptimal(8, optimal);
  EXPECT_EQ(optimal.length(), 4u);
}

// No arc gets more than 1500 steps, whatever the count per turn asks.
TEST(Polyline2dDrawer, ArcStepCap) {
  const ZaGeSegmentChain2d half = drawerChain({{0, 0}, {2e6, 0}}, {1}, false);
  ZaGePoint2dArray pts;
  // The largest int makes the cap decide the count; 1500 steps have 1501 end points.
  half.chainImpl().appendSamplePointsOptimal(std::numeric_limits<int>::max(), pts);
  EXPECT_EQ(pts.length(), 1501u);
}

TEST(Polyline2dDrawer, ChainRangesAndClosing) {
  const ZaGeSegmentChain2d line = drawerChain({{0, 0}, {1, 0}, {2, 0}}, {}, false);
  expectSamples(sample(line, 0.5, 1.5, 0.1), {{0.5, 0}, {1, 0}, {1.5, 0}}, {0.5, 1, 1.5});
  // A range that ends exactly on a vertex lists this vertex once, not as both a vertex and a range
  // end.
  expectSamples(sample(line, 0.5, 1.0, 0.1), {{0.5, 0}, {1, 0}}, {0.5, 1});
  // Reversed or outside ranges add nothing; NaN ends too.
  for (const auto& range : std::vector<std::pair<double, double>>{{1.5, 0.5}, {-1, 1}, {1, 3}, {std::nan(""), 1}}) {
    SCOPED_TRACE(range.first);
    // The chain covers 0 to 2. The ranges -1 to 1 and 1 to 3 overlap it in part, yet they are
    // dropped whole instead of being clipped.
    EXPECT_EQ(sample(line, range.first, range.second, 0.1).points.length(), 0u);
  }
  // Closed square whose last vertex is not its first: the closing side is sampled.
  const ZaGeSegmentChain2d square = drawerChain({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true);
  Sampled s = sample(square, 0, 8, 0.1);
  expectSamples(s, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {0, 2, 4, 6, 8});
  // Closed circle of two half arcs whose last vertex repeats the first.
  const ZaGeSegmentChain2d circle = drawerChain({{0, 0}, {2, 0}, {0, 0}}, {1, 1}, true);
  ZaGePoint2dArray pts;
  // Each half arc takes 12 steps at 0.01, so the circle has 24 steps and 25 points. The vertex
  // shared by the arcs is counted once, and the closing side of zero length adds nothing.
  circle.getSamplePoints(0, 2 * kPi, 0.01, pts, nullptr);
  EXPECT_EQ(pts.length(), 25u);
  EXPECT_EQ(pts.last().x, pts.first().x);
  EXPECT_EQ(pts.last().y, pts.first().y);
}

// Arc pieces inside a range: both ends on the circle, parameters arc lengths.
TEST(Polyline2dDrawer, ChainArcPiece) {
  // The pieces are 1, pi and 1 long. The sampled range starts halfway along the first line and
  // ends at the middle of the arc, a length of pi / 2 past its start.
  const ZaGeSegmentChain2d chain = drawerChain({{-1, 0}, {0, 0}, {2, 0}, {3, 0}}, {0, 1, 0}, false);
  Sampled s = sample(chain, 0.5, 1 + kPi / 2, 0.01);
  ASSERT_GE(s.points.length(), 3u);
  expectNear(s.points.first(), ZaGePoint2d(-0.5, 0));
  expectNear(s.points[1], ZaGePoint2d(0, 0));
  expectNear(s.points.last(), ZaGePoint2d(1, -1), 1e-12);
  EXPECT_NEAR(s.params.last(), 1 + kPi / 2, 1e-12);
  // Point 0 is on the straight lead-in, so the circle check starts at the joint (0, 0), which
  // belongs to both pieces.
  for (unsigned i = 1; i < s.points.length(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(s.points[i].distanceTo(ZaGePoint2d(1, 0)), 1.0, 1e-12);
    EXPECT_NEAR(s.points[i].distanceTo(chain.evalPoint(s.params[i])), 0.0, 1e-9);
  }
}

// Degenerate and non-finite chains terminate.
TEST(Polyline2dDrawer, DegenerateChains) {
  const double inf = std::numeric_limits<double>::infinity();
  // Coincident vertices with a bulge make an arc of zero chord and length, so a range of 0 to 0 is
  // the one that fits.
  const ZaGeSegmentChain2d dot = drawerChain({{1, 1}, {1, 1}}, {1}, false);
  EXPECT_LE(sample(dot, 0, 0, 0.1).points.length(), 2u);
  const ZaGeSegmentChain2d wild = drawerChain({{0, 0}, {2, 0}, {4, 0}}, {inf, std::nan("")}, false);
  ZaGePoint2dArray pts;
  wild.getSamplePoints(0, 0, 0.1, pts, nullptr);
  // The count is just an upper bound: what matters is that an infinite or NaN bulge does not lead
  // to an endless or huge step count.
  EXPECT_LE(pts.length(), 1502u);
}

}  // namespace zatest_ZaGePolyline2dDrawerTest
