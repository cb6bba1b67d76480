// The curve-curve intersector's front end: range preparation, the choice
// between the closed-form cases and the generic search, and the result
// preparation.
#include "geometry/intersect/ZaGeCurvesIntersector.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <limits>

#include "geometry/curves/ZaGeCurve3d.h"
#include "runtime/rx/ZaError.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersectorInitializer.h"
#include "intersect/ZaGeCurvesIntersectorDetail.h"
#include "intersect/ZaGeIntersectorRecording.h"
#include "geometry/basics/ZaGeReplay.h"
#include "geometry/intersect/ZaGeSimplifier.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGePeriodUtils.h"

namespace za_ge_curves_intersector_detail {

// Solves one curve-curve query in stages that share the member curves, ranges and result array.
// The run clips the ranges, derives a parameter tolerance for both curves and tries the
// closed-form cases, possibly on simpler curves recognized in the input. When those leave the pair
// unsolved, the generic search takes over if it is enabled. A last step may estimate widths for
// point records and drop points that sit at the end of an overlap. Both curves must be set before
// the run, and the case methods rely on ranges and tolerances already being prepared.
ZaGeInterval toInterval(const ZaGeRange& r) {
  ZaGeInterval out;
  if (r.lower > -1e99) out.setLower(r.lower);
  if (r.upper < 1e99) out.setUpper(r.upper);
  return out;
}

ZaGeRange fromInterval(const ZaGeInterval& i) {
  return ZaGeRange(i.isBoundedBelow() ? i.lowerBound() : -1e100, i.isBoundedAbove() ? i.upperBound() : 1e100);
}

// Scales with the width of the range: [0, 100] gives 1e-10. The floor keeps the tolerance positive
// when the range has no width.
double parameterTolerance(const ZaGeRange& r) {
  return std::max((r.upper - r.lower) * 1e-12, std::numeric_limits<double>::min());
}

bool isStraightOrConic(ZaGe::EntityId t) {
  return t == ZaGe::kCircArc3d || t == ZaGe::kEllipArc3d || t == ZaGe::kLine3d || t == ZaGe::kLinearEnt3d ||
         t == ZaGe::kLineSeg3d || t == ZaGe::kRay3d;
}

double approxLength(const ZaGeCurve3d& curve, double a, double b, int n) {
  double len = 0.0;
  ZaGePoint3d prev = curve.evalPoint(a);
  for (int i = 1; i <= n; ++i) {
    const ZaGePoint3d q = curve.evalPoint(a + (b - a) * i / n);
    len += prev.distanceTo(q);
    prev = q;
  }
  return len;
}

}  // namespace za_ge_curves_intersector_detail

using namespace za_ge_curves_intersector_detail;

ZaGeCurvesIntersector::ZaGeCurvesIntersector() = default;
ZaGeCurvesIntersector::~ZaGeCurvesIntersector() = default;

void ZaGeCurvesIntersector::setCurve(int index, const ZaGeCurve3d* curve, const ZaGeRange& range, bool ignoreDomain) {
  // Only the lowest bit counts, so an index outside 0 and 1 still lands in one of the two slots.
  const int i = index & 1;
  // The pointer is kept as given, so the caller's curve has to stay alive until the run has
  // finished.
  m_curves[i] = curve;
  m_ranges[i] = range;
  m_ignoreDomain[i] = ignoreDomain;
}

bool ZaGeCurvesIntersector::run() {
  return zaGeRunRecordedIntersector(
      "CurvesIntersections", [this] { return runInternal(); },
      [this] {
        return std::unique_ptr<ZaGeReplayCurvesIntersector>(ZaGeReplayCurvesIntersector::create(
            m_curves[0], m_curves[1], m_ranges[0], m_ranges[1], m_ignoreDomain[0], m_ignoreDomain[1], m_stopAtFirstFoundIntersection));
      },
      [this](ZaGeReplayCurvesIntersector& op, bool ok) {
        op.setAnalytic(m_solvedAnalytically);
        op.setSuccess(ok);
        op.setResult(m_results, false);
      });
}

// Clips the requested range to the curve's own interval, so an open request on a curve defined
// over [0, 1] becomes [0, 1].
void ZaGeCurvesIntersector::prepareRange(int i) {
  ZaGeRange& r = m_ranges[i];
  double period = 0.0;
  // A range no wider than one period is left alone, because it may cross the seam: with period
  // 2*pi, [5, 8] is a valid arc that clipping would cut short. The 1e-10 absorbs rounding in a
  // full-period range.
  if (m_curves[i]->isPeriodic(period) && period + 1e-10 >= r.upper - r.lower) return;
  ZaGeInterval own, clipped;
  m_curves[i]->getInterval(own);
  own.intersectWith(toInterval(r), clipped);
  r.lower = clipped.isBoundedBelow() ? clipped.lowerBound() : -1e100;
  r.upper = clipped.isBoundedAbove() ? clipped.upperBound() : 1e100;
}

bool ZaGeCurvesIntersector::runInternal() {
  // Clearing comes before the null check, so a run without curves leaves no records from an
  // earlier run.
  m_results.clear();
  if (!m_curves[0] || !m_curves[1]) return false;
  for (int i = 0; i < 2; ++i) {
    if (!m_ignoreDomain[i]) prepareRange(i);
    // Has to follow prepareRange, since the tolerance depends on the clipped width.
    m_paramTol[i] = parameterTolerance(m_ranges[i]);
    m_canSelfIntersect[i] = m_detectSelfIntersections && !isStraightOrConic(m_curves[i]->type());
  }
  // True means the pair is fully settled, even with no records; false means the closed-form cases
  // could not decide it.
  m_solvedAnalytically = handleAnalyticCasesWithRecognition();
  if (!m_solvedAnalytically) {
    if (!m_enableGenericAlgorithm) return false;
    for (int i = 0; i < 2; ++i) m_curveClosed[i] = m_curves[i]->isClosed(m_tol);
    intersectCurvesGeneric();
  }
  prepareResults();
  return true;
}

bool ZaGeCurvesIntersector::handleAnalyticCasesWithGenericOverlap() {
  const bool handled = handleAnalyticCases();
  for (unsigned k = 0; k < m_results.length(); ++k) {
    if (m_results[k].isOverlap) return handled;
  }
  // Closed-form cases can miss a shared stretch, so one is searched for here if none was recorded.
  // With an unsolved pair and the generic algorithm enabled this is skipped, because runInternal
  // starts the full search next.
  if (m_detectGenericOverlap && (handled || !m_enableGenericAlgorithm)) detectGenericOverlap();
  return handled;
}

// Replaces the inputs by simpler recognized curves where possible and solves those in a nested
// intersector, then brings the records back to the original curves.
bool ZaGeCurvesIntersector::handleAnalyticCasesWithRecognition() {
  if (!m_recognizeInput || !m_enableAnalyticCases) return handleAnalyticCasesWithGenericOverlap();
  ZaGeSimplifier simplifier;
  simplifier.setParamSteps(100).setTolerance(m_tol.equalPoint());
  std::unique_ptr<ZaGeCurve3d> recognized[2];
  bool same[2] = {true, true};
  ZaGeRange ranges[2] = {m_ranges[0], m_ranges[1]};
  for (int i = 0; i < 2; ++i) {
    const ZaGeInterval I = toInterval(m_ranges[i]);
    recognized[i].reset(simplifier.recognize(m_curves[i], m_unboundedMode ? nullptr : &I, ZaGeContext::gTol, true));
    if (!recognized[i] || simplifier.sameParametrization) continue;
    same[i] = false;
    // The recognized curve has its own parameters, so the range ends are carried over through
    // their 3D points. They are sorted because it may run the other way.
    const double a = recognized[i]->paramOf(m_curves[i]->evalPoint(m_ranges[i].lower), ZaGeContext::gTol);
    const double b = recognized[i]->paramOf(m_curves[i]->evalPoint(m_ranges[i].upper), ZaGeContext::gTol);
    ranges[i] = ZaGeRange(std::min(a, b), std::max(a, b));
  }
  if (!recognized[0] && !recognized[1]) return handleAnalyticCases();
  ZaGeCurvesIntersector sub;
  sub.setInternalDepth(m_internalDepth + 1);
  for (int i = 0; i < 2; ++i) sub.setCurve(i, recognized[i] ? recognized[i].get() : m_curves[i], ranges[i]);
  // The nested run may only use closed forms. If none applies it fails, and this intersector
  // decides about the generic search on the original curves.
  sub.setEnableGenericAlgorithm(false);
  sub.setTolerance(m_tol);
  sub.setUnboundedMode(m_unboundedMode);
  sub.setDetectSelfIntersections(m_detectSelfIntersections);
  if (!sub.run() || !sub.solvedAnalytically()) return false;
  // With unchanged parametrizations the nested parameters are valid for the original curves and
  // the records can be copied as they are.
  if (same[0] && same[1]) {
    m_results = sub.getIntersections();
    return true;
  }
  // Otherwise nested parameters mean nothing on the original curves. Points go back through their
  // 3D position, and an overlap is added anew without the nested ranges.
  const ZaGeCurve3d* first = recognized[0] ? recognized[0].get() : m_curves[0];
  for (unsigned k = 0; k < sub.getIntersections().length(); ++k) {
    const ZaGeCurvesIntersection& r = sub.getIntersections()[k];
    if (r.isOverlap) {
      addOverlap();
    } else {
      addPoint(first->evalPoint(r.param1));
    }
  }
  return true;
}

void ZaGeCurvesIntersector::detectGenericOverlap() {
  ZaGeCurvesGenericIntersector G;
  ZaGeCurvesGenericIntersectorInitializer init(G, m_tol, m_detectSelfIntersections);
  const ZaGeRange* ranges[2] = {&m_ranges[0], &m_ranges[1]};
  init.initCurves(m_curves, ranges, m_unboundedMode, m_extendedAlgorithm);
  G.enableDetectSelfIntersections(m_detectSelfIntersections);
  // Restricts the generic intersector to overlaps, so the point records already found are not
  // searched for again.
  G.setCheckOverlapOnly(true);
  G.run();
  for (unsigned j = 0; j < G.numCurves(); ++j) {
    ZaGeCurvesIntersection r;
    r.range1 = r.range2 = ZaGeRange();
    ZaGeIntersectionElement *e0 = nullptr, *e1 = nullptr;
    G.getCurve(int(j), r, e0, e1);
    if (!r.isOverlap) continue;
    if (m_unboundedMode) {
      addOverlap();
    } else if (m_extendedAlgorithm) {
      addOverlapRange(r.range1);
    } else {
      m_results.append(r);
    }
  }
}

// Fills range1 and range2 of the point records in place and leaves overlaps untouched.
void ZaGeCurvesIntersector::estimateIntersectionWidthsForPoints(ZaGeCurvesIntersectionArray& records,
                                                                bool enlarge) const {
  double scales[2];
  for (int i = 0; i < 2; ++i) {
    const double w = m_ranges[i].upper - m_ranges[i].lower;
    // Written as a negated comparison so that a NaN width is rejected together with zero and
    // negative ones.
    if (!(w > 0.0)) throw ZaErrorByCodeAndMessage(eInvalidInput, "Invalid domain");
    const double len = approxLength(*m_curves[i], m_ranges[i].lower, m_ranges[i].upper, 16);
    // Average length per unit of parameter: 10 units of length over a range of width 2 give 5. A
    // length that is not finite counts as zero, and the point tolerance keeps the scale above
    // zero.
    scales[i] = std::max(std::isfinite(len) ? len : 0.0, m_tol.equalPoint()) / w;
  }
  const ZaArray<ZaGeCurvesGenericIntersector::AddedCurve> none;
  for (unsigned k = 0; k < records.length(); ++k) {
    ZaGeCurvesIntersection& r = records[k];
    if (r.isOverlap) continue;
    const ZaGeCurvesGenericIntersector::RangePair w = ZaGeCurvesGenericIntersector::estimateIntersectionPointWidth(
        m_curves[0], m_curves[1], m_ranges[0], m_ranges[1], r.param1, r.param2, none, scales[0], scales[1], enlarge,
        m_tol, ZaGeKnotVector::globalKnotTolerance);
    r.range1 = w.range0;
    r.range2 = w.range1;
  }
}

void ZaGeCurvesIntersector::prepareResults() {
  if (m_solvedAnalytically && m_estimateWidths) estimateIntersectionWidthsForPoints(m_results, m_enlargeWidths);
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

// Removes point records that coincide with an end of a recorded overlap. Position alone decides
// unless self-intersections are detected; then the parameters must agree too, because a curve can
// pass the same place twice.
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
      // On an opposite overlap the lower end of the first range meets the upper end of the second,
      // so the end to compare is flipped.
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
      // The next record moves into slot j, so j must not advance here.
      m_results.removeAt(j);
    } else {
      ++j;
    }
  }
}

// Exchanges the two sides, including the records found so far. Applying it twice restores the
// original order.
void ZaGeCurvesIntersector::swapAll() {
  std::swap(m_curves[0], m_curves[1]);
  std::swap(m_ranges[0], m_ranges[1]);
  std::swap(m_canSelfIntersect[0], m_canSelfIntersect[1]);
  std::swap(m_paramTol[0], m_paramTol[1]);
  for (unsigned i = 0; i < m_results.length(); ++i) m_results[i].swap();
}

// Lets a case written for one curve order serve the other. Records the case adds are turned back
// by the second swap, so callers see them in the original order.
bool ZaGeCurvesIntersector::trySwapped(bool (ZaGeCurvesIntersector::*fn)()) {
  swapAll();
  bool handled = false;
  try {
    handled = (this->*fn)();
  } catch (...) {
    // Without this swap an exception would leave the curves and ranges exchanged.
    swapAll();
    throw;
  }
  swapAll();
  return handled;
}
