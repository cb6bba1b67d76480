// Cutting closed contours by a plane: convex contours, single simple
// contours and outer contours with their holes, and slicing a contour group
// into paired crossings along the cut line. The kept side is where
// normal · p + d is not below 0 (a NaN distance counts as kept).
#pragma once

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipShape.h"

namespace ExClip {

/// Result codes: 1 all kept (nothing cut, no output), -1 all dropped, 0 cut
/// with the pieces in the output.
int clipConvexPolygonByPlane(ClipContext& ctx, const Plane& plane, PolygonChain& in, PolygonChain& out, double tol);
/// Crossing points are linked into `polygon`; the pieces go to `out`.
int clipSimplePolygonByPlane(ClipContext& ctx, const Plane& plane, PolygonChain& polygon, PolygonChainChain& out,
                             double tol);
/// An outer contour and the holes after it. Contours wholly kept move into
/// `out` (1 when that is all), wholly dropped ones are emptied.
int clipSimplePolygonsByPlane(ClipContext& ctx, const Plane& plane, PolygonChainElem* first, PolygonChainElem* last,
                              PolygonChainChain& out, double tol);
/// Adds the paired crossings of the group with the plane to `scans`, keys
/// along `direction` (as given) or the cut direction; 0 with crossings, else
/// 1 or -1 by the side of the last contour's first point.
int sliceSimplePolygonsByPlane(ClipContext& ctx, const Plane& plane, PolygonChainElem* first, PolygonChainElem* last,
                               PolyScanDataChain& scans, double tol, const ZaGeVector3d* direction);

}  // namespace ExClip
