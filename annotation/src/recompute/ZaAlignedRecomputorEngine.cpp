// The layout of linear dimensions.
#include "annotation/recompute/ZaAlignedRecomputorEngine.h"

#include <cmath>

namespace za_aligned_engine {
bool zero(double v) { return !(std::fabs(v) > 1e-10); }

ZaGeVector3d unitOr(const ZaGeVector3d& v, const ZaGeVector3d& fallback) {
  const double len = v.length();
  return len > 1e-10 && std::isfinite(len) ? v / len : fallback;
}

ZaGeVector3d turned(ZaGeVector3d v, double angle) { return v.rotateBy(angle, ZaGeVector3d::kZAxis); }

/// Where the line through p along d meets the line through q along e;
/// false for parallel lines.
bool meet(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGePoint3d& q, const ZaGeVector3d& e, ZaGePoint3d& out) {
  const double c = e.x * d.y - e.y * d.x;
  if (std::fabs(c) <= 1e-12) return false;
  const double r = (q.y - p.y) * e.x - (q.x - p.x) * e.y;
  out = p + d * (r / c);
  return std::isfinite(out.x) && std::isfinite(out.y);
}
}  // namespace za_aligned_engine

void ZaAlignedRecomputorEngine::transformBy(const ZaGeMatrix3d& m) {
  ZaRecomputorEngine::transformBy(m);
  const ZaGePoint3d p = m * m_dimLinePoint;
  m_dimLinePoint = ZaGePoint3d(p.x, p.y, 0.0);
}

void ZaAlignedRecomputorEngine::preprocessData(double oblique, bool rotated, double rotation) {
  m_oblique = std::isfinite(oblique) ? oblique : 0.0;
  m_rotated = rotated;
  m_rotation = std::isfinite(rotation) ? rotation : 0.0;
  placeDimLine(m_dimLinePoint);
}

void ZaAlignedRecomputorEngine::placeDimLine(const ZaGePoint3d& through) {
  namespace e = za_aligned_engine;
  const ZaGeVector3d along = m_rotated ? e::turned(ZaGeVector3d::kXAxis, m_rotation)
                                       : e::unitOr(m_defPoint2 - m_defPoint1, ZaGeVector3d::kXAxis);
  const ZaGeVector3d ext = e::turned(along, e::zero(m_oblique) ? M_PI / 2 : m_oblique);
  if (!e::meet(m_defPoint1, ext, through, along, m_dimLinePoint1)) m_dimLinePoint1 = m_defPoint1;
  if (!e::meet(m_defPoint2, ext, through, along, m_dimLinePoint2)) m_dimLinePoint2 = m_defPoint2;
  m_extLineDir = ext;
  m_extLine1Dir = e::unitOr(m_dimLinePoint1 - m_defPoint1, ext);
  m_extLine2Dir = e::unitOr(m_dimLinePoint2 - m_defPoint2, ext);
  m_dimLineDir = e::unitOr(m_dimLinePoint2 - m_dimLinePoint1, along);
  m_dimLineLength = (m_dimLinePoint2 - m_dimLinePoint1).length();
  m_dimLineMiddle = m_dimLinePoint1 + (m_dimLinePoint2 - m_dimLinePoint1) * 0.5;
}

ZaGeVector3d ZaAlignedRecomputorEngine::textDirectionFor(bool inside) const {
  if (m_hasTextRotation) return m_textDirection;
  if (inside ? m_dimtih : m_dimtoh) return m_ucsXAxis;
  ZaGeVector3d d = m_dimLineDir;
  // Text reads from left to right, or upwards on a vertical line.
  const double x = d.dotProduct(m_ucsXAxis), y = d.dotProduct(m_ucsYAxis);
  if (x < -1e-10 || (std::fabs(x) <= 1e-10 && y < 0)) d = -d;
  return d;
}

double ZaAlignedRecomputorEngine::widthAlongDimLine() const {
  const double c = std::fabs(m_textDirection.dotProduct(m_dimLineDir));
  const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
  return textWidth() * c + textHeight() * s;
}

void ZaAlignedRecomputorEngine::fitTextAndArrows() {
  m_arrowsFit = m_dimLineLength >= 2.0 * m_arrowSize;
  m_arrowsInside = m_arrowsFit;
  m_textInside = true;
}

void ZaAlignedRecomputorEngine::adjustTextAndArrowsPlace(int atfit, bool tix) {
  m_textDirection = textDirectionFor(true);
  const double w = widthAlongDimLine();
  m_arrowsFit = m_dimLineLength >= 2.0 * m_arrowSize;
  m_textFits = m_dimLineLength >= w;
  m_textAndArrowsFit = m_dimLineLength >= w + 2.0 * m_arrowSize;
  if (m_textAndArrowsFit) {
    m_arrowsInside = m_textInside = true;
  } else if (atfit == 1) {
    m_arrowsInside = m_arrowsFit, m_textInside = false;
  } else if (atfit == 2) {
    m_textInside = m_textFits, m_arrowsInside = false;
  } else if (atfit == 3) {
    m_textInside = m_textFits;
    m_arrowsInside = !m_textFits && m_arrowsFit;
  } else {
    m_arrowsInside = m_textInside = false;
  }
  if (tix) m_textInside = true;
  m_textDirection = textDirectionFor(m_textInside);
}

void ZaAlignedRecomputorEngine::setOffLine(ZaGePoint3d& center) const {
  ZaGeVector3d up = za_aligned_engine::turned(m_textDirection, M_PI / 2);
  const double h = m_textHeight;
  if (m_dimtad == 0) {
    if (!za_aligned_engine::zero(m_dimtvp)) center += up * (m_dimtvp * h);
    return;
  }
  // Outside (2) puts the text on the side away from the measured points.
  if (m_dimtad == 2 && up.dotProduct(m_extLineDir) < 0) up = -up;
  if (m_dimtad == 4) up = -up;
  center += up * (m_gap + h / 2);
}

void ZaAlignedRecomputorEngine::adjustTextLocation() {
  const double w = widthAlongDimLine();
  const ZaGeVector3d& d = m_dimLineDir;
  ZaGePoint3d c = m_dimLineMiddle;
  m_hasTextLine = false;
  if (m_textInside) {
    if (m_dimjust == 1) c = m_dimLinePoint1 + d * (m_arrowSize + w / 2);
    else if (m_dimjust == 2) c = m_dimLinePoint2 - d * (m_arrowSize + w / 2);
    m_textOnDimLine = m_dimtad == 0 && za_aligned_engine::zero(m_dimtvp);
  } else {
    // Beyond extension line 2 (or 1 with DIMJUST 1), past the tails.
    const bool atOne = m_dimjust == 1 || m_outsideTextAtExtLine1;
    const double past = (m_arrowsInside ? m_arrowSize : 2.0 * m_arrowSize) + w / 2;
    c = atOne ? m_dimLinePoint1 - d * past : m_dimLinePoint2 + d * past;
    m_textLineStart = atOne ? m_dimLinePoint1 : m_dimLinePoint2;
    const double reach = m_dimtad == 0 ? past - w / 2 : past + w / 2;
    m_textLineEnd = atOne ? m_dimLinePoint1 - d * reach : m_dimLinePoint2 + d * reach;
    m_hasTextLine = true;
    m_textOnDimLine = false;
  }
  setOffLine(c);
  m_textPosition = c;
  m_userTextPosition = ZaGePoint3d(c.x, c.y, m_userTextPosition.z);
}

void ZaAlignedRecomputorEngine::adjustUserDefText(int tmove) {
  m_dimtmove = unsigned(tmove);
  m_textPosition.z = 0.0;
  const ZaGePoint3d user = m_textPosition;
  m_userTextPosition = ZaGePoint3d(user.x, user.y, m_userTextPosition.z);
  m_textDirection = textDirectionFor(true);
  ZaGeVector3d up = za_aligned_engine::turned(m_textDirection, M_PI / 2);
  if (tmove == 0) {
    // The dimension line follows the text.
    ZaGePoint3d through = user;
    if (m_dimtad != 0) through -= up * (up.dotProduct(m_extLineDir) < 0 && m_dimtad == 2 ? -1.0 : 1.0) * (m_gap + m_textHeight / 2);
    placeDimLine(through);
  }
  const double t = (user - m_dimLinePoint1).dotProduct(m_dimLineDir);
  const double w = widthAlongDimLine();
  m_arrowsFit = m_dimLineLength >= 2.0 * m_arrowSize;
  m_textInside = t >= 0 && t <= m_dimLineLength;
  m_arrowsInside = m_arrowsFit && (!m_textInside || m_dimLineLength >= w + 2 * m_arrowSize);
  m_textOnDimLine = tmove == 0 && m_textInside && m_dimtad == 0;
  m_hasTextLine = false;
  if (tmove == 0 && !m_textInside) {
    const bool beyond2 = t > m_dimLineLength;
    m_textLineStart = beyond2 ? m_dimLinePoint2 : m_dimLinePoint1;
    const double reach = m_dimtad == 0 ? w / 2 : -w / 2;
    m_textLineEnd = m_dimLinePoint1 + m_dimLineDir * (beyond2 ? t - reach : t + reach);
    m_hasTextLine = true;
  }
  m_hasLeader = false;
  if (tmove == 1) {
    const double off = std::fabs((user - m_dimLineMiddle).dotProduct(za_aligned_engine::turned(m_dimLineDir, M_PI / 2)));
    if (off > m_textHeight) {
      const double side = (m_dimLineMiddle - user).dotProduct(m_textDirection) < 0 ? -1.0 : 1.0;
      m_leaderPoint1 = user + m_textDirection * (side * textWidth() / 2);
      m_leaderPoint2 = m_leaderPoint1 + m_textDirection * (side * m_arrowSize);
      m_leaderPoint3 = m_dimLineMiddle;
      m_hasLeader = true;
    }
  }
}

void ZaAlignedRecomputorEngine::calcDimLinesPoints(double dimdle, bool tofl) {
  const ZaGeVector3d& d = m_dimLineDir;
  m_arrow1Point = m_dimLinePoint1;
  m_arrow2Point = m_dimLinePoint2;
  m_arrow1Dir = m_arrowsInside ? d : -d;
  m_arrow2Dir = m_arrowsInside ? -d : d;
  if (m_arrow1Flipped) m_arrow1Dir = -m_arrow1Dir;
  if (m_arrow2Flipped) m_arrow2Dir = -m_arrow2Dir;
  const double dle = std::isfinite(dimdle) && dimdle > 0 && m_arrowSize1 == 0 ? dimdle : 0.0;
  const ZaGePoint3d s = m_arrowsInside ? m_dimLinePoint1 + d * (m_arrowSize1 - (m_arrowSize1 == 0 ? dle : 0))
                                       : m_dimLinePoint1;
  const double dle2 = std::isfinite(dimdle) && dimdle > 0 && m_arrowSize2 == 0 ? dimdle : 0.0;
  const ZaGePoint3d e = m_arrowsInside ? m_dimLinePoint2 - d * (m_arrowSize2 - (m_arrowSize2 == 0 ? dle2 : 0))
                                       : m_dimLinePoint2;
  m_hasTail1 = m_hasTail2 = !m_arrowsInside && m_arrowSize > 0;
  m_tail1Start = m_dimLinePoint1 - d * m_arrowSize1;
  m_tail1End = m_dimLinePoint1 - d * (m_arrowSize1 + m_arrowSize);
  m_tail2Start = m_dimLinePoint2 + d * m_arrowSize2;
  m_tail2End = m_dimLinePoint2 + d * (m_arrowSize2 + m_arrowSize);
  m_dimLine1Start = s;
  m_dimLine2End = e;
  if (!m_arrowsInside && !tofl) {
    m_dimLineParts = 0;
    return;
  }
  const double half = widthAlongDimLine() / 2;
  const double t = (m_textPosition - m_dimLinePoint1).dotProduct(d);
  const bool broken = m_textOnDimLine && m_textInside && half > 0;
  m_dimLineParts = broken ? 2 : 1;
  m_dimLine1End = broken ? m_dimLinePoint1 + d * (t - half) : e;
  m_dimLine2Start = broken ? m_dimLinePoint1 + d * (t + half) : s;
}
