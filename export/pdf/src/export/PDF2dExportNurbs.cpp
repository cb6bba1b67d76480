// NURBS curves on the page: polynomial splines of degree 2 and 3 as cubic
// Bezier pieces, cut at their knots.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pdf/export/PDF2dExportDevice.h"
#include "document/PdfBezierSpline.h"
#include "pdf/document/PdfContentStream.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_nurbs_detail {
/// Whether the matrix maps lines to lines without perspective, so that the
/// curve's control points mapped give the curve mapped.
bool isAffine(const ZaGeMatrix3d& m) {
  // The comparison is exact, so a matrix scaled through its last entry is refused too.
  return m.entry[3][0] == 0.0 && m.entry[3][1] == 0.0 && m.entry[3][2] == 0.0 && m.entry[3][3] == 1.0;
}

/// The curve's definition after cutting it to its own interval; false when
/// the curve library cannot.
bool trimmedDefinition(const ZaGeNurbCurve3d& curve, int& degree, bool& periodic, ZaGeKnotVector& knots,
                       ZaGePoint3dArray& points, ZaGeDoubleArray& weights, ZaGeInterval& range) {
  try {
    ZaGeNurbCurve3d copy(curve);
    bool rational = false;
    copy.getDefinitionData(degree, rational, periodic, knots, points, weights);
    copy.getInterval(range);
    const int m = knots.length();
    if (!range.isBounded() || m < 2) return true;
    // The tolerance grows with the knot span: 1e-6 for a span of 1000, and never below 1e-9.
    const double tol = 1e-9 * std::max(1.0, std::fabs(knots[m - 1] - knots[0]));
    // An interval that already reaches both end knots needs no cut, and the definition read above
    // stands.
    if (range.lowerBound() <= knots[0] + tol && range.upperBound() >= knots[m - 1] - tol) return true;
    copy.hardTrimByParams(range.lowerBound(), range.upperBound());
    // Read again, because the trim replaces the definition fetched before it.
    copy.getDefinitionData(degree, rational, periodic, knots, points, weights);
    copy.getInterval(range);
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace pdf_export_nurbs_detail

// The fallback can draw the whole curve because `bezierNurbs` refuses only before its first piece
// is written.
void PDF2dExportGeometry::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  if (!bezierNurbs(nurbsCurve)) ZaGiGeometrySimplifier::nurbsProc(nurbsCurve);
}

bool PDF2dExportGeometry::bezierNurbs(const ZaGeNurbCurve3d& curve) {
  using namespace pdf_export_nurbs_detail;
  if (!isAffine(m_worldToDevice)) return false;
  int degree = 0;
  bool periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  ZaGeInterval range;
  if (!trimmedDefinition(curve, degree, periodic, knots, points, weights, range) || degree < 2 || degree > 3)
    return false;
  std::vector<ZaGePoint2d> page;
  for (const ZaGePoint3d& p : points) {
    const ZaGePoint3d q = m_worldToDevice * p;
    // One control point that does not map to finite page coordinates sends the whole curve to the
    // simplifier.
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    page.emplace_back(q.x, q.y);
  }
  PdfBezierSpline s;
  if (!pdfBezierSplineOf(degree, periodic, knots, std::move(page), weights, range, s) || !pdfToBezierPieces(s))
    return false;
  // Neighbouring pieces share an end point, so the step is the degree: 7 points of degree 3 give
  // pieces starting at 0 and 3, and 5 points of degree 2 give pieces starting at 0 and 2.
  for (std::size_t at = 0; at + std::size_t(s.degree) < s.points.size(); at += std::size_t(s.degree)) {
    ZaGePoint2d cubic[4];
    pdfCubicPiece(s, &s.points[at], cubic);
    dc_nurb(cubic);
  }
  return true;
}

// Draws one cubic piece in device units. When optimizing, a piece that looks straight goes to the
// polyline optimizer, where it can join its neighbours; otherwise it becomes a stroked path of its
// own.
void PDF2dExportGeometry::dc_nurb(const ZaGePoint2d (&p)[4]) {
  if (optimizing()) {
    const double small = smallShape();
    const ZaGeVector2d chord = p[3] - p[0];
    const double length = chord.length();
    // A chord this short counts as flat at once, which also keeps a zero length out of the
    // division below.
    bool flat = length < small;
    if (!flat) {
      const ZaGeVector2d unit = chord / length;
      // The cross product with the unit chord is the distance from the chord's line: for a chord
      // from (0,0) to (10,0), a control point at (3,0.4) is 0.4 away, flat at a limit of 1.0 but
      // not at 0.1.
      flat = std::fabs(unit.crossProduct(p[1] - p[0])) < small && std::fabs(unit.crossProduct(p[2] - p[0])) < small;
    }
    if (flat) {
      optimizedPoint(ZaGePoint3d(p[0].x, p[0].y, 0.0), true);
      optimizedPoint(ZaGePoint3d(p[3].x, p[3].y, 0.0), false);
      return;
    }
  }
  // Flushes the pending polyline, so that it is painted before this curve.
  KV_PDF::PDFIContentCommands& cc = commands();
  auto pdf = [](const ZaGePoint2d& q) { return KV_PDF::PDFPoint2d{q.x, q.y}; };
  cc.m(pdf(p[0]), coordMode());
  cc.c(pdf(p[1]), pdf(p[2]), pdf(p[3]), coordMode());
  cc.S();
}

}  // namespace KV_PDF_2D_EXPORT
