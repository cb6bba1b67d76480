// Subentities of the 3D polyline: the segments of the curve pass, then of
// the frame pass, numbered by the markers they are drawn with.
#include <vector>

#include "entities/polylines/ZaDb3dPolyline.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "entities/curves/ZaDbLine.h"
#include "database/entity/ZaDbSubentId.h"

namespace ZaDb3dPolylineSubentDetail {
// Turns a segment marker of a 3D polyline into its two end points, and checks markers and
// subentity paths against the segments that exist. Both query methods and the extraction of a line
// go through resolveMarker, which rebuilds the point lists from the vertex chain on every call.
// Marker and subentity index are the same number here, counted from 1, so no conversion takes
// place between them.
bool edgeOrVertex(ZaDb::SubentType type) {
  return type == ZaDb::kEdgeSubentType || type == ZaDb::kVertexSubentType;
}

/// Segment `k` (from 1) of a pass over `points`; false past its last one.
bool segmentOf(const std::vector<ZaGePoint3d>& points, bool closed, std::int64_t& k, ZaGePoint3d& from,
               ZaGePoint3d& to) {
  // With 4 points an open chain has 3 segments and a closed one 4, where k = 4 runs from points[3]
  // to points[4 % 4], the first point. An empty chain has count 0 and leaves before the modulo by
  // c.
  const std::int64_t c = std::int64_t(points.size());
  const std::int64_t count = c == 0 ? 0 : closed ? c : c - 1;
  if (k > count) {
    // What remains of k is the number within the next pass.
    k -= count;
    return false;
  }
  from = points[std::size_t(k - 1)];
  to = points[std::size_t(k % c)];
  return true;
}
}  // namespace ZaDb3dPolylineSubentDetail

ZaResult ZaDb3dPolyline::resolveMarker(ZaGsMarker marker, ZaGePoint3d& from, ZaGePoint3d& to) const {
  using namespace ZaDb3dPolylineSubentDetail;
  // segmentOf indexes with k - 1, so k must start at 1 or more.
  if (marker < 1) return eInvalidInput;
  const bool simple = polyType() == ZaDb::k3dSimplePoly;
  if (!simple && !database()) return eNotApplicable;
  std::vector<ZaGePoint3d> curve, frame;
  for (const auto& v : openVertices(true)) {
    const bool fit = v->vertexType() == ZaDb::k3dFitVertex;
    // A simple polyline takes its non-fit vertices as the curve, others take their fit vertices;
    // the frame list holds the non-fit ones in both cases.
    if (simple ? !fit : fit) curve.push_back(v->position());
    if (!fit) frame.push_back(v->position());
  }
  const bool closed = isClosed();
  std::int64_t k = marker;
  if (segmentOf(curve, closed, k, from, to)) return eOk;
  const bool framePass = !simple && ZaDbCurveDrawSettings::splFrame(this, nullptr);
  // k was already reduced by the curve pass: with 9 curve segments, marker 11 becomes frame
  // segment 2.
  return framePass && segmentOf(frame, closed, k, from, to) ? eOk : eInvalidInput;
}

ZaResult ZaDb3dPolyline::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                     const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                     const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  if (!ZaDb3dPolylineSubentDetail::edgeOrVertex(type)) return eInvalidInput;
  ZaGePoint3d from, to;
  // The end points are not used; the call only proves that the marker names a segment.
  if (const ZaResult r = resolveMarker(marker, from, to); r != eOk) return r;
  paths.append(ZaDbFullSubentPath(objectId(), type, marker));
  return eOk;
}

ZaResult ZaDb3dPolyline::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path,
                                                     ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  const ZaDbSubentId& id = path.subentId();
  if (!ZaDb3dPolylineSubentDetail::edgeOrVertex(id.type())) return eInvalidInput;
  ZaGePoint3d from, to;
  if (const ZaResult r = resolveMarker(id.index(), from, to); r != eOk) return r;
  markers.append(id.index());
  return eOk;
}

ZaSmartPtr<ZaDbEntity> ZaDb3dPolyline::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  const ZaDbSubentId& id = path.subentId();
  ZaGePoint3d from, to;
  // A vertex subentity gives a null pointer, as does an index without a segment.
  if (id.type() != ZaDb::kEdgeSubentType || resolveMarker(id.index(), from, to) != eOk) return {};
  return ZaSmartPtr<ZaDbEntity>(new ZaDbLine(from, to), kZaRxObjAttach);
}
