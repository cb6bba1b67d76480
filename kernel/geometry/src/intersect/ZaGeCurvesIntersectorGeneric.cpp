// The generic path of the curve-curve intersector: the numeric search,
// prepared with the known meeting points, its overlap pieces joined across
// inner special points (extended mode), the known points with their widths,
// and the records moved into the results without repeats.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersectorInitializer.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "intersect/ZaGeCurvesIntersectorDetail.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGePeriodUtils.h"

namespace za_ge_curves_generic_detail {

// Runs the numeric curve-curve search and turns what it finds into entries of m_results. In
// extended mode the raw overlap pieces first go through a Joiner, which merges neighbours meeting
// at an inner special point and keeps track of which pieces still touch which point. That
// bookkeeping is read again later, when a point record close to a special point may be dropped.
// Overlaps are passed on before the point tests, while points are compared with the points
// accepted earlier in the same run, so the order of the records decides which of two repeats
// survives.
ZaGeCurvesIntersection clearedRecord() {
  ZaGeCurvesIntersection r;
  r.range1 = r.range2 = ZaGeRange();
  return r;
}

}  // namespace za_ge_curves_generic_detail

using namespace za_ge_curves_generic_detail;

// Pieces are addressed by their index j, shared by K and endsOf. endsOf[j] holds the special
// points at the start and the end of piece j, null where there is none, and curvesAt is the
// reverse map from a point to its pieces. A join has to update both directions, or a later search
// would find pieces that were already merged away.
struct ZaGeCurvesIntersector::Joiner {
  ZaArray<ZaGeCurvesIntersection> K;
  std::vector<std::pair<const ZaGeCurvesPoint*, std::vector<int>>> curvesAt;
  std::vector<std::vector<const ZaGeCurvesPoint*>> endsOf;

  // Finds the list by pointer identity and adds an empty one for a new point. Adding can move the
  // stored entries, so a returned reference must not be held across another call.
  std::vector<int>& listOf(const ZaGeCurvesPoint* p) {
    for (auto& e : curvesAt) {
      if (e.first == p) return e.second;
    }
    curvesAt.emplace_back(p, std::vector<int>());
    return curvesAt.back().second;
  }
  static void addUnique(std::vector<int>& v, int j) {
    if (std::find(v.begin(), v.end(), j) == v.end()) v.push_back(j);
  }
  static void remove(std::vector<int>& v, int j) { v.erase(std::remove(v.begin(), v.end(), j), v.end()); }

  static double bound(const ZaGeRange& r, int b) { return b == 0 ? r.lower : r.upper; }

  // The piece that ends where piece j begins (k = 0) or begins where it ends
  // (k = 1), on both curves and in the same sense; -1 when there is none.
  int partner(int j, int k, const std::vector<int>& at) const {
    // On the second curve an opposite piece runs backwards, so its start lies at the upper bound.
    // Example for k = 0 with opposite pieces: j has range2 [5, 6] and c has [6, 8]; c's lower
    // bound 6 is compared with j's upper bound 6, and they match. The bounds are compared exactly,
    // without a tolerance.
    const int opp = K[unsigned(j)].isOpposite ? 1 : 0;
    for (int c : at) {
      if (c == j || K[unsigned(c)].isOpposite != K[unsigned(j)].isOpposite) continue;
      if (bound(K[unsigned(c)].range1, 1 - k) != bound(K[unsigned(j)].range1, k)) continue;
      if (bound(K[unsigned(c)].range2, k == 0 ? 1 - opp : opp) != bound(K[unsigned(j)].range2, k == 1 ? 1 - opp : opp)) {
        continue;
      }
      return c;
    }
    return -1;
  }

  // Piece q absorbs piece j: its ranges grow to cover both, and it takes over j's far end pp. The
  // shared point p loses both pieces because it now lies inside q, and an emptied list there is
  // what dropsAtSpecialPoint looks for.
  void join(int j, int q, int k, const ZaGeCurvesPoint* p, std::vector<char>& keep) {
    ZaGeCurvesIntersection& a = K[unsigned(q)];
    const ZaGeCurvesIntersection& b = K[unsigned(j)];
    a.range1 = ZaGeRange(std::min(a.range1.lower, b.range1.lower), std::max(a.range1.upper, b.range1.upper));
    a.range2 = ZaGeRange(std::min(a.range2.lower, b.range2.lower), std::max(a.range2.upper, b.range2.upper));
    keep[size_t(j)] = 0;
    const ZaGeCurvesPoint* pp = endsOf[size_t(j)][size_t(1 - k)];
    endsOf[size_t(q)][size_t(1 - k)] = pp;
    remove(listOf(p), j);
    remove(listOf(p), q);
    if (pp) {
      remove(listOf(pp), j);
      addUnique(listOf(pp), q);
    }
    endsOf[size_t(j)] = {nullptr, nullptr};
  }

  // Makes at most one join for piece j, at its start if possible, otherwise at its end. A piece
  // whose two ends are the same point, or that has no end points at all, is left alone.
  void tryJoin(int j, std::vector<char>& keep) {
    const auto& ends = endsOf[size_t(j)];
    if (ends[0] == ends[1]) return;
    for (int k = 0; k < 2; ++k) {
      const ZaGeCurvesPoint* p = endsOf[size_t(j)][size_t(k)];
      if (!p || !p->isInternal || listOf(p).size() <= 1) continue;
      const int q = partner(j, k, listOf(p));
      // The ranges may match while q is registered at another special point, so q's facing end
      // must also be p itself.
      if (q < 0 || endsOf[size_t(q)][size_t(1 - k)] != p) continue;
      join(j, q, k, p, keep);
      return;
    }
  }
};

struct ZaGeCurvesIntersector::AcceptedPoint {
  ZaGePoint3d point;
  double params[2];
};

using za_ge_curves_intersector_detail::approxLength;

// Fills R with the isolated points first and then with the pieces that survive joining. J stays
// filled for the caller, which needs its point lists for the later tests.
void ZaGeCurvesIntersector::collectJoinedOverlaps(const ZaGeCurvesGenericIntersector& g,
                                                  ZaGeCurvesIntersectionArray& R, Joiner& J) const {
  for (unsigned i = 0; i < g.numPoints(); ++i) {
    ZaGeCurvesIntersection r = clearedRecord();
    g.getPoint(int(i), r);
    R.append(r);
  }
  const int nC = int(g.numCurves());
  J.endsOf.resize(size_t(nC));
  for (int j = 0; j < nC; ++j) {
    ZaGeCurvesIntersection r = clearedRecord();
    ZaGeIntersectionElement *e0 = nullptr, *e1 = nullptr;
    g.getCurve(j, r, e0, e1);
    J.K.append(r);
    for (ZaGeIntersectionElement* e : {e0, e1}) {
      const ZaGeCurvesPoint* p = static_cast<const ZaGeCurvesPoint*>(e);
      if (p) Joiner::addUnique(J.listOf(p), j);
      J.endsOf[size_t(j)].push_back(p);
    }
  }
  std::vector<char> keep(size_t(nC), 1), visited(size_t(nC), 0);
  // Going from the last piece down lets a chain collapse step by step. With [0,1], [1,2], [2,3] as
  // pieces 0 to 2, piece 2 goes into 1, then 1 into 0, and piece 0 ends as [0,3].
  for (int j = nC - 1; j >= 0; --j) {
    if (visited[size_t(j)]) continue;
    visited[size_t(j)] = 1;
    J.tryJoin(j, keep);
  }
  for (int j = 0; j < nC; ++j) {
    if (keep[size_t(j)]) R.append(J.K[unsigned(j)]);
  }
}

// Without self-intersection search the position alone decides: a point goes when end points are
// skipped, or when it sits at an inner special point whose pieces have all been joined, since the
// merged overlap covers it.
bool ZaGeCurvesIntersector::dropsAtSpecialPoint(const ZaGeCurvesIntersection& r, const ZaGePoint3d& P,
                                                const Joiner& J) const {
  const double thr = 4.0 * m_tol.equalPoint();
  const ZaGeTol near(thr, m_tol.equalPoint());
  const double params[2] = {r.param1, r.param2};
  for (const auto& e : J.curvesAt) {
    if (!e.first->point.isEqualTo(P, near)) continue;
    if (!m_detectSelfIntersections) {
      if ((e.first->isInternal && e.second.empty()) || m_skipEndPointsFromResult) return true;
      continue;
    }
    if (!m_skipEndPointsFromResult) continue;
    // With self-intersections a curve may pass the same place at several parameters, so the record
    // must match a known parameter of the special point on both curves, either by value or by a
    // short length along the curve.
    bool both = true;
    for (int s = 0; s < 2 && both; ++s) {
      bool any = false;
      const ZaArray<double>& vs = e.first->curveParams[s];
      for (unsigned k = 0; k < vs.length() && !any; ++k) {
        any = std::fabs(params[s] - vs[k]) <= m_paramTol[s] ||
              approxLength(*m_curves[s], vs[k], params[s], 3) < thr;
      }
      both = any;
    }
    if (both) return true;
  }
  return false;
}

// Position alone makes a repeat unless self-intersections are searched; then, on a curve that can
// cross itself, the parameters must agree as well, because two passes through one place are
// different results.
bool ZaGeCurvesIntersector::repeatsAcceptedPoint(const ZaGePoint3d& P, const double params[2],
                                                 const std::vector<AcceptedPoint>& accepted) const {
  const double thr = 4.0 * m_tol.equalPoint();
  for (const AcceptedPoint& a : accepted) {
    if (a.point.distanceTo(P) > thr) continue;
    bool agree = true;
    for (int s = 0; s < 2 && agree; ++s) {
      if (!m_detectSelfIntersections || !m_canSelfIntersect[s]) continue;
      const double u = a.params[s], v = params[s];
      if (std::fabs(u - v) <= m_paramTol[s] || approxLength(*m_curves[s], u, v, 3) < thr) continue;
      double T = 0.0;
      const bool periodic = ZaGePeriodUtils::isCurvePeriodic(m_curves[s], &T);
      // The same point at a period's seam can carry either end value. With range [0, 10], period
      // 10, u = 0 and v = 10, the middle 5 is not above v, so v becomes 0 and agrees with u.
      const double mid = (m_ranges[s].lower + m_ranges[s].upper) * 0.5;
      agree = periodic && std::fabs(u - (mid > v ? v + T : v - T)) <= m_paramTol[s];
    }
    if (agree) return true;
  }
  return false;
}

void ZaGeCurvesIntersector::intersectCurvesGeneric() {
  ZaGeCurvesGenericIntersector G;
  ZaGeCurvesGenericIntersectorInitializer init(G, m_tol, m_detectSelfIntersections);
  const ZaGeRange* ranges[2] = {&m_ranges[0], &m_ranges[1]};
  init.initCurves(m_curves, ranges, m_unboundedMode, m_extendedAlgorithm);
  G.enableDetectSelfIntersections(m_detectSelfIntersections);
  G.run();
  ZaGeCurvesIntersectionArray R;
  R.setPhysicalLength(G.numPoints() + G.numCurves());
  Joiner J;
  if (m_extendedAlgorithm) {
    collectJoinedOverlaps(G, R, J);
  } else {
    R = G.getIntersections();
  }
  ZaGeCurvesIntersectionArray W = init.intersections();
  estimateIntersectionWidthsForPoints(W, m_enlargeWidths);
  // The known points come after the found ones, so a known point that repeats an accepted one is
  // the one left out.
  R.append(W);
  std::vector<AcceptedPoint> accepted;
  for (unsigned k = 0; k < R.length(); ++k) {
    const ZaGeCurvesIntersection& r = R[k];
    if (r.isOverlap) {
      if (m_unboundedMode) {
        addOverlap();
      } else if (m_extendedAlgorithm && !m_detectSelfIntersections) {
        // Only the range on the first curve is passed on; the matching range on the second curve
        // and the sense are worked out again there.
        addOverlapRange(r.range1);
      } else {
        m_results.append(r);
      }
      continue;
    }
    const ZaGePoint3d P = m_curves[0]->evalPoint(r.param1);
    const double params[2] = {r.param1, r.param2};
    if (m_extendedAlgorithm && dropsAtSpecialPoint(r, P, J)) continue;
    if (repeatsAcceptedPoint(P, params, accepted)) continue;
    m_results.append(r);
    accepted.push_back(AcceptedPoint{P, {r.param1, r.param2}});
  }
}
