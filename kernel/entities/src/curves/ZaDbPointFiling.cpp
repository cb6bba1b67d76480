// Point filing: DWG, and DXF in the R13 and R12 forms.
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbPoint.h"

ZaResult ZaDbPoint::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  const ZaDbPointImpl* r = pointImpl();
  filer->wrPoint3d(r->m_position);
  ZaDb::wrThickness(filer, r->m_thickness);
  ZaDb::wrExtrusion(filer, r->m_normal);
  filer->wrDouble(r->m_ecsRotation);
  return eOk;
}

ZaResult ZaDbPoint::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbPointImpl* r = pointImpl();
  r->m_position = filer->rdPoint3d();
  r->m_thickness = ZaDb::rdThickness(filer);
  ZaGeVector3d normal;
  ZaDb::rdExtrusion(filer, normal);
  r->setNormalWithCheck(normal, filer->getAuditInfo(), objectId());
  r->m_ecsRotation = filer->rdDouble();
  return eOk;
}

ZaResult ZaDbPoint::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbPointImpl* r = pointImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kPointClassName);
  filer->wrPoint3d(10, r->m_position);
  filer->wrDoubleOpt(39, r->m_thickness, 0.0);
  if (ZaDbEntFiling::isBag(filer)) {
    filer->wrVector3d(210, r->m_normal, 16);
    filer->wrAngle(50, r->m_ecsRotation);
  } else {
    filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kZAxis, 16);
    filer->wrAngleOpt(50, r->m_ecsRotation, 0.0);
  }
  return eOk;
}

ZaResult ZaDbPoint::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kPointClassName)) return eOk;
  ZaDbPointImpl* r = pointImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 10: filer->rdPoint3d(r->m_position); return true;
      case 39: r->setThickness(filer->rdDouble()); return true;
      case 50: r->m_ecsRotation = filer->rdAngle(); return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
        return true;
      }
      default: return false;
    }
  });
  return eOk;
}

void ZaDbPoint::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbPointImpl* r = pointImpl();
  filer->wrDoubleOpt(39, r->m_thickness, 0.0);
  filer->wrPoint3d(10, r->m_position);
  filer->wrAngleOpt(50, r->m_ecsRotation, 0.0);
  filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kZAxis, 16);
}

ZaResult ZaDbPoint::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbPointImpl* r = pointImpl();
  ZaGePoint3d position = r->m_position;
  ZaGeVector3d normal(0, 0, 0);
  double elevation = 0.0;
  bool zRead = false;
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    switch (code) {
      case 10:
        if (bag) filer->rdPoint3d(position);
        else position.x = filer->rdDouble();
        return true;
      case 20: position.y = filer->rdDouble(); return true;
      case 30: position.z = filer->rdDouble(), zRead = true; return true;
      case 38: elevation = filer->rdDouble(); return true;
      case 50: r->m_ecsRotation = filer->rdAngle(); return true;
      case 210:
        if (bag) filer->rdVector3d(normal);
        else normal.x = filer->rdDouble();
        return true;
      case 220: normal.y = filer->rdDouble(); return true;
      case 230: normal.z = filer->rdDouble(); return true;
      default: return false;
    }
  });
  if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0)
    r->setNormalWithCheck(normal, filer->getAuditInfo(), objectId());
  if (std::fabs(elevation) > 1e-10 && !zRead) position.z = elevation;
  r->m_position = position;
  return eOk;
}
