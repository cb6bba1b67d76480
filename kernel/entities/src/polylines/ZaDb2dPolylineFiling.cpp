// 2D polyline filing: its own DWG fields with the vertex list and sequence
// end, and the DXF groups in the R13 and R12 forms.
#include <cmath>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"

ZaResult ZaDb2dPolyline::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  const ZaDb2dPolylineImpl* r = polyImpl();
  filer->wrInt16(r->m_flags);
  filer->wrInt16(r->m_curveType);
  filer->wrDouble(r->m_defaultStartWidth);
  filer->wrDouble(r->m_defaultEndWidth);
  ZaDb::wrThickness(filer, r->m_thickness);
  filer->wrDouble(r->m_elevation);
  ZaDb::wrExtrusion(filer, r->m_normal);
  r->ZaEntitySeqEndContainer::dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDb2dPolyline::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  ZaDb2dPolylineImpl* r = polyImpl();
  r->m_flags = filer->rdInt16();
  r->m_curveType = filer->rdInt16();
  r->m_defaultStartWidth = filer->rdDouble();
  r->m_defaultEndWidth = filer->rdDouble();
  r->setThickness(ZaDb::rdThickness(filer));
  r->m_elevation = filer->rdDouble();
  ZaGeVector3d n;
  ZaDb::rdExtrusion(filer, n);
  r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
  r->ZaEntitySeqEndContainer::dwgInFields(filer);
  return eOk;
}

ZaResult ZaDb2dPolyline::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDb2dPolylineImpl* r = polyImpl();
  const bool bag = ZaDbEntFiling::isBag(filer), all = bag || ZaDbEntFiling::writesDefaults(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::k2dPolylineClassName);
  filer->wrInt16(66, 1);
  filer->wrPoint3d(10, ZaGePoint3d(0, 0, r->m_elevation));
  if (r->m_thickness != 0.0 || ZaDbEntFiling::writesDefaults(filer)) filer->wrDouble(39, r->m_thickness);
  if (all || r->m_flags != 0) filer->wrInt16(70, r->m_flags);
  if (all || r->m_defaultStartWidth != 0.0) filer->wrDouble(40, r->m_defaultStartWidth);
  if (all || r->m_defaultEndWidth != 0.0) filer->wrDouble(41, r->m_defaultEndWidth);
  if (all)
    for (int code = 71; code <= 74; ++code) filer->wrInt16(code, 0);
  if (all || r->m_normal != ZaGeVector3d::kZAxis) filer->wrVector3d(210, r->m_normal, 16);
  if (all || r->m_curveType != 0) filer->wrInt16(75, r->m_curveType);
  return eOk;
}

ZaResult ZaDb2dPolyline::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::k2dPolylineClassName)) return eOk;
  ZaDb2dPolylineImpl* r = polyImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      case 10: {
        ZaGePoint3d p;
        filer->rdPoint3d(p);
        r->m_elevation = p.z;
        return true;
      }
      case 39: r->setThickness(filer->rdDouble()); return true;
      case 40: r->m_defaultStartWidth = filer->rdDouble(); return true;
      case 41: r->m_defaultEndWidth = filer->rdDouble(); return true;
      case 66: case 71: case 72: case 73: case 74: filer->rdInt16(); return true;
      case 70: r->m_flags = filer->rdInt16(); return true;
      case 75: r->m_curveType = filer->rdInt16(); return true;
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

void ZaDb2dPolyline::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDb2dPolylineImpl* r = polyImpl();
  const ZaDb::DwgVersion v = filer->dwgVersion();
  const bool r10 = v >= ZaDb::kDHL_1006, defaults = ZaDbEntFiling::writesDefaults(filer);
  filer->wrInt16(66, 1);
  if (r10) filer->wrPoint3d(10, ZaGePoint3d(0, 0, r->m_elevation));
  if (v >= ZaDb::kDHL_1009 && (defaults || r->m_thickness != 0.0)) filer->wrDouble(39, r->m_thickness);
  if (defaults || r->m_flags != 0) filer->wrInt16(70, r->m_flags);
  if (defaults || r->m_defaultStartWidth != 0.0) filer->wrDouble(40, r->m_defaultStartWidth);
  if (defaults || r->m_defaultEndWidth != 0.0) filer->wrDouble(41, r->m_defaultEndWidth);
  if (!r10) return;
  if (defaults)
    for (int code = 71; code <= 74; ++code) filer->wrInt16(code, 0);
  if (defaults || r->m_normal != ZaGeVector3d::kZAxis) filer->wrVector3d(210, r->m_normal, 16);
  if (defaults || r->m_curveType != 0) filer->wrInt16(75, r->m_curveType);
}

ZaResult ZaDb2dPolyline::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDb2dPolylineImpl* r = polyImpl();
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaGeVector3d n(0, 0, 0);
  double entityElevation = 0.0;
  bool elevationGiven = false;
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    switch (code) {
      case 10:
        if (bag) {
          ZaGePoint3d p;
          filer->rdPoint3d(p);
          if (std::fabs(p.z) > 1e-10) r->m_elevation = p.z, elevationGiven = true;
        } else {
          filer->rdDouble();
        }
        return true;
      case 20: filer->rdDouble(); return true;
      case 30:
        r->m_elevation = filer->rdDouble();
        elevationGiven = true;
        return true;
      case 38: entityElevation = filer->rdDouble(); return true;
      case 40: r->m_defaultStartWidth = filer->rdDouble(); return true;
      case 41: r->m_defaultEndWidth = filer->rdDouble(); return true;
      case 70: r->m_flags = filer->rdInt16(); return true;
      case 75: r->m_curveType = filer->rdInt16(); return true;
      case 66: case 71: case 72: case 73: case 74: filer->rdInt16(); return true;
      case 210:
        if (bag) filer->rdVector3d(n);
        else n.x = filer->rdDouble();
        return true;
      case 220: n.y = filer->rdDouble(); return true;
      case 230: n.z = filer->rdDouble(); return true;
      default: return false;
    }
  });
  if (n.x != 0.0 || n.y != 0.0 || n.z != 0.0) r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
  if (std::fabs(entityElevation) > 1e-10 && !elevationGiven) r->m_elevation = entityElevation;
  return eOk;
}
