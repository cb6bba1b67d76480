#include "ZaGePeriodUtils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ZaError.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// Catches a half-open window with the wrong closed side and a missing
// remainder step for far values.
TEST(ZaGePeriodUtils, WindowIsHalfOpen) {
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getClosestToPoint(kPi, 0, 2 * kPi), -kPi);
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getClosestToPoint(-kPi, 0, 2 * kPi), -kPi);
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getCanonical(1.0, 0, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(ZaGePeriodUtils::getCanonical(-0.25, 0, 1.0), 0.75);
  EXPECT_NEAR(ZaGePeriodUtils::getClosestToPoint(0.5 + 100 * 2 * kPi, 0, 2 * kPi), 0.5, 1e-10);
  double s = 7.0, e = 8.0;
  ZaGePeriodUtils::getClosestToInterval(s, e, 0, 2 * kPi, 2 * kPi);
  EXPECT_NEAR(s, 7.0 - 2 * kPi, 1e-12);
  EXPECT_NEAR(e, 8.0 - 2 * kPi, 1e-12);
}

// Catches an endless loop on values the period cannot move and a silent
// answer for a zero period.
TEST(ZaGePeriodUtils, DegenerateInputs) {
  EXPECT_EQ(ZaGePeriodUtils::getClosestToPoint(1.0, 1e300, 2 * kPi), 1.0);
  EXPECT_TRUE(std::isnan(ZaGePeriodUtils::getClosestToPoint(NAN, 0, 2 * kPi)));
  try {
    ZaGePeriodUtils::getCanonical(1.0, 2.0, 2.0);
    FAIL() << "no error for a zero period";
  } catch (const ZaError& err) {
    EXPECT_EQ(err.code(), eGeneralModelingFailure);
  }
}

// Catches wrong shifts when intervals meet only through a whole period.
TEST(ZaGePeriodUtils, IntervalsModuloPeriod) {
  ZaGeInterval r;
  EXPECT_TRUE(ZaGePeriodUtils::intersectIntervals(ZaGeInterval(0, 1), 2 * kPi, ZaGeInterval(6, 7), r));
  EXPECT_NEAR(r.lowerBound(), 0, 1e-12);
  EXPECT_NEAR(r.upperBound(), 7 - 2 * kPi, 1e-12);
  EXPECT_FALSE(ZaGePeriodUtils::intersectIntervals(ZaGeInterval(0, 1), 2 * kPi, ZaGeInterval(2, 3), r));
  int first = 0, last = 0;
  EXPECT_FALSE(ZaGePeriodUtils::findDisplacementsForIntersection({0, 1}, {10, 11}, 2 * kPi, 1e-9, first, last));
  EXPECT_TRUE(ZaGePeriodUtils::findDisplacementsForIntersection({0, 1}, {6.5, 13}, 2 * kPi, 1e-9, first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
}
