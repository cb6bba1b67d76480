// Implementation object of the 2D ellipse and elliptic arc: the shared arc
// core with a major radius of its own, the constructions, line crossings,
// closest points and tangent-direction parameters.
#pragma once

#include "geometry/arcs/ZaGeEllipImpl2d.h"
#include "geometry/basics/ZaGeHeap.h"

class ZaGeCircArc2dImpl;
class ZaGeLinearEnt2dImpl;

/// The ellipse: R is a field after the core's. Nothing forces R >= r or
/// perpendicular axes. Pooled; the default object is the counter-clockwise
/// unit circle. No operation here reports an error of its own.
class ZaGeEllipArc2dImpl : public ZaGeEllipImpl2d {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeEllipArc2dImpl)
  ZaGeEllipArc2dImpl() = default;
  ZaGeEllipArc2dImpl(const ZaGeEllipArc2dImpl&) = default;
  ZaGeEllipArc2dImpl& operator=(const ZaGeEllipArc2dImpl&) = default;
  /// These run the set of the same arguments.
  ZaGeEllipArc2dImpl(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
                     double majorRadius, double minorRadius);
  ZaGeEllipArc2dImpl(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
                     double majorRadius, double minorRadius, double startAng, double endAng);
  explicit ZaGeEllipArc2dImpl(const ZaGeCircArc2dImpl& circle);
  ~ZaGeEllipArc2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// The nearest point within the own interval (axes taken as perpendicular).
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  /// The nearest point within `range` (the own interval when null). A zero
  /// radius reports eDegenerateGeometry and answers the window's start.
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  double getMjrRadius() const override { return m_majorRadius; }
  void setMjrRadius(double radius) override { m_majorRadius = radius; }
  using ZaGeEllipImpl2d::closestPointTo;

  /// The crossings of the full ellipse with the linear entity's carrier
  /// that lie on both; count 0, 1 or 2.
  virtual bool intersectWith(const ZaGeLinearEnt2dImpl& line, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                             const ZaGeTol& tol) const;
  /// The full ellipse; signs of the radii are folded into the axes.
  virtual ZaGeEllipArc2dImpl& set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                  const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius);
  virtual ZaGeEllipArc2dImpl& set(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis,
                                  const ZaGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                  double startAng, double endAng);
  /// World-aligned axes through the circle's points, with its sense of
  /// rotation and end points; the own offset is kept.
  virtual ZaGeEllipArc2dImpl& set(const ZaGeCircArc2dImpl& circle);

  /// Appends the distances from the start (within the span) of the
  /// parameters where the tangent is parallel to `direction`.
  void inverseTangent(const ZaGeVector2d& direction, ZaGeDoubleArray& params) const;

  double m_majorRadius = 1.0;

 protected:
  EllipImpl* newSameKind() const override;
  ZaGeCurve2d* newHandle(EllipImpl* impl) const override;
  ZaGeCurve3dImpl* newTwin3d() const override;

 private:
  void setAll(const ZaGePoint2d& center, const ZaGeVector2d& majorAxis, const ZaGeVector2d& minorAxis,
              double majorRadius, double minorRadius, double threshold);
};
