// A polynomial in one variable with double coefficients and closed-form
// real root finding up to degree four.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"

/// Coefficients in increasing order of power: element i multiplies x^i; an
/// empty array is the zero polynomial. Roots are found in closed form
/// (quadratic formula, Cardano and the trigonometric form of the cubic,
/// Ferrari through a resolvent cubic); degrees above four yield no roots.
/// Out-of-range access throws ZaError_InvalidIndex, a failed allocation
/// ZaError(eOutOfMemory).
class ZaGePolynomial : public ZaGeDoubleArray {
 public:
  /// sum c_i x^i, the powers built by repeated multiplication; 0 when empty.
  double operator()(double x) const;
  /// this = p1 + p2.
  void setToSum(const ZaGePolynomial& p1, const ZaGePolynomial& p2);
  /// this = p1 * p2; `this` must not be one of the operands.
  void setToProduct(const ZaGePolynomial& p1, const ZaGePolynomial& p2);
  /// Writes the real roots into `roots` (room for four) and returns their
  /// number; multiple roots are repeated only with `keepMultiple`. The
  /// leading coefficient must be non-zero. 0 for fewer than two or more
  /// than five coefficients.
  int findRoots(double* roots, bool keepMultiple) const;
  /// The same into an array, whose length becomes the number of roots.
  void findRoots(ZaGeDoubleArray& roots, bool keepMultiple) const;
  /// Drops leading coefficients while their magnitude is below `eps`.
  void killDummyDegree(double eps);
  /// Divides by the leading coefficient; nothing when empty.
  void standartize();
  /// The largest magnitude among the coefficients of x^1 and higher.
  double norm() const;
  /// `out` = the derivative; empty for an empty or constant polynomial.
  void getDerivative(ZaGePolynomial& out) const;
};
