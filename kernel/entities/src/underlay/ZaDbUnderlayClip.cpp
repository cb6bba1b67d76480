// Underlay reference clipping: the polygon kept for an inverted clip, the
// clip boundary made from a drawn polyline (its world points in the item's
// own coordinates, cut to the item's rectangle), and object snaps, which
// are the item's placed by the reference.
#include <algorithm>
#include <cmath>

#include "database/entity/ZaDbEntityOverrule.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "runtime/rx/ZaError.h"

namespace zadb_underlayclip {
void appendDistinct(ZaGePoint2dArray& points, const ZaGePoint3d& p) {
  const ZaGePoint2d flat(p.x, p.y);
  if (points.isEmpty() || !points.last().isEqualTo(flat)) points.push_back(flat);
}

void lightweightPoints(const ZaDbPolyline& pline, const ZaGeMatrix3d& m, ZaGePoint2dArray& points) {
  // Bulges are left out: an arc segment clips along its chord.
  for (unsigned i = 0; i < pline.numVerts(); ++i) {
    ZaGePoint3d p;
    pline.getPointAt(i, p);
    appendDistinct(points, m * p);
  }
}

void heavyPoints(const ZaDb2dPolyline& pline, const ZaGeMatrix3d& m, ZaGePoint2dArray& points) {
  // A splined polyline shows its fit vertices; its control frame is not
  // the shape the user sees.
  const ZaDb::Poly2dType kind = pline.polyType();
  const bool splined = kind == ZaDb::k2dQuadSplinePoly || kind == ZaDb::k2dCubicSplinePoly;
  for (ZaSmartPtr<ZaDbObjectIterator> it = pline.vertexIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity().get());
    if (!v || (splined && v->vertexType() != ZaDb::k2dSplineFitVertex)) continue;
    appendDistinct(points, m * v->position());
  }
}

/// The points of the polyline `object`, or the failure it gives.
ZaResult polylinePoints(const ZaDbObject* object, const ZaGeMatrix3d& m, ZaGePoint2dArray& points) {
  if (const ZaDbPolyline* light = ZaDbPolyline::cast(object).get()) {
    if (light->numVerts() <= 2) return eDegenerateGeometry;
    lightweightPoints(*light, m, points);
    return eOk;
  }
  if (const ZaDb2dPolyline* heavy = ZaDb2dPolyline::cast(object).get()) {
    heavyPoints(*heavy, m, points);
    return eOk;
  }
  return eNotThatKindOfClass;
}
/// The polygon whose outside an inverted clip keeps: a boundary of two
/// corners as its four corners, so that the cut-out is a true polygon.
ZaGePoint2dArray polygonOf(const ZaGePoint2dArray& boundary) {
  if (boundary.size() != 2) return boundary;
  const double x0 = std::min(boundary[0].x, boundary[1].x), x1 = std::max(boundary[0].x, boundary[1].x);
  const double y0 = std::min(boundary[0].y, boundary[1].y), y1 = std::max(boundary[0].y, boundary[1].y);
  ZaGePoint2dArray out;
  for (const ZaGePoint2d& p : {ZaGePoint2d(x0, y0), ZaGePoint2d(x1, y0), ZaGePoint2d(x1, y1), ZaGePoint2d(x0, y1)})
    out.push_back(p);
  return out;
}

/// Moves every coordinate lying on a side of `box` 0.0004 inward, so that
/// the cut-out stays strictly inside the item; false when none lies there.
bool insetFromSides(ZaGePoint2dArray& polygon, const ZaGeExtents2d& box) {
  constexpr double kTol = 1e-10, kInset = 0.0004;
  const ZaGePoint2d lo = box.minPoint(), hi = box.maxPoint();
  bool moved = false;
  auto inset = [&](double& v, double min, double max) {
    if (std::fabs(v - min) <= kTol) v += kInset, moved = true;
    else if (std::fabs(v - max) <= kTol) v -= kInset, moved = true;
  };
  for (ZaGePoint2d& p : polygon) inset(p.x, lo.x, hi.x), inset(p.y, lo.y, hi.y);
  return moved;
}
}  // namespace zadb_underlayclip

const ZaGePoint2dArray& ZaDbUnderlayReference::invertedClip() const {
  assertReadEnabled();
  ZaDbUnderlayReferenceImpl* r = referenceImpl();
  if (!r->m_invertedClip.isEmpty() || r->m_clipBoundary.size() < 2) return invertedClipOrBoundary();
  ZaSmartPtr<ZaDbUnderlayDefinition> def =
      ZaDbUnderlayDefinition::cast(r->m_definition.openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbUnderlayItem> item = def && def->isLoaded() ? def->getUnderlayItem() : nullptr;
  if (!item) return r->m_clipBoundary;
  ZaGePoint2d min, max;
  item->getExtents(min, max);
  ZaGeExtents2d box(min, max);
  if (!box.isValidExtents()) return r->m_invertedClip = r->m_clipBoundary;
  // The item's rectangle holds the whole boundary, so the cut-out never
  // reaches past it.
  ZaGePoint2dArray polygon = zadb_underlayclip::polygonOf(r->m_clipBoundary);
  box.addPoints(polygon);
  zadb_underlayclip::insetFromSides(polygon, box);
  if (zadbComputeInvertedClip(polygon, box, r->m_invertedClip)) return r->m_invertedClip;
  r->m_invertedClip = r->m_clipBoundary;
  return r->m_clipBoundary;
}

const ZaGePoint2dArray& ZaDbUnderlayReference::invertedClipOrBoundary() const {
  const ZaDbUnderlayReferenceImpl* r = referenceImpl();
  return r->m_invertedClip.isEmpty() ? r->m_clipBoundary : r->m_invertedClip;
}

ZaResult zadbGenerateClipBoundaryFromPline(const ZaDbObjectId& pline, ZaGePoint2dArray& points, ZaGeMatrix3d m,
                                           ZaGePoint2dArray clipPolygon) {
  ZaSmartPtr<ZaDbObject> object = pline.openObject(ZaDb::kForRead);
  if (!object) return eInvalidInput;
  const ZaResult found = zadb_underlayclip::polylinePoints(object.get(), m, points);
  if (found != eOk) return found;
  if (points.isEmpty()) return eDegenerateGeometry;
  if (points.size() > 1 && points.last().isEqualTo(points.first())) points.removeLast();
  if (points.size() <= 2) return eDegenerateGeometry;
  if (!clipPolygon.isEmpty()) {
    ZaGePoint2dArray inside;
    if (!ZaGeClipUtils::clipClosedPolylineBySimplePolygon(points.data(), unsigned(points.size()), clipPolygon.data(),
                                                          unsigned(clipPolygon.size()), inside))
      return eDegenerateGeometry;
    points = inside;
  }
  if (ZaGeClipUtils::isPolygonSelfItersections(points.data(), unsigned(points.size()), ZaGeContext::gTol))
    return eDegenerateGeometry;
  return eOk;
}

ZaResult ZaDbUnderlayReference::generateClipBoundaryFromPline(const ZaDbObjectId& pline) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  ZaSmartPtr<ZaDbUnderlayItem> item = def && def->isLoaded() ? def->getUnderlayItem() : nullptr;
  if (!item) return eNotApplicable;
  ZaGePoint2d min, max;
  item->getExtents(min, max);
  ZaGePoint2dArray rectangle;
  for (const ZaGePoint2d& p : {min, ZaGePoint2d(max.x, min.y), max, ZaGePoint2d(min.x, max.y)}) rectangle.push_back(p);
  ZaGePoint2dArray points;
  const ZaResult result = zadbGenerateClipBoundaryFromPline(pline, points, transform().inverse(), rectangle);
  if (result == eOk) setClipBoundary(points.data(), std::uint32_t(points.size()));
  return result;
}

ZaResult ZaDbUnderlayReference::subGetOsnapPoints(ZaDb::OsnapMode mode, ZaGsMarker marker,
                                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                                  const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points) const {
  assertReadEnabled();
  // An attached grip extension answers for the reference.
  if (isA() && isA()->getX(ZaDbGripPointsPE::desc()))
    return ZaDbEntity::subGetOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, points);
  ZaSmartPtr<ZaDbUnderlayDefinition> def = openDefinition();
  if (!def) return eNullObjectId;
  if (!def->isLoaded()) return eFileNotFound;
  ZaSmartPtr<ZaDbUnderlayItem> item = def->getUnderlayItem();
  if (!item) return eFileNotFound;
  ZaArray<ZaGePoint3d> snaps;
  ZaArray<std::int32_t> geomIds;
  const ZaResult result = item->getOsnapPoints(transform(), ZaDbUnderlayItem::OsnapMode(mode), marker, pickPoint,
                                               lastPoint, ZaGeMatrix3d::kIdentity, viewXform, snaps, geomIds);
  for (const ZaGePoint3d& p : snaps) points.push_back(p);
  return result;
}
