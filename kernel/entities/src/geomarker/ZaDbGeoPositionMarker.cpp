// The position marker: registration, accessors, the geographic
// conversion, defaults, drawing (circle, cross, leader, label, frame and
// the pin of shaded views), extents and transformation.
#include "entities/geomarker/ZaDbGeoPositionMarker.h"

#include <cmath>
#include <limits>

#include "database/database/ZaDbDatabase.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace glit = ZaDbFileLiterals::GeoMarker;

// Implements the marker's runtime registration, property access, geographic conversion, defaults,
// extents and transformation on top of a separate implementation object. The label is an optional
// MText held there, and it keeps its own placement, so moves and transforms are applied to both
// the marker and the label. The marker stores no normal of its own: the label supplies it.
// Geographic calls go through the database's geodata object, and the setting path ends in
// setPosition, so the label follows there too.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbGeoPositionMarker, ZaDbEntity)
ZaRxObjectPtr ZaDbGeoPositionMarker::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbGeoPositionMarker, kZaRxObjAttach);
}
void ZaDbGeoPositionMarker::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The class descriptor doubles as the registered flag, so a second call while it is set throws
  // instead of registering the class twice.
  if (g_pZaDbGeoPositionMarkerDesc) throw ZaError(eExtendedError);
  g_pZaDbGeoPositionMarkerDesc = newZaRxClass(glit::kClassName, ZaDbEntity::desc(), &pseudoConstructor,
                                              ZaDb::kDHL_1027, 0, 0, glit::kDxfName, glit::kAppName,
                                              appNameChangeFunc, 387);
}

ZaDbGeoPositionMarker::ZaDbGeoPositionMarker() : ZaDbEntity(new ZaDbGeoPositionMarkerImpl) {}

// ----- Implementation -----

ZaGeVector3d ZaDbGeoPositionMarkerImpl::markerNormal() const {
  // Removing the label therefore also resets the marker's plane to the world XY plane.
  return m_mtext ? m_mtext->normal() : ZaGeVector3d::kZAxis;
}

// Gives the rotation about the marker's position that carries the Z axis onto the normal. For a
// normal of (1,0,0) the angle is 90 degrees and the axis is Z cross X, which is Y.
ZaGeMatrix3d ZaDbGeoPositionMarkerImpl::getRotationMatrix() const {
  const ZaGeVector3d normal = markerNormal();
  if (normal.isEqualTo(ZaGeVector3d::kZAxis)) return ZaGeMatrix3d::kIdentity;
  const double angle = normal.angleTo(ZaGeVector3d::kZAxis);
  // For a normal opposite to Z the cross product below has zero length and gives no axis, so the
  // half turn is made about X instead.
  if (normal.isEqualTo(-ZaGeVector3d::kZAxis)) return ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kXAxis, m_position);
  return ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis.crossProduct(normal).normal(), m_position);
}

void ZaDbGeoPositionMarkerImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType,
                                                 ZaDb::DwgVersion version) {
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // The base class decomposes first; for versions up to kDHL_1009 the marker itself is then passed
  // on to be broken into a block.
  if (version <= ZaDb::kDHL_1009)
    BreakToBlock(ZaSmartPtr<ZaDbEntity>(static_cast<ZaDbEntity*>(object)), version, true);
}

// ----- Accessors -----

double ZaDbGeoPositionMarker::radius() const { return assertReadEnabled(), markerImpl()->m_radius; }
ZaResult ZaDbGeoPositionMarker::setRadius(double r) {
  assertWriteEnabled();
  // Zero and negative radii are refused before anything is stored, so the old radius stays.
  if (r <= 0.0) return eInvalidInput;
  markerImpl()->m_radius = r;
  return eOk;
}

ZaGePoint3d ZaDbGeoPositionMarker::position() const { return assertReadEnabled(), markerImpl()->m_position; }
ZaResult ZaDbGeoPositionMarker::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  ZaDbGeoPositionMarkerImpl* m = markerImpl();
  // The offset is measured from the old position, so the label must move before m_position is
  // overwritten. Going from (1,1,0) to (4,1,0) shifts the label by (3,0,0).
  if (m->m_mtext) m->m_mtext->transformBy(ZaGeMatrix3d::translation(p - m->m_position));
  m->m_position = p;
  return eOk;
}

double ZaDbGeoPositionMarker::landingGap() const { return assertReadEnabled(), markerImpl()->m_landingGap; }
ZaResult ZaDbGeoPositionMarker::setLandingGap(double gap) {
  assertWriteEnabled();
  markerImpl()->m_landingGap = gap;
  return eOk;
}
ZaString ZaDbGeoPositionMarker::notes() const { return assertReadEnabled(), markerImpl()->m_notes; }
ZaResult ZaDbGeoPositionMarker::setNotes(const ZaString& text) {
  assertWriteEnabled();
  markerImpl()->m_notes = text;
  return eOk;
}
bool ZaDbGeoPositionMarker::enableFrameText() const { return assertReadEnabled(), markerImpl()->m_enableFrameText; }
ZaResult ZaDbGeoPositionMarker::setEnableFrameText(bool on) {
  assertWriteEnabled();
  markerImpl()->m_enableFrameText = on;
  return eOk;
}
std::int32_t ZaDbGeoPositionMarker::textAlignmentType() const {
  return assertReadEnabled(), markerImpl()->m_textAlignmentType;
}
// The value is zero-based: drawing and filing add 1 to get the label's attachment point, so 0
// becomes attachment 1. The label's own attachment is not changed here.
ZaResult ZaDbGeoPositionMarker::setTextAlignmentType(std::int32_t type) {
  assertWriteEnabled();
  markerImpl()->m_textAlignmentType = type;
  return eOk;
}

ZaString ZaDbGeoPositionMarker::text() const {
  assertReadEnabled();
  return markerImpl()->m_mtext ? markerImpl()->m_mtext->contents() : ZaString();
}
ZaResult ZaDbGeoPositionMarker::setText(const ZaString& text) {
  assertWriteEnabled();
  // Text can only be set on an existing label; none is created here, so setMText has to come
  // first.
  if (!markerImpl()->m_mtext) return eInvalidContext;
  markerImpl()->m_mtext->setContents(text);
  return eOk;
}
ZaDbObjectId ZaDbGeoPositionMarker::textStyle() const {
  assertReadEnabled();
  return markerImpl()->m_mtext ? markerImpl()->m_mtext->textStyle() : ZaDbObjectId();
}

ZaSmartPtr<ZaDbMText> ZaDbGeoPositionMarker::mtext() const {
  assertReadEnabled();
  if (!markerImpl()->m_mtext) return {};
  // The caller gets a clone, so edits to it reach the marker only through setMText. It is made
  // visible because the marker's own label may have been hidden by setMTextVisible.
  ZaSmartPtr<ZaDbMText> copy = ZaDbMText::cast(markerImpl()->m_mtext->clone().get());
  if (copy) copy->setVisibility(ZaDb::kVisible);
  return copy;
}
ZaResult ZaDbGeoPositionMarker::setMText(const ZaDbMText* m) {
  assertWriteEnabled();
  // The marker keeps a clone, and the caller's object stays independent. Null removes the label.
  // The stored alignment type is not taken from the new label.
  markerImpl()->m_mtext = m ? ZaDbMText::cast(m->clone().get()) : ZaSmartPtr<ZaDbMText>();
  return eOk;
}
bool ZaDbGeoPositionMarker::mtextVisible() const {
  assertReadEnabled();
  return markerImpl()->m_mtext && markerImpl()->m_mtext->visibility() == ZaDb::kVisible;
}
ZaResult ZaDbGeoPositionMarker::setMTextVisible(bool on) {
  assertWriteEnabled();
  // Without a label there is nothing to show or hide, and the call still returns eOk.
  if (markerImpl()->m_mtext) markerImpl()->m_mtext->setVisibility(on ? ZaDb::kVisible : ZaDb::kInvisible);
  return eOk;
}
ZaGeVector3d ZaDbGeoPositionMarker::normal() const { return assertReadEnabled(), markerImpl()->markerNormal(); }

// ----- Geographic position -----

namespace zadb_geomarker {
// On eOk `geo` is non-null, so callers use it without a further test. A null id and an object that
// is not geodata both end in eNullObjectPointer.
ZaResult openGeoData(ZaDbDatabase* db, ZaSmartPtr<ZaDbGeoData>& geo) {
  ZaDbObjectId id;
  const ZaResult result = zadbGetGeoDataObjId(db, id);
  if (result != eOk) return result;
  if (id.isNull()) return eNullObjectPointer;
  geo = ZaDbGeoData::cast(id.openObject(ZaDb::kForRead).get());
  return geo ? eOk : eNullObjectPointer;
}
}  // namespace zadb_geomarker

ZaResult ZaDbGeoPositionMarker::latLonAlt(double& lat, double& lon, double& alt) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbGeoData> geo;
  ZaResult result = zadb_geomarker::openGeoData(database(), geo);
  if (result != eOk) return result;
  const ZaGePoint3d& p = markerImpl()->m_position;
  // The geodata call takes longitude before latitude, the reverse of this method's own parameters.
  return geo->transformToLonLatAlt(p.x, p.y, p.z, lon, lat, alt);
}

ZaResult ZaDbGeoPositionMarker::setLatLonAlt(double lat, double lon, double alt) {
  assertWriteEnabled();
  ZaSmartPtr<ZaDbGeoData> geo;
  ZaResult result = zadb_geomarker::openGeoData(database(), geo);
  if (result != eOk) return result;
  ZaGePoint3d point;
  // The geographic point holds longitude in x, latitude in y and altitude in z.
  result = geo->transformFromLonLatAlt(ZaGePoint3d(lon, lat, alt), point);
  // Going through setPosition carries the label along; a failed conversion leaves the marker where
  // it was.
  if (result == eOk) setPosition(point);
  return result;
}

ZaGePoint3d ZaDbGeoPositionMarker::geoPosition() const {
  double lat = 0.0, lon = 0.0, alt = 0.0;
  // The result is dropped here: with no geodata object the zeros above are returned as the point.
  // Call latLonAlt when the failure must be known.
  latLonAlt(lat, lon, alt);
  return ZaGePoint3d(lon, lat, alt);
}
// x is longitude and y latitude, so they swap places in the call.
ZaResult ZaDbGeoPositionMarker::setGeoPosition(const ZaGePoint3d& p) { return setLatLonAlt(p.y, p.x, p.z); }

// ----- Entity operations -----

std::uint32_t ZaDbGeoPositionMarker::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return ZaDbEntity::subSetAttributes(traits) | 0x100;
}

void ZaDbGeoPositionMarker::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  // The marker's own database stands in for a null argument; with neither, the call throws.
  if (!db) db = database();
  if (!db) throw ZaError(eNoDatabase);
  const double size = db->getGEOMARKPOSITIONSIZE();
  setRadius(size);
  // The gap is half the marker size, so a size of 5 gives radius 5 and gap 2.5.
  markerImpl()->m_landingGap = size / 2;
}

ZaResult ZaDbGeoPositionMarker::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbGeoPositionMarkerImpl* r = markerImpl();
  r->m_position.transformBy(m);
  // Radius and gap are plain lengths that the matrix cannot act on directly, so they take its
  // scale factor: with a scale of 2, a radius of 3 becomes 6.
  const double s = m.scale();
  r->m_radius *= s;
  r->m_landingGap *= s;
  if (r->m_mtext) {
    const ZaResult result = r->m_mtext->transformBy(m);
    if (result != eOk) return result;
  }
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbGeoPositionMarker::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbGeoPositionMarkerImpl* r = markerImpl();
  extents = ZaGeExtents3d();
  // The label's box comes first and the circle's corners are added to it; without a label those
  // corners alone make the box.
  if (r->m_mtext) {
    const ZaResult result = r->m_mtext->getGeomExtents(extents);
    if (result != eOk) return result;
  }
  const ZaGePoint3d& p = r->m_position;
  // With position (10,20,0) and radius 5 the two corners are (5,15,0) and (15,25,0).
  extents.addPoint(ZaGePoint3d(p.x - r->m_radius, p.y - r->m_radius, p.z));
  extents.addPoint(ZaGePoint3d(p.x + r->m_radius, p.y + r->m_radius, p.z));
  return eOk;
}

// The copy to the label runs only for a marker that is not erased and whose graphics were
// modified. It is skipped while the database is loading, so the label keeps the properties it was
// read with.
void ZaDbGeoPositionMarker::subClose() {
  ZaDbGeoPositionMarkerImpl* r = markerImpl();
  ZaDbDatabase* db = database();
  // The label takes the marker's layer, colour and other common properties.
  if (r->m_mtext && !(db && db->isDatabaseLoading()) && !isErased() &&
      r->hasFlag(ZaDbObjectImpl::kModifiedGraphics))
    static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(r->m_mtext.get()))->setPropertiesFrom(r, true);
  ZaDbEntity::subClose();
}
