// The linear layout engine's text placed by the user: DIMTMOVE 0 moves the
// dimension line with the text, 1 joins the text to the line by a leader,
// 2 moves the text alone.
#include <cmath>

#include "ZaAlignedEngineMath.h"
#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

namespace m = za_aligned_math;

// Lays out text the user has placed, working in coordinates along and across the dimension line,
// measured from its middle. The entry point stores DIMTMOVE and hands over to one method per
// value; other values change nothing else. For value 0 the text is first classified as inside or
// outside, then the dimension line is moved to it, the text is shifted off the line if needed, and
// outside text is joined by a leader or a text line. Each step relies on flags set by the one
// before.
void ZaAlignedRecomputorEngine::localOf(const ZaGePoint3d& p, double& x, double& y) const {
  const ZaGeVector3d X = m::unit(m_dimLineDir), Y = m::perp(X), v = p - m_dimLineMiddle;
  x = v.x * X.x + v.y * X.y;
  y = v.x * Y.x + v.y * Y.y;
}

void ZaAlignedRecomputorEngine::adjustUserDefText(unsigned dimtmove, double arrowSize, double dimexe) {
  m_dimtmove = dimtmove;
  if (dimtmove == 0) adjustUserDefText0(arrowSize);
  else if (dimtmove == 1) adjustUserDefText1(arrowSize, dimexe);
  else if (dimtmove == 2) adjustUserDefText2(dimexe);
}

void ZaAlignedRecomputorEngine::testTextLocation0() {
  double tx = 0, ty = 0, a = 0, b = 0, unused = 0;
  localOf(m_textPosition, tx, ty);
  localOf(m_arrow1Point, a, unused);
  localOf(m_arrow2Point, b, unused);
  m_textInside = a < tx && tx < b;
  if (!m_hasTextRotation && (m_textInside ? m_dimtih : m_dimtoh)) m_textHorizontal = true;
  m_dimLineHorizontal = m::alongEither(m_dimLineDir, m_ucsXAxis);
  const bool onLine = m_textInside && (m_hasTextRotation || m_dimtad == 0 ||
                                       (m_dimtad == 1 && m_textHorizontal && !m_dimLineHorizontal));
  if (onLine) {
    const double hw = m_hasTextRotation || m_textHorizontal ? lengthTextOnDimLine() / 2 : w(true) / 2;
    // Text too close to an arrow sends the arrows outside, unless it overhangs both ends and the
    // arrows alone still fit. With ends at -20 and 20, arrows of 2.5 and hw 5, text at 12 splits
    // the line in two, while text at 14 passes the limit of 12.5.
    if (a + m_arrowSize1 + hw > tx || tx > b - m_arrowSize2 - hw) {
      m_arrowsInside = a > tx - hw && tx + hw > b && b - a > m_arrowSize1 + m_arrowSize2 + 2 * m_gap;
    } else if (a + hw > tx || tx > b - hw) {
      m_textOnDimLine = false, m_dimLineParts = 1;
    } else {
      m_textOnDimLine = true, m_dimLineParts = 2;
    }
    return;
  }
  if (m_dimatfit > 1) {
    // The flag is only raised here, so for a shorter span its earlier value decides. Arrows of 2.5
    // with gap 1 need a span of 7.
    if (m_arrowSize1 + m_arrowSize2 + 2 * m_gap - (m_dimLinePoint2 - m_dimLinePoint1).length() <= 1e-10)
      m_arrowsFit = true;
    m_arrowsInside = m_arrowsFit;
  } else {
    m_arrowsInside = m_textInside;
  }
  m_textOnDimLine = false;
  m_dimLineParts = 1;
}

// The line keeps its direction, and its new ends are the crossings with the extension lines
// through the definition points. When a crossing fails, meet leaves that end's x and y as they
// were.
void ZaAlignedRecomputorEngine::moveDimLineThrough(const ZaGePoint3d& p) {
  m::meet(m_defPoint1, m_extLineDir, p, m_dimLineDir, m_dimLinePoint1);
  m::meet(m_defPoint2, m_extLineDir, p, m_dimLineDir, m_dimLinePoint2);
  m_dimLinePoint1.z = m_dimLinePoint2.z = 0.0;
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
}

void ZaAlignedRecomputorEngine::correctExtLinePoints(const ZaGePoint3d& p) {
  if (m_textInside || (!m_textHorizontal && !m_hasTextRotation)) {
    moveDimLineThrough(p);
    m_userTextPosition = p;
    if (m_textInside) return;
  }
  const ZaGePoint3d q = p;
  const double hw = m_hasTextRotation ? lengthTextOnXDir() / 2 : w(true) / 2;
  const double e = m_dimtad == 0 && !m_dimLineHorizontal ? m_arrowSize : 0.0;
  const double s = m_arrowsInside ? m_arrowSize : 2 * m_arrowSize;
  const bool nearFirst = (q - m_arrow2Point).length() > (q - m_arrow1Point).length();
  if (m_textHorizontal || m_hasTextRotation) {
    ZaGePoint3d ip = q;
    m::meet(m_defPoint1, m_extLineDir, q, m_dimLineDir, ip);
    const double dx = q.x - ip.x, dy = q.y - ip.y;
    // Points from the text back towards the first extension line, so the anchor becomes the text
    // edge facing it. If no crossing is found, ip stays at q and -X is taken.
    const ZaGeVector3d hd = dx > 1e-7 || (std::fabs(dx) <= 1e-7 && dy >= -1e-7) ? -m_ucsXAxis : m_ucsXAxis;
    ZaGePoint3d anchor;
    if (m_textHorizontal) anchor = q + hd * (e + hw);
    else if (m_dimtoh) anchor = q + hd * (e + hw + m_arrowSize);
    else return;
    moveDimLineThrough(anchor);
    const ZaGePoint3d n = nearFirst ? m_arrow1Point : m_arrow2Point;
    const double sign = nearFirst ? -1.0 : 1.0;
    // The anchor must stay at least s from the nearer arrow. With outside arrows of 2.5, an anchor
    // 3 away is replaced by one 5 away along the line, and the text is set beside it.
    if ((n - anchor).length() < s && !anchor.isEqualTo(n)) {
      m_userTextPosition = n + m::unit(m_dimLineDir * sign) * s;
      m_userTextPosition += m_ucsXAxis * ((q.x - n.x > 0 ? 1.0 : -1.0) * (e + hw));
      m_textPosition = m_userTextPosition;
    }
    return;
  }
  const ZaGePoint3d n = nearFirst ? m_arrow1Point : m_arrow2Point;
  const double sign = nearFirst ? -1.0 : 1.0;
  // Aligned text keeps its centre hw + s from the arrow: with 5 and 5, text 8 away is pushed out
  // to 10 in the same direction. Text exactly on the arrow has no direction of its own and takes
  // that of the line.
  if ((n - q).length() < hw + s) {
    ZaGeVector3d v = q - n;
    if (m::zero(v.length())) v = m_dimLineDir * sign;
    m_userTextPosition = n + m::unit(v) * (hw + s);
    m_textPosition = m_userTextPosition;
  }
}

void ZaAlignedRecomputorEngine::userOutsideLeader(const ZaGePoint3d& p, double arrowSize) {
  const double hw = m_hasTextRotation ? lengthTextOnXDir() / 2 : w(true) / 2;
  const ZaGePoint3d n = (p - m_arrow2Point).length() > (p - m_arrow1Point).length() ? m_arrow1Point : m_arrow2Point;
  const bool crossing = !m::alongEither(m_textDirection, m_dimLineDir);
  // For text off the line, the leader runs under it from near the far edge to the near edge and
  // then to the arrow. The next branch starts at the near edge instead.
  if (m_textHorizontal && crossing && m_dimtad != 0 && !m_hasTextRotation) {
    m_hasLeader = true;
    m_leaderPoint3 = n;
    const double sense = p.x - n.x > 0 ? 1.0 : -1.0;
    m_leaderPoint1 = p + m_ucsXAxis * (sense * (hw - m_gap));
    m_leaderPoint2 = p - m_ucsXAxis * (sense * hw);
  } else if ((m_textHorizontal && crossing) || (m_hasTextRotation && !m_dimLineHorizontal && m_dimtoh)) {
    m_leaderPoint3 = n;
    const ZaGeVector3d x = n.x - p.x > 0 ? m_ucsXAxis : -m_ucsXAxis;
    m_leaderPoint1 = p + x * hw;
    m_leaderPoint2 = m_leaderPoint1 + x * arrowSize;
    m_hasLeader = true;
  } else if (!m_hasTextRotation) {
    userTextLine(p, hw, m_dimtad != 0);
  } else if (m_dimtoh || m::tvpSet(m_dimtvp)) {
    userTextLine(p, hw, false);
  }
}

void ZaAlignedRecomputorEngine::userTextLine(const ZaGePoint3d& p, double hw, bool under) {
  m_hasTextLine = true;
  const double d1 = (p - m_arrow1Point).length(), d2 = (p - m_arrow2Point).length();
  ZaGeVector3d dir;
  if (!m::zero(d1 - d2)) {
    m_textLineStart = d2 > d1 ? m_arrow1Point : m_arrow2Point;
    dir = d2 > d1 ? -m_dimLineDir : m_dimLineDir;
  } else {
    m_textLineStart = m_arrow1Point;
    dir = (under ? p.x < m_arrow1Point.x : p.x > m_arrow1Point.x) ? -m_dimLineDir : m_dimLineDir;
  }
  // Under the text the line ends at the far edge, otherwise at the near one: from an arrow at 20
  // to text at 30 with hw 5, that is 35 or 25. For equal distances dir has already allowed for
  // this.
  if (!under) {
    if (!m::zero(d1 - d2)) dir = -dir;
    if (m::tvpSet(m_dimtvp) && !m_hasTextRotation) dir = -dir;
  }
  m_textLineEnd = p + dir * hw;
}

void ZaAlignedRecomputorEngine::adjustUserDefText0(double arrowSize) {
  addGapToTextExtents(true);
  ZaGePoint3d p = m_textPosition;
  m_userTextPosition = p;
  m_textDirection = m_dimLineDir;
  testTextLocation0();
  if (m_textHorizontal) m_textDirection = m_ucsXAxis;
  else correctTextDirection();
  m_textDirection = m::unitOr(m_textDirection, m_textDirection);
  correctExtLinePoints(p);
  // Read back because the previous step may have pushed the text out. The vertical shift below
  // does not touch p, so the leader or text line joins the unshifted position.
  p = m_userTextPosition;
  const bool tvp = m::tvpSet(m_dimtvp);
  const bool aligned = !m_hasTextRotation && !(m_textInside && m_textHorizontal && !m_dimLineHorizontal);
  if ((m_dimtad == 0 && tvp) || (m_dimtad != 0 && aligned)) {
    calcVerticalDirection();
    m_textPosition += m_textVerticalDir * ((m_dimtad == 4 ? -1.0 : 1.0) * verticalDistToText());
    m_textOnDimLine = m_dimtad == 0 && tvp;
    m_dimLineParts = 1;
  }
  if (m_textInside) return;
  userOutsideLeader(p, arrowSize);
}
