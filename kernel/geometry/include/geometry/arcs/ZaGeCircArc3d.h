// The 3D circle and circular arc of the geometry library.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCircArc3dImpl;
class ZaGeExtents3d;
class ZaGeLine3d;
class ZaGeLinearEnt3d;
class ZaGePlanarEnt;
class ZaGePlane;

/// A circle or circular arc: centre, normal, reference vector (angle 0),
/// radius and the angles of its ends measured from the reference vector.
/// A handle over a pooled ZaGeCircArc3dImpl; copies copy the data.
/// Evaluation, ranges, bounding and sampling are those of the arc core
/// (ZaGeEllipImpl.h). A negative radius given to a public setter is stored
/// as its magnitude with both axes reversed.
class ZaGeCircArc3d : public ZaGeCurve3d {
 public:
  /// The unit circle in the XY plane, full range.
  ZaGeCircArc3d();
  ZaGeCircArc3d(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius);
  ZaGeCircArc3d(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGeVector3d& refVec, double radius,
                double startAngle, double endAngle);
  /// The arc from p1 through p2 to p3. Never fails: collinear points give
  /// the half circle over p1 and p3 (or p1 and p2), coinciding ones the
  /// unit circle.
  ZaGeCircArc3d(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3);
  ZaGeCircArc3d(const ZaGeCircArc3d& src);
  ZaGeCircArc3d& operator=(const ZaGeCircArc3d& other);
  /// A handle that owns `impl` (null gives a default circle).
  static ZaGeCircArc3d* adopt(ZaGeCircArc3dImpl* impl);

  ZaGePoint3d center() const;
  ZaGeVector3d normal() const;
  ZaGeVector3d refVec() const;
  double radius() const;
  double startAng() const;
  double endAng() const;
  ZaGePoint3d startPoint() const;
  ZaGePoint3d endPoint() const;
  void getPlane(ZaGePlane& plane) const;
  /// The distance from the centre is below radius + tol.equalPoint.
  bool isInside(const ZaGePoint3d& p, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Adds the arc's extreme points to `ext` (the centre for a radius of at
  /// most 1e-10).
  void getGeomExtents(ZaGeExtents3d& ext) const;

  ZaGeCircArc3d& setCenter(const ZaGePoint3d& center);
  ZaGeCircArc3d& setRadius(double radius);
  /// An end below the start is raised by whole turns.
  ZaGeCircArc3d& setAngles(double startAngle, double endAngle);
  ZaGeCircArc3d& setAxes(const ZaGeVector3d& normal, const ZaGeVector3d& refVec);
  ZaGeCircArc3d& set(const ZaGePoint3d& center, const ZaGeVector3d& normal, double radius);
  ZaGeCircArc3d& set(const ZaGePoint3d& center, const ZaGeVector3d& normal, const ZaGeVector3d& refVec,
                     double radius, double startAngle, double endAngle);
  /// Collinear or coinciding points report eInvalidInput through the
  /// error hook and leave the arc unchanged.
  ZaGeCircArc3d& set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3);
  /// Collinear or coinciding points: condition 8, the arc unchanged.
  ZaGeCircArc3d& set(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                     ZaGe::ErrorCondition& condition);
  /// Does nothing: the arc and every output stay as they are.
  ZaGeCircArc3d& set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeCurve3d& curve3,
                     double& param1, double& param2, double& param3, bool& success);
  /// Appends `other`, which continues this arc on the same circle; a
  /// refusal reports eInvalidInput and leaves the arc unchanged.
  ZaGeCircArc3d& joinWith(const ZaGeCircArc3d& other, const ZaGeTol& tol = ZaGeContext::gTol);

  /// The line tangent to the circle at `point`, which must lie on the
  /// circle within tol.equalPoint; false otherwise (line unchanged).
  bool tangent(const ZaGePoint3d& point, ZaGeLine3d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// As above; condition 10 when made, 9 for a point outside the circle,
  /// 11 for one inside.
  bool tangent(const ZaGePoint3d& point, ZaGeLine3d& line, const ZaGeTol& tol,
               ZaGe::ErrorCondition& condition) const;
  /// Points common to the arc and the line; false with numInt 0 when none.
  bool intersectWith(const ZaGeLinearEnt3d& line, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Points common to both arcs; false with numInt 0 when none (also for
  /// arcs of one circle, whose overlap is not reported as points).
  bool intersectWith(const ZaGeCircArc3d& arc, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Points common to the arc and the plane; false with numInt 0 when none
  /// (also for an arc lying in the plane).
  bool intersectWith(const ZaGePlanarEnt& plane, int& numInt, ZaGePoint3d& p1, ZaGePoint3d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The meeting points of the arc and the line as seen along `projDir`:
  /// pairs of an arc point and a line point; false with numInt 0 (all
  /// points at the origin) when there is none.
  bool projIntersectWith(const ZaGeLinearEnt3d& line, const ZaGeVector3d& projDir, int& numInt,
                         ZaGePoint3d& pntOnArc1, ZaGePoint3d& pntOnArc2, ZaGePoint3d& pntOnLine1,
                         ZaGePoint3d& pntOnLine2, const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The arc point nearest to the plane; `pointOnPlane` gets its partner.
  ZaGePoint3d closestPointToPlane(const ZaGePlanarEnt& plane, ZaGePoint3d& pointOnPlane,
                                  const ZaGeTol& tol = ZaGeContext::gTol) const;

  ZaGeCircArc3dImpl* circImpl() const;
};
