// Validation of bare NURBS data: each failed check throws ZaError with
// eInvalidInput and a message naming the first offending element.
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace {

constexpr int kMaxDegree = 100;
// Applied to knot and weight counts.
constexpr unsigned kMaxCount = 100000000u;

[[noreturn]] void fail(const char* message) { throw ZaErrorByCodeAndMessage(eInvalidInput, message); }

// Arguments reach the format unchecked by type, so callers cast unsigned counts to int to suit %d.
template <class... Args>
[[noreturn]] void failf(const char* format, Args... args) {
  throw ZaErrorByCodeAndMessageFormat(eInvalidInput, format, args...);
}

void checkKnotValues(ZaGeArrayView<const double> t, int p) {
  const int n = int(t.count);
  // Each end needs degree+1 knots, so degree 3 requires at least 8.
  if (n < 2 * p + 2) failf("Knots vector has only %d < %d elements", n, 2 * p + 2);
  if (t.count > kMaxCount) failf("Knots vector is very large: %d", n);
  for (int i = 0; i < n; ++i) {
    const double k = t[unsigned(i)];
    // NaN has its own test because the size comparison below is false for it.
    if (std::isnan(k)) failf("Knot %d is NaN", i);
    if (std::isinf(k)) failf("Knot %d is infinite", i);
    if (std::fabs(k) > 1e20) failf("Knot %d is huge: %0.3g", i, k);
  }
}

void checkSorted(ZaGeArrayView<const double> t, double tol) {
  double top = -1e100;
  for (unsigned j = 0; j < t.count; ++j) {
    // Comparing with the highest knot so far, not the previous one, stops small backward steps
    // from adding up. With tol 0.1, the sequence 1.0, 0.94, 0.88 fails at the third knot.
    if (t[j] < top - tol) failf("Knots are not sorted (%d): %0.3g < %0.3g", int(j), t[j], top);
    top = std::max(top, t[j]);
  }
}

// The group covers indices start to end-1, and each flag bit turns on one test.
void checkGroup(int start, int end, double lo, double hi, int n, int p, double tol, int flags) {
  const int mult = end - start;
  if ((flags & 0x4) && hi - lo > tol) {
    failf("Knots group [%d:%d] at %0.3g is too wide: %0.3g > %0.3g", start, end, lo, hi - lo, tol);
  }
  if ((flags & 0x10) && mult > p + 1) {
    failf("Knots group [%d:%d] at %0.3f has multiplicity %d > %d = order", start, end, lo, mult, p + 1);
  }
  // Groups touching neither end of the vector may hold at most degree knots. For degree 3, an
  // inner group of 4 passes the order test above but fails here.
  if ((flags & 0x20) && start > 0 && end < n && mult > p) {
    failf("Knots group [%d:%d] at %0.3f has multiplicity %d > %d = degree", start, end, lo, mult, p);
  }
}

void scanGroups(ZaGeArrayView<const double> t, int p, double tol, int flags) {
  const int n = int(t.count);
  if (n == 0) return;
  int start = 0;
  double lo = t[0], hi = t[0];
  for (int i = 1; i <= n; ++i) {
    // The huge value after the last knot matches no group, which forces the final one to be closed
    // and checked.
    const double x = i < n ? t[unsigned(i)] : 1e100;
    // A knot joins if it is within tol of the group's current bounds, so groups can grow by
    // chaining. With tol 0.1, knots 0, 0.08, 0.16 form one group of width 0.16, which the width
    // test rejects.
    if (x - lo >= -tol && x - hi <= tol) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
      continue;
    }
    checkGroup(start, i, lo, hi, n, p, tol, flags);
    start = i;
    lo = hi = x;
  }
}

// Each of the degree+1 knots at an end is compared with the outermost knot itself, so drift
// between neighbours cannot accumulate.
void checkClamped(ZaGeArrayView<const double> t, int p, double tol) {
  const int n = int(t.count);
  for (int m = 0; m <= p && m < n; ++m) {
    const double d = std::fabs(t[unsigned(m)] - t[0]);
    if (d > tol) {
      failf("Knots vector at %s not clamped: %0.3g != %0.3g   (diff = %0.3g / %0.3g)", "start", t[unsigned(m)], t[0],
            d, tol);
    }
  }
  for (int m = 0; m <= p && m < n; ++m) {
    const double k = t[unsigned(n - 1 - m)], e = t[unsigned(n - 1)];
    if (std::fabs(k - e) > tol) {
      failf("Knots vector at %s not clamped: %0.3g != %0.3g   (diff = %0.3g / %0.3g)", "end", k, e,
            std::fabs(k - e), tol);
    }
  }
}

}  // namespace

// Takes no flags, so the curve and surface checks run it on every call.
void validatePoints(ZaGeArrayView<const ZaGePoint3d> points) {
  for (unsigned i = 0; i < points.count; ++i) {
    const ZaGePoint3d& p = points[i];
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) failf("Control point %d is NaN", int(i));
    if (std::isinf(p.x) || std::isinf(p.y) || std::isinf(p.z)) failf("Control point %d is infinite", int(i));
    const double sq = p.x * p.x + p.y * p.y + p.z * p.z;
    // Rejects points farther than 1e19 from the origin. The negated form also catches a sum that
    // is not a number.
    if (!(sq <= 1e38)) failf("Control point %d is huge: %0.3g", int(i), std::sqrt(sq));
  }
}

// Bit 0x1 comes first because the later checks assume finite knots.
void ZaGeLightNurbsUtils::validateKnots(KnotsView knots, int degree, double tol, int flags) {
  if (flags & 0x1) checkKnotValues(knots, degree);
  if ((flags & 0x2) && knots.count > 0) checkSorted(knots, tol);
  // Called whatever the flags are; checkGroup decides which group tests apply.
  scanGroups(knots, degree, tol, flags);
  if ((flags & 0x40) && knots.count > 0) checkClamped(knots, degree, tol);
  // The count condition keeps both indices below in range when the basic checks are switched off.
  if ((flags & 0x8) && int(knots.count) > degree && degree >= 0) {
    const double a = knots[unsigned(degree)], b = knots[knots.count - 1 - unsigned(degree)];
    // The domain between the two ends must be longer than tol, which also rejects a reversed one.
    // Degree 2 with 0 0 0 1 1 1 compares 0 with 1 and passes.
    if (b - a <= tol) failf("Knots vector is singular: %0.10g = %0.10g   (tol = %0.3g)", a, b, tol);
  }
}

// An empty view means unweighted data and passes unless bit 0x40000 demands weights.
void ZaGeLightNurbsUtils::validateWeights(WeightsView weights, double positiveThreshold, int flags) {
  if ((flags & 0x40000) && weights.count == 0) fail("Weights are not present");
  if (flags & 0x1) {
    if (weights.count > kMaxCount) failf("Weights vector is very large: %d", int(weights.count));
    for (unsigned i = 0; i < weights.count; ++i) {
      const double w = weights[i];
      if (std::isnan(w)) failf("Weight %d is NaN", int(i));
      if (std::isinf(w)) failf("Weight %d is infinite", int(i));
      if (std::fabs(w) > 1e20) failf("Weight %d is huge: %0.3g", int(i), w);
    }
  }
  for (unsigned i = 0; i < weights.count; ++i) {
    const double w = weights[i];
    // A weight equal to the threshold fails too, whereas the next test lets zero through.
    if ((flags & 0x20000) && w <= positiveThreshold) failf("Weight %d not positive: %0.3g", int(i), w);
    if ((flags & 0x10000) && w < 0) failf("Weight %d negative: %0.3g", int(i), w);
  }
}

void ZaGeLightNurbsUtils::validateCurve(PointsView points, WeightsView weights, KnotsView knots, double tol,
                                        int flags) {
  // The degree is not passed in but follows from the counts: 8 knots and 4 points give degree 3.
  const int degree = int(knots.count) - 1 - int(points.count);
  // These structural checks must precede validateKnots, which uses the degree to size and index
  // its tests.
  if (flags & 0x1) {
    if (knots.count == 0) fail("Knots are empty");
    if (points.count == 0) fail("Control points are empty");
    if (degree <= 0) failf("Degree is %d", degree);
    if (degree > kMaxDegree) failf("Degree is too large: %d > %d", degree, kMaxDegree);
    if (weights.count != 0 && weights.count != points.count) {
      failf("Number of points and weights is different: %d != %d", int(points.count), int(weights.count));
    }
  }
  validateKnots(knots, degree, tol, flags);
  validateWeights(weights, 1e-9, flags);
  validatePoints(points);
}

void ZaGeLightNurbsUtils::validateSurface(PointGrid points, WeightGrid weights, KnotsView uKnots, KnotsView vKnots,
                                          double uTol, double vTol, int flags) {
  // Rows pair with the U knots and columns with the V knots.
  const int degreeU = int(uKnots.count) - 1 - int(points.rows);
  const int degreeV = int(vKnots.count) - 1 - int(points.cols);
  // Both dimensions must be zero to count as unweighted; any other mismatch with the points is an
  // error under bit 0x1.
  const bool noWeights = weights.rows == 0 && weights.cols == 0;
  if (flags & 0x1) {
    if (uKnots.count == 0 || vKnots.count == 0) fail("Knots are empty");
    if (points.rows == 0 || points.cols == 0) fail("Control points are empty");
    if (degreeU <= 0) failf("Degree U is %d", degreeU);
    if (degreeV <= 0) failf("Degree V is %d", degreeV);
    if (degreeU > kMaxDegree) failf("Degree U is too large: %d > %d", degreeU, kMaxDegree);
    if (degreeV > kMaxDegree) failf("Degree V is too large: %d > %d", degreeV, kMaxDegree);
    if (!noWeights && (weights.rows != points.rows || weights.cols != points.cols)) {
      failf("Number of points and weights is different: %dx%d != %dx%d", int(points.rows), int(points.cols),
            int(weights.rows), int(weights.cols));
    }
  }
  validateKnots(uKnots, degreeU, uTol, flags);
  validateKnots(vKnots, degreeV, vTol, flags);
  // Weights and points are checked as flat arrays, so a reported index is row * cols + column.
  validateWeights(WeightsView(weights.ptr, weights.rows * weights.cols), 1e-9, flags);
  validatePoints(PointsView(points.ptr, points.rows * points.cols));
}
