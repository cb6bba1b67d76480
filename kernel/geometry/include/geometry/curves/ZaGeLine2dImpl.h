// Implementation objects of the infinite 2D line, the segment and the ray.
#pragma once

#include "geometry/curves/ZaGeLinearEnt2dImpl.h"

/// The infinite line: unbounded interval, every parameter on it. Pooled.
class ZaGeLine2dImpl : public ZaGeLinearEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeLine2dImpl)
  using ZaGeLinearEnt2dImpl::convertTo3d;
  using ZaGeLinearEnt2dImpl::isOn;

  ZaGeLine2dImpl() = default;
  ZaGeLine2dImpl(const ZaGePoint2d& point, const ZaGeVector2d& vector) : ZaGeLinearEnt2dImpl(point, vector) {}
  ~ZaGeLine2dImpl() override;

  /// Through (0, 0) along (1, 0), resp. along (0, 1).
  static const ZaGeLine2dImpl kXAxis;
  static const ZaGeLine2dImpl kYAxis;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  void getInterval(ZaGeInterval& range) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl* convertTo3d() const override;
  void convertTo3d(ZaGeCurve3dImpl& target) const override;

  virtual ZaGeLine2dImpl& set(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  virtual ZaGeLine2dImpl& set(const ZaGePoint2d& p, const ZaGePoint2d& q);
};

/// The segment over [lower, upper] ([0, 1] by default and when set). Pooled.
class ZaGeLineSeg2dImpl : public ZaGeLinearEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeLineSeg2dImpl)
  using ZaGeLinearEnt2dImpl::convertTo3d;
  using ZaGeLinearEnt2dImpl::isDegenerate;
  using ZaGeLinearEnt2dImpl::isOn;
  using ZaGeLinearEnt2dImpl::length;
  using ZaGeLinearEnt2dImpl::setInterval;

  ZaGeLineSeg2dImpl() = default;
  ZaGeLineSeg2dImpl(const ZaGePoint2d& point, const ZaGeVector2d& vector) : ZaGeLinearEnt2dImpl(point, vector) {}
  ~ZaGeLineSeg2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// The linear entity's test, then the bounds exactly.
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  void getInterval(ZaGeInterval& range) const override;
  /// Back to [0, 1].
  ZaGeCurve2dImpl& setInterval() override;
  /// Takes the two bound values (the flags are not consulted).
  bool setInterval(const ZaGeInterval& range) override;
  /// The same points traversed the other way over the same interval.
  ZaGeCurve2dImpl& reverseParam() override;
  bool hasStartPoint(ZaGePoint2d& p) const override;
  bool hasEndPoint(ZaGePoint2d& p) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  bool isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  bool isDegenerate(ZaGe::EntityId& degenerateType, const ZaGeTol& tol) const override;
  double length(double tol) const override;
  /// Signed and not clamped to the interval.
  double length(double fromParam, double toParam, double tol) const override;
  ZaGeEntity3dImpl* convertTo3d() const override;
  void convertTo3d(ZaGeCurve3dImpl& target) const override;

  virtual ZaGeLineSeg2dImpl& set(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  virtual ZaGeLineSeg2dImpl& set(const ZaGePoint2d& p, const ZaGePoint2d& q);
  /// Tangent constructions: not implemented ("set").
  virtual ZaGeLineSeg2dImpl& set(const ZaGeCurve2dImpl& curve1, const ZaGeCurve2dImpl& curve2, double& param1,
                                 double& param2, bool& success);
  virtual ZaGeLineSeg2dImpl& set(const ZaGeCurve2dImpl& curve, const ZaGePoint2d& point, double& param,
                                 bool& success);
  virtual void getBisector(ZaGeLine2d& line) const;
  virtual ZaGePoint2d baryComb(double fraction) const;
  virtual ZaGePoint2d startPoint() const;
  virtual ZaGePoint2d endPoint() const;

  void getPropertiesAsIs(ZaGePoint2d& point, ZaGeVector2d& vector, double& lower, double& upper) const;
  void setPropertiesAsIs(const ZaGePoint2d& point, const ZaGeVector2d& vector, double lower, double upper);

 private:
  double m_lower = 0.0;
  double m_upper = 1.0;
};

/// The ray from its bounding parameter along the direction, or up to it
/// when reversed. Pooled.
class ZaGeRay2dImpl : public ZaGeLinearEnt2dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeRay2dImpl)
  using ZaGeLinearEnt2dImpl::convertTo3d;
  using ZaGeLinearEnt2dImpl::isOn;
  using ZaGeLinearEnt2dImpl::setInterval;

  ZaGeRay2dImpl() = default;
  ZaGeRay2dImpl(const ZaGePoint2d& point, const ZaGeVector2d& vector) : ZaGeLinearEnt2dImpl(point, vector) {}
  ~ZaGeRay2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  void getInterval(ZaGeInterval& range) const override;
  /// False, unchanged, for a range bounded on both sides or on neither.
  bool setInterval(const ZaGeInterval& range) override;
  ZaGeCurve2dImpl& reverseParam() override;
  bool hasStartPoint(ZaGePoint2d& p) const override;
  bool hasEndPoint(ZaGePoint2d& p) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  bool isOn(const ZaGePoint2d& p, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl* convertTo3d() const override;
  void convertTo3d(ZaGeCurve3dImpl& target) const override;

  virtual ZaGeRay2dImpl& set(const ZaGePoint2d& point, const ZaGeVector2d& vector);
  virtual ZaGeRay2dImpl& set(const ZaGePoint2d& p, const ZaGePoint2d& q);

  double bound() const { return m_bound; }
  bool isReversed() const { return m_reversed; }

 private:
  ZaGePoint2d boundPoint() const;

  double m_bound = 0.0;
  bool m_reversed = false;
};
