// The implementation object of the 2D composite curve.
#pragma once

#include "geometry/polylines/ZaGeCompositeCurveImpl.h"
#include "geometry/curves/ZaGeCurve2dImpl.h"

class ZaGeCompositeCurve2d;
class ZaGeCompositeCurve2dImpl;
class ZaGeExtents2d;
class ZaGeLinearEnt2dImpl;
class ZaGeLine2dImpl;
class ZaGeMatrix2d;
class ZaGePointOnCurve2d;

/// The 2D types and kinds of the composite curve template.
struct ZaGeCompositeCurve2dTraits {
  using Point = ZaGePoint2d;
  using Vector = ZaGeVector2d;
  using Matrix = ZaGeMatrix2d;
  using Entity = ZaGeEntity2d;
  using EntityImpl = ZaGeEntity2dImpl;
  using Curve = ZaGeCurve2d;
  using CurveImpl = ZaGeCurve2dImpl;
  using LineImpl = ZaGeLine2dImpl;
  using LinearEntImpl = ZaGeLinearEnt2dImpl;
  using PointOnCurve = ZaGePointOnCurve2d;
  using Extents = ZaGeExtents2d;
  using PointArray = ZaGePoint2dArray;
  using VectorArray = ZaGeVector2dArray;
  using CompositeImpl = ZaGeCompositeCurve2dImpl;
  static constexpr ZaGe::EntityId kLineSeg = ZaGe::kLineSeg2d;
  static constexpr ZaGe::EntityId kCircArc = ZaGe::kCircArc2d;
  static constexpr ZaGe::EntityId kEllipArc = ZaGe::kEllipArc2d;
  static constexpr ZaGe::EntityId kExternal = ZaGe::kExternalCurve2d;
  static constexpr ZaGe::EntityId kComposite = ZaGe::kCompositeCrv2d;
  /// A new handle over a copy of `curve`'s implementation object.
  static ZaGeCurve2d* copyCurve(const ZaGeCurve2d& curve);
  /// A new public composite owning `impl`.
  static ZaGeCurve2d* adopt(ZaGeCompositeCurve2dImpl* impl);
};

/// The composite of kind kCompositeCrv2d; see ZaGeCompositeCurveImpl.
class ZaGeCompositeCurve2dImpl : public ZaGeCompositeCurveImpl<ZaGeCompositeCurve2dTraits> {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCompositeCurve2dImpl)
  using Composite = ZaGeCompositeCurveImpl<ZaGeCompositeCurve2dTraits>;

  /// One segment from the origin to (1, 0).
  ZaGeCompositeCurve2dImpl();
  explicit ZaGeCompositeCurve2dImpl(const CurveList& curves);
  ZaGeCompositeCurve2dImpl(const ZaGeCompositeCurve2dImpl& src) = default;
  ZaGeCompositeCurve2dImpl& operator=(const ZaGeCompositeCurve2dImpl& src) = default;
  ~ZaGeCompositeCurve2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// A new ZaGeCompositeCurve3dImpl of the sub-curves' 3D forms.
  ZaGeEntity3dImpl* convertTo3d() const override;
  /// Throws ZaError(eNotThatKindOfClass) unless `target` is a 3D composite.
  void convertTo3d(ZaGeCurve3dImpl& target) const override;
};
