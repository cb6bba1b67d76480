// Tests of point entities, positions and points on 3D curves.
#include <gtest/gtest.h>

#include "GeTestCurve.h"
#include "GeTestSupport.h"
#include "geometry/curves/ZaGePointEnt2d.h"
#include "geometry/curves/ZaGePointEnt2dImpl.h"
#include "geometry/curves/ZaGePointEnt3d.h"
#include "geometry/curves/ZaGePointEnt3dImpl.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/curves/ZaGePointOnCurve3dImpl.h"

namespace zatest_ZaGePointEntTest {

// Runs the call and compares the whole message, so both the method name and the kind name are
// pinned. Use it only while no RecordingHook is alive: under a hook the same calls return default
// values instead of throwing, and this would report "no error".
template <class F>
void expectNotImplemented(F f, const wchar_t* text) {
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_STREQ(e.description().c_str(), text);
  }
}

// Catches a wrong default point, motions not reaching the point, and
// equality across kinds.
TEST(ZaGePosition3d, ValueAndMotions) {
  ZaGePosition3d origin;
  EXPECT_EQ(origin.point3d(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(ZaGePoint3d(origin), ZaGePoint3d(0, 0, 0));
  ZaGePosition3d p(1, 2, 3);
  p.translateBy(ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(p.point3d(), ZaGePoint3d(2, 2, 3));
  // Without a given centre the scaling is about the origin, so (2, 2, 3) doubles to (4, 4, 6).
  p.scaleBy(2.0);
  EXPECT_EQ(p.point3d(), ZaGePoint3d(4, 4, 6));
  EXPECT_TRUE(p.isKindOf(ZaGe::kPointEnt3d));
  EXPECT_TRUE(p.isKindOf(ZaGe::kEntity3d));
  EXPECT_FALSE(p.isKindOf(ZaGe::kPointOnCurve3d));

  // An offset of 5e-11 is within the default point tolerance, 0.1 is far outside it.
  ZaGePosition3d near(4, 4, 6 + 5e-11), far(4, 4, 6.1);
  EXPECT_TRUE(p == near);
  EXPECT_TRUE(p != far);
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 10));
  // The test line maps t to (t, 2t, 0).
  ZaGePointOnCurve3d onLine(line, 4.0);  // at (4, 8, 0)
  ZaGePosition3d same(4, 8, 0);
  EXPECT_EQ(onLine.point3d(), same.point3d());
  // The locations agree, yet the kinds differ, and the answer must be the same from either side.
  EXPECT_FALSE(same.isEqualTo(onLine));
  EXPECT_FALSE(onLine.isEqualTo(same));

  // The copy must hold its own point: setting q may not move p.
  ZaGePosition3d q(p);
  q.set(7, 8, 9);
  EXPECT_EQ(p.point3d(), ZaGePoint3d(4, 4, 6));
  p = q;
  EXPECT_EQ(p.point3d(), ZaGePoint3d(7, 8, 9));
}

// Catches missing operations answering silently and a message naming a base
// kind instead of the most derived one.
TEST(ZaGePosition3d, NotImplemented) {
  ZaGePosition3d p;
  expectNotImplemented([&] { p.isOn(ZaGePoint3d()); }, L"Not implemented yet method isOn for Ge type kPosition3d");
  ZaGePointEnt3dImpl bare;
  expectNotImplemented([&] { bare.point3d(); }, L"Not implemented yet method point3d for Ge type kPointEnt3d");
  // The conversion goes through point3d, so the error names that method.
  expectNotImplemented([&] { (void)static_cast<ZaGePoint3d>(bare); }, L"Not implemented yet method point3d for Ge type kPointEnt3d");
  // The delete frees the copy should the call ever return one instead of throwing.
  expectNotImplemented([&] { delete bare.copy(); }, L"Not implemented yet method copy for Ge type kPointEnt3d");
  // From here to the end of the scope errors are recorded rather than thrown, so the calls that
  // threw above now return the origin and null. Creating the hook earlier would break the checks
  // before it.
  RecordingHook hook;
  EXPECT_EQ(bare.point3d(), ZaGePoint3d::kOrigin);
  EXPECT_EQ(bare.copy(), nullptr);
}

// Catches evaluation at a stale parameter or on the old curve, and a
// missing curve not being reported.
TEST(ZaGePointOnCurve3d, PointStoresBeforeEvaluating) {
  ZaGePointOnCurve3d poc;
  EXPECT_EQ(poc.curve(), nullptr);
  EXPECT_EQ(poc.parameter(), 0.0);
  try {
    poc.point();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  {
    // The inner scope ends the hook before the remaining checks; one failed evaluation must record
    // exactly one error.
    RecordingHook hook;
    EXPECT_EQ(poc.point(), ZaGePoint3d::kOrigin);
    EXPECT_EQ(RecordingHook::codes().size(), 1u);
  }
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 10)), circle(TestShape::kCircle, ZaGeInterval(0, 6));
  poc.setCurve(line);
  EXPECT_EQ(poc.point(3.0), ZaGePoint3d(3, 6, 0));
  EXPECT_EQ(poc.parameter(), 3.0);
  // Curve and parameter must both be stored before evaluating. The old line at 0 would give (0, 0,
  // 0), and the circle at the old parameter 3 would not give (1, 0, 0).
  EXPECT_EQ(poc.point(circle, 0.0), ZaGePoint3d(1, 0, 0));
  // The point refers to the caller's curve and does not copy it, so that curve has to outlive the
  // point.
  EXPECT_EQ(poc.curve(), &circle);
  EXPECT_EQ(poc.point3d(), ZaGePoint3d(1, 0, 0));
  EXPECT_TRUE(poc.isKindOf(ZaGe::kPointEnt3d));
}

// Catches the parameter tolerance being ignored or curves being compared
// before the parameters.
TEST(ZaGePointOnCurve3d, Equality) {
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 10));
  // Taken before any comparison, so the check further down proves that equality never evaluates
  // this curve.
  const int evaluations = line.testImpl()->evaluations;
  ZaGePointOnCurve3d a(line, 1.0), b(line, 1.0 + 1e-11), c(line, 1.001);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  TestCurve sameLine(TestShape::kLine, ZaGeInterval(0, 10)), circle(TestShape::kCircle, ZaGeInterval(0, 10));
  // A separate curve object of the same shape counts as equal; identity is not required.
  EXPECT_TRUE(a == ZaGePointOnCurve3d(sameLine, 1.0));
  EXPECT_FALSE(a == ZaGePointOnCurve3d(circle, 1.0));
  EXPECT_EQ(line.testImpl()->evaluations, evaluations);
  // Two points without a curve, both at parameter 0, are equal.
  ZaGePointOnCurve3d none1, none2;
  EXPECT_TRUE(none1 == none2);
  EXPECT_FALSE(none1 == a);
}

// Catches derivative and curvature calls not storing their parameter, and
// assignment replacing the target's implementation object.
TEST(ZaGePointOnCurve3d, DerivStoresAndAssignmentKeepsImpl) {
  TestCurve line(TestShape::kLine, ZaGeInterval(0, 10));
  ZaGePointOnCurve3d a(line);
  // The parameter is stored before the error is raised, so 2.5 remains although the call threw.
  expectNotImplemented([&] { a.deriv(1, 2.5); }, L"Not implemented yet method deriv for Ge type kPointOnCurve3d");
  EXPECT_EQ(a.parameter(), 2.5);
  double k = 7.0;
  expectNotImplemented([&] { a.curvature(4.0, k); },
                       L"Not implemented yet method curvature for Ge type kPointOnCurve3d");
  EXPECT_EQ(a.parameter(), 4.0);
  expectNotImplemented([&] { a.isSingular(); }, L"Not implemented yet method isSingular for Ge type kPointOnCurve3d");
  // Translation is carried out through transformBy, hence the method name in the message.
  expectNotImplemented([&] { a.translateBy(ZaGeVector3d(1, 0, 0)); },
                       L"Not implemented yet method transformBy for Ge type kPointOnCurve3d");
  {
    // Under the hook the failed calls answer with a zero vector and false, and k keeps its old
    // value. The stored parameter stays 4.0, which the assignment below relies on.
    RecordingHook hook;
    EXPECT_EQ(a.deriv(1), ZaGeVector3d());
    EXPECT_FALSE(a.curvature(k));
    EXPECT_EQ(k, 7.0);
  }
  ZaGePointOnCurve3d b;
  // Remembered to show that assignment copies curve and parameter into the existing implementation
  // object, whereas copy construction makes a new one. Both still refer to the same curve.
  const ZaGeEntity3dImpl* held = ZaGeEntity3dImpl::getImpl(&b);
  b = a;
  EXPECT_EQ(ZaGeEntity3dImpl::getImpl(&b), held);
  EXPECT_EQ(b.curve(), &line);
  EXPECT_EQ(b.parameter(), 4.0);
  ZaGePointOnCurve3d copied(a);
  EXPECT_EQ(copied.curve(), &line);
  EXPECT_NE(ZaGeEntity3dImpl::getImpl(&copied), ZaGeEntity3dImpl::getImpl(&a));
}

// Catches the 2D twins diverging from the 3D ones: default point, motions,
// equality, the quiet isEqualTo of the bare 2D base and the named errors.
TEST(ZaGePosition2d, ValueMotionsAndErrors) {
  ZaGePosition2d p;
  EXPECT_EQ(p.point2d(), ZaGePoint2d(0, 0));
  p.set(1, 2);
  // (1, 2) moves to (2, 2), then doubles about the origin to (4, 4).
  p.translateBy(ZaGeVector2d(1, 0));
  p.scaleBy(2.0);
  EXPECT_EQ(ZaGePoint2d(p), ZaGePoint2d(4, 4));
  EXPECT_TRUE(p.isKindOf(ZaGe::kPointEnt2d));
  EXPECT_TRUE(p == ZaGePosition2d(4, 4 + 5e-11));
  EXPECT_FALSE(p == ZaGePosition2d(4, 4.1));
  ZaGePosition2d q(p);
  p = ZaGePosition2d(9, 9);
  EXPECT_EQ(q.point2d(), ZaGePoint2d(4, 4));
  expectNotImplemented([&] { p.isOn(ZaGePoint2d()); }, L"Not implemented yet method isOn for Ge type kPosition2d");
  ZaGePointEnt2dImpl bare;
  expectNotImplemented([&] { bare.point2d(); }, L"Not implemented yet method point2d for Ge type kPointEnt2d");
  expectNotImplemented([&] { bare.copy(); }, L"Not implemented yet method copy for Ge type kPointEnt2d");
  // Unlike the two calls above, this one raises no error: the bare base answers false even when
  // compared with itself.
  EXPECT_FALSE(bare.isEqualTo(bare, ZaGeContext::gTol));
}

}  // namespace zatest_ZaGePointEntTest
