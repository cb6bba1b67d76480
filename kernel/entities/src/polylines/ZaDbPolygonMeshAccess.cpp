// Polygon mesh accessors, the vertex chain and filing.
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/polylines/ZaDbPolygonMesh.h"

// Gives access to a polygon mesh's sizes, densities, type and closing flags, appends vertices to
// its chain, and files it all in DWG and DXF. The setters change just the stored numbers and never
// add, drop or reorder vertices, so callers keep sizes and chain in agreement. In DXF, countField
// and writeCounts tie the same fields to group codes for reading and writing, and the two must
// agree. DWG relies on field order alone, followed by the chain.
ZaDbPolygonMesh::ZaDbPolygonMesh() : ZaDbEntity(new ZaDbPolygonMeshImpl) {}
ZaDbPolygonMesh::ZaDbPolygonMesh(ZaDb::PolyMeshType type, std::int16_t mSize, std::int16_t nSize, bool mClosed,
                                 bool nClosed)
    : ZaDbPolygonMesh() {
  ZaDbPolygonMeshImpl* r = meshImpl();
  // Sizes are taken as given, without a range check, and the surface densities are not set here. A
  // smoothed mesh needs setMSurfaceDensity and setNSurfaceDensity as well.
  r->m_smoothType = std::int16_t(type);
  r->m_mSize = mSize;
  r->m_nSize = nSize;
  if (mClosed) r->m_polyFlags |= ZaDbPolygonMeshImpl::kMClosed;
  if (nClosed) r->m_polyFlags |= ZaDbPolygonMeshImpl::kNClosed;
}

ZaDb::PolyMeshType ZaDbPolygonMesh::polyMeshType() const {
  assertReadEnabled();
  return ZaDb::PolyMeshType(meshImpl()->m_smoothType);
}
void ZaDbPolygonMesh::setPolyMeshType(ZaDb::PolyMeshType type) {
  assertWriteEnabled();
  meshImpl()->m_smoothType = std::int16_t(type);
}
std::int16_t ZaDbPolygonMesh::mSize() const {
  assertReadEnabled();
  return meshImpl()->m_mSize;
}
void ZaDbPolygonMesh::setMSize(std::int16_t m) {
  assertWriteEnabled();
  meshImpl()->m_mSize = m;
}
std::int16_t ZaDbPolygonMesh::nSize() const {
  assertReadEnabled();
  return meshImpl()->m_nSize;
}
void ZaDbPolygonMesh::setNSize(std::int16_t n) {
  assertWriteEnabled();
  meshImpl()->m_nSize = n;
}
std::int16_t ZaDbPolygonMesh::mSurfaceDensity() const {
  assertReadEnabled();
  return meshImpl()->m_mDensity;
}
void ZaDbPolygonMesh::setMSurfaceDensity(std::int16_t m) {
  assertWriteEnabled();
  meshImpl()->m_mDensity = m;
}
std::int16_t ZaDbPolygonMesh::nSurfaceDensity() const {
  assertReadEnabled();
  return meshImpl()->m_nDensity;
}
void ZaDbPolygonMesh::setNSurfaceDensity(std::int16_t n) {
  assertWriteEnabled();
  meshImpl()->m_nDensity = n;
}
bool ZaDbPolygonMesh::isMClosed() const {
  assertReadEnabled();
  return meshImpl()->mClosed();
}
void ZaDbPolygonMesh::makeMClosed() {
  assertWriteEnabled();
  meshImpl()->m_polyFlags |= ZaDbPolygonMeshImpl::kMClosed;
}
void ZaDbPolygonMesh::makeMOpen() {
  assertWriteEnabled();
  // The complement is computed as int, hence the cast back. Clearing the one bit leaves the N
  // closing and the other flags as they were.
  meshImpl()->m_polyFlags = std::int16_t(meshImpl()->m_polyFlags & ~ZaDbPolygonMeshImpl::kMClosed);
}
bool ZaDbPolygonMesh::isNClosed() const {
  assertReadEnabled();
  return meshImpl()->nClosed();
}
void ZaDbPolygonMesh::makeNClosed() {
  assertWriteEnabled();
  meshImpl()->m_polyFlags |= ZaDbPolygonMeshImpl::kNClosed;
}
void ZaDbPolygonMesh::makeNOpen() {
  assertWriteEnabled();
  meshImpl()->m_polyFlags = std::int16_t(meshImpl()->m_polyFlags & ~ZaDbPolygonMeshImpl::kNClosed);
}

ZaDbObjectId ZaDbPolygonMesh::appendVertex(ZaDbPolygonMeshVertex* vertex, ZaDb::Vertex3dType type) {
  assertWriteEnabled();
  // A null vertex throws instead of returning a null id, and it does so before any flag has been
  // changed.
  if (!vertex) throw ZaError(eInvalidInput);
  vertex->assertWriteEnabled();
  // The type is set before the vertex joins the chain, because the grid is later built by picking
  // vertices of one type.
  vertex->vertexImpl()->setVertexType(type);
  // A single fit vertex is enough to mark the mesh as fitted. The smooth type is not changed, so
  // it has to be set separately.
  if (type == ZaDb::k3dFitVertex) meshImpl()->m_polyFlags |= ZaDbPolygonMeshImpl::kFitted;
  return meshImpl()->append(vertex);
}
ZaSmartPtr<ZaDbObjectIterator> ZaDbPolygonMesh::vertexIterator() const {
  assertReadEnabled();
  return meshImpl()->newIterator();
}
ZaSmartPtr<ZaDbEntity> ZaDbPolygonMesh::openSequenceEnd(ZaDb::OpenMode mode) const {
  assertReadEnabled();
  return meshImpl()->openSequenceEnd(mode);
}

// ----- Filing -----
namespace ZaDbPolygonMeshDetail {
// Maps a DXF group to the field that stores it, so both readers share one table. Null means that
// the mesh keeps nothing from that group, and the caller decides what to do with it.
std::int16_t* countField(ZaDbPolygonMeshImpl* r, int code) {
  switch (code) {
    case 70: return &r->m_polyFlags;
    case 71: return &r->m_mSize;
    case 72: return &r->m_nSize;
    case 73: return &r->m_mDensity;
    case 74: return &r->m_nDensity;
    case 75: return &r->m_smoothType;
    default: return nullptr;
  }
}
void writeCounts(ZaDbDxfFiler* filer, const ZaDbPolygonMeshImpl* r, bool always) {
  // The position in this array gives the group code, 71 for the first and 75 for the last. The
  // order must match countField, or a value would come back in another field.
  const std::int16_t values[] = {r->m_mSize, r->m_nSize, r->m_mDensity, r->m_nDensity, r->m_smoothType};
  for (int i = 0; i < 5; ++i) {
    if (always) filer->wrInt16(71 + i, values[i]);
    else filer->wrInt16Opt(71 + i, values[i], 0);
  }
}
}  // namespace ZaDbPolygonMeshDetail

ZaResult ZaDbPolygonMesh::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  const ZaDbPolygonMeshImpl* r = meshImpl();
  // This order is the file layout and must stay the same as the list in dwgInFields. The smooth
  // type comes second here, although it has the last code in DXF.
  for (std::int16_t v : {r->m_polyFlags, r->m_smoothType, r->m_mSize, r->m_nSize, r->m_mDensity, r->m_nDensity})
    filer->wrInt16(v);
  // The vertex chain is filed by the container base after the mesh's own numbers, and it is read
  // back at the same point.
  r->ZaEntitySeqEndContainer::dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbPolygonMesh::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  // On a failed base read the fields and the chain are left untouched.
  if (result != eOk) return result;
  ZaDbPolygonMeshImpl* r = meshImpl();
  for (std::int16_t* v : {&r->m_polyFlags, &r->m_smoothType, &r->m_mSize, &r->m_nSize, &r->m_mDensity, &r->m_nDensity})
    *v = filer->rdInt16();
  r->ZaEntitySeqEndContainer::dwgInFields(filer);
  return eOk;
}

ZaResult ZaDbPolygonMesh::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbPolygonMeshImpl* r = meshImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kPolygonMeshClassName);
  filer->wrInt16(66, 1);
  filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  // The polygon mesh bit is added on output only, so m_polyFlags doesn't need to contain it.
  filer->wrInt16(70, std::int16_t(r->m_polyFlags | ZaDbPolygonMeshImpl::kPolygonMesh));
  // A bag filer gets the unused groups and all five counts, even when they are 0. Other filers get
  // the shorter form below.
  if (ZaDbEntFiling::isBag(filer)) {
    filer->wrDouble(40, 0.0);
    filer->wrDouble(41, 0.0);
    filer->wrVector3d(210, ZaGeVector3d::kZAxis, 16);
    ZaDbPolygonMeshDetail::writeCounts(filer, r, true);
    return eOk;
  }
  filer->wrVector3dOpt(210, ZaGeVector3d::kZAxis, ZaGeVector3d::kZAxis, 16);
  ZaDbPolygonMeshDetail::writeCounts(filer, r, false);
  return eOk;
}

ZaResult ZaDbPolygonMesh::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Data without this subclass marker is not an error; the mesh keeps its present values.
  if (!filer->atSubclassData(ZaDbFileLiterals::kPolygonMeshClassName)) return eOk;
  ZaDbPolygonMeshImpl* r = meshImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    if (std::int16_t* field = ZaDbPolygonMeshDetail::countField(r, code)) *field = filer->rdInt16();
    // Every group is reported as handled, including those countField doesn't know, which are
    // dropped without being stored.
    return true;
  });
  return eOk;
}

void ZaDbPolygonMesh::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbPolygonMeshImpl* r = meshImpl();
  filer->wrInt16(66, 1);
  if (filer->dwgVersion() > ZaDb::kDHL_1004) filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  filer->wrInt16(70, std::int16_t(r->m_polyFlags | ZaDbPolygonMeshImpl::kPolygonMesh));
  // R12 has no subclass marker but uses the same count groups, so the smooth type is written here
  // too.
  ZaDbPolygonMeshDetail::writeCounts(filer, r, false);
}

ZaResult ZaDbPolygonMesh::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbPolygonMeshImpl* r = meshImpl();
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    if (std::int16_t* field = ZaDbPolygonMeshDetail::countField(r, code)) {
      *field = filer->rdInt16();
      // A group that filled a field is finished here; the tests below deal with codes that have no
      // field.
      return true;
    }
    // Groups 40, 41 and 210 have their values consumed and discarded.
    if (code == 40 || code == 41) filer->rdDouble();
    if (code == 210) {
      ZaGeVector3d unused;
      filer->rdVector3d(unused);
    }
    // Unlike the subclass reader, this one answers false for codes it doesn't know, leaving them
    // to readR12.
    return code == 40 || code == 41 || code == 210;
  });
  return eOk;
}
