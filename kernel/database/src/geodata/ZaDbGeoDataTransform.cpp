// The geographic data's geography: the coordinate system chosen through
// the geographic module, the matrices derived from the stored fields,
// conversions to and from longitude, latitude and altitude, and the fit of
// one drawing's geographic data onto another's.
#include <algorithm>
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/geodata/ZaDbGeoCoordinateSystem.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataPE.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoDataPE, ZaRxObject)

void ZaDbGeoDataPE::geoCoordinateSystemWillChange(ZaDbGeoData* geo, const ZaString& horizontalId, const ZaString&) {
  // The vertical id is dropped here, so the two-argument notification hears of the horizontal
  // system only.
  geoCoordinateSystemWillChange(geo, horizontalId);
}

void ZaDbGeoDataPE::geoCoordinateSystemChanged(ZaDbGeoData* geo, const ZaString& horizontalId, const ZaString&) {
  geoCoordinateSystemChanged(geo, horizontalId);
}

namespace zadb_geotransform {
/// Degrees of latitude per metre.
constexpr double kDegreesPerMetre = 8.999280057595392e-6;
// Keeps the cosine in the longitude factor away from zero near the poles. At 89.975 degrees 1/cos
// is about 2292, the largest stretch that updateTransformationMatrix can apply.
constexpr double kLatitudeLimit = 89.975;

/// The module's extension on the geographic data class, or null.
ZaSmartPtr<ZaDbGeoDataPE> extension() {
  // Both class descriptors must exist before the lookup, because getX is called through the
  // geographic data's descriptor. Callers turn an empty result into eNotImplementedYet.
  if (!ZaDbGeoDataPE::desc() || !ZaDbGeoData::desc()) return {};
  return ZaDbGeoDataPE::cast(ZaDbGeoData::desc()->getX(ZaDbGeoDataPE::desc()).get());
}

/// Horizontal degrees and vertical metres per unit for a drawing without a
/// known coordinate system.
void unknownSystemScales(std::int32_t units, double unitScale, double& horizontal, double& vertical) {
  // For feet, 0.3048 m times 8.99928e-6 degrees per metre gives 2.74298e-6. Miles hold 1/69 of a
  // degree instead of the product 0.0144829, so folding the table into the default formula would
  // change results. `unitScale` counts only for units that have no row of their own.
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

// The longitude and latitude end of the transformers built here; x is longitude and y is latitude,
// both in degrees.
const ZaString kLL84(L"LL84");

/// The horizontal system of `cs` when it places the drawing on the earth.
ZaSmartPtr<ZaDbGeoCoordinateSystem> usableSystem(const ZaString& cs) {
  ZaSmartPtr<ZaDbGeoCoordinateSystem> g;
  if (cs.isEmpty() || ZaDbGeoCoordinateSystem::create(cs, g) != eOk || !g) return {};
  ZaDbGeoCoordinateSystem::ProjectionCode code = ZaDbGeoCoordinateSystem::kProjectionCodeUnknown;
  g->getProjectionCode(code);
  // Code zero and the two Nerth codes mean that the system gives no place on the earth.
  // coordinateTypeOf makes the same test for kCoordTypeUnknown, so the two lists must be kept in
  // step.
  if (code == 0 || code == ZaDbGeoCoordinateSystem::kProjectionCodeNerth ||
      code == ZaDbGeoCoordinateSystem::kProjectionCodeNerthSrt)
    return {};
  return g;
}

// The tolerance is tiny because the entries are: in millimetres a unit is about 9e-9 degrees, and
// the product of the three scales near 8e-20, which a usual tolerance could take for singular. A
// matrix that still has no inverse yields the identity.
ZaGeMatrix3d inverseOrIdentity(const ZaGeMatrix3d& m) {
  ZaGeMatrix3d inverse;
  return m.inverse(inverse, 1e-300) ? inverse : ZaGeMatrix3d::kIdentity;
}
}  // namespace zadb_geotransform

using namespace zadb_geotransform;

ZaResult ZaDbGeoDataImpl::updateTransformationMatrix() {
  // The local pair is filled only for type 1 with a usable system, so all four are reset first;
  // otherwise matrices of an earlier system would live on.
  m_matrixToLLA = m_matrixFromLLA = m_matrixLocalToLLA = m_matrixLocalFromLLA = ZaGeMatrix3d::kIdentity;
  double h = 1.0, v = 1.0, f = 1.0;
  ZaGePoint3d l = m_referencePoint;
  switch (m_coordinateType) {
    case 1:
      // Besides filling the local matrices, the call returns the reference point as longitude and
      // latitude. That value replaces `l`, which gives both the shift and the latitude for the
      // cosine.
      if (ZaSmartPtr<ZaDbGeoCoordinateSystem> g = usableSystem(m_coordinateSystem)) l = deriveLocalMatrices(*g);
      // The stored scale factor takes part only under estimation method 2 and without a coordinate
      // system; otherwise h stays 1 before the unit scale is applied.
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
  // Copies the stored mesh. A face that names a point out of range throws eInvalidIndex here,
  // after the matrices are set and before the transformers are remade.
  m_observationMesh.set(this);
  return makeTransformers();
}

// Both transformers are dropped before anything can fail, so the pair of a former system is not
// kept. An empty system is no error: it leaves both null, which the getSimpleTransformer methods
// report as eNullPtr.
ZaResult ZaDbGeoDataImpl::makeTransformers() {
  m_transformerToLLA = m_transformerFromLLA = ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>();
  if (m_coordinateSystem.isEmpty()) return eOk;
  const ZaResult r = ZaDbGeoCoordinateSystemTransformer::create(kLL84, m_coordinateSystem, m_transformerFromLLA);
  if (r != eOk) return r;
  return ZaDbGeoCoordinateSystemTransformer::create(m_coordinateSystem, kLL84, m_transformerToLLA);
}

// Takes the reference point to be in the coordinates of `g` and returns it as longitude and
// latitude. The conversions go by system id and not through the member transformers, since those
// are remade only at the end of updateTransformationMatrix.
ZaGePoint3d ZaDbGeoDataImpl::deriveLocalMatrices(const ZaDbGeoCoordinateSystem& g) {
  ZaString id;
  g.getId(id);
  double s = 1.0;
  g.getUnitScale(s);
  ZaGePoint3d l = m_referencePoint;
  ZaDbGeoCoordinateSystemTransformer::transformPoint(id, kLL84, m_referencePoint, l);
  // Finds a compass direction within the grid: step from the reference by a small angle, convert
  // back and subtract the grid reference. The step of 1e-4 degrees is about 11 m of latitude, and
  // normalising leaves only the direction.
  auto gridAxis = [&](const ZaGeVector3d& probe) {
    ZaGePoint3d q = l + probe;
    ZaDbGeoCoordinateSystemTransformer::transformPoint(kLL84, id, l + probe, q);
    return (q - m_referencePoint).normal();
  };
  ZaGeVector3d nC = gridAxis(ZaGeVector3d(0.0, 1e-4, 0.0)), eC = gridAxis(ZaGeVector3d(1e-4, 0.0, 0.0));
  // The cross product must be taken while both axes have unit length. After the division by s it
  // would carry 1/s squared: for feet 10.76 in place of 3.28.
  ZaGeVector3d uC = eC.crossProduct(nC);
  nC /= s, eC /= s, uC /= s;
  // The angle from the drawing's +Y counter-clockwise to north, brought into 0 to 2 pi. North (0,
  // 1) gives 0, (-1, 0) gives pi/2, and (1, 0) gives -pi/2, which becomes 3 pi/2.
  double a = std::atan2(-m_northDirectionVector.x, m_northDirectionVector.y);
  if (a < 0.0) a += 2.0 * M_PI;
  // Despite their names, x becomes the drawing's north and y its east, because north crossed with
  // up is east. That is why y is paired with eC and x with nC below.
  ZaGeVector3d x = m_upDirection.crossProduct(m_upDirection.perpVector());
  x.rotateBy(a, m_upDirection);
  const ZaGeVector3d y = x.crossProduct(m_upDirection);
  // Carries the design point to the reference point in the system's own coordinates. Each pair of
  // axes stands for one metre on both sides: for a drawing in millimetres on a grid in feet, 1000
  // drawing units match 3.28 grid units.
  m_matrixLocalToLLA.setToAlignCoordSys(m_designPoint, y / m_horizontalUnitScale, x / m_horizontalUnitScale,
                                        m_upDirection / m_verticalUnitScale, m_referencePoint, eC, nC, uC);
  m_matrixLocalFromLLA = inverseOrIdentity(m_matrixLocalToLLA);
  return l;
}

void ZaDbGeoData::updateTransformationMatrix() {
  assertWriteEnabled();
  geoImpl()->updateTransformationMatrix();
}

// Reads the copy of the mesh taken by updateTransformationMatrix, not the stored mesh points
// themselves.
ZaResult ZaDbGeoData::meshTransformToLLA(const ZaGePoint2d& point, ZaGePoint2d& lonLat) const {
  return geoImpl()->m_observationMesh.transformToLLA(point, lonLat);
}

ZaResult ZaDbGeoData::meshTransformFromLLA(const ZaGePoint2d& lonLat, ZaGePoint2d& point) const {
  return geoImpl()->m_observationMesh.transformFromLLA(lonLat, point);
}

namespace zadb_geotransform {
/// The ids of the horizontal and vertical parts of the compound system
/// `cs`; empty ones where it has none.
void systemIds(const ZaString& cs, ZaString& horizontal, ZaString& vertical) {
  // The outputs are written only for parts that are found, so callers must pass in empty strings.
  ZaSmartPtr<ZaDbGeoCompoundCoordinateSystem> compound;
  if (ZaDbGeoCompoundCoordinateSystem::create(cs, compound) != eOk || !compound) return;
  ZaSmartPtr<ZaDbGeoCoordinateSystem> g;
  if (compound->getGeodeticCoordinateSystem(g) == eOk && g) g->getId(horizontal);
  ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem> v;
  if (compound->getVerticalCoordinateSystem(v) == eOk && v) v->getId(vertical);
}

std::int16_t coordinateTypeOf(ZaDbGeoCoordinateSystem::ProjectionCode code) {
  if (code == ZaDbGeoCoordinateSystem::kProjectionCodeLL) return ZaDbGeoData::kCoordTypeGeographic;
  if (code == 0 || code == ZaDbGeoCoordinateSystem::kProjectionCodeNerth ||
      code == ZaDbGeoCoordinateSystem::kProjectionCodeNerthSrt)
    return ZaDbGeoData::kCoordTypeUnknown;
  return ZaDbGeoData::kCoordTypeGrid;
}

// The result code is not looked at; q starts as the input so that it has a defined value even if
// nothing is written.
ZaGePoint3d applied(const ZaDbGeoCoordinateSystemTransformer& t, const ZaGePoint3d& p) {
  ZaGePoint3d q = p;
  t.transformPoint(p, q);
  return q;
}

/// Units with a drawing-units code of their own.
bool namedUnits(ZaDb::UnitsValue u) {
  // Units outside these codes, zero among them, are passed on by takeUnits as a scale.
  return (u >= 1 && u <= 7) || u == 10 || u == 15 || u == 16 || (u >= 21 && u <= 24);
}

/// Where a new coordinate system puts the drawing: reference and design
/// points, north and up.
struct Placement {
  ZaGePoint3d reference, design;
  ZaGeVector2d north{0.0, 1.0};
  ZaGeVector3d up{0.0, 0.0, 1.0};
};

/// Places the drawing on the earth through the transformers between the
/// system `xml` and longitude and latitude; eNotApplicable without them.
ZaResult place(const ZaString& xml, const ZaDbGeoCoordinateSystem& g, Placement& at) {
  ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer> f, b;
  if (ZaDbGeoCoordinateSystemTransformer::create(kLL84, xml, f) != eOk || !f ||
      ZaDbGeoCoordinateSystemTransformer::create(xml, kLL84, b) != eOk || !b)
    return eNotApplicable;
  ZaGeExtents2d geodetic;
  // `at.design` is an input as well. With geodetic extents it is overwritten by the projected
  // centre: longitudes 6 to 12 and latitudes 0 to 84 give the reference (9, 42). Without them the
  // caller's design point is kept and converted back to find the reference.
  if (g.getGeodeticExtents(geodetic) == eOk) {
    const ZaGePoint2d c = geodetic.minPoint() + (geodetic.maxPoint() - geodetic.minPoint()) * 0.5;
    at.reference = ZaGePoint3d(c.x, c.y, 0.0);
    at.design = applied(*f, at.reference);
  } else {
    at.reference = applied(*b, at.design);
  }
  // The same small steps as in deriveLocalMatrices, but not normalised. East crossed with north
  // gives up: (11, 0, 0) and (0, 11, 0) yield (0, 0, 121), while the reverse order would point
  // down.
  const ZaGeVector3d n = applied(*f, at.reference + ZaGeVector3d(0.0, 1e-4, 0.0)) - at.design;
  const ZaGeVector3d e = applied(*f, at.reference + ZaGeVector3d(1e-4, 0.0, 0.0)) - at.design;
  at.up = e.crossProduct(n);
  at.north = ZaGeVector2d(n.x, n.y);
  return eOk;
}

void takeUnits(ZaDbGeoData& geo, const ZaDbGeoCoordinateSystem& g, bool geographic) {
  ZaDb::UnitsValue u = ZaDb::kUnitsUndefined;
  g.getUnit(u);
  // A geographic system measures horizontally in angles, which cannot serve for heights, so its
  // vertical unit is metres on either path.
  if (namedUnits(u)) {
    geo.setHorizontalUnits(u);
    geo.setVerticalUnits(geographic ? ZaDb::kUnitsMeters : u);
    return;
  }
  double scale = 1.0;
  g.getUnitScale(scale);
  geo.setHorizontalUnitScale(scale);
  if (geographic)
    geo.setVerticalUnits(ZaDb::kUnitsMeters);
  else
    geo.setVerticalUnitScale(scale);
}
}  // namespace zadb_geotransform

ZaResult ZaDbGeoData::setCoordinateSystem(const ZaString& coordinateSystem) {
  assertWriteEnabled();
  ZaDbGeoDataImpl* impl = geoImpl();
  // An unchanged system ends here without notifications. What is stored is the XML form, so
  // passing the short id of the current system does not match and goes through the whole change.
  if (coordinateSystem == impl->m_coordinateSystem) return eOk;
  ZaSmartPtr<ZaDbGeoDataPE> pe = extension();
  if (!pe) return eNotImplementedYet;
  if (!pe->validateCs(coordinateSystem)) return eInvalidInput;
  ZaString oldHorizontal, oldVertical;
  // The old ids must be read before the stored system is replaced, because the changed
  // notification reports them. The will-change notification carries the new ids instead.
  systemIds(impl->m_coordinateSystem, oldHorizontal, oldVertical);
  if (coordinateSystem.isEmpty()) {
    pe->geoCoordinateSystemWillChange(this, ZaString(), ZaString());
    impl->m_coordinateSystem = ZaString();
    pe->geoCoordinateSystemChanged(this, oldHorizontal, oldVertical);
    return eOk;
  }
  ZaSmartPtr<ZaDbGeoCompoundCoordinateSystem> compound;
  ZaString xml;
  ZaSmartPtr<ZaDbGeoCoordinateSystem> g;
  ZaResult r = ZaDbGeoCompoundCoordinateSystem::create(coordinateSystem, compound);
  // Each step runs only if the one before succeeded, and a null object despite eOk counts as
  // eNullPtr. Failures up to here come before the first notification and leave the data as it was.
  if (r == eOk) r = compound ? compound->getXmlRepresentation(xml) : eNullPtr;
  if (r == eOk) r = compound->getGeodeticCoordinateSystem(g);
  if (r == eOk && !g) r = eNullPtr;
  if (r != eOk) return r;
  ZaString newHorizontal, newVertical;
  g->getId(newHorizontal);
  ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem> vertical;
  // The vertical part is optional; a system without one is announced with an empty id.
  if (compound->getVerticalCoordinateSystem(vertical) == eOk && vertical) vertical->getId(newVertical);
  pe->geoCoordinateSystemWillChange(this, newHorizontal, newVertical);
  return takeCoordinateSystem(xml, *g, oldHorizontal, oldVertical, *pe);
}

ZaResult ZaDbGeoData::takeCoordinateSystem(const ZaString& xml, const ZaDbGeoCoordinateSystem& g,
                                           const ZaString& oldHorizontal, const ZaString& oldVertical,
                                           ZaDbGeoDataPE& pe) {
  ZaDbGeoDataImpl* impl = geoImpl();
  ZaDbGeoCoordinateSystem::ProjectionCode code = ZaDbGeoCoordinateSystem::kProjectionCodeUnknown;
  g.getProjectionCode(code);
  const std::int16_t type = coordinateTypeOf(code);
  ZaDbGeoCoordinateSystem::Type kind = ZaDbGeoCoordinateSystem::kTypeUnknown;
  g.getType(kind);
  // The unit square stands in when the system is not projected, which puts the provisional design
  // point at (0.5, 0.5). For an unknown type that point is kept; otherwise place() may replace it.
  ZaGeExtents2d extents(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
  if (kind == ZaDbGeoCoordinateSystem::kTypeProjected) g.getCartesianExtents(extents);
  Placement at;
  const ZaGePoint2d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
  at.design = ZaGePoint3d(centre.x, centre.y, 0.0);
  if (type != kCoordTypeUnknown) {
    // Runs before the first field is set, so eNotApplicable leaves the stored geographic data
    // unchanged.
    if (place(xml, g, at) != eOk) return eNotApplicable;
    setReferencePoint(at.reference);
  }
  // The type, the system, the points, the directions and the units must all be in place before
  // updateTransformationMatrix, which derives the matrices and transformers from the stored
  // fields.
  impl->m_coordinateType = type;
  impl->m_coordinateSystem = xml;
  setDesignPoint(at.design);
  setNorthDirectionVector(at.north);
  setUpDirection(at.up);
  takeUnits(*this, g, code == ZaDbGeoCoordinateSystem::kProjectionCodeLL);
  resetMeshPointMaps();
  impl->updateTransformationMatrix();
  // The drawing's own location variables follow the new placement. With an unknown type there is
  // no longitude or latitude to give, so only the north direction is written.
  if (ZaDbDatabase* db = database()) {
    if (type != kCoordTypeUnknown) {
      db->setLONGITUDE(at.reference.x);
      db->setLATITUDE(at.reference.y);
    }
    db->setNORTHDIRECTION(northDirection());
  }
  pe.geoCoordinateSystemChanged(this, oldHorizontal, oldVertical);
  return eOk;
}

ZaResult ZaDbGeoData::getSimpleTransformerToLLA(ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer) const {
  transformer = geoImpl()->m_transformerToLLA;
  return transformer ? eOk : eNullPtr;
}

ZaResult ZaDbGeoData::getSimpleTransformerFromLLA(
    ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer) const {
  transformer = geoImpl()->m_transformerFromLLA;
  return transformer ? eOk : eNullPtr;
}

// The conversion itself is done by the module's extension. Without one the outputs are left as
// they were.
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
// Tells the failures apart: eNullObjectId when the drawing names no geographic data,
// eNullEntityPointer when the object cannot be opened or is of another class.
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
  // The insertion units decide only if both drawings set them and both have a coordinate system.
  // Otherwise the horizontal scales are divided: millimetres attached to a host in metres give
  // 0.001 / 1 = 0.001.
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
  // Longitude, latitude and altitude are the common ground: the attached design point goes out
  // through its own data and comes back through the host's as p0. The output arguments are not
  // written until both conversions succeed.
  if ((r = a->transformToLonLatAlt(a->designPoint(), lonLatAlt)) != eOk) return r;
  if ((r = h->transformFromLonLatAlt(lonLatAlt, p0)) != eOk) return r;
  rotation = a->northDirection() - h->northDirection();
  scale = attachScale(host, attached, *h, *a);
  // The insertion is where the attached origin lands, so the scaled design point is taken off p0
  // and the rest is turned about p0. With p0 (5, 5), design point (100, 0) and scale 0.001 it is
  // (4.9, 5); a rotation of pi/2 moves it to (5, 4.9).
  insertion = p0 - a->designPoint().asVector() * scale;
  if (rotation != 0.0) insertion.rotateBy(rotation, ZaGeVector3d::kZAxis, p0);
  return eOk;
}
