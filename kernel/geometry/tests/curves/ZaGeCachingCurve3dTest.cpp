/*
 * Checks two curves that wrap another curve: one answers points and lengths from a chord table,
 * the other passes parameters through and scales lengths. Lengths and parameters at lengths are
 * tested as inverses of each other, since both must rest on the same table. Refused operations are
 * compared by error code through a small helper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeCachingCurve3d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_ZaGeCachingCurve3dTest {

const double kPi = std::acos(-1.0);

// Turns a thrown ZaError into its code and a normal return into eOk; an exception of another type
// passes through and fails the test.
ZaResult codeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

// Catches lengths and parameters at lengths that do not follow the chord
// table, or run past its ends.
TEST(CachingCurve3d, LengthsFromTheTable) {
  const ZaGeLineSeg3d seg(ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0));
  const ZaGeCachingCurve3d c(&seg, 0.01);
  ZaGeInterval r;
  c.getInterval(r);
  const double t0 = r.lowerBound(), t1 = r.upperBound();
  EXPECT_NEAR(c.length(t0, t1), 5.0, 1e-12);
  EXPECT_NEAR(c.length(t0, t0 + (t1 - t0) / 4), 1.25, 1e-12);
  EXPECT_EQ(c.length((t0 + t1) / 2, (t0 + t1) / 2), 0.0);
  EXPECT_NEAR(c.paramAtLength(t0, 2.5, true), (t0 + t1) / 2, 1e-12);
  // A length as small as 5e-11 counts as zero, so the start parameter comes back exactly.
  EXPECT_EQ(c.paramAtLength(t0, 5e-11, true), t0);

  const ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 2.0);
  const ZaGeCachingCurve3d ca(&arc, 1e-3);
  ca.getInterval(r);
  EXPECT_NEAR(r.upperBound(), 2 * kPi, 1e-12);
  const double whole = ca.length(0, 2 * kPi);
  // Chords run inside the circle, so their sum is close to 4 pi but not equal; hence the loose
  // tolerance.
  EXPECT_NEAR(whole, 4 * kPi, 1e-2);
  EXPECT_NEAR(ca.length(1.0, 4.0), ca.length(1.0, 2.5) + ca.length(2.5, 4.0), 1e-12);
  EXPECT_NEAR(ca.length(0.5, ca.paramAtLength(0.5, 3.0, true)), 3.0, 1e-9);
  // With false the search runs backwards from 5.0, so the parameter found is the lower end of the
  // measured piece.
  EXPECT_NEAR(ca.length(ca.paramAtLength(5.0, 3.0, false), 5.0), 3.0, 1e-9);
  // A length beyond the curve stops at the interval end in either direction instead of wrapping
  // around the circle.
  EXPECT_EQ(ca.paramAtLength(1.0, 100.0, true), r.upperBound());
  EXPECT_EQ(ca.paramAtLength(1.0, 100.0, false), 0.0);
  ZaGeVector3dArray d;
  ca.evalPoint(1.0, 3, d);
  ASSERT_EQ(d.length(), 3u);
  // The first derivative has about the speed of the arc, its radius 2; the third is returned as
  // zero.
  EXPECT_NEAR(d[0].length(), 2.0, 1e-2);
  EXPECT_EQ(d[2].length(), 0.0);
}

// Catches evaluation that reads past the table, and refused operations
// that change the cache.
TEST(CachingCurve3d, RefusalsAndRange) {
  const ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 2.0);
  ZaGeCachingCurve3d c(&arc, 1e-3);
  EXPECT_EQ(c.type(), ZaGe::kExternalCurve3d);
  EXPECT_EQ(codeOf([&] { c.evalPoint(2 * kPi + 1e-3); }), eDegenerateGeometry);
  // An overshoot of 5e-11 is tolerated and gives the end point, unlike the 1e-3 above.
  expectNear(c.evalPoint(2 * kPi + 5e-11), ZaGePoint3d(2, 0, 0), 1e-9);
  EXPECT_EQ(codeOf([&] { c.transformBy(ZaGeMatrix3d::scaling(2.0)); }), eNotImplementedYet);
  EXPECT_EQ(codeOf([&] { c.reverseParam(); }), eNotImplementedYet);
  EXPECT_EQ(codeOf([&] { c.setInterval(ZaGeInterval(0, 1)); }), eNotImplementedYet);
  // Measured again after the three refusals to show that the table is unchanged.
  EXPECT_NEAR(c.length(0, 2 * kPi), 4 * kPi, 1e-2);
  const ZaGeCachingCurve3d same(&arc, 1e-3), coarse(&arc, 1e-1);
  EXPECT_TRUE(c.isEqualTo(same));
  EXPECT_FALSE(c.isEqualTo(coarse));
  EXPECT_EQ(c.originalCurve(), &arc);
}

// Catches a length-scaled curve that scales parameters instead of lengths.
TEST(LengthScaledCurve3d, ScalesLengthsOnly) {
  const ZaGeCircArc3d arc(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, ZaGeVector3d::kXAxis, 2.0, 0.0, kPi);
  const ZaGeLengthScaledCurve3d outer(&arc, 1.5);
  ZaGeInterval r;
  outer.getInterval(r);
  EXPECT_EQ(r.upperBound(), kPi);
  // The half circle of radius 2 is 2 pi long, times 1.5 gives 3 pi.
  EXPECT_NEAR(outer.length(0, kPi), 3 * kPi, 1e-9);
  // A scaled length of 3 is 2 on the arc, and 2 over the radius 2 is parameter 1.
  EXPECT_NEAR(outer.paramAtLength(0, 3.0, true), 1.0, 1e-9);
  EXPECT_EQ(codeOf([&] { outer.evalPoint(0.5); }), eNotImplementedYet);
  EXPECT_TRUE(outer.isEqualTo(ZaGeLengthScaledCurve3d(&arc, 1.5)));
  EXPECT_FALSE(outer.isEqualTo(ZaGeLengthScaledCurve3d(&arc, 1.6)));
}

}  // namespace zatest_ZaGeCachingCurve3dTest
