// Subentities of the polygon and polyface meshes: faces (type 1), edges
// (type 2) and vertices (type 3) of index i carry the graphics marker
// 4 i + type.
#include <functional>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "database/entity/ZaDbSubentId.h"

namespace ZaDbMeshSubentsDetail {
/// eOk when the mesh has a subentity of this type and index.
using IndexCheck = std::function<ZaResult(ZaDb::SubentType, std::int64_t)>;

// Takes a plain integer and admits the three types that the marker formula encodes in its
// remainder modulo 4.
bool knownType(std::int64_t type) {
  return type == ZaDb::kFaceSubentType || type == ZaDb::kEdgeSubentType || type == ZaDb::kVertexSubentType;
}

ZaResult pathAtMarker(const ZaDbEntity* mesh, ZaDb::SubentType type, ZaGsMarker marker, const IndexCheck& check,
                      ZaDbFullSubentPathArray& paths) {
  // The smallest marker is 5, face 1; a remainder of 0 belongs to no type.
  if (marker < 5 || marker % 4 == 0) return eInvalidInput;
  // The type asked for must be the one in the marker: 14 is edge 3, since (14 - 2) / 4 = 3, and
  // asking for a face gives eWrongSubentityType. The test also makes the division below exact.
  if (!knownType(type) || (marker - type) % 4 != 0) return eWrongSubentityType;
  const std::int64_t index = (marker - type) / 4;
  if (check(type, index) != eOk) return eInvalidInput;
  paths.append(ZaDbFullSubentPath(mesh->objectId(), type, index));
  return eOk;
}

ZaResult markerAtPath(const ZaDbFullSubentPath& path, const IndexCheck& check, ZaArray<ZaGsMarker>& markers) {
  const ZaDbSubentId& id = path.subentId();
  if (!knownType(id.type())) return eWrongSubentityType;
  // An index below 1 would give a marker of no subentity.
  if (id.index() < 1 || check(id.type(), id.index()) != eOk) return eInvalidInput;
  // The inverse of pathAtMarker: edge 3 gives 4 * 3 + 2 = 14.
  markers.append(4 * id.index() + id.type());
  return eOk;
}

/// How many edges (and vertices) a face record names: 4, 3 or 2.
std::int64_t faceRecordCorners(const ZaDbFaceRecord& f) {
  // Looks from the last corner backwards. Zero alone means unused, so a negative number counts as
  // a corner too.
  if (f.getVertexAt(3) != 0) return 4;
  return f.getVertexAt(2) != 0 ? 3 : 2;
}
}  // namespace ZaDbMeshSubentsDetail

namespace {
// The grid the markers count: control counts for a simple mesh or under
// SPLFRAME, else the surface densities; a closed direction has one more.
ZaResult zaMeshSubentCheckGrid(const ZaDbPolygonMesh& mesh, ZaDb::SubentType type, std::int64_t index) {
  // A simple mesh needs no database; for a smoothed one the database holds the SPLFRAME setting
  // that chooses the grid.
  const bool simple = mesh.polyMeshType() == ZaDb::kSimpleMesh;
  ZaDbDatabase* db = mesh.database();
  if (!simple && !db) return eNotApplicable;
  const bool frame = simple || ZaDbDatabaseImpl::getImpl(db)->getSPLFRAME();
  std::int64_t m = frame ? mesh.mSize() : mesh.mSurfaceDensity();
  std::int64_t n = frame ? mesh.nSize() : mesh.nSurfaceDensity();
  // The first row or column is counted again at the seam of a closed direction, so m - 1 and n - 1
  // below are the numbers of cells.
  if (mesh.isMClosed()) ++m;
  if (mesh.isNClosed()) ++n;
  std::int64_t limit = 0;
  // An open grid of 4 by 3 has 3 * 2 = 6 faces, 3 * 3 + 2 * 4 = 17 edges and 12 vertices. Closed
  // in M it counts as 5 by 3, with 8 faces, 22 edges and 15 vertices.
  if (type == ZaDb::kFaceSubentType) limit = (m - 1) * (n - 1);
  else if (type == ZaDb::kEdgeSubentType) limit = (m - 1) * n + (n - 1) * m;
  else if (type == ZaDb::kVertexSubentType) limit = m * n;
  // Only the upper limit is tested; pathAtMarker and markerAtPath make sure that the index is at
  // least 1.
  return index > limit ? eInvalidInput : eOk;
}

// Edges and vertices are both numbered by face corner along the chain, so a mesh vertex shared by
// two faces has a number in each. With faces of 4 and 3 corners, index 6 lies in the second face
// and index 8 is refused.
ZaResult zaMeshSubentCheckFaces(const ZaDbPolyFaceMesh& mesh, ZaDb::SubentType type, std::int64_t index) {
  std::int64_t total = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = mesh.vertexIterator(); !it->done(); it->step()) {
    // Answered on the first entity of the chain, since the face count is kept by the mesh; an
    // empty chain falls through to eInvalidInput.
    if (type == ZaDb::kFaceSubentType) return index <= mesh.numFaces() ? eOk : eInvalidInput;
    ZaSmartPtr<ZaDbFaceRecord> face = ZaDbFaceRecord::cast(it->entity().get());
    if (!face) continue;
    total += ZaDbMeshSubentsDetail::faceRecordCorners(*face);
    if (index <= total) return eOk;
  }
  return eInvalidInput;
}
}  // namespace

ZaResult ZaDbPolygonMesh::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                      const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                      const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  // The shared marker code knows nothing of grids; this callback supplies the limit for this mesh.
  auto check = [this](ZaDb::SubentType t, std::int64_t i) { return zaMeshSubentCheckGrid(*this, t, i); };
  return ZaDbMeshSubentsDetail::pathAtMarker(this, type, marker, check, paths);
}

ZaResult ZaDbPolygonMesh::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path,
                                                      ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  // Uses the same check as the marker lookup, so both directions accept the same indices.
  auto check = [this](ZaDb::SubentType t, std::int64_t i) { return zaMeshSubentCheckGrid(*this, t, i); };
  return ZaDbMeshSubentsDetail::markerAtPath(path, check, markers);
}

ZaResult ZaDbPolyFaceMesh::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                                       const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                                       const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  // Here the limit comes from the face records in the chain instead of a grid.
  auto check = [this](ZaDb::SubentType t, std::int64_t i) { return zaMeshSubentCheckFaces(*this, t, i); };
  return ZaDbMeshSubentsDetail::pathAtMarker(this, type, marker, check, paths);
}

ZaResult ZaDbPolyFaceMesh::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path,
                                                       ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  // Same check as above, so a marker found for a path leads back to that path.
  auto check = [this](ZaDb::SubentType t, std::int64_t i) { return zaMeshSubentCheckFaces(*this, t, i); };
  return ZaDbMeshSubentsDetail::markerAtPath(path, check, markers);
}
