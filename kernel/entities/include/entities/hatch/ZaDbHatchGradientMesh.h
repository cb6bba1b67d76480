// Gradient fill meshes: a triangulated fill shell turned into a shell whose
// vertices carry the gradient's colours (linear, cylinder, spherical,
// hemispherical and curved kinds, each optionally inverted).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/base/ZaSharedPtr.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/hatch/ZaGeShellData.h"

class ZaGeExtents2d;
class ZaString;

namespace ZaGradient {

enum GradientType : std::int32_t {
  kUnknown = 0,
  kSpherical = 1,
  kHemispherical = 2,
  kCurved = 3,
  kLinear = 4,
  kCylinder = 5,
};

/// The kind named by a gradient name; a leading "INV" sets `inverted`.
void getGradientType(const ZaString& name, GradientType& type, bool& inverted);

/// The gradient parameter (0..1) of `p` over the extents `lo`-`hi`;
/// ZaError(eInvalidInput) for an unknown kind.
double getGradientVal(double shift, double angle, const ZaGePoint2d& lo, const ZaGePoint2d& hi,
                      const ZaGePoint2d& p, GradientType type, bool inverted);

/// Fills the empty `mesh` with the kind's triangles over `ext`;
/// ZaError(eInvalidInput) for the linear or an unknown kind.
void buildGradientMesh(const ZaGeShellData& shell, double shift, double angle, GradientType type,
                       const ZaGeExtents2d& ext, ZaGeShellData& mesh);

/// Replaces the shell by the pieces of the mesh triangles inside its faces.
void clipGradienMesh(ZaSharedPtr<ZaGeShellData>& shell, const ZaGeShellData& mesh);

}  // namespace ZaGradient

/// Colours the shell's vertices by the gradient (and, for the kinds other
/// than linear, first replaces its faces by the clipped gradient mesh).
/// Returns 0; an unknown name throws ZaError(eInvalidInput), the shell kept.
int processGradientHatch(ZaSharedPtr<ZaGeShellData>& shell, const ZaString& name, double shift, double angle,
                         int r1, int g1, int b1, int r2, int g2, int b2);
