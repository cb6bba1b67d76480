// Polynomial splines of the page cut into Bezier pieces: the hatch route's
// spline edges and the geometry's NURBS curves are written exactly.
#pragma once

#include <vector>

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGeInterval;
class ZaGeKnotVector;

namespace KV_PDF_2D_EXPORT {

/// A polynomial spline of degree 1 to 3 with knots clamped at both ends.
struct PdfBezierSpline {
  int degree = 0;
  std::vector<double> knots;
  std::vector<ZaGePoint2d> points;
};

/// The spline of the definition when it can be cut into Bezier pieces: not
/// periodic, degree 1 to 3, equal weights, valid clamped knots and `range`
/// the whole knot range.
bool pdfBezierSplineOf(int degree, bool periodic, const ZaGeKnotVector& knots, std::vector<ZaGePoint2d> points,
                       const ZaGeDoubleArray& weights, const ZaGeInterval& range, PdfBezierSpline& out);

/// Every inner knot raised to the degree's multiplicity: the control points
/// become the Bezier pieces, `degree` + 1 points each, sharing ends. False
/// when a knot already repeats more often (a broken curve) or the end knots
/// do.
bool pdfToBezierPieces(PdfBezierSpline& spline);

/// The cubic control points of the Bezier piece that starts at `b` (a
/// spline of degree 2 or 3 cut into pieces): quadratic ones raised.
void pdfCubicPiece(const PdfBezierSpline& spline, const ZaGePoint2d* b, ZaGePoint2d (&cubic)[4]);

}  // namespace KV_PDF_2D_EXPORT
