// The layout of arc-length dimensions.
#include "annotation/recompute/ZaArcLenRecomputorEngine.h"

#include "ZaAngularEngineMath.h"

#include <algorithm>
#include <cmath>

namespace za_arclen_engine {
constexpr double kTwoPi = 6.283185307179586;

ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

double angleOf(const ZaGeVector3d& v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0.0) a += kTwoPi;
  return a;
}

/// The counter-clockwise angle from `a` to `b`, in [0, 2pi).
double ccw(double a, double b) {
  double d = std::fmod(b - a, kTwoPi);
  if (d < 0.0) d += kTwoPi;
  return d;
}

ZaGeVector3d dirAt(double angle) { return ZaGeVector3d(std::cos(angle), std::sin(angle), 0.0); }

ZaGeVector3d unitOr(const ZaGeVector3d& v, const ZaGeVector3d& fallback) {
  const double len = v.length();
  return len > 1e-10 && std::isfinite(len) ? v / len : fallback;
}

/// The point of the circle (c, r) on the line through x along u nearest
/// to x; the radial point when the line misses the circle.
ZaGePoint3d onCircleAlong(const ZaGePoint3d& x, const ZaGeVector3d& u, const ZaGePoint3d& c, double r) {
  const ZaGeVector3d w = x - c;
  const double b = w.dotProduct(u), disc = b * b - (w.dotProduct(w) - r * r);
  if (disc < 0.0) return c + unitOr(w, u) * r;
  const double root = std::sqrt(disc), s1 = -b + root, s2 = -b - root;
  return x + u * (std::fabs(s1) <= std::fabs(s2) ? s1 : s2);
}
}  // namespace za_arclen_engine

void ZaArcLenRecomputorEngine::transformBy(const ZaGeMatrix3d& m) {
  namespace e = za_arclen_engine;
  ZaRecomputorEngine::transformBy(m);
  m_centerPoint = e::flat(m * m_centerPoint);
  m_arcPoint = e::flat(m * m_arcPoint);
}

void ZaArcLenRecomputorEngine::orderDefPoints() {
  namespace e = za_arclen_engine;
  const double a1 = e::angleOf(m_defPoint1 - m_centerPoint), a2 = e::angleOf(m_defPoint2 - m_centerPoint);
  const double at = e::angleOf(m_arcPoint - m_centerPoint);
  if (std::fabs(e::ccw(a1, at) + e::ccw(at, a2) - e::ccw(a1, a2)) > 1e-10) std::swap(m_defPoint1, m_defPoint2);
}

double ZaArcLenRecomputorEngine::measurement() {
  namespace e = za_arclen_engine;
  orderDefPoints();
  const double sweep = e::ccw(e::angleOf(m_defPoint1 - m_centerPoint), e::angleOf(m_defPoint2 - m_centerPoint));
  return sweep * m_centerPoint.distanceTo(m_defPoint1);
}

void ZaArcLenRecomputorEngine::calcExtLinePoints() {
  namespace e = za_arclen_engine;
  orderDefPoints();
  const ZaGePoint3d& c0 = m_centerPoint;
  const double b1 = e::angleOf(m_defPoint1 - c0);
  const double measured = e::ccw(b1, e::angleOf(m_defPoint2 - c0));
  const ZaGeVector3d bisector = e::dirAt(b1 + measured / 2);
  m_arcRadius = c0.distanceTo(m_defPoint1);
  m_radius = c0.distanceTo(m_arcPoint);
  m_dimArcCenter = c0;
  const bool parallel = measured < M_PI / 2;
  if (parallel && m_radius < m_arcRadius) {
    // A dimension inside a flat arc keeps the arc's radius: its centre
    // moves back along the bisector until the arc passes the arc point.
    const ZaGeVector3d q = m_arcPoint - c0;
    const double along = q.dotProduct(bisector), perp2 = q.dotProduct(q) - along * along;
    m_dimArcCenter = c0 + bisector * (along - std::sqrt(std::max(0.0, m_arcRadius * m_arcRadius - perp2)));
    m_radius = m_arcRadius;
  }
  const ZaGePoint3d& c = m_dimArcCenter;
  if (parallel) {
    m_dimLinePoint1 = e::onCircleAlong(m_defPoint1, bisector, c, m_radius);
    m_dimLinePoint2 = e::onCircleAlong(m_defPoint2, bisector, c, m_radius);
  } else {
    m_dimLinePoint1 = c + e::unitOr(m_defPoint1 - c, bisector) * m_radius;
    m_dimLinePoint2 = c + e::unitOr(m_defPoint2 - c, bisector) * m_radius;
  }
  m_extLine1Dir = e::unitOr(m_dimLinePoint1 - c, bisector);
  m_extLine2Dir = e::unitOr(m_dimLinePoint2 - c, bisector);
  m_angle1 = e::angleOf(m_extLine1Dir);
  m_angle2 = e::angleOf(m_extLine2Dir);
  m_sweep = e::ccw(m_angle1, m_angle2);
  m_middleDir = e::dirAt(m_angle1 + m_sweep / 2);
  m_middlePoint = c + m_middleDir * m_radius;
}

void ZaArcLenRecomputorEngine::calcDimArcPoint() {
  namespace e = za_arclen_engine;
  orderDefPoints();
  const ZaGePoint3d& c0 = m_centerPoint;
  const double b1 = e::angleOf(m_defPoint1 - c0);
  const double measured = e::ccw(b1, e::angleOf(m_defPoint2 - c0));
  const ZaGeVector3d toText = m_textPosition - c0;
  const bool nearStart = e::ccw(b1, e::angleOf(toText)) < measured / 2;
  const double at = b1 + measured * (nearStart ? 2.0 / 3.0 : 1.0 / 3.0);
  m_arcPoint = c0 + e::dirAt(at) * toText.length();
}

void ZaArcLenRecomputorEngine::placeTextAndArrows(bool textExists) {
  ZaGeVector3d t(-m_middleDir.y, m_middleDir.x, 0.0);
  // The text reads from left to right, or upwards.
  const double x = t.dotProduct(m_ucsXAxis), y = t.dotProduct(m_ucsYAxis);
  if (x < -1e-10 || (std::fabs(x) <= 1e-10 && y < 0)) t = -t;
  if (!m_hasTextRotation) m_textDirection = t;
  const ZaGeVector3d up(-m_textDirection.y, m_textDirection.x, 0.0);
  m_textPosition = m_middlePoint;
  // Above the arc is above in the text's own sense, towards the centre
  // where the text reads that way.
  if (textExists && m_dimtad > 0) m_textPosition += up * (textHeight() / 2);
  m_breakAtText = textExists && m_dimtad == 0;
  const double length = m_radius * m_sweep;
  const double need = 2.0 * m_arrowSize + (m_breakAtText ? textWidth() : 0.0);
  m_arrowsFit = length >= 2.0 * m_arrowSize;
  m_arrowsInside = length >= need;
  m_textInside = true;
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
  // Each arrowhead lies along its chord on the arc: the tangent at its tip
  // turned by half the angle the arrowhead takes; a flipped one of no
  // length (a tick) turns a quarter more.
  const ZaGeVector3d in1(-std::sin(m_angle1), std::cos(m_angle1), 0.0);
  const ZaGeVector3d in2(std::sin(m_angle2), -std::cos(m_angle2), 0.0);
  const bool inside1 = m_arrowsInside != m_arrow1Flipped, inside2 = m_arrowsInside != m_arrow2Flipped;
  const double s1 = inside1 ? 1.0 : -1.0, s2 = inside2 ? -1.0 : 1.0;
  const double half1 = za_angular_math::chordAngle(m_arrowSize1, m_radius) / 2;
  const double half2 = za_angular_math::chordAngle(m_arrowSize2, m_radius) / 2;
  m_arrow1Dir = za_angular_math::rot(inside1 ? in1 : -in1, s1 * half1);
  m_arrow2Dir = za_angular_math::rot(inside2 ? in2 : -in2, s2 * half2);
  if (m_arrow1Flipped && za_angular_math::zero(m_arrowSize1)) m_arrow1Dir = za_angular_math::rot(m_arrow1Dir, M_PI / 2);
  if (m_arrow2Flipped && za_angular_math::zero(m_arrowSize2)) m_arrow2Dir = za_angular_math::rot(m_arrow2Dir, M_PI / 2);
}

void ZaArcLenRecomputorEngine::intersectTextBoxWithDimArc() {
  namespace e = za_arclen_engine;
  if (!m_breakAtText || !(m_radius > 1e-10)) return;
  const double half = std::asin(std::min(1.0, textWidth() / 2 / m_radius));
  const double at = e::angleOf(m_textPosition - m_dimArcCenter);
  m_gapAngle1 = at - half;
  m_gapAngle2 = at + half;
}

void ZaArcLenRecomputorEngine::correctDimArcPoint() {
  namespace e = za_arclen_engine;
  const bool nearStart = e::ccw(m_angle1, e::angleOf(m_textPosition - m_dimArcCenter)) < m_sweep / 2;
  m_arcPoint = m_dimArcCenter + e::dirAt(m_angle1 + m_sweep * (nearStart ? 2.0 / 3.0 : 1.0 / 3.0)) * m_radius;
}
