// The do-nothing geometry sink: the destination of every unconnected output
// and the base of sinks that take only a few primitives.
#pragma once

#include "runtime/gi/GiConveyorGeometry.h"

/// Drops every primitive. The interface's forwarding defaults stay, so
/// `xlineProc2` still reaches the (empty) `xlineProc`.
///
/// `kVoid` is the one shared instance. Conveyor code compares destination
/// addresses with it to learn whether an output is connected, so it must be
/// the same object everywhere; it is constant-initialised and usable during
/// all static initialisation and shutdown.
class ZaGiEmptyGeometry : public ZaGiConveyorGeometry {
 public:
  constexpr ZaGiEmptyGeometry() = default;

#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) \
  ret name params override {                        \
    zagiIgnore args;                                \
    return ret();                                   \
  }
#include "runtime/gi/GiConveyorPrimitives.def"
  using ZaGiConveyorGeometry::circleProc;
  using ZaGiConveyorGeometry::circularArcProc;

  static ZaGiEmptyGeometry& kVoid;
};
