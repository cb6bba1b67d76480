// Lightweight polylines of the import: the closed outline of a planar
// shape in its plane, and the polyline, 3D polyline or line of a line
// string.
#pragma once

#include <memory>
#include <vector>

#include "database/entity/ZaDbEntity.h"
#include "dgn/elements/ZaDgElementId.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaArray.h"

class ZaGeCurve3d;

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
/// One member of a chain: its points in order (a circular arc its start
/// and end), and for a circular arc the bulge, the middle point and, in
/// 3D, the normal.
struct ZaDgComplexStringItemDesc {
  bool isLineString = false;
  ZaDgElementId elementId;
  ZaGeVector3d arcNormal;
  double bulge = 0.0;
  ZaGePoint3d arcMidPoint;
  ZaArray<ZaGePoint3d> points;
};
using ZaDgComplexStringItems = std::vector<ZaDgComplexStringItemDesc>;

/// The normal of the chain's points (an arc by its ends and middle), +Z
/// exactly for one along Z; false when the points span no plane. A member
/// of fewer than two points throws ZaError_InvalidIndex.
bool calculateNormal(const ZaDgComplexStringItems& chain, ZaGeVector3d& normal, double tol);
/// Appends a member's points to the polyline in the plane of the normal,
/// the first one in place of a last vertex it repeats; `lastPoint` follows
/// the member's end. An arc seen from the other side turns its bulge round.
/// A member without points throws ZaError_InvalidIndex.
void addElmPoints(const ZaDgComplexStringItemDesc& item, ZaDbPolyline& polyline, ZaGePoint3d& lastPoint,
                  const ZaGeVector3d& normal);
/// Fills the polyline with a chain of line segments, circular arcs (open,
/// with a sweep) and polylines, in their plane; false for an empty set, a
/// null or other curve, or curves in no plane. Neither closed nor appended.
bool createPolylineFromSetOfGeCurves(const std::vector<std::shared_ptr<ZaGeCurve3d>>& curves,
                                     ZaDbPolyline* polyline);
/// Whether a coordinate of the point is above 1e100.
bool outOfRange(const ZaGePoint3d& p);

}  // namespace KV_DGN_IMPORT
