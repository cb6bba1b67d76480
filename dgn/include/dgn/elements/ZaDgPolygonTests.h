// Polygon tests on the point lists of shapes and other closed elements:
// whether two closed polygons cross or lie one inside the other, whether a
// closed polygon crosses itself, whether a point lies inside a polygon, the
// normal and the planarity of a point list, dropping near-duplicate
// points, the signed area measure of a polygon in its own plane and a
// straight segment as a NURBS curve.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/nurbs/ZaGeNurbCurve2d.h"

namespace Dgn8 {
/// One polygon edge as the polygon tests keep it: its ends, its box and
/// whether it runs back over an edge with the same box.
struct ZaDgGeSegmentData {
  ZaGePoint2d start, end;
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  bool marked = false;
};

/// The edges of a closed point list (last point equal to the first): one
/// per pair of consecutive points, pairs of equal points left out.
std::vector<ZaDgGeSegmentData> polygonEdges(const std::vector<ZaGePoint2d>& polygon);

/// Whether the boundaries of two closed polygons cross. When they do not,
/// `relation` tells 1 for polygon 2 inside polygon 1, 2 for polygon 1
/// inside polygon 2 (also when every pair of edges met at end points or a
/// polygon has no edge) and 0 for apart; when they cross it is unchanged.
bool isPolygonsIntersect(const std::vector<ZaGePoint2d>& polygon1, const std::vector<ZaGePoint2d>& polygon2,
                         std::uint8_t& relation);

/// Whether the point is inside the polygon of `edges` by the parity of the
/// crossings of a ray to a corner of `extents` (the polygon's box grown).
bool isPointIntoPolygon(const ZaGePoint2d& point, const std::vector<ZaDgGeSegmentData>& edges,
                        const ZaGeExtents2d& extents);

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

/// The normal as a value: the Z axis for fewer than two points, for points
/// that all coincide and for a degenerate cross product; for points on one
/// line the unit vector perpendicular to it in the plane of the line and
/// the Z axis (the X axis for a vertical line).
ZaGeVector3d getNormal(std::vector<ZaGePoint3d> points, bool keepOrientation, double lengthTolerance,
                       double angleTolerance);

/// Whether the first `count` points lie in one plane within `tolerance`
/// (fewer than four always do).
bool isPlanarPts(std::uint32_t count, const ZaGePoint3d* points, double tolerance);

/// The points without those closer than the smaller tolerance to the point
/// kept before; the input unchanged when fewer than three would be left.
std::vector<ZaGePoint2d> removeEqualPoints(const std::vector<ZaGePoint2d>& points, double tolerance1,
                                           double tolerance2);
std::vector<ZaGePoint3d> removeEqualPoints(const std::vector<ZaGePoint3d>& points, double tolerance1,
                                           double tolerance2);

/// Twice the signed area of the polygon projected on the plane of `normal`
/// (positive counterclockwise about it; not halved). An open list counts as
/// closed back to its first point.
double getSquare(const std::vector<ZaGePoint3d>& points, const ZaGeVector3d& normal);

/// The segment as a degree-1 NURBS curve with knots 0, 0, 1, 1, rescaled to
/// a bounded interval other than [0, 1].
ZaGeNurbCurve2d createNurbCurve(const ZaGeLineSeg2d& segment, const ZaGeInterval& interval);
}  // namespace Dgn8
