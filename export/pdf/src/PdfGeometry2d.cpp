/*
 * Rounds coordinates to tenths and evaluates elliptical arcs, whose closed test and sampling both
 * rest on the same point evaluation.
 */
#include "PdfGeometry2d.h"

#include <algorithm>
#include <cmath>

#include "ZaError.h"

namespace KV_PDF {

// Halves go away from zero: 1.25 gives 1.3 and -1.25 gives -1.3. The limit is 2^63, beyond which
// the integer cast would be undefined; the negated test makes NaN throw as well.
double pdfRoundToTenth(double v) {
  double scaled = v * 10.0;
  double shifted = scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5;
  if (!(std::fabs(shifted) < 9223372036854775808.0)) throw ZaError(eArithmeticOverflow);
  return static_cast<double>(static_cast<std::int64_t>(shifted)) / 10.0;
}

bool PDFPoint2d::isEqualTo(const PDFPoint2d& o, double tol) const { return std::hypot(x - o.x, y - o.y) <= tol; }

PDFEllipArc2d PDFEllipArc2d::circle(const PDFPoint2d& center, double radius, double start, double end) {
  PDFEllipArc2d arc;
  arc.center = center;
  arc.majorRadius = radius;
  arc.minorRadius = radius;
  arc.startAng = start;
  arc.endAng = end;
  return arc;
}

// The angle is the ellipse parameter, not the direction seen from the centre; the two differ
// between the axes when the radii differ.
PDFPoint2d PDFEllipArc2d::evalPoint(double angle) const {
  double u = majorRadius * std::cos(angle);
  double v = minorRadius * std::sin(angle);
  return {center.x + u * majorAxis.x + v * minorAxis.x, center.y + u * majorAxis.y + v * minorAxis.y};
}

bool PDFEllipArc2d::isClosed(double tol) const {
  // A tiny sweep also has coinciding end points; only a whole turn is closed.
  return std::fabs(endAng - startAng) > 3.141592653589793 && evalPoint(startAng).isEqualTo(evalPoint(endAng), tol);
}

// Radius 10 and deviation 1 give a step of about 0.902, so a full turn takes 7 pieces and 8
// points. A deviation of zero or one not below the radius yields just the two end points.
ZaArray<PDFPoint2d> PDFEllipArc2d::getSamplePoints(double deviation) const {
  const double radius = std::max(std::fabs(majorRadius), std::fabs(minorRadius));
  const double sweep = endAng - startAng;
  // A chord of angle step d stays within r(1 - cos(d/2)) of the arc.
  double step = 0.0;
  if (deviation > 0.0 && radius > deviation) step = 2.0 * std::acos(1.0 - deviation / radius);
  double pieces = step > 0.0 ? std::ceil(std::fabs(sweep) / step) : 1.0;
  auto count = static_cast<unsigned>(std::clamp(pieces, 1.0, 100000.0));
  ZaArray<PDFPoint2d> points;
  for (unsigned i = 0; i <= count; ++i) points.push_back(evalPoint(startAng + sweep * i / count));
  return points;
}

}  // namespace KV_PDF
