// The jogged radius layout: dimension-line pieces and jog, text direction
// and place, the cut around the text, and the extension arc.
#include "annotation/recompute/ZaRadialLargeRecomputorEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZaRadialEngineMath.h"

namespace za_radial_large {
using namespace za_radial_math;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

ZaGePoint3d flat(const ZaGePoint3d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }
bool zeroVector(const ZaGeVector3d& v) { return near0(v.length()); }
/// Whether `p` lies on the line through `a` along `d`.
bool onLine(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGeVector3d& d) {
  if (zeroVector(d)) return near0(p.distanceTo(a));
  return near0(foot(p, a, d).distanceTo(flat(p)));
}
/// The crossing of the segments `a`-`b` and `c`-`d`.
bool segmentMeetsSegment(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGePoint3d& d,
                         ZaGePoint3d& at) {
  if (!lineMeetsLine(a, b - a, c, d - c, at)) return false;
  return footOnSegment(at, a, b) && footOnSegment(at, c, d);
}
double chordAngle(double d, double r) {
  if (!(r > 0)) return 0.0;
  return 2 * std::asin(std::clamp(d / (2 * r), -1.0, 1.0));
}
double arcEnd(double start, double end) {
  return end < start ? end + kTwoPi * std::ceil((start - end) / kTwoPi) : end;
}
bool onArc(const ZaGePoint3d& p, const ZaGePoint3d& c, double r, double start, double end) {
  if (!near0(p.distanceTo(c) - r)) return false;
  double t = std::fmod(std::atan2(p.y - c.y, p.x - c.x) - start, kTwoPi);
  if (t < 0) t += kTwoPi;
  return start + t <= arcEnd(start, end) + 1e-10;
}
}  // namespace za_radial_large

void ZaRadialLargeRecomputorEngine::transformBy(const ZaGeMatrix3d& m) {
  namespace l = za_radial_large;
  m_center = l::flat(m * m_center);
  m_chordPoint = l::flat(m * m_chordPoint);
  m_overrideCenter = l::flat(m * m_overrideCenter);
  m_jogPoint = l::flat(m * m_jogPoint);
}

void ZaRadialLargeRecomputorEngine::setTextParams(std::uint16_t dimtad, double dimgap) {
  m_dimtad = dimtad;
  m_textFrame = dimgap < 0;
  m_gap = std::isfinite(dimgap) ? std::fabs(dimgap) : 0.0;
}

double ZaRadialLargeRecomputorEngine::boxWidth(bool withGap) const {
  if (m_labelShown || m_rateShown || m_inspectionShape) return textWidth() - (withGap ? 0.0 : 2 * m_gap);
  return m_textWidth > 0 ? m_textWidth + (withGap ? 2 * m_gap : 0.0) : 0.0;
}

double ZaRadialLargeRecomputorEngine::boxHeight(bool withGap) const {
  if (m_labelShown || m_rateShown || m_inspectionShape) return textHeight() - (withGap ? 0.0 : 2 * m_gap);
  return m_textHeight > 0 ? m_textHeight + (withGap ? 2 * m_gap : 0.0) : 0.0;
}

void ZaRadialLargeRecomputorEngine::calcDimLines() {
  namespace l = za_radial_large;
  ZaGeVector3d v = m_center - m_chordPoint;
  if (m_center.distanceTo(m_overrideCenter) > m_center.distanceTo(m_chordPoint)) {
    ZaGePoint3d q;
    if (l::lineMeetsLine(m_center, v.perpVector(), m_overrideCenter, v, q) &&
        m_chordPoint.distanceTo(m_center) < q.distanceTo(m_overrideCenter)) {
      const ZaGeVector3d w = q - m_overrideCenter;
      if (!l::zeroVector(w) && w.isCodirectionalTo(v)) v = -v;
    }
  }
  m_dimLineDir = l::zeroVector(v) ? m_ucsXAxis : l::unit(v);
  const ZaGeVector3d u = m_center - m_overrideCenter;
  double j = m_jogAngle;
  if (v.angleTo(u, ZaGeVector3d::kZAxis) > l::kPi) j = -j;
  const ZaGeVector3d v3 = std::isfinite(j) && std::fabs(j) <= 1e10 ? l::turned(v, j) : v;
  ZaGePoint3d at;
  if (l::lineMeetsLine(m_chordPoint, v, m_jogPoint, v3, at)) m_jogStart = at;
  if (l::lineMeetsLine(m_overrideCenter, v, m_jogPoint, v3, at)) m_jogEnd = at;
  m_arrowBackPoint = m_chordPoint + m_dimLineDir * m_arrowSize1;
  if (l::onLine(m_textPosition, m_chordPoint, v) || m_hasTextRotation || m_textHorizontal) m_textOnDimLine = true;
}

void ZaRadialLargeRecomputorEngine::calcTextDirection() {
  if (m_hasTextRotation || m_textHorizontal) return;
  const ZaGeVector3d v = m_center - m_chordPoint;
  const double a = v.angleTo(m_ucsXAxis, ZaGeVector3d::kZAxis);
  m_textDirection = a <= za_radial_large::kHalfPi || a >= 4.71238898038469 ? v : -v;
}

void ZaRadialLargeRecomputorEngine::calcTextHomePosition(std::uint16_t dimtmove) {
  const double t = (m_jogStart.distanceTo(m_chordPoint) - m_arrowSize1) / 2 + m_arrowSize1;
  m_textPosition = m_chordPoint + m_dimLineDir * t;
  adjustTextByVert(dimtmove);
  if (m_dimtad == 0 || m_hasTextRotation || m_textHorizontal) m_textOnDimLine = true;
}

void ZaRadialLargeRecomputorEngine::adjustTextByVert(std::uint16_t dimtmove) {
  namespace l = za_radial_large;
  if (!m_hasTextRotation && !m_textHorizontal && m_dimtad != 0) {
    ZaGeVector3d n = l::unit(ZaGeVector3d::kZAxis.crossProduct(m_textDirection));
    if (m_dimtad == 4) n = -n;
    const double off = boxHeight(false) / 2 + m_gap + (m_textFrame ? m_gap : 0.0);
    if (!m_hasXText) m_textPosition += n * off;
    m_textOnDimLine = false;
  } else if (m_textHorizontal && !m_hasTextRotation && dimtmove < 2 && m_dimtad != 0) {
    const ZaGeVector3d u = m_center - m_chordPoint;
    ZaGeVector3d n = l::unit(ZaGeVector3d::kZAxis.crossProduct(u));
    if (m_dimtad == 4) n = -n;
    const double a = u.angleTo(ZaGeVector3d::kXAxis);
    const double off = boxHeight(true) / 2 * std::cos(a) + boxWidth(true) / 2 * std::sin(a);
    if (!m_hasXText) m_textPosition += n * off;
    m_textOnDimLine = false;
  }
}

void ZaRadialLargeRecomputorEngine::intersectTextBoxWithDimLine() {
  namespace l = za_radial_large;
  m_textCutsLine = false;
  if (!m_textOnDimLine) return;
  const double w = boxWidth(true) / 2, h = boxHeight(true) / 2;
  const ZaGeVector3d x = l::turned(ZaGeVector3d::kXAxis, std::isfinite(m_textRotation) ? m_textRotation : 0.0);
  const ZaGeVector3d y = l::perp(x);
  const ZaGePoint3d c = l::flat(m_textPosition);
  const ZaGePoint3d bl = c - x * w - y * h, tl = c - x * w + y * h, tr = c + x * w + y * h, br = c + x * w - y * h;
  const ZaGePoint3d edges[4][2] = {{bl, tl}, {tl, tr}, {tr, br}, {br, bl}};
  std::vector<ZaGePoint3d> hits;
  for (const auto& edge : edges) {
    ZaGePoint3d at;
    if (l::segmentMeetsSegment(m_jogStart, m_chordPoint, edge[0], edge[1], at)) hits.push_back(at);
  }
  if (hits.size() == 2) {
    const bool firstNearer = hits[0].distanceTo(m_chordPoint) <= hits[1].distanceTo(m_chordPoint);
    m_cutPoint1 = firstNearer ? hits[1] : hits[0];
    m_cutPoint2 = firstNearer ? hits[0] : hits[1];
    m_textCutsLine = true;
    m_cutCount = 2;
  } else if (hits.size() == 1) {
    const ZaGePoint3d& hit = hits[0];
    m_textCutsLine = true;
    m_cutCount = 1;
    m_cutPoint2 = hit;
    m_cutPoint1 = hit.distanceTo(m_jogStart) <= hit.distanceTo(m_chordPoint) ? m_arrowBackPoint : m_jogStart;
  }
}

bool ZaRadialLargeRecomputorEngine::calcExtensionArc(double start, double end, double dimexe, double dimexo) {
  namespace l = za_radial_large;
  const double r = m_chordPoint.distanceTo(m_center);
  if (l::zero(end - start) || !std::isfinite(end - start)) return false;
  if (l::onArc(m_chordPoint, m_center, r, start, end)) return false;
  const double last = l::arcEnd(start, end);
  const auto at = [&](double a) { return m_center + ZaGeVector3d(std::cos(a), std::sin(a), 0) * r; };
  const double ds = m_chordPoint.distanceTo(at(start)), de = m_chordPoint.distanceTo(at(last));
  const double s = de <= ds ? 1.0 : -1.0, d = de <= ds ? de : ds;
  m_extArcStartAngle = de <= ds ? last : start;
  m_extArcEndAngle = m_extArcStartAngle + s * l::chordAngle(d, r) + s * l::chordAngle(dimexe, r);
  if (dimexo < d) m_extArcStartAngle += s * l::chordAngle(dimexo, r);
  if (m_extArcStartAngle > m_extArcEndAngle) std::swap(m_extArcStartAngle, m_extArcEndAngle);
  return true;
}
