// MText filing: the DWG record with its version-dependent parts (reference
// height, background, redundant R2018 data with the columns) and the DXF
// record with the contents in chunks and the columns as an embedded object.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/text/ZaAnsiString.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntFiling.h"
#include "database/objects/ZaDbFields.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/text/ZaDbMText.h"
#include "text/ZaDbTextMeasure.h"
#include "text/ZaDbTextStyleRef.h"
#include "runtime/rx/ZaError.h"
#include "database/fonts/ZaTextIterator.h"

namespace ZaDbMTextFilingDetail {
int version(const ZaDbFiler* filer) { return int(filer->dwgVersion()); }
// Tells whether scale, colour and transparency accompany the flags: bit 0x01 asks for them in any
// version, bit 0x10 only above version 31. Flags of 0x10 give false at version 30 and true at
// version 32. The DWG writer and reader must ask the same test, or the fields after it are read
// out of step.
bool backgroundFilled(std::uint8_t flags, int version) { return (flags & 0x01) || (version > 31 && (flags & 0x10)); }
/// The drawing's TEXTSIZE for a text height of exactly 0; a file read
/// under an audit reports the repair on `entity`.
void repairHeight(ZaMTextRendererData& d, const ZaDbFiler* filer, const ZaRxObject* entity) {
  // Just an exact 0 is replaced, by 0.2 when the filer has no database. The audit is asked for on
  // file filers alone; without one the height is set with no report.
  if (d.textHeight != 0.0) return;
  ZaDbDatabase* db = filer->database();
  const double size = db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : 0.2;
  ZaAuditInfo* audit = filer->filerType() == ZaDb::kFileFiler ? filer->getAuditInfo() : nullptr;
  if (audit) {
    ZaString value, fix;
    value.format(L"Height (%g)", d.textHeight);
    fix.format(L"Set to %g", size);
    audit->printError(entity, value, ZaString(L"Not >0"), fix);
    audit->errorsFound(1);
    audit->errorsFixed(1);
  }
  d.textHeight = size;
}
/// True at the start of an embedded object; a filer that knows none (it
/// answers eNotApplicable) has none.
bool atEmbeddedObject(ZaDbDxfFiler* filer) {
  try {
    return filer->atEmbeddedObjectStart();
  } catch (const ZaError& e) {
    if (e.code() != eNotApplicable) throw;
    return false;
  }
}
std::uint8_t attachmentFrom(int v) { return v < 1 || v > 9 ? 1 : std::uint8_t(v); }
// Keeps the low byte and turns 0 or a value above 5 into 5: 0x0103 becomes 3, while -1 becomes 255
// and so 5.
std::uint8_t flowFrom(int v) {
  const int f = v & 0xFF;
  return f == 0 || f > 5 ? 5 : std::uint8_t(f);
}
}  // namespace ZaDbMTextFilingDetail

// ----- DWG -----

void ZaDbMTextImpl::dwgOutFields(ZaDbDwgFiler* filer) const {
  // Writes the fields in the order dwgInFields reads them, under the same version limits; the
  // values carry no tags, so a field added, dropped or moved on one side has to change on the
  // other too.
  const int v = ZaDbMTextFilingDetail::version(filer);
  const ZaMTextRendererData& d = renderData;
  filer->wrPoint3d(d.location);
  ZaDb::wrR13Extrusion(filer, d.normal);
  filer->wrVector3d(d.direction);
  filer->wrDouble(d.definedWidth);
  if (v > 25) filer->wrDouble(d.definedHeight);
  filer->wrDouble(d.textHeight);
  filer->wrInt16(d.attachment);
  filer->wrInt16(d.flowDirection);
  filer->wrDouble(d.actualHeight);
  filer->wrDouble(d.actualWidth);
  if (v <= 26 && filer->filerType() == ZaDb::kFileFiler)
    filer->wrString(ZaString(convertMTextToDwgCodePage(d.contents, database(), m_textStyle)));
  else
    filer->wrString(d.contents);
  filer->wrHardPointerId(ZaDbTextMeasure::styleOrStandard(m_textStyle, database()));
  // The closing false holds a place in the record; dwgInFields reads it and drops it.
  if (v > 21) filer->wrInt16(d.lineSpacingStyle), filer->wrDouble(d.lineSpacingFactor), filer->wrBool(false);
  if (v > 23) {
    filer->wrInt32(background.flags);
    if (ZaDbMTextFilingDetail::backgroundFilled(background.flags, v)) {
      filer->wrDouble(background.scaleFactor);
      background.color.dwgOut(filer);
      filer->wrInt32(std::int32_t(background.transparency.serializeOut()));
    }
  }
  if (v > 31) dwgOutRedundant(filer);
}

void ZaDbMTextImpl::dwgOutRedundant(ZaDbDwgFiler* filer) const {
  // In a file an annotative MText gets a single false here, at which dwgInRedundant stops, so
  // neither the repeated placement nor the columns follow. Other filers get the full block even
  // then.
  if (isAnnotative() && filer->filerType() == ZaDb::kFileFiler) return filer->wrBool(false);
  const ZaMTextRendererData& d = renderData;
  filer->wrBool(true);
  filer->wrInt16(dataVersion);
  filer->wrBool(defaultFlag);
  filer->wrHardPointerId(scaleId);
  filer->wrInt32(d.attachment);
  filer->wrVector3d(d.direction);
  filer->wrPoint3d(d.location);
  filer->wrDouble(d.definedWidth), filer->wrDouble(d.definedHeight);
  filer->wrDouble(d.actualWidth), filer->wrDouble(d.actualHeight);
  filer->wrInt16(std::int16_t(columns.type));
  if (columns.type == 0) return;
  // Heights are listed just for type 2 without automatic height, and then the count written is the
  // number of heights, not columns.count, because the reader takes that many doubles. With three
  // heights stored, 3 goes out as the count and three doubles close the block.
  const bool stored = columns.type == 2 && !columns.autoHeight;
  filer->wrInt32(stored ? std::int32_t(std::int16_t(columns.heights.length())) : columns.count);
  filer->wrDouble(columns.width), filer->wrDouble(columns.gutter);
  filer->wrBool(columns.autoHeight), filer->wrBool(columns.flowReversed);
  if (stored)
    for (unsigned i = 0; i < columns.heights.length(); ++i) filer->wrDouble(columns.heights[i]);
}

void ZaDbMTextImpl::dwgInFields(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  const int v = ZaDbMTextFilingDetail::version(filer);
  ZaMTextRendererData& d = renderData;
  d.location = filer->rdPoint3d();
  const ZaGeVector3d n = ZaDb::rdR13Extrusion(filer);
  d.normal = ZaDb::checkNormal(n, filer->getAuditInfo(), id);
  d.setXDirWithCheck(filer->rdVector3d(), filer->getAuditInfo(), id);
  d.definedWidth = filer->rdDouble();
  if (v > 25) d.definedHeight = filer->rdDouble();
  d.textHeight = filer->rdDouble();
  d.attachment = std::uint8_t(filer->rdInt16());
  d.flowDirection = std::uint8_t(filer->rdInt16());
  d.actualHeight = filer->rdDouble();
  d.actualWidth = filer->rdDouble();
  d.contents = filer->rdString();
  m_textStyle = filer->rdHardPointerId();
  if (v > 21) d.lineSpacingStyle = filer->rdInt16(), d.lineSpacingFactor = filer->rdDouble(), filer->rdBool();
  if (v > 23) {
    background.flags = std::uint8_t(filer->rdInt32());
    if (ZaDbMTextFilingDetail::backgroundFilled(background.flags, v)) {
      background.scaleFactor = filer->rdDouble();
      background.color.dwgIn(filer);
      background.transparency.serializeIn(std::uint32_t(filer->rdInt32()));
    }
  }
  // Cleared before the optional block, so that a record of version 31 or lower, or one whose block
  // opens with false, does not keep the columns this object had before.
  columns.type = 0;
  if (v > 31) dwgInRedundant(filer);
  if (filer->filerType() == ZaDb::kFileFiler) ZaDbMTextFilingDetail::repairHeight(d, filer, getObject());
}

void ZaDbMTextImpl::dwgInRedundant(ZaDbDwgFiler* filer) {
  if (!filer->rdBool()) return;
  dataVersion = filer->rdInt16();
  defaultFlag = filer->rdBool();
  scaleId = filer->rdHardPointerId();
  // These repeat the attachment, direction, location and sizes that dwgInFields has already taken
  // from the main part; they are read only to move past them, and the main values stand.
  filer->rdInt32(), filer->rdVector3d(), filer->rdPoint3d();
  for (int i = 0; i < 4; ++i) filer->rdDouble();
  columns.type = filer->rdInt16();
  if (columns.type == 0) return;
  columns.count = filer->rdInt32();
  columns.width = filer->rdDouble(), columns.gutter = filer->rdDouble();
  columns.autoHeight = filer->rdBool(), columns.flowReversed = filer->rdBool();
  // The opposite of `stored` in dwgOutRedundant: heights follow in the record only when that was
  // true.
  if (columns.autoHeight || columns.type != 2) return;
  const unsigned n = std::uint16_t(columns.count);
  columns.heights.setLogicalLength(0);
  for (unsigned i = 0; i < n; ++i) columns.heights.append(filer->rdDouble());  // each read checked, none sized ahead
}

ZaResult ZaDbMText::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  mtextImpl()->dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbMText::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaDbEntity::dwgInFields(filer);
  mtextImpl()->clearCache();
  mtextImpl()->dwgInFields(filer, objectId());
  return eOk;
}

// ----- DXF -----

bool ZaDbMTextImpl::writesBackground(const ZaDbDxfFiler* filer) const {
  // Matters only for nonzero flags, as dxfOutFields checks that first. A bag gets the details for
  // any flags but 2, a copy for any flags at all, and other filers when backgroundFilled says so;
  // flags of 2 in a file therefore write group 90 alone.
  const std::uint8_t f = background.flags;
  return (ZaDbEntFiling::isBag(filer) && f != 2) || filer->filerType() == ZaDb::kCopyFiler ||
         ZaDbMTextFilingDetail::backgroundFilled(f, ZaDbMTextFilingDetail::version(filer));
}

/// The contents in chunks of about 250 characters that split no escape:
/// group 3 for each chunk but the last, group 1 for the last (also when
/// the text ends exactly at a chunk's limit, so that the record always
/// closes with its group 1). Files of R2004 and older carry the 8-bit form
/// in which each run is in its font's code page; the chunks are cut from
/// that form, so a multi-byte character or an escape stays whole.
void ZaDbMTextImpl::writeContents(ZaDbDxfFiler* filer) const {
  const ZaString c = ZaDbMTextFilingDetail::version(filer) > 26
                         ? renderData.contents
                         : ZaString(convertMTextToDwgCodePage(renderData.contents, database(), m_textStyle));
  if (c.getLength() <= 249) return filer->wrString(1, c);
  std::vector<ZaString> chunks;
  ZaTextIterator it(c.c_str(), -1, true, CP_UNDEFINED, nullptr, nullptr);
  ZaString piece;
  // The result of breakSafely steers the loop: 1 marks the last piece, 0 means nothing is left.
  // Pieces are gathered before writing because the group of each depends on whether another
  // follows: three pieces go out as 3, 3, 1, also when the loop ends on 0.
  for (int more = it.breakSafely(250, piece); more != 0; more = it.breakSafely(250, piece)) {
    chunks.push_back(piece);
    if (more == 1) break;
  }
  for (std::size_t i = 0; i < chunks.size(); ++i) filer->wrString(i + 1 < chunks.size() ? 3 : 1, chunks[i]);
}

/// Group 7 when the filer wants defaults or the style is not "Standard".
void ZaDbMTextImpl::writeStyleName(ZaDbDxfFiler* filer) const {
  const ZaString name = ZaDbTextMeasure::styleNameOf(m_textStyle);
  if (name.isEmpty()) return;
  if (ZaDbTextStyleRef::namedInDxf(*this, m_textStyle, filer)) filer->wrString(7, name);
}

namespace ZaDbMTextFilingDetail {
/// What an entity get shows of `mtext`: placement, sizes and box of the
/// current annotation scale through the public getters (laid out when
/// needed); the stored values without an entity.
ZaMTextRendererData shownOf(const ZaMTextRendererData& stored, const ZaDbMText* mtext) {
  ZaMTextRendererData d = stored;
  if (!mtext) return d;
  d.location = mtext->location(), d.direction = mtext->direction();
  d.textHeight = mtext->textHeight(), d.definedWidth = mtext->width(), d.definedHeight = mtext->height();
  d.attachment = std::uint8_t(mtext->attachment());
  d.actualWidth = mtext->actualWidth(), d.actualHeight = mtext->actualHeight();
  return d;
}
}  // namespace ZaDbMTextFilingDetail

// Files and copies get the stored values, a bag those the entity shows, with groups added that the
// others do not get: 42, 43, 50 and, above version 21, 75. Dropping the entity pointer for
// anything but a bag is what makes shownOf return the stored data.
void ZaDbMTextImpl::dxfOutFields(ZaDbDxfFiler* filer, const ZaDbMText* mtext) const {
  const int v = ZaDbMTextFilingDetail::version(filer);
  const bool bag = ZaDbEntFiling::isBag(filer);
  if (!bag) mtext = nullptr;
  const ZaMTextRendererData d = ZaDbMTextFilingDetail::shownOf(renderData, mtext);
  filer->wrPoint3d(10, d.location);
  // Outside a bag, a height under 1e-16 is written as exactly 0, the value that repairHeight
  // replaces when the record is read back.
  filer->wrDouble(40, bag || d.textHeight >= 1e-16 ? d.textHeight : 0.0);
  filer->wrDouble(41, d.definedWidth);
  if (bag || v >= 26) filer->wrDouble(46, d.definedHeight);
  filer->wrInt16(71, d.attachment);
  filer->wrInt16(72, d.flowDirection);
  writeContents(filer);
  writeStyleName(filer);
  if (bag) filer->wrVector3d(210, d.normal, 16);
  else filer->wrVector3dOpt(210, d.normal, ZaGeVector3d::kZAxis, 16);
  if (bag) filer->wrVector3d(11, d.direction, 16);
  else filer->wrVector3dOpt(11, d.direction, ZaGeVector3d::kXAxis, 16);
  if (bag) filer->wrDouble(42, d.actualWidth), filer->wrDouble(43, d.actualHeight);
  if (bag) filer->wrAngle(50, mtext ? mtext->rotation() : ZaGeVector3d::kXAxis.angleTo(d.direction, d.normal));
  if (v > 21) filer->wrInt16(73, d.lineSpacingStyle), filer->wrDouble(44, d.lineSpacingFactor);
  if (bag && v > 21) filer->wrInt16(75, std::int16_t(mtext ? mtext->getColumnType() : columns.type));
  if (v > 27 && background.flags != 0) {
    filer->wrInt32(90, background.flags);
    if (writesBackground(filer)) {
      background.color.dxfOut(filer, 1);
      filer->wrDouble(45, background.scaleFactor);
      filer->wrInt32(441, std::int32_t(background.transparency.serializeOut()));
    }
  }
  if (v > 31 && columns.type != 0 && filer->filerType() == ZaDb::kFileFiler) dxfOutEmbObject(filer);
}

// Group numbers are used anew inside the object: 10 is the direction and 11 the location, the
// reverse of the main record, and 71 to 74 describe the columns. Group 72 has to come before the
// 46 groups, as dxfInEmbObject empties the heights when it meets 72.
void ZaDbMTextImpl::dxfOutEmbObject(ZaDbDxfFiler* filer) const {
  const ZaMTextRendererData& d = renderData;
  filer->wrEmbeddedObjectStart();
  filer->wrInt16(70, 1);
  filer->wrVector3d(10, d.direction);
  filer->wrPoint3d(11, d.location);
  filer->wrDouble(40, d.definedWidth), filer->wrDouble(41, d.definedHeight);
  filer->wrDouble(42, d.actualWidth), filer->wrDouble(43, d.actualHeight);
  filer->wrInt16(71, std::int16_t(columns.type));
  filer->wrInt16(72, std::int16_t(columns.type == 1 ? columns.count : std::int32_t(columns.heights.length())));
  filer->wrDouble(44, columns.width), filer->wrDouble(45, columns.gutter);
  filer->wrInt16(73, columns.autoHeight ? 1 : 0), filer->wrInt16(74, columns.flowReversed ? 1 : 0);
  for (unsigned i = 0; i < columns.heights.length(); ++i) filer->wrDouble(46, columns.heights[i]);
}

// Groups are taken in whatever order they come; the steps that need the whole record (direction
// from the angle, embedded object, height repair) wait until after the loop. A group that is
// absent leaves its field as it was, except for the contents, which start out empty.
void ZaDbMTextImpl::dxfInFields(ZaDbDxfFiler* filer, const ZaDbObjectId& id) {
  using namespace ZaDbMTextFilingDetail;
  ZaMTextRendererData& d = renderData;
  // Groups 3 and 1 append to the contents, so without this the new text would be added to the old.
  d.contents = ZaString();
  double angle = 0.0;
  bool angleRead = false;
  ZaDbEntFiling::readSubclass(filer, this, [&](int code) {
    switch (code) {
      case 1:
      case 3: {
        ZaString chunk;
        filer->rdString(chunk);
        d.contents += chunk;
        return true;
      }
      case 7: {
        ZaString name;
        filer->rdString(name);
        // A style name can be looked up only in a database; with neither the filer's nor the
        // entity's, the name is read and dropped.
        if (filer->database() || database())
          ZaDbTextMeasure::setTextStyleWithCheck(m_textStyle, name, filer, static_cast<const ZaDbObject*>(getObject()));
        return true;
      }
      case 10: filer->rdPoint3d(d.location); return true;
      case 11: {
        ZaGeVector3d x;
        filer->rdVector3d(x);
        d.setXDirWithCheck(x, filer->getAuditInfo(), id);
        return true;
      }
      case 40: d.textHeight = filer->rdDouble(); return true;
      case 41: d.definedWidth = filer->rdDouble(); return true;
      case 42: d.actualWidth = filer->rdDouble(); return true;
      case 43: d.actualHeight = filer->rdDouble(); return true;
      case 44: d.lineSpacingFactor = filer->rdDouble(); return true;
      case 45: background.scaleFactor = filer->rdDouble(); return true;
      case 46: d.definedHeight = filer->rdDouble(); return true;
      case 50: angle = filer->rdAngle(), angleRead = true; return true;
      // The colour reads its group itself, so the item already taken is put back first.
      case 63: filer->pushBackItem(), background.color.dxfIn(filer, 1); return true;
      case 71: d.attachment = attachmentFrom(filer->rdInt16()); return true;
      case 72: d.flowDirection = flowFrom(filer->rdInt16()); return true;
      case 73: d.lineSpacingStyle = filer->rdInt16(); return true;
      case 90: background.flags = std::uint8_t(filer->rdUInt32()); return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        d.normal = ZaDb::checkNormal(n, filer->getAuditInfo(), id);
        return true;
      }
      case 441: background.transparency.serializeIn(filer->rdUInt32()); return true;
      default: return false;
    }
  });
  // Waits for the end of the loop because group 210 may follow group 50 and the angle lies in the
  // plane of the normal. It overrides a direction from group 11. An angle of 90 degrees with the
  // normal along Z gives (0, 1, 0). The separate flag is needed since 0 is itself a valid angle.
  if (angleRead) d.direction = ZaGeVector3d(std::cos(angle), std::sin(angle), 0).transformBy(ZaGeMatrix3d::planeToWorld(d.normal));
  if (filer->filerType() == ZaDb::kFileFiler && atEmbeddedObject(filer)) dxfInEmbObject(filer);
  if (!ZaDbEntFiling::isBag(filer)) repairHeight(d, filer, getObject());
}

// Needs a reader of its own because the numbers mean other things here: 71 is the column type, not
// the attachment, and 72 the column count, not the flow direction. The repeated placement and
// sizes in 10, 11 and 40 to 43 fall to the default, so the main record's values stand.
void ZaDbMTextImpl::dxfInEmbObject(ZaDbDxfFiler* filer) {
  ZaDbEntFiling::readSubclass(filer, this, [&](int code) {
    switch (code) {
      case 44: columns.width = filer->rdDouble(); return true;
      case 45: columns.gutter = filer->rdDouble(); return true;
      case 46: columns.heights.append(filer->rdDouble()); return true;
      case 71: columns.type = filer->rdInt16(); return true;
      case 72: columns.count = std::uint16_t(filer->rdInt16()), columns.heights.setLogicalLength(0); return true;
      case 73: columns.autoHeight = filer->rdInt16() != 0; return true;
      case 74: columns.flowReversed = filer->rdInt16() != 0; return true;
      default: return true;  // skipped
    }
  });
}

ZaResult ZaDbMText::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kMTextClassName);
  mtextImpl()->dxfOutFields(filer, this);
  return eOk;
}

ZaResult ZaDbMText::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // With no MText section in the data, the MText's own fields and its cached layout stay as they
  // are, and the call still succeeds.
  if (!filer->atSubclassData(ZaDbFileLiterals::kMTextClassName)) return eOk;
  mtextImpl()->clearCache();
  if (ZaDbEntFiling::isBag(filer)) mtextImpl()->dxfInBagFields(filer, this);
  else mtextImpl()->dxfInFields(filer, objectId());
  return eOk;
}
