/*
 * Checks the helpers that move parameters, intervals and boxes by whole periods into a wanted
 * window, and the query that tells whether a surface repeats in u or v. The scalar and interval
 * tests pass plain numbers. The surface tests build their input with kindSurface, which wraps a
 * stub of a chosen kind and envelope in a ZaGeSurface, so the expected answers follow from those
 * two settings and the fixed closure flags.
 */
#include "geometry/curves/ZaGePeriodUtils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeNotImplemented.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/surfaces/ZaGeSurface.h"
#include "geometry/surfaces/ZaGeSurfaceImpl.h"
#include "geometry/basics/ZaGeUvBox.h"

namespace zatest_ZaGePeriodUtilsTest {

constexpr double kPi = 3.141592653589793;

// A surface of any kind with a fixed envelope, closed in u only.
class KindSurfaceImpl : public ZaGeSurfaceImpl {
 public:
  ZA_GEHEAP_OPERATORS(KindSurfaceImpl)
  KindSurfaceImpl(ZaGe::EntityId kind, const ZaGeUvBox& env) : m_kind(kind), m_env(env) {}
  ZaGeEntity3dImpl* copy() const override { return geHeapNew<KindSurfaceImpl>(*this); }
  ZaGe::EntityId type() const override { return m_kind; }
  void getEnvelope(ZaGeInterval& u, ZaGeInterval& v) const override {
    u = m_env.u;
    v = m_env.v;
  }
  // Closure is fixed whatever the tolerance, so a test can tell whether an answer came from the
  // kind or from closure: the cylinder below is expected to be periodic in v only, the opposite of
  // these flags.
  bool isClosedInU(const ZaGeTol&) const override { return true; }
  bool isClosedInV(const ZaGeTol&) const override { return false; }
  ZaGe::EntityId m_kind;
  ZaGeUvBox m_env;
};

// The default u range 0 to 3 matters to callers: its length is the period expected in u for a kind
// without a fixed period.
ZaGeSurface kindSurface(ZaGe::EntityId kind, const ZaGeUvBox& env = ZaGeUvBox(ZaGeInterval(0, 3), ZaGeInterval(0, 1))) {
  return ZaGeSurface(geHeapNew<KindSurfaceImpl>(kind, env));
}

// Catches a half-open window with the wrong closed side and a missing
// remainder step for far values.
TEST(ZaGePeriodUtils, WindowIsHalfOpen) {
  // The window around 0 is [-pi, pi), so both of its ends must give -pi.
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getClosestToPoint(kPi, 0, 2 * kPi), -kPi);
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getClosestToPoint(-kPi, 0, 2 * kPi), -kPi);
  // The canonical window is [0, 1): the upper bound wraps to 0, and -0.25 gains one period to
  // become 0.75.
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getCanonical(1.0, 0, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getCanonical(-0.25, 0, 1.0), 0.75);
  EXPECT_NEAR(ZaGePeriodUtils::getClosestToPoint(0.5 + 100 * 2 * kPi, 0, 2 * kPi), 0.5, 1e-10);
  double s = 7.0, e = 8.0;
  // Both ends move by the same shift, so the length 1 survives: 7 and 8 become about 0.717 and
  // 1.717.
  ZaGePeriodUtils::getClosestToInterval(s, e, 0, 2 * kPi, 2 * kPi);
  EXPECT_NEAR(s, 7.0 - 2 * kPi, 1e-12);
  EXPECT_NEAR(e, 8.0 - 2 * kPi, 1e-12);
}

// Catches an endless loop on values the period cannot move and a silent
// answer for a zero period.
TEST(ZaGePeriodUtils, DegenerateInputs) {
  // Near 1e300 doubles lie much further apart than 2 pi, so stepping by the period changes
  // nothing; the value must come back as it was.
  EXPECT_EQ(ZaGePeriodUtils::getClosestToPoint(1.0, 1e300, 2 * kPi), 1.0);
  EXPECT_TRUE(std::isnan(ZaGePeriodUtils::getClosestToPoint(NAN, 0, 2 * kPi)));
  try {
    // Equal bounds make a period of 2.0 - 2.0 = 0.
    ZaGePeriodUtils::getCanonical(1.0, 2.0, 2.0);
    FAIL() << "no error for a zero period";
  } catch (const ZaError& err) {
    EXPECT_EQ(err.code(), eGeneralModelingFailure);
  }
}

// Catches wrong shifts when intervals meet only through a whole period.
TEST(ZaGePeriodUtils, IntervalsModuloPeriod) {
  ZaGeInterval r;
  // Shifted back by one period, [6, 7] becomes about [-0.283, 0.717], which meets [0, 1] in [0,
  // 0.717].
  EXPECT_TRUE(ZaGePeriodUtils::intersectIntervals(ZaGeInterval(0, 1), 2 * kPi, ZaGeInterval(6, 7), r));
  EXPECT_NEAR(r.lowerBound(), 0, 1e-12);
  EXPECT_NEAR(r.upperBound(), 7 - 2 * kPi, 1e-12);
  EXPECT_FALSE(ZaGePeriodUtils::intersectIntervals(ZaGeInterval(0, 1), 2 * kPi, ZaGeInterval(2, 3), r));
  int first = 0, last = 0;
  // The displacements count the periods added to the first interval. One gives about [6.28, 7.28]
  // and two give [12.57, 13.57]: [10, 11] falls between them, while [6.5, 13] meets both.
  EXPECT_FALSE(ZaGePeriodUtils::findDisplacementsForIntersection({0, 1}, {10, 11}, 2 * kPi, 1e-9, first, last));
  EXPECT_TRUE(ZaGePeriodUtils::findDisplacementsForIntersection({0, 1}, {6.5, 13}, 2 * kPi, 1e-9, first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
}

// Catches periods taken from the wrong direction or kind, and surfaces
// whose data is missing answered silently.
TEST(ZaGePeriodUtils, SurfacePeriods) {
  // A value that is no possible period, to show that the negative answers leave the output
  // untouched.
  double period = -7;
  EXPECT_FALSE(ZaGePeriodUtils::isSurfacePeriodic(true, &ZaGePlane::kXYPlane, 1e-10, &period));
  EXPECT_FALSE(ZaGePeriodUtils::isSurfacePeriodic(false, static_cast<const ZaGeSurface*>(nullptr), 1e-10, &period));
  const ZaGeSurface cylinder = kindSurface(ZaGe::kCylinder);
  EXPECT_FALSE(ZaGePeriodUtils::isSurfacePeriodic(true, &cylinder, 1e-10, &period));
  EXPECT_EQ(period, -7);
  EXPECT_TRUE(ZaGePeriodUtils::isSurfacePeriodic(false, &cylinder, 1e-10, &period));
  EXPECT_DOUBLE_EQ(period, 2 * kPi);
  const ZaGeSurface other = kindSurface(ZaGe::kNurbSurface);
  EXPECT_TRUE(ZaGePeriodUtils::isSurfacePeriodic(true, &other, 1e-10, &period));
  EXPECT_DOUBLE_EQ(period, 3);
  // u drops two periods of 3, from 7.5 to 1.5; v has no period here and must stay exactly equal.
  const ZaGePoint2d moved = ZaGePeriodUtils::getCanonicalOnSurface(ZaGePoint2d(7.5, 0.25), other, 1e-10);
  EXPECT_NEAR(moved.x, 1.5, 1e-12);
  EXPECT_EQ(moved.y, 0.25);
  const ZaGeSurface torus = kindSurface(ZaGe::kTorus);
  EXPECT_THROW(ZaGePeriodUtils::isSurfacePeriodic(true, &torus, 1e-10, &period), ZaError_GeNotImplemted);
}

// Catches domains that ignore the period in v or accept boxes outside the
// envelope.
TEST(ZaGePeriodUtils, PrepareDomains) {
  const ZaGeSurface s = kindSurface(ZaGe::kNurbSurface, ZaGeUvBox(ZaGeInterval(0, 1), ZaGeInterval(0, 3)));
  const auto* impl = static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(&s));
  // u is only clipped to the envelope, [0.5, 2] to [0.5, 1], while v first moves back by 2 pi,
  // since [7, 8] misses [0, 3] as given.
  const ZaGeUvBox r =
      ZaGePeriodUtils::prepareDomVPeriodic(impl, ZaGeUvBox(ZaGeInterval(0.5, 2), ZaGeInterval(7, 8)), 2 * kPi);
  EXPECT_NEAR(r.u.lowerBound(), 0.5, 1e-12);
  EXPECT_NEAR(r.u.upperBound(), 1, 1e-12);
  EXPECT_NEAR(r.v.lowerBound(), 7 - 2 * kPi, 1e-12);
  EXPECT_NEAR(r.v.upperBound(), 8 - 2 * kPi, 1e-12);
  EXPECT_TRUE(ZaGePeriodUtils::prepareDomVPeriodic(impl, ZaGeUvBox(), 2 * kPi) ==
              ZaGeUvBox(ZaGeInterval(0, 1), ZaGeInterval(0, 3)));
  try {
    // u has no period to bring [2, 3] back to [0, 1], so a v range that fits after a shift cannot
    // save the box.
    ZaGePeriodUtils::prepareDomVPeriodic(impl, ZaGeUvBox(ZaGeInterval(2, 3), ZaGeInterval(7, 8)), 2 * kPi);
    FAIL() << "a box outside the envelope was accepted";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}

}  // namespace zatest_ZaGePeriodUtilsTest
