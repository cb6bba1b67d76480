// Lengths of NURBS curves held in arrays or views: Gauss passes over the
// knot spans, and Bezier subdivision between chord and control polygon.
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/nurbs/ZaGeGaussIntegration.h"
#include "geometry/nurbs/ZaGeLightNurbCurve.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"

namespace za_ge_nurbs_length_detail {

// With fewer than two points the loop does not run and the length is 0.
double polygonLength(const ZaGeLightNurbCurve& c) {
  double sum = 0.0;
  for (unsigned i = 1; i < c.points.count; ++i) sum += (c.points[i] - c.points[i - 1]).length();
  return sum;
}

struct BezierPiece {
  ZaGeLightNurbCurve curve;
  int depth;
};

}  // namespace za_ge_nurbs_length_detail

using namespace za_ge_nurbs_length_detail;

// Keeps the open pieces on an explicit stack instead of recursing. With positive weights the
// length of a piece lies between its chord and its control polygon, and splitting brings the two
// together until they agree within relTol.
double ZaGeLightNurbsUtils::calcLengthBezier(int degree, const ZaGeLightNurbCurve& curve, ZaGeAllocator& alloc,
                                             double relTol, double knotTol) {
  std::vector<BezierPiece> work;
  work.push_back(BezierPiece{ZaGeLightNurbCurve(), 0});
  work.back().curve.borrowFrom(curve);
  double total = 0.0;
  while (!work.empty()) {
    // The piece is moved out of the stack first, because the push_back calls below may reallocate
    // while c is still in use.
    BezierPiece piece = std::move(work.back());
    work.pop_back();
    const ZaGeLightNurbCurve& c = piece.curve;
    const double poly = polygonLength(c);
    if (degree == 1 || c.points.count < 2) {
      total += poly;
      continue;
    }
    const double chord = (c.points[c.points.count - 1] - c.points[0]).length(), sum = chord + poly;
    const double lo = c.knots[unsigned(degree)], hi = c.knots[c.points.count];
    // r is the gap between polygon and chord relative to their sum: 1.02 and 1.00 give 0.02 /
    // 2.02, about 0.0099. A tiny sum or knot range sets r to 0, which avoids the division and
    // takes the chord for a positive relTol.
    const double r = std::fabs(sum) > 1e-15 && std::fabs(hi - lo) > 2 * knotTol ? (poly - chord) / sum : 0.0;
    if (r < relTol) {
      total += chord;
      continue;
    }
    const double mid = 0.5 * sum;
    // Halving ends: a piece 50 halvings deep (or with NaN data) is as
    // short as the data can resolve.
    if ((chord <= 1e-15 && poly <= 1.0000000000000002e-14) || poly - chord <= 1e-15 || !(r == r) ||
        piece.depth >= 50) {
      total += mid;
      continue;
    }
    // Data with more than degree + 1 points still hold interior knots and are split at the first
    // one, for example at 0.3 for 0,0,0,0.3,1,1,1; a single Bezier piece is split in the middle.
    const double inner = c.knots[unsigned(degree + 1)];
    const bool atKnot = c.points.count > unsigned(degree + 1) && inner > lo + knotTol && inner < hi - knotTol;
    BezierPiece left{ZaGeLightNurbCurve(), piece.depth + 1}, right{ZaGeLightNurbCurve(), piece.depth + 1};
    if (!c.splitAt(atKnot ? inner : 0.5 * (lo + hi), left.curve, right.curve, alloc, knotTol)) {
      total += mid;
      continue;
    }
    work.push_back(std::move(left));
    work.push_back(std::move(right));
  }
  return total;
}

double ZaGeLightNurbsUtils::calculateCurveLength(double from, double to, const ZaGeKnotVector& knots,
                                                 const ZaGePoint3dArray& points, const ZaGeDoubleArray& weights,
                                                 double tol) {
  // Clamping and cutting rewrite their arguments, so they work on copies of the caller's arrays.
  ZaGeKnotVector k = knots;
  ZaGePoint3dArray p = points;
  ZaGeDoubleArray w = weights;
  // The degree follows from the counts: 7 knots and 4 points give 2.
  const int degree = k.length() - int(p.length()) - 1;
  if (degree <= 0) return 0.0;
  const double ktol = k.tolerance();
  if (!isKnotsClamped(geConstView(k.getArray()), degree, ktol) && !clampCurve3d(degree, k, p, w)) return 0.0;
  if (degree == 1) {
    // A polyline needs no integration, only a cut when the range differs from the whole domain. A
    // range that cannot be cut, such as a reversed one, gives 0.
    const bool inside = std::fabs(from - k.startParam()) > ktol || std::fabs(to - k.endParam()) > ktol;
    if (inside && !cutNurbCurve3d(1, k, p, w, from, to)) return 0.0;
    double sum = 0.0;
    for (unsigned i = 1; i < p.length(); ++i) sum += (p[i] - p[i - 1]).length();
    return sum;
  }
  ZaGeLightNurbCurve light;
  // light only borrows the data, so k, p and w must live until the length has been found.
  light.initBorrowFrom(geConstView(k.getArray()), geConstView(p), geConstView(w));
  return ZaGeGaussIntegration::CurveLengthCalculator(light).findLength(from, to, tol, ktol);
}
