// The node that cuts model geometry with a section boundary given in its
// own plane.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"

class ZaGeMatrix3d;
class ZaGiClipBoundary;

/// Geometry is brought into the boundary's plane, clipped there to the
/// boundary polygon between the back and front limits, and brought back.
/// The enabled flag changes no routing: owners consult it. Create it
/// through `createObject` (class "ZaGiModelSection"; the transform, the
/// orthogonal clipper and the classes they create must be registered).
class ZaGiModelSection : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiModelSection);

  virtual void setDrawContext(ZaGiConveyorContext* pDrawContext) = 0;
  /// Null only disables; the earlier boundary stays in force.
  virtual void set(const ZaGiClipBoundary* pBoundary) = 0;
  /// Places the boundary for geometry under `modelToWorld` and enables.
  virtual void setModelToWorld(const ZaGeMatrix3d& modelToWorld) = 0;
  virtual bool enabled() const = 0;
  virtual void setEnabled(bool bEnabled) = 0;
};
