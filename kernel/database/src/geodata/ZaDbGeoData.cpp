// The geographic data object: its class, accessors with their checks, and
// its place under the model space block's extension dictionary.
#include "database/geodata/ZaDbGeoData.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"


// Stores the geographic location settings of a drawing and ties the object to the model space
// block. Most accessors assert read or write access and then work on the shared ZaDbGeoDataImpl;
// units and their scales are kept as pairs, and directions are stored as unit vectors. To place an
// object, setBlockTableRecordId must come first, since postToDb uses that block to find or create
// the extension dictionary and files the object there under a fixed key. zadbGetGeoDataObjId
// follows the same path to find it, and eraseFromDb takes it out again.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbGeoData, ZaDbObject)
ZaRxObjectPtr ZaDbGeoData::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbGeoData, kZaRxObjAttach); }
void ZaDbGeoData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::GeoData;
  // Registering twice would replace a class descriptor already in use, so a second call throws.
  if (g_pZaDbGeoDataDesc) throw ZaError(eExtendedError);
  g_pZaDbGeoDataDesc = newZaRxClass(lit::kClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1021, 45,
                                    4095, lit::kDxfName, lit::kAppName, appNameChangeFunc, 0x180);
}

ZaDbGeoData::ZaDbGeoData() : ZaDbObject(new ZaDbGeoDataImpl) {}

// The arguments of atan2 are swapped on purpose: the angle is measured from the Y axis, clockwise.
// (0,1) gives 0, (1,0) gives pi/2 and (-1,0) gives -pi/2.
double ZaDbGeoDataImpl::northDirection() const {
  const ZaGeVector2d& n = m_northDirectionVector;
  // n x Y and n . Y for Y = (0, 1).
  const double angle = std::atan2(n.x, n.y);
  // Keeps the range at (-pi, pi]. South is (0,-1), and an x of -0.0 would make atan2 return -pi
  // instead of pi.
  return angle <= -M_PI ? M_PI : angle;
}

// The inverse of northDirection: pi/2 gives (1,0), apart from rounding. The vector has unit length
// by construction. An angle outside (-pi, pi] reads back wrapped, so 3 pi/2 returns as -pi/2.
void ZaDbGeoDataImpl::setNorthAngle(double theta) {
  // (0, 1) turned clockwise by theta.
  m_northDirectionVector = ZaGeVector2d(std::sin(theta), std::cos(theta));
}

// Points and faces are emptied together, so no face is left behind without its points.
void ZaDbGeoDataImpl::clearMesh() {
  m_meshSourcePoints = ZaArray<ZaGePoint2d>();
  m_meshDestinationPoints = ZaArray<ZaGePoint2d>();
  m_meshFaces = ZaArray<ZaGeoMeshFace>();
}

// ----- Accessors -----

ZaDbObjectId ZaDbGeoData::blockTableRecordId() const {
  assertReadEnabled();
  return geoImpl()->m_blockTableRecordId;
}

// Only the model space block of the id's own database is accepted; a null id or one without a
// database gives eNoDatabase, another block eInvalidInput. The id is merely recorded here, and
// postToDb makes the connection.
ZaResult ZaDbGeoData::setBlockTableRecordId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  if (id.isNull() || !id.database()) return eNoDatabase;
  if (id != id.database()->getModelSpaceId()) return eInvalidInput;
  geoImpl()->m_blockTableRecordId = id;
  return eOk;
}

// For members that are stored in another type than the one they are offered in: the setter
// converts to Stored and the getter back. Values are not checked for range.
#define ZA_GEODATA_PLAIN(Type, getter, setter, member, Stored)  \
  Type ZaDbGeoData::getter() const {                            \
    assertReadEnabled();                                        \
    return Type(geoImpl()->member);                             \
  }                                                             \
  ZaResult ZaDbGeoData::setter(Type value) {                    \
    assertWriteEnabled();                                       \
    geoImpl()->member = Stored(value);                          \
    return eOk;                                                 \
  }

ZA_GEODATA_PLAIN(ZaDbGeoData::TypeOfCoordinates, coordinateType, setCoordinateType, m_coordinateType, std::int16_t)
ZA_GEODATA_PLAIN(ZaDbGeoData::ScaleEstimationMethod, scaleEstimationMethod, setScaleEstimationMethod,
                 m_scaleEstimationMethod, std::int32_t)
ZA_GEODATA_PLAIN(double, scaleFactor, setScaleFactor, m_scaleFactor, double)
ZA_GEODATA_PLAIN(bool, doSeaLevelCorrection, setDoSeaLevelCorrection, m_doSeaLevelCorrection, bool)
ZA_GEODATA_PLAIN(double, seaLevelElevation, setSeaLevelElevation, m_seaLevelElevation, double)
ZA_GEODATA_PLAIN(double, coordinateProjectionRadius, setCoordinateProjectionRadius, m_coordinateProjectionRadius,
                 double)
#undef ZA_GEODATA_PLAIN

#define ZA_GEODATA_REF(Type, getter, setter, member) \
  Type ZaDbGeoData::getter() const {                 \
    assertReadEnabled();                             \
    return geoImpl()->member;                        \
  }                                                  \
  ZaResult ZaDbGeoData::setter(const Type& value) {  \
    assertWriteEnabled();                            \
    geoImpl()->member = value;                       \
    return eOk;                                      \
  }

ZA_GEODATA_REF(ZaGePoint3d, designPoint, setDesignPoint, m_designPoint)
ZA_GEODATA_REF(ZaGePoint3d, referencePoint, setReferencePoint, m_referencePoint)
ZA_GEODATA_REF(ZaString, geoRSSTag, setGeoRSSTag, m_geoRSSTag)
ZA_GEODATA_REF(ZaString, observationFrom, setObservationFrom, m_observationFrom)
ZA_GEODATA_REF(ZaString, observationTo, setObservationTo, m_observationTo)
ZA_GEODATA_REF(ZaString, observationCoverage, setObservationCoverage, m_observationCoverage)
#undef ZA_GEODATA_REF

ZaDb::UnitsValue ZaDbGeoData::horizontalUnits() const {
  assertReadEnabled();
  return ZaDb::UnitsValue(geoImpl()->m_horizontalUnits);
}

// The scale to metres is derived from the unit, so this overwrites a scale set earlier. Of this
// setter and setHorizontalUnitScale, the one called last decides both values.
ZaResult ZaDbGeoData::setHorizontalUnits(ZaDb::UnitsValue units) {
  assertWriteEnabled();
  geoImpl()->m_horizontalUnits = units;
  geoImpl()->m_horizontalUnitScale = zadbGetUnitsConversion(units, ZaDb::kUnitsMeters);
  return eOk;
}

double ZaDbGeoData::horizontalUnitScale() const {
  assertReadEnabled();
  return geoImpl()->m_horizontalUnitScale;
}

ZaResult ZaDbGeoData::setHorizontalUnitScale(double scale) {
  assertWriteEnabled();
  geoImpl()->m_horizontalUnitScale = scale;
  // A free scale need not match any known unit, so the unit is marked undefined rather than left
  // contradicting the scale.
  geoImpl()->m_horizontalUnits = ZaDb::kUnitsUndefined;
  return eOk;
}

ZaDb::UnitsValue ZaDbGeoData::verticalUnits() const {
  assertReadEnabled();
  return ZaDb::UnitsValue(geoImpl()->m_verticalUnits);
}

// Keeps the vertical pair in step as setHorizontalUnits does for the horizontal one; the two pairs
// are independent.
ZaResult ZaDbGeoData::setVerticalUnits(ZaDb::UnitsValue units) {
  assertWriteEnabled();
  geoImpl()->m_verticalUnits = units;
  geoImpl()->m_verticalUnitScale = zadbGetUnitsConversion(units, ZaDb::kUnitsMeters);
  return eOk;
}

double ZaDbGeoData::verticalUnitScale() const {
  assertReadEnabled();
  return geoImpl()->m_verticalUnitScale;
}

ZaResult ZaDbGeoData::setVerticalUnitScale(double scale) {
  assertWriteEnabled();
  geoImpl()->m_verticalUnitScale = scale;
  // As with the horizontal scale, the old unit would no longer describe the new factor.
  geoImpl()->m_verticalUnits = ZaDb::kUnitsUndefined;
  return eOk;
}

ZaGeVector3d ZaDbGeoData::upDirection() const {
  assertReadEnabled();
  return geoImpl()->m_upDirection;
}

ZaResult ZaDbGeoData::setUpDirection(const ZaGeVector3d& direction) {
  // Tested before the write assertion, so a zero vector returns eInvalidInput even if the object
  // is not open for write.
  if (direction.isZeroLength()) return eInvalidInput;
  assertWriteEnabled();
  geoImpl()->m_upDirection = direction.normal();
  return eOk;
}

ZaGeVector2d ZaDbGeoData::northDirectionVector() const {
  assertReadEnabled();
  return geoImpl()->m_northDirectionVector;
}

ZaResult ZaDbGeoData::setNorthDirectionVector(const ZaGeVector2d& direction) {
  assertWriteEnabled();
  // A zero vector has no direction and cannot be normalized. Others are stored at unit length:
  // (3,4) becomes (0.6,0.8), for which northDirection gives about 0.64 radians.
  if (direction.isZeroLength()) return eInvalidInput;
  geoImpl()->m_northDirectionVector = direction.normal();
  return eOk;
}

double ZaDbGeoData::northDirection() const {
  assertReadEnabled();
  return geoImpl()->northDirection();
}

ZaString ZaDbGeoData::coordinateSystem() const {
  assertReadEnabled();
  return geoImpl()->m_coordinateSystem;
}

// ----- The observation points -----

int ZaDbGeoData::numMeshPoints() const {
  assertReadEnabled();
  return int(geoImpl()->m_meshSourcePoints.size());
}

ZaResult ZaDbGeoData::getMeshPointMap(int index, ZaGePoint2d& source, ZaGePoint2d& destination) const {
  assertReadEnabled();
  const ZaDbGeoDataImpl* d = geoImpl();
  const int n = int(d->m_meshSourcePoints.size());
  // Also refuses every index while the two arrays differ in length, so the destination is not read
  // out of range. On refusal both outputs keep their values.
  if (index < 0 || index >= n || n != int(d->m_meshDestinationPoints.size())) return eInvalidInput;
  source = d->m_meshSourcePoints[index];
  destination = d->m_meshDestinationPoints[index];
  return eOk;
}

ZaResult ZaDbGeoData::getMeshPointMaps(ZaArray<ZaGePoint2d>& source, ZaArray<ZaGePoint2d>& destination) const {
  assertReadEnabled();
  source = geoImpl()->m_meshSourcePoints;
  destination = geoImpl()->m_meshDestinationPoints;
  return eOk;
}

// Inserts at the same index in both arrays, which keeps each source paired with its destination;
// later pairs move up by one. Only a negative index is refused here, and the upper bound is left
// to insertAt.
ZaResult ZaDbGeoData::addMeshPointMap(int index, const ZaGePoint2d& source, const ZaGePoint2d& destination) {
  assertWriteEnabled();
  ZaDbGeoDataImpl* d = geoImpl();
  if (d->m_meshSourcePoints.size() != d->m_meshDestinationPoints.size()) return eInvalidInput;
  if (index < 0) return eInvalidInput;
  d->m_meshSourcePoints.insertAt(index, source);
  d->m_meshDestinationPoints.insertAt(index, destination);
  return eOk;
}

ZaResult ZaDbGeoData::setMeshPointMaps(const ZaArray<ZaGePoint2d>& source, const ZaArray<ZaGePoint2d>& destination) {
  assertWriteEnabled();
  // An empty set is refused; emptying is the job of resetMeshPointMaps, which drops the faces too.
  // The faces are not touched by this setter.
  if (source.size() != destination.size() || source.empty()) return eInvalidInput;
  geoImpl()->m_meshSourcePoints = source;
  geoImpl()->m_meshDestinationPoints = destination;
  return eOk;
}

ZaResult ZaDbGeoData::resetMeshPointMaps() {
  assertWriteEnabled();
  geoImpl()->clearMesh();
  return eOk;
}

int ZaDbGeoData::numMeshFaces() const {
  assertReadEnabled();
  return int(geoImpl()->m_meshFaces.size());
}

ZaResult ZaDbGeoData::getMeshFace(int index, int& first, int& second, int& third) const {
  assertReadEnabled();
  const ZaArray<ZaGeoMeshFace>& faces = geoImpl()->m_meshFaces;
  // A bad index leaves all three outputs as they were.
  if (index < 0 || index >= int(faces.size())) return eInvalidInput;
  first = faces[index].first, second = faces[index].second, third = faces[index].third;
  return eOk;
}

ZaResult ZaDbGeoData::addMeshFace(int index, int first, int second, int third) {
  assertWriteEnabled();
  if (index < 0) return eOutOfRange;
  ZaArray<ZaGeoMeshFace>& faces = geoImpl()->m_meshFaces;
  const ZaGeoMeshFace face{first, second, third};
  // An index at or past the end appends: with 3 faces, index 10 makes the new face number 3. The
  // three point numbers are stored without being compared with the number of mesh points.
  if (index < int(faces.size())) faces.insertAt(index, face);
  else faces.push_back(face);
  return eOk;
}

// The four matrix getters return references into the object's data, without a read assertion. A
// reference is valid only as long as the object, so copy the matrix to keep it longer.
const ZaGeMatrix3d& ZaDbGeoData::getMatrixToLLA() const { return geoImpl()->m_matrixToLLA; }
const ZaGeMatrix3d& ZaDbGeoData::getMatrixFromLLA() const { return geoImpl()->m_matrixFromLLA; }
const ZaGeMatrix3d& ZaDbGeoData::getMatrixLocalToLLA() const { return geoImpl()->m_matrixLocalToLLA; }
const ZaGeMatrix3d& ZaDbGeoData::getMatrixLocalFromLLA() const { return geoImpl()->m_matrixLocalFromLLA; }

// ----- Placement in the database -----

ZaResult ZaDbGeoData::postToDb(ZaDbObjectId& id) {
  assertWriteEnabled();
  // Cleared first, so a caller sees a null id after any error return.
  id = ZaDbObjectId();
  const ZaDbObjectId blockId = geoImpl()->m_blockTableRecordId;
  if (blockId.isNull()) return eNullObjectId;
  ZaSmartPtr<ZaDbObject> block;
  // Opened for write because the extension dictionary may have to be created on the block.
  if (ZaResult r = blockId.openObject(block, ZaDb::kForWrite); r != eOk) return r;
  if (block->extensionDictionary().isNull()) block->createExtensionDictionary();
  ZaSmartPtr<ZaDbObject> dict;
  if (ZaResult r = block->extensionDictionary().openObject(dict, ZaDb::kForWrite); r != eOk) return r;
  ZaDbDictionary* dictionary = ZaDbDictionary::cast(dict.get());
  // The extension dictionary is opened as a plain object, so its class has to be checked before
  // entries can be set.
  if (!dictionary) return eNotThatKindOfClass;
  // The dictionary takes only resident objects: a new object joins the
  // block's database first.
  if (!isDBRO()) block->database()->addZaDbObject(this);
  id = dictionary->setAt(ZaDbFileLiterals::kGeoDataKey, this);
  return eOk;
}

// Reports a missing block id, or a block or dictionary that will not open, as eInvalidInput,
// whereas postToDb passes on the error of the open. The entry is removed by this object's id, not
// by the key.
ZaResult ZaDbGeoData::eraseFromDb() {
  assertWriteEnabled();
  const ZaDbObjectId blockId = geoImpl()->m_blockTableRecordId;
  ZaSmartPtr<ZaDbObject> block;
  if (blockId.isNull() || blockId.openObject(block, ZaDb::kForWrite) != eOk) return eInvalidInput;
  ZaSmartPtr<ZaDbObject> dict;
  if (block->extensionDictionary().openObject(dict, ZaDb::kForWrite) != eOk) return eInvalidInput;
  if (ZaDbDictionary* dictionary = ZaDbDictionary::cast(dict.get())) dictionary->remove(objectId());
  // The pointer would keep the dictionary open for write, so it must be let go before the block is
  // asked to release that dictionary.
  dict = nullptr;
  block->releaseExtensionDictionary();
  return eOk;
}

// Opens everything for read and creates nothing, unlike postToDb. A null database gives
// eNoDatabase, and a missing or unopenable step on the way gives eKeyNotFound with a null id;
// otherwise the status is the one the dictionary lookup reports.
ZaResult zadbGetGeoDataObjId(ZaDbDatabase* db, ZaDbObjectId& id) {
  id = ZaDbObjectId();
  if (!db) return eNoDatabase;
  const ZaDbObjectId modelId = db->getModelSpaceId();
  ZaSmartPtr<ZaDbObject> block, dict;
  if (modelId.isNull() || modelId.openObject(block, ZaDb::kForRead) != eOk) return eKeyNotFound;
  const ZaDbObjectId dictId = block->extensionDictionary();
  if (dictId.isNull() || dictId.openObject(dict, ZaDb::kForRead) != eOk) return eKeyNotFound;
  ZaDbDictionary* dictionary = ZaDbDictionary::cast(dict.get());
  if (!dictionary) return eKeyNotFound;
  ZaResult status = eOk;
  id = dictionary->getAt(ZaDbFileLiterals::kGeoDataKey, &status);
  return status;
}
