// Implementation base of the straight 2D curves: a point and a direction,
// with the straight-line geometry the line, the segment and the ray share.
#pragma once

#include "geometry/curves/ZaGeCurve2dImpl.h"

class ZaGeLine2d;
class ZaGeLinearEnt2d;

/// C(t) = point + t * direction; the direction is not normalised and its
/// length is the parameter scale. Defaults (0, 0) and (1, 0). Never created
/// on its own: the kinds (ZaGeLine2dImpl, ZaGeLineSeg2dImpl, ZaGeRay2dImpl)
/// add their intervals, end points, on-tests by parameter and copies.
///
/// Failures: a zero direction makes `paramOf` answer 0, the on-line test
/// false, `isParallelTo` call the error hook with eInvalidInput,
/// `paramAtLength` throw ZaError(eInvalidInput) and `getTrimmedOffset`
/// answer eInvalidInput. Bound blocks of a range not bounded on both sides
/// throw ZaError(eInfinite); extents of a range without a finite common part
/// with the entity throw ZaError(eInvalidInput).
class ZaGeLinearEnt2dImpl : public ZaGeCurve2dImpl {
 public:
  using ZaGeCurve2dImpl::boundBlock;
  using ZaGeCurve2dImpl::closestPointTo;
  using ZaGeCurve2dImpl::isDegenerate;
  using ZaGeCurve2dImpl::isOn;
  using ZaGeCurve2dImpl::orthoBoundBlock;
  using ZaGeCurve2dImpl::paramOf;

  ZaGeLinearEnt2dImpl() = default;
  ZaGeLinearEnt2dImpl(const ZaGePoint2d& point, const ZaGeVector2d& vector) : m_point(point), m_vector(vector) {}
  ZaGeLinearEnt2dImpl(const ZaGeLinearEnt2dImpl&) = default;
  ZaGeLinearEnt2dImpl& operator=(const ZaGeLinearEnt2dImpl&) = default;
  ~ZaGeLinearEnt2dImpl() override;

  // ---- curve operations ----
  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  /// Same kind, points and raw direction vectors equal within tol.
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;
  ZaGeCurve2dImpl& reverseParam() override;
  ZaGePoint2d closestPointTo(const ZaGeCurve2d& curve, const ZaGePoint2d& p, double& param,
                             const ZaGeInterval* range, const ZaGeTol& tol) const override;
  /// The foot of the perpendicular, when the kind's parameter test holds.
  bool getNormalPoint(const ZaGePoint2d& p, ZaGePointOnCurve2d& result, const ZaGeTol& tol) const override;
  bool isOn(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  double paramOf(const ZaGeCurve2d& curve, const ZaGePoint2d& p, const ZaGeInterval* range,
                 const ZaGeTol& tol) const override;
  /// A copy of the same kind shifted by `distance` to the left of the
  /// direction (right when negative); nothing is trimmed.
  ZaResult getTrimmedOffset(const ZaGeCurve2d& curve, double distance, ZaGeCurve2dPtrArray& offsetCurves,
                            ZaGe::OffsetCrvExtType extType, const ZaGeTol& tol) const override;
  bool isClosed(const ZaGeTol& tol) const override;
  bool isPeriodic(double& period) const override;
  bool isLinear(ZaGeLine2dImpl& line, const ZaGeTol& tol) const override;
  double paramAtLength(double datumParam, double length, bool forward, double tol) const override;
  /// A zero direction makes a position.
  bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const override;
  /// A thin oriented box around the span, widened by 1e-8.
  ZaGeBoundBlock2d boundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const override;
  ZaGeBoundBlock2d orthoBoundBlock(const ZaGeCurve2d& curve, const ZaGeInterval& range) const override;
  ZaGeExtents2d getGeomExtents(const ZaGeInterval& range, const ZaGeMatrix2d* transform) const override;
  void evaluate(double param, int numDeriv, ZaGeVector2d* values) const override;
  /// Exactly the two end points of [fromParam, toParam].
  void appendSamplePoints(double fromParam, double toParam, double approxEps, ZaGePoint2dArray& points,
                          ZaGeDoubleArray* params) const override;
  using ZaGeCurve2dImpl::appendSamplePoints;

  // ---- straight-line operations ----
  virtual bool intersectWith(const ZaGeLinearEnt2dImpl& other, ZaGePoint2d& point, const ZaGeTol& tol) const;
  virtual bool overlap(const ZaGeLinearEnt2dImpl& other, ZaGeLinearEnt2d*& result, const ZaGeTol& tol) const;
  virtual bool isParallelTo(const ZaGeLinearEnt2dImpl& other, const ZaGeTol& tol) const;
  virtual bool isPerpendicularTo(const ZaGeLinearEnt2dImpl& other, const ZaGeTol& tol) const;
  virtual bool isColinearTo(const ZaGeLinearEnt2dImpl& other, const ZaGeTol& tol) const;
  virtual void getPerpLine(const ZaGePoint2d& p, ZaGeLine2dImpl& line) const;
  virtual ZaGePoint2d pointOnLine() const;
  virtual ZaGeVector2d direction() const;
  virtual void getLine(ZaGeLine2d& line) const;
  virtual ZaGePoint2d closestPointTo(const ZaGePoint2d& p, const ZaGeTol& tol) const;
  /// The parameter clamped to `range` (the entity's own when null).
  virtual ZaGePoint2d closestPointTo(const ZaGePoint2d& p, double& param, const ZaGeInterval* range,
                                     const ZaGeTol& tol) const;
  virtual double paramOf(const ZaGePoint2d& p, const ZaGeTol& tol) const;
  virtual double paramOf(const ZaGePoint2d& p, const ZaGeInterval* range, const ZaGeTol& tol) const;
  /// The point lies within tol.equalPoint of the carrier line.
  virtual bool isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const;

  /// The stored direction, not normalised.
  const ZaGeVector2d& vector() const { return m_vector; }

 protected:
  /// The test of `isOn` (point) on the carrier line, whatever the kind.
  bool isOnCarrier(const ZaGePoint2d& p, const ZaGeTol& tol) const;
  /// The 1e-8 widening of a parameter tolerance along this direction:
  /// tol.equalPoint / |direction|, 0 for an exactly zero direction.
  double paramTolerance(const ZaGeTol& tol) const;

  ZaGePoint2d m_point;
  ZaGeVector2d m_vector = ZaGeVector2d::kXAxis;
};
