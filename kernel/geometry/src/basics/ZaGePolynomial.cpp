/*
 * Finds real roots of polynomials up to degree four in closed form, and evaluates, adds,
 * multiplies and differentiates polynomials. Coefficients run by ascending power, so index 0 is
 * the constant term and the last element leads. findRoots picks the method by length and divides
 * by the leading coefficient, which must be nonzero; killDummyDegree can strip tiny leading terms
 * beforehand. A general quartic is reduced to a cubic and two quadratics. The solvers write into
 * the caller's array and return the number of roots stored.
 */
#include "geometry/basics/ZaGePolynomial.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEps = 1e-11;
constexpr double kTiny = 1e-22;
constexpr double kPolish = 1e-5;

// A NaN fails both comparisons and therefore counts as near zero.
bool nearZero(double v, double tol) { return !(v > tol) && !(v < -tol); }

// x^2 + b x + c = 0; the larger root first.
int root2(double b, double c, double* roots, bool keepMultiple) {
  const double d = b * b - c * 4;
  // A discriminant within kEps of 0, even a slightly negative one, is taken as a double root at
  // -b/2.
  if (nearZero(d, kEps)) {
    roots[0] = -b / 2;
    if (!keepMultiple) return 1;
    roots[1] = -b / 2;
    return 2;
  }
  if (d < 0) return 0;
  roots[0] = (std::sqrt(d) - b) / 2;
  roots[1] = (-b - std::sqrt(d)) / 2;
  return 2;
}

// With 0 a root of the whole, `k` roots of the reduced equation are in
// roots[1..k]: a near-zero one among them stands for 0 unless multiples
// are kept.
int prependZeroRoot(double* roots, int k, bool keepMultiple) {
  if (!keepMultiple) {
    for (int i = 1; i <= k; ++i) {
      if (nearZero(roots[i], kEps)) {
        // The last root fills slot 0 and the near-zero one stays as the zero root: with k = 2,
        // slots 1 and 2 holding 0 and 3 end as 3, 0 in slots 0 and 1.
        roots[0] = roots[k];
        return k;
      }
    }
  }
  roots[0] = 0;
  return k + 1;
}

// Gives the single real root when D > 0. t takes the sign opposite to r, so the two magnitudes add
// instead of cancelling. For x^3 + x - 2, q = 1/3, r = -1 and t is about 1.264, which gives x = 1.
double cardano(double a, double b, double c, double q, double r, double D) {
  const double sign = r >= 0 ? -1.0 : 1.0;
  const double t = sign * std::pow(std::fabs(r) + std::sqrt(D), 0.3333333333333333);
  double x = t - q / t - a / 3;
  if (nearZero(c, kPolish)) {
    for (int i = 0; i < 2; ++i) {
      const double f = ((a + x) * x + b) * x + c;
      const double df = (3 * x + 2 * a) * x + b;
      x -= f / df;
    }
  }
  return x;
}

// The root -u - a/3 is the repeated one. For x^3 - 3x + 2, q = -1, r = 1 and u = -1, so the roots
// are -2 and 1.
int doubleRoot(double u, double a, double* roots, bool keepMultiple) {
  roots[0] = 2 * u - a / 3;
  roots[1] = -u - a / 3;
  if (!keepMultiple) return 2;
  roots[2] = -u - a / 3;
  return 3;
}

// x^3 + a x^2 + b x + c = 0.
int root3(double a, double b, double c, double* roots, bool keepMultiple) {
  // Without a constant term x factors out. The quadratic writes from roots + 1 to leave slot 0 for
  // the zero root.
  if (nearZero(c, kTiny)) return prependZeroRoot(roots, root2(a, b, roots + 1, keepMultiple), keepMultiple);
  const double q = (3 * b - a * a) / 9;
  const double r = (2 * a * a * a - 9 * a * b + 27 * c) / 54;
  const double q3 = q * q * q;
  const double D = r * r + q3;
  const double s = std::min(std::fabs(q3), 1.0);
  // The sign of D selects the case: one real root above the band, three below it, a repeated root
  // inside it. The band narrows as |q3| falls below 1.
  if (D > s * 1e-11) {
    roots[0] = cardano(a, b, c, q, r, D);
    return 1;
  }
  double u = 0;
  if (D < -s * 1e-11) {
    const double m = std::sqrt(-q);
    const double g = r / (q * m);
    if (g > -1 && g < 1) {
      const double th = std::acos(g);
      roots[0] = 2 * m * std::cos(th / 3) - a / 3;
      roots[1] = 2 * m * std::cos(th / 3 + 2.0943951023931953) - a / 3;
      roots[2] = 2 * m * std::cos(th / 3 - 2.0943951023931953) - a / 3;
      return 3;
    }
    u = r >= 0 ? -std::sqrt(-q) : std::sqrt(-q);
  } else {
    u = q == 0 ? 0 : r / q;
  }
  return doubleRoot(u, a, roots, keepMultiple);
}

// Solves for y = x^2 and takes both square roots of each positive y. For x^4 - 5x^2 + 4, y is 4
// and 1, giving 2, -2, 1, -1.
int biquadratic(double p, double r, double* roots, bool keepMultiple) {
  double y[2];
  const int k = root2(p, r, y, keepMultiple);
  int n = 0;
  for (int i = 0; i < k; ++i) {
    if (y[i] > kEps) {
      roots[n++] = std::sqrt(y[i]);
      roots[n++] = -std::sqrt(y[i]);
    } else if (y[i] > -kEps) {
      roots[n++] = 0;
    }
  }
  return n;
}

// Removes from the second pair the first root within EPS of each root of
// the first pair; returns the new size of the second pair.
int removeCrossDuplicates(double* roots, int k1, int k2) {
  for (int i = 0; i < k1; ++i) {
    for (int j = 0; j < k2; ++j) {
      if (std::fabs(roots[k1 + j] - roots[i]) <= kEps) {
        roots[k1 + j] = roots[k1 + k2 - 1];
        --k2;
        break;
      }
    }
  }
  return k2;
}

// Depressed quartic x^4 + p x^2 + q x + r = 0.
int root4s(double p, double q, double r, double* roots, bool keepMultiple) {
  if (nearZero(q, kEps)) return biquadratic(p, r, roots, keepMultiple);
  double z3[3];
  // Each root z of this cubic is the square of s in a split into x^2 + s x + ... and x^2 - s x +
  // .... For x^4 - 7x^2 + 6x the largest z is 9, so s = 3 and the factors x^2 + 3x and x^2 - 3x +
  // 2 give 0, -3, 2, 1.
  const int k = root3(2 * p, p * p - 4 * r, -q * q, z3, false);
  if (k == 0) return 0;
  const double z = *std::max_element(z3, z3 + k);
  if (nearZero(z, kTiny)) return biquadratic(p, r, roots, keepMultiple);
  if (z < 0) return 0;
  const double s = std::sqrt(z);
  const int k1 = root2(s, (p + z - q / s) / 2, roots, keepMultiple);
  int k2 = root2(-s, (p + z + q / s) / 2, roots + k1, keepMultiple);
  if (!keepMultiple) k2 = removeCrossDuplicates(roots, k1, k2);
  return k1 + k2;
}

int quartic(const double* c, double* roots, bool keepMultiple) {
  const double A = c[4];
  const double B = c[3] / A, C = c[2] / A, D = c[1] / A, E = c[0] / A;
  if (nearZero(B, kEps)) return root4s(C, D, E, roots, keepMultiple);
  if (nearZero(E, kEps)) return prependZeroRoot(roots, root3(B, C, D, roots + 1, keepMultiple), keepMultiple);
  const double F = B / 4;
  // Substituting x = y - F removes the cubic term, so F is subtracted from every root of the
  // reduced quartic.
  const double p = C - 6 * F * F;
  const double q = D + 8 * F * F * F - 2 * C * F;
  const double r = E - 3 * F * F * F * F + C * F * F - D * F;
  const int n = root4s(p, q, r, roots, keepMultiple);
  for (int i = 0; i < n; ++i) roots[i] -= F;
  return n;
}

}  // namespace

double ZaGePolynomial::operator()(double x) const {
  double sum = 0, power = 1;
  for (unsigned i = 0; i < length(); ++i) {
    sum += getAt(i) * power;
    power *= x;
  }
  return sum;
}

void ZaGePolynomial::setToSum(const ZaGePolynomial& p1, const ZaGePolynomial& p2) {
  const ZaGePolynomial& longer = p1.length() >= p2.length() ? p1 : p2;
  const ZaGePolynomial& shorter = p1.length() >= p2.length() ? p2 : p1;
  // Summing into a local lets p1 or p2 be this very object.
  ZaGePolynomial sum;
  sum.resize(longer.length());
  for (unsigned i = 0; i < longer.length(); ++i)
    sum[i] = longer[i] + (i < shorter.length() ? shorter[i] : 0.0);
  *this = sum;
}

void ZaGePolynomial::setToProduct(const ZaGePolynomial& p1, const ZaGePolynomial& p2) {
  const unsigned n1 = p1.length(), n2 = p2.length();
  if (n1 + n2 == 0) {
    resize(0);
    return;
  }
  // The target is cleared before the factors are read, so neither factor may be this object.
  // Lengths 3 and 2 give length 4.
  resize(0);
  resize(n1 + n2 - 1, 0.0);
  for (unsigned i = 0; i < n1; ++i)
    for (unsigned j = 0; j < n2; ++j) at(i + j) += p1[i] * p2[j];
}

int ZaGePolynomial::findRoots(double* roots, bool keepMultiple) const {
  const double* c = getPtr();
  switch (length()) {
    case 2:
      roots[0] = -c[0] / c[1];
      return 1;
    case 3:
      return root2(c[1] / c[2], c[0] / c[2], roots, keepMultiple);
    case 4:
      return root3(c[2] / c[3], c[1] / c[3], c[0] / c[3], roots, keepMultiple);
    case 5:
      return quartic(c, roots, keepMultiple);
    default:
      return 0;
  }
}

void ZaGePolynomial::findRoots(ZaGeDoubleArray& roots, bool keepMultiple) const {
  // Room for four roots, the most a quartic can store, is made first and then cut to the count
  // found.
  roots.resize(4);
  roots.resize(unsigned(findRoots(roots.asArrayPtr(), keepMultiple)));
}

void ZaGePolynomial::killDummyDegree(double eps) {
  while (!isEmpty() && std::fabs(last()) < eps) removeLast();
}

void ZaGePolynomial::standartize() {
  if (isEmpty()) return;
  // Copied first because the loop also divides the leading element, turning it into 1.
  const double lead = last();
  for (unsigned i = 0; i < length(); ++i) at(i) /= lead;
}

double ZaGePolynomial::norm() const {
  double m = 0;
  // Starts at 1, so the constant term does not count.
  for (unsigned i = 1; i < length(); ++i) m = std::max(m, std::fabs(getAt(i)));
  return m;
}

void ZaGePolynomial::getDerivative(ZaGePolynomial& out) const {
  ZaGePolynomial d;
  for (unsigned i = 1; i < length(); ++i) d.append(double(i) * getAt(i));
  out = d;
}
