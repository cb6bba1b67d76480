// The generic sampler of 3D curve implementations.
#include "geometry/tessellate/ZaGeTessCurve.h"

#include "geometry/curves/ZaGeCurve3dImpl.h"

void tesselateCurve3d(const ZaGeCurve3dImpl* curve, double fromParam, double toParam,
                      double approxEps, ZaGePoint3dArray& points, ZaGeDoubleArray* params) {
  tesselateCurve3dGeneric(curve, fromParam, toParam, approxEps, points, params);
}

// Default sampling for 3D curve implementations: the curve hands itself to the free function,
// which forwards each argument unchanged to the generic sampler, so a null params means whatever
// that sampler takes it to mean.
void ZaGeCurve3dImpl::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                         ZaGePoint3dArray& points, ZaGeDoubleArray* params) const {
  tesselateCurve3d(this, fromParam, toParam, approxEps, points, params);
}
