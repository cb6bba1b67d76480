// The generic curve-curve search for pairs without a closed form: both
// curves are sampled into chains, chain segments that come close seed a
// bounded Gauss-Newton refinement of the meeting point, and runs of samples
// of the first curve that lie on the second become overlap candidates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ZaError.h"
#include "ZaGeCurve3d.h"
#include "ZaGeCurvesIntersector.h"
#include "ZaGeCurvesIntersectorDetail.h"
#include "ZaGeSplineEnt3d.h"
#include "ZaGeVector3d.h"

namespace za_ge_curves_generic_detail {

constexpr int kMaxSamples = 1024;
constexpr int kNewtonSteps = 60;
constexpr int kBisections = 60;

struct Chain {
  std::vector<double> t;
  std::vector<ZaGePoint3d> p;
  std::vector<double> sag;  // deviation estimate of each segment
};

int sampleCount(const ZaGeCurve3d& c) {
  if (!c.isKindOf(ZaGe::kSplineEnt3d)) return 64;
  const int spans = static_cast<const ZaGeSplineEnt3d&>(c).numKnots();
  return std::clamp(spans * 8, 64, kMaxSamples);
}

Chain sampleChain(const ZaGeCurve3d& c, double lo, double hi, double tol) {
  const int n = sampleCount(c);
  Chain ch;
  for (int i = 0; i <= n; ++i) {
    const double t = i == n ? hi : lo + (hi - lo) * i / n;
    ch.t.push_back(t);
    ch.p.push_back(c.evalPoint(t));
  }
  for (int i = 0; i < n; ++i) {
    const ZaGePoint3d mid = c.evalPoint((ch.t[i] + ch.t[i + 1]) * 0.5);
    const ZaGePoint3d chordMid = ch.p[i] + (ch.p[i + 1] - ch.p[i]) * 0.5;
    ch.sag.push_back(2.0 * mid.distanceTo(chordMid) + 0.05 * ch.p[i].distanceTo(ch.p[i + 1]) + tol);
  }
  return ch;
}

bool boxesMeet(const Chain& a, int i, const Chain& b, int j) {
  const double m = a.sag[i] + b.sag[j];
  const ZaGePoint3d &a0 = a.p[i], &a1 = a.p[i + 1], &b0 = b.p[j], &b1 = b.p[j + 1];
  return std::min(a0.x, a1.x) - m <= std::max(b0.x, b1.x) && std::min(b0.x, b1.x) - m <= std::max(a0.x, a1.x) &&
         std::min(a0.y, a1.y) - m <= std::max(b0.y, b1.y) && std::min(b0.y, b1.y) - m <= std::max(a0.y, a1.y) &&
         std::min(a0.z, a1.z) - m <= std::max(b0.z, b1.z) && std::min(b0.z, b1.z) - m <= std::max(a0.z, a1.z);
}

// The parameters in [0, 1] of the closest points of two segments.
void closestOnSegments(const ZaGePoint3d& a0, const ZaGePoint3d& a1, const ZaGePoint3d& b0, const ZaGePoint3d& b1,
                       double& u, double& v) {
  const ZaGeVector3d d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  const double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
  const double c = d1.dotProduct(r), b = d1.dotProduct(d2), den = a * e - b * b;
  u = a > 0.0 && den > 1e-300 * (a * e + 1.0) ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
  v = e > 0.0 ? (b * u + f) / e : 0.0;
  if (v < 0.0 || v > 1.0) {
    v = std::clamp(v, 0.0, 1.0);
    u = a > 0.0 ? std::clamp((b * v - c) / a, 0.0, 1.0) : 0.0;
  }
}

struct Solution {
  double t0, t1, dist;
};

// Gauss-Newton on C0(t0) - C1(t1) from the seed, kept inside both ranges;
// true when the two points come within tol.
bool refine(const ZaGeCurve3d& c0, const ZaGeCurve3d& c1, const ZaGeRange& r0, const ZaGeRange& r1, double tol,
            Solution& s) {
  ZaGeVector3dArray d0, d1;
  for (int it = 0; it < kNewtonSteps; ++it) {
    const ZaGePoint3d p0 = c0.evalPoint(s.t0, 1, d0), p1 = c1.evalPoint(s.t1, 1, d1);
    const ZaGeVector3d f = p0 - p1;
    s.dist = f.length();
    if (!std::isfinite(s.dist) || d0.isEmpty() || d1.isEmpty()) return false;
    const ZaGeVector3d a = d0[0], b = -d1[0];
    const double aa = a.dotProduct(a), ab = a.dotProduct(b), bb = b.dotProduct(b);
    const double lambda = 1e-14 * (aa + bb) + 1e-300;
    const double g0 = -a.dotProduct(f), g1 = -b.dotProduct(f);
    const double det = (aa + lambda) * (bb + lambda) - ab * ab;
    if (!(std::fabs(det) > 0.0)) break;
    const double dt0 = (g0 * (bb + lambda) - ab * g1) / det, dt1 = ((aa + lambda) * g1 - ab * g0) / det;
    if (!std::isfinite(dt0) || !std::isfinite(dt1)) return false;
    const double n0 = std::clamp(s.t0 + dt0, r0.lower, r0.upper), n1 = std::clamp(s.t1 + dt1, r1.lower, r1.upper);
    const bool still = std::fabs(n0 - s.t0) <= 1e-15 * (1.0 + std::fabs(s.t0)) &&
                       std::fabs(n1 - s.t1) <= 1e-15 * (1.0 + std::fabs(s.t1));
    s.t0 = n0;
    s.t1 = n1;
    if (still) break;
  }
  s.dist = c0.evalPoint(s.t0).distanceTo(c1.evalPoint(s.t1));
  return s.dist <= tol;
}

// Whether the first curve's point at t lies on the second within its range.
bool onOther(const ZaGeCurve3d& c0, double t, const ZaGeCurve3d& c1, const ZaGeInterval& i1, const ZaGeTol& tol,
             double factor = 1.0) {
  const ZaGePoint3d p = c0.evalPoint(t);
  return p.distanceTo(c1.evalPoint(c1.paramOf(p, &i1, tol))) <= factor * tol.equalPoint();
}

// The last parameter between `on` and `off` whose point lies on the other curve.
double bisectEnd(const ZaGeCurve3d& c0, double on, double off, const ZaGeCurve3d& c1, const ZaGeInterval& i1,
                 const ZaGeTol& tol) {
  for (int k = 0; k < kBisections && std::fabs(off - on) > 1e-15 * (1.0 + std::fabs(on)); ++k) {
    const double m = (on + off) * 0.5;
    (onOther(c0, m, c1, i1, tol) ? on : off) = m;
  }
  return on;
}

// Stretches of the first curve whose samples lie on the second: runs of at
// least two neighbouring samples on it (with the middle between them),
// their ends pushed out by bisection towards the first sample off it.
std::vector<ZaGeRange> findOverlaps(const ZaGeCurve3d& c0, const Chain& a, const ZaGeCurve3d& c1,
                                    const ZaGeInterval& i1, const ZaGeTol& tol) {
  const size_t n = a.t.size();
  std::vector<char> on(n);
  for (size_t i = 0; i < n; ++i) on[i] = onOther(c0, a.t[i], c1, i1, tol);
  std::vector<ZaGeRange> out;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j + 1 < n && on[i] && on[j + 1] && onOther(c0, (a.t[j] + a.t[j + 1]) * 0.5, c1, i1, tol)) ++j;
    if (j > i) {
      const double lo = i > 0 ? bisectEnd(c0, a.t[i], a.t[i - 1], c1, i1, tol) : a.t[i];
      const double hi = j + 1 < n ? bisectEnd(c0, a.t[j], a.t[j + 1], c1, i1, tol) : a.t[j];
      out.emplace_back(lo, hi);
    }
    i = j + 1;
  }
  return out;
}

bool insideOverlap(double t, const std::vector<ZaGeRange>& overlaps, double ptol) {
  for (const ZaGeRange& r : overlaps) {
    if (r.lower - ptol <= t && t <= r.upper + ptol) return true;
  }
  return false;
}

// Whether s is a meeting point already accepted: within four tolerances of
// it, or a touch whose stretch between the two parameters stays on the
// other curve (tangent contacts converge slowly and scatter).
bool repeatsAccepted(const Solution& s, const std::vector<Solution>& accepted, const ZaGeCurve3d& c0,
                     const ZaGeCurve3d& c1, const ZaGeInterval& i1, const ZaGeTol& tol) {
  const ZaGePoint3d p = c0.evalPoint(s.t0);
  for (const Solution& k : accepted) {
    const ZaGePoint3d pk = c0.evalPoint(k.t0);
    if (p.distanceTo(pk) <= 4.0 * tol.equalPoint()) return true;
    if (p.distanceTo(pk) <= 1e4 * tol.equalPoint() && onOther(c0, (s.t0 + k.t0) * 0.5, c1, i1, tol, 4.0)) {
      return true;
    }
  }
  return false;
}

}  // namespace za_ge_curves_generic_detail

using namespace za_ge_curves_generic_detail;
using za_ge_curves_intersector_detail::isOpenRange;
using za_ge_curves_intersector_detail::toInterval;

namespace za_ge_curves_generic_detail {

// A finite window of an open range of a straight curve: the stretch that the
// other curve's samples project to, widened by a tenth on both sides.
ZaGeRange finiteWindow(const ZaGeCurve3d& open, const ZaGeRange& r, const Chain& other) {
  double lo = 1e300, hi = -1e300;
  for (const ZaGePoint3d& q : other.p) {
    const double t = open.paramOf(q);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  const double pad = 0.1 * (hi - lo) + 1.0;
  return ZaGeRange(std::max(r.lower, lo - pad), std::min(r.upper, hi + pad));
}

bool isStraight(const ZaGeCurve3d& c) { return c.isKindOf(ZaGe::kLinearEnt3d); }

}  // namespace za_ge_curves_generic_detail

void ZaGeCurvesIntersector::intersectCurvesGeneric() {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  const double tol = m_tol.equalPoint();
  ZaGeRange w[2] = {m_ranges[0], m_ranges[1]};
  for (int i = 0; i < 2; ++i) {
    if (!isOpenRange(w[i])) continue;
    if (isOpenRange(w[1 - i]) || !isStraight(*m_curves[i])) throw ZaError(eInvalidInput);
    w[i] = finiteWindow(*m_curves[i], w[i], sampleChain(*m_curves[1 - i], w[1 - i].lower, w[1 - i].upper, tol));
  }
  if (w[0].lower > w[0].upper || w[1].lower > w[1].upper) return;
  const Chain a = sampleChain(c0, w[0].lower, w[0].upper, tol);
  const Chain b = sampleChain(c1, w[1].lower, w[1].upper, tol);
  std::vector<Solution> found;
  for (size_t i = 0; i + 1 < a.p.size(); ++i) {
    for (size_t j = 0; j + 1 < b.p.size(); ++j) {
      if (!boxesMeet(a, int(i), b, int(j))) continue;
      double u = 0.0, v = 0.0;
      closestOnSegments(a.p[i], a.p[i + 1], b.p[j], b.p[j + 1], u, v);
      Solution s{a.t[i] + u * (a.t[i + 1] - a.t[i]), b.t[j] + v * (b.t[j + 1] - b.t[j]), 0.0};
      if (refine(c0, c1, w[0], w[1], tol, s)) found.push_back(s);
    }
  }
  if (found.empty()) return;
  std::sort(found.begin(), found.end(), [](const Solution& x, const Solution& y) { return x.t0 < y.t0; });
  const ZaGeRange saved[2] = {m_ranges[0], m_ranges[1]};
  m_ranges[0] = w[0];
  m_ranges[1] = w[1];
  const std::vector<ZaGeRange> overlaps = findOverlaps(c0, a, c1, toInterval(w[1]), m_tol);
  for (const ZaGeRange& r : overlaps) {
    if (m_unboundedMode) {
      addOverlap();
      break;
    }
    addOverlapRange(r);
  }
  m_ranges[0] = saved[0];
  m_ranges[1] = saved[1];
  std::vector<Solution> accepted;
  for (const Solution& s : found) {
    if (insideOverlap(s.t0, overlaps, m_paramTol[0])) continue;
    if (repeatsAccepted(s, accepted, c0, c1, toInterval(w[1]), m_tol)) continue;
    accepted.push_back(s);
    m_results.append(ZaGeCurvesIntersection().createPoint(s.t0, s.t1));
  }
}
