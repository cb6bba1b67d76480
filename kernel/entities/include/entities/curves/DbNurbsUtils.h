// Repair of NURBS knot vectors read from drawing files.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaResult.h"

class ZaGeKnotVector;

namespace DbNurbsUtils {
/// Pulls apart knots that repeat more often than a curve of `degree` allows
/// (more than degree + 1 equal knots at an end of a vector clamped at both
/// ends, more than degree equal knots inside). Only knot values change;
/// points and weights are counted, never changed. Always eOk.
ZaResult fixSplineData(int degree, const ZaGePoint3dArray& controlPoints, ZaGeKnotVector& knots,
                       const ZaGeDoubleArray& weights);
ZaResult fixSplineData(int degree, const ZaGePoint2dArray& controlPoints, ZaGeKnotVector& knots,
                       const ZaGeDoubleArray& weights);
}  // namespace DbNurbsUtils
