// Trace and solid filing (both write the trace's subclass): corners in
// entity coordinates with one elevation.
#include <cmath>

#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbTrace.h"

// Reads and writes the corners, thickness and normal for DWG, DXF and the R12 form of DXF, after
// the common entity data. Writers convert the world corners with ocsPoint, apart from the oldest
// R12 form. Readers put the file's entity coordinates straight into m_corners, set the normal, and
// call toWcsPoints last, so until then the record holds mixed state.
ZaResult ZaDbTraceBase::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  traceImpl()->dwgOutTrace(filer);
  return eOk;
}

ZaResult ZaDbTraceBase::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  traceImpl()->dwgInTrace(filer, objectId());
  return eOk;
}

// The order of the values is the format: dwgInTrace must read them in this same sequence. The
// first corner's z stands for all four.
void ZaDbTraceImpl::dwgOutTrace(ZaDbDwgFiler* filer) const {
  const ZaDbTraceImpl* r = this;
  ZaDb::wrThickness(filer, r->m_thickness);
  filer->wrDouble(r->ocsPoint(0).z);
  for (std::uint16_t i = 0; i < 4; ++i) filer->wrPoint2d(r->ocsPoint(i).convert2d());
  ZaDb::wrExtrusion(filer, r->m_normal);
}

void ZaDbTraceImpl::dwgInTrace(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  ZaDbTraceImpl* r = this;
  r->setThickness(ZaDb::rdThickness(filer));
  double elevation = filer->rdDouble();
  // Elevation 5 and the pair (1,2) give (1,2,5), still in entity coordinates. The extrusion comes
  // later in the stream, so conversion has to wait for it.
  for (ZaGePoint3d& p : r->m_corners) p.set(filer->rdPoint2d(), elevation);
  ZaGeVector3d n;
  ZaDb::rdExtrusion(filer, n);
  r->setNormalWithCheck(n, filer->getAuditInfo(), id);
  r->toWcsPoints();
}

ZaResult ZaDbTraceBase::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbTraceImpl* r = traceImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kTraceClassName);
  for (std::uint16_t i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, r->ocsPoint(i));
  const bool bag = ZaDbEntFiling::isBag(filer);
  // A bag gets both groups even at their defaults; a file leaves out zero thickness and a z-axis
  // normal.
  if (bag || r->m_thickness != 0.0) filer->wrDouble(39, r->m_thickness);
  if (bag || r->m_normal != ZaGeVector3d::kZAxis) filer->wrVector3d(210, r->m_normal, 16);
  return eOk;
}

ZaResult ZaDbTraceBase::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kTraceClassName)) return eOk;
  ZaDbTraceImpl* r = traceImpl();
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    if (code >= 10 && code <= 13) {
      filer->rdPoint3d(r->m_corners[code - 10]);
      // The first corner's z rules: with z = 5 in group 10 and z = 7 in group 11, the second
      // corner gets 5. Group 10 must come first for this.
      if (code > 10) r->m_corners[code - 10].z = r->m_corners[0].z;
    } else if (code == 39) {
      r->setThickness(filer->rdDouble());
    } else if (code == 210) {
      ZaGeVector3d n;
      filer->rdVector3d(n);
      r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
    } else {
      return false;
    }
    return true;
  });
  r->toWcsPoints();
  return eOk;
}

void ZaDbTraceBase::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbTraceImpl* r = traceImpl();
  if (r->m_thickness != 0.0) filer->wrDouble(39, r->m_thickness);
  if (filer->dwgVersion() > ZaDb::kDHL_1004) {
    for (std::uint16_t i = 0; i < 4; ++i) filer->wrPoint3d(10 + i, r->ocsPoint(i));
    if (r->m_normal != ZaGeVector3d::kZAxis) filer->wrVector3d(210, r->m_normal, 16);
    return;
  }
  // This older form has no extrusion group, so the corners go out as world x and y, with the first
  // one's z as the elevation.
  if (r->m_corners[0].z != 0.0) filer->wrDouble(38, r->m_corners[0].z);
  for (int i = 0; i < 4; ++i) filer->wrPoint2d(10 + i, r->m_corners[i].convert2d());
}

ZaResult ZaDbTraceBase::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbTraceImpl* r = traceImpl();
  const bool bag = ZaDbEntFiling::isBag(filer);
  // Zero marks a normal that was not read; the record's own normal then stays.
  ZaGeVector3d n(0, 0, 0);
  double elevation = 0.0;
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    ZaGePoint3d* c = r->m_corners;
    if (code >= 10 && code <= 13) {
      if (bag) filer->rdPoint3d(c[code - 10]);
      else c[code - 10].x = filer->rdDouble();
    } else if (code >= 20 && code <= 23) {
      c[code - 20].y = filer->rdDouble();
    } else if (code >= 30 && code <= 33) {
      c[code - 30].z = filer->rdDouble();
    } else if (code == 38) {
      elevation = filer->rdDouble();
    } else if (code == 210) {
      if (bag) filer->rdVector3d(n);
      else n.x = filer->rdDouble();
    } else if (code == 220 || code == 230) {
      (code == 220 ? n.y : n.z) = filer->rdDouble();
    } else {
      return false;
    }
    return true;
  });
  // The components can arrive one by one, so the normal is set only once all groups are read.
  if (n.x != 0.0 || n.y != 0.0 || n.z != 0.0) r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
  // A nonzero elevation replaces the z of all corners; otherwise the values from groups 30 to 33
  // stand.
  if (std::fabs(elevation) > 1e-10)
    for (ZaGePoint3d& p : r->m_corners) p.z = elevation;
  r->toWcsPoints();
  return eOk;
}
