// Line filing: DWG (with the point-pair form of R2000 and later files) and
// DXF in the R13 and R12 forms.
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbLine.h"

void ZaDbLineImpl::dwgOutLine(ZaDbDwgFiler* filer) const {
  filer->wrPoint3dPair(m_start, m_end);
  ZaDb::wrThickness(filer, m_thickness);
  ZaDb::wrExtrusion(filer, m_normal);
}

void ZaDbLineImpl::dwgInLine(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  ZaGePoint3d start, end;
  filer->rdPoint3dPair(start, end);
  m_thickness = ZaDb::rdThickness(filer);
  ZaGeVector3d normal;
  ZaDb::rdExtrusion(filer, normal);
  setNormalWithCheck(normal, filer->getAuditInfo(), id);
  m_start = start;
  m_end = end;
}

ZaResult ZaDbLine::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  lineImpl()->dwgOutLine(filer);
  return eOk;
}

ZaResult ZaDbLine::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  lineImpl()->dwgInLine(filer, objectId());
  return eOk;
}

ZaResult ZaDbLine::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbLineImpl* r = lineImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kLineClassName);
  if (r->m_thickness != 0.0 || ZaDbEntFiling::writesDefaults(filer)) filer->wrDouble(39, r->m_thickness);
  filer->wrPoint3d(10, r->m_start);
  filer->wrPoint3d(11, r->m_end);
  if (r->isTilted() || ZaDbEntFiling::writesDefaults(filer) || ZaDbEntFiling::isBag(filer))
    filer->wrVector3d(210, r->m_normal, 16);
  return eOk;
}

ZaResult ZaDbLine::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kLineClassName)) return eOk;
  ZaDbLineImpl* r = lineImpl();
  ZaGePoint3d start, end;
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 10: filer->rdPoint3d(start); return true;
      case 11: filer->rdPoint3d(end); return true;
      case 39: r->m_thickness = filer->rdDouble(); return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
        return true;
      }
      default: return false;
    }
  });
  r->m_start = start;
  r->m_end = end;
  return eOk;
}

void ZaDbLine::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbLineImpl* r = lineImpl();
  if (r->m_thickness != 0.0 || ZaDbEntFiling::writesDefaults(filer)) filer->wrDouble(39, r->m_thickness);
  if (filer->dwgVersion() <= ZaDb::kDHL_1004) {
    filer->wrPoint2d(10, r->m_start.convert2d());
    filer->wrPoint2d(11, r->m_end.convert2d());
    return;
  }
  filer->wrPoint3d(10, r->m_start);
  filer->wrPoint3d(11, r->m_end);
  if (r->isTilted() || ZaDbEntFiling::writesDefaults(filer)) filer->wrVector3d(210, r->m_normal, 16);
}

ZaResult ZaDbLine::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbLineImpl* r = lineImpl();
  ZaGePoint3d pts[2];
  ZaGeVector3d normal(0, 0, 0);
  double elevation = 0.0;
  bool zRead = false;
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    switch (code) {
      case 10: case 11:
        if (bag) filer->rdPoint3d(pts[code - 10]);
        else pts[code - 10].x = filer->rdDouble();
        return true;
      case 20: case 21: pts[code - 20].y = filer->rdDouble(); return true;
      case 30: case 31:
        pts[code - 30].z = filer->rdDouble();
        zRead = true;
        return true;
      case 38: elevation = filer->rdDouble(); return true;
      case 210:
        if (bag) filer->rdVector3d(normal);
        else normal.x = filer->rdDouble();
        return true;
      case 220: normal.y = filer->rdDouble(); return true;
      case 230: normal.z = filer->rdDouble(); return true;
      default: return false;
    }
  });
  if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0) r->setNormalWithCheck(normal, filer->getAuditInfo(), objectId());
  if (std::fabs(elevation) > 1e-10 && !zRead) pts[0].z = pts[1].z = elevation;
  r->m_start = pts[0];
  r->m_end = pts[1];
  return eOk;
}
