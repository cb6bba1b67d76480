// The implementation base of every 2D curve: the virtual operations that the
// public ZaGeCurve2d forwards to, with the generic algorithms that concrete
// curves inherit.
#pragma once

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/base/ZaResult.h"

class ZaGeBoundBlock2d;
class ZaGeCurve3dImpl;
class ZaGeEntity3dImpl;
class ZaGeExtents2d;
class ZaGeLine2dImpl;
class ZaGePointOnCurve2d;

/// Base of every 2D curve implementation. It has no data. A concrete curve
/// overrides the primitives `getInterval`, `evaluate`, `copy` and
/// `appendSamplePoints` by deviation (the one abstract slot), plus
/// `type`/`isKindOf`, and whatever it computes exactly; end points, mid
/// points, membership, closedness, bound blocks from extents and sampling by
/// count come from the primitives. Operations whose first argument is a
/// `ZaGeCurve2d` receive the public handle that owns this object.
///
/// A primitive left out reports through geNotImplemented (by default a
/// ZaError_GeNotImplemted naming the method and the kind); with a host hook
/// that returns, the operation leaves its outputs untouched and answers
/// false, 0 or null. Generic algorithms that belong to other parts of the
/// library (projection of points, lengths, extents, polyline approximation,
/// offsets, conversion to 3D, splitting) report the same way under their own
/// method name until those parts are present.
class ZaGeCurve2dImpl : public ZaGeEntity2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCurve2dImpl)
  ZaGeCurve2dImpl() = default;
  ZaGeCurve2dImpl(const ZaGeCurve2dImpl& src) : ZaGeEntity2dImpl(src) {}
  ZaGeCurve2dImpl& operator=(const ZaGeCurve2dImpl&) { return *this; }
  ~ZaGeCurve2dImpl() override;

  // ---- entity operations ----
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  /// isOn of the curve form with `entity` as the curve.
  bool isOn(const ZaGeEntity2d& entity, const ZaGePoint2d& p, const ZaGeTol& tol) const override;

  // ---- parameter range ----
  /// Primitive. Writes the bounds and the bounded flags of the curve's
  /// parameter interval.
  virtual void getInterval(ZaGeInterval& range) const;
  /// The interval and the end points that exist (a missing side leaves its
  /// point untouched).
  virtual void getInterval(ZaGeInterval& range, ZaGePoint2d& start, ZaGePoint2d& end) const;
  virtual ZaGeCurve2dImpl& reverseParam();
  virtual ZaGeCurve2dImpl& setInterval();
  virtual bool setInterval(const ZaGeInterval& range);

  // ---- distances and closest points ----
  virtual double distanceTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const;
  virtual double distanceTo(const ZaGeCurve2d& curve, const ZaGeCurve2d& other, const ZaGeTol& tol) const;
  virtual ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const;
  virtual ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                                     const ZaGeInterval* range, const ZaGeTol& tol) const;
  virtual ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGeCurve2d& other,
                                     ZaGePoint2d& pointOnOther, const ZaGeTol& tol) const;
  virtual void getClosestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, ZaGePointOnCurve2d& result,
                                 const ZaGeTol& tol) const;
  virtual void getClosestPointTo(const ZaGeCurve2d& curve, const ZaGeCurve2d& other,
                                 ZaGePointOnCurve2d& resultThis, ZaGePointOnCurve2d& resultOther,
                                 const ZaGeTol& tol) const;
  virtual bool getNormalPoint(const ZaGePoint2d& p, ZaGePointOnCurve2d& result, const ZaGeTol& tol) const;

  // ---- membership and parameters ----
  /// The parameter comes from paramOf with the caller's tolerance; an
  /// eInvalidInput failure of that search answers false.
  virtual bool isOn(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param, const ZaGeTol& tol) const;
  virtual bool isOn(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const;
  /// Inside the interval widened by its own tolerance, or evaluating onto an
  /// end point.
  virtual bool isOn(double param, const ZaGeTol& tol) const;
  virtual double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const;
  virtual double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* range,
                         const ZaGeTol& tol) const;
  virtual ZaResult getTrimmedOffset(const ZaGeCurve2d& curve, double distance, ZaGeCurve2dPtrArray& offsetCurves,
                                    ZaGe::OffsetCrvExtType extType, const ZaGeTol& tol) const;

  // ---- shape ----
  virtual bool isClosed(const ZaGeTol& tol) const;
  virtual bool isPeriodic(double& period) const;
  virtual bool isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const;

  // ---- measures ----
  virtual double length(double fromParam, double toParam, double tol) const;
  /// Not implemented for an interval not bounded on both sides.
  virtual double length(double tol) const;
  virtual double paramAtLength(double datumParam, double length, bool forward, double tol) const;
  virtual bool area(const ZaGeCurve2d& curve, double startParam, double endParam, double& value,
                    const ZaGeTol& tol) const;
  virtual bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const;
  virtual bool isDegenerate(ZaGeEntity2d*& degenerateEntity, const ZaGeTol& tol) const;

  // ---- pieces ----
  virtual void getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const;
  virtual bool explode(ZaGeCurve2dPtrArray& curves, ZaGeIntArray& isNewCurve, const ZaGeInterval* range) const;
  virtual void getLocalClosestPoints(const ZaGePoint2d& p, ZaGePointOnCurve2d& approx, const ZaGeInterval* range,
                                     const ZaGeTol& tol) const;
  virtual void getLocalClosestPoints(const ZaGeCurve2d& other, ZaGePointOnCurve2d& approxThis,
                                     ZaGePointOnCurve2d& approxOther, const ZaGeInterval* rangeThis,
                                     const ZaGeInterval* rangeOther, const ZaGeTol& tol) const;

  // ---- extents ----
  virtual ZaGeBoundBlock2d boundBlock(const ZaGeCurve2d& curve) const;
  /// The ortho box over the range, turned into a general block.
  virtual ZaGeBoundBlock2d boundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const;
  virtual ZaGeBoundBlock2d orthoBoundBlock(const ZaGeCurve2d& curve) const;
  /// The extents over the range swollen by 1e-8.
  virtual ZaGeBoundBlock2d orthoBoundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const;
  /// Generic default: the sampled extents of ZaGeBoundingUtils.
  virtual ZaGeExtents2d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform) const;

  // ---- end points and evaluation ----
  virtual bool hasStartPoint(ZaGePoint2d& p) const;
  virtual bool hasEndPoint(ZaGePoint2d& p) const;
  /// False, `p` untouched, for a fraction outside [0, 1] or an interval not
  /// bounded on both sides.
  virtual bool hasMidPoint(ZaGePoint2d& p, double fraction) const;
  /// Throws ZaError(eNotApplicable) for a fraction outside [0, 1] and
  /// ZaError(eCurveEndsMissed) for an interval not bounded on both sides.
  virtual ZaGePoint2d midPoint(double fraction) const;
  virtual ZaGePoint2d evalPoint(double param) const;
  /// Empties `derivs`, then appends the derivatives of order 1 to
  /// min(numDeriv, 3).
  virtual ZaGePoint2d evalPoint(double param, int numDeriv, ZaGeVector2dArray& derivs) const;
  /// Primitive. Writes the point at `param` into values[0] and the
  /// derivatives of order 1 to `numDeriv` (at most 3) into the following
  /// elements; `values` has room for numDeriv + 1 vectors.
  virtual void evaluate(double param, int numDeriv, ZaGeVector2d* values) const;

  // ---- sampling ----
  virtual void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                               ZaGeDoubleArray& params) const;
  virtual void getSamplePoints(int numSample, ZaGePoint2dArray& points) const;
  virtual void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                               ZaGeDoubleArray* params) const;
  /// Primitive; every concrete curve provides it. The body here is the
  /// not-implemented report.
  virtual void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                                  ZaGeDoubleArray* params) const = 0;
  /// `numSample` points evenly spaced in parameter over a bounded interval
  /// (nothing otherwise, or for fewer than 2); a closed curve does not
  /// repeat its start point.
  virtual void appendSamplePoints(int numSample, ZaGePoint2dArray& points) const;

  // ---- conversion ----
  /// A new 3D implementation object (the curve in the plane z = 0) owned by
  /// the caller, or null.
  virtual ZaGeEntity3dImpl* convertTo3d() const;
  /// Fills `target`; throws ZaError(eNotThatKindOfClass) for a target of
  /// another kind.
  virtual void convertTo3d(ZaGeCurve3dImpl& target) const;

  /// See ZaGeCurve2d::restoreUvCurve.
  static ZaGeCurve2d* restoreUvCurve(const ZaGeCurve3d* curve, const ZaGeSurface* surface, const ZaGeTol& tol);
};
