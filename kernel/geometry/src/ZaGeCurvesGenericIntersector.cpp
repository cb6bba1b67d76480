// The numeric curve-curve search: both curves are sampled into chains,
// chain segments that come close seed the Newton solvers of the meeting
// (and, near tangency, touching) equations, runs of samples of the first curve that lie on the
// second become overlaps, cut at the inherited points inside them. Every
// point found gets the parameter stretch around it within tolerance; later
// hits inside a stretch already known are the same point.
#include "ZaGeCurvesGenericIntersector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ZaError.h"
#include "ZaGeCurve3d.h"
#include "ZaGeCurvesIntersector.h"
#include "ZaGeFunctionCurvesNS.h"
#include "ZaGeSplineEnt3d.h"
#include "ZaGeVector3d.h"

namespace za_ge_generic_cc_detail {

constexpr int kMaxSamples = 1024;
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

double chainLength(const Chain& c) {
  double len = 0.0;
  for (size_t i = 0; i + 1 < c.p.size(); ++i) len += c.p[i].distanceTo(c.p[i + 1]);
  return len;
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

ZaGeInterval intervalOf(const ZaGeRange& r) { return ZaGeInterval(r.lower, r.upper); }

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

// Whether the stretch [a, b] of the first curve lies on the second: its
// middle and nine more inner samples.
bool stretchOnOther(const ZaGeCurve3d& c0, double a, double b, const ZaGeCurve3d& c1, const ZaGeInterval& i1,
                    const ZaGeTol& tol) {
  for (int k = 1; k <= 10; ++k) {
    const double t = k == 10 ? (a + b) * 0.5 : a + (b - a) * k / 11.0;
    if (!onOther(c0, t, c1, i1, tol)) return false;
  }
  return true;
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

bool isFiniteRange(const ZaGeRange& r) {
  return std::isfinite(r.lower) && std::isfinite(r.upper) && r.lower > -1e99 && r.upper < 1e99;
}

}  // namespace za_ge_generic_cc_detail

using namespace za_ge_generic_cc_detail;

void ZaGeCurvesGenericIntersector::setCurve(unsigned index, const ZaGeCurve3d* curve, const ZaGeRange& range,
                                            bool flag) {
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
  if (!(m_tol.equalPoint() > 0.0 && m_tol.equalVector() > 0.0)) {
    throw ZaErrorByCodeAndMessage(eInvalidInput, "Tolerance is not set");
  }
  if (!m_curves[0] || !m_curves[1]) throw ZaError(eNullPtr);
  if (!isFiniteRange(m_ranges[0]) || !isFiniteRange(m_ranges[1])) throw ZaError(eInvalidInput);
  m_points.clear();
  m_overlaps.clear();
  m_results.clear();
  m_neighbourhoods.clear();
  if (m_ranges[0].lower > m_ranges[0].upper || m_ranges[1].lower > m_ranges[1].upper) return;
  for (int i = 0; i < 2; ++i) {
    const Chain c = sampleChain(*m_curves[i], m_ranges[i].lower, m_ranges[i].upper, m_tol.equalPoint());
    const double w = m_ranges[i].upper - m_ranges[i].lower;
    m_scales[i] = w > 0.0 ? std::max(chainLength(c), m_tol.equalPoint()) / w : 0.0;
  }
  for (unsigned k = 0; k < m_inherited.length(); ++k) {
    const InheritedPoint& ip = m_inherited[k];
    m_neighbourhoods.append(estimateWidth(ip.param0, ip.param1, ip.width, true));
  }
  findOverlapCurves();
  if (!m_checkOverlapOnly) searchPoints();
  m_results = m_points;
  for (unsigned k = 0; k < m_overlaps.length(); ++k) m_results.append(m_overlaps[k].record);
}

// The inherited point nearest to param0 on the first curve within a few
// tolerances of it, -1 when there is none.
int ZaGeCurvesGenericIntersector::inheritedAt(double param0) const {
  const double slack = m_scales[0] > 0.0 ? 10.0 * m_tol.equalPoint() / m_scales[0] : 0.0;
  int best = -1;
  double bestDist = 0.0;
  for (unsigned k = 0; k < m_inherited.length(); ++k) {
    const double p = m_inherited[k].param0, d = std::fabs(param0 - p);
    if (d > 1e-9 * (1.0 + std::fabs(p)) + slack || (best >= 0 && d >= bestDist)) continue;
    best = int(k);
    bestDist = d;
  }
  return best;
}

bool ZaGeCurvesGenericIntersector::insideKnown(double t0, double t1) const {
  for (unsigned k = 0; k < m_neighbourhoods.length(); ++k) {
    const RangePair& n = m_neighbourhoods[k];
    if (n.range0.lower <= t0 && t0 <= n.range0.upper && n.range1.lower <= t1 && t1 <= n.range1.upper) return true;
  }
  return false;
}

// The overlap records of a stretch of the first curve known to lie on the
// second, built by the front end's overlap rule; ends at an inherited point
// take its parameters exactly and carry its element.
void ZaGeCurvesGenericIntersector::addOverlapPiece(const ZaGeRange& r1) {
  ZaGeCurvesIntersector front;
  front.setTolerance(m_tol);
  front.setCurve(0, m_curves[0], m_ranges[0], true);
  front.setCurve(1, m_curves[1], m_ranges[1], true);
  front.addOverlapRange(r1);
  const ZaGeCurvesIntersectionArray& found = front.getIntersections();
  for (unsigned k = 0; k < found.length(); ++k) {
    if (!found[k].isOverlap) continue;
    AddedCurve c{found[k], nullptr, nullptr};
    for (int end = 0; end < 2; ++end) {
      double& b0 = end == 0 ? c.record.range1.lower : c.record.range1.upper;
      const int at = inheritedAt(b0);
      if (at < 0) continue;
      const bool lowerOn1 = (end == 0) != c.record.isOpposite;
      b0 = m_inherited[unsigned(at)].param0;
      (lowerOn1 ? c.record.range2.lower : c.record.range2.upper) = m_inherited[unsigned(at)].param1;
      (end == 0 ? c.start : c.end) = m_inherited[unsigned(at)].element;
    }
    m_overlaps.append(c);
  }
}

void ZaGeCurvesGenericIntersector::findOverlapCurves() {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeInterval i1 = intervalOf(m_ranges[1]);
  std::vector<double> cuts;
  for (unsigned k = 0; k < m_inherited.length(); ++k) cuts.push_back(m_inherited[k].param0);
  std::sort(cuts.begin(), cuts.end());
  std::vector<ZaGeRange> stretches;
  if (m_checkOverlapOnly) {
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      if (cuts[k + 1] - cuts[k] > m_paramTol) stretches.emplace_back(cuts[k], cuts[k + 1]);
    }
  } else {
    const Chain a = sampleChain(c0, m_ranges[0].lower, m_ranges[0].upper, m_tol.equalPoint());
    stretches = findOverlaps(c0, a, *m_curves[1], i1, m_tol);
  }
  for (const ZaGeRange& s : stretches) {
    double lo = s.lower;
    for (double t : cuts) {
      if (t - lo <= m_paramTol || s.upper - t <= m_paramTol) continue;
      if (stretchOnOther(c0, lo, t, *m_curves[1], i1, m_tol)) addOverlapPiece(ZaGeRange(lo, t));
      lo = t;
    }
    if (stretchOnOther(c0, lo, s.upper, *m_curves[1], i1, m_tol)) addOverlapPiece(ZaGeRange(lo, s.upper));
  }
}

void ZaGeCurvesGenericIntersector::searchPoints() {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  const double tol = m_tol.equalPoint();
  const Chain a = sampleChain(c0, m_ranges[0].lower, m_ranges[0].upper, tol);
  const Chain b = sampleChain(c1, m_ranges[1].lower, m_ranges[1].upper, tol);
  std::vector<Solution> found;
  for (size_t i = 0; i + 1 < a.p.size(); ++i) {
    for (size_t j = 0; j + 1 < b.p.size(); ++j) {
      if (!boxesMeet(a, int(i), b, int(j))) continue;
      double u = 0.0, v = 0.0;
      closestOnSegments(a.p[i], a.p[i + 1], b.p[j], b.p[j + 1], u, v);
      Solution s{a.t[i] + u * (a.t[i + 1] - a.t[i]), b.t[j] + v * (b.t[j + 1] - b.t[j]), 0.0};
      if (runNewton(s.t0, s.t1)) found.push_back(s);
    }
  }
  std::sort(found.begin(), found.end(), [](const Solution& x, const Solution& y) { return x.t0 < y.t0; });
  const ZaGeInterval i1 = intervalOf(m_ranges[1]);
  std::vector<Solution> accepted;
  for (const Solution& s : found) {
    if (insideKnown(s.t0, s.t1) || repeatsAccepted(s, accepted, c0, c1, i1, m_tol)) continue;
    accepted.push_back(s);
    const RangePair narrow = estimateWidth(s.t0, s.t1, 0.0, false);
    m_neighbourhoods.append(estimateWidth(s.t0, s.t1, 0.0, true));
    m_points.append(ZaGeCurvesIntersection().createPoint(s.t0, s.t1, narrow.range0, narrow.range1));
  }
}

// The meeting point near the seed by the Newton solver of the meeting
// equations; near-tangent pairs also by that of the touching equations.
bool ZaGeCurvesGenericIntersector::runNewton(double& t0, double& t1) const {
  const ZaGeCurve3d& c0 = *m_curves[0];
  const ZaGeCurve3d& c1 = *m_curves[1];
  const double eq = m_tol.equalPoint();
  ZaGeFunction_IntersectCurvesNS meet;
  meet.setCurve(0, m_curves[0], m_ranges[0], false);
  meet.setCurve(1, m_curves[1], m_ranges[1], false);
  bool ok = meet.runNewtonRaphson(t0, t1, t0, t1, eq, 10, 20);
  ZaGeVector3dArray d0, d1;
  c0.evalPoint(t0, 1, d0);
  c1.evalPoint(t1, 1, d1);
  const double angle = d0.isEmpty() || d1.isEmpty() ? 0.0 : d0[0].angleTo(d1[0]);
  if (!ok && (angle < 0.1 || angle > M_PI - 0.1)) {
    ZaGeFunction_TangentCurvesNS touch;
    touch.setCurve(0, m_curves[0], m_ranges[0], false);
    touch.setCurve(1, m_curves[1], m_ranges[1], false);
    touch.setScale(std::max((m_ranges[0].upper - m_ranges[0].lower) * m_scales[0],
                            (m_ranges[1].upper - m_ranges[1].lower) * m_scales[1]));
    double u0 = t0, u1 = t1;
    touch.runNewtonRaphson(t0, t1, u0, u1, 0.0, 10, 20);
    if (c0.evalPoint(u0).distanceTo(c1.evalPoint(u1)) < eq) {
      t0 = u0;
      t1 = u1;
      ok = true;
    }
  }
  return ok && c0.evalPoint(t0).distanceTo(c1.evalPoint(t1)) <= eq;
}

ZaGeCurvesGenericIntersector::RangePair ZaGeCurvesGenericIntersector::estimateWidth(double t0, double t1,
                                                                                    double minPointTol,
                                                                                    bool enlarge) const {
  ZaGeTol tol = m_tol;
  if (minPointTol > tol.equalPoint()) tol.setEqualPoint(minPointTol);
  return estimateIntersectionPointWidth(m_curves[0], m_curves[1], m_ranges[0], m_ranges[1], t0, t1, m_overlaps,
                                        m_scales[0], m_scales[1], enlarge, tol, m_paramTol);
}
