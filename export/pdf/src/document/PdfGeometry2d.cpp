/*
 * Rounds numbers to tenths with halves going away from zero (0.25 gives 0.3, -0.25 gives -0.3) and
 * compares points by their distance.
 */
#include "pdf/document/PdfGeometry2d.h"

#include <cmath>

#include "runtime/rx/ZaError.h"

namespace KV_PDF {

double pdfRoundToTenth(double v) {
  double scaled = v * 10.0;
  double shifted = scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5;
  // The negated test also catches NaN. Past this limit the cast to a 64-bit integer would be
  // undefined.
  if (!(std::fabs(shifted) < 9223372036854775808.0)) throw ZaError(eArithmeticOverflow);
  return static_cast<double>(static_cast<std::int64_t>(shifted)) / 10.0;
}

bool PDFPoint2d::isEqualTo(const PDFPoint2d& o, double tol) const { return std::hypot(x - o.x, y - o.y) <= tol; }

}  // namespace KV_PDF
