// Recognition of simple curves: circular elliptical arcs and curves that
// are straight within the tolerance.
#include "geometry/intersect/ZaGeSimplifier.h"

#include <cmath>
#include <memory>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace za_ge_simplifier_detail {

// Replaces a general curve by a simpler one where the shape allows it, and provides the sampling
// this needs. An elliptical arc is tested for equal radii; other curves are compared at sample
// points with the segment between their ends. Open ranges get finite sampling limits, first from
// the range, then from the curve's own interval, and finally from -1000 and 1000. A new curve is
// returned to the caller, who owns it, and null means that nothing simpler was found.
double finiteSide(const ZaGeInterval& range, const ZaGeInterval& envelope, bool lower) {
  if (lower) {
    if (range.isBoundedBelow()) return range.lowerBound();
    return envelope.isBoundedBelow() ? envelope.lowerBound() : -1000.0;
  }
  if (range.isBoundedAbove()) return range.upperBound();
  return envelope.isBoundedAbove() ? envelope.upperBound() : 1000.0;
}

// Breakpoints at the distinct knots inside the range, degree + 1
// parameters in each span.
ZaArray<double> nurbsSampleParams(const ZaGeNurbCurve3d& c, double lo, double hi) {
  ZaArray<double> breaks, out;
  breaks.append(lo);
  for (int i = 0; i < c.numKnots(); ++i) {
    const double k = c.knotAt(i);
    // Repeated knots and knots at the range ends are skipped, as they would make empty spans.
    if (k > breaks[breaks.length() - 1] + 1e-12 && k < hi - 1e-12) breaks.append(k);
  }
  breaks.append(hi);
  const int q = c.degree();
  for (unsigned s = 0; s + 1 < breaks.length(); ++s) {
    for (int j = 1; j <= q + 1; ++j) {
      // Degree 3 on the span [0, 1] gives 0.25, 0.5, 0.75 and 1. The start is not sampled, because
      // the previous span or the segment's first point already covers it.
      const double t = double(j) / (q + 1);
      out.append((1 - t) * breaks[s] + t * breaks[s + 1]);
    }
  }
  return out;
}

}  // namespace za_ge_simplifier_detail

using namespace za_ge_simplifier_detail;

// Types for which recognition has nothing to gain; recognize returns null for them at once.
bool ZaGeSimplifier::isSimple(ZaGe::EntityId t) {
  switch (t) {
    case ZaGe::kBoundedPlane: case ZaGe::kCircArc2d: case ZaGe::kCircArc3d: case ZaGe::kLine2d:
    case ZaGe::kLine3d: case ZaGe::kLinearEnt3d: case ZaGe::kLineSeg2d: case ZaGe::kLineSeg3d:
    case ZaGe::kPlanarEnt: case ZaGe::kPlane: case ZaGe::kRay3d: case ZaGe::kSphere: case ZaGe::kCylinder:
    case ZaGe::kTorus: case ZaGe::kCone:
      return true;
    default:
      return false;
  }
}

// Spreads n parameters evenly with both ends included: n = 5 on [0, 8] gives 0, 2, 4, 6, 8. A
// single sample is placed in the middle, which also avoids dividing by n - 1 = 0, and n below 1
// gives an empty list.
ZaArray<double> ZaGeSimplifier::sampleParams(const ZaGeInterval& envelope, const ZaGeInterval& range, int n) {
  ZaArray<double> out;
  const double lo = finiteSide(range, envelope, true), hi = finiteSide(range, envelope, false);
  if (n < 1) return out;
  if (n == 1) {
    out.append((lo + hi) * 0.5);
    return out;
  }
  for (int i = 0; i < n; ++i) out.append(lo + i * (hi - lo) / (n - 1));
  return out;
}

// The curve's own interval serves as the envelope, so it matters only where the given range is
// open.
ZaArray<double> ZaGeSimplifier::sampleParams(const ZaGeCurve3d* curve, const ZaGeInterval& range, int n) {
  if (!curve) return ZaArray<double>();
  ZaGeInterval own;
  curve->getInterval(own);
  return sampleParams(own, range, n);
}

ZaArray<ZaGePoint3d> ZaGeSimplifier::samplePoints(const ZaGeCurve3d* curve, const ZaArray<double>& params) {
  ZaArray<ZaGePoint3d> out;
  for (unsigned i = 0; curve && i < params.length(); ++i) out.append(curve->evalPoint(params[i]));
  return out;
}

ZaArray<double> ZaGeSimplifier::sampleParams(const ZaGeCurve2d* curve, const ZaGeInterval& range, int n) {
  if (!curve) return ZaArray<double>();
  ZaGeInterval own;
  curve->getInterval(own);
  return sampleParams(own, range, n);
}

ZaArray<ZaGePoint2d> ZaGeSimplifier::samplePoints(const ZaGeCurve2d* curve, const ZaArray<double>& params) {
  ZaArray<ZaGePoint2d> out;
  for (unsigned i = 0; curve && i < params.length(); ++i) out.append(curve->evalPoint(params[i]));
  return out;
}

// No 2D curve is replaced; the result is null whatever the input.
ZaGeCurve2d* ZaGeSimplifier::recognize(const ZaGeCurve2d*, const ZaGeInterval*, const ZaGeTol&, bool) {
  sameParametrization = false;
  return nullptr;
}

// sameParametrization is reset first, so that a value from an earlier call cannot survive an early
// return.
ZaGeCurve3d* ZaGeSimplifier::recognize(const ZaGeCurve3d* curve, const ZaGeInterval* range, const ZaGeTol&,
                                       bool allowNurbs) {
  sameParametrization = false;
  if (!curve || isSimple(curve->type())) return nullptr;
  if (curve->type() == ZaGe::kNurbCurve3d && !allowNurbs) return nullptr;
  if (curve->type() == ZaGe::kEllipArc3d) {
    const auto& e = static_cast<const ZaGeEllipArc3d&>(*curve);
    if (!e.isCircular(m_tol)) return nullptr;
    sameParametrization = true;
    // The radius is the mean of the two, so 10 and 9.98 give 9.99. The angles are kept, which is
    // why the parametrization counts as the same; the given range is not applied to the arc.
    return new ZaGeCircArc3d(e.center(), e.normal(), e.majorAxis(), (e.majorRadius() + e.minorRadius()) / 2,
                             e.startAng(), e.endAng());
  }
  ZaGeInterval work;
  if (range) {
    work = *range;
  } else {
    curve->getInterval(work);
  }
  // For a line sameParametrization stays false: the segment agrees with the curve's parameters at
  // the ends, but the samples check the shape alone.
  return allowNurbs ? recognizeLine(*curve, work) : nullptr;
}

ZaGeCurve3d* ZaGeSimplifier::recognizeLine(const ZaGeCurve3d& curve, const ZaGeInterval& work) const {
  const double lo = work.isBoundedBelow() ? work.lowerBound() : -1e100;
  const double hi = work.isBoundedAbove() ? work.upperBound() : 1e100;
  // Infinite or NaN bounds and empty ranges are refused before the division by hi - lo.
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return nullptr;
  const ZaGePoint3d p0 = curve.evalPoint(lo), p1 = curve.evalPoint(hi);
  // A closed or very short curve gives no usable direction.
  if (!(p0.distanceTo(p1) > m_tol.equalPoint())) return nullptr;
  // The segment parametrized like the curve: p0 at lo, p1 at hi.
  const ZaGeVector3d dir = (p1 - p0) / (hi - lo);
  // The base point is moved back so that parameter lo falls on p0. With lo = 2, hi = 4 and x going
  // from 10 to 14, the direction is 2 and the base 6, so 6 + 2 * 2 = 10.
  auto line = std::make_unique<ZaGeLineSeg3d>(p0 - dir * lo, dir);
  line->setInterval(ZaGeInterval(lo, hi));
  // Sampling a NURBS curve span by span keeps a bend within a short knot span from slipping
  // between evenly spread samples.
  const ZaArray<double> params = curve.type() == ZaGe::kNurbCurve3d
                                     ? nurbsSampleParams(static_cast<const ZaGeNurbCurve3d&>(curve), lo, hi)
                                     : sampleParams(ZaGeInterval(), ZaGeInterval(lo, hi), m_paramSteps);
  const ZaGeInterval span(lo, hi);
  for (unsigned i = 0; i < params.length(); ++i) {
    const ZaGePoint3d q = curve.evalPoint(params[i]);
    // Each sample is compared with its projection on the segment, so uneven speed along a straight
    // curve does not matter.
    const double t = line->paramOf(q, &span, m_tol);
    if (!(line->evalPoint(t).distanceTo(q) <= m_tol.equalPoint())) return nullptr;
  }
  // Until this point the unique_ptr frees the segment on a failed sample; now ownership passes to
  // the caller.
  return line.release();
}
