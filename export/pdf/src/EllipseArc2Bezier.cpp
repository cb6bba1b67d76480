/*
 * Turns an elliptical arc into cubic Bezier segments. bzEllipseArc2Bezier copies the arc into a
 * working frame with axes X and Y, its centre and radii rounded as the mode asks. A closed arc
 * becomes four fixed segments, while an open one is cut at the quarter points and fitted piece by
 * piece. alignToArc comes last and turns the points onto the arc's own axes, so the steps before
 * it work without those axes.
 */
#include "EllipseArc2Bezier.h"

#include <cmath>
#include <cstdint>

namespace KV_PDF {
namespace AUX {

namespace {
constexpr double kHalfPi = 1.5707963267948966;

/// Radius to the nearest half unit, halves up.
double toHalfUnit(double r) { return static_cast<std::int32_t>(2.0 * r + 0.5) * 0.5; }

/// The arc in its working frame (major axis along +X) with the mode applied.
PDFEllipArc2d workingArc(const PDFEllipArc2d& arc, CoordinatesProcessing mode) {
  PDFEllipArc2d work = arc;
  work.majorAxis = {1.0, 0.0};
  work.minorAxis = {0.0, 1.0};
  if (mode == kIntegerCoords) {
    // A radius of 2.25 becomes 2.5 and 2.24 becomes 2.0. The centre is cut towards zero instead,
    // so 10.9 becomes 10 and -10.9 becomes -10.
    work.majorRadius = toHalfUnit(arc.majorRadius);
    work.minorRadius = toHalfUnit(arc.minorRadius);
    work.center = {static_cast<double>(static_cast<std::int32_t>(arc.center.x)),
                   static_cast<double>(static_cast<std::int32_t>(arc.center.y))};
  } else if (mode == kTenthCoords) {
    work.majorRadius = pdfRoundToTenth(arc.majorRadius);
    work.minorRadius = pdfRoundToTenth(arc.minorRadius);
    work.center = {pdfRoundToTenth(arc.center.x), pdfRoundToTenth(arc.center.y)};
  }
  return work;
}

/// The segment of [a0, a1] (at most a quarter) of the working ellipse.
bzCurveControlPoints pieceSegment(const PDFEllipArc2d& e, double a0, double a1) {
  const double h = (a1 - a0) / 2.0;
  const double mid = a0 + h;
  const double c = std::cos(h);
  const double s = std::sin(h);
  // With this k the inner points lie on the end tangents and the curve's middle falls exactly on
  // the unit circle, as c + 3k/4 = 1. For a quarter, c = s = 0.7071, k = 0.3905 and y1 = 0.3166.
  // The division by s needs a1 to differ from a0.
  const double k = 4.0 * (1.0 - c) / 3.0;
  const double y1 = s - c * k / s;
  const PDFPoint2d unit[4] = {{c, -s}, {c + k, -y1}, {c + k, y1}, {c, s}};
  const double cm = std::cos(mid);
  const double sm = std::sin(mid);
  bzCurveControlPoints seg;
  for (int i = 0; i < 4; ++i) {
    seg[i] = {e.center.x + e.majorRadius * (unit[i].x * cm - unit[i].y * sm),
              e.center.y + e.minorRadius * (unit[i].y * cm + unit[i].x * sm)};
  }
  return seg;
}

/// Splits [start, start + sweep] at multiples of pi/2 and appends the pieces.
void splitByQuarters(const PDFEllipArc2d& e, double start, double sweep, bzSegments& segments) {
  // Start 0.5 with sweep 2.0 gives the pieces 0.5 to 1.5708 and 1.5708 to 2.5.
  double boundary = std::floor(start / kHalfPi) * kHalfPi;
  double current = start;
  double remaining = sweep;
  do {
    boundary += kHalfPi;
    const double end = current + remaining;
    if (end <= boundary) {
      if (std::fabs(remaining) <= 1e-6) break;
      segments.push_back(pieceSegment(e, current, end));
      current = end;
      remaining = 0.0;
    } else {
      // A start just short of a quarter point would give a sliver; it is skipped, but current
      // still moves on to the boundary.
      if (std::fabs(boundary - current) > 1e-6) segments.push_back(pieceSegment(e, current, boundary));
      remaining -= boundary - current;
      current = boundary;
    }
  } while (remaining > 0.0);
}

/// Moves the points from the working frame onto the arc's own axes.
void alignToArc(const PDFEllipArc2d& arc, const PDFPoint2d& c, bzSegments& segments) {
  for (unsigned i = 0; i < segments.length(); ++i) {
    for (int j = 0; j < 4; ++j) {
      PDFPoint2d& p = segments[i][j];
      const double u = p.x - c.x;
      const double v = p.y - c.y;
      p = {c.x + u * arc.majorAxis.x + v * arc.minorAxis.x, c.y + u * arc.majorAxis.y + v * arc.minorAxis.y};
    }
  }
}
}  // namespace

int FullEllipseToBezier(const PDFEllipArc2d& e, bzSegments& segments) {
  // One minus the usual circle factor 0.5522847: the inner points lie this share of the radius in
  // from the box corners, 4.477 for radius 10. The segments run from the right through bottom,
  // left and top.
  const double q = 0.44771525017;
  const double cx = e.center.x;
  const double cy = e.center.y;
  const double l = cx - e.majorRadius;
  const double rt = cx + e.majorRadius;
  const double b = cy - e.minorRadius;
  const double t = cy + e.minorRadius;
  const double dx = (rt - l) * q * 0.5;
  const double dy = (t - b) * q * 0.5;
  segments.clear();
  segments.push_back({{{rt, cy}, {rt, b + dy}, {rt - dx, b}, {cx, b}}});
  segments.push_back({{{cx, b}, {l + dx, b}, {l, b + dy}, {l, cy}}});
  segments.push_back({{{l, cy}, {l, t - dy}, {l + dx, t}, {cx, t}}});
  segments.push_back({{{cx, t}, {rt - dx, t}, {rt, t - dy}, {rt, cy}}});
  return 0;
}

int bzEllipseArc2Bezier(const PDFEllipArc2d& arc, bzSegments& segments, CoordinatesProcessing mode) {
  segments.clear();
  const PDFEllipArc2d work = workingArc(arc, mode);
  if (arc.isClosed()) {
    FullEllipseToBezier(work, segments);
  } else {
    const double sweep = arc.endAng - arc.startAng;
    // A sweep this small returns 2 with segments empty. One above it but not above 1e-6 returns 0,
    // also without segments.
    if (std::fabs(sweep) <= 1e-10) return 2;
    splitByQuarters(work, arc.startAng, sweep, segments);
  }
  // The turn is about the rounded centre, the one the points were built around.
  alignToArc(arc, work.center, segments);
  return 0;
}

}  // namespace AUX
}  // namespace KV_PDF
