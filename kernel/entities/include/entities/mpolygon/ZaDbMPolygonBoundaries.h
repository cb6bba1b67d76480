// Boundary entities turned into the vertex and bulge lists of MPolygon
// loops: polylines read vertex by vertex, other entities through their 2D
// edges in the MPolygon's plane.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/base/ZaArray.h"

class ZaDbEntity;
class ZaGeCurve2d;
class ZaGeNurbCurve2d;
class ZaGePlane;

/// The vertices (in the polyline's own plane) and bulges of a lightweight
/// polyline, closed back to its first vertex when the polyline is closed;
/// bulges of edges too short to bend count as 0. False for anything but a
/// lightweight polyline; a polyline without vertices throws
/// eDegenerateGeometry.
bool DbPolylineToGePolyline(const ZaDbEntity* entity, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges);
/// The same for a 2D polyline: spline frame vertices are left out, and a
/// vertex equal to the next one adds nothing.
bool Db2dPolylineToGePolyline(const ZaDbEntity* entity, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges);
/// Appends arcs through the sample points of `curve`, each bent by the turn
/// of the tangent between its ends; the last sample is left out, so a
/// closed curve closes at its first.
void splineToPolyline(const ZaGeNurbCurve2d& curve, ZaArray<ZaGePoint2d>& vertices, ZaArray<double>& bulges);
/// Keeps the edges just made for boundary `position` (the last list) when
/// they can form a loop, else empties that list and adds the position to
/// `rejected`; a closed circular ellipse becomes one full circle, its
/// centre taken into `plane`.
void checkCreatedEdges(std::int32_t position, const ZaDbEntity* entity, ZaArray<ZaArray<ZaGeCurve2d*>>& edgeLists,
                       ZaArray<std::int32_t>& rejected, const ZaGePlane& plane);
/// Deletes every curve of every list and empties the lists.
void freeMemory(ZaArray<ZaArray<ZaGeCurve2d*>>& edgeLists);
