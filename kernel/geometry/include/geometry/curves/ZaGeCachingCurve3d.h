// The linetype code's curve adapters: a curve answered from a polyline table
// of another curve, and a curve whose lengths are another curve's scaled.
#pragma once

#include "geometry/curves/ZaGeCurve3d.h"

/// Stands in for `source` by its polyline within approxEps, taken once;
/// the source is borrowed and must outlive what reaches it.
class ZaGeCachingCurve3d : public ZaGeCurve3d {
 public:
  ZaGeCachingCurve3d(const ZaGeCurve3d* source, double approxEps);
  ZaGeCachingCurve3d(const ZaGeCachingCurve3d& other);
  ZaGeCachingCurve3d& operator=(const ZaGeCachingCurve3d& other);
  const ZaGeCurve3d* originalCurve() const;
};

/// `curve` (borrowed) with its lengths multiplied by `scale`.
class ZaGeLengthScaledCurve3d : public ZaGeCurve3d {
 public:
  ZaGeLengthScaledCurve3d(const ZaGeCurve3d* curve, double scale);
  ZaGeLengthScaledCurve3d(const ZaGeLengthScaledCurve3d& other);
  ZaGeLengthScaledCurve3d& operator=(const ZaGeLengthScaledCurve3d& other);
};
