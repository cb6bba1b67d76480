/*
 * Turns points, polylines and elliptical arcs into the path operators of a command sink and leaves
 * painting to the caller. An arc goes out as Bezier pieces; if the conversion fails or gives none,
 * it is sampled to the given deviation and drawn as a polyline.
 */
#include "pdf/document/EllipseArc2Bezier.h"
#include "pdf/document/PdfContentStream.h"

namespace KV_PDF {

void PDFIContentCommands::drawPoint(PDFIContentCommands* cmds, const PDFPoint2d& p, CoordinatesProcessing mode) {
  cmds->m(p.x, p.y, mode);
  cmds->l(p.x, p.y + 0.0001, mode);
}

void PDFIContentCommands::drawPolyline(PDFIContentCommands* cmds, std::uint32_t count, const PDFPoint2d* points,
                                       CoordinatesProcessing mode) {
  // The array overload ends up here too, so an arc sampled to no points also throws.
  if (count == 0 || points == nullptr) throw PdfException(2);
  cmds->m(points[0], mode);
  // A lone point gets a line to itself, so that the path has a segment to paint.
  if (count == 1) cmds->l(points[0], mode);
  for (std::uint32_t i = 1; i < count; ++i) cmds->l(points[i], mode);
}

void PDFIContentCommands::drawPolyline(PDFIContentCommands* cmds, const ZaArray<PDFPoint2d>& points,
                                       CoordinatesProcessing mode) {
  drawPolyline(cmds, points.length(), points.data(), mode);
}

void PDFIContentCommands::drawCurve(PDFIContentCommands* cmds, const ZaGeEllipArc2d& arc, double deviation,
                                    CoordinatesProcessing mode) {
  drawPolyline(cmds, AUX::arcSamplePoints(arc, deviation), mode);
}

void PDFIContentCommands::drawEllipse(PDFIContentCommands* cmds, const ZaGeEllipArc2d& arc, bool continuePath,
                                      double deviation, CoordinatesProcessing mode) {
  AUX::bzSegments segments;
  if (AUX::bzEllipseArc2Bezier(arc, segments, mode) != 0 || segments.isEmpty()) {
    drawCurve(cmds, arc, deviation, mode);
    return;
  }
  // Integer mode has already moved centre and radii; the control points stay real.
  CoordinatesProcessing opMode = mode == kTenthCoords || mode == kDeviceCoords ? mode : kRealCoords;
  for (unsigned i = 0; i < segments.length(); ++i) {
    const AUX::bzCurveControlPoints& seg = segments[i];
    // Pieces that meet within the tolerance stay in one subpath; a gap starts a new one. With
    // `continuePath` the first piece gets no move, so the sink must already have a current point.
    bool joined = i > 0 && segments[i - 1][3].isEqualTo(seg[0], kPdfGeomTol);
    if (!joined && !(i == 0 && continuePath)) cmds->m(seg[0], opMode);
    cmds->c(seg[1], seg[2], seg[3], opMode);
  }
}

}  // namespace KV_PDF
