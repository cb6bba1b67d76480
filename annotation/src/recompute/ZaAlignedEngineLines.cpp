// The linear layout engine's lines: arrowhead directions, the pieces of
// the dimension line and their cut at the text box, tails, leaders and
// text lines.
#include <cmath>

#include "ZaAlignedEngineMath.h"
#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

namespace m = za_aligned_math;

// A flipped arrowhead takes the side opposite to the common one. The per-arrow inside flags set
// here are read by calcDimLinesPoints and addDimLineTails, so this has to run before them.
void ZaAlignedRecomputorEngine::calcDirectionArrows() {
  m_arrow1Inside = m_arrow1Flipped ? !m_arrowsInside : m_arrowsInside;
  m_arrow2Inside = m_arrow2Flipped ? !m_arrowsInside : m_arrowsInside;
  m_arrow1Dir = m_arrow1Inside ? m_dimLineDir : -m_dimLineDir;
  m_arrow2Dir = m_arrow2Inside ? -m_dimLineDir : m_dimLineDir;
  // A flipped arrowhead of no size is turned by a right angle instead of only changing sides.
  if (m_arrow1Flipped && m::zero(m_arrowSize1)) m_arrow1Dir = m::turned(m_arrow1Dir, M_PI / 2);
  if (m_arrow2Flipped && m::zero(m_arrowSize2)) m_arrow2Dir = m::turned(m_arrow2Dir, M_PI / 2);
}

// Sets the outer ends of the pieces, set back by the arrowhead where it lies inside. Arrow points
// 0 and 10 with inside arrowheads of 1 give 1 and 9. It needs m_dimLineParts from
// intersectDimLineWithText, which also sets the inner ends of a line in two pieces.
void ZaAlignedRecomputorEngine::calcDimLinesPoints() {
  // The own size of each arrowhead only decides whether to shorten; the length taken is the common
  // m_arrowSize.
  const double s1 = m_arrowSize1 > 0 ? m_arrowSize : 0.0, s2 = m_arrowSize2 > 0 ? m_arrowSize : 0.0;
  const ZaGePoint3d e1 = m_arrow1Inside ? m_arrow1Point + m_dimLineDir * s1 : m_arrow1Point;
  const ZaGePoint3d e2 = m_arrow2Inside ? m_arrow2Point - m_dimLineDir * s2 : m_arrow2Point;
  if (m_dimLineParts == 2) {
    m_dimLine1Start = e1;
    m_dimLine2End = e2;
  } else if (m_dimLineParts == 1) {
    // An unbroken line is stored whole in both pieces, until correctDimLinesPoints pulls their
    // inner ends apart.
    m_dimLine1Start = m_dimLine2Start = e1;
    m_dimLine1End = m_dimLine2End = e2;
  }
}

// Moves the inner ends of an unbroken line to the sides of the text box. With the text at the
// middle 5 and a box 4 wide, piece 1 ends at 3 and piece 2 starts at 7. It must follow
// calcDimLinesPoints, which would overwrite these ends.
void ZaAlignedRecomputorEngine::correctDimLinesPoints() {
  if (m_dimLineParts != 1) return;
  const ZaGeVector3d x = m_dimLineDir;
  const double tx = (m_textPosition - m_dimLineMiddle).dotProduct(x), hw = w(true) / 2;
  // Changes only the coordinate along the dimension line; the offset across it stays.
  const auto setX = [&](ZaGePoint3d& p, double lx) { p += x * (lx - (p - m_dimLineMiddle).dotProduct(x)); };
  setX(m_dimLine1End, tx - hw);
  setX(m_dimLine2Start, tx + hw);
}

namespace za_aligned_lines {
// Starts behind an arrowhead that points inward from outside: tip 0, direction -X and size 1 give
// a tail from -1 to -2.
void longTail(const ZaGePoint3d& tip, const ZaGeVector3d& out, double size, ZaGePoint3d& s, ZaGePoint3d& e) {
  s = tip + out * size;
  e = s + out * size;
}
// Starts at the tip itself, for an end with no arrowhead outside to pass.
void shortTail(const ZaGePoint3d& tip, const ZaGeVector3d& out, double size, ZaGePoint3d& s, ZaGePoint3d& e) {
  s = tip;
  e = tip + out * size;
}
}  // namespace za_aligned_lines

// Adds tails beyond the ends of the line and then the DIMDLE extension. It changes the outer ends
// set by calcDimLinesPoints, so it must run after that and after calcDirectionArrows.
void ZaAlignedRecomputorEngine::addDimLineTails(bool dimsoxd, double dimdle) {
  namespace t = za_aligned_lines;
  const ZaGeVector3d d = m_dimLineDir;
  // True for an end with no arrowhead body to extend past: one of no size, or one flipped away
  // from the common side.
  bool c1 = m::zero(m_arrowSize1) || m_arrow1Flipped, c2 = m::zero(m_arrowSize2) || m_arrow2Flipped;
  const auto tail1 = [&](bool isLong) {
    (isLong ? t::longTail : t::shortTail)(m_arrow1Point, -d, m_arrowSize, m_tail1Start, m_tail1End);
    m_hasTail1 = true;
  };
  const auto tail2 = [&](bool isLong) {
    (isLong ? t::longTail : t::shortTail)(m_arrow2Point, d, m_arrowSize, m_tail2Start, m_tail2End);
    m_hasTail2 = true;
  };
  const bool outsideDefault = !m_textInside && !m_userDefTextPos;
  if (!m_arrowsInside && (m_textInside || m_userDefTextPos)) {
    if (m_dimLineParts == 0 && !m_hasLeader && !dimsoxd) {
      tail1(!c1), tail2(!c2);
    } else if ((dimsoxd && m_textInside && !m_userDefTextPos) || (c1 && c2)) {
    } else if (!m_userDefTextPos || !m_hasLeader || m_leaderPoint3.isEqualTo(m_dimLineMiddle)) {
      if (!c1) tail1(true);
      if (!c2) tail2(true);
    } else if ((m_textPosition - m_arrow1Point).length() > (m_textPosition - m_arrow2Point).length()) {
      // The leader starts away from the middle, so only the end farther from the text gets a tail.
      if (!c1) tail1(true);
    } else if (!c2) {
      tail2(true);
    }
  } else if (!m_arrowsInside) {
    if (m_dimjust == 0 || m_dimjust == 2) {
      m_tail1Start = c1 ? m_arrow1Point : m_arrow1Point - d * m_arrowSize;
      // The tail of a flipped arrowhead starts at the tip and is two sizes long, so it reaches as
      // far as one that starts behind an arrowhead: both end two sizes out.
      m_tail1End = m_tail1Start - d * (m_arrowSize * (m_arrow1Flipped ? 2.0 : 1.0));
      m_hasTail1 = true;
      // Clearing the mark keeps the DIMDLE step below from also lengthening the line at the end
      // that has this tail.
      c1 = false;
    } else if (m_dimjust == 1) {
      m_tail2Start = c2 ? m_arrow2Point : m_arrow2Point + d * m_arrowSize;
      m_tail2End = m_tail2Start + d * m_arrowSize;
      m_hasTail2 = true;
      c1 = c2 = false;
    } else {
      if (!m::zero(m_arrowSize1)) tail1(true);
      if (!m::zero(m_arrowSize2)) tail2(true);
    }
  }
  // DIMDLE lengthens only ends marked as having no arrowhead body, and nothing at all when there
  // is no dimension line.
  if (!m::zero(dimdle) && std::isfinite(dimdle) && m_dimLineParts != 0) {
    if (outsideDefault && m_dimjust <= 2) {
      if ((m_dimjust == 0 || m_dimjust == 2) && c1) m_dimLine1Start -= d * dimdle;
    } else {
      if (c1) m_dimLine1Start -= d * dimdle;
      if (c2) m_dimLine2End += d * dimdle;
    }
  }
  // The flag is false here only when the arrowheads go inside and this one was flipped out, a case
  // the branches above don't handle.
  if (m_arrow1Flipped && !m_arrow1Inside && m_arrowSize1 > 0) tail1(true);
  if (m_arrow2Flipped && !m_arrow2Inside && m_arrowSize2 > 0) tail2(true);
}

// Builds the path from m_leaderPoint1 through m_leaderPoint2 to the middle of the dimension line.
// For centred text p is the middle, otherwise the edge of the text. It doesn't set m_hasLeader.
void ZaAlignedRecomputorEngine::makeLeader(const ZaGePoint3d& p, const ZaGeVector3d& d, bool centred) {
  ZaGePoint3d& a = m_leaderPoint1;
  ZaGePoint3d& b = m_leaderPoint2;
  if (centred) {
    a = b = p;
    if (!m_textOffDimLine) {
      a += d * (w(false) / 2 + m_gap);
      b -= d * (w(false) / 2 + m_gap);
    } else {
      a += d * (w(false) + m_gap);
    }
  } else if (m_dimtad == 0 || m_hasTextRotation) {
    // A short hook before the text: with p at 0 and a gap of 1 it runs from -1 to -3.
    a = p - d * m_gap;
    b = a - d * (2 * m_gap);
  } else {
    // The line runs along the whole text: with p at 0, width 4 and gap 1 it goes from 5 to -1.
    a = p + d * (w(false) + m_gap);
    b = p - d * m_gap;
  }
  m_leaderPoint3 = m_dimLineMiddle;
}

// The sign of `length` gives the side the line runs to from n.
void ZaAlignedRecomputorEngine::makeLeaderAsTextLine(const ZaGePoint3d& n, double length) {
  m_hasTextLine = true;
  m_textLineStart = n;
  m_textLineEnd = n + m_dimLineDir * length;
  // The text direction must be settled first, because the lift below is taken square to it.
  correctTextDirection();
  ZaGeVector3d up = m::perp(m_textDirection);
  if (m_dimtad == 0) return;
  if (m_dimtad == 1) {
    const double a = up.angleTo(ZaGeVector3d::kYAxis);
    // For DIMTAD 1 the lift is reversed when it points away from Y, so the text goes to the upper
    // side.
    if (a > M_PI / 2 && a < 4.71238898038469) up = -up;
  }
  m_textPosition += up * (h(true) / 2 + (m_boxedText ? m_gap : 0.0));
  // The line is lengthened by the box width on its own side, to run along the raised text: length
  // -2 and width 5 end at -7.
  m_textLineEnd += (length < 0 ? -m_dimLineDir : m_dimLineDir) * w(true);
}

// The leader goes from s to the elbow e and on along m_leaderDir to the text, which is pushed out
// if it stands too near the elbow.
void ZaAlignedRecomputorEngine::makeLeaderOnDimLine(const ZaGePoint3d& s, const ZaGePoint3d& e) {
  m_leaderPoint3 = s;
  m_leaderPoint2 = e;
  m_hasLeader = true;
  const double hh = h(true) / 2, hw = w(true) / 2, dist = (e - m_textPosition).length();
  const double lift = hh + (m_boxedText ? m_gap : 0.0);
  const bool above = !m_hasTextRotation && m_dimtad != 0;
  m_leaderPoint1 = e;
  // With a half width of 2, an arrowhead of 1 and the text 2 from e, the text moves to 3. The
  // leader then ends at 1, the near edge of the text, or at 5, its far edge, when the text sits
  // above the line.
  if (hw + m_arrowSize > dist) {
    m_textPosition = e + m_leaderDir * (hw + m_arrowSize);
    if (above) {
      m_leaderPoint1 += m_leaderDir * (m_arrowSize + 2 * hw);
      m_textPosition += m_ucsYAxis * lift;
    } else {
      m_leaderPoint1 += m_leaderDir * m_arrowSize;
    }
  } else if (above) {
    m_leaderPoint1 += m_leaderDir * (hw + dist);
    m_textPosition += m_ucsYAxis * lift;
  } else {
    m_leaderPoint1 += m_leaderDir * (dist - hw);
  }
}

// Length of the dimension-line direction covered by the text box, kept until
// m_textLengthOnDimLineValid is cleared. Fewer than two crossings count as 0.
double ZaAlignedRecomputorEngine::lengthTextOnDimLine() {
  if (m_textLengthOnDimLineValid) return m_textLengthOnDimLine;
  addGapToTextExtents(true);
  ZaGePoint3d p1, p2;
  m_textLengthOnDimLine = getIntersectionPoints(p1, p2, false) == 2 ? (p1 - p2).length() : 0.0;
  m_textLengthOnDimLineValid = true;
  return m_textLengthOnDimLine;
}

double ZaAlignedRecomputorEngine::lengthTextOnXDir() {
  const ZaGeVector3d saved = m_dimLineDir;
  m_dimLineDir = ZaGeVector3d::kXAxis;
  const double len = lengthTextOnDimLine();
  m_dimLineDir = saved;
  return len;
}

// Crosses a segment with the four sides of the text box turned about its middle. The points come
// in the order of the sides, not along the line, so callers must sort them. On 0 neither point is
// set.
int ZaAlignedRecomputorEngine::getIntersectionPoints(ZaGePoint3d& p1, ZaGePoint3d& p2, bool useLineEnds) {
  const double hw = w(true) / 2, hh = h(true) / 2, tol = ZaGeContext::gTol.equalPoint();
  const ZaGePoint3d t = m::flat(m_textPosition);
  double rot = m_textRotation;
  // A turned UCS X axis replaces the text's own rotation.
  if (!m_ucsXAxis.isEqualTo(ZaGeVector3d::kXAxis)) rot = m_ucsXAxis.angleTo(ZaGeVector3d::kXAxis);
  const double c = std::cos(rot), s = std::sin(rot);
  const auto turn = [&](double x, double y) {
    const double dx = x - t.x, dy = y - t.y;
    return ZaGePoint3d(t.x + dx * c - dy * s, t.y + dx * s + dy * c, 0.0);
  };
  const ZaGePoint3d a = useLineEnds ? m::flat(m_arrow1Point) : t - m_dimLineDir * (2 * hw);
  const ZaGePoint3d b = useLineEnds ? m::flat(m_arrow2Point) : t + m_dimLineDir * (2 * hw);
  const double x0 = t.x - hw, x1 = t.x + hw, y0 = t.y - hh, y1 = t.y + hh;
  const ZaGePoint3d corners[5] = {turn(x0, y0), turn(x0, y1), turn(x1, y1), turn(x1, y0), turn(x0, y0)};
  ZaGePoint3d hits[4];
  int n = 0;
  for (int i = 0; i < 4; ++i)
    if (m::segmentsMeet(a, b, corners[i], corners[i + 1], hits[n], tol)) ++n;
  if (n == 2 || n == 1) {
    p1 = hits[0];
    if (n == 2) p2 = hits[1];
    return n;
  }
  if (n != 4) return 0;
  p1 = hits[0];
  // Four hits mean the segment passes through two opposite corners, each counted on two sides. If
  // the first two hits coincide, the other corner is the third hit, otherwise the second.
  p2 = hits[0].isEqualTo(hits[1]) ? hits[2] : hits[1];
  return 2;
}

void ZaAlignedRecomputorEngine::intersectDimLineWithText() {
  if (!m_textOnDimLine) {
    m_dimLineParts = 1;
    return;
  }
  const ZaGePoint3d t0 = m_textPosition;
  // For this kind of user-placed text the cut is worked out at the user's point; the real position
  // is restored right after the crossing test.
  if (m_userDefTextPos && m_dimtmove != 2 && !m::zero(m_dimtvp) && m_hasTextRotation && m_dimtad == 0 && m_textInside)
    m_textPosition = m_userTextPosition;
  addGapToTextExtents(true);
  ZaGePoint3d p1, p2;
  const int n = getIntersectionPoints(p1, p2, true);
  m_textPosition = t0;
  // A cut needs both an entry and an exit; a line that misses or only touches the box stays whole.
  if (n != 2) {
    m_dimLineParts = 1;
    return;
  }
  // The crossing nearer to arrow 1 ends piece 1: with arrow 1 at 0 and hits at 6 and 4, piece 1
  // ends at 4 and piece 2 starts at 6.
  const bool firstNearer = (m_arrow1Point - p2).length() > (m_arrow1Point - p1).length();
  m_dimLine1End = firstNearer ? p1 : p2;
  m_dimLine2Start = firstNearer ? p2 : p1;
  m_dimLineParts = 2;
}
