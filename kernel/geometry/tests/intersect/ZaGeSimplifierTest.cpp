// Recognition of simple curves and its sampling, and the curve-curve
// intersector that solves recognized pairs in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/intersect/ZaGeSimplifier.h"

namespace zatest_simplifier {

// The x axis from 0 to 3 as a cubic Bezier whose parameter is not
// proportional to x: x(t) = 1.5 t + 4.5 t^2 - 3 t^3.
ZaGeNurbCurve3d straightCubic() {
  // Even spacing of x as 0, 1, 2, 3 would give x = 3t. The inner values 0.5 and 2 break that,
  // while y and z stay 0 and keep the shape straight.
  ZaGePoint3dArray p;
  for (const ZaGePoint3d& q : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(0.5, 0, 0), ZaGePoint3d(2, 0, 0), ZaGePoint3d(3, 0, 0)}) {
    p.append(q);
  }
  // Four control points of degree 3 need 4 + 3 + 1 = 8 knots; the fourfold end knots make the
  // curve start and end on its outer control points.
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  return ZaGeNurbCurve3d(3, ZaGeKnotVector(8, k), p);
}

}  // namespace zatest_simplifier
namespace zatest_simplifier {

// The caller owns what recognize returns, hence the unique_ptr. Each call also rewrites
// sameParametrization, so the flag has to be read before the next call.
TEST(ZaGeSimplifier, RecognizesCirclesAndLines) {
  ZaGeSimplifier s;
  // The radii differ by 1e-12, which counts as round. The axes are turned by 90 degrees and the
  // angles are partial, so the circle must take over both to match point by point at equal
  // parameters.
  const ZaGeEllipArc3d round(ZaGePoint3d(1, 2, 0), ZaGeVector3d(0, 1, 0), ZaGeVector3d(-1, 0, 0), 2.0,
                             2.0 + 1e-12, 0.5, 2.0);
  std::unique_ptr<ZaGeCurve3d> circle(s.recognize(&round, nullptr, ZaGeContext::gTol, false));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->type(), ZaGe::kCircArc3d);
  EXPECT_TRUE(s.sameParametrization);
  for (double t : {0.5, 1.0, 2.0}) EXPECT_LT(circle->evalPoint(t).distanceTo(round.evalPoint(t)), 1e-11) << t;
  const ZaGeEllipArc3d oval(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 2.0, 1.0);
  EXPECT_EQ(s.recognize(&oval, nullptr, ZaGeContext::gTol, true), nullptr);
  // The flag was true after the circle, so this shows that a failed call resets it.
  EXPECT_FALSE(s.sameParametrization);

  const ZaGeNurbCurve3d straight = straightCubic();
  // With the last argument false, a result that would change the parametrization is refused,
  // although the shape is a line.
  EXPECT_EQ(s.recognize(&straight, nullptr, ZaGeContext::gTol, false), nullptr);
  std::unique_ptr<ZaGeCurve3d> line(s.recognize(&straight, nullptr, ZaGeContext::gTol, true));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->type(), ZaGe::kLineSeg3d);
  EXPECT_FALSE(s.sameParametrization);
  // Compared at the ends only, since in between the line and the cubic reach the same x at
  // different parameters.
  for (double t : {0.0, 1.0}) EXPECT_LT(line->evalPoint(t).distanceTo(straight.evalPoint(t)), 1e-12) << t;
  // Not straight, or closed: nothing.
  ZaGeNurbCurve3d bent = straight;
  // Lifts the curve off the axis by y = 0.3 t (1 - t)^2, at most about 0.044 at t = 1/3.
  bent.setControlPointAt(1, ZaGePoint3d(0.5, 0.1, 0));
  EXPECT_EQ(s.recognize(&bent, nullptr, ZaGeContext::gTol, true), nullptr);
  // A range of no length puts both ends on one point, which leaves no direction for a line.
  const ZaGeInterval nothing(0.5, 0.5);
  EXPECT_EQ(s.recognize(&straight, &nothing, ZaGeContext::gTol, true), nullptr);
}

TEST(ZaGeSimplifier, SimpleKindsAndSampling) {
  EXPECT_TRUE(ZaGeSimplifier::isSimple(ZaGe::kRay3d));
  EXPECT_FALSE(ZaGeSimplifier::isSimple(ZaGe::kRay2d));
  EXPECT_FALSE(ZaGeSimplifier::isSimple(ZaGe::kEllipArc3d));
  // A default interval is open on both sides; sampling then falls back to -1000 and 1000.
  const ZaGeInterval open;
  const ZaArray<double> wide = ZaGeSimplifier::sampleParams(open, open, 3);
  ASSERT_EQ(wide.length(), 3u);
  EXPECT_EQ(wide[0], -1000.0);
  EXPECT_EQ(wide[1], 0.0);
  EXPECT_EQ(wide[2], 1000.0);
  // A single sample goes to the middle, (2 + 4) / 2 = 3, not to an end.
  const ZaArray<double> mid = ZaGeSimplifier::sampleParams(open, ZaGeInterval(2, 4), 1);
  ASSERT_EQ(mid.length(), 1u);
  EXPECT_EQ(mid[0], 3.0);
  EXPECT_EQ(ZaGeSimplifier::sampleParams(open, open, 0).length(), 0u);
  // A 2D curve: its open side is taken from its own interval; nothing of
  // it is recognized.
  const ZaGeLineSeg2d seg(ZaGePoint2d(0, 0), ZaGePoint2d(4, 2));
  // Bounded below at 0.5 and open above; the segment's own interval supplies the upper end 1.
  const ZaArray<double> t = ZaGeSimplifier::sampleParams(&seg, ZaGeInterval(true, 0.5), 2);
  ASSERT_EQ(t.length(), 2u);
  EXPECT_EQ(t[0], 0.5);
  EXPECT_EQ(t[1], 1.0);
  const ZaArray<ZaGePoint2d> p = ZaGeSimplifier::samplePoints(&seg, t);
  EXPECT_TRUE(p[0].isEqualTo(ZaGePoint2d(2, 1)));
  ZaGeSimplifier s;
  EXPECT_EQ(s.recognize(&seg, nullptr, ZaGeTol(1e-9), true), nullptr);
}

TEST(ZaGeCurvesIntersector, RecognizedInputSolvedInClosedForm) {
  // The straight cubic against the unit circle about (1.5, 0): points at
  // x = 0.5 and x = 2.5, reported with parameters of the cubic itself.
  const ZaGeNurbCurve3d straight = straightCubic();
  const ZaGeCircArc3d circle(ZaGePoint3d(1.5, 0, 0), ZaGeVector3d(0, 0, 1), 1.0);
  for (bool recognize : {false, true}) {
    SCOPED_TRACE(recognize ? "recognized" : "generic");
    ZaGeCurvesIntersector cci;
    cci.setCurve(0, &straight, ZaGeRange(0, 1));
    cci.setCurve(1, &circle, ZaGeRange(0, 2 * M_PI));
    cci.setRecognizeInput(recognize);
    ASSERT_TRUE(cci.run());
    // The cubic is no simple kind by itself, so the closed form is reached only through
    // recognition.
    EXPECT_EQ(cci.solvedAnalytically(), recognize);
    const ZaGeCurvesIntersectionArray& res = cci.getIntersections();
    ASSERT_EQ(res.length(), 2u);
    for (unsigned i = 0; i < res.length(); ++i) {
      // Evaluating the cubic itself checks that the parameter was mapped back: at x = 0.5 an
      // evenly running line would have 1/6, where the cubic is only near x = 0.33.
      const ZaGePoint3d p = straight.evalPoint(res[i].param1);
      // Both x = 0.5 and x = 2.5 lie 1 from the centre, so the order of the results does not
      // matter.
      EXPECT_NEAR(std::fabs(p.x - 1.5), 1.0, 1e-9);
      EXPECT_LT(p.distanceTo(circle.evalPoint(res[i].param2)), 1e-9);
    }
  }
}

}  // namespace zatest_simplifier
