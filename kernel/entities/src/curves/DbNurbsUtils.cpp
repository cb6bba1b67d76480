// Knot repair of NURBS data read from drawing files.
#include "entities/curves/DbNurbsUtils.h"

#include <cmath>

#include "geometry/basics/ZaGeKnotVector.h"

namespace DbNurbsUtilsDetail {
/// Moves the knots at indices first..last to `mid`, numbering them from k0:
/// up to `degree` of them land on it, the rest climb above it by `step`.
void moveToMidpoint(ZaGeKnotVector& k, int first, int last, int k0, int degree, double mid, double step) {
  int number = k0;
  for (int i = first; i <= last; ++i, ++number) k[i] = number <= degree ? mid : mid + (number - degree) * step;
}

/// Raises every knot beyond the first `degree` of each interior cluster.
void spreadInterior(ZaGeKnotVector& k, int s, int e, int degree, double eps, double step) {
  int i = s;
  while (i <= e) {
    int t = i + 1;
    while (t <= e && !(k[t] > k[i] + eps)) ++t;
    for (int j = i + degree; j < t; ++j) k[j] = k[j] + (j - i - degree + 1) * step;
    i = t;
  }
}

template <class Points>
ZaResult fixCommon(int p, const Points& points, ZaGeKnotVector& k, const ZaGeDoubleArray& weights) {
  const int n = k.length();
  const int c = int(points.length());
  if (p == 0 || n == 0) return eOk;
  if (!weights.isEmpty() && int(weights.length()) != c) return eOk;
  if (p + c + 1 != n) return eOk;
  const double eps = k.tolerance();
  const double step = 10.0 * eps;
  int s = 1;
  while (s < n && !(k[s] > k[0] + eps)) ++s;
  if (s == n) return eOk;
  int e = n - 2;
  while (e >= s && !(k[e] < k[n - 1] - eps)) --e;
  if (e < s) e = s - 1;
  if (s <= p || n - 1 - e <= p) return eOk;
  const int m = k.multiplicityAt(s);
  const double a = (k[s - 1] + k[s + m - 1]) / 2.0;
  const double b = (k[n - 1] + k[e]) / 2.0;
  const bool startMoved = s > p + 1;
  if (startMoved) moveToMidpoint(k, p + 1, s - 1, 1, p, a, step);
  if (n - 1 - e > p + 1) {
    const int k0 = (!startMoved || std::fabs(a - b) > eps) ? 1 : s - p;
    moveToMidpoint(k, e + 1, n - p - 2, k0, p, b, step);
  }
  spreadInterior(k, s, e, p, eps, step);
  return eOk;
}
}  // namespace DbNurbsUtilsDetail

ZaResult DbNurbsUtils::fixSplineData(int degree, const ZaGePoint3dArray& controlPoints, ZaGeKnotVector& knots,
                                     const ZaGeDoubleArray& weights) {
  return DbNurbsUtilsDetail::fixCommon(degree, controlPoints, knots, weights);
}

ZaResult DbNurbsUtils::fixSplineData(int degree, const ZaGePoint2dArray& controlPoints, ZaGeKnotVector& knots,
                                     const ZaGeDoubleArray& weights) {
  return DbNurbsUtilsDetail::fixCommon(degree, controlPoints, knots, weights);
}
