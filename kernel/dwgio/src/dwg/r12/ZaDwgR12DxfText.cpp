// R12 drawing records restated as R12 DXF items.
#include "dwg/r12/ZaDwgR12DxfText.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <cmath>
#include <cstring>
#include <numbers>

#include "runtime/io/ZaByteReader.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/r12/ZaDwgR12XDataIterator.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint3d.h"

namespace zadwg_r12_dxf {

namespace R12Lit = ZaDbFileLiterals::DwgR12;
namespace DxfLit = ZaDbFileLiterals::DxfReal;
namespace R12Dxf = ZaDbFileLiterals::Dxf;

constexpr double kDegrees = 180.0 / std::numbers::pi;

// The bits are put together from little-endian bytes and then copied, so the result does not
// depend on the host's byte order. A short record shows only in the reader's failed state, which
// callers test after a run of reads.
double r12Double(ZaByteReader& in) {
  std::uint64_t bits = in.u64le();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

/// A fixed text field: the bytes before the first zero.
std::string r12Fixed(ZaByteReader& in, std::size_t width) {
  std::string text;
  // The whole width is read even past a zero, or the next field would start in the wrong place:
  // width 4 with A, B, 0, C gives AB and moves 4 bytes.
  for (std::size_t i = 0; i < width && in.ok(); ++i) text.push_back(char(in.u8()));
  std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

/// Control characters and carets escaped as the DXF text form writes them,
/// so that a value stays on its line.
std::string r12Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A caret of the text itself gets a space after it, or a reader would take it and the next
    // character for a control code.
    if (c == '^') {
      out += "^ ";
    } else if (std::uint8_t(c) < 0x20) {
      out.push_back('^');
      // A line feed, 10, becomes ^J, as 10 + 64 is the code of J. The test on an unsigned byte
      // keeps values from 0x80 up out of this branch.
      out.push_back(char(c + 64));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

/// Bytes as upper-case hexadecimal digits.
std::string r12Hex(const std::uint8_t* bytes, std::size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace zadwg_r12_dxf

using namespace zadwg_r12_dxf;

// Reading starts in build, not here. Wherever the class tests m_report, a damaged record throws if
// no report is set; with one set it is reported and then skipped or given a substitute.
ZaDwgR12DxfText::ZaDwgR12DxfText(std::span<const std::uint8_t> file, const ZaDwgR12Header& header, bool checkCrc)
    : m_file(file), m_header(header), m_checkCrc(checkCrc) {}

std::string ZaDwgR12DxfText::build() {
  // The tables come first because records refer to one another by index across tables. Names are
  // settled before a section is written, so that references print the repaired name.
  for (int t = 1; t < DwgR12FileInfo::kTableTypes; ++t) readTable(ZaDwgR12TableRecordType(t));
  numberAnonymousBlocks();
  for (int t = 1; t < DwgR12FileInfo::kTableTypes; ++t) repairNames(ZaDwgR12TableRecordType(t));
  repairLayerColours();
  markHeaderReferences();
  // The tables are written last, once every record that names one of
  // theirs is read; the records they name each other by come from a first
  // pass over them.
  const std::string header = sectionText(&ZaDwgR12DxfText::headerSection);
  const std::string blocks = sectionText(&ZaDwgR12DxfText::blockSection);
  const std::string entities = sectionText(&ZaDwgR12DxfText::entitySection);
  // This text is thrown away; the run is for the marks that usedName leaves. Linetypes are written
  // before layers, so a linetype with flag 0x80 that only a layer names would be missing after a
  // single pass.
  sectionText(&ZaDwgR12DxfText::tableSection);
  m_out = header + sectionText(&ZaDwgR12DxfText::tableSection) + blocks + entities;
  group(0, R12Dxf::kEndOfFile);
  return std::move(m_out);
}

std::string ZaDwgR12DxfText::sectionText(void (ZaDwgR12DxfText::*write)()) {
  std::string kept;
  // Puts the text so far aside, lets the writer fill an empty m_out, then swaps both back, so the
  // caller gets the new section alone and m_out is as before.
  kept.swap(m_out);
  (this->*write)();
  kept.swap(m_out);
  return kept;
}

// Marks the record as named, which r12Kept reads to decide on records with flag 0x80. index must
// lie within the table; callers test it. Growing m_named keeps the marks already set.
const std::string& ZaDwgR12DxfText::usedName(ZaDwgR12TableRecordType type, std::size_t index) {
  std::vector<bool>& named = m_named[type];
  if (named.size() < m_tables[type].size()) named.resize(m_tables[type].size());
  named[index] = true;
  return m_tables[type][index].name;
}

// Header fields that hold a table index keep their records in the output as entities do. The
// current layer is not listed, since headerSection marks it.
void ZaDwgR12DxfText::markHeaderReferences() {
  const struct {
    std::size_t offset;
    ZaDwgR12TableRecordType type;
  } kReferences[] = {{0x18E, kR12Style}, {0x31D, kR12Linetype}, {0x510, kR12Ucs}, {0x52C, kR12DimStyle}, {0x62F, kR12Ucs}};
  ZaByteReader in(m_file.data(), m_header.size);
  for (const auto& ref : kReferences) {
    if (ref.offset + 2 > m_header.size || !in.seek(ref.offset)) continue;
    const std::int16_t index = in.i16le();
    if (index >= 0 && std::size_t(index) < m_tables[ref.type].size()) usedName(ref.type, std::size_t(index));
  }
}

// True is the answer whenever the header cannot tell: the variable is not listed, is too new for
// this version or lies past the header's end. The version test is the same as in headerVariables.
bool ZaDwgR12DxfText::visRetain() const {
  for (const auto& v : R12Lit::kHeaderVars) {
    if (std::string_view(v.name) != R12Lit::kVisRetainVar) continue;
    ZaByteReader in(m_file.data(), m_header.size);
    if (m_header.version < v.version || m_header.subVersion <= v.subVersion || v.offset + 2 > m_header.size ||
        !in.seek(v.offset))
      return true;
    return in.i16le() != 0;
  }
  return true;
}

// Flag 0x10 is DXF's mark for a record that depends on an external reference; such records are
// left out when visRetain is false. Flag 0x80 drops a record that nothing has named, so the answer
// is final only after all marks are set.
bool ZaDwgR12DxfText::r12Kept(ZaDwgR12TableRecordType type, std::size_t index) const {
  const ZaDwgR12TableRecord& record = m_tables[type][index];
  if ((record.flags & 0x10) && !visRetain()) return false;
  if (!(record.flags & 0x80)) return true;
  const bool purged = type == kR12Linetype || type == kR12Layer || type == kR12Style || type == kR12AppId ||
                      type == kR12DimStyle || type == kR12Vport || type == kR12View || type == kR12Ucs;
  return !purged || (index < m_named[type].size() && m_named[type][index]);
}

// ----- items -----

void ZaDwgR12DxfText::group(int code, const std::string& value) {
  // An item is two lines, the code and the value. The other item writers end up here, so escaping
  // in this one place covers names and texts alike.
  m_out += std::to_string(code);
  m_out += '\n';
  m_out += r12Escaped(value);
  m_out += '\n';
}

void ZaDwgR12DxfText::real(int code, double value) {
  char text[32];
  // to_chars gives the shortest text that reads back as the same double and ignores the locale, so
  // the decimal sign stays a point. Infinity and NaN are written as 0.
  auto [end, ec] = std::to_chars(text, text + sizeof text, std::isfinite(value) ? value : 0.0);
  group(code, std::string(text, ec == std::errc() ? end : text));
}

void ZaDwgR12DxfText::integer(int code, long value) { group(code, std::to_string(value)); }

void ZaDwgR12DxfText::point(int code, double x, double y, double z) {
  real(code, x);
  real(code + 10, y);
  real(code + 20, z);
}

void ZaDwgR12DxfText::point3(int code, ZaByteReader& in) {
  // Read into locals first: as arguments of one call the three reads could run in any order.
  double x = r12Double(in), y = r12Double(in), z = r12Double(in);
  point(code, x, y, z);
}

std::string ZaDwgR12DxfText::counted(ZaByteReader& in) {
  std::uint16_t n = in.u16le();
  // A length with the top bit set is refused before any text is taken; a length past the end of
  // the record is caught by the failed test below.
  if (n & 0x8000) throw ZaError(eDwgObjectImproperlyRead);
  std::span<const std::uint8_t> text = in.bytes(n);
  if (in.failed()) throw ZaError(eBadDwgFile);
  return std::string(text.begin(), text.end());
}

// Turns a stored index into a name. A valid index marks and names its record; an empty linetype,
// layer or style table gives the default; otherwise it throws, or makes up a name when a report is
// set. kDefaults is indexed by type, so its order must follow the enumeration.
const std::string& ZaDwgR12DxfText::recordName(ZaDwgR12TableRecordType type, long index) {
  static const std::string kDefaults[] = {"", "", R12Lit::kContinuous, R12Lit::kLayerZero, R12Lit::kStandard};
  const std::vector<ZaDwgR12TableRecord>& records = m_tables[type];
  if (index >= 0 && std::size_t(index) < records.size()) return usedName(type, std::size_t(index));
  if (records.empty() && type <= kR12Style && type != kR12Block) return kDefaults[type];
  if (!m_report) throw ZaError(eInvalidIndex);
  // Kept under type and index, so the same bad index gives the same name each time and is reported
  // once, although tableSection runs twice. Index 9 yields the generated stem followed by _9.
  std::string& name = m_generated[{int(type), index}];
  if (name.empty()) {
    name = std::string(R12Lit::kGeneratedName) + "_" + std::to_string(index);
    m_report(ZaString().format(L"Invalid record index %ld", index), ZaString(name.c_str()));
  }
  return name;
}

// With a report set, a table that fails stays unfilled and work goes on; recordName then serves
// default names for linetypes, layers and styles.
void ZaDwgR12DxfText::readTable(ZaDwgR12TableRecordType type) {
  try {
    m_tables[type] = zadwgR12ReadTable(m_file, m_header, type);
  } catch (const ZaError&) {
    if (!m_report) throw;
    m_report(ZaString().format(L"Table %ls records section has error(s)", DwgR12FileInfo::m_TableMap[type].className),
             ZaString());
  }
}

/// Anonymous block names are stored without their number ("*D", "*U"):
/// each takes its position in the table, and an empty name is "*U".
void ZaDwgR12DxfText::numberAnonymousBlocks() {
  std::vector<ZaDwgR12TableRecord>& blocks = m_tables[kR12Block];
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    std::string& name = blocks[i].name;
    if (name.empty()) name = "*U";
    // Only a bare two-character name gets a number: *U at position 12 becomes *U12, while *D5
    // stays.
    if (name.size() == 2 && name[0] == '*') name += std::to_string(i);
  }
}

namespace zadwg_r12names {

std::string upperName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace zadwg_r12names

// Makes names unique within a table without regard to case, apart from the repeats allowed below.
// References go by index, so a rename needs no change in layers or entities.
void ZaDwgR12DxfText::repairNames(ZaDwgR12TableRecordType type) {
  using zadwg_r12names::upperName;
  if (type == kR12VX) return;
  std::vector<ZaDwgR12TableRecord>& records = m_tables[type];
  std::map<std::string, std::size_t> taken;  // upper-case name to record index
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string& name = records[i].name;
    // Styles of shape files have no name (their DXF records neither).
    const bool shapeFile = type == kR12Style && (records[i].flags & 0x01);
    if (name.empty() && type != kR12Block && !shapeFile) name = std::string(R12Lit::kTempRecordName) + std::to_string(i);
    if (name.empty()) continue;
    auto found = taken.find(upperName(name));
    // DXF allows several viewport records under one name, as for the parts of a split screen, and
    // anonymous blocks may repeat too.
    const bool mayRepeat = type == kR12Vport || (type == kR12Block && !name.empty() && name[0] == '*');
    if (found != taken.end() && !mayRepeat) {
      // The position is added until the name is free: WALL at 5 becomes WALL_5, and WALL_5_5 if
      // that is taken.
      std::string renamed = name;
      while (taken.count(upperName(renamed))) renamed += "_" + std::to_string(i);
      ZaDwgR12TableRecord& earlier = records[found->second];
      const bool quiet = (earlier.flags & 0x80) || (records[i].flags & 0x80);
      if (!quiet) reportDuplicate(name);
      // When the earlier record has flag 0x80, it gives up the name and the later one keeps it.
      // With WALL at 1 flagged and WALL again at 4, record 1 becomes WALL_4. Adding to a std::map
      // leaves found valid, so it can be pointed at the later record afterwards.
      if (earlier.flags & 0x80) {
        earlier.name = renamed;
        taken[upperName(renamed)] = found->second;
        found->second = i;
        continue;
      }
      name = renamed;
    }
    taken.emplace(upperName(name), i);
  }
}

void ZaDwgR12DxfText::reportDuplicate(const std::string& name) {
  const ZaString problem = ZaString().format(L"Duplicate record name \"%ls\"", (const wchar_t*)ZaString(name.c_str()));
  if (m_report)
    m_report(problem, ZaString(L"Repaired"));
  else if (m_warn)
    m_warn(problem + ZaString(L" - Repaired"));
}

// ----- sections -----

void ZaDwgR12DxfText::headerSection() {
  const ZaDwgR12Header& h = m_header;
  group(0, R12Dxf::kSection);
  group(2, R12Dxf::kHeader);
  group(9, R12Dxf::kVersionVar);
  group(1, R12Lit::kVersionText);
  if (h.handSeed) {
    char hex[20];
    auto [end, ec] = std::to_chars(hex, hex + sizeof hex, h.handSeed, 16);
    group(9, R12Dxf::kHandleSeedVar);
    group(5, std::string(hex, end));
  }
  ZaString codePage;
  if (h.codePage && ZaCharMapper::codepageIdToDesc(ZaCodePageId(h.codePage), codePage) == eOk)
    group(9, R12Dxf::kCodePageVar), group(3, std::string((const char*)codePage));
  group(9, R12Lit::kInsBase), point(10, h.insBase[0], h.insBase[1], h.insBase[2]);
  group(9, R12Lit::kExtMin), point(10, h.extMin[0], h.extMin[1], h.extMin[2]);
  group(9, R12Lit::kExtMax), point(10, h.extMax[0], h.extMax[1], h.extMax[2]);
  group(9, R12Lit::kLimMin), real(10, h.limMin[0]), real(20, h.limMin[1]);
  group(9, R12Lit::kLimMax), real(10, h.limMax[0]), real(20, h.limMax[1]);
  group(9, R12Lit::kLtScale), real(40, h.ltScale);
  group(9, R12Lit::kTextSize), real(40, h.textSize);
  headerVariables();
  // An index outside the table leaves the item out. usedName marks the layer here in time, as
  // build writes the header before the tables.
  if (h.layerIndex >= 0 && std::size_t(h.layerIndex) < m_tables[kR12Layer].size())
    group(9, DxfLit::kCurrentLayerVar), group(8, usedName(kR12Layer, std::size_t(h.layerIndex)));
  headerLinetype();
  headerIndexes();
  headerView();
  group(0, R12Dxf::kEndSection);
}

namespace zadwg_r12_hdrvars {

/// The bytes a header field of that kind takes.
unsigned headerVarWidth(int kind) {
  // The widths must match what headerValue reads, since headerVariables relies on them to keep
  // reads within the header. Kind 4 is two 32-bit numbers, 8 bytes; kind 5 is three doubles, 24
  // bytes.
  static const unsigned kWidths[] = {2, 8, 1, 2, 8, 24, 16};
  return kind >= 0 && kind < 7 ? kWidths[kind] : 2;
}

}  // namespace zadwg_r12_hdrvars

void ZaDwgR12DxfText::headerVariables() {
  using zadwg_r12_hdrvars::headerVarWidth;
  ZaByteReader in(m_file.data(), m_header.size);
  for (const auto& v : R12Lit::kHeaderVars) {
    if (m_header.version < v.version || m_header.subVersion <= v.subVersion ||
        v.offset + headerVarWidth(v.kind) > m_header.size || !in.seek(v.offset))
      continue;
    if (v.zeroUnset && in.i16le() == 0) continue;
    // The test for zero above has moved the reader by two bytes, so the field is sought again
    // before its value is read.
    in.seek(v.offset);
    group(9, v.name);
    headerValue(v.kind, in);
  }
}

/// A date is a day number and the milliseconds of that day, which can
/// not reach a whole day.
void ZaDwgR12DxfText::headerValue(int kind, ZaByteReader& in) {
  switch (kind) {
    case 0: integer(70, in.i16le()); break;
    case 1: real(40, r12Double(in)); break;
    case 2: integer(70, in.u8()); break;
    case 4: {
      // Day 2448000 with 43200000 ms gives 2448000.5. The day is signed, while the milliseconds
      // are read unsigned, so that a negative count ends at the cap too.
      const double days = double(std::int32_t(in.u32le()));
      const std::uint32_t ms = std::min<std::uint32_t>(in.u32le(), 86399999u);
      real(40, days + ms / 86400000.0);
      break;
    }
    case 5: point3(10, in); break;
    case 6: {
      const double x = r12Double(in);
      real(10, x), real(20, r12Double(in));
      break;
    }
    default: integer(62, in.u16le()); break;
  }
}

// Runs twice in build, so what it does besides writing m_out must bear repeating; marking a record
// again changes nothing.
void ZaDwgR12DxfText::tableSection() {
  group(0, R12Dxf::kSection);
  group(2, R12Dxf::kTables);
  viewports();
  linetypes();
  layers();
  styles();
  views();
  ucss();
  appIds();
  dimStyles();
  group(0, R12Dxf::kEndSection);
}

void ZaDwgR12DxfText::tableRecord(const char* table, const ZaDwgR12TableRecord& record, std::uint8_t keep) {
  group(0, table);
  group(2, record.name);
  // keep cuts bits that are not to be written: with 0x5F, flags 0xC5 give 0x45. The masks in use
  // both clear 0x80, the mark that r12Kept tests.
  integer(70, record.flags & keep);
}

void ZaDwgR12DxfText::linetypes() {
  tableStart(DxfLit::kTableLinetype, kR12Linetype);
  for (std::size_t i = 0; i < m_tables[kR12Linetype].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12Linetype][i];
    if (!r12Kept(kR12Linetype, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    tableRecord(DxfLit::kTableLinetype, record, 0x5F);
    group(3, r12Fixed(in, 48));
    integer(72, in.u8());
    // A stored count above 12 is read as 12, which bounds the loop below.
    const int count = std::min<int>(in.u8(), 12);
    double length = r12Double(in);
    std::vector<double> dashes;
    for (int i = 0; i < count; ++i) dashes.push_back(r12Double(in));
    if (in.failed()) throw ZaError(eBadDwgFile);
    // Dashes make the pattern: its length is theirs, whatever is stored.
    if (count > 0) length = 0.0;
    // Dashes 0.5, -0.25, 0 and -0.25 add up to 1.0. One that is not finite counts as 0, just as
    // real writes it.
    for (double dash : dashes) length += std::isfinite(dash) ? std::fabs(dash) : 0.0;
    integer(73, count);
    real(40, length);
    for (double dash : dashes) real(49, dash);
  }
  group(0, DxfLit::kEndTable);
}

void ZaDwgR12DxfText::layers() {
  tableStart(DxfLit::kTableLayer, kR12Layer);
  for (std::size_t i = 0; i < m_tables[kR12Layer].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12Layer][i];
    if (!r12Kept(kR12Layer, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    std::int16_t colour = in.i16le();
    std::int16_t linetype = in.i16le();
    if (in.failed()) throw ZaError(eBadDwgFile);
    tableRecord(DxfLit::kTableLayer, record, 0x5F);
    integer(62, colour);
    // Negative indexes and those from 32766 up are not looked up, so the layer falls back to the
    // continuous linetype. Others go through recordName, which also marks the linetype as used.
    bool named = linetype >= 0 && linetype < 32766;
    group(6, named ? recordName(kR12Linetype, linetype) : std::string(R12Lit::kContinuous));
  }
  group(0, DxfLit::kEndTable);
}

/// Layer colours, negative for a layer that is off. A colour outside 1 to
/// 255 becomes 7 with a report; a record the file marks (bit 0x80) takes 7
/// whatever it holds.
void ZaDwgR12DxfText::repairLayerColours() {
  for (ZaDwgR12TableRecord& record : m_tables[kR12Layer]) {
    if (record.body.size() < 2) continue;
    const std::int16_t stored = std::int16_t(record.body[0] | (record.body[1] << 8));
    const bool off = stored < 0;
    // Widened to long first, since the negative of -32768 does not fit 16 bits.
    long colour = off ? -long(stored) : long(stored);
    if (record.flags & 0x80) {
      colour = 7;
    } else if (colour < 1 || colour > 255) {
      const ZaString problem = ZaString().format(L"Color index %ld Not 1..255", colour);
      if (m_report)
        m_report(problem, ZaString(L"Set to 7"));
      else if (m_warn)
        m_warn(problem + ZaString(L" - Set to 7"));
      colour = 7;
    }
    // The sign goes back on, so an off layer stays off: bytes F9 FF read as -7 and are stored the
    // same way, while -300 becomes -7. layers then reads the mended body.
    const std::uint16_t fixed = std::uint16_t(off ? -colour : colour);
    record.body[0] = std::uint8_t(fixed), record.body[1] = std::uint8_t(fixed >> 8);
  }
}

void ZaDwgR12DxfText::styles() {
  tableStart(DxfLit::kTableTextStyle, kR12Style);
  for (std::size_t i = 0; i < m_tables[kR12Style].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12Style][i];
    if (!r12Kept(kR12Style, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    tableRecord(DxfLit::kTableTextStyle, record, 0x5F);
    real(40, r12Double(in));
    real(41, r12Double(in));
    real(50, r12Double(in) * kDegrees);
    integer(71, in.u8() & 0x06);
    real(42, r12Double(in));
    group(3, r12Fixed(in, 64));
    // A style of a shape file has no second name to write. This field is the last one read, so
    // passing it over shifts nothing.
    if (!(record.flags & 0x01)) group(4, r12Fixed(in, 64));
    if (in.failed()) throw ZaError(eBadDwgFile);
  }
  group(0, DxfLit::kEndTable);
}

void ZaDwgR12DxfText::tableStart(const char* table, ZaDwgR12TableRecordType type) {
  long count = 0;
  // Counts with the same test the writers use in their loops, so the count matches the records
  // that follow.
  for (std::size_t i = 0; i < m_tables[type].size(); ++i) count += r12Kept(type, i) ? 1 : 0;
  group(0, DxfLit::kTable), group(2, table), integer(70, count);
}

/// Points of a table record: `dims` doubles under codes `code`, code + 10
/// and code + 20.
void ZaDwgR12DxfText::recordPoint(ZaByteReader& in, int code, int dims) {
  for (int i = 0; i < dims; ++i) real(code + 10 * i, r12Double(in));
}

void ZaDwgR12DxfText::viewports() {
  tableStart(DxfLit::kTableViewport, kR12Vport);
  for (std::size_t i = 0; i < m_tables[kR12Vport].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12Vport][i];
    if (!r12Kept(kR12Vport, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    tableRecord(DxfLit::kTableViewport, record, 0x5F);
    // The calls follow the file's order, not that of the codes: 17 is stored before 16. The reader
    // moves forward from field to field, so swapping calls would put values under the wrong codes.
    recordPoint(in, 10, 2), recordPoint(in, 11, 2), recordPoint(in, 17, 3), recordPoint(in, 16, 3);
    real(51, r12Double(in) * kDegrees);
    real(40, r12Double(in));
    recordPoint(in, 12, 2);
    // The file keeps height / width; DXF the aspect, width / height.
    const double quotient = r12Double(in);
    // A stored 0.75 gives 1.333; dividing by a quotient near zero would blow up, so the aspect
    // becomes 1.
    real(41, std::fabs(quotient) > 1e-10 ? 1.0 / quotient : 1.0);
    real(42, r12Double(in)), real(43, r12Double(in)), real(44, r12Double(in));
    // Bit 0x10 has the opposite sense in the file: stored 0 is written as 16 and stored 0x11 as 1.
    integer(71, (in.i16le() & 0xFF) ^ 0x10);
    for (int code = 72; code <= 78; ++code) integer(code, in.i16le());
    real(50, r12Double(in) * kDegrees);
    recordPoint(in, 13, 2), recordPoint(in, 14, 2), recordPoint(in, 15, 2);
    if (in.failed()) throw ZaError(eBadDwgFile);
  }
  group(0, DxfLit::kEndTable);
}

void ZaDwgR12DxfText::views() {
  tableStart(DxfLit::kTableView, kR12View);
  for (std::size_t i = 0; i < m_tables[kR12View].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12View][i];
    if (!r12Kept(kR12View, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    tableRecord(DxfLit::kTableView, record, 0x5F);
    real(40, r12Double(in));
    recordPoint(in, 10, 2);
    real(41, r12Double(in));
    recordPoint(in, 11, 3);
    if (m_header.version > 11) {
      integer(71, (in.i16le() & 0xFF) ^ 0x10);
      recordPoint(in, 12, 3);
      real(42, r12Double(in)), real(50, r12Double(in) * kDegrees), real(43, r12Double(in)), real(44, r12Double(in));
    }
    if (in.failed()) throw ZaError(eBadDwgFile);
  }
  group(0, DxfLit::kEndTable);
}

void ZaDwgR12DxfText::ucss() {
  tableStart(DxfLit::kTableUcs, kR12Ucs);
  for (std::size_t i = 0; i < m_tables[kR12Ucs].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12Ucs][i];
    if (!r12Kept(kR12Ucs, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    tableRecord(DxfLit::kTableUcs, record, 0x5F);
    recordPoint(in, 10, 3), recordPoint(in, 11, 3), recordPoint(in, 12, 3);
    if (in.failed()) throw ZaError(eBadDwgFile);
  }
  group(0, DxfLit::kEndTable);
}

void ZaDwgR12DxfText::appIds() {
  tableStart(DxfLit::kTableRegApp, kR12AppId);
  // The name and flags are all that is written; unlike in the other tables, the mask 0x4F also
  // drops flag 0x10.
  for (std::size_t i = 0; i < m_tables[kR12AppId].size(); ++i)
    if (r12Kept(kR12AppId, i)) tableRecord(DxfLit::kTableRegApp, m_tables[kR12AppId][i], 0x4F);
  group(0, DxfLit::kEndTable);
}

namespace zadwg_r12dimstyle {

/// The DXF group codes of a DIMSTYLE record's fields in file order: the
/// fifteen reals, then the fourteen bytes (DIMTAD, DIMZIN and DIMALTD are
/// values, the others flags).
constexpr int kRealCodes[] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145};
constexpr int kByteCodes[] = {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175};

bool isValueByte(int code) { return code == 77 || code == 78 || code == 171; }

}  // namespace zadwg_r12dimstyle

void ZaDwgR12DxfText::dimStyles() {
  using namespace zadwg_r12dimstyle;
  tableStart(ZaDbFileLiterals::Dxf::kDimStyle, kR12DimStyle);
  for (std::size_t i = 0; i < m_tables[kR12DimStyle].size(); ++i) {
    const ZaDwgR12TableRecord& record = m_tables[kR12DimStyle][i];
    if (!r12Kept(kR12DimStyle, i)) continue;
    ZaByteReader in(record.body.data(), record.body.size());
    tableRecord(ZaDbFileLiterals::Dxf::kDimStyle, record, 0x5F);
    for (int code : kRealCodes) real(code, r12Double(in));
    for (int code : kByteCodes) {
      const int value = in.u8();
      // A stored 5 is written as 5 for code 77 but as 1 for code 71, since flags are brought down
      // to 0 or 1.
      integer(code, isValueByte(code) ? value : value != 0);
    }
    group(3, r12Fixed(in, 16)), group(4, r12Fixed(in, 16));
    for (int code = 5; code <= 7; ++code) group(code, r12Fixed(in, 33));
    for (int code = 176; code <= 178; ++code) integer(code, in.u16le());
    if (in.failed()) throw ZaError(eBadDwgFile);
    // Files of older releases end the record before these.
    if (in.remaining() >= 8) real(146, r12Double(in));
    // Each of the two is tested alone, so a record with only 8 bytes left still gives code 146.
    if (in.remaining() >= 8) real(147, r12Double(in));
  }
  group(0, DxfLit::kEndTable);
}

void ZaDwgR12DxfText::blockSection() {
  group(0, R12Dxf::kSection);
  group(2, R12Dxf::kBlocks);
  // Added in 64 bits, so that a damaged start or size cannot wrap round; the test below then
  // refuses an end that the 32-bit walker could not take.
  const std::uint64_t end = std::uint64_t(m_header.blocksStart) + m_header.blocksSize;
  for (const ZaDwgR12TableRecord& record : m_tables[kR12Block]) {
    if (record.flags & 0x80 || record.body.size() < 4) continue;
    ZaByteReader in(record.body.data(), 4);
    // The stored offset counts from the start of the blocks and only its low 30 bits are used:
    // start 0x1000 with 0x80000040 gives 0x1040.
    std::uint64_t start = std::uint64_t(m_header.blocksStart) + (in.u32le() & 0x3FFFFFFF);
    if (start >= end || end > 0xFFFFFFFFu) {
      if (!m_report) throw ZaError(eBadDwgFile);
      m_report(ZaString().format(L"%ls address %08X", L"BlockRecord", unsigned(start)), ZaString());
      continue;
    }
    m_blockName = record.name;
    // The walker may run to the end of the whole block area; walk stops at this block's own end
    // record, type 13.
    ZaDwgR12EntityWalker walker(m_file, m_header, m_checkCrc, ZaDwgR12EntityWalker::List::kBlock,
                                std::uint32_t(start), std::uint32_t(end));
    walk(walker, true);
  }
  m_blockName.clear();
  group(0, R12Dxf::kEndSection);
}

void ZaDwgR12DxfText::entitySection() {
  group(0, R12Dxf::kSection);
  group(2, R12Dxf::kEntities);
  // With a report set, a zero start gives an empty section, which still has to be closed.
  if (m_report && m_header.entitiesStart == 0) {
    m_report(ZaString().format(L"%ls address %08X", L"EntityList", 0u), ZaString());
    group(0, R12Dxf::kEndSection);
    return;
  }
  ZaDwgR12EntityWalker walker(m_file, m_header, m_checkCrc, ZaDwgR12EntityWalker::List::kEntities,
                              m_header.entitiesStart, m_header.entitiesEnd);
  walk(walker, false);
  group(0, R12Dxf::kEndSection);
}

// Writes one list of records, either a block's or the drawing's entities, and sees to the frame of
// a block. Types 12 and 13 are its begin and end records; open tells whether a record of this list
// has been taken yet.
void ZaDwgR12DxfText::walk(ZaDwgR12EntityWalker& walker, bool block) {
  ZaDwgR12EntityRecord record;
  bool open = false;
  m_attributesFollow = false;
  m_inBlock = block;
  if (m_report)
    walker.setCrcReport([this](std::uint32_t at) { m_report(ZaString().format(L"CRC does not match in Object at %X", at), ZaString()); });
  while (nextRecord(walker, record)) {
    if (record.erased) continue;
    bool frame = record.type == 12 || record.type == 13;
    // Frame records do not belong among plain entities, nor a second begin inside a block; they
    // are counted and left out.
    if ((!block && frame) || (block && record.type == 12 && open)) {
      ++m_dropped;
      continue;
    }
    // A block whose first record is no begin gets one made up, at the origin on layer 0.
    if (block && !open && record.type != 12) {
      group(0, R12Dxf::kBlockBegin), group(8, R12Lit::kLayerZero), group(2, m_blockName), real(10, 0), real(20, 0), real(30, 0);
    }
    open = true;
    entityOrSkip(record);
    if (record.type == 13) return;
  }
  // Reached when the records run out before a type 13. That record is written by entity, and the
  // return above avoids a second end.
  if (block) group(0, R12Dxf::kBlockEnd), group(8, R12Lit::kLayerZero);
}

bool ZaDwgR12DxfText::nextRecord(ZaDwgR12EntityWalker& walker, ZaDwgR12EntityRecord& record) {
  // Goes round until a record is read or the list ends. After a reported failure resume has to
  // move the walker on; false from it ends the list.
  for (;;) {
    try {
      return walker.next(record);
    } catch (const ZaError&) {
      if (!m_report) throw;
      m_report(ZaString().format(L"Load entity %ls on address %X error", DwgR12FileInfo::entityClassName(record.type),
                                 unsigned(record.start)),
               ZaString());
      if (!walker.resume()) return false;
    }
  }
}

/// One entity; a record that fails leaves nothing of itself in the text.
void ZaDwgR12DxfText::entityOrSkip(const ZaDwgR12EntityRecord& record) {
  // Only the text is cut back to this mark. Marks of named records, collected handles and the
  // polyline state stay as the failed entity left them.
  const std::size_t mark = m_out.size();
  try {
    entity(record);
  } catch (const ZaError&) {
    if (!m_report) throw;
    m_out.resize(mark);
    m_report(ZaString().format(L"Load entity %ls on address %X error", DwgR12FileInfo::entityClassName(record.type),
                               unsigned(record.start)),
             ZaString());
  }
}

// ----- entities -----

void ZaDwgR12DxfText::entity(const ZaDwgR12EntityRecord& r) {
  ZaByteReader in(r.body.data(), r.body.size());
  // common goes first, as its optional fields sit at the start of the body; it leaves the reader
  // at the type's own fields.
  const Common c = common(r, in);
  const char* name = R12Lit::kDxfEntityNames[r.type - 1];
  // r.type counts from 1. Types without a DXF name are counted and dropped before anything is
  // written.
  if (*name == '\0') {
    ++m_dropped;
    return;
  }
  group(0, name);
  commonGroups(r, c);
  int viewportNumber = 0;
  switch (r.type) {
    case 1: line(r, c, in); break;
    case 2: pointEntity(r, c, in); break;
    case 3: circle(r, c, in, false); break;
    case 4: shape(r, c, in); break;
    case 7: text(r, c, in); break;
    case 8: circle(r, c, in, true); break;
    case 9: case 11: trace(r, c, in); break;
    case 12: blockBegin(r, c, in); break;
    case 14: insert(r, c, in); break;
    case 15: attribute(r, c, in, true); break;
    case 16: attribute(r, c, in, false); break;
    // The record that ends a sequence is read with 4 more bytes when a polyline or an insert with
    // attributes came before; they are stepped over and the state is cleared.
    case 17: if (m_attributesFollow) in.u32le(), m_attributesFollow = false; break;
    case 19: polyline(r, c, in); break;
    case 20: vertex(r, c, in); break;
    case 21: line3d(r, c, in); break;
    case 22: face(r, in); break;
    case 23: dimension(r, c, in); break;
    case 24: viewportNumber = viewport(in); break;
    default: break;
  }
  // One test for all of the type's fields: a read past the end throws here, and entityOrSkip takes
  // the half-written text back when a report is set.
  if (in.failed()) throw ZaError(eBadDwgFile);
  extendedData(r);
  ++m_written;
  if (r.type == 24 && !m_inBlock) m_viewportEntities.push_back({r.start, c.paperSpace, viewportNumber});
}

void ZaDwgR12DxfText::extendedData(const ZaDwgR12EntityRecord& r) {
  if (r.extendedData.empty()) return;
  // context and data are declared before the iterator, which works on them, so they are destroyed
  // after it.
  DwgR12IOContext context;
  // Names are added in table order, so that the index an item holds is a position in m_tables as
  // well; extendedItem depends on that.
  for (const ZaDwgR12TableRecord& app : m_tables[kR12AppId]) context.apps.names.emplace_back(app.name.c_str());
  context.apps.ids.resize(context.apps.names.size());
  context.apps.used.resize(context.apps.names.size());
  ZaBinaryData data;
  for (std::uint8_t b : r.extendedData) data.append(b);
  auto* impl = new ZaDwgR12XDataIteratorImpl(&context);
  ZaSmartPtr<ZaXDataIterator> it = ZaRxObjectImpl<ZaXDataIterator>::createObject(impl);
  impl->init(&data, 0, unsigned(data.size()));
  for (; !it->done(); it->next()) extendedItem(*it, *impl);
}

void ZaDwgR12DxfText::extendedItem(ZaXDataIterator& it, ZaDwgR12XDataIteratorImpl& impl) {
  const int code = it.curRestype();
  const unsigned size = impl.dataSize();  // refuses a code of no kind and a value cut short
  switch (ZaDxfCode::_getType(code)) {
    case ZaDxfCode::kKindName:
    case ZaDxfCode::kKindString:
      if (code == 1001) {
        it.getString();  // an application past the table is refused
        group(code, usedName(kR12AppId, impl.tableIndex()));
      } else if (code == 1002) {
        group(code, it.getString() == L"}" ? "}" : "{");
      } else {
        // The first byte of the stored value is not taken as text. Without a zero, find gives npos
        // and substr keeps the whole.
        std::string text(reinterpret_cast<const char*>(impl.data()) + 1, size - 1);
        group(code, text.substr(0, text.find('\0')));
      }
      break;
    case ZaDxfCode::kKindLayerName: {
      const std::uint16_t index = impl.tableIndex();
      // A layer past the table becomes layer 0 without a report, unlike in recordName.
      group(code, index < m_tables[kR12Layer].size() ? usedName(kR12Layer, index) : std::string(R12Lit::kLayerZero));
      break;
    }
    case ZaDxfCode::kKindBinaryChunk: {
      ZaBinaryData bytes;
      it.getBinaryChunk(bytes);
      group(code, r12Hex(bytes.getPtr(), bytes.size()));
      break;
    }
    case ZaDxfCode::kKindHandle: {
      char text[24];
      auto [end, ec] = std::to_chars(text, text + sizeof text, std::uint64_t(it.getHandle()), 16);
      std::string hex(text, ec == std::errc() ? end : text);
      for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
      group(code, hex);
      break;
    }
    case ZaDxfCode::kKindPoint: {
      ZaGePoint3d p;
      it.getPoint3d(p);
      point(code, p.x, p.y, p.z);
      break;
    }
    case ZaDxfCode::kKindInt16: integer(code, it.getInt16()); break;
    case ZaDxfCode::kKindInt32: integer(code, it.getInt32()); break;
    default: real(code, it.getDouble()); break;
  }
}

// Reads the fields that entity types share, each there only if its flag is set. The order is that
// of the file, and a field read with the wrong width shifts those that follow.
ZaDwgR12DxfText::Common ZaDwgR12DxfText::common(const ZaDwgR12EntityRecord& r, ZaByteReader& in) {
  Common c;
  const int v = m_header.version;
  if (r.flags & 0x01) c.colour = in.u8();
  if (r.flags & 0x02) {
    // The index takes two bytes after version 13 and one up to it. 32766, or 0xFF in one byte,
    // means by block; 32767 leaves the name empty, and commonGroups then writes no linetype, which
    // DXF takes as by layer.
    unsigned lt = v > 13 ? in.u16le() : in.u8();
    if ((v > 13 && lt == 32766) || (v <= 13 && lt == 0xFF)) c.linetype = R12Lit::kByBlock;
    else if (!(v > 13 && lt == 32767)) c.linetype = recordName(kR12Linetype, long(lt));
  }
  // From version 12 flag 0x04 no longer announces an elevation on these types, so none is read
  // here; zOmitted looks at the same bit.
  bool zFlag = v >= 12 && (r.type == 1 || r.type == 2 || r.type == 21 || r.type == 22);
  if ((r.flags & 0x04) && !zFlag) c.elevation = r12Double(in);
  if (r.flags & 0x08) c.thickness = r12Double(in);
  if (v > 11 && (r.flags & 0x20)) {
    std::uint8_t n = in.u8();
    if (n > 8) throw ZaError(eBadDwgFile);
    // Most significant byte first: 01 2A gives 0x12A.
    for (int i = 0; i < n; ++i) c.handle = (c.handle << 8) | in.u8();
  }
  if (v > 13 && (r.extendedFlags & 0x04)) c.paperSpace = (in.u16le() & 0x01) != 0;
  if (in.failed()) throw ZaError(eBadDwgFile);
  return c;
}

void ZaDwgR12DxfText::commonGroups(const ZaDwgR12EntityRecord& r, const Common& c) {
  // m_handles is filled only while a report is set; without one, repeated handles are written as
  // stored.
  if (c.handle && m_report && !m_handles.insert(c.handle).second) {
    // A handle met before: the entity is read without it and takes a new one.
    m_report(ZaString().format(L"Duplicate or invalid handle %llX", (unsigned long long)c.handle), ZaString());
  } else if (c.handle) {
    char hex[20];
    auto [end, ec] = std::to_chars(hex, hex + sizeof hex, c.handle, 16);
    group(5, std::string(hex, end));
  }
  if (c.paperSpace) integer(67, 1);
  group(8, r.layer < 0 ? std::string(R12Lit::kLayerZero) : recordName(kR12Layer, r.layer));
  if (!c.linetype.empty()) group(6, c.linetype);
  // 256 is DXF's by-layer colour, the default when the item is missing, so it is not written.
  if (c.colour != 256) integer(62, c.colour);
  if (c.thickness != 0.0 && r.type != 4 && r.type != 22) real(39, c.thickness);
}

// The same bit has two meanings: up to version 11 it says that an elevation is stored, later, for
// lines and points, that no z is. This asks for the later one.
bool ZaDwgR12DxfText::zOmitted(const ZaDwgR12EntityRecord& r) const {
  return m_header.version > 11 && (r.flags & 0x04);
}

void ZaDwgR12DxfText::extrusion(ZaByteReader& in, bool present) {
  if (present) point3(210, in);
}

void ZaDwgR12DxfText::line(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const bool old = m_header.version <= 11;
  for (int code : {10, 11}) {
    double x = r12Double(in), y = r12Double(in);
    double z = old ? c.elevation : (zOmitted(r) ? 0.0 : r12Double(in));
    point(code, x, y, z);
  }
  extrusion(in, !old && (r.option & 0x01));
}

void ZaDwgR12DxfText::line3d(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const int v = m_header.version;
  if (v >= 12) return line(r, c, in);
  for (int i = 0; i < 2; ++i) {
    double x = 0, y = 0, z = 0;
    if (v >= 10) {
      x = r12Double(in), y = r12Double(in);
      // Option bit i stands for the z of point i: option 2 gives z to the second point only. Below
      // version 10 nothing is read and zeros are written.
      if (r.option & (1u << i)) z = r12Double(in);
    }
    point(10 + i, x, y, z);
  }
}

void ZaDwgR12DxfText::pointEntity(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const bool old = m_header.version <= 11;
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, old ? c.elevation : (zOmitted(r) ? 0.0 : r12Double(in)));
  extrusion(in, !old && (r.option & 0x01));
  if (!old && (r.option & 0x02)) real(50, r12Double(in) * kDegrees);
}

void ZaDwgR12DxfText::circle(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in, bool arc) {
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  // A negative radius becomes 0, and so does NaN, because std::max returns its first argument when
  // the comparison fails.
  real(40, std::max(0.0, r12Double(in)));
  if (arc) real(50, r12Double(in) * kDegrees), real(51, r12Double(in) * kDegrees);
  extrusion(in, m_header.version > 11 && (r.option & 0x01));
}

void ZaDwgR12DxfText::trace(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  for (int i = 0; i < 4; ++i) {
    double x = r12Double(in), y = r12Double(in);
    point(10 + i, x, y, c.elevation);
  }
  extrusion(in, m_header.version > 11 && (r.option & 0x01));
}

void ZaDwgR12DxfText::face(const ZaDwgR12EntityRecord& r, ZaByteReader& in) {
  const int v = m_header.version;
  for (int i = 0; i < 4; ++i) {
    double x = 0, y = 0, z = 0;
    if (v >= 10) {
      x = r12Double(in), y = r12Double(in);
      // From version 13 one flag rules the z of all four corners; in versions 10 to 12 option bit
      // i decides for corner i.
      bool hasZ = v >= 13 ? !(r.flags & 0x04) : (r.option & (1u << i)) != 0;
      if (hasZ) z = r12Double(in);
    }
    point(10 + i, x, y, z);
  }
  if (v >= 13 && (r.option & 0x01)) integer(70, in.u16le() & 0xFF);
}

void ZaDwgR12DxfText::text(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  real(40, r12Double(in));
  group(1, counted(in));
  // 0x01 is the lowest option bit of the shared fields here; attribute passes 0x02, as its own bit
  // 0x01 is taken by the field length.
  textOptions(r, c, in, 0x01, false);
}

void ZaDwgR12DxfText::attribute(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in, bool definition) {
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  real(40, r12Double(in));
  group(1, counted(in));
  if (definition) group(3, counted(in));
  group(2, counted(in));
  integer(70, in.u8() & 0x0F);
  if (r.option & 0x01) integer(73, in.u8());
  textOptions(r, c, in, 0x02, true);
}

// Reads the optional fields that texts and attributes share, in file order. b scales the bits: the
// style is at 8 * b, so 0x08 for a text and 0x10 for an attribute.
void ZaDwgR12DxfText::textOptions(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in, unsigned b,
                                  bool attribute) {
  const unsigned o = r.option;
  if (o & b) real(50, r12Double(in) * kDegrees);
  if (o & (2 * b)) real(41, r12Double(in));
  if (o & (4 * b)) real(51, r12Double(in) * kDegrees);
  if (o & (8 * b)) group(7, recordName(kR12Style, in.u8()));
  if (o & (16 * b)) integer(71, in.u8() & 0x06);
  if (o & (32 * b)) integer(72, in.u8());
  if (o & (64 * b)) {
    double x = r12Double(in), y = r12Double(in);
    point(11, x, y, c.elevation);
  }
  extrusion(in, m_header.version > 11 && (o & (128 * b)));
  // Attributes use 74 here, as their 73 is the field length.
  if (m_header.version > 13 && (o & (256 * b))) integer(attribute ? 74 : 73, in.u8());
}

void ZaDwgR12DxfText::blockBegin(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  group(2, m_blockName);
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  // The number is not written, but must be read to reach the text after it.
  if (m_header.version > 11 && (r.option & 0x01)) r12Double(in);
  if (m_header.version > 13 && (r.option & 0x02)) group(1, counted(in));
}

void ZaDwgR12DxfText::insert(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const unsigned o = r.option;
  // Kept for the closing record, type 17, which reads 4 bytes more when this is set.
  m_attributesFollow = (r.flags & 0x80) != 0;
  if (m_attributesFollow) integer(66, 1);
  group(2, recordName(kR12Block, in.u16le()));
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  if (o & 0x01) real(41, r12Double(in));
  if (o & 0x02) real(42, r12Double(in));
  if (o & 0x04) real(50, r12Double(in) * kDegrees);
  if (o & 0x08) real(43, r12Double(in));
  if (o & 0x10) integer(70, std::max<int>(1, in.i16le()));
  if (o & 0x20) integer(71, std::max<int>(1, in.i16le()));
  if (o & 0x40) real(44, r12Double(in));
  if (o & 0x80) real(45, r12Double(in));
  extrusion(in, m_header.version > 11 && (o & 0x100));
}

void ZaDwgR12DxfText::polyline(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const unsigned o = r.option;
  const bool v12 = m_header.version > 11;
  m_attributesFollow = true;
  integer(66, 1);
  point(10, 0.0, 0.0, c.elevation);
  // Kept for the vertices that follow; set to 0 when not stored, or the flags of the polyline
  // before would reach them.
  m_polylineFlags = (o & 0x01) ? in.u8() : 0;
  integer(70, m_polylineFlags);
  if (o & 0x02) real(40, r12Double(in));
  if (o & 0x04) real(41, r12Double(in));
  extrusion(in, v12 && (o & 0x08));
  const int codes[] = {71, 72, 73, 74, 75};
  // Option bits 0x10 to 0x100 go with codes 71 to 75: 0x40 is i = 2, code 73.
  for (int i = 0; i < 5; ++i)
    if (v12 && (o & (0x10u << i))) integer(codes[i], in.i16le());
}

void ZaDwgR12DxfText::vertex(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const unsigned o = r.option;
  const int v = m_header.version;
  const bool faceRecord = v > 13 && (o & 0x4000);
  double x = 0, y = 0;
  // Up to version 15 a face record still stores x and y; later ones go straight on, and 0 is
  // written for both.
  if (!faceRecord || v <= 15) x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  if (o & 0x01) real(40, r12Double(in));
  if (o & 0x02) real(41, r12Double(in));
  if (o & 0x04) real(42, r12Double(in));
  // Only the low five bits come from the file; the rest are derived from the polyline. With
  // polyline flag 0x40 a face record adds 128 and a point vertex 192, that is 128 + 64.
  int flags = (o & 0x08) ? in.u8() & 0x1F : 0;
  if (m_polylineFlags & 0x08) flags |= 32;
  if (m_polylineFlags & 0x10) flags |= 64;
  if (m_polylineFlags & 0x40) flags |= faceRecord ? 128 : 192;
  integer(70, flags);
  if (o & 0x10) real(50, r12Double(in) * kDegrees);
  // The item of bit 0x20 is not kept. Some writers store 2 bytes there
  // instead of 24, so the record's own length bounds it; the coordinates
  // before it stay good.
  if (((v == 12 || v == 13) && (o & 0x20)) || (v > 13 && (o & 0x20) && !faceRecord))
    in.skip(std::min<std::size_t>(24, in.remaining()));
  // In a face record bit 0x20 and the next three stand for codes 71 to 74, which is why the skip
  // above excludes such records from version 14 on.
  for (int i = 0; i < 4 && faceRecord; ++i)
    if (o & (0x20u << i)) integer(71 + i, in.i16le());
}

void ZaDwgR12DxfText::dimension(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  const unsigned o = r.option;
  const int v = m_header.version;
  std::int16_t block = in.i16le();
  if (block >= 0) group(2, recordName(kR12Block, block));
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, v > 11 ? r12Double(in) : 0.0);
  x = r12Double(in), y = r12Double(in);
  point(11, x, y, c.elevation);
  if (o & 0x01) real(12, r12Double(in)), real(22, r12Double(in));
  if (o & 0x02) integer(70, in.u8());
  if (o & 0x04) group(1, counted(in));
  for (int i = 0; i < 3; ++i) {
    // Bits 0x08, 0x10 and 0x20 go with codes 13, 14 and 15.
    if (!(o & (0x08u << i))) continue;
    x = r12Double(in), y = r12Double(in);
    point(13 + i, x, y, v >= 12 ? r12Double(in) : 0.0);
  }
  if (o & 0x40) x = r12Double(in), y = r12Double(in), point(16, x, y, v > 11 ? c.elevation : 0.0);
  if (o & 0x80) real(40, r12Double(in));
  if (o & 0x100) real(50, r12Double(in) * kDegrees);
  if (v > 13) {
    if (o & 0x200) real(52, r12Double(in) * kDegrees);
    if (o & 0x400) real(53, r12Double(in) * kDegrees);
    // These two numbers have no item here, but later fields start after them, so they are read
    // over.
    if (o & 0x800) r12Double(in);
    if (o & 0x1000) r12Double(in);
  }
  if (v >= 12 && (o & 0x2000)) real(51, r12Double(in) * kDegrees);
  extrusion(in, v >= 12 && (o & 0x4000));
  if (v > 13 && (o & 0x8000)) {
    const std::int16_t style = in.i16le();
    // A style outside the table is left out without a report; recordName would throw or make up a
    // name.
    if (style >= 0 && std::size_t(style) < m_tables[kR12DimStyle].size()) group(3, usedName(kR12DimStyle, std::size_t(style)));
  }
}

int ZaDwgR12DxfText::viewport(ZaByteReader& in) {
  point3(10, in);
  real(40, r12Double(in));
  real(41, r12Double(in));
  integer(68, 1);
  // Read once and returned, since entity also stores it in m_viewportEntities.
  const int number = in.i16le();
  integer(69, number);
  return number;
}

void ZaDwgR12DxfText::shape(const ZaDwgR12EntityRecord& r, const Common& c, ZaByteReader& in) {
  // The shape number and style index below are read only to step over them; dropping either read
  // would shift the optional fields.
  const unsigned o = r.option;
  double x = r12Double(in), y = r12Double(in);
  point(10, x, y, c.elevation);
  real(40, r12Double(in));
  in.u8();  // the shape number: the DXF form names the shape instead
  if (o & 0x01) real(50, r12Double(in) * kDegrees);
  in.u8();  // the style index
  if (o & 0x04) real(41, r12Double(in));
  if (o & 0x08) real(51, r12Double(in) * kDegrees);
  extrusion(in, m_header.version > 11 && (o & 0x10));
}
