// The polyface mesh vertex and the face record: accessors, erasing that
// keeps the mesh's counts, and filing.
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"

// Implements the two kinds of sub-entity a polyface mesh owns: vertices holding a position and
// flags, and face records holding four signed vertex numbers. The size of an entry names the
// vertex and its sign tells whether the edge is visible. Erasing or restoring either kind goes
// through ownerMesh to adjust the owner's counts before the base class acts. Faces have to be
// erased before vertices, because a vertex refuses to go while the mesh still counts a face. The
// filing methods run the base class part first and then their own fields.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbPolyFaceMeshVertex, ZaDbVertex, 13)
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbFaceRecord, ZaDbEntity, 14)

namespace ZaDbPolyFaceMeshPartsDetail {
ZaSmartPtr<ZaDbPolyFaceMesh> ownerMesh(const ZaDbEntity* e) {
  // An entity without an owner yields a null pointer, which both subErase methods take to mean
  // that there are no counts to adjust. The owner is opened for write because adjustCounts changes
  // it.
  if (e->ownerId().isNull()) return {};
  return ZaDbPolyFaceMesh::cast(e->ownerId().openObject(ZaDb::kForWrite, true).get());
}
}  // namespace ZaDbPolyFaceMeshPartsDetail

// ----- Vertex -----
ZaDbPolyFaceMeshVertex::ZaDbPolyFaceMeshVertex() : ZaDbVertex(new ZaDbPolyFaceMeshVertexImpl) {}
ZaDbPolyFaceMeshVertex::ZaDbPolyFaceMeshVertex(const ZaGePoint3d& position) : ZaDbPolyFaceMeshVertex() {
  vertexImpl()->m_position = position;
}
ZaGePoint3d ZaDbPolyFaceMeshVertex::position() const {
  assertReadEnabled();
  return vertexImpl()->m_position;
}
void ZaDbPolyFaceMeshVertex::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  vertexImpl()->m_position = p;
}
std::uint8_t ZaDbPolyFaceMeshVertex::vertexFlags() const {
  assertReadEnabled();
  return vertexImpl()->m_vertexFlags;
}
ZaResult ZaDbPolyFaceMeshVertex::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  vertexImpl()->m_position.transformBy(m);
  // Extended data is transformed with the position so that the two stay in step.
  xDataTransformBy(m);
  return eOk;
}
ZaResult ZaDbPolyFaceMeshVertex::subErase(bool erasing) {
  ZaSmartPtr<ZaDbPolyFaceMesh> mesh = ZaDbPolyFaceMeshPartsDetail::ownerMesh(this);
  if (mesh) {
    // The refusal comes before adjustCounts, so a rejected erase leaves the counts alone. With 4
    // vertices and 1 face the erase fails; once the face is erased, the same call takes the vertex
    // count from 4 to 3. Restoring a vertex skips this test and adds 1.
    if (erasing && mesh->numFaces() != 0) return eCannotBeErasedByCaller;
    mesh->adjustCounts(erasing ? -1 : 1, 0);
  }
  return ZaDbVertex::subErase(erasing);
}
ZaResult ZaDbPolyFaceMeshVertex::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  filer->wrUInt8(vertexImpl()->m_vertexFlags);
  filer->wrPoint3d(vertexImpl()->m_position);
  return eOk;
}
ZaResult ZaDbPolyFaceMeshVertex::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  // A failed base read returns before the flags and position are overwritten.
  if (result != eOk) return result;
  vertexImpl()->m_vertexFlags = filer->rdUInt8();
  vertexImpl()->m_position = filer->rdPoint3d();
  return eOk;
}
ZaResult ZaDbPolyFaceMeshVertex::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result == eOk) vertexImpl()->dxfOutVertex(filer, ZaDbFileLiterals::kPolyFaceMeshVertexClassName);
  return result;
}
ZaResult ZaDbPolyFaceMeshVertex::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result == eOk) vertexImpl()->dxfInVertex(filer, ZaDbFileLiterals::kPolyFaceMeshVertexClassName);
  return result;
}
void ZaDbPolyFaceMeshVertex::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  vertexImpl()->dxfOutVertexR12(filer, true);
}
ZaResult ZaDbPolyFaceMeshVertex::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  vertexImpl()->dxfInVertexR12(filer);
  return eOk;
}

// ----- Face record -----
ZaDbFaceRecord::ZaDbFaceRecord() : ZaDbEntity(new ZaDbFaceRecordImpl) {}
ZaDbFaceRecord::ZaDbFaceRecord(std::int16_t v0, std::int16_t v1, std::int16_t v2, std::int16_t v3)
    : ZaDbFaceRecord() {
  std::int16_t* e = faceImpl()->m_vertexIndices;
  // Entries are stored as given, sign included, with no check against the vertices of a mesh.
  e[0] = v0, e[1] = v1, e[2] = v2, e[3] = v3;
}
std::int16_t& ZaDbFaceRecord::entry(int index) const {
  // The shared range check for reading and writing entries: indices 0 to 3 pass, others throw. The
  // result is a reference into the impl even though the method is const, so callers assert the
  // proper open mode themselves.
  if (index < 0 || index > 3) throw ZaError(eInvalidIndex);
  return faceImpl()->m_vertexIndices[index];
}
std::int16_t ZaDbFaceRecord::getVertexAt(int index) const {
  assertReadEnabled();
  return entry(index);
}
void ZaDbFaceRecord::setVertexAt(int index, std::int16_t number) {
  assertWriteEnabled();
  entry(index) = number;
}
// An unused entry of 0 counts as not visible, just like a negative one.
bool ZaDbFaceRecord::isEdgeVisibleAt(int index) const { return getVertexAt(index) > 0; }
void ZaDbFaceRecord::makeEdgeVisibleAt(int index) {
  assertWriteEnabled();
  std::int16_t& e = entry(index);
  // Only the sign changes: -5 becomes 5, while 5 and 0 stay as they are.
  e = std::int16_t(e < 0 ? -e : e);
}
void ZaDbFaceRecord::makeEdgeInvisibleAt(int index) {
  assertWriteEnabled();
  std::int16_t& e = entry(index);
  // The reverse of makeEdgeVisibleAt: 5 becomes -5. An entry of 0 has no sign to carry and stays
  // 0.
  e = std::int16_t(e > 0 ? -e : e);
}
ZaResult ZaDbFaceRecord::subGetGeomExtents(ZaGeExtents3d&) const {
  assertReadEnabled();
  // A face record stores vertex numbers and no points, so it has no extents of its own to report.
  return eInvalidExtents;
}
ZaResult ZaDbFaceRecord::subErase(bool erasing) {
  // The first argument is the vertex change and the second the face change, so erasing a face
  // lowers the face count by 1 and restoring it adds 1.
  if (ZaSmartPtr<ZaDbPolyFaceMesh> mesh = ZaDbPolyFaceMeshPartsDetail::ownerMesh(this))
    mesh->adjustCounts(0, erasing ? -1 : 1);
  return ZaDbEntity::subErase(erasing);
}
ZaResult ZaDbFaceRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  for (std::int16_t v : faceImpl()->m_vertexIndices) filer->wrInt16(v);
  return eOk;
}
ZaResult ZaDbFaceRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  for (std::int16_t& v : faceImpl()->m_vertexIndices) v = filer->rdInt16();
  return eOk;
}
ZaResult ZaDbFaceRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const std::int16_t* e = faceImpl()->m_vertexIndices;
  const bool bag = ZaDbEntFiling::isBag(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kFaceRecordClassName);
  if (filer->dwgVersion() <= ZaDb::kDHL_1004) filer->wrPoint2d(10, ZaGePoint2d(0, 0));
  else filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  if (bag)
    for (int code = 40; code <= 42; ++code) filer->wrDouble(code, 0.0);
  filer->wrInt16(70, 128);
  if (bag) filer->wrDouble(50, 0.0);
  for (int i = 0; i < 3; ++i) filer->wrInt16(71 + i, e[i]);
  // The fourth entry is left out when it is 0: {1, 2, 3, 0} writes groups 71 to 73, while {1, 2,
  // 3, 4} adds 74. The first three are written even when 0.
  if (e[3] != 0) filer->wrInt16(74, e[3]);
  return eOk;
}
ZaResult ZaDbFaceRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kFaceRecordClassName)) return eOk;
  ZaDbFaceRecordImpl* r = faceImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    // The group code gives the slot directly, so 71 fills entry 0 and 74 fills entry 3, whatever
    // order the groups arrive in.
    if (code >= 71 && code <= 74) r->m_vertexIndices[code - 71] = filer->rdInt16();
    // Codes 10, 40 to 42, 50 and 70 are ones dxfOutFields writes with fixed values, so they are
    // accepted but not stored.
    return code == 10 || code == 70 || (code >= 40 && code <= 42) || code == 50 || (code >= 71 && code <= 74);
  });
  return eOk;
}
void ZaDbFaceRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  filer->wrInt16(70, 128);
  // Here a zero is skipped in any position. {1, 0, 3, 4} writes 71, 73 and 74, and the reader
  // still puts each number back in its own slot because the code carries the index.
  for (int i = 0; i < 4; ++i)
    if (faceImpl()->m_vertexIndices[i] != 0) filer->wrInt16(71 + i, faceImpl()->m_vertexIndices[i]);
}
ZaResult ZaDbFaceRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbFaceRecordImpl* r = faceImpl();
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    // Group 67 is read just to consume its value.
    if (code == 67) filer->rdInt16();
    if (code >= 71 && code <= 74) r->m_vertexIndices[code - 71] = filer->rdInt16();
    return code == 67 || (code >= 71 && code <= 74);
  });
  return eOk;
}
