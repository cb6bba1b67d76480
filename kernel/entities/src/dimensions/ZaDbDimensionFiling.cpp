// The dimension base's DXF groups, its DWG file fields and its in-memory
// DWG fields.
#include <cmath>

#include "runtime/text/ZaAnsiString.h"

#include "database/database/ZaDbDatabase.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "common/ZaDbEntFiling.h"
#include "database/objects/ZaDbFields.h"
#include "database/root/ZaDbFileLiterals.h"

namespace ZaDbDimensionFilingDetail {
// Bits added to the dimension type in DXF group 70 and in the flags of the in-memory DWG form. The
// DWG file form has its own layout, the kDwg constants below.
constexpr int kSingleBlockBit = 0x20;
constexpr int kOrdinateXBit = 0x40;
constexpr int kUserTextBit = 0x80;

// Combines the type with the three state bits. A type of 1 with a single-reference block and
// user-placed text gives 1 + 32 + 128 = 161.
std::int16_t flagsOf(const ZaDbDimensionImpl* impl) {
  int flags = impl->getDimTypeFlag();
  if (impl->m_singleBlockReference) flags |= kSingleBlockBit;
  if (impl->m_ordinateXAxis) flags |= kOrdinateXBit;
  if (impl->m_userTextPosition) flags |= kUserTextBit;
  return std::int16_t(flags);
}

/// The name of a record, or the name still waiting to be looked up.
ZaString nameOf(ZaDbDatabase* db, const ZaDbObjectId& id, const ZaString& pending) {
  // A pending name wins over the id, so a name that matched no record when read is written back
  // unchanged instead of being lost.
  if (!pending.isEmpty()) return pending;
  // An erased record counts as no record, so no name of a deleted block or style gets out.
  if (!db || id.isNull() || id.isErased()) return ZaString();
  return db->symbolNameOf(id);
}

/// The user text as a file of `version` keeps it: in the drawing's code
/// page before R2007.
ZaString textForVersion(const ZaDbDimension* dim, ZaDb::DwgVersion version) {
  // The comparison is strict: kDHL_2100a itself still gets the code page form, and only later
  // versions get the text unconverted.
  if (version > ZaDb::kDHL_2100a) return dim->dimImpl()->m_text;
  return ZaString(ZaDbDimensionImpl::getAnsiText(dim));
}

/// The id of `name` found by `lookup`, or the name kept for later.
template <class Lookup>
void readName(ZaDbDxfFiler* filer, ZaDbDatabase* db, ZaDbObjectId& id, ZaString& pending, Lookup lookup) {
  ZaString name;
  filer->rdString(name);
  // Without a database there is nothing to search, so the id stays null and the name is kept as
  // pending.
  id = db ? (db->*lookup)(name) : ZaDbObjectId();
  // A successful lookup clears the pending name. A stale one left here would override the id in
  // nameOf.
  pending = id.isNull() ? name : ZaString();
}
}  // namespace ZaDbDimensionFilingDetail

ZaResult ZaDbDimension::dxfOutFields(ZaDbDxfFiler* filer) const {
  using namespace ZaDbDimensionFilingDetail;
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbDimensionImpl* impl = dimImpl();
  ZaDbDatabase* db = database();
  filer->wrSubclassMarker(ZaDbFileLiterals::kDimensionClassName);
  // The version byte exists only from kDHL_2400a on; the DWG file form applies the same limit.
  if (filer->dwgVersion() >= ZaDb::kDHL_2400a) filer->wrUInt8(280, impl->m_version);
  const ZaString block = nameOf(db, impl->m_dimBlock, impl->m_pendingBlockName);
  if (!block.isEmpty()) filer->wrString(2, block);
  filer->wrPoint3d(10, impl->m_defPoint);
  filer->wrPoint3d(11, impl->m_textPosition);
  // The default position is left out; the reader starts from a default point, so a missing group
  // 12 has the same meaning.
  if (impl->m_blockPosition != ZaGePoint2d()) filer->wrPoint3d(12, dimBlockPosition());
  filer->wrInt16(70, flagsOf(impl));
  if (!impl->m_text.isEmpty()) filer->wrString(1, textForVersion(this, filer->dwgVersion()));
  if (filer->dwgVersion() >= ZaDb::kDHL_1500) {
    filer->wrInt16(71, std::int16_t(impl->m_attachment));
    filer->wrInt16Opt(72, std::int16_t(impl->m_lineSpacingStyle), 1);
    filer->wrDoubleOpt(41, impl->m_lineSpacingFactor, 1.0);
    filer->wrDouble(42, impl->m_measurement);
  }
  if (filer->dwgVersion() >= ZaDb::kDHL_2100a) {
    // Group 73 is the inversion that readers apply to group 75. Writing 0 lets the two arrow
    // groups hold the members' values as they are.
    filer->wrInt16(73, 0);
    filer->wrInt16(74, impl->m_flipArrow1);
    filer->wrInt16(75, impl->m_flipArrow2);
  }
  filer->wrAngleOpt(54, impl->m_blockRotation, 0.0);
  filer->wrAngleOpt(51, impl->m_horizontalRotation, 0.0);
  filer->wrVector3dOpt(210, impl->m_normal, ZaGeVector3d::kZAxis);
  filer->wrAngleOpt(52, impl->m_oblique, 0.0);
  filer->wrAngleOpt(53, impl->m_textRotation, 0.0);
  const ZaString style = nameOf(db, impl->m_dimStyle, impl->m_pendingStyleName);
  if (!style.isEmpty()) filer->wrString(3, style);
  return eOk;
}

namespace ZaDbDimensionFilingDetail {
/// One group of the base section; false for a group it does not know.
bool readGroup(ZaDbDimension* dim, ZaDbDxfFiler* filer, int code, bool& inverted, ZaGePoint3d& blockPos) {
  ZaDbDimensionImpl* impl = dim->dimImpl();
  ZaDbDatabase* db = dim->database();
  switch (code) {
    case 1: filer->rdString(impl->m_text); return true;
    // A block or style that the database cannot find yet is not an error here: readName keeps its
    // name for later.
    case 2: readName(filer, db, impl->m_dimBlock, impl->m_pendingBlockName, &ZaDbDatabase::blockIdOf); return true;
    case 3: readName(filer, db, impl->m_dimStyle, impl->m_pendingStyleName, &ZaDbDatabase::dimStyleIdOf); return true;
    case 10: filer->rdPoint3d(impl->m_defPoint); return true;
    case 11: filer->rdPoint3d(impl->m_textPosition); return true;
    case 12: filer->rdPoint3d(blockPos); return true;
    case 41: impl->m_lineSpacingFactor = filer->rdDouble(); return true;
    case 42: impl->m_measurement = filer->rdDouble(); return true;
    case 51: impl->m_horizontalRotation = filer->rdAngle(); return true;
    case 52: impl->m_oblique = filer->rdAngle(); return true;
    case 53: impl->m_textRotation = filer->rdAngle(); return true;
    case 54: impl->m_blockRotation = filer->rdAngle(); return true;
    case 71: impl->m_attachment = filer->rdInt16(); return true;
    case 72: impl->m_lineSpacingStyle = filer->rdInt16(); return true;
    // Only remembered for group 75, so it takes effect only if it is read before that group.
    case 73: inverted = filer->rdInt16() != 0; return true;
    case 74: impl->m_flipArrow1 = filer->rdInt16() != 0; return true;
    // Group 73 reverses the second arrow alone. With 73 = 1, a 75 of 1 reads as not flipped and a
    // 75 of 0 as flipped; with 73 = 0 the value stands.
    case 75: impl->m_flipArrow2 = (filer->rdInt16() != 0) != inverted; return true;
    case 280: impl->m_version = filer->rdUInt8(); return true;
    default: return false;
  }
}

// Takes only the three state bits and ignores the type bits. From 161 it sets the single-block and
// user-text members and clears the ordinate one.
void readFlags(ZaDbDimensionImpl* impl, std::int16_t flags) {
  impl->m_singleBlockReference = (flags & kSingleBlockBit) != 0;
  impl->m_ordinateXAxis = (flags & kOrdinateXBit) != 0;
  impl->m_userTextPosition = (flags & kUserTextBit) != 0;
}
}  // namespace ZaDbDimensionFilingDetail

ZaResult ZaDbDimension::dxfInFields(ZaDbDxfFiler* filer) {
  using namespace ZaDbDimensionFilingDetail;
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  // When the filer is not at this class's section, the method ends with eOk and leaves the
  // dimension's own fields as they were.
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kDimensionClassName)) return result;
  ZaDbDimensionImpl* impl = dimImpl();
  // Cleared first so that a section without group 70 does not keep an earlier value.
  impl->m_singleBlockReference = false;
  bool inverted = false;
  ZaGePoint3d blockPos;
  ZaDbEntFiling::readSubclass(filer, impl, [&](int code) {
    if (code == 210) {
      ZaGeVector3d n;
      filer->rdVector3d(n);
      impl->m_normal = checkNormal(n, nullptr, objectId());
      return true;
    }
    if (code == 70) {
      readFlags(impl, filer->rdInt16());
      return true;
    }
    return readGroup(this, filer, code, inverted, blockPos);
  });
  // Applied after the loop, when the normal is known too: dxfOutFields writes group 210 after
  // group 12, so the position cannot count on it while groups are still arriving.
  setDimBlockPosition(blockPos);
  return eOk;
}

// The point whose x, y or z group `code` is (10 to 36 in R12 files).
ZaGePoint3d* ZaDbDimension::coordinateOf(int code, ZaGePoint3d& blockPos) {
  // The units digit picks the point and the tens digit the axis. Code 21 is the y of the text
  // position: 21 % 10 = 1 picks the point, and the caller's index 21 / 10 - 1 = 1 picks y. Units
  // of 7 to 9 are no coordinates.
  if (code < 10 || code > 36 || code % 10 > 6) return nullptr;
  switch (code % 10) {
    case 0: return &dimImpl()->m_defPoint;
    case 1: return &dimImpl()->m_textPosition;
    case 2: return &blockPos;
    // Units 3 to 6 ask ownPoint for points 13 to 16. A null answer sends the group on to the
    // caller's switch.
    default: return ownPoint(10 + code % 10);
  }
}

ZaResult ZaDbDimension::dxfInFields_R12(ZaDbDxfFiler* filer) {
  using namespace ZaDbDimensionFilingDetail;
  assertWriteEnabled();
  ZaDbDimensionImpl* impl = dimImpl();
  impl->m_singleBlockReference = false;
  bool inverted = false;
  ZaGePoint3d blockPos;
  // Starts at zero length to mark that no group 210 came; the normal is then left alone after the
  // loop.
  ZaGeVector3d extrusion(0, 0, 0);
  double elevation = 0.0;
  ZaDbEntFiling::readR12(filer, impl, [&](int code) {
    // Coordinates are tried first and read one number at a time, so the point cases 10, 11 and 12
    // of readGroup are not reached from here.
    if (ZaGePoint3d* p = coordinateOf(code, blockPos)) {
      (*p)[unsigned(code / 10 - 1)] = filer->rdDouble();
      return true;
    }
    switch (code) {
      case 38: elevation = filer->rdDouble(); return true;
      case 70: readFlags(impl, filer->rdInt16()); return true;
      case 210: filer->rdVector3d(extrusion); return true;
      // readOwnGroup is asked first and can claim a code before the base reads it; readGroup runs
      // only when it declines.
      default: return readOwnGroup(filer, code) || readGroup(this, filer, code, inverted, blockPos);
    }
  });
  if (!extrusion.isZeroLength()) impl->m_normal = checkNormal(extrusion, nullptr, objectId());
  // Done after the loop so that the place of group 38 among the groups does not matter. An
  // elevation beyond the tolerance replaces the z of the three base points, even one read from a
  // group of its own; the points from ownPoint keep theirs.
  if (std::fabs(elevation) > 1e-10) {
    impl->m_textPosition.z = impl->m_defPoint.z = blockPos.z = elevation;
  }
  setDimBlockPosition(blockPos);
  return eOk;
}

void ZaDbDimension::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  using namespace ZaDbDimensionFilingDetail;
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbDimensionImpl* impl = dimImpl();
  ZaDbDatabase* db = database();
  const ZaDb::DwgVersion version = filer->dwgVersion();
  // Unlike dxfOutFields, this writes group 2 even when the name is empty.
  filer->wrString(2, nameOf(db, impl->m_dimBlock, impl->m_pendingBlockName));
  // Versions before kDHL_1005 get flat points, so the z of the definition point and of the text
  // position is not written.
  if (version < ZaDb::kDHL_1005) {
    filer->wrPoint2d(10, ZaGePoint2d(impl->m_defPoint.x, impl->m_defPoint.y));
    filer->wrPoint2d(11, ZaGePoint2d(impl->m_textPosition.x, impl->m_textPosition.y));
    filer->wrPoint2dOpt(12, impl->m_blockPosition, ZaGePoint2d());
  } else {
    filer->wrPoint3d(10, impl->m_defPoint);
    filer->wrPoint3d(11, impl->m_textPosition);
    if (impl->m_blockPosition != ZaGePoint2d()) filer->wrPoint3d(12, dimBlockPosition());
  }
  filer->wrInt16(70, flagsOf(impl));
  if (!impl->m_text.isEmpty()) filer->wrString(1, textForVersion(this, version));
  if (version > ZaDb::kDHL_1004) {
    filer->wrAngleOpt(51, impl->m_horizontalRotation, 0.0);
    filer->wrVector3dOpt(210, impl->m_normal, ZaGeVector3d::kZAxis);
  }
  filer->wrAngleOpt(53, impl->m_textRotation, 0.0);
  filer->wrAngleOpt(54, impl->m_blockRotation, 0.0);
  const ZaString style = nameOf(db, impl->m_dimStyle, impl->m_pendingStyleName);
  // The style name needs both a version after kDHL_1006 and a name to write.
  if (version > ZaDb::kDHL_1006 && !style.isEmpty()) filer->wrString(3, style);
  writeOwnR12(filer);
}

ZaResult ZaDbDimension::dxfIn(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbEntity::dxfIn(filer);
  // Overrides are checked only after the complete base read has succeeded; a failed read returns
  // its error and leaves them untouched.
  if (result == eOk) dropBadDimVarOverrides();
  return result;
}

namespace ZaDbDimensionFilingDetail {
// The text bit is the reverse of m_userTextPosition: set means the text sits at its default place.
// User-placed text with a single-reference block gives 0x08 + 0x02 = 0x0A, and default text
// without one gives 0x09. The 0x08 bit is written each time and ignored on reading.
constexpr std::uint8_t kDwgDefaultTextBit = 0x01;
constexpr std::uint8_t kDwgSingleBlockBit = 0x02;
constexpr std::uint8_t kDwgAlwaysBit = 0x08;

/// The DWG file form of the base fields, every version.
void dwgInFile(ZaDbDimensionImpl* impl, ZaDbDwgFiler* filer) {
  // The fields carry no tags, so their order and version limits must match dwgOutFile exactly. One
  // field too many or too few shifts everything read after it.
  const ZaDb::DwgVersion version = filer->dwgVersion();
  if (version >= ZaDb::kDHL_2400a) impl->m_version = filer->rdUInt8();
  impl->m_normal = ZaDb::rdR13Extrusion(filer);
  // The x and y pair is read in a statement of its own because C++ does not fix the order in which
  // arguments are evaluated. The z is then the only read inside the constructor call; the block
  // scale below is read the same way.
  const ZaGePoint2d text = filer->rdPoint2d();
  impl->m_textPosition = ZaGePoint3d(text.x, text.y, filer->rdDouble());
  const std::uint8_t flags = filer->rdUInt8();
  impl->m_singleBlockReference = (flags & kDwgSingleBlockBit) && filer->filerType() != ZaDb::kDeepCloneFiler;
  impl->m_userTextPosition = !(flags & kDwgDefaultTextBit);
  impl->m_text = filer->rdString();
  impl->m_textRotation = filer->rdDouble();
  impl->m_horizontalRotation = filer->rdDouble();
  const double sx = filer->rdDouble();
  const double sy = filer->rdDouble();
  impl->m_blockScale = ZaGeScale3d(sx, sy, filer->rdDouble());
  impl->m_blockRotation = filer->rdDouble();
  if (version >= ZaDb::kDHL_1500) {
    impl->m_attachment = filer->rdInt16();
    impl->m_lineSpacingStyle = filer->rdInt16();
    impl->m_lineSpacingFactor = filer->rdDouble();
    impl->m_measurement = filer->rdDouble();
  }
  if (version >= ZaDb::kDHL_2100a) {
    // The same inversion as DXF groups 73 and 75: it must be read before the arrows and changes
    // only the second one.
    const bool inverted = filer->rdBool();
    impl->m_flipArrow1 = filer->rdBool();
    impl->m_flipArrow2 = filer->rdBool() != inverted;
  }
  impl->m_blockPosition = filer->rdPoint2d();
  impl->m_dimStyle = filer->rdHardPointerId();
  impl->m_dimBlock = filer->rdHardPointerId();
}

void dwgOutFile(const ZaDbDimension* dim, ZaDbDwgFiler* filer) {
  const ZaDbDimensionImpl* impl = dim->dimImpl();
  const ZaDb::DwgVersion version = filer->dwgVersion();
  if (version >= ZaDb::kDHL_2400a) filer->wrUInt8(impl->m_version);
  ZaDb::wrR13Extrusion(filer, impl->m_normal);
  filer->wrPoint2d(ZaGePoint2d(impl->m_textPosition.x, impl->m_textPosition.y));
  filer->wrDouble(impl->m_textPosition.z);
  std::uint8_t flags = kDwgAlwaysBit;
  if (!impl->m_userTextPosition) flags |= kDwgDefaultTextBit;
  if (impl->m_singleBlockReference) flags |= kDwgSingleBlockBit;
  filer->wrUInt8(flags);
  // Written even when empty, since a DWG reader expects a string at this position; DXF can leave
  // the group out.
  filer->wrString(textForVersion(dim, version));
  filer->wrDouble(impl->m_textRotation);
  filer->wrDouble(impl->m_horizontalRotation);
  filer->wrDouble(impl->m_blockScale.sx);
  filer->wrDouble(impl->m_blockScale.sy);
  filer->wrDouble(impl->m_blockScale.sz);
  filer->wrDouble(impl->m_blockRotation);
  if (version >= ZaDb::kDHL_1500) {
    filer->wrInt16(std::int16_t(impl->m_attachment));
    filer->wrInt16(std::int16_t(impl->m_lineSpacingStyle));
    filer->wrDouble(impl->m_lineSpacingFactor);
    filer->wrDouble(impl->m_measurement);
  }
  // All three writes hang on the one version test through the comma operators. The leading false
  // is the inversion flag, so the second arrow reads back as stored.
  if (version >= ZaDb::kDHL_2100a) filer->wrBool(false), filer->wrBool(impl->m_flipArrow1), filer->wrBool(impl->m_flipArrow2);
  filer->wrPoint2d(impl->m_blockPosition);
  filer->wrHardPointerId(impl->m_dimStyle);
  filer->wrHardPointerId(impl->m_dimBlock);
}
}  // namespace ZaDbDimensionFilingDetail

// Files carry the fields of their version; copies and undo every field,
// except that a copy leaves the dimension block behind.
ZaResult ZaDbDimension::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbDimensionImpl* impl = dimImpl();
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbDimensionFilingDetail::dwgInFile(impl, filer);
    // The block read with the dimension is its graphics: closing it after
    // the read does not recompute it.
    impl->m_blockCurrent = true;
    return eOk;
  }
  // The in-memory form has no version limits and must mirror dwgOutFields field by field. It also
  // carries what the file form omits, such as the definition point, the oblique angle and the
  // pending names.
  impl->m_version = filer->rdUInt8();
  impl->m_normal = filer->rdVector3d();
  impl->m_defPoint = filer->rdPoint3d();
  impl->m_textPosition = filer->rdPoint3d();
  // These flags use the DXF layout made by flagsOf, not the kDwg bits of the file form.
  ZaDbDimensionFilingDetail::readFlags(impl, filer->rdInt16());
  impl->m_text = filer->rdString();
  impl->m_textRotation = filer->rdDouble();
  impl->m_horizontalRotation = filer->rdDouble();
  const double sx = filer->rdDouble();
  const double sy = filer->rdDouble();
  impl->m_blockScale = ZaGeScale3d(sx, sy, filer->rdDouble());
  impl->m_blockRotation = filer->rdDouble();
  impl->m_attachment = filer->rdInt16();
  impl->m_lineSpacingStyle = filer->rdInt16();
  impl->m_lineSpacingFactor = filer->rdDouble();
  impl->m_measurement = filer->rdDouble();
  impl->m_oblique = filer->rdDouble();
  impl->m_flipArrow1 = filer->rdBool();
  // No inversion flag exists in this form, so the second arrow is taken as it stands.
  impl->m_flipArrow2 = filer->rdBool();
  impl->m_blockPosition = filer->rdPoint2d();
  impl->m_dimStyle = filer->rdHardPointerId();
  impl->m_dimBlock = filer->rdHardPointerId();
  impl->m_pendingBlockName = filer->rdString();
  impl->m_pendingStyleName = filer->rdString();
  impl->m_textDefinedWidth = filer->rdDouble();
  impl->m_textDefinedHeight = filer->rdDouble();
  // A copy gets a block of its own at its next recompute, never the
  // source's.
  if (filer->filerType() == ZaDb::kCopyFiler) {
    // The id was still read above to keep the stream in step. The pending name has to go as well,
    // because nameOf prefers it and would write out the source's block.
    impl->m_dimBlock = ZaDbObjectId();
    impl->m_pendingBlockName = ZaString();
  }
  return eOk;
}

ZaResult ZaDbDimension::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbDimensionImpl* impl = dimImpl();
  if (filer->filerType() == ZaDb::kFileFiler) {
    ZaDbDimensionFilingDetail::dwgOutFile(this, filer);
    return eOk;
  }
  // A new member that undo or copying must preserve belongs here and at the same position in
  // dwgInFields.
  filer->wrUInt8(impl->m_version);
  filer->wrVector3d(impl->m_normal);
  filer->wrPoint3d(impl->m_defPoint);
  filer->wrPoint3d(impl->m_textPosition);
  filer->wrInt16(ZaDbDimensionFilingDetail::flagsOf(impl));
  // The text goes out unconverted, so undo and copies do not depend on what the drawing's code
  // page can hold.
  filer->wrString(impl->m_text);
  filer->wrDouble(impl->m_textRotation);
  filer->wrDouble(impl->m_horizontalRotation);
  filer->wrDouble(impl->m_blockScale.sx);
  filer->wrDouble(impl->m_blockScale.sy);
  filer->wrDouble(impl->m_blockScale.sz);
  filer->wrDouble(impl->m_blockRotation);
  filer->wrInt16(std::int16_t(impl->m_attachment));
  filer->wrInt16(std::int16_t(impl->m_lineSpacingStyle));
  filer->wrDouble(impl->m_lineSpacingFactor);
  filer->wrDouble(impl->m_measurement);
  filer->wrDouble(impl->m_oblique);
  filer->wrBool(impl->m_flipArrow1);
  filer->wrBool(impl->m_flipArrow2);
  filer->wrPoint2d(impl->m_blockPosition);
  filer->wrHardPointerId(impl->m_dimStyle);
  filer->wrHardPointerId(impl->m_dimBlock);
  // Pending names travel along so that a lookup still open survives undo; a copy keeps only the
  // style name.
  filer->wrString(impl->m_pendingBlockName);
  filer->wrString(impl->m_pendingStyleName);
  filer->wrDouble(impl->m_textDefinedWidth);
  filer->wrDouble(impl->m_textDefinedHeight);
  return eOk;
}
