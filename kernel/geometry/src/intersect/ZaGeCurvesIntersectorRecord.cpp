// Turning findings into records: a point believed on both curves, the
// coincidence of two whole ranges, and a stretch known to coincide.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesIntersector.h"
#include "intersect/ZaGeCurvesIntersectorDetail.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_curves_record_detail {

// Builds result records from geometric evidence by projecting points from one curve to the other.
// A claimed coincidence is cut at the range ends of both curves, pieces whose middle falls outside
// the second range are discarded, and the rest must pass a sampling test in both directions before
// an overlap is stored. Periodic parameters are folded into range on the way, and the sense comes
// from the signs of tangent products. Stretches that fail or shrink to nothing can still leave
// point records, which go through a common check against repeats.
ZaGeVector3d firstDerivative(const ZaGeCurve3d& c, double t) {
  ZaGeVector3dArray d;
  c.evalPoint(t, 1, d);
  return d.isEmpty() ? ZaGeVector3d() : d[0];
}

double period(const ZaGeCurve3d* c) {
  double p = 0.0;
  return ZaGePeriodUtils::isCurvePeriodic(c, &p) ? p : 0.0;
}

// v, or v folded into [lo, hi] by the period when it lies outside; the flag
// tells whether the result lies inside.
bool insideOrFolded(double& v, double lo, double hi, double p) {
  if (lo <= v && v <= hi) return true;
  if (p <= 0.0) return false;
  // v is overwritten even if the folded value still lies outside, so callers use it only when the
  // result is true.
  v = ZaGePeriodUtils::getClosestToInterval(v, lo, hi, p);
  return lo <= v && v <= hi;
}

// Sorts and drops a value within 1e-10 of the last one kept, so that no empty stretch arises
// between two splits: 0, 5e-11, 2 becomes 0, 2.
void sortAndFilter(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  std::vector<double> out;
  for (double x : v) {
    if (out.empty() || x - out.back() > 1e-10) out.push_back(x);
  }
  v.swap(out);
}

// How many of 10 inner samples of [a, b] on `c` lie within 2 tol of `other`.
int samplesOn(const ZaGeCurve3d& c, double a, double b, const ZaGeCurve3d& other, const ZaGeTol& tol) {
  int count = 0;
  for (int l = 1; l <= 10; ++l) {
    // Dividing by 11 leaves out both ends, which can coincide even where the curves part in
    // between.
    const ZaGePoint3d q = c.evalPoint(a + l * (b - a) / 11.0);
    const ZaGePoint3d q2 = other.evalPoint(other.paramOf(q, tol));
    if (q.distanceTo(q2) <= 2.0 * tol.equalPoint()) ++count;
  }
  return count;
}

bool isArc(ZaGe::EntityId t) { return t == ZaGe::kCircArc3d || t == ZaGe::kEllipArc3d; }

}  // namespace za_ge_curves_record_detail

using namespace za_ge_curves_record_detail;
using za_ge_curves_intersector_detail::toInterval;

// Stores p only if the curves, evaluated at its two projections, agree within tolerance; otherwise
// it returns silently, so callers may offer mere candidates.
void ZaGeCurvesIntersector::addPoint(const ZaGePoint3d& p) {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  double t0 = 0.0, t1 = 0.0;
  if (m_unboundedMode) {
    t0 = c0.paramOf(p, m_tol);
    t1 = c1.paramOf(p, m_tol);
  } else {
    const ZaGeInterval i0 = toInterval(m_ranges[0]), i1 = toInterval(m_ranges[1]);
    t0 = c0.paramOf(p, &i0, m_tol);
    t1 = c1.paramOf(p, &i1, m_tol);
  }
  for (unsigned k = 0; k < m_results.length(); ++k) {
    const ZaGeCurvesIntersection& r = m_results[k];
    // Only point records count as repeats here; an overlap that contains p does not stop it from
    // being stored.
    if (!r.isOverlap && c0.evalPoint(r.param1).distanceTo(p) <= m_tol.equalPoint()) return;
  }
  if (!c0.evalPoint(t0).isEqualTo(c1.evalPoint(t1), m_tol)) return;
  m_results.append(ZaGeCurvesIntersection().createPoint(t0, t1));
}

// Takes the two whole ranges as coincident and finds the stretches they share. In unbounded mode
// this is one record with huge ranges, and only the sense is computed, from the tangents at the
// middle of the first range.
void ZaGeCurvesIntersector::addOverlap() {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  const double lo0 = m_ranges[0].lower, hi0 = m_ranges[0].upper;
  const double lo1 = m_ranges[1].lower, hi1 = m_ranges[1].upper;
  if (m_unboundedMode) {
    const double m = (lo0 + hi0) * 0.5;
    const double s = c1.paramOf(c0.evalPoint(m), m_tol);
    const bool opposite = firstDerivative(c0, m).dotProduct(firstDerivative(c1, s)) < 0.0;
    m_results.append(
        ZaGeCurvesIntersection().createOverlapping(ZaGeRange(-1e100, 1e100), ZaGeRange(-1e100, 1e100), opposite));
    return;
  }
  const double p0 = period(m_curves[0]), p1 = period(m_curves[1]);
  const ZaGePoint3d a[2] = {c0.evalPoint(lo0), c0.evalPoint(hi0)};
  const ZaGePoint3d b[2] = {c1.evalPoint(lo1), c1.evalPoint(hi1)};
  bool atEnd[2] = {false, false}, inside[2] = {false, false};
  std::vector<double> split = {lo0, hi0};
  for (int k = 0; k < 2; ++k) {
    atEnd[k] = std::min(b[k].distanceTo(a[0]), b[k].distanceTo(a[1])) <= m_tol.equalPoint();
    // An end of the second range that meets an end of the first adds no split, as the split list
    // already holds that bound.
    if (atEnd[k]) continue;
    double t = c0.paramOf(b[k], m_tol);
    inside[k] = insideOrFolded(t, lo0, hi0, p0);
    if (inside[k]) split.push_back(t);
  }
  sortAndFilter(split);
  std::vector<ZaGeRange> candidates;
  // The middle of a stretch stands for all of it. If the first range is [0, 10] and the second
  // curve starts at 4 and runs past 10, the splits are 0, 4, 10; the middle 2 projects outside, 7
  // inside, and [4, 10] remains.
  for (size_t i = 0; i + 1 < split.size(); ++i) {
    double s = c1.paramOf(c0.evalPoint((split[i] + split[i + 1]) * 0.5), m_tol);
    if (insideOrFolded(s, lo1, hi1, p1)) candidates.emplace_back(split[i], split[i + 1]);
  }
  // The ranges may share no more than this end, so the point is offered whether or not a candidate
  // is left.
  for (int k = 0; k < 2; ++k) {
    if (atEnd[k]) addPoint(b[k]);
  }
  const bool twoArcs = isArc(c0.type()) && isArc(c1.type());
  const ZaGeInterval i1 = toInterval(m_ranges[1]);
  bool opposite = false;
  for (size_t ci = 0; ci < candidates.size(); ++ci) {
    const ZaGeRange& c = candidates[ci];
    double r[2];
    bool same[2];
    for (int m = 0; m < 2; ++m) {
      const ZaGePoint3d pm = c0.evalPoint(m == 0 ? c.lower : c.upper);
      // On a periodic second curve the two range ends can be one place, where a projection could
      // return either value. A match with an end therefore takes the bound directly.
      same[m] = p1 > 0.0 && pm.isEqualTo(b[m], m_tol);
      r[m] = same[m] ? (m == 0 ? lo1 : hi1) : c1.paramOf(pm, &i1, m_tol);
    }
    // Two arcs keep the sense found on the first candidate; for other curves it is found anew for
    // each one.
    if (!twoArcs || ci == 0) {
      opposite = firstDerivative(c0, c.lower).dotProduct(firstDerivative(c1, r[0])) < 0.0;
    }
    if (opposite) {
      // Running backwards, the start of the stretch belongs to the upper bound of the second
      // range. With bounds 0 and 6 and both ends matched, r becomes {6, 0} and the swap restores
      // {0, 6}.
      if (same[0]) r[0] = hi1;
      if (same[1]) r[1] = lo1;
      std::swap(r[0], r[1]);
    }
    if (r[0] > r[1]) std::swap(r[0], r[1]);
    // At least 6 of 10 samples must agree in both directions. A stretch that fails leaves, at
    // most, the second curve's ends that lie inside the first range as points.
    if (samplesOn(c0, c.lower, c.upper, c1, m_tol) > 5 && samplesOn(c1, r[0], r[1], c0, m_tol) > 5) {
      m_results.append(ZaGeCurvesIntersection().createOverlapping(c, ZaGeRange(r[0], r[1]), opposite));
    } else {
      for (int k = 0; k < 2; ++k) {
        if (inside[k]) addPoint(b[k]);
      }
    }
  }
}

namespace za_ge_curves_record_detail {

// The chord of `c` around t where its derivative vanishes.
ZaGeVector3d directionAt(const ZaGeCurve3d& c, double t, const ZaGeTol& tol) {
  const ZaGeVector3d d = firstDerivative(c, t);
  if (!d.isZeroLength(tol)) return d;
  const double h = c.type() == ZaGe::kNurbCurve3d ? 2e-9 : 2e-12;
  // The chord runs towards growing t, so its sign in a dot product can stand in for that of the
  // derivative.
  return c.evalPoint(t + h) - c.evalPoint(t - h);
}

// Polyline length of `c` over [a, b] with n chords.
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

}  // namespace za_ge_curves_record_detail

// Works from a stretch on the first curve alone. It is cut at the range bounds of both curves, and
// its counterpart on the second curve is found by projecting the ends of each piece.
void ZaGeCurvesIntersector::addOverlapRange(const ZaGeRange& range) {
  if (m_unboundedMode) {
    addOverlap();
    return;
  }
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  const double R0 = range.lower, R1 = range.upper;
  const double lo1 = m_ranges[1].lower, hi1 = m_ranges[1].upper;
  const double p0 = period(m_curves[0]);
  double p1 = period(m_curves[1]);
  const ZaGePoint3d pr[2] = {c0.evalPoint(R0), c0.evalPoint(R1)};
  std::vector<double> split = {R0, R1};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const double bound = j == 0 ? m_ranges[i].lower : m_ranges[i].upper;
      const ZaGePoint3d e = m_curves[i]->evalPoint(bound);
      // A bound that falls on an end of the stretch needs no split, since R0 and R1 are already in
      // the list.
      if (e.distanceTo(pr[0]) <= m_tol.equalPoint() || e.distanceTo(pr[1]) <= m_tol.equalPoint()) continue;
      double v = i == 0 ? bound : c0.paramOf(e, ZaGeContext::gTol);
      if (insideOrFolded(v, R0, R1, p0)) split.push_back(v);
    }
  }
  sortAndFilter(split);
  std::vector<ZaGeRange> candidates;
  for (size_t i = 0; i + 1 < split.size(); ++i) {
    double s = c1.paramOf(c0.evalPoint((split[i] + split[i + 1]) * 0.5), m_tol);
    if (insideOrFolded(s, lo1, hi1, p1)) candidates.emplace_back(split[i], split[i + 1]);
  }
  if (candidates.empty()) return;
  // Five samples vote on the sense, so one poor tangent cannot decide it. The count is odd and a
  // tie is impossible: three opposed samples give 3 - 2 = 1, which means opposite.
  int votes = 0;
  for (int k = 0; k <= 4; ++k) {
    const double t = k == 4 ? R1 : R0 + k * (R1 - R0) * 0.25;
    const double s = c1.paramOf(c0.evalPoint(t), m_tol);
    votes += directionAt(c0, t, m_tol).dotProduct(directionAt(c1, s, m_tol)) < 0.0 ? 1 : -1;
  }
  const bool opposite = votes > 0;
  const bool closed1 = c1.evalPoint(lo1).isEqualTo(c1.evalPoint(hi1), ZaGeContext::gTol);
  for (const ZaGeRange& c : candidates) {
    double r[2] = {c1.paramOf(c0.evalPoint(c.lower), m_tol), c1.paramOf(c0.evalPoint(c.upper), m_tol)};
    if (opposite) std::swap(r[0], r[1]);
    // K compares the share of its range that the stretch takes on each curve, for example 0.5
    // against 0.2 gives 0.3. A clear difference hints that a projection landed on the wrong side
    // of a seam.
    const double K = std::fabs((r[1] - r[0]) / (hi1 - lo1) - (c.upper - c.lower) / (m_ranges[0].upper - m_ranges[0].lower));
    // A closed curve that reports no period is treated as repeating after its range length, also
    // for the candidates that follow.
    if (p1 <= 0.0 && K > 1e-10 && closed1) p1 = hi1 - lo1;
    if (p1 > 0.0) {
      for (double& v : r) v = ZaGePeriodUtils::getClosestToPoint(v, (lo1 + hi1) * 0.5, p1);
      // A stretch across the seam comes out reversed: with period 10, {8, 3} becomes {8, 13}. The
      // second condition serves a full turn whose ends project to one value: on the range [0, 10],
      // {0, 0} becomes {0, 10}.
      if (r[0] > r[1] || (K > 1e-10 && hi1 - lo1 + 1e-10 >= r[1] - r[0] + p1)) r[1] += p1;
    }
    if (r[0] > r[1]) std::swap(r[0], r[1]);
    if (p1 <= 0.0) {
      // Free projections of the stretch's ends may fall a rounding outside.
      r[0] = std::clamp(r[0], lo1, hi1);
      r[1] = std::clamp(r[1], lo1, hi1);
    }
    if (samplesOn(c0, c.lower, c.upper, c1, m_tol) <= 5 || samplesOn(c1, r[0], r[1], c0, m_tol) <= 5) continue;
    // The shorter of the two lengths decides; a stretch no longer than the tolerance is offered as
    // a single point at its middle.
    const double len = std::min(chordLength(c0, c.lower, c.upper, 5), chordLength(c1, r[0], r[1], 5));
    if (len <= m_tol.equalPoint()) {
      addPoint(c0.evalPoint((c.lower + c.upper) * 0.5));
    } else {
      m_results.append(ZaGeCurvesIntersection().createOverlapping(c, ZaGeRange(r[0], r[1]), opposite));
    }
  }
}
