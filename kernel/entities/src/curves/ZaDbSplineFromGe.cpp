// The spline set from a geometry curve: arcs, elliptic arcs and line
// segments by their exact NURBS forms, NURBS curves as they are, each cut to
// its parameter interval (through the seam of a closed curve).
#include <cmath>
#include <optional>

#include "entities/curves/ZaDbSpline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/curves/ZaGeLineSeg3d.h"

namespace ZaDbSplineFromGeDetail {
/// `t` moved by whole periods `p` into [a, b].
double moveIntoValidInter(double t, double a, double b, double p) {
  if (t < a) {
    t = a - std::fmod(a - t, p);
    if (t < a) t += p;
  }
  if (t > b) {
    t = b + std::fmod(t - b, p);
    if (t > b) t -= p;
  }
  if (t < a && a - t > std::fabs(b - t - p)) t += p;
  return t;
}

/// `curve` cut to its own parameter interval; `cut` stays empty when the
/// interval is the curve's natural range.
ZaResult cutToInterval(const ZaGeNurbCurve3d& curve, std::optional<ZaGeNurbCurve3d>& cut) {
  ZaGeInterval range(1e-12);
  curve.getInterval(range);
  if (!range.isBounded()) return eInvalidInput;
  const double a = curve.knotAt(curve.degree()), b = curve.knotAt(curve.numControlPoints());
  const double kt = curve.knots().tolerance();
  double lower = range.lowerBound(), upper = range.upperBound();
  if (std::fabs(lower - a) <= kt && std::fabs(upper - b) <= kt) return eOk;
  cut.emplace(curve);
  if (a <= lower + kt && upper <= b + kt) {
    cut->hardTrimByParams(lower, upper);
    return eOk;
  }
  cut->setInterval();
  if (!cut->isClosed(ZaGeContext::gTol)) return eInvalidInput;
  const double period = b - a;
  lower = moveIntoValidInter(lower, a, b, period);
  upper = moveIntoValidInter(upper, a, b, period);
  if (std::fabs(b - lower) <= kt) {
    cut->hardTrimByParams(a, upper);
  } else if (std::fabs(upper - a) <= kt) {
    cut->hardTrimByParams(lower, b);
  } else {
    ZaGeNurbCurve3d second(*cut);
    cut->hardTrimByParams(lower, b);
    second.hardTrimByParams(a, upper);
    cut->joinWith(second, ZaGeContext::gTol);
  }
  return eOk;
}

/// The NURBS form of `curve`, or an empty one for a kind without it.
std::optional<ZaGeNurbCurve3d> nurbsOf(const ZaGeCurve3d& curve) {
  switch (curve.type()) {
    case ZaGe::kCircArc3d: return ZaGeNurbCurve3d(ZaGeEllipArc3d(static_cast<const ZaGeCircArc3d&>(curve)));
    case ZaGe::kEllipArc3d: return ZaGeNurbCurve3d(static_cast<const ZaGeEllipArc3d&>(curve));
    case ZaGe::kLineSeg3d: return ZaGeNurbCurve3d(static_cast<const ZaGeLineSeg3d&>(curve));
    case ZaGe::kNurbCurve3d: return static_cast<const ZaGeNurbCurve3d&>(curve);
    default: return std::nullopt;
  }
}
}  // namespace ZaDbSplineFromGeDetail

ZaResult ZaDbSpline::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  using namespace ZaDbSplineFromGeDetail;
  assertWriteEnabled();
  try {
    const std::optional<ZaGeNurbCurve3d> nurbs = nurbsOf(curve);
    if (!nurbs) return eNotImplementedYet;
    std::optional<ZaGeNurbCurve3d> cut;
    const ZaResult r = cutToInterval(*nurbs, cut);
    if (r != eOk) return r;
    const ZaGeNurbCurve3d& result = cut ? *cut : *nurbs;
    ZaDbSplineImpl* impl = splineImpl();
    impl->m_curve = result;
    const bool fit = result.numFitPoints() > 0;
    if (fit) impl->m_splineFlags |= ZaDbSplineImpl::kFitDefined;
    else impl->m_splineFlags &= ~ZaDbSplineImpl::kFitDefined;
    ZaGe::ZaGeKnotParameterization param;
    if (result.getFitKnotParameterization(param)) impl->m_knotParameterization = param;
    impl->invalidate();
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
