// The angular layout engine's arc pieces: the break around a text on the
// arc, the shortening inside the arrowheads, the tails and the extension
// arc to a text the user placed beyond an end.
#include "annotation/recompute/ZaAngularRecomputorEngine.h"

#include "ZaAngularEngineMath.h"

// Works out the pieces of a dimension's arc: the break behind the text, the arc shortened inside
// the arrowheads, the tails beyond its ends and an extension towards a text the user placed. Both
// text intersections build an upright box with the gap included and pass its edges to
// boxEdgesOnArc, which turns them by the text rotation and collects the crossings. The shortened
// arc and the tails read the inside flag of each arrowhead, so applyFlipArrows has to run before
// them.
void ZaAngularRecomputorEngine::boxEdgesOnArc(const ZaGePoint3d* corners, double from, double to,
                                             ZaArray<ZaGePoint3d>& out) const {
  namespace a = za_angular_math;
  const ZaGePoint3d t = a::flat(m_textPosition);
  for (int i = 0; i < 4; ++i) {
    const ZaGePoint3d p = a::rot(corners[2 * i], m_textRotation, t);
    const ZaGePoint3d q = a::rot(corners[2 * i + 1], m_textRotation, t);
    a::segmentOnArc(p, q, m_arcCenter, m_arcRadius, from, to, out);
  }
}

// Stores an upright box; the text rotation is left out because boxEdgesOnArc applies it to the
// edges later.
void ZaAngularRecomputorEngine::addGapToTextExtents(bool withGap) {
  const ZaGePoint3d t = m_textPosition;
  const double hw = textWidthG(withGap) / 2, hh = textHeightG(withGap) / 2;
  m_textBoxExtents.set(ZaGePoint3d(t.x - hw, t.y - hh, t.z), ZaGePoint3d(t.x + hw, t.y + hh, t.z));
}

void ZaAngularRecomputorEngine::intersectTextBoxWithDimArc(bool) {
  namespace a = za_angular_math;
  // With the break start at the arc's end and the break end at its start, the piece from
  // m_startAngle to the break start covers the whole sweep.
  const auto whole = [&] {
    m_textBreakStartAngle = m_endAngle;
    m_textBreakEndAngle = m_startAngle;
    m_dimLineParts = 1;
  };
  if (!m_textOnDimLine) return whole();
  const ZaGePoint3d t = a::flat(m_textPosition);
  addGapToTextExtents(true);
  ZaGePoint3d lo = m_textBoxExtents.minPoint(), hi = m_textBoxExtents.maxPoint();
  // Inverted or NaN extents collapse to the text point; the edges then have no length, give no
  // crossing and the arc stays whole.
  if (!(lo.x <= hi.x && lo.y <= hi.y)) lo = hi = t;
  const double x0 = lo.x, y0 = lo.y, x1 = hi.x, y1 = hi.y;
  const ZaGePoint3d edges[8] = {ZaGePoint3d(x0, y0, 0), ZaGePoint3d(x0, y1, 0), ZaGePoint3d(x0, y1, 0),
                                ZaGePoint3d(x1, y1, 0), ZaGePoint3d(x1, y1, 0), ZaGePoint3d(x1, y0, 0),
                                ZaGePoint3d(x1, y0, 0), ZaGePoint3d(x0, y0, 0)};
  ZaArray<ZaGePoint3d> hits;
  boxEdgesOnArc(edges, m_startAngle, m_endAngle, hits);
  // Exactly two crossings break the arc. A box over one arc end gives one, and a crossing at a
  // corner can be reported by both edges that share it.
  if (hits.length() != 2) return whole();
  const ZaGePoint3d p0 = hits[0], p1 = hits[1];
  const ZaGeVector3d r0 = a::unit(p0 - m_arcCenter), r1 = a::unit(p1 - m_arcCenter);
  double d1 = 0, d2 = 0;
  // A negative cross product means that hits[1] comes first counter-clockwise: hits at 100 and 80
  // degrees give a break from 80 to 100.
  if (r0.x * r1.y - r0.y * r1.x < 0) {
    m_textBreakStartAngle = a::angleOf(r1);
    m_textBreakEndAngle = a::angleOf(r0);
    d1 = m_dimLinePoint1.distanceTo(p1);
    d2 = m_dimLinePoint2.distanceTo(p0);
  } else {
    m_textBreakStartAngle = a::angleOf(r0);
    m_textBreakEndAngle = a::angleOf(r1);
    d1 = m_dimLinePoint1.distanceTo(p0);
    d2 = m_dimLinePoint2.distanceTo(p1);
  }
  // An arrowhead longer than the straight distance from its end to the break sends both arrowheads
  // outside.
  if (m_arrowSize1 > d1 || m_arrowSize2 > d2) m_arrowsInside = false;
}

void ZaAngularRecomputorEngine::calcTextAngles() {
  namespace a = za_angular_math;
  if (m_dimLineParts == 2) {
    m_textEndAngle = m_textBreakEndAngle;
    m_textStartAngle = m_textBreakStartAngle;
    return;
  }
  const double at = a::angleOf(m_textPosition - m_arcCenter);
  const double h = chordAngle(textWidthG(false) / 2);
  m_gapAngle = chordAngle(m_gap);
  // Neither angle is wrapped, so the start can be below 0 and the end above 2 pi when the text
  // lies near the X axis.
  m_textEndAngle = at + m_gapAngle + h;
  m_textStartAngle = at - m_gapAngle - h;
}

void ZaAngularRecomputorEngine::prepareDimArc() {
  m_arcStartAngle = m_arrow1Inside ? m_startAngle + m_arrow1Angle : m_startAngle;
  m_arcEndAngle = m_arrow2Inside ? m_endAngle - m_arrow2Angle : m_endAngle;
}

void ZaAngularRecomputorEngine::setTail(int which, double from, double to) {
  if (which == 1) {
    m_tail1Start = from, m_tail1End = to, m_hasTailArc1 = true;
  } else {
    m_tail2Start = from, m_tail2End = to, m_hasTailArc2 = true;
  }
}

void ZaAngularRecomputorEngine::addTailDimLineArc(double dimasz, bool dimsoxd) {
  namespace a = za_angular_math;
  const double t = chordAngle(dimasz);
  const double s = m_startAngle, e = m_endAngle, a1 = m_arrow1Angle, a2 = m_arrow2Angle;
  const bool textAway = !m_textInside && !m_userDefTextPos;
  if (!m_arrowsInside) {
    if (dimsoxd) {
      // With the outer line suppressed, a tail is kept only to reach the text; two arrow lengths
      // match the offset in textAndArrowToOutside when dimasz equals m_arrowSize.
      if (textAway && (m_dimjust == 0 || m_dimjust == 2) && !m_arrow1Inside) setTail(1, s - 2 * t, s);
      if (textAway && m_dimjust == 1 && !m_arrow2Inside) setTail(2, e, e + 2 * t);
    } else {
      if (a::zero(m_arrowSize1) && a::zero(m_arrowSize2)) return;
      // The tail starts behind the arrowhead: a start at 60 degrees with arrow and tail of 5
      // degrees each gives 50 to 55.
      if (!m_arrow1Inside) setTail(1, s - a1 - t, s - a1);
      if (!m_arrow2Inside) setTail(2, e + a2, e + a2 + t);
    }
  } else if (textAway) {
    if (m_dimjust == 0 || m_dimjust == 2) setTail(1, s - t, s);
    if (m_dimjust == 1) setTail(2, e, e + t);
  }
  // Covers a single arrowhead flipped out while the pair stays inside; it replaces a text tail set
  // above for the same end.
  if (m_arrow1Flipped && !m_arrow1Inside && std::fabs(a1) > 1e-10) setTail(1, s - a1 - t, s - a1);
  if (m_arrow2Flipped && !m_arrow2Inside && std::fabs(a2) > 1e-10) setTail(2, e + a2, e + a2 + t);
}

void ZaAngularRecomputorEngine::intersectTextBoxWithExtDimArc(ZaArray<ZaGePoint3d>& points) {
  namespace a = za_angular_math;
  const ZaGePoint3d t = a::flat(m_textPosition);
  const double hw = textWidthG(true) / 2, hh = textHeightG(true) / 2;
  const ZaGePoint3d edges[8] = {
      ZaGePoint3d(t.x - hw, t.y + hh, 0), ZaGePoint3d(t.x - hw, t.y - hh, 0), ZaGePoint3d(t.x + hw, t.y + hh, 0),
      ZaGePoint3d(t.x - hw, t.y + hh, 0), ZaGePoint3d(t.x + hw, t.y - hh, 0), ZaGePoint3d(t.x + hw, t.y + hh, 0),
      ZaGePoint3d(t.x - hw, t.y - hh, 0), ZaGePoint3d(t.x + hw, t.y - hh, 0)};
  // The swapped angles select the rest of the circle, outside the measured sweep.
  boxEdgesOnArc(edges, m_endAngle, m_startAngle, points);
}

bool ZaAngularRecomputorEngine::makeExtensionArc(unsigned dimtmove) {
  namespace a = za_angular_math;
  if (!m_userDefTextPos || m_hasLeader) return false;
  const ZaGeVector3d u = a::unit(m_textPosition - m_arcCenter);
  const ZaGePoint3d p = m_arcCenter + u * m_arcRadius;
  double s = textWidthG(true) / 2;
  if (dimtmove != 0) {
    s = textHeightG(true) / 2;
    if (std::fabs(m_arcRadius - a::flat(m_textPosition).distanceTo(m_arcCenter)) > s) return false;
  }
  if (a::onSweep(a::angleOf(u), m_startAngle, m_endAngle)) return false;
  const double d1 = p.distanceTo(m_arrow1Point), d2 = p.distanceTo(m_arrow2Point);
  // Equal distances count as nearer to the end.
  const bool nearStart = d2 > d1;
  m_extArcStartAngle = nearStart ? m_startAngle : m_endAngle;
  const ZaGePoint3d base = nearStart ? m_arrow1Point : m_arrow2Point;
  const double sign = nearStart ? -1.0 : 1.0, reach = nearStart ? d1 : d2;
  // Goes from the arc end to the point level with the text, then back by half the text size: end
  // 90, reach 30 and half size 10 degrees give 110. A later false return leaves these two angles
  // changed.
  m_extArcEndAngle = m_extArcStartAngle + sign * chordAngle(reach) - sign * chordAngle(s);
  const auto ordered = [&] {
    // An extension at the start runs clockwise, so its angles come out descending and are
    // exchanged here.
    if (m_extArcStartAngle > m_extArcEndAngle) std::swap(m_extArcStartAngle, m_extArcEndAngle);
    return true;
  };
  if (dimtmove == 0 && m_dimtad != 0 && !m_hasTextRotation && reach > s) return ordered();
  ZaArray<ZaGePoint3d> points;
  intersectTextBoxWithExtDimArc(points);
  if (points.length() < 2) return false;
  // The crossings come in edge order, not by distance, so the one nearest to the arc end has to be
  // searched for.
  double m = std::fmin(base.distanceTo(points[0]), base.distanceTo(points[1]));
  if (points.length() > 2) m = std::fmin(m, base.distanceTo(points[2]));
  m_extArcEndAngle = m_extArcStartAngle + sign * chordAngle(m);
  return ordered();
}
