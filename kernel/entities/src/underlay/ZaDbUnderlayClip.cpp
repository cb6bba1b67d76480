// Underlay reference clipping from a drawn polyline and object snaps: the
// polyline's world points land in the item's own coordinates, cut to the
// item's rectangle, and become the reference's clip boundary; snaps are
// the item's, placed by the reference.
#include "database/entity/ZaDbEntityOverrule.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "geometry/basics/ZaGeContext.h"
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
}  // namespace zadb_underlayclip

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
