// The 3D curve handle: forwarding, point-on-curve preparation and the
// recording of queries with the replay recorder.
#include "geometry/curves/ZaGeCurve3d.h"

#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "curves/ZaGeCurveRecording.h"
#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGePointOnCurve3d.h"
#include "geometry/basics/ZaGeReplay.h"

using ZaGeCurveRecording::closestPointRecording;
using ZaGeCurveRecording::kUnboundedRange;
using ZaGeCurveRecording::recorded;

// Presents a 3D curve to callers by passing each request to the implementation object, reached
// through an unchecked cast of m_pImpl, which must therefore hold a curve implementation. Many
// calls also pass the handle itself. Point projection, closest point and bound block queries can
// be recorded: with recording off the closest point and projection queries go straight to the
// implementation, otherwise recorded receives an operation built from the inputs, a callable that
// runs the query and one that stores its result in the operation.
ZaGeCurve3dImpl* ZaGeCurve3d::impl() const { return static_cast<ZaGeCurve3dImpl*>(m_pImpl); }

// Two handles that both report the plain curve kind are assigned implementation to implementation.
// Every other pairing, including one where just one side is a concrete kind, goes through the
// entity assignment.
ZaGeCurve3d& ZaGeCurve3d::operator=(const ZaGeCurve3d& other) {
  // The comparison uses type() and not isKindOf, since isKindOf could also accept concrete curve
  // kinds, which belong in the other branch.
  if (type() == ZaGe::kCurve3d && other.type() == ZaGe::kCurve3d) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity3d::operator=(other);
  }
  return *this;
}

// This and the following transformations leave the work to the entity base and only narrow the
// returned reference, so that curve methods can be chained after them.
ZaGeCurve3d& ZaGeCurve3d::transformBy(const ZaGeMatrix3d& m) {
  ZaGeEntity3d::transformBy(m);
  return *this;
}

ZaGeCurve3d& ZaGeCurve3d::translateBy(const ZaGeVector3d& v) {
  ZaGeEntity3d::translateBy(v);
  return *this;
}

ZaGeCurve3d& ZaGeCurve3d::rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center) {
  ZaGeEntity3d::rotateBy(angle, axis, center);
  return *this;
}

ZaGeCurve3d& ZaGeCurve3d::mirror(const ZaGePlane& plane) {
  ZaGeEntity3d::mirror(plane);
  return *this;
}

ZaGeCurve3d& ZaGeCurve3d::scaleBy(double factor, const ZaGePoint3d& center) {
  ZaGeEntity3d::scaleBy(factor, center);
  return *this;
}

// ---- parameter range ----------------------------------------------------------

void ZaGeCurve3d::getInterval(ZaGeInterval& range) const { impl()->getInterval(range); }

void ZaGeCurve3d::getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const {
  impl()->getInterval(range, start, end);
}

ZaGeCurve3d& ZaGeCurve3d::reverseParam() {
  impl()->reverseParam();
  return *this;
}

ZaGeCurve3d& ZaGeCurve3d::setInterval() {
  impl()->setInterval();
  return *this;
}

// The result tells whether the implementation accepted the range, so callers should test it before
// relying on the new interval.
bool ZaGeCurve3d::setInterval(const ZaGeInterval& range) { return impl()->setInterval(range); }

// ---- evaluation and membership ----------------------------------------------------

ZaGePoint3d ZaGeCurve3d::evalPoint(double param) const { return impl()->evalPoint(param); }

ZaGePoint3d ZaGeCurve3d::evalPoint(double param, int order, ZaGeVector3dArray& derivs) const {
  return impl()->evalPoint(param, order, derivs);
}

bool ZaGeCurve3d::hasStartPoint(ZaGePoint3d& p) const { return impl()->hasStartPoint(p); }
bool ZaGeCurve3d::hasEndPoint(ZaGePoint3d& p) const { return impl()->hasEndPoint(p); }
bool ZaGeCurve3d::hasMidPoint(ZaGePoint3d& p, double fraction) const { return impl()->hasMidPoint(p, fraction); }
ZaGePoint3d ZaGeCurve3d::midPoint(double fraction) const { return impl()->midPoint(fraction); }
bool ZaGeCurve3d::isOn(double param, const ZaGeTol& tol) const { return impl()->isOn(param, tol); }
bool ZaGeCurve3d::isOn(const ZaGePoint3d& p, const ZaGeTol& tol) const { return impl()->isOn(*this, p, tol); }

bool ZaGeCurve3d::isOn(const ZaGePoint3d& p, double& param, const ZaGeTol& tol) const {
  return impl()->isOn(*this, p, param, tol);
}

// Recording of this query has its own switch, the "ProjectPoint" operator, separate from the one
// that closestPointRecording consults. The query itself is the same call on both paths, so
// switching recording on must not alter the parameter returned.
double ZaGeCurve3d::paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  if (!ZaReplayManager::isOperatorEnabled("ProjectPoint", nullptr)) return impl()->paramOf(*this, p, tol);
  return recorded(
      ZaGeReplayProjectPoint::create(*this, p, tol.equalPoint(), true),
      [&] { return impl()->paramOf(*this, p, tol); },
      [&](ZaGeReplayProjectPoint& op, double t) {
        op.appendProjection(p);
        // The answer is a single number, so it is stored as the x of a 2D point with a coordinate
        // count of 1: a parameter of 2.5 becomes (2.5, 0.0). Code reading the operation has to
        // ignore y.
        op.setPoint2d(ZaGePoint2d(t, 0.0));
        op.setHasPoint(false);
        op.setCoords(1);
        op.setOutputPresent();
      });
}

// The overload with a range goes directly to the implementation and is not recorded at this level,
// even while "ProjectPoint" is enabled.
double ZaGeCurve3d::paramOf(const ZaGePoint3d& p, const ZaGeInterval* range, const ZaGeTol& tol) const {
  return impl()->paramOf(*this, p, range, tol);
}

// ---- distances and closest points ----------------------------------------------------

double ZaGeCurve3d::distanceTo(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  return impl()->distanceTo(*this, p, tol);
}

double ZaGeCurve3d::distanceTo(const ZaGeCurve3d& other, const ZaGeTol& tol) const {
  return impl()->distanceTo(*this, other, tol);
}

// The last argument of create separates the two families of closest point queries: false where
// points are returned, as here, and true where the answer is delivered as parameters in a
// ZaGePointOnCurve3d. The flag has to agree with the setter in the storing callable, setPoint or
// setPoints against setParam or setParams.
ZaGePoint3d ZaGeCurve3d::closestPointTo(const ZaGePoint3d& p, const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->closestPointTo(*this, p, tol);
  return recorded(
      ZaGeReplayClosestPointTo::create(*this, p, tol, false), [&] { return impl()->closestPointTo(*this, p, tol); },
      [](ZaGeReplayClosestPointTo& op, const ZaGePoint3d& r) { op.setPoint(r); });
}

// Not recorded at this level, unlike the overload without param and range.
ZaGePoint3d ZaGeCurve3d::closestPointTo(const ZaGePoint3d& p, double& param, const ZaGeInterval* range,
                                        const ZaGeTol& tol) const {
  return impl()->closestPointTo(*this, p, param, range, tol);
}

// The query yields two points, one returned and one written to pointOnOther. The storing callable
// captures pointOnOther by reference and takes the query's return value, so it reads the point
// after the query has filled it. Capturing by value would record the content from before the
// query.
ZaGePoint3d ZaGeCurve3d::closestPointTo(const ZaGeCurve3d& other, ZaGePoint3d& pointOnOther,
                                        const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->closestPointTo(*this, other, pointOnOther, tol);
  return recorded(
      ZaGeReplayClosestPointTo::create(*this, other, tol, false),
      [&] { return impl()->closestPointTo(*this, other, pointOnOther, tol); },
      [&](ZaGeReplayClosestPointTo& op, const ZaGePoint3d& r) { op.setPoints(r, pointOnOther); });
}

// Differs from closestPointTo in the direction dir, which is also handed to create so that the
// operation holds every input of the query.
ZaGePoint3d ZaGeCurve3d::projClosestPointTo(const ZaGePoint3d& p, const ZaGeVector3d& dir,
                                            const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->projClosestPointTo(*this, p, dir, tol);
  return recorded(
      ZaGeReplayClosestPointTo::create(*this, p, dir, tol, false),
      [&] { return impl()->projClosestPointTo(*this, p, dir, tol); },
      [](ZaGeReplayClosestPointTo& op, const ZaGePoint3d& r) { op.setPoint(r); });
}

// As with the undirected curve pair, pointOnOther is read through a reference once the query has
// run.
ZaGePoint3d ZaGeCurve3d::projClosestPointTo(const ZaGeCurve3d& other, const ZaGeVector3d& dir,
                                            ZaGePoint3d& pointOnOther, const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->projClosestPointTo(*this, other, dir, pointOnOther, tol);
  return recorded(
      ZaGeReplayClosestPointTo::create(*this, other, dir, tol, false),
      [&] { return impl()->projClosestPointTo(*this, other, dir, pointOnOther, tol); },
      [&](ZaGeReplayClosestPointTo& op, const ZaGePoint3d& r) { op.setPoints(r, pointOnOther); });
}

void ZaGeCurve3d::getClosestPointTo(const ZaGePoint3d& p, ZaGePointOnCurve3d& result, const ZaGeTol& tol) const {
  // The curve is set before the recording test, so the result refers to this handle on both paths.
  result.setCurve(*this);
  if (!closestPointRecording()) return impl()->getClosestPointTo(*this, p, result, tol);
  // The query returns nothing, while the storing callable expects a value. The query lambda
  // therefore returns a dummy 0, received as the unnamed int, and the real answer is read from
  // result. The other recorded queries without a return value use the same device.
  recorded(
      ZaGeReplayClosestPointTo::create(*this, p, tol, true),
      [&] { impl()->getClosestPointTo(*this, p, result, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParam(result.parameter()); });
}

void ZaGeCurve3d::getClosestPointTo(const ZaGeCurve3d& other, ZaGePointOnCurve3d& resultThis,
                                    ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol) const {
  // Each result is tied to its own curve before the search. The order of this and other matters
  // again when the parameters are stored, the first belonging to this curve and the second to the
  // other.
  resultThis.setCurve(*this);
  resultOther.setCurve(other);
  if (!closestPointRecording()) return impl()->getClosestPointTo(*this, other, resultThis, resultOther, tol);
  recorded(
      ZaGeReplayClosestPointTo::create(*this, other, tol, true),
      [&] { impl()->getClosestPointTo(*this, other, resultThis, resultOther, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParams(resultThis.parameter(), resultOther.parameter()); });
}

// The result is passed on as received, without a setCurve call at this level; its parameter is
// read back for the recording once the query is done.
void ZaGeCurve3d::getProjClosestPointTo(const ZaGePoint3d& p, const ZaGeVector3d& dir, ZaGePointOnCurve3d& result,
                                        const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->getProjClosestPointTo(*this, p, dir, result, tol);
  recorded(
      ZaGeReplayClosestPointTo::create(*this, p, dir, tol, true),
      [&] { impl()->getProjClosestPointTo(*this, p, dir, result, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParam(result.parameter()); });
}

void ZaGeCurve3d::getProjClosestPointTo(const ZaGeCurve3d& other, const ZaGeVector3d& dir,
                                        ZaGePointOnCurve3d& resultThis, ZaGePointOnCurve3d& resultOther,
                                        const ZaGeTol& tol) const {
  if (!closestPointRecording())
    return impl()->getProjClosestPointTo(*this, other, dir, resultThis, resultOther, tol);
  recorded(
      ZaGeReplayClosestPointTo::create(*this, other, dir, tol, true),
      [&] { impl()->getProjClosestPointTo(*this, other, dir, resultThis, resultOther, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParams(resultThis.parameter(), resultOther.parameter()); });
}

// The curve of result is set even when the answer is false, so callers must go by the return value
// and not by the state of result. This query is not recorded here.
bool ZaGeCurve3d::getNormalPoint(const ZaGePoint3d& p, ZaGePointOnCurve3d& result, const ZaGeTol& tol) const {
  result.setCurve(*this);
  return impl()->getNormalPoint(p, result, tol);
}

// The approx argument works in both directions: its parameter is the starting value on entry and
// the answer on return. The range is optional in the sense that it is passed as a pointer and
// handed on unchanged.
void ZaGeCurve3d::getLocalClosestPoints(const ZaGePoint3d& p, ZaGePointOnCurve3d& approx, const ZaGeInterval* range,
                                        const ZaGeTol& tol) const {
  approx.setCurve(*this);
  if (!closestPointRecording()) return impl()->getLocalClosestPoints(p, approx, range, tol);
  // The starting parameter is copied into the operation while the arguments are built, before the
  // query overwrites it. With a start of 0.3 and an answer of 0.42 the operation is created with
  // 0.3 and setParam receives 0.42. Creating it after the query would lose the starting value.
  recorded(
      ZaGeReplayClosestPointTo::create(*this, p, approx.parameter(), range, tol, true),
      [&] { impl()->getLocalClosestPoints(p, approx, range, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParam(approx.parameter()); });
}

void ZaGeCurve3d::getLocalClosestPoints(const ZaGeCurve3d& other, ZaGePointOnCurve3d& approxThis,
                                        ZaGePointOnCurve3d& approxOther, const ZaGeInterval* rangeThis,
                                        const ZaGeInterval* rangeOther, const ZaGeTol& tol) const {
  approxThis.setCurve(*this);
  approxOther.setCurve(other);
  if (!closestPointRecording())
    return impl()->getLocalClosestPoints(other, approxThis, approxOther, rangeThis, rangeOther, tol);
  // Both starting parameters are captured before the search replaces them, in the order this
  // curve, other curve. The ranges and the stored answers keep that same order.
  recorded(
      ZaGeReplayClosestPointTo::create(*this, other, approxThis.parameter(), approxOther.parameter(), rangeThis,
                                       rangeOther, tol, true),
      [&] { impl()->getLocalClosestPoints(other, approxThis, approxOther, rangeThis, rangeOther, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParams(approxThis.parameter(), approxOther.parameter()); });
}

// ---- shape and measures ------------------------------------------------------------------

bool ZaGeCurve3d::isClosed(const ZaGeTol& tol) const { return impl()->isClosed(tol); }
bool ZaGeCurve3d::isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const { return impl()->isPlanar(plane, tol); }

bool ZaGeCurve3d::isCoplanarWith(const ZaGeCurve3d& other, ZaGePlane& plane, const ZaGeTol& tol) const {
  return impl()->isCoplanarWith(other, plane, tol);
}

bool ZaGeCurve3d::isPeriodic(double& period) const { return impl()->isPeriodic(period); }

bool ZaGeCurve3d::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  return impl()->isDegenerate(degenerateType, tol);
}

bool ZaGeCurve3d::isDegenerate(ZaGeEntity3d*& degenerateEntity, const ZaGeTol& tol) const {
  return impl()->isDegenerate(degenerateEntity, tol);
}

// All three arguments are doubles, as is the one of the overload below, so the number of arguments
// alone decides which is called.
double ZaGeCurve3d::length(double fromParam, double toParam, double tol) const {
  return impl()->length(fromParam, toParam, tol);
}

// The single number is the tolerance, not a parameter: length(0.5) asks for the length of the
// curve with a tolerance of 0.5.
double ZaGeCurve3d::length(double tol) const { return impl()->length(tol); }

// The argument named length hides the method of that name inside this body.
double ZaGeCurve3d::paramAtLength(double datumParam, double length, bool forward, double tol) const {
  return impl()->paramAtLength(datumParam, length, forward, tol);
}

bool ZaGeCurve3d::area(double startParam, double endParam, double& value, const ZaGeTol& tol) const {
  return impl()->area(*this, startParam, endParam, value, tol);
}

// ---- extents ------------------------------------------------------------------------------

ZaGeBoundBlock3d ZaGeCurve3d::boundBlock() const {
  // The recording needs a range, so kUnboundedRange stands in for "no range given". The
  // implementation is still called through its own overload without a range.
  return ZaGeCurveRecording::boundBlock(*this, kUnboundedRange, true, [&] { return impl()->boundBlock(*this); });
}

// The true passed here marks the general block; the orthoBoundBlock methods pass false. It has to
// match the method called in the lambda, otherwise the recording would describe the other kind of
// block.
ZaGeBoundBlock3d ZaGeCurve3d::boundBlock(const ZaGeInterval& range) const {
  return ZaGeCurveRecording::boundBlock(*this, range, true, [&] { return impl()->boundBlock(*this, range); });
}

ZaGeBoundBlock3d ZaGeCurve3d::orthoBoundBlock() const {
  return ZaGeCurveRecording::boundBlock(*this, kUnboundedRange, false, [&] { return impl()->orthoBoundBlock(*this); });
}

ZaGeBoundBlock3d ZaGeCurve3d::orthoBoundBlock(const ZaGeInterval& range) const {
  return ZaGeCurveRecording::boundBlock(*this, range, false, [&] { return impl()->orthoBoundBlock(*this, range); });
}

// Unlike the bound blocks, extents are not recorded at this level.
ZaGeExtents3d ZaGeCurve3d::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const {
  return impl()->getGeomExtents(range, transform);
}

// ---- sampling -------------------------------------------------------------------------------

void ZaGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                                  ZaGeDoubleArray& params, bool forceResampling) const {
  impl()->getSamplePoints(fromParam, toParam, approxEps, points, params, forceResampling);
}

void ZaGeCurve3d::getSamplePoints(int numSample, ZaGePoint3dArray& points) const {
  impl()->getSamplePoints(numSample, points);
}

void ZaGeCurve3d::getSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray& params) const {
  impl()->getSamplePoints(numSample, points, params);
}

void ZaGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                                  ZaGeDoubleArray* params) const {
  impl()->getSamplePoints(fromParam, toParam, approxEps, points, params);
}

void ZaGeCurve3d::getSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                                  ZaGeDoubleArray* params) const {
  impl()->getSamplePoints(range, approxEps, points, params);
}

void ZaGeCurve3d::appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                                     ZaGeDoubleArray* params) const {
  impl()->appendSamplePoints(fromParam, toParam, approxEps, points, params);
}

void ZaGeCurve3d::appendSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray* params) const {
  impl()->appendSamplePoints(numSample, points, params);
}

void ZaGeCurve3d::appendSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                                     ZaGeDoubleArray* params) const {
  impl()->appendSamplePoints(range, approxEps, points, params);
}

// ---- derived curves ----------------------------------------------------------------------------

ZaGeEntity3d* ZaGeCurve3d::project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const {
  return impl()->project(plane, dir, tol);
}

ZaGeEntity3d* ZaGeCurve3d::orthoProject(const ZaGePlane& plane, const ZaGeTol& tol) const {
  return impl()->orthoProject(plane, tol);
}

ZaResult ZaGeCurve3d::getTrimmedOffset(double distance, const ZaGeVector3d& planeNormal,
                                       ZaArray<ZaSharedPtr<ZaGeCurve3d>>& offsetCurves,
                                       ZaGe::OffsetCrvExtType extType, const ZaGeTol& tol) const {
  return impl()->getTrimmedOffset(*this, distance, planeNormal, offsetCurves, extType, tol);
}

// Both pieces come back as raw pointers that pass to the caller. The split of a 2D curve shows the
// expected use: it sets its pointers to null beforehand and puts each piece into a unique_ptr
// right after the call.
void ZaGeCurve3d::getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const {
  impl()->getSplitCurves(param, piece1, piece2);
}

bool ZaGeCurve3d::explode(ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves, ZaGeIntArray& isNewCurve,
                          const ZaGeInterval* range) const {
  return impl()->explode(curves, isNewCurve, range);
}

// The implementation delivers a bare 2D implementation object, which is wrapped in a new handle
// here. The caller receives that handle as a raw pointer.
ZaGeEntity2d* ZaGeCurve3d::convertTo2d(bool keepParam, const ZaGeTol& tol) const {
  ZaGeEntity2dImpl* curve2d = impl()->convertTo2d(*this, keepParam, tol);
  // Without a 2D form the answer is null, and no handle is built around an empty implementation.
  if (!curve2d) return nullptr;
  try {
    return new ZaGeEntity2d(curve2d);
  } catch (...) {
    // If the allocation of the handle throws, nothing owns curve2d yet, so it is deleted here
    // before the exception goes on. Without this the implementation would leak.
    delete curve2d;
    throw;
  }
}
