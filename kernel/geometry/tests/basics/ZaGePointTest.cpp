#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace zatest_ZaGePointTest {

constexpr double kPi = 3.141592653589793;

// Catches point equality compared per component or without squaring.
TEST(ZaGePoint, EqualityIsEuclidean) {
  EXPECT_TRUE(ZaGePoint3d(1e-10, 0, 0) == ZaGePoint3d::kOrigin);
  EXPECT_FALSE(ZaGePoint3d(1e-10, 1e-10, 0) == ZaGePoint3d::kOrigin);
  EXPECT_TRUE(ZaGePoint2d(0.6e-10, 0.8e-10) == ZaGePoint2d::kOrigin);
  EXPECT_FALSE(ZaGePoint2d(1e-10, 1e-10).isEqualTo(ZaGePoint2d::kOrigin));
  EXPECT_TRUE(ZaGePoint3d(1, 1, 1).isEqualTo(ZaGePoint3d(1.5, 1, 1), ZaGeTol(0.5, 0.0)));
}

// Catches a missing homogeneous division and a degenerate weight changing
// the point in the condition form.
TEST(ZaGePoint3d, ProjectiveTransform) {
  ZaGeMatrix3d m;
  m.entry[3][3] = 2.0;
  m.entry[0][3] = 4.0;
  expectNear(ZaGePoint3d(2, 4, 6).transformBy(m), ZaGePoint3d(3, 2, 3));

  ZaGeMatrix3d flat;
  flat.entry[3][2] = 1.0;
  flat.entry[3][3] = 0.0;
  ZaGePoint3d p(1, 2, 0);
  EXPECT_FALSE(std::isfinite(ZaGePoint3d(p).transformBy(flat).x));
  ZaGe::ErrorCondition flag;
  p.transformBy(flat, flag);
  EXPECT_EQ(flag, ZaGe::kDegenerateResult);
  expectNear(p, ZaGePoint3d(1, 2, 0), 0);

  ZaGePoint3d q(1, 2, 3);
  q.transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 1, 1)), flag);
  EXPECT_EQ(flag, ZaGe::kConditionOk);
  expectNear(q, ZaGePoint3d(2, 3, 4));
}

// Catches rotation about the origin instead of the base point.
TEST(ZaGePoint, RotateAndScaleAboutBase) {
  expectNear(ZaGePoint3d(2, 0, 0).rotateBy(kPi / 2, ZaGeVector3d(0, 0, 1), ZaGePoint3d(1, 0, 0)),
             ZaGePoint3d(1, 1, 0));
  expectNear(ZaGePoint3d(3, 3, 3).scaleBy(2, ZaGePoint3d(1, 1, 1)), ZaGePoint3d(5, 5, 5));
  expectNear(ZaGePoint2d(2, 0).rotateBy(kPi / 2, ZaGePoint2d(1, 0)), ZaGePoint2d(1, 1));
  expectNear(ZaGePoint2d(3, 3).scaleBy(-1, ZaGePoint2d(1, 1)), ZaGePoint2d(-1, -1));
}

// Catches a 2D point transform that divides by the last row or drops the
// translation.
TEST(ZaGePoint2d, AffineTransform) {
  ZaGeMatrix2d m = ZaGeMatrix2d::translation(ZaGeVector2d(1, 2));
  m.entry[2][2] = 5.0;
  m.entry[2][0] = 3.0;
  expectNear(ZaGePoint2d(1, 1).transformBy(m), ZaGePoint2d(2, 3));
}

// Catches mixed-up operands of the point arithmetic.
TEST(ZaGePoint, Arithmetic) {
  ZaGePoint3d a(1, 2, 3), b(4, 6, 3);
  expectNear(b - a, ZaGeVector3d(3, 4, 0));
  EXPECT_EQ(a.distanceTo(b), 5.0);
  EXPECT_EQ(ZaGePoint2d(1, 2).distanceSqrdTo(ZaGePoint2d(4, 6)), 25.0);
  a.swapWithPoint(b);
  expectNear(a, ZaGePoint3d(4, 6, 3));
  expectNear(ZaGePoint3d().setToSum(b, ZaGeVector3d(1, 1, 1)), ZaGePoint3d(2, 3, 4));
  const ZaGePoint2d flat = a.convert2d();
  expectNear(ZaGePoint3d().set(flat, 9), ZaGePoint3d(4, 6, 9));
}

}  // namespace zatest_ZaGePointTest
