// The public handle of every 3D curve. It holds no geometry: each query and
// edit goes to the implementation object (a ZaGeCurve3dImpl subclass).
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeEntity3d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGeBoundBlock3d;
class ZaGeCurve3dImpl;
class ZaGeEntity2d;
class ZaGeExtents3d;
class ZaGeLine3d;
class ZaGePointOnCurve3d;

/// Handle over a ZaGeCurve3dImpl. Every operation forwards to the
/// implementation operation of the same name, passing the handle itself
/// where that operation takes the curve first, and returns its result
/// unchanged; failures are the implementation's (false results, result
/// codes, thrown ZaError such as ZaError_GeNotImplemted). Beyond forwarding
/// the handle sets the curves of ZaGePointOnCurve3d results before the call
/// (this curve, resp. the other curve) and records the closest-point,
/// bound-block and point-parameter queries with the replay recorder when it
/// is switched on.
///
/// A concrete curve class derives from this handle and from
/// ZaGeCurve3dImpl: its constructors call connectTo(geHeapNew<ItsImpl>(...))
/// and its copy constructor connects a copy of the source's implementation.
class ZaGeCurve3d : public ZaGeEntity3d {
 public:
  /// Assigns implementation to implementation when both are plain kCurve3d
  /// objects, else takes a copy of `other`'s implementation object.
  ZaGeCurve3d& operator=(const ZaGeCurve3d& other);
  ZaGeCurve3d& transformBy(const ZaGeMatrix3d& m);
  ZaGeCurve3d& translateBy(const ZaGeVector3d& v);
  ZaGeCurve3d& rotateBy(double angle, const ZaGeVector3d& axis, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);
  ZaGeCurve3d& mirror(const ZaGePlane& plane);
  ZaGeCurve3d& scaleBy(double factor, const ZaGePoint3d& center = ZaGePoint3d::kOrigin);

  // ---- parameter range ----
  void getInterval(ZaGeInterval& range) const;
  void getInterval(ZaGeInterval& range, ZaGePoint3d& start, ZaGePoint3d& end) const;
  ZaGeCurve3d& reverseParam();
  ZaGeCurve3d& setInterval();
  bool setInterval(const ZaGeInterval& range);

  // ---- evaluation and membership ----
  ZaGePoint3d evalPoint(double param) const;
  ZaGePoint3d evalPoint(double param, int order, ZaGeVector3dArray& derivs) const;
  bool hasStartPoint(ZaGePoint3d& p) const;
  bool hasEndPoint(ZaGePoint3d& p) const;
  bool hasMidPoint(ZaGePoint3d& p, double fraction = 0.5) const;
  ZaGePoint3d midPoint(double fraction = 0.5) const;
  bool isOn(double param, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isOn(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isOn(const ZaGePoint3d& p, double& param, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded as "ProjectPoint".
  double paramOf(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  double paramOf(const ZaGePoint3d& p, const ZaGeInterval* range, const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- distances and closest points ("closestpoint" where noted) ----
  double distanceTo(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  double distanceTo(const ZaGeCurve3d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded.
  ZaGePoint3d closestPointTo(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGePoint3d closestPointTo(const ZaGePoint3d& p, double& param, const ZaGeInterval* range = nullptr,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded.
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& other, ZaGePoint3d& pointOnOther,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded.
  ZaGePoint3d projClosestPointTo(const ZaGePoint3d& p, const ZaGeVector3d& dir,
                                 const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded.
  ZaGePoint3d projClosestPointTo(const ZaGeCurve3d& other, const ZaGeVector3d& dir, ZaGePoint3d& pointOnOther,
                                 const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; `result` gets this curve first.
  void getClosestPointTo(const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                         const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; the results get this and the other curve first.
  void getClosestPointTo(const ZaGeCurve3d& other, ZaGePointOnCurve3d& resultThis,
                         ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; the implementation sets the results' curves.
  void getProjClosestPointTo(const ZaGePoint3d& p, const ZaGeVector3d& dir, ZaGePointOnCurve3d& result,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  void getProjClosestPointTo(const ZaGeCurve3d& other, const ZaGeVector3d& dir, ZaGePointOnCurve3d& resultThis,
                             ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// `result` gets this curve first.
  bool getNormalPoint(const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                      const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; the parameter already in `approx` is the starting guess.
  void getLocalClosestPoints(const ZaGePoint3d& p, ZaGePointOnCurve3d& approx, const ZaGeInterval* range = nullptr,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  void getLocalClosestPoints(const ZaGeCurve3d& other, ZaGePointOnCurve3d& approxThis,
                             ZaGePointOnCurve3d& approxOther, const ZaGeInterval* rangeThis = nullptr,
                             const ZaGeInterval* rangeOther = nullptr,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- shape ----
  bool isClosed(const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Fills `line`'s implementation object in place. Defined with the 3D
  /// line classes, which this handle needs complete.
  bool isLinear(ZaGeLine3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isCoplanarWith(const ZaGeCurve3d& other, ZaGePlane& plane, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPeriodic(double& period) const;
  bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isDegenerate(ZaGeEntity3d*& degenerateEntity, const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- measures ----
  double length(double fromParam, double toParam, double tol = ZaGeContext::gTol.equalPoint()) const;
  double length(double tol = ZaGeContext::gTol.equalPoint()) const;
  double paramAtLength(double datumParam, double length, bool forward = true,
                       double tol = ZaGeContext::gTol.equalPoint()) const;
  bool area(double startParam, double endParam, double& value, const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- extents ("Findboundingbox") ----
  ZaGeBoundBlock3d boundBlock() const;
  ZaGeBoundBlock3d boundBlock(const ZaGeInterval& range) const;
  ZaGeBoundBlock3d orthoBoundBlock() const;
  ZaGeBoundBlock3d orthoBoundBlock(const ZaGeInterval& range) const;
  ZaGeExtents3d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix3d* transform = nullptr) const;

  // ---- sampling ----
  void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                       ZaGeDoubleArray& params, bool forceResampling = false) const;
  void getSamplePoints(int numSample, ZaGePoint3dArray& points) const;
  void getSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray& params) const;
  void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                       ZaGeDoubleArray* params) const;
  void getSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                       ZaGeDoubleArray* params) const;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params = nullptr) const;
  void appendSamplePoints(int numSample, ZaGePoint3dArray& points, ZaGeDoubleArray* params = nullptr) const;
  void appendSamplePoints(const ZaGeInterval* range, double approxEps, ZaGePoint3dArray& points,
                          ZaGeDoubleArray* params = nullptr) const;

  // ---- derived curves ----
  /// A new curve or point entity owned by the caller, or null.
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGeEntity3d* orthoProject(const ZaGePlane& plane, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaResult getTrimmedOffset(double distance, const ZaGeVector3d& planeNormal,
                            ZaArray<ZaSharedPtr<ZaGeCurve3d>>& offsetCurves,
                            ZaGe::OffsetCrvExtType extType = ZaGe::kFillet,
                            const ZaGeTol& tol = ZaGeContext::gTol) const;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const;
  bool explode(ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves, ZaGeIntArray& isNewCurve,
               const ZaGeInterval* range = nullptr) const;
  /// A new heap 2D handle owned by the caller over the implementation's 2D
  /// object, or null when there is none (nothing is allocated then). Throws
  /// std::bad_alloc when the handle cannot be allocated.
  ZaGeEntity2d* convertTo2d(bool keepParam = false, const ZaGeTol& tol = ZaGeContext::gTol) const;

 protected:
  ZaGeCurve3d() = default;
  /// Leaves the implementation null; a concrete copy constructor connects a
  /// copy of the source's implementation object.
  ZaGeCurve3d(const ZaGeCurve3d& src) : ZaGeEntity3d(src) {}

  ZaGeCurve3dImpl* impl() const;
};
