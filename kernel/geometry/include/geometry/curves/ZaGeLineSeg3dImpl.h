// The implementation of the bounded 3D segment: the linear base over the
// parameter interval [lowerParam, upperParam].
#pragma once

#include "geometry/curves/ZaGeLinearEnt3dImpl.h"

class ZaGeLineSeg3dImpl;

/// Implementation of ZaGeLineSeg3d. Every set operation stores the start
/// point as origin and the vector from start to end as direction and resets
/// the interval to [0, 1]; setInterval stores the bounds as they come (no
/// ordering check), and reverseParam keeps the interval.
class ZaGeLineSeg3dImpl : public ZaGeLinearEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeLineSeg3dImpl)

  ZaGeLineSeg3dImpl() = default;
  ZaGeLineSeg3dImpl(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector);
  ZaGeLineSeg3dImpl(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint);
  ZaGeLineSeg3dImpl(const ZaGeLineSeg3dImpl& other);
  ZaGeLineSeg3dImpl& operator=(const ZaGeLineSeg3dImpl& other);

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;
  void getInterval(ZaGeInterval& interval) const override;
  void getInterval(ZaGeInterval& interval, ZaGePoint3d& start, ZaGePoint3d& end) const override;
  ZaGeCurve3dImpl& reverseParam() override;
  ZaGeCurve3dImpl& setInterval() override;
  bool setInterval(const ZaGeInterval& interval) override;
  double distanceTo(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                    const ZaGeTol& tol) const override;
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& projDir,
                        const ZaGeTol& tol) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  double length(double fromParam, double toParam, double tol) const override;
  double length(double tol) const override;
  bool isDegenerate(ZaGe::EntityId& kind, const ZaGeTol& tol) const override;
  bool hasStartPoint(ZaGePoint3d& point) const override;
  bool hasEndPoint(ZaGePoint3d& point) const override;
  bool isOn(const ZaGePoint3d& point, const ZaGeTol& tol) const override;
  bool isOn(const ZaGePlane& plane, const ZaGeTol& tol) const override;
  ZaGeVector3d direction() const override;
  using ZaGeLinearEnt3dImpl::isDegenerate;
  using ZaGeLinearEnt3dImpl::isOn;
  using ZaGeLinearEnt3dImpl::distanceTo;

  /// The plane through the middle of the interval, normal to the direction.
  virtual void getBisector(ZaGePlane& plane) const;
  /// The point at the fraction `blendCoeff` of the interval (extrapolated
  /// outside [0, 1]).
  virtual ZaGePoint3d baryComb(double blendCoeff) const;
  virtual ZaGePoint3d startPoint() const;
  virtual ZaGePoint3d endPoint() const;
  virtual ZaGeLineSeg3dImpl& set(const ZaGePoint3d& startPoint, const ZaGeVector3d& vector);
  virtual ZaGeLineSeg3dImpl& set(const ZaGePoint3d& startPoint, const ZaGePoint3d& endPoint);
  /// Not implemented; the segment stays unchanged.
  virtual ZaGeLineSeg3dImpl& set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2,
                                 double& param1, double& param2, bool& success);
  /// Not implemented; the segment stays unchanged.
  virtual ZaGeLineSeg3dImpl& set(const ZaGeCurve3d& curve, const ZaGePoint3d& point,
                                 double& param, bool& success);
  /// Extends this segment by `segment` when that one is parallel, starts at
  /// this end and reaches beyond it; otherwise no change.
  virtual ZaGeLineSeg3dImpl& joinWith(const ZaGeLineSeg3dImpl& segment, const ZaGeTol& tol);
  /// The distance to the nearest point of the segment. A segment whose
  /// vector is zero answers the distance to its start point.
  virtual double distanceTo(const ZaGePoint3d& point, const ZaGeTol& tol) const;

  /// The distance of `point` from the carrier line, by the triangle of the
  /// point and the two end points; 0 near the ends or the line.
  double getDistanceToVector(const ZaGePoint3d& point, const ZaGeTol& tol) const;
  void getPropertiesAsIs(ZaGePoint3d& origin, ZaGeVector3d& vector, double& lowerParam,
                         double& upperParam) const;
  void setPropertiesAsIs(const ZaGePoint3d& origin, const ZaGeVector3d& vector, double lowerParam,
                         double upperParam);

 private:
  double m_lowerParam = 0.0;
  double m_upperParam = 1.0;
};
