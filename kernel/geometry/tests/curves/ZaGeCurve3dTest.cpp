// Tests of the 3D curve handle and the generic algorithms of its
// implementation base, on the small curves of GeTestCurve.h.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "GeTestCurve.h"
#include "GeTestSupport.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

namespace zatest_ZaGeCurve3dTest {

const double kPi = std::acos(-1.0);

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
TEST(ZaGeCurve3d, EvaluationAndEnds) {
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  EXPECT_EQ(line.evalPoint(1.0), ZaGePoint3d(1, 2, 0));
  ZaGeVector3dArray d;
  d.append(ZaGeVector3d(9, 9, 9));
  EXPECT_EQ(line.evalPoint(1.0, 5, d), ZaGePoint3d(1, 2, 0));
  ASSERT_EQ(d.length(), 3u);
  EXPECT_EQ(d[0], ZaGeVector3d(1, 2, 0));
  line.evalPoint(1.0, 0, d);
  EXPECT_EQ(d.length(), 0u);
  line.evalPoint(1.0, -4, d);
  EXPECT_EQ(d.length(), 0u);
  ZaGeInterval range;
  ZaGePoint3d s(7, 7, 7), e(7, 7, 7);
  line.getInterval(range, s, e);
  EXPECT_EQ(range.upperBound(), 2.0);
  EXPECT_EQ(s, ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(e, ZaGePoint3d(2, 4, 0));
  EXPECT_EQ(line.midPoint(0.25), ZaGePoint3d(0.5, 1, 0));
  ZaGePoint3d m;
  EXPECT_TRUE(line.hasMidPoint(m, 0.75));
  EXPECT_EQ(m, ZaGePoint3d(1.5, 3, 0));
}

// Catches a mid point taken outside [0, 1] (also for a fraction that is not
// a number) and ends invented for a half-bounded curve.
TEST(ZaGeCurve3d, MidPointAndMissingEnds) {
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  expectCode([&] { line.midPoint(1.5); }, eNotApplicable);
  expectCode([&] { line.midPoint(std::numeric_limits<double>::quiet_NaN()); }, eNotApplicable);
  ZaGePoint3d p(7, 7, 7);
  EXPECT_FALSE(line.hasMidPoint(p, 1.5));
  EXPECT_FALSE(line.hasMidPoint(p, -0.1));
  EXPECT_EQ(p, ZaGePoint3d(7, 7, 7));

  TestCurve ray(TestShape::kLine, ZaGeInterval(true, 1.0));
  EXPECT_TRUE(ray.hasStartPoint(p));
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 0));
  EXPECT_FALSE(ray.hasEndPoint(p));
  EXPECT_FALSE(ray.hasMidPoint(p, 0.5));
  expectCode([&] { ray.midPoint(0.5); }, eCurveEndsMissed);
  ZaGePoint3dArray pts;
  ray.getSamplePoints(5, pts);
  EXPECT_EQ(pts.length(), 0u);
  EXPECT_FALSE(ray.isClosed());
}

// Catches wrong counts, parameters (summed from the lower bound) and the
// rules for the last sample of closed curves.
TEST(ZaGeCurve3d, SamplingByCount) {
  const struct {
    TestShape shape;
    double upper;
    TestPeriodic periodic;
    int count;
    unsigned expected;
  } cases[] = {
      {TestShape::kLine, 2, TestPeriodic::kNo, 1, 1},        // start only
      {TestShape::kLine, 2, TestPeriodic::kNo, 2, 2},        // start and end
      {TestShape::kLine, 2, TestPeriodic::kNo, 5, 5},        // open curve
      {TestShape::kLine, 2, TestPeriodic::kNo, 0, 0},        // nothing asked
      {TestShape::kCircle, 2 * kPi, TestPeriodic::kYes, 4, 3},  // periodic: no repeat
      {TestShape::kCircle, 2 * kPi, TestPeriodic::kNo, 4, 3},   // same tangents at the ends
      {TestShape::kCircle, 2 * kPi, TestPeriodic::kUnknown, 4, 3},  // periodicity unknown: stop
      {TestShape::kLoop, 1, TestPeriodic::kNo, 4, 4},        // closed, tangents differ
  };
  for (const auto& c : cases) {
    TestCurve curve(c.shape, ZaGeInterval(0, c.upper), c.periodic);
    ZaGePoint3dArray pts;
    ZaGeDoubleArray params;
    pts.append(ZaGePoint3d(9, 9, 9));
    params.append(9.0);
    curve.getSamplePoints(c.count, pts, params);
    EXPECT_EQ(pts.length(), c.expected) << int(c.shape) << " " << c.count;
    EXPECT_EQ(params.length(), c.expected);
  }
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  ZaGePoint3dArray pts;
  ZaGeDoubleArray params;
  line.getSamplePoints(5, pts, params);
  const double expectedParams[] = {0, 0.5, 1, 1.5, 2};
  for (unsigned i = 0; i < 5; ++i) {
    EXPECT_EQ(params[i], expectedParams[i]);
    EXPECT_EQ(pts[i], ZaGePoint3d(expectedParams[i], 2 * expectedParams[i], 0));
  }
  line.appendSamplePoints(2, pts, nullptr);
  EXPECT_EQ(pts.length(), 7u);
  EXPECT_EQ(params.length(), 5u);
}

// Catches the interval's own tolerance being ignored and a parameter beyond
// the ends that lands on an end point being rejected.
TEST(ZaGeCurve3d, IsOnParameter) {
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  EXPECT_TRUE(line.isOn(2.0 + 5e-13));
  EXPECT_FALSE(line.isOn(2.0 + 1e-9));
  EXPECT_FALSE(line.isOn(-0.5));
  TestCurve circle(TestShape::kCircle, ZaGeInterval(0, kPi));
  EXPECT_TRUE(circle.isOn(2 * kPi));   // lands on the start point (1, 0, 0)
  EXPECT_TRUE(circle.isOn(-kPi));      // lands on the end point (-1, 0, 0)
  EXPECT_FALSE(circle.isOn(1.5 * kPi));
  TestCurve ray(TestShape::kLine, ZaGeInterval(true, 0.0));
  EXPECT_TRUE(ray.isOn(1e300));
}

// Catches a closed loop reported degenerate and a collapsed curve missed.
TEST(ZaGeCurve3d, ClosedAndDegenerate) {
  TestCurve circle(TestShape::kCircle, ZaGeInterval(0, 2 * kPi));
  TestCurve loop(TestShape::kLoop, ZaGeInterval(0, 1));
  TestCurve dot(TestShape::kPoint, ZaGeInterval(0, 1));
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  EXPECT_TRUE(circle.isClosed());
  EXPECT_TRUE(loop.isClosed());
  EXPECT_FALSE(line.isClosed());
  ZaGe::EntityId kind = ZaGe::kObject;
  EXPECT_FALSE(loop.isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kObject);
  EXPECT_TRUE(dot.isDegenerate(kind));
  EXPECT_EQ(kind, ZaGe::kPosition3d);
  TestCurve ray(TestShape::kLine, ZaGeInterval(true, 0.0));
  EXPECT_FALSE(ray.isDegenerate(kind, ZaGeTol(1e300)));
}

// Catches a missing primitive failing silently, or naming the wrong method
// or kind; covers the hooks of parts not yet present.
TEST(ZaGeCurve3d, NotImplementedPaths) {
  PlainCurve plain;
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  ZaGePointOnCurve3d poc;
  ZaGeInterval range;
  double period = 0;
  ZaGePoint3d p;
  const struct {
    std::function<void()> call;
    const wchar_t* text;
  } cases[] = {
      {[&] { plain.evalPoint(0.0); }, L"Not implemented yet method evaluate for Ge type kCurve3d"},
      {[&] { plain.hasStartPoint(p); }, L"Not implemented yet method getInterval for Ge type kCurve3d"},
      {[&] { plain.getInterval(range); }, L"Not implemented yet method getInterval for Ge type kCurve3d"},
      {[&] { delete plain.copy(); }, L"Not implemented yet method copy for Ge type kCurve3d"},
      {[&] { plain.isPeriodic(period); }, L"Not implemented yet method isPeriodic for Ge type kCurve3d"},
      {[&] { plain.reverseParam(); }, L"Not implemented yet method reverseParam for Ge type kCurve3d"},
      {[&] { plain.getNormalPoint(ZaGePoint3d(), poc); }, L"Not implemented yet method getNormalPoint for Ge type kCurve3d"},
      {[&] { plain.closestPointTo(ZaGePoint3d()); }, L"Not implemented yet method getInterval for Ge type kCurve3d"},
      {[&] { plain.isOn(ZaGePoint3d()); }, L"Not implemented yet method getInterval for Ge type kCurve3d"},
      {[&] { plain.boundBlock(); }, L"Not implemented yet method getInterval for Ge type kCurve3d"},
      {[&] { TestCurve(TestShape::kLine, ZaGeInterval()).length(); },
       L"Not implemented yet method length for Ge type kExternalCurve3d"},
      {[&] { line.transformBy(ZaGeMatrix3d()); }, L"Not implemented yet method transformBy for Ge type kExternalCurve3d"},
  };
  for (const auto& c : cases) expectNotImplemented(c.call, c.text);
}

// Catches a crash or a made-up result when a host hook returns from a
// missing operation.
TEST(ZaGeCurve3d, ReturningHookNeutralAnswers) {
  RecordingHook hook;
  PlainCurve plain;
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  EXPECT_EQ(plain.evalPoint(3.0), ZaGePoint3d::kOrigin);
  ZaGePoint3d p(7, 7, 7);
  EXPECT_FALSE(plain.hasStartPoint(p));
  EXPECT_EQ(p, ZaGePoint3d(7, 7, 7));
  ZaGePoint3dArray pts;
  plain.getSamplePoints(3, pts);
  EXPECT_EQ(pts.length(), 0u);
  EXPECT_EQ(line.convertTo2d(), nullptr);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  EXPECT_EQ(line.getTrimmedOffset(1.0, ZaGeVector3d::kZAxis, pieces), eNonCoplanarGeometry);
  EXPECT_EQ(pieces.length(), 0u);
  EXPECT_EQ(plain.copy(), nullptr);  // no handle without an implementation object
  PlainCurve target;
  static_cast<ZaGeEntity3d&>(target) = plain;  // nothing to copy: target unchanged
  EXPECT_EQ(target.type(), ZaGe::kCurve3d);
  for (ZaResult c : RecordingHook::codes()) EXPECT_EQ(c, eNotImplementedYet);
}

// Catches assignment between curves copying the wrong way, sharing an
// implementation, or replacing a plain base needlessly.
TEST(ZaGeCurve3d, Assignment) {
  PlainCurve a, b;
  ZaGeEntity3dImpl* held = a.rawImpl();
  a = b;
  EXPECT_EQ(a.rawImpl(), held);
  TestCurve seg(TestShape::kLine, ZaGeInterval(0, 2));
  static_cast<ZaGeCurve3d&>(a) = seg;
  EXPECT_EQ(a.type(), ZaGe::kExternalCurve3d);
  EXPECT_NE(a.rawImpl(), static_cast<ZaGeEntity3dImpl*>(seg.testImpl()));
  EXPECT_EQ(a.evalPoint(2.0), ZaGePoint3d(2, 4, 0));
  TestCurve copyOfSeg(seg);
  EXPECT_EQ(copyOfSeg.evalPoint(1.0), ZaGePoint3d(1, 2, 0));
}

// Catches the results of a two-curve query not being bound to this and the
// other curve before the call (they stay bound when the call fails).
TEST(ZaGeCurve3d, PointOnCurveResultsAreBound) {
  TestCurve a(TestShape::kLine, ZaGeInterval(0, 2)), b(TestShape::kCircle, ZaGeInterval(0, 1));
  PlainCurve c;
  ZaGePointOnCurve3d ra(b, 0.25), rb(a, 0.75);
  expectNotImplemented([&] { a.getClosestPointTo(c, ra, rb); },
                       L"Not implemented yet method getInterval for Ge type kCurve3d");
  EXPECT_EQ(ra.curve(), &a);
  EXPECT_EQ(rb.curve(), &c);
  EXPECT_EQ(ra.parameter(), 0.25);
  ZaGePointOnCurve3d start(b, 0.5), other;
  expectCode([&] { a.getLocalClosestPoints(ZaGePoint3d(), start); }, eNotImplementedYet);
  EXPECT_EQ(start.curve(), &a);
  EXPECT_EQ(start.parameter(), 0.5);
}

// Catches bound blocks built from the wrong range, without the swell, or in
// the wrong form.
TEST(ZaGeCurve3d, BoundBlocksFromExtents) {
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 2));
  const ZaGeBoundBlock3d ortho = line.orthoBoundBlock();
  EXPECT_TRUE(ortho.isBox());
  EXPECT_EQ(line.testImpl()->lastExtentsRange, ZaGeInterval(0, 2));
  expectNear(ortho.minPoint(), ZaGePoint3d(-1e-8, -1e-8, -1e-8), 1e-20);
  expectNear(ortho.maxPoint(), ZaGePoint3d(2 + 1e-8, 4 + 1e-8, 1e-8), 1e-15);
  const ZaGeBoundBlock3d block = line.boundBlock(ZaGeInterval(0.5, 1));
  EXPECT_FALSE(block.isBox());
  EXPECT_EQ(line.testImpl()->lastExtentsRange, ZaGeInterval(0.5, 1));
  expectNear(block.center(), ZaGePoint3d(0.75, 1.5, 0), 1e-15);
}

}  // namespace zatest_ZaGeCurve3dTest
