// 2D extents: growing, containment, overlap and transformation.
#include "ZaGeExtents2d.h"

#include <algorithm>

#include "ZaGeMatrix2d.h"

ZaGeExtents2d& ZaGeExtents2d::set(const ZaGePoint2d& minPt, const ZaGePoint2d& maxPt) {
  m_min = minPt;
  m_max = maxPt;
  return *this;
}

ZaGeExtents2d& ZaGeExtents2d::addPoint(const ZaGePoint2d& p) {
  if (!isValidExtents()) return set(p, p);
  for (unsigned i = 0; i < 2; ++i) {
    if (p[i] < m_min[i]) m_min[i] = p[i];
    if (p[i] > m_max[i]) m_max[i] = p[i];
  }
  return *this;
}

ZaGeExtents2d& ZaGeExtents2d::addPoints(const ZaGePoint2dArray& points) {
  if (points.isEmpty()) return *this;
  unsigned start = 0;
  if (!isValidExtents()) set(points[0], points[0]), start = 1;
  for (unsigned i = start; i < points.length(); ++i) addPoint(points[i]);
  return *this;
}

ZaGeExtents2d& ZaGeExtents2d::addExt(const ZaGeExtents2d& other) {
  if (!other.isValidExtents()) return *this;
  addPoint(other.m_min);
  return addPoint(other.m_max);
}

ZaGeExtents2d& ZaGeExtents2d::expandBy(const ZaGeVector2d& v) {
  if (!isValidExtents()) return *this;
  const ZaGePoint2d a = m_min + v, b = m_max + v;
  addPoint(a);
  return addPoint(b);
}

bool ZaGeExtents2d::contains(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  const double t = tol.equalPoint();
  for (unsigned i = 0; i < 2; ++i)
    if (!(m_min[i] - t <= p[i] && p[i] <= m_max[i] + t)) return false;
  return true;
}

bool ZaGeExtents2d::contains(const ZaGeExtents2d& other, const ZaGeTol& tol) const {
  const double t = tol.equalPoint();
  for (unsigned i = 0; i < 2; ++i)
    if (!(m_min[i] <= other.m_min[i] + t && m_max[i] >= other.m_max[i] - t)) return false;
  return true;
}

bool ZaGeExtents2d::isDisjoint(const ZaGeExtents2d& other, const ZaGeTol& tol) const {
  const double t = tol.equalPoint();
  for (unsigned i = 0; i < 2; ++i)
    if (other.m_min[i] - t > m_max[i] || m_min[i] > other.m_max[i] + t) return true;
  return false;
}

ZaGeExtents2d::ExtentsOverlap ZaGeExtents2d::intersectWith(const ZaGeExtents2d& other,
                                                           ZaGeExtents2d* result) const {
  if (result) {
    ZaGeExtents2d r;
    for (unsigned i = 0; i < 2; ++i) {
      r.m_min[i] = std::max(m_min[i], other.m_min[i]);
      r.m_max[i] = std::min(m_max[i], other.m_max[i]);
    }
    *result = r;
    return r.isValidExtents() ? kOverlapPartial : kOverlapEmpty;
  }
  const double t = ZaGeContext::gTol.equalPoint();
  bool contains = true, inside = true;
  for (unsigned i = 0; i < 2; ++i) {
    if (m_max[i] < other.m_min[i] - t || m_min[i] > other.m_max[i] + t) return kOverlapDisjoint;
    contains = contains && m_min[i] <= other.m_min[i] + t && m_max[i] >= other.m_max[i] - t;
    inside = inside && other.m_min[i] <= m_min[i] + t && other.m_max[i] >= m_max[i] - t;
  }
  return contains ? kOverlapContainsOther : (inside ? kOverlapInsideOther : kOverlapPartial);
}

bool ZaGeExtents2d::isEqualTo(const ZaGeExtents2d& other, const ZaGeTol& tol) const {
  const bool valid = isValidExtents();
  if (valid != other.isValidExtents()) return false;
  return !valid || (m_min.isEqualTo(other.m_min, tol) && m_max.isEqualTo(other.m_max, tol));
}

ZaGeExtents2d& ZaGeExtents2d::transformBy(const ZaGeMatrix2d& m) {
  if (!isValidExtents()) return *this;
  const ZaGeVector2d d = m_max - m_min;
  const ZaGePoint2d p = m * m_min;
  set(p, p);
  expandBy(m * ZaGeVector2d(d.x, 0.0));
  return expandBy(m * ZaGeVector2d(0.0, d.y));
}
