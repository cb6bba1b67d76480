// The 3D composite curve: mapping, reversal of trimmed chains, equality,
// sampling across joints, gaps and the seam, extents, splitting, planarity,
// projection and conversion to 2D.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/polylines/ZaGeCompositeCurve2d.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_compositecurve3d {

using List3d = ZaArray<ZaSharedPtr<ZaGeCurve3d>>;

// Runs 3D chains with hand-computed lengths through mapping, trimming, sampling and conversion,
// and compares points and parameters with closed-form values. The chains come from seg3, chain and
// arch, and the global parameter is the arc length summed over the pieces in list order. Several
// tests trim a chain with setInterval first and then check that later calls respect the trimmed
// stretch. Curves returned as raw pointers by splitting, projection and conversion belong to the
// caller, so the tests put them into unique_ptr before an assertion can leave the function.
ZaSharedPtr<ZaGeCurve3d> seg3(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(a, b));
}

// N points give N - 1 segments, and fewer than two points give an empty list. Repeating the first
// point at the end closes the chain.
List3d chain(std::initializer_list<ZaGePoint3d> pts) {
  List3d list;
  const ZaGePoint3d* prev = nullptr;
  for (const ZaGePoint3d& p : pts) {
    if (prev) list.append(seg3(*prev, p));
    // Points into the initializer list, which outlives the loop. The loop variable must remain a
    // reference, because the address of a copy would dangle in the next round.
    prev = &p;
  }
  return list;
}

// A quadratic arch in the plane z = 0 from (2, 0, 0) to (4, 0, 0).
ZaSharedPtr<ZaGeCurve3d> arch() {
  ZaGeKnotVector knots;
  for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
  // The curve starts and ends at the outer control points, while the middle one just pulls it: at
  // knot value 0.5 it passes (3, 1, 0), not (3, 2, 0).
  ZaGePoint3dArray pts;
  pts.append(ZaGePoint3d(2, 0, 0));
  pts.append(ZaGePoint3d(3, 2, 0));
  pts.append(ZaGePoint3d(4, 0, 0));
  return ZaSharedPtr<ZaGeCurve3d>(new ZaGeNurbCurve3d(2, knots, pts));
}

ZaGeInterval range3(const ZaGeCurve3d& c) {
  ZaGeInterval r;
  c.getInterval(r);
  return r;
}

}  // namespace zatest_compositecurve3d
namespace zatest_compositecurve3d {

TEST(ZaGeCompositeCurve3d, MapsBetweenGlobalAndLocalParameters) {
  // Lengths 2 and 3: keys 2 and 5.
  const ZaGeCompositeCurve3d c(chain({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}));
  EXPECT_NEAR(range3(c).upperBound(), 5.0, 1e-12);
  int index = -2;
  EXPECT_NEAR(c.globalToLocalParam(2.0, index), 1.0, 1e-12);
  EXPECT_EQ(index, 0);
  // Global 2.5 is 0.5 into piece 1, whose length is 3, so local is 0.5 / 3. The next lines map it
  // back with 2 + 3 * local.
  const double local = c.globalToLocalParam(2.5, index);
  EXPECT_EQ(index, 1);
  EXPECT_NEAR(local, 0.5 / 3.0, 1e-12);
  EXPECT_NEAR(c.localToGlobalParam(local, 1), 2.5, 1e-12);
  // The chain has pieces 0 and 1, so index 2 is out of range and throws.
  EXPECT_THROW(c.localToGlobalParam(0.0, 2), ZaError);

  // Closed, length 10: -2 and 12 map like 8 and 2.
  const ZaGeCompositeCurve3d loop(chain({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
  const double rows[][2] = {{-2, 8}, {12, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row[0]);
    // The two indices start with different values, so a mapping that sets neither of them fails
    // the comparison below.
    int i1 = -2;
    int i2 = -3;
    EXPECT_NEAR(loop.globalToLocalParam(row[0], i1), loop.globalToLocalParam(row[1], i2), 1e-12);
    EXPECT_EQ(i1, i2);
  }
}

// An interval [lo, hi] on a chain of length 5 becomes [5 - hi, 5 - lo]. [1, 4] is symmetric and
// stays the same, so the row [1, 5], which turns into [0, 4], is the one that notices a missing
// mirror step.
TEST(ZaGeCompositeCurve3d, ReversalMirrorsATrimmedInterval) {
  struct Row {
    double lo, hi, wantLo, wantHi;
  };
  for (const Row& row : {Row{1, 4, 1, 4}, Row{1, 5, 0, 4}}) {
    SCOPED_TRACE(row.hi);
    ZaGeCompositeCurve3d c(chain({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}));
    ASSERT_TRUE(c.setInterval(ZaGeInterval(row.lo, row.hi)));
    c.reverseParam();
    EXPECT_NEAR(range3(c).lowerBound(), row.wantLo, 1e-12);
    EXPECT_NEAR(range3(c).upperBound(), row.wantHi, 1e-12);
    // The pieces themselves are turned and reordered, not just the interval: the first piece now
    // starts at the old end of the chain.
    ZaGePoint3d start;
    c.getCurveList()[0]->hasStartPoint(start);
    expectNear(start, ZaGePoint3d(2, 3, 0));
  }
}

TEST(ZaGeCompositeCurve3d, EqualOnlyForTheSamePiecesInTheSameOrder) {
  const List3d ab = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // Holds the same curve objects as ab, so nothing but the order differs. The equal case compares
  // separately built chains, which shows that geometry decides and not object identity.
  List3d ba;
  ba.append(ab[1]);
  ba.append(ab[0]);
  EXPECT_TRUE(ZaGeCompositeCurve3d(ab).isEqualTo(ZaGeCompositeCurve3d(chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}))));
  EXPECT_FALSE(ZaGeCompositeCurve3d(ab).isEqualTo(ZaGeCompositeCurve3d(ba)));
}

TEST(ZaGeCompositeCurve3d, SamplingKeepsJointsOnceGapsTwiceAndCrossesTheSeam) {
  struct Row {
    const char* name;
    List3d list;
    double from, to;
    std::vector<ZaGePoint3d> points;
    std::vector<double> params;
  };
  List3d gap;
  gap.append(seg3({0, 0, 0}, {1, 0, 0}));
  gap.append(seg3({2, 0, 0}, {3, 0, 0}));
  // A gap adds no length, so its two sides share parameter 1 and both points are returned. An open
  // chain sampled backwards gives nothing. The seam row goes out and back over a closed chain of
  // length 2: the seam itself is reported as 2, and 2.5 comes back as 0.5, so parameters can drop
  // once the seam is crossed.
  const Row rows[] = {
      {"joint", chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), 0, 2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2}},
      {"gap", gap, 0, 2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1, 1, 2}},
      {"backwards", chain({{0, 0, 0}, {2, 0, 0}}), 1.5, 0.5, {}, {}},
      {"seam", chain({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}), 1.5, 2.5, {{0.5, 0, 0}, {0, 0, 0}, {0.5, 0, 0}}, {1.5, 2, 0.5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ZaGeCompositeCurve3d c(row.list);
    ZaGePoint3dArray pts;
    ZaGeDoubleArray params;
    c.getSamplePoints(row.from, row.to, 0.01, pts, params);
    ASSERT_EQ(pts.length(), row.points.size());
    ASSERT_EQ(params.length(), row.params.size());
    for (unsigned i = 0; i < pts.length(); ++i) {
      expectNear(pts[i], row.points[i]);
      EXPECT_NEAR(params[i], row.params[i], 1e-12);
    }
  }
}

TEST(ZaGeCompositeCurve3d, PointQueriesStayInTheTrimmedStretch) {
  ZaGeCompositeCurve3d c(chain({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  double t = -1;
  EXPECT_TRUE(c.isOn(ZaGePoint3d(1, 0, 0), t));
  EXPECT_NEAR(t, 1.0, 1e-9);
  // Equally far from both pieces: the earlier one answers.
  EXPECT_NEAR(ZaGeCompositeCurve3d(chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})).paramOf(ZaGePoint3d(2, -1, 0)), 1.0,
              1e-9);
  // After trimming, the nearest points are clamped to the new ends: a point far to the left gets
  // 0.5, although the untrimmed chain would answer 0.
  c.setInterval(ZaGeInterval(0.5, 1.5));
  expectNear(c.closestPointTo(ZaGePoint3d(-3, 1, 0), t), ZaGePoint3d(0.5, 0, 0), 1e-9);
  EXPECT_NEAR(t, 0.5, 1e-9);
  expectNear(c.closestPointTo(ZaGePoint3d(5, 1, 0), t), ZaGePoint3d(1.5, 0, 0), 1e-9);
  EXPECT_NEAR(t, 1.5, 1e-9);
}

TEST(ZaGeCompositeCurve3d, ExtentsUniteThePiecesOverTheRange) {
  const ZaGeCompositeCurve3d c(chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 2}}));
  // A default interval has no bounds and stands for the whole chain.
  const ZaGeExtents3d whole = c.getGeomExtents(ZaGeInterval());
  expectNear(whole.minPoint(), ZaGePoint3d(0, 0, 0), 1e-9);
  expectNear(whole.maxPoint(), ZaGePoint3d(1, 1, 2), 1e-9);
  const ZaGeExtents3d part = c.getGeomExtents(ZaGeInterval(0.25, 0.75));
  expectNear(part.minPoint(), ZaGePoint3d(0.25, 0, 0), 1e-9);
  expectNear(part.maxPoint(), ZaGePoint3d(0.75, 0, 0), 1e-9);
  // The range ends exactly on the joint, so the second piece adds no more than the point (1, 0,
  // 0).
  const ZaGeBoundBlock3d box = c.orthoBoundBlock(ZaGeInterval(0.0, 1.0));
  expectNear(box.maxPoint(), ZaGePoint3d(1, 0, 0), 1e-6);
}

TEST(ZaGeCompositeCurve3d, SplitAtAParameterOrNotAtAll) {
  const ZaGeCompositeCurve3d c(chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  ZaGeCurve3d* a = nullptr;
  ZaGeCurve3d* b = nullptr;
  c.getSplitCurves(0.5, a, b);
  // The holders take over at once, because a failed ASSERT returns from the test. They also keep
  // the parts alive when a and b are overwritten by the second split, which lies beyond the end at
  // 2 and gives null for both.
  std::unique_ptr<ZaGeCurve3d> ha(a), hb(b);
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(range3(*a).upperBound(), 0.5, 1e-12);
  EXPECT_NEAR(range3(*b).lowerBound(), 0.5, 1e-12);
  EXPECT_NEAR(range3(*b).upperBound(), 2.0, 1e-12);
  c.getSplitCurves(3.0, a, b);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

TEST(ZaGeCompositeCurve3d, PlanarityOfLinesAndCurves) {
  ZaGePlane plane;
  // Collinear pieces lie in infinitely many planes, so the test asks just that the returned plane
  // contains the line and does not fix its normal.
  const ZaGeCompositeCurve3d straight(chain({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
  EXPECT_TRUE(straight.isPlanar(plane));
  EXPECT_TRUE(plane.isOn(ZaGePoint3d(2, 0, 0)));
  ZaGeLine3d line;
  EXPECT_TRUE(straight.isLinear(line));

  // A segment along z and an arch in z = 0 share no plane. The pieces do not touch either: the
  // chain may have a gap.
  List3d bent = chain({{0, 0, 0}, {0, 0, 1}});
  bent.append(arch());
  EXPECT_FALSE(ZaGeCompositeCurve3d(bent).isPlanar(plane));

  List3d flat = chain({{2, 0, 0}, {2, -1, 0}});
  flat.append(arch());
  EXPECT_TRUE(ZaGeCompositeCurve3d(flat).isPlanar(plane));
  // The normal may point up or down, so its absolute value is compared.
  EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, 1e-12);
}

TEST(ZaGeCompositeCurve3d, ProjectionDropsPiecesThatBecomePoints) {
  const ZaGePlane xy(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis);
  const ZaGeCompositeCurve3d c(chain({{0, 0, 1}, {0, 0, 3}, {2, 0, 3}}));
  std::unique_ptr<ZaGeEntity3d> image(c.project(xy, ZaGeVector3d::kZAxis));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->type(), ZaGe::kCompositeCrv3d);
  const auto& comp = static_cast<const ZaGeCompositeCurve3d&>(*image);
  EXPECT_EQ(comp.getCurveList().length(), 1u);
  // The vertical piece shrinks to a point and is dropped, so lengths count from the remaining
  // segment. Global 2, the joint on the source, is the far end (2, 0, 0) on the image.
  expectNear(comp.evalPoint(2.0), ZaGePoint3d(2, 0, 0), 1e-9);

  // When no piece with length is left, the result is a point entity instead of an empty chain.
  const ZaGeCompositeCurve3d vertical(chain({{1, 1, 1}, {1, 1, 3}}));
  image.reset(vertical.project(xy, ZaGeVector3d::kZAxis));
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->isKindOf(ZaGe::kPointEnt3d));
}

TEST(ZaGeCompositeCurve3d, ConvertsToA2dCompositeWithItsInterval) {
  ZaGeCompositeCurve3d c(chain({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}));
  c.setInterval(ZaGeInterval(0.5, 3.0));
  std::unique_ptr<ZaGeEntity2d> flat(c.convertTo2d());
  ASSERT_TRUE(flat);
  ASSERT_EQ(flat->type(), ZaGe::kCompositeCrv2d);
  const auto& c2 = static_cast<const ZaGeCompositeCurve2d&>(*flat);
  // Both pieces are converted whole, and the trim is carried over as an interval. Parameters keep
  // their meaning: 2.0 is still 1 into the second piece, at (1, 1).
  EXPECT_EQ(c2.getCurveList().length(), 2u);
  ZaGeInterval r;
  c2.getInterval(r);
  EXPECT_NEAR(r.lowerBound(), 0.5, 1e-12);
  expectNear(c2.evalPoint(2.0), ZaGePoint2d(1, 1), 1e-12);
}

// Arcs answer whether they lie on a line, so a chain holding one can be
// tested for planarity; only an ellipse flattened onto an axis is straight.
TEST(ZaGeCompositeCurve3d, PlanarityWithArcs) {
  List3d withArc = chain({{-1, 0, 0}, {1, 0, 0}});
  // The half circle of radius 1 runs from (1, 0, 0), where the segment ends, back to (-1, 0, 0).
  withArc.append(ZaSharedPtr<ZaGeCurve3d>(
      new ZaGeCircArc3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 1.0, 0.0, M_PI)));
  ZaGePlane plane;
  EXPECT_TRUE(ZaGeCompositeCurve3d(withArc).isPlanar(plane));
  EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, 1e-12);

  ZaGeLine3d line;
  EXPECT_FALSE(ZaGeCircArc3d(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 1.0).isLinear(line));
  // With a minor radius of 0 the ellipse covers x from -1 to 3 on the line y = 1. The point (5, 1,
  // 0) lies beyond it, so the check shows that the returned line is unbounded.
  const ZaGeEllipArc3d flat(ZaGePoint3d(1, 1, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 2.0, 0.0);
  ASSERT_TRUE(flat.isLinear(line));
  EXPECT_TRUE(line.isOn(ZaGePoint3d(5, 1, 0)));
}

}  // namespace zatest_compositecurve3d
