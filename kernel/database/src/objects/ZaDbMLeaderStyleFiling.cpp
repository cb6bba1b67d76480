// Multileader styles in DWG (two record layouts in files up to R2007) and
// DXF.
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_mleaderfile {

/// Files of R2000 to R2007 hold the text angle type and the always-left
/// flag only in the newer layout, which a maintenance release or the layout
/// marker tells. R13 and R14 files carry the style only as a newer program
/// wrote it, in the newer layout.
bool newLayout(const ZaDbMLeaderStyle* style, ZaDb::DwgVersion version, int maint) {
  if (version > ZaDb::kDHL_1021 || version <= ZaDb::kDHL_1014) return true;
  // At maintenance release 22 or later an R2007 file is taken as the newer layout without looking
  // further. At 21 or below the marker in extended data has to decide.
  if (version == ZaDb::kDHL_1021 && maint > 21) return true;
  // The marker counts whatever number it holds. fixVersionXData puts it on a composed style saved
  // to R2007 or earlier, which is how such a record, written in the newer layout, is recognised
  // when it is read back.
  if (style->xData(ZaDbFileLiterals::kMLeaderVersionApp)) return true;
  // An R2000 or R2004 style with no extended data at all is read as the newer layout. One that
  // carries extended data of other applications but no marker is read as the older layout.
  if (version == ZaDb::kDHL_1015 || version == ZaDb::kDHL_1800) return !style->xData();
  return false;
}

// Reads the part that is the same in both layouts, so it needs no layout flag. DWG values carry no
// tags here: the order and width of each read must match writeLeader exactly, or every later field
// is taken from the wrong place.
void readLeader(ZaDbMLeaderStyleImpl& s, ZaDbDwgFiler* f) {
  s.m_contentType = f->rdInt16();
  s.m_drawMLeaderOrderType = f->rdInt16();
  s.m_drawLeaderOrderType = f->rdInt16();
  // The count is stored as read, with no range check. A value such as 5001 stays in the style
  // until audit reports it and, when fixing, sets it to 2.
  s.m_maxLeaderSegmentsPoints = f->rdInt32();
  s.m_firstSegmentAngleConstraint = f->rdDouble();
  s.m_secondSegmentAngleConstraint = f->rdDouble();
  s.m_leaderLineType = f->rdInt16();
  s.m_leaderLineColor.dwgIn(f);
  s.m_leaderLineTypeId = f->rdHardPointerId();
  s.m_leaderLineWeight = f->rdInt32();
  s.m_enableLanding = f->rdBool();
  s.m_landingGap = f->rdDouble();
  s.m_enableDogleg = f->rdBool();
  s.m_doglegLength = f->rdDouble();
  s.m_description = f->rdString();
  s.m_arrowSymbolId = f->rdHardPointerId();
  s.m_arrowSize = f->rdDouble();
}

// Reads the rest of the common record, directly after readLeader. The newer layout differs from
// the older one only by two extra values in the middle, and the flag must be right before the
// first of them is reached.
void readContent(ZaDbMLeaderStyleImpl& s, ZaDbDwgFiler* f, bool newer) {
  s.m_defaultMTextContents = f->rdString();
  s.m_textStyleId = f->rdHardPointerId();
  s.m_textLeftAttachmentType = f->rdInt16();
  s.m_textRightAttachmentType = f->rdInt16();
  // With the wrong flag the stream slips. If a newer record were read as older, its angle type
  // would land in the alignment type and the colour would start one value too early. In the older
  // layout the member keeps the value it had.
  if (newer) s.m_textAngleType = f->rdInt16();
  s.m_textAlignmentType = f->rdInt16();
  s.m_textColor.dwgIn(f);
  s.m_textHeight = f->rdDouble();
  s.m_enableFrameText = f->rdBool();
  if (newer) s.m_textAlignAlwaysLeft = f->rdBool();
  s.m_alignSpace = f->rdDouble();
  s.m_blockContentId = f->rdHardPointerId();
  s.m_blockColor.dwgIn(f);
  // Separate declarators are evaluated from left to right, so x, y and z come off the stream in
  // that order. Three reads written as arguments of set() would have no guaranteed order.
  const double x = f->rdDouble(), y = f->rdDouble(), z = f->rdDouble();
  s.m_blockScale.set(x, y, z);
  s.m_enableBlockScale = f->rdBool();
  s.m_blockRotation = f->rdDouble();
  s.m_enableBlockRotation = f->rdBool();
  s.m_blockConnectionType = f->rdInt16();
  s.m_scale = f->rdDouble();
  s.m_annotative = f->rdBool();
  s.m_overwritePropChanged = f->rdBool();
  s.m_breakSize = f->rdDouble();
}

void writeLeader(const ZaDbMLeaderStyleImpl& s, ZaDbDwgFiler* f) {
  f->wrInt16(s.m_contentType);
  f->wrInt16(s.m_drawMLeaderOrderType);
  f->wrInt16(s.m_drawLeaderOrderType);
  f->wrInt32(s.m_maxLeaderSegmentsPoints);
  f->wrDouble(s.m_firstSegmentAngleConstraint);
  f->wrDouble(s.m_secondSegmentAngleConstraint);
  f->wrInt16(s.m_leaderLineType);
  s.m_leaderLineColor.dwgOut(f);
  f->wrHardPointerId(s.m_leaderLineTypeId);
  f->wrInt32(s.m_leaderLineWeight);
  f->wrBool(s.m_enableLanding);
  f->wrDouble(s.m_landingGap);
  f->wrBool(s.m_enableDogleg);
  f->wrDouble(s.m_doglegLength);
  f->wrString(s.m_description);
  f->wrHardPointerId(s.m_arrowSymbolId);
  f->wrDouble(s.m_arrowSize);
}

// Writes the newer layout for every file version, including the angle type and the always-left
// flag. A reader of an R2007 or earlier file therefore depends on the maintenance release or the
// marker to know that both values are present.
void writeContent(const ZaDbMLeaderStyleImpl& s, ZaDbDwgFiler* f) {
  f->wrString(s.m_defaultMTextContents);
  f->wrHardPointerId(s.m_textStyleId);
  f->wrInt16(s.m_textLeftAttachmentType);
  f->wrInt16(s.m_textRightAttachmentType);
  f->wrInt16(s.m_textAngleType);
  f->wrInt16(s.m_textAlignmentType);
  s.m_textColor.dwgOut(f);
  f->wrDouble(s.m_textHeight);
  f->wrBool(s.m_enableFrameText);
  f->wrBool(s.m_textAlignAlwaysLeft);
  f->wrDouble(s.m_alignSpace);
  f->wrHardPointerId(s.m_blockContentId);
  s.m_blockColor.dwgOut(f);
  f->wrDouble(s.m_blockScale.sx);
  f->wrDouble(s.m_blockScale.sy);
  f->wrDouble(s.m_blockScale.sz);
  f->wrBool(s.m_enableBlockScale);
  f->wrDouble(s.m_blockRotation);
  f->wrBool(s.m_enableBlockRotation);
  f->wrInt16(s.m_blockConnectionType);
  f->wrDouble(s.m_scale);
  f->wrBool(s.m_annotative);
  f->wrBool(s.m_overwritePropChanged);
  f->wrDouble(s.m_breakSize);
}

}  // namespace zadb_mleaderfile

// Writes the base object, then the class version for files after R2007, the common record, and
// last the fields that came with later releases. A failure of the base stops the writing before
// any style field goes out.
ZaResult ZaDbMLeaderStyle::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_mleaderfile;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  const ZaDbMLeaderStyleImpl& s = *styleImpl();
  const ZaDb::DwgVersion version = f->dwgVersion();
  if (version > ZaDb::kDHL_1021) f->wrInt16(ZaDbMLeaderStyleImpl::m_Version);
  writeLeader(s, f);
  writeContent(s, f);
  if (version > ZaDb::kDHL_1021) {
    // The order here is direction, top, bottom. The DXF groups put bottom before top, so the two
    // writers must not be aligned with each other; each has to match its own reader.
    f->wrInt16(s.m_textAttachmentDirection);
    f->wrInt16(s.m_textTopAttachmentType);
    f->wrInt16(s.m_textBottomAttachmentType);
  }
  // Files up to R2010 have no place for this flag in the record. For R2000 to R2010 files
  // decomposeForSave carries it in the round-trip xrecord when round-trip saving is on.
  if (version > ZaDb::kDHL_1024) f->wrBool(s.m_extendLeaderToText);
  return eOk;
}

ZaResult ZaDbMLeaderStyle::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_mleaderfile;
  assertWriteEnabled();
  // The base must be read first, because newLayout later asks this object for its extended data
  // and would miss the marker if that were not loaded yet.
  ZaResult result = ZaDbObject::dwgInFields(f);
  if (result != eOk) return result;
  ZaDbMLeaderStyleImpl& s = *styleImpl();
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = f->dwgVersion(&maint);
  // The short circuit matters: the number is taken from the stream only for files after R2007,
  // where it exists. On an unknown class version nothing of the style has been read yet, and the
  // object is handed back to be kept as a proxy.
  if (version > ZaDb::kDHL_1021 && f->rdInt16() != ZaDbMLeaderStyleImpl::m_Version) return eMakeMeProxy;
  readLeader(s, f);
  readContent(s, f, newLayout(this, version, int(maint)));
  if (version > ZaDb::kDHL_1021) {
    s.m_textAttachmentDirection = f->rdInt16();
    s.m_textTopAttachmentType = f->rdInt16();
    s.m_textBottomAttachmentType = f->rdInt16();
  }
  if (version > ZaDb::kDHL_1024) s.m_extendLeaderToText = f->rdBool();
  // Only reading from a file asks for a recompute. Other filers, such as those for undo or
  // copying, leave the flag as it was.
  if (f->filerType() == ZaDb::kFileFiler) s.m_modifiedForRecompute = true;
  return eOk;
}

namespace zadb_mleaderfile {

/// Files leave out the references that are not set.
void wrIdIfSet(ZaDbDxfFiler* f, int code, const ZaDbObjectId& id) {
  // A group left out is not a null on reading: readGroup is never called for it, so the member
  // keeps the value it had before dxfInFields.
  if (!id.isNull()) f->wrObjectId(code, id);
}

// Writes the groups common to all file versions. Each value is found again by its code in
// readGroup, so a code changed here must be changed there too, while the order of the lines
// matters less than in DWG.
void writeGroups(const ZaDbMLeaderStyleImpl& s, ZaDbDxfFiler* f) {
  f->wrInt16(170, s.m_contentType);
  f->wrInt16(171, s.m_drawMLeaderOrderType);
  f->wrInt16(172, s.m_drawLeaderOrderType);
  f->wrInt32(90, s.m_maxLeaderSegmentsPoints);
  f->wrDouble(40, s.m_firstSegmentAngleConstraint);
  f->wrDouble(41, s.m_secondSegmentAngleConstraint);
  f->wrInt16(173, s.m_leaderLineType);
  // The packed colour is unsigned but group 91 is a signed 32-bit number. The value 0xC0000000
  // goes out as -1073741824, and the cast back to unsigned in readGroup restores the same bits.
  f->wrInt32(91, std::int32_t(s.m_leaderLineColor.color()));
  wrIdIfSet(f, 340, s.m_leaderLineTypeId);
  f->wrInt32(92, s.m_leaderLineWeight);
  f->wrBool(290, s.m_enableLanding);
  f->wrDouble(42, s.m_landingGap);
  f->wrBool(291, s.m_enableDogleg);
  f->wrDouble(43, s.m_doglegLength);
  f->wrString(3, s.m_description);
  wrIdIfSet(f, 341, s.m_arrowSymbolId);
  f->wrDouble(44, s.m_arrowSize);
  f->wrString(300, s.m_defaultMTextContents);
  wrIdIfSet(f, 342, s.m_textStyleId);
  f->wrInt16(174, s.m_textLeftAttachmentType);
  f->wrInt16(178, s.m_textRightAttachmentType);
  f->wrInt16(175, s.m_textAngleType);
  f->wrInt16(176, s.m_textAlignmentType);
  f->wrInt32(93, std::int32_t(s.m_textColor.color()));
  f->wrDouble(45, s.m_textHeight);
  f->wrBool(292, s.m_enableFrameText);
  f->wrBool(297, s.m_textAlignAlwaysLeft);
  f->wrDouble(46, s.m_alignSpace);
  wrIdIfSet(f, 343, s.m_blockContentId);
  f->wrInt32(94, std::int32_t(s.m_blockColor.color()));
  f->wrDouble(47, s.m_blockScale.sx);
  f->wrDouble(49, s.m_blockScale.sy);
  f->wrDouble(140, s.m_blockScale.sz);
  f->wrBool(293, s.m_enableBlockScale);
  f->wrDouble(141, s.m_blockRotation);
  f->wrBool(294, s.m_enableBlockRotation);
  f->wrInt16(177, s.m_blockConnectionType);
  f->wrDouble(142, s.m_scale);
  // Overwrite comes before annotative here, the reverse of the DWG order. The codes 295 and 296
  // keep the two flags apart.
  f->wrBool(295, s.m_overwritePropChanged);
  f->wrBool(296, s.m_annotative);
  f->wrDouble(143, s.m_breakSize);
}

/// One group into its member; false for an unknown class version.
bool readGroup(ZaDbMLeaderStyleImpl& s, ZaDbDxfFiler* f, int code) {
  // Values are stored as they come, without range checks. A code that is not listed is passed over
  // and still answers true, so groups added by a later program do not make the style unreadable.
  switch (code) {
    // This is the one case that can answer false, which makes dxfInFields return eMakeMeProxy. The
    // version is compared and not stored, and a file without group 179 passes, as files up to
    // R2007 are written without it.
    case 179: return f->rdInt16() == ZaDbMLeaderStyleImpl::m_Version;
    case 170: s.m_contentType = f->rdInt16(); break;
    case 171: s.m_drawMLeaderOrderType = f->rdInt16(); break;
    case 172: s.m_drawLeaderOrderType = f->rdInt16(); break;
    case 90: s.m_maxLeaderSegmentsPoints = f->rdInt32(); break;
    case 40: s.m_firstSegmentAngleConstraint = f->rdDouble(); break;
    case 41: s.m_secondSegmentAngleConstraint = f->rdDouble(); break;
    case 173: s.m_leaderLineType = f->rdInt16(); break;
    case 91: ZaDbMLeaderStyleImpl::setColorFromDxf(std::uint32_t(f->rdInt32()), s.m_leaderLineColor); break;
    case 340: s.m_leaderLineTypeId = f->rdObjectId(); break;
    case 92: s.m_leaderLineWeight = f->rdInt32(); break;
    case 290: s.m_enableLanding = f->rdBool(); break;
    case 42: s.m_landingGap = f->rdDouble(); break;
    case 291: s.m_enableDogleg = f->rdBool(); break;
    case 43: s.m_doglegLength = f->rdDouble(); break;
    case 3: f->rdString(s.m_description); break;
    case 341: s.m_arrowSymbolId = f->rdObjectId(); break;
    case 44: s.m_arrowSize = f->rdDouble(); break;
    case 300: f->rdString(s.m_defaultMTextContents); break;
    case 342: s.m_textStyleId = f->rdObjectId(); break;
    case 174: s.m_textLeftAttachmentType = f->rdInt16(); break;
    case 178: s.m_textRightAttachmentType = f->rdInt16(); break;
    case 175: s.m_textAngleType = f->rdInt16(); break;
    case 176: s.m_textAlignmentType = f->rdInt16(); break;
    case 93: ZaDbMLeaderStyleImpl::setColorFromDxf(std::uint32_t(f->rdInt32()), s.m_textColor); break;
    case 45: s.m_textHeight = f->rdDouble(); break;
    case 292: s.m_enableFrameText = f->rdBool(); break;
    case 297: s.m_textAlignAlwaysLeft = f->rdBool(); break;
    case 46: s.m_alignSpace = f->rdDouble(); break;
    case 343: s.m_blockContentId = f->rdObjectId(); break;
    case 94: ZaDbMLeaderStyleImpl::setColorFromDxf(std::uint32_t(f->rdInt32()), s.m_blockColor); break;
    case 47: s.m_blockScale.sx = f->rdDouble(); break;
    case 49: s.m_blockScale.sy = f->rdDouble(); break;
    case 140: s.m_blockScale.sz = f->rdDouble(); break;
    case 293: s.m_enableBlockScale = f->rdBool(); break;
    case 141: s.m_blockRotation = f->rdDouble(); break;
    case 294: s.m_enableBlockRotation = f->rdBool(); break;
    case 177: s.m_blockConnectionType = f->rdInt16(); break;
    case 142: s.m_scale = f->rdDouble(); break;
    case 295: s.m_overwritePropChanged = f->rdBool(); break;
    case 296: s.m_annotative = f->rdBool(); break;
    case 143: s.m_breakSize = f->rdDouble(); break;
    // These codes belong to the DXF record only. In the round-trip xrecord the same three fields
    // use 272 for the direction, 273 for the bottom and 274 for the top, so the two sets must not
    // be mixed.
    case 271: s.m_textAttachmentDirection = f->rdInt16(); break;
    case 272: s.m_textBottomAttachmentType = f->rdInt16(); break;
    case 273: s.m_textTopAttachmentType = f->rdInt16(); break;
    case 298: s.m_extendLeaderToText = f->rdBool(); break;
    default: break;
  }
  return true;
}

}  // namespace zadb_mleaderfile

// Follows the same version steps as dwgOutFields: the class version and three attachment fields
// after R2007, the extend flag after R2010. The subclass marker must come before the groups, since
// dxfInFields looks for it before it reads any.
ZaResult ZaDbMLeaderStyle::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  const ZaDbMLeaderStyleImpl& s = *styleImpl();
  const ZaDb::DwgVersion version = f->dwgVersion();
  f->wrSubclassMarker(ZaDbFileLiterals::kMLeaderStyleClassName);
  if (version > ZaDb::kDHL_1021) f->wrInt16(179, ZaDbMLeaderStyleImpl::m_Version);
  zadb_mleaderfile::writeGroups(s, f);
  if (version > ZaDb::kDHL_1021) {
    f->wrInt16(271, s.m_textAttachmentDirection);
    f->wrInt16(272, s.m_textBottomAttachmentType);
    f->wrInt16(273, s.m_textTopAttachmentType);
  }
  if (version > ZaDb::kDHL_1024) f->wrBool(298, s.m_extendLeaderToText);
  return eOk;
}

ZaResult ZaDbMLeaderStyle::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  // A record without the style's own subclass section is accepted, and the style keeps the values
  // it has.
  if (!f->atSubclassData(ZaDbFileLiterals::kMLeaderStyleClassName)) return eOk;
  ZaDbMLeaderStyleImpl& s = *styleImpl();
  // Extended data ends the loop because its groups are not fields of the style. An unknown class
  // version leaves at once, and groups read before it stay in the members.
  while (!f->atEOF() && !f->atEndOfObject() && !f->atExtendedData())
    if (!zadb_mleaderfile::readGroup(s, f, f->nextItem())) return eMakeMeProxy;
  // Set for every DXF reading that reaches the end of the groups, with no test of the filer type
  // as in dwgInFields.
  s.m_modifiedForRecompute = true;
  return eOk;
}
