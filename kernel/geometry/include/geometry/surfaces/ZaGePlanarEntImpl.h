// The implementation of planes and bounded planes: a linear
// parametrisation O + u*U + v*V with a unit normal and an envelope.
#pragma once

#include "geometry/surfaces/ZaGeSurfaceImpl.h"

class ZaGeLinearEnt3d;
class ZaGeLinearEnt3dImpl;
class ZaGePlanarEnt;

/// Holds the whole state of the planar kinds and nearly all their
/// operations. U and V may have any length and need not be perpendicular;
/// N is unit along U x V for every non-degenerate definition, and its sense
/// is the orientation (left-handed when N . (U x V) < 0). An abstract kind:
/// `copy` is not implemented. Degenerate definitions are accepted; paramOf
/// then reports eInvalidAxis through the error hook.
class ZaGePlanarEntImpl : public ZaGeSurfaceImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGePlanarEntImpl)
  // Made only by geHeapNew: a plain new would hand pool-freed memory to the C heap.
  static void* operator new(std::size_t) = delete;

  ZaGePlanarEntImpl() = default;
  ZaGePlanarEntImpl(const ZaGePlanarEntImpl&) = default;
  ZaGePlanarEntImpl& operator=(const ZaGePlanarEntImpl&) = default;
  ~ZaGePlanarEntImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Same kind, O within equalPoint, U, V, N per component within
  /// equalVector; envelopes are not compared.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  /// The normal follows the image of the old normal; handedness is kept.
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  bool isLeftHanded() const override;
  ZaGePoint2d paramOf(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  /// The parameters clamped into the box, or into the envelope without one.
  ZaGePoint2d paramOf(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeUvBox* box,
                      const ZaGeTol& tol) const override;
  bool isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
            const ZaGeTol& tol) const override;
  ZaGePoint3d closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint2d& param,
                             const ZaGeUvBox* box, const ZaGeTol& tol) const override;
  /// The orthogonal projection onto the infinite plane.
  ZaGePoint3d closestPointTo(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  double distanceTo(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  bool isNormalReversed() const override;
  /// Negates N; U and V stay.
  ZaGeSurfaceImpl& reverseNormal() override;
  void getEnvelope(ZaGeInterval& uRange, ZaGeInterval& vRange) const override;
  bool isClosedInU(const ZaGeTol& tol) const override;
  bool isClosedInV(const ZaGeTol& tol) const override;
  void evaluate(const ZaGePoint2d& param, int order, ZaGeVector3d* derivatives,
                ZaGeVector3d* normal) const override;
  /// Box of the four corners; missing bounds come from the envelope. No
  /// finite range throws ZaError(eInvalidInput).
  ZaGeExtents3d getGeomExtents(const ZaGeUvBox& box, const ZaGeMatrix3d* frame) const override;
  // The other forms stay visible beside the plane's own isOn below.
  using ZaGeSurfaceImpl::isOn;
  bool isOn(const ZaGeSurface& surf, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  bool project(const ZaGeSurface& surf, const ZaGePoint3d& p, ZaGePoint3d& projected,
               const ZaGeTol& tol) const override;
  /// A segment over a bounded range, else an infinite line, along V through
  /// O + param * U (byU) or along U through O + param * V.
  ZaGeCurve3d* makeIsoparamCurve(bool byU, double param, const ZaGeInterval& range) const override;
  /// Stores the intervals; a bounded reversed one is stored swapped.
  bool setEnvelope(const ZaGeInterval& uRange, const ZaGeInterval& vRange) override;
  /// A plane has no poles: false, nothing written.
  bool getPoles(const ZaGeSurface& surf, ZaGeDoubleArray* uParams, ZaGeDoubleArray* vParams,
                ZaGePoint3dArray* uPoints, ZaGePoint3dArray* vPoints, double tol) const override;

  /// On the plane (unless skipped) and within the envelope widened by
  /// equalPoint in parameter units.
  virtual bool isOn(const ZaGePoint3d& p, const ZaGeTol& tol, bool skipPlaneTest) const;
  /// Closest point on this entity to the other; envelopes are ignored.
  virtual ZaGePoint3d closestPointToPlanarEnt(const ZaGePlanarEntImpl& other, ZaGePoint3d& pointOnOther,
                                              const ZaGeTol& tol) const;
  /// The line's direction is perpendicular to N.
  virtual bool isParallelTo(const ZaGeLinearEnt3dImpl& line, const ZaGeTol& tol) const;
  virtual bool isParallelTo(const ZaGePlanarEntImpl& other, const ZaGeTol& tol) const;
  /// The line's direction is parallel to N (either sense).
  virtual bool isPerpendicularTo(const ZaGeLinearEnt3d& line, const ZaGeTol& tol) const;
  virtual bool isPerpendicularTo(const ZaGePlanarEntImpl& other, const ZaGeTol& tol) const;
  virtual bool isCoplanarTo(const ZaGePlanarEntImpl& other, const ZaGeTol& tol) const;
  virtual void get(ZaGePoint3d& origin, ZaGeVector3d& uAxis, ZaGeVector3d& vAxis) const;
  virtual void get(ZaGePoint3d& uPnt, ZaGePoint3d& origin, ZaGePoint3d& vPnt) const;
  virtual ZaGePoint3d pointOnPlane() const;
  virtual ZaGeVector3d normal() const;
  virtual void getCoefficients(double& a, double& b, double& c, double& d) const;
  /// O and the normalised axes; a zero axis reports eInvalidInput.
  virtual void getCoordSystem(ZaGePoint3d& origin, ZaGeVector3d& axis1, ZaGeVector3d& axis2) const;
  virtual double signedDistanceTo(const ZaGePoint3d& p) const;
  /// Moves p along `direction` onto the plane; false for a direction
  /// parallel to it.
  virtual bool project(const ZaGePoint3d& p, const ZaGeVector3d& direction, ZaGePoint3d& result,
                       const ZaGeTol& tol) const;

  /// Definitions; each clears the normal-reversed flag and keeps the
  /// envelope. (a, b, c) shorter than 1e-25 reports eInvalidInput and
  /// changes nothing when the hook returns.
  ZaGePlanarEntImpl& set(const ZaGePoint3d& point, const ZaGeVector3d& normal);
  ZaGePlanarEntImpl& set(double a, double b, double c, double d);
  ZaGePlanarEntImpl& set(const ZaGePoint3d& origin, const ZaGeVector3d& uAxis, const ZaGeVector3d& vAxis);
  ZaGePlanarEntImpl& set(const ZaGePoint3d& uPnt, const ZaGePoint3d& origin, const ZaGePoint3d& vPnt);
  bool isOnPlane(const ZaGePoint3d& p, const ZaGeTol& tol) const;
  /// Unclamped parameters of the projection along N; a degenerate frame
  /// reports eInvalidAxis and answers (0, 0) when the hook returns.
  ZaGePoint2d paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const;
  bool project(const ZaGePoint3d& p, ZaGePoint3d& result, const ZaGeTol& tol) const;

  /// The crossing of `line` with `plane` (ZaGeLinearEnt3dImpl::intersectWith):
  /// false when the line misses the plane, its bounds or the envelope, or
  /// lies in the plane.
  static bool intersectWith(const ZaGePlanarEnt& plane, const ZaGeLinearEnt3d& line, ZaGePoint3d& point,
                            const ZaGeTol& tol);
  /// The crossing, written to `pointOnLine` and returned, when there is one.
  /// Otherwise `pointOnLine` is the bounded end of `line` nearer the plane
  /// (the line's own point when it has no bounded end) and its projection
  /// onto the infinite plane is returned. Envelopes play no part then.
  /// The straight isoline of `surface` (whose isolines are straight): a
  /// segment over a range bounded on both sides, else a line. `origin` is
  /// not used.
  static ZaGeCurve3d* makeIsoparamCurve(const ZaGeSurfaceImpl& surface, bool byU, double param,
                                        const ZaGeInterval& range, const ZaGePoint3d& origin);
  static ZaGePoint3d closestPointToLinearEnt(const ZaGePlanarEnt& plane, const ZaGeLinearEnt3d& line,
                                             ZaGePoint3d& pointOnLine, const ZaGeTol& tol);

 protected:
  ZaGePoint3d m_origin;
  ZaGeVector3d m_uAxis;
  ZaGeVector3d m_vAxis;
  ZaGeVector3d m_normal;
  ZaGeInterval m_uInterval;
  ZaGeInterval m_vInterval;
};
