// Cheap chord-sum lengths and parameter-space or along-the-geometry gaps
// used to compare sizes and order candidates.
#include <algorithm>
#include <cmath>

#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/surfaces/ZaGeSurface.h"

namespace {

// Weighting both ends, instead of adding steps to lower, makes i = 0 return lower and i = n return
// upper for finite ranges. The cast keeps i / n from being an integer division.
double stepParam(const ZaGeRange& range, int i, int n) {
  const double c = static_cast<double>(i) / n;
  return (1.0 - c) * range.lower + c * range.upper;
}

// Straight-line blend in parameter space with the same weights as stepParam, so step n lands on
// the target point.
ZaGePoint2d stepPoint(const ZaGePoint2d& from, const ZaGePoint2d& to, int i, int n) {
  const double c = static_cast<double>(i) / n;
  return ZaGePoint2d((1.0 - c) * from.x + c * to.x, (1.0 - c) * from.y + c * to.y);
}

// One walk for every chord sum: `at(t)` gives the point of parameter t.
template <class PointAt>
double chordSum(const ZaGeRange& range, int n, const PointAt& at) {
  // The first point is evaluated before n is checked, so the functor runs once even when n < 1 and
  // the sum is 0.
  auto previous = at(range.lower);
  if (n < 1) return 0.0;
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) {
    // Each point is evaluated once and carried over as the start of the next chord, so n chords
    // cost n + 1 evaluations.
    const auto current = at(stepParam(range, i, n));
    sum += previous.distanceTo(current);
    previous = current;
  }
  return sum;
}

template <class CurveImpl>
double lengthApproxCurve(const CurveImpl& curve, const ZaGeRange& range, int n) {
  // The deduced point type lets one template serve 2D and 3D implementations; chordSum only needs
  // distanceTo on it.
  return chordSum(range, n, [&curve](double t) { return curve.evalPoint(t); });
}

// Per axis: the gap from x to [lower, upper], 0 inside.
double axisGap(const ZaGeRange& r, double x) { return std::max({x - r.upper, r.lower - x, 0.0}); }

// The lower bound is applied first, so if lower exceeded upper the result would be upper.
double clampTo(const ZaGeRange& r, double x) { return std::min(std::max(x, r.lower), r.upper); }

// Squared gap from p to [lo, hi], worked out from the centre and half width. With lo = 0, hi = 2,
// p = 5: c = 1, h = 1, a = 4, so the result is (4 - 1)^2 = 9. Inside the interval or on its ends
// it is 0.
double minAxis2(double p, double lo, double hi) {
  const double c = 0.5 * (lo + hi);
  const double h = 0.5 * (hi - lo);
  const double a = p - c;
  if (a < -h) return (a + h) * (a + h);
  if (a > h) return (a - h) * (a - h);
  return 0.0;
}

// Squared distance to the farther end, for p inside or outside. With lo = 0, hi = 2, p = 0.5 the
// larger difference is 1.5 and the result 2.25.
double maxAxis2(double p, double lo, double hi) {
  const double m = std::max(p - lo, hi - p);
  return m * m;
}

}  // namespace

double ZaGeBoundingUtils::lengthApproxCurve(const ZaGeCurve2dImpl& curve, const ZaGeRange& range, int n) {
  // The leading :: is needed to reach the file-local template; an unqualified call would find this
  // member overload again and recurse without end.
  return ::lengthApproxCurve(curve, range, n);
}

double ZaGeBoundingUtils::lengthApproxCurve(const ZaGeCurve3dImpl& curve, const ZaGeRange& range, int n) {
  return ::lengthApproxCurve(curve, range, n);
}

double ZaGeBoundingUtils::lengthApproxCurve(const ZaGeCurve2d& curve, const ZaGeRange& range, int n) {
  // Unwraps the handle so that the samples go straight to the implementation. The cast is
  // unchecked and relies on a curve handle holding a curve implementation.
  return ::lengthApproxCurve(*static_cast<const ZaGeCurve2dImpl*>(ZaGeEntity2dImpl::getImpl(&curve)), range, n);
}

double ZaGeBoundingUtils::lengthApproxCurve(const ZaGeCurve3d& curve, const ZaGeRange& range, int n) {
  return ::lengthApproxCurve(*static_cast<const ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve)), range, n);
}

double ZaGeBoundingUtils::lengthApproxCurveOnSurf(const ZaGeCurve2d& uvCurve, const ZaGeSurface& surface,
                                                  const ZaGeRange& range, int n) {
  // Each sample is lifted from the uv curve onto the surface before the chord is measured, so the
  // sum is a length in space and not in parameter units.
  return chordSum(range, n, [&](double t) { return surface.evalPoint(uvCurve.evalPoint(t)); });
}

double ZaGeBoundingUtils::distanceApproxOnSurf(const ZaGePoint2d& from, const ZaGePoint2d& to,
                                               const ZaGeSurface& surface, int n) {
  // The range 0 to 1 makes the walk parameter the blend weight between the two uv points; the path
  // is straight in uv, not a shortest path on the surface.
  return chordSum(ZaGeRange(0, 1), n, [&](double c) {
    return surface.evalPoint(ZaGePoint2d((1.0 - c) * from.x + c * to.x, (1.0 - c) * from.y + c * to.y));
  });
}

// Splits the uv diagonal into n steps and treats each step as a cell with corners a (start), b
// (end), c (u moved) and d (v moved). Each direction adds the mean of the cell's two opposite
// edges. On a plane with unit parameters, going from (0,0) to (4,2) gives uLength 4 and vLength 2
// for any n >= 1; for n < 1 both stay 0.
void ZaGeBoundingUtils::distancesApproxOnSurfIso(const ZaGePoint2d& from, const ZaGePoint2d& to,
                                                 const ZaGeSurface& surface, int n, double& uLength,
                                                 double& vLength) {
  uLength = 0.0;
  vLength = 0.0;
  ZaGePoint2d p0 = from;
  for (int i = 1; i <= n; ++i) {
    const ZaGePoint2d p1 = stepPoint(from, to, i, n);
    const ZaGePoint3d a = surface.evalPoint(p0);
    const ZaGePoint3d b = surface.evalPoint(p1);
    const ZaGePoint3d c = surface.evalPoint(ZaGePoint2d(p1.x, p0.y));
    const ZaGePoint3d d = surface.evalPoint(ZaGePoint2d(p0.x, p1.y));
    uLength += 0.5 * (c.distanceTo(a) + b.distanceTo(d));
    vLength += 0.5 * (d.distanceTo(a) + b.distanceTo(c));
    p0 = p1;
  }
}

double ZaGeBoundingUtils::distanceToInterval(const ZaGeRange& range, double x) { return axisGap(range, x); }

double ZaGeBoundingUtils::distanceToUvBox(const ZaGeRange& u, const ZaGeRange& v, const ZaGePoint2d& p) {
  // Euclidean combination of the two axis gaps: gaps of 3 and 4 give 5, where the Linf variant
  // below gives 4.
  return std::hypot(axisGap(u, p.x), axisGap(v, p.y));
}

double ZaGeBoundingUtils::distanceToUvBoxLinf(const ZaGeRange& u, const ZaGeRange& v, const ZaGePoint2d& p) {
  return std::max(axisGap(u, p.x), axisGap(v, p.y));
}

double ZaGeBoundingUtils::distanceBetweenUvBoxes(const ZaGeRange& u1, const ZaGeRange& v1, const ZaGeRange& u2,
                                                 const ZaGeRange& v2) {
  return std::hypot(distanceBetweenIntervals(u1, u2), distanceBetweenIntervals(v1, v2));
}

double ZaGeBoundingUtils::distanceBetweenUvBoxesLinf(const ZaGeRange& u1, const ZaGeRange& v1,
                                                     const ZaGeRange& u2, const ZaGeRange& v2) {
  // The 0.0 entry keeps the result from going negative whatever the two interval distances are.
  return std::max({distanceBetweenIntervals(u1, u2), distanceBetweenIntervals(v1, v2), 0.0});
}

// The axes are independent, so the squared gaps simply add; a point inside the box gives 0. Use
// this form for comparisons to save the square root.
double ZaGeBoundingUtils::minDistanceBetween2(const ZaGePoint2d& p, const ZaGeExtents2d& box) {
  const ZaGePoint2d& lo = box.minPoint();
  const ZaGePoint2d& hi = box.maxPoint();
  return minAxis2(p.x, lo.x, hi.x) + minAxis2(p.y, lo.y, hi.y);
}

double ZaGeBoundingUtils::minDistanceBetween(const ZaGePoint2d& p, const ZaGeExtents2d& box) {
  return std::sqrt(minDistanceBetween2(p, box));
}

// The farthest point of a box is a corner, found by taking the farther end on each axis
// separately.
double ZaGeBoundingUtils::maxDistanceBetween2(const ZaGePoint2d& p, const ZaGeExtents2d& box) {
  const ZaGePoint2d& lo = box.minPoint();
  const ZaGePoint2d& hi = box.maxPoint();
  return maxAxis2(p.x, lo.x, hi.x) + maxAxis2(p.y, lo.y, hi.y);
}

double ZaGeBoundingUtils::maxDistanceBetween(const ZaGePoint2d& p, const ZaGeExtents2d& box) {
  return std::sqrt(maxDistanceBetween2(p, box));
}

double ZaGeBoundingUtils::distanceToIntervalOnCurve(const ZaGeRange& range, double t, const ZaGeCurve3d& curve) {
  if (range.lower <= t && t <= range.upper) return 0.0;
  // Measures from the end of the range nearest to t up to t, in two chords. For range [2, 5] and t
  // = 1 the samples are at 2, 1.5 and 1; direction does not affect a chord sum.
  return lengthApproxCurve(curve, ZaGeRange(clampTo(range, t), t), 2);
}

double ZaGeBoundingUtils::distanceBetweenIntervalsOnCurve(const ZaGeRange& a, const ZaGeRange& b,
                                                          const ZaGeCurve3d& curve) {
  const double lo = std::max(a.lower, b.lower);
  const double hi = std::min(a.upper, b.upper);
  // For disjoint intervals lo and hi are the facing ends of the gap. [0, 1] and [3, 5] give lo =
  // 3, hi = 1, so the gap from 1 to 3 is measured; overlapping or touching intervals return 0.
  if (hi - lo >= 0.0) return 0.0;
  return lengthApproxCurve(curve, ZaGeRange(lo, hi), 2);
}

double ZaGeBoundingUtils::distanceToUvBoxOnSurface(const ZaGeRange& u, const ZaGeRange& v, const ZaGePoint2d& p,
                                                   const ZaGeSurface& surface) {
  // Both gaps must vanish for p to be in the box; the surface is then not evaluated.
  if (axisGap(u, p.x) == 0.0 && axisGap(v, p.y) == 0.0) return 0.0;
  return distanceApproxOnSurf(ZaGePoint2d(clampTo(u, p.x), clampTo(v, p.y)), p, surface, 2);
}

double ZaGeBoundingUtils::distanceBetweenUvBoxesOnSurface(const ZaGeRange& u1, const ZaGeRange& v1,
                                                          const ZaGeRange& u2, const ZaGeRange& v2,
                                                          const ZaGeSurface& surface) {
  const double uLo = std::max(u1.lower, u2.lower);
  const double uHi = std::min(u1.upper, u2.upper);
  const double vLo = std::max(v1.lower, v2.lower);
  const double vHi = std::min(v1.upper, v2.upper);
  const double du = uHi - uLo;
  const double dv = vHi - vLo;
  if (du >= 0.0 && dv >= 0.0) return 0.0;
  auto along = [&surface](double u0, double v0, double u1_, double v1_) {
    return distanceApproxOnSurf(ZaGePoint2d(u0, v0), ZaGePoint2d(u1_, v1_), surface, 2);
  };
  // Separated in both directions: the only candidate is the diagonal between the facing corners.
  // If one direction merely touches, its two values coincide and the path runs along the other
  // direction alone.
  if (du <= 0.0 && dv <= 0.0) return along(uLo, vLo, uHi, vHi);
  // The boxes share a u range but are apart in v. The gap is measured across v at both ends of the
  // shared range and the shorter one wins, as its length on the surface can vary with u.
  if (du >= 0.0) return std::min(along(uHi, vLo, uHi, vHi), along(uLo, vLo, uLo, vHi));
  return std::min(along(uLo, vHi, uHi, vHi), along(uLo, vLo, uHi, vLo));
}
