// Where a 3D curve or one of its derivatives jumps.
#pragma once

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeInterval.h"

class ZaGeCurve3d;

namespace ZaGeLimitUtils {

/// Appends the parameter intervals at which the derivative of `order` of
/// the curve jumps by more than `tol`. With `analytic`, the kinds whose
/// breaks follow from their definition (straight curves, arcs, composites,
/// polylines, NURBS) only have their candidates confirmed ([c, c] each);
/// other kinds are searched by subdivision (short intervals, merged where
/// they nearly touch). The search is bounded: a curve whose derivatives
/// cannot be integrated within `tol` anywhere ends with the parts reached
/// when the budget runs out.
void getCurveDiscontinuities(ZaArray<ZaGeInterval>& result, int order, const ZaGeCurve3d* curve, double tol,
                             bool analytic);

}  // namespace ZaGeLimitUtils
