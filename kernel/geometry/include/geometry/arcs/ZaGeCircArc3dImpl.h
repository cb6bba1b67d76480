// The implementation object of the 3D circle and circular arc.
#pragma once

#include "geometry/arcs/ZaGeEllipImpl.h"
#include "geometry/basics/ZaGeHeap.h"

class ZaGeExtents3d;
class ZaGePlanarEnt;

/// A circular arc: the arc core with one radius, kept in m_minorRadius,
/// m_majorAxis the reference vector (angle 0). Conditions of the
/// constructions: 0 success, 8 collinear or coinciding points.
class ZaGeCircArc3dImpl : public EllipImpl<ZaGeEllip3dTraits> {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCircArc3dImpl)
  ZaGeCircArc3dImpl() = default;
  ZaGeCircArc3dImpl(const ZaGeCircArc3dImpl&) = default;
  ZaGeCircArc3dImpl& operator=(const ZaGeCircArc3dImpl&) = default;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override { return ZaGe::kCircArc3d; }
  ZaGeEntity3dImpl* copy() const override;
  double getMjrRadius() const override { return m_minorRadius; }
  void setMjrRadius(double radius) override { m_minorRadius = radius; }

  /// The angle about the normal from the reference vector, less the offset,
  /// moved into the interval; 0 for a point on the axis.
  double paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  /// Reference vector `ref`, minor axis normal x ref, both normalised.
  void setAxes(const ZaGeVector3d& normal, const ZaGeVector3d& ref) override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                         const ZaGeTol& tol) const override;
  /// Answered on elliptical arcs equal to the circles.
  void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other, ZaGePointOnCurve3d& result,
                         ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol) const override;
  double length(double fromParam, double toParam, double tol) const override;
  /// A zero radius reports eDegenerateGeometry and answers datumParam.
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  /// projectImpl of the arc core.
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const override;
  /// A 2D circular arc when the normal is parallel to Z, else the image of
  /// the equal elliptical arc (a 2D elliptic arc or segment).
  ZaGeEntity2dImpl* convertTo2d(const ZaGeCurve3d& curve, bool keepParam, const ZaGeTol& tol) const override;
  using EllipImpl::closestPointTo;
  using EllipImpl::getClosestPointTo;
  using EllipImpl::length;
  using EllipImpl::paramOf;

  /// Full circle; the radius keeps its sign only with `keepSign`.
  void set(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius, bool keepSign);
  /// Arc from `start` to `end` (raised by whole turns when below start).
  void set(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGeVector3d& ref, double radius,
           double start, double end, bool keepSign);
  /// Arc from p1 through p2 to p3; condition 8 leaves the arc unchanged.
  void set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3, ZaGe::ErrorCondition& condition);
  /// As above; a failure reports eInvalidInput through the error hook.
  void set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3);
  /// Appends `other`, which must continue this arc on the same circle;
  /// every refusal reports eInvalidInput and leaves the arc unchanged.
  void joinWith(const ZaGeCircArc3dImpl& other, const ZaGeTol& tol);
  /// The arc's extreme points added to `ext`.
  void getGeomExtents(ZaGeExtents3d& ext) const;
  using EllipImpl::getGeomExtents;

 protected:
  int sampleSegments(double sweep, double deviation) const override;
  EllipImpl* newSameKind() const override;
  ZaGeCurve3d* newHandle(EllipImpl* impl) const override;
};

/// Segments of sampling a circle of radius r over the sweep w at a chord
/// deviation: 0 for r = 0, at most 1500.
int getArcSegsCircArc3d(double w, double deviation, double r);
