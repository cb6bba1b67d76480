// Pre-curves, sub-curves and the separation test of two sub-curves.
#include "geometry/intersect/ZaGeSubCurve.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeAllocator.h"
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/intersect/ZaGeBoundingCone.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeLightNurbsUtils.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace za_ge_sub_curve_detail {

// An end beyond -1e99 or 1e99 counts as unbounded and is left unset, so [0, 1e100] becomes an
// interval with only its lower end set.
ZaGeInterval subCurveInterval(const ZaGeRange& r) {
  ZaGeInterval i(1e-12);
  if (!(r.lower < -1e99)) i.setLower(r.lower);
  if (!(r.upper > 1e99)) i.setUpper(r.upper);
  return i;
}

bool subCurveIsNurbs(const ZaGeCurve3d& c) { return c.type() == ZaGe::kNurbCurve3d; }

// Call this only after subCurveIsNurbs has returned true, because the cast is unchecked.
double subCurveKnotTol(const ZaGeCurve3d& c) { return static_cast<const ZaGeNurbCurve3d&>(c).knots().tolerance(); }

// The n chords join points of the curve, so the sum does not exceed the true arc length. With n =
// 3 the inner samples sit at one and two thirds of [a, b].
double subCurveChordSum(const ZaGeCurve3d& c, double a, double b, int n) {
  ZaGePoint3d prev = c.evalPoint(a);
  double len = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double s = double(i) / n;
    const ZaGePoint3d q = c.evalPoint((1.0 - s) * a + s * b);
    len += prev.distanceTo(q);
    prev = q;
  }
  return len;
}

// The pieces [lower, c] and [c, upper] of `whole` as ranges, with their
// emptiness under tol.
unsigned subCurveSplitRanges(const ZaGeRange& whole, double c1, double c2, ZaGeSubCurve& first, ZaGeSubCurve& second,
                     double tol) {
  // The cuts are equal for a plain split and differ when a middle part is removed. Bit 1 marks a
  // first piece longer than tol, bit 2 such a second piece: for [0, 10], cuts 0 and 0 give 2, cuts
  // 3 and 5 give 3.
  first.range = ZaGeRange(whole.lower, c1);
  second.range = ZaGeRange(c2, whole.upper);
  unsigned bits = 0;
  if (c1 > whole.lower + tol) bits |= 1u;
  if (c2 < whole.upper - tol) bits |= 2u;
  return bits;
}

double subCurveClamp(double t, const ZaGeRange& r) { return std::min(std::max(t, r.lower), r.upper); }

}  // namespace za_ge_sub_curve_detail

using namespace za_ge_sub_curve_detail;

// Entries are appended and out is not cleared. A NURBS curve gives one entry per knot span found,
// any other curve a single entry for the full range.
void ZaGePreCurve::breakOnInterval(const ZaGeCurve3d& curve, const ZaGeRange& range, ZaArray<ZaGePreCurve>& out,
                                   double tol) {
  if (!subCurveIsNurbs(curve)) {
    out.append(ZaGePreCurve{range, curve.getGeomExtents(subCurveInterval(range))});
    return;
  }
  const double t = std::max(tol, subCurveKnotTol(curve));
  ZaGeLightNurbCurve light;
  light.borrowFrom(static_cast<const ZaGeNurbCurve3d&>(curve));
  const int degree = light.degree();
  ZaGeLightNurbsUtils::SpanIndexArray spans;
  ZaGeLightNurbsUtils::getSpansOnInterval(degree, light.knots, range, spans, t);
  for (const ZaGeLightNurbsUtils::SpanIndex& s : spans) {
    // On one span the curve depends on just degree + 1 consecutive control points and, with
    // positive weights, stays inside their hull, so their box bounds the piece without evaluating
    // it.
    const ZaGeExtents3d box = ZaGeBoundingUtils::boundingBoxOfPoints(light.points, s.index, degree + 1);
    out.append(ZaGePreCurve{ZaGeRange(s.lower, s.upper), box});
  }
}

// Only a NURBS curve gets light data; other kinds keep the range and go back to the curve for
// every query. If range covers a whole clamped NURBS curve, light views the same arrays as `whole`
// instead of copying them, so they must outlive the result.
ZaGeSubCurve ZaGeSubCurve::create(const ZaGeCurve3d& curve, const ZaGeRange& range, ZaGeAllocator& alloc) {
  ZaGeSubCurve s;
  s.range = range;
  if (!subCurveIsNurbs(curve)) return s;
  ZaGeLightNurbCurve whole;
  whole.borrowFrom(static_cast<const ZaGeNurbCurve3d&>(curve));
  if (!whole.cutInterval(range, s.light, alloc, subCurveKnotTol(curve)) || !s.hasLight()) {
    s.light.reset();
    throw ZaErrorByCodeAndMessageFormat(eInvalidInput, "Failed to cut NURBS curve on interval [%0.15g; %0.15g]",
                                        range.lower, range.upper);
  }
  return s;
}

ZaGeExtents3d ZaGeSubCurve::bounds(const ZaGeCurve3d& curve) const {
  return hasLight() ? light.bounds() : curve.getGeomExtents(subCurveInterval(range));
}

// Ownership depends on the branch: light points are borrowed from this sub-curve, while the others
// come from alloc and the caller has to free them. On failure the view is empty.
bool ZaGeSubCurve::boundingPoints(const ZaGeCurve3d& curve, ZaGeArrayView<const ZaGePoint3d>& points,
                                  ZaGeAllocator& alloc) const {
  if (hasLight()) {
    points = light.points;
    return true;
  }
  ZaGeArrayView<ZaGePoint3d> view;
  const bool ok = ZaGeAnalyticalUtils::getControlPoints(curve, range, view, alloc);
  points = ok ? ZaGeArrayView<const ZaGePoint3d>(view.ptr, view.count) : ZaGeArrayView<const ZaGePoint3d>();
  return ok;
}

bool ZaGeSubCurve::tangentCone(const ZaGeCurve3d& curve, ZaGeBoundingCone& cone, ZaGeAllocator& alloc,
                               double tol) const {
  cone.reset();
  ZaGeArrayView<const ZaGePoint3d> points;
  const bool ok = boundingPoints(curve, points, alloc);
  if (hasLight()) {
    // Knots minus points is the order, so this holds when there are exactly order points, that is
    // a single span: a cubic with 8 knots and 4 points gives 4 == 4.
    const bool bezier = light.knots.count - light.points.count == light.points.count;
    cone.boundOf(points, tol, bezier);
    return true;
  }
  if (ok) cone.boundOf(points, tol, false);
  // Reached only without light data, so the points came from alloc and are released here. The
  // light branch returns earlier because its points are borrowed.
  if (points.ptr) alloc.free1(const_cast<ZaGePoint3d*>(points.ptr));
  return ok;
}

double ZaGeSubCurve::lengthApprox(const ZaGeCurve3d& curve) const {
  if (hasLight()) return ZaGeLightNurbsUtils::approximateCurveLength(light.points);
  const ZaGe::EntityId kind = curve.type();
  if (kind == ZaGe::kLine3d || kind == ZaGe::kLineSeg3d || kind == ZaGe::kCircArc3d) {
    return curve.length(range.lower, range.upper, ZaGeContext::gTol.equalPoint());
  }
  // Other kinds settle for three chords, which may fall short of the real length on a strongly
  // curved piece.
  return subCurveChordSum(curve, range.lower, range.upper, 3);
}

ZaGePoint3d ZaGeSubCurve::endPoint(const ZaGeCurve3d& curve, unsigned end) const {
  // This relies on the light curve being clamped, where the first and last control points lie on
  // the curve.
  if (hasLight()) return light.points[end == 0 ? 0u : light.points.count - 1];
  return curve.evalPoint(end == 0 ? range.lower : range.upper);
}

// A parameter up to tol outside the range is accepted and used unclamped. Beyond that the result
// is false and the outputs stay untouched.
bool ZaGeSubCurve::evaluate(const ZaGeCurve3d& curve, double t, ZaGePoint3d& point, ZaGeVector3d& derivative,
                            double tol) const {
  if (t < range.lower - tol || t > range.upper + tol) return false;
  if (hasLight()) {
    ZaGeVector3d out[2];
    light.evaluate(t, ZaGeArrayView<ZaGeVector3d>(out, 2), tol);
    point = ZaGePoint3d(out[0].x, out[0].y, out[0].z);
    derivative = out[1];
    return true;
  }
  ZaGeVector3dArray d;
  point = curve.evalPoint(t, 1, d);
  derivative = d.isEmpty() ? ZaGeVector3d() : d[0];
  return true;
}

// The parameter is written even when the result is false. Success means that the curve point found
// there lies within equalPoint of the given point.
bool ZaGeSubCurve::parametrize(const ZaGeCurve3d& curve, const ZaGePoint3d& point, const ZaGeTol& tol,
                               double& t) const {
  const ZaGeInterval i = subCurveInterval(range);
  t = curve.paramOf(point, &i, tol);
  return curve.evalPoint(t).distanceTo(point) <= tol.equalPoint();
}

double ZaGeSubCurve::stabilizeParam(double t) const {
  return hasLight() ? ZaGeLightNurbsUtils::stabilizeParam(light.knots, t, 0.001) : t;
}

// Returns the bits of the non-empty pieces. Ranges use the clamped parameter, while the light
// split gets t itself and handles values at or past the ends. In that case one piece borrows this
// sub-curve's arrays and must not outlive them.
unsigned ZaGeSubCurve::splitAt(double t, ZaGeSubCurve& first, ZaGeSubCurve& second, ZaGeAllocator& alloc,
                               double tol) const {
  const double c = subCurveClamp(t, range);
  unsigned bits = subCurveSplitRanges(range, c, c, first, second, tol);
  if (!hasLight()) return bits;
  light.splitAtAlways(t, first.light, second.light, alloc, tol);
  // A piece without light data cannot be used, so its bit is dropped even if its range looked long
  // enough.
  if (!first.hasLight()) bits &= ~1u;
  if (!second.hasLight()) bits &= ~2u;
  return bits;
}

// Takes the removed range out of the middle: [0, 10] without [3, 5] leaves [0, 3] and [5, 10] and
// returns 3, while removing [-1, 5] leaves only [5, 10] and returns 2.
unsigned ZaGeSubCurve::splitBy(const ZaGeRange& removed, ZaGeSubCurve& before, ZaGeSubCurve& after,
                               ZaGeAllocator& alloc, double tol) const {
  const double c1 = subCurveClamp(removed.lower, range), c2 = subCurveClamp(removed.upper, range);
  unsigned bits = subCurveSplitRanges(range, c1, c2, before, after, tol);
  if (!hasLight()) return bits;
  ZaGeSubCurve rest, middle;
  // The first cut separates `before` from the rest, and the second cuts the rest, so `middle`
  // takes the removed part and is discarded.
  light.splitAtAlways(removed.lower, before.light, rest.light, alloc, tol);
  if (rest.hasLight()) rest.light.splitAtAlways(removed.upper, middle.light, after.light, alloc, tol);
  if (!before.hasLight()) bits &= ~1u;
  if (!after.hasLight()) bits &= ~2u;
  return bits;
}

// Returns 0 for different curves, 1 for the same curve in the same direction and -1 for the
// opposite direction.
int ZaGeSubCurve::areSameGeom(const ZaGeSubCurve& a, const ZaGeCurve3d& curveA, const ZaGeSubCurve& b,
                              const ZaGeCurve3d& curveB, const ZaGeTol& tol, double paramTol, unsigned samples,
                              bool checkEnds) {
  const unsigned n = std::max(samples, 2u);
  if (checkEnds) {
    const ZaGePoint3d a0 = a.endPoint(curveA, 0), a1 = a.endPoint(curveA, 1);
    const ZaGePoint3d b0 = b.endPoint(curveB, 0), b1 = b.endPoint(curveB, 1);
    const double eq = tol.equalPoint();
    const bool same = std::max((a0 - b0).lengthSqrd(), (a1 - b1).lengthSqrd()) <= eq;
    // The ends may also match crosswise, which is the normal case for curves running in opposite
    // directions.
    const bool opposite = std::max((a0 - b1).lengthSqrd(), (a1 - b0).lengthSqrd()) <= eq;
    if (!same && !opposite) return 0;
  }
  const ZaGeSubCurve* subs[2] = {&a, &b};
  const ZaGeCurve3d* curves[2] = {&curveA, &curveB};
  double bestDot = 0.0;
  // Both directions are sampled, since a short curve lying on a longer one would pass if only its
  // own points were tested.
  for (int k = 0; k < 2; ++k) {
    const ZaGeSubCurve& s = *subs[k];
    const ZaGeSubCurve& o = *subs[1 - k];
    double hint = 0.0;
    // Only inner parameters are visited: n = 2 tests the middle alone, n = 4 the quarters.
    for (unsigned j = 1; j < n; ++j) {
      const double c = double(j) / n, t = (1.0 - c) * s.range.lower + c * s.range.upper;
      ZaGePoint3d p, q;
      ZaGeVector3d d, e;
      if (!s.evaluate(*curves[k], t, p, d, paramTol) || !o.parametrize(*curves[1 - k], p, tol, hint)) return 0;
      if (!o.evaluate(*curves[1 - k], hint, q, e, paramTol)) return 0;
      const double dot = d.dotProduct(e);
      // The sign is taken from the largest product, because near-zero derivatives say little about
      // direction.
      if (std::fabs(dot) > std::fabs(bestDot)) bestDot = dot;
    }
  }
  return bestDot >= 0.0 ? 1 : -1;
}

// True means that some tried direction separates the two bounding point sets. False proves no
// contact: the directions may have missed a gap, or the points may be unavailable.
bool ZaGeSubdivisionUtils::areSeparableCurves(const ZaGeSubCurve& a, const ZaGeSubCurve& b,
                                              const ZaGeCurve3d& curveA, const ZaGeCurve3d& curveB,
                                              const ZaGeTol& tol, ZaGeAllocator& alloc) {
  ZaGeArrayView<const ZaGePoint3d> pa, pb;
  const bool ok = a.boundingPoints(curveA, pa, alloc) && b.boundingPoints(curveB, pb, alloc);
  bool separable = false;
  if (ok && pa.count > 0 && pb.count > 0) {
    const ZaGePoint3d &a0 = pa[0], &a1 = pa[pa.count - 1], &b0 = pb[0], &b1 = pb[pb.count - 1];
    ZaGeVector3d tA = a1 - a0, tB = b1 - b0;
    if (tA.length() > 1e-15) tA = tA / tA.length();
    if (tB.length() > 1e-15) tB = tB / tB.length();
    // With all four end points in the plane z = 0 the cross product of the chords could only point
    // along z, so it is left out.
    const bool flat = a0.z == 0.0 && b0.z == 0.0 && a1.z == 0.0 && b1.z == 0.0;
    const ZaGeVector3d ab = b0 - a0, ba = a0 - b0;
    // These are the parts of the offset between the start points that are perpendicular to each
    // chord. Subtracting the projection this way needs tA and tB to have unit length.
    const ZaGeVector3d cand[3] = {flat ? ZaGeVector3d() : tA.crossProduct(tB), ab - tA * ab.dotProduct(tA),
                                  ba - tB * ba.dotProduct(tB)};
    ZaGeVector3d dirs[4];
    unsigned count = 0;
    for (const ZaGeVector3d& d : cand) {
      if (d.length() > 1e-15) dirs[count++] = d / d.length();
    }
    const ZaGeVector3d ends[4] = {a0 - b0, a0 - b1, a1 - b0, a1 - b1};
    ZaGeVector3d shortest = ends[0];
    for (const ZaGeVector3d& e : ends) {
      if (e.length() < shortest.length()) shortest = e;
    }
    if (shortest.length() > 1e-15) dirs[count++] = shortest / shortest.length();
    separable = ZaGeBoundingUtils::arePointSetsSeparable(pa, pb, ZaGeArrayView<const ZaGeVector3d>(dirs, count),
                                                         tol.equalPoint());
  }
  // Only point sets made by alloc are freed. If the first request failed, the second was never
  // made and pb is still empty.
  if (!b.hasLight() && pb.ptr) alloc.free1(const_cast<ZaGePoint3d*>(pb.ptr));
  if (!a.hasLight() && pa.ptr) alloc.free1(const_cast<ZaGePoint3d*>(pa.ptr));
  return separable;
}

bool ZaGeSubCurveEx::initBoxAndCone(const ZaGeCurve3d& curve, ZaGeAllocator& alloc, double tol) {
  box = sub.bounds(curve);
  // The copy carries only the range, so the cone and the returned flag come from the curve's own
  // control points even when sub has light data. The box is set in either case.
  ZaGeSubCurve bare;
  bare.range = sub.range;
  return bare.tangentCone(curve, cone, alloc, tol);
}

// Compares stored boxes, so initBoxAndCone must have run on both objects.
bool ZaGeSubCurveEx::isExtentsDisjoint(const ZaGeSubCurveEx& other, const ZaGeTol& tol) const {
  return box.isDisjointEuclidean(other.box, tol);
}
