// The public 2D circle and circular arc: the curve of polyline bulges, 2D
// arcs and shape-font arcs.
#pragma once

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeExtents2d.h"

class ZaGeCircArc2dImpl;
class ZaGeLine2d;
class ZaGeLinearEnt2d;

/// Handle over a ZaGeCircArc2dImpl. P(t) = C + r cos(t) X + r sin(t) Y with
/// Y = X turned left (counter-clockwise) or right (clockwise); the angles
/// run from the reference vector X in the arc's own sense. Every
/// constructor builds the default unit circle and applies the matching set;
/// see ZaGeCircArc2dImpl for the failure of each operation.
class ZaGeCircArc2d : public ZaGeCurve2d {
 public:
  ZaGeCircArc2d();
  ZaGeCircArc2d(const ZaGeCircArc2d& src);
  ZaGeCircArc2d(const ZaGePoint2d& center, double radius);
  ZaGeCircArc2d(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                const ZaGeVector2d& refVec = ZaGeVector2d::kXAxis, bool isClockWise = false);
  ZaGeCircArc2d(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3);
  /// Equal points or a zero bulge report eInvalidInput through the error
  /// hook (the default hook throws).
  ZaGeCircArc2d(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value, bool isHeight = false);
  /// A handle owning `impl` (a default circle for null). On an allocation
  /// failure `impl` is deleted and the exception passes on.
  static ZaGeCircArc2d* adopt(ZaGeCircArc2dImpl* impl);

  ZaGePoint2d center() const;
  double radius() const;
  ZaGeVector2d refVec() const;
  double startAng() const;
  double endAng() const;
  /// The start measured from the world x axis in the arc's sense, in [0, 2pi).
  double startAngFromXAxis() const;
  /// startAngFromXAxis plus the sweep, not reduced.
  double endAngFromXAxis() const;
  bool isClockWise() const;
  ZaGePoint2d startPoint() const;
  ZaGePoint2d endPoint() const;
  ZaGeCircArc2d& setCenter(const ZaGePoint2d& center);
  ZaGeCircArc2d& setRadius(double radius);
  ZaGeCircArc2d& setAngles(double startAng, double endAng);
  ZaGeCircArc2d& setRefVec(const ZaGeVector2d& vec);
  ZaGeCircArc2d& set(const ZaGePoint2d& center, double radius);
  ZaGeCircArc2d& set(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                     const ZaGeVector2d& refVec = ZaGeVector2d::kXAxis, bool isClockWise = false);
  ZaGeCircArc2d& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3);
  /// Condition 8 leaves the arc unchanged when the points define no circle.
  ZaGeCircArc2d& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3,
                     ZaGe::ErrorCondition& condition);
  ZaGeCircArc2d& set(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value, bool isHeight = false);
  /// Arcs tangent to curves: not implemented.
  ZaGeCircArc2d& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, double radius, double& param1,
                     double& param2, bool& success);
  ZaGeCircArc2d& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeCurve2d& curve3,
                     double& param1, double& param2, double& param3, bool& success);
  /// The extents of the arc over its own interval.
  void getGeomExtents(ZaGeExtents2d& extents) const;
  /// Inside the full circle (within tol.equalPoint).
  bool isInside(const ZaGePoint2d& point, const ZaGeTol& tol = ZaGeContext::gTol) const;
  ZaGeCircArc2d& setToComplement();
  bool intersectWith(const ZaGeLinearEnt2d& line, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool intersectWith(const ZaGeCircArc2d& arc, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol, ZaGe::ErrorCondition& condition) const;
  /// The fields in place when both are circles, else a copy of the other's
  /// implementation object.
  ZaGeCircArc2d& operator=(const ZaGeCircArc2d& other);

 private:
  struct NoImpl {};
  explicit ZaGeCircArc2d(NoImpl) {}
  ZaGeCircArc2dImpl* circImpl() const;
  template <class F>
  void build(F apply);
};
