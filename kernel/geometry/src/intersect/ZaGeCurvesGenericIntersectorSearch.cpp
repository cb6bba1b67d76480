// The subdivision search of the generic curve-curve intersector: pre-curve
// pairs whose boxes meet are searched recursively; a pair is dropped by
// its boxes, by a separating plane of its control points or by a known
// neighbourhood, refined by Newton, or halved within bounded levels.
// Points found twice are merged at the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/intersect/ZaGeBoundingCone.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeFunctionCurvesNS.h"
#include "geometry/intersect/ZaGeSubCurve.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_generic_cc_search_detail {

// Finds meeting points inside the break ranges that splitWithBoundaryIntersections leaves over, so
// that step has to run first. searchPairs forms the pairs, intersectInside sets the scales and
// start levels for one pair, and intersectRecursive then either drops it, halves it when Newton
// finds nothing, or records a point and continues with the pieces around it. m_scales and
// m_startLevels belong to the current pair, while m_results and m_neighbourhoods grow across
// pairs, so a point found in one pair can prune later ones. Pieces live on the stack allocator and
// are released as each scope ends.
constexpr int kCcSearchMaxDepth = 1000;
constexpr int kCcLevelsPastStart = 10;
constexpr int kCcMaxLevel = 20;
constexpr double kCcNearTangent = 0.1;

// x rounded to the nearest integer, halves upward; 0 for what is no number.
int ccRoundLevel(double x) {
  // A piece of zero width makes the logarithm in ccLevelOfPiece infinite, and this turns it into
  // no extra level.
  if (!std::isfinite(x) || std::fabs(x) > 1e6) return 0;
  const double f = std::floor(x);
  return int(f) + (x - f >= 0.5 ? 1 : 0);
}

// A level counts halvings, so a piece cut at any place gets the level of the nearest power of two:
// a quarter of the parent adds log2(4) = 2, and 60 percent adds 0.74, rounded to 1.
int ccLevelOfPiece(int parentLevel, const ZaGeRange& parent, const ZaGeRange& piece) {
  return parentLevel + ccRoundLevel(std::log2((parent.upper - parent.lower) / (piece.upper - piece.lower)));
}

bool ccBoxesApart(const ZaGeExtents3d& a, const ZaGeExtents3d& b, double eq) {
  for (unsigned k = 0; k < 3; ++k) {
    if (a.maxPoint()[k] < b.minPoint()[k] - eq || b.maxPoint()[k] + eq < a.minPoint()[k]) return true;
  }
  return false;
}

bool ccRangeContains(const ZaGeRange& outer, const ZaGeRange& inner) {
  return outer.lower <= inner.lower && inner.upper <= outer.upper;
}

// Releases on every way out, including the throws of the recursion. It must be declared before the
// sub-curves that use the allocator, so that they are destroyed first, and it cannot be copied,
// since a copy would free to the same mark twice.
struct CcMarkerScope {
  ZaGeStackAllocator& alloc;
  ZaGeStackAllocator::Marker mark;
  explicit CcMarkerScope(ZaGeStackAllocator& a) : alloc(a), mark(a.getMarker()) {}
  ~CcMarkerScope() { alloc.freeToMarker(mark); }
  CcMarkerScope(const CcMarkerScope&) = delete;
  CcMarkerScope& operator=(const CcMarkerScope&) = delete;
};

ZaGeVector3d ccFirstDerivative(const ZaGeCurve3d& c, double t) {
  ZaGeVector3dArray d;
  c.evalPoint(t, 1, d);
  return d.isEmpty() ? ZaGeVector3d() : d[0];
}

}  // namespace za_ge_generic_cc_search_detail

using namespace za_ge_generic_cc_search_detail;

void ZaGeCurvesGenericIntersector::searchPairs() {
  std::vector<ZaGePreCurve> pre[2];
  for (unsigned c = 0; c < 2; ++c) {
    ZaArray<ZaGePreCurve> list;
    for (const ZaGeRange& r : m_breakRanges[c]) ZaGePreCurve::breakOnInterval(*m_curves[c], r, list, m_paramTol);
    pre[c].assign(list.begin(), list.end());
  }
  const double eq = m_tol.equalPoint();
  for (const ZaGePreCurve& p0 : pre[0]) {
    for (const ZaGePreCurve& p1 : pre[1]) {
      if (ccBoxesApart(p0.box, p1.box, eq)) continue;
      CcMarkerScope scope(*m_alloc);
      const ZaGeSubCurve a = ZaGeSubCurve::create(*m_curves[0], p0, *m_alloc);
      const ZaGeSubCurve b = ZaGeSubCurve::create(*m_curves[1], p1, *m_alloc);
      intersectInside(a, b);
    }
  }
}

void ZaGeCurvesGenericIntersector::intersectInside(const ZaGeSubCurve& a, const ZaGeSubCurve& b) {
  const double eq = m_tol.equalPoint();
  // Lengths are held at eq or more, so the ratios below never divide by zero. With lengths 8 and 1
  // the start levels are 0 and 3: the short piece counts as already halved three times, and halve
  // cuts the long one alone until the levels match.
  const double lenA = std::max(a.lengthApprox(*m_curves[0]), eq);
  const double lenB = std::max(b.lengthApprox(*m_curves[1]), eq);
  m_scales[0] = lenA / (a.range.upper - a.range.lower);
  m_scales[1] = lenB / (b.range.upper - b.range.lower);
  const double len = std::max(lenA, lenB);
  m_startLevels[0] = ccRoundLevel(std::log2(len / lenA));
  m_startLevels[1] = ccRoundLevel(std::log2(len / lenB));
  intersectRecursive(a, b, m_startLevels[0], m_startLevels[1], 0);
}

// The cheap tests that drop a pair before Newton: a known overlap (both
// curves may meet themselves), boxes apart, a separating plane, or a
// neighbourhood of a point found before.
bool ZaGeCurvesGenericIntersector::prunedBeforeNewton(const ZaGeSubCurve& a, const ZaGeSubCurve& b) const {
  // collectBreakRanges normally leaves shared stretches out, but when both curves may meet
  // themselves findOverlapsBetweenCuts marks neither as covered. The overlap then stays in the
  // break ranges and has to be dropped here, or the search would report points along it.
  if (m_detectSelfIntersections && m_maySelfIntersect[0] && m_maySelfIntersect[1]) {
    for (const AddedCurve& c : m_overlaps) {
      if (ccRangeContains(c.record.range1, a.range) && ccRangeContains(c.record.range2, b.range)) return true;
    }
  }
  const ZaGeExtents3d boxA = a.bounds(*m_curves[0]), boxB = b.bounds(*m_curves[1]);
  if (ccBoxesApart(boxA, boxB, m_tol.equalPoint()) || boxA.isDisjointEuclidean(boxB, m_tol) ||
      ZaGeSubdivisionUtils::areSeparableCurves(a, b, *m_curves[0], *m_curves[1], m_tol, *m_alloc)) {
    return true;
  }
  if (m_detectSelfIntersections) return false;
  for (const RangePair& n : m_neighbourhoods) {
    if (ccRangeContains(n.range0, a.range) && ccRangeContains(n.range1, b.range)) return true;
  }
  return false;
}

void ZaGeCurvesGenericIntersector::intersectRecursive(const ZaGeSubCurve& a, const ZaGeSubCurve& b, int levelA,
                                                      int levelB, int depth) {
  if (depth >= kCcSearchMaxDepth) {
    throw ZaErrorByCodeAndMessage(eGeneralModelingFailure, "ZaGeCurvesGenericIntersector: infinite recursion");
  }
  CcMarkerScope scope(*m_alloc);
  if (prunedBeforeNewton(a, b)) return;
  double t0 = 0.0, t1 = 0.0;
  if (!runNewtonRaphson(a.range, b.range, t0, t1, false, depth > 20)) return halve(a, b, levelA, levelB, depth);
  const RangePair n = recordIntersection(t0, t1);
  // Appended only after recordIntersection has returned, because that method tests the new point
  // against the known neighbourhoods and would otherwise find it inside its own.
  m_neighbourhoods.append(n);
  if (m_detectSelfIntersections && splitNonConvex(a, b, n, levelA, levelB, depth)) return;
  splitAtFound(a, b, n, levelA, levelB, depth);
}

// In the self-intersection mode a piece whose tangents may turn back is
// cut around the point found and searched again against the other piece.
bool ZaGeCurvesGenericIntersector::splitNonConvex(const ZaGeSubCurve& a, const ZaGeSubCurve& b, const RangePair& n,
                                                  int levelA, int levelB, int depth) {
  const double eq = m_tol.equalPoint();
  ZaGeBoundingCone coneA, coneB;
  // The comma operator fills the cone before it is asked for convexity. A curve that cannot meet
  // itself skips both and counts as convex.
  const bool nonConvexA = m_maySelfIntersect[0] && (a.tangentCone(*m_curves[0], coneA, *m_alloc, eq), !coneA.isConvex());
  const bool nonConvexB = m_maySelfIntersect[1] && (b.tangentCone(*m_curves[1], coneB, *m_alloc, eq), !coneB.isConvex());
  if (!nonConvexA && !nonConvexB) return false;
  if (nonConvexA) {
    ZaGeSubCurve lo, hi;
    // The parts of a are paired with the whole of b, not with b less the neighbourhood, because b
    // may be met again near the point by another pass of a. Bit 1 of the result stands for lo and
    // bit 2 for hi; a part whose bit is missing must not be used.
    const unsigned bits = a.splitBy(n.range0, lo, hi, *m_alloc, 1e-9);
    if (bits & 1u) intersectRecursive(lo, b, ccLevelOfPiece(levelA, a.range, lo.range), levelB, depth + 1);
    if (bits & 2u) intersectRecursive(hi, b, ccLevelOfPiece(levelA, a.range, hi.range), levelB, depth + 1);
  }
  if (nonConvexB) {
    ZaGeSubCurve lo, hi;
    const unsigned bits = b.splitBy(n.range1, lo, hi, *m_alloc, 1e-9);
    if (bits & 1u) intersectRecursive(a, lo, levelA, ccLevelOfPiece(levelB, b.range, lo.range), depth + 1);
    if (bits & 2u) intersectRecursive(a, hi, levelA, ccLevelOfPiece(levelB, b.range, hi.range), depth + 1);
  }
  return true;
}

// Both pieces lose the neighbourhood of the point found; every pair of the
// parts left is searched again.
void ZaGeCurvesGenericIntersector::splitAtFound(const ZaGeSubCurve& a, const ZaGeSubCurve& b, const RangePair& n,
                                                int levelA, int levelB, int depth) {
  ZaGeSubCurve as[2], bs[2];
  const unsigned bitsA = a.splitBy(n.range0, as[0], as[1], *m_alloc, 1e-9);
  const unsigned bitsB = b.splitBy(n.range1, bs[0], bs[1], *m_alloc, 1e-9);
  for (unsigned i = 0; i < 2; ++i) {
    if (!(bitsA & (1u << i))) continue;
    for (unsigned j = 0; j < 2; ++j) {
      if (!(bitsB & (1u << j))) continue;
      // At least one side has to be strictly shorter than before. Otherwise the same pair would
      // come back, Newton would find the same point, and the recursion would run on to its depth
      // limit.
      const bool reduced = a.range.lower < as[i].range.lower || as[i].range.upper < a.range.upper ||
                           b.range.lower < bs[j].range.lower || bs[j].range.upper < b.range.upper;
      if (!reduced) {
        throw ZaErrorByCodeAndMessage(
            eGeneralModelingFailure,
            "ZaGeCurvesGenericIntersector: interval has not been reduced, potential infinite recursion");
      }
      intersectRecursive(as[i], bs[j], ccLevelOfPiece(levelA, a.range, as[i].range),
                         ccLevelOfPiece(levelB, b.range, bs[j].range), depth + 1);
    }
  }
}

// Halving without a point found: the longer piece first, both at equal
// levels, within ten levels past the start and twenty in all.
void ZaGeCurvesGenericIntersector::halve(const ZaGeSubCurve& a, const ZaGeSubCurve& b, int levelA, int levelB,
                                         int depth) {
  // The smaller progress of the two decides, so halving goes on until both pieces are ten levels
  // past their start or one of them reaches level twenty.
  const bool deeper = std::min(levelA - m_startLevels[0], levelB - m_startLevels[1]) < kCcLevelsPastStart;
  if (!deeper || levelA >= kCcMaxLevel || levelB >= kCcMaxLevel) return;
  ZaGeSubCurve as[2], bs[2];
  const ZaGeSubCurve* pa[2] = {&a, nullptr};
  const ZaGeSubCurve* pb[2] = {&b, nullptr};
  // The piece with the lower level is cut, and both are when the levels are equal. Levels 0 and 3
  // give (1, 3), (2, 3), (3, 3) with two pairs each time, then (4, 4) with four. An uncut piece
  // stays in slot 0, and the null in slot 1 is skipped below.
  if (!(levelB < levelA)) {
    if (a.splitAt(a.stabilizeParam((a.range.lower + a.range.upper) / 2), as[0], as[1], *m_alloc, m_paramTol) != 3u) {
      return;
    }
    pa[0] = &as[0];
    pa[1] = &as[1];
  }
  if (!(levelA < levelB)) {
    if (b.splitAt(b.stabilizeParam((b.range.lower + b.range.upper) / 2), bs[0], bs[1], *m_alloc, m_paramTol) != 3u) {
      return;
    }
    pb[0] = &bs[0];
    pb[1] = &bs[1];
  }
  const int nextA = levelA <= levelB ? levelA + 1 : levelA;
  const int nextB = levelB <= levelA ? levelB + 1 : levelB;
  for (const ZaGeSubCurve* x : pa) {
    for (const ZaGeSubCurve* y : pb) {
      if (x && y) intersectRecursive(*x, *y, nextA, nextB, depth + 1);
    }
  }
}

bool ZaGeCurvesGenericIntersector::runNewtonRaphson(const ZaGeRange& ra, const ZaGeRange& rb, double& t0, double& t1,
                                                    bool useStart, bool checkOnCurves) const {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  const double eq = m_tol.equalPoint();
  if (!useStart) {
    t0 = (ra.lower + ra.upper) / 2;
    t1 = (rb.lower + rb.upper) / 2;
  }
  const int converged = useStart ? 20 : 2;
  ZaGeFunction_IntersectCurvesNS meet;
  meet.setCurve(0, &c0, ra, false);
  meet.setCurve(1, &c1, rb, false);
  bool ok = meet.runNewtonRaphson(t0, t1, t0, t1, eq, 10, converged);
  const double angle = ccFirstDerivative(c0, t0).angleTo(ccFirstDerivative(c1, t1));
  // Near-parallel tangents, within 0.1 radian either way, get a second run with the tangency
  // function, started from the first result. Its answer is taken only if the two points are closer
  // than eq; otherwise the first result and its verdict stand.
  if (angle < kCcNearTangent || angle > M_PI - kCcNearTangent) {
    ZaGeFunction_TangentCurvesNS touch;
    touch.setCurve(0, &c0, ra, false);
    touch.setCurve(1, &c1, rb, false);
    // Parameter width times length per parameter estimates the length of a whole curve: a width of
    // 4 at scale 2.5 gives 10. The scales come from intersectInside, which must have run for this
    // pair.
    touch.setScale(std::max((m_ranges[0].upper - m_ranges[0].lower) * m_scales[0],
                            (m_ranges[1].upper - m_ranges[1].lower) * m_scales[1]));
    double u0 = t0, u1 = t1;
    touch.runNewtonRaphson(t0, t1, u0, u1, 0.0, 10, converged);
    if (c0.evalPoint(u0).distanceTo(c1.evalPoint(u1)) < eq) {
      t0 = u0;
      t1 = u1;
      ok = true;
    }
  }
  if (!std::isfinite(t0) || !std::isfinite(t1)) return false;
  if (ok && checkOnCurves) {
    const ZaGeInterval i0(m_ranges[0].lower, m_ranges[0].upper), i1(m_ranges[1].lower, m_ranges[1].upper);
    const ZaGePoint3d p0 = c0.evalPoint(t0), p1 = c1.evalPoint(t1);
    ok = c0.evalPoint(c0.paramOf(p1, &i0, m_tol)).distanceTo(p1) <= eq &&
         c1.evalPoint(c1.paramOf(p0, &i1, m_tol)).distanceTo(p0) <= eq;
  }
  return ok;
}

ZaGeCurvesGenericIntersector::RangePair ZaGeCurvesGenericIntersector::recordIntersection(double t0, double t1) {
  const RangePair narrow = estimateWidth(t0, t1, 0.0, false);
  const RangePair wide = estimateWidth(t0, t1, 0.0, true);
  if (!m_detectSelfIntersections) {
    // The refinement works on copies, because a failed run may leave its parameters changed.
    double u0 = t0, u1 = t1;
    if (runNewtonRaphson(wide.range0, wide.range1, u0, u1, true, false)) {
      t0 = u0;
      t1 = u1;
    }
    // A point that was already known adds no result, but its range is still returned so that the
    // caller cuts it out and the search moves on.
    if (insideNeighbourhood(t0, t1)) return wide;
  }
  m_results.append(ZaGeCurvesIntersection().createPoint(t0, t1, narrow.range0, narrow.range1));
  return wide;
}

// Both parameters must fall into the same pair of ranges. A match on one curve alone may be
// another meeting point, where the other curve comes by at a different parameter.
bool ZaGeCurvesGenericIntersector::insideNeighbourhood(double t0, double t1) const {
  for (const RangePair& n : m_neighbourhoods) {
    if (n.range0.lower <= t0 && t0 <= n.range0.upper && n.range1.lower <= t1 && t1 <= n.range1.upper) return true;
  }
  return false;
}
