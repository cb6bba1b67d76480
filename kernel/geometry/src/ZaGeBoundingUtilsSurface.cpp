// Sampling-based extents and handedness of surfaces without closed formulas.
#include <cmath>

#include "ZaError.h"
#include "ZaGeBoundingUtils.h"
#include "ZaGeSurface.h"

namespace {

// Fixed sample fractions (u, v) of the handedness test.
const double kRandParams[5][2] = {{0.61695324047886, 0.42991253516824},
                                  {0.49538134002008, 0.458926038553608},
                                  {0.588252313691587, 0.720884815828878},
                                  {0.484376226056007, 0.720667761924444},
                                  {0.498524688421029, 0.383856774569213}};

// Blends the bounds by weight, so f = 0.25 on [0, 8] gives 2. An interval that is not bounded has
// no ends to blend, and f itself serves as the parameter.
double fraction(const ZaGeInterval& i, double f) {
  return i.isBounded() ? (1.0 - f) * i.lowerBound() + f * i.upperBound() : f;
}

// k runs from 0 to 10 and hits both bounds at its ends; on [2, 12], k = 3 gives 0.7 * 2 + 0.3 * 12
// = 5.
double gridValue(const ZaGeInterval& i, int k) {
  return (1.0 - k / 10.0) * i.lowerBound() + (k / 10.0) * i.upperBound();
}

}  // namespace

// Periodic directions are intersected like the others: the period-aware
// shift of a request waits for the period utilities.
ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeSurfaceImpl& surface, const ZaGeUvBox& box,
                                                       const ZaGeMatrix3d* frame) {
  // Starts inverted, minimum above maximum, so that the first point added can set both corners.
  ZaGeExtents3d ext(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ZaGeUvBox env;
  surface.getEnvelope(env);
  if (box.isBounded()) {
    ZaGeUvBox cut;
    // A bounded request that misses the envelope is an error, not an empty box; a request that is
    // not bounded leaves the whole envelope in use.
    if (!env.finiteIntersectWith(box, cut)) throw ZaError(eInvalidInput);
    env = cut;
  }
  const ZaGeMatrix3d inverse = frame ? frame->inverse() : ZaGeMatrix3d();
  // An 11 by 11 grid, borders included: the result spans these 121 samples.
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      ZaGePoint3d p = surface.evalPoint(ZaGePoint2d(gridValue(env.u, i), gridValue(env.v, j)));
      // The inverse takes the sample into the coordinates of `frame`, so the extents are measured
      // along its axes.
      if (frame) p.transformBy(inverse);
      ext.addPoint(p);
    }
  }
  return ext;
}

ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeSurface& surface, const ZaGeUvBox& box,
                                                       const ZaGeMatrix3d* frame) {
  return getGeomExtentsGeneric(*static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(&surface)), box,
                               frame);
}

bool ZaGeBoundingUtils::isLeftHandedGeneric(const ZaGeSurfaceImpl& surface) {
  ZaGeUvBox env;
  surface.getEnvelope(env);
  // Below any possible weight, so the first sample is taken even when its weight is 0.
  double bestWeight = -1.0;
  double bestDot = 0.0;
  for (const auto& f : kRandParams) {
    ZaGeVector3d d[4];
    ZaGeVector3d n;
    surface.evaluate(ZaGePoint2d(fraction(env.u, f[0]), fraction(env.v, f[1])), 1, d, &n);
    ZaGeVector3d c = d[2].crossProduct(d[1]);
    c.normalize(ZaGeContext::gTol);
    // A sample where either vector collapses gets a weight near 0 and loses to a regular one. The
    // sign is then read from the single best sample, not from a vote; on a tie the earlier sample
    // stays.
    const double weight = c.lengthSqrd() * n.lengthSqrd();
    if (weight > bestWeight) {
      bestWeight = weight;
      bestDot = c.dotProduct(n);
    }
  }
  return bestDot < 0.0;
}

bool ZaGeBoundingUtils::isLeftHandedGeneric(const ZaGeSurface& surface) {
  return isLeftHandedGeneric(*static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(&surface)));
}
