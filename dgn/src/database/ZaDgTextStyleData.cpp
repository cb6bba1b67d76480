// The text style block, its filing, and the record implementation of a
// text style: filing, scaling and the copy of inherited values.
#include "dgn/database/ZaDgTextStyleData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/elements/text/ZaDgTextCodec.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace {
// Files a text style record, scales its sizes and resolves the values it inherits from its parent
// style. The numeric block is read and written field by field in one fixed order, followed by the
// name and its padding. For inheritance, updateByParentData finds the parent through the
// database's style table, brings it up to date and has copyFromParent take over what this style
// does not override. Parents are changed only temporarily, by way of saveStyleData and
// restoreStyleData.
constexpr std::uint32_t kStyleRecordSubtype = 3;

void readSymbology(ZaDgRecordReader& in, ZaDgTextSymbology& s) {
  s.style = in.rdInt32();
  s.weight = in.rdInt32();
  s.color = in.rdInt32();
}

void writeSymbology(ZaDgRecordWriter& out, const ZaDgTextSymbology& s) {
  out.wrInt32(s.style);
  out.wrInt32(s.weight);
  out.wrInt32(s.color);
}

void readStylePoint(ZaDgRecordReader& in, ZaGePoint2d& p) {
  p.x = in.rdDouble();
  p.y = in.rdDouble();
}

void writeStylePoint(ZaDgRecordWriter& out, const ZaGePoint2d& p) {
  out.wrDouble(p.x);
  out.wrDouble(p.y);
}

// Line spacing is left unscaled only when bits 14 and 15 are both set: 0xC000 gives 3 and false,
// 0x4000 gives 1 and true.
bool spacingScales(std::uint32_t flags) { return ((flags >> 14) & 3u) != 3u; }
bool interCharScales(std::uint32_t flags) { return (flags & ZaDgTextStyleFlags::kZevuInterCharSpacing) == 0; }
}  // namespace

// The order of the reads is the stored layout, and dgnOutFields must list the same fields with the
// same widths; a change on one side alone shifts every field behind it.
void ZaDgTextStyleData::dgnInFields(ZaDgRecordReader& in) {
  fontEntryId = in.rdUInt32();
  shxBigFontId = in.rdUInt32();
  // Two 32-bit ids and seven doubles come before reserved64, which puts it at byte 64 of the
  // block.
  for (double* d : {&textWidth, &textHeight, &slant, &lineSpacing, &interCharSpacing, &underlineOffset,
                    &overlineOffset, &reserved64})
    *d = in.rdDouble();
  readStylePoint(in, lineOffset);
  justification = in.rdUInt16();
  nodeJustification = in.rdUInt16();
  lineLength = in.rdUInt16();
  textDirection = in.rdUInt16();
  readSymbology(in, backgroundSymbology);
  backgroundFillColor = in.rdUInt32();
  readStylePoint(in, backgroundBorder);
  readSymbology(in, underlineSymbology);
  readSymbology(in, overlineSymbology);
  parentTextStyleId = in.rdUInt32();
  flags = in.rdUInt32();
  overrideFlags = in.rdUInt64();
  color = in.rdUInt32();
  // The reserved values are kept and written back, so a record does not lose them when it is
  // saved.
  for (std::uint32_t& r : reserved172) r = in.rdUInt32();
  reserved184 = in.rdDouble();
}

void ZaDgTextStyleData::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt32(fontEntryId);
  out.wrUInt32(shxBigFontId);
  for (double d : {textWidth, textHeight, slant, lineSpacing, interCharSpacing, underlineOffset, overlineOffset,
                   reserved64})
    out.wrDouble(d);
  writeStylePoint(out, lineOffset);
  out.wrUInt16(justification);
  out.wrUInt16(nodeJustification);
  out.wrUInt16(lineLength);
  out.wrUInt16(textDirection);
  writeSymbology(out, backgroundSymbology);
  out.wrUInt32(backgroundFillColor);
  writeStylePoint(out, backgroundBorder);
  writeSymbology(out, underlineSymbology);
  writeSymbology(out, overlineSymbology);
  out.wrUInt32(parentTextStyleId);
  out.wrUInt32(flags);
  out.wrUInt64(overrideFlags);
  out.wrUInt32(color);
  for (std::uint32_t r : reserved172) out.wrUInt32(r);
  out.wrDouble(reserved184);
}

CDGTextStyle::CDGTextStyle() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 95;
  head.level = kStyleRecordSubtype;
  head.flags = std::uint16_t(head.flags | 0x4400);
}

void CDGTextStyle::setName(const ZaString& name) {
  const ZaDgElementId owner0 = ownerId();
  ZaDgElementPtr owner = owner0.isNull() ? ZaDgElementPtr() : owner0.openObject(ZaDg::kForRead);
  ZaDgTextStyleTablePtr table = ZaDgTextStyleTable::cast(owner.get());
  // The table's name map is keyed by the old name, so it must be told before m_name is
  // overwritten. Without an owner, or with one that is not a text style table, only the name
  // changes.
  if (!table.isNull()) table->styleTable()->registerTableRecordNameChange(m_name, name);
  m_name = name;
}

/// A stored style name: 8-bit, or 16-bit behind the FF FE marker (the
/// field may run past the text, filled with zeros).
static ZaString nameOf(const std::string& bytes) {
  const std::wstring decoded =
      ZaDgTextCodec::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), std::uint32_t(bytes.size()), 0,
                            CP_UNDEFINED)
          .c_str();
  // Cuts the text at the first zero; when there is none, find returns npos and the whole text is
  // kept.
  return ZaString(decoded.substr(0, decoded.find(L'\0')).c_str());
}

ZaResult CDGTextStyle::dgnInFields(ZaDgRecordReader& in) {
  m_entryId = in.rdUInt32();
  m_referencedStyleEntryId = in.rdUInt32();
  m_data.dgnInFields(in);
  // The fields end with the fixed part; the linkages follow.
  const std::uint32_t fixedEnd = std::min<std::uint32_t>(2u * std::uint32_t(m_header.header().attributeOffset) + 4, in.size());
  // The end is never put before the current position, so the subtraction in the length check
  // cannot wrap.
  const std::uint32_t end = std::max(fixedEnd, in.tell());
  const std::uint32_t stated = in.rdUInt16();
  // The stated length is limited to the bytes left: with 20 stated and the end 10 bytes away, 10
  // are read.
  const std::uint32_t length = std::min(stated, end > in.tell() ? end - in.tell() : 0u);
  m_nameBytes.assign(length, '\0');
  if (length) in.rdBytes(m_nameBytes.data(), length);
  m_name = nameOf(m_nameBytes);
  // The padding after the name is kept, so that a record writes back as read.
  m_padding.clear();
  if (end > in.tell()) {
    m_padding.resize(end - in.tell());
    in.rdBytes(m_padding.asArrayPtr(), m_padding.length());
  }
  // Set even when the padding is empty, so that dgnOutFields writes the record as it was read and
  // does not align it anew.
  m_paddingRead = true;
  return eOk;
}

void CDGTextStyle::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt32(m_entryId);
  out.wrUInt32(m_referencedStyleEntryId);
  m_data.dgnOutFields(out);
  std::string bytes;
  // Characters above 255 do not fit the 8-bit form and become '?'. The kept bytes below replace
  // this result as long as the name still matches them.
  for (const wchar_t* p = m_name.c_str(); *p; ++p) bytes.push_back(*p < 256 ? char(*p) : '?');
  // A name as read keeps its stored bytes (a field longer than the text).
  if (m_paddingRead && nameOf(m_nameBytes) == m_name) bytes = m_nameBytes;
  out.wrUInt16(std::uint16_t(bytes.size()));
  if (!bytes.empty()) out.wrBytes(bytes.data(), std::uint32_t(bytes.size()));
  if (m_paddingRead) {
    if (m_padding.length()) out.wrBytes(m_padding.getPtr(), m_padding.length());
    return;
  }
  static const std::uint8_t zeros[8] = {};
  // A style that was not read from a record is padded to a multiple of eight: at position 61 three
  // zeros follow, ending at 64.
  if (out.tell() % 8) out.wrBytes(zeros, 8 - out.tell() % 8);
}

// Scales the sizes, offsets and borders; slant and line length stay as they are. The two spacings
// follow only if their flags allow it.
void CDGTextStyle::Scale(double f, bool) {
  ZaDgTextStyleData& d = m_data;
  d.textWidth *= f;
  d.textHeight *= f;
  if (spacingScales(d.flags)) d.lineSpacing *= f;
  if (interCharScales(d.flags)) d.interCharSpacing *= f;
  d.underlineOffset *= f;
  d.overlineOffset *= f;
  d.lineOffset.set(d.lineOffset.x * f, d.lineOffset.y * f);
  d.backgroundBorder.set(d.backgroundBorder.x * f, d.backgroundBorder.y * f);
}

// Uses the lengths of the matrix axes as factors, so a pure rotation changes nothing and a mirror
// does not turn sizes negative. With lengths 2 and 3, a line offset of (1, 1) becomes (2, 3).
void CDGTextStyle::transformBy(const ZaGeMatrix3d& m) {
  const double sx = m.getCsXAxis().length(), sy = m.getCsYAxis().length();
  ZaDgTextStyleData& d = m_data;
  d.textWidth *= sx;
  if (interCharScales(d.flags)) d.interCharSpacing *= sx;
  d.textHeight *= sy;
  if (spacingScales(d.flags)) d.lineSpacing *= sy;
  d.underlineOffset *= sy;
  d.overlineOffset *= sy;
  d.lineOffset.set(d.lineOffset.x * sx, d.lineOffset.y * sy);
  d.backgroundBorder.set(d.backgroundBorder.x * sx, d.backgroundBorder.y * sy);
}

// There is one slot, so a second save before a restore replaces the first.
void CDGTextStyle::saveStyleData() {
  m_savedData = m_data;
  m_saved = true;
}

// Works once per save; without a pending save it leaves the data alone.
void CDGTextStyle::restoreStyleData() {
  if (!m_saved) return;
  m_saved = false;
  m_data = m_savedData;
}

ZaRxObject* CDGTextStyle::styleDatabase() const {
  const ZaDgElementId& id = elementId();
  if (!id.isNull() && id.database() && !id.getHandle().isNull()) return id.database();
  return ownDatabase();
}

// Fills this style from its chain of parents. For A with parent B and grandparent C, B is saved
// and filled from C, A copies from B, and B is then restored to its own values.
void CDGTextStyle::updateByParentData() {
  // Each parent updates itself first; a chain longer than this depth (only
  // a damaged file holds one) stops instead of exhausting the stack.
  constexpr int kMaxChainDepth = 256;
  static thread_local int depth = 0;
  if (m_data.parentTextStyleId == 0 || !m_updatePermitted || depth >= kMaxChainDepth) return;
  // Cleared before any parent is visited, so a chain that leads back to this style stops at the
  // check above.
  m_updatePermitted = false;
  ++depth;
  // The destructor restores the mark and the depth on every way out, including the early returns
  // and the throw below.
  struct Permit {
    bool& mark;
    int& depth;
    ~Permit() {
      mark = true;
      --depth;
    }
  } permit{m_updatePermitted, depth};
  ZaDgDatabasePtr db = ZaDgDatabase::cast(styleDatabase());
  if (db.isNull()) return;
  ZaDgTextStyleTablePtr table = db->getTextStyleTable();
  if (table.isNull()) return;
  const ZaDgElementId id = table->getAt(m_data.parentTextStyleId, false);
  if (id.isNull()) return;
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  if (element.isNull()) return;
  ZaDgTextStyleTableRecordPtr parentRecord = ZaDgTextStyleTableRecord::cast(element.get());
  if (parentRecord.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgTextStyleTableRecord::desc());
  CDGTextStyle& parent = parentRecord->rec();
  // A style that names itself as parent has nothing to inherit.
  if (&parent == this) return;
  // A parent already being updated further down the stack keeps the copy
  // its caller saved: it is neither saved nor restored here.
  const bool nested = parent.m_updatePermitted && parent.GetParentTextStyleID() != 0;
  if (nested) {
    parent.saveStyleData();
    parent.updateByParentData();
  }
  // Must run after the parent's own update and before its restore, since only then does the parent
  // hold its inherited values.
  copyFromParent(parent);
  if (nested) parent.restoreStyleData();
}
