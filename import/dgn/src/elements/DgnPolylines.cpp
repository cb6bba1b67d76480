// Lightweight polylines from vertices: the plane fit, the normal that
// points up, the elevation and the vertices in the plane's coordinates.
#include "DgnPolylines.h"

#include <cmath>

#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/conveyor/GiFaceNormal.h"

namespace KV_DGN_IMPORT {
namespace dgnpolylines {

/// The polyline's vertices: the points in the plane of the normal, moved
/// down by the elevation.
void fillPlanar(ZaDbPolyline& polyline, const std::vector<ZaGePoint3d>& points, const ZaGeVector3d& normal,
                bool identity) {
  const ZaGeMatrix3d toPlane = identity ? ZaGeMatrix3d::kIdentity : ZaGeMatrix3d::worldToPlane(normal);
  const double elevation = (toPlane * points.front()).z;
  polyline.setNormal(normal);
  polyline.setElevation(elevation);
  for (unsigned i = 0; i < points.size(); ++i) {
    const ZaGePoint3d p = toPlane * points[i];
    polyline.addVertexAt(i, ZaGePoint2d(p.x, p.y), 0.0, -1.0, -1.0);
  }
}

ZaSmartPtr<ZaDbEntity> lineOf(const ZaGePoint3d& from, const ZaGePoint3d& to) {
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  line->setStartPoint(from);
  line->setEndPoint(to);
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

/// The plane of points on one line: through the first point, spanned by
/// the line's direction (to the farthest point, the last found of equals)
/// and its perpendicular; the XY plane for a direction of no length or one
/// perpendicular to Z.
ZaGeVector3d normalOfCollinear(const std::vector<ZaGePoint3d>& points) {
  ZaGeVector3d d;
  double best = -1.0;
  for (std::size_t i = points.size() - 1; i >= 1; --i) {
    const double distance = points[i].distanceTo(points[0]);
    if (distance > best) {
      best = distance;
      d = points[i] - points[0];
    }
  }
  if (std::fabs(d.length()) <= 1e-10 || d.isPerpendicularTo(ZaGeVector3d::kZAxis)) return ZaGeVector3d::kZAxis;
  ZaGeVector3d normal = d.crossProduct(d.perpVector());
  return normal.normalize();
}

}  // namespace dgnpolylines

bool outOfRange(const ZaGePoint3d& p) { return p.x > 1e100 || p.y > 1e100 || p.z > 1e100; }

bool createVertexPolyline(const std::vector<ZaGePoint3d>& points, ZaSmartPtr<ZaDbPolyline>& polyline,
                          double thickness, ZaGeVector3d normal) {
  if (points.empty()) return false;
  if (normal.isZeroLength()) {
    if (geCalculateNormal(points.data(), unsigned(points.size()), nullptr) != ZaGe::kConditionOk) return false;
    normal = zagiFaceNormal(std::int32_t(points.size()), points.data());
    if (normal.isZeroLength()) return false;
  }
  polyline = ZaDbPolyline::createObject();
  polyline->setThickness(thickness);
  dgnpolylines::fillPlanar(*polyline, points, normal, normal.isCodirectionalTo(ZaGeVector3d::kZAxis));
  polyline->setClosed(true);
  return true;
}

ZaSmartPtr<ZaDbEntity> lineString2dEntity(const std::vector<ZaGePoint3d>& points) {
  ZaSmartPtr<ZaDbPolyline> polyline = ZaDbPolyline::createObject();
  for (unsigned i = 0; i < points.size(); ++i)
    polyline->addVertexAt(i, ZaGePoint2d(points[i].x, points[i].y), 0.0, -1.0, -1.0);
  return ZaSmartPtr<ZaDbEntity>(polyline.get());
}

ZaSmartPtr<ZaDbEntity> lineString3dEntity(const std::vector<ZaGePoint3d>& points) {
  if (points.empty()) return {};
  if (points.size() <= 2) return dgnpolylines::lineOf(points.front(), points.back());
  ZaGePlane plane;
  const ZaGe::ErrorCondition fit =
      geCalculatePlane(points.data(), unsigned(points.size()), plane, ZaGeContext::gTol, true);
  if (fit == ZaGe::kNonPlanarInput) {
    ZaSmartPtr<ZaDb3dPolyline> polyline = ZaDb3dPolyline::createObject();
    for (const ZaGePoint3d& p : points) {
      ZaSmartPtr<ZaDb3dPolylineVertex> vertex = ZaDb3dPolylineVertex::createObject();
      vertex->setPosition(p);
      polyline->appendVertex(vertex.get());
    }
    return ZaSmartPtr<ZaDbEntity>(polyline.get());
  }
  ZaGeVector3d normal = fit == ZaGe::kDegenerateResult ? dgnpolylines::normalOfCollinear(points)
                        : fit == ZaGe::kCoincidentInput ? ZaGeVector3d::kZAxis
                                                        : plane.normal();
  // A normal pointing down or lying flat is turned round.
  if (normal.z < 0.0 || std::fabs(normal.z) <= 1e-10) normal = -normal;
  ZaSmartPtr<ZaDbPolyline> polyline = ZaDbPolyline::createObject();
  dgnpolylines::fillPlanar(*polyline, points, normal, false);
  return ZaSmartPtr<ZaDbEntity>(polyline.get());
}

}  // namespace KV_DGN_IMPORT
