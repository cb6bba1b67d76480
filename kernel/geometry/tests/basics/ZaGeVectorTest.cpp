#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeVector2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeVectorTest {

constexpr double kPi = 3.141592653589793;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Catches overflow in the fast length path.
TEST(ZaGeVector3d, LengthBeyondOverflow) {
  EXPECT_DOUBLE_EQ(ZaGeVector3d(1e200, 1e200, 1e200).length(), std::sqrt(3.0) * 1e200);
  EXPECT_DOUBLE_EQ(ZaGeVector2d(1e200, 1e200).length(), std::sqrt(2.0) * 1e200);
  EXPECT_EQ(ZaGeVector3d(3, 4, 12).length(), 13.0);
}

// Catches an off-by-tolerance in normalisation: exactly 1e-10 is too short,
// 1.5e-10 normalises; a short vector is left unchanged when the hook returns.
TEST(ZaGeVector3d, NormalizeAtTheTolerance) {
  RecordingHook hook;
  ZaGeVector3d shortV(1e-10, 0, 0);
  EXPECT_TRUE(shortV.isZeroLength());
  shortV.normalize();
  EXPECT_EQ(shortV.x, 1e-10);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);

  ZaGeVector3d ok(1.5e-10, 0, 0);
  EXPECT_FALSE(ok.isZeroLength());
  EXPECT_EQ(ok.normalize().x, 1.0);
  EXPECT_EQ(RecordingHook::codes().size(), 1u);

  ZaGe::ErrorCondition flag = ZaGe::kConditionOk;
  ZaGeVector3d(0, 0, 0).normalize(ZaGeContext::gTol, flag);
  EXPECT_EQ(flag, ZaGe::kZeroLengthThis);
  ZaGeVector3d(kNaN, 0, 0).normalize(ZaGeContext::gTol, flag);
  EXPECT_EQ(flag, ZaGe::kZeroLengthThis);  // never a NaN "unit" vector
  EXPECT_EQ(RecordingHook::codes().size(), 1u);
}

// Catches 2D normalisation without the error hook on a zero vector.
TEST(ZaGeVector2d, NormalizeZeroCallsHook) {
  RecordingHook hook;
  ZaGeVector2d v(0, 0);
  v.normalize();
  EXPECT_EQ(v.x, 0.0);
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eInvalidInput);
  expectNear(ZaGeVector2d(3, 4).normal(), ZaGeVector2d(0.6, 0.8));
  EXPECT_EQ(ZaGeVector2d(3, 4).normalizeGetLength(), 5.0);
  EXPECT_EQ(ZaGeVector2d(1e-301, 0).normalizeGetLength(), 0.0);
}

// Catches 3D equality made Euclidean or 2D equality made component-wise.
TEST(ZaGeVector, EqualityMetrics) {
  EXPECT_TRUE(ZaGeVector3d(1e-10, 1e-10, 1e-10).isEqualTo(ZaGeVector3d()));
  EXPECT_FALSE(ZaGeVector3d(1.1e-10, 0, 0) == ZaGeVector3d());
  EXPECT_FALSE(ZaGeVector2d(1e-10, 1e-10).isEqualTo(ZaGeVector2d()));
  EXPECT_TRUE(ZaGeVector2d(1e-10, 0) == ZaGeVector2d());
  EXPECT_TRUE(ZaGeVector3d(1, 0, 0).isUnitLength());
  EXPECT_FALSE(ZaGeVector3d(1, 1e-4, 0).isUnitLength());
}

// Catches wrong answers or conditions of the 3D parallel family.
TEST(ZaGeVector3d, ParallelCodirectionalPerpendicular) {
  struct Case {
    ZaGeVector3d a, b;
    bool parallel, codirectional, perpendicular;
    ZaGe::ErrorCondition flag, perpFlag;
  } cases[] = {
      {{1, 0, 0}, {-1, 0, 0}, true, false, false, ZaGe::kConditionOk, ZaGe::kConditionOk},
      {{2, 0, 0}, {5, 0, 0}, true, true, false, ZaGe::kConditionOk, ZaGe::kConditionOk},
      {{1, 0, 0}, {0, 3, 0}, false, false, true, ZaGe::kConditionOk, ZaGe::kConditionOk},
      {{0, 0, 0}, {0, 0, 0}, true, true, true, ZaGe::kZeroLengthThis, ZaGe::kZeroLengthThis},
      {{0, 0, 0}, {1, 0, 0}, false, false, true, ZaGe::kZeroLengthThis, ZaGe::kZeroLengthThis},
      {{1, 0, 0}, {0, 0, 0}, false, false, true, ZaGe::kZeroLengthArg1, ZaGe::kZeroLengthArg1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGe::ErrorCondition flag;
    EXPECT_EQ(c.a.isParallelTo(c.b, ZaGeContext::gTol, flag), c.parallel);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codirectional);
    EXPECT_EQ(c.a.isPerpendicularTo(c.b, ZaGeContext::gTol, flag), c.perpendicular);
    EXPECT_EQ(flag, c.perpFlag);
  }
}

// Catches the 2D tests behaving like the 3D ones: raw perpendicularity, zero
// vectors with a condition are not parallel, a lone zero vector calls the hook.
TEST(ZaGeVector2d, ParallelFamily) {
  ZaGe::ErrorCondition flag;
  EXPECT_TRUE(ZaGeVector2d().isParallelTo(ZaGeVector2d()));
  EXPECT_FALSE(ZaGeVector2d().isParallelTo(ZaGeVector2d(), ZaGeContext::gTol, flag));
  EXPECT_EQ(flag, ZaGe::kZeroLengthThis);
  EXPECT_FALSE(ZaGeVector2d(1, 0).isCodirectionalTo(ZaGeVector2d(), ZaGeContext::gTol, flag));
  EXPECT_EQ(flag, ZaGe::kZeroLengthArg1);
  EXPECT_TRUE(ZaGeVector2d(1, 1).isParallelTo(ZaGeVector2d(-3, -3)));
  EXPECT_FALSE(ZaGeVector2d(1, 1).isCodirectionalTo(ZaGeVector2d(-3, -3)));
  // Raw dot products: 1e-11 passes; 1e-9 fails although the cosine is 1e-14.
  EXPECT_TRUE(ZaGeVector2d(1e5, 0).isPerpendicularTo(ZaGeVector2d(1e-16, 1)));
  EXPECT_FALSE(ZaGeVector2d(1e5, 0).isPerpendicularTo(ZaGeVector2d(1e-14, 1)));
  EXPECT_THROW(ZaGeVector2d(1, 0).isParallelTo(ZaGeVector2d()), ZaError);
}

// Catches wrong quadrants and the reference-vector rule of the angles.
TEST(ZaGeVector, Angles) {
  const ZaGeVector3d x(1, 0, 0), y(0, 1, 0);
  EXPECT_DOUBLE_EQ(x.angleTo(y), kPi / 2);
  EXPECT_DOUBLE_EQ(x.angleTo(y, ZaGeVector3d(0, 0, -1)), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(x.angleTo(y, ZaGeVector3d(0, 0, 1)), kPi / 2);
  EXPECT_EQ(x.angleTo(ZaGeVector3d(1e-11, 0, 0)), 0.0);
  EXPECT_DOUBLE_EQ(x.angleTo(-x), kPi);
  EXPECT_DOUBLE_EQ(ZaGeVector2d(0, -1).angle(), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(ZaGeVector2d(1, 0).angleTo(ZaGeVector2d(0, -2)), kPi / 2);
  EXPECT_DOUBLE_EQ(ZaGeVector2d(1, 0).angleToCCW(ZaGeVector2d(0, -2)), -kPi / 2);
  EXPECT_EQ(ZaGeVector2d(1, 0).angleTo(ZaGeVector2d(1e-11, 0)), 0.0);
}

// Catches a left-handed rotation and missing angle limits.
TEST(ZaGeVector3d, RotateBy) {
  RecordingHook hook;
  expectNear(ZaGeVector3d(1, 0, 0).rotateBy(kPi / 2, ZaGeVector3d(0, 0, 2)), ZaGeVector3d(0, 1, 0));
  // A third of a turn about (1, 1, 1) permutes the axes cyclically.
  expectNear(ZaGeVector3d(1, 0, 0).rotateBy(2 * kPi / 3, ZaGeVector3d(1, 1, 1)), ZaGeVector3d(0, 1, 0));
  ZaGeVector3d v(1, 2, 3);
  v.rotateBy(1e-17, ZaGeVector3d(0, 0, 0));
  EXPECT_TRUE(RecordingHook::codes().empty());
  for (double angle : {2e10, kNaN}) {
    v.rotateBy(angle, ZaGeVector3d(0, 0, 1));
    EXPECT_EQ(v.x, 1.0);
  }
  v.rotateBy(1.0, ZaGeVector3d(0, 0, 0));
  EXPECT_EQ(v.y, 2.0);
  EXPECT_EQ(RecordingHook::codes(), (std::vector<ZaResult>{eInvalidInput, eInvalidInput, eInvalidInput}));
  expectNear(ZaGeVector2d(1, 0).rotateBy(kPi / 2), ZaGeVector2d(0, 1));
}

// Catches wrong reflection formulas and zero normals producing NaN.
TEST(ZaGeVector, Mirror) {
  RecordingHook hook;
  expectNear(ZaGeVector3d(1, 2, 3).mirror(ZaGeVector3d(0, 0, 2)), ZaGeVector3d(1, 2, -3));
  expectNear(ZaGeVector2d(1, 0).mirror(ZaGeVector2d(1, 1)), ZaGeVector2d(0, 1));
  // Only an exactly zero 2D line is rejected (zero tolerance).
  expectNear(ZaGeVector2d(1, 0).mirror(ZaGeVector2d(1e-20, 0)), ZaGeVector2d(1, 0));
  EXPECT_TRUE(RecordingHook::codes().empty());
  EXPECT_EQ(ZaGeVector3d(1, 2, 3).mirror(ZaGeVector3d()).z, 3.0);
  EXPECT_EQ(ZaGeVector2d(1, 2).mirror(ZaGeVector2d()).y, 2.0);
  EXPECT_EQ(RecordingHook::codes().size(), 2u);
}

// Catches wrong projection points and wrong failure reports.
TEST(ZaGeVector3d, ProjectAlongDirection) {
  const ZaGeVector3d n(0, 0, 1), v(1, 1, 1);
  expectNear(v.project(n, ZaGeVector3d(0, 0, 1)), ZaGeVector3d(1, 1, 0));
  expectNear(v.project(n, ZaGeVector3d(1, 0, 1)), ZaGeVector3d(0, 1, 0));
  struct Case { ZaGeVector3d normal, dir; ZaGe::ErrorCondition flag; } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, ZaGe::kZeroLengthArg1},
      {{0, 0, 1}, {0, 0, 0}, ZaGe::kZeroLengthArg2},
      {{0, 0, 1}, {1, 0, 0}, ZaGe::kArgsPerpendicular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaGe::ErrorCondition flag;
    EXPECT_TRUE(v.project(c.normal, c.dir, ZaGeContext::gTol, flag).isZeroLength());
    EXPECT_EQ(flag, c.flag);
  }
  RecordingHook hook;
  EXPECT_TRUE(v.project(n, ZaGeVector3d(1, 0, 0)).isZeroLength());
  EXPECT_EQ(RecordingHook::codes(), std::vector<ZaResult>{eInvalidAxis});
}

// Catches an orthogonal projection keeping the normal component.
TEST(ZaGeVector3d, OrthoProject) {
  expectNear(ZaGeVector3d(1, 2, 3).orthoProject(ZaGeVector3d(0, 0, 5)), ZaGeVector3d(1, 2, 0));
  ZaGe::ErrorCondition flag;
  EXPECT_TRUE(ZaGeVector3d(1, 2, 3).orthoProject(ZaGeVector3d(), ZaGeContext::gTol, flag).isZeroLength());
  EXPECT_EQ(flag, ZaGe::kZeroLengthArg1);
  EXPECT_THROW(ZaGeVector3d(1, 2, 3).orthoProject(ZaGeVector3d()), ZaError);
}

// Catches tie-breaking to the earlier index.
TEST(ZaGeVector, LargestElement) {
  struct Case { ZaGeVector3d v; unsigned index; } cases[] = {
      {{1, 1, 1}, 2}, {{2, 2, 1}, 1}, {{3, -1, 2}, 0}, {{1, -3, 2}, 1}, {{1, 2, -3}, 2}, {{2, 1, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(c.v.largestElement(), c.index);
  }
  EXPECT_EQ(ZaGeVector2d(1, 1).largestElement(), 1u);
  EXPECT_EQ(ZaGeVector2d(-2, 1).largestElement(), 0u);
}

ZaGeVector3d* g_seen = nullptr;
void fixedOrtho(const ZaGeVector3d& in, ZaGeVector3d& out) {
  *g_seen = in;
  out.set(7, 8, 9);
}

// Catches perpVector bypassing the replaceable orthogonal-vector hook.
TEST(ZaGeVector3d, PerpVectorUsesHook) {
  expectNear(ZaGeVector3d(0, 0, 3).perpVector(), ZaGeVector3d(1, 0, 0));
  ZaGeVector3d seen;
  g_seen = &seen;
  auto saved = ZaGeContext::gOrthoVector;
  ZaGeContext::gOrthoVector = &fixedOrtho;
  const ZaGeVector3d p = ZaGeVector3d(1, 2, 3).perpVector();
  ZaGeContext::gOrthoVector = saved;
  expectNear(p, ZaGeVector3d(7, 8, 9));
  expectNear(seen, ZaGeVector3d(1, 2, 3));
}

// Catches setLength failing on tiny vectors and wrong scaling.
TEST(ZaGeVector3d, SetLength) {
  expectNear(ZaGeVector3d(3, 4, 0).setLength(10), ZaGeVector3d(6, 8, 0));
  expectNear(ZaGeVector3d(1e-301, 0, 0).setLength(2), ZaGeVector3d(2e-301, 0, 0), 0);
  EXPECT_EQ(ZaGeVector3d(3, 4, 0).normalizeGetLength(5.0), 0.0);
}

// Catches vectors picking up a matrix's translation or projective row.
TEST(ZaGeVector, TransformIgnoresTranslation) {
  ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(5, 6, 7));
  m.entry[0][1] = 2.0;
  m.entry[3][2] = 4.0;
  expectNear(ZaGeVector3d(1, 1, 1).transformBy(m), ZaGeVector3d(3, 1, 1));
  ZaGeMatrix2d m2 = ZaGeMatrix2d::translation(ZaGeVector2d(5, 6));
  m2.entry[1][0] = 3.0;
  expectNear(m2 * ZaGeVector2d(1, 1), ZaGeVector2d(1, 4));
  const ZaGeMatrix3d t = ZaGeVector3d(1, 2, 3);
  expectNear(t.translation(), ZaGeVector3d(1, 2, 3));
}

// Catches the basic arithmetic operators mixing up operands.
TEST(ZaGeVector, Arithmetic) {
  const ZaGeVector3d a(1, 2, 3), b(4, 5, 6);
  expectNear(a.crossProduct(b), ZaGeVector3d(-3, 6, -3));
  EXPECT_EQ(a.dotProduct(b), 32.0);
  expectNear(2.0 * a - b / 2.0, ZaGeVector3d(0, 1.5, 3));
  EXPECT_EQ(ZaGeVector2d(1, 2).crossProduct(ZaGeVector2d(3, 4)), -2.0);
  expectNear(ZaGeVector2d(1, 2).perpVector(), ZaGeVector2d(-2, 1));
  EXPECT_EQ(a[2], 3.0);
}

}  // namespace zatest_ZaGeVectorTest
