// The self-intersection search of a 3D curve: halving down to 8 levels,
// pieces with all tangents within 90 degrees of one direction left whole,
// sibling halves whose boxes meet intersected by the curve-curve
// intersector, and every finding merged into the place it belongs to.
#include "geometry/intersect/ZaGeCurveSelfIntersectionDetector.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGeReplay.h"
#include "geometry/intersect/ZaGeSubCurve.h"
#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_self_int_detail {

// Finds the places where a curve passes through one point at two or more parameters and keeps them
// in m_records. run wraps runInternal with exception handling and optional replay recording;
// runInternal settles the trivial curves, derives the tolerances from the range and curve length,
// and starts the search. runRecursiveGeneric halves the range and hands sibling halves to
// intersectHalves, whose findings all pass through handleSelfIntersection, where repeats are
// merged. Tolerances must therefore be set before the recursion begins. A 2D curve is lifted to 3D
// and searched by the 3D detector.
constexpr int kMaxDepth = 8;

bool isSimpleKind(ZaGe::EntityId t) {
  return t == ZaGe::kLine3d || t == ZaGe::kLinearEnt3d || t == ZaGe::kLineSeg3d || t == ZaGe::kRay3d ||
         t == ZaGe::kCircArc3d || t == ZaGe::kEllipArc3d || t == ZaGe::kLine2d || t == ZaGe::kLinearEnt2d ||
         t == ZaGe::kLineSeg2d || t == ZaGe::kRay2d || t == ZaGe::kCircArc2d || t == ZaGe::kEllipArc2d;
}

// Sums n chords at equal parameter steps, which never exceeds the true arc length. With a = 0, b =
// 10 and n = 5 the samples lie at 0, 2, 4, 6, 8 and 10. Several chords are needed because a single
// one would measure zero on a closed piece.
double chordLength(const ZaGeCurve3d& c, double a, double b, int n) {
  double len = 0.0;
  ZaGePoint3d prev = c.evalPoint(a);
  for (int i = 1; i <= n; ++i) {
    const ZaGePoint3d q = c.evalPoint(a + (b - a) * i / n);
    len += prev.distanceTo(q);
    prev = q;
  }
  return len;
}

ZaGeInterval selfIntInterval(const ZaGeRange& r) {
  ZaGeInterval i(1e-12);
  // A bound beyond 1e99 in size stands for infinity and is left unset, so the interval stays open
  // on that side.
  if (!(r.lower < -1e99)) i.setLower(r.lower);
  if (!(r.upper > 1e99)) i.setUpper(r.upper);
  return i;
}

// Touching ranges count as meeting: [0, 1] and [1, 2] give 1 - 1 = 0 and pass, while [0, 1] and
// [2, 3] give 2 - 1 = 1 and fail.
bool rangeMeets(const ZaGeRange& r, double v, const ZaGeRange& other) {
  return (r.lower <= v && v <= r.upper) || std::max(r.lower, other.lower) - std::min(r.upper, other.upper) <= 0.0;
}

// True when a or b lies in r, or r shares a value with ra or rb, so the order in which the two
// parameters of a finding arrive does not matter.
bool rangeMeetsEither(const ZaGeRange& r, double a, double b, const ZaGeRange& ra, const ZaGeRange& rb) {
  return rangeMeets(r, a, ra) || rangeMeets(r, b, rb) || (r.lower <= b && b <= r.upper) || rangeMeets(r, a, rb);
}

void hull(ZaGeRange& r, const ZaGeRange& s) {
  r.lower = std::min(r.lower, s.lower);
  r.upper = std::max(r.upper, s.upper);
}

}  // namespace za_ge_self_int_detail

using namespace za_ge_self_int_detail;

template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::run() {
  // Exceptions end here as a plain false, so the replay operator below still receives its result
  // and is stopped. Records gathered before the throw stay in m_records.
  const auto caught = [this] {
    try {
      return runInternal();
    } catch (...) {
      return false;
    }
  };
  if (!ZaReplayManager::isOperatorEnabled("CurveSelfIntersections", nullptr)) return caught();
  // Created before the search because runInternal may swap the bounds of m_range.
  std::unique_ptr<ZaGeReplayCurveSelfIntersectionDetector> op(
      ZaGeReplayCurveSelfIntersectionDetector::create(m_curve, m_range, m_tol));
  ZaReplayManager::startOperator(op.get());
  const bool ok = caught();
  op->setSuccess(ok);
  op->setResult(m_records, false);
  ZaReplayManager::stopOperator(op.get());
  return ok;
}

template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::runInternal() {
  m_records.clear();
  if (!m_curve) return false;
  if (m_range.lower > m_range.upper) std::swap(m_range.lower, m_range.upper);
  // An unbounded range cannot be sampled or halved. Lines and conics still succeed with no
  // records, and other kinds report failure.
  if (!std::isfinite(m_range.lower) || !std::isfinite(m_range.upper) || m_range.lower <= -1e99 ||
      m_range.upper >= 1e99) {
    return isSimpleKind(m_curve->type());
  }
  m_curveLength = chordLength(*m_curve, m_range.lower, m_range.upper, 5);
  if (!std::isfinite(m_curveLength)) return false;
  // A curve no longer than the point tolerance has nothing to find. Leaving here also keeps a zero
  // length out of the division for m_paramTol.
  if (m_tol.equalPoint() >= m_curveLength) return true;
  m_nearPointTol = 10.0 * m_tol.equalPoint();
  // Turns the point tolerance into a parameter tolerance by the average parameter speed, never
  // going below the point tolerance. For a range of 100, a length of 10 and a tolerance of 1e-6 it
  // is 10 * 1e-6 = 1e-5; with a length of 1000 the ratio 0.1 is raised to 1.
  m_paramTol = std::max(1.0, (m_range.upper - m_range.lower) / m_curveLength) * m_tol.equalPoint();
  const ZaGe::EntityId kind = m_curve->type();
  if (isSimpleKind(kind)) return true;
  ZaGeLine3d line;
  if (kind == ZaGe::kPolyline3d && m_curve->isLinear(line, m_tol)) return true;
  if (kind == ZaGe::kCompositeCrv3d) {
    const auto& list = static_cast<const ZaGeCompositeCurve3d*>(m_curve)->getCurveList();
    if (list.length() == 1 && isSimpleKind(list.at(0)->type())) return true;
    // The throw is caught in run, so an empty composite curve comes out as false.
    if (list.isEmpty()) throw ZaError_InvalidIndex();
  }
  if (!runDetection()) return false;
  const P start = m_curve->evalPoint(m_range.lower), end = m_curve->evalPoint(m_range.upper);
  // On a closed curve the start and end coincide by construction, and the loop below drops the
  // record that says only that. An open curve keeps its records as they are.
  if (!start.isEqualTo(end, m_tol)) return true;
  const double closeTol = std::max(1.0, m_range.upper - m_range.lower) * m_tol.equalPoint();
  // Counting down keeps the indices still to be visited valid after removeAt.
  for (unsigned k = m_records.length(); k-- > 0;) {
    const Record& r = m_records[k];
    if (!r.point.isEqualTo(start, m_tol)) continue;
    const ZaGeRange& r0 = r.ranges[0];
    // A record whose first range is a real stretch of curve is an overlap, not a mere closing
    // point, and is kept. The length limit amounts to 30 point tolerances.
    if (r0.upper - r0.lower > m_paramTol &&
        chordLength(*m_curve, r0.lower, r0.upper, 3) > 3.0 * m_nearPointTol) {
      continue;
    }
    // A third parameter means the curve also passes through the closing point in mid-range, which
    // is a true self-intersection.
    if (r.params.length() != 2) continue;
    const double p0 = r.params[0], p1 = r.params[1];
    // One parameter must sit at each end of the range. On [0, 10] the pair {0, 10} gives distances
    // 0 and 0 and is removed, while {0, 5} is 5 away from the upper end and stays.
    if (std::min(std::fabs(m_range.lower - p0), std::fabs(m_range.lower - p1)) < closeTol &&
        std::min(std::fabs(m_range.upper - p0), std::fabs(m_range.upper - p1)) < closeTol) {
      m_records.removeAt(k);
    }
  }
  return true;
}

// The search from the whole range as one piece; a kind without bounding
// points goes through its NURBS form.
template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::runDetection() {
  ZaGeStackAllocator alloc;
  ZaGeSubCurveEx root;
  root.sub = ZaGeSubCurve::create(*m_curve, m_range, alloc);
  if (root.initBoxAndCone(*m_curve, alloc, m_tol.equalVector())) return runRecursiveGeneric(root, alloc, 0);
  // A NURBS curve has no further form to fall back on. Failing here also stops runThroughNurbs,
  // which starts a second detector on a NURBS curve, from repeating itself without end.
  if (m_curve->type() == ZaGe::kNurbCurve3d) return false;
  return runThroughNurbs();
}

template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::runThroughNurbs() {
  std::unique_ptr<ZaGeNurbCurve3d> nurbs(ZaGeNurbCurve3d::convertFrom(m_curve, selfIntInterval(m_range), m_tol, true));
  if (!nurbs) return false;
  ZaGeCurveSelfIntersectionDetectorT<C> second;
  second.setCurve(nurbs.get(), m_range);
  second.setTolerance(m_tol);
  second.setStopAtFirstFoundIntersection(m_stopAtFirst);
  const bool ok = second.run();
  // Parameters are taken over unchanged, which relies on the NURBS form running over the same
  // parameters as m_curve.
  if (ok) m_records = second.getSelfIntersections();
  return ok;
}

// Halves of the piece at its (knot-snapped) middle; false when the piece
// is taken as searched: no half, a half too short, or one without a cone.
template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::splitPiece(const ZaGeSubCurveEx& piece, ZaGeSubCurveEx& left,
                                                       ZaGeSubCurveEx& right, ZaGeAllocator& alloc,
                                                       unsigned& usable) const {
  const double kt = ZaGeKnotVector::globalKnotTolerance;
  const ZaGeRange& r = piece.sub.range;
  const double mid = piece.sub.stabilizeParam((r.lower + r.upper) * 0.5);
  // The result is a bit mask: 1 for a usable left half, 2 for a usable right half, 3 for both. The
  // checks below and the caller test the bits before touching a half.
  usable = piece.sub.splitAt(mid, left.sub, right.sub, alloc, kt);
  if (usable == 0) return false;
  if ((usable & 1u) && !left.sub.isAlive(kt)) return false;
  if ((usable & 2u) && !right.sub.isAlive(kt)) return false;
  if ((usable & 1u) && !left.initBoxAndCone(*m_curve, alloc, m_tol.equalVector())) return false;
  return !(usable & 2u) || right.initBoxAndCone(*m_curve, alloc, m_tol.equalVector());
}

template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::runRecursiveGeneric(ZaGeSubCurveEx& piece, ZaGeAllocator& alloc,
                                                                int depth) {
  const auto stopped = [this] { return m_stopAtFirst && !m_records.isEmpty(); };
  // A convex cone means the tangents stay close enough to one direction that the piece cannot
  // return to itself, so it needs no split.
  if (stopped() || depth > kMaxDepth || piece.cone.isConvex()) return true;
  const ZaGeRange& r = piece.sub.range;
  if (chordLength(*m_curve, r.lower, r.upper, 3) < 4.0 * m_tol.equalPoint()) return true;
  ZaGeSubCurveEx left, right;
  unsigned usable = 0;
  if (!splitPiece(piece, left, right, alloc, usable)) return true;
  if (usable & 1u) {
    const bool ok = runRecursiveGeneric(left, alloc, depth + 1);
    // Tested before ok, so in stop-at-first mode a finding already made outweighs a later failure
    // in the same branch.
    if (stopped()) return true;
    if (!ok) return false;
  }
  if (!(usable & 2u)) return true;
  const bool ok = runRecursiveGeneric(right, alloc, depth + 1);
  if (stopped()) return true;
  if (!ok) return false;
  if (!(usable & 1u) || left.isExtentsDisjoint(right, m_tol)) return true;
  // Comparing siblings at each level is enough to cover distant pieces. On [0, 8] split at 4,
  // parameters 1 and 7 meet in the root call, while 1 and 3 are left to the call for [0, 4].
  return intersectHalves(left.sub.range, right.sub.range);
}

template <class C>
void ZaGeCurveSelfIntersectionDetectorT<C>::setIntersectorSettings(ZaGeCurvesIntersector& cci, int attempt) const {
  cci.setInternalDepth(1);
  cci.setTolerance(m_tol);
  // Sibling halves share their split point, which would otherwise be reported as a meeting at
  // every level.
  cci.setSkipEndPointsFromResult(true);
  cci.setEnableGenericAlgorithm(attempt == 1);
  cci.setEnableAnalyticCases(attempt == 0);
  cci.setEnableIntersectionWidthsEstimation(true, false);
}

// The closed forms on the curve itself, then the generic path; the
// second attempt works on NURBS forms of the halves unless a half is the
// curve's whole interval and the curve is no NURBS curve.
template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::runAttempt(const ZaGeRange& left, const ZaGeRange& right, int attempt,
                                                       bool& ran) {
  std::unique_ptr<ZaGeCurve3d> owned[2];
  const ZaGeCurve3d* curves[2] = {m_curve, m_curve};
  const ZaGeRange ranges[2] = {left, right};
  ZaGeInterval whole;
  m_curve->getInterval(whole);
  // Only attempt 1 converts; attempt 0 leaves both entries pointing at m_curve, told apart by
  // their ranges alone.
  for (int j = 0; j < 2 && attempt == 1; ++j) {
    const bool isWhole = whole.isEqualAtLower(ranges[j].lower) && whole.isEqualAtUpper(ranges[j].upper);
    if (m_curve->type() != ZaGe::kNurbCurve3d && isWhole) continue;
    owned[j].reset(ZaGeNurbCurve3d::convertFrom(m_curve, selfIntInterval(ranges[j]), m_tol, true));
    if (!owned[j]) return ran = false;
    curves[j] = owned[j].get();
  }
  ZaGeCurvesIntersector cci;
  for (int j = 0; j < 2; ++j) cci.setCurve(j, curves[j], ranges[j], true);
  setIntersectorSettings(cci, attempt);
  ran = cci.run();
  if (!ran) return false;
  const ZaGeCurvesIntersectionArray& found = cci.getIntersections();
  for (unsigned k = 0; k < found.length(); ++k) {
    const ZaGeCurvesIntersection& r = found[k];
    const double pa = r.isOverlap ? r.range1.lower : r.param1;
    // Pairs the start of the first range with the matching end of the second. For range1 [1, 2]
    // and range2 [5, 6] running opposite ways, 1 corresponds to 6, so pa = 1 and pb = 6.
    const double pb = r.isOverlap ? (r.isOpposite ? r.range2.upper : r.range2.lower) : r.param2;
    handleSelfIntersection(m_curve->evalPoint(pa), pa, pb, r.range1, r.range2);
  }
  return true;
}

template <class C>
bool ZaGeCurveSelfIntersectionDetectorT<C>::intersectHalves(const ZaGeRange& left, const ZaGeRange& right) {
  bool ran = false;
  // Both attempts feed m_records, and a place found twice is merged by handleSelfIntersection.
  runAttempt(left, right, 0, ran);
  runAttempt(left, right, 1, ran);
  return ran;
}

template <class C>
void ZaGeCurveSelfIntersectionDetectorT<C>::handleSelfIntersection(const P& point, double a, double b,
                                                                    const ZaGeRange& ra, const ZaGeRange& rb) {
  // Equal parameters denote one passage of the curve, not two passages through a point.
  if (std::fabs(a - b) <= 1e-10) return;
  int found = -1;
  for (unsigned i = 0; i < m_records.length(); ++i) {
    const Record& r = m_records[i];
    const double d = r.point.distanceTo(point);
    // A record at the same point wins at once. The weaker matches below only note a candidate and
    // let the scan go on, so a later exact match can still replace it.
    if (d < m_tol.equalPoint()) {
      found = int(i);
      break;
    }
    for (unsigned u = 0; u < r.params.length(); ++u) {
      if (d < m_nearPointTol && (std::fabs(r.params[u] - a) < m_paramTol || std::fabs(r.params[u] - b) < m_paramTol)) {
        found = int(i);
      }
      if (rangeMeetsEither(r.ranges[u], a, b, ra, rb)) found = int(i);
    }
  }
  if (found < 0) {
    m_records.append(Record(point, a, b, ra, rb));
    return;
  }
  Record& r = m_records[unsigned(found)];
  const double ps[2] = {a, b};
  const ZaGeRange rs[2] = {ra, rb};
  for (int k = 0; k < 2; ++k) {
    // Finds the passage this parameter belongs to, first by closeness of parameters and then by
    // ranges. params and ranges run in parallel, so one index serves both.
    int u = -1;
    for (unsigned j = 0; j < r.params.length() && u < 0; ++j) {
      if (std::fabs(r.params[j] - ps[k]) <= m_paramTol) u = int(j);
    }
    for (unsigned j = 0; j < r.ranges.length() && u < 0; ++j) {
      if (rangeMeets(r.ranges[j], ps[k], rs[k])) u = int(j);
    }
    if (u >= 0) {
      hull(r.ranges[unsigned(u)], rs[k]);
    } else {
      // A new passage through a known point. If {1, 5} is recorded and (1, 9) arrives with ranges
      // apart from the others, 1 is matched and 9 appended, giving {1, 5, 9}.
      r.params.append(ps[k]);
      r.ranges.append(rs[k]);
    }
  }
}

template class ZaGeCurveSelfIntersectionDetectorT<ZaGeCurve3d>;

// Lifts the curve to 3D, runs the 3D detector with the same range and settings, and copies its
// records back without z. Parameters and ranges carry over as they are.
template <>
bool ZaGeCurveSelfIntersectionDetectorT<ZaGeCurve2d>::run() {
  m_records.clear();
  if (!m_curve) return false;
  try {
    std::unique_ptr<ZaGeEntity3d> lifted(m_curve->convertTo3d());
    if (!lifted || !lifted->isKindOf(ZaGe::kCurve3d)) return false;
    ZaGeCurveSelfIntersectionDetector3d d;
    d.setCurve(static_cast<const ZaGeCurve3d*>(lifted.get()), m_range);
    d.setTolerance(m_tol);
    d.setStopAtFirstFoundIntersection(m_stopAtFirst);
    const bool ok = d.run();
    const auto& found = d.getSelfIntersections();
    for (unsigned k = 0; k < found.length(); ++k) {
      Record r;
      r.point = ZaGePoint2d(found[k].point.x, found[k].point.y);
      r.params = found[k].params;
      r.ranges = found[k].ranges;
      m_records.append(r);
    }
    return ok;
  } catch (...) {
    return false;
  }
}
