// The 3D polyline set from a geometry curve: a line segment or a geometry
// polyline becomes a chain of simple vertices.
#include "ZaDb3dPolyline.h"
#include "ZaGeContext.h"
#include "ZaGeLineSeg3d.h"
#include "ZaGePolyline3d.h"

namespace ZaDb3dPolylineGeDetail {
/// The vertex points of a segment or geometry polyline, the last one left
/// out when `closed`.
void gatherPoints(const ZaGeCurve3d& curve, bool closed, ZaGePoint3dArray& points) {
  if (curve.type() == ZaGe::kLineSeg3d) {
    const auto& seg = static_cast<const ZaGeLineSeg3d&>(curve);
    points.append(seg.startPoint());
    if (!closed) points.append(seg.endPoint());
    return;
  }
  const auto& poly = static_cast<const ZaGePolyline3d&>(curve);
  const int n = poly.numFitPoints() - (closed ? 1 : 0);
  for (int i = 0; i < n; ++i) points.append(poly.fitPointAt(i));
}
}  // namespace ZaDb3dPolylineGeDetail

// TODO-INTEGRATION: composite curves once the geometry library has them.
ZaResult ZaDb3dPolyline::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  assertWriteEnabled();
  const ZaGe::EntityId kind = curve.type();
  if (kind == ZaGe::kCompositeCrv3d) return eNotImplementedYet;
  if (kind != ZaGe::kLineSeg3d && kind != ZaGe::kPolyline3d) return eWrongObjectType;
  ZaGe::EntityId degenerate = ZaGe::kEntity3d;
  const bool closed = curve.isClosed(ZaGeContext::gTol) &&
                      !(curve.isDegenerate(degenerate, ZaGeContext::gTol) && degenerate == ZaGe::kPosition3d);
  ZaGePoint3dArray points;
  ZaDb3dPolylineGeDetail::gatherPoints(curve, closed, points);
  const auto vertices = openVertices(true);
  unsigned used = 0;
  const ZaDb3dPolylineVertex* last = nullptr;
  for (const auto& v : vertices) {
    if (used < points.length()) {
      v->setVertexType(ZaDb::k3dSimpleVertex);
      v->setPosition(points[used++]);
      last = v.get();
    } else {
      dropVertex(v.get());
    }
  }
  ZaSmartPtr<ZaDb3dPolylineVertex> added;
  for (; used < points.length(); ++used) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(points[used]), kZaRxObjAttach);
    const ZaDbObjectId id = insertVertexAt(last, v.get());
    // A vertex added to a database is closed there; reopen it to insert after.
    added = id.isNull() ? v : ZaDb3dPolylineVertex::cast(id.safeOpenObject(ZaDb::kForRead).get());
    last = added.get();
  }
  polyImpl()->m_polyFlags = 0;
  if (closed) makeClosed();
  return eOk;
}
