// The closed outline of a section: the back vertices built behind the
// section line and the test whether the outline crosses itself.
#include <algorithm>
#include <cmath>

#include "entities/section/ZaDbSection.h"
#include "section/ZaDbSectionSegments.h"

namespace zadb_section_segments {
bool segmentsMeet(const ZaGePoint3d& p0, const ZaGePoint3d& p1, const ZaGePoint3d& q0, const ZaGePoint3d& q1) {
  const ZaGeVector3d d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
  const double tiny = 1e-24;
  double s = 0.0, t = 0.0;
  if (a <= tiny && e <= tiny) return p0.isEqualTo(q0);
  if (a <= tiny) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = d1.dotProduct(r);
    if (e <= tiny) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = d1.dotProduct(d2), denom = a * e - b * b;
      s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0.0) t = 0.0, s = std::clamp(-c / a, 0.0, 1.0);
      else if (t > 1.0) t = 1.0, s = std::clamp((b - c) / a, 0.0, 1.0);
    }
  }
  return (p0 + d1 * s).isEqualTo(q0 + d2 * t);
}

bool onSegment(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return segmentsMeet(p, p, a, b);
}

ZaGePoint3d closestOnLine(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGeVector3d& d) {
  const double dd = d.dotProduct(d);
  return dd > 0.0 ? a + d * ((p - a).dotProduct(d) / dd) : a;
}

/// Whether the polyline through `points` meets the segment q0-q1.
bool polylineMeets(const ZaGePoint3dArray& points, unsigned count, const ZaGePoint3d& q0, const ZaGePoint3d& q1) {
  for (unsigned i = 1; i < count; ++i)
    if (segmentsMeet(points[i - 1], points[i], q0, q1)) return true;
  return false;
}
}  // namespace zadb_section_segments

bool ZaDbSectionImpl::testSelfIntersections() const {
  ZaGePoint3dArray points = m_vertices;
  if (m_state == ZaDbSection::kPlane) points.setLogicalLength(unsigned(std::min<int>(m_frontCount, int(points.size()))));
  else if (!points.isEmpty()) points.push_back(points[0]);
  const unsigned segments = points.size() > 0 ? unsigned(points.size()) - 1 : 0;
  const bool closed = segments > 2 && points[0].isEqualTo(points.last());
  // Neighbouring segments share a vertex; only segments apart count.
  for (unsigned i = 0; i < segments; ++i)
    for (unsigned j = i + 2; j < segments; ++j) {
      if (closed && i == 0 && j == segments - 1) continue;
      if (zadb_section_segments::segmentsMeet(points[i], points[i + 1], points[j], points[j + 1])) return true;
    }
  return false;
}

bool ZaDbSectionImpl::appendJogEnd(ZaGePoint3d& last, const ZaGeVector3d& u, const ZaGeVector3d& v, double& a) {
  const unsigned f = unsigned(m_frontCount);
  const ZaGeVector3d w = last - m_vertices[f - 2];
  if (w.isZeroLength() || !w.isParallelTo(v)) return false;
  const ZaGePoint3d x = last + u * (0.05 * a);
  if (zadb_section_segments::polylineMeets(m_vertices, f - 1, x, last)) return false;
  m_vertices.push_back(x);
  ++m_frontCount;
  last = x;
  a = (x - m_vertices[0]).dotProduct(u);
  return true;
}

void ZaDbSectionImpl::createBackVertices() {
  if (m_vertices.size() < 2) {
    m_frontCount = int(m_vertices.size()) + 2;
    m_vertices.push_back(ZaGePoint3d::kOrigin);
    m_vertices.push_back(ZaGePoint3d::kOrigin);
    invalidateSolidCache();
    return;
  }
  m_frontCount = std::clamp(m_frontCount, 2, int(m_vertices.size()));
  m_vertices.setLogicalLength(unsigned(m_frontCount));
  const ZaGePoint3d first = m_vertices[0];
  ZaGePoint3d last = m_vertices[unsigned(m_frontCount) - 1];
  // The side comes from the front line itself: the normal of a two-vertex
  // line is zero outside the plane state, and the back of a boundary is
  // what is being built here.
  const ZaGeVector3d d = m_vertices[1] - first;
  ZaGeVector3d v(0, 0, 0);
  if (d.length() > 1e-10 && !d.isParallelTo(m_verticalDir)) v = zadbSectionUnitOrZero(m_verticalDir.crossProduct(d));
  if (!m_viewingSide) v = -v;
  if (v.isZeroLength()) {
    m_vertices.push_back(last);
    m_vertices.push_back(first);
    invalidateSolidCache();
    return;
  }
  const ZaGeVector3d u = d.normal();
  double a = (last - first).dotProduct(u);
  double depth = std::fabs(a);
  if (m_frontCount > 2) {
    const double b = (m_vertices[2] - first).dotProduct(v);
    if (b > depth) depth = 1.5 * b;
  }
  if (std::fabs(a) <= ZaGeContext::gTol.equalPoint()) {
    m_vertices.push_back(first + v * depth);
    m_vertices.push_back(first + v * depth);
  } else {
    if (m_frontCount > 2) appendJogEnd(last, u, v, a);
    m_vertices.push_back(first + v * depth + u * a);
    m_vertices.push_back(first + v * depth);
  }
  invalidateSolidCache();
}
