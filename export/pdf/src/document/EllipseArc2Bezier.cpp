/*
 * Converts circular and elliptical arcs to cubic Bezier segments and to sample points. An arc is
 * first copied into plain numbers, then optionally rounded in a frame whose axes lie along X and
 * Y. There it is split into pieces of at most a quarter turn, or drawn as four fixed quarters when
 * closed, and the points are finally turned onto the arc's real axes. Rounding therefore touches
 * centre and radii but not the direction of the axes.
 */
#include "pdf/document/EllipseArc2Bezier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/arcs/ZaGeEllipArc2d.h"

namespace KV_PDF {
namespace AUX {

namespace ellipse_bezier_detail {
constexpr double kHalfPi = 1.5707963267948966;

/// The arc's numbers: centre, unit axes, radii and angles.
struct Frame {
  // The defaults describe a full unit circle about the origin.
  PDFPoint2d center;
  PDFPoint2d majorAxis{1.0, 0.0};
  PDFPoint2d minorAxis{0.0, 1.0};
  double majorRadius = 1.0;
  double minorRadius = 1.0;
  double startAng = 0.0;
  double endAng = 6.283185307179586;

  PDFPoint2d evalPoint(double angle) const {
    const double u = majorRadius * std::cos(angle), v = minorRadius * std::sin(angle);
    return {center.x + u * majorAxis.x + v * minorAxis.x, center.y + u * majorAxis.y + v * minorAxis.y};
  }
  /// A whole turn: a tiny sweep also has coinciding end points.
  bool isClosed() const {
    // The half-turn threshold separates the two cases: equal end points after more than pi mean a
    // full turn, after less only a very short arc.
    return std::fabs(endAng - startAng) > 3.141592653589793 && evalPoint(startAng).isEqualTo(evalPoint(endAng));
  }
};

Frame frameOf(const ZaGeEllipArc2d& arc) {
  Frame f;
  const ZaGePoint2d c = arc.center();
  const ZaGeVector2d x = arc.majorAxis(), y = arc.minorAxis();
  f.center = {c.x, c.y};
  f.majorAxis = {x.x, x.y};
  f.minorAxis = {y.x, y.y};
  f.majorRadius = arc.majorRadius();
  f.minorRadius = arc.minorRadius();
  f.startAng = arc.startAng();
  f.endAng = arc.endAng();
  return f;
}

/// Radius to the nearest half unit, halves up.
double toHalfUnit(double r) { return static_cast<std::int32_t>(2.0 * r + 0.5) * 0.5; }

/// The arc in its working frame (major axis along +X) with the mode applied.
Frame workingArc(const Frame& arc, CoordinatesProcessing mode) {
  Frame work = arc;
  work.majorAxis = {1.0, 0.0};
  work.minorAxis = {0.0, 1.0};
  // Radii go to the nearest half, so 1.3 becomes 1.5, while the centre is cut toward zero, so -2.7
  // becomes -2. The angles are kept in every mode.
  if (mode == kIntegerCoords) {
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
bzCurveControlPoints pieceSegment(const Frame& e, double a0, double a1) {
  // Builds the piece symmetric about the X axis on the unit circle, turns it to its middle angle
  // and then scales by the radii. The inner points lie on the end tangents, and k makes the curve
  // pass through the arc's middle point. For a quarter, c and s are 0.7071, k is 0.3905 and y1 is
  // 0.3166. The division by s needs a non-zero span, which splitByQuarters ensures.
  const double h = (a1 - a0) / 2.0;
  const double mid = a0 + h;
  const double c = std::cos(h);
  const double s = std::sin(h);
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
void splitByQuarters(const Frame& e, double start, double sweep, bzSegments& segments) {
  // Expects a positive sweep. From 0.5 with sweep 2.0 the boundary starts at 0 and moves to
  // 1.5708, giving the pieces 0.5 to 1.5708 and 1.5708 to 2.5. Floor also puts the first boundary
  // below a negative start.
  double boundary = std::floor(start / kHalfPi) * kHalfPi;
  double current = start;
  double remaining = sweep;
  do {
    boundary += kHalfPi;
    const double end = current + remaining;
    if (end <= boundary) {
      // Slivers up to 1e-6 radians are dropped here and below, as rounding can leave one next to a
      // boundary.
      if (std::fabs(remaining) <= 1e-6) break;
      segments.push_back(pieceSegment(e, current, end));
      current = end;
      remaining = 0.0;
    } else {
      if (std::fabs(boundary - current) > 1e-6) segments.push_back(pieceSegment(e, current, boundary));
      remaining -= boundary - current;
      current = boundary;
    }
  } while (remaining > 0.0);
}

/// Moves the points from the working frame onto the arc's own axes.
void alignToArc(const Frame& arc, const PDFPoint2d& c, bzSegments& segments) {
  for (unsigned i = 0; i < segments.length(); ++i) {
    for (int j = 0; j < 4; ++j) {
      PDFPoint2d& p = segments[i][j];
      // The offset is taken from the rounded centre the points were built around; using the arc's
      // own centre would shift the curve once it is turned.
      const double u = p.x - c.x;
      const double v = p.y - c.y;
      p = {c.x + u * arc.majorAxis.x + v * arc.minorAxis.x, c.y + u * arc.majorAxis.y + v * arc.minorAxis.y};
    }
  }
}
}  // namespace ellipse_bezier_detail

namespace ellipse_bezier_detail {
int fullEllipse(const Frame& e, bzSegments& segments) {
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
}  // namespace ellipse_bezier_detail

// Uses centre and radii unrounded and does not apply the directions of the axes; that turn is made
// only in bzEllipseArc2Bezier.
int FullEllipseToBezier(const ZaGeEllipArc2d& arc, bzSegments& segments) {
  return ellipse_bezier_detail::fullEllipse(ellipse_bezier_detail::frameOf(arc), segments);
}

// Returns 0, or 2 with no segments when the sweep is practically zero. A 0 may also come with an
// empty list: a sweep of 1e-8 passes the check, but splitByQuarters drops it.
int bzEllipseArc2Bezier(const ZaGeEllipArc2d& ellipse, bzSegments& segments, CoordinatesProcessing mode) {
  using namespace ellipse_bezier_detail;
  segments.clear();
  const Frame arc = frameOf(ellipse);
  const Frame work = workingArc(arc, mode);
  // Tested on the unrounded arc, since rounded radii can move the end points together or apart.
  if (arc.isClosed()) {
    fullEllipse(work, segments);
  } else {
    const double sweep = arc.endAng - arc.startAng;
    if (std::fabs(sweep) <= 1e-10) return 2;
    splitByQuarters(work, arc.startAng, sweep, segments);
  }
  alignToArc(arc, work.center, segments);
  return 0;
}

// Delivers rising angles, as splitByQuarters needs them. An arc from pi/2 to 0 becomes -pi/2 to 0
// with the minor axis reversed: both signs cancel in the sine term, so each point stays in place.
ZaGeEllipArc2d pdfEllipArc(const PDFPoint2d& center, const PDFPoint2d& majorAxis, const PDFPoint2d& minorAxis,
                           double majorRadius, double minorRadius, double start, double end) {
  const ZaGePoint2d c(center.x, center.y);
  const ZaGeVector2d x(majorAxis.x, majorAxis.y), y(minorAxis.x, minorAxis.y);
  // Mirrored: the same points at the negated angles, now rising.
  if (end < start) return ZaGeEllipArc2d(c, x, -y, majorRadius, minorRadius, -start, -end);
  return ZaGeEllipArc2d(c, x, y, majorRadius, minorRadius, start, end);
}

// Radius 100 and deviation 0.1 give a step of about 0.0894, so a quarter turn takes 18 pieces and
// 19 points. The larger radius sets the step for the whole arc, and the count is capped at 100000
// pieces.
ZaArray<PDFPoint2d> arcSamplePoints(const ZaGeEllipArc2d& ellipse, double deviation) {
  const ellipse_bezier_detail::Frame arc = ellipse_bezier_detail::frameOf(ellipse);
  const double radius = std::max(std::fabs(arc.majorRadius), std::fabs(arc.minorRadius));
  const double sweep = arc.endAng - arc.startAng;
  // A chord of angle step d stays within r(1 - cos(d/2)) of the arc.
  double step = 0.0;
  if (deviation > 0.0 && radius > deviation) step = 2.0 * std::acos(1.0 - deviation / radius);
  const double pieces = step > 0.0 ? std::ceil(std::fabs(sweep) / step) : 1.0;
  const auto count = static_cast<unsigned>(std::clamp(pieces, 1.0, 100000.0));
  ZaArray<PDFPoint2d> points;
  for (unsigned i = 0; i <= count; ++i) points.push_back(arc.evalPoint(arc.startAng + sweep * i / count));
  return points;
}

}  // namespace AUX
}  // namespace KV_PDF
