// Tests of points on 2D curves: storage, evaluation, comparison, the
// not-implemented derivatives and assignment.
#include <gtest/gtest.h>

#include <memory>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "geometry/curves/ZaGePointEnt2d.h"

namespace zatest_ZaGePointOnCurve2dTest {

ZaGePoint2d pt(double x, double y) { return ZaGePoint2d(x, y); }

// Catches a default point that evaluates without a curve instead of
// reporting eNotInitializedYet, and a missing origin under a returning hook.
TEST(ZaGePointOnCurve2d, NoCurve) {
  ZaGePointOnCurve2d p;
  EXPECT_EQ(p.curve(), nullptr);
  EXPECT_EQ(p.parameter(), 0.0);
  try {
    p.point();
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  RecordingHook hook;
  EXPECT_EQ(p.point(), ZaGePoint2d::kOrigin);
  ASSERT_EQ(hook.codes().size(), 1u);
  EXPECT_EQ(hook.codes()[0], eNotInitializedYet);
}

// Catches forms with a parameter or curve that evaluate without storing
// them, or that keep the old curve.
TEST(ZaGePointOnCurve2d, StoringForms) {
  const ZaGeLineSeg2d a(pt(0, 0), pt(2, 0)), b(pt(0, 0), pt(0, 4));
  ZaGePointOnCurve2d p(a, 0.5);
  EXPECT_EQ(p.point(), pt(1, 0));
  EXPECT_EQ(p.point2d(), pt(1, 0));
  EXPECT_EQ(p.point(0.25), pt(0.5, 0));
  EXPECT_EQ(p.parameter(), 0.25);
  EXPECT_EQ(p.point(b, 0.75), pt(0, 3));
  EXPECT_EQ(p.curve(), &b);
  EXPECT_EQ(p.type(), ZaGe::kPointOnCurve2d);
  EXPECT_TRUE(p.isKindOf(ZaGe::kPointEnt2d));
}

// Catches a derivative that fails without keeping the stored parameter, and
// an isSingular that does not end in the derivative's error.
TEST(ZaGePointOnCurve2d, NotImplementedDerivatives) {
  const ZaGeLineSeg2d a(pt(0, 0), pt(2, 0));
  ZaGePointOnCurve2d p(a, 0.5);
  try {
    p.deriv(1, 0.75);
    ADD_FAILURE() << "no error";
  } catch (const ZaError_GeNotImplemted& e) {
    EXPECT_STREQ(e.description().c_str(), L"Not implemented yet method deriv for Ge type kPointOnCurve2d");
  }
  EXPECT_EQ(p.parameter(), 0.75);
  EXPECT_THROW(p.isSingular(), ZaError_GeNotImplemted);
  double c = 3.0;
  EXPECT_THROW(p.curvature(0.1, c), ZaError_GeNotImplemted);
  EXPECT_EQ(p.parameter(), 0.1);
  EXPECT_THROW(ZaGePointOnCurve2d().translateBy(ZaGeVector2d(1, 0)), ZaError);
  RecordingHook hook;
  EXPECT_TRUE(p.isSingular());
  EXPECT_FALSE(p.curvature(c));
  EXPECT_EQ(c, 3.0);
}

// Catches comparisons that ignore the parameter tolerance, compare curves
// of points whose parameters already differ, or match other point kinds.
TEST(ZaGePointOnCurve2d, Equality) {
  const ZaGeLineSeg2d a(pt(0, 0), pt(2, 0)), same(pt(0, 0), pt(2, 0)), other(pt(0, 0), pt(3, 0));
  EXPECT_TRUE(ZaGePointOnCurve2d(a, 1.0).isEqualTo(ZaGePointOnCurve2d(same, 1.0 + 1e-11)));
  EXPECT_FALSE(ZaGePointOnCurve2d(a, 1.0).isEqualTo(ZaGePointOnCurve2d(a, 1.001)));
  EXPECT_FALSE(ZaGePointOnCurve2d(a, 1.0).isEqualTo(ZaGePointOnCurve2d(other, 1.0)));
  EXPECT_FALSE(ZaGePointOnCurve2d(a, 0.0).isEqualTo(ZaGePosition2d(0, 0)));
  EXPECT_TRUE(ZaGePointOnCurve2d().isEqualTo(ZaGePointOnCurve2d()));
  EXPECT_FALSE(ZaGePointOnCurve2d().isEqualTo(ZaGePointOnCurve2d(a, 0.0)));
}

// Catches assignment that replaces the implementation object between two
// points on curves, and copies that lose the shared curve.
TEST(ZaGePointOnCurve2d, AssignmentAndCopy) {
  const ZaGeLineSeg2d a(pt(0, 0), pt(2, 0));
  ZaGePointOnCurve2d p, q(a, 0.5);
  const ZaGeEntity2dImpl* before = ZaGeEntity2dImpl::getImpl(&p);
  p = q;
  EXPECT_EQ(ZaGeEntity2dImpl::getImpl(&p), before);
  EXPECT_EQ(p.curve(), &a);
  EXPECT_EQ(p.parameter(), 0.5);
  const ZaGePointOnCurve2d copy(q);
  EXPECT_EQ(copy.curve(), &a);
  std::unique_ptr<ZaGeEntity2d> heap(q.copy());
  EXPECT_TRUE(heap->isEqualTo(q));
}

}  // namespace zatest_ZaGePointOnCurve2dTest
