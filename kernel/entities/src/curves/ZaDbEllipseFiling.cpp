// Ellipse filing: the same DWG fields in every version from R13 on, and the
// DXF groups behind the ellipse subclass (R13 and later only).
#include "entities/curves/ZaDbEllipse.h"

#include <cmath>

#include "database/root/ZaAuditInfo.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"

namespace {
// Files an ellipse as centre, major axis vector, normal, axis ratio and two parameters. Both
// readers collect the raw values first, then exchange the axes if the ratio is too large, check
// the ratio, refuse a zero major axis and hand the rest to setFromAxis. The exchange and the ratio
// check are skipped under an audit, which instead gets a report when normal and major axis are not
// perpendicular. A bad ratio makes the DWG reader warn and return an error, whereas the DXF reader
// throws.
bool zaEllFileRatioOk(double r) { return r >= ZaDbEllipse::kRatioMin && r <= ZaDbEllipse::kRatioMax; }

/// Other programs write ellipses whose minor axis is the longer one (ratio
/// above 1). The same curve has the minor axis as its major one: major
/// axis -(n x major) * ratio, ratio 1 / ratio, parameters a quarter turn
/// on. Warns through the host; false when the ratio is not above 1.
bool zaEllFileExchangeAxes(ZaGeVector3d& major, const ZaGeVector3d& n, double& ratio, double& s, double& e,
                           ZaDbDatabase* db) {
  // Leaves the values untouched for an infinite or NaN ratio and for a zero normal, which could
  // not be scaled to unit length below.
  if (ratio <= ZaDbEllipse::kRatioMax || !std::isfinite(ratio) || !(n.lengthSqrd() > 0.0)) return false;
  const double quarter = 1.5707963267948966;
  // Needs the old ratio, so it precedes the inversion. Major (2,0,0), normal (0,0,3) and ratio 1.5
  // give major (0,-3,0) and ratio 2/3; the point formerly at parameter 0 is now at pi/2.
  major = -((n * (1.0 / n.length())).crossProduct(major)) * ratio;
  ratio = 1.0 / ratio;
  s += quarter;
  e += quarter;
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr)
    host->warning(ZaString(L"Ellipse with an axis ratio above 1 read with its axes exchanged"));
  return true;
}
}  // namespace

void ZaDbEllipseImpl::dwgOutEllipse(ZaDbDwgFiler* filer) const {
  // These fields carry no tags, so their order must match dwgInEllipse exactly. The major radius
  // is stored only as the length of the axis vector.
  filer->wrPoint3d(m_arc->center());
  filer->wrVector3d(majorAxisInt());
  ZaDb::wrR13Extrusion(filer, m_arc->normal());
  filer->wrDouble(ratio());
  filer->wrDouble(m_arc->startAng());
  filer->wrDouble(m_arc->endAng());
}

bool ZaDbEllipseImpl::dwgInEllipse(ZaDbDwgFiler* filer, const ZaDbObject* object) {
  ZaGePoint3d c = filer->rdPoint3d();
  ZaGeVector3d major = filer->rdVector3d();
  ZaGeVector3d n = ZaDb::rdR13Extrusion(filer);
  double ratio = filer->rdDouble();
  double s = filer->rdDouble(), e = filer->rdDouble();
  ZaAuditInfo* audit = filer->getAuditInfo();
  // The object's own database comes first; the filer's serves when the object has none yet.
  ZaDbDatabase* db = object && object->database() ? object->database() : filer->database();
  if (!audit) zaEllFileExchangeAxes(major, n, ratio, s, e, db);
  if (!audit && !zaEllFileRatioOk(ratio)) return false;
  if (major.lengthSqrd() == 0.0) throw ZaError(eInvalidInput);
  setFromAxis(c, major, n, ratio, s, e);
  if (audit && !n.isPerpendicularTo(major)) reportNotPerpendicular(audit, object, n);
  return true;
}

ZaResult ZaDbEllipse::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  ellipseImpl()->dwgOutEllipse(filer);
  return eOk;
}

ZaResult ZaDbEllipse::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  if (ellipseImpl()->dwgInEllipse(filer, this)) return eOk;
  ZaDbDatabase* db = database() ? database() : filer->database();
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr) host->warning(eDwgObjectImproperlyRead);
  // The unusable ellipse is erased only if isDBRO() holds; otherwise the error code alone tells
  // the caller.
  if (isDBRO()) erase();
  return eDwgObjectImproperlyRead;
}

ZaResult ZaDbEllipse::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk || filer->dwgVersion() <= ZaDb::kDHL_1009) return result;
  const ZaDbEllipseImpl* r = ellipseImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kEllipseClassName);
  filer->wrPoint3d(10, r->arc().center());
  filer->wrVector3d(11, r->majorAxisInt(), 16);
  filer->wrVector3d(210, r->arc().normal(), 16);
  filer->wrDouble(40, r->ratio());
  filer->wrDouble(41, r->arc().startAng(), 16);
  filer->wrDouble(42, r->arc().endAng(), 16);
  return eOk;
}

ZaResult ZaDbEllipse::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kEllipseClassName)) return eOk;
  ZaGePoint3d c;
  // Defaults for absent groups: Z normal and a full turn. Without group 11 the major axis stays
  // zero and is refused below, audit or not.
  ZaGeVector3d major(0, 0, 0), n = ZaGeVector3d::kZAxis;
  double ratio = 0.0, s = 0.0, e = 6.283185307179586;
  ZaAuditInfo* audit = filer->getAuditInfo();
  ZaDbEntFiling::readSubclass(filer, ellipseImpl(), [&](int code) {
    switch (code) {
      case 10: filer->rdPoint3d(c); return true;
      case 11: filer->rdVector3d(major); return true;
      case 210: {
        ZaGeVector3d v;
        filer->rdVector3d(v);
        n = ZaDb::checkNormal(v, audit, objectId());
        return true;
      }
      case 40: ratio = filer->rdDouble(); return true;
      case 41: s = filer->rdDouble(); return true;
      case 42: e = filer->rdDouble(); return true;
      default: return false;
    }
  });
  // Negating ratio and normal together keeps the minor axis, normal x major * ratio: major (4,0,0)
  // with ratio -0.5 about +Z gives (0,-2,0) both ways. It must precede the exchange, which ignores
  // negative ratios.
  if (ratio < 0.0) {
    ratio = -ratio;
    n = -n;
  }
  if (!audit) zaEllFileExchangeAxes(major, n, ratio, s, e, database() ? database() : filer->database());
  if (!audit && !zaEllFileRatioOk(ratio)) throw ZaError(eInvalidInput);
  if (major.lengthSqrd() == 0.0) throw ZaError(eInvalidInput);
  ellipseImpl()->setFromAxis(c, major, n, ratio, s, e);
  if (audit && !n.isPerpendicularTo(major)) ZaDbEllipseImpl::reportNotPerpendicular(audit, this, n);
  return eOk;
}
