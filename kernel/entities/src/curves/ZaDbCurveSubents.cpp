// Subentities of the face, trace, solid, arc and lightweight polyline:
// edges (and vertices) named by their graphics markers.
#include <cmath>

#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "curves/ZaDbSubentMarkers.h"
#include "entities/curves/ZaDbTrace.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"

using namespace ZaDbSubentMarkersDetail;

ZaResult ZaDbFace::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                               const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                               const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  return pathAtMarker(this, type, marker, 4, true, paths);
}
// The reverse of the lookup above. Both must pass the same edge count and flag, or a marker turned
// into a path would not lead back to itself.
ZaResult ZaDbFace::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  return markerAtPath(path, 4, true, markers);
}

// Four edges as for the face, but with the flag off; the marker query below has to match it.
ZaResult ZaDbTraceBase::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                    const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                    const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  return pathAtMarker(this, type, marker, 4, false, paths);
}
ZaResult ZaDbTraceBase::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path,
                                                    ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  return markerAtPath(path, 4, false, markers);
}

// The path is not looked at: the whole arc is the answer. It is a clone, so changes to it do not
// reach this arc.
ZaSmartPtr<ZaDbEntity> ZaDbArc::subSubentPtr(const ZaDbFullSubentPath&) const {
  assertReadEnabled();
  return ZaDbEntity::cast(clone().get());
}

ZaResult ZaDbPolyline::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                   const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                   const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  // The vertex count is taken at each call, so the lookup follows vertices added or removed since.
  return pathAtMarker(this, type, marker, numVerts(), true, paths);
}
ZaResult ZaDbPolyline::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path,
                                                   ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  return markerAtPath(path, numVerts(), true, markers);
}

// Builds a separate line or arc for one segment. Edge indices count from 1, so index 3 is segment
// 2.
ZaSmartPtr<ZaDbEntity> ZaDbPolyline::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  const ZaDbSubentId& id = path.subentId();
  // A closed polyline has one more segment, back to its start: with 4 vertices the last index is 4
  // when closed and 3 when open. The signed 64-bit type lets an empty open polyline give -1
  // instead of wrapping round.
  const std::int64_t last = isClosed() ? numVerts() : std::int64_t(numVerts()) - 1;
  // Another subentity type or an index past the end gives an empty pointer, while an index of 0 or
  // less that gets past this test throws.
  if (id.type() != ZaDb::kEdgeSubentType || id.index() > last) return {};
  // An index of 0 or less is no segment; the segment query says so.
  if (id.index() <= 0) throw ZaError_InvalidIndex();
  const unsigned seg = static_cast<unsigned>(id.index() - 1);
  ZaSmartPtr<ZaDbCurve> made;
  // Bulge is the tangent of a quarter of the arc's angle, so 0 is a straight segment and 1 a half
  // circle.
  if (std::fabs(getBulgeAt(seg)) <= 1e-10) {
    ZaGeLineSeg3d line;
    getLineSegAt(seg, line);
    // A line alone does not fix a plane, so the polyline's normal goes with it; the arc carries
    // its own.
    const ZaGeVector3d n = normal();
    made = ZaDbLine::createObject();
    made->setFromZaGeCurve(line, &n);
  } else {
    ZaGeCircArc3d arc;
    getArcSegAt(seg, arc);
    made = ZaDbArc::createObject();
    made->setFromZaGeCurve(arc);
  }
  made->setPropertiesFrom(this, true);
  return made;
}
