/*
 * Pins the NURBS helper functions to independent numbers: scipy values for one clamped cubic, a
 * rational quarter circle, and knot vectors small enough to count by hand. Local helpers turn
 * vectors into borrowed views, evaluate a curve at one parameter and turn a thrown error into its
 * message text. Insertion, cutting and clamping edit arrays in place, and the edited curve is then
 * compared with values of the unedited one, so what counts is the shape and not the new control
 * points. The views own nothing, so the vectors behind them have to outlive the call that reads
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GeTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaGeLightNurbsUtilsTest {

using Utils = ZaGeLightNurbsUtils;

using Knots = std::vector<double>;
using Points = std::vector<ZaGePoint3d>;

// A temporary vector may be passed as long as the view is used within the same full expression, as
// the calls with Knots{...} below do.
ZaGeArrayView<const double> view(const Knots& k) { return {k.data(), unsigned(k.size())}; }
ZaGeArrayView<const ZaGePoint3d> view(const Points& p) { return {p.data(), unsigned(p.size())}; }

// Own message of the error that f throws, a message error whose previous
// error is eInvalidInput; "" when none is thrown.
std::string invalidInputMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    // The outer error carries the text and the one before it carries the code, so both levels are
    // checked.
    const ZaErrorContext* previous = e.context()->getPreviousError();
    EXPECT_TRUE(previous != nullptr && previous->code() == eInvalidInput);
    // The description is wide text; copying it character by character is enough because the
    // expected messages are plain ASCII.
    const std::wstring w(e.context()->description().c_str());
    return std::string(w.begin(), w.end());
  }
  return "";
}

Points pointsOf(int n) {
  Points p;
  // The x coordinate equals the index, so a test can read from a surviving point which one was
  // dropped.
  for (int i = 0; i < n; ++i) p.emplace_back(i, i * i, 0);
  return p;
}

// The curve of knots 0,0,0,0,1,2.5,4,4,4,4 with six control points; values
// and derivatives below from scipy.interpolate.BSpline.
const Knots kCubicKnots = {0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
const Points kCubicPoints = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}, {7, 3, 1}};
// d[0] is the point, d[1] to d[3] are the first three derivatives.
struct CurveRow {
  double u;
  ZaGeVector3d d[4];
};
// The third derivative of a cubic is constant within a span, which shows the side taken at a knot:
// the row for 1.0 has the value of the span to its right, as at 2.0, while the domain end 4.0 has
// that of the span to its left, as at 3.7.
const CurveRow kCubicRows[] = {
    {0.0, {{0, 0, 0}, {3, 6, 0}, {-1.2, -9.6, 2.4}, {-0.12, 6.84, -2.76}}},
    {0.3, {{0.84546, 1.39878, 0.09558}, {2.6346, 3.4278, 0.5958}, {-1.236, -7.548, 1.572}, {-0.12, 6.84, -2.76}}},
    {1.0,
     {{2.38, 2.34, 0.74}, {1.74, -0.18, 1.02}, {-1.32, -2.76, -0.36}, {1.4355555555555561, 3.2844444444444445, -0.9822222222222219}}},
    {2.0,
     {{3.699259259259259, 1.3274074074074074, 1.4162962962962962},
      {1.1377777777777776, -1.2977777777777773, 0.1688888888888888},
      {0.11555555555555541, 0.5244444444444444, -1.3422222222222222},
      {1.4355555555555561, 3.2844444444444445, -0.9822222222222219}}},
    {3.7,
     {{6.4025, 1.9745, 0.6185}, {1.975, 2.855, 0.615}, {0.16666666666666785, 3.6333333333333337, 3.9},
      {-0.5555555555555554, 1.2222222222222223, 4.777777777777777}}},
    {4.0, {{7, 3, 1}, {2, 4, 2}, {0, 4, 5.333333333333333}, {-0.5555555555555554, 1.2222222222222223, 4.777777777777777}}},
};

// Empty weights evaluate the curve as non-rational. The degree is not passed; it follows from the
// sizes of k and p.
ZaGePoint3d evalAt(const Knots& k, const Points& p, const std::vector<double>& w, double u) {
  ZaGeLightNurbCurve c;
  c.initBorrowFrom(view(k), view(p), {w.data(), unsigned(w.size())});
  ZaGeVector3d out[1];
  c.evaluate(u, {out, 1}, 1e-9);
  return out[0].asPoint();
}

// Catches a span search that lands in an empty span or ignores the tolerance,
// and multiplicities counted in the wrong direction at the domain end.
TEST(ZaGeLightNurbsUtils, SpansAndMultiplicities) {
  const Knots bezier = {0, 0, 0, 0, 1, 1, 1, 1};
  // A single Bezier span has index 3, and parameters outside the domain are clamped to it.
  for (double u : {-1.0, 0.0, 0.5, 1.0, 2.0}) EXPECT_EQ(Utils::findSpan(u, 3, view(bezier), 1e-9, false), 3);
  const Knots k = {0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 3};
  // The domain end belongs to the last non-empty span [2, 3], which starts at index 6, not to the
  // empty spans between the repeated end knots.
  EXPECT_EQ(Utils::findSpan(3.0, 3, view(k), 1e-9, false), 6);
  // Half a tolerance below knot 2 already counts as the knot and gives the span to its right; two
  // tolerances below stays in [1, 2], index 5.
  EXPECT_EQ(Utils::findSpan(2.0 - 0.5e-9, 3, view(k), 1e-9, false), 6);
  EXPECT_EQ(Utils::findSpan(2.0 - 2e-9, 3, view(k), 1e-9, false), 5);
  int span = 0, mult = 0;
  Utils::findSpanMult(1.0, 3, view(k), span, mult, 1e-9);
  EXPECT_EQ(mult, 2);
  // This call has to come last before the cut test, because span is reused there for the parameter
  // 3.0.
  Utils::findSpanMult(3.0, 3, view(k), span, mult, 1e-9);
  EXPECT_EQ(mult, 4);
  int s1, m1, s2, m2;
  Utils::findSpansCutInterval(ZaGeRange(0.5, 3.0), 3, view(k), s1, m1, s2, m2, 1e-9);
  // The end knot is fourfold, as findSpanMult just counted, but a cut needs at most degree copies,
  // so the multiplicity is reported as 3 and the index moves four places past span.
  EXPECT_EQ(m2, 3);
  EXPECT_EQ(s2, span + 1 + 3);
}

// Catches basis derivatives that drift from scipy's values through the
// factorial scaling or the column order of the update.
TEST(ZaGeLightNurbsUtils, BasisAndBlendMatchScipy) {
  for (const CurveRow& row : kCubicRows) {
    ZaGeLightNurbCurve c;
    c.initBorrowFrom(view(kCubicKnots), view(kCubicPoints), {});
    ZaGeVector3d out[4];
    // Going through evaluate covers both steps, the basis functions and their blending with the
    // control points.
    c.evaluate(row.u, {out, 4}, 1e-9);
    for (int d = 0; d < 4; ++d) expectNear(out[d], row.d[d], 1e-11);
  }
  // Five rows, for the value and four derivatives, by the two basis functions of degree 1.
  double basis[5 * 2];
  const int span = Utils::findSpan(0.7, 1, view(Knots{0, 0, 1, 1}), 1e-9, false);
  Utils::calcBasisFuncsDeBoor(0.7, 1, 4, span, view(Knots{0, 0, 1, 1}), {basis, 5, 2});
  EXPECT_NEAR(basis[0] + basis[1], 1.0, 1e-15);
  // Entries 4 to 9 are derivatives 2 to 4, which vanish for degree 1. They must be written as
  // zeros, not left uninitialized.
  for (int i = 4; i < 10; ++i) EXPECT_EQ(basis[i], 0.0);
}

// Catches rational evaluation that blends Cartesian instead of homogeneous
// points: a quarter circle as a rational quadratic lies exactly on the circle.
TEST(ZaGeLightNurbsUtils, RationalQuarterCircle) {
  const Knots k = {0, 0, 0, 1, 1, 1};
  const Points p = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<double> w = {1, std::sqrt(0.5), 1};
  // At u = 0.5 the Bernstein factors are 1/4, 1/2, 1/4. The weights sum to 0.25 + 0.3536 + 0.25 =
  // 0.8536 and the weighted x to 0.6036, so x = 0.7071. Blending without the weights would give
  // 0.75.
  expectNear(evalAt(k, p, w, 0.5), ZaGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-15);
  for (double u : {0.1, 0.25, 0.8, 1.0}) EXPECT_NEAR(evalAt(k, p, w, u).asVector().length(), 1.0, 1e-15);
  // All weights 1: the same curve as without weights.
  const std::vector<double> ones(6, 1.0);
  for (double u : {0.3, 2.0, 3.9}) {
    expectNear(evalAt(kCubicKnots, kCubicPoints, ones, u), evalAt(kCubicKnots, kCubicPoints, {}, u), 1e-13);
  }
  ZaGeVector3d derivs[2] = {{2, 4, 0}, {1, 1, 1}};
  const double zero[2] = {0.0, 0.0};
  Utils::projectHomogeneousDerivativesCurve({derivs, 2}, {zero, 2});
  // A zero weight does not give infinity: 2 becomes 2e20, as if divided by 1e-20. The tolerance
  // 1e6 looks wide, but neighbouring doubles at this size are already 32768 apart.
  expectNear(derivs[0], ZaGeVector3d(2e20, 4e20, 0), 1e6);
}

// Catches validation that checks in the wrong order, misses a case or prints
// a message other than the documented one.
TEST(ZaGeLightNurbsUtils, ValidationMessages) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Knots knots;
    int points;
    std::vector<double> weights;
    // Bit mask of checks. -0x60001 sets all bits except 0x20000 and 0x40000, the two that in the
    // rows below reject weights that are not positive and weights that are absent; without that
    // exception a non-rational curve could not pass.
    int flags;
    const char* message;
  };
  // The degree comes from the counts: 8 knots and 2 points give 8 - 2 - 1 = 5, which needs 2 * 6 =
  // 12 knots, hence "8 < 12". Some rows differ in the flag alone: the fourfold interior knot
  // passes with 0x10 and fails with 0x20. A step back of 1e-12 between knots passes since it is
  // within the tolerance.
  const std::vector<Case> cases = {
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {}, 0x1, ""},
      {{0, 0, 0, 1, 1}, 4, {}, 0x1, "Degree is 0"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 2, {}, 0x1, "Knots vector has only 8 < 12 elements"},
      {{}, 2, {}, 0x1, "Knots are empty"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 0, {}, 0x1, "Control points are empty"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {1, 1}, 0x1, "Number of points and weights is different: 4 != 2"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {}, -0x60001, ""},
      {{0, 1e-12, 0, 0, 1, 1, 1, 1}, 4, {}, -0x60001, ""},
      {{0, 0, 0, 0.5, 1, 1, 1, 1}, 4, {}, -0x60001, "Knots vector at start not clamped: 0.5 != 0   (diff = 0.5 / 1e-09)"},
      {{0, 0.5, 0, 0, 1, 1, 1, 1}, 4, {}, -0x60001, "Knots are not sorted (2): 0 < 0.5"},
      {{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 8, {}, 0x10, ""},
      {{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 8, {}, 0x20, "Knots group [4:8] at 1.000 has multiplicity 4 > 3 = degree"},
      {{0, 0, 0, 0, 0, 1, 2, 2, 2, 2}, 6, {}, 0x30, "Knots group [0:5] at 0.000 has multiplicity 5 > 4 = order"},
      {{0, 0.6e-9, 1.2e-9, 1}, 2, {}, 0x4, "Knots group [0:3] at 0 is too wide: 1.2e-09 > 1e-09"},
      {{0, 0, 0, 0, 1e-10, 1e-10, 1e-10, 1e-10}, 4, {}, 0x8, "Knots vector is singular: 0 = 1e-10   (tol = 1e-09)"},
      {{0, 0, 0, nan, 1, 1, 1, 1}, 4, {}, 0x1, "Knot 3 is NaN"},
      {{0, 0, 0, 0, 1, 1, 1, inf}, 4, {}, 0x1, "Knot 7 is infinite"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {1, 1, nan, 1}, 0x1, "Weight 2 is NaN"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {1, 1e-9, 1, 1}, 0x20000, "Weight 1 not positive: 1e-09"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {1, 0, 1, 1}, 0x10000, ""},
      {{-1, 0, 0, 0, 1, 1, 1, 1}, 4, {-1, 0, 1, 1}, 0x10000, "Weight 0 negative: -1"},
      {{0, 0, 0, 0, 1, 1, 1, 1}, 4, {}, 0x40000, "Weights are not present"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    const Points pts = pointsOf(c.points);
    const std::string got = invalidInputMessage([&] {
      Utils::validateCurve(view(pts), {c.weights.data(), unsigned(c.weights.size())}, view(c.knots), 1e-9, c.flags);
    });
    EXPECT_EQ(got, c.message);
  }
  // The size limit applies to the length of the vector, not to its coordinates: 1e19 alone passes,
  // while (1e19, 1e19) has length 1.41e19 and fails.
  const Points huge = {{1e19, 1e19, 0}}, fine = {{1e19, 0, 0}}, infinite = {{0, 0, 0}, {inf, 0, 0}};
  EXPECT_EQ(invalidInputMessage([&] { validatePoints(view(huge)); }), "Control point 0 is huge: 1.41e+19");
  EXPECT_EQ(invalidInputMessage([&] { validatePoints(view(fine)); }), "");
  EXPECT_EQ(invalidInputMessage([&] { validatePoints(view(infinite)); }), "Control point 1 is infinite");
  const Points grid = pointsOf(6);
  const double w[6] = {1, 1, 1, 1, 1, 1};
  const Knots k3 = {0, 0, 1, 2, 2}, k2 = {0, 0, 1, 1};
  // Both grids hold six entries, so comparing totals would miss the swapped dimensions 3x2 and
  // 2x3.
  EXPECT_EQ(invalidInputMessage([&] {
              Utils::validateSurface({grid.data(), 3, 2}, {w, 2, 3}, view(k3), view(k2), 1e-9, 1e-9, 0x1);
            }),
            "Number of points and weights is different: 3x2 != 2x3");
  EXPECT_EQ(invalidInputMessage([&] {
              Utils::validateSurface({grid.data(), 3, 2}, {nullptr, 0, 0}, view(k3), view(k2), 1e-9, 1e-9, 0x1);
            }),
            "");
}

// Catches knot refinement that moves the curve, over-inserts beyond the
// degree, or makes a non-rational curve rational.
TEST(ZaGeLightNurbsUtils, InsertionKeepsShape) {
  ZaGeDoubleArray knots, weights, values;
  ZaGePoint3dArray points;
  for (double k : kCubicKnots) knots.append(k);
  for (const auto& p : kCubicPoints) points.append(p);
  ZaGeIntArray mults;
  // The requests are not sorted, and two of them cannot be met in full: 2.5 is already a knot and
  // may reach multiplicity 3 at most, and 9.0 lies outside the domain.
  for (auto [v, m] : {std::pair{0.5, 2}, std::pair{3.0, 1}, std::pair{2.5, 5}, std::pair{9.0, 1}}) {
    values.append(v);
    mults.append(m);
  }
  ASSERT_TRUE(Utils::insertMultipleKnotsCurve3d(3, knots, points, weights, values, mults, 1e-9));
  // Added knots: two at 0.5, one at 3.0, two at 2.5 and none at 9.0, so 10 + 5 = 15. Every new
  // knot brings one control point, 6 + 5 = 11.
  EXPECT_EQ(knots.length(), 15u);
  EXPECT_EQ(points.length(), 11u);
  EXPECT_TRUE(weights.isEmpty());
  for (const CurveRow& row : kCubicRows) {
    ZaGeLightNurbCurve c;
    c.initBorrowFrom(geConstView(knots), geConstView(points), {});
    ZaGeVector3d out[1];
    c.evaluate(row.u, {out, 1}, 1e-9);
    expectNear(out[0], row.d[0], 1e-12);
  }
  ZaGeIntArray shortMults;
  // Four values with an empty list of multiplicities are refused.
  EXPECT_FALSE(Utils::insertMultipleKnotsCurve3d(3, knots, points, weights, values, shortMults, 1e-9));
  // An unclamped start gets at most order copies.
  ZaGeDoubleArray uk, uw, start;
  ZaGePoint3dArray up;
  for (int i = 0; i < 8; ++i) uk.append(i);
  for (int i = 0; i < 4; ++i) up.append(ZaGePoint3d(i, 1, 0));
  start.append(3.0);
  ZaGeIntArray five;
  five.append(5);
  // Knots 0 to 7 with four points have the domain [3, 4]. Knot 3 exists once and may reach the
  // order 4, so three of the five copies go in: 8 + 3 = 11 knots, with 3.0 at indices 3 to 6.
  ASSERT_TRUE(Utils::insertMultipleKnotsCurve3d(3, uk, up, uw, start, five, 1e-9));
  EXPECT_EQ(uk.length(), 11u);
  EXPECT_EQ(uk[3], 3.0);
  EXPECT_EQ(uk[6], 3.0);
}

// Catches a cut whose ends leave the curve, and a clamp that changes the shape.
TEST(ZaGeLightNurbsUtils, CutAndClamp) {
  ZaGeKnotVector knots(10, kCubicKnots.data());
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  for (const auto& p : kCubicPoints) points.append(p);
  ZaGeKnotVector whole = knots;
  // A cut to the whole domain must leave the data alone. The points array is used again for the
  // next cut together with the original knots, so a change here would break that one too.
  EXPECT_TRUE(Utils::cutNurbCurve3d(3, whole, points, weights, 0, 4));
  EXPECT_EQ(whole.length(), 10);
  ASSERT_TRUE(Utils::cutNurbCurve3d(3, knots, points, weights, 0.3, 3.7));
  // Rows 1 and 4 of the scipy table belong to u = 0.3 and u = 3.7.
  expectNear(points.first(), kCubicRows[1].d[0].asPoint(), 1e-12);
  expectNear(points.last(), kCubicRows[4].d[0].asPoint(), 1e-12);
  EXPECT_EQ(knots[0], 0.3);
  EXPECT_EQ(knots[knots.length() - 1], 3.7);
  EXPECT_FALSE(Utils::cutNurbCurve3d(3, knots, points, weights, 2.0, 1.0));
  // The knots now cover [0.3, 3.7], so a range starting at 0.0 is outside and is refused, like the
  // reversed range before it.
  EXPECT_FALSE(Utils::cutNurbCurve3d(3, knots, points, weights, 0.0, 1.0));
  // An unclamped uniform cubic: clamping keeps the curve over its domain.
  Knots uniform = {0, 1, 2, 3, 4, 5, 6, 7};
  const Points up = {{0, 0, 0}, {1, 3, 0}, {3, 3, 1}, {4, 0, 0}};
  ZaGeKnotVector uk(8, uniform.data());
  ZaGePoint3dArray cp;
  for (const auto& p : up) cp.append(p);
  ASSERT_TRUE(Utils::clampCurve3d(3, uk, cp, weights));
  const Knots clampedKnots(uk.getPtr(), uk.getPtr() + uk.length());
  const Points clampedPoints(cp.begin(), cp.end());
  // With degree 3 the domain of knots 0 to 7 is just [3, 4]; both its ends are sampled because
  // clamping replaces the knots there.
  for (double u : {3.0, 3.25, 3.5, 4.0}) {
    expectNear(evalAt(clampedKnots, clampedPoints, {}, u), evalAt(uniform, up, {}, u), 1e-13);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(uk[i], 3.0);
  EXPECT_TRUE(weights.isEmpty());
}

// Catches reversal, reparametrisation and span listing off by one index.
TEST(ZaGeLightNurbsUtils, KnotVectorEdits) {
  ZaGeDoubleArray k;
  for (double v : {0, 0, 0, 1, 3, 3, 3}) k.append(v);
  Utils::reverseKnots(k, 2, 1e-9);
  // Reversal maps t to 0 + 3 - t, so the interior knot 1 becomes 2 and the ends stay.
  const double reversed[] = {0, 0, 0, 2, 3, 3, 3};
  for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(k[i], reversed[i]);
  ZaGeDoubleArray r;
  for (double v : {0, 0, 1, 2, 2}) r.append(v);
  Utils::reparametrizeKnots(r, 1, 10, 20, 1e-9);
  // The domain [0, 2] is mapped linearly onto [10, 20], so knot 1 becomes 10 + 1 * 5 = 15.
  const double mapped[] = {10, 10, 15, 20, 20};
  for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(r[i], mapped[i]);
  Utils::SpanIndexArray spans;
  const Knots s = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  Utils::getSpansOnInterval(3, view(s), ZaGeRange(0.5, 1.5), spans, 1e-9);
  ASSERT_EQ(spans.length(), 2u);
  EXPECT_EQ(spans[0].lower, 0.5);
  EXPECT_EQ(spans[0].upper, 1.0);
  // The index counts spans from the start of the domain, not knots: [0, 1] is 0 although it starts
  // at knot index 3.
  EXPECT_EQ(spans[0].index, 0);
  EXPECT_EQ(spans[1].index, 1);
  spans.clear();
  // The range passes knot 1 by 1e-10, less than the tolerance, so no sliver span is listed after
  // it.
  Utils::getSpansOnInterval(3, view(s), ZaGeRange(0.5, 1.0 + 1e-10), spans, 1e-9);
  EXPECT_EQ(spans.length(), 1u);
  ZaGeDoubleArray merged;
  const double a[] = {1, 3}, b[] = {2, 3};
  mergeKnots(a, a + 2, b, b + 2, merged);
  // Merging keeps duplicates: 3 is in both inputs and counts twice.
  EXPECT_EQ(merged.length(), 4u);
  EXPECT_EQ(merged[1], 2.0);
}

// Catches a repair that keeps surplus end knots, ignores stray knots, drops
// points silently when asked to report, or shrinks below a Bezier segment.
TEST(ZaGeLightNurbsUtils, RepairOverMultipleKnots) {
  // Repairs a cubic and returns its knots and points. When pts is given it replaces the n
  // generated points. The arguments are taken by value, so a run does not change the caller's
  // data.
  auto run = [](Knots k, int n, bool report, double tol = 1e-9, Points pts = {}) {
    ZaGeKnotVector kv(int(k.size()), k.data(), tol);
    ZaGePoint3dArray p;
    ZaGeDoubleArray w;
    if (pts.empty()) pts = pointsOf(n);
    for (const auto& q : pts) p.append(q);
    Utils::fixOverMultipleKnots(3, kv, p, w, report, ZaGe::kChord);
    return std::pair{kv, p};
  };
  auto [k1, p1] = run({0, 0, 0, 0, 0, 1, 2, 2, 2, 2}, 6, true);
  EXPECT_EQ(k1.length(), 9);
  EXPECT_EQ(p1.length(), 5u);
  // Five zeros are one more than the order. The surplus knot goes together with the first control
  // point, so the curve now starts at what was point 1.
  expectNear(p1[0], ZaGePoint3d(1, 1, 0));
  // The single -1 in front of a full group of four zeros is a stray knot; it is removed and the
  // group becomes the start.
  auto [k2, p2] = run({-1, 0, 0, 0, 0, 1, 1, 1, 1}, 5, true);
  EXPECT_EQ(k2.length(), 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(k2[i], 0.0);
  Points same = pointsOf(8);
  // Knot 1 is fourfold, so the curve could jump there from point 3 to point 4. Making the two
  // equal closes the gap, and one knot and one point can go without changing the shape.
  same[4] = same[3];
  auto [k3, p3] = run({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 8, true, 1e-9, same);
  EXPECT_EQ(k3.length(), 11);
  EXPECT_EQ(p3.length(), 7u);
  {
    RecordingHook hook;
    // Here points 3 and 4 are (3, 9) and (4, 16), so removing one changes the curve and is
    // reported once.
    run({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 8, true);
    ASSERT_EQ(RecordingHook::codes().size(), 1u);
    EXPECT_EQ(RecordingHook::codes()[0], eDiscontinuousCurve);
    // The list of codes is reached through the class, not through this hook, so it is emptied to
    // see the second run alone. Without reporting, the point is still dropped.
    RecordingHook::codes().clear();
    auto [k4, p4] = run({0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 8, false);
    EXPECT_TRUE(RecordingHook::codes().empty());
    EXPECT_EQ(p4.length(), 7u);
  }
  ZaGeKnotVector bez(8, Knots{0, 0, 0, 0, 1e-12, 1e-12, 1e-12, 1e-12}.data(), 1e-9);
  ZaGePoint3dArray bp;
  for (const auto& q : pointsOf(4)) bp.append(q);
  ZaGeDoubleArray bw;
  Utils::fixOverMultipleKnots(3, bez, bp, bw, true, ZaGe::kChord);
  EXPECT_EQ(bez.length(), 8);
  // The domain of 1e-12 is shorter than the tolerance 1e-9, under which the start and end knots
  // would form one group. The repair keeps all eight knots and lowers the tolerance to half the
  // domain length, 5e-13.
  EXPECT_DOUBLE_EQ(bez.tolerance(), 5e-13);
}

// Catches the square-root point tolerance of the chord-root parameterization.
TEST(ZaGeLightNurbsUtils, RepairPointToleranceOfSqrtChord) {
  // The knot tolerance is 1e-8, and for this parameterization the point tolerance is its square
  // root, 1e-4. The two gaps lie on either side of it.
  for (auto [gap, reported] : {std::pair{5e-5, false}, std::pair{2e-4, true}}) {
    Points pts = pointsOf(8);
    pts[4] = pts[3] + ZaGeVector3d(gap, 0, 0);
    ZaGeKnotVector kv(12, Knots{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}.data(), 1e-8);
    ZaGePoint3dArray p;
    for (const auto& q : pts) p.append(q);
    ZaGeDoubleArray w;
    RecordingHook hook;
    Utils::fixOrderMultKnots(3, kv, p, w, true, ZaGe::kSqrtChord);
    EXPECT_EQ(!RecordingHook::codes().empty(), reported) << gap;
  }
}

// Catches snapping beyond the relative tolerance, guesses that come closer
// than 1% to a domain end, and a first-of-equals rule that is not kept.
TEST(ZaGeLightNurbsUtils, SnapsGuessesAndPolygonLengths) {
  const Knots k = {0, 0, 0, 0, 1, 2, 4, 4, 4, 4};
  EXPECT_EQ(Utils::stabilizeParam(view(k), 1.0 + 1e-12, 1e-12), 1.0);
  // The distance 3e-12 is larger than the given 1e-12 and still snaps, so the tolerance is
  // relative, not an absolute distance. At 1e-10 the parameter comes back unchanged.
  EXPECT_EQ(Utils::stabilizeParam(view(k), 2.0 - 3e-12, 1e-12), 2.0);
  EXPECT_EQ(Utils::stabilizeParam(view(k), 1.0 + 1e-10, 1e-12), 1.0 + 1e-10);
  EXPECT_EQ(Utils::stabilizeParam(view(k), 1.5, 0.0), 1.5);
  const Points two = {{1, 0, 0}, {-1, 0, 0}};
  // Both points are at distance 1; the first one wins.
  EXPECT_EQ(Utils::findClosestPoint(view(two), ZaGePoint3d(0, 0, 0)), 0);
  EXPECT_EQ(Utils::findClosestPoint(view(Points{}), ZaGePoint3d(0, 0, 0)), -1);
  const Points six = pointsOf(6);
  EXPECT_EQ(Utils::guessClosestParamCurve(view(six), view(k), ZaGePoint3d(2, 4, 0)), 1.0);  // t_(i+2) for a cubic
  // The nearest point is number 0, whose knot t_2 = 0 is the domain start. The guess is moved
  // inside by 1% of the domain length 4, to 0.04.
  EXPECT_NEAR(Utils::guessClosestParamCurve(view(six), view(k), ZaGePoint3d(0, 0, 0)), 0.04, 1e-15);
  // Without points there is no guess to return, so this throws, while findClosestPoint above
  // answers -1.
  EXPECT_NE(invalidInputMessage([&] { Utils::guessClosestParamCurve(view(Points{}), view(k), {}); }), "");
  EXPECT_EQ(Utils::approximateCurveLength(view(Points{{0, 0, 0}, {3, 4, 0}, {3, 4, 2}})), 7.0);
  const Points grid = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {0, 1, 0}, {2, 1, 0}, {3, 1, 0}};
  EXPECT_EQ(Utils::approximateSurfaceLength(true, {grid.data(), 2, 3}), 3.0);
  // Across the rows the three polygons measure 1, 1.4142 and 1, and the longest one is the result.
  // A grid with a single row has no segment in this direction and gives 0.
  EXPECT_EQ(Utils::approximateSurfaceLength(false, {grid.data(), 2, 3}), std::sqrt(2.0));
  EXPECT_EQ(Utils::approximateSurfaceLength(false, {grid.data(), 1, 6}), 0.0);
  EXPECT_EQ(Utils::getBinomialCoefficient(6, 3), 20.0);
  EXPECT_EQ(Utils::getBinomialCoefficient(10, 4), 210.0);
  EXPECT_EQ(Utils::getBinomialCoefficient(9, 0), 1.0);
}

}  // namespace zatest_ZaGeLightNurbsUtilsTest
