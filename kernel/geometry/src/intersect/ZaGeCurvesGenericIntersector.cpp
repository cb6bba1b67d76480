// The generic curve-curve search: set-up, the run (cuts at known points,
// subdivision of the pairs left, merging) and the merging of point
// results that denote one meeting point.
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/curves/ZaGeCurve3d.h"

namespace za_ge_generic_cc_detail {

// Searches two bounded curves for meeting points and shared stretches. Callers set curves, ranges
// and tolerances and may add points already known; run then cuts the curves at known points,
// searches the remaining pairs unless only overlaps are wanted, and merges point results that
// denote one meeting. Points and overlaps are kept apart in m_points and m_overlaps, and m_results
// joins them at the end. The working allocator lives only as long as run itself.
constexpr int kCcFirstChunk = 16384;

bool ccIsFiniteRange(const ZaGeRange& r) {
  return std::isfinite(r.lower) && std::isfinite(r.upper) && r.lower > -1e99 && r.upper < 1e99;
}

bool ccMaySelfIntersect(const ZaGeCurve3d& c) {
  const ZaGe::EntityId t = c.type();
  return !(t == ZaGe::kCircArc3d || t == ZaGe::kEllipArc3d || t == ZaGe::kLine3d || t == ZaGe::kLinearEnt3d ||
           t == ZaGe::kLineSeg3d || t == ZaGe::kRay3d);
}

double ccChordLength(const ZaGeCurve3d& c, double a, double b, int n) {
  ZaGePoint3d prev = c.evalPoint(a);
  double len = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double s = double(i) / n;
    // Blending the two ends gives exactly b at the last step, and it works equally when b is below
    // a, as areSameOnCurve may pass its parameters in either order.
    const ZaGePoint3d q = c.evalPoint((1.0 - s) * a + s * b);
    len += prev.distanceTo(q);
    prev = q;
  }
  return len;
}

}  // namespace za_ge_generic_cc_detail

using namespace za_ge_generic_cc_detail;

void ZaGeCurvesGenericIntersector::setCurve(unsigned index, const ZaGeCurve3d* curve, const ZaGeRange& range,
                                            bool flag) {
  // Only the lowest bit counts, so the index stays within the two slots.
  const unsigned i = index & 1u;
  m_curves[i] = curve;
  m_ranges[i] = range;
  m_flags[i] = flag;
}

void ZaGeCurvesGenericIntersector::setTolerance(const ZaGeTol& tol, double paramTol) {
  m_tol = tol;
  m_paramTol = paramTol;
}

void ZaGeCurvesGenericIntersector::addInheritedPoint(double param0, double param1, const ZaGePoint3d& point,
                                                     ZaGeIntersectionElement* element) {
  addInheritedPoint(param0, param1, point, 0.0, element);
}

// The point itself is not stored; the two parameters carry the position.
void ZaGeCurvesGenericIntersector::addInheritedPoint(double param0, double param1, const ZaGePoint3d&, double width,
                                                     ZaGeIntersectionElement* element) {
  m_inherited.append(InheritedPoint{param0, param1, element, width});
}

void ZaGeCurvesGenericIntersector::getPoint(int i, ZaGeCurvesIntersection& out) const { out = m_points.at(unsigned(i)); }

void ZaGeCurvesGenericIntersector::getCurve(int i, ZaGeCurvesIntersection& out, ZaGeIntersectionElement*& start,
                                            ZaGeIntersectionElement*& end) const {
  const AddedCurve& c = m_overlaps.at(unsigned(i));
  out = c.record;
  start = c.start;
  end = c.end;
}

void ZaGeCurvesGenericIntersector::run() {
  // Written as a negated test so that NaN is rejected along with zero and negative tolerances.
  if (!(m_tol.equalPoint() > 0.0 && m_tol.equalVector() > 0.0)) {
    throw ZaErrorByCodeAndMessage(eInvalidInput, "Tolerance is not set");
  }
  if (!m_curves[0] || !m_curves[1]) throw ZaError(eNullPtr);
  if (!ccIsFiniteRange(m_ranges[0]) || !ccIsFiniteRange(m_ranges[1])) throw ZaError(eInvalidInput);
  m_points.clear();
  m_results.clear();
  // A reversed range is treated as empty: the call returns with no point results instead of
  // throwing.
  if (m_ranges[0].lower > m_ranges[0].upper || m_ranges[1].lower > m_ranges[1].upper) return;
  // The first chunk outlives the allocator, whose destructor walks it.
  alignas(16) char chunk[kCcFirstChunk];
  ZaGeStackAllocator alloc;
  alloc.addPreallocatedChunk(chunk, kCcFirstChunk);
  // Clears m_alloc on every way out, exceptions included, since it points to a local allocator.
  // Being declared after alloc, the guard is destroyed before it.
  struct Detach {
    ZaGeStackAllocator*& field;
    ~Detach() { field = nullptr; }
  } detach{m_alloc};
  m_alloc = &alloc;
  for (unsigned i = 0; i < 2; ++i) m_maySelfIntersect[i] = m_detectSelfIntersections && ccMaySelfIntersect(*m_curves[i]);
  splitWithBoundaryIntersections();
  if (!m_checkOverlapOnly) searchPairs();
  mergeAllIntersections();
  // Copied before the overlaps are appended, so getPoint sees point results only. In m_results the
  // merged points come first and the overlaps follow.
  m_points = m_results;
  for (const AddedCurve& c : m_overlaps) m_results.append(c.record);
}

bool ZaGeCurvesGenericIntersector::areSameOnCurve(unsigned curve, double p, double q) const {
  // Length along the curve is used rather than distance, because two passages through a crossing
  // have distance 0 yet are different places. With a point tolerance of 0.01, parameters 2 and 2.5
  // are the same place if the three chords between them add up to 0.004.
  return m_paramTol > std::fabs(p - q) || m_tol.equalPoint() > ccChordLength(*m_curves[curve], p, q, 3);
}

bool ZaGeCurvesGenericIntersector::mergeIntersections(const ZaGeCurvesIntersection& a,
                                                      const ZaGeCurvesIntersection& b,
                                                      ZaGeCurvesIntersection& out) const {
  if (!areSameOnCurve(0, a.param1, b.param1) || !areSameOnCurve(1, a.param2, b.param2)) return false;
  const double dA = m_curves[0]->evalPoint(a.param1).distanceTo(m_curves[1]->evalPoint(a.param2));
  const double dB = m_curves[0]->evalPoint(b.param1).distanceTo(m_curves[1]->evalPoint(b.param2));
  // The pair with the smaller gap between the curves supplies the parameters, with a winning a
  // tie. The ranges then grow to cover both records.
  out = dB >= dA ? a : b;
  out.range1 = ZaGeRange(std::min(a.range1.lower, b.range1.lower), std::max(a.range1.upper, b.range1.upper));
  out.range2 = ZaGeRange(std::min(a.range2.lower, b.range2.lower), std::max(a.range2.upper, b.range2.upper));
  return true;
}

// Passes until nothing merges: each live record takes in every later live
// record that denotes the same point.
void ZaGeCurvesGenericIntersector::mergeAllIntersections() {
  // A merge can move a record's parameters and bring it within reach of one it missed before,
  // hence the repetition. Each repeated pass has removed at least one record, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    const unsigned n = m_results.length();
    std::vector<char> live(n, 1);
    for (unsigned i = 0; i < n; ++i) {
      for (unsigned j = 0; j < n && live[i]; ++j) {
        ZaGeCurvesIntersection m;
        if (j == i || !live[j] || !mergeIntersections(m_results[i], m_results[j], m)) continue;
        m_results[i] = m;
        live[j] = 0;
        merged = true;
      }
    }
    if (!merged) break;
    ZaGeCurvesIntersectionArray kept;
    for (unsigned i = 0; i < n; ++i) {
      if (live[i]) kept.append(m_results[i]);
    }
    m_results = kept;
  }
}

ZaGeCurvesGenericIntersector::RangePair ZaGeCurvesGenericIntersector::estimateWidth(double t0, double t1,
                                                                                    double minPointTol,
                                                                                    bool enlarge) const {
  // Works on a copy, so m_tol is untouched, and the tolerance can only be raised. With 1e-6 set, a
  // minimum of 1e-4 takes effect and one of 1e-8 does not.
  ZaGeTol tol = m_tol;
  if (minPointTol > tol.equalPoint()) tol.setEqualPoint(minPointTol);
  return estimateIntersectionPointWidth(m_curves[0], m_curves[1], m_ranges[0], m_ranges[1], t0, t1, m_overlaps,
                                        m_scales[0], m_scales[1], enlarge, tol, m_paramTol);
}
