// Repair of NURBS knot vectors read from drawing files.
#pragma once

#include "ZaGeDoubleArray.h"
#include "ZaGePoint2d.h"
#include "ZaGePoint3d.h"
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
