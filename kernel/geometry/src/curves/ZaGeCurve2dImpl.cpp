// Generic algorithms of the 2D curve implementation base: identity, interval
// and end points, evaluation, membership, closest points from the point
// search, shape tests, bound blocks and sampling.
#include "geometry/curves/ZaGeCurve2dImpl.h"

#include <algorithm>

#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "curves/ZaGeCurveImplCommon.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "runtime/rx/ZaError.h"

// Gives a 2D curve kind its inherited behaviour for operations it does not override. Operations
// without a generic form report through notImplemented and, when that hook returns, hand back a
// neutral value. The others are built on a small set of primitives: getInterval supplies the
// parameter range, evalPoint the positions, and the ranged paramOf and closestPointTo the point
// searches. Many methods take the owning handle as curve beside the implementation itself, because
// the searches and the resulting point-on-curve objects work with handles.
ZaGeCurve2dImpl::~ZaGeCurve2dImpl() = default;

// ---- entity operations --------------------------------------------------------

bool ZaGeCurve2dImpl::isKindOf(ZaGe::EntityId kind) const {
  return kind == ZaGe::kCurve2d || ZaGeEntity2dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCurve2dImpl::type() const { return ZaGe::kCurve2d; }

// The result belongs to the caller; getSplitCurves takes it into a unique_ptr and stops when it is
// null, which is what a returning hook leads to here.
ZaGeEntity2dImpl* ZaGeCurve2dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGeCurve2dImpl::isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const {
  return ZaGeEntity2dImpl::isEqualTo(other, tol);
}

ZaGeEntity2dImpl& ZaGeCurve2dImpl::transformBy(const ZaGeMatrix2d& m) { return ZaGeEntity2dImpl::transformBy(m); }

// The owning handle of a curve implementation is always a curve handle.
bool ZaGeCurve2dImpl::isOn(const ZaGeEntity2d& entity, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  // The cast is not checked at run time, so the entity must really be a curve handle. It also
  // selects the curve overload, which would otherwise not be considered for a plain entity.
  return isOn(static_cast<const ZaGeCurve2d&>(entity), p, tol);
}

// ---- primitives and other operations without a generic form -------------------

void ZaGeCurve2dImpl::getInterval(ZaGeInterval&) const { notImplemented("getInterval"); }

ZaGeCurve2dImpl& ZaGeCurve2dImpl::reverseParam() {
  notImplemented("reverseParam");
  return *this;
}

ZaGeCurve2dImpl& ZaGeCurve2dImpl::setInterval() {
  notImplemented("setInterval");
  return *this;
}

bool ZaGeCurve2dImpl::setInterval(const ZaGeInterval&) {
  notImplemented("setInterval");
  return false;
}

// The 0.0 is reached only when the hook returns and is a filler, not a measured distance.
double ZaGeCurve2dImpl::distanceTo(const ZaGeCurve2d&, const ZaGeCurve2d&, const ZaGeTol&) const {
  notImplemented("distanceTo");
  return 0.0;
}

bool ZaGeCurve2dImpl::getNormalPoint(const ZaGePoint2d&, ZaGePointOnCurve2d&, const ZaGeTol&) const {
  notImplemented("getNormalPoint");
  return false;
}

bool ZaGeCurve2dImpl::isPeriodic(double&) const {
  notImplemented("isPeriodic");
  return false;
}

bool ZaGeCurve2dImpl::isDegenerate(ZaGe::EntityId&, const ZaGeTol&) const {
  notImplemented("isDegenerate");
  return false;
}

bool ZaGeCurve2dImpl::isDegenerate(ZaGeEntity2d*&, const ZaGeTol&) const {
  notImplemented("isDegenerate");
  return false;
}

bool ZaGeCurve2dImpl::explode(ZaGeCurve2dPtrArray&, ZaGeIntArray&, const ZaGeInterval*) const {
  notImplemented("explode");
  return false;
}

void ZaGeCurve2dImpl::getLocalClosestPoints(const ZaGePoint2d&, ZaGePointOnCurve2d&, const ZaGeInterval*,
                                            const ZaGeTol&) const {
  notImplemented("getLocalClosestPoints");
}

void ZaGeCurve2dImpl::getLocalClosestPoints(const ZaGeCurve2d&, ZaGePointOnCurve2d&, ZaGePointOnCurve2d&,
                                            const ZaGeInterval*, const ZaGeInterval*, const ZaGeTol&) const {
  notImplemented("getLocalClosestPoints");
}

void ZaGeCurve2dImpl::evaluate(double, int, ZaGeVector2d*) const { notImplemented("evaluate"); }

// The tolerance-driven sampler behind the ranged getSamplePoints and the generic area, so a kind
// needs its own version before either of them has points to work with.
void ZaGeCurve2dImpl::appendSamplePoints(double, double, double, ZaGePoint2dArray&, ZaGeDoubleArray*) const {
  notImplemented("appendSamplePoints");
}

// Fills a 3D implementation supplied by the caller. The point searches rely on the other
// convertTo3d, which takes no argument and returns the 3D form.
void ZaGeCurve2dImpl::convertTo3d(ZaGeCurve3dImpl&) const { notImplemented("convertTo3d"); }

// ---- interval, end points and evaluation ----------------------------------------

void ZaGeCurve2dImpl::getInterval(ZaGeInterval& range, ZaGePoint2d& start, ZaGePoint2d& end) const {
  ZaGeCurveImplCommon::getInterval(*this, range, start, end);
}

bool ZaGeCurve2dImpl::hasStartPoint(ZaGePoint2d& p) const { return ZaGeCurveImplCommon::hasStartPoint(*this, p); }
bool ZaGeCurve2dImpl::hasEndPoint(ZaGePoint2d& p) const { return ZaGeCurveImplCommon::hasEndPoint(*this, p); }

bool ZaGeCurve2dImpl::hasMidPoint(ZaGePoint2d& p, double fraction) const {
  return ZaGeCurveImplCommon::hasMidPoint(*this, p, fraction);
}

ZaGePoint2d ZaGeCurve2dImpl::midPoint(double fraction) const { return ZaGeCurveImplCommon::midPoint(*this, fraction); }

ZaGePoint2d ZaGeCurve2dImpl::evalPoint(double param) const {
  return ZaGeCurveImplCommon::evalPoint<ZaGePoint2d, ZaGeVector2d>(*this, param);
}

ZaGePoint2d ZaGeCurve2dImpl::evalPoint(double param, int numDeriv, ZaGeVector2dArray& derivs) const {
  return ZaGeCurveImplCommon::evalPoint<ZaGePoint2d, ZaGeVector2d>(*this, param, numDeriv, derivs);
}

// ---- membership and closest points ---------------------------------------------------

bool ZaGeCurve2dImpl::isOn(double param, const ZaGeTol& tol) const {
  return ZaGeCurveImplCommon::isOnParam(*this, param, tol);
}

// Projects p to a parameter, then accepts it if it matches an end point or if the curve at that
// parameter lies within tol of p. Once the projection succeeds param stays written even when the
// answer is false, and an end point match does not replace it by the interval bound.
bool ZaGeCurve2dImpl::isOn(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                           const ZaGeTol& tol) const {
  try {
    param = paramOf(curve, p, tol);
  } catch (const ZaError& e) {
    // A projection refused as invalid input counts as "not on the curve"; errors with another code
    // go on to the caller.
    if (e.code() == eInvalidInput) return false;
    throw;
  }
  ZaGePoint2d end;
  // The ends are compared before the parameter is checked, so a point within tol of an end is
  // accepted even if its projection falls outside the range. One variable serves both ends because
  // each test reads it only after it was filled.
  if (hasStartPoint(end) && end.isEqualTo(p, tol)) return true;
  if (hasEndPoint(end) && end.isEqualTo(p, tol)) return true;
  if (!isOn(param, tol)) return false;
  // The projection can yield a parameter for a point well off the curve, so the position is
  // compared again: with p one unit from its projection and a tolerance of 0.001 the answer is
  // false.
  return evalPoint(param).isEqualTo(p, tol);
}

bool ZaGeCurve2dImpl::isOn(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  double param = 0.0;
  return isOn(curve, p, param, tol);
}

double ZaGeCurve2dImpl::paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return paramOf(curve, p, nullptr, tol);
}

ZaGePoint2d ZaGeCurve2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p,
                                            const ZaGeTol& tol) const {
  double param = 0.0;
  return closestPointTo(curve, p, param, nullptr, tol);
}

// Rests on closestPointTo, so a kind that overrides the ranged search gets a matching distance
// without further work.
double ZaGeCurve2dImpl::distanceTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return p.distanceTo(closestPointTo(curve, p, tol));
}

// Keeps only the parameter of the search and drops the returned point. The result is written after
// the search, so an exception there leaves it as it was.
void ZaGeCurve2dImpl::getClosestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, ZaGePointOnCurve2d& result,
                                        const ZaGeTol& tol) const {
  double param = 0.0;
  closestPointTo(curve, p, param, nullptr, tol);
  result.setCurve(curve);
  result.setParameter(param);
}

ZaGePoint2d ZaGeCurve2dImpl::closestPointTo(const ZaGeCurve2d& curve, const ZaGeCurve2d& other,
                                            ZaGePoint2d& pointOnOther, const ZaGeTol& tol) const {
  ZaGePointOnCurve2d onThis, onOther;
  getClosestPointTo(curve, other, onThis, onOther, tol);
  pointOnOther = onOther.point();
  return onThis.point();
}

// ---- shape and measures -----------------------------------------------------------

bool ZaGeCurve2dImpl::isClosed(const ZaGeTol& tol) const {
  // Closed means only that both ends exist and coincide within tol; tangents are not compared. A
  // curve lacking either end is never closed.
  ZaGePoint2d start, end;
  if (!hasStartPoint(start) || !hasEndPoint(end)) return false;
  return start.isEqualTo(end, tol);
}

// With a returning hook the computation goes on with the bounds as they are.
double ZaGeCurve2dImpl::length(double tol) const {
  ZaGeInterval range;
  getInterval(range);
  if (!range.isBounded()) notImplemented("length");
  return length(range.lowerBound(), range.upperBound(), tol);
}

// ---- extents -----------------------------------------------------------------------

ZaGeBoundBlock2d ZaGeCurve2dImpl::orthoBoundBlock(const ZaGeCurve2d&, const ZaGeInterval& range) const {
  const ZaGeExtents2d ext = getGeomExtents(range, nullptr);
  ZaGeBoundBlock2d block(ext.minPoint(), ext.maxPoint());
  // The margin is absolute: it depends neither on the size of the curve nor on a tolerance passed
  // in.
  block.swell(1e-8);
  return block;
}

// Covers the same region as orthoBoundBlock; only the box flag of the block is switched off.
ZaGeBoundBlock2d ZaGeCurve2dImpl::boundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const {
  ZaGeBoundBlock2d block = orthoBoundBlock(curve, range);
  block.setToBox(false);
  return block;
}

ZaGeBoundBlock2d ZaGeCurve2dImpl::boundBlock(const ZaGeCurve2d& curve) const {
  ZaGeInterval range;
  getInterval(range);
  return boundBlock(curve, range);
}

ZaGeBoundBlock2d ZaGeCurve2dImpl::orthoBoundBlock(const ZaGeCurve2d& curve) const {
  ZaGeInterval range;
  getInterval(range);
  return orthoBoundBlock(curve, range);
}

// ---- sampling ----------------------------------------------------------------------

// The inner parameters are summed step by step from the lower bound.
void ZaGeCurve2dImpl::appendSamplePoints(int numSample, ZaGePoint2dArray& points) const {
  ZaGeInterval range;
  getInterval(range);
  // Nothing is appended for an unbounded range or for fewer than two samples. The second test also
  // keeps the division by n - 1 below from being a division by zero.
  if (!range.isBounded() || numSample <= 1) return;
  const unsigned n = unsigned(numSample);
  points.reserve(points.length() + n);
  const double step = (range.upperBound() - range.lowerBound()) / double(n - 1);
  double t = range.lowerBound();
  points.append(evalPoint(t));
  // Adds the n - 2 inner samples. For five samples over 0 to 8 the step is 2 and the loop adds 2,
  // 4 and 6; for two samples it does not run.
  for (unsigned i = 0; i + 2 < n; ++i) {
    t += step;
    points.append(evalPoint(t));
  }
  // A closed curve would repeat its first point here, so it gets one sample fewer than requested.
  // The last point is evaluated at the bound itself, which keeps the rounding of the summed steps
  // out of it.
  if (!isClosed(ZaGeContext::gTol)) points.append(evalPoint(range.upperBound()));
}

void ZaGeCurve2dImpl::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                                      ZaGeDoubleArray& params) const {
  getSamplePoints(fromParam, toParam, approxEps, points, &params);
}

// Clearing comes first, so a request that appendSamplePoints turns down leaves an empty array and
// not the old points.
void ZaGeCurve2dImpl::getSamplePoints(int numSample, ZaGePoint2dArray& points) const {
  points.clear();
  appendSamplePoints(numSample, points);
}

// The params array is optional. When given, it is emptied together with points, so old entries of
// one cannot be paired with new entries of the other.
void ZaGeCurve2dImpl::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                                      ZaGeDoubleArray* params) const {
  points.clear();
  if (params) params->clear();
  appendSamplePoints(fromParam, toParam, approxEps, points, params);
}
