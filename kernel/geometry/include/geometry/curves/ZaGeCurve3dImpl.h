// The implementation base of every 3D curve: the virtual operations that the
// public ZaGeCurve3d forwards to, with the generic algorithms that concrete
// curves inherit.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGeBoundBlock3d;
class ZaGeCurve3d;
class ZaGeEntity2dImpl;
class ZaGeEntity3d;
class ZaGeExtents3d;
class ZaGeLine3dImpl;
class ZaGePlane;
class ZaGePointOnCurve3d;

using ZaGeCurve3dPtrArray = ZaArray<ZaSharedPtr<ZaGeCurve3d>>;

/// Base of every 3D curve implementation, and itself the instantiable, pooled
/// implementation of kind kCurve3d. A concrete curve derives from it and
/// overrides at least the three primitives `getInterval`, `evaluate` and
/// `copy` (plus `type`/`isKindOf`); every generic algorithm here works
/// through them, so end points, mid points, sampling, membership, closedness
/// and degeneracy come for free. Operations whose first argument is a
/// `ZaGeCurve3d` receive the public handle that owns this object.
///
/// A primitive left out reports through geNotImplemented (by default a
/// ZaError_GeNotImplemted naming the method and the kind); with a host hook
/// that returns, the operation leaves its outputs untouched and answers
/// false or null. Generic algorithms that belong to later parts of the
/// library (polyline approximation, planes, curve projection,
/// NURBS conversion, offsets) report the same way under their own method
/// name until those parts are present.
///
/// Closest points: a point goes through ZaGeProjectionUtils; two curves are
/// sampled 22 x 22 (a straight curve first narrows its own range to the
/// part facing the other's extents) and refined by at most 44 Newton steps;
/// closest points along a direction work on the curves' orthoProject and
/// throw ZaError(eGeneralModelingFailure) when a projection is missing or
/// its point cannot be carried back; a zero direction reports
/// eInvalidInput through the error hook.
class ZaGeCurve3dImpl : public ZaGeEntity3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCurve3dImpl)
  ZaGeCurve3dImpl() = default;
  ZaGeCurve3dImpl(const ZaGeCurve3dImpl&) = default;
  ZaGeCurve3dImpl& operator=(const ZaGeCurve3dImpl&) { return *this; }
  ~ZaGeCurve3dImpl() override;

  // ---- entity operations ----
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  /// isOn of the curve form with `entity` as the curve.
  bool isOn(const ZaGeEntity3d& entity, const ZaGePoint3d& p, const ZaGeTol& tol) const override;

  // ---- parameter range ----
  /// Primitive. Writes the curve's parameter interval.
  virtual void getInterval(ZaGeInterval& range) const;
  /// The interval and the end points that exist (a missing side leaves its
  /// point untouched).
  virtual void getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const;
  virtual ZaGeCurve3dImpl& reverseParam();
  virtual ZaGeCurve3dImpl& setInterval();
  virtual bool setInterval(const ZaGeInterval& range);

  // ---- distances and closest points ----
  virtual double distanceTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  virtual double distanceTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other, const ZaGeTol& tol) const;
  virtual ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  virtual ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                                     const ZaGeInterval* range, const ZaGeTol& tol) const;
  virtual ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                     ZaGePoint3d& pointOnOther, const ZaGeTol& tol) const;
  virtual void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                                 const ZaGeTol& tol) const;
  virtual void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                 ZaGePointOnCurve3d& resultThis, ZaGePointOnCurve3d& resultOther,
                                 const ZaGeTol& tol) const;
  virtual ZaGePoint3d projClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p,
                                         const ZaGeVector3d& dir, const ZaGeTol& tol) const;
  virtual ZaGePoint3d projClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                         const ZaGeVector3d& dir, ZaGePoint3d& pointOnOther,
                                         const ZaGeTol& tol) const;
  virtual void getProjClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeVector3d& dir,
                                     ZaGePointOnCurve3d& result, const ZaGeTol& tol) const;
  virtual void getProjClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other,
                                     const ZaGeVector3d& dir, ZaGePointOnCurve3d& resultThis,
                                     ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol) const;
  virtual bool getNormalPoint(const ZaGePoint3d& p, ZaGePointOnCurve3d& result, const ZaGeTol& tol) const;

  // ---- extents ----
  virtual ZaGeBoundBlock3d boundBlock(const ZaGeCurve3d& curve) const;
  virtual ZaGeBoundBlock3d boundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const;
  virtual ZaGeBoundBlock3d orthoBoundBlock(const ZaGeCurve3d& curve) const;
  virtual ZaGeBoundBlock3d orthoBoundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const;
  virtual ZaGeExtents3d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform) const;

  // ---- derived entities ----
  /// A new curve or point entity owned by the caller, or null.
  virtual ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const;
  virtual ZaGeEntity3d* orthoProject(const ZaGePlane& plane, const ZaGeTol& tol) const;

  // ---- membership and parameters ----
  virtual bool isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  virtual bool isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param, const ZaGeTol& tol) const;
  virtual bool isOn(double param, const ZaGeTol& tol) const;
  virtual double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const;
  virtual double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeInterval* range,
                         const ZaGeTol& tol) const;
  virtual ZaResult getTrimmedOffset(const ZaGeCurve3d& curve, double distance, const ZaGeVector3d& planeNormal,
                                    ZaGeCurve3dPtrArray& offsetCurves, ZaGe::OffsetCrvExtType extType,
                                    const ZaGeTol& tol) const;

  // ---- shape ----
  virtual bool isClosed(const ZaGeTol& tol) const;
  virtual bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const;
  virtual bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const;
  virtual bool isCoplanarWith(const ZaGeCurve3d& other, ZaGePlane& plane, const ZaGeTol& tol) const;
  virtual bool isPeriodic(double& period) const;

  // ---- measures ----
  virtual double length(double fromParam, double toParam, double tol) const;
  virtual double length(double tol) const;
  virtual double paramAtLength(double datumParam, double length, bool forward, double tol) const;
  virtual bool area(const ZaGeCurve3d& curve, double startParam, double endParam, double& value,
                    const ZaGeTol& tol) const;
  /// True with kPosition3d when start, middle and end coincide.
  virtual bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const;
  virtual bool isDegenerate(ZaGeEntity3d*& degenerateEntity, const ZaGeTol& tol) const;

  // ---- pieces ----
  virtual void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const;
  virtual bool explode(ZaGeCurve3dPtrArray& curves, ZaGeIntArray& isNewCurve, const ZaGeInterval* range) const;
  virtual void getLocalClosestPoints(const ZaGePoint3d& p, ZaGePointOnCurve3d& approx, const ZaGeInterval* range,
                                     const ZaGeTol& tol) const;
  virtual void getLocalClosestPoints(const ZaGeCurve3d& other, ZaGePointOnCurve3d& approxThis,
                                     ZaGePointOnCurve3d& approxOther, const ZaGeInterval* rangeThis,
                                     const ZaGeInterval* rangeOther, const ZaGeTol& tol) const;

  // ---- end points and evaluation ----
  virtual bool hasStartPoint(ZaGePoint3d& p) const;
  virtual bool hasEndPoint(ZaGePoint3d& p) const;
  /// False, `p` untouched, for a fraction outside [0, 1] or an interval not
  /// bounded on both sides.
  virtual bool hasMidPoint(ZaGePoint3d& p, double fraction) const;
  /// Throws ZaError(eNotApplicable) for a fraction outside [0, 1] and
  /// ZaError(eCurveEndsMissed) for an interval not bounded on both sides.
  virtual ZaGePoint3d midPoint(double fraction) const;
  virtual ZaGePoint3d evalPoint(double param) const;
  /// Empties `derivs`, then appends derivatives of order 1 to min(order, 3).
  virtual ZaGePoint3d evalPoint(double param, int order, ZaGeVector3dArray& derivs) const;
  /// Primitive. Writes the point at `param` into values[0] and the
  /// derivatives of order 1 to `order` (at most 3) into values[1..order];
  /// `values` has room for order + 1 vectors.
  virtual void evaluate(double param, int order, ZaGeVector3d* values) const;

  // ---- sampling ----
  virtual void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                               ZaGeDoubleArray& params, bool forceResampling) const;
  virtual void getSamplePoints(int numSample, ZaGePoint3dArray& points) const;
  virtual void getSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray& params) const;
  virtual void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                               ZaGeDoubleArray* params) const;
  virtual void getSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                               ZaGeDoubleArray* params) const;
  virtual void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                                  ZaGeDoubleArray* params) const;
  virtual void appendSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray* params) const;
  virtual void appendSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                                  ZaGeDoubleArray* params) const;

  // ---- conversion ----
  /// A new 2D implementation object owned by the caller, or null.
  virtual ZaGeEntity2dImpl* convertTo2d(const ZaGeCurve3d& curve, bool keepParam, const ZaGeTol& tol) const;

  /// The closest pair of points of `curve1` and `curve2` of which at least
  /// one is an end point of its curve; false when neither curve has an end.
  static bool boundaryClosestPoints(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, ZaGePoint3d& point1,
                                    ZaGePoint3d& point2, double& param1, double& param2, const ZaGeTol& tol);

 private:
  void appendCountSamples(const ZaGeInterval& range, int numSample, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params) const;
  bool wantsLastSample(const ZaGeInterval& range) const;
};
