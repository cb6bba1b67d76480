// Implementation object of the 2D circle and circular arc: the shared arc
// core with the circle's constructions, intersections, tangents, closed-form
// length, trimmed offset and complement.
#pragma once

#include "geometry/arcs/ZaGeEllipImpl2d.h"
#include "geometry/basics/ZaGeHeap.h"

class ZaGeLine2d;
class ZaGeLinearEnt2dImpl;

/// The circle: R is the one radius field. Pooled. The default object is the
/// counter-clockwise unit circle at the origin over [0, 2pi].
///
/// Condition codes of the condition forms: 8 (the three points define no
/// circle; the arc is unchanged), 10 (tangent made), 11 (point inside the
/// circle) and 9 (point outside).
class ZaGeCircArc2dImpl : public ZaGeEllipImpl2d {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCircArc2dImpl)
  ZaGeCircArc2dImpl() = default;
  ZaGeCircArc2dImpl(const ZaGeCircArc2dImpl&) = default;
  ZaGeCircArc2dImpl& operator=(const ZaGeCircArc2dImpl&) = default;
  /// Stores both unchanged (no sign handling) over [0, 2pi].
  ZaGeCircArc2dImpl(const ZaGePoint2d& center, double radius);
  /// These run the set of the same arguments.
  ZaGeCircArc2dImpl(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                    const ZaGeVector2d& refVec, bool isClockWise);
  ZaGeCircArc2dImpl(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3);
  ZaGeCircArc2dImpl(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value, bool isHeight);
  ~ZaGeCircArc2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  /// One concentric arc to the left of the direction of travel; eInvalidInput
  /// with an empty list for a radius below tolerance or a collapsing offset.
  ZaResult getTrimmedOffset(const ZaGeCurve2d& curve, double distance, ZaGeCurve2dPtrArray& offsetCurves,
                            ZaGe::OffsetCrvExtType extType, const ZaGeTol& tol) const override;
  /// Signed: negative when from > to.
  double length(double fromParam, double toParam, double tol) const override;
  double length(double tol) const override;
  /// A zero radius reports eDegenerateGeometry and answers the datum.
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  double getMjrRadius() const override { return m_minorRadius; }
  void setMjrRadius(double radius) override { m_minorRadius = radius; }
  using ZaGeEllipImpl2d::closestPointTo;
  using ZaGeEllipImpl2d::length;

  /// The crossings with the linear entity that lie on both; count 0, 1 or 2.
  virtual bool intersectWith(const ZaGeLinearEnt2dImpl& line, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                             const ZaGeTol& tol) const;
  /// The crossings of the two full circles that lie on both arcs; none for
  /// coincident circles.
  virtual bool intersectWith(const ZaGeCircArc2dImpl& arc, int& count, ZaGePoint2d& p1, ZaGePoint2d& p2,
                             const ZaGeTol& tol) const;
  /// False, line untouched, for a point off the circle.
  virtual bool tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol) const;
  virtual bool tangent(const ZaGePoint2d& point, ZaGeLine2d& line, const ZaGeTol& tol,
                       ZaGe::ErrorCondition& condition) const;
  /// The rest of the full circle between the same end points, traversed the
  /// other way.
  virtual ZaGeCircArc2dImpl& setToComplement();
  virtual ZaGeCircArc2dImpl& set(const ZaGePoint2d& center, double radius);
  virtual ZaGeCircArc2dImpl& set(const ZaGePoint2d& center, double radius, double startAng, double endAng,
                                 const ZaGeVector2d& refVec, bool isClockWise);
  /// Falls back to the half circle on p1 and p3 (p2 when p1 = p3) or to the
  /// default circle when the points define no circle.
  virtual ZaGeCircArc2dImpl& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3);
  virtual ZaGeCircArc2dImpl& set(const ZaGePoint2d& p1, const ZaGePoint2d& p2, const ZaGePoint2d& p3,
                                 ZaGe::ErrorCondition& condition);
  /// From the end points and the bulge (or, with isHeight, the signed
  /// height of the middle over the chord). Equal points or a zero bulge
  /// report eInvalidInput through the error hook; the arc is then unchanged.
  virtual ZaGeCircArc2dImpl& set(const ZaGePoint2d& startPoint, const ZaGePoint2d& endPoint, double value,
                                 bool isHeight);
  /// Arcs tangent to curves: not implemented ("set").
  virtual ZaGeCircArc2dImpl& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, double radius,
                                 double& param1, double& param2, bool& success);
  virtual ZaGeCircArc2dImpl& set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeCurve2d& curve3,
                                 double& param1, double& param2, double& param3, bool& success);

  // ---- accessors of the public class ----
  double startAngFromXAxis() const;
  /// r = |v|; a negative v turns the arc by pi about its centre.
  void setRadius(double v);
  /// The end raised by whole turns up to the start, both less the offset.
  void setAngles(double startAng, double endAng);
  /// X = v normalised, Y = X turned left: the arc becomes counter-clockwise.
  void setRefVec(const ZaGeVector2d& v);

 protected:
  EllipImpl* newSameKind() const override;
  ZaGeCurve2d* newHandle(EllipImpl* impl) const override;
  ZaGeCurve3dImpl* newTwin3d() const override;
};
