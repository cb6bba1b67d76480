// Viewport filing: the DWG fields by version, the DXF groups of the current
// form and of the R12 form, and the rule that a viewport read with status 0
// in the paper-space block is off.
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

namespace {
// Ids are read in chunks of at most this many, so a damaged count is
// bounded by the bytes that remain before anything is reserved.
constexpr std::uint32_t kViewportIdChunk = 65535;

// Splits the code below in two: a file filer gets the layer count after the ids and only live ids,
// other filers get the full list with its count first.
bool vpIsFileFiler(const ZaDbFiler* filer) { return filer->filerType() == ZaDb::kFileFiler; }

// The soft flag picks the reference kind, and vpReadId must be given the same flag for the same
// version, or the id is read as the wrong kind.
void vpWriteId(ZaDbDwgFiler* filer, const ZaDbObjectId& id, bool soft) {
  if (soft) filer->wrSoftPointerId(id);
  else filer->wrHardPointerId(id);
}

ZaDbObjectId vpReadId(ZaDbDwgFiler* filer, bool soft) {
  return soft ? filer->rdSoftPointerId() : filer->rdHardPointerId();
}

// A file stream keeps ids apart from the data, so the count written after
// them is read first; one-stream filers get the count first.
void vpWriteLayers(ZaDbDwgFiler* filer, const ZaDbObjectIdArray& ids, bool soft) {
  // The count here is the full length, so erased ids have to go out too; leaving one out would
  // make vpReadLayers take the next field for an id.
  if (!vpIsFileFiler(filer)) {
    filer->wrInt32(std::int32_t(ids.length()));
    for (const ZaDbObjectId& id : ids) vpWriteId(filer, id, soft);
    return;
  }
  // Erased ids stay out of files, so the count is taken while writing: 5 ids of which 2 are erased
  // give 3 ids and the count 3.
  std::int32_t written = 0;
  for (const ZaDbObjectId& id : ids)
    if (!id.isErased()) vpWriteId(filer, id, soft), ++written;
  filer->wrInt32(written);
}

// Appends to the list without emptying it; dwgInFields clears it before the view is read.
void vpReadLayers(ZaDbDwgFiler* filer, ZaDbObjectIdArray& ids, bool soft) {
  const std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 1);
  const bool file = vpIsFileFiler(filer);
  for (std::int32_t i = 0; i < count; ++i) {
    // Room grows a chunk at a time as ids really arrive. A count of 100000 reserves 65535 at i = 0
    // and the remaining 34465 at i = 65535.
    if (std::uint32_t(i) % kViewportIdChunk == 0)
      ids.reserve(ids.length() + std::min<std::uint32_t>(kViewportIdChunk, std::uint32_t(count - i)));
    ZaDbObjectId id = vpReadId(filer, soft);
    // A null id from a file is dropped, while other filers keep it so that the list comes back
    // with the length it was written with.
    if (!file || !id.isNull()) ids.append(id);
  }
}
}  // namespace

// ----- DWG -----

void ZaDbViewport::dwgOutView(ZaDbDwgFiler* filer) const {
  // The fields carry no tags, so their order and each version test must stay in step with
  // dwgInView; a field added on one side only shifts everything read after it.
  const ZaDbViewportImpl* r = vpImpl();
  const ZaDb::DwgVersion v = filer->dwgVersion();
  filer->wrPoint3d(r->m_viewTarget);
  filer->wrVector3d(r->m_viewDirection);
  filer->wrDouble(r->m_twist);
  filer->wrDouble(r->m_viewHeight);
  filer->wrDouble(r->m_lensLength);
  filer->wrDouble(r->m_frontZ);
  filer->wrDouble(r->m_backZ);
  // The test is for this one version, not a range: later versions do write the snap angle, and the
  // snap base below follows the same rule.
  if (v != ZaDb::kDHL_2100a) filer->wrDouble(r->m_snapAngle);
  filer->wrPoint2d(r->m_viewCenter);
  if (v != ZaDb::kDHL_2100a) filer->wrPoint2d(r->m_snapBase);
  filer->wrVector2d(r->m_snapIncrement);
  filer->wrVector2d(r->m_gridIncrement);
  filer->wrInt16(std::int16_t(r->m_circleSides));
  if (v > ZaDb::kDHL_1800) filer->wrInt16(std::int16_t(r->m_gridMajor));
  // Frozen layers are hard pointers up to kDHL_1015 and soft pointers after it; the DXF codes 341
  // and 331 make the same split.
  vpWriteLayers(filer, r->m_frozenLayers, v > ZaDb::kDHL_1015);
  filer->wrHardPointerId(r->m_clipEntityId);
  // Only these two versions hold the header id among the view fields. Up to kDHL_1014 dwgOutFields
  // writes it in place of the view, and after kDHL_1015 it is not filed at all.
  if (v == ZaDb::kDHL_1500 || v == ZaDb::kDHL_1015) filer->wrHardPointerId(filedHeaderId());
  filer->wrHardPointerId(r->m_namedUcsId);
  filer->wrHardPointerId(r->m_baseUcsId);
  filer->wrInt32(std::int32_t(r->m_status));
  filer->wrString(r->m_plotStyleSheet);
  filer->wrUInt8(r->m_renderMode);
  filer->wrBool(r->m_ucsFlag74);
  filer->wrBool(r->m_ucsPerViewport);
  filer->wrPoint3d(r->m_ucsOrigin);
  filer->wrVector3d(r->m_ucsXAxis);
  filer->wrVector3d(r->m_ucsYAxis);
  filer->wrDouble(r->m_ucsElevation);
  filer->wrInt16(std::int16_t(r->m_orthoView));
  if (v > ZaDb::kDHL_1015) filer->wrInt16(r->m_shadePlot);
  if (v > ZaDb::kDHL_1800) dwgOutLighting(filer);
}

// Filed only after kDHL_1800, as the tail of the view. The order and the reference kinds are
// mirrored by dwgInLighting; the sun is the one id here that the viewport owns.
void ZaDbViewport::dwgOutLighting(ZaDbDwgFiler* filer) const {
  const ZaDbViewportImpl* r = vpImpl();
  filer->wrSoftPointerId(r->m_backgroundId);
  filer->wrHardPointerId(r->m_visualStyleId);
  filer->wrSoftPointerId(r->m_shadePlotId);
  filer->wrBool(r->m_defaultLightingOn);
  filer->wrUInt8(r->m_defaultLightingType);
  filer->wrDouble(r->m_brightness);
  filer->wrDouble(r->m_contrast);
  r->m_ambientColor.dwgOut(filer);
  filer->wrHardOwnershipId(r->m_sunId);
}

// Gives the stored id only to a viewport in the database's paper-space block. For one in another
// block, or without a database, the result is null, and callers still write that null so that the
// field keeps its place.
ZaDbObjectId ZaDbViewport::filedHeaderId() const {
  ZaDbDatabase* db = database();
  return db && ownerId() == db->paperSpaceId() ? vpImpl()->m_headerId : ZaDbObjectId();
}

ZaResult ZaDbViewport::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  const ZaDbViewportImpl* r = vpImpl();
  filer->wrPoint3d(r->m_centerPoint);
  filer->wrDouble(r->m_width);
  filer->wrDouble(r->m_height);
  const ZaDb::DwgVersion v = filer->dwgVersion();
  // Up to kDHL_1014 the record has no view fields; decomposeForSave puts the view into the MVIEW
  // extended data for those versions instead.
  if (v > ZaDb::kDHL_1014) dwgOutView(filer);
  else filer->wrHardPointerId(filedHeaderId());
  // A raw pointer means something only inside the running process, so it goes to the page filer
  // alone. It is the last field here and is read last in dwgInFields.
  if (filer->filerType() == ZaDb::kPageFiler) filer->wrAddress(r->m_gsView);
  // These versions get no lighting fields, so the sun would go unmentioned; it is handed to the
  // filer as an owned reference instead. Nothing in dwgInFields reads it back.
  if (v >= ZaDb::kDHL_1010 && v <= ZaDb::kDHL_1800 && !r->m_sunId.isNull())
    filer->addReference(r->m_sunId, ZaDb::kHardOwnershipRef);
  return eOk;
}

// Reads in exactly the order of dwgOutView. A field that the version does not hold is skipped and
// keeps the value the object already had.
void ZaDbViewport::dwgInView(ZaDbDwgFiler* filer) {
  ZaDbViewportImpl* r = vpImpl();
  const ZaDb::DwgVersion v = filer->dwgVersion();
  r->m_viewTarget = filer->rdPoint3d();
  r->m_viewDirection = filer->rdVector3d();
  r->m_twist = filer->rdDouble();
  r->m_viewHeight = filer->rdDouble();
  r->m_lensLength = filer->rdDouble();
  r->m_frontZ = filer->rdDouble();
  r->m_backZ = filer->rdDouble();
  if (v != ZaDb::kDHL_2100a) r->m_snapAngle = filer->rdDouble();
  r->m_viewCenter = filer->rdPoint2d();
  if (v != ZaDb::kDHL_2100a) r->m_snapBase = filer->rdPoint2d();
  r->m_snapIncrement = filer->rdVector2d();
  r->m_gridIncrement = filer->rdVector2d();
  // The casts undo each other through the signed 16-bit field: 40000 is written as -25536 and
  // comes back as 40000.
  r->m_circleSides = std::uint16_t(filer->rdInt16());
  if (v > ZaDb::kDHL_1800) r->m_gridMajor = std::uint16_t(filer->rdInt16());
  vpReadLayers(filer, r->m_frozenLayers, v > ZaDb::kDHL_1015);
  r->m_clipEntityId = filer->rdHardPointerId();
  if (v == ZaDb::kDHL_1500 || v == ZaDb::kDHL_1015) r->m_headerId = filer->rdHardPointerId();
  r->m_namedUcsId = filer->rdHardPointerId();
  r->m_baseUcsId = filer->rdHardPointerId();
  r->m_status = std::uint32_t(filer->rdInt32());
  r->m_plotStyleSheet = filer->rdString();
  // The byte comes from outside, so it goes through the clamping setter and not straight into the
  // field; DXF code 281 does the same.
  r->setRenderModeClamped(filer->rdUInt8());
  r->m_ucsFlag74 = filer->rdBool();
  r->m_ucsPerViewport = filer->rdBool();
  r->m_ucsOrigin = filer->rdPoint3d();
  r->m_ucsXAxis = filer->rdVector3d();
  r->m_ucsYAxis = filer->rdVector3d();
  r->m_ucsElevation = filer->rdDouble();
  r->m_orthoView = filer->rdInt16();
  if (v > ZaDb::kDHL_1015) r->m_shadePlot = filer->rdInt16();
  if (v > ZaDb::kDHL_1800) dwgInLighting(filer);
}

void ZaDbViewport::dwgInLighting(ZaDbDwgFiler* filer) {
  ZaDbViewportImpl* r = vpImpl();
  r->m_backgroundId = filer->rdSoftPointerId();
  r->m_visualStyleId = filer->rdHardPointerId();
  r->m_shadePlotId = filer->rdSoftPointerId();
  r->m_defaultLightingOn = filer->rdBool();
  r->m_defaultLightingType = filer->rdUInt8();
  r->m_brightness = filer->rdDouble();
  r->m_contrast = filer->rdDouble();
  r->m_ambientColor.dwgIn(filer);
  r->m_sunId = filer->rdHardOwnershipId();
}

// Replaces the stored fields in the order dwgOutFields wrote them, starting with the entity's own
// data.
ZaResult ZaDbViewport::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaDbEntity::dwgInFields(filer);
  ZaDbViewportImpl* r = vpImpl();
  r->m_centerPoint = filer->rdPoint3d();
  r->m_width = filer->rdDouble();
  r->m_height = filer->rdDouble();
  // Cleared for every version, since vpReadLayers appends. With an older file the list stays empty
  // here, and composeForLoad later adds the layers named in the MVIEW record.
  r->m_frozenLayers.setLogicalLength(0);
  if (filer->dwgVersion() > ZaDb::kDHL_1014) dwgInView(filer);
  else r->m_headerId = filer->rdHardPointerId();
  if (filer->filerType() == ZaDb::kPageFiler) r->m_gsView = static_cast<ZaGsView*>(filer->rdAddress());
  return eOk;
}

// ----- DXF -----

void ZaDbViewport::dxfOutView(ZaDbDxfFiler* filer) const {
  // Called for versions after kDHL_1014 only. Items are found by their group code when read, so a
  // code changed here must also change in the dxfIn switches.
  const ZaDbViewportImpl* r = vpImpl();
  filer->wrPoint2d(12, r->m_viewCenter);
  filer->wrPoint2d(13, r->m_snapBase);
  filer->wrVector2d(14, r->m_snapIncrement);
  filer->wrVector2d(15, r->m_gridIncrement);
  filer->wrVector3d(16, r->m_viewDirection);
  filer->wrPoint3d(17, r->m_viewTarget);
  filer->wrDouble(42, r->m_lensLength);
  filer->wrDouble(43, r->m_frontZ);
  filer->wrDouble(44, r->m_backZ);
  filer->wrDouble(45, r->m_viewHeight);
  filer->wrAngle(50, r->m_snapAngle);
  filer->wrAngle(51, r->m_twist);
  filer->wrInt16(72, std::int16_t(r->m_circleSides));
  // In DXF, 331 is a soft pointer and 341 a hard one. The reader accepts both whatever the
  // version.
  const int layerCode = filer->dwgVersion() > ZaDb::kDHL_1015 ? 331 : 341;
  // One item per layer under the same code and no count, so an erased layer can be left out for
  // every filer.
  for (const ZaDbObjectId& id : r->m_frozenLayers)
    if (!id.isErased()) filer->wrObjectId(layerCode, id);
  // This is the whole status word; the 68 item written by dxfOutFields is a separate value, read
  // into its own field.
  filer->wrInt32(90, std::int32_t(r->m_status));
  filer->wrObjectIdOpt(340, r->m_clipEntityId);
  filer->wrString(1, r->m_plotStyleSheet);
  filer->wrUInt8(281, r->m_renderMode);
  filer->wrInt16(71, r->m_ucsPerViewport ? 1 : 0);
  filer->wrInt16(74, r->m_ucsFlag74 ? 1 : 0);
  filer->wrPoint3d(110, r->m_ucsOrigin, 16);
  filer->wrVector3d(111, r->m_ucsXAxis, 16);
  filer->wrVector3d(112, r->m_ucsYAxis, 16);
  filer->wrObjectIdOpt(345, r->m_namedUcsId);
  filer->wrObjectIdOpt(346, r->m_baseUcsId);
  filer->wrInt16(79, std::int16_t(r->m_orthoView));
  filer->wrDouble(146, r->m_ucsElevation, 16);
}

void ZaDbViewport::dxfOutSettings(ZaDbDxfFiler* filer) const {
  const ZaDbViewportImpl* r = vpImpl();
  filer->wrInt16(61, std::int16_t(r->m_gridMajor));
  filer->wrObjectIdOpt(332, r->m_backgroundId);
  filer->wrObjectIdOpt(333, r->m_shadePlotId);
  filer->wrObjectIdOpt(348, r->m_visualStyleId);
  filer->wrBool(292, r->m_defaultLightingOn);
  filer->wrUInt8(282, r->m_defaultLightingType);
  filer->wrDouble(141, r->m_brightness);
  filer->wrDouble(142, r->m_contrast);
  // The 1 shifts the colour's group codes, so that 62 becomes 63; the reader's case 63 passes the
  // same offset.
  r->m_ambientColor.dxfOut(filer, 1);
  filer->wrObjectIdOpt(361, r->m_sunId);
}

// Versions up to kDHL_1006 get nothing from this form, not even the entity's data, and still
// report success; dxfOutFields_R12 is the form that handles versions that old.
ZaResult ZaDbViewport::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaDb::DwgVersion v = filer->dwgVersion();
  if (v <= ZaDb::kDHL_1006) return eOk;
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbViewportImpl* r = vpImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kViewportClassName);
  if (v <= ZaDb::kDHL_1012) filer->wrInt16(68, r->statusField());
  filer->wrPoint3d(10, r->m_centerPoint);
  filer->wrDouble(40, r->m_width);
  filer->wrDouble(41, r->m_height);
  if (v >= ZaDb::kDHL_1010 && v <= ZaDb::kDHL_1014) filer->wrInt16(68, r->statusField());
  else if (v > ZaDb::kDHL_1014) filer->wrInt16Opt(68, r->statusField(), 0);
  filer->wrInt16(69, r->number(false));
  if (v > ZaDb::kDHL_1014) dxfOutView(filer);
  if (v > ZaDb::kDHL_1015) filer->wrInt16(170, r->m_shadePlot);
  if (v > ZaDb::kDHL_1800) dxfOutSettings(filer);
  return eOk;
}

// Takes the geometric items. False means the code is not one of these and its value is still
// unread, so the next switch can take it.
bool ZaDbViewport::dxfInViewItem(ZaDbDxfFiler* filer, int code) {
  ZaDbViewportImpl* r = vpImpl();
  switch (code) {
    case 10: filer->rdPoint3d(r->m_centerPoint); return true;
    case 12: filer->rdPoint2d(r->m_viewCenter); return true;
    case 13: filer->rdPoint2d(r->m_snapBase); return true;
    case 14: filer->rdVector2d(r->m_snapIncrement); return true;
    case 15: filer->rdVector2d(r->m_gridIncrement); return true;
    case 16: filer->rdVector3d(r->m_viewDirection); return true;
    case 17: filer->rdPoint3d(r->m_viewTarget); return true;
    case 40: r->m_width = filer->rdDouble(); return true;
    case 41: r->m_height = filer->rdDouble(); return true;
    case 42: r->m_lensLength = filer->rdDouble(); return true;
    case 43: r->m_frontZ = filer->rdDouble(); return true;
    case 44: r->m_backZ = filer->rdDouble(); return true;
    case 45: r->m_viewHeight = filer->rdDouble(); return true;
    case 50: r->m_snapAngle = filer->rdAngle(); return true;
    case 51: r->m_twist = filer->rdAngle(); return true;
    case 110: filer->rdPoint3d(r->m_ucsOrigin); return true;
    case 111: filer->rdVector3d(r->m_ucsXAxis); return true;
    case 112: filer->rdVector3d(r->m_ucsYAxis); return true;
    case 146: r->m_ucsElevation = filer->rdDouble(); return true;
    default: return false;
  }
}

bool ZaDbViewport::dxfInSettingItem(ZaDbDxfFiler* filer, int code) {
  ZaDbViewportImpl* r = vpImpl();
  switch (code) {
    case 1: filer->rdString(r->m_plotStyleSheet); return true;
    case 61: r->m_gridMajor = std::uint16_t(filer->rdInt16()); return true;
    // The colour reads its own items starting with this one, so the item just fetched is put back
    // first; otherwise the colour would miss it.
    case 63: filer->pushBackItem(), r->m_ambientColor.dxfIn(filer, 1); return true;
    // Only remembered here. afterDxfRead acts on it once all items are in, so it does not matter
    // whether 90, which replaces the whole status word, comes earlier or later.
    case 68: r->m_loadedStatus = filer->rdInt16(); return true;
    case 69: r->m_loadedNumber = filer->rdInt16(); return true;
    case 71: r->m_ucsPerViewport = filer->rdInt16() != 0; return true;
    case 72: r->m_circleSides = std::uint16_t(filer->rdInt16()); return true;
    case 74: r->m_ucsFlag74 = filer->rdInt16() != 0; return true;
    case 79: r->m_orthoView = filer->rdInt16(); return true;
    case 90: r->m_status = std::uint32_t(filer->rdInt32()); return true;
    case 141: r->m_brightness = filer->rdDouble(); return true;
    case 142: r->m_contrast = filer->rdDouble(); return true;
    case 170: r->m_shadePlot = filer->rdInt16(); return true;
    case 281: r->setRenderModeClamped(filer->rdUInt8()); return true;
    case 282: r->m_defaultLightingType = filer->rdUInt8(); return true;
    case 292: r->m_defaultLightingOn = filer->rdBool(); return true;
    default: return false;
  }
}

// Tries the three groups in turn. No code stands in more than one switch, so the order does not
// change the result; a new code must keep it so.
bool ZaDbViewport::dxfInItem(ZaDbDxfFiler* filer, int code) {
  if (dxfInViewItem(filer, code) || dxfInSettingItem(filer, code)) return true;
  ZaDbViewportImpl* r = vpImpl();
  switch (code) {
    case 331:
    case 341: {
      // An id whose handle names nothing is kept for the audit to drop;
      // nothing follows it before then.
      ZaDbObjectId id = filer->rdObjectId();
      if (!id.isNull()) r->m_frozenLayers.append(id);
      return true;
    }
    case 332: r->m_backgroundId = filer->rdObjectId(); return true;
    case 333: r->m_shadePlotId = filer->rdObjectId(); return true;
    case 340: r->m_clipEntityId = filer->rdObjectId(); return true;
    case 345: r->m_namedUcsId = filer->rdObjectId(); return true;
    case 346: r->m_baseUcsId = filer->rdObjectId(); return true;
    case 348: r->m_visualStyleId = filer->rdObjectId(); return true;
    case 361: r->m_sunId = filer->rdObjectId(); return true;
    default: return false;
  }
}

// Turns the viewport off when a file gave status 0 and the owner is the paper-space block. Other
// statuses, other owners and other filers leave the on/off state as read, and the owner must be
// set before this runs.
void ZaDbViewport::afterDxfRead(ZaDbDxfFiler* filer) {
  ZaDbViewportImpl* r = vpImpl();
  if (!vpIsFileFiler(filer) || r->m_loadedStatus != 0) return;
  ZaDbDatabase* db = filer->database();
  if (db && ownerId() == db->paperSpaceId()) r->setOff(true);
}

ZaResult ZaDbViewport::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the viewport's marker the entity data is kept, the viewport fields stay as they were,
  // and the read counts as a success.
  if (!filer->atSubclassData(ZaDbFileLiterals::kViewportClassName)) return eOk;
  ZaDbViewportImpl* r = vpImpl();
  // Items 331 and 341 append, so an object read a second time would otherwise keep its old layers
  // as well.
  r->m_frozenLayers.setLogicalLength(0);
  // -1 stands for "no item read". It has to differ from 0, because afterDxfRead would take 0 as an
  // order to switch the viewport off.
  r->m_loadedStatus = -1;
  r->m_loadedNumber = -1;
  // Extended data ends the loop without being consumed, since its items are not fields of the
  // viewport.
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (!dxfInItem(filer, code)) r->dxfReadData(filer, code, nullptr);
  }
  afterDxfRead(filer);
  return eOk;
}

// Holds just the rectangle, status and number. The view of such old versions travels in the MVIEW
// record that decomposeForSave adds to the extended data.
void ZaDbViewport::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbViewportImpl* r = vpImpl();
  const ZaDb::DwgVersion v = filer->dwgVersion();
  // The oldest versions take a flat centre, so z is lost; on reading, no 30 item arrives and z
  // keeps its earlier value.
  if (v < ZaDb::kDHL_1005) filer->wrPoint2d(10, ZaGePoint2d(r->m_centerPoint.x, r->m_centerPoint.y));
  else filer->wrPoint3d(10, r->m_centerPoint);
  filer->wrDouble(40, r->m_width);
  filer->wrDouble(41, r->m_height);
  if (v > ZaDb::kDHL_1006) filer->wrInt16(68, r->statusField());
  filer->wrInt16(69, r->number(false));
}

ZaResult ZaDbViewport::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbViewportImpl* r = vpImpl();
  // This form has no case for 71, the item that carries the flag, so a viewport read from a file
  // starts with it off.
  if (vpIsFileFiler(filer)) r->m_ucsPerViewport = false;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      // The coordinates are taken as separate items 10, 20 and 30, unlike dxfInViewItem, which
      // reads the whole point under 10.
      case 10: r->m_centerPoint.x = filer->rdDouble(); break;
      case 20: r->m_centerPoint.y = filer->rdDouble(); break;
      case 30: r->m_centerPoint.z = filer->rdDouble(); break;
      case 40: r->m_width = filer->rdDouble(); break;
      case 41: r->m_height = filer->rdDouble(); break;
      case 68: r->m_loadedStatus = filer->rdInt16(); break;
      case 69: r->m_loadedNumber = filer->rdInt16(); break;
      default: r->dxfReadData(filer, code, nullptr); break;
    }
  }
  // The rule for status 0 is the same as in the current form and again waits until all items are
  // read.
  afterDxfRead(filer);
  return eOk;
}
