// Discontinuities of curve derivatives and the interpolation that breaks at
// them. Fixtures carry their breaks by construction: a degree-1 spline
// turning at x = 1 and x = 2, and a curve (t, |t - 0.37|, 0) kinked at 0.37.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeLimitUtils.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/nurbs/ZaGeNurbsBuilder.h"

namespace zatest_limitutils {

// Each value picks one branch in ShapeImpl::value: a curve with one break, one without usable
// numbers, and one too fast to resolve.
enum class Shape { kKink, kNaN, kWild };

// (t, |t - 0.37|, 0), all NaN, or (t, sin(1e7 t), 0) on [0, 1]; its kind
// has no known breaks.
class ShapeImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ShapeImpl)
  explicit ShapeImpl(Shape s) : shape(s) {}
  ZaGe::EntityId type() const override { return ZaGe::kExternalCurve3d; }
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<ShapeImpl>(*this); }
  void getInterval(ZaGeInterval& r) const override { r = ZaGeInterval(0, 1); }
  // Writes v[0] to v[order], the position first and then each derivative, so the caller's array
  // needs order + 1 elements.
  void evaluate(double t, int order, ZaGeVector3d* v) const override {
    for (int i = 0; i <= order; ++i) v[i] = value(t, i);
  }
  ZaGeVector3d value(double t, int d) const {
    // The NaN sits in x alone, for each t and each derivative order, so the derivatives are as
    // unusable as the position.
    if (shape == Shape::kNaN) return ZaGeVector3d(std::nan(""), 0, 0);
    if (shape == Shape::kWild) {
      // The derivatives of sin(w t) repeat in a cycle of four: even orders use the sine, odd ones
      // the cosine, and orders 2 and 3 of the cycle are negative. For d = 2 this gives -1e14
      // sin(1e7 t).
      const double w = 1e7, y = d % 2 == 0 ? std::sin(w * t) : std::cos(w * t);
      const double sign = (d % 4 == 2 || d % 4 == 3) ? -1.0 : 1.0;
      return ZaGeVector3d(d == 0 ? t : d == 1 ? 1 : 0, sign * std::pow(w, d) * y, 0);
    }
    // At exactly 0.37 the right-hand slope +1 applies, so the y derivative jumps from -1 to 1
    // there while the position stays continuous. Second and higher derivatives are zero
    // throughout, even at the kink.
    const double s = t < 0.37 ? -1.0 : 1.0;
    return d == 0 ? ZaGeVector3d(t, std::fabs(t - 0.37), 0) : d == 1 ? ZaGeVector3d(1, s, 0) : ZaGeVector3d();
  }
  Shape shape;
};

class ShapeCurve : public ZaGeCurve3d {
 public:
  explicit ShapeCurve(Shape s) { connectTo(geHeapNew<ShapeImpl>(s)); }
};

// With yAtTwo = 1 the slopes are 0, 1, 0 and the tangent turns at both inner knots. With yAtTwo =
// 0 the points are collinear, so the same knots carry no break. The knots equal the x values of
// the points, so parameter and x agree.
ZaGeNurbCurve3d turningSpline(double yAtTwo) {
  ZaGePoint3dArray p;
  for (const ZaGePoint3d& q : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0), ZaGePoint3d(2, yAtTwo, 0),
                               ZaGePoint3d(3, yAtTwo, 0)}) {
    p.append(q);
  }
  // Four points of degree 1 need 4 + 1 + 1 = 6 knots; the doubled end knots make the curve start
  // and end on its outer points.
  const double k[] = {0, 0, 1, 2, 3, 3};
  return ZaGeNurbCurve3d(1, ZaGeKnotVector(6, k), p);
}

}  // namespace zatest_limitutils
namespace zatest_limitutils {

TEST(ZaGeLimitUtils, DiscontinuitiesFromDefinitionAndSearch) {
  const ZaGeNurbCurve3d turning = turningSpline(1.0), straight = turningSpline(0.0);
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0));
  const ZaGeCircArc3d circle(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), 2.0);
  const ShapeCurve kink(Shape::kKink);
  struct Row {
    const char* name;
    const ZaGeCurve3d* curve;
    int order;
    // Keep these ascending, since the test pairs them with the reported intervals by index.
    std::vector<double> at;  // the breaks, each inside one reported interval
  };
  const Row rows[] = {
      {"spline turning at its inner knots", &turning, 1, {1.0, 2.0}},
      {"same spline, position only", &turning, 0, {}},
      {"inner knots on a straight spline", &straight, 1, {}},
      {"segment", &seg, 1, {}},
      {"circle", &circle, 1, {}},
      {"kink found by subdivision", &kink, 1, {0.37}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaArray<ZaGeInterval> found;
    ZaGeLimitUtils::getCurveDiscontinuities(found, row.order, row.curve, 1e-6, true);
    // A wrong count has to stop here, because the loop below reads row.at with indexes taken from
    // found.
    ASSERT_EQ(found.length(), row.at.size());
    for (unsigned i = 0; i < found.length(); ++i) {
      EXPECT_LE(found[i].lowerBound(), row.at[i]);
      EXPECT_GE(found[i].upperBound(), row.at[i]);
      // The width limit is ten times the 1e-6 passed to the search, so a wide interval that merely
      // happens to contain the break fails.
      EXPECT_LT(found[i].upperBound() - found[i].lowerBound(), 1e-5);
    }
  }
}

TEST(ZaGeLimitUtils, SearchEndsOnNaNAndWildCurves) {
  // Half a period of the wild curve is about 3.1e-7 in t, shorter than the 1e-6 passed to the
  // search, so its slope still swings between signs within a piece of that size.
  for (Shape s : {Shape::kNaN, Shape::kWild}) {
    SCOPED_TRACE(s == Shape::kNaN ? "NaN" : "wild");
    const ShapeCurve c(s);
    ZaArray<ZaGeInterval> found;
    ZaGeLimitUtils::getCurveDiscontinuities(found, 1, &c, 1e-6, true);
    // Only the NaN curve has a fixed answer; for the wild one it is enough that the call returns.
    if (s == Shape::kNaN) {
      EXPECT_EQ(found.length(), 0u);
    }
  }
}

TEST(ZaGeNurbsBuilder, InterpolationBreaksAtTangentJumps) {
  // With the split the result has knots of multiplicity 3 at the corners
  // and follows the curve at equal parameters.
  const ZaGeNurbCurve3d turning = turningSpline(1.0);
  const ZaGeInterval whole(0, 3);
  const ZaGeTol tol(1e-8);
  std::unique_ptr<ZaGeNurbCurve3d> split(ZaGeNurbsBuilder::interpolate(&turning, whole, tol, true, false));
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->degree(), 3);
  for (double corner : {1.0, 2.0}) {
    int mult = 0;
    // The comparison is exact, so the corners must be knots at 1.0 and 2.0 themselves.
    // Multiplicity 3 in a cubic lets the tangent jump while the position stays continuous.
    for (int i = 0; i < split->numKnots(); ++i) mult += split->knotAt(i) == corner;
    EXPECT_EQ(mult, 3) << corner;
  }
  for (int i = 0; i <= 1000; ++i) {
    // The step is 0.003, so samples fall close to both sides of a corner, such as 0.999 and 1.002.
    // Both curves are read at the same t, which checks the parametrization as well as the shape.
    const double t = 3.0 * i / 1000;
    EXPECT_LE(split->evalPoint(t).distanceTo(turning.evalPoint(t)), 1e-8) << t;
  }
  // A curve without breaks gives the plain interpolation.
  const ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d(0, 0, 1), ZaGeVector3d(1, 0, 0), 1.0, 0.0, 2.0);
  std::unique_ptr<ZaGeNurbCurve3d> a(ZaGeNurbsBuilder::interpolate(&arc, ZaGeInterval(0, 2), tol, true, false));
  // Only the fourth argument, the request to split, differs between the two calls.
  std::unique_ptr<ZaGeNurbCurve3d> b(ZaGeNurbsBuilder::interpolate(&arc, ZaGeInterval(0, 2), tol, false, false));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->numKnots(), b->numKnots());
}

}  // namespace zatest_limitutils
