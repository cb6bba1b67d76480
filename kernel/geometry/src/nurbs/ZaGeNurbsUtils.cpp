/*
 * Evaluates B-spline basis functions and their derivatives, builds and rescales knot vectors, and
 * provides a growing table of binomial coefficients and 2D arrays of doubles. The basis has two
 * routes: the deBoor functions recurse for a single function index, while basisFunctions and
 * dersBasisFunctions compute the degree + 1 functions of one span together. dersBasisFunctions
 * finds its span through lookForSpan; basisFunctions expects the caller to bring one. No state is
 * kept here: binCoef's table and row count belong to the caller.
 */
#include "geometry/nurbs/ZaGeNurbsUtils.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace ZaGeNurbsUtils {

namespace {

// A parameter this close to an end of the domain is moved onto it, so rounding just outside does
// not count as out of range.
constexpr double kSpanSnap = 1e-10;

double knotTau(const ZaGeKnotVector& knots) { return std::min(knots.tolerance(), 1e-11); }

// a / d, or 0 when the knot difference d is within tau.
double guardedRatio(double a, double d, double tau) { return std::fabs(d) <= tau ? 0.0 : a / d; }

}  // namespace

// Bisects for the i with knots[i] <= u < knots[i + 1] inside the domain knots[p] .. knots[h]. With
// degree 2 and knots 0 0 0 1 2 2 2, h is 4: u = 0.5 gives span 2, u = 1 gives 3, and the end u = 2
// also gives 3.
int lookForSpan(double u, const ZaGeKnotVector& knots, int degree) {
  const int count = knots.logicalLength();
  const int p = degree;
  const int h = count - p - 1;
  if (std::fabs(u - knots[h]) <= kSpanSnap) {
    u = knots[h];
  } else if (std::fabs(u - knots[p]) <= kSpanSnap) {
    u = knots[p];
  }
  // The end of the domain belongs to the last span. The half-open test below can never accept it,
  // so without this return the bisection would not end.
  if (std::fabs(u - knots[h]) <= kSpanSnap) return count - p - 2;
  if (u > knots[h] || u < knots[p]) return -1;
  int low = p, high = h, mid = (low + high) / 2;
  while (u < knots[mid] || u >= knots[mid + 1]) {
    if (knots[mid] > u) {
      high = mid;
    } else {
      low = mid;
    }
    mid = (low + high) / 2;
  }
  return mid;
}

double deBoor(const ZaGeKnotVector& knots, int i, int k, double u) {
  if (k <= 0) {
    // Half-open intervals would leave the basis zero at the very last knot, so an interval ending
    // there is closed on the right.
    const double last = knots[knots.length() - 1];
    if (u == knots[i + 1] && u == last) return 1.0;
    return knots[i] <= u && u < knots[i + 1] ? 1.0 : 0.0;
  }
  const double tau = knotTau(knots);
  const double left = guardedRatio(u - knots[i], knots[i + k] - knots[i], tau);
  const double right = guardedRatio(knots[i + k + 1] - u, knots[i + k + 1] - knots[i + 1], tau);
  double v = 0.0;
  // A zero ratio cuts off its branch of the recursion, which also drops terms over repeated knots.
  if (left != 0.0) v += deBoor(knots, i, k - 1, u) * left;
  if (right != 0.0) v += deBoor(knots, i + 1, k - 1, u) * right;
  return v;
}

// Applies the product rule to the recurrence in deBoor. On knots 0 1 2 with k = 1 and u = 0.5 the
// first term is (0 * 0.5 + 1) / 1 = 1, the rising slope of the hat.
double deBoorDer(const ZaGeKnotVector& knots, int i, int k, double u) {
  if (k <= 0) return 0.0;
  const double tau = knotTau(knots);
  const double d1 = knots[i + k] - knots[i];
  const double d2 = knots[i + k + 1] - knots[i + 1];
  double v = 0.0;
  if (std::fabs(d1) > tau) {
    v += (deBoorDer(knots, i, k - 1, u) * (u - knots[i]) + deBoor(knots, i, k - 1, u)) / d1;
  }
  if (std::fabs(d2) > tau) {
    v += (deBoorDer(knots, i + 1, k - 1, u) * (knots[i + k + 1] - u) - deBoor(knots, i + 1, k - 1, u)) / d2;
  }
  return v;
}

// Differentiates the recurrence twice; the factor 2 comes from the product rule. Degree 1 and
// below are piecewise linear, so the result is 0 there.
double deBoor2Der(const ZaGeKnotVector& knots, int i, int k, double u) {
  if (k <= 1) return 0.0;
  const double tau = knotTau(knots);
  const double d1 = knots[i + k] - knots[i];
  const double d2 = knots[i + k + 1] - knots[i + 1];
  double v = 0.0;
  if (std::fabs(d1) > tau) {
    v += (2 * deBoorDer(knots, i, k - 1, u) + deBoor2Der(knots, i, k - 1, u) * (u - knots[i])) / d1;
  }
  if (std::fabs(d2) > tau) {
    v += (deBoor2Der(knots, i + 1, k - 1, u) * (knots[i + k + 1] - u) - 2 * deBoorDer(knots, i + 1, k - 1, u)) /
         d2;
  }
  return v;
}

// N[r] belongs to basis function span - degree + r. The span must have extent, since the divisor
// below is a knot difference that contains it and is not guarded. Degree 1 on the span 0 .. 1 at u
// = 0.25 gives 0.75 and 0.25.
void basisFunctions(int span, double u, int degree, const ZaGeKnotVector& knots, DoubleArray& N) {
  const int p = degree;
  N.resize(unsigned(std::max(p + 1, 0)));
  std::vector<double> left(std::size_t(std::max(p + 1, 1))), right(left.size());
  N.at(0) = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double temp = N[r] / (right[r + 1] + left[j - r]);
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
}

namespace {

// The triangle of basis values and knot differences of algorithm A2.3.
void fillBasisTriangle(const ZaGeKnotVector& knots, int span, int p, double u, double** ndu) {
  std::vector<double> left(std::size_t(p + 1)), right(std::size_t(p + 1));
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - knots[span + 1 - j];
    right[j] = knots[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      // Knot differences go below the diagonal; basis values of degree j go into column j, on and
      // above it. basisDerivatives reads both halves.
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = std::fabs(ndu[j][r]) > 1e-10 ? ndu[r][j - 1] / ndu[j][r] : 0.0;
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
}

// The k-th derivatives (k = 1 .. n) of basis function r of the span.
void basisDerivatives(double** ndu, double** a, int p, int n, int r, double** ders) {
  // Rows s1 and s2 of a hold the coefficients of the previous and the current derivative order and
  // swap after each k, so two rows are enough.
  int s1 = 0, s2 = 1;
  a[0][0] = 1.0;
  for (int k = 1; k <= n; ++k) {
    double d = 0.0;
    const int rk = r - k, pk = p - k;
    if (r >= k) {
      a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
      d = a[s2][0] * ndu[rk][pk];
    }
    // j1 and j2 keep the sum on lower-degree functions that are nonzero on this span. For p = 2, r
    // = 0, k = 2 they are 2 and 1, so the loop is empty and only the last term counts.
    const int j1 = rk >= -1 ? 1 : -rk;
    const int j2 = r - 1 <= pk ? k - 1 : p - r;
    for (int j = j1; j <= j2; ++j) {
      a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
      d += a[s2][j] * ndu[rk + j][pk];
    }
    if (r <= pk) {
      a[s2][k] = -a[s1][k - 1] / ndu[pk + 1][r];
      d += a[s2][k] * ndu[r][pk];
    }
    ders[k][r] = d;
    std::swap(s1, s2);
  }
}

}  // namespace

// On success ders receives a new array that the caller frees with delete2DArrayD; rows 0 .. n are
// filled and later ones stay unset. A negative return leaves ders untouched.
int dersBasisFunctions(const ZaGeKnotVector& knots, int degree, double u, int n, double**& ders) {
  const int span = lookForSpan(u, knots, degree);
  if (span < 0) return span;
  const int p = degree;
  // The result has degree + 1 rows: more derivatives than that cannot be held.
  n = std::clamp(n, 0, p);
  double** out = new2DArrayD(p + 1, p + 1);
  double** ndu = new2DArrayD(p + 1, p + 1);
  double** a = new2DArrayD(2, p + 1);
  fillBasisTriangle(knots, span, p, u, ndu);
  for (int j = 0; j <= p; ++j) out[0][j] = ndu[j][p];
  for (int r = 0; r <= p; ++r) basisDerivatives(ndu, a, p, n, r, out);
  // Applies the factor p! / (p - k)! left out by basisDerivatives: for p = 3 the rows are scaled
  // by 3, 6 and 6.
  double f = p;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j <= p; ++j) out[k][j] *= f;
    f *= (p - k);
  }
  delete2DArrayD(ndu);
  delete2DArrayD(a);
  ders = out;
  return span;
}

// Repeats each end degree + 1 times and spaces the m inner knots evenly. Needs count >= 2 * degree
// + 2, or the ends overlap. Degree 2, count 8 over 0 .. 3 gives inner knots 1 and 2.
void makeUniformKnots(ZaGeKnotVector& knots, int degree, int count, double a, double b) {
  knots.setLogicalLength(count);
  for (int i = 0; i <= degree; ++i) {
    knots[i] = a;
    knots[count - 1 - i] = b;
  }
  const int m = count - 2 * degree - 2;
  for (int i = 0; i < m; ++i) knots[degree + 1 + i] = (i + 1) * (b - a) / (m + 1) + a;
}

void scaleKnots(ZaGeKnotVector& knots, double a, double b) {
  const int count = knots.logicalLength();
  if (count == 0) return;
  const double f = knots[0], l = knots[count - 1];
  // A vector without extent has no scale to map; leave it as it is.
  if (l == f) return;
  // Each step needs the old value of the previous knot, which has been overwritten by then. Going
  // by differences keeps repeated knots exactly equal; 0 1 4 mapped to 0 .. 2 becomes 0 0.5 2.
  double prevOld = knots[0];
  knots[0] = a;
  for (int i = 1; i < count; ++i) {
    const double old = knots[i];
    knots[i] = knots[i - 1] + (old - prevOld) * (b - a) / (l - f);
    prevOld = old;
  }
}

// Row n of Pascal's triangle starts at n * (n + 1) / 2, so 4 over 2 is read at 10 + 2 = 12. n = k
// = 0 gives -1. A negative rowsFilled marks a table not yet begun.
int binCoef(IntArray& table, int& rowsFilled, int n, int k) {
  const int m = std::max(n, k);
  if (m <= 0) return -1;
  if (rowsFilled < m) {
    // Holds rows 0 .. m + 5, five more than asked for, so slowly rising requests do not regrow it
    // each time. Rows already filled must survive the resize.
    table.resize(unsigned((m + 6) * (m + 7) / 2));
    if (rowsFilled < 0) {
      table[0] = table[1] = table[2] = 1;
      rowsFilled = 1;
    }
    for (int row = rowsFilled + 1; row <= m + 5; ++row) {
      const int at = row * (row + 1) / 2, above = (row - 1) * row / 2;
      table[unsigned(at)] = table[unsigned(at + row)] = 1;
      for (int c = 1; c < row; ++c) table[unsigned(at + c)] = table[unsigned(above + c - 1)] + table[unsigned(above + c)];
    }
    rowsFilled = m + 5;
  }
  return table.getAt(unsigned(n * (n + 1) / 2 + k));
}

// The rows lie in one block that m[0] points to, so delete2DArrayD frees only m[0] and the pointer
// list.
double** new2DArrayD(int rows, int cols) {
  if (rows + 1 < 0 || rows < 0 || cols < 0) throw std::bad_array_new_length();
  double** m = new double*[std::size_t(rows + 1)];
  // With no rows the single pointer slot is the terminating null.
  m[0] = rows > 0 ? new double[std::size_t(rows) * std::size_t(cols)] : nullptr;
  for (int r = 1; r < rows; ++r) m[r] = m[0] + std::size_t(r) * std::size_t(cols);
  m[rows] = nullptr;
  return m;
}

void delete2DArrayD(double**& m) {
  if (m == nullptr) return;
  delete[] m[0];
  delete[] m;
  m = nullptr;
}

}  // namespace ZaGeNurbsUtils
