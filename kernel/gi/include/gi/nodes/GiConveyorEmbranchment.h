// The conveyor node that splits one stream of geometry into two outputs.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"

class ZaGiDeviation;

/// Everything its sources send reaches the main output and then, in the
/// same call order, the second output. While only one output is connected
/// the node takes itself out of the stream and its sources send straight
/// to that output's destination. With both connected it can, when the draw
/// context asks, reduce NURBS curves to polylines before splitting. Create
/// it through `createObject` (class "ZaGiConveyorEmbranchment").
class ZaGiConveyorEmbranchment : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiConveyorEmbranchment);

  virtual ZaGiConveyorOutput& secondOutput() = 0;
  /// True when a draw context is set and its flags hold a bit of `option`.
  virtual bool isSimplifyOpt(std::uint32_t option) const = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
};
