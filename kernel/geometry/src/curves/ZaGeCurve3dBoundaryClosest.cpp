// The closest pair of points of two curves of which one is an end point.
#include <limits>

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"

namespace {

// The best pair found so far, in the order (first curve, second curve).
struct BestPair {
  bool found = false;
  double distance = std::numeric_limits<double>::infinity();
  ZaGePoint3d point1, point2;
  double param1 = 0.0, param2 = 0.0;
};

// Tries each bounded end of `from` against its closest point on `to`; the
// first of equally distant pairs is kept.
void tryEnds(const ZaGeCurve3d& from, const ZaGeCurve3d& to, bool fromIsFirst, BestPair& best,
             const ZaGeTol& tol) {
  ZaGeInterval range;
  from.getInterval(range);
  const bool bounded[2] = {range.isBoundedBelow(), range.isBoundedAbove()};
  const double bounds[2] = {range.lowerBound(), range.upperBound()};
  for (int side = 0; side < 2; ++side) {
    if (!bounded[side]) continue;
    const ZaGePoint3d end = from.evalPoint(bounds[side]);
    ZaGePointOnCurve3d onOther;
    to.getClosestPointTo(end, onOther, tol);
    const ZaGePoint3d near = onOther.point();
    const double d = end.distanceTo(near);
    if (best.found && !(d < best.distance)) continue;
    best.found = true;
    best.distance = d;
    (fromIsFirst ? best.point1 : best.point2) = end;
    (fromIsFirst ? best.param1 : best.param2) = bounds[side];
    (fromIsFirst ? best.point2 : best.point1) = near;
    (fromIsFirst ? best.param2 : best.param1) = onOther.parameter();
  }
}

}  // namespace

bool ZaGeCurve3dImpl::boundaryClosestPoints(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                            ZaGePoint3d& point1, ZaGePoint3d& point2, double& param1,
                                            double& param2, const ZaGeTol& tol) {
  BestPair best;
  tryEnds(curve1, curve2, true, best, tol);
  tryEnds(curve2, curve1, false, best, tol);
  if (!best.found) return false;
  point1 = best.point1;
  point2 = best.point2;
  param1 = best.param1;
  param2 = best.param2;
  return true;
}
