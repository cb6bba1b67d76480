// The implementation object of the 3D ellipse and elliptical arc.
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/arcs/ZaGeEllipImpl.h"
#include "geometry/basics/ZaGeHeap.h"

class ZaGeCircArc3d;
class ZaGeCircArc3dImpl;
class ZaGeEllipArc3d;
class ZaGeExtents3d;
class ZaGeLinearEnt3d;

/// An elliptical arc: the arc core with the major radius in a field of its
/// own. Setters store both radii non-negative (a negative one flips its
/// axis); perpendicular axes and R >= r are restored only by
/// orthogonalizeAxes.
class ZaGeEllipArc3dImpl : public EllipImpl<ZaGeEllip3dTraits> {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeEllipArc3dImpl)
  ZaGeEllipArc3dImpl() = default;
  ZaGeEllipArc3dImpl(const ZaGeEllipArc3dImpl&) = default;
  ZaGeEllipArc3dImpl& operator=(const ZaGeEllipArc3dImpl&) = default;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override { return ZaGe::kEllipArc3d; }
  ZaGeEntity3dImpl* copy() const override;
  double getMjrRadius() const override { return m_majorRadius; }
  void setMjrRadius(double radius) override { m_majorRadius = radius; }

  /// Also for axes that are not perpendicular; 0 for a point on the axis.
  /// A zero radius reports eDegenerateGeometry and answers 0.
  double paramOf(const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  bool isOn(const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, const ZaGeTol& tol) const override;
  ZaGePoint3d closestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGePoint3d& p, ZaGePointOnCurve3d& result,
                         const ZaGeTol& tol) const override;
  /// Lines and coplanar circles are answered in closed form; other pairs
  /// go to the curve base's search. Absence is never reported: the points
  /// on curves always get parameters.
  void getClosestPointTo(const ZaGeCurve3d& curve, const ZaGeCurve3d& other, ZaGePointOnCurve3d& result,
                         ZaGePointOnCurve3d& resultOther, const ZaGeTol& tol) const override;
  void getClosestPointToLine(const ZaGeEllipArc3d& arc, const ZaGeLinearEnt3d& line, ZaGePointOnCurve3d& onArc,
                             ZaGePointOnCurve3d& onLine, const ZaGeTol& tol) const;
  void getClosestPointToArc(const ZaGeEllipArc3d& arc, const ZaGeEllipArc3d& other, ZaGePointOnCurve3d& onArc,
                            ZaGePointOnCurve3d& onOther, const ZaGeTol& tol) const;
  void getClosestPointToArc(const ZaGeEllipArc3d& arc, const ZaGeCircArc3d& other, ZaGePointOnCurve3d& onArc,
                            ZaGePointOnCurve3d& onOther, const ZaGeTol& tol) const;
  /// Exact for a circle; the numeric search of the curve base otherwise.
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  /// projectImpl of the arc core.
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const override;
  /// The image in the XY plane: a 2D segment for an arc seen edge-on, else
  /// a 2D elliptic arc with the same parameters; null when the projection
  /// gives neither.
  ZaGeEntity2dImpl* convertTo2d(const ZaGeCurve3d& curve, bool keepParam, const ZaGeTol& tol) const override;
  using EllipImpl::closestPointTo;
  using EllipImpl::getClosestPointTo;
  using EllipImpl::isOn;
  using EllipImpl::paramOf;

  void set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
           double majorRadius, double minorRadius);
  void set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
           double majorRadius, double minorRadius, double startAngle, double endAngle);
  void set(const ZaGeCircArc3dImpl& circle);
  /// Appends `other`, which must continue this arc on the same ellipse;
  /// every refusal reports eInvalidInput and leaves the arc unchanged.
  void joinWith(const ZaGeEllipArc3dImpl& other, const ZaGeTol& tol);

  bool isCircular(const ZaGeTol& tol) const;
  /// The whole ellipse contains the point (arc limits and plane ignored).
  bool isInside(const ZaGePoint3d& p, const ZaGeTol& tol) const;
  /// Appends the parameters within the arc where the tangent is parallel
  /// to `dir`; eDegenerateGeometry (nothing appended) when `dir` has no
  /// component in the arc's plane.
  ZaResult inverseTangent(const ZaGeVector3d& dir, ZaGeDoubleArray& params) const;
  /// The parameters where the coordinate along the plane's normal is
  /// extreme; eDegenerateGeometry when the planes are parallel.
  ZaResult inverseTangentPlane(const ZaGePlanarEnt& plane, ZaGeDoubleArray& params) const;
  /// The arc's extreme points added to `ext`.
  void getGeomExtents(ZaGeExtents3d& ext) const;
  using EllipImpl::getGeomExtents;

  double m_majorRadius = 1.0;

 protected:
  EllipImpl* newSameKind() const override;
  ZaGeCurve3d* newHandle(EllipImpl* impl) const override;

 private:
  void addDegenerateExtents(ZaGeExtents3d& ext, bool majorDeg, bool minorDeg) const;
};
