// Single-line text filing: the DWG record in its plain and data-flags
// forms, and the DXF record of R13 and later and of R12 and older files.
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbText.h"
#include "text/ZaDbTextAnnotation.h"
#include "text/ZaDbTextMeasure.h"
#include "text/ZaDbTextStyleRef.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/fonts/ZaTextIterator.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbTextFilingDetail {
// Files the fields of a single-line text through DWG and DXF filers and reads them back. Each
// entry point lets ZaDbEntity file its part first, then handles the text's own data, which lives
// in ZaDbTextImpl. The DWG form is positional: one flags byte says which fields follow, so writer
// and reader must keep the same order. The DXF readers dispatch on group codes, gather the points
// in locals and store them once the groups are read, because position and alignment point share
// one elevation. Bag filers also get groups that other filers leave out at their defaults.
bool isZero(double v) { return v <= 1e-10 && v >= -1e-10; }
/// The drawing's default text height, or `fallback` outside a database.
double textSize(const ZaDbFiler* filer, double fallback) {
  // A filer without a database hands the caller's value back, so a height read earlier is kept.
  ZaDbDatabase* db = filer->database();
  return db ? ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE() : fallback;
}
/// The name of a style id and the id of a style name, through the text
/// style table.
ZaString styleName(const ZaDbObjectId& id) { return ZaDbTextMeasure::styleNameOf(id); }
ZaDbObjectId styleIdByName(const ZaDbDxfFiler* filer, const ZaString& name) {
  return ZaDbTextMeasure::styleIdByName(filer->database(), name);
}
void readStyleName(ZaDbDxfFiler* filer, ZaDbTextImpl* r) {
  ZaString name;
  // The name is taken from the filer even when it cannot be looked up, so the next read starts at
  // the next group. The database test comes first because setTextStyleWithCheck throws eNoDatabase
  // when neither the object nor the filer has one.
  filer->rdString(name);
  if (filer->database() || r->database())
    ZaDbTextMeasure::setTextStyleWithCheck(r->m_textStyle, name, filer, static_cast<const ZaDbObject*>(r->getObject()));
}
// The stored modes and flags keep only the low byte of the 16-bit value: 0x0102 becomes 2, and -1
// becomes 255.
std::uint8_t low8(std::int16_t v) { return std::uint8_t(v & 0xFF); }

/// The per-scale values a record shows.
struct ShownValues {
  ZaGePoint3d position, alignment;
  double height = 0.0, rotation = 0.0;
  int horizontalMode = 0;
};
/// The text's own values, or for a bag filer those of the current
/// annotation scale when its data is not the default one.
ShownValues shownValues(const ZaDbTextImpl& r, bool bag) {
  ShownValues v{r.ocsPosition(), r.ocsAlignmentPoint(), r.m_height, r.m_rotation, r.m_horizontalMode};
  if (!bag) return v;
  const ZaDbObject* object = static_cast<const ZaDbObject*>(r.getObject());
  // Only a bag filer gets this far. Without non-default data for the current scale, the text's own
  // values stand.
  ZaSmartPtr<ZaDbObjectContextData> current = ZaDbTextAnnotation::currentNonDefaultData(object);
  const auto* data = dynamic_cast<const ZaDbTextObjectContextData*>(current.get());
  if (!data) return v;
  const ZaGePoint2d p = data->positionInEcs(), a = data->alignmentPointInEcs();
  // The per-scale data holds plane points only, so the z of both comes from the text's elevation.
  // It holds no height either, which is why the height is asked of the entity below.
  v.position = ZaGePoint3d(p.x, p.y, r.m_elevation);
  v.alignment = ZaGePoint3d(a.x, a.y, r.m_elevation);
  if (const auto* text = dynamic_cast<const ZaDbText*>(object)) v.height = text->height();
  v.rotation = data->rotation();
  v.horizontalMode = data->horizontalMode();
  return v;
}
}  // namespace ZaDbTextFilingDetail

// ----- DWG -----

// Files of version 26 and older keep 8-bit text in the drawing's code page:
// a file filer of those versions gets the bytes of getAnsiText, which the
// string hands on unconverted.
ZaString ZaDbTextImpl::textForFiler(const ZaDbFiler* filer) const {
  // Filers of other kinds, such as the wblock clone filer, take the wide text as it stands, so a
  // copy in memory does not pass through a code page.
  if (filer->filerType() != ZaDb::kFileFiler || filer->dwgVersion() > ZaDb::kDHL_2100a) return m_text;
  return ZaString(getAnsiText());
}

namespace ZaDbTextFilingDetail {
/// The big-font file of the text's style (the standard style when it has
/// none); empty when that style does not open.
ZaString bigFontOf(const ZaDbObjectId& style, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> obj;
  const ZaDbObjectId id = ZaDbTextMeasure::styleOrStandard(style, db);
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead) != eOk) return ZaString();
  const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get()).get();
  return rec ? rec->bigFontFileName() : ZaString();
}
}  // namespace ZaDbTextFilingDetail

ZaAnsiString ZaDbTextImpl::getAnsiText() const {
  ZaDbDatabase* db = database();
  // A text outside a database has no drawing code page and falls back to the system's.
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  const ZaString bigFont = ZaDbTextFilingDetail::bigFontOf(m_textStyle, db);
  if (bigFont.isEmpty()) return ZaAnsiString(m_text, cp);
  ZaCodePageId big = ZaCharMapper::getCpByBigFont(bigFont);
  // 0 means the big font gives no code page of its own; the drawing's then serves as both source
  // and target of the conversion.
  if (big == 0) big = cp;
  // Characters the big font's code page lacks keep their escapes.
  ZaTextIterator it(m_text.c_str(), -1, true, cp, nullptr, nullptr);
  // The codes it gives are the drawing's: a filer that converts the wide
  // form (DXF) gets the same bytes back.
  ZaAnsiString out = it.convertToCodePage(big, cp);
  // The string is labelled with the drawing's code page even when the big font's differs, so that
  // later conversions read its bytes by that page.
  out.setCodepage(cp);
  return out;
}

namespace ZaDbTextFilingDetail {
/// The data flags of the compact form: a set bit leaves its field out at
/// its default.
std::uint8_t defaultFlags(const ZaDbTextImpl& r) {
  // The doubles count as default within 1e-10, but the width factor must be exactly 1, because the
  // reader puts exactly 1.0 in its place. A plain left-justified text at elevation 0 gives 0xFF;
  // rotate it and set its width factor to 0.8 and bits 0x08 and 0x10 drop out, leaving 0xE7.
  std::uint8_t flags = 0;
  if (isZero(r.m_elevation)) flags |= 0x01;
  // The alignment point is compared with the origin, not with the position: a point equal to a
  // non-zero position is still written, using the position as its default.
  if (isZero(r.m_alignmentPoint.x) && isZero(r.m_alignmentPoint.y)) flags |= 0x02;
  if (isZero(r.m_oblique)) flags |= 0x04;
  if (isZero(r.m_rotation)) flags |= 0x08;
  if (r.m_widthFactor == 1.0) flags |= 0x10;
  if (r.getGenerationFlags() == 0) flags |= 0x20;
  if (r.m_horizontalMode == 0) flags |= 0x40;
  if (r.m_verticalMode == 0) flags |= 0x80;
  return flags;
}
}  // namespace ZaDbTextFilingDetail

void ZaDbTextImpl::dwgOutTextFields(ZaDbDwgFiler* filer) const {
  // The flags returned by the filer, not the ones passed in, decide what is written. If it
  // returned 0, each optional field below would follow. dwgInTextFields makes the same tests in
  // the same order, so a change here needs its twin there.
  const std::uint8_t flags = filer->wrDefaultFlags(ZaDbTextFilingDetail::defaultFlags(*this));
  if (!(flags & 0x01)) filer->wrFullDouble(m_elevation);
  filer->wrPoint2d(m_position);
  // The position has to go out before this point, since the reader needs it as the default when it
  // decodes the alignment point.
  if (!(flags & 0x02)) filer->wrPoint2dWithDefault(m_alignmentPoint, m_position);
  ZaDb::wrExtrusion(filer, m_normal);
  ZaDb::wrThickness(filer, m_thickness);
  if (!(flags & 0x04)) filer->wrFullDouble(m_oblique);
  if (!(flags & 0x08)) filer->wrFullDouble(m_rotation);
  filer->wrFullDouble(m_height);
  if (!(flags & 0x10)) filer->wrFullDouble(m_widthFactor);
  filer->wrString(textForFiler(filer));
  if (!(flags & 0x20)) filer->wrInt16(getGenerationFlags());
  if (!(flags & 0x40)) filer->wrInt16(m_horizontalMode);
  if (!(flags & 0x80)) filer->wrInt16(m_verticalMode);
  // The style has no flag bit and is written each time; a text without a style files the id of the
  // drawing's "Standard".
  filer->wrHardPointerId(ZaDbTextMeasure::styleOrStandard(m_textStyle, database()));
}

// A field the data flags leave out keeps the value the text has, but for
// the width factor, which is 1.
void ZaDbTextImpl::dwgInTextFields(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  const std::uint8_t flags = filer->rdDefaultFlags();
  // Elevation and points are held in locals until the normal that follows them in the record has
  // been read and set.
  const double elevation = flags & 0x01 ? m_elevation : filer->rdFullDouble();
  const ZaGePoint2d position = filer->rdPoint2d();
  const ZaGePoint2d alignment = flags & 0x02 ? m_alignmentPoint : filer->rdPoint2dWithDefault(position);
  ZaGeVector3d normal;
  ZaDb::rdExtrusion(filer, normal);
  setNormalWithCheck(normal, filer->getAuditInfo(), id);
  setOcsPosition(ZaGePoint3d(position.x, position.y, elevation));
  // The position and the alignment point carry the same z here, so setting the second does not
  // disturb the elevation set by the first.
  if (!(flags & 0x02)) setOcsAlignmentPoint(ZaGePoint3d(alignment.x, alignment.y, elevation));
  setThickness(ZaDb::rdThickness(filer));
  if (!(flags & 0x04)) m_oblique = filer->rdFullDouble();
  if (!(flags & 0x08)) setRotation(filer->rdFullDouble());
  m_height = filer->rdFullDouble();
  m_widthFactor = flags & 0x10 ? 1.0 : filer->rdFullDouble();
  m_text = filer->rdString();
  dwgInTextModes(filer, flags);
}

// Reads the tail of the record, with the flags byte dwgInTextFields got at its start. The style id
// comes last and is read whatever the flags say.
void ZaDbTextImpl::dwgInTextModes(ZaDbDwgFiler* filer, std::uint8_t flags) {
  using ZaDbTextFilingDetail::low8;
  if (!(flags & 0x20)) m_generationFlags = low8(filer->rdInt16());
  if (!(flags & 0x40)) m_horizontalMode = low8(filer->rdInt16());
  if (!(flags & 0x80)) m_verticalMode = low8(filer->rdInt16());
  m_textStyle = filer->rdHardPointerId();
  if (filer->filerType() == ZaDb::kWblockCloneFiler) m_styleStamp = 0xFFFF;
}

ZaResult ZaDbText::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  textImpl()->dwgOutTextFields(filer);
  return eOk;
}

ZaResult ZaDbText::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  // If the entity part fails, the filer does not stand at the text's data, so nothing of the text
  // is read or changed.
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  textImpl()->dwgInTextFields(filer, objectId());
  return eOk;
}

// ----- DXF, R13 and later -----

void ZaDbTextImpl::dxfOutTextFieldsData(ZaDbDxfFiler* filer) const {
  // A bag filer gets groups 50, 41, 51, 71, 72, 11 and 210 even at their defaults, and its values
  // may be those of the current annotation scale. Thickness (39) is left out at 0 for both kinds
  // of filer.
  const bool all = ZaDbEntFiling::isBag(filer);
  const ZaDbTextFilingDetail::ShownValues v = ZaDbTextFilingDetail::shownValues(*this, all);
  filer->wrSubclassMarker(ZaDbFileLiterals::kTextClassName);
  filer->wrDoubleOpt(39, m_thickness, 0.0);
  filer->wrPoint3d(10, v.position);
  filer->wrDouble(40, v.height);
  filer->wrString(1, textForFiler(filer));
  if (all) filer->wrAngle(50, v.rotation), filer->wrDouble(41, m_widthFactor), filer->wrAngle(51, m_oblique);
  else filer->wrAngleOpt(50, m_rotation, 0.0), filer->wrDoubleOpt(41, m_widthFactor, 1.0), filer->wrAngleOpt(51, m_oblique, 0.0);
  const ZaString style = ZaDbTextFilingDetail::styleName(m_textStyle);
  // A bag gets any style name that is not empty; for other filers namedInDxf decides whether group
  // 7 is written.
  if (!style.isEmpty() && (all || ZaDbTextStyleRef::namedInDxf(*this, m_textStyle, filer))) filer->wrString(7, style);
  if (all) filer->wrInt16(71, getGenerationFlags()), filer->wrInt16(72, std::int16_t(v.horizontalMode));
  else filer->wrInt16Opt(71, getGenerationFlags(), 0), filer->wrInt16Opt(72, m_horizontalMode, 0);
  // A text with both modes 0 is placed by its position alone. Either mode is enough to need the
  // point: horizontal 0 with vertical 2 still writes group 11.
  if (all || m_horizontalMode != 0 || m_verticalMode != 0) filer->wrPoint3d(11, v.alignment);
  if (all) filer->wrVector3d(210, m_normal, 16);
  else filer->wrVector3dOpt(210, m_normal, ZaGeVector3d::kZAxis, 16);
}

ZaResult ZaDbText::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbTextImpl* r = textImpl();
  r->dxfOutTextFieldsData(filer);
  // The class marker goes out a second time, and this second section holds only the vertical mode.
  // dxfInFields looks for both sections in turn.
  filer->wrSubclassMarker(ZaDbFileLiterals::kTextClassName);
  if (ZaDbEntFiling::isBag(filer)) filer->wrInt16(73, r->m_verticalMode);
  else filer->wrInt16Opt(73, r->m_verticalMode, 0);
  return eOk;
}

void ZaDbText::dxfInTextBlock(ZaDbDxfFiler* filer) {
  ZaDbTextImpl* r = textImpl();
  // Starting from the text's current points means that a record without group 10 or 11 leaves that
  // point where it was.
  ZaGePoint3d position = r->ocsPosition(), alignment = r->ocsAlignmentPoint();
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    switch (code) {
      // One elevation serves both points, so the last of groups 10 and 11 to arrive sets the z of
      // both: 10 at z 5 followed by 11 at z 3 leaves both at 3.
      case 10: filer->rdPoint3d(position), alignment.z = position.z; return true;
      case 11: filer->rdPoint3d(alignment), position.z = alignment.z; return true;
      case 39: r->setThickness(filer->rdDouble()); return true;
      case 40:
        // On output a bag can get the entity's height() instead of the stored m_height, so its
        // value goes back through setHeight; a file's value is the stored one.
        if (bag) setHeight(filer->rdDouble());
        else r->m_height = filer->rdDouble();
        return true;
      case 1: {
        ZaString text;
        filer->rdString(text);
        r->setTextString(text);
        return true;
      }
      case 7: ZaDbTextFilingDetail::readStyleName(filer, r); return true;
      case 41: r->m_widthFactor = filer->rdDouble(); return true;
      case 50: r->setRotation(filer->rdAngle()); return true;
      case 51: r->m_oblique = filer->rdAngle(); return true;
      case 71: r->m_generationFlags = ZaDbTextFilingDetail::low8(filer->rdInt16()); return true;
      case 72: r->m_horizontalMode = ZaDbTextFilingDetail::low8(filer->rdInt16()); return true;
      case 73: r->m_verticalMode = ZaDbTextFilingDetail::low8(filer->rdInt16()); return true;
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        r->setNormalWithCheck(n, filer->getAuditInfo(), objectId());
        return true;
      }
      default: return false;
    }
  });
  if (bag) alignment.z = position.z;
  // The points are stored after the loop, when a normal from group 210 is already in place,
  // whatever order the groups came in.
  r->setOcsPosition(position);
  r->setOcsAlignmentPoint(alignment);
}

ZaResult ZaDbText::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // A record without the text's section is no error; the text keeps the values it has.
  if (!filer->atSubclassData(ZaDbFileLiterals::kTextClassName)) return eOk;
  dxfInTextBlock(filer);
  ZaDbTextImpl* r = textImpl();
  // A height of zero or less from a file is replaced by the drawing's TEXTSIZE. Other filers keep
  // what they gave.
  if (r->m_height <= 0.0 && filer->filerType() == ZaDb::kFileFiler)
    r->m_height = ZaDbTextFilingDetail::textSize(filer, r->m_height);
  // The second section is optional. Group 73 is also accepted in the first one, so a record that
  // has it there loses nothing.
  if (!filer->atSubclassData(ZaDbFileLiterals::kTextClassName)) return eOk;
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    if (code != 73) return false;
    r->m_verticalMode = ZaDbTextFilingDetail::low8(filer->rdInt16());
    return true;
  });
  return eOk;
}

// ----- DXF, R12 and older -----

bool ZaDbText::dxfInR12Group(ZaDbDxfFiler*, int) { return false; }

void ZaDbText::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDbTextImpl* r = textImpl();
  const int version = int(filer->dwgVersion());
  // Up to version 11 points are written in the plane and the elevation goes to group 38. From 12
  // on the points carry their z and the normal may follow in 210.
  const bool flat = version <= 11;
  filer->wrDoubleOpt(39, r->m_thickness, 0.0);
  if (flat) filer->wrDoubleOpt(38, r->m_elevation, 0.0), filer->wrPoint2d(10, r->m_position);
  else filer->wrPoint3d(10, r->ocsPosition());
  filer->wrDouble(40, r->m_height);
  filer->wrString(1, r->m_text);
  filer->wrAngleOpt(50, r->m_rotation, 0.0);
  filer->wrDoubleOpt(41, r->m_widthFactor, 1.0);
  filer->wrAngleOpt(51, r->m_oblique, 0.0);
  const ZaString style = ZaDbTextFilingDetail::styleName(r->m_textStyle);
  if (!style.isEmpty() && ZaDbTextStyleRef::namedInR12(*r, r->m_textStyle, filer)) filer->wrString(7, style);
  filer->wrInt16Opt(71, r->getGenerationFlags(), 0);
  filer->wrInt16Opt(72, r->m_horizontalMode, 0);
  if (r->m_horizontalMode != 0) {
    if (flat) filer->wrPoint2d(11, r->m_alignmentPoint);
    else filer->wrPoint3d(11, r->ocsAlignmentPoint());
  } else if (r->m_verticalMode != 0 && version >= 14) {
    filer->wrPoint3d(11, r->ocsAlignmentPoint());
  }
  if (version >= 12) filer->wrVector3dOpt(210, r->m_normal, ZaGeVector3d::kZAxis, 16);
  if (version >= 14) filer->wrInt16Opt(73, r->m_verticalMode, 0);
}

ZaResult ZaDbText::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  using ZaDbTextFilingDetail::low8;
  ZaDbTextImpl* r = textImpl();
  ZaGePoint3d position, alignment;
  // A zero vector marks that no normal was read; after the loop it leaves the text's normal alone.
  ZaGeVector3d normal(0, 0, 0);
  double elevation = 0.0;
  bool zRead = false;
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    // The hook sees each group before the switch, and a true return keeps the group from it. The
    // one defined here returns false for any code.
    if (dxfInR12Group(filer, code)) return true;
    switch (code) {
      case 10:
        // A bag holds the whole point under group 10, while a file spreads it over 10, 20 and 30.
        // Groups 11 and 210 work the same way.
        if (bag) filer->rdPoint3d(position);
        else position.x = filer->rdDouble();
        return true;
      case 20: position.y = filer->rdDouble(); return true;
      case 30: position.z = alignment.z = filer->rdDouble(), zRead = true; return true;
      case 11:
        if (bag) filer->rdPoint3d(alignment);
        else alignment.x = filer->rdDouble();
        return true;
      case 21: alignment.y = filer->rdDouble(); return true;
      case 31: alignment.z = filer->rdDouble(); return true;
      case 38: elevation = filer->rdDouble(); return true;
      case 40: r->m_height = filer->rdDouble(); return true;
      case 1: filer->rdString(r->m_text); return true;
      case 50: r->setRotation(filer->rdAngle()); return true;
      case 41: r->m_widthFactor = filer->rdDouble(); return true;
      case 51: r->m_oblique = filer->rdAngle(); return true;
      case 7: ZaDbTextFilingDetail::readStyleName(filer, r); return true;
      case 71: r->m_generationFlags = low8(filer->rdInt16()); return true;
      case 72: r->m_horizontalMode = low8(filer->rdInt16()); return true;
      case 73: r->m_verticalMode = low8(filer->rdInt16()); return true;
      case 210:
        if (bag) filer->rdVector3d(normal);
        else normal.x = filer->rdDouble();
        return true;
      case 220: normal.y = filer->rdDouble(); return true;
      case 230: normal.z = filer->rdDouble(); return true;
      default: return false;
    }
  });
  if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0)
    r->setNormalWithCheck(normal, filer->getAuditInfo(), objectId());
  // An entity chain carries the position's z in its group 10 point; the
  // alignment point, whose z sets the shared elevation, takes it.
  if (bag) alignment.z = position.z;
  // Group 38 counts only when no group 30 was read: 38 at 2.5 alone lifts both points to z 2.5,
  // but with a 30 of 1 the position stays at 1.
  if (!ZaDbTextFilingDetail::isZero(elevation) && !zRead) position.z = alignment.z = elevation;
  r->setOcsPosition(position);
  r->setOcsAlignmentPoint(alignment);
  // Unlike dxfInFields, this replaces a height of zero or less for any kind of filer.
  if (r->m_height <= 0.0) r->m_height = ZaDbTextFilingDetail::textSize(filer, r->m_height);
  return eOk;
}
