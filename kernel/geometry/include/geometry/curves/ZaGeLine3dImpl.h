// The implementation of the infinite 3D line: the linear base with no
// interval, and the static coordinate axes.
#pragma once

#include "geometry/curves/ZaGeLinearEnt3dImpl.h"

/// Implementation of ZaGeLine3d: every parameter lies on the line, it has no
/// end points and no interval; setting an interval is not implemented.
class ZaGeLine3dImpl : public ZaGeLinearEnt3dImpl {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeLine3dImpl)

  ZaGeLine3dImpl() = default;
  ZaGeLine3dImpl(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  ZaGeLine3dImpl(const ZaGePoint3d& point1, const ZaGePoint3d& point2);
  ZaGeLine3dImpl(const ZaGeLine3dImpl& other);
  ZaGeLine3dImpl& operator=(const ZaGeLine3dImpl& other);

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  void getInterval(ZaGeInterval& interval) const override;
  bool hasStartPoint(ZaGePoint3d& point) const override;
  bool hasEndPoint(ZaGePoint3d& point) const override;
  bool isOn(double param, const ZaGeTol& tol) const override;
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& projDir,
                        const ZaGeTol& tol) const override;
  using ZaGeLinearEnt3dImpl::isOn;

  virtual ZaGeLine3dImpl& set(const ZaGePoint3d& point, const ZaGeVector3d& vector);
  virtual ZaGeLine3dImpl& set(const ZaGePoint3d& point1, const ZaGePoint3d& point2);

  static const ZaGeLine3dImpl kXAxis;
  static const ZaGeLine3dImpl kYAxis;
  static const ZaGeLine3dImpl kZAxis;
};
