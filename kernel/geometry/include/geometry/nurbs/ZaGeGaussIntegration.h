// Gauss-Legendre rules and the length of light NURBS curves integrated
// knot span by knot span with rules of growing order.
#pragma once

class ZaGeLightNurbCurve;

namespace ZaGeGaussIntegration {

/// The (n + 1) / 2 non-negative nodes (ascending; 0 first for odd n) and
/// weights of the n-point rule on [-1, 1], by Newton iteration on the
/// Legendre polynomial (at most 100 steps a root). n <= 0 writes nothing.
void calculateTable(int n, double* nodes, double* weights, double tol);

/// Measures a light NURBS curve whose arrays it borrows.
class CurveLengthCalculator {
 public:
  explicit CurveLengthCalculator(const ZaGeLightNurbCurve& curve) : m_curve(curve) {}
  /// |C'(t)|.
  double evaluateDerivativeLength(double t, double tol) const;
  /// The n-point Gauss rule over [from, to].
  double calculateIntegral(int n, double from, double to, double tol) const;
  /// Passes of growing order over every knot span until two agree within
  /// tol (at most 11 passes; the last result otherwise).
  double findLength(double from, double to, double tol, double spanTol) const;

 private:
  const ZaGeLightNurbCurve& m_curve;
};

}  // namespace ZaGeGaussIntegration
