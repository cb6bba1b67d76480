// 2D extents: growing, containment, overlap and transformation.
#include "geometry/basics/ZaGeExtents2d.h"

#include <algorithm>

#include "basics/ZaGeExtentsCommon.h"
#include "geometry/basics/ZaGeMatrix2d.h"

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
  return ZaGeExtentsCommon::containsPoint<2>(*this, p, tol);
}

bool ZaGeExtents2d::contains(const ZaGeExtents2d& other, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::containsBox<2>(*this, other, tol);
}

bool ZaGeExtents2d::isDisjoint(const ZaGeExtents2d& other, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::isDisjoint<2>(*this, other, tol);
}

ZaGeExtents2d::ExtentsOverlap ZaGeExtents2d::intersectWith(const ZaGeExtents2d& other,
                                                           ZaGeExtents2d* result) const {
  return ZaGeExtentsCommon::intersectWith<2>(*this, other, result);
}

bool ZaGeExtents2d::isEqualTo(const ZaGeExtents2d& other, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::isEqualTo(*this, other, tol);
}

ZaGeExtents2d& ZaGeExtents2d::transformBy(const ZaGeMatrix2d& m) {
  if (!isValidExtents()) return *this;
  const ZaGeVector2d d = m_max - m_min;
  const ZaGePoint2d p = m * m_min;
  set(p, p);
  expandBy(m * ZaGeVector2d(d.x, 0.0));
  return expandBy(m * ZaGeVector2d(0.0, d.y));
}
