// Open, closed, periodic and pole properties of a surface in each parameter
// direction, judged by evaluation along its boundaries.
#include "geometry/arcs/ZaGeAnalyticalUtils.h"
#include "geometry/surfaces/ZaGeSurfaceImpl.h"

namespace {

using Props = ZaGe::NurbSurfaceProperties;

// Sample k of six across the interval; the last is the upper bound exactly.
double sampleAt(const ZaGeInterval& i, int k) {
  return k == 5 ? i.upperBound() : i.lowerBound() + k * i.length() / 5.0;
}

// The parameter on the boundary `bound` of the direction (u when inU) at the
// value `along` of the other parameter.
ZaGePoint2d onBoundary(bool inU, double bound, double along) {
  return inU ? ZaGePoint2d(bound, along) : ZaGePoint2d(along, bound);
}

// Whether two derivatives across the seam keep the same direction; a
// derivative of zero length does not count against it.
bool sameDirection(const ZaGeVector3d& a, const ZaGeVector3d& b, const ZaGeTol& tol) {
  if (a.isZeroLength(tol) || b.isZeroLength(tol)) return true;
  return a.normal(tol).isEqualTo(b.normal(tol), tol);
}

// kSurfOpen, or kSurfClosed with kSurfPeriodic when the derivatives in the
// direction agree at every sample of the seam.
int closureFlags(const ZaGeSurfaceImpl& s, bool inU, const ZaGeUvBox& env, const ZaGeTol& tol) {
  const ZaGeInterval& dir = inU ? env.u : env.v;
  const ZaGeInterval& other = inU ? env.v : env.u;
  bool tangentsMatch = true;
  ZaGeVector3dArray dp, dq;
  for (int k = 0; k <= 5; ++k) {
    const double t = sampleAt(other, k);
    const ZaGePoint3d p = s.evalPoint(onBoundary(inU, dir.lowerBound(), t), 1, dp);
    const ZaGePoint3d q = s.evalPoint(onBoundary(inU, dir.upperBound(), t), 1, dq);
    if (!p.isEqualTo(q, tol)) return ZaGe::kSurfOpen;
    const unsigned i = inU ? 0 : 1;
    if (tangentsMatch) tangentsMatch = sameDirection(dp[i], dq[i], tol);
  }
  return ZaGe::kSurfClosed | (tangentsMatch ? ZaGe::kSurfPeriodic : 0);
}

// The pole bit of the direction: which of its two boundaries collapses into
// the corner point it starts from (lower) or ends at (upper).
int poleFlags(const ZaGeSurfaceImpl& s, bool inU, const ZaGeUvBox& env) {
  const ZaGeTol tol(1e-10, 1e-10);
  const ZaGeInterval& dir = inU ? env.u : env.v;
  const ZaGeInterval& other = inU ? env.v : env.u;
  const ZaGePoint3d a = s.evalPoint(ZaGePoint2d(env.u.lowerBound(), env.v.lowerBound()));
  const ZaGePoint3d b = s.evalPoint(ZaGePoint2d(env.u.upperBound(), env.v.upperBound()));
  bool minPole = true, maxPole = true;
  for (int k = 0; k <= 5 && (minPole || maxPole); ++k) {
    const double t = sampleAt(other, k);
    if (minPole) minPole = a.isEqualTo(s.evalPoint(onBoundary(inU, dir.lowerBound(), t)), tol);
    if (maxPole) maxPole = b.isEqualTo(s.evalPoint(onBoundary(inU, dir.upperBound(), t)), tol);
  }
  if (minPole && maxPole) return ZaGe::kSurfPoleAtBoth;
  if (maxPole) return ZaGe::kSurfPoleAtMax;
  return minPole ? ZaGe::kSurfPoleAtMin : ZaGe::kSurfNoPoles;
}

Props directionProps(const ZaGeSurfaceImpl& s, bool inU, const ZaGeUvBox& env, const ZaGeTol& tol) {
  const int poles = poleFlags(s, inU, env);
  int flags = closureFlags(s, inU, env, tol) | poles;
  if (poles == ZaGe::kSurfPoleAtBoth) flags &= ~ZaGe::kSurfPeriodic;
  return static_cast<Props>(flags);
}

}  // namespace

bool ZaGeAnalyticalUtils::calculateGeSurfaceProp(const ZaGeSurfaceImpl* surface, ZaGe::NurbSurfaceProperties& propsU,
                                                 ZaGe::NurbSurfaceProperties& propsV, const ZaGeTol& tol) {
  if (surface == nullptr) return false;
  ZaGeUvBox env;
  surface->getEnvelope(env);
  if (!env.isBounded()) return false;
  const Props u = directionProps(*surface, true, env, tol);
  propsV = directionProps(*surface, false, env, tol);
  propsU = u;
  return true;
}
