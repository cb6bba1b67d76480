// The geographic data's geography: the coordinate system chosen through
// the geographic module, the matrices derived from the stored fields,
// conversions to and from longitude, latitude and altitude, and the fit of
// one drawing's geographic data onto another's.
#include <algorithm>
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataPE.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoDataPE, ZaRxObject)

void ZaDbGeoDataPE::geoCoordinateSystemWillChange(ZaDbGeoData* geo, const ZaString& horizontalId, const ZaString&) {
  geoCoordinateSystemWillChange(geo, horizontalId);
}

void ZaDbGeoDataPE::geoCoordinateSystemChanged(ZaDbGeoData* geo, const ZaString& horizontalId, const ZaString&) {
  geoCoordinateSystemChanged(geo, horizontalId);
}

namespace zadb_geotransform {
/// Degrees of latitude per metre.
constexpr double kDegreesPerMetre = 8.999280057595392e-6;
constexpr double kLatitudeLimit = 89.975;

/// The module's extension on the geographic data class, or null.
ZaSmartPtr<ZaDbGeoDataPE> extension() {
  if (!ZaDbGeoDataPE::desc() || !ZaDbGeoData::desc()) return {};
  return ZaDbGeoDataPE::cast(ZaDbGeoData::desc()->getX(ZaDbGeoDataPE::desc()).get());
}

/// Horizontal degrees and vertical metres per unit for a drawing without a
/// known coordinate system.
void unknownSystemScales(std::int32_t units, double unitScale, double& horizontal, double& vertical) {
  switch (units) {
    case ZaDb::kUnitsInches: horizontal = 2.285817212797925e-7, vertical = 0.0254; return;
    case ZaDb::kUnitsFeet: horizontal = 2.742980028362413e-6, vertical = 0.3048; return;
    case ZaDb::kUnitsMiles: horizontal = 0.01449275362318841, vertical = 1609.344; return;
    case ZaDb::kUnitsMillimeters: horizontal = 8.999280057595392e-9, vertical = 0.001; return;
    case ZaDb::kUnitsCentimeters: horizontal = 8.999280057595393e-8, vertical = 0.01; return;
    case ZaDb::kUnitsMeters: horizontal = 8.999280057595392e-6, vertical = 1.0; return;
    case ZaDb::kUnitsKilometers: horizontal = 0.008999280057595392, vertical = 1000.0; return;
    default: horizontal = kDegreesPerMetre * unitScale, vertical = unitScale; return;
  }
}

double clampedLatitude(double latitude) { return std::clamp(latitude, -kLatitudeLimit, kLatitudeLimit); }

ZaGeMatrix3d inverseOrIdentity(const ZaGeMatrix3d& m) {
  ZaGeMatrix3d inverse;
  return m.inverse(inverse, 1e-300) ? inverse : ZaGeMatrix3d::kIdentity;
}
}  // namespace zadb_geotransform

using namespace zadb_geotransform;

ZaResult ZaDbGeoDataImpl::updateTransformationMatrix() {
  m_matrixToLLA = m_matrixFromLLA = m_matrixLocalToLLA = m_matrixLocalFromLLA = ZaGeMatrix3d::kIdentity;
  double h = 1.0, v = 1.0, f = 1.0;
  const ZaGePoint3d l = m_referencePoint;
  switch (m_coordinateType) {
    case 1:  // local: without a coordinate-system library no grid axes exist
      if (m_coordinateSystem.isEmpty() && m_scaleEstimationMethod == 2) h = m_scaleFactor;
      h *= m_horizontalUnitScale * kDegreesPerMetre;
      break;
    case 2:
      h = m_horizontalUnitScale * kDegreesPerMetre;
      break;
    case 0:
      unknownSystemScales(m_horizontalUnits, m_horizontalUnitScale, h, v);
      f = 1.0 / std::cos(clampedLatitude(l.y) * M_PI / 180.0);
      break;
    default:
      break;
  }
  if (m_coordinateType != 0) {
    v = m_verticalUnitScale;
    // Drawing units of a geographic system are degrees already; local and
    // grid units become degrees of longitude at the reference latitude.
    if (m_coordinateType != 3) f = 1.0 / std::cos(clampedLatitude(l.y) * M_PI / 180.0);
  }
  m_matrixToLLA[0][0] = h * f;
  m_matrixToLLA[1][1] = h;
  m_matrixToLLA[2][2] = v;
  m_matrixToLLA[0][3] = l.x;
  m_matrixToLLA[1][3] = l.y;
  m_matrixToLLA[2][3] = l.z;
  m_matrixFromLLA = inverseOrIdentity(m_matrixToLLA);
  m_observationMesh.set(this);
  // Transformers between a named system and longitude and latitude come
  // from the coordinate-system library of the geographic module.
  return m_coordinateSystem.isEmpty() ? eOk : eNotImplementedYet;
}

void ZaDbGeoData::updateTransformationMatrix() {
  assertWriteEnabled();
  geoImpl()->updateTransformationMatrix();
}

ZaResult ZaDbGeoData::meshTransformToLLA(const ZaGePoint2d& point, ZaGePoint2d& lonLat) const {
  return geoImpl()->m_observationMesh.transformToLLA(point, lonLat);
}

ZaResult ZaDbGeoData::meshTransformFromLLA(const ZaGePoint2d& lonLat, ZaGePoint2d& point) const {
  return geoImpl()->m_observationMesh.transformFromLLA(lonLat, point);
}

ZaResult ZaDbGeoData::setCoordinateSystem(const ZaString& coordinateSystem) {
  assertWriteEnabled();
  ZaDbGeoDataImpl* impl = geoImpl();
  if (coordinateSystem == impl->m_coordinateSystem) return eOk;
  ZaSmartPtr<ZaDbGeoDataPE> pe = extension();
  if (!pe) return eNotImplementedYet;
  if (!pe->validateCs(coordinateSystem)) return eInvalidInput;
  // The ids of the systems, old and new, come from the coordinate-system
  // library; without it a named system cannot be taken.
  if (!coordinateSystem.isEmpty()) return eNotImplementedYet;
  const ZaString none;
  pe->geoCoordinateSystemWillChange(this, none, none);
  impl->m_coordinateSystem = none;
  pe->geoCoordinateSystemChanged(this, none, none);
  return eOk;
}

ZaResult ZaDbGeoData::transformToLonLatAlt(double x, double y, double z, double& longitude, double& latitude,
                                           double& altitude) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbGeoDataPE> pe = extension();
  return pe ? pe->transformToLonLatAlt(this, x, y, z, longitude, latitude, altitude) : eNotImplementedYet;
}

ZaResult ZaDbGeoData::transformToLonLatAlt(const ZaGePoint3d& point, ZaGePoint3d& lonLatAlt) const {
  return transformToLonLatAlt(point.x, point.y, point.z, lonLatAlt.x, lonLatAlt.y, lonLatAlt.z);
}

ZaResult ZaDbGeoData::transformFromLonLatAlt(double longitude, double latitude, double altitude, double& x,
                                             double& y, double& z) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbGeoDataPE> pe = extension();
  return pe ? pe->transformFromLonLatAlt(this, longitude, latitude, altitude, x, y, z) : eNotImplementedYet;
}

ZaResult ZaDbGeoData::transformFromLonLatAlt(const ZaGePoint3d& lonLatAlt, ZaGePoint3d& point) const {
  return transformFromLonLatAlt(lonLatAlt.x, lonLatAlt.y, lonLatAlt.z, point.x, point.y, point.z);
}

namespace zadb_geotransform {
ZaResult openGeoData(ZaDbDatabase* db, ZaSmartPtr<ZaDbGeoData>& geo) {
  ZaDbObjectId id;
  const ZaResult r = zadbGetGeoDataObjId(db, id);
  if (r != eOk) return r;
  if (id.isNull()) return eNullObjectId;
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, ZaDb::kForRead) != eOk) return eNullEntityPointer;
  geo = ZaDbGeoData::cast(object.get());
  return geo ? eOk : eNullEntityPointer;
}

double attachScale(ZaDbDatabase* host, ZaDbDatabase* attached, const ZaDbGeoData& h, const ZaDbGeoData& a) {
  const ZaDb::UnitsValue hostUnits = ZaDbDatabaseImpl::getImpl(host)->getINSUNITS();
  const ZaDb::UnitsValue attachedUnits = ZaDbDatabaseImpl::getImpl(attached)->getINSUNITS();
  if (hostUnits != 0 && attachedUnits != 0 && !h.coordinateSystem().isEmpty() && !a.coordinateSystem().isEmpty())
    return zadbGetUnitsConversion(attachedUnits, hostUnits);
  return a.horizontalUnitScale() / h.horizontalUnitScale();
}
}  // namespace zadb_geotransform

ZaResult zadbGetGeoDataTransform(ZaDbDatabase* host, ZaDbDatabase* attached, ZaGePoint3d& insertion,
                                 double& rotation, double& scale) {
  ZaSmartPtr<ZaDbGeoData> h, a;
  ZaResult r = openGeoData(host, h);
  if (r == eOk) r = openGeoData(attached, a);
  if (r != eOk) return r;
  ZaGePoint3d lonLatAlt, p0;
  if ((r = a->transformToLonLatAlt(a->designPoint(), lonLatAlt)) != eOk) return r;
  if ((r = h->transformFromLonLatAlt(lonLatAlt, p0)) != eOk) return r;
  rotation = a->northDirection() - h->northDirection();
  scale = attachScale(host, attached, *h, *a);
  insertion = p0 - a->designPoint().asVector() * scale;
  if (rotation != 0.0) insertion.rotateBy(rotation, ZaGeVector3d::kZAxis, p0);
  return eOk;
}
