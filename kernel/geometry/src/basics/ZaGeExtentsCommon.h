// Containment, overlap and comparison of axis-aligned boxes, shared by the 2D
// and 3D extents and written over the number of axes N.
#pragma once

#include <algorithm>

#include "geometry/basics/ZaGeContext.h"

namespace ZaGeExtentsCommon {

// `p` within `tol` of the box on every axis.
template <unsigned N, class Ext, class Point>
bool containsPoint(const Ext& box, const Point& p, const ZaGeTol& tol) {
  const double t = tol.equalPoint();
  const Point &lo = box.minPoint(), &hi = box.maxPoint();
  for (unsigned i = 0; i < N; ++i)
    if (!(lo[i] - t <= p[i] && p[i] <= hi[i] + t)) return false;
  return true;
}

// `other` inside `box` widened by `tol` on every axis.
template <unsigned N, class Ext>
bool containsBox(const Ext& box, const Ext& other, const ZaGeTol& tol) {
  const double t = tol.equalPoint();
  const auto &lo = box.minPoint(), &hi = box.maxPoint(), &oLo = other.minPoint(), &oHi = other.maxPoint();
  for (unsigned i = 0; i < N; ++i)
    if (!(lo[i] <= oLo[i] + t && hi[i] >= oHi[i] - t)) return false;
  return true;
}

// Apart by more than `tol` on some axis.
template <unsigned N, class Ext>
bool isDisjoint(const Ext& box, const Ext& other, const ZaGeTol& tol) {
  const double t = tol.equalPoint();
  const auto &lo = box.minPoint(), &hi = box.maxPoint(), &oLo = other.minPoint(), &oHi = other.maxPoint();
  for (unsigned i = 0; i < N; ++i)
    if (oLo[i] - t > hi[i] || lo[i] > oHi[i] + t) return true;
  return false;
}

// With `result`, stores the common box there and tells partial or empty;
// without, classifies the pair under the global tolerance.
template <unsigned N, class Ext>
typename Ext::ExtentsOverlap intersectWith(const Ext& box, const Ext& other, Ext* result) {
  const auto &lo = box.minPoint(), &hi = box.maxPoint(), &oLo = other.minPoint(), &oHi = other.maxPoint();
  if (result) {
    auto rLo = lo, rHi = hi;
    for (unsigned i = 0; i < N; ++i) {
      rLo[i] = std::max(lo[i], oLo[i]);
      rHi[i] = std::min(hi[i], oHi[i]);
    }
    result->set(rLo, rHi);
    return result->isValidExtents() ? Ext::kOverlapPartial : Ext::kOverlapEmpty;
  }
  const double t = ZaGeContext::gTol.equalPoint();
  bool contains = true, inside = true;
  for (unsigned i = 0; i < N; ++i) {
    if (hi[i] < oLo[i] - t || lo[i] > oHi[i] + t) return Ext::kOverlapDisjoint;
    contains = contains && lo[i] <= oLo[i] + t && hi[i] >= oHi[i] - t;
    inside = inside && oLo[i] <= lo[i] + t && oHi[i] >= hi[i] - t;
  }
  return contains ? Ext::kOverlapContainsOther : (inside ? Ext::kOverlapInsideOther : Ext::kOverlapPartial);
}

// Two invalid boxes are equal whatever their corners.
template <class Ext>
bool isEqualTo(const Ext& box, const Ext& other, const ZaGeTol& tol) {
  const bool valid = box.isValidExtents();
  if (valid != other.isValidExtents()) return false;
  return !valid || (box.minPoint().isEqualTo(other.minPoint(), tol) && box.maxPoint().isEqualTo(other.maxPoint(), tol));
}

}  // namespace ZaGeExtentsCommon
