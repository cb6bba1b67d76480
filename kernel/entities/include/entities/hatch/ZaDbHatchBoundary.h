// Boundary curves of hatch loops from drawing entities: the entity's
// curves in world space, then as 2D edges in the hatch plane.
#pragma once

#include "runtime/base/ZaArray.h"

class ZaDbEntity;
class ZaGeCurve2d;
class ZaGePlane;

/// The 2D edges of `entity` in `plane` (new curves the caller owns); empty
/// when the entity gives no curves. With `rebuildArcs`, circular arcs are
/// measured from the X axis. A lightweight polyline without vertices and
/// a 2D polyline without usable vertices throw eDegenerateGeometry.
ZaArray<ZaGeCurve2d*> zadbCreateEdgesFromEntity(const ZaDbEntity* entity, const ZaGePlane& plane, bool rebuildArcs);
/// As above; a null plane leaves the curves in world x and y.
ZaArray<ZaGeCurve2d*> zadbCreateEdgesFromEntityImp(const ZaDbEntity* entity, const ZaGePlane* plane,
                                                   bool rebuildArcs);
