// 3D face filing: the compact DWG form of R2000 and later files, the plain
// form elsewhere, and DXF in the R13 and R12 forms.
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbFace.h"

// Files the face to DWG and DXF and reads it back, with the base entity's data handled first in
// each method. The DWG pair must mirror each other call for call, since the reader rebuilds
// corners from the ones already read. DXF identifies corners by group code instead, so its readers
// fill the corner array by code offset and do not depend on order.
ZaResult ZaDbFace::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  faceImpl()->dwgOutFace(filer);
  return eOk;
}

ZaResult ZaDbFace::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  faceImpl()->dwgInFace(filer);
  return eOk;
}

// Each corner is coded against the one before it; the edge flags are left
// out when no edge is hidden.
void ZaDbFaceImpl::dwgOutFace(ZaDbDwgFiler* filer) const {
  const ZaGePoint3d* c = m_corners;
  // This bit goes first and tells the reader whether an edge mask follows the corners.
  const bool noFlags = filer->wrDefaultBit(m_invisibleEdges == 0);
  filer->wrPoint3dFlaggedZ(c[0]);
  // The previous corner is the default value, so the reader has to pass that same corner to decode
  // this one.
  for (int i = 1; i < 4; ++i) filer->wrPoint3dWithDefault(c[i], c[i - 1]);
  if (!noFlags) filer->wrInt16(m_invisibleEdges);
}

void ZaDbFaceImpl::dwgInFace(ZaDbDwgFiler* filer) {
  ZaGePoint3d* c = m_corners;
  const bool noFlags = filer->rdDefaultBit();
  c[0] = filer->rdPoint3dFlaggedZ();
  for (int i = 1; i < 4; ++i) c[i] = filer->rdPoint3dWithDefault(c[i - 1]);
  if (!noFlags) m_invisibleEdges = std::uint8_t(filer->rdInt16());
}

ZaResult ZaDbFace::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbFaceImpl* r = faceImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kFaceClassName);
  for (int i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, r->m_corners[i]);
  // A zero mask is omitted from ordinary DXF but still written to a bag filer.
  if (r->m_invisibleEdges != 0 || ZaDbEntFiling::isBag(filer)) filer->wrInt16(70, r->m_invisibleEdges);
  return eOk;
}

ZaResult ZaDbFace::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the face's subclass data the method succeeds and leaves the corners as they were.
  if (!filer->atSubclassData(ZaDbFileLiterals::kFaceClassName)) return eOk;
  ZaDbFaceImpl* r = faceImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    // The code minus 10 is the corner index, so code 12 fills corner 2.
    if (code >= 10 && code <= 13) filer->rdPoint3d(r->m_corners[code - 10]);
    else if (code == 70) r->m_invisibleEdges = std::uint8_t(filer->rdInt16());
    else return false;
    return true;
  });
  return eOk;
}

void ZaDbFace::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbFaceImpl* r = faceImpl();
  if (filer->dwgVersion() <= ZaDb::kDHL_1004) {
    // These oldest versions get flat corners: z is dropped and no edge mask follows.
    for (int i = 0; i < 4; ++i) filer->wrPoint2d(10 + i, r->m_corners[i].convert2d());
    return;
  }
  for (int i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, r->m_corners[i]);
  if (r->m_invisibleEdges != 0) filer->wrInt16(70, r->m_invisibleEdges);
}

ZaResult ZaDbFace::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbFaceImpl* r = faceImpl();
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    if (code >= 10 && code <= 13) {
      // A bag delivers a whole point under one code. Otherwise x, y and z arrive as separate
      // groups: 12, 22 and 32 together fill corner 2.
      if (bag) filer->rdPoint3d(r->m_corners[code - 10]);
      else r->m_corners[code - 10].x = filer->rdDouble();
    } else if (code >= 20 && code <= 23) {
      r->m_corners[code - 20].y = filer->rdDouble();
    } else if (code >= 30 && code <= 33) {
      r->m_corners[code - 30].z = filer->rdDouble();
    } else if (code == 70) {
      r->m_invisibleEdges = std::uint8_t(filer->rdInt16());
    } else {
      return false;
    }
    return true;
  });
  return eOk;
}
