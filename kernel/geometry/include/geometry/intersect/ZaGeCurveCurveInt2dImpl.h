// Implementation object of the 2D curve-curve intersection result.
#pragma once

#include "geometry/intersect/ZaGeCurveCurveIntImpl.h"
#include "geometry/basics/ZaGeEntity2dImpl.h"
#include "geometry/basics/ZaGeHeap.h"

class ZaGeCurve2d;
class ZaGePointOnCurve2d;
class ZaGeCurvesIntersector2d;

/// The 2D types of the curve-curve intersection template.
struct ZaGeCurveCurveInt2dTraits {
  using Point = ZaGePoint2d;
  using Curve = ZaGeCurve2d;
  using PointOnCurve = ZaGePointOnCurve2d;
  using EntityImpl = ZaGeEntity2dImpl;
  using Intersector = ZaGeCurvesIntersector2d;
};

extern template class ZaGeCurveCurveIntImpl<ZaGeCurveCurveInt2dTraits>;

/// The 2D result. Pooled.
class ZaGeCurveCurveInt2dImpl : public ZaGeCurveCurveIntImpl<ZaGeCurveCurveInt2dTraits> {
 public:
  ZA_GEHEAP_OPERATORS(ZaGeCurveCurveInt2dImpl)

  ZaGeCurveCurveInt2dImpl() = default;
  ZaGeCurveCurveInt2dImpl(const ZaGeCurveCurveInt2dImpl& src) = default;
  ZaGeCurveCurveInt2dImpl& operator=(const ZaGeCurveCurveInt2dImpl& src) = default;
  ~ZaGeCurveCurveInt2dImpl() override;

  bool isKindOf(ZaGe::EntityId kind) const override;
  ZaGe::EntityId type() const override;
  ZaGeEntity2dImpl* copy() const override;
  /// Same kind, equal curves under `tol`, interval bounds within 1e-10.
  bool isEqualTo(const ZaGeEntity2dImpl& other, const ZaGeTol& tol) const override;
  ZaGeEntity2dImpl& transformBy(const ZaGeMatrix2d& m) override;

  virtual void set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeTol& tol);
  virtual void set(const ZaGeCurve2d& curve1, const ZaGeCurve2d& curve2, const ZaGeInterval& range1,
                   const ZaGeInterval& range2, const ZaGeTol& tol);
};
