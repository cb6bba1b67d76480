// The geometry sink that ignores every primitive: the base of sinks that
// take a few primitives and let the rest fall silent, instead of each
// spelling out the whole list with empty bodies.
#pragma once

#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiWrappers.h"

/// Drops every abstract primitive of `T` (`ZaGiGeometry` or one of its
/// world and viewport kinds; their own abstract calls stay to be written).
/// The interface's decomposing defaults stay, so `rowOfDots` still reaches
/// `polyline` and a class that takes `polyline` sees the dots. The model
/// transform is the identity throughout: pushes and pops are ignored, so a
/// class that tracks transforms overrides those five calls too.
template <class T = ZaGiGeometry>
class ZaGiNullGeometry : public T {
 public:
  using T::polygon;
  using T::pushClipBoundary;

  // Returned through a dependent type, so that only code that includes the
  // geometry headers and uses the class needs the complete matrix.
  using Matrix = typename ZaGiDeferredType<ZaGeMatrix3d, T>::type;
  Matrix getModelToWorldTransform() const override { return Matrix(); }
  Matrix getWorldToModelTransform() const override { return Matrix(); }
  void pushModelTransform(const ZaGeVector3d&) override {}
  void pushModelTransform(const ZaGeMatrix3d&) override {}
  void popModelTransform() override {}

#define ZA_GI_PRIMITIVE(ret, name, params, args) \
  ret name params override {                     \
    zagiIgnore args;                             \
    return ret();                                \
  }
#include "runtime/gi/GiGeometryPrimitives.def"
};
