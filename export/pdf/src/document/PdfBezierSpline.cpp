// Polynomial splines cut into Bezier pieces by knot insertion.
#include "document/PdfBezierSpline.h"

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_bezier_spline_detail {
/// Splines with more knots than this are sampled.
constexpr int kMaxKnots = 100000;

/// Inserts the knot `u` once (Boehm): the curve stays the same.
void insertKnot(PdfBezierSpline& s, double u) {
  const int p = s.degree;
  // `k` is the last index whose knot is not above `u`, so all copies of a repeated knot are
  // counted. Knots 0 0 0 1 2 2 2 of degree 2 with `u` 1 give 3: points 0 and 1 stay, new point 2
  // lies halfway between old 1 and 2, and new points 3 and 4 equal old 2 and 3.
  const int k = int(std::upper_bound(s.knots.begin(), s.knots.end(), u) - s.knots.begin()) - 1;
  std::vector<ZaGePoint2d> q(s.points.size() + 1);
  for (int i = 0; i < int(q.size()); ++i) {
    if (i <= k - p) q[i] = s.points[i];
    else if (i > k) q[i] = s.points[i - 1];
    else {
      // The divisor is above zero as long as `u` is below the last knot: `i` is at most `k` and `i
      // + p` is past it, so `u` lies between the two knots.
      const double a = (u - s.knots[i]) / (s.knots[i + p] - s.knots[i]);
      q[i] = s.points[i - 1] + (s.points[i] - s.points[i - 1]) * a;
    }
  }
  s.points.swap(q);
  s.knots.insert(s.knots.begin() + k + 1, u);
}
}  // namespace pdf_bezier_spline_detail

bool pdfBezierSplineOf(int degree, bool periodic, const ZaGeKnotVector& knots, std::vector<ZaGePoint2d> points,
                       const ZaGeDoubleArray& weights, const ZaGeInterval& range, PdfBezierSpline& out) {
  using pdf_bezier_spline_detail::kMaxKnots;
  // Set before the checks, so after a false result `out` may be partly overwritten.
  out.degree = degree;
  const int p = degree, m = knots.length();
  if (periodic || p < 1 || p > 3 || m > kMaxKnots || m != int(points.size()) + p + 1) return false;
  // Equal weights cancel out of a rational curve; an empty list passes too.
  for (int i = 1; i < int(weights.size()); ++i)
    if (std::fabs(weights[i] - weights[0]) > 1e-12) return false;
  out.knots.assign(knots.asArrayPtr(), knots.asArrayPtr() + m);
  for (int i = 0; i + 1 < m; ++i)
    if (!(out.knots[i] <= out.knots[i + 1])) return false;
  const double tol = 1e-9 * std::max(1.0, std::fabs(out.knots[m - 1] - out.knots[0]));
  if (out.knots[p] - out.knots[0] > tol || out.knots[m - 1] - out.knots[m - 1 - p] > tol ||
      !(out.knots[m - 1] - out.knots[0] > tol))
    return false;
  if (!range.isBounded() || std::fabs(range.lowerBound() - out.knots[0]) > tol ||
      std::fabs(range.upperBound() - out.knots[m - 1]) > tol)
    return false;
  // Ends within the tolerance are made exactly equal, because pdfToBezierPieces compares knots
  // with ==.
  std::fill(out.knots.begin(), out.knots.begin() + p + 1, out.knots[0]);
  std::fill(out.knots.end() - p - 1, out.knots.end(), out.knots[m - 1]);
  out.points = std::move(points);
  return true;
}

bool pdfToBezierPieces(PdfBezierSpline& s) {
  const int p = s.degree;
  const double first = s.knots.front(), last = s.knots.back();
  const std::size_t innerEnd = s.knots.size() - std::size_t(p) - 1;
  if (s.knots[std::size_t(p) + 1] == first || s.knots[innerEnd - 1] == last) return false;
  for (std::size_t i = std::size_t(p) + 1; i < s.knots.size() - std::size_t(p) - 1;) {
    const double u = s.knots[i];
    int multiplicity = 0;
    while (s.knots[i + std::size_t(multiplicity)] == u) ++multiplicity;
    if (multiplicity > p) return false;
    // Steps over the copies already there. Each insertion below pushes the next distinct knot one
    // place on, and `i` moves with it.
    i += std::size_t(multiplicity);
    for (int r = multiplicity; r < p; ++r) pdf_bezier_spline_detail::insertKnot(s, u), ++i;
  }
  return true;
}

// Raising the degree keeps the curve: quadratic points (0,0), (3,3), (6,0) become (0,0), (2,2),
// (4,2), (6,0).
void pdfCubicPiece(const PdfBezierSpline& s, const ZaGePoint2d* b, ZaGePoint2d (&cubic)[4]) {
  cubic[0] = b[0];
  cubic[1] = s.degree == 3 ? b[1] : b[0] + (b[1] - b[0]) * (2.0 / 3.0);
  cubic[2] = s.degree == 3 ? b[2] : b[2] + (b[1] - b[2]) * (2.0 / 3.0);
  cubic[3] = b[s.degree];
}

}  // namespace KV_PDF_2D_EXPORT
