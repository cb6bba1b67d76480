// Lightweight polyline drawing.
//
// TODO-INTEGRATION: the geometry interface's polyline adaptor and its
// `pline` pipeline (wide segments, fill, linetype over vertices) are not
// there yet. Until they land the polyline draws its segments itself: with
// linetype generation one polyline through all vertices (arcs as points),
// else one call per segment (a straight segment as a two-point polyline,
// an arc as a circular arc); a segment with width as a filled outline.
#include <cmath>
#include <vector>

#include "GiCommonDraw.h"
#include "ZaDbCurveDrawSettings.h"
#include "ZaDbPolyline.h"

namespace {
constexpr int kZaPlArcSteps = 16;

/// Points of segment i along its middle line (ends included).
void zaPlSegmentPoints(const ZaDbPolylineImpl& r, unsigned i, std::vector<ZaGePoint3d>& out) {
  if (r.segType(i) != ZaDbPolyline::kArc) {
    out.push_back(r.toWorld(r.m_points[r.nextIndex(i)]));
    return;
  }
  ZaDbBulgeArc a = r.arcAt(i);
  for (int k = 1; k <= kZaPlArcSteps; ++k) out.push_back(r.toWorld(a.pointAt(double(k) / kZaPlArcSteps)));
}

/// The outline of a wide segment: the left side forwards, the right back.
std::vector<ZaGePoint3d> zaPlWideOutline(const ZaDbPolylineImpl& r, unsigned i, double sw, double ew) {
  const ZaGePoint2d &p = r.m_points[i], &q = r.m_points[r.nextIndex(i)];
  std::vector<ZaGePoint2d> left, right;
  const bool arc = r.segType(i) == ZaDbPolyline::kArc;
  const int steps = arc ? kZaPlArcSteps : 1;
  for (int k = 0; k <= steps; ++k) {
    double f = double(k) / steps, w = (sw + (ew - sw) * f) / 2;
    ZaGePoint2d m;
    ZaGeVector2d n;
    if (arc) {
      ZaDbBulgeArc a = r.arcAt(i);
      m = a.pointAt(f);
      n = (m - a.center).normal() * (a.sweep > 0 ? -1.0 : 1.0);
    } else {
      ZaGeVector2d d = (q - p).normal();
      m = p + (q - p) * f;
      n = ZaGeVector2d(-d.y, d.x);
    }
    left.push_back(m + n * w);
    right.push_back(m - n * w);
  }
  std::vector<ZaGePoint3d> out;
  for (const auto& v : left) out.push_back(r.toWorld(v));
  for (auto it = right.rbegin(); it != right.rend(); ++it) out.push_back(r.toWorld(*it));
  return out;
}

void zaPlDrawSegment(const ZaDbPolylineImpl& r, unsigned i, ZaGiWorldGeometry& geom) {
  double sw = 0, ew = 0;
  r.getWidthsAt(i, sw, ew);
  if (sw > 0.0 || ew > 0.0) {
    std::vector<ZaGePoint3d> outline = zaPlWideOutline(r, i, sw, ew);
    geom.polygon(std::int32_t(outline.size()), outline.data());
    return;
  }
  if (r.segType(i) == ZaDbPolyline::kArc) {
    ZaDbBulgeArc a = r.arcAt(i);
    ZaGeVector3d start = r.ecs() * ZaGeVector3d(std::cos(a.startAngle), std::sin(a.startAngle), 0.0);
    ZaGeVector3d n = a.sweep < 0 ? -r.m_normal : r.m_normal;
    geom.circularArc(r.toWorld(a.center), a.radius, n, start, std::fabs(a.sweep), kZaGiArcSimple);
    return;
  }
  ZaGePoint3d pts[2] = {r.toWorld(r.m_points[i]), r.toWorld(r.m_points[r.nextIndex(i)])};
  geom.polyline(2, pts, &r.m_normal, std::int64_t(i) + 1);
}
}  // namespace

bool ZaDbPolyline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const bool fill = ZaDbCurveDrawSettings::fillMode(this, wd);
  wd->subEntityTraits().setFillType(fill ? kZaGiFillAlways : kZaGiFillNever);
  drawGeometry(wd);
  return true;
}

void ZaDbPolyline::drawGeometry(ZaGiWorldDraw* wd) const {
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  if (n == 0) return;
  const unsigned segs = n == 1 ? 0 : (r->m_closed ? n : n - 1);
  if (segs == 0) {
    ZaGePoint3d p[2] = {r->toWorld(r->m_points[0]), r->toWorld(r->m_points[0])};
    wd->geometry().polyline(2, p, &r->m_normal, 1);
    return;
  }
  if (r->m_plinegen && !r->hasWidth()) {
    std::vector<ZaGePoint3d> pts{r->toWorld(r->m_points[0])};
    for (unsigned i = 0; i < segs; ++i) zaPlSegmentPoints(*r, i, pts);
    wd->geometry().polyline(std::int32_t(pts.size()), pts.data(), &r->m_normal, -1);
    return;
  }
  for (unsigned i = 0; i < segs; ++i) zaPlDrawSegment(*r, i, wd->geometry());
}
