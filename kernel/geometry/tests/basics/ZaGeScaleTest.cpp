/*
 * Checks how scale factors are read from matrices, divided out of them and combined. Reading
 * leaves the matrix alone, while removing also rewrites it, so the tests look at both the returned
 * scale and what remains. A mirrored matrix does not tell which axis was negative, so the expected
 * values fix where the sign goes. Degenerate input is observed through a hook that records error
 * codes.
 */
#include <gtest/gtest.h>

#include "GeTestSupport.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeScale2d.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaGeScaleTest {

// Catches a lost sign for mirrored matrices in extractScale.
TEST(ZaGeScale3d, ExtractScale) {
  ZaGeScale3d s;
  s.extractScale(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 3, 4), ZaGePoint3d(1, 1, 1)));
  EXPECT_TRUE(s.isEqualTo(ZaGeScale3d(2, 3, 4)));
  // The x factor was negative, yet the sign comes back on z: (-2, 3, 4) is read as (2, 3, -4).
  s.extractScale(ZaGeMatrix3d::scaling(ZaGeScale3d(-2, 3, 4)));
  EXPECT_TRUE(s.isEqualTo(ZaGeScale3d(2, 3, -4)));
  ZaGeScale2d s2;
  // In 2D the sign is dropped by extractScale, unlike removeScale below, which puts it on x.
  s2.extractScale(ZaGeMatrix2d::scaling(ZaGeScale2d(-2, 3)));
  EXPECT_TRUE(s2.isEqualTo(ZaGeScale2d(2, 3)));
}

// Catches the wrong axis taking the sign and a zero axis dividing into NaN.
TEST(ZaGeScale, RemoveScale) {
  ZaGeMatrix3d m = ZaGeMatrix3d::scaling(ZaGeScale3d(-2, 3, 4));
  m.setTranslation(ZaGeVector3d(7, 8, 9));
  ZaGeMatrix3d withX = m;
  ZaGeScale3d s;
  // The flag puts the sign on x, which matches the input, so only the translation remains.
  s.removeScale(withX, true);
  EXPECT_TRUE(s.isEqualTo(ZaGeScale3d(-2, 3, 4)));
  EXPECT_TRUE(withX.isEqualTo(ZaGeMatrix3d::translation(ZaGeVector3d(7, 8, 9))));
  // By default z takes the sign: column x becomes -2 / 2 = -1 and column z becomes 4 / -4 = -1.
  s.removeScale(m);
  EXPECT_TRUE(s.isEqualTo(ZaGeScale3d(2, 3, -4)));
  expectNear(m.getCsXAxis(), ZaGeVector3d(-1, 0, 0));
  expectNear(m.getCsZAxis(), ZaGeVector3d(0, 0, -1));
  expectNear(m.translation(), ZaGeVector3d(7, 8, 9));

  ZaGeMatrix2d m2 = ZaGeMatrix2d::scaling(ZaGeScale2d(2, -3));
  ZaGeScale2d s2;
  s2.removeScale(m2);
  EXPECT_TRUE(s2.isEqualTo(ZaGeScale2d(-2, 3)));
  EXPECT_TRUE(m2.isEqualTo(ZaGeMatrix2d::scaling(ZaGeScale2d(-1, -1))));

  RecordingHook hook;
  // A zero y factor cannot be divided out, so the matrix must stay as it was and one code is
  // recorded.
  ZaGeMatrix3d flat = ZaGeMatrix3d::scaling(ZaGeScale3d(1, 0, 1));
  s.removeScale(flat);
  EXPECT_TRUE(flat.isEqualTo(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 0, 1)), ZaGeContext::gZeroTol));
  ZaGeMatrix2d flat2 = ZaGeMatrix2d::scaling(0.0);
  s2.removeScale(flat2);
  EXPECT_EQ(RecordingHook::codes(), (std::vector<ZaResult>{eDegenerateGeometry, eDegenerateGeometry}));
}

// Catches signs counted in the proportionality test and products that are
// not component-wise.
TEST(ZaGeScale, ProductsAndTests) {
  EXPECT_TRUE(ZaGeScale3d(-2, 2, 2).isProportional());
  EXPECT_FALSE(ZaGeScale3d(2, 2, 3).isProportional());
  EXPECT_TRUE(ZaGeScale2d(-1, 1).isProportional());
  EXPECT_TRUE((ZaGeScale3d(1, 2, 3) * ZaGeScale3d(4, 5, 6)).isEqualTo(ZaGeScale3d(4, 10, 18)));
  EXPECT_TRUE((2.0 * ZaGeScale2d(1, 2)).isEqualTo(ZaGeScale2d(2, 4)));
  EXPECT_TRUE(ZaGeScale3d(2, 4, 8).inverse().isEqualTo(ZaGeScale3d(0.5, 0.25, 0.125)));
  const ZaGeMatrix3d m = ZaGeScale3d(2, 3, 4);
  expectNear(m * ZaGePoint3d(1, 1, 1), ZaGePoint3d(2, 3, 4));
  const ZaGeMatrix2d m2 = ZaGeScale2d(2, 3);
  expectNear(m2 * ZaGePoint2d(1, 1), ZaGePoint2d(2, 3));
  EXPECT_TRUE(ZaGeScale3d::kIdentity.isEqualTo(ZaGeScale3d()));
}

}  // namespace zatest_ZaGeScaleTest
