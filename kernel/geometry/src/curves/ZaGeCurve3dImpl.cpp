// Generic algorithms of the 3D curve implementation base: identity, interval
// and end points, evaluation, membership, shape tests, extents and sampling.
#include "geometry/curves/ZaGeCurve3dImpl.h"

#include "runtime/rx/ZaError.h"

#include <algorithm>

#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "curves/ZaGeCurveImplCommon.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

// Gives concrete curves their inherited default behaviour. Operations with no general form end in
// notImplemented, while the others are composed from the virtual interval, end point and
// evaluation calls, so a curve kind that supplies those gains membership, closure, degeneracy and
// sampling tests. Where a method takes a ZaGeCurve3d beside the object itself, that handle stands
// for the same curve and is passed on to helpers that work on handles. The sampling calls come in
// two layers: the getSamplePoints forms empty the caller's arrays and then hand over to the
// appendSamplePoints forms, which only add to them.
ZaGeCurve3dImpl::~ZaGeCurve3dImpl() = default;

// ---- entity operations --------------------------------------------------------

bool ZaGeCurve3dImpl::isKindOf(ZaGe::EntityId kind) const {
  // Answers for its own kind and leaves the other kinds to the base class, so a curve also matches
  // what its base matches.
  return kind == ZaGe::kCurve3d || ZaGeEntity3dImpl::isKindOf(kind);
}

ZaGe::EntityId ZaGeCurve3dImpl::type() const { return ZaGe::kCurve3d; }

ZaGeEntity3dImpl* ZaGeCurve3dImpl::copy() const {
  notImplemented("copy");
  return nullptr;
}

bool ZaGeCurve3dImpl::isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const {
  return ZaGeEntity3dImpl::isEqualTo(other, tol);
}

ZaGeEntity3dImpl& ZaGeCurve3dImpl::transformBy(const ZaGeMatrix3d& m) { return ZaGeEntity3dImpl::transformBy(m); }

// The owning handle of a curve implementation is always a curve handle.
bool ZaGeCurve3dImpl::isOn(const ZaGeEntity3d& entity, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return isOn(static_cast<const ZaGeCurve3d&>(entity), p, tol);
}

// ---- primitives and other operations without a generic form -------------------

void ZaGeCurve3dImpl::getInterval(ZaGeInterval&) const { notImplemented("getInterval"); }

ZaGeCurve3dImpl& ZaGeCurve3dImpl::reverseParam() {
  notImplemented("reverseParam");
  return *this;
}

ZaGeCurve3dImpl& ZaGeCurve3dImpl::setInterval() {
  notImplemented("setInterval");
  return *this;
}

bool ZaGeCurve3dImpl::setInterval(const ZaGeInterval&) {
  notImplemented("setInterval");
  return false;
}

bool ZaGeCurve3dImpl::getNormalPoint(const ZaGePoint3d&, ZaGePointOnCurve3d&, const ZaGeTol&) const {
  notImplemented("getNormalPoint");
  return false;
}

void ZaGeCurve3dImpl::evaluate(double, int, ZaGeVector3d*) const { notImplemented("evaluate"); }

bool ZaGeCurve3dImpl::isPeriodic(double&) const {
  notImplemented("isPeriodic");
  return false;
}

bool ZaGeCurve3dImpl::isDegenerate(ZaGeEntity3d*&, const ZaGeTol&) const {
  notImplemented("isDegenerate");
  return false;
}

void ZaGeCurve3dImpl::getSplitCurves(double, ZaGeCurve3d*&, ZaGeCurve3d*&) const {
  notImplemented("getSplitCurves");
}

bool ZaGeCurve3dImpl::explode(ZaGeCurve3dPtrArray&, ZaGeIntArray&, const ZaGeInterval*) const {
  notImplemented("explode");
  return false;
}

void ZaGeCurve3dImpl::getLocalClosestPoints(const ZaGePoint3d&, ZaGePointOnCurve3d&, const ZaGeInterval*,
                                            const ZaGeTol&) const {
  notImplemented("getLocalClosestPoints");
}

// ---- interval, end points and evaluation ----------------------------------------

void ZaGeCurve3dImpl::getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const {
  ZaGeCurveImplCommon::getInterval(*this, range, start, end);
}

bool ZaGeCurve3dImpl::hasStartPoint(ZaGePoint3d& p) const { return ZaGeCurveImplCommon::hasStartPoint(*this, p); }
bool ZaGeCurve3dImpl::hasEndPoint(ZaGePoint3d& p) const { return ZaGeCurveImplCommon::hasEndPoint(*this, p); }

bool ZaGeCurve3dImpl::hasMidPoint(ZaGePoint3d& p, double fraction) const {
  return ZaGeCurveImplCommon::hasMidPoint(*this, p, fraction);
}

ZaGePoint3d ZaGeCurve3dImpl::midPoint(double fraction) const { return ZaGeCurveImplCommon::midPoint(*this, fraction); }

ZaGePoint3d ZaGeCurve3dImpl::evalPoint(double param) const {
  return ZaGeCurveImplCommon::evalPoint<ZaGePoint3d, ZaGeVector3d>(*this, param);
}

ZaGePoint3d ZaGeCurve3dImpl::evalPoint(double param, int order, ZaGeVector3dArray& derivs) const {
  return ZaGeCurveImplCommon::evalPoint<ZaGePoint3d, ZaGeVector3d>(*this, param, order, derivs);
}

// ---- membership --------------------------------------------------------------------

bool ZaGeCurve3dImpl::isOn(double param, const ZaGeTol& tol) const {
  return ZaGeCurveImplCommon::isOnParam(*this, param, tol);
}

// The parameter is found under the global tolerance, the tests use the
// caller's.
bool ZaGeCurve3dImpl::isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                           const ZaGeTol& tol) const {
  // The parameter is stored before any test, so the caller gets it even when the answer is false.
  // When an end point matches, it is still the projected parameter and not the bound of the
  // interval.
  param = paramOf(curve, p, ZaGeContext::gTol);
  ZaGePoint3d end;
  // The ends are compared as points first, so a point within tolerance of an end is accepted even
  // if its parameter falls just outside the interval.
  if (hasStartPoint(end) && end.isEqualTo(p, tol)) return true;
  if (hasEndPoint(end) && end.isEqualTo(p, tol)) return true;
  // A parameter inside the interval is not enough, since a point far off the curve also projects
  // to one. The curve point at that parameter has to coincide with p.
  if (isOn(param, tol)) return evalPoint(param).isEqualTo(p, tol);
  return false;
}

bool ZaGeCurve3dImpl::isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  double param = 0.0;
  return isOn(curve, p, param, tol);
}

double ZaGeCurve3dImpl::paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return paramOf(curve, p, nullptr, tol);
}

// ---- shape -------------------------------------------------------------------------

bool ZaGeCurve3dImpl::isClosed(const ZaGeTol& tol) const {
  ZaGePoint3d start, end;
  // A curve that lacks either end, such as an unbounded one, counts as open.
  if (!hasStartPoint(start) || !hasEndPoint(end)) return false;
  return start.isEqualTo(end, tol);
}

bool ZaGeCurve3dImpl::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  ZaGePoint3d start, end;
  if (!hasStartPoint(start) || !hasEndPoint(end)) return false;
  const ZaGePoint3d mid = midPoint(0.5);
  const double e2 = tol.equalPoint() * tol.equalPoint();
  // Closed ends alone do not make a point, so the middle is tested too. A full circle of radius 1
  // has equal ends, but its midpoint lies 2 away from them and it is not degenerate. Squared
  // lengths are compared with the squared tolerance, and degenerateType is written only on
  // success.
  if ((mid - start).lengthSqrd() <= e2 && (mid - end).lengthSqrd() <= e2) {
    degenerateType = ZaGe::kPosition3d;
    return true;
  }
  return false;
}

double ZaGeCurve3dImpl::length(double tol) const {
  ZaGeInterval range;
  getInterval(range);
  // There is no finite length to compute between open bounds, so this case is reported before the
  // bounds are read.
  if (!range.isBounded()) notImplemented("length");
  return length(range.lowerBound(), range.upperBound(), tol);
}

// ---- extents -----------------------------------------------------------------------

ZaGeBoundBlock3d ZaGeCurve3dImpl::orthoBoundBlock(const ZaGeCurve3d&, const ZaGeInterval& range) const {
  const ZaGeExtents3d ext = getGeomExtents(range, nullptr);
  ZaGeBoundBlock3d block(ext.minPoint(), ext.maxPoint());
  // The extents of a planar or axis-parallel curve can be flat in some direction; the small margin
  // gives the block thickness there.
  block.swell(1e-8);
  return block;
}

ZaGeBoundBlock3d ZaGeCurve3dImpl::boundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const {
  ZaGeBoundBlock3d block = orthoBoundBlock(curve, range);
  // Same corners and margin as the orthogonal block; only the box flag differs.
  block.setToBox(false);
  return block;
}

ZaGeBoundBlock3d ZaGeCurve3dImpl::boundBlock(const ZaGeCurve3d& curve) const {
  ZaGeInterval range;
  getInterval(range);
  return boundBlock(curve, range);
}

ZaGeBoundBlock3d ZaGeCurve3dImpl::orthoBoundBlock(const ZaGeCurve3d& curve) const {
  ZaGeInterval range;
  getInterval(range);
  return orthoBoundBlock(curve, range);
}

// ---- sampling ----------------------------------------------------------------------

void ZaGeCurve3dImpl::appendSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                                         ZaGeDoubleArray* params) const {
  // Declared at function level because range may be pointed at it and is read until the end of the
  // call.
  ZaGeInterval own;
  if (!range) {
    getInterval(own);
    range = &own;
  }
  // An unbounded range adds nothing and leaves both arrays as they were.
  if (range->isBounded())
    appendSamplePoints(range->lowerBound(), range->upperBound(), approxEps, points, params);
}

void ZaGeCurve3dImpl::appendSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray* params) const {
  ZaGeInterval range;
  getInterval(range);
  // Rejecting counts below one here also protects appendCountSamples, which converts the count to
  // unsigned and takes the first sample unconditionally.
  if (!range.isBounded() || numSample <= 0) return;
  appendCountSamples(range, numSample, points, params);
}

// The inner parameters are summed step by step from the lower bound.
void ZaGeCurve3dImpl::appendCountSamples(const ZaGeInterval& range, int numSample, ZaGePoint3dArray& points,
                                         ZaGeDoubleArray* params) const {
  // For the range 0 to 1 and five samples the step is 0.25: the first sample is at 0, the loop
  // adds 0.25, 0.5 and 0.75, and the last one is at 1. The params array, if given, grows in step
  // with points.
  const unsigned n = unsigned(numSample);
  points.reserve(points.length() + n);
  if (params) params->reserve(params->length() + n);
  double t = range.lowerBound();
  points.append(evalPoint(t));
  if (params) params->append(t);
  // Leaving here keeps the step below from dividing by zero.
  if (n == 1) return;
  const double step = (range.upperBound() - range.lowerBound()) / double(n - 1);
  for (unsigned i = 0; i + 2 < n; ++i) {
    t += step;
    points.append(evalPoint(t));
    if (params) params->append(t);
  }
  // When the closing sample is dropped, the caller receives one point fewer than numSample.
  if (!wantsLastSample(range)) return;
  // The bound itself is used instead of the running sum, so rounding in the additions does not
  // shift the last sample.
  points.append(evalPoint(range.upperBound()));
  if (params) params->append(range.upperBound());
}

// A closed curve repeats its first sample only when it is not periodic and
// its tangents at the two ends differ.
bool ZaGeCurve3dImpl::wantsLastSample(const ZaGeInterval& range) const {
  if (!isClosed(ZaGeContext::gTol)) return true;
  try {
    double period = 0.0;
    // On a closed periodic curve the last sample would only repeat the first.
    if (isPeriodic(period)) return false;
  } catch (const ZaError& e) {
    // A curve kind that does not implement isPeriodic is handled like a periodic one and omits the
    // repeated sample. Other errors go on to the caller.
    if (e.code() == eNotImplementedYet) return false;
    throw;
  }
  // Order 1 yields the first derivative at index 0. Differing derivatives mean a corner at the
  // seam, as on a closed polyline, and then the closing sample is kept.
  ZaGeVector3dArray atStart, atEnd;
  evalPoint(range.lowerBound(), 1, atStart);
  evalPoint(range.upperBound(), 1, atEnd);
  return !atStart[0].isEqualTo(atEnd[0], ZaGeContext::gTol);
}

void ZaGeCurve3dImpl::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                                      ZaGeDoubleArray& params, bool) const {
  // The trailing flag has no influence; this form differs from the pointer form only in requiring
  // a parameter array.
  getSamplePoints(fromParam, toParam, approxEps, points, &params);
}

void ZaGeCurve3dImpl::getSamplePoints(int numSample, ZaGePoint3dArray& points) const {
  // Clearing comes before the append, which may return without adding anything, so an unbounded
  // curve or a count of zero leaves an empty array and not old points.
  points.clear();
  appendSamplePoints(numSample, points, nullptr);
}

void ZaGeCurve3dImpl::getSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray& params) const {
  points.clear();
  params.clear();
  appendSamplePoints(numSample, points, &params);
}

void ZaGeCurve3dImpl::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                                      ZaGeDoubleArray* params) const {
  points.clear();
  if (params) params->clear();
  appendSamplePoints(fromParam, toParam, approxEps, points, params);
}

void ZaGeCurve3dImpl::getSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                                      ZaGeDoubleArray* params) const {
  ZaGeInterval own;
  if (!range) {
    getInterval(own);
    range = &own;
  }
  // The bounded case is cleared by the overload it calls. The unbounded case never gets there, so
  // the arrays are emptied below.
  if (range->isBounded()) {
    getSamplePoints(range->lowerBound(), range->upperBound(), approxEps, points, params);
    return;
  }
  points.clear();
  if (params) params->clear();
}
