// The 2D point of the content operators and how they write coordinates;
// arcs are the geometry library's (ZaGeEllipArc2d).
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"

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
  kTenthCoords = 2,    ///< rounded to one decimal place
  kDeviceCoords = 3    ///< rounded to whole units: device dots, finer digits draw nothing
};

/// round(10 v) / 10, halves away from zero; ZaError(eArithmeticOverflow)
/// when 10 v does not fit a 64-bit integer.
double pdfRoundToTenth(double v);

/// The equal-point tolerance of the arc conversion.
inline constexpr double kPdfGeomTol = 1e-10;

}  // namespace KV_PDF
