/*
 * Checks a knot vector, the ordered parameter list of a spline: counting repeated knots, finding
 * spans, inserting, splitting, remapping and editing. The tests build vectors from literal lists,
 * run an operation and compare the whole knot list exactly, so a misplaced or altered knot shows
 * up as well as a wrong count. Error cases compare the thrown code, except for degenerate
 * remapping, which is reported through a hook without throwing. Empty vectors, out-of-range
 * indices and NaN are covered alongside the normal cases.
 */
#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"

namespace zatest_ZaGeKnotVectorTest {

// The local vector dies on return, so the tests depend on the constructor copying the knots out of
// the buffer it is given.
ZaGeKnotVector kv(std::initializer_list<double> knots, double tol = 1e-9) {
  std::vector<double> v(knots);
  return ZaGeKnotVector(int(v.size()), v.data(), tol);
}

// Copies the knots into a standard vector so that a test can compare length, order and values in
// one expectation.
std::vector<double> knotsOf(const ZaGeKnotVector& k) {
  std::vector<double> out;
  for (int i = 0; i < k.length(); ++i) out.push_back(k[i]);
  return out;
}

using Knots = std::vector<double>;

// Catches wrong multiplicity counting and span counting on a clamped cubic.
TEST(ZaGeKnotVector, ClampedCubicQueries) {
  const ZaGeKnotVector k = kv({0, 0, 0, 0, 1, 1, 1, 1});
  EXPECT_EQ(k.multiplicityAt(0.0), 4);
  EXPECT_EQ(k.multiplicityAt(1.0), 4);
  EXPECT_EQ(k.multiplicityAt(0.5), 0);
  // An integer argument selects the overload that takes a knot index, while a double is a
  // parameter value. Index 2 lies in the run of four zeros; an index outside 0 to 7 gives 0
  // instead of throwing.
  EXPECT_EQ(k.multiplicityAt(2), 4);
  EXPECT_EQ(k.multiplicityAt(-1), 0);
  EXPECT_EQ(k.multiplicityAt(8), 0);
  EXPECT_EQ(k.numIntervals(), 1);
  ZaArray<double> d;
  ZaArray<int> m;
  k.getDistinctKnots(d, &m);
  ASSERT_EQ(d.length(), 2u);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[1], 1.0);
  ASSERT_EQ(m.length(), 2u);
  EXPECT_EQ(m[0], 4);
  EXPECT_EQ(m[1], 4);
}

// Catches tolerance tests with the wrong strictness at the first knot.
TEST(ZaGeKnotVector, ToleranceEdges) {
  const double tol = 1e-9;
  const ZaGeKnotVector k = kv({0, 0, 1, 2}, tol);
  EXPECT_EQ(k.multiplicityAt(-0.5 * tol), 2);
  EXPECT_EQ(k.multiplicityAt(-2 * tol), 0);
  // The knot test is strict, so a distance of exactly the tolerance is off the knot, whereas the
  // containment test below accepts that same distance.
  EXPECT_FALSE(k.isOn(tol));
  EXPECT_TRUE(k.isOn(0.5 * tol));
  EXPECT_TRUE(k.contains(-tol));
  EXPECT_FALSE(k.contains(-3 * tol));
  EXPECT_FALSE(ZaGeKnotVector().contains(0.0));
}

// Catches crashes and wrong answers on single-knot and empty knot vectors.
TEST(ZaGeKnotVector, OneAndNoKnots) {
  ZaGeKnotVector one = kv({3});
  EXPECT_EQ(one.multiplicityAt(3.0), 1);
  EXPECT_EQ(one.numIntervals(), 0);
  one.reverse();
  // Reversal negates the values, so even a single knot changes from 3 to -3.
  EXPECT_EQ(knotsOf(one), Knots({-3}));

  ZaGeKnotVector empty;
  EXPECT_EQ(empty.numIntervals(), 0);
  EXPECT_EQ(empty.multiplicityAt(0.0), 0);
  EXPECT_EQ(thrownCode([&] { (void)empty.startParam(); }), eInvalidIndex);
  EXPECT_EQ(thrownCode([&] { (void)empty.endParam(); }), eInvalidIndex);
  ZaArray<double> d;
  // The arrays start with one entry each to show that an empty vector neither clears nor extends
  // them.
  d.append(7.0);
  ZaArray<int> m;
  m.append(9);
  empty.getDistinctKnots(d, &m);
  EXPECT_EQ(d.length(), 1u);
  EXPECT_EQ(m.length(), 1u);
  // Caught by hand because the message text is checked as well as the code.
  try {
    empty.insertIn(2.0);
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
    EXPECT_STREQ(e.description().c_str(), L"Insertion in empty ZaGeKnotVector");
  }
  // Unlike the call above, this form accepts an empty vector and makes the value its first knot.
  empty.insert(2.0);
  EXPECT_EQ(knotsOf(empty), Knots({2}));
}

// Catches a bisection that tests index 0 or places the knot after equals.
TEST(ZaGeKnotVector, InsertByBisection) {
  // The flag chooses between the two insertions. For 5 the plain one appends, while the inner one
  // keeps 2 as the last knot and gives {0, 1, 5, 2}. Neither puts a knot before the first, so -1
  // lands at index 1 in both and the result is no longer ascending.
  struct Case {
    bool inside;
    double t;
    Knots expected;
  } cases[] = {
      {false, 5.0, {0, 1, 2, 5}},
      {true, 5.0, {0, 1, 5, 2}},
      {false, -1.0, {0, -1, 1, 2}},
      {true, -1.0, {0, -1, 1, 2}},
      {false, 1.0, {0, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    ZaGeKnotVector k = kv({0, 1, 2});
    // The conditional is used only to pick the method; its value is dropped.
    c.inside ? k.insertIn(c.t) : k.insert(c.t);
    EXPECT_EQ(knotsOf(k), c.expected) << c.t;
  }
}

// Catches reversal without negation and range mapping with wrong offsets.
TEST(ZaGeKnotVector, ReverseAndSetRange) {
  // Negating as well as reversing keeps the list ascending, and the span lengths 1, 2 become 2, 1.
  ZaGeKnotVector r = kv({0, 0, 1, 3, 3});
  r.reverse();
  EXPECT_EQ(knotsOf(r), Knots({-3, -3, -1, 0, 0}));

  ZaGeKnotVector s = kv({0, 0, 1, 2, 2});
  // A target range of zero length is ignored, since it would collapse all the knots onto one
  // value.
  s.setRange(1, 1);
  EXPECT_EQ(knotsOf(s), Knots({0, 0, 1, 2, 2}));
  // The old range 0 to 2 is stretched by 10 / 2 = 5, so the middle knot 1 moves to 10 + 5 = 15.
  s.setRange(10, 20);
  EXPECT_EQ(knotsOf(s), Knots({10, 10, 15, 20, 20}));
  EXPECT_EQ(thrownCode([] { ZaGeKnotVector().setRange(0, 1); }), eInvalidIndex);
}

// Catches a division by zero when all knots are equal: reported, unchanged.
TEST(ZaGeKnotVector, SetRangeOfDegenerateKnots) {
  // Must be in place before the call, because the error is recorded here and not thrown.
  RecordingHook hook;
  ZaGeKnotVector k = kv({2, 2, 2});
  k.setRange(0, 1);
  EXPECT_EQ(knotsOf(k), Knots({2, 2, 2}));
  ASSERT_EQ(RecordingHook::codes().size(), 1u);
  EXPECT_EQ(RecordingHook::codes()[0], eDegenerateGeometry);
}

// Catches span searches that accept a t on a knot or ignore the order limit.
TEST(ZaGeKnotVector, GetInterval) {
  const ZaGeKnotVector k = kv({0, 0, 1, 2, 2});
  ZaGeInterval iv(5, 6);
  EXPECT_EQ(k.getInterval(2, 0.5, iv), 0);
  EXPECT_EQ(iv.lowerBound(), 0.0);
  EXPECT_EQ(iv.upperBound(), 1.0);
  // The returned index counts spans from the start of the usable range, not knots: 1.5 lies
  // between knots 2 and 3 but in span 1.
  EXPECT_EQ(k.getInterval(2, 1.5, iv), 1);
  EXPECT_EQ(iv.lowerBound(), 1.0);
  // A separate interval shows that a failed search writes nothing.
  ZaGeInterval untouched(5, 6);
  EXPECT_EQ(k.getInterval(2, 1.0, untouched), -1);
  // The parameter 0.5 was found with order 2; order 3 leaves no span for it among five knots, and
  // order 0 is refused outright.
  EXPECT_EQ(k.getInterval(3, 0.5, untouched), -1);
  EXPECT_EQ(k.getInterval(0, 0.5, untouched), -1);
  EXPECT_EQ(untouched.lowerBound(), 5.0);
}

// Catches knots equal to t leaking into either side of a split.
TEST(ZaGeKnotVector, Split) {
  const ZaGeKnotVector k = kv({0, 0, 1, 2, 2});
  ZaGeKnotVector h(0.5);
  ZaGeKnotVector t;
  // A leftover knot that the split must discard, while the tolerance of 0.5 has to survive.
  h.append(9.0);
  // The result is the number of knots below the split value, here 2. The existing knot 1 goes to
  // neither side; each side gets the requested two copies instead.
  EXPECT_EQ(k.split(1.0, &h, 2, &t, 2), 2);
  EXPECT_EQ(knotsOf(h), Knots({0, 0, 1, 1}));
  EXPECT_EQ(knotsOf(t), Knots({1, 1, 2, 2}));
  EXPECT_EQ(h.tolerance(), 0.5);
  // Beyond the last knot all five knots go to the head, followed by one copy of 5, and the tail
  // ends up empty.
  EXPECT_EQ(k.split(5.0, &h, 1, &t, 0), 5);
  EXPECT_EQ(knotsOf(h), Knots({0, 0, 1, 2, 2, 5}));
  EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(k.split(1.0, nullptr, 1, &t, 1), 0);
}

// Catches copies that do not share storage or writes that leak into copies.
TEST(ZaGeKnotVector, CopyOnWrite) {
  ZaGeKnotVector a = kv({0, 1, 2});
  ZaGeKnotVector b(a);
  EXPECT_EQ(a.getPtr(), b.getPtr());
  // Writing through the index operator must first give b its own storage, or a would change too.
  b[1] = 5.0;
  EXPECT_EQ(a[1], 1.0);
  EXPECT_EQ(b[1], 5.0);
  // Repeats each knot the given number of times, so a count of 0 gives an empty vector.
  ZaGeKnotVector c(2, a);
  EXPECT_EQ(knotsOf(c), Knots({0, 0, 1, 1, 2, 2}));
  EXPECT_EQ(ZaGeKnotVector(0, a).length(), 0);
  EXPECT_EQ(thrownCode([&] { (void)a[-1]; }), eInvalidIndex);
  EXPECT_EQ(thrownCode([&] { (void)a[3]; }), eInvalidIndex);
}

// Catches equality that applies the tolerance or ignores it.
TEST(ZaGeKnotVector, IsEqualToIsExact) {
  EXPECT_TRUE(kv({0, 1}).isEqualTo(kv({0, 1})));
  EXPECT_TRUE(ZaGeKnotVector().isEqualTo(ZaGeKnotVector()));
  EXPECT_FALSE(kv({0, 1}, 1e-9).isEqualTo(kv({0, 1}, 1e-8)));
  // The difference of 1e-12 is far below the tolerance of 1e-9 and still makes the vectors
  // unequal.
  EXPECT_FALSE(kv({0, 1}).isEqualTo(kv({0, 1 + 1e-12})));
}

// Catches editing operations that ignore their range rules or the ratio.
TEST(ZaGeKnotVector, Editing) {
  ZaGeKnotVector a = kv({0, 1});
  ZaGeKnotVector b = kv({0, 1});
  ZaGeKnotVector tail = kv({2, 3});
  a.append(tail, 0.5);
  b.append(tail, 0.0);
  EXPECT_TRUE(a.isEqualTo(b));
  EXPECT_EQ(a.append(4.0), 5);

  ZaGeKnotVector k = kv({0, 1, 2, 3});
  k.insertAt(1, 0.5, 2);
  EXPECT_EQ(knotsOf(k), Knots({0, 0.5, 0.5, 1, 2, 3}));
  // An index equal to the length is a valid insertion place, and a count of 0 inserts nothing; one
  // index further throws.
  k.insertAt(6, 4.0, 0);
  EXPECT_EQ(k.length(), 6);
  EXPECT_EQ(thrownCode([&] { k.insertAt(7, 1.0); }), eInvalidIndex);
  EXPECT_EQ(thrownCode([&] { k.insertAt(-1, 1.0); }), eInvalidIndex);
  // Removals outside the vector are ignored, including a range whose end is too large, but a range
  // with its ends reversed throws.
  k.removeAt(9).removeAt(-1).removeSubVector(2, 9);
  EXPECT_EQ(k.length(), 6);
  EXPECT_EQ(thrownCode([&] { k.removeSubVector(3, 1); }), eInvalidIndex);
  // Both ends are included: indices 1 to 3 remove 0.5, 0.5 and 1.
  k.removeSubVector(1, 3);
  EXPECT_EQ(knotsOf(k), Knots({0, 2, 3}));
}

// Catches negative sizes turning into huge allocations.
TEST(ZaGeKnotVector, NegativeSizesAreRefused) {
  ZaGeKnotVector k = kv({0, 1}, 1e-6);
  const double src[] = {1.0};
  EXPECT_EQ(thrownCode([&] { k.set(-1, src, 0.5); }), eInvalidInput);
  // The refused call still empties the vector, yet leaves its tolerance at 1e-6 and not the 0.5
  // passed in.
  EXPECT_TRUE(k.isEmpty());
  EXPECT_EQ(k.tolerance(), 1e-6);
  EXPECT_EQ(thrownCode([&] { k.setLogicalLength(-2); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { k.setPhysicalLength(-2); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { ZaGeKnotVector(-1, 8, 1e-9); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { ZaGeKnotVector(-1, k); }), eInvalidInput);
  k.setPhysicalLength(5);
  EXPECT_EQ(k.physicalLength(), 5);
  k.setPhysicalLength(0);
  EXPECT_EQ(k.physicalLength(), 0);
}

// Catches NaN parameters looping or matching a knot.
TEST(ZaGeKnotVector, NanParameter) {
  ZaGeKnotVector k = kv({0, 0, 1, 2, 2});
  const double nan = std::nan("");
  EXPECT_EQ(k.multiplicityAt(nan), 0);
  EXPECT_FALSE(k.isOn(nan));
  EXPECT_FALSE(k.contains(nan));
  ZaGeInterval iv;
  EXPECT_EQ(k.getInterval(2, nan, iv), -1);
  // Every ordered comparison with NaN is false, so the place of the new knot is not checked, only
  // that the search ends and one knot is added.
  k.insert(nan);
  EXPECT_EQ(k.length(), 6);
}

}  // namespace zatest_ZaGeKnotVectorTest
