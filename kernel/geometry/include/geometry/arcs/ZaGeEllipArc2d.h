// The public 2D ellipse and elliptic arc.
#pragma once

#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeExtents2d.h"

class ZaGeCircArc2d;
class ZaGeEllipArc2dImpl;
class ZaGeLinearEnt2d;

/// Handle over a ZaGeEllipArc2dImpl: P(t) = C + R cos(t) X + r sin(t) Y
/// over [startAng, endAng], clockwise when X x Y < 0. Every constructor
/// builds the default unit circle and applies the matching set. No
/// operation reports an error of its own; see ZaGeEllipArc2dImpl.
class ZaGeEllipArc2d : public ZaGeCurve2d {
 public:
  ZaGeEllipArc2d();
  ZaGeEllipArc2d(const ZaGeEllipArc2d& src);
  explicit ZaGeEllipArc2d(const ZaGeCircArc2d& arc);
  ZaGeEllipArc2d(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
                 double majorRadius, double minorRadius);
  ZaGeEllipArc2d(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAng, double endAng);
  /// A handle owning `impl` (a default ellipse for null). On an allocation
  /// failure `impl` is deleted and the exception passes on.
  static ZaGeEllipArc2d* adopt(ZaGeEllipArc2dImpl* impl);

  ZaGePoint2d center() const;
  ZaGeVector2d majorAxis() const;
  ZaGeVector2d minorAxis() const;
  double majorRadius() const;
  double minorRadius() const;
  double startAng() const;
  double endAng() const;
  bool isClockWise() const;
  ZaGePoint2d startPoint() const;
  ZaGePoint2d endPoint() const;
  ZaGeEllipArc2d& setCenter(const ZaGePoint2d& center);
  /// A negative value flips the minor axis.
  ZaGeEllipArc2d& setMinorRadius(double radius);
  /// A negative value flips the major axis.
  ZaGeEllipArc2d& setMajorRadius(double radius);
  ZaGeEllipArc2d& setAxes(const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis);
  ZaGeEllipArc2d& setAngles(double startAng, double endAng);
  ZaGeEllipArc2d& set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
                      double majorRadius, double minorRadius);
  ZaGeEllipArc2d& set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAng, double endAng);
  ZaGeEllipArc2d& set(const ZaGeCircArc2d& arc);
  /// Appends the parameters (from the start) where the tangent is parallel
  /// to `direction`.
  void inverseTangent(const ZaGeVector2d& direction, ZaGeDoubleArray& params) const;
  void getGeomExtents(ZaGeExtents2d& extents) const;
  /// |X . Y| within tol.equalVector and |R - r| within tol.equalPoint.
  bool isCircular(const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// Inside the full ellipse (within tol.equalPoint).
  bool isInside(const ZaGePoint2d& point, const ZaGeTol& tol = ZaGeContext::gTol) const;
  bool intersectWith(const ZaGeLinearEnt2d& line, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                     const ZaGeTol& tol = ZaGeContext::gTol) const;
  /// The fields in place when both are ellipses, else a copy of the other's
  /// implementation object.
  ZaGeEllipArc2d& operator=(const ZaGeEllipArc2d& other);

 private:
  struct NoImpl {};
  explicit ZaGeEllipArc2d(NoImpl) {}
  ZaGeEllipArc2dImpl* ellipImpl() const;
  template <class F>
  void build(F apply);
};
