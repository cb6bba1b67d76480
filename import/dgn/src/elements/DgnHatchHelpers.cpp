// The boundary, normal, elevation and seed point helpers of imported
// hatches.
#include "DgnHatchHelpers.h"

#include <cmath>

#include "database/entity/ZaDbEntity.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgnhatch {

// Builds hatches over boundary entities already in the drawing and works out the points and planes
// that place them. createHatchEntity leans on getLoopNormal and getHatchPoint, which walk the id
// list in order and stop at the first entity that answers, so the order of the ids can decide both
// normal and elevation. The functions that take a DGN element read its geometry instead, and
// setHatchElevation shifts a hatch that already has a plane. Nothing is kept between calls.
constexpr std::uint32_t kCellHeader = 2, kShape = 6, kComplexShape = 14, kEllipse = 15;

// A null id or a failed open gives a null pointer, which the loops below skip; an object that
// opens but is no entity throws and ends the caller's loop.
ZaSmartPtr<ZaDbEntity> openEntity(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk || object.isNull()) return {};
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(object.get());
  if (entity.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbEntity::desc());
  return entity;
}

/// The normal an entity of the boundary has; false for other kinds.
bool normalOf(const ZaDbEntity& entity, ZaGeVector3d& normal) {
  if (const auto* c = dynamic_cast<const ZaDbCircle*>(&entity)) normal = c->normal();
  else if (const auto* e = dynamic_cast<const ZaDbEllipse*>(&entity)) normal = e->normal();
  else if (const auto* a = dynamic_cast<const ZaDbArc*>(&entity)) normal = a->normal();
  else if (const auto* p = dynamic_cast<const ZaDbPolyline*>(&entity)) normal = p->normal();
  else if (const auto* h = dynamic_cast<const ZaDbHatch*>(&entity)) normal = h->normal();
  else return false;
  return true;
}

/// The signed distance of a point from the plane through the origin
/// perpendicular to the unit normal.
double elevationOf(const ZaGePoint3d& p, const ZaGeVector3d& normal) {
  // The dot product is a distance only for a unit normal: point (3, 4, 5) gives 5 along (0, 0, 1)
  // and -5 along (0, 0, -1).
  const double d = p.asVector().dotProduct(normal);
  // Rounding noise within the point tolerance becomes exactly 0, so a flat boundary gets no tiny
  // elevation.
  return std::fabs(d) <= ZaGeContext::gTol.equalPoint() ? 0.0 : d;
}

}  // namespace dgnhatch

bool getLoopNormal(const ZaArray<ZaDbObjectId>& ids, ZaGeVector3d& normal, bool keepDirection) {
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbEntity> entity = dgnhatch::openEntity(id);
    ZaGeVector3d found;
    if (entity.isNull() || !dgnhatch::normalOf(*entity, found)) continue;
    // TODO-INTEGRATION: waits for DGN hatch patterns: the pattern's
    // rotation turns the direction the normal is measured against.
    normal = found;
    // createHatchEntity passes true for keepDirection, so a boundary facing down keeps its normal
    // and its elevation is measured along that direction.
    if (!keepDirection && normal.isParallelTo(ZaGeVector3d::kZAxis, ZaGeContext::gTol))
      normal = ZaGeVector3d::kZAxis;
    return true;
  }
  return false;
}

// Entities that are no curve, and curves without a start point, are passed over; the origin
// fallback makes the elevation in createHatchEntity 0.
ZaGePoint3d getHatchPoint(const ZaArray<ZaDbObjectId>& ids) {
  for (const ZaDbObjectId& id : ids) {
    ZaSmartPtr<ZaDbEntity> entity = dgnhatch::openEntity(id);
    const auto* curve = entity.isNull() ? nullptr : dynamic_cast<const ZaDbCurve*>(entity.get());
    ZaGePoint3d p;
    if (curve && curve->getStartPoint(p) == eOk) return p;
  }
  return ZaGePoint3d::kOrigin;
}

ZaSmartPtr<ZaDbHatch> createHatchEntity(const ZaArray<ZaDbObjectId>& ids, bool separateLoops, bool is3d,
                                        const ZaGeVector3d& normal) {
  if (ids.isEmpty()) return {};
  ZaSmartPtr<ZaDbHatch> hatch = ZaDbHatch::createObject();
  ZaGeVector3d n = normal;
  // A normal given by the caller wins, and the boundary is asked only when it has zero length, as
  // when importPolygonWithHoles passes (0, 0, 0). If neither yields one, the hatch keeps the
  // normal and elevation it was created with.
  if (!is3d) {
    hatch->setNormal(ZaGeVector3d::kZAxis);
  } else if (!n.isZeroLength() || getLoopNormal(ids, n, true)) {
    // Must come before elevationOf, which needs a unit normal.
    n.normalize();
    hatch->setNormal(n);
    hatch->setElevation(dgnhatch::elevationOf(getHatchPoint(ids), n));
  }
  if (separateLoops) {
    // Loops stay untied here; importPolygonWithHoles ties them afterwards, one curve to each, and
    // relies on their following the order of ids.
    hatch->setAssociative(false);
    for (const ZaDbObjectId& id : ids) {
      ZaArray<ZaDbObjectId> one;
      one.append(id);
      hatch->appendLoop(ZaDbHatch::kExternal, one);
    }
    return hatch;
  }
  hatch->appendLoop(ZaDbHatch::kExternal, ids);
  hatch->setAssociative(true);
  // The loop just appended is the last one, index 0 when it is the only loop.
  hatch->setAssocObjIdsAt(hatch->numLoops() - 1, ids);
  return hatch;
}

ZaResult getAnyPoint(const ZaDgElement* element, ZaGePoint3d& point) {
  // A null element fails the cast as well and so gives eInvalidInput.
  const auto* curve = dynamic_cast<const ZaDgCurveElement3d*>(element);
  return curve ? curve->getStartPoint(point) : eInvalidInput;
}

void setHatchElevation(ZaDbHatch* hatch, const ZaDgElement* element) {
  ZaGePlane plane;
  ZaDb::Planarity planarity = ZaDb::kNonPlanar;
  ZaGePoint3d p;
  if (!hatch || hatch->getPlane(plane, planarity) != eOk || planarity == ZaDb::kNonPlanar) return;
  if (getAnyPoint(element, p) != eOk) return;
  ZaGeVector3d n = plane.normal();
  if (n.isZeroLength()) return;
  n.normalize();
  // The distance is measured from the hatch's own plane, so it is added to the present elevation:
  // with normal +Z, elevation 2 and a point at height 5, d is 3 and the result 5.
  const double d = (p - plane.pointOnPlane()).dotProduct(n);
  if (std::fabs(d) <= ZaGeContext::gTol.equalPoint()) return;
  hatch->setElevation(hatch->elevation() + d);
}

ZaGePoint3d getHatchSeedPointBase(const ZaDgElement* element) {
  if (!element) return ZaGePoint3d::kOrigin;
  switch (element->getElementType()) {
    case dgnhatch::kCellHeader:
    case dgnhatch::kComplexShape: {
      ZaGeExtents3d extents;
      if (element->getGeomExtents(extents) == eOk && extents.isValidExtents()) return extents.minPoint();
      return ZaGePoint3d::kOrigin;
    }
    // The vertex count is tested first because an empty shape has no vertex 0; such a shape falls
    // through to the origin.
    case dgnhatch::kShape:
      if (const auto* shape = dynamic_cast<const ZaDgMultiVertex3d*>(element); shape && shape->getVerticesCount())
        return shape->getVertexAt(0);
      if (const auto* shape = dynamic_cast<const ZaDgMultiVertex2d*>(element); shape && shape->getVerticesCount())
        return shape->getVertexAt(0);
      return ZaGePoint3d::kOrigin;
    case dgnhatch::kEllipse:
      if (const auto* e = dynamic_cast<const ZaDgEllipse3d*>(element)) return e->getOrigin();
      if (const auto* e = dynamic_cast<const ZaDgEllipse2d*>(element)) return e->getOrigin();
      return ZaGePoint3d::kOrigin;
    default:
      // TODO-INTEGRATION: waits for B-spline curves: the lower corner of
      // their fit or control points.
      return ZaGePoint3d::kOrigin;
  }
}

}  // namespace KV_DGN_IMPORT
