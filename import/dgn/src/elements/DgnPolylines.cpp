// Lightweight polylines from vertices: the plane fit, the normal that
// points up, the elevation and the vertices in the plane's coordinates.
#include "DgnPolylines.h"

#include <cmath>

#include "../module/DgnImportContext.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"
#include "geometry/surfaces/ZaGeCalculatePlane.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "gi/conveyor/GiFaceNormal.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgnpolylines {

/// The polyline's vertices: the points in the plane of the normal, moved
/// down by the elevation.
void fillPlanar(ZaDbPolyline& polyline, const std::vector<ZaGePoint3d>& points, const ZaGeVector3d& normal,
                bool identity) {
  // With `identity` the points keep their x and y as they are. `createVertexPolyline` passes true
  // only for a normal along +Z, while `lineString3dEntity` passes false and so takes the matrix
  // even then.
  const ZaGeMatrix3d toPlane = identity ? ZaGeMatrix3d::kIdentity : ZaGeMatrix3d::worldToPlane(normal);
  // The elevation comes from the first point alone, so the list must not be empty, and the other
  // points count as lying in the same plane. An outline at z = 5 under +Z gets elevation 5.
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
  // The caller must pass at least one point, because the loop starts from `size() - 1`, which is
  // unsigned. `best` starts below zero so that even a distance of 0 sets `d`.
  ZaGeVector3d d;
  double best = -1.0;
  for (std::size_t i = points.size() - 1; i >= 1; --i) {
    const double distance = points[i].distanceTo(points[0]);
    if (distance > best) {
      best = distance;
      d = points[i] - points[0];
    }
  }
  // A level line lies in a plane parallel to XY, so +Z serves as its normal and the elevation
  // carries its height.
  if (std::fabs(d.length()) <= 1e-10 || d.isPerpendicularTo(ZaGeVector3d::kZAxis)) return ZaGeVector3d::kZAxis;
  // The cross product is perpendicular to `d`, so the plane with this normal contains the line,
  // whichever perpendicular `perpVector` picks.
  ZaGeVector3d normal = d.crossProduct(d.perpVector());
  return normal.normalize();
}

constexpr double kZero = 1e-10;

/// An open circular arc with a sweep as a member; false otherwise.
template <class Arc>
bool arcItem(const Arc& arc, ZaDgComplexStringItemDesc& item) {
  // A closed arc begins and ends at the same point, and an arc without sweep has no extent.
  // Neither can be written as two points and a bulge.
  const double sweep = arc.endAng() - arc.startAng();
  if (arc.isClosed() || std::fabs(sweep) <= kZero) return false;
  item.points.append(arc.startPoint());
  item.points.append(arc.endPoint());
  ZaGeInterval range;
  arc.getInterval(range);
  // The middle point gives `calculateNormal` a third point off the chord, since the two ends alone
  // fix no plane.
  item.arcMidPoint = arc.evalPoint((range.lowerBound() + range.upperBound()) / 2.0);
  // A bulge is the tangent of a quarter of the sweep: a quarter circle gives tan(pi/8), about
  // 0.4142, and a half circle gives 1. Its sign holds as seen along `arcNormal`, which is why the
  // two are stored together.
  item.bulge = std::tan(sweep / 4.0);
  item.arcNormal = arc.normal();
  return true;
}

/// A geometry curve as a chain member; false for one the chain cannot hold.
bool itemOf(const ZaGeCurve3d* curve, ZaDgComplexStringItemDesc& item) {
  if (!curve) return false;
  switch (curve->type()) {
    case ZaGe::kLineSeg3d: {
      const auto& line = static_cast<const ZaGeLineSeg3d&>(*curve);
      item.points.append(line.startPoint());
      item.points.append(line.endPoint());
      return true;
    }
    case ZaGe::kCircArc3d:
      return arcItem(static_cast<const ZaGeCircArc3d&>(*curve), item);
    case ZaGe::kEllipArc3d: {
      // An elliptic arc passes only while both radii agree, because a bulge can describe nothing
      // but a circular arc.
      const auto& arc = static_cast<const ZaGeEllipArc3d&>(*curve);
      return arc.isCircular() && arcItem(arc, item);
    }
    case ZaGe::kPolyline3d: {
      const auto& polyline = static_cast<const ZaGePolyline3d&>(*curve);
      for (int i = 0; i < polyline.numFitPoints(); ++i) item.points.append(polyline.fitPointAt(i));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dgnpolylines

// `normal` is written only on success, so a caller's initial value survives a false return.
bool calculateNormal(const ZaDgComplexStringItems& chain, ZaGeVector3d& normal, double tol) {
  ZaArray<ZaGePoint3d> points;
  for (const ZaDgComplexStringItemDesc& item : chain) {
    // A member without a bulge is straight and gives all of its points. A bulged one gives its
    // start, middle and end, in that order.
    if (std::fabs(item.bulge) <= dgnpolylines::kZero) {
      points.append(item.points);
      continue;
    }
    if (item.points.length() < 2) throw ZaError_InvalidIndex();
    points.append(item.points[0]);
    points.append(item.arcMidPoint);
    points.append(item.points[1]);
  }
  ZaGeVector3d found;
  if (geCalculateNormal(points, &found, ZaGeTol(tol, tol)) != ZaGe::kConditionOk) return false;
  // The parallel test also accepts the opposite direction, so a computed (0, 0, -1) becomes (0, 0,
  // 1), and slight deviations from the axis are dropped.
  normal = found.isParallelTo(ZaGeVector3d::kZAxis) ? ZaGeVector3d::kZAxis : found;
  return true;
}

// Only vertices and the object path are handled here. The caller sets the polyline's normal and
// elevation, and passes that same normal for every member.
void addElmPoints(const ZaDgComplexStringItemDesc& item, ZaDbPolyline& polyline, ZaGePoint3d& lastPoint,
                  const ZaGeVector3d& normal) {
  if (item.points.isEmpty()) throw ZaError_InvalidIndex();
  // The bulge of a segment is stored at its starting vertex. For a line A-B followed by an arc
  // B-C, the B left by the line has bulge 0, so it is removed and added again with the arc's
  // bulge.
  if (polyline.numVerts() > 0 && item.points[0].distanceTo(lastPoint) <= dgnpolylines::kZero)
    polyline.removeVertexAt(polyline.numVerts() - 1);
  // Taken after the removal, so that it is the index this member's first point receives.
  const unsigned first = polyline.numVerts();
  lastPoint = item.points.last();
  ZaGeMatrix3d toPlane = ZaGeMatrix3d::worldToPlane(normal);
  const double z = (toPlane * item.points[0]).z;
  toPlane = ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, -z)) * toPlane;
  double bulge = item.bulge;
  // An angle above 90 degrees means the arc's normal faces away from the polyline's, where
  // counterclockwise turns clockwise: 0.4142 becomes -0.4142. An arc normal of zero length leaves
  // the bulge alone.
  if (std::fabs(bulge) > dgnpolylines::kZero && !item.arcNormal.isZeroLength() &&
      normal.angleTo(item.arcNormal) > 1.5707963267948966)
    bulge = -bulge;
  for (unsigned i = 0; i < item.points.length(); ++i) {
    const ZaGePoint3d p = toPlane * item.points[i];
    // The last vertex gets bulge 0 because the segment leaving it belongs to the next member,
    // which replaces this vertex if it starts there.
    const bool last = i + 1 == item.points.length();
    polyline.addVertexAt(polyline.numVerts(), ZaGePoint2d(p.x, p.y), last ? 0.0 : bulge, -1.0, -1.0);
  }
  ZaDgnImportPathToDwgObject path;
  path.path.objectIds().append(polyline.objectId());
  // The element accounts for only a stretch of the polyline. If B-C joins an existing A-B,
  // `firstPartIndex` is 1 and `partExtent` is 2, the index of the last vertex.
  path.wholeObject = false;
  path.firstPartIndex = std::int32_t(first);
  path.partExtent = std::int32_t(polyline.numVerts()) - 1;
  addObjectPath(item.elementId, path);
}

// The chain and its normal are complete before the polyline is touched, so a false return leaves
// it unchanged. Curves are taken in the order given and are not sorted end to end.
bool createPolylineFromSetOfGeCurves(const std::vector<std::shared_ptr<ZaGeCurve3d>>& curves,
                                     ZaDbPolyline* polyline) {
  if (curves.empty() || !polyline) return false;
  ZaDgComplexStringItems chain;
  for (const std::shared_ptr<ZaGeCurve3d>& curve : curves) {
    chain.emplace_back();
    if (!dgnpolylines::itemOf(curve.get(), chain.back())) return false;
  }
  ZaGeVector3d normal = ZaGeVector3d::kZAxis;
  if (!calculateNormal(chain, normal, 1e-6)) return false;
  polyline->setNormal(normal);
  polyline->setElevation((ZaGeMatrix3d::worldToPlane(normal) * chain.front().points[0]).z);
  // `addElmPoints` compares with this point only once the polyline has vertices, so for an empty
  // polyline its initial value is not used.
  ZaGePoint3d last;
  for (const ZaDgComplexStringItemDesc& item : chain) addElmPoints(item, *polyline, last, normal);
  return true;
}

bool outOfRange(const ZaGePoint3d& p) { return p.x > 1e100 || p.y > 1e100 || p.z > 1e100; }

bool createVertexPolyline(const std::vector<ZaGePoint3d>& points, ZaSmartPtr<ZaDbPolyline>& polyline,
                          double thickness, ZaGeVector3d normal) {
  if (points.empty()) return false;
  // A zero normal asks for one to be computed. With any other normal the points are not checked
  // for lying in one plane.
  if (normal.isZeroLength()) {
    // This call only tests that the points span a plane, as its output is null. The direction
    // itself comes from `zagiFaceNormal`.
    if (geCalculateNormal(points.data(), unsigned(points.size()), nullptr) != ZaGe::kConditionOk) return false;
    normal = zagiFaceNormal(std::int32_t(points.size()), points.data());
    if (normal.isZeroLength()) return false;
  }
  polyline = ZaDbPolyline::createObject();
  polyline->setThickness(thickness);
  // The test is for the same direction, not merely parallel, because a normal along -Z still needs
  // its own plane coordinates.
  dgnpolylines::fillPlanar(*polyline, points, normal, normal.isCodirectionalTo(ZaGeVector3d::kZAxis));
  polyline->setClosed(true);
  return true;
}

// The z values are dropped, and an empty list gives a polyline without vertices, not null as in
// the 3D case.
ZaSmartPtr<ZaDbEntity> lineString2dEntity(const std::vector<ZaGePoint3d>& points) {
  ZaSmartPtr<ZaDbPolyline> polyline = ZaDbPolyline::createObject();
  for (unsigned i = 0; i < points.size(); ++i)
    polyline->addVertexAt(i, ZaGePoint2d(points[i].x, points[i].y), 0.0, -1.0, -1.0);
  return ZaSmartPtr<ZaDbEntity>(polyline.get());
}

ZaSmartPtr<ZaDbEntity> lineString3dEntity(const std::vector<ZaGePoint3d>& points) {
  if (points.empty()) return {};
  // A single point is both front and back, which makes a line of zero length.
  if (points.size() <= 2) return dgnpolylines::lineOf(points.front(), points.back());
  ZaGePlane plane;
  const ZaGe::ErrorCondition fit =
      geCalculatePlane(points.data(), unsigned(points.size()), plane, ZaGeContext::gTol, true);
  // A lightweight polyline holds 2D vertices at one elevation, so points off one plane need
  // vertices with their own z.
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
  // The elevation is measured along the final normal, so this has to follow the turning above:
  // points at z = 5 with a fitted normal of -Z end up with +Z and elevation 5, not -5.
  dgnpolylines::fillPlanar(*polyline, points, normal, false);
  return ZaSmartPtr<ZaDbEntity>(polyline.get());
}

}  // namespace KV_DGN_IMPORT
