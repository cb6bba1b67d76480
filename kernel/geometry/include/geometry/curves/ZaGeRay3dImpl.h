// The implementation of the half-infinite 3D ray: the linear base bounded on
// one side at boundParam.
#pragma once

#include "geometry/curves/ZaGeLinearEnt3dImpl.h"

/// Implementation of ZaGeRay3d. Not reversed, the ray holds the points with
/// t >= boundParam (its end point is its start); reversed, those with
/// t <= boundParam (its end point is its end). The set operations reset
/// boundParam to 0 and reversed to false.
class ZaGeRay3dImpl : public ZaGeLinearEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeRay3dImpl)

  ZaGeRay3dImpl() = default;
  ZaGeRay3dImpl(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  ZaGeRay3dImpl(const ZaGePoint3d& point1, const ZaGePoint3d& point2);
  ZaGeRay3dImpl(const ZaGeRay3dImpl& other);
  ZaGeRay3dImpl& operator=(const ZaGeRay3dImpl& other);

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  void getInterval(ZaGeInterval& interval) const override;
  ZaGeCurve3dImpl& reverseParam() override;
  bool setInterval(const ZaGeInterval& interval) override;
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& projDir,
                        const ZaGeTol& tol) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  void getSplitCurves(double param, ZaGeCurve3d*& piece1, ZaGeCurve3d*& piece2) const override;
  bool hasStartPoint(ZaGePoint3d& point) const override;
  bool hasEndPoint(ZaGePoint3d& point) const override;
  bool isOn(const ZaGePoint3d& point, const ZaGeTol& tol) const override;
  bool isOn(const ZaGePlane& plane, const ZaGeTol& tol) const override;
  using ZaGeLinearEnt3dImpl::isOn;
  using ZaGeLinearEnt3dImpl::setInterval;

  virtual ZaGeRay3dImpl& set(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  virtual ZaGeRay3dImpl& set(const ZaGePoint3d& point1, const ZaGePoint3d& point2);

  double boundParam() const { return m_boundParam; }
  bool isReversed() const { return m_reversed; }
  /// Sets the bound and orientation as they come (projection keeps them).
  void setBound(double boundParam, bool reversed) {
    m_boundParam = boundParam;
    m_reversed = reversed;
  }

 private:
  double m_boundParam = 0.0;
  bool m_reversed = false;
};
