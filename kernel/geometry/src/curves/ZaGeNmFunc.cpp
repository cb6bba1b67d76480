/*
 * Binds one Gauss integration template to the 3D and the 2D curve implementations, and builds on
 * the 3D form an integral over a parameter range.
 */
#include "geometry/curves/ZaGeNmFunc.h"

#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"

namespace ZaGeNmFunc {

bool gauss(const ZaGeCurve3dImpl* curve, double a, double b, double c, double& coarse, GeGaussData& data) {
  return gaussTemplate<ZaGeCurve3dImpl, ZaGeVector3dArray>(curve, a, b, c, coarse, data);
}

bool gauss(const ZaGeCurve2dImpl* curve, double a, double b, double c, double& coarse, GeGaussData& data) {
  return gaussTemplate<ZaGeCurve2dImpl, ZaGeVector2dArray>(curve, a, b, c, coarse, data);
}

double gaussLength(const ZaGeCurve3dImpl* curve, double from, double to, double tol, bool refineAll, bool& done) {
  GeGaussData data;
  data.tol = tol;
  data.startParam = from;
  data.paramLength = to - from;
  data.refineAll = refineAll;
  double coarse = 0.0;
  // The two halves meet at the midpoint. done carries the integrator's verdict, so check it before
  // using the returned sum.
  done = gauss(curve, from, (from + to) * 0.5, to, coarse, data);
  return data.sum + data.correctionSum;
}

}  // namespace ZaGeNmFunc
