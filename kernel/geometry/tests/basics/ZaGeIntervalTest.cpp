/*
 * Checks interval arithmetic with bounded, half-bounded and unbounded operands: equality, set
 * operations, containment, shifting a parameter by whole periods and the end tests for joining two
 * intervals. Two helpers build half-bounded intervals and a third compares flags before bounds,
 * because a bound has meaning only when its flag is set. Output intervals are reused from call to
 * call within a test, so the order of calls matters where a result must keep its tolerance or stay
 * untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/basics/ZaGeInterval.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeIntervalTest {

constexpr double kTwoPi = 6.283185307179586;

// The flag in the constructor picks the bounded side: false makes the value an upper bound, true a
// lower bound.
ZaGeInterval below(double upper, double tol = 1e-12) { return ZaGeInterval(false, upper, tol); }
ZaGeInterval above(double lower, double tol = 1e-12) { return ZaGeInterval(true, lower, tol); }

// Compares bounds exactly, not within a tolerance. The number given for an open side is ignored,
// so callers pass 0 there.
void expectBounds(const ZaGeInterval& i, bool lo, double l, bool hi, double u) {
  EXPECT_EQ(i.isBoundedBelow(), lo);
  EXPECT_EQ(i.isBoundedAbove(), hi);
  if (lo) {
    EXPECT_EQ(i.lowerBound(), l);
  }
  if (hi) {
    EXPECT_EQ(i.upperBound(), u);
  }
}

// Catches equality using the intervals' tolerances or ignoring the flags.
TEST(ZaGeInterval, EqualityUsesFixedTolerance) {
  // Both intervals carry a tolerance of 1.0, yet a difference of 2e-10 already separates them
  // while 5e-11 does not.
  EXPECT_TRUE(ZaGeInterval(0, 1, 1.0) == ZaGeInterval(0, 1 + 5e-11, 1.0));
  EXPECT_FALSE(ZaGeInterval(0, 1, 1.0) == ZaGeInterval(0, 1 + 2e-10, 1.0));
  EXPECT_FALSE(above(0) == ZaGeInterval(0, 1));
  EXPECT_TRUE(above(0) == above(5e-11));
  // A single number is taken as the tolerance of an unbounded interval, not as a bound, so these
  // two are equal.
  EXPECT_TRUE(ZaGeInterval() == ZaGeInterval(0.5));
}

// Catches wrong bounds or flags of the intersection and merge.
TEST(ZaGeInterval, IntersectAndMerge) {
  ZaGeInterval r(0.25);
  // Intervals that only touch still intersect, here in the single point [1, 1]. The result keeps
  // its own tolerance of 0.25 instead of taking one from the operands.
  ASSERT_TRUE(ZaGeInterval(0, 1).intersectWith(ZaGeInterval(1, 2), r));
  expectBounds(r, true, 1, true, 1);
  EXPECT_EQ(r.tolerance(), 0.25);
  EXPECT_FALSE(ZaGeInterval(0, 1).intersectWith(ZaGeInterval(1.0000001, 2), r));
  ASSERT_TRUE(above(0).intersectWith(below(5), r));
  expectBounds(r, true, 0, true, 5);
  ASSERT_TRUE(above(3).intersectWith(ZaGeInterval(), r));
  expectBounds(r, true, 3, false, 0);

  // The common part is [2, infinity), which exists but is not finite, so the finite form refuses
  // it.
  EXPECT_FALSE(above(0).finiteIntersectWith(above(2), r));
  ASSERT_TRUE(above(0).finiteIntersectWith(ZaGeInterval(-1, 4), r));
  expectBounds(r, true, 0, true, 4);
  EXPECT_FALSE(ZaGeInterval(0, 1).finiteIntersectWith(ZaGeInterval(2, 3), r));

  ZaGeInterval m;
  // Merging also covers the gap between 1 and 3: the result is everything from 0 upwards.
  ZaGeInterval(0, 1).getMerge(above(3), m);
  expectBounds(m, true, 0, false, 0);
  ZaGeInterval(0, 1).getMerge(ZaGeInterval(-2, 0.5), m);
  expectBounds(m, true, -2, true, 1);
}

// Catches a disjointness test that ignores the larger tolerance.
TEST(ZaGeInterval, Disjoint) {
  EXPECT_FALSE(ZaGeInterval(0, 1).isDisjoint(ZaGeInterval(1 + 1e-13, 2)));
  EXPECT_TRUE(ZaGeInterval(0, 1).isDisjoint(ZaGeInterval(1.001, 2)));
  // The gap of 0.001 is the same as in the case before, but the second interval's tolerance of
  // 0.01 now bridges it.
  EXPECT_FALSE(ZaGeInterval(0, 1).isDisjoint(ZaGeInterval(1.001, 2, 0.01)));
  EXPECT_TRUE(ZaGeInterval(3, 4).isDisjoint(below(2)));
  EXPECT_FALSE(ZaGeInterval().isDisjoint(ZaGeInterval(5, 6)));
}

// Catches the strict and inclusive comparisons of containment being mixed.
TEST(ZaGeInterval, Contains) {
  // A bound may stick out by less than the tolerance: -0.005 passes with 0.01 and -0.02 does not.
  // Equal half-bounded intervals contain each other only through a nonzero tolerance, because that
  // comparison is strict.
  struct Case { ZaGeInterval a, b; bool result; } cases[] = {
      {ZaGeInterval(0, 1, 0.01), ZaGeInterval(-0.005, 1), true},
      {ZaGeInterval(0, 1, 0.01), ZaGeInterval(-0.02, 1), false},
      {below(1), below(1), true},
      {below(1, 0.0), below(1, 0.0), false},
      {above(0), below(1), false},
      {ZaGeInterval(), below(1), true},
      {ZaGeInterval(0, 1), above(0.5), false},
      {above(0), ZaGeInterval(0.5, 9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(c.a.contains(c.b), c.result);
  }
}

// Catches wrong pieces, counts or order of the subtraction.
TEST(ZaGeInterval, Subtract) {
  ZaGeInterval first(5, 5), second(6, 6);
  ASSERT_EQ(ZaGeInterval(0, 10).subtract(ZaGeInterval(3, 4), first, second), 2);
  expectBounds(first, true, 0, true, 3);
  expectBounds(second, true, 4, true, 10);
  // Only the right-hand remainder exists here, and a single piece goes into the first output
  // whichever side it comes from.
  ASSERT_EQ(ZaGeInterval(0, 10).subtract(ZaGeInterval(-5, 4), first, second), 1);
  expectBounds(first, true, 4, true, 10);
  // Marks the output with 7 to show that a subtraction leaving nothing does not write to it.
  first.set(7, 7);
  EXPECT_EQ(ZaGeInterval(0, 10).subtract(ZaGeInterval(-5, 20), first, second), 0);
  EXPECT_EQ(first.lowerBound(), 7.0);
  ASSERT_EQ(ZaGeInterval().subtract(ZaGeInterval(3, 4), first, second), 2);
  expectBounds(first, false, 0, true, 3);
  expectBounds(second, true, 4, false, 0);
  ASSERT_EQ(ZaGeInterval().subtract(below(4), first, second), 1);
  expectBounds(first, true, 4, false, 0);
  ASSERT_EQ(ZaGeInterval(0, 1).subtract(ZaGeInterval(5, 6), first, second), 1);
  expectBounds(first, true, 0, true, 1);  // B lies beyond A: A whole
}

// Catches a wrong number of periods, and a zero or non-finite period or
// parameter producing NaN.
TEST(ZaGeInterval, PeriodicallyOn) {
  const ZaGeInterval range(0, kTwoPi);
  double p = -0.5;
  EXPECT_TRUE(range.isPeriodicallyOn(kTwoPi, p));
  EXPECT_DOUBLE_EQ(p, kTwoPi - 0.5);
  p = 7;
  EXPECT_TRUE(range.isPeriodicallyOn(kTwoPi, p));
  EXPECT_DOUBLE_EQ(p, 7 - kTwoPi);
  // The parameter is shifted even when the answer is false: 33 periods give -1, still below the
  // range, and the 34th gives -100 + 102 = 2.
  p = -100;  // 34 periods of 3 land at 2, still outside [0, 1]
  EXPECT_FALSE(ZaGeInterval(0, 1).isPeriodicallyOn(3, p));
  EXPECT_DOUBLE_EQ(p, 2);
  // A zero period cannot shift anything, so the parameter must come back as it was.
  p = 9;
  EXPECT_FALSE(ZaGeInterval(0, 1).isPeriodicallyOn(0.0, p));
  EXPECT_EQ(p, 9.0);
  p = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(ZaGeInterval(0, 1).isPeriodicallyOn(1.0, p));
  p = 9;
  EXPECT_TRUE(above(0).isPeriodicallyOn(1.0, p));
  EXPECT_EQ(p, 9.0);
}

// Catches wrong end tests and overlap rules at the joint of two intervals.
TEST(ZaGeInterval, EndsAndOverlap) {
  EXPECT_TRUE(ZaGeInterval(0, 1, 0.1).isContinuousAtUpper(ZaGeInterval(1.05, 2)));
  EXPECT_FALSE(ZaGeInterval(0, 1, 0.01).isContinuousAtUpper(ZaGeInterval(1.05, 2)));
  // Two ends that are both open count as equal, although the lower bounds 0 and 5 differ.
  EXPECT_TRUE(above(0).isEqualAtUpper(above(5)));
  EXPECT_FALSE(above(0).isEqualAtUpper(ZaGeInterval(0, 1)));
  EXPECT_TRUE(ZaGeInterval(0, 1, 0.1).isEqualAtUpper(ZaGeInterval(0, 1.05)));
  EXPECT_TRUE(ZaGeInterval(0, 1, 0.1).isEqualAtLower(0.05));
  EXPECT_FALSE(ZaGeInterval(0, 1).isEqualAtLower(0.05));
  ZaGeInterval overlap;
  // The overlap runs from the start of the second interval to the end of the first, here [1, 2].
  ASSERT_TRUE(ZaGeInterval(0, 2).isOverlapAtUpper(ZaGeInterval(1, 3), overlap));
  expectBounds(overlap, true, 1, true, 2);
  EXPECT_FALSE(ZaGeInterval(0, 2).isOverlapAtUpper(ZaGeInterval(0, 3), overlap));  // B starts with A
  EXPECT_FALSE(ZaGeInterval(0, 2).isOverlapAtUpper(ZaGeInterval(1, 1.5), overlap));  // A ends past B
  EXPECT_FALSE(ZaGeInterval(0, 2).isOverlapAtUpper(ZaGeInterval(1, 1), overlap));    // singleton
  // Open outer ends do not matter; only the two facing bounds are needed to form [1, 2].
  ASSERT_TRUE(below(2).isOverlapAtUpper(above(1), overlap));
  expectBounds(overlap, true, 1, true, 2);
}

// Catches the mechanical members confusing bounds and flags.
TEST(ZaGeInterval, Basics) {
  ZaGeInterval i(1, 3);
  EXPECT_EQ(i.length(), 2.0);
  // An interval that is open on a side reports -1 as its length, so callers must not use the value
  // as a distance unchecked.
  EXPECT_EQ(above(1).length(), -1.0);
  EXPECT_EQ(i.eval(0.25), 1.5);
  EXPECT_EQ(i.middle(), 2.0);
  // Yields some point of the interval: the one finite bound if there is one, and 0 for the whole
  // line.
  EXPECT_EQ(above(4).element(), 4.0);
  EXPECT_EQ(ZaGeInterval().element(), 0.0);
  // Swapping exchanges the flags together with the bounds, so "from 1 upwards" becomes "up to 1".
  ZaGeInterval s = above(1);
  s.swap();
  expectBounds(s, false, 0, true, 1);
  EXPECT_TRUE(ZaGeInterval(1, 1 + 1e-13).isSingleton());
  // Scaling multiplies each bound in place and does not reorder them, so a negative factor leaves
  // the lower bound above the upper one.
  expectBounds(ZaGeInterval(0, 2).scale(-1), true, -0.0, true, -2);
}

}  // namespace zatest_ZaGeIntervalTest
