// The node that projects geometry orthogonally onto a plane its owner sets.
#pragma once

#include "gi/conveyor/GiConveyorNode.h"

class ZaGePlane;
class ZaGeVector3d;

/// The general form of the XY projector: every point goes to its nearest
/// point on the plane, every vector to its component in the plane, and
/// normals become the plane's normal or its opposite. The XY plane until
/// `setPlane`. Created disabled. Create it through `createObject` (class
/// "ZaGiPlaneProjector").
class ZaGiPlaneProjector : public ZaGiConveyorNode {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPlaneProjector);

  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool isEnabled() const = 0;
  /// Takes effect with the next call, also while enabled.
  virtual void setPlane(const ZaGePlane& plane) = 0;
  virtual const ZaGePlane& plane() const = 0;
  /// The plane's unit normal.
  virtual const ZaGeVector3d& projectionDirection() const = 0;
};
