// The 3-point and 2-line angular layout engines: the extension-line
// directions, the arc's ends and middle, the measured angle, and the text
// next to or over an extension line.
#include "annotation/recompute/ZaAngularRecomputorEngine.h"

#include "ZaAngularEngineMath.h"

namespace za_angular_variants {
/// `from` turned towards `v` by `factor` times the smaller angle between
/// them.
ZaGeVector3d turnedTowards(const ZaGeVector3d& from, const ZaGeVector3d& v, double factor) {
  namespace a = za_angular_math;
  // The smaller way round is taken, and an exact half turn goes counter-clockwise.
  const double up = a::ccw(from, v), down = a::kTwoPi - up;
  return up <= down ? a::rot(from, factor * up) : a::rot(from, -factor * down);
}
}  // namespace za_angular_variants

double Za3PointAngularRecomputorEngine::measurement() {
  // Measuring can exchange the definition points and refreshes both radii. The result runs
  // counter-clockwise through the arc point, so it can exceed 180 degrees.
  testDimExtLineOrder();
  m_angle = za_angular_math::ccw(m_extLine1Dir, m_extLine2Dir);
  return m_angle;
}

void Za3PointAngularRecomputorEngine::calcDimExtLineDir() {
  namespace a = za_angular_math;
  namespace v = za_angular_variants;
  m_extLine1Dir = a::flat(m_defPoint1 - m_centerPoint);
  const ZaGeVector3d arc = a::flat(m_arcPoint - m_centerPoint);
  m_extLine2Dir = a::flat(m_defPoint2 - m_centerPoint);
  // A definition point on the centre gives no direction, so one is made up from the arc point,
  // which then lies a third of the sweep from the second line: second line at 90 and arc point at
  // 60 degrees put the first at 0.
  if (a::zeroLength(m_extLine1Dir)) {
    if (a::zeroLength(m_extLine2Dir) || a::zeroLength(arc)) m_extLine1Dir = m_extLine2Dir = ZaGeVector3d::kYAxis;
    else m_extLine1Dir = v::turnedTowards(m_extLine2Dir, arc, 3.0);
  } else if (a::zeroLength(m_extLine2Dir)) {
    // The same split from the other side: first line at 0 and arc point at 60 degrees put the
    // second at 90. Without an arc point direction both lines fall on the Y axis and the angle is
    // 0.
    if (a::zeroLength(arc)) m_extLine1Dir = m_extLine2Dir = ZaGeVector3d::kYAxis;
    else m_extLine2Dir = v::turnedTowards(m_extLine1Dir, arc, 1.5);
  }
  m_extLine1Dir = a::unit(m_extLine1Dir);
  m_extLine2Dir = a::unit(m_extLine2Dir);
}

void Za3PointAngularRecomputorEngine::calcExtLinePoints() {
  namespace a = za_angular_math;
  // Has to come first: it orders the two lines and sets the m_arcRadius used for the points below.
  testDimExtLineOrder();
  m_angle = a::ccw(m_extLine1Dir, m_extLine2Dir);
  m_arcCenter = m_centerPoint;
  const ZaGeVector3d u1 = a::unit(m_extLine1Dir), u2 = a::unit(m_extLine2Dir);
  ZaGeVector3d b = u1 + u2;
  // Opposite lines cancel out, so the middle is taken at right angles to the line through the
  // definition points.
  if (a::zeroLength(b)) b = a::perp(m_defPoint1 - m_defPoint2);
  m_dimLinePoint1 = m_arcCenter + u1 * m_arcRadius;
  m_dimLinePoint2 = m_arcCenter + u2 * m_arcRadius;
  b = a::unit(b);
  // Above 180 degrees the sum points into the smaller side: lines at 0 and 270 degrees sum to 315,
  // and the reversed 135 is the middle of the sweep.
  if (m_angle > a::kPi) b = -b;
  m_arcMidPoint = m_arcCenter + b * m_arcRadius;
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
}

void Za3PointAngularRecomputorEngine::adjustTextByHor(double dimexe) {
  ZaAngularRecomputorEngine::adjustTextByHor(dimexe);
}

void Za2LineAngularRecomputorEngine::calcDimPoints() {
  namespace a = za_angular_math;
  m_arcCenter = m_centerPoint;
  const ZaGeVector3d v = a::flat(m_arcPoint - m_centerPoint);
  const auto dir = [&](const ZaGePoint3d& origin, const ZaGePoint3d& end) {
    const ZaGeVector3d d = a::flat(origin - m_centerPoint);
    // An origin within 1e-6 of the centre has no usable direction, so the point on the arc end
    // stands in for it.
    return std::hypot(d.x, d.y) > 1e-6 ? d : a::flat(end - m_centerPoint);
  };
  m_extLine1Dir = dir(m_defPoint1, m_dimLinePoint1);
  m_extLine2Dir = dir(m_defPoint2, m_dimLinePoint2);
  // The two partial angles add up to the direct one only if the arc point lies between the lines.
  // For lines at 0 and 90 degrees, an arc point at 45 gives 90, but one at 200 gives 200 + 250 =
  // 450 and causes the exchange.
  const double s = a::ccw(m_extLine1Dir, v) + a::ccw(v, m_extLine2Dir);
  if (std::fabs(s - a::ccw(m_extLine1Dir, m_extLine2Dir)) > 1e-6) {
    // Everything kept per line changes sides together; exchanging just some of it would pair a
    // point with the other line's angle or flag.
    std::swap(m_defPoint1, m_defPoint2);
    std::swap(m_dimLinePoint1, m_dimLinePoint2);
    std::swap(m_extLine1Dir, m_extLine2Dir);
    std::swap(m_startAngle, m_endAngle);
    std::swap(m_needExtLine1, m_needExtLine2);
    m_linesSwapped = true;
  }
  m_angle = a::ccw(m_extLine1Dir, m_extLine2Dir);
  ZaGeVector3d b = a::unit(m_extLine1Dir) + a::unit(m_extLine2Dir);
  if (a::zeroLength(b)) {
    b = a::flat(m_defPoint1 - m_defPoint2);
    // Used when the definition points coincide and their difference gives no direction either.
    if (std::hypot(b.x, b.y) <= 1e-6) b = a::flat(m_dimLinePoint1 - m_dimLinePoint2);
    b = a::perp(b);
  }
  m_arcMidPoint = m_arcCenter + a::unit(b) * m_arcRadius;
  // Copied after the exchange, so each arrowhead belongs to the line now in its place.
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
  m_extLine1Dir = a::unit(m_extLine1Dir);
  m_extLine2Dir = a::unit(m_extLine2Dir);
  // A zero radius puts the middle on the centre, so the line directions have to supply a vector.
  m_middleVector = m_arcMidPoint.isEqualTo(m_arcCenter) ? -(m_extLine1Dir + m_extLine2Dir) : m_arcMidPoint - m_arcCenter;
  m_middleVector = a::unit(m_middleVector);
}

void Za2LineAngularRecomputorEngine::adjustTextByHor(double dimexe) {
  namespace a = za_angular_math;
  if (m_dimjust != 3 && m_dimjust != 4) return Za3PointAngularRecomputorEngine::adjustTextByHor(dimexe);
  const double w = textWidthG(true);
  const ZaGePoint3d p = m_dimjust == 3 ? m_dimLinePoint1 : m_dimLinePoint2;
  ZaGeVector3d u = a::unit(p - m_arcCenter) * (w / 2 + dimexe);
  const ZaGeVector3d far = m_defPoint2 - m_arcCenter;
  m_textPosition = p;
  // Taken before the vector may be reversed, so the offset side does not depend on which way the
  // text is moved.
  m_textVerticalDir = a::unit(a::crossZ(u));
  if (m_dimjust == 3 && std::hypot(far.x, far.y) > m_arcRadius) u = -u;
  m_textPosition += u;
  m_textDirection = a::unit(u);
  // Text over an extension line leaves the arc unbroken.
  m_dimLineParts = 1;
  correctTextDir();
}
