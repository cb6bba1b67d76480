#include "geometry/arcs/ZaGeEllipArc3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeEllipArc3dTest {

constexpr double kPi = 3.141592653589793;
const double kS2 = std::sqrt(0.5), kS3 = std::sqrt(1.0 / 3);

// The tilted ellipse of the expected values computed with numpy and scipy.
ZaGeEllipArc3d tilted(double s, double e) {
  return ZaGeEllipArc3d({1, 2, 3}, {kS2, kS2, 0}, {-kS3, kS3, kS3}, 3.0, 1.5, s, e);
}

unsigned sampleCount(const ZaGeCurve3d& c, double from, double to, double dev) {
  ZaGePoint3dArray pts;
  c.appendSamplePoints(from, to, dev, pts);
  return pts.length();
}

// Catches a wrong integrand or an integration that stops early; values
// from scipy.integrate.quad.
TEST(ZaGeEllipArc3d, LengthMatchesQuadrature) {
  const ZaGeEllipArc3d e(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3, 1);
  EXPECT_NEAR(e.length(0.3, 2.5), 5.461264464654679, 1e-9);
  EXPECT_NEAR(e.length(2.5, 0.3), 5.461264464654679, 1e-9);
  const ZaGeEllipArc3d f(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1);
  EXPECT_NEAR(f.length(0, 2 * kPi), 9.688448220547674, 1e-9);
  const ZaGeEllipArc3d circle(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 2);
  EXPECT_DOUBLE_EQ(circle.length(0, 1), 2.0);
  EXPECT_NEAR(circle.paramAtLength(0.25, kPi), 0.25 + kPi / 2, 1e-15);
}

// Catches closest points off the arc's range or on the wrong normal; the
// distances come from a dense numpy search along the tilted arc [0.5, 4].
TEST(ZaGeEllipArc3d, ClosestPointsMatchDenseSearch) {
  const ZaGeEllipArc3d arc = tilted(0.5, 4.0);
  const struct {
    ZaGePoint3d p;
    double param, dist;
  } cases[] = {
      {{5, 5, 5}, 0.5, 3.0911581174891563},
      {{1.2, 2.1, 3.0}, 1.475138557838952, 1.5531978192309686},
      {{-3, 0, 3}, 2.8702139427423075, 1.7499048806985826},
      {{1, 2, 3}, 1.5707963267885827, 1.5000000000000002},
      {{4, 4, 2}, 0.5, 2.1196607388942486},
      {{0, -1, 4}, 3.5161185461211915, 1.6336488550607504},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    double param = 0;
    const ZaGePoint3d q = arc.closestPointTo(c.p, param);
    EXPECT_NEAR(q.distanceTo(c.p), c.dist, 1e-9);
    EXPECT_NEAR(param, c.param, 1e-6);
    expectNear(q, arc.evalPoint(param));
  }
}

// Catches extents that miss interior extremes or include points beyond
// the ends, through both the range form and the tangent-plane form.
TEST(ZaGeEllipArc3d, ExtentsOfTiltedArcs) {
  const struct {
    double s, e;
    ZaGePoint3d lo, hi;
  } cases[] = {
      {0.5, 4.0, {-1.2912878474779195, -0.2912878474779199, 2.3445898134158805},
       {2.446439046036959, 4.276828437345513, 3.866025403784439}},
      {0, 2 * kPi, {-1.29128784747792, -0.29128784747791997, 2.133974596215561},
       {3.29128784747792, 4.2912878474779195, 3.866025403784439}},
      {5.5, 7.0, {2.0303011047575237, 2.892299763731567, 2.388984154661697},
       {3.29128784747792, 4.29128784747792, 3.5689670844364043}},
  };
  for (const auto& k : cases) {
    const ZaGeEllipArc3d arc = tilted(k.s, k.e);
    ZaGeExtents3d ext;
    arc.getGeomExtents(ext);
    expectNear(ext.minPoint(), k.lo, 1e-9);
    expectNear(ext.maxPoint(), k.hi, 1e-9);
    ZaGeInterval range;
    arc.getInterval(range);
    const ZaGeExtents3d viaRange = arc.ellipImpl()->getGeomExtents(range, nullptr);
    expectNear(viaRange.minPoint(), k.lo, 1e-9);
    expectNear(viaRange.maxPoint(), k.hi, 1e-9);
  }
  const ZaGeEllipArc3d half(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, 0, kPi);
  ZaGeExtents3d ext;
  half.getGeomExtents(ext);
  expectNear(ext.minPoint(), ZaGePoint3d(-2, 0, 0));
  expectNear(ext.maxPoint(), ZaGePoint3d(2, 1, 0));
}

// Catches a wrong segment count, a missing cap and sampling of NaN input.
TEST(ZaGeEllipArc3d, SampleCountsAndCap) {
  const ZaGeEllipArc3d e(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3, 1);
  EXPECT_EQ(sampleCount(e, 0, 2 * kPi, -1), 10u);
  EXPECT_EQ(sampleCount(e, 0, 2 * kPi, 1e-9), 1001u);
  EXPECT_EQ(sampleCount(e, 0, 1e9, 1e-9), 1501u);
  const ZaGeEllipArc3d far({1e7, 1e7, -1e7}, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3, 1);
  EXPECT_EQ(sampleCount(far, 0, 2 * kPi, 0.01), sampleCount(e, 0, 2 * kPi, 0.01));
  RecordingHook hook;
  EXPECT_EQ(sampleCount(e, NAN, 1, 0.1), 0u);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
}

// Catches axes left skewed, radii swapped the wrong way and start points
// that move when the axes are made principal.
TEST(ZaGeEllipArc3d, OrthogonalizeAxesKeepsPoints) {
  ZaGeEllipArc3d skew(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, {kS2, kS2, 0}, 1, 1, 0.2, 2.5);
  const ZaGeEllipArc3d before(skew);
  ZaGe::ErrorCondition cond = ZaGe::kDegenerateResult;
  skew.orthogonalizeAxes(ZaGeContext::gTol, cond);
  EXPECT_EQ(cond, ZaGe::kConditionOk);
  const ZaGeVector3d A(1, 0, 0), B(kS2, kS2, 0);
  EXPECT_NEAR(skew.majorRadius(), (A + B).length() / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(skew.minorRadius(), (B - A).length() / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(skew.majorAxis().dotProduct(skew.minorAxis()), 0, 1e-12);
  for (double t : {0.2, 1.0, 2.5}) expectNear(skew.evalPoint(t), before.evalPoint(t), 1e-12);

  ZaGeEllipArc3d swapped(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 1, 2, 0.4, 1.0);
  swapped.orthogonalizeAxes(ZaGeContext::gTol, cond);
  EXPECT_NEAR(swapped.majorRadius(), 2, 1e-12);
  expectNear(swapped.majorAxis(), ZaGeVector3d::kYAxis);
  expectNear(swapped.startPoint(), ZaGePoint3d(std::cos(0.4), 2 * std::sin(0.4), 0), 1e-12);

  ZaGeEllipArc3d flat(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kXAxis, 2, 1);
  flat.orthogonalizeAxes(ZaGeContext::gTol, cond);
  EXPECT_EQ(int(cond), 13);
  expectNear(flat.minorAxis(), ZaGeVector3d::kXAxis);
  RecordingHook hook;
  flat.orthogonalizeAxes();
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eDegenerateGeometry});
}

// Catches a skewing transform followed by repair that moves the curve.
TEST(ZaGeEllipArc3d, ShearThenOrthogonalize) {
  ZaGeEllipArc3d e(ZaGePoint3d(1, 1, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, 0.3, 2.0);
  ZaGeMatrix3d shear;
  shear[0][1] = 0.7;
  e.transformBy(shear);
  const ZaGeEllipArc3d sheared(e);
  e.orthogonalizeAxes();
  EXPECT_NEAR(e.majorAxis().dotProduct(e.minorAxis()), 0, 1e-12);
  EXPECT_GE(e.majorRadius(), e.minorRadius());
  for (double t : {0.3, 1.1, 2.0}) expectNear(e.evalPoint(t), sheared.evalPoint(t), 1e-12);
}

// Catches angle setters that add an extra turn or none.
TEST(ZaGeEllipArc3d, SettersAndAccessors) {
  ZaGeEllipArc3d e;
  e.setAngles(3 * kPi / 2, kPi / 2);
  EXPECT_NEAR(e.endAng(), 5 * kPi / 2, 1e-12);
  e.setAngles(4 * kPi, 0);
  EXPECT_NEAR(e.endAng(), 4 * kPi, 1e-12);
  e.setMajorRadius(-2);
  EXPECT_EQ(e.majorRadius(), 2.0);
  expectNear(e.majorAxis(), -ZaGeVector3d::kXAxis);
  const ZaGeEllipArc3d skew(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, {1, 1, 0}, 1, 1);
  expectNear(skew.normal(), ZaGeVector3d(0, 0, kS2));
  const ZaGeEllipArc3d fromCircle(ZaGeCircArc3d({1, 0, 0}, ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 3, 0.5, 2));
  EXPECT_TRUE(fromCircle.isCircular());
  EXPECT_NEAR(fromCircle.startAng(), 0.5, 1e-15);
  EXPECT_EQ(fromCircle.majorRadius(), 3.0);
}

// Catches parameter and membership answers of points on the axis, at the
// ends and inside the ellipse, and a zero radius divided by.
TEST(ZaGeEllipArc3d, ParamOfAndIsOn) {
  const ZaGeEllipArc3d e(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, 1.0, 2.0);
  EXPECT_EQ(e.paramOf(ZaGePoint3d::kOrigin), 0.0);
  EXPECT_TRUE(e.isOn(e.startPoint()));
  EXPECT_TRUE(e.isOn(e.evalPoint(1.5)));
  EXPECT_FALSE(e.isOn(e.evalPoint(3.0)));
  EXPECT_FALSE(e.isOn(ZaGePoint3d(0, 1, 0.1)));
  EXPECT_NEAR(e.paramOf(e.evalPoint(1.7)), 1.7, 1e-12);
  const ZaGeEllipArc3d skew(ZaGePoint3d(1, 2, 3), ZaGeVector3d::kXAxis, {1, 1, 1}, 3, 2, 0.5, 5.0);
  for (double t : {0.5, 2.0, 4.9}) EXPECT_NEAR(skew.paramOf(skew.evalPoint(t)), t, 1e-12);
  EXPECT_FALSE(e.isInside(ZaGePoint3d(0, 1.5, 0)));
  EXPECT_TRUE(e.isInside(ZaGePoint3d(1.5, 0, 0)));
  RecordingHook hook;
  const ZaGeEllipArc3d flat(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 0);
  EXPECT_EQ(flat.paramOf(ZaGePoint3d(1, 0, 0)), 0.0);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eDegenerateGeometry});
}

// Catches tangent parameters outside the arc and a silent answer for a
// direction normal to the arc.
TEST(ZaGeEllipArc3d, InverseTangent) {
  const ZaGeEllipArc3d unitCircle;
  ZaGeDoubleArray params;
  EXPECT_EQ(unitCircle.inverseTangent(ZaGeVector3d::kYAxis, params), eOk);
  ASSERT_EQ(params.length(), 2u);
  EXPECT_NEAR(params[0], 0, 1e-12);
  EXPECT_NEAR(params[1], kPi, 1e-12);
  params.resize(0);
  EXPECT_EQ(unitCircle.inverseTangent(ZaGeVector3d::kZAxis, params), eDegenerateGeometry);
  EXPECT_TRUE(params.isEmpty());
  EXPECT_EQ(unitCircle.inverseTangentPlane(ZaGePlane::kXYPlane, params), eDegenerateGeometry);
}

// Catches joins of arcs that do not continue each other.
TEST(ZaGeEllipArc3d, JoinWith) {
  ZaGeEllipArc3d a(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, 0, kPi / 2);
  a.joinWith(ZaGeEllipArc3d(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, kPi / 2, kPi));
  EXPECT_NEAR(a.endAng(), kPi, 1e-12);
  RecordingHook hook;
  a.joinWith(ZaGeEllipArc3d({1, 0, 0}, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 1, kPi, 2 * kPi));
  EXPECT_NEAR(a.endAng(), kPi, 1e-12);
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eInvalidInput});
}

// Catches an endless retry when skewed axes cannot be made principal, and
// oriented boxes of skewed arcs that miss the arc.
TEST(ZaGeEllipArc3d, BoundBlockOfSkewedAxes) {
  const ZaGeEllipArc3d skew(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, {kS2, kS2, 0}, 2, 1, 0.2, 2.5);
  const ZaGeBoundBlock3d block = skew.boundBlock();
  for (double t : {0.2, 0.9, 1.6, 2.5}) EXPECT_TRUE(block.contains(skew.evalPoint(t), ZaGeTol(1e-9)));
  RecordingHook hook;
  const ZaGeEllipArc3d flat(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kXAxis, 2, 1, 0, 1);
  const ZaGeBoundBlock3d box = flat.boundBlock();
  EXPECT_EQ(hook.codes(), std::vector<ZaResult>{eDegenerateGeometry});
  EXPECT_TRUE(box.contains(flat.evalPoint(0.5), ZaGeTol(1e-9)));
}

// Catches oriented boxes of elliptical arcs that cut off part of the arc
// or lie in the wrong frame, and degenerate kinds reported wrongly.
TEST(ZaGeEllipArc3d, OrientedBoxAndDegenerateKinds) {
  const ZaGeEllipArc3d arc = tilted(0.3, 2.2);
  const ZaGeBoundBlock3d block = arc.boundBlock();
  ZaGePoint3dArray pts;
  arc.appendSamplePoints(0.3, 2.2, 1e-4, pts);
  for (const ZaGePoint3d& p : pts) {
    SCOPED_TRACE(tableRow(pts, p));
    EXPECT_TRUE(block.contains(p, ZaGeTol(1e-9)));
  }
  ZaGePoint3d base;
  ZaGeVector3d e1, e2, e3;
  block.get(base, e1, e2, e3);
  EXPECT_NEAR(e1.normal().dotProduct((arc.endPoint() - arc.startPoint()).normal()), 1, 1e-12);
  EXPECT_NEAR(e3.length(), 2e-8, 1e-15);
  ZaGe::EntityId kind = ZaGe::kEntity3d;
  const ZaGeEllipArc3d segment(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 2, 0, 0, 1);
  EXPECT_TRUE(segment.isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kLineSeg3d);
  EXPECT_FALSE(arc.isDegenerate(kind));
}

}  // namespace zatest_ZaGeEllipArc3dTest
