/*
 * Evaluates, splits and measures B-spline curves and surfaces held as bare views of knots, control
 * points and optional weights. Evaluation goes in steps: findSpan picks the knot span,
 * calcBasisFuncsDeBoor fills the basis rows for that span, a blend function sums the control
 * points with them, and for rational data a project function divides the weight out of the sums.
 * The split functions work straight from points and a run of knots, without the basis rows. The
 * remaining helpers derive starting parameters and lengths from the control points alone. No state
 * is kept between calls, and output arrays belong to the caller.
 */
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"

namespace {

// Row n, column k of Pascal's triangle. Cells with k > n hold 0, so a lookup there needs no extra
// test.
constexpr double kBinomial[7][7] = {
    {1, 0, 0, 0, 0, 0, 0},  {1, 1, 0, 0, 0, 0, 0},   {1, 2, 1, 0, 0, 0, 0},   {1, 3, 3, 1, 0, 0, 0},
    {1, 4, 6, 4, 1, 0, 0},  {1, 5, 10, 10, 5, 1, 0}, {1, 6, 15, 20, 15, 6, 1},
};

// u moved by whole periods into [a, b).
double canonicalParam(double u, double a, double b) {
  const double period = b - a;
  // A zero, negative or NaN period cannot be wrapped by, so u comes back unchanged.
  if (!(period > 0.0)) return u;
  // floor also handles values below a: with a = 0 and b = 4, 9.5 becomes 1.5 and -1 becomes 3,
  // while u = b lands on a.
  return u - period * std::floor((u - a) / period);
}

// Keeps the projection functions from dividing by zero: a magnitude under 1e-20 becomes 1e-20 with
// the same sign, and zero counts as positive.
double clampWeight(double w) {
  if (std::fabs(w) < 1e-20) return w < 0.0 ? -1e-20 : 1e-20;
  return w;
}

}  // namespace

double ZaGeLightNurbsUtils::getBinomialCoefficient(int n, int k) {
  if (n >= 0 && n <= 6) return k < 0 || k > 6 ? 0.0 : kBinomial[n][k];
  if (k <= 0) return 1.0;
  double v = 1.0;
  // Beyond the table the value is n(n-1)...(n-k+1) over k!. For n = 7, k = 3 the product is 210,
  // and the divisions give 70, 35, 35. With k > n one factor is zero, and so is the result.
  for (int i = 0; i < k; ++i) v *= double(n - i);
  for (int i = k; i >= 1; --i) v /= double(i);
  return v;
}

// Gives the last index of a run of equal values, and -1 when every element is greater than x. The
// view must be in ascending order.
int ZaGeLightNurbsUtils::binarySearchLastLe(KnotsView sorted, double x) {
  return int(std::upper_bound(sorted.begin(), sorted.end(), x) - sorted.begin()) - 1;
}

// The result stays within degree..n-degree-2 even when u lies outside the domain, so the degree+1
// control points ending at the span exist.
int ZaGeLightNurbsUtils::findSpan(double u, int degree, KnotsView knots, double tol, bool periodic) {
  const int n = int(knots.count), p = degree;
  // The period is the length of the domain, knots[p] to knots[n-p-1], not of the whole knot
  // vector.
  if (periodic) u = canonicalParam(u, knots[unsigned(p)], knots[unsigned(n - p - 1)]);
  const int interior = n - 2 * p - 2;
  if (interior <= 0) return p;
  // Searching only the knots strictly inside the domain puts its upper end in the last span
  // instead of past it. Degree 2 with knots 0 0 0 1 2 2 2 leaves just the knot 1: u = 0.5 gives
  // span 2, and both u = 1 and u = 2 give span 3.
  const KnotsView inner(knots.ptr + p + 1, unsigned(interior));
  // Adding tol moves a parameter just short of a knot into the span that starts at that knot.
  return p + 1 + binarySearchLastLe(inner, u + tol);
}

// Multiplicity counts the knots within tol of u and is 0 when u is not at a knot.
void ZaGeLightNurbsUtils::findSpanMult(double u, int degree, KnotsView knots, int& span, int& multiplicity,
                                       double tol) {
  const int n = int(knots.count);
  multiplicity = 0;
  span = findSpan(u, degree, knots, tol, false);
  // True at the upper end, where findSpan stops short of the end knots, so they are counted
  // forward. With 0 0 0 1 2 2 2, degree 2 and u = 2, the span is 3 and knots 4 to 6 give
  // multiplicity 3. Elsewhere the copies end at the span and are counted backward.
  if (span + 1 < n && knots[unsigned(span + 1)] <= u + tol) {
    for (int i = span + 1; i < n && std::fabs(knots[unsigned(i)] - u) <= tol; ++i) ++multiplicity;
  } else {
    for (int i = span; i >= 0 && std::fabs(knots[unsigned(i)] - u) <= tol; --i) ++multiplicity;
  }
}

// Both indices point one past the last knot that counts as reached by that end of the range.
bool ZaGeLightNurbsUtils::findSpansCutInterval(const ZaGeRange& range, int degree, KnotsView knots,
                                               int& startIndex, int& startMult, int& endIndex, int& endMult,
                                               double tol) {
  const int n = int(knots.count), p = degree;
  int s1 = 0, m1 = 0, s2 = 0, m2 = 0;
  findSpanMult(range.lower, p, knots, s1, m1, tol);
  findSpanMult(range.upper, p, knots, s2, m2, tol);
  // A clamped end carries degree+1 equal knots, but at most degree of them are reported.
  if (std::fabs(range.lower - knots[unsigned(p)]) <= tol) m1 = std::min(m1, p);
  endIndex = s2 + 1;
  if (std::fabs(range.upper - knots[unsigned(n - p - 1)]) <= tol) {
    m2 = std::min(m2, p);
    // The span ends before the end knots here, so they are added on. Degree 2 with 0 0 0 1 2 2 2
    // and range [0, 2] gives startIndex 3 and endIndex 3 + 1 + 2 = 6, with both multiplicities 2.
    endIndex = s2 + 1 + m2;
  }
  startIndex = s1 + 1;
  startMult = m1;
  endMult = m2;
  return true;
}

// Row r receives the r-th derivatives of the degree+1 functions that are nonzero on the span;
// column 0 belongs to control point span-degree. The matrix needs degree+1 columns, and
// knots[span] must be less than knots[span+1].
void ZaGeLightNurbsUtils::calcBasisFuncsDeBoor(double u, int degree, int derivativeCount, int span,
                                               KnotsView knots, ZaGeMatrixView<double> basis) {
  std::fill(basis.ptr, basis.ptr + basis.rows * basis.cols, 0.0);
  basis.at(0, unsigned(degree)) = 1.0;
  // Rows past this limit keep the zeros from the fill.
  const int rows = std::min(derivativeCount, int(basis.rows) - 1);
  // Pass i raises the functions from degree i to i+1. Each column hands a share to its left
  // neighbour, so columns go upward and the next one is read before it changes.
  for (int i = 0; i < degree; ++i) {
    for (int c = degree - i; c <= degree; ++c) {
      const int q = span - degree + c;
      // Knots q and q+i+1 always enclose the chosen span, so the difference is nonzero when that
      // span has length.
      const double a = 1.0 / (knots[unsigned(q + i + 1)] - knots[unsigned(q)]);
      const double alpha = (u - knots[unsigned(q)]) * a;
      // Higher rows first: each reads the old value of the row below it.
      for (int r = rows; r >= 1; --r) {
        const double g = basis.at(unsigned(r), unsigned(c));
        const double h = basis.at(unsigned(r - 1), unsigned(c));
        basis.at(unsigned(r), unsigned(c - 1)) += (1 - alpha) * g - a * h;
        basis.at(unsigned(r), unsigned(c)) = alpha * g + a * h;
      }
      const double h = basis.at(0, unsigned(c));
      basis.at(0, unsigned(c - 1)) += (1 - alpha) * h;
      basis.at(0, unsigned(c)) = alpha * h;
    }
  }
  // During the passes row r holds the derivative divided by r!, which keeps the recurrence free of
  // a factor r. The real scale is restored here; rows 0 and 1 need none.
  double factorial = 1.0;
  for (int r = 2; r <= rows; ++r) {
    factorial *= r;
    for (unsigned j = 0; j < basis.cols; ++j) basis.at(unsigned(r), j) *= factorial;
  }
}

// Any row of the basis matrix may be passed, so derivatives use the same sum. Rational results are
// homogeneous, still to be divided by weight.
void ZaGeLightNurbsUtils::blendControlPointsCurve(int span, int degree, PointsView points, WeightsView weights,
                                                  ZaGeArrayView<const double> basisRow, ZaGeVector3d& sum,
                                                  double& weightSum) {
  sum.set(0, 0, 0);
  weightSum = 0.0;
  const bool rational = weights.count > 0;
  for (int i = span - degree; i <= span; ++i) {
    const double b = basisRow[unsigned(i - (span - degree))];
    const double c = rational ? weights[unsigned(i)] * b : b;
    sum += points[unsigned(i)].asVector() * c;
    // Without weights weightSum stays 0, so it must not be used as a divisor then.
    if (rational) weightSum += c;
  }
}

void ZaGeLightNurbsUtils::blendControlPointsSurface(int spanU, int spanV, int degreeU, int degreeV,
                                                    PointGrid points, WeightGrid weights,
                                                    ZaGeArrayView<const double> basisU,
                                                    ZaGeArrayView<const double> basisV, ZaGeVector3d& sum,
                                                    double& weightSum) {
  sum.set(0, 0, 0);
  weightSum = 0.0;
  const bool rational = weights.rows > 0 && weights.cols > 0;
  for (int r = 0; r <= degreeU; ++r) {
    for (int c = 0; c <= degreeV; ++c) {
      // Grid rows follow U and columns follow V.
      const unsigned i = unsigned(spanU - degreeU + r), j = unsigned(spanV - degreeV + c);
      const double b = basisU[unsigned(r)] * basisV[unsigned(c)];
      const double f = rational ? weights.at(i, j) * b : b;
      sum += points.at(i, j).asVector() * f;
      if (rational) weightSum += f;
    }
  }
}

// Applies the quotient rule in place: from the k-th homogeneous derivative it takes the binomial
// terms built from lower results, then divides by the weight. With sums 2 and 3 and weights 2 and
// 1, the value is 1 and the first derivative (3 - 1) / 2 = 1.
void ZaGeLightNurbsUtils::projectHomogeneousDerivativesCurve(ZaGeArrayView<ZaGeVector3d> derivatives,
                                                             ZaGeArrayView<const double> weightDerivatives) {
  const double inv = 1.0 / clampWeight(weightDerivatives[0]);
  // k must rise, because entries below k are read as already projected.
  for (unsigned k = 0; k < derivatives.count; ++k) {
    ZaGeVector3d v = derivatives[k];
    for (unsigned i = 1; i <= k; ++i) {
      v -= derivatives[k - i] * (getBinomialCoefficient(int(k), int(i)) * weightDerivatives[i]);
    }
    derivatives[k] = v * inv;
  }
}

void ZaGeLightNurbsUtils::projectHomogeneousDerivativesSurface(ZaGeMatrixView<ZaGeVector3d> derivatives,
                                                               ZaGeMatrixView<const double> weightDerivatives) {
  const double inv = 1.0 / clampWeight(weightDerivatives.at(0, 0));
  const unsigned rows = derivatives.rows;
  for (unsigned k = 0; k < rows; ++k) {
    // Only entries with k + l < rows are projected; the others keep their homogeneous values.
    for (unsigned l = 0; l + k < rows; ++l) {
      ZaGeVector3d v = derivatives.at(k, l);
      // The loops below include i = j = 0, which reads this very entry; zeroing it makes that term
      // vanish.
      derivatives.at(k, l).set(0, 0, 0);
      for (unsigned i = 0; i <= k; ++i) {
        for (unsigned j = 0; j <= l; ++j) {
          const double f = getBinomialCoefficient(int(k), int(i)) * getBinomialCoefficient(int(l), int(j));
          v -= derivatives.at(k - i, l - j) * (f * weightDerivatives.at(i, j));
        }
      }
      derivatives.at(k, l) = v * inv;
    }
  }
}

// Splits in place: points ends up with the left part and rightPoints with the right, sharing the
// point at u. With order 2, levels 1, knots[1] = 0, knots[2] = 1, u = 0.25 and points 0 and 4, the
// left part is 0, 1 and the right 1, 4.
void ZaGeLightNurbsUtils::curveSplitEvalDeBoor(int order, int levels, double u, const double* knots,
                                               ZaGePoint3d* points, double* weights, ZaGePoint3d* rightPoints,
                                               double* rightWeights) {
  rightPoints[levels] = points[levels];
  if (weights != nullptr) rightWeights[levels] = weights[levels];
  for (int r = 1; r <= levels; ++r) {
    // j runs downward so that points[j - 1] still holds the previous level's value.
    for (int j = levels; j >= r; --j) {
      const double alpha = (u - knots[j]) / (knots[j + order - r] - knots[j]);
      if (weights != nullptr) {
        const double a = alpha * weights[j], b = (1 - alpha) * weights[j - 1];
        // Points are stored with the weight divided out, so each blend is weighted and then
        // normalised.
        points[j] = ((points[j].asVector() * a + points[j - 1].asVector() * b) / (a + b)).asPoint();
        weights[j] = a + b;
      } else {
        points[j] = (points[j].asVector() * alpha + points[j - 1].asVector() * (1 - alpha)).asPoint();
      }
    }
    // The last entry of each level is a right control point, filled from the back; points[r] is
    // final after level r and belongs to the left part.
    rightPoints[levels - r] = points[levels];
    if (weights != nullptr) rightWeights[levels - r] = weights[levels];
  }
}

void ZaGeLightNurbsUtils::surfaceSplitEvalDeBoor(int order, int levels, double u, const double* knots, int rowCount,
                                                 const ZaGePoint3d* srcPoints, const double* srcWeights,
                                                 int srcStride, int srcRowStride, ZaGePoint3d* leftPoints,
                                                 double* leftWeights, int leftStride, int leftRowStride,
                                                 ZaGePoint3d* rightPoints, double* rightWeights, int rightStride,
                                                 int rightRowStride) {
  // The ratios depend only on knots and u, so one table serves all rows.
  std::vector<double> alpha(std::size_t(std::max(levels, 0) * (levels + 1)));
  for (int r = 1; r <= levels; ++r) {
    for (int j = r; j <= levels; ++j) {
      alpha[std::size_t((r - 1) * (levels + 1) + j)] = (u - knots[j]) / (knots[j + order - r] - knots[j]);
    }
  }
  std::vector<ZaGePoint3d> work(std::size_t(levels + 1));
  std::vector<double> w(std::size_t(levels + 1), 1.0);
  for (int row = 0; row < rowCount; ++row) {
    const bool rational = srcWeights != nullptr;
    for (int i = 0; i <= levels; ++i) {
      // Strides count elements, not bytes, and the weights use the same layout as the points.
      work[std::size_t(i)] = srcPoints[row * srcRowStride + i * srcStride];
      if (rational) w[std::size_t(i)] = srcWeights[row * srcRowStride + i * srcStride];
    }
    ZaGePoint3d* left = leftPoints + row * leftRowStride;
    ZaGePoint3d* right = rightPoints + row * rightRowStride;
    left[0] = work[0];
    right[levels * rightStride] = work[std::size_t(levels)];
    if (rational) {
      leftWeights[row * leftRowStride] = w[0];
      rightWeights[row * rightRowStride + levels * rightStride] = w[std::size_t(levels)];
    }
    for (int r = 1; r <= levels; ++r) {
      for (int j = levels; j >= r; --j) {
        const double a = alpha[std::size_t((r - 1) * (levels + 1) + j)];
        const double wa = rational ? a * w[std::size_t(j)] : a, wb = rational ? (1 - a) * w[std::size_t(j - 1)] : 1 - a;
        // Without weights the divisor is a + (1 - a), so one formula covers both cases.
        work[std::size_t(j)] = ((work[std::size_t(j)].asVector() * wa + work[std::size_t(j - 1)].asVector() * wb) /
                                (wa + wb)).asPoint();
        if (rational) w[std::size_t(j)] = wa + wb;
      }
      left[r * leftStride] = work[std::size_t(r)];
      right[(levels - r) * rightStride] = work[std::size_t(levels)];
      if (rational) {
        leftWeights[row * leftRowStride + r * leftStride] = w[std::size_t(r)];
        rightWeights[row * rightRowStride + (levels - r) * rightStride] = w[std::size_t(levels)];
      }
    }
  }
}

// Compares neighbours among the first degree+1 knots, so tol limits each step rather than the
// total spread.
bool ZaGeLightNurbsUtils::isKnotsLeftClamped(KnotsView knots, int degree, double tol) {
  if (degree < 1) return true;
  for (int i = 1; i <= degree; ++i) {
    if (std::fabs(knots[unsigned(i)] - knots[unsigned(i - 1)]) > tol) return false;
  }
  return true;
}

bool ZaGeLightNurbsUtils::isKnotsRightClamped(KnotsView knots, int degree, double tol) {
  if (degree < 1) return true;
  const int n = int(knots.count);
  for (int i = n - 1; i > n - 1 - degree; --i) {
    if (std::fabs(knots[unsigned(i)] - knots[unsigned(i - 1)]) > tol) return false;
  }
  return true;
}

bool ZaGeLightNurbsUtils::isKnotsClamped(KnotsView knots, int degree, double tol) {
  return isKnotsLeftClamped(knots, degree, tol) && isKnotsRightClamped(knots, degree, tol);
}

double ZaGeLightNurbsUtils::stabilizeParam(KnotsView knots, double u, double relTol) {
  const int n = int(knots.count);
  // Leaving out the first and last knot keeps k within 0..n-2, so knots[k + 1] exists. The vector
  // needs at least two knots.
  const KnotsView inner(knots.ptr + 1, unsigned(std::max(n - 2, 0)));
  const int k = 1 + binarySearchLastLe(inner, u);
  // The tolerance scales with the full knot range; if both neighbours are close enough, the lower
  // one wins.
  const double tol = (knots[unsigned(n - 1)] - knots[0]) * relTol;
  if (std::fabs(knots[unsigned(k)] - u) <= tol) return knots[unsigned(k)];
  if (std::fabs(knots[unsigned(k + 1)] - u) <= tol) return knots[unsigned(k + 1)];
  return u;
}

// Ties go to the lowest index, and an empty view gives -1.
int ZaGeLightNurbsUtils::findClosestPoint(PointsView points, const ZaGePoint3d& target) {
  double best = 1e300;
  int index = -1;
  for (unsigned i = 0; i < points.count; ++i) {
    const double d = (points[i] - target).lengthSqrd();
    if (d < best) best = d, index = int(i);
  }
  return index;
}

double guessParamPostprocess(ZaGeArrayView<const double> knots, int order, int index) {
  const int n = int(knots.count);
  const double a = knots[unsigned(order - 1)], b = knots[unsigned(n - order)];
  const double margin = 0.01 * (b - a);
  // Takes the middle of the order+1 knots that support the control point: one knot for an even
  // order, the mean of two for an odd one. Order 3, index 1 and knots 0 0 0 1 2 2 2 give (0 + 1) /
  // 2 = 0.5.
  const double mid = 0.5 * (knots[unsigned(index + order / 2)] + knots[unsigned(index + (order + 1) / 2)]);
  // Keeps the guess at least 1% of the domain away from either end.
  return std::min(std::max(mid, a + margin), b - margin);
}

double ZaGeLightNurbsUtils::guessClosestParamCurve(PointsView points, KnotsView knots, const ZaGePoint3d& target) {
  const int i = findClosestPoint(points, target);
  if (i < 0) throw ZaErrorByCodeAndMessage(eInvalidInput, "Failed to find closest control point");
  return guessParamPostprocess(knots, int(knots.count) - int(points.count), i);
}

ZaGePoint2d ZaGeLightNurbsUtils::guessClosestParamSurface(PointGrid points, KnotsView uKnots, KnotsView vKnots,
                                                          const ZaGePoint3d& target) {
  const int i = findClosestPoint(PointsView(points.ptr, points.rows * points.cols), target);
  if (i < 0) throw ZaErrorByCodeAndMessage(eInvalidInput, "Failed to find closest control point");
  // The grid is searched as one flat row-major array: with 4 columns, index 9 is row 2, column 1.
  // An empty grid has thrown before this division.
  const int row = i / int(points.cols), col = i % int(points.cols);
  return ZaGePoint2d(guessParamPostprocess(uKnots, int(uKnots.count) - int(points.rows), row),
                     guessParamPostprocess(vKnots, int(vKnots.count) - int(points.cols), col));
}

// Fewer than two points give 0.
double ZaGeLightNurbsUtils::approximatePolylineLength(const ZaGePoint3d* points, int count, int stride) {
  double len = 0.0;
  for (int i = 1; i < count; ++i) len += points[i * stride].distanceTo(points[(i - 1) * stride]);
  return len;
}

double ZaGeLightNurbsUtils::approximateCurveLength(PointsView points) {
  return approximatePolylineLength(points.ptr, int(points.count), 1);
}

// Takes the longest control polygon in the chosen direction. Walking along rows varies the column
// index, which is the V direction.
double ZaGeLightNurbsUtils::approximateSurfaceLength(bool alongRows, PointGrid points) {
  double best = 0.0;
  const int rows = int(points.rows), cols = int(points.cols);
  if (alongRows) {
    for (int r = 0; r < rows; ++r) best = std::max(best, approximatePolylineLength(points.ptr + r * cols, cols, 1));
  } else {
    for (int c = 0; c < cols; ++c) best = std::max(best, approximatePolylineLength(points.ptr + c, rows, cols));
  }
  return best;
}
