// Polygon tests on the point lists of shapes and other closed elements:
// whether a closed polygon crosses itself, the normal of a point list and
// the signed area measure of a polygon in its own plane.
#pragma once

#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace Dgn8 {
/// Whether the closed 2D polygon (last point equal to the first) crosses
/// itself. Edges that run back over their predecessor and crossings at
/// their ends do not count; touching at a shared vertex of edges that are
/// not neighbours does.
bool isPolygonSelfIntersect(const std::vector<ZaGePoint2d>& polygon);

/// The normal of a point list from its first point, the first point farther
/// than `lengthTolerance` from it and the first later one off their line by
/// more than `angleTolerance`; false (normal untouched) when there are none.
/// Without `keepOrientation` the normal points to +z.
bool getNormal(const std::vector<ZaGePoint3d>& points, bool keepOrientation, ZaGeVector3d& normal,
               double lengthTolerance, double angleTolerance);

/// Twice the signed area of the polygon projected on the plane of `normal`
/// (positive counterclockwise about it), halved: the polygon's area.
double getSquare(const std::vector<ZaGePoint3d>& points, const ZaGeVector3d& normal);
}  // namespace Dgn8
