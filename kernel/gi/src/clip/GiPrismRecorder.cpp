// Records and replays the pieces of a tessellated primitive.
#include "clip/GiPrismRecorder.h"

#include <cstdlib>

#include "runtime/gi/GiShellData.h"

namespace prismrecorder_detail {
/// Number of edges of a face list: one per loop vertex.
std::size_t faceListEdges(std::int32_t size, const std::int32_t* faces) {
  // Hole loops have negative counts but own edges too, so absolute values are added up: {4, 0, 1,
  // 2, 3, -3, 4, 5, 6} gives 7.
  std::size_t edges = 0;
  for (std::int32_t i = 0; i < size;) {
    const std::int32_t n = std::abs(faces[i]);
    edges += static_cast<std::size_t>(n);
    i += n + 1;
  }
  return edges;
}

// Counts outer loops alone, because a hole shares the face data of its outer loop. The list {4, 0,
// 1, 2, 3, -3, 4, 5, 6} gives 1.
std::size_t faceCount(std::int32_t size, const std::int32_t* faces) {
  std::size_t count = 0;
  for (std::int32_t i = 0; i < size; i += std::abs(faces[i]) + 1)
    if (faces[i] > 0) ++count;
  return count;
}
}  // namespace prismrecorder_detail

ZaGiPrismRecorder::Record& ZaGiPrismRecorder::add(Kind kind, std::int32_t n, const ZaGePoint3d* points,
                                                  const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  // Copies what the pointers refer to, so a record does not depend on the caller's arrays after
  // the call. The callers complete the returned record with what is specific to its kind.
  Record& r = m_records.emplace_back();
  r.kind = kind;
  // A missing or empty point list leaves the record without points, but it is still kept and
  // replayed.
  if (n > 0 && points) r.points.assign(points, points + n);
  // Whether a vector was given is stored apart from its value, so that replay can hand on null
  // where null was received.
  r.hasNormal = pNormal != nullptr;
  if (pNormal) r.normal = *pNormal;
  r.hasExtrusion = pExtrusion != nullptr;
  if (pExtrusion) r.extrusion = *pExtrusion;
  return r;
}

void ZaGiPrismRecorder::polylineProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                     const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
                                     std::int64_t baseSubEntMarker) {
  add(Kind::kPolyline, numPoints, vertexList, pNormal, pExtrusion).marker = baseSubEntMarker;
}

void ZaGiPrismRecorder::polygonProc(std::int32_t numPoints, const ZaGePoint3d* vertexList,
                                    const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion) {
  add(Kind::kPolygon, numPoints, vertexList, pNormal, pExtrusion);
}

void ZaGiPrismRecorder::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList, std::int32_t faceListSize,
                                  const std::int32_t* faceList, const ZaGiEdgeData* pEdgeData,
                                  const ZaGiFaceData* pFaceData, const ZaGiVertexData*) {
  // Of the attributes, edge visibility and face normals are recorded. Colours, layers and vertex
  // data are not, so they are absent on replay.
  Record& r = add(Kind::kShell, numVertices, vertexList, nullptr, nullptr);
  if (faceListSize <= 0 || !faceList) return;
  r.faces.assign(faceList, faceList + faceListSize);
  if (pEdgeData && pEdgeData->visibility()) {
    // The visibility array comes without a length, so its size follows from the face list: one
    // entry per edge, holes included.
    const std::size_t n = prismrecorder_detail::faceListEdges(faceListSize, faceList);
    r.visibility.assign(pEdgeData->visibility(), pEdgeData->visibility() + n);
  }
  if (pFaceData && pFaceData->normals()) {
    const std::size_t n = prismrecorder_detail::faceCount(faceListSize, faceList);
    r.faceNormals.assign(pFaceData->normals(), pFaceData->normals() + n);
  }
}

void ZaGiPrismRecorder::replayShell(const Record& r, ZaGiConveyorGeometry& dest) {
  ZaGiEdgeData edges;
  ZaGiFaceData faces;
  // The attribute objects borrow the record's arrays, so the record must stay unchanged until
  // shellProc returns.
  if (!r.visibility.empty()) edges.setVisibility(r.visibility.data());
  if (!r.faceNormals.empty()) faces.setNormals(r.faceNormals.data());
  dest.shellProc(static_cast<std::int32_t>(r.points.size()), r.points.data(), static_cast<std::int32_t>(r.faces.size()),
                 r.faces.data(), r.visibility.empty() ? nullptr : &edges, r.faceNormals.empty() ? nullptr : &faces,
                 nullptr);
}

void ZaGiPrismRecorder::replay(ZaGiConveyorGeometry& dest) const {
  // Records are sent in the order they were added and are not consumed, so the same recording can
  // be replayed again.
  for (const Record& r : m_records) {
    const std::int32_t n = static_cast<std::int32_t>(r.points.size());
    const ZaGeVector3d* pNormal = r.hasNormal ? &r.normal : nullptr;
    const ZaGeVector3d* pExtrusion = r.hasExtrusion ? &r.extrusion : nullptr;
    switch (r.kind) {
      case Kind::kPolyline: dest.polylineProc(n, r.points.data(), pNormal, pExtrusion, r.marker); break;
      case Kind::kPolygon: dest.polygonProc(n, r.points.data(), pNormal, pExtrusion); break;
      case Kind::kShell: replayShell(r, dest); break;
    }
  }
}
