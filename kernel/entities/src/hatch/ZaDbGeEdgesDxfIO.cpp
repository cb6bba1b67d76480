// DXF records of hatch edge curves.
#include "entities/hatch/ZaDbGeEdgesDxfIO.h"

#include <cmath>

#include "database/filing/ZaDbDxfFiler.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace ZaDbGeEdgesDxfIODetail {
// Moves the same kinds of hatch edges through a DXF filer as tagged groups. Readers step from
// group to group by position and do not look at the codes, so the order in the writers is binding.
// Ellipse angles are the special case: the file holds the polar angle of the end point and the
// geometry its parameter, and polarAngle and parameterAngle convert between the two, keeping the
// result in the turn of the input.
constexpr double kTwoPi = 6.283185307179586;

/// Whole turns of `d` / 2π, a half rounding up.
double turnsOf(double d) { return std::floor(d / kTwoPi + 0.5); }

/// `g` moved by whole turns into the turn of `t`.
double intoTurn(double g, double t) {
  // A gap of half a turn or more rounds to at least one whole turn. With g = -1.037 and t = 5 the
  // gap is 6.037, which is one turn, so the result is 5.247.
  if (t > g && t - g >= kTwoPi / 2) return g + kTwoPi * turnsOf(t - g);
  if (g >= t && g - t >= kTwoPi / 2) return g - kTwoPi * turnsOf(g - t);
  return g;
}
double nextDouble(ZaDbDxfFiler* filer) {
  filer->nextItem();
  return filer->rdDouble();
}
double nextAngle(ZaDbDxfFiler* filer) {
  filer->nextItem();
  return filer->rdAngle();
}
ZaGePoint2d nextPoint(ZaDbDxfFiler* filer) {
  filer->nextItem();
  ZaGePoint2d p;
  filer->rdPoint2d(p);
  return p;
}
}  // namespace ZaDbGeEdgesDxfIODetail

using namespace ZaDbGeEdgesDxfIODetail;

double ZaDbGeEdgesDxfIO::polarAngle(double t, double ratio) {
  // The ends of a full ellipse pass through exactly, free of rounding in the trigonometry.
  if (t == 0.0 || t == kTwoPi) return t;
  // The point at parameter t lies in direction (cos t, ratio · sin t). For t = π/4 and ratio 0.5
  // the angle is 0.4636. atan2 stays within -π to π, so intoTurn restores the turn.
  return intoTurn(std::atan2(ratio * std::sin(t), std::cos(t)), t);
}
double ZaDbGeEdgesDxfIO::parameterAngle(double g, double ratio) {
  if (g == 0.0 || g == kTwoPi) return g;
  // The inverse of polarAngle: 0.4636 with ratio 0.5 gives π/4 again.
  return intoTurn(std::atan2(std::sin(g), ratio * std::cos(g)), g);
}

void ZaDbGeEdgesDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeLineSeg2d& segment) {
  const ZaGePoint2d start = nextPoint(filer);
  const ZaGePoint2d end = nextPoint(filer);
  segment.set(start, end);
}
void ZaDbGeEdgesDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeLineSeg2d& segment) {
  filer->wrPoint2d(10, segment.startPoint(), 16);
  filer->wrPoint2d(11, segment.endPoint(), 16);
}

void ZaDbGeEdgesDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeCircArc2d& arc) {
  const ZaGePoint2d center = nextPoint(filer);
  const double radius = nextDouble(filer);
  // Declarators are evaluated left to right, so start is read before end.
  const double start = nextAngle(filer), end = nextAngle(filer);
  filer->nextItem();
  const bool ccw = filer->rdInt16() != 0;
  arc.set(center, radius, start, end, ZaGeVector2d::kXAxis, !ccw);
}
void ZaDbGeEdgesDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeCircArc2d& arc) {
  filer->wrPoint2d(10, arc.center(), 16);
  filer->wrDouble(40, arc.radius(), 16);
  filer->wrAngle(50, arc.startAngFromXAxis(), 16);
  filer->wrAngle(51, arc.endAngFromXAxis(), 16);
  filer->wrInt16(73, arc.isClockWise() ? 0 : 1);
}

void ZaDbGeEdgesDxfIO::inFields(ZaDbDxfFiler* filer, ZaGeEllipArc2d& arc) {
  const ZaGePoint2d center = nextPoint(filer);
  filer->nextItem();
  ZaGeVector2d major;
  filer->rdVector2d(major);
  const double ratio = nextDouble(filer);
  // The conversion needs the ratio, so the ratio has to come before both angles in the record.
  const double start = parameterAngle(nextAngle(filer), ratio), end = parameterAngle(nextAngle(filer), ratio);
  filer->nextItem();
  const bool ccw = filer->rdInt16() != 0;
  const ZaGeVector2d minor = ccw ? ZaGeVector2d(-major.y, major.x) : ZaGeVector2d(major.y, -major.x);
  const double length = major.length();
  arc.set(center, major, minor, length, ratio * length, start, end);
}
void ZaDbGeEdgesDxfIO::outFields(ZaDbDxfFiler* filer, const ZaGeEllipArc2d& arc) {
  // A zero major radius writes ratio 0 instead of dividing by zero.
  const double ratio = arc.majorRadius() != 0.0 ? arc.minorRadius() / arc.majorRadius() : 0.0;
  filer->wrPoint2d(10, arc.center(), 16);
  filer->wrVector2d(11, arc.majorAxis() * arc.majorRadius(), 16);
  filer->wrDouble(40, ratio, 16);
  filer->wrAngle(50, polarAngle(arc.startAng(), ratio), 16);
  filer->wrAngle(51, polarAngle(arc.endAng(), ratio), 16);
  filer->wrInt16(73, arc.isClockWise() ? 0 : 1);
}
