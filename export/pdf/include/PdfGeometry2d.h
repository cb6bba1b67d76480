// Minimal 2D geometry for the content operators: a point and an elliptical
// arc. This is a stand-in until the geometry library has its 2D curve classes
// (elliptical and circular arcs with sampling); then the operators take those.
#pragma once

#include <cstdint>

#include "ZaArray.h"

namespace KV_PDF {

/// A 2D point (or vector) of two doubles.
struct PDFPoint2d {
  double x = 0.0;
  double y = 0.0;
  /// Within `tol` of each other (Euclidean distance).
  bool isEqualTo(const PDFPoint2d& o, double tol = 1e-10) const;
};

/// How the path operators write coordinates.
enum CoordinatesProcessing : std::int32_t {
  kIntegerCoords = 0,  ///< truncated toward zero
  kRealCoords = 1,     ///< number text
  kTenthCoords = 2     ///< rounded to one decimal place
};

/// round(10 v) / 10, halves away from zero; ZaError(eArithmeticOverflow)
/// when 10 v does not fit a 64-bit integer.
double pdfRoundToTenth(double v);

/// The global equal-point tolerance of the arc conversion.
inline constexpr double kPdfGeomTol = 1e-10;

/// An elliptical arc: centre, unit major and minor axis directions, radii and
/// the start and end angles measured from the major axis (end > start runs
/// from the major axis towards the minor axis). A circular arc is the same
/// with equal radii.
struct PDFEllipArc2d {
  PDFPoint2d center;
  PDFPoint2d majorAxis{1.0, 0.0};
  PDFPoint2d minorAxis{0.0, 1.0};
  double majorRadius = 1.0;
  double minorRadius = 1.0;
  double startAng = 0.0;
  double endAng = 6.283185307179586;

  /// A circular arc about `center` with the X and Y axes as its frame.
  static PDFEllipArc2d circle(const PDFPoint2d& center, double radius, double start, double end);
  /// The point at an angle.
  PDFPoint2d evalPoint(double angle) const;
  /// A full ellipse: start and end points coincide after a whole turn.
  bool isClosed(double tol = kPdfGeomTol) const;
  /// Points from the start to the end angle whose polyline stays within
  /// `deviation` of the arc (at least the two end points; at most 100001).
  ZaArray<PDFPoint2d> getSamplePoints(double deviation) const;
};

}  // namespace KV_PDF
