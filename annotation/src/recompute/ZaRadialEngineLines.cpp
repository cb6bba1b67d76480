// The radial layout engine's line pieces: the dimension line broken around
// the text, tails beyond outside arrowheads, the leader to moved text, the
// far arrowhead's line, the piece beside a flipped arrowhead and the
// extension arc.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ZaRadialEngineMath.h"
#include "annotation/recompute/ZaRadialRecomputorEngine.h"

namespace za_radial_lines {
using namespace za_radial_math;
constexpr double kTwoPi = 6.283185307179586;

/// The angle at the centre of a circle of radius `r` under a chord `d`.
double chordAngle(double d, double r) {
  // A zero, negative or NaN radius gives an angle of 0 instead of a division that spoils the
  // result.
  if (!(r > 0)) return 0.0;
  // Chords longer than the diameter are clamped to half a turn. A chord equal to the radius gives
  // 2 * asin(0.5), about 1.047.
  return 2 * std::asin(std::clamp(d / (2 * r), -1.0, 1.0));
}
/// `a` moved into [start, start + 2 pi).
double from(double a, double start) {
  // fmod keeps the sign of its first argument, so a negative remainder needs one more turn. Angle
  // 0.5 with start 1 gives -0.5, then 5.783, and returns 6.783.
  double t = std::fmod(a - start, kTwoPi);
  if (t < 0) t += kTwoPi;
  return start + t;
}
/// The end of the counter-clockwise arc from `start` to `end`.
double arcEnd(double start, double end) { return end < start ? end + kTwoPi * std::ceil((start - end) / kTwoPi) : end; }
bool onArc(const ZaGePoint3d& p, const ZaGePoint3d& c, double r, double start, double end) {
  if (!near0(p.distanceTo(c) - r)) return false;
  // Both angles are measured onward from the start, so an arc across zero works. For start 5 and
  // end 1, a point at 0.5 becomes 6.783 and lies below the end at 7.283.
  return from(std::atan2(p.y - c.y, p.x - c.x), start) <= arcEnd(start, end) + 1e-10;
}
}  // namespace za_radial_lines

// One unbroken piece from the back of the chord-point arrowhead to m_defPoint1. That point is
// itself moved when a far arrowhead needs room, so it no longer marks the tip afterwards.
void ZaRadialRecomputorEngine::wholeDimLine() {
  m_dimLinePoint1 = m_defPoint2 + m_arrow1Dir * m_arrowSize2;
  if (m_farArrow) m_defPoint1 -= m_arrow1Dir * m_arrowSize1;
  ++m_dimLineParts;
}

// Breaks the line around the text. The piece at m_defPoint1 pairs with m_dimLinePoint1, the one at
// m_defPoint2 with m_dimLinePoint2, and m_dimLineParts counts those in use.
void ZaRadialRecomputorEngine::makeDimLine() {
  if (!m_textOnDimLine) {
    if (m_wholeDimLine) wholeDimLine();
    return;
  }
  ZaGePoint3d p1, p2;
  // A single touching point breaks nothing: the line stays whole.
  if (getIntersectionPoints(p1, p2, true, true) != 2) {
    wholeDimLine();
    return;
  }
  // After the swap p2 is the crossing nearer m_defPoint1 and p1 the one nearer m_defPoint2,
  // whatever order the intersection returned.
  if (p1.distanceTo(m_defPoint1) < p2.distanceTo(m_defPoint1)) std::swap(p1, p2);
  // A radial line keeps its inner piece at any length; otherwise the piece must be longer than an
  // arrowhead.
  if (m_isRadial || p2.distanceTo(m_defPoint1) > m_arrowSize) {
    m_dimLinePoint1 = p2;
    if (m_farArrow) m_defPoint1 += m_radialDir * m_arrowSize1;
    ++m_dimLineParts;
  }
  if (m_arrowsInside && p1.distanceTo(m_defPoint2) <= m_arrowSize) return;
  m_dimLinePoint2 = p1;
  if (m_arrowsInside) m_defPoint2 -= m_radialDir * m_arrowSize2;
  // If this is the only piece, it moves into the first slot, so a count of 1 refers to
  // m_dimLinePoint1 and m_defPoint1.
  if (++m_dimLineParts == 1) {
    m_dimLinePoint1 = m_dimLinePoint2;
    m_defPoint1 = m_defPoint2;
  }
}

void ZaRadialRecomputorEngine::tail1From(const ZaGePoint3d& start, double length) {
  m_tail1Start = start;
  m_tail1End = start + m_radialDir * length;
  m_hasTail1 = true;
}

void ZaRadialRecomputorEngine::makeLines(bool dimtofl) {
  namespace e = za_radial_lines;
  if (!m_textInside) {
    homeLinesOutside();
  } else {
    // Shifted text beside inside arrowheads does not interrupt the line, and neither does a text
    // box of zero width. Otherwise the line is broken, and with outside arrowheads it is drawn
    // only when DIMTOFL asks for it.
    bool wholeInside = m_arrowsInside && m_textShifted;
    if (!wholeInside) {
      if (e::zero(boxWidth(true))) {
        wholeInside = true;
      } else {
        m_textOnDimLine = true;
        if (m_arrowsInside || dimtofl) makeDimLine();
        if (m_arrowsInside) return;
      }
    }
    if (wholeInside) {
      ++m_dimLineParts;
      m_dimLinePoint1 = m_defPoint1;
      // With inside arrowheads the line stops at the arrowhead's back and no tail is needed. With
      // outside ones it reaches the chord point, and the tail follows below.
      if (m_arrowsInside) {
        m_defPoint1 = m_defPoint2 - m_radialDir * m_arrowSize2;
        return;
      }
      m_defPoint1 = m_arrow1Point;
    }
    tail1From(m_arrow1Point + m_radialDir * m_arrowSize1, m_arrowSize);
  }
  // Without text width there is nothing for a landing to support, so it is dropped, with a plain
  // tail put in if there is none yet.
  if (e::zero(boxWidth(false))) {
    if (m_hasTextLine && !m_hasTail1) tail1From(m_arrow1Point + m_radialDir * m_arrowSize1, m_arrowSize);
    m_hasTextLine = false;
  }
  if (m_farArrow && !m_arrowsInside && !e::zero(m_arrowSize1)) {
    m_tail2Start = m_arrow2Point - m_radialDir * m_arrowSize2;
    m_tail2End = m_tail2Start - m_radialDir * m_arrowSize;
    m_hasTail2 = true;
  }
}

// Home text outside the circle: a tail beyond the chord-point arrowhead,
// and for horizontal or lifted text the landing under it.
void ZaRadialRecomputorEngine::homeLinesOutside() {
  namespace e = za_radial_lines;
  double length = m_arrowSize;
  const ZaGeVector3d v = inUcs(m_radialDir);
  // On a leader heading down in the UCS, lifted text rises back toward the circle, so the tail
  // grows by the box height: 2.5 plus 4 gives 6.5.
  if (m_dimtad != 0 && v.y < -1e-10) length += boxHeight(false);
  // A vertical leader has no side of its own, so straight down counts as left and straight up as
  // right.
  const bool left = (v.x < 0 && !e::zero(v.x)) || (e::zero(v.x) && v.y < 0);
  if (!m_hasTextRotation && m_textShifted) {
    shiftedOutsideLeader(length, left);
    return;
  }
  tail1From(m_arrow1Point + m_radialDir * m_arrowSize1, length);
  if (!m_textHorizontal && !m_hasTextRotation) return;
  m_textLineStart = m_tail1End;
  m_textLineEnd = m_textLineStart + (left ? -m_ucsXAxis : m_ucsXAxis) * m_arrowSize;
  m_hasTextLine = true;
}

void ZaRadialRecomputorEngine::shiftedOutsideLeader(double length, bool left) {
  namespace e = za_radial_lines;
  if (!m_textHorizontal) {
    // Both cases end at the same point. For box width 10 and arrow size 2.5, the plain line is 15
    // long from the chord point; the other starts 2.5 out and is 12.5 long.
    const bool plain = e::zero(m_arrowSize2) || m_arrow1Flipped;
    m_textLineStart = plain ? m_arrow1Point : m_arrow1Point + m_radialDir * m_arrowSize;
    m_textLineEnd = m_textLineStart + m_radialDir * (boxWidth(true) + (plain ? 2 : 1) * m_arrowSize);
    m_hasTextLine = true;
    // With DIMTAD 0 and a non-zero DIMTVP below 0.7, no line runs along the text, so only the tail
    // is kept.
    if (m_dimtad == 0 && !e::zero(m_dimtvp) && 0.7 - m_dimtvp > 1e-10) {
      tail1From(m_arrow1Point + m_radialDir * m_arrowSize1, length);
      m_hasTextLine = false;
    }
    return;
  }
  ZaGePoint3d start = m_arrow1Point + m_radialDir * m_arrowSize1;
  // Inside arrowheads leave the outer side free: the dimension line is drawn within the circle and
  // the leader starts at the chord point itself.
  if (m_arrowsInside) {
    ++m_dimLineParts;
    m_dimLinePoint1 = m_defPoint1;
    m_defPoint1 = m_defPoint2 - m_radialDir * m_arrowSize1;
    start = m_arrow1Point;
  }
  const ZaGeVector3d v = inUcs(m_radialDir);
  // A sloping leader bends into a landing under the text: width 10 and gap 1 give 11, or 12 with a
  // frame. A level one needs no bend and becomes a single line, 14.5 long with an arrow size of
  // 2.5.
  if (!e::zero(v.y)) {
    tail1From(start, length);
    m_textLineStart = m_tail1End;
    const double w = boxWidth(false) + m_gap + (m_textFrame ? m_gap : 0.0);
    m_textLineEnd = m_textLineStart + (left ? -m_ucsXAxis : m_ucsXAxis) * w;
  } else {
    m_textLineStart = start;
    const double w = boxWidth(false) + 2 * m_gap + m_arrowSize;
    m_textLineEnd = m_textLineStart + (v.x < 0 ? -m_ucsXAxis : m_ucsXAxis) * w;
  }
  m_hasTextLine = true;
}

// Sets the tails again from the final arrow direction. An arrowhead of zero size loses its tail.
void ZaRadialRecomputorEngine::makeArrowTails() {
  namespace e = za_radial_lines;
  if (m_hasTail1) {
    if (e::zero(m_arrowSize2)) {
      m_hasTail1 = false;
    } else {
      m_tail1Start = m_defPoint2 + m_arrow1Dir * m_arrowSize2;
      m_tail1End = m_tail1Start + m_arrow1Dir * m_arrowSize2;
    }
  }
  if (m_hasTail2) {
    if (e::zero(m_arrowSize1)) {
      m_hasTail2 = false;
    } else {
      m_tail2Start = m_arrow2Point - m_radialDir * m_arrowSize1;
      m_tail2End = m_tail2Start - m_radialDir * m_arrowSize1;
    }
  }
}

void ZaRadialRecomputorEngine::makeLines2() {
  // makeDimLine only adds to the count, so pieces from an earlier pass have to be cleared first.
  m_dimLineParts = 0;
  makeDimLine();
  makeArrowTails();
}

void ZaRadialRecomputorEngine::dimMove2() {
  m_textMovedAlong = true;
  // The arrow tips are saved now because makeDimLine later shifts m_defPoint1 and m_defPoint2 to
  // the backs of the arrowheads.
  m_arrow1Point = m_defPoint2;
  m_arrow2Point = m_defPoint1;
  calcTextDirection();
  if (!hasText()) {
    m_arrowsInside = m_textInside && !(m_radius < m_arrowSize);
    if (!m_isRadial) m_farArrow = true;
    m_wholeDimLine = m_arrowsInside;
    if (!m_arrowsInside) {
      m_hasTail1 = true;
      if (m_farArrow) m_hasTail2 = true;
    }
    m_textOnDimLine = false;
  } else {
    m_textPosition = m_userTextPosition;
    adjustTextByVert();
    bool c = isTextMovedUp();
    // Runs only when the text was not moved up. Either result being true keeps the line from being
    // broken by the text.
    if (!c) c = adjustArrowPlace2();
    m_textOnDimLine = true;
    if (!m_arrowsInside || m_radius < m_arrowSize) {
      m_arrowsInside = false;
      m_hasTail1 = true;
      m_textOnDimLine = false;
    } else if (!(m_textInside && !c)) {
      m_wholeDimLine = c;
      m_textOnDimLine = false;
    }
    if (!m_isRadial) {
      m_hasTail2 = m_hasTail1;
      m_farArrow = true;
    }
  }
  // The directions must be known before makeLines2, which offsets the line ends and tails along
  // them.
  calcDirectionArrows();
  makeLines2();
}

void ZaRadialRecomputorEngine::adjustUserDefText0(double) {
  m_dimLineParts = 0;
  m_arrow1Point = m_defPoint2;
  m_arrow2Point = m_defPoint1;
  // With no text, a single line runs from the back of the arrowhead to the user's point.
  if (!hasText()) {
    m_hasTextLine = true;
    m_textLineStart = m_defPoint2 + m_radialDir * m_arrowSize2;
    m_textLineEnd = m_userTextPosition;
    return;
  }
  if (m_farArrow && !m_arrowsInside) {
    m_tail2Start = m_arrow2Point + m_arrow2Dir * m_arrowSize1;
    m_tail2End = m_tail2Start + m_arrow2Dir * m_arrowSize1;
    m_hasTail2 = true;
  }
  if (m_hasTextLine) {
    m_hasTail1 = true;
    m_tail1Start = m_textLineStart;
    // When text and arrowheads lie on different sides of the circle, the tail may run right to the
    // chord point, and the dimension line is added from m_defPoint1 to the arrowhead's back.
    if (m_textInside != m_arrowsInside && !m_textNearFar && !m_textBesideLine) {
      m_tail1End = m_defPoint2;
      m_dimLineParts = 1;
      m_dimLinePoint1 = m_defPoint1;
      m_defPoint1 = m_defPoint2 + m_arrow1Dir * m_arrowSize2;
    } else {
      m_tail1End = m_defPoint2 + m_arrow1Dir * m_arrowSize2;
    }
    return;
  }
  userTail(m_textInside || m_textNearFar ? -m_radialDir : m_radialDir);
}

// The line from the chord-point arrowhead to user text on the dimension
// line, and the rest of the line when the text is nearer the chord point.
void ZaRadialRecomputorEngine::userTail(const ZaGeVector3d& v) {
  namespace e = za_radial_lines;
  const ZaGePoint3d& tp = m_userTextPosition;
  bool split = false;
  if (m_textInside == m_arrowsInside) {
    m_tail1Start = m_arrow1Flipped ? m_defPoint2 : m_defPoint2 + v * m_arrowSize2;
  } else {
    m_tail1Start = m_defPoint2;
    // The rest of the line is added only when the text is strictly nearer the chord point than the
    // other end.
    split = tp.distanceTo(m_defPoint2) < tp.distanceTo(m_defPoint1);
  }
  m_hasTail1 = true;
  const double half = lengthTextOnDimLine() / 2;
  const bool level = isHorDimLine(M_PI / 12);
  // The tail's end depends on how the text sits on it. With the text point 20 away and a half
  // length of 5, the tail stops at 15 before the text, at 20 in its middle, or at 25 after running
  // along all of it.
  if (!m_textShifted) {
    m_tail1End = m_textAnchor;
    if (!m_textHorizontal) m_tail1End -= v * half;
  } else if (!level && m_dimtad == 0 && !e::zero(m_dimtvp) && 0.7 - m_dimtvp > 1e-10) {
    m_tail1End = tp - v * half;
  } else if (level && (m_dimtad == 0 || (m_dimtad == 1 && m_textInside && m_textHorizontal))) {
    m_tail1End = tp;
  } else {
    m_tail1End = tp + v * half;
  }
  if (!split) return;
  ++m_dimLineParts;
  m_dimLinePoint1 = m_defPoint1;
  m_defPoint1 = m_defPoint2 + m_arrow1Dir * m_arrowSize2;
}

// Solves for where the line from the chord point through the centre meets the circle. Radius 5 and
// chord point (5,0) about the origin give t = 0 and t = 10; an arc over the left half holds only
// (-5,0), so the result is true.
bool ZaRadialRecomputorEngine::arcMeetsRayOnce(double start, double end, ZaGePoint3d& at) const {
  namespace e = za_radial_lines;
  const ZaGeVector3d d = e::unit(m_center - m_arrow1Point);
  const ZaGeVector3d f = m_arrow1Point - m_center;
  const double b = f.dotProduct(d), c = f.dotProduct(f) - m_radius * m_radius, disc = b * b - c;
  if (!(disc >= 0)) return false;
  int n = 0;
  for (const double t : {-b - std::sqrt(disc), -b + std::sqrt(disc)}) {
    const ZaGePoint3d p = m_arrow1Point + d * t;
    // The small negative limit keeps a hit at the chord point itself despite rounding, and equal
    // points count once.
    if (t >= -1e-10 && e::onArc(p, m_center, m_radius, start, end) && (n == 0 || !p.isEqualTo(at))) {
      at = p;
      ++n;
    }
  }
  return n == 1 && !at.isEqualTo(m_arrow1Point);
}

void ZaRadialRecomputorEngine::adjustArrowAndLines(bool dimtofl, bool arcFlag, double start, double end) {
  namespace e = za_radial_lines;
  if (!m_isRadial) {
    if (!m_arrowsInside) {
      m_farArrow = dimtofl;
      if (!dimtofl) m_hasTail2 = false;
    } else if ((m_textInside && m_dimatfit == 3) || m_textNearFar) {
      m_farArrow = false;
    }
    return;
  }
  m_farArrow = false;
  ZaGePoint3d at;
  if (!arcFlag || !m_hasTail1 || !arcMeetsRayOnce(start, end, at)) return;
  // Moves the arrowhead across the circle by a full diameter, to the opposite point that the arc
  // does cover.
  const ZaGeVector3d move = e::unit(m_center - m_arrow1Point) * (2 * m_radius);
  // With a landing, the tail starts at the landing and its end lies at the chord point, so the end
  // is what has to move.
  if (!m_hasTextLine) m_tail1Start += move;
  else m_tail1End += move;
  m_arrow1Point += move;
  // Inside arrow directions must be turned round at the opposite point. Outside ones already point
  // toward the centre from there, so they stay, and the arrowheads count as inside either way.
  if (m_arrowsInside) {
    if (!m_arrow1Flipped) m_arrow1Dir = -m_arrow1Dir;
    if (!m_arrow2Flipped) m_arrow2Dir = -m_arrow2Dir;
  }
  m_arrowsInside = true;
}

void ZaRadialRecomputorEngine::adjustFlipArrows() {
  namespace e = za_radial_lines;
  // The extra piece is wanted only when text and arrowheads are on the same side of the circle and
  // the arrowhead has a size.
  const bool sameSide = m_arrowsInside == m_textInside && !e::zero(m_arrowSize1);
  if (m_arrow1Flipped && sameSide) {
    m_flipTailStart = m_arrow1Point + m_arrow1Dir * m_arrowSize1;
    m_flipTailEnd = m_flipTailStart + m_arrow1Dir * m_arrowSize;
    m_hasFlipTail = true;
  }
  if (m_farArrow && m_arrow2Flipped && sameSide) {
    m_hasFlipTail = true;
    m_flipTailStart = m_arrow2Point;
    m_flipTailEnd = m_arrow2Point - m_arrow2Dir * (2 * m_arrowSize);
  }
}

bool ZaRadialRecomputorEngine::calcExtensionArc(double start, double end, double dimexe, double dimexo) {
  namespace e = za_radial_lines;
  // An empty arc, or a chord point already on it, needs no extension.
  if (e::zero(end - start)) return false;
  if (e::onArc(m_arrow1Point, m_center, m_radius, start, end)) return false;
  const double last = e::arcEnd(start, end);
  const auto at = [&](double a) { return m_center + ZaGeVector3d(std::cos(a), std::sin(a), 0) * m_radius; };
  const double ds = m_arrow1Point.distanceTo(at(start)), de = m_arrow1Point.distanceTo(at(last));
  // Extends from the arc end nearer the chord point, the last one on a tie; s is the turning
  // direction. Radius 10, an arc from 0 to 1 and a chord point at 1.5 give s = 1 and d about 4.95.
  const double s = de <= ds ? 1.0 : -1.0, d = de <= ds ? de : ds;
  m_extArcStartAngle = de <= ds ? last : start;
  // Goes on past the chord point by DIMEXE, taken as a chord length: in that example 1.8 adds
  // about 0.18, so the end is 1.68.
  m_extArcEndAngle = m_extArcStartAngle + s * e::chordAngle(d, m_radius) + s * e::chordAngle(dimexe, m_radius);
  // The DIMEXO gap is applied only if it is shorter than the distance to cover; 0.6 moves the
  // start from 1 to about 1.06.
  if (dimexo < d) m_extArcStartAngle += s * e::chordAngle(dimexo, m_radius);
  // A clockwise extension leaves the angles in falling order, so they are swapped to keep the arc
  // counter-clockwise.
  if (m_extArcStartAngle > m_extArcEndAngle) std::swap(m_extArcStartAngle, m_extArcEndAngle);
  return true;
}
