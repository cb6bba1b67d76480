// The node that tells whether geometry touches an axis-aligned rectangle
// with optional Z limits.
#pragma once

#include <cstdint>

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGiDeviation;

/// Passes no geometry on: a primitive that surely touches the region sends
/// its destination one empty `polylineProc` (no points, marker -1); pieces
/// its tests cannot settle are cut by an inner prism intersector whose
/// output is the same destination. Any call the destination receives is
/// therefore a hit. A destination that wants the test of a drawable to end
/// at the first hit marks the drawable's description (`markToSkip`).
/// Create it through `createObject` (class "ZaGiRectIntersDetector";
/// "ZaGiOrthoPrismIntersector" must be registered).
class ZaGiRectIntersDetector : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRectIntersDetector);

  virtual void set(const ZaGePoint2d* corners, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                   double dUpperZ) = 0;
  /// Fewer than two points throw ZaError(eInvalidIndex).
  virtual void set(const ZaGePoint2dArray& points, bool bClipLowerZ, double dLowerZ, bool bClipUpperZ,
                   double dUpperZ) = 0;
  virtual void get(ZaGePoint2dArray& points, bool& bClipLowerZ, double& dLowerZ, bool& bClipUpperZ,
                   double& dUpperZ) const = 0;
  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
};
