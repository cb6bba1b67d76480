// The node that flattens geometry onto the XY plane, in front of devices
// that draw in two dimensions.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"

/// A parallel projection along Z: every point leaves with z = 0. Circles in
/// the XY plane stay circles, other circles become projected elliptical
/// arcs; text, images and shells keep their definitions while their
/// placement vectors are projected and their normals face the viewer.
/// Created disabled; while disabled its sources deliver straight to its
/// destination. Create it through `createObject` (class "ZaGiXYProjector").
class ZaGiXYProjector : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiXYProjector);

  /// Points every source at the node.
  virtual void enable() = 0;
  /// Points every source at the destination: the node is bypassed.
  virtual void disable() = 0;
  virtual bool isEnabled() const = 0;
};
