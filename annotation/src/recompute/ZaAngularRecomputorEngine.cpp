// The angular layout engine: the order of the extension lines, the arc's
// radii and angles, the arc point, the arrowhead directions and the fit of
// text and arrowheads on the arc.
#include "annotation/recompute/ZaAngularRecomputorEngine.h"

#include <algorithm>

#include "ZaAngularEngineMath.h"
#include "entities/text/ZaDbMText.h"

// Holds the layout steps shared by the angular dimensions. testDimExtLineOrder orders the
// extension lines so that the counter-clockwise sweep from first to second contains the arc point,
// and sets the radii on which the chord angles depend. adjustTextAndArrowsPlace then puts the text
// at the arc's middle, lets fitTextAndArrows test the room and turns the result into inside flags.
// applyFlipArrows splits the common arrow flag into one per end, which calcDirectionArrows needs.
void ZaAngularRecomputorEngine::transformBy(const ZaGeMatrix3d& m) {
  namespace a = za_angular_math;
  ZaRecomputorEngine::transformBy(m);
  // Both points are dropped back to z = 0, since the angle calculations work in that plane.
  m_centerPoint = a::flat(m * m_centerPoint);
  m_arcPoint = a::flat(m * m_arcPoint);
}

void ZaAngularRecomputorEngine::setAszParams(double size1, double size2, double fitSize, bool flip1, bool flip2) {
  ZaRecomputorEngine::setAszParams(size1, size2, fitSize, flip1, flip2);
  // Depends on m_arcRadius at the time of the call; after a change of radius these angles are out
  // of date until this runs again.
  m_arrow1Angle = chordAngle(m_arrowSize1);
  m_arrow2Angle = chordAngle(m_arrowSize2);
}

double ZaAngularRecomputorEngine::chordAngle(double length) const {
  // A length of 10 on a radius of 10 gives acos(0.5), or 60 degrees. Lengths above the diameter
  // give almost pi, and a zero radius gives pi.
  return za_angular_math::chordAngle(length, m_arcRadius);
}

void ZaAngularRecomputorEngine::testDimExtLineOrder() {
  namespace a = za_angular_math;
  calcDimExtLineDir();
  const ZaGeVector3d v = m_arcPoint - m_centerPoint;
  const double s = a::ccw(m_extLine1Dir, v) + a::ccw(v, m_extLine2Dir);
  const double t = a::ccw(m_extLine1Dir, m_extLine2Dir);
  // If the arc point lies outside the sweep, the sum is a full turn larger than the direct angle,
  // and the lines change places.
  if (std::fabs(s - t) > 1e-10) {
    std::swap(m_defPoint1, m_defPoint2);
    std::swap(m_extLine1Dir, m_extLine2Dir);
  }
  m_extLine1Dir = a::unit(m_extLine1Dir);
  m_extLine2Dir = a::unit(m_extLine2Dir);
  // Measured after the exchange, so it belongs to the point that is now first.
  m_defRadius = m_centerPoint.distanceTo(m_defPoint1);
  m_arcRadius = m_centerPoint.distanceTo(m_arcPoint);
}

void ZaAngularRecomputorEngine::calcExtLineAngles() {
  namespace a = za_angular_math;
  m_startAngle = a::angleOf(m_dimLinePoint1 - m_arcCenter);
  // Can be smaller than the start angle when the arc passes the X axis, for example from 300 to 30
  // degrees.
  m_endAngle = a::angleOf(m_dimLinePoint2 - m_arcCenter);
  m_middleVector = m_arcMidPoint - m_arcCenter;
  if (a::zeroLength(m_middleVector)) m_middleVector = -(m_extLine1Dir + m_extLine2Dir);
  m_middleVector = a::unit(m_middleVector);
}

void ZaAngularRecomputorEngine::calcDimArcPoint() {
  namespace a = za_angular_math;
  // The order is settled with the old arc point, before the text position supplies a new radius.
  testDimExtLineOrder();
  m_arcRadius = a::flat(m_textPosition).distanceTo(m_centerPoint);
  const double third = a::ccw(m_extLine1Dir, m_extLine2Dir) / 3;
  const ZaGeVector3d d1 = a::rot(m_extLine1Dir, third), d2 = a::rot(m_extLine2Dir, -third);
  const ZaGeVector3d w = a::flat(m_textPosition - m_centerPoint);
  // Takes the third farther from the text: with lines at 0 and 90 degrees and text at 70, the arc
  // point goes to 30, not 60. Both candidates lie inside the sweep, so the line order holds.
  const ZaGeVector3d& d = a::unsignedAngle(w, d2) > a::unsignedAngle(w, d1) ? d2 : d1;
  m_arcPoint = m_centerPoint + d * m_arcRadius;
}

void ZaAngularRecomputorEngine::correctDimArcPoint() {
  namespace a = za_angular_math;
  const ZaGePoint3d p1 = a::rot(m_arrow1Point, m_angle / 3, m_arcCenter);
  const ZaGePoint3d p2 = a::rot(m_arrow2Point, -m_angle / 3, m_arcCenter);
  const ZaGePoint3d t = a::flat(m_textPosition);
  const double d1 = t.distanceTo(p1), d2 = t.distanceTo(p2);
  // As in calcDimArcPoint, the candidate farther from the text wins, and a tie goes to the first.
  m_arcPoint = d1 > d2 || std::fabs(d1 - d2) <= 1e-10 ? p1 : p2;
}

void ZaAngularRecomputorEngine::applyFlipArrows() {
  // A flip reverses the common setting for one end. Later changes to m_arrowsInside take effect
  // per end only when this runs again.
  m_arrow1Inside = m_arrowsInside != m_arrow1Flipped;
  m_arrow2Inside = m_arrowsInside != m_arrow2Flipped;
}

void ZaAngularRecomputorEngine::calcDirectionArrows() {
  namespace a = za_angular_math;
  const double s1 = m_arrow1Inside ? 1.0 : -1.0, s2 = m_arrow2Inside ? -1.0 : 1.0;
  // Half the arrow's angle turns the tangent onto the chord between the arrow's two ends on the
  // arc; the sign points it into or out of the sweep.
  m_arrow1Dir = a::rot(a::perp(m_extLine1Dir) * s1, s1 * m_arrow1Angle / 2);
  m_arrow2Dir = a::rot(a::perp(m_extLine2Dir) * s2, s2 * m_arrow2Angle / 2);
  if (m_arrow1Flipped && a::zero(m_arrowSize1)) m_arrow1Dir = a::rot(m_arrow1Dir, a::kPi / 2);
  if (m_arrow2Flipped && a::zero(m_arrowSize2)) m_arrow2Dir = a::rot(m_arrow2Dir, a::kPi / 2);
}

bool ZaAngularRecomputorEngine::isTextIn(ZaGePoint3d p1, ZaGePoint3d p2) const {
  namespace a = za_angular_math;
  const ZaGeVector3d c = m_dimLinePoint1 - m_dimLinePoint2;
  if (a::zeroLength(c)) return false;
  // The boundaries are lines through p1 and p2 at right angles to the arc's chord, reaching two
  // radii to each side.
  const ZaGeVector3d o = a::perp(c) * (2 * m_arcRadius);
  const double hw = textWidthG(true) / 2, hh = textHeightG(true) / 2;
  const ZaGePoint3d t = a::flat(m_textPosition);
  ZaGePoint3d d[4] = {ZaGePoint3d(t.x + hw, t.y + hh, 0), ZaGePoint3d(t.x - hw, t.y - hh, 0),
                      ZaGePoint3d(t.x + hw, t.y - hh, 0), ZaGePoint3d(t.x - hw, t.y + hh, 0)};
  if (!m_dimtih)
    for (ZaGePoint3d& p : d) p = a::rot(p, m_textRotation, t);
  p1 = a::flat(p1);
  p2 = a::flat(p2);
  // Testing the two diagonals is enough, as a line through a rectangle meets at least one of them.
  // Only crossings are tested, not the side the box is on.
  for (const ZaGePoint3d& p : {p1, p2})
    for (int i = 0; i < 4; i += 2)
      if (a::segmentsMeet(p + o, p - o, d[i], d[i + 1])) return false;
  return true;
}

void ZaAngularRecomputorEngine::fitTextAndArrows(bool checkText, bool checkArrows, bool useGap) {
  namespace a = za_angular_math;
  m_textAndArrowsFit = m_arrowsFit = m_textFits = false;
  m_gapAngle = chordAngle(m_gap);
  const double g = useGap ? m_gapAngle : 0.0;
  if (checkText && checkArrows && m_angle > m_arrow1Angle + m_arrow2Angle + 2 * g) {
    const ZaGePoint3d p1 = a::rot(m_dimLinePoint1, m_arrow1Angle + g, m_arcCenter);
    const ZaGePoint3d p2 = a::rot(m_dimLinePoint2, -(g + m_arrow2Angle), m_arcCenter);
    if (isTextIn(p1, p2)) {
      m_textAndArrowsFit = m_arrowsFit = m_textFits = true;
      return;
    }
  }
  if (checkArrows && m_angle > m_arrow1Angle + m_arrow2Angle) m_arrowsFit = true;
  if (!checkText) return;
  if (isTextIn(a::rot(m_dimLinePoint1, g, m_arcCenter), a::rot(m_dimLinePoint2, -g, m_arcCenter))) m_textFits = true;
  m_textWiderThanArrows = true;
}

void ZaAngularRecomputorEngine::applyDimTFit(unsigned dimatfit) {
  applyFitRule(dimatfit, m_textWiderThanArrows);
}

void ZaAngularRecomputorEngine::adjustTextAndArrowsPlace(unsigned dimatfit, bool dimtix) {
  m_textPosition = m_arcMidPoint;
  // Text over an extension line takes no room on the arc, so only the arrowheads are tested.
  if (m_dimjust == 3 || m_dimjust == 4) {
    fitTextAndArrows(false, true, true);
    if (!m_arrowsFit) m_arrowsInside = false;
    return;
  }
  // The gap counts only for text on the line, where it separates text and arrowheads.
  fitTextAndArrows(true, true, m_dimtad == 0);
  if (dimtix) {
    m_textInside = true;
    m_arrowsInside = m_arrowsFit;
  } else {
    applyDimTFit(dimatfit);
  }
  if (m_hasTextRotation) return;
  // Has to follow the fit, because separate settings apply to text inside and outside the arc.
  if ((m_textInside && m_dimtih) || (!m_textInside && m_dimtoh)) m_textHorizontal = true;
  if (!m_textHorizontal) return;
  m_textRotation = 0.0;
  m_textDirection = m_ucsXAxis;
}

// The row of an inspection dimension (label, value, rate and the frame's
// ends) takes the base's measures.
double ZaAngularRecomputorEngine::textWidthG(bool withGap) const {
  if (m_labelShown || m_rateShown || m_inspectionShape)
    return std::max(0.0, textWidth() - (withGap ? 0.0 : 2 * m_gap));
  // Text without any size gets no gap either, so it does not open a break in the arc.
  if (!(m_textWidth > 0) && !(m_textHeight > 0)) return 0.0;
  return m_textWidth + (withGap ? 2 * m_gap : 0.0);
}

double ZaAngularRecomputorEngine::textHeightG(bool withGap) const {
  if (m_labelShown || m_rateShown || m_inspectionShape)
    return std::max(0.0, textHeight() - (withGap ? 0.0 : 2 * m_gap));
  if (!(m_textWidth > 0) && !(m_textHeight > 0)) return 0.0;
  return m_textHeight + (withGap ? 2 * m_gap : 0.0);
}

double ZaAngularRecomputorEngine::widthRotText() const {
  namespace a = za_angular_math;
  // Turns the chord of the arc onto the X axis, so the spread of the corners in x is the width
  // along the chord: a 6 by 2 box turned by 90 degrees takes 2.
  const double turn = a::ccw(m_dimLinePoint1 - m_dimLinePoint2, ZaGeVector3d::kXAxis) + m_textRotation;
  const double hw = textWidthG(true) / 2, hh = textHeightG(true) / 2;
  double lo = 1e300, hi = -1e300;
  for (const double sx : {-1.0, 1.0})
    for (const double sy : {-1.0, 1.0}) {
      const double x = a::rot(ZaGeVector3d(sx * hw, sy * hh, 0), turn).x;
      lo = std::fmin(lo, x);
      hi = std::fmax(hi, x);
    }
  return hi - lo;
}

void ZaAngularRecomputorEngine::layOutWithoutText() {
  fitTextAndArrows(false, true, false);
  m_arrowsInside = m_arrowsFit;
  // Counting the missing text as inside avoids a tail drawn towards it, and taking it off the line
  // keeps the arc whole.
  m_textInside = true;
  m_textOnDimLine = false;
}

void ZaAngularRecomputorEngine::placeTextAtMiddle(ZaDbMText* text) {
  namespace a = za_angular_math;
  m_textPosition = m_arcMidPoint;
  text->setDirection(a::perp(m_middleVector));
  // Read back from the text object, so the engine's rotation matches the direction the text
  // reports.
  m_textRotation = a::angleOf(text->direction());
  text->setLocation(m_arcMidPoint);
}
