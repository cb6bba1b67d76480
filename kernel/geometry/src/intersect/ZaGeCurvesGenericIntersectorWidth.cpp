// The parameter stretch around a meeting point of two curves along which
// each stays within tolerance of the other: a doubling growth, a halving
// shrink and four bisections per side, each step tested by projecting onto
// the other curve.
#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/intersect/ZaGeCurvesGenericIntersector.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_generic_cc_width_detail {

// Estimates, on each curve and each side of a meeting point, how far the parameter can move before
// the curve leaves the tolerance of the other. estimateIntersectionPointWidth turns the tolerance
// into a first step through the speed, searchStep adjusts that step, and StepTest decides whether
// a given step still passes. The four sides are handled independently, and the result is clamped
// to the given ranges.
constexpr int kRounds = 100;
constexpr double kTiny = 1e-14;

struct StepTest {
  const ZaGeCurve3d* curve;
  const ZaGeCurve3d* other;
  ZaGeRange range;
  ZaGeInterval otherRange;
  double t;
  double side;
  int index;
  const ZaArray<ZaGeCurvesGenericIntersector::AddedCurve>* overlaps;
  ZaGeTol tol;

  bool passes(double x) const {
    const double u = t + side * x;
    if (!(u >= range.lower && u <= range.upper)) return false;
    for (unsigned k = 0; k < overlaps->length(); ++k) {
      // A parameter on a recorded overlap passes without projection, as the curves coincide there.
      const ZaGeRange& r = index == 0 ? (*overlaps)[k].record.range1 : (*overlaps)[k].record.range2;
      if (r.lower <= u && u <= r.upper) return true;
    }
    const ZaGePoint3d p = curve->evalPoint(u);
    return p.distanceTo(other->evalPoint(other->paramOf(p, &otherRange, tol))) <= tol.equalPoint();
  }
};

// The smallest step known or taken to fail, starting from h.
double searchStep(const StepTest& test, double h) {
  // If steps up to 5.3 pass and h is 1, doubling stops at 4 because 8 fails. The bisections try 6,
  // 5, 5.5 and 5.25, and 5.5 is returned, slightly past the last passing step.
  for (int k = 0; k < kRounds; ++k) {
    const double c = 2.0 * h;
    if (c >= kTiny && !test.passes(c)) break;
    h = c;
  }
  double lo = h;
  for (int k = 0; k < kRounds && lo >= kTiny && !test.passes(lo); ++k) lo *= 0.5;
  double hi = 2.0 * lo;
  for (int k = 0; k < 4; ++k) {
    const double mid = (lo + hi) * 0.5;
    (mid < kTiny || test.passes(mid) ? lo : hi) = mid;
  }
  return hi;
}

double speedAt(const ZaGeCurve3d& c, double t, double scale) {
  ZaGeVector3dArray d;
  c.evalPoint(t, 1, d);
  const double len = d.isEmpty() ? 0.0 : d[0].length();
  // The floor keeps the inverse speed bounded where the derivative vanishes: at scale 5 the speed
  // counts as at least 0.5.
  return std::max({std::isfinite(len) ? len : 0.0, 0.1 * scale, 1e-10});
}

}  // namespace za_ge_generic_cc_width_detail

using namespace za_ge_generic_cc_width_detail;

ZaGeCurvesGenericIntersector::RangePair ZaGeCurvesGenericIntersector::estimateIntersectionPointWidth(
    const ZaGeCurve3d* curve0, const ZaGeCurve3d* curve1, const ZaGeRange& range0, const ZaGeRange& range1,
    double t0, double t1, const ZaArray<AddedCurve>& overlaps, double scale0, double scale1, bool enlarge,
    const ZaGeTol& tol, double paramTol) {
  ZaGeTol used = tol;
  if (enlarge) used.setEqualPoint(std::max(1.5 * tol.equalPoint(), 1.1 * paramTol));
  const double eq = used.equalPoint();
  RangePair out{ZaGeRange(t0, t0), ZaGeRange(t1, t1)};
  const ZaGeCurve3d* curves[2] = {curve0, curve1};
  const ZaGeRange ranges[2] = {range0, range1};
  const double ts[2] = {t0, t1}, scales[2] = {scale0, scale1};
  for (int i = 0; i < 2; ++i) {
    const int o = 1 - i;
    const double inv = 1.0 / speedAt(*curves[i], ts[i], scales[i]);
    ZaGeRange& r = i == 0 ? out.range0 : out.range1;
    for (double s : {-1.0, 1.0}) {
      const double dist = std::fabs(ts[i] - (s < 0 ? ranges[i].lower : ranges[i].upper));
      // Closer to the range end than this limit, the rest is taken whole without a search. With
      // speed 2, eq 0.001 and a larger paramTol, it is 0.0000005.
      const double lim = std::min(0.001 * inv * eq, paramTol);
      double h = dist;
      if (!(dist < lim)) {
        h = std::min(eq * inv, dist);
        const StepTest test{curves[i], curves[o], ranges[i], ZaGeInterval(ranges[o].lower, ranges[o].upper),
                            ts[i],     s,         i,         &overlaps,
                            used};
        if (h > 0.0) h = searchStep(test, h);
      }
      if (s < 0) {
        // The step returned is one that fails and may reach past the range, hence the clamp.
        r.lower = std::clamp(r.lower - h, ranges[i].lower, ranges[i].upper);
      } else {
        r.upper = std::clamp(r.upper + h, ranges[i].lower, ranges[i].upper);
      }
    }
  }
  return out;
}
