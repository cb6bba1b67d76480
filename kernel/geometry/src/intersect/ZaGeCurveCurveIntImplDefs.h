// Member definitions of the curve-curve intersection template; included by
// the 2D and 3D sources, which instantiate it explicitly.
#pragma once

#include <algorithm>
#include <cmath>

#include "geometry/basics/ZaGeContext.h"
#include "geometry/intersect/ZaGeCurveCurveIntImpl.h"

namespace za_ge_ccint_detail {

// Implements the state shared by the 2D and 3D intersection results: two curve addresses, their
// ranges, a tolerance and a cache of points and overlaps. setInputs() empties the cache,
// calculate() fills it once by running the intersector named by the traits, and the indexed
// queries call calculate() before they check an index. Points and overlaps are kept apart, with
// the overlap data in three arrays that share one index. Swapping and sorting edit the cache
// directly and never start a calculation.
inline ZaGeRange ccintRangeOf(const ZaGeInterval& i) {
  return ZaGeRange(i.isBoundedBelow() ? i.lowerBound() : -1e100, i.isBoundedAbove() ? i.upperBound() : 1e100);
}

// An open side below -1e99 or above 1e99 stays open; both open give {0, 0}.
inline ZaGeInterval ccintIntervalOf(const ZaGeRange& r, double tol) {
  ZaGeInterval out(tol);
  if (r.lower >= -1e99) out.setLower(r.lower);
  if (r.upper <= 1e99) out.setUpper(r.upper);
  return out;
}

// The limit is a fixed absolute 1e-10, independent of the tolerance passed to the comparison.
inline bool ccintNear(const ZaGeInterval& a, const ZaGeInterval& b) {
  return std::fabs(a.lowerBound() - b.lowerBound()) <= 1e-10 && std::fabs(a.upperBound() - b.upperBound()) <= 1e-10;
}

}  // namespace za_ge_ccint_detail

template <class Traits>
ZaGeCurveCurveIntImpl<Traits>::ZaGeCurveCurveIntImpl()
    : m_range1(ZaGeInterval()), m_range2(ZaGeInterval()), m_tol(ZaGeContext::gTol) {}

// The base part is default-constructed; the curves, ranges and cache arrive through the
// assignment.
template <class Traits>
ZaGeCurveCurveIntImpl<Traits>::ZaGeCurveCurveIntImpl(const ZaGeCurveCurveIntImpl& src)
    : Traits::EntityImpl(), m_tol(src.m_tol) {
  *this = src;
}

template <class Traits>
ZaGeCurveCurveIntImpl<Traits>& ZaGeCurveCurveIntImpl<Traits>::operator=(const ZaGeCurveCurveIntImpl& src) {
  // Needed for correctness: on self-assignment clearResults() would wipe the source's results
  // before they are copied.
  if (this == &src) return *this;
  m_curve1 = src.m_curve1;
  m_curve2 = src.m_curve2;
  m_range1 = src.m_range1;
  m_range2 = src.m_range2;
  m_tol = src.m_tol;
  clearResults();
  m_calculated = src.m_calculated;
  // If the source has not been calculated, the arrays stay empty and this object computes on its
  // own first query.
  if (m_calculated) {
    m_intPoints = src.m_intPoints;
    m_overlapRanges1 = src.m_overlapRanges1;
    m_overlapRanges2 = src.m_overlapRanges2;
    m_overlapReversed = src.m_overlapReversed;
  }
  return *this;
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::setInputs(const Curve& curve1, const Curve& curve2, const ZaGeInterval& range1,
                                              const ZaGeInterval& range2, const ZaGeTol& tol) {
  // Only the address is kept, so passing a temporary curve would leave a dangling pointer.
  m_curve1 = &curve1;
  m_curve2 = &curve2;
  m_range1 = range1;
  m_range2 = range2;
  m_tol = tol;
  clearResults();
}

// Const like the queries, because the cache is filled from const methods and does not count as
// visible state.
template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::clearResults() const {
  m_intPoints.clear();
  m_overlapRanges1.clear();
  m_overlapRanges2.clear();
  m_overlapReversed.clear();
  m_calculated = false;
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::inputsEqual(const ZaGeCurveCurveIntImpl& o, const ZaGeTol& tol,
                                                bool withRange2) const {
  using za_ge_ccint_detail::ccintNear;
  // With a curve missing on either side there is nothing to compare geometrically, so the pointers
  // must match; two objects without curves are equal.
  if (!m_curve1 || !m_curve2 || !o.m_curve1 || !o.m_curve2) {
    return m_curve1 == o.m_curve1 && m_curve2 == o.m_curve2;
  }
  return m_curve1->isEqualTo(*o.m_curve1, tol) && m_curve2->isEqualTo(*o.m_curve2, tol) &&
         ccintNear(m_range1, o.m_range1) && (!withRange2 || ccintNear(m_range2, o.m_range2));
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::calculate() const {
  using namespace za_ge_ccint_detail;
  if (m_calculated) return true;
  // Without both curves the queries fall back to their defaults: a count of 0, the origin, or
  // untouched outputs.
  if (!m_curve1 || !m_curve2) return false;
  typename Traits::Intersector cci;
  cci.setTolerance(m_tol);
  cci.setSkipEndPointsFromResult(true);
  cci.setDetectSelfIntersections(true);
  cci.setExtendedAlgorithm(true);
  cci.setCurve(0, m_curve1, ccintRangeOf(m_range1), true);
  cci.setCurve(1, m_curve2, ccintRangeOf(m_range2), true);
  if (!cci.run()) GE_ERROR(eGeneralModelingFailure);
  const auto& found = cci.getIntersections();
  // Results are collected in locals and the flag is set last, so an exception on the way leaves
  // the object uncalculated instead of half filled.
  ZaArray<IntersectionPoint> points;
  ZaArray<ZaGeInterval> ranges1, ranges2;
  ZaArray<bool> reversed;
  for (unsigned i = 0; i < found.length(); ++i) {
    const auto& r = found[i];
    if (r.isOverlap) {
      // One entry goes into each of the three arrays per overlap, which keeps index i valid across
      // them.
      ranges1.append(ccintIntervalOf(r.range1, m_tol.equalPoint()));
      ranges2.append(ccintIntervalOf(r.range2, m_tol.equalPoint()));
      reversed.append(r.isOpposite);
    } else {
      // The point is evaluated on the first curve; the second curve at param2 may differ from it
      // slightly.
      points.append(IntersectionPoint{m_curve1->evalPoint(r.param1), r.param1, r.param2});
    }
  }
  m_intPoints = points;
  m_overlapRanges1 = ranges1;
  m_overlapRanges2 = ranges2;
  m_overlapReversed = reversed;
  m_calculated = true;
  return true;
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::validPoint(int index) const {
  // The calculation has to come first, since the array length means nothing before it. The sign
  // test precedes the conversion to unsigned.
  return calculate() && index >= 0 && unsigned(index) < m_intPoints.length();
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::validOverlap(int index) const {
  // Checking one array is enough because the overlap arrays have equal length.
  return calculate() && index >= 0 && unsigned(index) < m_overlapRanges1.length();
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::getIntRanges(ZaGeInterval& range1, ZaGeInterval& range2) const {
  range1 = m_range1;
  range2 = m_range2;
}

template <class Traits>
int ZaGeCurveCurveIntImpl<Traits>::numIntPoints() const {
  return calculate() ? int(m_intPoints.length()) : 0;
}

template <class Traits>
typename Traits::Point ZaGeCurveCurveIntImpl<Traits>::intPoint(int index) const {
  // The origin stands for an invalid index and cannot be told apart from a real hit there.
  return validPoint(index) ? m_intPoints[unsigned(index)].point : Point::kOrigin;
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::getIntParams(int index, double& param1, double& param2) const {
  if (!validPoint(index)) return;
  param1 = m_intPoints[unsigned(index)].param1;
  param2 = m_intPoints[unsigned(index)].param2;
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::getPointOnCurve1(int index, PointOnCurve& point) const {
  if (!validPoint(index)) return;
  // The curve is attached before the parameter, so the parameter refers to this curve.
  point.setCurve(*m_curve1);
  point.setParameter(m_intPoints[unsigned(index)].param1);
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::getPointOnCurve2(int index, PointOnCurve& point) const {
  if (!validPoint(index)) return;
  point.setCurve(*m_curve2);
  point.setParameter(m_intPoints[unsigned(index)].param2);
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::isTangential(int) const {
  this->notImplemented("isTangential");
  return false;
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::isTransversal(int) const {
  this->notImplemented("isTransversal");
  return false;
}

template <class Traits>
double ZaGeCurveCurveIntImpl<Traits>::intPointTol(int) const {
  // Does not start a calculation and ignores the index.
  return m_tol.equalPoint();
}

template <class Traits>
int ZaGeCurveCurveIntImpl<Traits>::overlapCount() const {
  return calculate() ? int(m_overlapRanges1.length()) : 0;
}

template <class Traits>
bool ZaGeCurveCurveIntImpl<Traits>::overlapDirection(int index) const {
  // False means either the same direction or an invalid index; check overlapCount() to tell them
  // apart.
  return calculate() && index >= 0 && unsigned(index) < m_overlapReversed.length() &&
         m_overlapReversed[unsigned(index)];
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::getOverlapRanges(int index, ZaGeInterval& range1, ZaGeInterval& range2) const {
  if (!validOverlap(index)) return;
  range1 = m_overlapRanges1[unsigned(index)];
  range2 = m_overlapRanges2[unsigned(index)];
}

// Swapping twice restores the original state. The reversed flags stay as they are, since running
// in opposite directions is the same seen from either curve.
template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::changeCurveOrder() {
  std::swap(m_curve1, m_curve2);
  std::swap(m_range1, m_range2);
  // Nothing is cached yet, and a later calculation will use the swapped inputs.
  if (!m_calculated) return;
  for (unsigned i = 0; i < m_intPoints.length(); ++i) {
    IntersectionPoint& p = m_intPoints[i];
    // The stored point is not evaluated again, so it remains the one computed on what is now the
    // second curve. Points sorted by orderWrt1() are afterwards sorted by param2.
    std::swap(p.param1, p.param2);
  }
  std::swap(m_overlapRanges1, m_overlapRanges2);
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::orderWrt1() {
  // Ordering is not remembered: called before the first query it does nothing, and the later
  // results keep the intersector's order.
  if (!m_calculated || m_intPoints.isEmpty()) return;
  std::sort(m_intPoints.begin(), m_intPoints.begin() + m_intPoints.length(), compParam1);
}

template <class Traits>
void ZaGeCurveCurveIntImpl<Traits>::orderWrt2() {
  if (!m_calculated || m_intPoints.isEmpty()) return;
  // Each record moves as a whole, so a point keeps its two parameters, but indices obtained
  // earlier may now name other points.
  std::sort(m_intPoints.begin(), m_intPoints.begin() + m_intPoints.length(), compParam2);
}
