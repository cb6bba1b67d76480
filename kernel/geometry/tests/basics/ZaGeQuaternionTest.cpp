#include <gtest/gtest.h>

#include <cmath>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeQuaternion.h"

namespace zatest_ZaGeQuaternionTest {

constexpr double kPi = 3.141592653589793;

// Equal up to the sign of the whole quaternion.
void expectSameRotation(const ZaGeQuaternion& a, const ZaGeQuaternion& b) {
  const double s = (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) < 0 ? -1.0 : 1.0;
  EXPECT_NEAR(a.w, s * b.w, 1e-12);
  EXPECT_NEAR(a.x, s * b.x, 1e-12);
  EXPECT_NEAR(a.y, s * b.y, 1e-12);
  EXPECT_NEAR(a.z, s * b.z, 1e-12);
}

// Catches wrong branches of the matrix conversion; half turns have trace -1
// and take the largest-diagonal branch for each axis.
TEST(ZaGeQuaternion, FromMatrix) {
  const double h = std::sqrt(0.5);
  struct Case { ZaGeVector3d axis; double angle; ZaGeQuaternion q; } cases[] = {
      {{1, 0, 0}, kPi, {0, 1, 0, 0}},
      {{0, 1, 0}, kPi, {0, 0, 1, 0}},
      {{0, 0, 1}, kPi, {0, 0, 0, 1}},
      {{0, 0, 1}, kPi / 2, {h, 0, 0, h}},
      {{1, 0, 0}, 0.0, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ZaGeQuaternion q;
    q.set(ZaGeMatrix3d::rotation(c.angle, c.axis));
    expectSameRotation(q, c.q);
  }
}

// Catches slerp end points, the shortest-path flip and the nearly-opposite
// formula.
TEST(ZaGeQuaternion, Slerp) {
  ZaGeQuaternion a(2, 0, 0, 0), b(std::sqrt(0.5), 0, 0, std::sqrt(0.5));
  expectSameRotation(a.slerp(b, 0.0, true), ZaGeQuaternion(1, 0, 0, 0));
  EXPECT_EQ(a.w, 1.0);  // normalised in place
  expectSameRotation(a.slerp(b, 1.0, true), b);
  // Half way to a quarter turn about z: an eighth turn, (cos pi/8, 0, 0, sin pi/8).
  const ZaGeQuaternion mid = a.slerp(b, 0.5, true);
  EXPECT_NEAR(mid.w, 0.9238795325112867, 1e-12);
  EXPECT_NEAR(mid.z, 0.3826834323650898, 1e-12);

  ZaGeQuaternion flip(-1, 0, 0, 0);
  const ZaGeQuaternion same = a.slerp(flip, 0.5, true);
  EXPECT_EQ(flip.w, 1.0);  // negated in place
  expectSameRotation(same, ZaGeQuaternion(1, 0, 0, 0));

  ZaGeQuaternion p(0.5, 0.5, 0.5, 0.5), opposite(-0.5, -0.5, -0.5, -0.5);
  const ZaGeQuaternion end = p.slerp(opposite, 1.0, false);
  EXPECT_NEAR(end.w, 0.5, 1e-12);  // (z, -y, x, -w)
  EXPECT_NEAR(end.x, -0.5, 1e-12);
  EXPECT_NEAR(end.y, 0.5, 1e-12);
  EXPECT_NEAR(end.z, -0.5, 1e-12);
}

// Catches overflow in the norm, a zero quaternion normalised into NaN and a
// wrong Hamilton product.
TEST(ZaGeQuaternion, NormAndProduct) {
  EXPECT_DOUBLE_EQ(ZaGeQuaternion(1e200, 1e200, 1e200, 1e200).norm(), 2e200);
  ZaGeQuaternion zero(0, 0, 0, 0);
  zero.normalize();
  EXPECT_EQ(zero.w, 0.0);
  const ZaGeQuaternion k = ZaGeQuaternion(0, 1, 0, 0) * ZaGeQuaternion(0, 0, 1, 0);
  EXPECT_TRUE(k.isEqualTo(ZaGeQuaternion(0, 0, 0, 1)));
  ZaGeQuaternion q(0, 0, 1, 0);
  q.preMultBy(ZaGeQuaternion(0, 1, 0, 0));
  EXPECT_TRUE(q == k);
}

}  // namespace zatest_ZaGeQuaternionTest
