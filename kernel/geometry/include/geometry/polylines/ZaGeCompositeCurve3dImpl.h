// The implementation object of the 3D composite curve.
#pragma once

#include "geometry/polylines/ZaGeCompositeCurveImpl.h"
#include "geometry/curves/ZaGeCurve3dImpl.h"

class ZaGeCompositeCurve3dImpl;
class ZaGeExtents3d;
class ZaGeLinearEnt3dImpl;
class ZaGeLine3dImpl;
class ZaGeMatrix3d;
class ZaGePointOnCurve3d;

/// The 3D types and kinds of the composite curve template.
struct ZaGeCompositeCurve3dTraits {
  using Point = ZaGePoint3d;
  using Vector = ZaGeVector3d;
  using Matrix = ZaGeMatrix3d;
  using Entity = ZaGeEntity3d;
  using EntityImpl = ZaGeEntity3dImpl;
  using Curve = ZaGeCurve3d;
  using CurveImpl = ZaGeCurve3dImpl;
  using LineImpl = ZaGeLine3dImpl;
  using LinearEntImpl = ZaGeLinearEnt3dImpl;
  using PointOnCurve = ZaGePointOnCurve3d;
  using Extents = ZaGeExtents3d;
  using PointArray = ZaGePoint3dArray;
  using VectorArray = ZaGeVector3dArray;
  using CompositeImpl = ZaGeCompositeCurve3dImpl;
  static constexpr ZaGe::EntityId kLineSeg = ZaGe::kLineSeg3d;
  static constexpr ZaGe::EntityId kCircArc = ZaGe::kCircArc3d;
  static constexpr ZaGe::EntityId kEllipArc = ZaGe::kEllipArc3d;
  static constexpr ZaGe::EntityId kExternal = ZaGe::kExternalCurve3d;
  static constexpr ZaGe::EntityId kComposite = ZaGe::kCompositeCrv3d;
  static ZaGeCurve3d* copyCurve(const ZaGeCurve3d& curve);
  static ZaGeCurve3d* adopt(ZaGeCompositeCurve3dImpl* impl);
};

/// The composite of kind kCompositeCrv3d; see ZaGeCompositeCurveImpl. It
/// adds the ortho box, planarity, projection and conversion to 2D.
class ZaGeCompositeCurve3dImpl : public ZaGeCompositeCurveImpl<ZaGeCompositeCurve3dTraits> {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCompositeCurve3dImpl)
  using Composite = ZaGeCompositeCurveImpl<ZaGeCompositeCurve3dTraits>;

  /// One segment from the origin to (1, 0, 0).
  ZaGeCompositeCurve3dImpl();
  explicit ZaGeCompositeCurve3dImpl(const CurveList& curves);
  ZaGeCompositeCurve3dImpl(const ZaGeCompositeCurve3dImpl& src) = default;
  ZaGeCompositeCurve3dImpl& operator=(const ZaGeCompositeCurve3dImpl& src) = default;
  ~ZaGeCompositeCurve3dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity3dImpl* copy() const override;
  /// Throws ZaGe::ErrorCondition(eInfinite) for a range not bounded on both
  /// sides.
  ZaGeBoundBlock3d orthoBoundBlock(const ZaGeCurve3d& curve, const ZaGeInterval& range) const override;
  using Composite::orthoBoundBlock;
  bool isPlanar(ZaGePlane& plane, const ZaGeTol& tol) const override;
  /// A composite of the sub-curves' projections (a point entity when every
  /// one projects to a point); null when a sub-curve's projection fails.
  ZaGeEntity3d* project(const ZaGePlane& plane, const ZaGeVector3d& dir, const ZaGeTol& tol) const override;
  /// A new ZaGeCompositeCurve2dImpl of the sub-curves' 2D forms; null when a
  /// sub-curve has none.
  ZaGeEntity2dImpl* convertTo2d(const ZaGeCurve3d& curve, bool keepParam, const ZaGeTol& tol) const override;
};
