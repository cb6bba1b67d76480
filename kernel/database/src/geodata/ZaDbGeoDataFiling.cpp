// The DWG and DXF records of the geographic data object: the current
// layout (object version 2 or 3) and the older one of 2007 files (object
// version 1) with its trailing block of civil settings.
#include <cmath>

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_geodata_filing {
namespace lit = ZaDbFileLiterals::GeoData;
// Longest run of wide characters put into one DXF string group; writeCoordinateSystem cuts longer
// text into pieces of this size.
constexpr int kPiece = 250;

// The number picks the layout as well as being stored: 1 selects the older writers, while 2 and 3
// share the current field order and differ only in the number written. Anything up to kDHL_1021
// gives 1, later versions up to kDHL_1024 give 2, and the rest give 3.
std::int32_t objectVersion(ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1021) return 1;
  return version <= ZaDb::kDHL_1024 ? 2 : 3;
}

// Loop condition of the DXF readers. It has to be tested before each nextItem, so that a reader
// stops at the end of the object or at its extended data instead of consuming groups that belong
// to something else.
bool inSubclass(ZaDbDxfFiler* filer) {
  return !filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData();
}

// Counts are read point by point, so a count larger than the record ends at
// the filer's end of data rather than in one huge reservation.
void readMesh(ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  // The loops below only append, so points and faces already held by the object must go first or
  // they would mix with those from the record.
  d.clearMesh();
  const std::int32_t points = filer->rdInt32();
  for (std::int32_t i = 0; i < points; ++i) {
    // Source and destination points are interleaved pair by pair, so both arrays come out of this
    // loop with the same length.
    d.m_meshSourcePoints.push_back(filer->rdPoint2d());
    d.m_meshDestinationPoints.push_back(filer->rdPoint2d());
  }
  const std::int32_t faces = filer->rdInt32();
  for (std::int32_t i = 0; i < faces; ++i) {
    ZaGeoMeshFace face;
    // The comma operator fixes the order of the three reads; the filer is sequential, so the
    // indices must be taken in the order writeMesh puts them.
    face.first = filer->rdInt32(), face.second = filer->rdInt32(), face.third = filer->rdInt32();
    d.m_meshFaces.push_back(face);
  }
}

// Must mirror readMesh item for item, because a DWG record has no tags by which a reader could
// find its place again.
void writeMesh(const ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  const std::int32_t points = std::int32_t(d.m_meshSourcePoints.size());
  filer->wrInt32(points);
  for (std::int32_t i = 0; i < points; ++i) {
    filer->wrPoint2d(d.m_meshSourcePoints[i]);
    // The one count covers both arrays, so each source point needs a partner. With 3 source and 2
    // destination points the third pair gets a default point; destination points beyond the source
    // count are not written.
    filer->wrPoint2d(i < std::int32_t(d.m_meshDestinationPoints.size()) ? d.m_meshDestinationPoints[i]
                                                                         : ZaGePoint2d());
  }
  filer->wrInt32(std::int32_t(d.m_meshFaces.size()));
  for (const ZaGeoMeshFace& face : d.m_meshFaces)
    filer->wrInt32(face.first), filer->wrInt32(face.second), filer->wrInt32(face.third);
}

// Shared by both layouts, which each place these three strings directly before the mesh.
void readTags(ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  d.m_observationFrom = filer->rdString();
  d.m_observationTo = filer->rdString();
  d.m_observationCoverage = filer->rdString();
}

void writeTags(const ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  filer->wrString(d.m_observationFrom);
  filer->wrString(d.m_observationTo);
  filer->wrString(d.m_observationCoverage);
}

// Reads by position alone: each line must match the same line of writeCurrent in type and order,
// since one item added, dropped or moved shifts every value after it.
void readCurrent(ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  d.m_blockTableRecordId = filer->rdSoftPointerId();
  d.m_coordinateType = filer->rdInt16();
  d.m_designPoint = filer->rdPoint3d();
  d.m_referencePoint = filer->rdPoint3d();
  d.m_horizontalUnitScale = filer->rdDouble();
  d.m_horizontalUnits = filer->rdInt32();
  d.m_verticalUnitScale = filer->rdDouble();
  d.m_verticalUnits = filer->rdInt32();
  d.m_upDirection = filer->rdVector3d();
  d.m_northDirectionVector = filer->rdVector2d();
  d.m_scaleEstimationMethod = filer->rdInt32();
  d.m_scaleFactor = filer->rdDouble();
  d.m_doSeaLevelCorrection = filer->rdBool();
  d.m_seaLevelElevation = filer->rdDouble();
  d.m_coordinateProjectionRadius = filer->rdDouble();
  d.m_coordinateSystem = filer->rdString();
  d.m_geoRSSTag = filer->rdString();
  readTags(d, filer);
  readMesh(d, filer);
}

// Any change here needs the same change in readCurrent, and a file already written under version 2
// or 3 still has to be readable by it.
void writeCurrent(const ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  filer->wrSoftPointerId(d.m_blockTableRecordId);
  filer->wrInt16(d.m_coordinateType);
  filer->wrPoint3d(d.m_designPoint);
  filer->wrPoint3d(d.m_referencePoint);
  filer->wrDouble(d.m_horizontalUnitScale);
  filer->wrInt32(d.m_horizontalUnits);
  filer->wrDouble(d.m_verticalUnitScale);
  filer->wrInt32(d.m_verticalUnits);
  filer->wrVector3d(d.m_upDirection);
  filer->wrVector2d(d.m_northDirectionVector);
  filer->wrInt32(d.m_scaleEstimationMethod);
  filer->wrDouble(d.m_scaleFactor);
  filer->wrBool(d.m_doSeaLevelCorrection);
  filer->wrDouble(d.m_seaLevelElevation);
  filer->wrDouble(d.m_coordinateProjectionRadius);
  filer->wrString(d.m_coordinateSystem);
  filer->wrString(d.m_geoRSSTag);
  writeTags(d, filer);
  writeMesh(d, filer);
}

// Reads the trailing block of the older layout. The first eleven values have no member in this
// object, but they must still be consumed so that the five settings after them are read from the
// right position.
void readCivil(ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  filer->rdBool();
  filer->rdPoint2d(), filer->rdPoint2d();
  filer->rdInt32(), filer->rdInt32();
  filer->rdPoint2d(), filer->rdPoint2d();
  filer->rdBool();
  filer->rdDouble(), filer->rdDouble();
  d.m_scaleEstimationMethod = filer->rdInt32();
  d.m_scaleFactor = filer->rdDouble();
  d.m_doSeaLevelCorrection = filer->rdBool();
  d.m_seaLevelElevation = filer->rdDouble();
  d.m_coordinateProjectionRadius = filer->rdDouble();
}

// Fills the current members from the older layout. Values without a counterpart are read and
// dropped to keep the position, and single values that now have a horizontal and a vertical member
// are copied to both.
void readOlder(ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  d.m_blockTableRecordId = filer->rdSoftPointerId();
  d.m_coordinateType = filer->rdInt16();
  d.m_referencePoint = filer->rdPoint3d();
  // The older layout holds one unit for both directions. writeOlder stores the horizontal one, so
  // a differing vertical unit does not survive a round trip through version 1; the unit scale
  // further down behaves the same way.
  d.m_horizontalUnits = d.m_verticalUnits = filer->rdInt32();
  d.m_designPoint = filer->rdPoint3d();
  // Dropped: writeOlder fills this place with a default point, and the later discarded point with
  // (1, 1, 1).
  filer->rdPoint3d();
  d.m_upDirection = filer->rdVector3d();
  // This layout stores north as an angle, not as the vector of the current one, so it goes through
  // setNorthAngle; writeOlder gets the angle back from northDirection.
  d.setNorthAngle(filer->rdDouble());
  filer->rdPoint3d();
  d.m_coordinateSystem = filer->rdString();
  d.m_geoRSSTag = filer->rdString();
  d.m_horizontalUnitScale = d.m_verticalUnitScale = filer->rdDouble();
  filer->rdString(), filer->rdString();
  readTags(d, filer);
  readMesh(d, filer);
  // The flag tells whether the civil block follows. Without it the scale estimation, sea level and
  // projection radius members keep the values they had before the read.
  if (filer->rdBool()) readCivil(d, filer);
}

void writeOlder(const ZaDbGeoDataImpl& d, ZaDbDwgFiler* filer) {
  // In radians, as the conversion to degrees further down shows.
  const double theta = d.northDirection();
  // The civil block takes the reference point with its axes exchanged and without z: (10, 20, 5)
  // becomes (20, 10). The main part of the record keeps the normal order.
  const ZaGePoint2d swapped(d.m_referencePoint.y, d.m_referencePoint.x);
  filer->wrSoftPointerId(d.m_blockTableRecordId);
  filer->wrInt16(d.m_coordinateType);
  filer->wrPoint3d(d.m_referencePoint);
  filer->wrInt32(d.m_horizontalUnits);
  filer->wrPoint3d(d.m_designPoint);
  filer->wrPoint3d(ZaGePoint3d());
  filer->wrVector3d(d.m_upDirection);
  filer->wrDouble(theta);
  filer->wrPoint3d(ZaGePoint3d(1, 1, 1));
  filer->wrString(d.m_coordinateSystem);
  filer->wrString(d.m_geoRSSTag);
  filer->wrDouble(d.m_horizontalUnitScale);
  filer->wrString(ZaString()), filer->wrString(ZaString());
  writeTags(d, filer);
  writeMesh(d, filer);
  // Two separate flags: the first is the one readOlder tests to see whether the civil block
  // follows, the second is already the first item of that block, which readCivil discards.
  filer->wrBool(true), filer->wrBool(false);
  filer->wrPoint2d(swapped), filer->wrPoint2d(swapped);
  filer->wrInt32(0), filer->wrInt32(0);
  filer->wrPoint2d(ZaGePoint2d()), filer->wrPoint2d(ZaGePoint2d());
  filer->wrBool(false);
  // The same angle twice, first in degrees and then in radians: a quarter turn goes out as 90 and
  // then about 1.5708. readCivil skips both, as the angle was already read from the main part.
  filer->wrDouble(theta / M_PI * 180.0), filer->wrDouble(theta);
  filer->wrInt32(d.m_scaleEstimationMethod);
  filer->wrDouble(d.m_scaleFactor);
  filer->wrBool(d.m_doSeaLevelCorrection);
  filer->wrDouble(d.m_seaLevelElevation);
  filer->wrDouble(d.m_coordinateProjectionRadius);
}

// ----- DXF -----

void writeCoordinateSystem(ZaDbDxfFiler* filer, const ZaString& text) {
  const std::wstring all = text.c_str();
  std::size_t at = 0;
  // The strict comparison leaves the last piece, even a full one, for group 301. 600 characters
  // give two 303 groups of 250 and a 301 of 100; 500 give one 303 and one 301 of 250 each. Short
  // or empty text writes only the 301, so the closing group is present in every case.
  while (all.size() - at > std::size_t(kPiece)) {
    filer->wrString(303, ZaString(all.substr(at, kPiece).c_str()));
    at += kPiece;
  }
  filer->wrString(301, ZaString(all.substr(at).c_str()));
}

// The source code is a parameter because the layouts number the points differently: the current
// one uses 13 and 14, as its group 12 holds the north direction, and the older one uses 12 and 13.
// Destination points take the next code up.
void writeDxfMesh(const ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer, int sourceCode) {
  const std::int32_t points = std::int32_t(d.m_meshSourcePoints.size());
  filer->wrInt32(93, points);
  for (std::int32_t i = 0; i < points; ++i) {
    filer->wrPoint2d(sourceCode, d.m_meshSourcePoints[i]);
    filer->wrPoint2d(sourceCode + 1, i < std::int32_t(d.m_meshDestinationPoints.size())
                                         ? d.m_meshDestinationPoints[i]
                                         : ZaGePoint2d());
  }
  filer->wrInt32(96, std::int32_t(d.m_meshFaces.size()));
  for (const ZaGeoMeshFace& face : d.m_meshFaces)
    filer->wrInt32(97, face.first), filer->wrInt32(98, face.second), filer->wrInt32(99, face.third);
}

void writeDxfTags(const ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer) {
  filer->wrString(305, d.m_observationFrom);
  filer->wrString(306, d.m_observationTo);
  filer->wrString(307, d.m_observationCoverage);
}

// The version must be the first group, since dxfInFields refuses a record that starts with
// anything but 90. Most later groups are found by code, but the 303 pieces must precede their 301,
// and each 97 must precede its 98 and 99.
void writeDxfCurrent(const ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer, std::int32_t version) {
  filer->wrInt32(90, version);
  filer->wrObjectId(330, d.m_blockTableRecordId);
  filer->wrInt16(70, d.m_coordinateType);
  filer->wrPoint3d(10, d.m_designPoint);
  filer->wrPoint3d(11, d.m_referencePoint);
  filer->wrDouble(40, d.m_horizontalUnitScale);
  filer->wrInt32(91, d.m_horizontalUnits);
  filer->wrDouble(41, d.m_verticalUnitScale);
  filer->wrInt32(92, d.m_verticalUnits);
  filer->wrVector3d(210, d.m_upDirection);
  filer->wrVector2d(12, d.m_northDirectionVector);
  filer->wrInt32(95, d.m_scaleEstimationMethod);
  filer->wrDouble(141, d.m_scaleFactor);
  filer->wrBool(294, d.m_doSeaLevelCorrection);
  filer->wrDouble(142, d.m_seaLevelElevation);
  filer->wrDouble(143, d.m_coordinateProjectionRadius);
  writeCoordinateSystem(filer, d.m_coordinateSystem);
  filer->wrString(302, d.m_geoRSSTag);
  writeDxfTags(d, filer);
  writeDxfMesh(d, filer, 13);
}

void writeDxfOlder(const ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer) {
  const double theta = d.northDirection();
  const ZaGePoint2d swapped(d.m_referencePoint.y, d.m_referencePoint.x);
  filer->wrInt32(90, 1);
  filer->wrInt16(70, d.m_coordinateType);
  filer->wrObjectId(330, d.m_blockTableRecordId);
  // Groups 40 and 41 are coordinates here but unit scales in the current layout, and 11 changes
  // meaning too, which is why each layout has its own reader switch.
  filer->wrDouble(40, d.m_referencePoint.x);
  filer->wrDouble(41, d.m_referencePoint.y);
  filer->wrDouble(42, d.m_referencePoint.z);
  filer->wrInt32(91, d.m_horizontalUnits);
  filer->wrPoint3d(10, d.m_designPoint);
  filer->wrPoint3d(11, ZaGePoint3d());
  filer->wrVector3d(210, d.m_upDirection);
  filer->wrAngle(52, theta);
  filer->wrDouble(43, 1.0), filer->wrDouble(44, 1.0), filer->wrDouble(45, 1.0);
  writeCoordinateSystem(filer, d.m_coordinateSystem);
  filer->wrString(302, d.m_geoRSSTag);
  filer->wrDouble(46, d.m_horizontalUnitScale);
  filer->wrString(303, ZaString());
  filer->wrString(304, ZaString());
  writeDxfTags(d, filer);
  writeDxfMesh(d, filer, 12);
  // Groups 3 and 4 bracket the civil settings. Inside them codes are reused, such as 93, which
  // outside is the mesh point count, so the reader handles the bracketed part in a loop of its
  // own.
  filer->wrString(3, lit::kCivilBegin);
  filer->wrBool(292, false);
  filer->wrPoint2d(14, swapped), filer->wrPoint2d(15, swapped);
  filer->wrInt32(93, 0), filer->wrInt32(94, 0);
  filer->wrBool(293, false);
  filer->wrPoint2d(16, ZaGePoint2d()), filer->wrPoint2d(17, ZaGePoint2d());
  filer->wrAngle(54, theta);
  filer->wrDouble(140, theta);
  filer->wrInt32(95, d.m_scaleEstimationMethod);
  filer->wrDouble(141, d.m_scaleFactor);
  filer->wrBool(294, d.m_doSeaLevelCorrection);
  filer->wrDouble(142, d.m_seaLevelElevation);
  filer->wrDouble(143, d.m_coordinateProjectionRadius);
  filer->wrString(4, lit::kCivilEnd);
}

// The mesh groups both readers share; false for another group.
bool readDxfMeshGroup(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer, int code) {
  switch (code) {
    case 93: filer->rdInt32(); return true;  // the arrays grow as points come
    case 96: filer->rdInt32(); return true;
    // Group 97 opens a new face with its other two indices at 0; the 98 and 99 that follow fill in
    // the latest face.
    case 97: d.m_meshFaces.push_back(ZaGeoMeshFace{filer->rdInt32(), 0, 0}); return true;
    case 98: {
      const std::int32_t index = filer->rdInt32();
      // A 98 or 99 that comes before any 97 has no face to go to; its value is read and ignored.
      if (!d.m_meshFaces.empty()) d.m_meshFaces.last().second = index;
      return true;
    }
    case 99: {
      const std::int32_t index = filer->rdInt32();
      if (!d.m_meshFaces.empty()) d.m_meshFaces.last().third = index;
      return true;
    }
    case 305: filer->rdString(d.m_observationFrom); return true;
    case 306: filer->rdString(d.m_observationTo); return true;
    case 307: filer->rdString(d.m_observationCoverage); return true;
    default: return false;
  }
}

// Turns the filer's out-parameter read into a returned value, so that a case can append or assign
// it in one expression.
ZaGePoint2d point2d(ZaDbDxfFiler* filer) {
  ZaGePoint2d p;
  filer->rdPoint2d(p);
  return p;
}

ZaGePoint3d point3d(ZaDbDxfFiler* filer) {
  ZaGePoint3d p;
  filer->rdPoint3d(p);
  return p;
}

// The civil settings of the older layout, up to group 4.
bool readDxfCivilGroup(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer, int code) {
  switch (code) {
    case 95: d.m_scaleEstimationMethod = filer->rdInt32(); return true;
    case 141: d.m_scaleFactor = filer->rdDouble(); return true;
    case 142: d.m_seaLevelElevation = filer->rdDouble(); return true;
    case 143: d.m_coordinateProjectionRadius = filer->rdDouble(); return true;
    case 294: d.m_doSeaLevelCorrection = filer->rdBool(); return true;
    default: return false;
  }
}

// Entered once group 3 has been read. Codes that readDxfCivilGroup does not know are passed over,
// so the swapped points and the reused 93 never reach the mesh arrays. If no group 4 comes, the
// loop ends with the subclass data.
void readDxfCivil(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer) {
  while (inSubclass(filer)) {
    const int code = filer->nextItem();
    if (code == 4) return;
    readDxfCivilGroup(d, filer, code);
  }
}

void readDxfCurrentGroup(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer, int code, ZaString& pieces) {
  switch (code) {
    case 10: d.m_designPoint = point3d(filer); break;
    case 11: d.m_referencePoint = point3d(filer); break;
    case 12: filer->rdVector2d(d.m_northDirectionVector); break;
    case 13: d.m_meshSourcePoints.push_back(point2d(filer)); break;
    case 14: d.m_meshDestinationPoints.push_back(point2d(filer)); break;
    case 40: d.m_horizontalUnitScale = filer->rdDouble(); break;
    case 41: d.m_verticalUnitScale = filer->rdDouble(); break;
    // Not written by writeDxfCurrent, which puts the elevation in group 11. When a 42 is present
    // after the 11, it replaces the z read there.
    case 42: d.m_referencePoint.z = filer->rdDouble(); break;
    case 70: d.m_coordinateType = filer->rdInt16(); break;
    case 91: d.m_horizontalUnits = filer->rdInt32(); break;
    case 92: d.m_verticalUnits = filer->rdInt32(); break;
    case 210: filer->rdVector3d(d.m_upDirection); break;
    // Closes the text: the 303 pieces gathered so far plus this last one replace the old
    // coordinate system. The pieces live in readDxfCurrent, because they must outlast the single
    // group handled by one call.
    case 301: d.m_coordinateSystem = pieces + filer->rdString(); break;
    case 302: filer->rdString(d.m_geoRSSTag); break;
    case 303: pieces += filer->rdString(); break;
    case 330: d.m_blockTableRecordId = filer->rdObjectId(); break;
    default:
      // The two helpers share no code, so their order does not matter; a group neither knows is
      // ignored.
      if (!readDxfCivilGroup(d, filer, code)) readDxfMeshGroup(d, filer, code);
      break;
  }
}

void readDxfCurrent(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer) {
  ZaString pieces;
  while (inSubclass(filer)) readDxfCurrentGroup(d, filer, filer->nextItem(), pieces);
}

void readDxfOlderGroup(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer, int code) {
  switch (code) {
    // The marker text is consumed but not compared; the group code alone starts the civil loop,
    // which returns here after group 4.
    case 3: filer->rdString(), readDxfCivil(d, filer); break;
    case 10: d.m_designPoint = point3d(filer); break;
    // Read only to be dropped, like its counterpart in the DWG record.
    case 11: point3d(filer); break;
    case 12: d.m_meshSourcePoints.push_back(point2d(filer)); break;
    case 13: d.m_meshDestinationPoints.push_back(point2d(filer)); break;
    case 40: d.m_referencePoint.x = filer->rdDouble(); break;
    case 41: d.m_referencePoint.y = filer->rdDouble(); break;
    case 42: d.m_referencePoint.z = filer->rdDouble(); break;
    case 46: d.m_horizontalUnitScale = d.m_verticalUnitScale = filer->rdDouble(); break;
    case 52: d.setNorthAngle(filer->rdAngle()); break;
    case 70: d.m_coordinateType = filer->rdInt16(); break;
    case 91: d.m_horizontalUnits = d.m_verticalUnits = filer->rdInt32(); break;
    case 210: filer->rdVector3d(d.m_upDirection); break;
    case 301:
    // Both codes append straight to the member, so the text builds up in file order and no
    // separate buffer is needed.
    case 303: d.m_coordinateSystem += filer->rdString(); break;
    case 302: filer->rdString(d.m_geoRSSTag); break;
    case 330: d.m_blockTableRecordId = filer->rdObjectId(); break;
    default: readDxfMeshGroup(d, filer, code); break;
  }
}

void readDxfOlder(ZaDbGeoDataImpl& d, ZaDbDxfFiler* filer) {
  while (inSubclass(filer)) readDxfOlderGroup(d, filer, filer->nextItem());
}
}  // namespace zadb_geodata_filing

ZaResult ZaDbGeoDataImpl::dwgInFields(ZaDbDwgFiler* filer) {
  using namespace zadb_geodata_filing;
  ZaDb::MaintReleaseVer maint = ZaDb::kMReleaseCurrent;
  filer->dwgVersion(&maint);
  m_maintenanceVersion = maint;
  const std::int32_t version = filer->rdInt32();
  // An unknown version is refused before any further field is read, since its layout cannot be
  // known; the caller gets eMakeMeProxy.
  if (version < 1 || version > 3) return eMakeMeProxy;
  if (version == 1) readOlder(*this, filer);
  else readCurrent(*this, filer);
  return eOk;
}

void ZaDbGeoDataImpl::dwgOutFields(ZaDbDwgFiler* filer) const {
  using namespace zadb_geodata_filing;
  // The layout follows the version of the file being written, not the one the object was read
  // from, so saving to an older format converts the data.
  const std::int32_t version = objectVersion(filer->dwgVersion());
  filer->wrInt32(version);
  if (version == 1) writeOlder(*this, filer);
  else writeCurrent(*this, filer);
}

ZaResult ZaDbGeoDataImpl::dxfInFields(ZaDbDxfFiler* filer) {
  using namespace zadb_geodata_filing;
  ZaDb::MaintReleaseVer maint = ZaDb::kMReleaseCurrent;
  filer->dwgVersion(&maint);
  m_maintenanceVersion = maint;
  // DXF mesh groups arrive one at a time and are appended, so the arrays must be emptied before
  // the first group rather than at a count, as readMesh does.
  clearMesh();
  if (!inSubclass(filer) || filer->nextItem() != 90) return eInvalidGroupCode;
  const std::int32_t version = filer->rdInt32();
  if (version == 1) readDxfOlder(*this, filer);
  else if (version == 2 || version == 3) readDxfCurrent(*this, filer);
  else return eMakeMeProxy;
  // Source and destination points come from separate groups and may differ in number. Points
  // without partners make the mapping unusable, so the whole mesh is dropped, faces included,
  // while the other fields stay and the read still succeeds.
  if (m_meshSourcePoints.size() != m_meshDestinationPoints.size()) clearMesh();
  return eOk;
}

void ZaDbGeoDataImpl::dxfOutFields(ZaDbDxfFiler* filer) const {
  using namespace zadb_geodata_filing;
  const std::int32_t version = objectVersion(filer->dwgVersion());
  if (version == 1) writeDxfOlder(*this, filer);
  else writeDxfCurrent(*this, filer, version);
}

ZaResult ZaDbGeoData::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  // The base class part comes first in the record, so it must be read first; if it fails, the
  // filer is not at the geographic fields and the implementation is left untouched.
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  return geoImpl()->dwgInFields(filer);
}

ZaResult ZaDbGeoData::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  geoImpl()->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbGeoData::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // The implementation expects the filer just past this marker, with group 90 next.
  if (!filer->atSubclassData(zadb_geodata_filing::lit::kClassName)) return eMakeMeProxy;
  return geoImpl()->dxfInFields(filer);
}

ZaResult ZaDbGeoData::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  // Has to stand between the base class groups and the version group, because dxfInFields looks
  // for it exactly there.
  filer->wrSubclassMarker(zadb_geodata_filing::lit::kClassName);
  geoImpl()->dxfOutFields(filer);
  return eOk;
}
