// The linear layout engine's user text that moves without the dimension
// line: with a leader (DIMTMOVE 1) or alone (DIMTMOVE 2).
#include <cmath>

#include "ZaAlignedEngineMath.h"
#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

namespace m = za_aligned_math;

// Lays out user text that leaves the dimension line in place. For DIMTMOVE 1, the text is
// classified by its position along and across the line; a rule then sets the arrows, the line
// parts and the need for a leader, and a final step usually shifts the text and draws the leader
// from the user's point. For DIMTMOVE 2 only flags and the text direction are set. Arrow decisions
// read m_arrowsFit after fitTextAndArrows has run, and arrowRule lets the caller's choice count
// only if DIMATFIT is at most 1 and the arrows fit.
void ZaAlignedRecomputorEngine::arrowRule(bool inside) {
  fitTextAndArrows(false, true, true);
  m_arrowsInside = m_dimatfit <= 1 && m_arrowsFit ? inside : m_arrowsFit;
}

void ZaAlignedRecomputorEngine::ruleIn(double tx, double ty, double a, double b, double hw) {
  m_hasLeader = false;
  // The text overlaps the line, which is split around it. If the arrows need more than the span,
  // the line stays whole with outside arrows. With DIMTAD 0 and text reaching within an arrow size
  // of an end, no line remains: ends at -10 and 10, hw 8 and arrow 2.5 give -10.5 for centred
  // text.
  if (std::fabs(ty) - h(true) / 2 < -1e-10) {
    m_textOnDimLine = true, m_dimLineParts = 2;
    if (m_arrowSize1 + m_arrowSize2 + 2 * m_gap > b - a) {
      m_arrowsInside = false, m_textOnDimLine = false, m_dimLineParts = 1;
    } else if (m_dimtad == 0 && (a > tx - hw - m_arrowSize || tx + hw + m_arrowSize > b)) {
      m_textOnDimLine = false, m_arrowsInside = false, m_dimLineParts = 0;
    }
    return;
  }
  m_textOnDimLine = false, m_dimLineParts = 1;
  // Aligned text beside the line keeps the arrow state it came with; only turned text is tested
  // against the arrows, as it can still cut the line.
  if (!m_hasTextRotation && !m_textHorizontal) return;
  if (a + m_arrowSize1 + hw > tx || tx > b - m_arrowSize2 - hw) m_arrowsInside = false;
  else m_arrowsInside = true, m_textOnDimLine = true, m_dimLineParts = 2;
}

// Text more than an arrow size past an end is dropped onto the line and joined to that arrow. The
// length is signed: with ends at -20 and 20 and hw 5, text at -40 gives -15 and text at 40 gives
// 15. Closer text is left alone.
void ZaAlignedRecomputorEngine::ruleNear(double tx, double ty, double a, double b, double hw) {
  const ZaGeVector3d Y = m::perp(m::unit(m_dimLineDir));
  if (a > tx + hw + m_arrowSize) {
    m_textPosition -= Y * ty;
    makeLeaderAsTextLine(m_arrow1Point, tx + hw - a);
  } else if (tx - hw - m_arrowSize > b) {
    m_textPosition -= Y * ty;
    makeLeaderAsTextLine(m_arrow2Point, tx - hw - b);
  }
}

void ZaAlignedRecomputorEngine::ruleCross(const ZaGePoint3d& p, double tx, double ty, double a, double b, bool far) {
  const double hw = w(true) / 2;
  const ZaGeTol tol(1e-7, 1e-7);
  const bool par = m_dimLineDir.isParallelTo(m_ucsXAxis, tol);
  ZaGePoint3d q;
  const bool met = !par && m::meet(m_dimLineMiddle, m_dimLineDir, p, m_ucsXAxis, q, 1e-7);
  // Without a usable crossing of the dimension line and the text's own X direction, the distance
  // from the line alone chooses between a leader and a text line.
  if ((par && m_dimLineDir.dotProduct(m_ucsXAxis) >= 0) || !met) {
    if (far) m_hasLeader = true;
    else ruleNear(tx, ty, a, b, hw);
    arrowRule(false);
    return;
  }
  double qx = 0, qy = 0;
  localOf(ZaGePoint3d(q.x, q.y, 0), qx, qy);
  const double sideX = m_dimLineMiddle.x > p.x ? -1.0 : 1.0;
  if (a < qx && qx < b) {
    m_hasLeader = true;
    m_leaderDir = m_ucsXAxis * sideX;
  } else if ((tx > 0 && qx < 0) || (tx < 0 && qx > 0)) {
    m_hasLeader = true;
  } else {
    const double kx = qx > a ? 2 * a / 3 : 2 * b / 3;
    const bool gk = !m::zero(tx);
    const double y2 = gk ? ty * kx / tx : 0.0;
    // High text gets a leader, low text an extended dimension line. With ends at -20 and 20 and
    // text at tx 40, a height of 45 gives y2 -15 and passes 35; a height of 24 gives -8 and fails
    // against 28.
    if (gk && std::fabs(ty) > m_arrowSize + m_gap && std::fabs(ty) > std::fabs(y2) + std::fabs(a)) {
      m_hasLeader = true;
    } else {
      const ZaGeVector3d ld(p.x - q.x, p.y - q.y, p.z);
      m_leaderDir = m::zero(ld.length()) ? -m_ucsXAxis : m::unit(ld);
      const ZaGePoint3d e = qx > a ? m_arrow2Point : m_arrow1Point;
      const ZaGeVector3d d = qx > a ? m_dimLineDir : -m_dimLineDir;
      const ZaGePoint3d qf(q.x, q.y, 0.0);
      // The extension is at least two arrow sizes long, so a crossing 3 past an arrow of size 2.5
      // is replaced by a point 5 past it.
      makeLeaderOnDimLine(e, (e - qf).length() < 2 * m_arrowSize ? e + d * (2 * m_arrowSize) : qf);
    }
  }
  arrowRule(false);
}

void ZaAlignedRecomputorEngine::testTextLocation1() {
  const double hw = w(true) / 2;
  const ZaGePoint3d p = m_textPosition;
  double tx = 0, ty = 0, a = 0, b = 0, unused = 0;
  localOf(p, tx, ty);
  localOf(m_arrow1Point, a, unused);
  localOf(m_arrow2Point, b, unused);
  m_leaderDir = m_textDirection;
  m_textMovedAway = false;
  const bool between = a < tx && tx < b, near = std::fabs(ty) - m_arrowSize - m_gap < -1e-10;
  m_textOffDimLine = !near;
  m_textInside = between && near;
  if (!between) {
    const bool sameSide = (tx > 0 && a > 0) || (tx < 0 && a < 0);
    // Distance is measured from the arrow on the text's side of the middle. With an end at -20, hw
    // 5 and arrow 2.5, text counts as moved away beyond -30.
    m_textMovedAway = sameSide ? std::fabs(tx - a) > 2 * m_arrowSize + hw : std::fabs(tx - b) > 2 * m_arrowSize + hw;
  }
  // Must follow the inside test, which decides whether DIMTIH or DIMTOH applies.
  if (!m_hasTextRotation && (m_textInside ? m_dimtih : m_dimtoh)) m_textHorizontal = true;
  if (m_textHorizontal) {
    m_textDirection = m_ucsXAxis;
    m_leaderDir = m_dimLineMiddle.x > p.x ? -m_ucsXAxis : m_ucsXAxis;
  }
  if (m_textInside) {
    ruleIn(tx, ty, a, b, hw);
  } else if ((m_textHorizontal || m_hasTextRotation) && between) {
    m_hasLeader = true;
    fitTextAndArrows(false, true, true);
    m_arrowsInside = m_arrowsFit;
  } else if (m_textHorizontal || m_hasTextRotation) {
    ruleCross(p, tx, ty, a, b, !near);
  } else if (near) {
    m_hasLeader = false;
    ruleNear(tx, ty, a, b, hw);
    arrowRule(between);
  } else {
    m_hasLeader = true;
    m_leaderDir = m::unit(m_dimLineDir) * (tx < 0 ? -1.0 : 1.0);
    arrowRule(between);
  }
}

void ZaAlignedRecomputorEngine::userTextHorizontalStep(const ZaGePoint3d& p, bool flag) {
  const unsigned savedTad = m_dimtad;
  // DIMTAD 2 acts as 1 while the vertical shift is found; the stored value is back before
  // makeLeader runs.
  if (!flag && m_dimtad == 2 && m_hasLeader) m_dimtad = 1;
  calcVerticalDirection();
  // Moves the text centre half a width along the leader, so the text begins at p, which stays the
  // leader's anchor.
  if (m_hasLeader) m_textPosition += m_leaderDir * (w(false) / 2);
  const double vd = verticalDistToText();
  m_textPosition += m_textVerticalDir * vd;
  if (m_textInside && m_dimtad <= 1 && m::zero(vd)) m_textOnDimLine = true, m_dimLineParts = 2;
  m_dimtad = savedTad;
  if (m_hasLeader) makeLeader(p, m_leaderDir, flag);
}

void ZaAlignedRecomputorEngine::userTextAlignedStep(const ZaGePoint3d& p, bool flag) {
  correctTextDirection();
  const double vd0 = verticalDistToText();
  calcVerticalDirection();
  if (m_hasLeader) m_textPosition += m_leaderDir * (w(false) / 2);
  m_textPosition += m_textVerticalDir * verticalDistToText();
  if (!m_textInside) {
    if (m_dimtad == 1 && m_dimLineParts != 0) m_textOnDimLine = false, m_dimLineParts = 1;
    // With flag set, unrotated outside text gets a leader even where the rules chose none.
    if (flag && !m_hasTextRotation) {
      m_hasLeader = true;
      makeLeader(p, m_leaderDir, true);
    } else if (m_hasLeader) {
      makeLeader(p, m_leaderDir, flag);
    }
    return;
  }
  // Uses the distance taken before calcVerticalDirection. A part count of 0 is kept, so a line
  // dropped by ruleIn does not come back.
  if (m_dimtad == 0 && m::zero(vd0) && m_dimLineParts != 0) m_textOnDimLine = true, m_dimLineParts = 2;
  if (m_dimtad == 1 && m_dimLineParts != 0) m_textOnDimLine = false, m_dimLineParts = 1;
  if (m_hasLeader) makeLeader(p, m_leaderDir, flag);
}

void ZaAlignedRecomputorEngine::adjustUserDefText1(double, double) {
  const ZaGePoint3d p = m_textPosition;
  m_userTextPosition = p;
  m_textDirection = m::unit(m_dimLineDir);
  m_textOnDimLine = false;
  m_dimLineParts = 1;
  testTextLocation1();
  if (m_dimtad == 0 && m::tvpSet(m_dimtvp)) {
    if (m_textHorizontal) {
      m_textDirection = m_ucsXAxis;
      userTextHorizontalStep(p, true);
    } else {
      userTextAlignedStep(p, true);
    }
  } else if (m_hasTextLine) {
    // The rules have already placed text that has a text line, so it gets no further shift or
    // leader.
    correctTextDirection();
  } else if (m_textHorizontal) {
    m_textDirection = m_ucsXAxis;
    userTextHorizontalStep(p, false);
  } else if (m_hasTextRotation) {
    m_textPosition = m_userTextPosition + m::turned(ZaGeVector3d::kXAxis, m_textRotation) * (w(false) / 2);
    if (m_hasLeader) makeLeader(p, m_leaderDir, false);
  } else {
    userTextAlignedStep(p, false);
  }
}

void ZaAlignedRecomputorEngine::testTextLocation2() {
  double tx = 0, ty = 0, a = 0, b = 0, unused = 0;
  localOf(m_textPosition, tx, ty);
  localOf(m_arrow1Point, a, unused);
  localOf(m_arrow2Point, b, unused);
  const bool between = a < tx && tx < b, near = std::fabs(ty) - m_arrowSize - m_gap < -1e-10;
  if (!near || !between) {
    m_textInside = false;
    if (m_dimtoh) m_textHorizontal = true;
    m_textOnDimLine = false;
    m_dimLineParts = 1;
    fitTextAndArrows(false, true, true);
    // With DIMATFIT up to 1, the arrows stay inside only for text that is between them but clear
    // of the line; text past an end sends them outside.
    m_arrowsInside = m_dimatfit <= 1 ? (!near && between) : m_arrowsFit;
    return;
  }
  m_textInside = true;
  if (m_dimtih) m_textHorizontal = true;
  const double hw = m_textHorizontal || m_hasTextRotation ? lengthTextOnDimLine() / 2 : w(true) / 2;
  if (std::fabs(ty) - h(true) / 2 < -1e-10) {
    m_textOnDimLine = true, m_dimLineParts = 2;
    if (m_arrowSize1 + m_arrowSize2 + 2 * m_gap > b - a) m_textOnDimLine = false, m_dimLineParts = 1;
    // Comes after the span check so that it can override it: text reaching within an arrow size of
    // an end removes the line altogether.
    if (a > tx - hw - m_arrowSize || tx + hw + m_arrowSize > b)
      m_textOnDimLine = false, m_arrowsInside = false, m_dimLineParts = 0;
  } else {
    m_textOnDimLine = false, m_dimLineParts = 1;
    if ((m_textHorizontal || m_hasTextRotation) && a + m_arrowSize1 + hw <= tx && tx <= b - m_arrowSize2 - hw)
      m_textOnDimLine = true, m_dimLineParts = 2;
  }
  fitTextAndArrows(false, true, true);
  // With no line left, the arrows keep the outside state set above.
  if (m_dimLineParts != 0) m_arrowsInside = m_dimatfit <= 1 ? true : m_arrowsFit;
}

// The test comes before the direction because it may make the text horizontal. Neither method
// assigns m_textPosition, so no leader or vertical shift is worked out here.
void ZaAlignedRecomputorEngine::adjustUserDefText2(double) {
  addGapToTextExtents(true);
  testTextLocation2();
  m_textDirection = m_textHorizontal ? m_ucsXAxis : m_dimLineDir;
  if (!m_hasTextRotation) correctTextDirection();
}
