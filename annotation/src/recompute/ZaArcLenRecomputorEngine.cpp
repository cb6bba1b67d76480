// The layout of arc-length dimensions on the angular layout engine.
#include "annotation/recompute/ZaArcLenRecomputorEngine.h"

#include <algorithm>
#include <cmath>

#include "ZaAngularEngineMath.h"

namespace za_arclen_engine {
/// `from` turned towards `v` by `factor` times the smaller angle between
/// them.
ZaGeVector3d turnedTowards(const ZaGeVector3d& from, const ZaGeVector3d& v, double factor) {
  namespace a = za_angular_math;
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
  const double b = w.dotProduct(u), q = w.dotProduct(w) - r * r, disc = b * b - q;
  if (!(disc >= -tol)) return false;
  const double root = std::sqrt(std::max(0.0, disc));
  const ZaGePoint3d p1 = a::flat(p) + u * (-b - root), p2 = a::flat(p) + u * (-b + root);
  out = p1.distanceTo(near) < p2.distanceTo(near) ? p1 : p2;
  return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace za_arclen_engine

double ZaArcLenRecomputorEngine::measurement() {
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
  if (a::zeroLength(b)) b = a::perp(m_defPoint1 - m_defPoint2);
  b = a::unit(b);
  const double tol = std::fabs(m_centerPoint.x) > 1e6 || std::fabs(m_centerPoint.y) > 1e6 ? 1e-8 : 1e-10;
  if (m_angle >= a::kPi / 2) {
    m_dimLinePoint1 = m_arcCenter + m_extLine1Dir * m_arcRadius;
    m_dimLinePoint2 = m_arcCenter + m_extLine2Dir * m_arcRadius;
    if (m_angle > a::kPi) b = -b;
    m_arcMidPoint = m_arcCenter + b * m_arcRadius;
  } else {
    double l = m_arcRadius - rd;
    if (l < 0) {
      // The arc point inside the measured arc: the measured arc moved
      // along the bisector through the arc point.
      ZaGePoint3d moved;
      if (e::lineOnCircle(m_centerPoint, -b, m_arcPoint, rd, m_centerPoint, tol, moved)) m_arcCenter = moved;
      m_arcRadius = rd;
      l = m_arcCenter.distanceTo(m_centerPoint);
    }
    const auto onArc = [&](const ZaGePoint3d& origin, ZaGePoint3d& point) {
      const ZaGePoint3d provisional = origin + b * l;
      point = provisional;
      e::lineOnCircle(origin, provisional - origin, m_arcCenter, m_arcRadius, provisional, tol, point);
    };
    onArc(m_defPoint1, m_dimLinePoint1);
    onArc(m_defPoint2, m_dimLinePoint2);
    m_extLine1Dir = m_dimLinePoint1 - m_arcCenter;
    m_extLine2Dir = m_dimLinePoint2 - m_arcCenter;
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
  return a::unsignedAngle(v, m_middleVector) > a::kPi / 2 ? -v : v;
}

void ZaArcLenRecomputorEngine::adjustTextByHor(double dimexe) {
  namespace a = za_angular_math;
  if (m_dimjust != 1 && m_dimjust != 2) return ZaAngularRecomputorEngine::adjustTextByHor(dimexe);
  const bool before = m_arcSymbolType == 0 && textWidthG(false) > 0;
  double hw = textWidthG(true) / 2 + (before ? 0.9 * textHeightG(false) : 0.0);
  if (before && (m_labelShown || m_rateShown)) hw += 0.9 * textHeightG(false);
  const bool turned = m_hasTextRotation || m_textHorizontal;
  const double along = (a::zero(m_arcRadius) ? 0.0 : 2 * m_gap / m_arcRadius) + m_arrow2Angle;
  if (turned) hw = widthRotText() / 2;
  double b = chordAngle(hw) + along;
  if (m_dimtad != 0 && !turned) b -= chordAngle(2 * m_gap);
  if (m_dimjust == 1) placeAlongArc(m_dimLinePoint2, -b);
  else placeAlongArc(m_dimLinePoint1, b);
  tangentDirections();
  m_textDirection = a::unit(m_textDirection);
  correctTextDir();
}

bool ZaArcLenRecomputorEngine::isUserDefTextInside() const {
  namespace a = za_angular_math;
  const ZaGePoint3d t = a::flat(m_textPosition);
  const double hw = textWidthG(true) / 2, hh = textHeightG(true) / 2;
  const auto at = [&](double x, double y) { return a::rot(ZaGePoint3d(t.x + x, t.y + y, 0), m_textRotation, t); };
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
  if (!(room > m_arrow1Angle + m_arrow2Angle) && isUserDefTextInside()) m_arrowsInside = !m_arrowsInside;
}
