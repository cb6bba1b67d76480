// Circular and elliptical arcs as cubic Bezier segments of at most a quarter
// ellipse each, for the path operators (PDF has no arc operator).
#pragma once

#include "pdf/document/PdfGeometry2d.h"
#include "runtime/base/ZaArray.h"

class ZaGeEllipArc2d;

namespace KV_PDF {
namespace AUX {

/// One cubic segment: start P0, controls P1 and P2, end P3.
struct bzCurveControlPoints {
  PDFPoint2d m_Points[4];
  PDFPoint2d& operator[](int i) { return m_Points[i]; }
  const PDFPoint2d& operator[](int i) const { return m_Points[i]; }
};

using bzSegments = ZaArray<bzCurveControlPoints>;

/// Converts an arc into segments, split at the quarter boundaries of its
/// angle. Returns 0 on success (no segment when every piece is shorter than
/// 1e-6 radians) and 2, with no segment, for an open arc whose sweep is at
/// most 1e-10. In `kIntegerCoords` the radii go to the nearest half unit and
/// the centre is truncated; in `kTenthCoords` all four are rounded to tenths
/// (ZaError(eArithmeticOverflow) past the 64-bit range).
int bzEllipseArc2Bezier(const ZaGeEllipArc2d& arc, bzSegments& segments, CoordinatesProcessing mode);

/// The four segments of the whole axis-aligned ellipse of `arc`, from the
/// right end of the major axis through the bottom, left and top; returns 0.
int FullEllipseToBezier(const ZaGeEllipArc2d& arc, bzSegments& segments);

/// The arc from `start` to `end` (radians from the major axis towards the
/// minor one); an end below the start runs the other way round, so the arc
/// keeps its end points and its short way instead of turning the long way.
ZaGeEllipArc2d pdfEllipArc(const PDFPoint2d& center, const PDFPoint2d& majorAxis, const PDFPoint2d& minorAxis,
                           double majorRadius, double minorRadius, double start, double end);

/// Points from the start to the end of the arc whose polyline stays within
/// `deviation` of it (at least the two end points; at most 100001).
ZaArray<PDFPoint2d> arcSamplePoints(const ZaGeEllipArc2d& arc, double deviation);

}  // namespace AUX
}  // namespace KV_PDF
