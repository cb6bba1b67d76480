// The layout of linear dimensions: the frame, the fit and the text at its
// default place.
#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

#include <algorithm>
#include <cmath>

#include "ZaAlignedEngineMath.h"

namespace m = za_aligned_math;

// Lays out a linear dimension in its own plane: flattens the points, finds the ends and directions
// of its lines, decides whether text and arrowheads fit between them, and puts the text at its
// default place. The steps share members, so order counts. preprocessData sets the ends that
// fitTextAndArrows measures, and needs the UCS axes beforehand; adjustTextAndArrowsPlace turns the
// fit into inside and outside flags; adjustTextLocation reads those flags and moves the text first
// along the dimension line, then across it.
void ZaAlignedRecomputorEngine::transformBy(const ZaGeMatrix3d& toPlane) {
  m_defPoint1 = toPlane * m_defPoint1;
  m_defPoint2 = toPlane * m_defPoint2;
  m_dimLinePoint = toPlane * m_dimLinePoint;
  m_elevation = std::isfinite(m_defPoint1.z) ? m_defPoint1.z : 0.0;
  m_defPoint1.z = m_defPoint2.z = m_dimLinePoint.z = 0.0;
}

void ZaAlignedRecomputorEngine::preprocessData(double oblique, bool isRotated, double rotation) {
  const bool slanted = !m::zero(oblique) && std::isfinite(oblique);
  if (!std::isfinite(rotation)) rotation = 0.0;
  ZaGeVector3d dir, ext;
  if (isRotated) {
    // The oblique angle is measured from the dimension line, so 90 degrees adds no slant: oblique
    // 60 with rotation 0 turns the Y axis by 0 - (90 - 60) = -30 degrees.
    ext = m::turned(ZaGeVector3d::kYAxis, slanted ? rotation - (M_PI / 2 - oblique) : rotation);
    dir = m::turned(ZaGeVector3d::kXAxis, rotation);
    m::meet(m_dimLinePoint, dir, m_defPoint2, ext, m_dimLinePoint);
    m::meet(m_dimLinePoint, dir, m_defPoint1, ext, m_dimLinePoint1);
    m_dimLinePoint2 = m_dimLinePoint;
    // The ends give the direction its sense, first to second: with rotation 0 and the second point
    // left of the first it becomes -X. Coinciding ends would give a zero vector, so the rotation's
    // direction stays.
    if (!m_dimLinePoint1.isEqualTo(m_dimLinePoint2)) dir = m_dimLinePoint2 - m_dimLinePoint1;
    if (!m_dimLinePoint1.isEqualTo(m_defPoint1)) ext = m_dimLinePoint1 - m_defPoint1;
  } else {
    if (m_defPoint1.isEqualTo(m_defPoint2)) {
      dir = ZaGeVector3d::kXAxis;
      ext = slanted ? m::turned(ZaGeVector3d::kYAxis, oblique - M_PI / 2) : ZaGeVector3d::kYAxis;
    } else {
      dir = m_defPoint2 - m_defPoint1;
      ext = ZaGeVector3d(-dir.y, dir.x, 0.0);
      if (slanted) ext = m::turned(ext, oblique - M_PI / 2);
      m::meet(m_defPoint2, ext, m_dimLinePoint, dir, m_dimLinePoint);
    }
    m_dimLinePoint2 = m_dimLinePoint;
    m_dimLinePoint1 = m_dimLinePoint2 - (m_defPoint2 - m_defPoint1);
    if (!m_dimLinePoint1.isEqualTo(m_defPoint1)) ext = m_dimLinePoint1 - m_defPoint1;
  }
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
  m_dimLineMiddle.x = (m_dimLinePoint1.x + m_dimLinePoint2.x) / 2;
  m_dimLineMiddle.y = (m_dimLinePoint1.y + m_dimLinePoint2.y) / 2;
  m_dimLineDir = dir.isZeroLength() ? ZaGeVector3d::kXAxis : m::unitOr(dir, ZaGeVector3d::kXAxis);
  m_extLineDir = ext.isZeroLength() ? ZaGeVector3d::kYAxis : m::unitOr(ext, ZaGeVector3d::kYAxis);
  m_extLine1Dir = m_extLine2Dir = m_extLineDir;
  m_dimLineHorizontal = m::alongEither(m_dimLineDir, m_ucsXAxis);
}

double ZaAlignedRecomputorEngine::w(bool withGap) const {
  const double full = textWidth();
  return withGap || full <= 0 ? full : std::max(0.0, full - 2 * m_gap);
}

double ZaAlignedRecomputorEngine::h(bool withGap) const {
  const double full = textHeight();
  return withGap || full <= 0 ? full : std::max(0.0, full - 2 * m_gap);
}

// Length the turned text box covers along the dimension line: its four corners are turned by a,
// and the spread of their x values is the answer. A box of 10 by 2 at 45 degrees to the line
// covers 2 * (5 + 1) * 0.707, about 8.49.
double ZaAlignedRecomputorEngine::widthRotText() const {
  const ZaGeVector3d back = m_dimLinePoint1 - m_dimLinePoint2;
  // The angle from the vector to the X axis, about Z.
  const double a = std::fmod(2 * M_PI - std::atan2(back.y, back.x), 2 * M_PI) + m_textRotation;
  const double hw = w(true) / 2, hh = h(true) / 2, c = std::cos(a), s = std::sin(a);
  double lo = 1e300, hi = -1e300;
  for (const double sx : {-1.0, 1.0})
    for (const double sy : {-1.0, 1.0}) {
      const double x = sx * hw * c - sy * hh * s;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  return hi > lo ? hi - lo : 0.0;
}

void ZaAlignedRecomputorEngine::applyDimTFit(unsigned dimatfit) {
  applyFitRule(dimatfit, m_textWiderThanArrows);
  if (!m_textInside) m_dimLineParts = 1;
}

// Keeps text readable in the UCS: a direction pointing left is reversed, so (-0.8, 0.6) becomes
// (0.8, -0.6). Within 1e-5 of vertical the y component decides, and such text reads upwards.
void ZaAlignedRecomputorEngine::correctTextDirection() {
  const ZaGeVector3d t = m::inAxes(m_textDirection, m_ucsXAxis, m_ucsYAxis);
  if (t.x > 1e-5) return;
  if (t.x < -1e-5 || t.y < 0) m_textDirection = -m_textDirection;
}

// Half the extent of the text box along m_textVerticalDir, which must be set first; the corner at
// half width and half height is projected onto it. Halves of 4 and 3 have a diagonal of 5 and give
// 3 at 90 degrees to the UCS X axis, 4 at 0 degrees.
double ZaAlignedRecomputorEngine::distanceToHorText() const {
  double a = m_textVerticalDir.angleTo(m_ucsXAxis);
  if (a > M_PI / 2) a = M_PI - a;
  const double hh = h(true) / 2, hw = w(true) / 2;
  if (!(hw > 0)) return hh + (m_boxedText ? m_gap : 0.0);
  return std::cos(a - std::atan(hh / hw)) * std::sqrt(hh * hh + hw * hw) + (m_boxedText ? m_gap : 0.0);
}

// With dimtad 0 the shift is a multiple of the text height without gaps: height 2.5 and m_dimtvp
// 0.5 give 1.25. That test comes before the one for rotation, so turned text is shifted by
// m_dimtvp too, but not by the other dimtad values.
double ZaAlignedRecomputorEngine::verticalDistToText() const {
  if (m_dimtad == 0) return m::tvpSet(m_dimtvp) ? h(false) * m_dimtvp : 0.0;
  if (!m::zero(m_textRotation)) return 0.0;
  const double lifted = h(true) / 2 + (m_boxedText ? m_gap : 0.0);
  if (m_userDefTextPos) {
    if (!(m_textHorizontal && m_textInside)) return lifted;
    return m_dimtad == 1 && !m_dimLineHorizontal ? 0.0 : distanceToHorText();
  }
  return m_textHorizontal && m_dimjust <= 2 ? distanceToHorText() : lifted;
}

// Chooses the side the text is shifted to. With dimtad 0 and no m_dimtvp the old direction stays,
// as verticalDistToText then gives 0.
void ZaAlignedRecomputorEngine::calcVerticalDirection() {
  ZaGeVector3d wd = m_dimLineDir;
  if (wd.isEqualTo(ZaGeVector3d::kYAxis)) wd = -wd;
  ZaGeVector3d& v = m_textVerticalDir;
  const bool tvp = m::tvpSet(m_dimtvp);
  if (m_dimtad == 0 && !tvp) return;
  if (m_dimtad == 0 && m_dimjust <= 2) {
    v = m::perp(wd);
    const ZaGeVector3d W = m::inAxes(wd, m_ucsXAxis, m_ucsYAxis);
    if (W.y < -1e-12 ? W.x > 1e-12 : W.x < -1e-12) v = -v;
    if (v.y < 0 || v.y <= 1e-10) v = -v;
  } else if (m_dimtad == 0) {
    v = m_textDirection.y > 0 ? m::perp(m_textDirection) : -m::perp(m_textDirection);
  } else if ((m_dimtad == 1 || m_dimtad == 3 || m_dimtad == 4) && m_dimjust > 2 && !m_userDefTextPos) {
    const ZaGeVector3d T = m::inAxes(m_textDirection, m_ucsXAxis, m_ucsYAxis);
    v = m::perp(m_textDirection);
    if (T.y > 1e-12 ? T.x < -1e-12 : T.x > 1e-12) v = -v;
  } else if (m_dimtad == 1 || m_dimtad == 3 || m_dimtad == 4) {
    if (m_textHorizontal && m_textInside) {
      v = m::perp(wd);
      // Beside a vertical dimension line neither side is up, so the text goes to the left in the
      // UCS.
      if (m::zero(v.y)) v = -m_ucsXAxis;
      else if (v.y < 0) v = -v;
    } else {
      v = m_textHorizontal ? m_ucsYAxis : m::perp(m_textDirection);
    }
  } else if (m_dimtad == 2) {
    v = m::perp(wd);
    // The extension line direction leads away from the definition points, so the text lands on the
    // far side of the dimension line.
    if (v.dotProduct(m_extLineDir) < 0) v = -v;
    if (!m_textInside && m_textHorizontal) v = m_ucsYAxis.dotProduct(v) > 0 ? m_ucsYAxis : -m_ucsYAxis;
    if (m_dimjust > 2 && !m_userDefTextPos) v = m::perp(v);
  }
}

// The fit flags change one way only here: the fits are set true, m_textAndArrowsFitTogether is set
// false, and none is put back. They must hold their starting values on entry.
void ZaAlignedRecomputorEngine::fitTextAndArrows(bool checkText, bool checkArrows, bool withGap) {
  addGapToTextExtents(true);
  const double g = withGap ? m_gap : 0.0;
  double tw = w(true);
  const double len = (m_dimLinePoint2 - m_dimLinePoint1).length();
  if (checkText && checkArrows) {
    if (m_hasTextRotation) tw = lengthTextOnDimLine();
    // Arrows of 3 each, text of 10 and a gap of 1 need more than 18 with the gap, more than 16
    // without.
    if (len > m_arrowSize1 + m_arrowSize2 + tw + 2 * g) m_textAndArrowsFit = true;
    else m_textAndArrowsFitTogether = false;
  }
  if (checkArrows && (m_arrowSize1 + m_arrowSize2 + 2 * m_gap) - len < -1e-10) m_arrowsFit = true;
  if (!checkText) return;
  const double tw2 = m_hasTextRotation ? widthRotText() : w(true);
  if (len > tw2) {
    m_textFits = true;
    m_textWiderThanArrows = 2 * m_arrowSize + 2 * m_gap <= tw2;
  }
}

void ZaAlignedRecomputorEngine::adjustTextAndArrowsPlace(unsigned dimatfit, bool dimtix) {
  if (m_dimtih && !m_dimLineHorizontal && m_dimjust <= 2) m_hasTextRotation = true;
  if (m_dimjust > 2) {
    fitTextAndArrows(false, true, true);
    if (!m_arrowsFit) m_arrowsInside = false;
    return;
  }
  const bool tvp = m::tvpSet(m_dimtvp);
  bool onLine = true;
  if (m_dimtad == 0) onLine = !tvp || m_dimtvp - 0.7 < -1e-10;
  else if (m_dimtad == 2 || m_dimtad == 3) onLine = false;
  else if (m_dimtad == 1 || m_dimtad == 4) onLine = m_hasTextRotation;
  const bool full = !m::zero(m_textRotation) || (m_dimtad <= 1 && m_dimtih && !m_dimLineHorizontal)
                        ? (0.7 >= m_dimtvp || onLine)
                        : onLine;
  if (full) {
    fitTextAndArrows(true, true, true);
  } else {
    fitTextAndArrows(true, true, false);
    // Text off the line shares no length with the arrows, so each needs to fit only by itself. The
    // call above can still clear m_textAndArrowsFitTogether, which adjustTextByHor reads.
    m_textAndArrowsFit = m_arrowsFit && m_textFits;
  }
  if (dimtix) {
    m_textInside = true;
    m_arrowsInside = m_textAndArrowsFit;
  } else {
    applyDimTFit(dimatfit);
  }
  if (!m::zero(m_textRotation)) return;
  // Can be decided only now, because dimtih rules text inside and dimtoh text outside.
  if (m_textInside ? m_dimtih : m_dimtoh) m_textHorizontal = true;
  else m_hasTextRotation = false;
}

void ZaAlignedRecomputorEngine::adjustTextLocation(short dimtmove, double dimexe) {
  lengthTextOnDimLine();
  adjustTextByHor(dimexe);
  if (m_textInside) {
    bool vs = false;
    if (m_dimtad == 0) {
      if (m::tvpSet(m_dimtvp) && (m_dimLineHorizontal || !m_hasTextRotation)) adjustTextByVert(), vs = true;
    } else if (!m_hasTextRotation || (m_textHorizontal && m_dimtad != 1 && m_dimtad != 4)) {
      adjustTextByVert();
      vs = true;
    }
    if (m_dimjust > 2) m_textInside = false;
    else if (m_dimtad == 0) m_textOnDimLine = 0.7 >= m_dimtvp;
    else m_textOnDimLine = m_hasTextRotation && !vs;
    m_userTextPosition = m_textPosition;
    return;
  }
  m_textOnDimLine = false;
  if (m_dimjust <= 2 && (dimtmove == 1 || dimtmove == 2)) {
    applyDimMoveForDefaultPos(dimtmove, dimexe);
    if (m_textHorizontal) m_textDirection = m_ucsXAxis;
    return;
  }
  if (m_arrowsInside) textAndArrowToOutside();
  else textOnlyToOutside();
  m_userTextPosition = m_textPosition;
}

// Hands out a pointer to the member itself, so that expandExtLine can move that end. If the points
// coincide, the perpendicular to the dimension line stands in.
void ZaAlignedRecomputorEngine::extLineOfText(ZaGePoint3d*& end, ZaGeVector3d& dir) {
  end = m_dimjust == 3 ? &m_dimLinePoint1 : &m_dimLinePoint2;
  dir = *end - (m_dimjust == 3 ? m_defPoint1 : m_defPoint2);
  dir = dir.isZeroLength(ZaGeTol(1e-300, 1e-300)) ? m::perp(m_dimLineDir) : m::unit(dir);
}

void ZaAlignedRecomputorEngine::adjustTextByHor(double dimexe) {
  double half = w(true) / 2;
  if (m_dimjust == 0 || ((m_dimjust == 1 || m_dimjust == 2) && !m_textAndArrowsFitTogether)) {
    // With a single arrow the text moves half its size towards the bare end, which centres it in
    // the remaining room: 1.5 for size 3. Those branches shift the position already held, while
    // equal arrows set it afresh.
    if (m::zero(m_arrowSize1 - m_arrowSize2)) m_textPosition = m_dimLineMiddle;
    else if (m::zero(m_arrowSize1)) m_textPosition -= m_dimLineDir * (m_arrowSize / 2);
    else m_textPosition += m_dimLineDir * (m_arrowSize / 2);
    m_textDirection = m_dimLineDir;
  } else if (m_dimjust == 1 || m_dimjust == 2) {
    if (m_hasTextRotation) half = lengthTextOnDimLine() / 2;
    const ZaGePoint3d& start = m_dimjust == 1 ? m_dimLinePoint1 : m_dimLinePoint2;
    const ZaGeVector3d d = m_dimjust == 1 ? m_dimLineDir : -m_dimLineDir;
    m_textDirection = m_dimLineDir;
    const double off = m_oneDimLineSuppressed && m_dimtad != 0 ? half + m_arrowSize : m_arrowSize + m_gap + half;
    m_textPosition = start + d * off;
  } else if (m_dimjust == 3 || m_dimjust == 4) {
    ZaGePoint3d* end = nullptr;
    ZaGeVector3d v;
    extLineOfText(end, v);
    m_textPosition = *end + v * (half + dimexe);
    m_textDirection = v;
    m_dimLineParts = 1;
  }
  if (m_textHorizontal) m_textDirection = m_ucsXAxis;
  else correctTextDirection();
  m_textDirection = m::unitOr(m_textDirection, m_textDirection);
}

// Lengthens the extension line under the text by moving the end of the dimension line itself. Each
// call adds another text width, so a second one would stretch it again.
void ZaAlignedRecomputorEngine::expandExtLine() {
  if (m_hasTextRotation || (m_dimjust != 3 && m_dimjust != 4)) return;
  ZaGePoint3d* end = nullptr;
  ZaGeVector3d v;
  extLineOfText(end, v);
  *end += v * w(true);
}

void ZaAlignedRecomputorEngine::liftText(double sense, bool rotated) {
  // The direction must be fresh, because distanceToHorText measures the text box along it.
  calcVerticalDirection();
  m_textPosition += m_textVerticalDir * (sense * verticalDistToText());
  m_textOnDimLine = false;
  if (!rotated) expandExtLine();
}

void ZaAlignedRecomputorEngine::adjustTextByVert() {
  const bool rot = !m::zero(m_textRotation);
  if (m_dimtad == 0) {
    m_textOnDimLine = m_textCentered = true;
    if (!m::tvpSet(m_dimtvp)) return;
    calcVerticalDirection();
    m_textPosition += m_textVerticalDir * verticalDistToText();
    expandExtLine();
    if (m_dimtvp > 0.7 || m_dimjust > 2) m_textOnDimLine = false;
  } else if (m_dimtad == 1 && m_hasTextRotation && !rot && !m::alongEither(m_textDirection, m_dimLineDir)) {
    m_textOnDimLine = m_textCentered = true;
  } else if (m_dimtad == 1 || m_dimtad == 3 || m_dimtad == 4) {
    if (!(rot && m_dimjust > 2)) liftText(m_dimtad == 4 ? -1.0 : 1.0, rot);
  } else if (m_dimtad == 2) {
    if (!(rot && m_dimjust > 2)) liftText(1.0, rot);
  }
}
