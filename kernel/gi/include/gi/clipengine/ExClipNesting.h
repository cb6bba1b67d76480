// Repairing the hole marks of a chain of contours after a contour group was
// cut: every hole must follow the outer contour that contains it.
#pragma once

#include "gi/clipengine/ExClipTypes.h"

namespace ExClip {

/// A hole (flag 0x1) not inside the outer contour before it moves behind an
/// outer contour that contains it, or becomes an outer contour (reversed,
/// with the information of the first contour of first..last that contains
/// it). first..last are the contours the chain was made from.
void classifyHoles(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& chain, double tol);

}  // namespace ExClip
