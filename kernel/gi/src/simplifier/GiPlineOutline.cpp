// Outlines and mitred joints of wide lightweight-polyline segments.
#include "gi/simplifier/GiPlineOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/simplifier/GiPolyline.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace {
constexpr double kZaGiPoZero = 1e-10;

bool zaGiPoNonZero(double v) { return v > kZaGiPoZero || v < -kZaGiPoZero; }

ZaGePoint2d zaGiPo2d(const ZaGePoint3d& p) { return ZaGePoint2d(p.x, p.y); }

double zaGiPoCross(const ZaGeVector2d& a, const ZaGeVector2d& b) { return a.x * b.y - a.y * b.x; }

// Where the infinite lines p-q and r-s meet; false when parallel.
bool zaGiPoMeet(const ZaGePoint2d& p, const ZaGePoint2d& q, const ZaGePoint2d& r, const ZaGePoint2d& s,
                ZaGePoint2d& x) {
  const ZaGeVector2d u = q - p, v = s - r;
  const double den = zaGiPoCross(u, v);
  if (std::fabs(den) <= ZaGeContext::gTol.equalVector() * u.length() * v.length() || den == 0.0) return false;
  x = p + u * (zaGiPoCross(r - p, v) / den);
  return true;
}

// Along the axis on which the segment extends, whether p lies in its range.
bool zaGiPoIsPointOnSegment(const ZaGePoint2d& a, const ZaGePoint2d& b, const ZaGePoint2d& p) {
  if (std::fabs(a.x - b.x) > kZaGiPoZero) return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x);
  return p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

struct ZaGiPoWidths {
  double s0 = 0.0, s1 = 0.0, t0 = 0.0, t1 = 0.0;
};

ZaGiPoWidths zaGiPoWidthsOf(const ZaGiPolyline& pl, std::uint32_t s, std::uint32_t t, bool sArc, bool tArc) {
  ZaGiPoWidths w;
  const double cw = pl.getConstantWidth();
  if (zaGiPoNonZero(cw)) {
    w.s0 = w.s1 = w.t0 = w.t1 = cw;
  } else {
    pl.getWidthsAt(s, w.s0, w.s1);
    pl.getWidthsAt(t, w.t0, w.t1);
  }
  if (sArc) w.s0 = std::max(w.s0, 0.0), w.s1 = std::max(w.s1, 0.0);
  if (tArc) w.t0 = std::max(w.t0, 0.0), w.t1 = std::max(w.t1, 0.0);
  return w;
}

// The radial line through `on` meets both sides of `quad` close to `e`, and
// on at least one side's stretch.
bool zaGiPoRadialCorners(const ZaGePoint2d& center, const ZaGePoint2d& on, const ZaGePoint3dArray& quad,
                         const ZaGePoint2d& e, double w, ZaGePoint2d& right, ZaGePoint2d& left) {
  const ZaGePoint2d q0 = zaGiPo2d(quad[0]), q1 = zaGiPo2d(quad[1]), q2 = zaGiPo2d(quad[2]), q3 = zaGiPo2d(quad[3]);
  if (!zaGiPoMeet(center, on, q0, q3, right) || !zaGiPoMeet(center, on, q1, q2, left)) return false;
  const ZaGePoint2d m((right.x + left.x) / 2.0, (right.y + left.y) / 2.0);
  const double eps = m.asVector().length() * 1e-16;
  if (e.distanceTo(right) + eps > 2.0 * w || e.distanceTo(left) + eps > 2.0 * w) return false;
  if (e.distanceTo(m) + eps > w / 4.0) return false;
  return zaGiPoIsPointOnSegment(q0, q3, right) || zaGiPoIsPointOnSegment(q1, q2, left);
}
}  // namespace

ArcWidthEval::ArcWidthEval(double startWidth, double endWidth, double radius, const ZaGePoint3dArray& samples,
                           const ZaGePoint3d& center)
    : m_startRatio(startWidth * 0.5 / radius),
      m_stepRatio(samples.size() > 1 ? (endWidth - startWidth) * 0.5 / radius / double(samples.size() - 1) : 0.0),
      m_samples(samples),
      m_center(center) {}

ZaGeVector3d ArcWidthEval::halfWidthAt(std::uint32_t i) const {
  return (m_samples[i] - m_center) * (m_startRatio + double(i) * m_stepRatio);
}

void getPlineSegmentPoints(const ZaGeLineSeg2d& segment, double startWidth, double endWidth, double elevation,
                           ZaGePoint3dArray& points) {
  if (!zaGiPoNonZero(startWidth) && !zaGiPoNonZero(endWidth)) {
    while (points.size() < 4) points.append(ZaGePoint3d());
    points.setLogicalLength(4);
    return;
  }
  while (points.size() < 5) points.append(ZaGePoint3d());
  points.setLogicalLength(5);
  const ZaGePoint2d s = segment.startPoint(), e = segment.endPoint();
  const ZaGeVector2d d = e - s;
  const double len = d.length();
  const ZaGeVector2d u = len > 0.0 ? ZaGeVector2d(-d.y / len, d.x / len) : ZaGeVector2d(0.0, 0.0);
  auto at = [&](const ZaGePoint2d& p, double k) { return ZaGePoint3d(p.x + u.x * k, p.y + u.y * k, elevation); };
  points[0] = at(s, -startWidth / 2.0);
  points[1] = at(s, startWidth / 2.0);
  points[2] = at(e, endWidth / 2.0);
  points[3] = at(e, -endWidth / 2.0);
}

void extendWidth(ZaGePoint3dArray& points, const WidthEvaluator& evaluator) {
  const std::uint32_t n = points.size();
  points.setLogicalLength(2 * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const ZaGeVector3d h = evaluator.halfWidthAt(i);
    points[2 * n - 1 - i] = points[i] - h;
    points[i] = points[i] + h;
  }
}

void extendPlineArcSegmentWidth(ZaGePoint3dArray& points, double startWidth, double endWidth, double radius,
                                const ZaGePoint3d& center) {
  const ZaGePoint3dArray samples = points;
  extendWidth(points, ArcWidthEval(startWidth, endWidth, radius, samples, center));
}

bool ZaGiGeometrySimplifier::jointLineWithLine(const ZaGiPolyline& pl, std::uint32_t s, std::uint32_t t,
                                               ZaGePoint3dArray& points) {
  const ZaGiPoWidths w = zaGiPoWidthsOf(pl, s, t, false, false);
  const double z = pl.elevation();
  ZaGeLineSeg2d segT, segS;
  pl.getLineSegAt(t, segT);
  pl.getLineSegAt(s, segS);
  ZaGePoint3dArray quadT;
  getPlineSegmentPoints(segT, w.t0, w.t1, z, quadT);
  getPlineSegmentPoints(segS, w.s0, w.s1, z, points);
  if (!(zaGiPoNonZero(w.s0) || zaGiPoNonZero(w.s1)) || !zaGiPoNonZero(w.t0)) return false;
  const ZaGeVector2d ds = segS.endPoint() - segS.startPoint(), dt = segT.endPoint() - segT.startPoint();
  if (ds.length() == 0.0 || dt.length() == 0.0) return false;
  const double a = ds.angleTo(-dt);
  if (std::fabs(a - std::numbers::pi) <= 0.01) return false;
  const ZaGePoint2d e = segS.endPoint();
  ZaGePoint2d left, right;
  if (zaGiPoNonZero(pl.getConstantWidth())) {
    if (a <= 0.50536052) return false;
    const double turn = zaGiPoCross(ds, dt) > 0.0 ? ds.angleTo(dt) : -ds.angleTo(dt);
    const ZaGeVector2d unit = ds / ds.length();
    ZaGeVector2d n(-unit.y, unit.x);
    n.rotateBy(turn / 2.0);
    const double c = zaGiPoCross(unit, n);
    if (std::fabs(c) <= kZaGiPoZero) return false;
    const double k = (w.t0 / 2.0) / c;
    left = e + n * k;
    right = e - n * k;
  } else {
    if (!(a > kZaGiPoZero)) return false;
    if (!zaGiPoMeet(zaGiPo2d(points[0]), zaGiPo2d(points[3]), zaGiPo2d(quadT[0]), zaGiPo2d(quadT[3]), right) ||
        !zaGiPoMeet(zaGiPo2d(points[1]), zaGiPo2d(points[2]), zaGiPo2d(quadT[1]), zaGiPo2d(quadT[2]), left))
      return false;
    const double far = std::max(e.distanceTo(left), e.distanceTo(right));
    if (far / std::max(w.s1, w.t0) >= 2.0) return false;
  }
  points[2] = ZaGePoint3d(left.x, left.y, z);
  points[3] = ZaGePoint3d(right.x, right.y, z);
  return true;
}

bool ZaGiGeometrySimplifier::jointLineWithArc(const ZaGiPolyline& pl, std::uint32_t s, std::uint32_t t,
                                              ZaGePoint3dArray& points) {
  const ZaGiPoWidths w = zaGiPoWidthsOf(pl, s, t, false, true);
  const double z = pl.elevation();
  ZaGeLineSeg2d segS;
  pl.getLineSegAt(s, segS);
  getPlineSegmentPoints(segS, w.s0, w.s1, z, points);
  ZaGeCircArc2d arc;
  pl.getArcSegAt(t, arc);
  if (!zaGiPoNonZero(w.s1)) return false;
  ZaGePoint2d right, left;
  const ZaGePoint2d e = segS.endPoint();
  if (!zaGiPoRadialCorners(arc.center(), e, points, e, std::max(w.s1, w.t0), right, left)) return false;
  points[2] = ZaGePoint3d(left.x, left.y, z);
  points[3] = ZaGePoint3d(right.x, right.y, z);
  return true;
}

bool ZaGiGeometrySimplifier::jointArcWithLine(const ZaGiPolyline& pl, const ZaGeCircArc2d& arc, std::uint32_t s,
                                              std::uint32_t t, ZaGePoint3d& right3, ZaGePoint3d& left3) {
  const ZaGiPoWidths w = zaGiPoWidthsOf(pl, s, t, true, false);
  if (!zaGiPoNonZero(w.t0) || std::fabs(w.t0 - w.t1) > kZaGiPoZero || std::fabs(w.s0 - w.s1) > kZaGiPoZero)
    return false;
  const double z = pl.elevation();
  ZaGeLineSeg2d segT;
  pl.getLineSegAt(t, segT);
  ZaGePoint3dArray quad;
  getPlineSegmentPoints(segT, w.t0, w.t1, z, quad);
  ZaGePoint2d right, left;
  const ZaGePoint2d e = segT.startPoint();
  if (!zaGiPoRadialCorners(arc.center(), e, quad, e, std::max(w.s1, w.t0), right, left)) return false;
  right3 = ZaGePoint3d(right.x, right.y, z);
  left3 = ZaGePoint3d(left.x, left.y, z);
  return true;
}
