// Polygons with holes (cells whose closed members are an outer boundary
// and holes) come in as their boundary curves under one hatch of the
// area: a solid hatch in the fill colour ahead of the visible curves, or a
// gradient hatch over curves made invisible.
#pragma once

#include <vector>

#include "dgn/elements/ZaDgElementId.h"

class ZaDbBlockTableRecord;
class ZaDgElement;

namespace KV_DGN_IMPORT {

/// Imports the cell's members as boundary curves into the block with the
/// hatch of the fill found on the cell, else on its visible outer members;
/// false (nothing added) without such a fill or without curves.
bool importPolygonWithHoles(const ZaDgElement* cell, const std::vector<ZaDgElementId>& members,
                            ZaDbBlockTableRecord* block);

}  // namespace KV_DGN_IMPORT
