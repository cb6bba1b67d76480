// The record of one curve-curve finding: an isolated meeting point or a
// stretch along which two curves coincide.
#pragma once

#include <limits>
#include <utility>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeArrayView.h"

/// A point record carries the parameters of the point on both curves and
/// their widths as ranges ([p, p] when no width was estimated); an overlap
/// record carries the stretch on both curves (ascending on each), its
/// middles as parameters and whether the curves run in opposite senses.
struct ZaGeCurvesIntersection {
  ZaGeRange range1;
  ZaGeRange range2;
  double param1 = std::numeric_limits<double>::infinity();
  double param2 = std::numeric_limits<double>::infinity();
  bool isOverlap = false;
  bool isOpposite = false;

  ZaGeCurvesIntersection& createPoint(double p1, double p2) {
    return createPoint(p1, p2, ZaGeRange(p1, p1), ZaGeRange(p2, p2));
  }
  ZaGeCurvesIntersection& createPoint(double p1, double p2, const ZaGeRange& r1, const ZaGeRange& r2) {
    isOverlap = isOpposite = false;
    param1 = p1;
    param2 = p2;
    range1 = r1;
    range2 = r2;
    return *this;
  }
  ZaGeCurvesIntersection& createOverlapping(const ZaGeRange& r1, const ZaGeRange& r2, bool opposite) {
    isOverlap = true;
    isOpposite = opposite;
    range1 = r1;
    range2 = r2;
    param1 = (r1.lower + r1.upper) * 0.5;
    param2 = (r2.lower + r2.upper) * 0.5;
    return *this;
  }
  /// Exchanges the two sides; the flags stay.
  ZaGeCurvesIntersection& swap() {
    std::swap(range1, range2);
    std::swap(param1, param2);
    return *this;
  }
};

using ZaGeCurvesIntersectionArray = ZaArray<ZaGeCurvesIntersection>;
