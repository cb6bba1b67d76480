// The layout of arc-length dimensions on the angular layout engine.
#include "annotation/recompute/ZaArcLenRecomputorEngine.h"

#include <algorithm>
#include <cmath>

#include "ZaAngularEngineMath.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace za_arclen_engine {
/// `from` turned towards `v` by `factor` times the smaller angle between
/// them.
ZaGeVector3d turnedTowards(const ZaGeVector3d& from, const ZaGeVector3d& v, double factor) {
  namespace a = za_angular_math;
  // The two ways round add up to a full turn. If `v` lies 350 degrees counterclockwise, the short
  // way is 10 degrees clockwise, and a factor of 3 turns `from` by 30 degrees clockwise.
  const double up = a::ccw(from, v), down = a::kTwoPi - up;
  return up <= down ? a::rot(from, factor * up) : a::rot(from, -factor * down);
}

/// Where the line through `p` along `d` meets the circle about `c` of
/// radius `r`: the crossing nearer to `near` (the second on a tie); false
/// when they do not meet.
bool lineOnCircle(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& c, double r, const ZaGePoint3d& near,
                  double tol, ZaGePoint3d& out) {
  namespace a = za_angular_math;
  const ZaGeVector3d u = a::unit(a::flat(d));
  if (a::zeroLength(u)) return false;
  const ZaGeVector3d w = a::flat(p - c);
  // Solves t*t + 2*b*t + q = 0 for the distance t along the unit direction. From the origin along
  // x, with centre (3, 0) and radius 5, b is -3, q is -16 and disc is 25, so the crossings lie at
  // -2 and 8.
  const double b = w.dotProduct(u), q = w.dotProduct(w) - r * r, disc = b * b - q;
  // A slightly negative value counts as touching, and NaN is refused. On this return `out` keeps
  // what the caller put there.
  if (!(disc >= -tol)) return false;
  const double root = std::sqrt(std::max(0.0, disc));
  const ZaGePoint3d p1 = a::flat(p) + u * (-b - root), p2 = a::flat(p) + u * (-b + root);
  out = p1.distanceTo(near) < p2.distanceTo(near) ? p1 : p2;
  return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace za_arclen_engine

double ZaArcLenRecomputorEngine::measurement() {
  // Comes first because the sweep depends on which line is the first: 90 degrees taken in the
  // wrong order would be 270.
  testDimExtLineOrder();
  m_angle = za_angular_math::ccw(m_extLine1Dir, m_extLine2Dir);
  return m_angle * m_defRadius;
}

void ZaArcLenRecomputorEngine::calcDimExtLineDir() {
  namespace a = za_angular_math;
  namespace e = za_arclen_engine;
  m_extLine1Dir = a::flat(m_defPoint1 - m_centerPoint);
  m_extLine2Dir = a::flat(m_defPoint2 - m_centerPoint);
  const ZaGeVector3d arc = a::flat(m_arcPoint - m_centerPoint);
  // A definition point on the centre has no direction. It is then derived from the other line and
  // the arc point: with the other line at 0 degrees and the arc point at 20, it becomes 60. If
  // that fails too, both lines take the Y axis.
  if (a::zeroLength(m_extLine1Dir)) {
    if (a::zeroLength(m_extLine2Dir) || a::zeroLength(arc)) m_extLine1Dir = m_extLine2Dir = ZaGeVector3d::kYAxis;
    else m_extLine1Dir = e::turnedTowards(m_extLine2Dir, arc, 3.0);
  } else if (a::zeroLength(m_extLine2Dir)) {
    if (a::zeroLength(arc)) m_extLine1Dir = m_extLine2Dir = ZaGeVector3d::kYAxis;
    else m_extLine2Dir = e::turnedTowards(m_extLine1Dir, arc, 3.0);
  }
  m_extLine1Dir = a::unit(m_extLine1Dir);
  m_extLine2Dir = a::unit(m_extLine2Dir);
}

void ZaArcLenRecomputorEngine::calcExtLinePoints() {
  namespace a = za_angular_math;
  namespace e = za_arclen_engine;
  testDimExtLineOrder();
  m_angle = a::ccw(m_extLine1Dir, m_extLine2Dir);
  const double rd = m_defRadius;
  m_arcCenter = m_centerPoint;
  ZaGeVector3d b = m_extLine1Dir + m_extLine2Dir;
  // Opposite directions cancel out at 180 degrees, so the bisector is taken square to the line
  // between the definition points.
  if (a::zeroLength(b)) b = a::perp(m_defPoint1 - m_defPoint2);
  b = a::unit(b);
  // Coordinates beyond a million carry larger rounding errors, so the test for touching is looser
  // there.
  const double tol = std::fabs(m_centerPoint.x) > 1e6 || std::fabs(m_centerPoint.y) > 1e6 ? 1e-8 : 1e-10;
  if (m_angle >= a::kPi / 2) {
    m_dimLinePoint1 = m_arcCenter + m_extLine1Dir * m_arcRadius;
    m_dimLinePoint2 = m_arcCenter + m_extLine2Dir * m_arcRadius;
    // The sum of the directions points into the smaller angle. For lines at 0 and 270 degrees it
    // points to 315, and the reversal gives 135, the middle of the sweep.
    if (m_angle > a::kPi) b = -b;
    m_arcMidPoint = m_arcCenter + b * m_arcRadius;
  } else {
    double l = m_arcRadius - rd;
    if (l < 0) {
      // The arc point inside the measured arc: the measured arc moved
      // along the bisector through the arc point.
      ZaGePoint3d moved;
      // Looks for a centre on the bisector whose distance from the arc point is the measured
      // radius. With the bisector along y, radius 10 and the arc point 6 above the centre, the
      // candidates are -4 and 16, and -4 is nearer to the old centre.
      if (e::lineOnCircle(m_centerPoint, -b, m_arcPoint, rd, m_centerPoint, tol, moved)) m_arcCenter = moved;
      m_arcRadius = rd;
      l = m_arcCenter.distanceTo(m_centerPoint);
    }
    const auto onArc = [&](const ZaGePoint3d& origin, ZaGePoint3d& point) {
      // The shifted point picks the right one of the two crossings, and stays as the result if the
      // line misses the circle.
      const ZaGePoint3d provisional = origin + b * l;
      point = provisional;
      e::lineOnCircle(origin, provisional - origin, m_arcCenter, m_arcRadius, provisional, tol, point);
    };
    onArc(m_defPoint1, m_dimLinePoint1);
    onArc(m_defPoint2, m_dimLinePoint2);
    m_extLine1Dir = m_dimLinePoint1 - m_arcCenter;
    m_extLine2Dir = m_dimLinePoint2 - m_arcCenter;
    // The sweep is taken anew about the arc centre because the lines are parallel: 60 degrees at
    // radius 5 becomes about 29 degrees on a dimension arc of radius 10.
    m_angle = a::ccw(m_extLine1Dir, m_extLine2Dir);
    m_arcMidPoint = a::rot(m_dimLinePoint1, m_angle / 2, m_arcCenter);
  }
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
  m_extLine1Dir = a::unit(m_extLine1Dir);
  m_extLine2Dir = a::unit(m_extLine2Dir);
}

ZaGeVector3d ZaArcLenRecomputorEngine::getMiddleVector() const {
  namespace a = za_angular_math;
  if (m_angle >= a::kPi / 2) return m_middleVector;
  const ZaGeVector3d v = m_dimLinePoint1 - m_defPoint1;
  // Turns the extension direction to the side of the middle vector, as it runs the other way when
  // the dimension arc lies inside the measured one. The result is not a unit vector here.
  return a::unsignedAngle(v, m_middleVector) > a::kPi / 2 ? -v : v;
}

void ZaArcLenRecomputorEngine::adjustTextByHor(double dimexe) {
  // For DIMJUST 3 and 4 the box leaves out the arc symbol.
  addGapToTextExtents(m_dimjust != 3 && m_dimjust != 4);
  withBoxSizes([&] { adjustTextByHorInBox(dimexe); });
}

void ZaArcLenRecomputorEngine::adjustTextByHorInBox(double dimexe) {
  namespace a = za_angular_math;
  double hw = textWidthG(true) / 2;
  if (m_arcSymbolType == 0 && (m_labelShown || m_rateShown)) hw += 0.9 * heightNoGap();
  if (m_dimjust != 1 && m_dimjust != 2) return ZaAngularRecomputorEngine::adjustTextByHor(dimexe);
  const bool turned = m_hasTextRotation || m_textHorizontal;
  // Room for the arrowhead plus two gaps, as an angle: a gap of 0.1 at radius 10 adds 0.02. A zero
  // radius would divide by zero, so its gap part is dropped.
  const double along = (a::zero(m_arcRadius) ? 0.0 : 2 * m_gap / m_arcRadius) + m_arrow2Angle;
  if (turned) hw = widthRotText() / 2;
  double b = chordAngle(hw) + along;
  if (m_dimtad != 0 && !turned) b -= chordAngle(2 * m_gap);
  // DIMJUST 1 measures back from the second line, and 2 forward from the first.
  if (m_dimjust == 1) placeAlongArc(m_dimLinePoint2, -b);
  else placeAlongArc(m_dimLinePoint1, b);
  tangentDirections();
  m_textDirection = a::unit(m_textDirection);
  correctTextDir();
}

double ZaArcLenRecomputorEngine::widthNoGap() const {
  // Takes the gap off both sides: width 5 with gap 0.2 gives 4.6. An empty text, or one narrower
  // than its gaps, gives 0.
  const double w = textWidth();
  return w > 0 ? std::max(0.0, w - 2 * m_gap) : 0.0;
}

double ZaArcLenRecomputorEngine::heightNoGap() const {
  const double h = textHeight();
  return h > 0 ? std::max(0.0, h - 2 * m_gap) : 0.0;
}

void ZaArcLenRecomputorEngine::calcTextExtents(ZaDbMText* text, bool recalculate) {
  ZaAngularRecomputorEngine::calcTextExtents(text, recalculate, true);
  // The symbol is sized from the text, so every new measurement has to rebuild it.
  applyArcParam();
}

void ZaArcLenRecomputorEngine::calcInspectionExtents(ZaDbMText* label, ZaDbMText* rate, bool recalculate) {
  ZaAngularRecomputorEngine::calcInspectionExtents(label, rate, recalculate);
  applyArcParam();
}

void ZaArcLenRecomputorEngine::addGapToTextExtents(bool withSymbol) {
  const ZaGePoint3d t = m_textPosition;
  if (m_labelShown || m_rateShown) {
    // The inspection row, centred on the text position.
    const double w = overallWidth() / 2 + m_gap, h = overallHeight() / 2, s = m_inspectionShape ? h : 0.0;
    m_textBoxExtents.set(ZaGePoint3d(t.x - w - s, t.y - m_gap - h, t.z), ZaGePoint3d(t.x + w + s, t.y + m_gap + h, t.z));
    return;
  }
  const ZaGePoint3d lo = m_textExtents.minPoint(), hi = m_textExtents.maxPoint();
  // Empty extents give an inverted box, the usual mark for no extents, instead of a small box at
  // the text position.
  if (!(lo.x <= hi.x && lo.y <= hi.y)) {
    m_textBoxExtents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
    return;
  }
  // The extents are relative to the text position, which is why it is added.
  double x0 = t.x + lo.x, y1 = t.y + hi.y;
  // The half circle ends at angle pi, its leftmost point, so the box reaches out to the symbol.
  if (withSymbol && m_arcSymbolType == 0) x0 = m_arcSymbol.endPoint().x;
  if (withSymbol && m_arcSymbolType == 1) y1 = m_arcSymbol.startPoint().y;
  m_textBoxExtents.set(ZaGePoint3d(x0 - m_gap, t.y + lo.y - m_gap, lo.z),
                       ZaGePoint3d(t.x + hi.x + m_gap, y1 + m_gap, hi.z));
}

void ZaArcLenRecomputorEngine::applyArcParam() {
  const double tx = m_textPosition.x, ty = m_textPosition.y;
  const double h = heightNoGap();
  double w = widthNoGap();
  if (m_arcSymbolType == 2) return;
  if (m_arcSymbolType == 0) {
    // A half circle open downwards, left of the text.
    const bool parts = m_labelShown || m_rateShown;
    if (parts) w -= h;
    const double d = (parts ? 0.7 : 0.2) * h, r = 0.8 * h;
    // With h 1, w 4 and the text at the origin, the centre is (-3, -0.4) and the radius 0.8. The
    // symbol ends at x = -2.2, which leaves 0.2 before the text.
    m_arcSymbol.set(ZaGePoint2d(tx - w / 2 - d - r, ty - h / 2 + (h - r) / 2), r, 0.0, za_angular_math::kPi);
  } else if (m_arcSymbolType == 1) {
    // A flat arc of about 87 degrees over the text.
    m_arcSymbol.set(ZaGePoint2d(tx, ty + h / 80), 1.0875 * h, 0.809784, 2.33181);
  } else {
    // Radius 0 makes appendArcSymbol draw nothing.
    m_arcSymbol.set(ZaGePoint2d(0.0, 0.0), 0.0, 0.0, 0.0);
  }
}

void ZaArcLenRecomputorEngine::fitArcParam(ZaDbMText* text) {
  // Starts again from the unrotated symbol, so repeated calls do not add up their rotations.
  applyArcParam();
  if (!text) return;
  const ZaGeVector3d x = text->direction();
  const double rot = std::atan2(x.y, x.x);
  if (std::isfinite(rot) && rot != 0.0) m_arcSymbol.rotateBy(rot, ZaGePoint2d(m_textPosition.x, m_textPosition.y));
}

bool ZaArcLenRecomputorEngine::isUserDefTextInside() const {
  namespace a = za_angular_math;
  const ZaGePoint3d t = a::flat(m_textPosition);
  const double hw = textWidthG(true) / 2, hh = textHeightG(true) / 2;
  const auto at = [&](double x, double y) { return a::rot(ZaGePoint3d(t.x + x, t.y + y, 0), m_textRotation, t); };
  // The four sides and both diagonals of the turned text box, tested against the straight chord
  // between the arrowheads. The diagonals can catch a chord that lies inside the box without
  // touching a side.
  const ZaGePoint3d s[6][2] = {{at(-hw, hh), at(-hw, -hh)}, {at(hw, hh), at(-hw, hh)},  {at(hw, -hh), at(hw, hh)},
                               {at(-hw, -hh), at(hw, -hh)}, {at(hw, hh), at(-hw, -hh)}, {at(hw, -hh), at(-hw, hh)}};
  const ZaGePoint3d c0 = a::flat(m_arrow2Point), c1 = a::flat(m_arrow1Point);
  for (const auto& seg : s)
    if (a::segmentsMeet(c0, c1, seg[0], seg[1])) return true;
  return false;
}

void ZaArcLenRecomputorEngine::checkArrowsPlace() {
  namespace a = za_angular_math;
  const double room = m_angle < a::kPi / 2 ? chordAngle(m_arrow1Point.distanceTo(m_arrow2Point)) : m_angle;
  // Flips the current side instead of setting one, so a second call could undo the first. With
  // arrowheads of 0.2 each and room of 0.3 they change sides, provided the chord meets the text;
  // an exact fit counts as too little room.
  if (!(room > m_arrow1Angle + m_arrow2Angle) && isUserDefTextInside()) m_arrowsInside = !m_arrowsInside;
}
