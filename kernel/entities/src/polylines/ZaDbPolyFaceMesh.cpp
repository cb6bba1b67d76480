// The polyface mesh: counts and chain, drawing through one shell, explode
// into 3D faces, transformation, extents and filing.
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "polylines/ZaDbPolylineOwner.h"

#include <cstdlib>
#include <vector>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/curves/ZaDbFace.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "entities/polylines/ZaGeShell.h"

// Keeps a mesh as one chain of vertices followed by face records, and draws, explodes, transforms
// and measures it from that chain. A face names its corners by vertex number from 1; a negative
// number hides the edge that starts there and 0 marks an unused corner. The two counts are cached
// beside the chain, so whatever changes the chain has to keep them in step. Drawing, exploding and
// extents collect the points and faces afresh with gather on each call.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbPolyFaceMesh, ZaDbEntity, 29)

// ----- Record -----
bool ZaDbPolyFaceMeshImpl::isValidSubentityClass(ZaRxClass* cls) const {
  // Accepts mesh vertices, face records and classes derived from them. A descriptor that is null
  // simply matches nothing.
  if (!cls) return false;
  const ZaRxClass* vertex = ZaDbPolyFaceMeshVertex::desc();
  const ZaRxClass* face = ZaDbFaceRecord::desc();
  return (vertex && cls->isDerivedFrom(vertex)) || (face && cls->isDerivedFrom(face));
}

void ZaDbPolyFaceMeshImpl::recvPropagateModify(ZaDbObject* object, const ZaDbObject* subObject) {
  ZaDbPolylineOwnerDetail::subObjectModified(object, this, this, subObject);
}

void ZaDbPolyFaceMeshImpl::recount() {
  // Rebuilds both cached counts from the chain; entities of other classes are not counted.
  m_numVertices = m_numFaces = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (ZaDbPolyFaceMeshVertex::cast(e.get())) ++m_numVertices;
    else if (ZaDbFaceRecord::cast(e.get())) ++m_numFaces;
  }
}

// ----- Counts and chain -----
ZaDbPolyFaceMesh::ZaDbPolyFaceMesh() : ZaDbEntity(new ZaDbPolyFaceMeshImpl) {}

std::int16_t ZaDbPolyFaceMesh::numVertices() const {
  assertReadEnabled();
  // The cached count, without a walk of the chain.
  return meshImpl()->m_numVertices;
}
std::int16_t ZaDbPolyFaceMesh::numFaces() const {
  assertReadEnabled();
  return meshImpl()->m_numFaces;
}
ZaDbObjectId ZaDbPolyFaceMesh::appendVertex(ZaDbPolyFaceMeshVertex* vertex) {
  assertWriteEnabled();
  // Vertices must stay ahead of the faces, so none is accepted once a face is counted. The throw
  // comes before the chain is touched.
  if (meshImpl()->m_numFaces != 0) throw ZaError(eVertexAfterFace);
  ZaDbObjectId id = meshImpl()->append(vertex);
  // Counted after the append, so an append that throws leaves the count as it was.
  ++meshImpl()->m_numVertices;
  return id;
}
ZaDbObjectId ZaDbPolyFaceMesh::appendFaceRecord(ZaDbFaceRecord* face) {
  assertWriteEnabled();
  ZaDbObjectId id = meshImpl()->append(face);
  ++meshImpl()->m_numFaces;
  return id;
}
ZaSmartPtr<ZaDbObjectIterator> ZaDbPolyFaceMesh::vertexIterator() const {
  assertReadEnabled();
  // Gives the face records as well as the vertices, so callers have to cast what they get.
  return meshImpl()->newIterator();
}
ZaSmartPtr<ZaDbEntity> ZaDbPolyFaceMesh::openSequenceEnd(ZaDb::OpenMode mode) const {
  assertReadEnabled();
  return meshImpl()->openSequenceEnd(mode);
}
// Adds signed differences to the counts and leaves the chain alone: (-1, 0) accounts for one
// vertex less. As appendVertex tests the face count, a wrong difference also affects which appends
// are allowed.
void ZaDbPolyFaceMesh::adjustCounts(int vertices, int faces) {
  assertWriteEnabled();
  meshImpl()->m_numVertices = std::int16_t(meshImpl()->m_numVertices + vertices);
  meshImpl()->m_numFaces = std::int16_t(meshImpl()->m_numFaces + faces);
}

// ----- Geometry -----
namespace ZaDbPolyFaceMeshDetail {
// The point of vertex number i is points[i - 1], so chain order must be kept.
struct MeshData {
  std::vector<ZaGePoint3d> points;
  std::vector<ZaSmartPtr<ZaDbFaceRecord>> faces;
};
MeshData gather(const ZaDbPolyFaceMeshImpl* r) {
  MeshData d;
  for (ZaSmartPtr<ZaDbObjectIterator> it = r->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (ZaSmartPtr<ZaDbPolyFaceMeshVertex> v = ZaDbPolyFaceMeshVertex::cast(e.get())) d.points.push_back(v->position());
    else if (ZaSmartPtr<ZaDbFaceRecord> f = ZaDbFaceRecord::cast(e.get())) d.faces.push_back(f);
  }
  return d;
}
/// True when every corner names a vertex the mesh has.
bool cornersValid(const MeshData& d) {
  // The sign is ignored and an unused corner of 0 passes: with 8 points, -8 is accepted and 9 is
  // not.
  for (const auto& f : d.faces)
    for (int k = 0; k < 4; ++k)
      if (std::size_t(std::abs(f->getVertexAt(k))) > d.points.size()) return false;
  return true;
}
/// One face of the shell; `allEdges` (SPLFRAME) shows the edges that
/// negative corner numbers hide.
void addFace(ZaGeShell& shell, const ZaDbFaceRecord& f, std::int64_t& edge, bool allEdges, bool markers) {
  // Corners are taken up to the first 0, and a fourth corner equal to the third is left out, so 1,
  // 2, 3, 3 gives a triangle. The caller must have ruled out a first corner of 0.
  const std::int16_t c0 = f.getVertexAt(0), c1 = f.getVertexAt(1), c2 = f.getVertexAt(2), c3 = f.getVertexAt(3);
  shell.startFace();
  auto corner = [&](std::int16_t n) {
    shell.addFaceVertex(allEdges ? std::abs(n) : n);
    // Each corner starts one edge and takes one marker. The counter runs on across the faces: the
    // first edge gets 4 * 1 + 2 = 6, the next 10.
    if (markers) shell.edgeMarkers.append(4 * ++edge + 2);
  };
  corner(c0);
  if (c1 != 0) corner(c1);
  if (c1 != 0 && c2 != 0) corner(c2);
  if (c1 != 0 && c2 != 0 && c3 != 0 && c3 != c2) corner(c3);
  shell.endFace();
}
void warnSkipped(const ZaDbEntity* mesh) {
  ZaDbDatabase* db = mesh->database();
  // Without a database or host the mesh is skipped silently.
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr)
    host->warning(ZaString(L"Polyface mesh with a face naming a missing vertex not drawn"));
}
}  // namespace ZaDbPolyFaceMeshDetail

bool ZaDbPolyFaceMesh::subWorldDraw(ZaGiWorldDraw* wd) const {
  using namespace ZaDbPolyFaceMeshDetail;
  assertReadEnabled();
  const MeshData d = gather(meshImpl());
  // One bad corner number keeps the whole mesh from being drawn; true is still returned.
  if (!cornersValid(d)) {
    warnSkipped(this);
    return true;
  }
  if (ZaDbDatabase* db = ZaDbCurveDrawSettings::database(this, wd))
    wd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  // With SPLFRAME on, edges hidden by negative corner numbers are drawn too.
  const bool allEdges = ZaDbCurveDrawSettings::splFrame(this, wd);
  ZaGeShell shell;
  for (const ZaGePoint3d& p : d.points) shell.addVertex(p);
  // No selection markers while dragging.
  const bool markers = !wd->isDragging();
  std::int64_t edge = 0, face = 0;
  for (const auto& f : d.faces) {
    // This skip must come before the appends below, since the face arrays need one entry per shell
    // face, in the same order.
    if (f->getVertexAt(0) == 0) continue;
    addFace(shell, *f, edge, allEdges, markers);
    // Face markers follow 4 i + 1, so the first drawn face gets 5.
    if (markers) shell.faceMarkers.append(4 * ++face + 1);
    shell.faceColors.append(f->colorIndex());
    shell.faceLayers.append(static_cast<ZaDbStub*>(f->layerId()));
    shell.faceVisibilities.append(f->visibility() == ZaDb::kInvisible ? 0 : 1);
  }
  // Fewer than three points or no usable face leaves nothing to draw.
  if (shell.vertices.length() > 2 && !shell.faceList.isEmpty()) shell.draw(wd->geometry());
  return true;
}

ZaResult ZaDbPolyFaceMesh::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  const ZaDbPolyFaceMeshDetail::MeshData d = ZaDbPolyFaceMeshDetail::gather(meshImpl());
  for (const auto& f : d.faces) {
    if (f->getVertexAt(0) == 0) continue;
    ZaSmartPtr<ZaDbFace> face(new ZaDbFace, kZaRxObjAttach);
    int k = 0;
    std::int16_t n = 0;
    // Leaves k at the first unused corner and n at the last used one, sign included.
    for (; k < 4 && f->getVertexAt(k) != 0; ++k) {
      n = f->getVertexAt(k);
      const std::size_t index = std::size_t(std::abs(n));
      // Unlike drawing, a missing vertex throws here; the pieces of earlier faces are already in
      // the array by then.
      if (index > d.points.size()) throw ZaError(eInvalidIndex);
      face->setVertexAt(std::uint16_t(k), d.points[index - 1]);
      n > 0 ? face->makeEdgeVisibleAt(std::uint16_t(k)) : face->makeEdgeInvisibleAt(std::uint16_t(k));
    }
    // A 3D face needs four corners, so the last used one is repeated: 1, 2, -3, 0 becomes 1, 2, 3,
    // 3 with the third and fourth edges hidden. n is not 0 here, because the first corner was
    // tested above.
    for (; k < 4; ++k) {
      face->setVertexAt(std::uint16_t(k), d.points[std::size_t(std::abs(n)) - 1]);
      n > 0 ? face->makeEdgeVisibleAt(std::uint16_t(k)) : face->makeEdgeInvisibleAt(std::uint16_t(k));
    }
    // Pieces take the properties of the mesh, not those of the face record.
    face->setPropertiesFrom(this, true);
    pieces.append(ZaRxObjectPtr(face.get()));
  }
  return eOk;
}

ZaResult ZaDbPolyFaceMesh::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  for (ZaSmartPtr<ZaDbObjectIterator> it = meshImpl()->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbPolyFaceMeshVertex> v = ZaDbPolyFaceMeshVertex::cast(it->entity(ZaDb::kForWrite).get());
    // Face records are passed over: they refer to vertices by number and so follow the moved
    // points.
    if (v) v->transformBy(m);
  }
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbPolyFaceMesh::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  ZaGeExtents3d box;
  // Vertices that no face names count as well. The result replaces the box passed in and does not
  // extend it.
  for (const ZaGePoint3d& p : ZaDbPolyFaceMeshDetail::gather(meshImpl()).points) box.addPoint(p);
  extents = box;
  return eOk;
}

void ZaDbPolyFaceMesh::subClose() {
  ZaDbEntity::subClose();
  ZaDbPolylineOwnerDetail::closeChain(this, meshImpl(), meshImpl());
}
