// Polyface mesh filing: the counts and the chain in DWG, the DXF groups in
// the R13 and R12 forms; reading DXF counts the chain anew.
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"

namespace ZaDbPolyFaceMeshFilingDetail {
// Saves and loads a polyface mesh's own data in DWG and in both DXF forms. DWG carries the two
// counts and then the vertex and face chain, and reading must follow that order. Both DXF readers
// send each group through readCommon, which keeps the flags and the smooth type but drops the
// stored counts. dxfIn then rebuilds the counts with recount, once the base read has succeeded.
// Writers add the polyface bit as they go, so the stored flags need not hold it.
constexpr std::int16_t kPolyfaceBit = 0x40;

/// The groups both DXF forms read; false for a group left to the caller.
bool readCommon(ZaDbDxfFiler* filer, ZaDbPolyFaceMeshImpl* r, int code) {
  switch (code) {
    case 70: r->m_polyFlags = filer->rdInt16(); return true;
    case 75: r->m_smoothType = filer->rdInt16(); return true;
    // Counts and other unused groups are still read, to consume their values, and true tells the
    // caller that the group is dealt with.
    case 71: case 72: case 73: case 74: filer->rdInt16(); return true;
    case 40: case 41: filer->rdDouble(); return true;
    case 210: {
      ZaGeVector3d unused;
      filer->rdVector3d(unused);
      return true;
    }
    default: return false;
  }
}
}  // namespace ZaDbPolyFaceMeshFilingDetail

ZaResult ZaDbPolyFaceMesh::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  filer->wrInt16(meshImpl()->m_numVertices);
  filer->wrInt16(meshImpl()->m_numFaces);
  meshImpl()->ZaEntitySeqEndContainer::dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbPolyFaceMesh::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  meshImpl()->m_numVertices = filer->rdInt16();
  meshImpl()->m_numFaces = filer->rdInt16();
  // The chain comes after both counts, mirroring dwgOutFields; swapping any of these reads would
  // misplace everything behind them.
  meshImpl()->ZaEntitySeqEndContainer::dwgInFields(filer);
  return eOk;
}

ZaResult ZaDbPolyFaceMesh::dxfIn(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbEntity::dxfIn(filer);
  if (result == eOk) meshImpl()->recount();
  return result;
}

ZaResult ZaDbPolyFaceMesh::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbPolyFaceMeshImpl* r = meshImpl();
  const ZaDb::DwgVersion v = filer->dwgVersion();
  filer->wrSubclassMarker(ZaDbFileLiterals::kPolyFaceMeshClassName);
  filer->wrInt16(66, 1);
  if (v > ZaDb::kDHL_1004) filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  // Flags of 0 go out as 64, while m_polyFlags itself stays unchanged.
  filer->wrInt16(70, std::int16_t(r->m_polyFlags | ZaDbPolyFaceMeshFilingDetail::kPolyfaceBit));
  // A bag filer gets the full set of groups, zeros included, and returns before the version test
  // below.
  if (ZaDbEntFiling::isBag(filer)) {
    filer->wrDouble(40, 0.0);
    filer->wrDouble(41, 0.0);
    filer->wrVector3d(210, ZaGeVector3d::kZAxis, 16);
    filer->wrInt16(71, r->m_numVertices);
    filer->wrInt16(72, r->m_numFaces);
    filer->wrInt16(73, 0);
    filer->wrInt16(74, 0);
    filer->wrInt16(75, r->m_smoothType);
    return eOk;
  }
  // For versions before kDHL_1005 the flags are the last group, so neither counts nor smooth type
  // are written.
  if (v < ZaDb::kDHL_1005) return eOk;
  if (ZaDbEntFiling::writesDefaults(filer)) filer->wrVector3d(210, ZaGeVector3d::kZAxis, 16);
  filer->wrInt16Opt(71, r->m_numVertices, 0);
  filer->wrInt16Opt(72, r->m_numFaces, 0);
  filer->wrInt16Opt(75, r->m_smoothType, 0);
  return eOk;
}

ZaResult ZaDbPolyFaceMesh::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without this subclass marker the read still succeeds and the fields keep their values.
  if (!filer->atSubclassData(ZaDbFileLiterals::kPolyFaceMeshClassName)) return eOk;
  ZaDbPolyFaceMeshImpl* r = meshImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    if (ZaDbPolyFaceMeshFilingDetail::readCommon(filer, r, code)) return true;
    // The placeholder point and group 66 are accepted without being stored; any other code yields
    // false.
    return code == 10 || code == 20 || code == 30 || code == 66;
  });
  return eOk;
}

void ZaDbPolyFaceMesh::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbPolyFaceMeshImpl* r = meshImpl();
  filer->wrInt16(66, 1);
  if (filer->dwgVersion() > ZaDb::kDHL_1004) filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  filer->wrInt16(70, std::int16_t(r->m_polyFlags | ZaDbPolyFaceMeshFilingDetail::kPolyfaceBit));
  filer->wrInt16Opt(71, r->m_numVertices, 0);
  // Unlike the subclass form, this one leaves out the smooth type, although dxfInFields_R12
  // accepts group 75 through readCommon.
  filer->wrInt16Opt(72, r->m_numFaces, 0);
}

ZaResult ZaDbPolyFaceMesh::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbPolyFaceMeshImpl* r = meshImpl();
  ZaDbEntFiling::readR12(filer, r,
                         [&](int code) { return ZaDbPolyFaceMeshFilingDetail::readCommon(filer, r, code); });
  return eOk;
}
