// The implementation shared by the 3D infinite line, segment and ray: a point
// and a direction, the point and parameter questions, parallelism, plane
// relations, line-line intersection and the algorithms common to the three.
#pragma once

#include "geometry/curves/ZaGeCurve3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeInterval.h"

class ZaGeCurve3d;
class ZaGeLine3d;
class ZaGeLinearEnt3d;
class ZaGePlanarEnt;
class ZaGePlanarEntImpl;
class ZaGePlane;

/// Implementation base of the straight 3D curves. The point at parameter t is
/// origin + t * direction, with the direction stored at any length (zero
/// included), so distances along the curve are |t2 - t1| * |direction| and a
/// distance tolerance d corresponds to the parameter tolerance d / |direction|.
/// The kinds differ only in their interval (ZaGeLine3dImpl, ZaGeLineSeg3dImpl,
/// ZaGeRay3dImpl); no object of exactly this kind is made by the library.
///
/// A zero or too short direction raises nothing here: point tests answer
/// false, paramOf answers 0, the unit direction is the stored vector.
class ZaGeLinearEnt3dImpl : public ZaGeCurve3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeLinearEnt3dImpl)

  ZaGeLinearEnt3dImpl() = default;
  ZaGeLinearEnt3dImpl(const ZaGeLinearEnt3dImpl& other);
  ZaGeLinearEnt3dImpl& operator=(const ZaGeLinearEnt3dImpl& other);
  ~ZaGeLinearEnt3dImpl() override = default;

  // ---- entity and curve slots -------------------------------------------
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  /// Not implemented at this level (null if the error hook returns).
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;

  ZaGeCurve3dImpl& reverseParam() override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
                             const ZaGeInterval* interval, const ZaGeTol& tol) const override;
  // The point forms below answer exactly (the projection clamped to the own
  // interval) where a general curve needs a numeric search.
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                             const ZaGeTol& tol) const override;
  void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                         ZaGePointOnCurve3d& pntOnCurve, const ZaGeTol& tol) const override;
  double distanceTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                    const ZaGeTol& tol) const override;
  void getClosestPointTo(const ZaGeCurve3d& thisCurve, const ZaGeCurve3d& otherCurve,
                         ZaGePointOnCurve3d& pntOnThis, ZaGePointOnCurve3d& pntOnOther,
                         const ZaGeTol& tol) const override;
  bool getNormalPoint(const ZaGePoint3d& point, ZaGePointOnCurve3d& pntOnCurve,
                      const ZaGeTol& tol) const override;
  ZaGeBoundBlock3d boundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const override;
  ZaGeBoundBlock3d orthoBoundBlock(const ZaGeCurve3d& curve,
                                   const ZaGeInterval& range) const override;
  ZaGeExtents3d getGeomExtents(const ZaGeInterval& range,
                               const ZaGeMatrix3d* coordSystem) const override;
  /// Not implemented at this level (false if the error hook returns); each
  /// kind tests its own interval.
  bool isOn(double param, const ZaGeTol& tol) const override;
  bool isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& point, const ZaGeTol& tol) const override;
  bool isOn(const ZaGeCurve3d& curve, const ZaGePoint3d& point, double& param,
            const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                 const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve3d& curve, const ZaGePoint3d& point, const ZaGeInterval* interval,
                 const ZaGeTol& tol) const override;
  ZaResult getTrimmedOffset(const ZaGeCurve3d& curve, double distance,
                            const ZaGeVector3d& planeNormal, ZaGeCurve3dPtrArray& offsetCurves,
                            ZaGe::OffsetCrvExtType extensionType,
                            const ZaGeTol& tol) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  bool isLinear(ZaGeLine3dImpl& line, const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  double paramAtLength(double fromParam, double length, bool forward,
                       double tol) const override;
  bool isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const override;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const override;
  void evaluate(double param, int numDeriv, ZaGeVector3d* derivs) const override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          ZaGePoint3dArray& points, ZaGeDoubleArray* params) const override;
  /// The image in the XY plane (z dropped) with the same parameters: a 2D
  /// segment over a bounded interval (and for a zero 2D direction), a ray
  /// over a half-bounded one, a line otherwise. New, owned by the caller.
  ZaGeEntity2dImpl* convertTo2d(const ZaGeCurve3d& curve, bool keepParam,
                                const ZaGeTol& tol) const override;

  using ZaGeCurve3dImpl::isOn;
  using ZaGeCurve3dImpl::paramOf;
  using ZaGeCurve3dImpl::closestPointTo;

  // ---- slots of the straight curves ------------------------------------
  /// The projection of `point` on the carrier line (no interval).
  virtual ZaGePoint3d closestPointTo(const ZaGePoint3d& point, const ZaGeTol& tol) const;
  /// The point at paramOf(point, interval), the projection clamped.
  virtual ZaGePoint3d closestPointTo(const ZaGePoint3d& point, double& param,
                                     const ZaGeInterval* interval, const ZaGeTol& tol) const;
  /// The parameter of the orthogonal projection on the carrier line, not
  /// clamped; 0 for a direction not longer than tol.equalVector.
  virtual double paramOf(const ZaGePoint3d& point, const ZaGeTol& tol) const;
  /// paramOf clamped to `interval` (the own interval when null).
  virtual double paramOf(const ZaGePoint3d& point, const ZaGeInterval* interval,
                         const ZaGeTol& tol) const;
  /// The point lies within tol.equalPoint of the carrier line.
  virtual bool isOn(const ZaGePoint3d& point, const ZaGeTol& tol) const;
  /// The single meeting point of the two entities (see the class comment of
  /// ZaGeLinearEnt3d). False leaves `point` untouched unless the carrier
  /// lines cross outside an entity's bounds.
  virtual bool intersectWith(const ZaGeLinearEnt3dImpl& other, ZaGePoint3d& point,
                             const ZaGeTol& tol) const;
  /// Not implemented for any straight curve.
  virtual bool projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir,
                                 ZaGePoint3d& pntOnThisLine, ZaGePoint3d& pntOnOtherLine,
                                 const ZaGeTol& tol) const;
  /// The common part of two colinear entities as a new entity owned by the
  /// caller; false with null when they do not overlap.
  virtual bool overlap(const ZaGeLinearEnt3dImpl& other, ZaGeLinearEnt3d*& result,
                       const ZaGeTol& tol) const;
  virtual bool isOn(const ZaGePlane& plane, const ZaGeTol& tol) const;
  virtual bool isParallelTo(const ZaGeLinearEnt3dImpl& other, const ZaGeTol& tol) const;
  virtual bool isParallelTo(const ZaGePlanarEntImpl& plane, const ZaGeTol& tol) const;
  virtual bool isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const;
  virtual bool isPerpendicularTo(const ZaGePlanarEnt& plane, const ZaGeTol& tol) const;
  virtual bool isColinearTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const;
  virtual void getPerpPlane(const ZaGePoint3d& point, ZaGePlane& plane) const;
  virtual ZaGePoint3d pointOnLine() const;
  /// The unit direction; the stored vector when of zero length by gTol.
  virtual ZaGeVector3d direction() const;
  virtual void getLine(ZaGeLine3d& line) const;
  virtual void get(ZaGePoint3d& origin, ZaGeVector3d& direction) const;

  // ---- non-virtual -------------------------------------------------------
  /// The line-plane intersection behind ZaGeLinearEnt3d::intersectWith(plane).
  static bool intersectWith(const ZaGeLinearEnt3d& line, const ZaGePlanarEnt& plane,
                            ZaGePoint3d& point, const ZaGeTol& tol);
  /// The parameter range of this entity covered by the corners of `block`.
  void projectBlockTo(const ZaGeCurve3d& curve, const ZaGeBoundBlock3d& block,
                      ZaGeInterval& range, const ZaGeTol& tol) const;

  /// The own interval read into a fresh interval of tolerance `tol`.
  ZaGeInterval ownInterval(double tol = 1e-12) const;
  /// origin + t * direction.
  ZaGePoint3d pointAt(double t) const { return m_origin + m_direction * t; }
  /// The stored, unnormalised direction.
  const ZaGeVector3d& storedDirection() const { return m_direction; }
  /// Whether `point` lies within tol.equalPoint of the carrier line, whatever
  /// the bounds of the derived kind.
  bool isOnCarrier(const ZaGePoint3d& point, const ZaGeTol& tol) const;

 protected:
  ZaGePoint3d m_origin = ZaGePoint3d::kOrigin;
  ZaGeVector3d m_direction = ZaGeVector3d::kXAxis;

 private:
  bool intersectColinear(const ZaGeLinearEnt3dImpl& other, ZaGePoint3d& point,
                         const ZaGeTol& tol) const;
  void closestPointsParallel(const ZaGeCurve3d& thisCurve, const ZaGeCurve3d& otherCurve,
                             ZaGePointOnCurve3d& pntOnThis, ZaGePointOnCurve3d& pntOnOther,
                             const ZaGeTol& tol) const;
};

/// A new straight curve over `range` of `impl`: a segment over a bounded
/// range, a ray along `direction` over a half-bounded one; an unbounded range
/// leaves `result` untouched. Throws std::bad_alloc when memory runs out.
void getLinearEntityFromInterval(const ZaGeEntity3dImpl* impl, const ZaGeInterval& range,
                                 ZaGeCurve3d*& result, const ZaGeVector3d& direction);
