// 3D extents: growing, containment, distance, overlap and transformation.
#include "geometry/basics/ZaGeExtents3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/basics/ZaGeExtents2d.h"
#include "basics/ZaGeExtentsCommon.h"
#include "geometry/basics/ZaGeMatrix3d.h"

ZaGeExtents3d& ZaGeExtents3d::set(const ZaGePoint3d& minPt, const ZaGePoint3d& maxPt) {
  m_min = minPt;
  m_max = maxPt;
  return *this;
}

ZaGeExtents3d& ZaGeExtents3d::comparingSet(const ZaGePoint3d& p1, const ZaGePoint3d& p2) {
  for (unsigned i = 0; i < 3; ++i) {
    m_min[i] = std::min(p1[i], p2[i]);
    m_max[i] = std::max(p1[i], p2[i]);
  }
  return *this;
}

namespace {

// Widens [lo, hi] per axis to take in p; a NaN coordinate never widens.
void growTo(ZaGePoint3d& lo, ZaGePoint3d& hi, const ZaGePoint3d& p) {
  for (unsigned i = 0; i < 3; ++i) {
    if (p[i] < lo[i]) lo[i] = p[i];
    if (p[i] > hi[i]) hi[i] = p[i];
  }
}

}  // namespace

ZaGeExtents3d& ZaGeExtents3d::addPoint(const ZaGePoint3d& p) {
  if (!isValidExtents()) return set(p, p);
  growTo(m_min, m_max, p);
  return *this;
}

ZaGeExtents3d& ZaGeExtents3d::addPoints(const ZaGePoint3dArray& points) {
  if (points.isEmpty()) return *this;
  const double big = std::numeric_limits<double>::max();
  ZaGeExtents3d box(ZaGePoint3d(big, big, big), ZaGePoint3d(-big, -big, -big));
  for (unsigned i = 0; i < points.length(); ++i) growTo(box.m_min, box.m_max, points[i]);
  if (!isValidExtents()) return *this = box;
  return addExt(box);
}

ZaGeExtents3d& ZaGeExtents3d::addExt(const ZaGeExtents3d& other) {
  if (!isValidExtents()) return *this = other;
  // An invalid other holds nothing, whatever its corners.
  if (!other.isValidExtents()) return *this;
  growTo(m_min, m_max, other.m_min);
  growTo(m_min, m_max, other.m_max);
  return *this;
}

ZaGeExtents3d& ZaGeExtents3d::expandBy(const ZaGeVector3d& v) {
  if (!isValidExtents()) return *this;
  const ZaGePoint3d a = m_min + v, b = m_max + v;
  addPoint(a);
  return addPoint(b);
}

bool ZaGeExtents3d::contains(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::containsPoint<3>(*this, p, tol);
}

bool ZaGeExtents3d::contains(const ZaGeExtents3d& other, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::containsBox<3>(*this, other, tol);
}

bool ZaGeExtents3d::isDisjoint(const ZaGeExtents3d& other, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::isDisjoint<3>(*this, other, tol);
}

bool ZaGeExtents3d::isDisjointEuclidean(const ZaGeExtents3d& other, const ZaGeTol& tol) const {
  double sum = 0.0;
  for (unsigned i = 0; i < 3; ++i) {
    double g = std::min(m_max[i], other.m_max[i]) - std::max(m_min[i], other.m_min[i]);
    if (g > 0.0) g = 0.0;
    sum += g * g;
  }
  return sum > tol.equalPoint() * tol.equalPoint();
}

namespace {

// Per axis, how far p lies outside [lo, hi].
ZaGeVector3d outside(const ZaGePoint3d& lo, const ZaGePoint3d& hi, const ZaGePoint3d& p) {
  ZaGeVector3d d;
  for (unsigned i = 0; i < 3; ++i) d[i] = std::max({p[i] - hi[i], lo[i] - p[i], 0.0});
  return d;
}

}  // namespace

bool ZaGeExtents3d::isWithinRange(const ZaGePoint3d& p, double range) const {
  return outside(m_min, m_max, p).lengthSqrd() <= range * range;
}

double ZaGeExtents3d::distanceTo(const ZaGePoint3d& p) const { return outside(m_min, m_max, p).length(); }

double ZaGeExtents3d::distanceTo(const ZaGeExtents3d& other) const {
  ZaGeVector3d gap;
  for (unsigned i = 0; i < 3; ++i)
    gap[i] = std::max(0.0, std::max(m_min[i], other.m_min[i]) - std::min(m_max[i], other.m_max[i]));
  return gap.length();
}

ZaGeExtents3d::ExtentsOverlap ZaGeExtents3d::intersectWith(const ZaGeExtents3d& other,
                                                           ZaGeExtents3d* result) const {
  return ZaGeExtentsCommon::intersectWith<3>(*this, other, result);
}

bool ZaGeExtents3d::isEqualTo(const ZaGeExtents3d& other, const ZaGeTol& tol) const {
  return ZaGeExtentsCommon::isEqualTo(*this, other, tol);
}

ZaGeExtents3d& ZaGeExtents3d::transformBy(const ZaGeMatrix3d& m) {
  if (!isValidExtents()) return *this;
  const ZaGeVector3d d = m_max - m_min;
  const ZaGePoint3d p = m * m_min;
  set(p, p);
  for (unsigned i = 0; i < 3; ++i) {
    if (!(std::fabs(d[i]) > 1e-200)) continue;
    ZaGeVector3d edge;
    edge[i] = d[i];
    expandBy(m * edge);
  }
  return *this;
}

void ZaGeExtents3d::convert2d(ZaGeExtents2d& ext2d, Convert2dPlane plane) const {
  const unsigned i = plane & 3, j = (plane >> 2) & 3;
  ext2d.set(ZaGePoint2d(m_min[i], m_min[j]), ZaGePoint2d(m_max[i], m_max[j]));
}

ZaGeExtents3d& ZaGeExtents3d::setFrom2d(const ZaGeExtents2d& ext2d, Convert2dPlane plane) {
  const unsigned i = plane & 3, j = (plane >> 2) & 3;
  m_min = m_max = ZaGePoint3d::kOrigin;
  m_min[i] = ext2d.minPoint().x, m_min[j] = ext2d.minPoint().y;
  m_max[i] = ext2d.maxPoint().x, m_max[j] = ext2d.maxPoint().y;
  return *this;
}
