// The 2D curve handle: forwarding, point-on-curve preparation and the
// recording of queries with the replay recorder.
#include "geometry/curves/ZaGeCurve2d.h"

#include "geometry/curves/ZaGeBoundBlock2d.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"
#include "curves/ZaGeCurveRecording.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/curves/ZaGeLine2d.h"
#include "geometry/curves/ZaGeLine2dImpl.h"
#include "geometry/curves/ZaGePointOnCurve2d.h"
#include "geometry/basics/ZaGeReplay.h"

using ZaGeCurveRecording::closestPointRecording;
using ZaGeCurveRecording::kUnboundedRange;
using ZaGeCurveRecording::recorded;

ZaGeCurve2d::ZaGeCurve2d(ZaGeCurve2dImpl* impl) : ZaGeEntity2d(impl) {}

// Every forwarding member goes through this unchecked cast, so a curve handle must hold a
// ZaGeCurve2dImpl.
ZaGeCurve2dImpl* ZaGeCurve2d::impl() const { return static_cast<ZaGeCurve2dImpl*>(m_pImpl); }

ZaGeCurve2d& ZaGeCurve2d::operator=(const ZaGeCurve2d& other) {
  // Only when both handles report the plain curve type are the implementations assigned directly;
  // any other pairing is left to the entity's assignment.
  if (type() == ZaGe::kCurve2d && other.type() == ZaGe::kCurve2d) {
    *impl() = *other.impl();
  } else {
    ZaGeEntity2d::operator=(other);
  }
  return *this;
}

// This and the next four members repeat the entity's operations only to return the curve type, so
// that chained calls keep the curve interface.
ZaGeCurve2d& ZaGeCurve2d::transformBy(const ZaGeMatrix2d& m) {
  ZaGeEntity2d::transformBy(m);
  return *this;
}

ZaGeCurve2d& ZaGeCurve2d::translateBy(const ZaGeVector2d& v) {
  ZaGeEntity2d::translateBy(v);
  return *this;
}

ZaGeCurve2d& ZaGeCurve2d::rotateBy(double angle, const ZaGePoint2d& center) {
  ZaGeEntity2d::rotateBy(angle, center);
  return *this;
}

ZaGeCurve2d& ZaGeCurve2d::mirror(const ZaGeLine2d& line) {
  ZaGeEntity2d::mirror(line);
  return *this;
}

ZaGeCurve2d& ZaGeCurve2d::scaleBy(double factor, const ZaGePoint2d& center) {
  ZaGeEntity2d::scaleBy(factor, center);
  return *this;
}

// ---- parameter range ----------------------------------------------------------

void ZaGeCurve2d::getInterval(ZaGeInterval& range) const { impl()->getInterval(range); }

void ZaGeCurve2d::getInterval(ZaGeInterval& range, ZaGePoint2d& start, ZaGePoint2d& end) const {
  impl()->getInterval(range, start, end);
}

// Returns this handle and drops the implementation's own return value, so callers never get hold
// of the implementation.
ZaGeCurve2d& ZaGeCurve2d::reverseParam() {
  impl()->reverseParam();
  return *this;
}

ZaGeCurve2d& ZaGeCurve2d::setInterval() {
  impl()->setInterval();
  return *this;
}

// Unlike the overload without arguments, this one passes on a success flag, which callers should
// check.
bool ZaGeCurve2d::setInterval(const ZaGeInterval& range) { return impl()->setInterval(range); }

// ---- evaluation and membership ----------------------------------------------------

ZaGePoint2d ZaGeCurve2d::evalPoint(double param) const { return impl()->evalPoint(param); }

ZaGePoint2d ZaGeCurve2d::evalPoint(double param, int numDeriv, ZaGeVector2dArray& derivs) const {
  return impl()->evalPoint(param, numDeriv, derivs);
}

bool ZaGeCurve2d::hasStartPoint(ZaGePoint2d& p) const { return impl()->hasStartPoint(p); }
bool ZaGeCurve2d::hasEndPoint(ZaGePoint2d& p) const { return impl()->hasEndPoint(p); }
bool ZaGeCurve2d::hasMidPoint(ZaGePoint2d& p, double fraction) const { return impl()->hasMidPoint(p, fraction); }
ZaGePoint2d ZaGeCurve2d::midPoint(double fraction) const { return impl()->midPoint(fraction); }
bool ZaGeCurve2d::isOn(double param, const ZaGeTol& tol) const { return impl()->isOn(param, tol); }
// The point tests hand over the handle along with the point, whereas the parameter test above
// needs only the implementation.
bool ZaGeCurve2d::isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const { return impl()->isOn(*this, p, tol); }

bool ZaGeCurve2d::isOn(const ZaGePoint2d& p, double& param, const ZaGeTol& tol) const {
  return impl()->isOn(*this, p, param, tol);
}

// With recording off, the query goes straight to the implementation. Otherwise recorded gets three
// pieces: the operation describing the input, the query itself, and a writer that stores the
// result in the operation.
double ZaGeCurve2d::paramOf(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  if (!ZaReplayManager::isOperatorEnabled("ProjectPoint", nullptr)) return impl()->paramOf(*this, p, tol);
  return recorded(
      ZaGeReplayProjectPoint::create(*this, p, tol.equalPoint(), true),
      [&] { return impl()->paramOf(*this, p, tol); },
      [&](ZaGeReplayProjectPoint& op, double t) {
        // The result is a parameter, not a point: it travels in the x coordinate of a 2D point,
        // with the coordinate count set to 1 and the point flag cleared.
        op.setPoint2d(ZaGePoint2d(t, 0.0));
        op.setHasPoint(false);
        op.setCoords(1);
        op.setOutputPresent();
      });
}

// The overload with a range is not recorded.
double ZaGeCurve2d::paramOf(const ZaGePoint2d& p, const ZaGeInterval* range, const ZaGeTol& tol) const {
  return impl()->paramOf(*this, p, range, tol);
}

// ---- distances and closest points ----------------------------------------------------

double ZaGeCurve2d::distanceTo(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  return impl()->distanceTo(*this, p, tol);
}

// Built on closestPointTo, so while closest-point recording is on, this distance is recorded as a
// closest-point query. The distance to a point above goes directly to the implementation and is
// not.
double ZaGeCurve2d::distanceTo(const ZaGeCurve2d& other, const ZaGeTol& tol) const {
  ZaGePoint2d onOther;
  const ZaGePoint2d onThis = closestPointTo(other, onOther, tol);
  return onThis.distanceTo(onOther);
}

// The last argument of create tells how the answer is stored: false here, where points are
// written, and true in the members below that write parameters.
ZaGePoint2d ZaGeCurve2d::closestPointTo(const ZaGePoint2d& p, const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->closestPointTo(*this, p, tol);
  return recorded(
      ZaGeReplayClosestPointTo::create(*this, p, tol, false), [&] { return impl()->closestPointTo(*this, p, tol); },
      [](ZaGeReplayClosestPointTo& op, const ZaGePoint2d& r) { op.setPoint(r); });
}

// Goes straight to the implementation: the variant that also returns a parameter leaves no record.
ZaGePoint2d ZaGeCurve2d::closestPointTo(const ZaGePoint2d& p, double& param, const ZaGeInterval* range,
                                        const ZaGeTol& tol) const {
  return impl()->closestPointTo(*this, p, param, range, tol);
}

// pointOnOther is captured by reference in both lambdas: the query fills it and the writer then
// reads it, so the writer depends on the query having run.
ZaGePoint2d ZaGeCurve2d::closestPointTo(const ZaGeCurve2d& other, ZaGePoint2d& pointOnOther,
                                        const ZaGeTol& tol) const {
  if (!closestPointRecording()) return impl()->closestPointTo(*this, other, pointOnOther, tol);
  return recorded(
      ZaGeReplayClosestPointTo::create(*this, other, tol, false),
      [&] { return impl()->closestPointTo(*this, other, pointOnOther, tol); },
      [&](ZaGeReplayClosestPointTo& op, const ZaGePoint2d& r) { op.setPoints(r, pointOnOther); });
}

void ZaGeCurve2d::getClosestPointTo(const ZaGePoint2d& p, ZaGePointOnCurve2d& result, const ZaGeTol& tol) const {
  // The result is tied to this curve before the query runs, on the recorded and the direct path
  // alike.
  result.setCurve(*this);
  if (!closestPointRecording()) return impl()->getClosestPointTo(*this, p, result, tol);
  // The query returns nothing, so its lambda yields a dummy 0 and the writer ignores that int; the
  // real answer is read from result.
  recorded(
      ZaGeReplayClosestPointTo::create(*this, p, tol, true),
      [&] { impl()->getClosestPointTo(*this, p, result, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParam(result.parameter()); });
}

void ZaGeCurve2d::getClosestPointTo(const ZaGeCurve2d& other, ZaGePointOnCurve2d& resultThis,
                                    ZaGePointOnCurve2d& resultOther, const ZaGeTol& tol) const {
  // Each result is attached to its own curve first; mixing them up would pair a parameter with the
  // wrong curve.
  resultThis.setCurve(*this);
  resultOther.setCurve(other);
  if (!closestPointRecording()) return impl()->getClosestPointTo(*this, other, resultThis, resultOther, tol);
  recorded(
      ZaGeReplayClosestPointTo::create(*this, other, tol, true),
      [&] { impl()->getClosestPointTo(*this, other, resultThis, resultOther, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParams(resultThis.parameter(), resultOther.parameter()); });
}

// Attaches the result like the closest-point queries but is not recorded.
bool ZaGeCurve2d::getNormalPoint(const ZaGePoint2d& p, ZaGePointOnCurve2d& result, const ZaGeTol& tol) const {
  result.setCurve(*this);
  return impl()->getNormalPoint(p, result, tol);
}

void ZaGeCurve2d::getLocalClosestPoints(const ZaGePoint2d& p, ZaGePointOnCurve2d& approx, const ZaGeInterval* range,
                                        const ZaGeTol& tol) const {
  // approx is both input and output. The starting parameter is saved before approx is touched,
  // because the recorded operation needs the guess, not the answer.
  const double guess = approx.parameter();
  approx.setCurve(*this);
  if (!closestPointRecording()) return impl()->getLocalClosestPoints(p, approx, range, tol);
  recorded(
      ZaGeReplayClosestPointTo::create(*this, p, guess, range, tol, true),
      [&] { impl()->getLocalClosestPoints(p, approx, range, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParam(approx.parameter()); });
}

void ZaGeCurve2d::getLocalClosestPoints(const ZaGeCurve2d& other, ZaGePointOnCurve2d& approxThis,
                                        ZaGePointOnCurve2d& approxOther, const ZaGeInterval* rangeThis,
                                        const ZaGeInterval* rangeOther, const ZaGeTol& tol) const {
  // Both starting parameters are saved up front, for the same reason as in the single-curve
  // version.
  const double guessThis = approxThis.parameter(), guessOther = approxOther.parameter();
  approxThis.setCurve(*this);
  approxOther.setCurve(other);
  if (!closestPointRecording())
    return impl()->getLocalClosestPoints(other, approxThis, approxOther, rangeThis, rangeOther, tol);
  // The operation receives guesses and ranges in the order this, other; the writer stores the two
  // resulting parameters in the same order.
  recorded(
      ZaGeReplayClosestPointTo::create(*this, other, guessThis, guessOther, rangeThis, rangeOther, tol, true),
      [&] { impl()->getLocalClosestPoints(other, approxThis, approxOther, rangeThis, rangeOther, tol); return 0; },
      [&](ZaGeReplayClosestPointTo& op, int) { op.setParams(approxThis.parameter(), approxOther.parameter()); });
}

// ---- shape and measures ------------------------------------------------------------------

bool ZaGeCurve2d::isClosed(const ZaGeTol& tol) const { return impl()->isClosed(tol); }

bool ZaGeCurve2d::isLinear(ZaGeLine2d& line, const ZaGeTol& tol) const {
  // Hands over the implementation inside the caller's line, so the answer is written into that
  // existing handle.
  return impl()->isLinear(*static_cast<ZaGeLine2dImpl*>(ZaGeEntity2dImpl::getImpl(&line)), tol);
}

bool ZaGeCurve2d::isPeriodic(double& period) const { return impl()->isPeriodic(period); }

bool ZaGeCurve2d::isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const {
  return impl()->isDegenerate(degenerateType, tol);
}

bool ZaGeCurve2d::isDegenerate(ZaGeEntity2d*& degenerateEntity, const ZaGeTol& tol) const {
  return impl()->isDegenerate(degenerateEntity, tol);
}

double ZaGeCurve2d::length(double fromParam, double toParam, double tol) const {
  return impl()->length(fromParam, toParam, tol);
}

double ZaGeCurve2d::length(double tol) const { return impl()->length(tol); }

double ZaGeCurve2d::paramAtLength(double datumParam, double length, bool forward, double tol) const {
  return impl()->paramAtLength(datumParam, length, forward, tol);
}

bool ZaGeCurve2d::area(double startParam, double endParam, double& value, const ZaGeTol& tol) const {
  // The area query passes the handle too, unlike the length queries above.
  return impl()->area(*this, startParam, endParam, value, tol);
}

// ---- extents ------------------------------------------------------------------------------

ZaGeBoundBlock2d ZaGeCurve2d::boundBlock() const {
  // The whole-curve overloads pass kUnboundedRange where the others pass their range. The flag is
  // true for boundBlock and false for orthoBoundBlock, and it must match the query in the lambda
  // or the record would describe the other kind.
  return ZaGeCurveRecording::boundBlock(*this, kUnboundedRange, true, [&] { return impl()->boundBlock(*this); });
}

ZaGeBoundBlock2d ZaGeCurve2d::boundBlock(const ZaGeInterval& range) const {
  return ZaGeCurveRecording::boundBlock(*this, range, true, [&] { return impl()->boundBlock(*this, range); });
}

ZaGeBoundBlock2d ZaGeCurve2d::orthoBoundBlock() const {
  return ZaGeCurveRecording::boundBlock(*this, kUnboundedRange, false, [&] { return impl()->orthoBoundBlock(*this); });
}

ZaGeBoundBlock2d ZaGeCurve2d::orthoBoundBlock(const ZaGeInterval& range) const {
  // The range appears twice, once for the record and once in the query; both have to be the same
  // one.
  return ZaGeCurveRecording::boundBlock(*this, range, false, [&] { return impl()->orthoBoundBlock(*this, range); });
}

ZaGeExtents2d ZaGeCurve2d::getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform) const {
  // Extents are computed without going through the recording helper, unlike the bound blocks.
  return impl()->getGeomExtents(range, transform);
}

// ---- sampling -------------------------------------------------------------------------------

void ZaGeCurve2d::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                                  ZaGeDoubleArray& params) const {
  // Takes the parameter array by reference, while the overload further down takes a pointer;
  // argument type alone picks between them.
  impl()->getSamplePoints(fromParam, toParam, approxEps, points, params);
}

void ZaGeCurve2d::getSamplePoints(int numSample, ZaGePoint2dArray& points) const {
  impl()->getSamplePoints(numSample, points);
}

void ZaGeCurve2d::getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                                  ZaGeDoubleArray* params) const {
  impl()->getSamplePoints(fromParam, toParam, approxEps, points, params);
}

void ZaGeCurve2d::appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                                     ZaGeDoubleArray* params) const {
  impl()->appendSamplePoints(fromParam, toParam, approxEps, points, params);
}

void ZaGeCurve2d::appendSamplePoints(int numSample, ZaGePoint2dArray& points) const {
  impl()->appendSamplePoints(numSample, points);
}

// ---- derived curves ----------------------------------------------------------------------------

ZaResult ZaGeCurve2d::getTrimmedOffset(double distance, ZaGeCurve2dPtrArray& offsetCurves,
                                       ZaGe::OffsetCrvExtType extType, const ZaGeTol& tol) const {
  // The implementation also gets the handle of the source curve; its status is returned unchanged.
  return impl()->getTrimmedOffset(*this, distance, offsetCurves, extType, tol);
}

// Both pieces come back through the caller's pointers, and there is no return value to test.
void ZaGeCurve2d::getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const {
  impl()->getSplitCurves(param, piece1, piece2);
}

bool ZaGeCurve2d::explode(ZaGeCurve2dPtrArray& curves, ZaGeIntArray& isNewCurve, const ZaGeInterval* range) const {
  return impl()->explode(curves, isNewCurve, range);
}

ZaGeEntity3d* ZaGeCurve2d::convertTo3d() const {
  ZaGeEntity3dImpl* curve3d = impl()->convertTo3d();
  // Without a 3D counterpart there is nothing to wrap, so null is passed on and callers must check
  // for it.
  if (!curve3d) return nullptr;
  // Until the handle exists, this function holds the only pointer to the new implementation. If
  // creating the handle throws, it is deleted here before the exception goes on; otherwise it
  // would leak.
  try {
    return new ZaGeEntity3d(curve3d);
  } catch (...) {
    delete curve3d;
    throw;
  }
}

// Writes into the implementation the caller's handle already has, so no new entity is created. The
// cast is unchecked and relies on curve3d holding a curve implementation.
void ZaGeCurve2d::convertTo3d(ZaGeCurve3d& curve3d) const {
  impl()->convertTo3d(*static_cast<ZaGeCurve3dImpl*>(ZaGeEntity3dImpl::getImpl(&curve3d)));
}

// Works without a curve object, so it calls the implementation class directly instead of going
// through impl().
ZaGeCurve2d* ZaGeCurve2d::restoreUvCurve(const ZaGeCurve3d* curve, const ZaGeSurface* surface, const ZaGeTol& tol) {
  return ZaGeCurve2dImpl::restoreUvCurve(curve, surface, tol);
}
