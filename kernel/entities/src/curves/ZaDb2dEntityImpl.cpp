// The planar entity base: normal checks, transformation, the entity
// coordinate system and the DWG thickness and extrusion fields.
#include "entities/curves/ZaDb2dEntityImpl.h"

#include <cmath>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbFiler.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeTol.h"

// Scales the vector to unit length before storing it. A vector no longer than the global vector
// tolerance has no usable direction, so it raises eInvalidInput and the old normal stays.
void ZaDb2dEntityImpl::setNormal(const ZaGeVector3d& v) {
  double len = v.length();
  if (len <= ZaGeContext::gTol.equalVector()) throw ZaError(eInvalidInput);
  m_normal = v / len;
}

// Repairs a bad vector through checkNormal and reports it, where setNormal would throw.
void ZaDb2dEntityImpl::setNormalWithCheck(const ZaGeVector3d& v, ZaAuditInfo* audit, const ZaDbObjectId& id) {
  m_normal = ZaDb::checkNormal(v, audit, id);
}

ZaResult ZaDb2dEntityImpl::transformBy(const ZaGeMatrix3d& m) {
  ZaGeVector3d n = m * m_normal;
  double a = n.length();
  // The length of the transformed normal is the scale along the extrusion: a uniform scale by 2
  // turns thickness 3 into 6. The normal must then be divided by that same length to stay a unit
  // vector.
  m_thickness *= a;
  // A matrix that flattens the normal direction leaves nothing to normalise, so the former normal
  // is kept.
  if (std::fabs(a) > 1e-10) m_normal = n / a;
  return eOk;
}

// A normal of (0 0 -1) counts as tilted too. toOcs and toWcs use this test to skip the matrix when
// both systems coincide.
bool ZaDb2dEntityImpl::isTilted() const { return !m_normal.isEqualTo(ZaGeVector3d::kZAxis); }

ZaGePoint3d ZaDb2dEntityImpl::toOcs(const ZaGePoint3d& p) const {
  return isTilted() ? ZaGeMatrix3d::worldToPlane(m_normal) * p : p;
}

ZaGePoint3d ZaDb2dEntityImpl::toWcs(const ZaGePoint3d& p) const { return isTilted() ? ecs() * p : p; }

namespace {
void za2dReportNormal(const ZaGeVector3d& v, const wchar_t* fix, ZaAuditInfo* audit, const ZaDbObjectId& id) {
  ZaString value;
  value.format(L"Normal direction (%g %g %g)", v.x, v.y, v.z);
  if (audit) {
    audit->printError(ZaString(L"Entity"), value, ZaString(L"Invalid"), ZaString(fix));
    audit->errorsFound(1);
    audit->errorsFixed(1);
    return;
  }
  // Without an audit the message goes to the host application as a warning, and is dropped when
  // the id leads to no database or no services.
  ZaDbDatabase* db = id.database();
  value += L" ";
  value += fix;
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr) host->warning(value);
}
}  // namespace

// Works on the squared length: within 2e-8 of 1 the vector is returned untouched and unreported,
// below 2e-8 it becomes the Z axis, and otherwise it is normalised. For example (0 0 2) has square
// 4 and returns (0 0 1).
ZaGeVector3d ZaDb::checkNormal(const ZaGeVector3d& v, ZaAuditInfo* audit, const ZaDbObjectId& id) {
  double sq = v.lengthSqrd();
  if (std::fabs(sq - 1.0) <= 2e-8) return v;
  if (sq < 2e-8) {
    za2dReportNormal(v, L"Set to (0 0 1)", audit, id);
    return ZaGeVector3d::kZAxis;
  }
  za2dReportNormal(v, L"Normalized", audit, id);
  return v / std::sqrt(sq);
}

double ZaDb::rdThickness(ZaDbDwgFiler* filer) { return filer->rdThickness(); }
void ZaDb::wrThickness(ZaDbDwgFiler* filer, double thickness) { filer->wrThickness(thickness); }
void ZaDb::rdExtrusion(ZaDbDwgFiler* filer, ZaGeVector3d& v) { v = filer->rdExtrusion(); }
void ZaDb::wrExtrusion(ZaDbDwgFiler* filer, const ZaGeVector3d& v) { filer->wrExtrusion(v); }

