// Lightweight polylines of the import: the closed outline of a planar
// shape in its plane, and the polyline, 3D polyline or line of a line
// string.
#pragma once

#include <vector>

#include "database/entity/ZaDbEntity.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace KV_DGN_IMPORT {

/// A closed polyline through the points in their plane, with the thickness,
/// the normal (a zero one is computed from the points) and the plane's
/// elevation; false when the points span no plane. Not appended.
bool createVertexPolyline(const std::vector<ZaGePoint3d>& points, ZaSmartPtr<ZaDbPolyline>& polyline,
                          double thickness, ZaGeVector3d normal);
/// The open polyline of 2D line-string vertices, in the XY plane.
ZaSmartPtr<ZaDbEntity> lineString2dEntity(const std::vector<ZaGePoint3d>& points);
/// The entity of 3D line-string vertices: a line for one or two, a
/// polyline in their plane (its normal pointing up), or a 3D polyline for
/// points off one plane; null for none.
ZaSmartPtr<ZaDbEntity> lineString3dEntity(const std::vector<ZaGePoint3d>& points);
/// Whether a coordinate of the point is above 1e100.
bool outOfRange(const ZaGePoint3d& p);

}  // namespace KV_DGN_IMPORT
