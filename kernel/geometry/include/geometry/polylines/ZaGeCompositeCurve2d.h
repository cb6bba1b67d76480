// The public 2D composite curve: a chain of 2D curves parametrised by arc
// length.
#pragma once

#include "geometry/curves/ZaGeCurve2d.h"

class ZaGeCompositeCurve2dImpl;

/// Handle over a ZaGeCompositeCurve2dImpl; see there.
class ZaGeCompositeCurve2d : public ZaGeCurve2d {
 public:
  /// One segment from the origin to (1, 0).
  ZaGeCompositeCurve2d();
  /// Shares the sub-curve objects of `curves`.
  explicit ZaGeCompositeCurve2d(const ZaGeCurve2dPtrArray& curves);
  /// Deep copy.
  ZaGeCompositeCurve2d(const ZaGeCompositeCurve2d& other);
  ZaGeCompositeCurve2d& operator=(const ZaGeCompositeCurve2d& other);

  void getCurveList(ZaGeCurve2dPtrArray& curves) const;
  const ZaGeCurve2dPtrArray& getCurveList() const;
  ZaGeCompositeCurve2d& setCurveList(const ZaGeCurve2dPtrArray& curves);
  double globalToLocalParam(double param, int& index) const;
  double localToGlobalParam(double param, int index) const;

  /// A new heap composite owning `impl`.
  static ZaGeCompositeCurve2d* adopt(ZaGeCompositeCurve2dImpl* impl);

 private:
  struct NoImpl {};
  explicit ZaGeCompositeCurve2d(NoImpl) {}
  ZaGeCompositeCurve2dImpl& compImpl() const;
};
