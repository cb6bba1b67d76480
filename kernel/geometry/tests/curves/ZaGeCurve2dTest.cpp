// Tests of the 2D curve handle and the generic algorithms of its
// implementation base, on the small curves of GeTestCurve2d.h.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "GeTestCurve.h"
#include "GeTestCurve2d.h"
#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"

namespace zatest_ZaGeCurve2dTest {

const double kPi = std::acos(-1.0);

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

template <class F>
void expectCode(F f, ZaResult code) {
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), code);
  }
}

template <class F>
void expectNotImplemented(F f, const wchar_t* text) {
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
    EXPECT_STREQ(e.description().c_str(), text);
  }
}

// Catches wrong end points, mid points and derivative counts of the generic
// evaluation built on evaluate and getInterval.
TEST(ZaGeCurve2d, EvaluationAndEnds) {
  const TestCurve2d line(TestShape2d::kLine, ZaGeInterval(0.0, 2.0));
  EXPECT_EQ(line.evalPoint(1.0), pt(1, 2));
  ZaGeVector2dArray d;
  d.append(ZaGeVector2d(9, 9));
  EXPECT_EQ(line.evalPoint(1.0, 5, d), pt(1, 2));
  ASSERT_EQ(d.length(), 3u);
  EXPECT_EQ(d[0], ZaGeVector2d(1, 2));
  line.evalPoint(1.0, 0, d);
  EXPECT_EQ(d.length(), 0u);
  ZaGeInterval range;
  ZaGePoint2d s(7, 7), e(7, 7);
  line.getInterval(range, s, e);
  EXPECT_EQ(s, pt(0, 0));
  EXPECT_EQ(e, pt(2, 4));
  EXPECT_EQ(line.midPoint(0.25), pt(0.5, 1));
  ZaGePoint2d m(7, 7);
  EXPECT_FALSE(line.hasMidPoint(m, 1.5));
  EXPECT_EQ(m, pt(7, 7));
  expectCode([&] { line.midPoint(1.5); }, eNotApplicable);
  expectCode([&] { line.midPoint(std::numeric_limits<double>::quiet_NaN()); }, eNotApplicable);
  EXPECT_TRUE(line.hasMidPoint(m, 0.75));
  EXPECT_EQ(m, pt(1.5, 3));
}

// Catches ends invented for a curve bounded on one side only.
TEST(ZaGeCurve2d, HalfBoundedCurve) {
  const TestCurve2d ray(TestShape2d::kLine, ZaGeInterval(true, 1.0));
  ZaGePoint2d p(7, 7);
  EXPECT_TRUE(ray.hasStartPoint(p));
  EXPECT_EQ(p, pt(1, 2));
  p = pt(7, 7);
  EXPECT_FALSE(ray.hasEndPoint(p));
  EXPECT_EQ(p, pt(7, 7));
  expectCode([&] { ray.midPoint(0.5); }, eCurveEndsMissed);
  ZaGePoint2dArray points;
  ray.getSamplePoints(5, points);
  EXPECT_EQ(points.length(), 0u);
  EXPECT_FALSE(ray.isClosed());
  expectNotImplemented([&] { ray.length(); }, L"Not implemented yet method length for Ge type kExternalCurve2d");
}

// Catches sampling by count that returns a lone point, repeats the start of
// a closed curve, or misses the end of an open one.
TEST(ZaGeCurve2d, SamplingByCount) {
  const TestCurve2d line(TestShape2d::kLine, ZaGeInterval(0.0, 2.0));
  ZaGePoint2dArray points;
  line.getSamplePoints(1, points);
  EXPECT_EQ(points.length(), 0u);
  line.getSamplePoints(2, points);
  ASSERT_EQ(points.length(), 2u);
  EXPECT_EQ(points[1], pt(2, 4));
  const TestCurve2d circle(TestShape2d::kCircle, ZaGeInterval(0.0, 2 * kPi));
  EXPECT_TRUE(circle.isClosed());
  circle.getSamplePoints(5, points);
  ASSERT_EQ(points.length(), 4u);
  expectNear(points[1], pt(0, 1));
  expectNear(points[3], pt(0, -1));
  circle.appendSamplePoints(3, points);
  EXPECT_EQ(points.length(), 6u);
  ZaGeDoubleArray params;
  params.append(5.0);
  line.getSamplePoints(0.0, 1.0, 0.1, points, params);
  EXPECT_EQ(points.length(), 2u);
  EXPECT_EQ(params.length(), 1u);
}

// Catches a parameter test that ignores the interval's own tolerance or the
// end points a far parameter evaluates onto.
TEST(ZaGeCurve2d, IsOnParameter) {
  const TestCurve2d circle(TestShape2d::kCircle, ZaGeInterval(0.0, kPi));
  EXPECT_TRUE(circle.isOn(kPi + 1e-13));
  EXPECT_TRUE(circle.isOn(2 * kPi * 3, ZaGeTol(1e-9)));
  EXPECT_TRUE(circle.isOn(-kPi, ZaGeTol(1e-9)));
  EXPECT_FALSE(circle.isOn(1.5 * kPi));
}

// Catches a point test that throws when the parameter search rejects the
// point, or that swallows other failures.
TEST(ZaGeCurve2d, IsOnPointSearchFailure) {
  TestCurve2d line(TestShape2d::kLine, ZaGeInterval(0.0, 2.0));
  line.testImpl()->paramOfFails = eInvalidInput;
  double param = 42.0;
  EXPECT_FALSE(line.isOn(pt(1, 2), param));
  EXPECT_EQ(param, 42.0);
  EXPECT_FALSE(line.isOn(pt(1, 2)));
  line.testImpl()->paramOfFails = eDegenerateGeometry;
  expectCode([&] { line.isOn(pt(1, 2)); }, eDegenerateGeometry);
  line.testImpl()->paramOfFails = eOk;
  expectNotImplemented([&] { line.isOn(pt(1, 2)); },
                       L"Not implemented yet method paramOf for Ge type kExternalCurve2d");
}

// Catches defaults that do not report themselves under their own names, and
// neutral answers missing when a host hook returns.
TEST(ZaGeCurve2d, NotImplementedDefaults) {
  const PlainCurve2d plain;
  const TestCurve2d line(TestShape2d::kLine, ZaGeInterval(0.0, 2.0));
  ZaGeInterval range;
  expectNotImplemented([&] { plain.getInterval(range); },
                       L"Not implemented yet method getInterval for Ge type kCurve2d");
  expectNotImplemented([&] { plain.copy(); }, L"Not implemented yet method copy for Ge type kCurve2d");
  ZaGePoint2dArray points;
  expectNotImplemented([&] { plain.appendSamplePoints(0.0, 1.0, 0.1, points); },
                       L"Not implemented yet method appendSamplePoints for Ge type kCurve2d");
  expectNotImplemented([&] { line.closestPointTo(pt(0, 0)); },
                       L"Not implemented yet method closestPointTo for Ge type kExternalCurve2d");
  expectNotImplemented([&] { line.convertTo3d(); },
                       L"Not implemented yet method convertTo3d for Ge type kExternalCurve2d");
  double period = 0;
  expectNotImplemented([&] { line.isPeriodic(period); },
                       L"Not implemented yet method isPeriodic for Ge type kExternalCurve2d");
  expectCode([] { ZaGeCurve2d::restoreUvCurve(nullptr, nullptr); }, eInvalidInput);
  RecordingHook hook;
  EXPECT_EQ(line.convertTo3d(), nullptr);
  EXPECT_FALSE(line.isPeriodic(period));
  EXPECT_EQ(line.paramOf(pt(0, 0)), 0.0);
  // The search reports the missing 3D form, then itself.
  EXPECT_EQ(hook.codes().size(), 4u);
}

// Catches assignment that keeps a plain base implementation when a segment
// is assigned, or that replaces it between two plain curves.
TEST(ZaGeCurve2d, Assignment) {
  PlainCurve2d a, b;
  const ZaGeEntity2dImpl* before = a.rawImpl();
  static_cast<ZaGeCurve2d&>(a) = b;
  EXPECT_EQ(a.rawImpl(), before);
  static_cast<ZaGeCurve2d&>(a) = ZaGeLineSeg2d(pt(1, 1), pt(2, 2));
  EXPECT_EQ(a.type(), ZaGe::kLineSeg2d);
  EXPECT_EQ(a.evalPoint(1.0), pt(2, 2));
}

// Catches results of a curve-curve query left without their curves when the
// query fails.
TEST(ZaGeCurve2d, PointOnCurvePreparation) {
  const ZaGeLineSeg2d a(pt(0, 0), pt(1, 0));
  // Curves without a 3D form: the curve-curve search fails.
  const TestCurve2d ta(TestShape2d::kLine, ZaGeInterval(0.0, 1.0)), tb(TestShape2d::kCircle, ZaGeInterval(0.0, 1.0));
  const ZaGeLine2d other;
  ZaGePointOnCurve2d ra(other, 0.5), rb;
  EXPECT_THROW(ta.getClosestPointTo(tb, ra, rb), ZaError_GeNotImplemted);
  EXPECT_EQ(ra.curve(), &ta);
  EXPECT_EQ(rb.curve(), &tb);
  EXPECT_EQ(ra.parameter(), 0.5);
  ZaGePointOnCurve2d approx(other, 0.25);
  EXPECT_THROW(a.getLocalClosestPoints(pt(0, 0), approx), ZaError_GeNotImplemted);
  EXPECT_EQ(approx.curve(), &a);
  ZaGePointOnCurve2d normal;
  EXPECT_TRUE(a.getNormalPoint(pt(0.5, 3), normal));
  EXPECT_EQ(normal.curve(), &a);
  EXPECT_EQ(normal.point(), pt(0.5, 0));
}

// Catches a bound block over a range that is not the swollen ortho box made
// general, and parameterless forms that use another range than the curve's.
TEST(ZaGeCurve2d, BoundBlocks) {
  const TestCurve2d line(TestShape2d::kLine, ZaGeInterval(0.0, 2.0));
  ZaGePoint2d base;
  ZaGeVector2d e1, e2;
  const ZaGeBoundBlock2d block = line.boundBlock(ZaGeInterval(0.5, 1.0));
  EXPECT_FALSE(block.isBox());
  block.get(base, e1, e2);
  expectNear(base, pt(0.5 - 1e-8, 1 - 1e-8), 1e-15);
  expectNear(e1, ZaGeVector2d(0.5 + 2e-8, 0), 1e-15);
  expectNear(e2, ZaGeVector2d(0, 1 + 2e-8), 1e-15);
  const ZaGeBoundBlock2d ortho = line.orthoBoundBlock();
  EXPECT_TRUE(ortho.isBox());
  ZaGePoint2d lo, hi;
  ortho.getMinMaxPoints(lo, hi);
  expectNear(lo, pt(-1e-8, -1e-8), 1e-15);
  expectNear(hi, pt(2 + 1e-8, 4 + 1e-8), 1e-15);
  line.boundBlock().getMinMaxPoints(lo, hi);
  expectNear(hi, pt(2 + 1e-8, 4 + 1e-8), 1e-15);
}

// Catches a conversion to 3D that does not refuse a target of another kind
// before anything else happens.
TEST(ZaGeCurve2d, ConvertTo3dTarget) {
  const PlainCurve2d plain;
  TestCurve target(TestShape::kLine, ZaGeInterval(0.0, 1.0));
  expectNotImplemented([&] { plain.convertTo3d(target); },
                       L"Not implemented yet method convertTo3d for Ge type kCurve2d");
  expectCode([&] { ZaGeLine2d().convertTo3d(target); }, eNotThatKindOfClass);
}

// Catches non-finite parameters or directions that make sampling grow past
// the asked count or an intersection divide by a zero cross product.
TEST(ZaGeCurve2d, NonFiniteInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const TestCurve2d line(TestShape2d::kLine, ZaGeInterval(nan, inf));
  ZaGePoint2dArray points;
  line.getSamplePoints(4, points);
  EXPECT_LE(points.length(), 4u);
  const ZaGeLine2d good;
  ZaGePoint2d p(7, 7);
  EXPECT_FALSE(ZaGeLine2d(pt(0, 0), ZaGeVector2d(0, 0)).intersectWith(good, p, ZaGeTol(0.0, -1.0)));
  EXPECT_EQ(p, pt(7, 7));
}

// Catches curve-curve closest points and splits of curves that have a 3D
// form but no search of their own: circle r = 1 against the segment x = 2
// meets at (1,0)/(2,0); two skew segments at their starts; a segment split
// at 0.25 of (0,0)-(4,0) ends at (1,0).
TEST(ZaGeCurve2d, ThroughThe3dForm) {
  const ZaGeCircArc2d circle(pt(0, 0), 1.0);
  const ZaGeLineSeg2d upright(pt(2, -1), pt(2, 1)), a(pt(0, 0), pt(1, 0)), b(pt(0, 1), pt(1, 2));
  const struct {
    const ZaGeCurve2d *first, *second;
    ZaGePoint2d p1, p2;
  } cases[] = {{&circle, &upright, pt(1, 0), pt(2, 0)}, {&a, &b, pt(0, 0), pt(0, 1)}};
  for (const auto& k : cases) {
    ZaGePointOnCurve2d r1, r2;
    k.first->getClosestPointTo(*k.second, r1, r2);
    expectNear(r1.point(), k.p1, 1e-9);
    expectNear(r2.point(), k.p2, 1e-9);
  }
  ZaGeCurve2d *left = nullptr, *right = nullptr;
  ZaGeLineSeg2d(pt(0, 0), pt(4, 0)).getSplitCurves(0.25, left, right);
  const std::unique_ptr<ZaGeCurve2d> own1(left), own2(right);
  ASSERT_TRUE(left && right);
  ZaGePoint2d s, e;
  ASSERT_TRUE(left->hasStartPoint(s) && left->hasEndPoint(e));
  expectNear(s, pt(0, 0), 1e-12);
  expectNear(e, pt(1, 0), 1e-12);
  ASSERT_TRUE(right->hasStartPoint(s) && right->hasEndPoint(e));
  expectNear(s, pt(1, 0), 1e-12);
  expectNear(e, pt(4, 0), 1e-12);
}

}  // namespace zatest_ZaGeCurve2dTest
