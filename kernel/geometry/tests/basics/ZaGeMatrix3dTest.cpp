#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace zatest_ZaGeMatrix3dTest {

constexpr double kPi = 3.141592653589793;

ZaGeMatrix3d fromRows(std::initializer_list<std::initializer_list<double>> rows) {
  ZaGeMatrix3d m;
  int i = 0;
  for (const auto& row : rows) {
    int j = 0;
    for (double v : row) m.entry[i][j++] = v;
    ++i;
  }
  return m;
}

// Catches a rotation that ignores its centre, the tiny-angle shortcut
// keeping a translation, and the general path used for a near-z axis.
TEST(ZaGeMatrix3d, RotationCases) {
  const ZaGeMatrix3d r = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1), ZaGePoint3d(1, 0, 0));
  expectNear(r * ZaGePoint3d(2, 0, 0), ZaGePoint3d(1, 1, 0));
  EXPECT_TRUE(ZaGeMatrix3d::rotation(1e-16, ZaGeVector3d(1, 2, 3), ZaGePoint3d(5, 5, 5))
                  .isEqualTo(ZaGeMatrix3d::kIdentity, ZaGeContext::gZeroTol));
  const ZaGeMatrix3d nearZ = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(1e-11, 0, 1));
  EXPECT_EQ(nearZ.entry[0][2], 0.0);  // the general formula would give about 1e-11
  EXPECT_EQ(nearZ.entry[2][0], 0.0);
  const ZaGeMatrix3d aboutY = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 1, 0));
  expectNear(aboutY * ZaGePoint3d(0, 0, 1), ZaGePoint3d(1, 0, 0));
  const ZaGeMatrix3d aboutX = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(1, 0, 0));
  expectNear(aboutX * ZaGePoint3d(0, 1, 0), ZaGePoint3d(0, 0, 1));
  const ZaGeMatrix3d general = ZaGeMatrix3d::rotation(2 * kPi / 3, ZaGeVector3d(2, 2, 2));
  expectNear(general * ZaGePoint3d(0, 1, 0), ZaGePoint3d(0, 0, 1));
}

// Catches an over-large, non-finite angle or a zero axis producing a matrix
// of NaN instead of the hook and the identity.
TEST(ZaGeMatrix3d, RotationFailuresGiveIdentity) {
  RecordingHook hook;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ZaGeMatrix3d::rotation(2e10, ZaGeVector3d(0, 0, 1)), ZaGeMatrix3d::kIdentity);
  EXPECT_EQ(ZaGeMatrix3d::rotation(nan, ZaGeVector3d(0, 0, 1)), ZaGeMatrix3d::kIdentity);
  EXPECT_EQ(ZaGeMatrix3d::rotation(1.0, ZaGeVector3d()), ZaGeMatrix3d::kIdentity);
  EXPECT_EQ(RecordingHook::codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput, eInvalidInput}));
}

// Catches wrong reference axes of the arbitrary-axis rule.
TEST(ZaGeMatrix3d, PlaneToWorld) {
  EXPECT_EQ(ZaGeMatrix3d::planeToWorld(ZaGeVector3d(0, 0, 1)), ZaGeMatrix3d::kIdentity);
  // (0.01, 0, 1): y reference, x axis (1, 0, -0.01) / sqrt(1.0001) (python3).
  expectNear(ZaGeMatrix3d::planeToWorld(ZaGeVector3d(0.01, 0, 1)).getCsXAxis(),
             ZaGeVector3d(0.9999500037496876, 0, -0.009999500037496876));
  expectNear(ZaGeMatrix3d::planeToWorld(ZaGeVector3d(0.1, 0, 1)).getCsXAxis(), ZaGeVector3d(0, 1, 0));
  const ZaGeVector3d n(1, 2, 3);
  const ZaGeMatrix3d p = ZaGeMatrix3d::planeToWorld(n);
  expectNear(p.getCsZAxis(), n.normal());
  EXPECT_TRUE((ZaGeMatrix3d::worldToPlane(n) * p).isEqualTo(ZaGeMatrix3d::kIdentity, ZaGeTol(1e-12)));
  EXPECT_NEAR(p.det(), 1.0, 1e-12);
}

// Catches wrong cofactors or translation in the affine inverse and the
// inverse overwriting its own input.
TEST(ZaGeMatrix3d, InverseValues) {
  const ZaGeMatrix3d a = fromRows({{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, 1}});
  EXPECT_TRUE(a.inverse().isEqualTo(
      fromRows({{0.5, 0, 0, -0.5}, {0, 0.25, 0, -0.5}, {0, 0, 0.125, -0.375}, {0, 0, 0, 1}}),
      ZaGeContext::gZeroTol));
  ZaGeMatrix3d b = fromRows({{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 5}, {0, 0, 0, 1}});
  const ZaGeMatrix3d expected = fromRows({{1, -2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -5}, {0, 0, 0, 1}});
  ASSERT_TRUE(b.inverse(b, 0.0));
  EXPECT_TRUE(b.isEqualTo(expected, ZaGeContext::gZeroTol));
  const ZaGeMatrix3d c = ZaGeMatrix3d::rotation(0.7, ZaGeVector3d(1, -2, 3), ZaGePoint3d(4, 5, 6)) *
                         ZaGeMatrix3d::scaling(3.0, ZaGePoint3d(1, 0, 0));
  EXPECT_TRUE((c * c.inverse()).isEqualTo(ZaGeMatrix3d::kIdentity, ZaGeTol(1e-12)));
}

// Catches the three failure reports of the inverse being mixed up, and a
// zero determinant passing with tolerance 0.
TEST(ZaGeMatrix3d, InverseFailures) {
  RecordingHook hook;
  const ZaGeMatrix3d tiny = fromRows({{1e-301, 0, 0, 7}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  EXPECT_EQ(tiny.inverse(), ZaGeMatrix3d::kIdentity);
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>{eDegenerateGeometry});
  ZaGeMatrix3d result;
  result.entry[0][0] = 42.0;
  EXPECT_TRUE(tiny.inverse(result, 0.0));
  EXPECT_FALSE(tiny.inverse(result, 1e-300));
  const ZaGeMatrix3d zero = fromRows({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  ZaGeMatrix3d untouched;
  untouched.entry[0][0] = 42.0;
  EXPECT_FALSE(zero.inverse(untouched, 0.0));
  EXPECT_EQ(untouched.entry[0][0], 42.0);
  try {
    tiny.inverse(ZaGeTol(1e-10));
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  EXPECT_EQ(RecordingHook::codes().size(), 1u);  // thrown directly, not through the hook
  ZaGeMatrix3d nanM;
  nanM.entry[1][1] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(nanM.inverse(), ZaGeMatrix3d::kIdentity);
}

// Catches wrong answers of the shape tests.
TEST(ZaGeMatrix3d, ShapeTests) {
  ZaGeMatrix3d coplanar;
  coplanar.setCoordSystem(ZaGePoint3d(), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), ZaGeVector3d(1, 1, 0));
  EXPECT_FALSE(coplanar.isSingular());
  ZaGeMatrix3d parallel;
  parallel.setCoordSystem(ZaGePoint3d(), ZaGeVector3d(1, 0, 0), ZaGeVector3d(-2, 0, 0), ZaGeVector3d(0, 0, 1));
  EXPECT_TRUE(parallel.isSingular());
  EXPECT_TRUE(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 0, 1)).isSingular());

  ZaGeMatrix3d persp;
  persp.entry[3][3] = 2.0;
  EXPECT_FALSE(persp.isPerspective());
  persp.entry[3][1] = 1e-9;
  EXPECT_TRUE(persp.isPerspective());

  EXPECT_TRUE(ZaGeMatrix3d::scaling(2.0).isUniScaledOrtho());
  EXPECT_FALSE(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1)).isUniScaledOrtho());
  EXPECT_TRUE(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1)).isScaledOrtho());
  EXPECT_FALSE(coplanar.isScaledOrtho());

  const ZaGeMatrix3d m = fromRows({{3, 0, -7, 0}, {4, 1, 0, 0}, {0, 0, 2, 9}, {0, 0, 0, 1}});
  EXPECT_EQ(m.scale(), std::sqrt(53.0));
  EXPECT_EQ(m.norm(), 7.0);
  EXPECT_EQ(m.det(), 6.0);
}

// Catches validateZero using the wrong tolerance or bound.
TEST(ZaGeMatrix3d, ValidateZero) {
  ZaGeMatrix3d m;
  m.entry[0][1] = 1e-11;
  m.entry[2][3] = -1e-10;
  m.entry[1][0] = 2e-10;
  m.validateZero(ZaGeTol(1e-10));
  EXPECT_EQ(m.entry[0][1], 0.0);
  EXPECT_EQ(m.entry[2][3], 0.0);
  EXPECT_EQ(m.entry[1][0], 2e-10);
}

// Catches products in the wrong order and aliasing in self-products.
TEST(ZaGeMatrix3d, ProductOrder) {
  const ZaGeMatrix3d t = ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0));
  const ZaGeMatrix3d r = ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d(0, 0, 1));
  expectNear((t * r) * ZaGePoint3d(1, 0, 0), ZaGePoint3d(1, 1, 0));
  expectNear(ZaGeMatrix3d(t).preMultBy(r) * ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 2, 0));
  ZaGeMatrix3d twice = t;
  twice *= twice;
  expectNear(twice.translation(), ZaGeVector3d(2, 0, 0));
  EXPECT_EQ(t.transpose().entry[3][0], 1.0);
}

// Catches wrong point reflection and alignment of coordinate systems.
TEST(ZaGeMatrix3d, MirroringAndAlignment) {
  expectNear(ZaGeMatrix3d::mirroring(ZaGePoint3d(1, 1, 1)) * ZaGePoint3d(1, 2, 3), ZaGePoint3d(1, 0, -1));
  const ZaGeMatrix3d a = ZaGeMatrix3d::alignCoordSys(
      ZaGePoint3d(1, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis,
      ZaGePoint3d(0, 0, 5), ZaGeVector3d::kYAxis, -ZaGeVector3d::kXAxis, ZaGeVector3d::kZAxis);
  expectNear(a * ZaGePoint3d(1, 0, 0), ZaGePoint3d(0, 0, 5));
  expectNear(a * ZaGePoint3d(2, 0, 0), ZaGePoint3d(0, 1, 5));
  expectNear(a * ZaGePoint3d(1, 1, 0), ZaGePoint3d(-1, 0, 5));
  RecordingHook hook;
  ZaGeMatrix3d::alignCoordSys(ZaGePoint3d(), ZaGeVector3d::kXAxis, ZaGeVector3d::kXAxis, ZaGeVector3d::kZAxis,
                              ZaGePoint3d(), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, ZaGeVector3d::kZAxis);
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>{eDegenerateGeometry});
}

// Catches wrong elevation or in-plane translation of the local 2D map.
TEST(ZaGeMatrix3d, ConvertToLocal) {
  ZaGeVector3d normal(0, 0, 1);
  double elevation = 0.0;
  const ZaGeMatrix2d m = ZaGeMatrix3d::translation(ZaGeVector3d(1, 2, 3)).convertToLocal(normal, elevation);
  EXPECT_EQ(elevation, 3.0);
  expectNear(normal, ZaGeVector3d(0, 0, 1));
  EXPECT_TRUE(m.isEqualTo(ZaGeMatrix2d::translation(ZaGeVector2d(1, 2))));

  // A half turn about x: the image plane has normal (0, 0, -1), whose
  // arbitrary-axis x axis is (-1, 0, 0); the plane z = 2 becomes z = -2, at
  // elevation 2 along the new normal, and the in-plane map is a half turn.
  normal.set(0, 0, 1);
  elevation = 2.0;
  const ZaGeMatrix2d f = ZaGeMatrix3d::rotation(kPi, ZaGeVector3d::kXAxis).convertToLocal(normal, elevation);
  expectNear(normal, ZaGeVector3d(0, 0, -1));
  EXPECT_NEAR(elevation, 2.0, 1e-12);
  EXPECT_TRUE(f.isEqualTo(ZaGeMatrix2d::scaling(-1.0), ZaGeTol(1e-12)));
}

}  // namespace zatest_ZaGeMatrix3dTest
