// The curve-curve intersector's front end: range preparation, the choice
// between the closed-form cases and the generic search, and the result
// preparation.
#include "ZaGeCurvesIntersector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZaGeCurve3d.h"
#include "ZaGeCurvesIntersectorDetail.h"
#include "ZaGePeriodUtils.h"

namespace za_ge_curves_intersector_detail {

ZaGeInterval toInterval(const ZaGeRange& r) {
  ZaGeInterval out;
  if (r.lower > -1e99) out.setLower(r.lower);
  if (r.upper < 1e99) out.setUpper(r.upper);
  return out;
}

ZaGeRange fromInterval(const ZaGeInterval& i) {
  return ZaGeRange(i.isBoundedBelow() ? i.lowerBound() : -1e100, i.isBoundedAbove() ? i.upperBound() : 1e100);
}

double parameterTolerance(const ZaGeRange& r) {
  return std::max((r.upper - r.lower) * 1e-12, std::numeric_limits<double>::min());
}

bool isStraightOrConic(ZaGe::EntityId t) {
  return t == ZaGe::kCircArc3d || t == ZaGe::kEllipArc3d || t == ZaGe::kLine3d || t == ZaGe::kLinearEnt3d ||
         t == ZaGe::kLineSeg3d || t == ZaGe::kRay3d;
}

}  // namespace za_ge_curves_intersector_detail

using namespace za_ge_curves_intersector_detail;

ZaGeCurvesIntersector::ZaGeCurvesIntersector() = default;
ZaGeCurvesIntersector::~ZaGeCurvesIntersector() = default;

void ZaGeCurvesIntersector::setCurve(int index, const ZaGeCurve3d* curve, const ZaGeRange& range, bool ignoreDomain) {
  const int i = index & 1;
  m_curves[i] = curve;
  m_ranges[i] = range;
  m_ignoreDomain[i] = ignoreDomain;
}

bool ZaGeCurvesIntersector::run() {
  try {
    return runInternal();
  } catch (...) {
    return false;
  }
}

void ZaGeCurvesIntersector::prepareRange(int i) {
  ZaGeRange& r = m_ranges[i];
  double period = 0.0;
  if (m_curves[i]->isPeriodic(period) && period + 1e-10 >= r.upper - r.lower) return;
  ZaGeInterval own, clipped;
  m_curves[i]->getInterval(own);
  own.intersectWith(toInterval(r), clipped);
  r.lower = clipped.isBoundedBelow() ? clipped.lowerBound() : -1e100;
  r.upper = clipped.isBoundedAbove() ? clipped.upperBound() : 1e100;
}

bool ZaGeCurvesIntersector::runInternal() {
  m_results.clear();
  if (!m_curves[0] || !m_curves[1]) return false;
  for (int i = 0; i < 2; ++i) {
    if (!m_ignoreDomain[i]) prepareRange(i);
    m_paramTol[i] = parameterTolerance(m_ranges[i]);
    m_canSelfIntersect[i] = m_detectSelfIntersections && !isStraightOrConic(m_curves[i]->type());
  }
  m_solvedAnalytically = handleAnalyticCases();
  if (!m_solvedAnalytically) {
    if (!m_enableGenericAlgorithm) return false;
    for (int i = 0; i < 2; ++i) m_curveClosed[i] = m_curves[i]->isClosed(m_tol);
    intersectCurvesGeneric();
  }
  prepareResults();
  return true;
}

void ZaGeCurvesIntersector::prepareResults() {
  if (m_skipEndPointsFromResult) removeEndPoints();
}

namespace za_ge_curves_intersector_detail {

// Whether the parameter v of a point record lies within t of `bound`, also
// one period away when the curve is periodic.
bool nearBound(double v, double bound, double t, double period) {
  if (std::fabs(v - bound) <= t) return true;
  return period > 0.0 && (std::fabs(v + period - bound) <= t || std::fabs(v - period - bound) <= t);
}

}  // namespace za_ge_curves_intersector_detail

void ZaGeCurvesIntersector::removeEndPoints() {
  const double tol2 = m_tol.equalPoint() * m_tol.equalPoint();
  double periods[2] = {0.0, 0.0};
  for (int s = 0; s < 2; ++s) {
    if (m_canSelfIntersect[s]) ZaGePeriodUtils::isCurvePeriodic(m_curves[s], &periods[s]);
  }
  const auto atEnd = [&](const ZaGeCurvesIntersection& pt, const ZaGeCurvesIntersection& ov) {
    const ZaGePoint3d p = m_curves[0]->evalPoint(pt.param1);
    for (int m = 0; m < 2; ++m) {
      const double b1 = m == 0 ? ov.range1.lower : ov.range1.upper;
      if ((p - m_curves[0]->evalPoint(b1)).lengthSqrd() >= tol2) continue;
      if (!m_detectSelfIntersections) return true;
      if (m_canSelfIntersect[0] && !nearBound(pt.param1, b1, m_paramTol[0], periods[0])) continue;
      const int m2 = ov.isOpposite ? 1 - m : m;
      const double b2 = m2 == 0 ? ov.range2.lower : ov.range2.upper;
      if (!m_canSelfIntersect[1] || nearBound(pt.param2, b2, m_paramTol[1], periods[1])) return true;
    }
    return false;
  };
  for (unsigned j = 0; j < m_results.length();) {
    bool drop = false;
    if (!m_results[j].isOverlap) {
      for (unsigned k = 0; k < m_results.length() && !drop; ++k) {
        if (m_results[k].isOverlap) drop = atEnd(m_results[j], m_results[k]);
      }
    }
    if (drop) {
      m_results.removeAt(j);
    } else {
      ++j;
    }
  }
}

void ZaGeCurvesIntersector::swapAll() {
  std::swap(m_curves[0], m_curves[1]);
  std::swap(m_ranges[0], m_ranges[1]);
  std::swap(m_canSelfIntersect[0], m_canSelfIntersect[1]);
  std::swap(m_paramTol[0], m_paramTol[1]);
  for (unsigned i = 0; i < m_results.length(); ++i) m_results[i].swap();
}

bool ZaGeCurvesIntersector::trySwapped(bool (ZaGeCurvesIntersector::*fn)()) {
  swapAll();
  bool handled = false;
  try {
    handled = (this->*fn)();
  } catch (...) {
    swapAll();
    throw;
  }
  swapAll();
  return handled;
}
