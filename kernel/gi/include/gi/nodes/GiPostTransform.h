// The transform node placed after the linetype stage: a transform that
// first breaks lightweight polylines (and point sets with markers) down,
// so that their pieces are transformed like any other geometry.
#pragma once

#include "gi/nodes/GiXform.h"
#include "geometry/basics/ZaGeDoubleArray.h"

class ZaGiDeviation;

/// Created with the identity matrix: transparent until `setTransform` gives
/// it a matrix. Create it through `createObject` (class
/// "ZaGiPostTransform"; "ZaGiXform" must be registered first).
class ZaGiPostTransform : public ZaGiXform {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPostTransform);

  /// Context and deviation of the breakdown.
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual void setDeviation(const ZaGeDoubleArray& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  /// A flag only: routing follows the matrix.
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool enabled() const = 0;
};
