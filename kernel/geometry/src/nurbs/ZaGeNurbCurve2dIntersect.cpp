// Meeting points of a 2D NURBS curve and a line, and the explode of the 2D
// curve through its 3D form.
//
// The signed distance of the curve from the line, times the weight sum, is
// a spline function whose coefficients are the weighted distances of the
// control points. Every knot in the domain is raised to full multiplicity
// (Boehm insertion on those scalars), which makes each span a Bezier
// function; spans are halved (de Casteljau) while their coefficients do not
// all keep away from zero, and the leaves are refined by Newton steps on
// the curve itself. Subdivision depth and count are bounded.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/basics/ZaGeContext.h"
#include "curves/ZaGeCurveRecording.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"
#include "geometry/intersect/ZaGeCurveCurveInt2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2dImpl.h"
#include "geometry/nurbs/ZaGeNurbCurve3dImpl.h"

namespace za_ge_nurb2d_intersect_detail {

constexpr int kMaxDepth = 52;
constexpr int kNodeBudget = 20000;
constexpr int kNewtonSteps = 30;

// The knots and scalar coefficients of one spline function of degree p.
struct ScalarSpline {
  int p = 0;
  std::vector<double> knots;
  std::vector<double> coef;
};

// Inserts u once after knot index k (knots[k] <= u <= knots[k + 1]).
void insertOnce(ScalarSpline& s, int k, double u) {
  const int p = s.p;
  std::vector<double> c(s.coef.size() + 1);
  for (int i = 0; i <= k - p; ++i) c[i] = s.coef[i];
  for (int i = std::max(k - p + 1, 0); i <= k; ++i) {
    const double den = s.knots[i + p] - s.knots[i];
    const double a = den > 0.0 ? (u - s.knots[i]) / den : 0.0;
    c[i] = a * s.coef[i] + (1.0 - a) * (i > 0 ? s.coef[i - 1] : s.coef[i]);
  }
  for (int i = k + 1; i < int(c.size()); ++i) c[i] = s.coef[i - 1];
  s.coef.swap(c);
  s.knots.insert(s.knots.begin() + k + 1, u);
}

int multiplicity(const ScalarSpline& s, double u) {
  return int(std::count(s.knots.begin(), s.knots.end(), u));
}

// Raises u to multiplicity p; `k` names where it goes among the knots.
void raise(ScalarSpline& s, double u, bool atEnd) {
  while (multiplicity(s, u) < s.p) {
    int k = 0;
    if (atEnd) {
      k = int(std::lower_bound(s.knots.begin(), s.knots.end(), u) - s.knots.begin()) - 1;
    } else {
      k = int(std::upper_bound(s.knots.begin(), s.knots.end(), u) - s.knots.begin()) - 1;
    }
    if (k < 0 || k + 1 >= int(s.knots.size()) || k >= int(s.coef.size())) return;
    insertOnce(s, k, u);
  }
}

struct Span {
  double a;
  double b;
  std::vector<double> bez;
};

// The Bezier spans of the function over [lo, hi].
std::vector<Span> bezierSpans(ScalarSpline s, double lo, double hi) {
  std::vector<double> distinct{lo};
  for (double u : s.knots) {
    if (u >= lo && u <= hi && (distinct.empty() || distinct.back() != u)) distinct.push_back(u);
  }
  if (distinct.back() != hi) distinct.push_back(hi);
  for (double u : distinct) raise(s, u, u == hi);
  std::vector<Span> spans;
  const int p = s.p;
  for (int k = p; k + 1 < int(s.knots.size()) && k < int(s.coef.size()); ++k) {
    const double a = s.knots[k], b = s.knots[k + 1];
    if (!(a < b) || a < lo || b > hi) continue;
    spans.push_back({a, b, std::vector<double>(s.coef.begin() + (k - p), s.coef.begin() + k + 1)});
  }
  return spans;
}

void splitHalf(const std::vector<double>& c, std::vector<double>& left, std::vector<double>& right) {
  std::vector<double> w = c;
  const size_t n = w.size();
  left.resize(n);
  right.resize(n);
  for (size_t r = 0; r < n; ++r) {
    left[r] = w[0];
    right[n - 1 - r] = w[n - 1 - r];
    for (size_t i = 0; i + 1 < n - r; ++i) w[i] = 0.5 * (w[i] + w[i + 1]);
  }
}

// A parameter where the function may vanish; `wide` marks the ends of a
// piece of some size lying on the line.
struct Candidate {
  double t;
  bool wide;
};

// Collects leaf parameters where the function may vanish: intervals small
// enough, or pieces lying on the line (both ends are taken then).
struct Solver {
  double eps = 0.0;
  double wideWidth = 0.0;
  int budget = kNodeBudget;
  std::vector<Candidate> found;

  void run(const std::vector<double>& c, double a, double b, int depth) {
    const auto [mn, mx] = std::minmax_element(c.begin(), c.end());
    if (*mn > eps || *mx < -eps || !(std::isfinite(*mn) && std::isfinite(*mx))) return;
    if (*mn >= -eps && *mx <= eps) {
      const bool wide = b - a > wideWidth;
      found.push_back({a, wide});
      found.push_back({b, wide});
      return;
    }
    if (depth >= kMaxDepth || --budget <= 0 || b - a <= 1e-13 * (1.0 + std::fabs(a) + std::fabs(b))) {
      found.push_back({0.5 * (a + b), false});
      return;
    }
    std::vector<double> left, right;
    splitHalf(c, left, right);
    const double m = 0.5 * (a + b);
    run(left, a, m, depth + 1);
    run(right, m, b, depth + 1);
  }
};

double distanceOf(const ZaGeNurbCurve3dImpl& c, const ZaGePoint2d& p0, const ZaGeVector2d& n, double t,
                  double* slope) {
  ZaGeVector3d v[2];
  c.evaluate(t, 1, v);
  if (slope) *slope = n.x * v[1].x + n.y * v[1].y;
  return n.x * (v[0].x - p0.x) + n.y * (v[0].y - p0.y);
}

// Newton steps kept inside [lo, hi]; the starting value when they fail.
double refine(const ZaGeNurbCurve3dImpl& c, const ZaGePoint2d& p0, const ZaGeVector2d& n, double t, double lo,
              double hi) {
  double best = t, bestF = std::fabs(distanceOf(c, p0, n, t, nullptr));
  for (int i = 0; i < kNewtonSteps && bestF > 0.0; ++i) {
    double slope = 0.0;
    const double f = distanceOf(c, p0, n, t, &slope);
    if (!(std::fabs(slope) > 1e-300)) break;
    t = std::clamp(t - f / slope, lo, hi);
    const double g = std::fabs(distanceOf(c, p0, n, t, nullptr));
    if (!(g < bestF)) break;
    best = t;
    bestF = g;
  }
  return best;
}

}  // namespace za_ge_nurb2d_intersect_detail

bool ZaGeNurbCurve2dImpl::intersectWith(const ZaGeLine2d& line, ZaGePoint2dArray& points, const ZaGeTol& tol,
                                        ZaGeDoubleArray* params) const {
  using namespace za_ge_nurb2d_intersect_detail;
  points.clear();
  if (params) params->clear();
  const ZaGeNurbCurve3dImpl& c = impl3d();
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots;
  ZaGePoint3dArray cps;
  ZaGeDoubleArray weights;
  c.getDefinitionData(degree, rational, periodic, knots, cps, weights);
  if (cps.isEmpty() || degree < 1 || knots.length() != int(cps.length()) + degree + 1) return false;
  const ZaGePoint2d p0 = line.pointOnLine();
  const ZaGeVector2d d = line.direction();
  const ZaGeVector2d n(-d.y, d.x);
  ScalarSpline s;
  s.p = degree;
  double wmax = 1.0;
  for (int i = 0; i < knots.length(); ++i) s.knots.push_back(knots[i]);
  for (unsigned i = 0; i < cps.length(); ++i) {
    const double w = weights.isEmpty() ? 1.0 : weights[i];
    wmax = std::max(wmax, w);
    s.coef.push_back(w * (n.x * (cps[i].x - p0.x) + n.y * (cps[i].y - p0.y)));
  }
  const double lo = c.startParam(), hi = c.endParam();
  Solver solver;
  solver.eps = tol.equalPoint() * wmax;
  solver.wideWidth = 1e-3 * (hi - lo);
  for (const Span& span : bezierSpans(s, lo, hi)) solver.run(span.bez, span.a, span.b, 0);
  const auto dist = [&](double t) { return std::fabs(distanceOf(c, p0, n, t, nullptr)); };
  // Leaves become meeting candidates after Newton steps; those still off
  // the line are dropped.
  std::vector<Candidate> cands;
  for (const Candidate& leaf : solver.found) {
    const double t = leaf.wide ? leaf.t : refine(c, p0, n, leaf.t, lo, hi);
    if (leaf.wide || dist(t) <= tol.equalPoint()) cands.push_back({t, leaf.wide});
  }
  std::sort(cands.begin(), cands.end(), [](const Candidate& x, const Candidate& y) { return x.t < y.t; });
  std::vector<double> ts;
  const auto emit = [&](double t) {
    const ZaGePoint2d q = evalPoint(t);
    if (!points.isEmpty() && points.last().isEqualTo(q, tol)) return;
    points.append(q);
    ts.push_back(t);
  };
  // Candidates joined by a stretch on the line form one meeting: its ends
  // when it holds a piece of some size, else its nearest point.
  for (size_t i = 0; i < cands.size();) {
    size_t j = i + 1;
    bool wide = cands[i].wide;
    while (j < cands.size() && dist(0.5 * (cands[j - 1].t + cands[j].t)) <= tol.equalPoint()) {
      wide = cands[j++].wide || wide;
    }
    if (wide) {
      emit(cands[i].t);
      emit(cands[j - 1].t);
    } else {
      size_t best = i;
      for (size_t k = i + 1; k < j; ++k) {
        if (dist(cands[k].t) < dist(cands[best].t)) best = k;
      }
      emit(cands[best].t);
    }
    i = j;
  }
  // On a closed curve the first and last meetings may be one across the seam.
  const auto joinsEnd = [&](double t, double end) { return dist(0.5 * (t + end)) <= tol.equalPoint(); };
  if (ts.size() > 1 && isClosed(tol) && dist(lo) <= tol.equalPoint() && joinsEnd(ts.front(), lo) &&
      joinsEnd(ts.back(), hi)) {
    const bool dropFirst = dist(ts.front()) > dist(ts.back());
    points.removeAt(dropFirst ? 0 : points.length() - 1);
    ts.erase(dropFirst ? ts.begin() : ts.end() - 1);
  }
  if (params) {
    for (double t : ts) params->append(t);
  }
  return !points.isEmpty();
}

bool ZaGeNurbCurve2dImpl::explode(ZaGeCurve2dPtrArray& curves, ZaGeIntArray& isNewCurve,
                                  const ZaGeInterval* range) const {
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  const bool result = m_curve.explode(pieces, isNewCurve, range);
  curves.clear();
  for (const auto& piece : pieces) {
    ZaGeEntity2d* flat = piece->convertTo2d(false, ZaGeContext::gTol);
    curves.append(ZaSharedPtr<ZaGeCurve2d>(static_cast<ZaGeCurve2d*>(flat)));
    if (flat == nullptr) notImplemented("explode");
  }
  return result;
}

// ---- public handle ----

bool ZaGeNurbCurve2d::intersectWith(const ZaGeLine2d& line, ZaGePoint2dArray& points, const ZaGeTol& tol,
                                    ZaGeDoubleArray* params) const {
  using Op = ZaGeReplayCurve2d3dModification;
  if (!ZaReplayManager::isOperatorEnabled(Op::StaticName, nullptr)) {
    return nurbImpl().intersectWith(line, points, tol, params);
  }
  std::unique_ptr<Op> op(Op::create(*this, "intersectWith", line, tol));
  ZaReplayManager::startOperator(op.get());
  const bool result = nurbImpl().intersectWith(line, points, tol, params);
  op->setBoolResult(result);
  op->setOutputs(points, params);
  op->setResult(this, ZaGeCurveRecording::kResult2d, false);
  ZaReplayManager::stopOperator(op.get());
  return result;
}

bool ZaGeNurbCurve2d::intersectWith(const ZaGeCurve2d& curve, ZaGePoint2dArray& points, const ZaGeTol& tol,
                                    ZaGeDoubleArray* params) const {
  points.clear();
  if (params) params->clear();
  const ZaGeCurveCurveInt2d cci(*this, curve, tol);
  const int n = cci.numIntPoints();
  for (int i = 0; i < n; ++i) {
    points.append(cci.intPoint(i));
    if (!params) continue;
    double p1 = 0.0, p2 = 0.0;
    cci.getIntParams(i, p1, p2);
    params->append(p1);
  }
  return n > 0;
}
