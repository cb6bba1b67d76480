/*
 * Checks 2D affine maps: inverses, construction about a centre, shape queries, conformal
 * decomposition and products. Matrices act on column points, with the images of the axes in the
 * first two columns and the translation in the third. Expected values are small enough to follow
 * by hand, and composed maps are compared within a tolerance. Where an inverse must fail, a
 * recording hook collects the error codes so that the identity fallback can be checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeScale2d.h"

namespace zatest_ZaGeMatrix2dTest {

constexpr double kPi = 3.141592653589793;

// Takes the two upper rows only; the last row stays as the default constructor leaves it.
ZaGeMatrix2d fromRows(double a, double b, double c, double d, double e, double f) {
  ZaGeMatrix2d m;
  m.entry[0][0] = a, m.entry[0][1] = b, m.entry[0][2] = c;
  m.entry[1][0] = d, m.entry[1][1] = e, m.entry[1][2] = f;
  return m;
}

// Catches a wrong affine inverse and a near-singular matrix inverted into
// huge or NaN entries.
TEST(ZaGeMatrix2d, Inverse) {
  // The translation of the inverse is the inverted linear part applied to (-3, -4): x = -(0.5*3 -
  // 0.5*4) = 0.5 and y = -4.
  EXPECT_TRUE(fromRows(2, 1, 3, 0, 1, 4).inverse().isEqualTo(fromRows(0.5, -0.5, 0.5, 0, 1, -4),
                                                             ZaGeContext::gZeroTol));
  RecordingHook hook;
  EXPECT_EQ(fromRows(1e-60, 0, 0, 0, 1e-60, 0).inverse(), ZaGeMatrix2d::kIdentity);
  // NaN makes every ordered comparison false, so a plain "determinant below tolerance" test would
  // let this matrix through.
  EXPECT_EQ(fromRows(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1, 0).inverse(),
            ZaGeMatrix2d::kIdentity);
  EXPECT_EQ(RecordingHook::codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput}));
  const ZaGeMatrix2d m = ZaGeMatrix2d::rotation(0.3, ZaGePoint2d(1, 2)) * ZaGeMatrix2d::scaling(2, ZaGePoint2d(3, 4));
  EXPECT_TRUE((m * m.inverse()).isEqualTo(ZaGeMatrix2d::kIdentity, ZaGeTol(1e-12)));
}

// Catches rotation or scaling ignoring the centre.
TEST(ZaGeMatrix2d, RotationScalingMirroring) {
  expectNear(ZaGeMatrix2d::rotation(kPi / 2, ZaGePoint2d(1, 0)) * ZaGePoint2d(2, 0), ZaGePoint2d(1, 1));
  expectNear(ZaGeMatrix2d::scaling(ZaGeScale2d(2, 3), ZaGePoint2d(1, 1)) * ZaGePoint2d(2, 2), ZaGePoint2d(3, 4));
  expectNear(ZaGeMatrix2d::mirroring(ZaGePoint2d(1, 1)) * ZaGePoint2d(1, 2), ZaGePoint2d(1, 0));
  // The point (2, 0) lies one unit along the source x axis from (1, 0). That axis maps to +y, so
  // the image is (0, 5) + (0, 1) = (0, 6).
  const ZaGeMatrix2d a = ZaGeMatrix2d::alignCoordSys(ZaGePoint2d(1, 0), ZaGeVector2d::kXAxis, ZaGeVector2d::kYAxis,
                                                     ZaGePoint2d(0, 5), ZaGeVector2d::kYAxis, -ZaGeVector2d::kXAxis);
  expectNear(a * ZaGePoint2d(2, 0), ZaGePoint2d(0, 6));
}

// Catches the singularity test using the vector tolerance, and the raw
// perpendicularity of the shape tests.
TEST(ZaGeMatrix2d, ShapeTests) {
  const ZaGeMatrix2d small = ZaGeMatrix2d::scaling(0.5e-5);  // det 2.5e-11
  EXPECT_TRUE(small.isSingular());
  // The determinant 2.5e-11 exceeds the first tolerance, 1e-11, but not the second, 1.0, so the
  // answer shows which of the two is used.
  EXPECT_FALSE(small.isSingular(ZaGeTol(1e-11, 1.0)));
  EXPECT_TRUE(ZaGeMatrix2d::scaling(2).isUniScaledOrtho());
  EXPECT_FALSE(ZaGeMatrix2d::scaling(ZaGeScale2d(1, 2)).isUniScaledOrtho());
  EXPECT_TRUE(ZaGeMatrix2d::scaling(ZaGeScale2d(1, 2)).isScaledOrtho());
  // Zero columns still count as perpendicular, so isScaledOrtho accepts them, but a uniform scale
  // must also be nonzero.
  EXPECT_FALSE(ZaGeMatrix2d::scaling(0.0).isUniScaledOrtho());
  EXPECT_TRUE(ZaGeMatrix2d::scaling(0.0).isScaledOrtho());
  EXPECT_FALSE(fromRows(1, 1, 0, 0, 1, 0).isScaledOrtho());
  EXPECT_EQ(ZaGeMatrix2d::scaling(ZaGeScale2d(3, -4)).scale(), 4.0);
}

// Catches isConformal writing outputs for a non-conformal map or misreading
// a reflection.
TEST(ZaGeMatrix2d, IsConformal) {
  double scale = -1, angle = -1;
  bool mirror = true;
  ZaGeVector2d axis;
  EXPECT_TRUE((ZaGeMatrix2d::rotation(0.5) * ZaGeMatrix2d::scaling(2)).isConformal(scale, angle, mirror, axis));
  EXPECT_DOUBLE_EQ(scale, 2.0);
  EXPECT_DOUBLE_EQ(angle, 0.5);
  EXPECT_FALSE(mirror);
  EXPECT_TRUE(ZaGeMatrix2d::scaling(ZaGeScale2d(2, -2)).isConformal(scale, angle, mirror, axis));
  EXPECT_TRUE(mirror);
  expectNear(axis, ZaGeVector2d(1, 0));
  // Perpendicular columns of unequal length fail the test, yet scale is still set to the larger
  // length, 3. The sheared matrix below fails without touching scale, which is why it is reset to
  // -1 first.
  EXPECT_FALSE(ZaGeMatrix2d::scaling(ZaGeScale2d(1, 3)).isConformal(scale, angle, mirror, axis));
  EXPECT_EQ(scale, 3.0);
  scale = -1;
  EXPECT_FALSE(fromRows(1, 1, 0, 0, 1, 0).isConformal(scale, angle, mirror, axis));
  EXPECT_EQ(scale, -1.0);
}

// Catches products in the wrong order and self-product aliasing.
TEST(ZaGeMatrix2d, ProductsAndCoordSystem) {
  const ZaGeMatrix2d t = ZaGeMatrix2d::translation(ZaGeVector2d(1, 0));
  const ZaGeMatrix2d r = ZaGeMatrix2d::rotation(kPi / 2);
  // The right factor acts first: (1, 0) turns to (0, 1), then shifts to (1, 1). The reverse order
  // would give (0, 2).
  expectNear((t * r) * ZaGePoint2d(1, 0), ZaGePoint2d(1, 1));
  ZaGeMatrix2d twice = t;
  twice *= twice;
  expectNear(twice.translation(), ZaGeVector2d(2, 0));
  ZaGeMatrix2d cs;
  // Dirties the last row so that the check below proves setCoordSystem resets it and does not just
  // fill the upper rows.
  cs.entry[2][0] = 9.0;
  // These axes are neither unit length nor perpendicular, and must come back exactly as given,
  // without normalising.
  cs.setCoordSystem(ZaGePoint2d(1, 2), ZaGeVector2d(3, 4), ZaGeVector2d(5, 6));
  EXPECT_EQ(cs.entry[2][0], 0.0);
  ZaGePoint2d o;
  ZaGeVector2d x, y;
  cs.getCoordSystem(o, x, y);
  expectNear(o, ZaGePoint2d(1, 2));
  expectNear(y, ZaGeVector2d(5, 6));
  expectNear(cs.getCsXAxis(), ZaGeVector2d(3, 4));
  expectNear(cs.getCsOrigin(), ZaGePoint2d(1, 2));
}

}  // namespace zatest_ZaGeMatrix2dTest
