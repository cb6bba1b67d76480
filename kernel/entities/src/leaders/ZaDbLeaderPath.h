// The leader's drawn path shared by its drawing and its curve queries: the
// spline fitted through the vertices with the leader's end tangents.
#pragma once

#include "entities/leaders/ZaDbLeader.h"

class ZaGeNurbCurve3d;

namespace ZaDbLeaderPath {
/// Coincident neighbours removed, the first of each pair kept; false (the
/// list untouched) when fewer than two points would remain.
bool excludeDuplicatePoints(ZaGePoint3dArray& points);
/// The fit spline through `points` (a copy is thinned), starting along the
/// first segment and ending against the hook side; false without two
/// distinct points.
bool createNurbs(const ZaDbLeader* leader, const ZaDbLeaderContextValues& ctx, ZaGePoint3dArray points,
                 ZaGeNurbCurve3d& curve);
}  // namespace ZaDbLeaderPath
