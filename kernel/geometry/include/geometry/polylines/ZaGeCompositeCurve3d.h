// The public 3D composite curve: a chain of 3D curves parametrised by arc
// length.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"

class ZaGeCompositeCurve3dImpl;

/// Handle over a ZaGeCompositeCurve3dImpl; see there.
class ZaGeCompositeCurve3d : public ZaGeCurve3d {
 public:
  /// One segment from the origin to (1, 0, 0).
  ZaGeCompositeCurve3d();
  /// Shares the sub-curve objects of `curves`.
  explicit ZaGeCompositeCurve3d(const ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves);
  /// Deep copy.
  ZaGeCompositeCurve3d(const ZaGeCompositeCurve3d& other);
  ZaGeCompositeCurve3d& operator=(const ZaGeCompositeCurve3d& other);

  void getCurveList(ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves) const;
  const ZaArray<ZaSharedPtr<ZaGeCurve3d>>& getCurveList() const;
  ZaGeCompositeCurve3d& setCurveList(const ZaArray<ZaSharedPtr<ZaGeCurve3d>>& curves);
  double globalToLocalParam(double param, int& index) const;
  double localToGlobalParam(double param, int index) const;

  /// A new heap composite owning `impl`.
  static ZaGeCompositeCurve3d* adopt(ZaGeCompositeCurve3dImpl* impl);

 private:
  struct NoImpl {};
  explicit ZaGeCompositeCurve3d(NoImpl) {}
  ZaGeCompositeCurve3dImpl& compImpl() const;
};
