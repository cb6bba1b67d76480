// The deviation provider through which a conveyor stage learns how finely
// to tessellate curves near a point.
#pragma once

#include "runtime/gi/Gi.h"

/// Answers the allowed chordal deviation of a kind at a point.
class ZaGiDeviation {
 public:
  virtual ~ZaGiDeviation() = default;
  virtual double deviation(ZaGiDeviationType type, const ZaGePoint3d& point) const = 0;
};
