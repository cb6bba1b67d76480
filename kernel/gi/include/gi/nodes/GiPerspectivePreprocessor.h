// The node ahead of a perspective view transform: it breaks down what a
// perspective cannot carry analytically.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"
#include "runtime/base/ZaArray.h"

class ZaGiConveyorContext;
class ZaGiDeviation;

/// While enabled, curves, text, shapes, rows of dots, edge loops and
/// extruded or wide primitives are tessellated into plain polylines,
/// polygons and meshes; infinite lines, meshes, shells, NURBS curves and
/// extents pass unchanged. Disabled, its sources feed its destination
/// directly. Created enabled. Create it through `createObject` (class
/// "ZaGiPerspectivePreprocessor").
class ZaGiPerspectivePreprocessor : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPerspectivePreprocessor);

  virtual void setDeviation(const ZaArray<double, ZaMemoryAllocator<double>>& deviations) = 0;
  virtual void setDeviation(const ZaGiDeviation* pDeviation) = 0;
  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  /// Relinks every source at once.
  virtual void enable(bool bEnable) = 0;
  virtual bool enabled() const = 0;
};
