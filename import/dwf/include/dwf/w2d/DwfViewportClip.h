// The viewport of a 2D stream cuts what is drawn after it: chains keep
// their pieces inside the viewport's outline, areas their intersection
// with it (even-odd over the outline's contours), in logical units.
#pragma once

#include <vector>

#include "dwf/w2d/DwfW2dReader.h"

namespace KV_DWF_IMPORT {

using W2dContours = std::vector<std::vector<W2dPoint>>;

struct W2dBox {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(const W2dPoint& p);
};

/// Where a box lies against an outline.
enum class DwfClipCase { kInside, kOutside, kCrossing };

/// True when the point lies inside the outline (even-odd).
bool dwfInsideOutline(const W2dPoint& p, const W2dContours& outline);
/// Inside or outside when no edge of the outline meets the box; crossing
/// otherwise.
DwfClipCase dwfClassifyBox(const W2dBox& box, const W2dContours& outline);
/// The pieces of an open chain inside the outline, in the chain's order.
std::vector<std::vector<W2dPoint>> dwfClipChain(const std::vector<W2dPoint>& chain, const W2dContours& outline);
/// The even-odd area of `area` inside the outline.
W2dContours dwfClipArea(const W2dContours& area, const W2dContours& outline);

}  // namespace KV_DWF_IMPORT
