// The fill shell of a hatch: triangles with edge visibilities and, for
// gradients, one colour per vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/color/ZaCmEntityColor.h"
#include "geometry/basics/ZaGePoint3d.h"

/// A shell of triangles: vertices, a face list (3 and three indices per
/// face), three edge visibilities per face and, for gradients, one colour
/// per vertex.
class ZaGeShellData {
 public:
  std::vector<ZaGePoint3d> points;
  std::vector<std::int32_t> faces;
  std::vector<std::uint8_t> edgeVisibility;
  std::vector<ZaCmEntityColor> trueColors;
};
