// The public handle of every 2D curve. It holds no geometry: each query and
// edit goes to the implementation object (a ZaGeCurve2dImpl subclass).
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeEntity2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaGeBoundBlock2d;
class ZaGeCurve2d;
class ZaGeCurve2dImpl;
class ZaGeCurve3d;
class ZaGeEntity3d;
class ZaGeExtents2d;
class ZaGeLine2d;
class ZaGePointOnCurve2d;
class ZaGeSurface;

using ZaGeCurve2dPtrArray = ZaArray<ZaSharedPtr<ZaGeCurve2d>>;

/// Handle over a ZaGeCurve2dImpl. Every operation forwards to the
/// implementation operation of the same name, passing the handle itself
/// where that operation takes the curve first, and returns its result
/// unchanged; failures are the implementation's (false results, result
/// codes, thrown ZaError such as ZaError_GeNotImplemted). Beyond forwarding
/// the handle sets the curves of ZaGePointOnCurve2d results before the call
/// (this curve, resp. the other curve), records the closest-point,
/// bound-block and point-parameter queries with the replay recorder when it
/// is switched on, and computes the distance between two curves itself.
///
/// A concrete curve class derives from this handle and its implementation
/// from ZaGeCurve2dImpl: its constructors call connectTo(geHeapNew<Impl>(...))
/// and its copy constructor connects a copy of the source's implementation.
class ZaGeCurve2d : public ZaGeEntity2d {
 public:
  /// Takes ownership of `impl`: the handle of a curve that an implementation
  /// object hands out (offsets, pieces).
  explicit ZaGeCurve2d(ZaGeCurve2dImpl* impl);
  /// Assigns implementation to implementation when both are plain kCurve2d
  /// objects, else takes a copy of `other`'s implementation object.
  ZaGeCurve2d& operator=(const ZaGeCurve2d& other);
  ZaGeCurve2d& transformBy(const ZaGeMatrix2d& m);
  ZaGeCurve2d& translateBy(const ZaGeVector2d& v);
  ZaGeCurve2d& rotateBy(double angle, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);
  ZaGeCurve2d& mirror(const ZaGeLine2d& line);
  ZaGeCurve2d& scaleBy(double factor, const ZaGePoint2d& center = ZaGePoint2d::kOrigin);

  // ---- parameter range ----
  void getInterval(ZaGeInterval& range) const;
  void getInterval(ZaGeInterval& range, ZaGePoint2d& start, ZaGePoint2d& end) const;
  ZaGeCurve2d& reverseParam();
  ZaGeCurve2d& setInterval();
  bool setInterval(const ZaGeInterval& range);

  // ---- evaluation and membership ----
  ZaGePoint2d evalPoint(double param) const;
  ZaGePoint2d evalPoint(double param, int numDeriv, ZaGeVector2dArray& derivs) const;
  bool hasStartPoint(ZaGePoint2d& p) const;
  bool hasEndPoint(ZaGePoint2d& p) const;
  bool hasMidPoint(ZaGePoint2d& p, double fraction = 0.5) const;
  ZaGePoint2d midPoint(double fraction = 0.5) const;
  bool isOn(double param, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isOn(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isOn(const ZaGePoint2d& p, double& param, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded as "ProjectPoint".
  double paramOf(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  double paramOf(const ZaGePoint2d& p, const ZaGeInterval* range, const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- distances and closest points ("closestpoint" where noted) ----
  double distanceTo(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The distance between the two points of the public closestPointTo of
  /// the two curves (which records itself).
  double distanceTo(const ZaGeCurve2d& other, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded.
  ZaGePoint2d closestPointTo(const ZaGePoint2d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGePoint2d closestPointTo(const ZaGePoint2d& p, double& param, const ZaGeInterval* range = nullptr,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded.
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& other, ZaGePoint2d& pointOnOther,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; `result` gets this curve first.
  void getClosestPointTo(const ZaGePoint2d& p, ZaGePointOnCurve2d& result,
                         const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; the results get this and the other curve first.
  void getClosestPointTo(const ZaGeCurve2d& other, ZaGePointOnCurve2d& resultThis,
                         ZaGePointOnCurve2d& resultOther, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// `result` gets this curve first.
  bool getNormalPoint(const ZaGePoint2d& p, ZaGePointOnCurve2d& result,
                      const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; the parameter already in `approx` is the starting guess.
  void getLocalClosestPoints(const ZaGePoint2d& p, ZaGePointOnCurve2d& approx, const ZaGeInterval* range = nullptr,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Recorded; the parameters already in the results are the starting guesses.
  void getLocalClosestPoints(const ZaGeCurve2d& other, ZaGePointOnCurve2d& approxThis,
                             ZaGePointOnCurve2d& approxOther, const ZaGeInterval* rangeThis = nullptr,
                             const ZaGeInterval* rangeOther = nullptr,
                             const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- shape ----
  bool isClosed(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Fills `line`'s implementation object in place.
  bool isLinear(ZaGeLine2d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isPeriodic(double& period) const;
  bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool isDegenerate(ZaGeEntity2d*& degenerateEntity, const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- measures ----
  double length(double fromParam, double toParam, double tol = ZaGeContext::gTol.equalPoint()) const;
  double length(double tol = ZaGeContext::gTol.equalPoint()) const;
  double paramAtLength(double datumParam, double length, bool forward = true,
                       double tol = ZaGeContext::gTol.equalPoint()) const;
  bool area(double startParam, double endParam, double& value, const ZaGeTol& tol = ZaGeContext::gTol) const;

  // ---- extents ("Findboundingbox") ----
  ZaGeBoundBlock2d boundBlock() const;
  ZaGeBoundBlock2d boundBlock(const ZaGeInterval& range) const;
  ZaGeBoundBlock2d orthoBoundBlock() const;
  ZaGeBoundBlock2d orthoBoundBlock(const ZaGeInterval& range) const;
  ZaGeExtents2d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform = nullptr) const;

  // ---- sampling ----
  void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                       ZaGeDoubleArray& params) const;
  void getSamplePoints(int numSample, ZaGePoint2dArray& points) const;
  void getSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                       ZaGeDoubleArray* params) const;
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params = nullptr) const;
  void appendSamplePoints(int numSample, ZaGePoint2dArray& points) const;

  // ---- derived curves ----
  ZaResult getTrimmedOffset(double distance, ZaGeCurve2dPtrArray& offsetCurves,
                            ZaGe::OffsetCrvExtType extType = ZaGe::kFillet,
                            const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The pieces are new curves owned by the caller, or null.
  void getSplitCurves(double param, ZaGeCurve2d*& piece1, ZaGeCurve2d*& piece2) const;
  bool explode(ZaGeCurve2dPtrArray& curves, ZaGeIntArray& isNewCurve, const ZaGeInterval* range = nullptr) const;
  /// A new heap 3D handle owned by the caller over the implementation's 3D
  /// object (the curve in the plane z = 0), or null when there is none
  /// (nothing is allocated then). Throws std::bad_alloc when the handle
  /// cannot be allocated.
  ZaGeEntity3d* convertTo3d() const;
  /// Fills `curve3d`'s implementation object in place; a target of the wrong
  /// kind throws ZaError(eNotThatKindOfClass).
  void convertTo3d(ZaGeCurve3d& curve3d) const;
  /// The parameter-space curve of `curve` lying on `surface`, a new curve
  /// owned by the caller, or null. Throws ZaError(eInvalidInput) when either
  /// argument is null.
  static ZaGeCurve2d* restoreUvCurve(const ZaGeCurve3d* curve, const ZaGeSurface* surface,
                                     const ZaGeTol& tol = ZaGeContext::gTol);

 protected:
  ZaGeCurve2d() = default;
  /// Leaves the implementation null; a concrete copy constructor connects a
  /// copy of the source's implementation object.
  ZaGeCurve2d(const ZaGeCurve2d& src) : ZaGeEntity2d(src) {}

  ZaGeCurve2dImpl* impl() const;
};
