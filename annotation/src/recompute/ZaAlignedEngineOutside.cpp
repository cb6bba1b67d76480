// The linear layout engine's text beyond the extension lines (aligned with
// the dimension line, or horizontal with a landing) and text moved off the
// line when it does not fit.
#include <algorithm>
#include <cmath>

#include "ZaAlignedEngineMath.h"
#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

namespace m = za_aligned_math;

// Places text that does not fit between the extension lines. One path sets it beyond an arrow
// point: stepping sideways along the UCS X axis when DIMTOH is on and the dimension line is not
// horizontal, otherwise in line with the dimension line. The other path, for DIMTMOVE 1 and 2,
// shifts it off the middle of the line, with or without a leader. Both read arrow points, sizes
// and directions from members, which must be set beforehand, and leave their results in members
// too.
void ZaAlignedRecomputorEngine::textOnlyToOutside() {
  if (m_dimjust > 2) return;
  if (m_dimtoh && !m_dimLineHorizontal) rotTextToOutside();
  else textToOutside(std::max(m_arrowSize1, m_arrowSize2));
}

void ZaAlignedRecomputorEngine::textAndArrowToOutside() { textOnlyToOutside(); }

// The text centre lies half the text width plus one arrow size beyond the arrow point, and a
// further arrow size with outside arrows. For arrow size 2.5 and width 10 that is 10, or 7.5 with
// inside arrows.
void ZaAlignedRecomputorEngine::textToOutside(double arrowLength) {
  const double s = m_arrowsInside ? 0.0 : m_arrowSize;
  const double half = m_hasTextRotation ? lengthTextOnDimLine() / 2 : w(true) / 2;
  const bool atOne = m_dimjust == 1 || m_outsideTextAtExtLine1;
  const ZaGePoint3d base = atOne ? m_arrow1Point : m_arrow2Point;
  const ZaGeVector3d d = atOne ? -m_dimLineDir : m_dimLineDir;
  const double size = m_dimjust == 1 ? m_arrowSize1 : m_arrowSize2;
  const bool flipped = m_dimjust == 1 ? m_arrow1Flipped : m_arrow2Flipped;
  const double start = !m::zero(size) && !flipped ? s : 0.0, extra = flipped ? s : 0.0;
  m_textPosition = base + d * (half + m_arrowSize + s);
  m_textDirection = d;
  correctTextDirection();
  m_hasTextLine = true;
  // Text beside the line gets a line along its whole width. With outside arrows of 2.5 and width
  // 10 it runs from 2.5 to 15, the far text edge; for a flipped arrow it starts at 0 and extra
  // keeps the same end.
  if (!m_hasTextRotation && m_dimtad != 0) {
    calcVerticalDirection();
    adjustTextByVert();
    m_textLineStart = base + d * start;
    m_textLineEnd = m_textLineStart + d * (w(true) + m_arrowSize + extra);
    return;
  }
  m_textLineStart = base;
  const ZaGeVector3d out = m_dimjust == 1 ? -m_dimLineDir : m_dimLineDir;
  if (!m_arrowsInside) m_textLineStart += out * arrowLength;
  m_textLineEnd = m_textLineStart + out * m_arrowSize;
}

void ZaAlignedRecomputorEngine::rotTextToOutside() {
  const bool rot = !m::zero(m_textRotation);
  double a = m_dimLineDir.angleTo(m_ucsXAxis);
  ZaGeVector3d hdir = m_ucsXAxis;
  const double e = M_PI / 2 - a;
  // Keeps hdir within a quarter turn of the dimension line: at 120 degrees, a becomes 60 and hdir
  // turns to -X. Within 1e-7 of a right angle the sign of the line's y decides instead of rounding
  // noise.
  if (e < -1e-7 || (std::fabs(e) <= 1e-7 && m_dimLineDir.y < 0)) a = M_PI - a, hdir = -hdir;
  const bool landing = a > 0.2617993877991494 && !m_outsideTextAtExtLine1;
  double extra = 0.0, half = w(true) / 2;
  if (landing) {
    extra = m_dimtad == 0 ? m_arrowSize : 0.0;
    if (rot) {
      m_textLengthOnDimLineValid = false;
      half = lengthTextOnXDir() / 2;
      extra = m_arrowSize;
    }
  } else if (rot) {
    half = lengthTextOnDimLine() / 2;
  }
  const double s = m_arrowsInside ? 0.0 : m_arrowSize;
  ZaGePoint3d landingStart;
  const auto tail2 = [&] {
    m_tail2Start = m_arrowsInside ? m_arrow2Point : m_arrow2Point + m_dimLineDir * m_arrowSize2;
    m_tail2End = m_tail2Start + m_dimLineDir * m_arrowSize;
    m_hasTail2 = true;
    landingStart = m_tail2End;
  };
  if (m_dimjust == 1) {
    m_textPosition = m_arrow1Point - m_dimLineDir * (s + m_arrowSize) - hdir * (half + extra);
    m_tail1Start = m_arrowsInside ? m_arrow1Point : m_arrow1Point - m_dimLineDir * m_arrowSize1;
    m_tail1End = m_tail1Start - m_dimLineDir * m_arrowSize;
    m_hasTail1 = true;
    // Reversed only after the text position has used it: the landing below runs along +hdir, while
    // the text at arrow 1 lies on the -hdir side.
    hdir = -hdir;
    landingStart = m_tail1End;
  } else if (m_outsideTextAtExtLine1) {
    m_textPosition = m_arrow1Point - m_dimLineDir * (s + m_arrowSize) - hdir * (half + extra);
    tail2();
  } else {
    m_textPosition = m_arrow2Point + m_dimLineDir * (s + m_arrowSize) + hdir * (half + extra);
    tail2();
  }
  if (landing) {
    m_textLineStart = landingStart;
    m_textLineEnd = landingStart + hdir * (m_dimtad == 0 || rot ? m_arrowSize : w(false) + m_gap);
    m_hasTextLine = true;
  }
  if (m_dimtad != 0 && !rot) m_textPosition += m_ucsYAxis * (m_dimtad == 4 ? -1.0 : 1.0) * verticalDistToText();
}

void ZaAlignedRecomputorEngine::applyDimMoveForDefaultPos(short dimtmove, double dimexe) {
  if (dimtmove == 2) {
    const double hh = h(false) / 2;
    ZaGePoint3d p = m_dimLineMiddle + m_extLineDir * (1.5 * m_gap + dimexe + hh);
    // A downward extension line needs one more text height: with gap 1, dimexe 2 and height 4 the
    // offset is 5.5 upwards and 9.5 downwards.
    if (m_extLineDir.y < 0) p += m_extLineDir * (2 * hh);
    m_textPosition = p;
    m_textDirection = m_dimLineDir;
    correctTextDirection();
    m_userTextPosition = m_textPosition;
  } else if (dimtmove == 1) {
    moveTextWithLeader(dimexe);
  } else {
    return;
  }
  m_textInside = true;
  m_textOnDimLine = false;
  m_dimLineParts = 1;
}

// DIMTAD and the rotation flag are overridden only while the leader and offsets are worked out,
// and must be restored on the way out because later layout reads the same members.
void ZaAlignedRecomputorEngine::moveTextWithLeader(double dimexe) {
  const unsigned savedTad = m_dimtad;
  const bool savedRot = m_hasTextRotation;
  ZaGeVector3d L = m_dimLineDir, E = m_extLineDir;
  if (!m::zero(m_textRotation)) m_dimtad = 0;
  const bool turnedText = m_hasTextRotation || m_textHorizontal;
  if (turnedText) {
    m_textDirection = m_ucsXAxis;
    L = m::unit(m_ucsXAxis);
    E = m_dimLinePoint2 - m_defPoint2;
    E = m::zero(E.length()) ? ZaGeVector3d(0, 0, 0) : m::unit(E);
    if (!(E.x < -1e-10)) L = -L;
  } else {
    m_textDirection = m_dimLineDir;
    // L ends up pointing left, or down for an exactly vertical line of either sense, so the steps
    // against L carry the text right or up. This reads m_textDirection before correctTextDirection
    // can change it.
    if (m::codir(m_dimLineDir, -ZaGeVector3d::kYAxis) ? m_textDirection.x > 0 : m_textDirection.x >= 0) L = -L;
    correctTextDirection();
  }
  const double hh = h(false) / 2;
  double d = m_hasXText ? dimexe + 2.5 * m_gap + 0.5 * m_xTextHeight + hh
             : turnedText ? dimexe + 0.5 * m_gap + h(false)
                          : dimexe + 1.5 * m_gap + hh;
  const double H = m_hasXText ? 2 * m_gap + m_xTextHeight + 2 * hh : 2 * hh;
  bool cod = false;
  if (turnedText) {
    const bool cod1 = m::codir(m_dimLinePoint1 - m_defPoint1, m_dimLinePoint2 - m_defPoint2);
    const bool ucsTurned = !m_ucsXAxis.isEqualTo(ZaGeVector3d::kXAxis);
    const ZaGeVector3d Ec = ucsTurned ? m::inAxes(E, m_ucsXAxis, m_ucsYAxis) : E;
    if (ucsTurned && m::alongEither(E, m_ucsXAxis)) {
      if (m::codir(E, L)) d += m_gap;
      else d += H / 2 + (cod1 ? 0.0 : H);
      cod = true;
    } else if (cod1) {
      // With both extension lines pointing the same way, the lower half plane, including +X but
      // not -X, adds the text block height H.
      if ((Ec.x <= 0 && Ec.y < 0) || (Ec.x > 0 && Ec.y <= 0)) d += H;
    } else if ((Ec.x < 0 && Ec.y <= 0) || (Ec.x >= 0 && Ec.y > 0)) {
      d += H;
    }
  } else if (m_extLineDir.y < -1e-10 || (std::fabs(m_extLineDir.y) <= 1e-10 && m_extLineDir.x > 1e-10)) {
    d += H;
  }
  const double along = turnedText ? 0.0 : d * 0.30000022401913873;
  const double s2 = along + (m_dimtad == 0 ? 3 * m_gap : m_gap);
  ZaGePoint3d p = m_dimLineMiddle + E * d;
  if (!m::codir(E, L)) p -= L * s2;
  double a = 0.0;
  const bool leader = !(d - m_gap < m_arrowSize);
  if (leader) {
    if (m::zero(m_textRotation)) m_hasTextRotation = false;
    m_textMovedAway = true;
    makeLeader(p, cod ? L : -L, false);
    m_hasLeader = true;
    a = w(false) / 2;
  }
  const double v = m_dimtad == 0 ? 0.0 : hh + m_gap + (m_boxedText ? m_gap : 0.0);
  const ZaGeVector3d n = m::perp(m_textDirection);
  if (cod) {
    m_userTextPosition = p;
    m_textPosition = p + L * a + n * v;
  } else {
    m_textPosition = p - L * a + n * v;
    m_userTextPosition = m_textPosition;
  }
  // Outside the cod case this cancels the half-width shift by a, so the user position returns to
  // the leader's anchor, still raised by v.
  if (leader) m_userTextPosition += L * (w(false) / 2);
  m_dimtad = savedTad;
  m_hasTextRotation = savedRot;
}
