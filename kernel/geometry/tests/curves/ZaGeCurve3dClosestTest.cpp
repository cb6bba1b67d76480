// Tests of the generic closest points and distances of 3D curves. Expected
// values of the numeric searches come from scipy (brentq and bounded
// minimisation, run once).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestCurve.h"
#include "GeTestSupport.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

namespace zatest_ZaGeCurve3dClosestTest {

const double kPi = std::acos(-1.0);

// Catches a point search that misses the interior minimum, ignores the range
// or an end, or finds no minimum on open or periodic intervals.
TEST(ZaGeCurve3dClosest, PointToCurve) {
  const TestCurve arc(TestShape::kCircle, ZaGeInterval(0, kPi));
  double t = 0.0;
  expectNear(arc.closestPointTo(ZaGePoint3d(2, 2, 1), t), ZaGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-9);
  EXPECT_NEAR(t, kPi / 4, 1e-9);
  EXPECT_NEAR(arc.distanceTo(ZaGePoint3d(2, 2, 1)), 2.0840215331199485, 1e-12);
  const ZaGeInterval upperQuarter(kPi / 2, kPi);
  arc.closestPointTo(ZaGePoint3d(2, 2, 1), t, &upperQuarter);
  EXPECT_NEAR(t, kPi / 2, 1e-12);
  ZaGePointOnCurve3d poc;
  arc.getClosestPointTo(ZaGePoint3d(0.5, -3, 0), poc);
  EXPECT_EQ(poc.curve(), &arc);
  EXPECT_NEAR(poc.parameter(), 0.0, 1e-12);

  const TestCurve openLine(TestShape::kLine, ZaGeInterval());
  openLine.closestPointTo(ZaGePoint3d(5, 0, 0), t);
  EXPECT_NEAR(t, 1.0, 1e-9);
  const TestCurve openCircle(TestShape::kCircle, ZaGeInterval(), TestPeriodic::kYes);
  expectNear(openCircle.closestPointTo(ZaGePoint3d(0, -2, 0)), ZaGePoint3d(0, -1, 0), 1e-9);
}

// Catches paramOf and isOn left unwired to the point search.
TEST(ZaGeCurve3dClosest, ParamOfAndIsOn) {
  const TestCurve seg(TestShape::kLine, ZaGeInterval(0, 2));
  double t = 0.0;
  EXPECT_TRUE(seg.isOn(ZaGePoint3d(1, 2, 0), t));
  EXPECT_NEAR(t, 1.0, 1e-9);
  EXPECT_FALSE(seg.isOn(ZaGePoint3d(1, 2, 1)));
  EXPECT_NEAR(seg.paramOf(ZaGePoint3d(0.3, 0.6, 0)), 0.3, 1e-9);
}

// Catches a search that hangs or allocates without bound on a point that is
// not a number.
TEST(ZaGeCurve3dClosest, NonFinitePointEnds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TestCurve openLine(TestShape::kLine, ZaGeInterval());
  const TestCurve arc(TestShape::kCircle, ZaGeInterval(0, kPi));
  double t = 0.0;
  openLine.closestPointTo(ZaGePoint3d(nan, 0, 0), t);
  arc.closestPointTo(ZaGePoint3d(0, nan, 0), t);
  const TestCurve badArc(TestShape::kCircle, ZaGeInterval(0, nan));
  ZaGePoint3d onOther;
  badArc.closestPointTo(arc, onOther);
  SUCCEED();
}

// Catches a coarse search or Newton refinement that settles on a wrong pair
// of two curved pieces, in either order.
TEST(ZaGeCurve3dClosest, CurveToCurve) {
  const TestCurve circle(TestShape::kCircle, ZaGeInterval(0, 2 * kPi), TestPeriodic::kYes);
  const TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  ZaGePointOnCurve3d onCircle, onLoop;
  circle.getClosestPointTo(loop, onCircle, onLoop);
  EXPECT_NEAR(onCircle.parameter(), 0.504624735755072, 1e-7);
  EXPECT_NEAR(onLoop.parameter(), 0.4476772855698731, 1e-7);
  EXPECT_NEAR(circle.distanceTo(loop), 0.7175293909319889, 1e-12);
  EXPECT_NEAR(loop.distanceTo(circle), 0.7175293909319889, 1e-12);
}

// Catches the straight-curve shortcut: a window taken in unit-length
// parameters instead of the segment's own, an end answer where the other
// curve faces the segment, or no end answer where it lies beyond.
TEST(ZaGeCurve3dClosest, SegmentShortcut) {
  const TestCurve upperArc(TestShape::kCircle, ZaGeInterval(0, kPi));
  const ZaGeLineSeg3d longSeg(ZaGePoint3d(-50, 5, 0), ZaGePoint3d(50, 5, 0));
  ZaGePointOnCurve3d onSeg, onArc;
  longSeg.getClosestPointTo(upperArc, onSeg, onArc);
  EXPECT_NEAR(onSeg.parameter(), 0.5, 1e-9);
  EXPECT_NEAR(onArc.parameter(), kPi / 2, 1e-7);
  EXPECT_NEAR(upperArc.distanceTo(longSeg), 4.0, 1e-12);

  const ZaGeLineSeg3d leftSeg(ZaGePoint3d(-10, 5, 0), ZaGePoint3d(-6, 5, 0));
  upperArc.getClosestPointTo(leftSeg, onArc, onSeg);
  EXPECT_EQ(onSeg.parameter(), 1.0);
  EXPECT_NEAR(onArc.parameter(), 2.4468543773930898, 1e-9);

  const TestCurve rightArc(TestShape::kCircle, ZaGeInterval(-kPi / 2, kPi / 2));
  const ZaGeLineSeg3d upright(ZaGePoint3d(3, -5, 1), ZaGePoint3d(3, 5, 1));
  ZaGePoint3d onUpright;
  expectNear(rightArc.closestPointTo(upright, onUpright), ZaGePoint3d(1, 0, 0), 1e-9);
  expectNear(onUpright, ZaGePoint3d(3, 0, 1), 1e-9);
}

// Catches the default extents not wired to the sampled extents of the curve.
TEST(ZaGeCurve3dClosest, DefaultExtentsSample) {
  const TestCurve arc(TestShape::kCircle, ZaGeInterval(0, kPi));
  const ZaGeExtents3d ext = arc.testImpl()->ZaGeCurve3dImpl::getGeomExtents(ZaGeInterval(0, kPi / 2), nullptr);
  expectNear(ext.minPoint(), ZaGePoint3d(0, 0, 0), 1e-5);
  expectNear(ext.maxPoint(), ZaGePoint3d(1, 1, 0), 1e-5);
}

// Catches a zero projection direction used as a plane normal instead of
// being reported.
TEST(ZaGeCurve3dClosest, ZeroProjectionDirectionReported) {
  RecordingHook hook;
  const TestCurve arc(TestShape::kCircle, ZaGeInterval(0, kPi));
  ZaGePointOnCurve3d poc(arc, 0.5);
  arc.getProjClosestPointTo(ZaGePoint3d(1, 1, 1), ZaGeVector3d(0, 0, 0), poc);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);
  EXPECT_EQ(poc.parameter(), 0.5);
}

// Catches coplanarity not built from both curves' planes, or the output
// plane written when the test fails.
TEST(ZaGeCurve3dClosest, CoplanarWithFromPlanes) {
  const ZaGeLineSeg3d first(ZaGePoint3d(0, 0, 2), ZaGePoint3d(1, 0, 2));
  const ZaGeLineSeg3d colinear(ZaGePoint3d(5, 0, 2), ZaGePoint3d(7, 0, 2));
  ZaGePlane ownPlane;
  ASSERT_TRUE(first.isPlanar(ownPlane));
  ZaGePlane plane;
  ASSERT_TRUE(first.isCoplanarWith(colinear, plane));
  EXPECT_TRUE(plane.isOn(ZaGePoint3d(7, 0, 2)));
  EXPECT_TRUE(plane.isCoplanarTo(ownPlane));
  ZaGeLineSeg3d lifted = colinear;
  lifted.translateBy(ownPlane.normal());
  const ZaGePlane before(ZaGePoint3d(9, 9, 9), ZaGeVector3d(1, 0, 0));
  plane = before;
  EXPECT_FALSE(first.isCoplanarWith(lifted, plane));
  EXPECT_TRUE(plane.isEqualTo(before));
}

}  // namespace zatest_ZaGeCurve3dClosestTest
