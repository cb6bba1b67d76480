// The 3D ellipse and elliptical arc of the geometry library.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCircArc3d;
class ZaGeEllipArc3dImpl;
class ZaGeExtents3d;
class ZaGeLinearEnt3d;
class ZaGePlanarEnt;
class ZaGePlane;

/// An ellipse or elliptical arc: centre, unit major and minor axes, their
/// radii and the angles of its ends measured from the major axis. A handle
/// over a pooled ZaGeEllipArc3dImpl; copies copy the data. No setter
/// validates its input; orthogonalizeAxes turns skewed axes (after a
/// non-uniform transform) back into principal ones.
class ZaGeEllipArc3d : public ZaGeCurve3d {
 public:
  /// The unit circle in the XY plane, full range.
  ZaGeEllipArc3d();
  ZaGeEllipArc3d(const ZaGeEllipArc3d& src);
  explicit ZaGeEllipArc3d(const ZaGeCircArc3d& circle);
  ZaGeEllipArc3d(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
                 double majorRadius, double minorRadius);
  ZaGeEllipArc3d(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAngle, double endAngle);
  ZaGeEllipArc3d& operator=(const ZaGeEllipArc3d& other);
  /// A handle that owns `impl` (null gives a default ellipse).
  static ZaGeEllipArc3d* adopt(ZaGeEllipArc3dImpl* impl);

  void getPlane(ZaGePlane& plane) const;
  bool isCircular(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The whole ellipse contains the point (arc ends and plane ignored).
  bool isInside(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGePoint3d center() const;
  double minorRadius() const;
  double majorRadius() const;
  ZaGeVector3d minorAxis() const;
  ZaGeVector3d majorAxis() const;
  /// majorAxis x minorAxis, not normalised.
  ZaGeVector3d normal() const;
  double startAng() const;
  double endAng() const;
  ZaGePoint3d startPoint() const;
  ZaGePoint3d endPoint() const;
  /// The unit tangent at `param`.
  ZaGeVector3d tangentAt(double param) const;
  /// Condition 13 (arc unchanged) for degenerate axes, else 0.
  void orthogonalizeAxes(const ZaGeTol& tol, ZaGe::ErrorCondition& condition);
  /// Degenerate axes report eDegenerateGeometry through the error hook.
  void orthogonalizeAxes(const ZaGeTol& tol = ZaGeContext::gTol);
  /// Adds the arc's extreme points to `ext` (it is not reset).
  void getGeomExtents(ZaGeExtents3d& ext) const;
  /// See ZaGeEllipArc3dImpl::inverseTangent.
  ZaResult inverseTangent(const ZaGeVector3d& dir, ZaGeDoubleArray& params) const;
  ZaResult inverseTangentPlane(const ZaGePlanarEnt& plane, ZaGeDoubleArray& params) const;

  ZaGeEllipArc3d& setCenter(const ZaGePoint3d& center);
  /// A negative value reverses the axis and stores the magnitude.
  ZaGeEllipArc3d& setMinorRadius(double radius);
  ZaGeEllipArc3d& setMajorRadius(double radius);
  ZaGeEllipArc3d& setAxes(const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis);
  /// An end below the start is raised by whole turns.
  ZaGeEllipArc3d& setAngles(double startAngle, double endAngle);
  ZaGeEllipArc3d& set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
                      double majorRadius, double minorRadius);
  ZaGeEllipArc3d& set(const ZaGePoint3d& center, const ZaGeVector3d& majorAxis, const ZaGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAngle, double endAngle);
  ZaGeEllipArc3d& set(const ZaGeCircArc3d& circle);
  /// Appends `other`, which continues this arc on the same ellipse; a
  /// refusal reports eInvalidInput and leaves the arc unchanged.
  ZaGeEllipArc3d& joinWith(const ZaGeEllipArc3d& other, const ZaGeTol& tol = ZaGeContext::gTol);

  /// Points common to the arc and the line; false with numInt 0 when none.
  bool intersectWith(const ZaGeLinearEnt3d& line, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Points common to the arc and the plane; false with numInt 0 when none.
  bool intersectWith(const ZaGePlanarEnt& plane, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The meeting points of the arc and the line as seen along `projDir`:
  /// pairs of an arc point and a line point; false with numInt 0 (all
  /// points at the origin) when there is none.
  bool projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir, int& numInt,
                         ZaGePoint3d& pntOnArc1, ZaGePoint3d& pntOnArc2, ZaGePoint3d& pntOnLine1,
                         ZaGePoint3d& pntOnLine2, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The arc point nearest to the plane; `pointOnPlane` gets its partner.
  /// A plane through the centre of a proper ellipse reports eInvalidInput
  /// through the error hook; if the hook returns, the answer is the centre
  /// and its foot on the plane.
  ZaGePoint3d closestPointToPlane(const ZaGePlanarEnt& plane, ZaGePoint3d& pointOnPlane,
                                  const ZaGeTol& tol = ZaGeContext::gTol) const;

  ZaGeEllipArc3dImpl* ellipImpl() const;
};
