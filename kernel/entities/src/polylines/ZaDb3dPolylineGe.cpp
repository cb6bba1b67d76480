// The 3D polyline to and from geometry curves: a chain of simple vertices
// from a line segment, a geometry polyline or a composite of them, and a
// composite of line segments through the simple vertices.
#include "entities/polylines/ZaDb3dPolyline.h"
#include "geometry/polylines/ZaGeCompositeCurve3d.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGePolyline3d.h"

namespace ZaDb3dPolylineGeDetail {
/// The vertex points of a segment or geometry polyline, its last one left
/// out when `withEnd` is off.
void memberPoints(const ZaGeCurve3d& curve, bool withEnd, ZaGePoint3dArray& points) {
  if (curve.type() == ZaGe::kLineSeg3d) {
    const auto& seg = static_cast<const ZaGeLineSeg3d&>(curve);
    points.append(seg.startPoint());
    if (withEnd) points.append(seg.endPoint());
    return;
  }
  const auto& poly = static_cast<const ZaGePolyline3d&>(curve);
  const int n = poly.numFitPoints() - (withEnd ? 0 : 1);
  for (int i = 0; i < n; ++i) points.append(poly.fitPointAt(i));
}

bool isChainKind(const ZaGeCurve3d& curve) {
  return curve.type() == ZaGe::kLineSeg3d || curve.type() == ZaGe::kPolyline3d;
}

/// The vertex points of `curve`; a composite gives those of each member,
/// each member's last one left out but for the last member of an open
/// curve. eInvalidInput for a composite holding another kind.
ZaResult gatherPoints(const ZaGeCurve3d& curve, bool closed, ZaGePoint3dArray& points) {
  if (curve.type() != ZaGe::kCompositeCrv3d) {
    memberPoints(curve, !closed, points);
    return eOk;
  }
  const auto& members = static_cast<const ZaGeCompositeCurve3d&>(curve).getCurveList();
  for (const auto& m : members) {
    if (!isChainKind(*m)) return eInvalidInput;
  }
  for (unsigned i = 0; i < members.length(); ++i) {
    memberPoints(*members[i], !closed && i + 1 == members.length(), points);
  }
  return eOk;
}
}  // namespace ZaDb3dPolylineGeDetail

ZaResult ZaDb3dPolyline::setFromZaGeCurve(const ZaGeCurve3d& curve, const ZaGeVector3d*, double) {
  assertWriteEnabled();
  const ZaGe::EntityId kind = curve.type();
  if (kind != ZaGe::kLineSeg3d && kind != ZaGe::kPolyline3d && kind != ZaGe::kCompositeCrv3d) {
    return eWrongObjectType;
  }
  ZaGe::EntityId degenerate = ZaGe::kEntity3d;
  const bool closed = curve.isClosed(ZaGeContext::gTol) &&
                      !(curve.isDegenerate(degenerate, ZaGeContext::gTol) && degenerate == ZaGe::kPosition3d);
  ZaGePoint3dArray points;
  if (const ZaResult r = ZaDb3dPolylineGeDetail::gatherPoints(curve, closed, points); r != eOk) return r;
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

ZaResult ZaDb3dPolyline::getZaGeCurve(ZaGeCurve3d*& curve, double) const {
  assertReadEnabled();
  ZaGePoint3dArray points;
  const auto vertices = openVertices(true);
  for (const auto& v : vertices) {
    if (v->vertexType() != ZaDb::k3dSimpleVertex) continue;
    if (points.isEmpty() || !points.last().isEqualTo(v->position())) points.append(v->position());
  }
  if (points.isEmpty()) return eNullExtents;
  const ZaGePoint3d first = vertices.front()->position();
  if (isClosed() && !points.last().isEqualTo(first)) points.append(first);
  ZaArray<ZaSharedPtr<ZaGeCurve3d>> pieces;
  for (unsigned i = 1; i < points.length(); ++i) {
    pieces.append(ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(points[i - 1], points[i])));
  }
  curve = new ZaGeCompositeCurve3d(pieces);
  return eOk;
}
