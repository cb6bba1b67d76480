// Discontinuities of a 3D curve's derivatives: candidates from the curve's
// definition confirmed by one-sided least-squares fits, or a subdivision
// that compares the jump of a derivative with the integral of the next one.
#include "geometry/nurbs/ZaGeLimitUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_limit_utils_detail {

constexpr int kSubdivisions = 10;
// Each level is ten times narrower than the one above, so the width test in run normally ends the
// recursion well before this depth.
constexpr int kMaxDepth = 1000;
constexpr long kMaxParts = 20000;  // parts tested by one numeric search

ZaGeVector3d derivative(const ZaGeCurve3d& c, double t, int order) {
  if (order <= 0) return c.evalPoint(t).asVector();
  ZaGeVector3dArray d;
  c.evalPoint(t, order, d);
  // The array starts at the first derivative, so derivative n sits at index n-1. If the curve
  // supplies fewer, a default vector is returned.
  return int(d.length()) >= order ? d[unsigned(order - 1)] : ZaGeVector3d();
}

ZaGeInterval bounded(double a, double b) { return ZaGeInterval(a, b, 1e-12); }

// Returns true when the curve type is handled here, even if it yields no candidates; false sends
// the caller on to the numeric search.
bool analyticCandidates(std::vector<double>& out, int order, const ZaGeCurve3d& c) {
  if (c.isKindOf(ZaGe::kLinearEnt3d) || c.type() == ZaGe::kCircArc3d || c.type() == ZaGe::kEllipArc3d) return true;
  if (c.type() == ZaGe::kCompositeCrv3d) {
    const auto& comp = static_cast<const ZaGeCompositeCurve3d&>(c);
    const auto& list = comp.getCurveList();
    for (unsigned i = 0; i < list.length(); ++i) {
      ZaGeInterval I;
      list[i]->getInterval(I);
      // Both ends of each segment are mapped to the composite's parameter. Neighbours share a
      // joint, so exactly equal values are kept once.
      for (double v : {I.lowerBound(), I.upperBound()}) {
        const double g = comp.localToGlobalParam(v, int(i));
        if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
      }
    }
    return true;
  }
  if (c.type() == ZaGe::kPolyline3d) {
    const auto& pl = static_cast<const ZaGePolyline3d&>(c);
    // Position is continuous along a polyline, so order 0 adds nothing. For higher orders only
    // inner knots count: 4 knots give indices 1 and 2.
    for (int i = 1; order >= 1 && i + 1 < pl.numKnots(); ++i) out.push_back(pl.knotAt(i));
    return true;
  }
  if (c.type() == ZaGe::kNurbCurve3d) {
    const auto& n = static_cast<const ZaGeNurbCurve3d&>(c);
    const int p = n.degree();
    std::map<double, int> mult;
    // Counts how often each inner knot value occurs. The map returns them in ascending order,
    // which suits the caller's left limit.
    for (int i = p + 1; i <= n.numKnots() - p - 2; ++i) ++mult[n.knotAt(i)];
    for (const auto& [v, m] : mult) {
      // A knot of multiplicity m leaves p - m continuous derivatives, so the requested one can
      // jump once m > p - order. For degree 3 and order 2 that means m of 2 or more.
      if (m > p - order) out.push_back(v);
    }
    return true;
  }
  return false;
}

// Intercept and slope of the least-squares line through (x, y).
void calcLLSQ(const std::vector<double>& x, const std::vector<double>& y, double& b0, double& b1) {
  const size_t n = x.size();
  if (y.size() < n) throw ZaError(eInvalidIndex);
  // No samples means no line: the NaN intercept makes any comparison with it false.
  if (n == 0) {
    b0 = std::nan("");
    b1 = 0.0;
    return;
  }
  double mx = 0.0, my = 0.0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= double(n);
  my /= double(n);
  // Sums use deviations from the means. For x = 0, 1, 2 and y = 1, 3, 5 they are sxy = 4 and sxx =
  // 2, giving slope 2 and intercept 1.
  double sxy = 0.0, sxx = 0.0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  // When all x are equal sxy is 0 as well, so this yields slope 0 and the mean of y.
  if (sxx == 0.0) sxx = 1e-10;
  b1 = sxy / sxx;
  b0 = my - mx * b1;
}

// Whether the derivative at t sits off the straight-line trend of its
// samples on one side.
bool offTrend(const ZaGeVector3d& D, double t, double h, const std::vector<double>& s,
              const std::vector<ZaGeVector3d>& v) {
  // Each coordinate gets its own fit, and one that is off is enough.
  for (int c = 0; c < 3; ++c) {
    std::vector<double> y;
    for (const ZaGeVector3d& q : v) y.push_back(c == 0 ? q.x : c == 1 ? q.y : q.z);
    double b0 = 0.0, b1 = 0.0;
    calcLLSQ(s, y, b0, b1);
    const double Dc = c == 0 ? D.x : c == 1 ? D.y : D.z;
    // The allowance grows with the slope: for h = 0.001 it is 0.01 on a flat trend and 0.05 at
    // slope 5.
    if (std::fabs(Dc - (b0 + b1 * t)) > 10.0 * std::max(h, std::fabs(b1) * h)) return true;
  }
  return false;
}

// lo and hi limit the sampling, so the fit does not reach across the previous confirmed
// discontinuity or past the curve's end.
bool isDiscontinuity(double t, int order, const ZaGeCurve3d& c, double h, double lo, double hi) {
  if (!(h > 0.0) || !std::isfinite(t)) return false;
  const ZaGeVector3d D = derivative(c, t, order);
  std::vector<double> ls, rs;
  std::vector<ZaGeVector3d> lv, rv;
  for (int k = 0; k < 6; ++k) {
    // Samples start five steps back, or at lo if that is nearer, and stop before t - h. With
    // enough room this gives about four, at t - 5h to t - 2h.
    const double s = std::max(lo, t - 5.0 * h) + k * h;
    if (!(s < t - h)) break;
    ls.push_back(s);
    lv.push_back(derivative(c, s, order));
  }
  for (int k = 0; k < 6; ++k) {
    const double s = t + h + k * h;
    if (!(s < std::min(hi, t + 5.0 * h))) break;
    rs.push_back(s);
    rv.push_back(derivative(c, s, order));
  }
  // A fit needs at least four samples. The left side is preferred, the right serves when the left
  // is too short, and with neither the candidate is dropped.
  if (ls.size() > 3) return offTrend(D, t, h, ls, lv);
  if (rs.size() > 3) return offTrend(D, t, h, rs, rv);
  return false;
}

// Gauss-Legendre quadrature with five nodes on each of n equal panels. The nodes lie strictly
// inside a panel, so panel ends are not evaluated.
ZaGeVector3d integrateDerivative(int order, const ZaGeCurve3d& c, double a, double b, int n) {
  static const double x[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                              0.9061798459386640};
  static const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                              0.2369268850561891};
  ZaGeVector3d sum;
  if (n <= 0) return sum;
  ZaGeInterval I;
  c.getInterval(I);
  const double width = (b - a) / n;
  for (int p = 0; p < n; ++p) {
    const double s = a + p * width;
    for (int k = 0; k < 5; ++k) {
      // Maps a node from [-1, 1] into the panel; x = 0 lands in its middle. The matching factor
      // width / 2 is applied to the weight below.
      const double node = s + (1.0 + x[k]) * width * 0.5;
      ZaGeVector3d v;
      try {
        v = derivative(c, node, order);
      } catch (const ZaError&) {
        // If the derivative cannot be evaluated, it is replaced by a difference quotient of the
        // next lower one over a window of 1e-10, clipped to the curve's bounds.
        const double l = I.isBoundedBelow() ? std::max(I.lowerBound(), node - 5e-11) : node - 5e-11;
        const double u = I.isBoundedAbove() ? std::min(I.upperBound(), node + 5e-11) : node + 5e-11;
        v = (derivative(c, u, order - 1) - derivative(c, l, order - 1)) / (u - l);
      }
      sum += v * (w[k] * width * 0.5);
    }
  }
  return sum;
}

// For a smooth derivative, its change over [a, b] equals the integral of the next derivative. A
// jump adds to the change but not to the integral: a step of 1 between constant stretches leaves a
// difference of 1.
bool hasDiscontinuity(int order, const ZaGeCurve3d& c, double tol, double a, double b) {
  const ZaGeVector3d J = derivative(c, b, order) - derivative(c, a, order);
  return (J - integrateDerivative(order + 1, c, a, b, 10)).length() > tol;
}

// Recursive search that shares its part counter and result list across all levels.
struct NumericSearch {
  int order;
  const ZaGeCurve3d& curve;
  double tol;
  long parts = 0;
  std::vector<ZaGeInterval> found;

  void run(double start, double end, int depth) {
    // Narrow enough intervals are recorded as results. At the depth or part limit the current
    // interval is recorded at whatever width it has, so the search stays bounded without losing
    // the suspect range.
    if (depth >= kMaxDepth || end - start < tol || parts >= kMaxParts) {
      found.push_back(bounded(start, end));
      return;
    }
    const double w = (end - start) / kSubdivisions;
    for (int i = 0; i < kSubdivisions; ++i) {
      // The last part takes end itself, so rounding leaves no gap. From a range of 1 with tol
      // 0.005, the widths go 0.1, 0.01, 0.001, and the last is recorded.
      const double a = start + i * w, b = i + 1 == kSubdivisions ? end : start + (i + 1) * w;
      ++parts;
      if (hasDiscontinuity(order, curve, tol, a, b)) run(a, b, depth + 1);
    }
  }
};

void mergeIntervals(ZaArray<ZaGeInterval>& result, std::vector<ZaGeInterval> found, double tol) {
  if (found.empty()) return;
  std::sort(found.begin(), found.end(),
            [](const ZaGeInterval& x, const ZaGeInterval& y) { return x.lowerBound() < y.lowerBound(); });
  result.append(found[0]);
  for (size_t i = 1; i < found.size(); ++i) {
    ZaGeInterval& last = result[result.length() - 1];
    // Intervals closer than ten tolerances become one. With tol 0.01, [0.10, 0.11] and [0.15,
    // 0.16] merge into [0.10, 0.16], while one starting at 0.30 stays separate.
    if (found[i].lowerBound() < last.upperBound() + 10.0 * tol) {
      // Sorting was by lower bound only, so an earlier interval may reach further; max keeps the
      // bound from shrinking.
      last.setUpper(std::max(last.upperBound(), found[i].upperBound()));
    } else {
      result.append(found[i]);
    }
  }
}

}  // namespace za_ge_limit_utils_detail

using namespace za_ge_limit_utils_detail;

// Findings are appended to result, which is not cleared. A null curve or an unbounded interval
// adds nothing.
void ZaGeLimitUtils::getCurveDiscontinuities(ZaArray<ZaGeInterval>& result, int order, const ZaGeCurve3d* curve,
                                             double tol, bool analytic) {
  if (!curve) return;
  ZaGeInterval I;
  curve->getInterval(I);
  if (!I.isBounded()) return;
  if (analytic) {
    std::vector<double> candidates;
    const bool handled = analyticCandidates(candidates, order, *curve);
    for (double c : candidates) {
      // The last entry in result sets how far left the samples may reach, so candidates need to
      // come in ascending order.
      const double lo = result.isEmpty() ? I.lowerBound() : result[result.length() - 1].upperBound();
      // The sampling step is a tenth of tol; a confirmed candidate is stored as an interval of
      // zero length.
      if (isDiscontinuity(c, order, *curve, tol / 10.0, lo, I.upperBound())) result.append(bounded(c, c));
    }
    // For a handled type the answer is final, even when no candidate was confirmed.
    if (handled) return;
  }
  // A positive tol is needed because the search stops on intervals narrower than it.
  if (!std::isfinite(I.lowerBound()) || !std::isfinite(I.upperBound()) || !(tol > 0.0)) return;
  NumericSearch search{order, *curve, tol, 0, {}};
  search.run(I.lowerBound(), I.upperBound(), 0);
  mergeIntervals(result, search.found, tol);
}
