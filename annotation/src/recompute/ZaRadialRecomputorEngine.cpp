// The radial layout engine: text direction, the fit of text and arrowheads
// inside the circle, the vertical offset of text, the leader length, the
// home text position and the snapping of text the user moved.
#include "annotation/recompute/ZaRadialRecomputorEngine.h"

#include <algorithm>
#include <cmath>

#include "ZaRadialEngineMath.h"

namespace za_radial_engine {
using namespace za_radial_math;
}  // namespace za_radial_engine

// The row of an inspection dimension and a text split at "\X" take the
// base's measures; a plain text its own.
double ZaRadialRecomputorEngine::boxWidth(bool withGap) const {
  if (m_labelShown || m_rateShown || m_inspectionShape || m_hasXText)
    return std::max(0.0, textWidth() - (withGap ? 0.0 : 2 * m_gap));
  return m_textWidth > 0 ? m_textWidth + (withGap ? 2 * m_gap : 0.0) : 0.0;
}
double ZaRadialRecomputorEngine::boxHeight(bool withGap) const {
  if (m_labelShown || m_rateShown || m_inspectionShape || m_hasXText)
    return std::max(0.0, textHeight() - (withGap ? 0.0 : 2 * m_gap));
  return m_textHeight > 0 ? m_textHeight + (withGap ? 2 * m_gap : 0.0) : 0.0;
}
bool ZaRadialRecomputorEngine::hasText() const {
  return m_textExtents.minPoint().x <= m_textExtents.maxPoint().x;
}

ZaGeVector3d ZaRadialRecomputorEngine::inUcs(const ZaGeVector3d& v) const {
  return ZaGeVector3d(v.dotProduct(m_ucsXAxis), v.dotProduct(m_ucsYAxis), v.z);
}

void ZaRadialRecomputorEngine::calcTextDirection() {
  namespace e = za_radial_engine;
  if (m_textHorizontal) {
    m_textDirection = m_ucsXAxis;
  } else if (m_hasTextRotation) {
    m_textDirection = e::turned(m_ucsXAxis, m_textRotation);
  } else {
    ZaGeVector3d d = m_radialDir;
    if (d.x < 0) d = -d;
    m_textDirection = e::unit(d);
    m_textRotation = m_ucsXAxis.angleTo(m_textDirection, ZaGeVector3d::kZAxis);
  }
}

bool ZaRadialRecomputorEngine::isHorDimLine(double limit) const {
  double a = m_radialDir.angleTo(ZaGeVector3d::kXAxis);
  if (a > za_radial_math::kHalfPi) a = M_PI - a;
  return a < limit;
}

void ZaRadialRecomputorEngine::calcDirectionArrows() {
  namespace e = za_radial_engine;
  m_arrow1Dir = e::unit(m_radialDir);
  if (m_arrowsInside) m_arrow1Dir = -m_arrow1Dir;
  m_arrow2Dir = -m_arrow1Dir;
  if (m_arrow1Flipped) {
    m_arrow1Dir = -m_arrow1Dir;
    if (e::zero(m_arrowSize2)) m_arrow1Dir = e::turned(m_arrow1Dir, za_radial_math::kHalfPi);
  }
  if (m_arrow2Flipped) {
    m_arrow2Dir = -m_arrow2Dir;
    if (e::zero(m_arrowSize1)) m_arrow2Dir = e::turned(m_arrow2Dir, za_radial_math::kHalfPi);
  }
}

void ZaRadialRecomputorEngine::textLocation(int dimtmove) {
  namespace e = za_radial_engine;
  m_textHorizontal = false;
  m_textInside = e::footOnSegment(m_userTextPosition, m_defPoint1, m_defPoint2);
  if (m_hasTextRotation) return;
  if (dimtmove == 2) m_textHorizontal = m_dimtih;
  else m_textHorizontal = (m_dimtih && m_textInside) || (m_dimtoh && !m_textInside);
}

void ZaRadialRecomputorEngine::adjustTextAndArrowsPlace(int dimtmove, int dimatfit, bool dimtix, bool dimtofl) {
  namespace e = za_radial_engine;
  if (dimatfit == 3) {
    m_textInside = m_arrowsInside = false;
    m_textHorizontal = m_dimtoh;
  } else if (dimtmove == 1) {
    m_textInside = m_arrowsInside = m_leaderLength < 0;
    if (!m_hasTextRotation) m_textHorizontal = (!dimtix && m_dimtoh) || (dimtix && m_dimtih);
  } else {
    const double h = boxHeight(true), a = m_radialDir.angleTo(ZaGeVector3d::kXAxis);
    double w = boxWidth(true);
    const bool slanted = std::fabs(a) > 1e-5 && std::fabs(a - M_PI) > 1e-5 && (m_dimtih || m_hasTextRotation);
    if (slanted) w = std::fabs(h * std::sin(a) + w * std::cos(a));
    if (!dimtix && !m_isRadial) {
      m_textInside = m_arrowsInside = !(2 * m_radius < boxWidth(true) + 2 * m_gap + 2 * m_arrowSize);
    } else if (!dimtix && dimatfit < 3) {
      if (m_radius <= w) {
        m_textInside = false;
        m_arrowsInside = dimatfit == 2 && m_arrowSize < m_radius;
      } else {
        m_textInside = true;
        m_arrowsInside = !(slanted && m_radius < w + m_arrowSize);
      }
    } else if (dimtix) {
      m_textInside = true;
      m_arrowsInside = !(m_radius < w || (slanted && m_radius < w + m_arrowSize));
    }
    if (e::zero(m_textRotation))
      m_textHorizontal = (m_textInside && m_dimtih) || (!m_textInside && m_dimtoh);
  }
  if (!m_isRadial && (dimtofl || (m_textInside && m_arrowsInside))) m_farArrow = true;
}

bool ZaRadialRecomputorEngine::isTextMovedUp() const {
  const unsigned tad = m_dimtad;
  const bool tvpSet = std::fabs(m_dimtvp) > 1e-5;
  const bool outsideOverRule = m_dimtix && !m_textInside && m_textHorizontal && tad == 1;
  if (outsideOverRule) {
    if (m_dimtih && !m_userDefTextPos) return false;
  } else if (tad == 0 && !tvpSet) {
    return false;
  }
  if (m_hasTextRotation) return false;
  if (m_userDefTextPos && m_textMoveMode == 2) return false;
  if (tad != 0 && m_textHorizontal && !m_textInside) return true;
  if (tad != 0 && !m_textHorizontal) return true;
  if (m_textHorizontal) {
    if (m_textMoveMode != 2 && tad < 2 && m_dimatfit == 3) return false;
    if (tad > 1 && m_dimatfit > 1) return true;
    const double a = m_radialDir.angleTo(ZaGeVector3d::kXAxis);
    if (tad == 1 && (a < 1e-5 || std::fabs(a - M_PI) < 1e-5)) return true;
  }
  if (tad >= 2) return true;
  return tad == 0 ? tvpSet : false;
}

double ZaRadialRecomputorEngine::distanceToHorText() {
  namespace e = za_radial_engine;
  ZaGeVector3d n = e::perp(m_defPoint2 - m_defPoint1);
  if (n.y < 0 || std::fabs(n.y) <= 1e-10) n = -n;
  m_textVerticalDir = n;
  double a = n.angleTo(m_ucsXAxis);
  if (a > za_radial_math::kHalfPi) a = M_PI - a;
  const double h = boxHeight(true) / 2, w = boxWidth(true) / 2;
  const double phi = w > 0 ? std::atan(h / w) : za_radial_math::kHalfPi, r = std::sqrt(h * h + w * w);
  return r * std::cos(a - phi) + (m_textFrame ? m_gap : 0.0);
}

void ZaRadialRecomputorEngine::adjustTextByVert() {
  namespace e = za_radial_engine;
  if (!isTextMovedUp()) return;
  ZaGeVector3d p;
  double d = 0.0;
  if (m_textHorizontal && m_textInside && m_dimatfit != 3) {
    p = e::perp(m_radialDir);
    if (p.y < 0) p = -p;
    d = distanceToHorText();
  } else {
    p = e::perp(m_textDirection);
    if (!e::zero(m_dimtvp) && m_dimtad == 0) d = boxHeight(false) * m_dimtvp;
    else d = boxHeight(false) / 2 + m_gap + (m_textFrame ? m_gap : 0.0);
  }
  if (m_dimtad == 4) p = -p;
  m_textPosition += p * d;
  m_textShifted = true;
}

void ZaRadialRecomputorEngine::applyLeaderLen() {
  namespace e = za_radial_engine;
  if (e::zero(m_leaderLength) || !hasText()) return;
  m_userTextPosition = m_defPoint2 + m_radialDir * std::fabs(m_leaderLength);
  m_textAnchor = m_userTextPosition;
  if (!isHorDimLine(M_PI / 12)) {
    const double s = m_radialDir.angleTo(m_ucsXAxis) - za_radial_math::kHalfPi < -1e-10 ? 1.0 : -1.0;
    m_userTextPosition += m_ucsXAxis * (s * boxWidth(true) / 2);
  }
  m_textPosition = m_userTextPosition;
  m_textAnchor = m_userTextPosition;
  m_leaderLength = 0.0;
}

void ZaRadialRecomputorEngine::placeHomeOutside() {
  namespace e = za_radial_engine;
  const double asz = m_arrowSize;
  double len = m_leaderLength;
  if (len < 2 * asz) {
    const double mag = m_arrowsInside ? asz : 2 * asz;
    len = e::zero(m_leaderLength) ? mag : std::copysign(mag, m_leaderLength);
  }
  if (!m_textHorizontal && !m_hasTextRotation) {
    const double t = len <= 0 ? len - (2 * asz + 4 * m_gap) : boxWidth(false) / 2 + len + m_gap;
    m_textAnchor = m_defPoint2 + m_radialDir * t;
    m_textPosition = m_textAnchor;
    return;
  }
  const ZaGeVector3d v = inUcs(m_radialDir);
  if (m_dimtad != 0 && v.y < -1e-10) len += boxHeight(false);
  m_textAnchor = m_defPoint2 + m_radialDir * len;
  m_textPosition = m_textAnchor;
  const double h = boxWidth(false) / 2 + m_gap + (isTextMovedUp() ? 0.0 : asz);
  const bool left = v.x < 0 || (e::zero(v.x) && v.y < 0);
  m_textPosition += (left ? -m_ucsXAxis : m_ucsXAxis) * h;
}

void ZaRadialRecomputorEngine::adjustTextLocation(int, double) {
  calcTextDirection();
  m_dimLineParts = 0;
  m_arrow1Point = m_defPoint2;
  m_arrow2Point = m_defPoint1;
  if (m_textInside) {
    const double length = m_defPoint2.distanceTo(m_defPoint1);
    const double far = m_farArrow ? m_arrowSize2 : 0.0;
    double t = 0.0;
    if (!m_textHorizontal && !(m_hasTextRotation && !m_arrowsInside)) {
      const double base = m_arrowsInside ? m_arrowSize1 : 0.0;
      t = (length - base - far) / 2 + base;
    } else {
      t = (length - m_arrowSize1 - far) / 2 + m_arrowSize1;
    }
    m_textPosition = m_defPoint2 - m_radialDir * t;
  } else {
    placeHomeOutside();
  }
  adjustTextByVert();
  if (m_textInside && m_dimtad == 0) {
    const bool keep = m_arrowsInside;
    if (adjustArrowPlace2()) m_arrowsInside = keep;
  }
  calcDirectionArrows();
  m_userTextPosition = m_textPosition;
}

int ZaRadialRecomputorEngine::getIntersectionPoints(ZaGePoint3d& p1, ZaGePoint3d& p2, bool alongArrows,
                                                    bool withGap) const {
  namespace e = za_radial_engine;
  const double w = boxWidth(withGap) / 2, h = boxHeight(withGap) / 2;
  const ZaGeVector3d x = e::turned(ZaGeVector3d::kXAxis, m_textRotation), y = e::perp(x);
  const ZaGePoint3d c = m_textPosition;
  const ZaGePoint3d bl = c - x * w - y * h, tl = c - x * w + y * h, tr = c + x * w + y * h, br = c + x * w - y * h;
  const ZaGePoint3d origin = alongArrows ? m_arrow1Point : c;
  const ZaGeVector3d dir = alongArrows ? m_arrow2Point - m_arrow1Point : m_defPoint1 - m_defPoint2;
  ZaGePoint3d hits[4];
  int n = 0;
  const ZaGePoint3d edges[5] = {bl, tl, tr, br, bl};
  for (int i = 0; i < 4; ++i)
    if (ZaGePoint3d at; e::lineMeetsSegment(origin, dir, edges[i], edges[i + 1], at)) hits[n++] = at;
  if (n == 2 || n == 1) {
    p1 = hits[0];
    if (n == 2) p2 = hits[1];
    return n;
  }
  if (n != 4) return 0;
  p1 = hits[0];
  p2 = hits[0].isEqualTo(hits[1]) ? hits[2] : hits[1];
  return 2;
}

double ZaRadialRecomputorEngine::lengthTextOnDimLine() const {
  if (!m_textHorizontal && !m_hasTextRotation) return boxWidth(true);
  ZaGePoint3d p1, p2;
  return getIntersectionPoints(p1, p2, false, true) == 2 ? p1.distanceTo(p2) : 0.0;
}

bool ZaRadialRecomputorEngine::adjustArrowPlace2() {
  namespace e = za_radial_engine;
  ZaGePoint3d p1, p2;
  const int n = getIntersectionPoints(p1, p2, true, false);
  m_arrowsInside = true;
  if (n != 2) return true;
  const ZaGePoint3d& far = m_defPoint1;
  const ZaGePoint3d& chord = m_defPoint2;
  const double a = p1.distanceTo(far), b = p2.distanceTo(far), c = p1.distanceTo(chord), d = p2.distanceTo(chord);
  const double cut = p1.distanceTo(p2);
  if (e::near0(cut - a - b)) {
    if (e::near0(cut - c - d)) return true;
    m_arrowsInside = false;
    return false;
  }
  if (e::near0(cut - c - d) || (m_textInside && std::min(a, b) < m_arrowSize)) {
    m_arrowsInside = false;
    return false;
  }
  if (!m_textInside) return false;
  if (!m_isRadial) {
    if (std::min(c, d) < m_arrowSize) m_arrowsInside = false;
    return false;
  }
  if ((p1 - far).isCodirectionalTo(p1 - chord)) m_textInside = false;
  return false;
}

void ZaRadialRecomputorEngine::preprocessDimPoints(int dimtmove) {
  textLocation(dimtmove);
  if (dimtmove == 2 || (m_dimatfit < 3 && m_textInside && dimtmove != 1)) {
    dimMove2();
    return;
  }
  if (!hasText()) return;
  const double margin = m_textMoveMode == 0 && m_dimatfit == 2 && !m_textInside ? m_arrowSize : 2 * m_arrowSize;
  if (m_textHorizontal || m_hasTextRotation) {
    if (isHorDimLine(M_PI / 32)) {
      m_textAnchor = m_userTextPosition;
      return;
    }
    snapHorizontalText(margin);
  } else {
    snapAlignedText(margin);
  }
}

// Horizontal text the user moved: its anchor where the horizontal through
// it meets the dimension line, the text kept clear of the line and of the
// chord-point arrowhead.
void ZaRadialRecomputorEngine::snapHorizontalText(double margin) {
  namespace e = za_radial_engine;
  int mode = m_textMoveMode;
  if (mode == 0) mode = isHorDimLine(M_PI / 12) ? 1 : 0;
  ZaGePoint3d& tp = m_userTextPosition;
  ZaGePoint3d q;
  if (!e::lineMeetsLine(m_defPoint1, m_radialDir, tp, m_ucsXAxis, q)) {
    m_textAnchor = e::foot(tp, m_defPoint1, m_radialDir);
    tp = m_textAnchor;
    m_textAnchor += m_radialDir * ((m_textInside ? 1.0 : -1.0) * (boxWidth(false) / 2 + m_gap));
    return;
  }
  m_textAnchor = q;
  m_textBesideLine = e::near0(q.distanceTo(m_defPoint1) + q.distanceTo(m_defPoint2) - m_defPoint1.distanceTo(m_defPoint2));
  const bool withArrow = m_dimtad == 0 || (m_dimtad == 1 && m_textBesideLine);
  const double w = boxWidth(false) / 2 + m_gap + (withArrow ? m_arrowSize : 0.0);
  const ZaGeVector3d v = m_textInside ? -m_radialDir : m_radialDir;
  double s = v.angleTo(m_ucsXAxis) - za_radial_math::kHalfPi < -1e-10 ? 1.0 : -1.0;
  if (!m_textInside && tp.distanceTo(m_defPoint1) < tp.distanceTo(m_defPoint2)) s = -s;
  if (mode == 0 && q.distanceTo(tp) < w) tp = q + m_ucsXAxis * (s * w);
  const double dq = q.distanceTo(m_defPoint2);
  if (dq < margin) {
    tp += v * (margin - dq);
    m_textAnchor += v * (margin - dq);
  }
}

// Aligned text the user moved: onto the dimension line, kept clear of the
// chord-point arrowhead.
void ZaRadialRecomputorEngine::snapAlignedText(double margin) {
  namespace e = za_radial_engine;
  ZaGePoint3d& tp = m_userTextPosition;
  const ZaGePoint3d q = e::foot(tp, m_defPoint1, m_radialDir);
  const double t = boxWidth(false) / 2 + m_gap + margin;
  if (q.distanceTo(m_defPoint2) < t && q.distanceTo(m_defPoint1) > q.distanceTo(m_defPoint2))
    tp = m_defPoint2 + m_radialDir * ((m_textInside ? -1.0 : 1.0) * t);
  else
    tp = ZaGePoint3d(q.x, q.y, 0.0);
  m_textAnchor = tp;
}

void ZaRadialRecomputorEngine::adjustUserDefText(int dimtmove, double arrowSize, double) {
  if (m_dimatfit < 3 && m_textInside && dimtmove != 1) return;
  m_userTextLaidOut = true;
  calcTextDirection();
  ZaGePoint3d& tp = m_userTextPosition;
  m_textPosition = tp;
  m_arrow1Point = m_defPoint2;
  m_arrow2Point = m_defPoint1;
  if (!hasText()) {
    m_arrowsInside = m_textInside;
    m_textAnchor = m_textPosition;
    calcDirectionArrows();
    adjustUserDefText0(0.0);
    tp = m_textPosition;
    return;
  }
  if (!m_isRadial && !m_textInside) m_farArrow = true;
  int mode = dimtmove;
  bool slanted = false;
  const bool level = m_textHorizontal || m_hasTextRotation;
  if (level) {
    if (dimtmove == 1) tp = m_textAnchor;
    const bool h = isHorDimLine(M_PI / 12);
    if (h) mode = 1;
    slanted = !h;
  }
  const ZaGeVector3d v = m_textInside ? -m_radialDir : m_radialDir;
  double s = v.angleTo(m_ucsXAxis) - za_radial_math::kHalfPi < -1e-10 ? 1.0 : -1.0;
  m_textNearFar = !m_textInside && tp.distanceTo(m_defPoint1) < tp.distanceTo(m_defPoint2);
  if (m_textNearFar) s = -s;
  if (mode == 1 && level) {
    double w = boxWidth(false) / 2 + m_gap;
    if (slanted && (m_dimtad == 0 || m_hasTextRotation || (dimtmove == 1 && m_dimtad == 1 && m_textInside)))
      w += m_arrowSize;
    m_textPosition = m_textAnchor + m_ucsXAxis * (s * w);
  }
  userTextLeader(mode, slanted, s);
  if (m_dimatfit == 2 && dimtmove == 0) m_arrowsInside = arrowSize < m_radius;
  else m_arrowsInside = m_textInside || m_textNearFar || m_textBesideLine;
  calcDirectionArrows();
  adjustUserDefText0(0.0);
}

// The landing or the slanted leader of text the user moved.
void ZaRadialRecomputorEngine::userTextLeader(int mode, bool slanted, double s) {
  namespace e = za_radial_engine;
  const ZaGePoint3d& tp = m_userTextPosition;
  bool landing = false;
  if (isTextMovedUp()) {
    adjustTextByVert();
    m_textShifted = true;
    landing = m_textHorizontal && m_dimtad != 0;
  }
  const double off = (mode == 0 ? boxWidth(false) / 2 : boxWidth(false) + m_gap) + (m_textFrame ? m_gap : 0.0);
  if (landing) {
    m_hasTextLine = true;
    m_textLineStart = m_textAnchor;
    if (!e::near0(tp.distanceTo(m_textAnchor))) {
      m_textLineEnd = tp + e::unit(tp - m_textAnchor) * off;
    } else {
      if (tp.x < m_textAnchor.x) s = -s;
      m_textLineEnd = tp + m_ucsXAxis * (s * off);
    }
  } else if (slanted) {
    m_hasTextLine = true;
    m_textLineStart = m_textAnchor;
    if (mode == 1) {
      m_textLineEnd = tp + m_ucsXAxis * (s * m_arrowSize);
    } else {
      const double w = boxWidth(false) / 2 + m_gap;
      const bool same = m_ucsXAxis.dotProduct(tp - m_textLineStart) > 0;
      m_textLineEnd = same ? tp - m_ucsXAxis * w : tp + m_ucsXAxis * w;
    }
  }
}
