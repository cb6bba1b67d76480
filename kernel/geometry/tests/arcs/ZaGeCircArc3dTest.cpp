#include "geometry/arcs/ZaGeCircArc3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeCircArc3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaGeCircArc3dTest {

constexpr double kPi = 3.141592653589793;

unsigned sampleCount(const ZaGeCurve3d& c, double from, double to, double dev) {
  ZaGePoint3dArray pts;
  c.appendSamplePoints(from, to, dev, pts);
  return pts.length();
}

// Catches a wrong derivative cycle or a centre added to the derivatives.
TEST(ZaGeCircArc3d, EvaluatesPointAndDerivatives) {
  const ZaGeCircArc3d arc({1, 2, 3}, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2, 0, kPi);
  ZaGeVector3dArray d;
  const double t = 0.7;
  const ZaGePoint3d p = arc.evalPoint(t, 3, d);
  expectNear(p, ZaGePoint3d(1 + 2 * std::cos(t), 2 + 2 * std::sin(t), 3));
  ASSERT_EQ(d.length(), 3u);
  expectNear(d[0], ZaGeVector3d(-2 * std::sin(t), 2 * std::cos(t), 0));
  expectNear(d[1], ZaGeVector3d(-2 * std::cos(t), -2 * std::sin(t), 0));
  expectNear(d[2], ZaGeVector3d(2 * std::sin(t), -2 * std::cos(t), 0));
  ZaGeVector3d v[6];
  arc.circImpl()->evaluate(t, 5, v);
  // Derivative 4 repeats the point without its centre.
  expectNear(v[4], ZaGeVector3d(2 * std::cos(t), 2 * std::sin(t), 0));
  expectNear(v[5], d[0]);
}

// Catches a wrong step table or ceiling, and counts that depend on where the
// circle lies; counts follow the step-angle table.
TEST(ZaGeCircArc3d, SampleCountsFollowStepTable) {
  const struct {
    double radius, sweep, deviation;
    unsigned points;
  } cases[] = {
      {1, kPi / 2, 0.1, 3}, {1, kPi / 2, 0.01, 7}, {1, kPi / 2, 0.001, 19},
      {10, 2 * kPi, 0.1, 24}, {10, 2 * kPi, 0, 33}, {10, 2 * kPi, 1e-6, 1001},
      {0, 2 * kPi, 0.1, 1},
  };
  for (const auto& c : cases) {
    for (const ZaGePoint3d& center : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1e6, -2e6, 5e5)}) {
      const ZaGeCircArc3d arc(center, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, c.radius, 0, c.sweep);
      EXPECT_EQ(sampleCount(arc, 0, c.sweep, c.deviation), c.points) << c.radius << " " << c.deviation;
    }
  }
  const ZaGeCircArc3d full(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 10);
  ZaGePoint3dArray pts;
  ZaGeDoubleArray params;
  full.circImpl()->appendSamplePoints(0, 2 * kPi, 0.1, pts, &params);
  ASSERT_EQ(params.length(), pts.length());
  expectNear(pts.first(), pts.last(), 1e-9);
  EXPECT_NEAR(params.last(), 2 * kPi, 1e-12);
}

// Catches unbounded allocation for an absurd sweep and sampling of
// non-finite input.
TEST(ZaGeCircArc3d, AbsurdSweepIsCappedAndNanRejected) {
  ZaGeCircArc3d arc;
  arc.setAngles(0, 1e12);
  EXPECT_EQ(sampleCount(arc, 0, 1e12, 1e-9), 1501u);
  EXPECT_EQ(sampleCount(arc, 0, 1e300, 1e-9), 1501u);
  RecordingHook hook;
  EXPECT_EQ(sampleCount(arc, NAN, 1, 0.1), 0u);
  EXPECT_EQ(sampleCount(arc, 0, INFINITY, 0.1), 0u);
  EXPECT_EQ(sampleCount(arc, 0, 1, NAN), 0u);
  EXPECT_EQ(hook.codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput, eInvalidInput}));
}

// Catches a wrong centre, normal or range of the three-point arc and a
// silent failure on collinear points.
TEST(ZaGeCircArc3d, ThreePointConstruction) {
  const ZaGeCircArc3d arc({0, 0, 0}, {1, 1, 0}, {2, 0, 0});
  expectNear(arc.center(), ZaGePoint3d(1, 0, 0));
  EXPECT_NEAR(arc.radius(), 1, 1e-12);
  expectNear(arc.normal(), ZaGeVector3d(0, 0, -1));
  EXPECT_NEAR(arc.startAng(), 0, 1e-12);
  EXPECT_NEAR(arc.endAng(), kPi, 1e-12);
  expectNear(arc.startPoint(), ZaGePoint3d(0, 0, 0));
  expectNear(arc.endPoint(), ZaGePoint3d(2, 0, 0));

  const ZaGeCircArc3d half({0, 0, 0}, {1, 0, 0}, {4, 0, 0});
  expectNear(half.center(), ZaGePoint3d(2, 0, 0));
  EXPECT_NEAR(half.radius(), 2, 1e-12);
  expectNear(half.startPoint(), ZaGePoint3d(0, 0, 0));
  expectNear(half.endPoint(), ZaGePoint3d(4, 0, 0), 1e-12);

  ZaGeCircArc3d unchanged;
  ZaGe::ErrorCondition cond = ZaGe::kConditionOk;
  unchanged.set({0, 0, 0}, {1, 0, 0}, {4, 0, 0}, cond);
  EXPECT_EQ(int(cond), 8);
  EXPECT_EQ(unchanged.radius(), 1.0);
  RecordingHook hook;
  unchanged.set({0, 0, 0}, {1, 0, 0}, {4, 0, 0});
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
}

// Catches a negative radius stored as such and angles stored without
// raising the end.
TEST(ZaGeCircArc3d, SettersKeepInvariants) {
  ZaGeCircArc3d arc;
  arc.setRadius(-2);
  EXPECT_EQ(arc.radius(), 2.0);
  expectNear(arc.refVec(), -ZaGeVector3d::kXAxis);
  expectNear(arc.normal(), ZaGeVector3d::kZAxis);
  expectNear(arc.evalPoint(0), ZaGePoint3d(-2, 0, 0));
  arc.setAngles(3 * kPi / 2, kPi / 2);
  EXPECT_NEAR(arc.endAng(), 5 * kPi / 2, 1e-12);
  EXPECT_NEAR(arc.length(arc.startAng(), arc.endAng()), 2 * kPi, 1e-12);
}

// Catches a reversal that moves points or loses the offset.
TEST(ZaGeCircArc3d, ReverseParamKeepsPoints) {
  ZaGeCircArc3d arc({1, 1, 0}, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2, 0.3, 2.0);
  const ZaGeCircArc3d original(arc);
  arc.reverseParam();
  for (double t : {0.3, 1.0, 2.0}) expectNear(arc.evalPoint(0.3 + 2.0 - t), original.evalPoint(t));
  expectNear(arc.normal(), -original.normal());
  arc.reverseParam();
  EXPECT_TRUE(arc.isEqualTo(original));
}

// Catches splits at ends and parameters not brought into the range.
TEST(ZaGeCircArc3d, SplitCurvesAndParameterMembership) {
  const ZaGeCircArc3d quarter(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, 0, kPi / 2);
  ZaGeCurve3d *a = nullptr, *b = nullptr;
  quarter.getSplitCurves(2 * kPi + kPi / 4, a, b);
  std::unique_ptr<ZaGeCurve3d> pa(a), pb(b);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ZaGeInterval ra, rb;
  a->getInterval(ra);
  b->getInterval(rb);
  EXPECT_NEAR(ra.upperBound(), kPi / 4, 1e-12);
  EXPECT_NEAR(rb.lowerBound(), kPi / 4, 1e-12);
  EXPECT_EQ(a->type(), ZaGe::kCircArc3d);
  quarter.getSplitCurves(2 * kPi, a, b);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_FALSE(quarter.isOn(kPi / 2 + 0.5));
  const ZaGeCircArc3d full(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, 1);
  EXPECT_TRUE(full.isOn(4 * kPi));
}

// Catches a closest point outside the range and a wrong clamp side; the
// point below the arc is nearest to the arc's end (0, 1, 0).
TEST(ZaGeCircArc3d, ClosestPointRespectsRange) {
  const ZaGeCircArc3d quarter(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, 0, kPi / 2);
  expectNear(quarter.closestPointTo(ZaGePoint3d(-1, -0.1, 0)), ZaGePoint3d(0, 1, 0));
  expectNear(quarter.closestPointTo(ZaGePoint3d(2, 2, 5)), ZaGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0));
  double param = 0;
  quarter.closestPointTo(ZaGePoint3d(0.5, -3, 1), param);
  EXPECT_EQ(param, 0.0);
}

// Catches wrong edge lengths of the oriented box and an unbounded range
// that is not refused.
TEST(ZaGeCircArc3d, BoundBlocks) {
  const ZaGeCircArc3d half(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 3, 0, kPi);
  ZaGePoint3d base;
  ZaGeVector3d e1, e2, e3;
  half.boundBlock().get(base, e1, e2, e3);
  EXPECT_NEAR(e1.length(), 6 + 2e-8, 1e-12);
  EXPECT_NEAR(e2.length(), 3 + 2e-8, 1e-12);
  EXPECT_NEAR(e3.length(), 2e-8, 1e-15);
  EXPECT_TRUE(half.boundBlock().contains(ZaGePoint3d(0, 3, 0)));
  try {
    half.boundBlock(ZaGeInterval(true, 0.0));
    FAIL() << "unbounded range accepted";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInfinite);
  }
  const ZaGeBoundBlock3d ortho = half.orthoBoundBlock();
  expectNear(ortho.minPoint(), ZaGePoint3d(-3 - 1e-8, -1e-8, -1e-8), 1e-12);
  expectNear(ortho.maxPoint(), ZaGePoint3d(3 + 1e-8, 3 + 1e-8, 1e-8), 1e-12);
}

// Catches a transform that takes the radius from the image of the wrong
// axis.
TEST(ZaGeCircArc3d, NonUniformTransformUsesMinorImage) {
  ZaGeCircArc3d arc;
  arc.transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)));
  expectNear(arc.refVec(), ZaGeVector3d::kXAxis);
  EXPECT_DOUBLE_EQ(arc.radius(), 1.0);
}

// Catches degenerate arcs that are not reported and extents of a
// vanishing circle that are not its centre.
TEST(ZaGeCircArc3d, DegeneracyAndTinyExtents) {
  const ZaGeCircArc3d point({1, 2, 3}, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, 1.0, 1.0);
  ZaGe::EntityId kind = ZaGe::kEntity3d;
  EXPECT_TRUE(point.isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kPosition3d);
  const ZaGeCircArc3d tiny({1, 2, 3}, ZaGeVector3d::kZAxis, 1e-11);
  ZaGeExtents3d ext;
  tiny.getGeomExtents(ext);
  expectNear(ext.minPoint(), ZaGePoint3d(1, 2, 3));
  expectNear(ext.maxPoint(), ZaGePoint3d(1, 2, 3));
  RecordingHook hook;
  const ZaGeCircArc3d zero({1, 2, 3}, ZaGeVector3d::kZAxis, 0);
  EXPECT_EQ(zero.paramAtLength(0.5, 1.0), 0.5);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eDegenerateGeometry});
}

// Catches joins that overlap or skip the continuity test.
TEST(ZaGeCircArc3d, JoinWith) {
  const auto arc = [](double s, double e) {
    return ZaGeCircArc3d(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 1, s, e);
  };
  ZaGeCircArc3d a = arc(0, kPi / 2);
  a.joinWith(arc(kPi / 2, kPi));
  EXPECT_NEAR(a.endAng(), kPi, 1e-12);
  ZaGeCircArc3d b = arc(0, 3 * kPi / 2);
  b.joinWith(arc(3 * kPi / 2, 2 * kPi));
  EXPECT_NEAR(b.endAng(), 2 * kPi, 1e-12);
  RecordingHook hook;
  ZaGeCircArc3d c = arc(0, 3 * kPi / 2);
  c.joinWith(arc(3 * kPi / 2, 3 * kPi));
  EXPECT_NEAR(c.endAng(), 3 * kPi / 2, 1e-12);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
}

}  // namespace zatest_ZaGeCircArc3dTest
