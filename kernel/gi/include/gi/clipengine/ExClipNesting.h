// Sorting loose contours by nesting into outer contours each followed by
// its holes, and repairing the hole marks of a chain after a contour group
// was cut: every hole must follow the outer contour that contains it.
#pragma once

#include "gi/clipengine/ExClipContext.h"

namespace ExClip {

/// Replaces the contours of `chain` by new contours in nesting order: an
/// outer contour (flag 0x1 clear), the contours it directly holds as holes
/// (flag set), the next outer contour; contours inside holes come out as
/// outer contours of a later pass. False when every contour left is held
/// by another (contours holding each other); the ones sorted so far stay.
bool classifyPolys(PolygonChainChain& chain, ClipContext& ctx, double tol, double areaTol);

/// A hole (flag 0x1) not inside the outer contour before it moves behind an
/// outer contour that contains it, or becomes an outer contour (reversed,
/// with the information of the first contour of first..last that contains
/// it). first..last are the contours the chain was made from.
void classifyHoles(PolygonChainElem* first, PolygonChainElem* last, PolygonChainChain& chain, double tol);

}  // namespace ExClip
