// A geometry that forwards every call unchanged to a geometry its owner
// names anew for each call.
#pragma once

#include "runtime/gi/GiConveyorGeometry.h"

/// `Passing` supplies `passGeometry()`: the sink of the current call. When
/// it also has `passScope()`, the object that returns lives while each
/// drawing primitive passes (not around `conveyorBoundaryInfoProc`).
/// `setExtentsProc`, `ttfCharProcFlags` and `ttfCharProc` keep the
/// interface's defaults.
template <class Passing, class Geometry = ZaGiConveyorGeometry>
class ZaGiConveyorPassingImpl : public Geometry {
 public:
#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args)  \
  ret name params override {                         \
    [[maybe_unused]] const auto scope = openScope(); \
    return to().name args;                           \
  }
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override {
    to().conveyorBoundaryInfoProc(boundBlock, outputFlags);
  }

 private:
  ZaGiConveyorGeometry& to() { return static_cast<Passing*>(this)->passGeometry(); }
  auto openScope() {
    if constexpr (requires(Passing& p) { p.passScope(); })
      return static_cast<Passing*>(this)->passScope();
    else
      return 0;
  }
};
