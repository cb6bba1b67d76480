// Sampling-based extents and handedness of surfaces without closed formulas.
#include <cmath>

#include "runtime/rx/ZaError.h"
#include "geometry/curves/ZaGeBoundingUtils.h"
#include "geometry/curves/ZaGePeriodUtils.h"
#include "geometry/surfaces/ZaGeSurface.h"

namespace {

// Fixed sample fractions (u, v) of the handedness test.
const double kRandParams[5][2] = {{0.61695324047886, 0.42991253516824},
                                  {0.49538134002008, 0.458926038553608},
                                  {0.588252313691587, 0.720884815828878},
                                  {0.484376226056007, 0.720667761924444},
                                  {0.498524688421029, 0.383856774569213}};

// Without finite bounds there is nothing to blend, so the fraction itself serves as the parameter
// and the samples fall between 0 and 1.
double fraction(const ZaGeInterval& i, double f) {
  return i.isBounded() ? (1.0 - f) * i.lowerBound() + f * i.upperBound() : f;
}

// Maps k = 0..10 onto the interval, ends included: bounds 2 and 4 with k = 5 give 3. Dividing by
// 10.0 keeps the fraction from being truncated.
double gridValue(const ZaGeInterval& i, int k) {
  return (1.0 - k / 10.0) * i.lowerBound() + (k / 10.0) * i.upperBound();
}


// The envelope's interval in one direction cut by the request; a periodic
// direction lets the request meet it after a shift by whole periods. A
// closed direction over an unbounded envelope has no usable period
// (reported as -1) and is cut like any other.
ZaGeInterval cutDirection(const ZaGeSurfaceImpl& surface, bool inU, const ZaGeInterval& env,
                          const ZaGeInterval& request) {
  double period = 0.0;
  const bool periodic = ZaGePeriodUtils::isSurfacePeriodic(inU, &surface, 1e-12, &period) && period > 0.0;
  ZaGeInterval cut;
  const bool met = periodic ? ZaGePeriodUtils::intersectIntervals(env, period, request, cut)
                            : env.finiteIntersectWith(request, cut);
  // A request that misses the envelope is an error, so callers never sample an empty interval.
  if (!met) throw ZaError(eInvalidInput);
  return cut;
}

}  // namespace

ZaGeExtents3d ZaGeBoundingUtils::getGeomExtentsGeneric(const ZaGeSurfaceImpl& surface, const ZaGeUvBox& box,
                                                       const ZaGeMatrix3d* frame) {
  // Starts inside out, with the minimum above the maximum, so that it contains no point before the
  // first addPoint.
  ZaGeExtents3d ext(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ZaGeUvBox env;
  surface.getEnvelope(env);
  // When the request is not bounded it is ignored and the whole envelope is sampled.
  if (box.isBounded()) {
    env.u = cutDirection(surface, true, env.u, box.u);
    env.v = cutDirection(surface, false, env.v, box.v);
  }
  // Inverted once, outside the loops. With a frame, the points are expressed in its coordinates
  // and the extents are aligned to its axes.
  const ZaGeMatrix3d inverse = frame ? frame->inverse() : ZaGeMatrix3d();
  // An 11 by 11 grid, borders included; the extents are those of these 121 points.
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      ZaGePoint3d p = surface.evalPoint(ZaGePoint2d(gridValue(env.u, i), gridValue(env.v, j)));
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
  // Below any possible weight, so the first sample with a valid weight is taken even if that
  // weight is 0.
  double bestWeight = -1.0;
  double bestDot = 0.0;
  for (const auto& f : kRandParams) {
    ZaGeVector3d d[4];
    ZaGeVector3d n;
    surface.evaluate(ZaGePoint2d(fraction(env.u, f[0]), fraction(env.v, f[1])), 1, d, &n);
    // The operand order d[2] x d[1] fixes the sign of the answer; swapping the operands would
    // invert the result of this function.
    ZaGeVector3d c = d[2].crossProduct(d[1]);
    c.normalize(ZaGeContext::gTol);
    // The weight is 0 where the cross product or the normal vanishes, so a degenerate sample loses
    // to any sound one. Ties keep the earlier sample.
    const double weight = c.lengthSqrd() * n.lengthSqrd();
    if (weight > bestWeight) {
      bestWeight = weight;
      bestDot = c.dotProduct(n);
    }
  }
  // Only the sign at the heaviest sample decides; a dot product of 0 counts as not left-handed.
  return bestDot < 0.0;
}

bool ZaGeBoundingUtils::isLeftHandedGeneric(const ZaGeSurface& surface) {
  return isLeftHandedGeneric(*static_cast<const ZaGeSurfaceImpl*>(ZaGeEntity3dImpl::getImpl(&surface)));
}
