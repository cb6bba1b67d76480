// The 2D polyline to and from geometry composite curves, through the vertex
// gathering it shares with the lightweight polyline.
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "polylines/ZaDbPolylineGe.h"
#include "curves/ZaDbSubentMarkers.h"
#include "geometry/curves/ZaGeCurve3d.h"

// Exchanges the polyline with geometry curves and answers subentity queries, mostly by passing the
// work to a lightweight polyline made from it. Reading a curve out and looking up edges go through
// that counterpart, so both kinds number their edges alike. Setting from a curve runs the other
// way: the curve is reduced to points and bulges, which are then written over the existing
// vertices.
ZaResult ZaDb2dPolyline::getZaGeCurve(ZaGeCurve3d*& curve, double tol) const {
  assertReadEnabled();
  const ZaResult r = lightweight()->getZaGeCurve(curve, tol);
  return r == eDegenerateGeometry ? eNullExtents : r;
}

ZaResult ZaDb2dPolyline::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double tol) {
  assertWriteEnabled();
  ZaDbPolylineGeDetail::PlineData data;
  // Nothing has been changed yet at this point, so a curve that cannot be converted leaves the
  // polyline as it was.
  if (const ZaResult r = ZaDbPolylineGeDetail::dataFromCurve(curve, tol, data); r != eOk) return r;
  std::size_t used = 0;
  const ZaDb2dVertex* last = nullptr;
  const ZaSmartPtr<ZaDb2dVertex> fresh(new ZaDb2dVertex, kZaRxObjAttach);
  for (const auto& v : openVertices(ZaDb::kForWrite)) {
    // Existing vertices are reused in order and the surplus is dropped: with 5 vertices and 3
    // points, the last two go. With 2 vertices and 5 points, the loop further down adds three.
    if (used == data.points.size()) {
      dropVertex(v.get());
      continue;
    }
    // A default vertex supplies the properties, so a reused vertex does not carry over its old
    // ones.
    v->setPropertiesFrom(fresh.get(), true);
    v->setVertexType(ZaDb::k2dVertex);
    v->setPosition(ZaGePoint3d(data.points[used].x, data.points[used].y, 0.0));
    v->setBulge(data.bulges[used++]);
    last = v.get();
  }
  ZaSmartPtr<ZaDb2dVertex> added;
  for (; used < data.points.size(); ++used) {
    const ZaGePoint3d p(data.points[used].x, data.points[used].y, 0.0);
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(p, data.bulges[used]), kZaRxObjAttach);
    const ZaDbObjectId id = insertVertexAt(last, v.get());
    // A vertex added to a database is closed there; reopen it to insert after.
    added = id.isNull() ? v : ZaDb2dVertex::cast(id.safeOpenObject(ZaDb::kForRead).get());
    last = added.get();
  }
  setPolyType(ZaDb::k2dSimplePoly);
  if (data.closed) makeClosed();
  setNormal(data.normal);
  setElevation(data.elevation);
  return eOk;
}

// ----- Subentities, counted over the path vertices -----
ZaResult ZaDb2dPolyline::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                     const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                     const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  return ZaDbSubentMarkersDetail::pathAtMarker(this, type, marker, lightweight()->numVerts(), true, paths);
}

ZaResult ZaDb2dPolyline::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path,
                                                     ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  return ZaDbSubentMarkersDetail::markerAtPath(path, lightweight()->numVerts(), true, markers);
}

ZaSmartPtr<ZaDbEntity> ZaDb2dPolyline::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  // Edge indices start at 1, so zero or less names no edge and gives a null result.
  if (path.subentId().index() <= 0) return {};
  return lightweight()->subentPtr(path);
}
