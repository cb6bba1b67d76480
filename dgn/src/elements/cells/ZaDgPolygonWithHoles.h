// Polygons with holes: a cell whose closed members are drawn as one filled
// area, the first member the outer boundary and the others holes.
#pragma once

#include <vector>

#include "dgn/elements/ZaDgElementId.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDgElement;
class ZaDgGraphicsElement;
class ZaGiWorldDraw;

namespace zadgholes {

/// Whether the member can bound a polygon with holes: a shape, a complex
/// shape or an ellipse.
bool isClosedBoundary(const ZaDgElement* member);
/// The member's boundary as points (a closed loop); false when it gives no
/// curve.
bool loopOf(const ZaDgElement* member, std::vector<ZaGePoint3d>& loop);
/// The shell face list of the loops: per loop its vertex count (negative
/// for the holes, every loop after the first with points) and its vertex
/// indexes; the vertices are appended in loop order.
std::vector<std::int32_t> shellFaces(const std::vector<std::vector<ZaGePoint3d>>& loops,
                                     std::vector<ZaGePoint3d>& vertices);
/// Draws the cell as one area with its holes left open and the members'
/// outlines; false (nothing drawn) when the draw shows the members one by
/// one instead: fills shown without a fill on the cell, or members that
/// give no loop or are not parallel (then the cell stops being a polygon
/// with holes).
template <class Cell>
bool drawPolygonWithHoles(const Cell& cell, const std::vector<ZaDgElementId>& members, ZaGiWorldDraw* draw);

}  // namespace zadgholes
