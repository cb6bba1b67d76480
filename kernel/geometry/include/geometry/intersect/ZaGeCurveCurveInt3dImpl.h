// Implementation object of the 3D curve-curve intersection result.
#pragma once

#include "geometry/intersect/ZaGeCurveCurveIntImpl.h"
#include "geometry/basics/ZaGeEntity3dImpl.h"
#include "geometry/basics/ZaGeHeap.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCurve3d;
class ZaGePointOnCurve3d;
class ZaGeCurvesIntersector;

/// The 3D types of the curve-curve intersection template.
struct ZaGeCurveCurveInt3dTraits {
  using Point = ZaGePoint3d;
  using Curve = ZaGeCurve3d;
  using PointOnCurve = ZaGePointOnCurve3d;
  using EntityImpl = ZaGeEntity3dImpl;
  using Intersector = ZaGeCurvesIntersector;
};

extern template class ZaGeCurveCurveIntImpl<ZaGeCurveCurveInt3dTraits>;

/// The 3D result, with the plane normal it was asked for. Pooled.
class ZaGeCurveCurveInt3dImpl : public ZaGeCurveCurveIntImpl<ZaGeCurveCurveInt3dTraits> {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCurveCurveInt3dImpl)

  ZaGeCurveCurveInt3dImpl() = default;
  ZaGeCurveCurveInt3dImpl(const ZaGeCurveCurveInt3dImpl& src) = default;
  ZaGeCurveCurveInt3dImpl& operator=(const ZaGeCurveCurveInt3dImpl& src) = default;
  ~ZaGeCurveCurveInt3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Same kind, equal curves under `tol`, bounds of the first interval
  /// within 1e-10, equal plane normals under `tol`.
  bool isEqualTo(const ZaGeEntity3dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity3dImpl& transformBy(const ZaGeMatrix3d& m) override;

  virtual ZaGeVector3d planeNormal() const { return m_planeNormal; }
  virtual void set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeVector3d& planeNormal,
                   const ZaGeTol& tol);
  virtual void set(const ZaGeCurve3d& curve1, const ZaGeCurve3d& curve2, const ZaGeInterval& range1,
                   const ZaGeInterval& range2, const ZaGeVector3d& planeNormal, const ZaGeTol& tol);

 private:
  ZaGeVector3d m_planeNormal;
};
