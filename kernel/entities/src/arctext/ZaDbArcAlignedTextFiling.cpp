// The arc-aligned text's DWG and DXF records: its sizes and offsets as text
// in DWG files, its font as the embedded style's values, its style by name.
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/arctext/ZaDbArcAlignedText.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaDToStr.h"
#include "runtime/text/ZaStrToD.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbArcAlignedTextFiling {
// Saves and loads the arc text's own record in DWG and DXF, after the base entity's fields. The
// DWG pair is positional, so writer and reader must list the same values in the same order and
// types; the DXF pair goes by group code and takes groups in any order. Both fill the same
// members, among them the embedded style m_style, whose descriptor flags hold bold and italic. The
// text style travels by name: a DWG file read parks it in m_pendingStyleName, while copies and DXF
// look it up at once. Both readers end by clearing the cache.
constexpr std::uint32_t kBold = 1u << 25;
constexpr std::uint32_t kItalic = 1u << 24;

// DWG files keep these values as text of 7 significant digits.
void wrReal(ZaDbDwgFiler* f, double v) { f->wrString(zaDToStr(v, 'g', 7, 0)); }
// Must stay paired with wrReal, since the value sits in the record as a string and not as a
// double. A size of 1234.56789 is written as 1234.568 and comes back as that, so values read here
// are compared with a tolerance, not for equality.
double rdReal(ZaDbDwgFiler* f) { return zaStrToD(f->rdString().c_str()); }

// Files up to and including kDHL_2100a take the ANSI form of the text; later files and filers that
// are not files take m_textString as it is.
bool unicodeText(const ZaDbFiler* f) { return f->filerType() != ZaDb::kFileFiler || f->dwgVersion() > ZaDb::kDHL_2100a; }

ZaString textFor(const ZaDbArcAlignedTextImpl& r, const ZaDbFiler* f) {
  // Both the DWG and the DXF writer go through here, so the two formats switch to the ANSI form at
  // the same version.
  return unicodeText(f) ? r.m_textString : r.getAnsiText();
}

// The style record's name: the standard style's when none is set, empty
// when it does not open.
ZaString styleName(const ZaDbArcAlignedTextImpl& r) {
  return ZaDbTextMeasure::styleNameOf(ZaDbTextMeasure::styleOrStandard(r.m_textStyle, r.database()));
}

// Changes one descriptor flag and keeps the others, so bold and italic can be read one after the
// other. From flags 0, bold on gives 33554432 and italic on then gives 50331648; bold off again
// leaves 16777216.
void setTtfBit(ZaGiTextStyle& s, std::uint32_t bit, bool on) {
  const std::uint32_t flags = s.ttfdescriptor().getTtfFlags();
  s.ttfdescriptor().setTtfFlags(on ? flags | bit : flags & ~bit);
}

// A file takes the name the save pass left; a save that ran no such pass
// (or another filer) takes the name of the style in force, which is what
// the pass would have left.
ZaString fileStyleName(const ZaDbArcAlignedTextImpl& r, const ZaDbDwgFiler* f) {
  // Both conditions count: a copy ignores a pending name even when there is one, and a file save
  // with an empty one falls through to the style in force.
  if (f->filerType() == ZaDb::kFileFiler && !r.m_pendingStyleName.isEmpty()) return r.m_pendingStyleName;
  return styleName(r);
}

// A DWG file read keeps the name for the load pass; a copy takes the style
// of that name at once, and keeps its own when there is none.
void readStyleName(ZaDbArcAlignedTextImpl& r, ZaDbDwgFiler* filer, const ZaString& name) {
  if (filer->filerType() == ZaDb::kFileFiler) {
    // Only the name is kept here; m_textStyle stays as it was until the name is resolved.
    r.m_pendingStyleName = name;
    return;
  }
  // The record's own database comes first; the filer's serves a record that has none yet.
  ZaDbDatabase* db = r.database() ? r.database() : filer->database();
  const ZaDbObjectId found = ZaDbTextMeasure::styleIdByName(db, name);
  if (!found.isNull()) r.m_textStyle = found;
}

// DXF names the style itself, found at once.
void readStyleName(ZaDbArcAlignedTextImpl& r, ZaDbDxfFiler* filer, const ZaString& name) {
  // With no database on either side there is nowhere to look the name up, so the style stays as it
  // was. The caller has already read the string, so the filer still stands at the next group.
  if (filer->database() || r.database())
    ZaDbTextMeasure::setTextStyleWithCheck(r.m_textStyle, name, filer, static_cast<const ZaDbObject*>(r.getObject()));
}

void setColor(ZaCmEntityColor& c, std::int32_t index) {
  // Accepts 0 to 257, both ends included; -1 or 258 throws. The check has to come before the
  // narrowing to 16 bits, which would turn 65543 into a plausible 7.
  if (index < 0 || index > 257) throw ZaError(eInvalidInput);
  c.setColorIndex(std::int16_t(index));
}
}  // namespace ZaDbArcAlignedTextFiling

// ----- DWG -----

void ZaDbArcAlignedTextImpl::dwgOutRecord(ZaDbDwgFiler* f) const {
  using namespace ZaDbArcAlignedTextFiling;
  // The record has no tags, so dwgInRecord must read exactly this sequence; a value added, dropped
  // or moved here shifts everything after it. Sizes and offsets go through wrReal as text, while
  // the center, radius and angles further down go as doubles and keep their full precision.
  wrReal(f, m_style.textSize());
  wrReal(f, m_style.xScale());
  wrReal(f, m_charSpacing);
  f->wrString(fileStyleName(*this, f));
  f->wrString(m_style.ttfdescriptor().typeface());
  f->wrString(m_style.bigFontFileName());
  f->wrString(textFor(*this, f));
  wrReal(f, m_offsetFromArc);
  wrReal(f, m_rightOffset);
  wrReal(f, m_leftOffset);
  f->wrPoint3d(m_center);
  f->wrDouble(m_radius);
  f->wrDouble(m_startAngle);
  f->wrDouble(m_endAngle);
  f->wrVector3d(m_normal);
  // The color index takes 32 bits in the record although it is a small number; the reader must
  // take the same width to stay in step.
  f->wrInt32(m_textColor.colorIndex());
  const ZaTtfDescriptor& ttf = m_style.ttfdescriptor();
  f->wrInt16(std::int16_t(ttf.charSet()));
  f->wrInt16(std::int16_t(ttf.pitchAndFamily()));
  // The font kind, bold, italic and underline each take a whole 16-bit value of 0 or 1, not a
  // packed flag word.
  f->wrInt16(m_style.isShxFont() ? 1 : 0);
  f->wrInt16((ttf.getTtfFlags() & kBold) ? 1 : 0);
  f->wrInt16((ttf.getTtfFlags() & kItalic) ? 1 : 0);
  f->wrInt16(m_style.isUnderlined() ? 1 : 0);
  // Five 16-bit values in a fixed order. The list of pointers in dwgInRecord repeats this order,
  // and the two must be changed together.
  for (std::int16_t v : {m_alignment, m_reversedCharOrder, m_wizardFlag, m_textPosition, m_textDirection})
    f->wrInt16(v);
  // A soft pointer refers to the arc without owning it, so the text does not keep the arc alive.
  f->wrSoftPointerId(m_arcId);
}

// Fills the members directly as it goes, without a temporary. A color index out of range throws
// from setColor, and the members read up to then keep their new values.
ZaResult ZaDbArcAlignedTextImpl::dwgInRecord(ZaDbDwgFiler* f) {
  using namespace ZaDbArcAlignedTextFiling;
  m_style.setTextSize(rdReal(f));
  const double xScale = rdReal(f);
  // Zero, a negative number and NaN all fail the comparison and become 1.0, so the text never gets
  // a width factor that would collapse or mirror it.
  m_style.setXScale(xScale > 0.0 ? xScale : 1.0);
  m_charSpacing = rdReal(f);
  // What happens to the name depends on the filer: a file read stores it for later, a copy
  // resolves it now.
  readStyleName(*this, f, f->rdString());
  m_style.ttfdescriptor().setTypeFace(f->rdString());
  m_style.setBigFontFileName(f->rdString());
  // Holds just until the font kind is read further down, which overrides it either way.
  m_style.setShxFont(true);
  m_textString = f->rdString();
  m_offsetFromArc = rdReal(f);
  m_rightOffset = rdReal(f);
  m_leftOffset = rdReal(f);
  m_center = f->rdPoint3d();
  m_radius = f->rdDouble();
  m_startAngle = f->rdDouble();
  m_endAngle = f->rdDouble();
  m_normal = f->rdVector3d();
  setColor(m_textColor, std::int16_t(f->rdInt32()));
  ZaTtfDescriptor& ttf = m_style.ttfdescriptor();
  ttf.setCharSet(f->rdInt16());
  ttf.setPitchAndFamily(f->rdInt16());
  // The stored flag has the last word on the font kind, replacing the value set after the big font
  // name.
  m_style.setShxFont(f->rdInt16() != 0);
  setTtfBit(m_style, kBold, f->rdInt16() != 0);
  setTtfBit(m_style, kItalic, f->rdInt16() != 0);
  if (f->rdInt16() != 0) m_style.setUnderlined(true);
  // Pointers, so that the loop assigns the members themselves; the order is that of the writer's
  // list.
  for (std::int16_t* v : {&m_alignment, &m_reversedCharOrder, &m_wizardFlag, &m_textPosition, &m_textDirection})
    *v = f->rdInt16();
  m_arcId = f->rdSoftPointerId();
  // Comes after the last field, so that nothing worked out from the former values outlives the
  // read.
  clearCache();
  return eOk;
}

// The base entity's fields come first, and if they fail nothing of the arc text's record is
// written.
ZaResult ZaDbArcAlignedText::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  if (const ZaResult es = ZaDbEntity::dwgOutFields(filer); es != eOk) return es;
  arcTextImpl()->dwgOutRecord(filer);
  return eOk;
}

// Mirrors dwgOutFields: the record starts where the base entity's fields end, so a failure there
// leaves no known position to read from and is returned at once.
ZaResult ZaDbArcAlignedText::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  if (const ZaResult es = ZaDbEntity::dwgInFields(filer); es != eOk) return es;
  return arcTextImpl()->dwgInRecord(filer);
}

// ----- DXF -----

void ZaDbArcAlignedTextImpl::dxfOutRecord(ZaDbDxfFiler* f) const {
  using namespace ZaDbArcAlignedTextFiling;
  // Here sizes and offsets go out as plain doubles, without the 7-digit text form of the DWG
  // record. The order of the groups is free as far as dxfInRecord goes, but each code must keep
  // its meaning there.
  const ZaTtfDescriptor& ttf = m_style.ttfdescriptor();
  f->wrString(1, textFor(*this, f));
  f->wrName(2, ttf.typeface());
  f->wrName(3, m_style.bigFontFileName());
  // Takes the name of the style in force and not m_pendingStyleName, which serves DWG files alone.
  f->wrString(7, styleName(*this));
  f->wrPoint3d(10, m_center);
  f->wrDouble(40, m_radius);
  f->wrDouble(41, m_style.xScale());
  f->wrDouble(42, m_style.textSize());
  f->wrDouble(43, m_charSpacing);
  f->wrDouble(44, m_offsetFromArc);
  f->wrDouble(45, m_rightOffset);
  f->wrDouble(46, m_leftOffset);
  f->wrAngle(50, m_startAngle);
  f->wrAngle(51, m_endAngle);
  f->wrInt16(70, m_reversedCharOrder);
  f->wrInt16(71, m_textDirection);
  f->wrInt16(72, m_alignment);
  f->wrInt16(73, m_textPosition);
  f->wrInt16(74, (ttf.getTtfFlags() & kBold) ? 1 : 0);
  f->wrInt16(75, (ttf.getTtfFlags() & kItalic) ? 1 : 0);
  f->wrInt16(76, m_style.isUnderlined() ? 1 : 0);
  f->wrInt16(77, std::int16_t(ttf.charSet()));
  f->wrInt16(78, std::int16_t(ttf.pitchAndFamily()));
  f->wrInt16(79, m_style.isShxFont() ? 1 : 0);
  f->wrInt32(90, m_textColor.colorIndex());
  f->wrVector3d(210, m_normal);
  // One byte here against 16 bits in the DWG record, so values from 0 to 255 come through both
  // formats unchanged.
  f->wrUInt8(280, std::uint8_t(m_wizardFlag));
  f->wrObjectId(330, m_arcId);
}

namespace ZaDbArcAlignedTextFiling {
// The groups of the embedded style; false for a group that is not one.
bool readStyleGroup(ZaDbArcAlignedTextImpl& r, ZaDbDxfFiler* f, int code) {
  // Shares no code with readOwnGroup, so the order in which dxfInRecord tries the two does not
  // matter; a new group must keep it that way. Each accepted case reads its value exactly once,
  // which leaves the filer ready for the next group.
  ZaGiTextStyle& s = r.m_style;
  switch (code) {
    case 2: s.ttfdescriptor().setTypeFace(f->rdString()); return true;
    // Marks the font as SHX for records without group 79; where group 79 is present, dxfInRecord
    // puts its value over this one at the end.
    case 3: s.setBigFontFileName(f->rdString()); s.setShxFont(true); return true;
    case 41: { const double x = f->rdDouble(); s.setXScale(x > 0.0 ? x : 1.0); return true; }
    case 42: s.setTextSize(f->rdDouble()); return true;
    case 74: setTtfBit(s, kBold, f->rdInt16() != 0); return true;
    case 75: setTtfBit(s, kItalic, f->rdInt16() != 0); return true;
    case 76: if (f->rdInt16() != 0) s.setUnderlined(true); return true;
    // Keeps the low byte, so a character set that was written as a signed byte comes back
    // positive: -52 becomes 204.
    case 77: s.ttfdescriptor().setCharSet(f->rdInt16() & 0xFF); return true;
    case 78: s.ttfdescriptor().setPitchAndFamily(f->rdInt16() & 0xFF); return true;
    default: return false;
  }
}

// The entity's own groups; false for a group that is not one.
bool readOwnGroup(ZaDbArcAlignedTextImpl& r, ZaDbDxfFiler* f, int code) {
  // A refused code returns before any value is read, so the next reader in line can still take it.
  switch (code) {
    case 1: r.m_textString = f->rdString(); return true;
    case 7: readStyleName(r, f, f->rdString()); return true;
    case 10: f->rdPoint3d(r.m_center); return true;
    case 40: r.m_radius = f->rdDouble(); return true;
    case 43: r.m_charSpacing = f->rdDouble(); return true;
    case 44: r.m_offsetFromArc = f->rdDouble(); return true;
    case 45: r.m_rightOffset = f->rdDouble(); return true;
    case 46: r.m_leftOffset = f->rdDouble(); return true;
    case 50: r.m_startAngle = f->rdAngle(); return true;
    case 51: r.m_endAngle = f->rdAngle(); return true;
    case 70: r.m_reversedCharOrder = f->rdInt16(); return true;
    case 71: r.m_textDirection = f->rdInt16(); return true;
    case 72: r.m_alignment = f->rdInt16(); return true;
    case 73: r.m_textPosition = f->rdInt16(); return true;
    // The full 32-bit value reaches the range check, and an index outside 0 to 257 throws out of
    // the whole read.
    case 90: setColor(r.m_textColor, f->rdInt32()); return true;
    case 210: {
      // Read into a temporary, so that m_normal receives the result of checkNormal and not the raw
      // vector. The audit info and the object's id go along so that a bad normal can be reported
      // against this entity.
      ZaGeVector3d n;
      f->rdVector3d(n);
      r.m_normal = ZaDb::checkNormal(n, f->getAuditInfo(), r.objectId());
      return true;
    }
    case 280: r.m_wizardFlag = f->rdUInt8(); return true;
    case 330: r.m_arcId = f->rdObjectId(); return true;
    default: return false;
  }
}
}  // namespace ZaDbArcAlignedTextFiling

// Tries the own groups, then the style groups, then the common entity reader. The loop ends before
// extended data, which is not part of this record.
ZaResult ZaDbArcAlignedTextImpl::dxfInRecord(ZaDbDxfFiler* f) {
  using namespace ZaDbArcAlignedTextFiling;
  // Group 79 decides the kind of font, wherever it stands: group 3, which
  // every record carries, would otherwise turn each TrueType text into an
  // SHX one.
  int shx = -1;
  while (!f->atEOF() && !f->atEndOfObject() && !f->atExtendedData()) {
    const int code = f->nextItem();
    if (code == 79) {
      // Only noted for now, since a group 3 that follows would overwrite it; -1 means that no
      // group 79 was seen.
      shx = f->rdInt16() != 0 ? 1 : 0;
      continue;
    }
    if (readOwnGroup(*this, f, code) || readStyleGroup(*this, f, code)) continue;
    // Codes that neither reader knows belong to the common entity data; an error there ends the
    // read at once.
    if (const ZaResult es = dxfReadData(f, code); es != eOk) return es;
  }
  // For group 79 with 0 followed by group 3, the font was marked SHX on the way and becomes
  // TrueType again here. With no group 79, what group 3 left stands.
  if (shx >= 0) m_style.setShxFont(shx != 0);
  clearCache();
  return eOk;
}

// The marker goes between the base entity's groups and the record, because dxfInFields looks for
// it before it reads any of the codes.
ZaResult ZaDbArcAlignedText::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  if (const ZaResult es = ZaDbEntity::dxfOutFields(filer); es != eOk) return es;
  filer->wrSubclassMarker(ZaDbFileLiterals::ArcAlignedText::kClassName);
  arcTextImpl()->dxfOutRecord(filer);
  return eOk;
}

ZaResult ZaDbArcAlignedText::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const ZaResult es = ZaDbEntity::dxfInFields(filer); es != eOk) return es;
  // Without the marker there is no arc text record here: the members keep their values and the
  // read still counts as a success.
  if (!filer->atSubclassData(ZaDbFileLiterals::ArcAlignedText::kClassName)) return eOk;
  return arcTextImpl()->dxfInRecord(filer);
}
