/*
 * Forwards a 3D curve integration to the shared gaussTemplate, bound to curve and vector-array
 * types.
 */
#include "ZaGeNmFunc.h"

#include "ZaGeCurve3dImpl.h"

bool ZaGeNmFunc::gauss(const ZaGeCurve3dImpl* curve, double a, double b, double c, double& coarse,
                       GeGaussData& data) {
  return gaussTemplate<ZaGeCurve3dImpl, ZaGeVector3dArray>(curve, a, b, c, coarse, data);
}
