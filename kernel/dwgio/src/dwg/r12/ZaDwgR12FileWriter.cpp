// R12 drawing files written from the items of an R12 DXF file.
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "runtime/text/ZaCharMapper.h"
#include "dwgio/dxf/ZaDbDxfFilerImpl.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/r12/ZaDwgR12File.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zadwg_r12_writer {

namespace R12Lit = ZaDbFileLiterals::DwgR12;
namespace DxfLit = ZaDbFileLiterals::DxfReal;
namespace R12Dxf = ZaDbFileLiterals::Dxf;
namespace R12Write = ZaDbFileLiterals::DwgR12Write;

// Turns the text of an R12 DXF file into the bytes of an R12 drawing. zadwgSaveAsR12 has a DXF
// writer produce that text in memory, r12wParse splits it into sections of records, and Writer
// lays the records out as entity list, tables, blocks, file end and header. Names become table
// indexes, so tables and blocks are collected before anything is written. Addresses are known only
// once a part has been written, so the header is reserved as zeros and filled last, and the block
// records are written twice. Tables and blocks keep pointers into the parsed sections, which must
// not change after collecting.
constexpr double kRadians = std::numbers::pi / 180.0;
constexpr std::size_t kHeaderSize = 0x6BF;
// The header sum covers all bytes before this offset and fills the two that remain up to
// kHeaderSize. Offsets, masks and seed have to agree with those used by the reading code, or it
// reports check sum errors.
constexpr std::size_t kHeaderCrcAt = 0x6BD;
constexpr std::uint16_t kHeaderCrcMask = 0x6718;
constexpr std::uint16_t kEntityCrcSeed = 0xC0C1;
constexpr std::uint16_t kFileEndCrcMask = 0xA904;

// ----- items -----

struct Item {
  int code;
  std::string value;
};

/// One record of the DXF text: its name (group 0) and the groups after it.
struct Rec {
  std::string name;
  std::vector<Item> items;

  // Returns the first group with the code. Codes that repeat within a record, such as the dashes
  // of a linetype, have to be collected by a loop over items instead.
  const Item* find(int code) const {
    for (const Item& i : items)
      if (i.code == code) return &i;
    return nullptr;
  }
  bool has(int code) const { return find(code) != nullptr; }
  std::string text(int code, const std::string& def = std::string()) const {
    const Item* i = find(code);
    return i ? i->value : def;
  }
  // A missing, unreadable or infinite number gives def, so NaN and infinity do not reach the file.
  // from_chars does not skip blanks, hence the loop before it, which ends at the string's closing
  // zero at the latest.
  double real(int code, double def = 0.0) const {
    const Item* i = find(code);
    if (!i) return def;
    const char* b = i->value.data();
    while (*b == ' ') ++b;
    double v = def;
    auto [p, ec] = std::from_chars(b, i->value.data() + i->value.size(), v);
    return ec == std::errc() && std::isfinite(v) ? v : def;
  }
  // Reading stops at the first character that is not a digit, so "3.7" gives 3. A number too large
  // for long gives def.
  long integer(int code, long def = 0) const {
    const Item* i = find(code);
    if (!i) return def;
    const char* b = i->value.data();
    while (*b == ' ') ++b;
    long v = def;
    auto [p, ec] = std::from_chars(b, i->value.data() + i->value.size(), v);
    return ec == std::errc() ? v : def;
  }
};

std::string r12wUpper(std::string s) {
  // The cast is needed because toupper is undefined for negative values, which bytes above 127
  // would be where char is signed.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Empty text, text without hexadecimal digits at its start and numbers of more than 64 bits all
// give 0, which the callers treat as "no handle".
std::uint64_t r12wHex(const std::string& text) {
  std::uint64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v, 16);
  return v;
}

// A caret and a letter stand for a control character: "^J" gives 74 - 64 = 10, a line feed. A
// caret and a space stand for the caret itself, and a caret at the very end is kept as it is.
std::string r12wUnescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '^' && i + 1 < value.size()) {
      out.push_back(value[i + 1] == ' ' ? '^' : char(value[i + 1] - 64));
      ++i;
    } else {
      out.push_back(value[i]);
    }
  }
  return out;
}

/// The records of the DXF text, section by section (HEADER variables are
/// records named by the variable).
std::map<std::string, std::vector<Rec>> r12wParse(const std::string& dxf) {
  std::map<std::string, std::vector<Rec>> sections;
  std::vector<Rec>* section = nullptr;
  std::size_t pos = 0;
  // Accepts both line endings and a last line without one. After such a line pos lies one past the
  // size, which the first test takes as the end.
  auto line = [&](std::string& out) {
    if (pos >= dxf.size()) return false;
    std::size_t end = dxf.find('\n', pos);
    if (end == std::string::npos) end = dxf.size();
    out.assign(dxf, pos, end - pos);
    if (!out.empty() && out.back() == '\r') out.pop_back();
    pos = end + 1;
    return true;
  };
  std::string codeText, value, pendingSection;
  bool expectName = false;
  // A DXF group is a line with the code and a line with the value; a code line without a value
  // line at the end is dropped.
  while (line(codeText) && line(value)) {
    long code = 0;
    const char* b = codeText.data();
    while (*b == ' ') ++b;
    std::from_chars(b, codeText.data() + codeText.size(), code);
    value = r12wUnescape(value);
    if (expectName) {
      expectName = false;
      if (code == 2) {
        // The pointer stays good while further sections are added, because std::map does not move
        // its elements. A section name that comes twice adds to the same list.
        section = &sections[value];
        continue;
      }
    }
    if (code == 0 && value == R12Dxf::kSection) {
      expectName = true;
      section = nullptr;
      continue;
    }
    if (code == 0 && (value == R12Dxf::kEndSection || value == R12Dxf::kEndOfFile)) {
      section = nullptr;
      continue;
    }
    // Groups outside a section are dropped, and so are those that come in a section before its
    // first record.
    if (!section) continue;
    // Code 9 starts a record just as code 0 does, so each header variable becomes a record holding
    // its values.
    if (code == 0 || code == 9) {
      section->push_back(Rec{value, {}});
      continue;
    }
    if (!section->empty()) section->back().items.push_back(Item{int(code), value});
  }
  return sections;
}

// ----- bytes -----

class Out {
 public:
  // Refers to a vector owned elsewhere. Writing appends to it, so for the output file pos() is
  // also the file offset of the next byte.
  std::vector<std::uint8_t>& bytes;
  explicit Out(std::vector<std::uint8_t>& b) : bytes(b) {}
  std::size_t pos() const { return bytes.size(); }
  void u8(unsigned v) { bytes.push_back(std::uint8_t(v)); }
  // Numbers are stored low byte first: 0x1234 becomes 34 12. The wider types build on this method
  // and inherit the order.
  void u16(unsigned v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
  void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(std::uint32_t(bits)), u32(std::uint32_t(bits >> 32));
  }
  // Longer text is cut without notice and shorter text is filled up with zeros. Text that exactly
  // fills the width has no closing zero.
  void fixed(const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) u8(i < text.size() ? std::uint8_t(text[i]) : 0);
  }
  void counted(const std::string& text) {
    // The count is written in 16 bits and kept to at most 32767; text beyond that is cut.
    const std::size_t n = std::min<std::size_t>(text.size(), 0x7FFF);
    u16(unsigned(n));
    bytes.insert(bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(n));
  }
  template <std::size_t N>
  void put(const std::array<std::uint8_t, N>& a) {
    bytes.insert(bytes.end(), a.begin(), a.end());
  }
  void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
  // Overwrites bytes that must exist already; the patch methods do not make the vector longer.
  void patch16(std::size_t at, unsigned v) { bytes[at] = std::uint8_t(v), bytes[at + 1] = std::uint8_t(v >> 8); }
  void patch32(std::size_t at, std::uint32_t v) { patch16(at, v & 0xFFFF), patch16(at + 2, v >> 16); }
  void patchF64(std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    patch32(at, std::uint32_t(bits)), patch32(at + 4, std::uint32_t(bits >> 32));
  }
};

// ----- the writer -----

/// One R12 table: the DXF table name, its records and the names in order.
struct Table {
  // A record's position in this list is the index by which entities and other tables refer to it.
  // The pointers lead into m_sections.
  std::vector<const Rec*> records;
  // Maps the name in capitals to the position in records, so look-ups do not depend on case.
  std::map<std::string, std::size_t> index;
  std::uint32_t address = 0;
};

class Writer {
 public:
  // The text is parsed right here and not needed afterwards. The output vector, the warnings and
  // the plan are only referred to and must outlive the writer.
  Writer(const std::string& dxf, std::vector<std::uint8_t>& out, std::vector<ZaString>* warnings,
         const ZaDwgR12VxPlan* vx)
      : m_sections(r12wParse(dxf)), m_out(out), m_warnings(warnings), m_vx(vx) {}
  void run();

 private:
  void collectTables();
  void collectBlocks();
  void addRecord(ZaDwgR12TableRecordType type, const Rec& rec, const std::string& name);
  std::uint16_t indexOf(ZaDwgR12TableRecordType type, const std::string& name) const;
  bool hasRecord(ZaDwgR12TableRecordType type, const std::string& name) const;

  void entityList();
  void writeTables();
  void tableRecord(ZaDwgR12TableRecordType type, std::size_t i, std::vector<std::uint8_t>& rec);
  void vxRecord(std::size_t i, std::vector<std::uint8_t>& rec) const;
  void plannedVxRecord(std::size_t i, std::vector<std::uint8_t>& rec) const;
  bool becomesCurrent(const Rec& viewport) const;
  std::size_t recordCount(int type) const;
  void blockSection();
  void fileEnd();
  void header();
  void headerVariables();
  void headerVariable(const R12Lit::R12HeaderVar& v, const Rec& rec);
  void activeViewport();

  void entity(const Rec& rec, bool paper);
  bool body(const Rec& r, int type, Out& b, unsigned& option);
  void textOptions(const Rec& r, Out& b, unsigned& option, unsigned base, bool attribute);
  void extrusion(const Rec& r, Out& b, unsigned& option, unsigned bit);
  std::vector<std::uint8_t> extendedData(const Rec& r);
  void warn(const std::string& text);

  std::map<std::string, std::vector<Rec>> m_sections;
  Out m_out;
  std::vector<ZaString>* m_warnings;
  const ZaDwgR12VxPlan* m_vx;
  Table m_tables[DwgR12FileInfo::kTableTypes];
  /// The BLOCK records of the BLOCKS section: its entities after it.
  struct Block {
    const Rec* begin = nullptr;
    std::vector<const Rec*> entities;
    // Counted from the start of the block section. It stays 0 until blockSection() reaches the
    // block, which is why the first version of the block records cannot be final.
    std::uint32_t offset = 0;
  };
  std::vector<Block> m_blocks;
  Rec m_blockRecordStandIn;
  std::uint32_t m_entitiesStart = 0, m_entitiesEnd = 0, m_blocksStart = 0, m_blocksSize = 0;
  std::uint32_t m_fileEndStart = 0;
  /// The record that SEQEND closes (its start), while a sequence is open.
  bool m_sequence = false;
  /// The attributes and sequence end of a block reference left out.
  bool m_skipChain = false;
  // Numbering starts at 1 so that 0 in m_currentViewport can mean that no current viewport has
  // been chosen yet.
  unsigned m_viewportCounter = 1;
  unsigned m_currentViewport = 0;
  /// The paper-space viewports written: their record's address, whether
  /// on, their handle.
  struct Viewport {
    std::uint32_t address = 0;
    bool on = true;
    std::uint64_t handle = 0;
  };
  std::vector<Viewport> m_viewports;
  // File address of the last block reference or polyline written; the sequence end stores it to
  // point back at its head.
  std::uint32_t m_parentStart = 0;
  long m_polylineFlags = 0;
  // Kept one above the highest handle written, and raised further when the DXF header names a
  // larger seed.
  std::uint64_t m_handSeed = 0;
};

void Writer::warn(const std::string& text) {
  if (m_warnings) m_warnings->emplace_back(text.c_str());
}

// The order matters. Names must be collected before entities look up indexes, and the zeros make
// every later position a true file offset. Entities come before tables because VX records hold the
// addresses of viewports. The header comes last since it needs all addresses, counts and the
// current viewport.
void Writer::run() {
  collectTables();
  collectBlocks();
  m_out.zeros(kHeaderSize);
  entityList();
  writeTables();
  blockSection();
  fileEnd();
  header();
}

// ----- tables -----

/// The R12 table of each DXF table name.
const std::pair<const char*, ZaDwgR12TableRecordType> kR12wTableNames[] = {
    {DxfLit::kTableLinetype, kR12Linetype}, {DxfLit::kTableLayer, kR12Layer},
    {DxfLit::kTableTextStyle, kR12Style},   {DxfLit::kTableView, kR12View},
    {DxfLit::kTableUcs, kR12Ucs},           {DxfLit::kTableViewport, kR12Vport},
    {DxfLit::kTableRegApp, kR12AppId},      {R12Dxf::kDimStyle, kR12DimStyle},
};

// The first record of a name wins; "Walls" and "WALLS" count as one. The size limit is there
// because indexes are stored in 16 bits.
void Writer::addRecord(ZaDwgR12TableRecordType type, const Rec& rec, const std::string& name) {
  Table& t = m_tables[type];
  const std::string key = r12wUpper(name);
  if (t.index.count(key)) return;
  if (t.records.size() > 0xFFFF) throw ZaError(eInvalidIndex);
  t.index[key] = t.records.size();
  t.records.push_back(&rec);
}

void Writer::collectTables() {
  auto it = m_sections.find(R12Dxf::kTables);
  if (it == m_sections.end()) return;
  for (const Rec& rec : it->second) {
    for (const auto& [dxfName, type] : kR12wTableNames) {
      if (rec.name != dxfName) continue;
      const std::string name = rec.text(2);
      const std::string upper = r12wUpper(name);
      // These two names are not real table entries. Records that refer to them use the reserved
      // numbers 32766 and 32767 or leave the linetype out.
      if (type == kR12Linetype && (upper == R12Lit::kByLayer || upper == R12Lit::kByBlock)) break;
      addRecord(type, rec, name);
    }
  }
}

bool r12wIsSpace(const std::string& name) {
  const std::string upper = r12wUpper(name);
  // Only the beginning is compared, so names with something added after the prefix match too. The
  // prefixes must be in capitals, as the name has been converted.
  for (const char* space : R12Write::kSpacePrefixes)
    if (upper.rfind(space, 0) == 0) return true;
  return false;
}

// Groups the BLOCKS section by its begin and end records. While open is null, entities are passed
// over, which drops the contents of the model and paper space blocks.
void Writer::collectBlocks() {
  auto it = m_sections.find(R12Dxf::kBlocks);
  if (it == m_sections.end()) return;
  Block* open = nullptr;
  for (const Rec& rec : it->second) {
    if (rec.name == R12Dxf::kBlockBegin) {
      open = nullptr;
      if (r12wIsSpace(rec.text(2))) continue;
      m_blocks.push_back(Block{&rec, {}, 0});
      // Adding to m_blocks may move its elements, so the pointer is taken anew after each
      // push_back and is used only until the next block begins.
      open = &m_blocks.back();
      addRecord(kR12Block, rec, rec.text(2));
    } else if (rec.name == R12Dxf::kBlockEnd) {
      open = nullptr;
    } else if (open) {
      open->entities.push_back(&rec);
    }
  }
}

bool Writer::hasRecord(ZaDwgR12TableRecordType type, const std::string& name) const {
  return m_tables[type].index.count(r12wUpper(name)) != 0;
}

// Throws for a name that is not in the table. Callers that have a substitute value ask hasRecord()
// first.
std::uint16_t Writer::indexOf(ZaDwgR12TableRecordType type, const std::string& name) const {
  auto found = m_tables[type].index.find(r12wUpper(name));
  if (found == m_tables[type].index.end()) throw ZaError(eInvalidIndex);
  return std::uint16_t(found->second);
}

// Tables follow each other in the order of their type numbers, each behind its sentinel. The
// address is noted after the sentinel, so it points at the first record, and an empty table has an
// address as well.
void Writer::writeTables() {
  for (int t = 1; t < DwgR12FileInfo::kTableTypes; ++t) {
    const ZaDwgR12TableRecordType type = ZaDwgR12TableRecordType(t);
    m_out.put(DwgR12FileInfo::m_TableMap[t].sentinel);
    m_tables[t].address = std::uint32_t(m_out.pos());
    for (std::size_t i = 0; i < recordCount(t); ++i) {
      std::vector<std::uint8_t> rec;
      if (type == kR12VX && m_vx) plannedVxRecord(i, rec);
      else if (type == kR12VX) vxRecord(i, rec);
      else tableRecord(type, i, rec);
      m_out.bytes.insert(m_out.bytes.end(), rec.begin(), rec.end());
    }
  }
}

/// Record `i` of table `type`, padded to the record size, with its check
/// sum.
void Writer::tableRecord(ZaDwgR12TableRecordType type, std::size_t i, std::vector<std::uint8_t>& bytes) {
  const Rec& r = *m_tables[type].records[i];
  const DwgR12FileInfo::TableRow& row = DwgR12FileInfo::m_TableMap[type];
  Out b(bytes);
  b.u8(unsigned(r.integer(70)) & 0x7F);
  std::string name = r.text(2);
  // The cut name goes into the file only. The index still holds the full name, so references from
  // the DXF text are resolved as before.
  if (name.size() > 32) warn("Name cut to 32 bytes: " + name), name.resize(32);
  b.fixed(name, 32);
  b.u16(0xFFFF);  // no external-reference block
  // The coordinates of a DXF point have codes ten apart: code 11 with three dimensions reads
  // groups 11, 21 and 31.
  auto point = [&](int code, int dims) {
    for (int d = 0; d < dims; ++d) b.f64(r.real(code + 10 * d));
  };
  switch (type) {
    // In the first pass the offset is still 0. blockSection() calls this method again once the
    // offsets are known.
    case kR12Block: b.u32(0x40000000u | m_blocks[i].offset); break;
    case kR12Linetype: {
      b.fixed(r.text(3), 48);
      b.u8(unsigned(r.integer(72, 'A')));
      std::vector<double> dashes;
      // real() would find only the first group 49, so each item is wrapped in a record of its own
      // to reuse its number parsing.
      for (const Item& it : r.items)
        if (it.code == 49) dashes.push_back(Rec{"", {it}}.real(49));
      // The record has room for 12 dashes: 35 + 48 + 1 + 1 + 8 + 12 * 8 = 189 bytes, and 2 for the
      // check sum make the 191 of m_TableMap. More dashes would fail the size test below.
      b.u8(unsigned(std::min<std::size_t>(dashes.size(), 12)));
      double total = 0;
      for (double d : dashes) total += std::fabs(d);
      // Without a given pattern length it is the sum of the dash lengths, where gaps are negative:
      // 0.5 and -0.25 give 0.75.
      b.f64(r.has(40) ? r.real(40) : total);
      for (std::size_t d = 0; d < dashes.size() && d < 12; ++d) b.f64(dashes[d]);
      break;
    }
    case kR12Layer: {
      // The sign is kept, because a negative colour marks a layer that is off.
      b.u16(unsigned(std::int16_t(r.integer(62, 7))));
      const std::string lt = r12wUpper(r.text(6, R12Lit::kContinuous));
      if (lt == R12Lit::kByLayer) b.u16(32767);
      else if (lt == R12Lit::kByBlock) b.u16(32766);
      else b.u16(hasRecord(kR12Linetype, lt) ? indexOf(kR12Linetype, lt) : indexOf(kR12Linetype, R12Lit::kContinuous));
      break;
    }
    case kR12Style:
      b.f64(r.real(40)), b.f64(r.real(41, 1.0)), b.f64(r.real(50) * kRadians);
      b.u8(unsigned(r.integer(71)) & 0x06);
      b.f64(r.real(42));
      b.fixed(r.text(3), 64);
      // With flag 1 set, which marks a shape file entry, the second file name is not written, and
      // the padding below fills its place with zeros.
      if (!(r.integer(70) & 0x01)) b.fixed(r.text(4), 64);
      break;
    case kR12View:
      b.f64(r.real(40)), point(10, 2), b.f64(r.real(41)), point(11, 3);
      // The exclusive or turns bit 16 of the view mode around before it is stored: 1 becomes 17,
      // and 17 becomes 1.
      b.u16(unsigned(r.integer(71) ^ 0x10) & 0xFF), point(12, 3);
      b.f64(r.real(42)), b.f64(r.real(50) * kRadians), b.f64(r.real(43)), b.f64(r.real(44));
      break;
    case kR12Ucs: point(10, 3), point(11, 3), point(12, 3); break;
    case kR12Vport:
      point(10, 2), point(11, 2), point(17, 3), point(16, 3);
      b.f64(r.real(51) * kRadians), b.f64(r.real(40)), point(12, 2);
      // The aspect ratio is stored as its reciprocal, so 2.0 becomes 0.5. A ratio of 0 or a
      // missing one gives 1.0 to avoid a division by zero.
      b.f64(r.real(41) != 0.0 ? 1.0 / r.real(41) : 1.0);
      b.f64(r.real(42)), b.f64(r.real(43)), b.f64(r.real(44));
      b.u16(unsigned(r.integer(71) ^ 0x10) & 0xFF);
      for (int code = 72; code <= 78; ++code) b.u16(unsigned(r.integer(code)));
      b.f64(r.real(50) * kRadians), point(13, 2), point(14, 2), point(15, 2);
      break;
    case kR12DimStyle: {
      // The order of the codes is the order of the fields in the record. With the 35 bytes before
      // them all fields come to 322, which leaves exactly the two bytes for the check sum in a
      // record of 324.
      for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145}) b.f64(r.real(code));
      for (int code : {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175}) b.u8(unsigned(r.integer(code)));
      b.fixed(r.text(3), 16), b.fixed(r.text(4), 16);
      b.fixed(r.text(5), 33), b.fixed(r.text(6), 33), b.fixed(r.text(7), 33);
      for (int code : {176, 177, 178}) b.u16(unsigned(r.integer(code)));
      b.f64(r.real(146)), b.f64(r.real(147));
      break;
    }
    default: break;
  }
  // Fields longer than the record would shift all records behind it, so this is an error and not a
  // cut. Shorter records are padded before the sum is taken, since the sum covers the padding too.
  if (bytes.size() > std::size_t(row.recordSize) - 2) throw ZaError(eBadDwgFile);
  bytes.resize(std::size_t(row.recordSize) - 2, 0);
  const std::uint16_t crc = ZaDwgCrc16::update(0, bytes.data(), bytes.size()) ^ row.crcMask;
  b.u16(crc);
}

/// The VX table holds a blank record, then one record for each paper-space
/// viewport written.
std::size_t Writer::recordCount(int type) const {
  // The tables, the file end and the header all state this count, so it must not change between
  // them. That holds because viewports are written only with the paper-space entities, before the
  // tables.
  if (type != kR12VX) return m_tables[type].records.size();
  if (m_vx) return m_vx->records.size();
  return m_viewports.empty() ? 0 : m_viewports.size() + 1;
}

/// VX record `i`: record 1 (the first viewport written, the current one)
/// is named "1"; each record's previous active record is the next one,
/// the last has none (0); the blank record names no viewport (-1).
void Writer::vxRecord(std::size_t i, std::vector<std::uint8_t>& bytes) const {
  const DwgR12FileInfo::TableRow& row = DwgR12FileInfo::m_TableMap[kR12VX];
  Out b(bytes);
  // Record 0 is the blank one, so record i belongs to viewport i - 1.
  const bool on = i > 0 && m_viewports[i - 1].on;
  b.u8(on ? 0x01 : 0x00);
  b.fixed(i == 1 ? "1" : "", 32);
  b.u16(0xFFFF);
  b.u32(i == 0 ? 0xFFFFFFFFu : m_viewports[i - 1].address);
  // With two viewports, record 1 gets 2 and record 2 gets 0.
  b.u16(i == 0 || i == m_viewports.size() ? 0 : unsigned(i + 1));
  bytes.resize(std::size_t(row.recordSize) - 2, 0);
  b.u16(ZaDwgCrc16::update(0, bytes.data(), bytes.size()) ^ row.crcMask);
}

/// VX record `i` of the drawing's table: its flag, its name, the address
/// of the viewport it names (0 when that viewport was not written, -1 with
/// no viewport and then no previous record) and its previous record.
void Writer::plannedVxRecord(std::size_t i, std::vector<std::uint8_t>& bytes) const {
  const DwgR12FileInfo::TableRow& row = DwgR12FileInfo::m_TableMap[kR12VX];
  const ZaDwgR12VxPlan::Record& r = m_vx->records[i];
  Out b(bytes);
  b.u8(r.on ? 0x01 : 0x00);
  std::string name = r.name;
  if (name.size() > 32) name.resize(32);
  b.fixed(name, 32);
  b.u16(0xFFFF);
  if (r.viewport == 0) {
    b.u32(0xFFFFFFFFu), b.u16(0);
  } else {
    // The plan names viewports by handle, while the record needs the file address noted by
    // entity() when the viewport was written.
    auto written = std::find_if(m_viewports.begin(), m_viewports.end(),
                                [&](const Viewport& v) { return v.handle == r.viewport; });
    b.u32(written == m_viewports.end() ? 0 : written->address);
    b.u16(r.previous);
  }
  bytes.resize(std::size_t(row.recordSize) - 2, 0);
  b.u16(ZaDwgCrc16::update(0, bytes.data(), bytes.size()) ^ row.crcMask);
}

/// Whether the viewport written now is the header's current one: the one
/// whose VX record is the drawing's current record, else the first.
bool Writer::becomesCurrent(const Rec& viewport) const {
  // The choice is made once; after that no other viewport can become current.
  if (m_currentViewport != 0) return false;
  return !m_vx || m_vx->current == 0 || r12wHex(viewport.text(5)) == m_vx->current;
}

// ----- entities -----

void Writer::entityList() {
  m_out.put(DwgR12FileInfo::m_ssEntitiesList);
  m_entitiesStart = std::uint32_t(m_out.pos());
  auto it = m_sections.find(R12Dxf::kEntities);
  if (it != m_sections.end()) {
    // Model space first, then paper space; a sub-record follows its head.
    for (bool paper : {false, true}) {
      // Vertices, attributes and sequence ends take over the space of the record they follow,
      // whatever their own group 67 says. Otherwise a chain could be torn apart between the two
      // passes.
      bool headPaper = false;
      for (const Rec& rec : it->second) {
        const bool sub = rec.name == DxfLit::kVertex || rec.name == DxfLit::kAttribute || rec.name == DxfLit::kSequenceEnd;
        if (!sub) headPaper = rec.integer(67) == 1;
        if (headPaper == paper) entity(rec, paper);
      }
    }
  }
  m_entitiesEnd = std::uint32_t(m_out.pos());
  m_out.put(DwgR12FileInfo::m_esEntitiesList);
}

// The begin record, the contents and the end record of a block go out as ordinary entity records.
// The end record is made up here because collectBlocks() does not keep the one from the text.
void Writer::blockSection() {
  m_blocksStart = std::uint32_t(m_out.pos());
  for (Block& block : m_blocks) {
    block.offset = std::uint32_t(m_out.pos()) - m_blocksStart;
    entity(*block.begin, false);
    for (const Rec* rec : block.entities) entity(*rec, false);
    entity(Rec{R12Dxf::kBlockEnd, {}}, false);
  }
  m_blocksSize = std::uint32_t(m_out.pos()) - m_blocksStart;
  // The block records hold where their block starts: written again.
  const Table& blocks = m_tables[kR12Block];
  const std::size_t size = DwgR12FileInfo::m_TableMap[kR12Block].recordSize;
  // Records of a table all have the same size, so the new version, with its new check sum, fits
  // exactly over the old one.
  for (std::size_t i = 0; i < blocks.records.size(); ++i) {
    std::vector<std::uint8_t> rec;
    tableRecord(kR12Block, i, rec);
    std::copy(rec.begin(), rec.end(), m_out.bytes.begin() + std::ptrdiff_t(blocks.address + i * size));
  }
}

/// The type code of a DXF record name; 0 for none.
int r12wTypeOf(const std::string& name) {
  // A second DXF name is accepted for the line type. All other names are looked up in an array
  // whose position plus one is the type code.
  if (name == R12Write::k3dLine) return 1;
  for (int t = 1; t <= 24; ++t)
    if (name == R12Lit::kDxfEntityNames[t - 1]) return t;
  return 0;
}

/// Types whose flag 4 means "no z values" instead of an elevation.
bool r12wZTypes(int type) { return type == 1 || type == 2 || type == 22; }

// Builds one entity record. The optional fields go into a separate buffer first, because the flags
// and options that announce them stand in front of them in the file. Colour, linetype, elevation,
// thickness, handle and space must stay in this order, as nothing but the flag bits tells a reader
// which are there.
void Writer::entity(const Rec& r, bool paper) {
  const int type = r12wTypeOf(r.name);
  if (!type || (type == 24 && !paper)) {
    warn("Entity left out: " + r.name);
    return;
  }
  // After a block reference has been left out, its attributes are dropped as well; the sequence
  // end is dropped last and ends the skipping.
  if (m_skipChain && (type == 16 || type == 17)) {
    m_skipChain = type == 16;
    return;
  }
  m_skipChain = false;
  // A sequence end without an open sequence has no head to point back at.
  if (type == 17 && !m_sequence) return;
  if (type == 14 && !hasRecord(kR12Block, r.text(2))) {
    // No block record to point at: a reference to index 0 would name
    // another block, or none at all.
    warn("Entity left out: " + r.name + " of the block " + r.text(2) + ", which is not written");
    m_skipChain = r.integer(66) == 1;
    return;
  }
  std::vector<std::uint8_t> bodyBytes;
  Out b(bodyBytes);
  unsigned flags = 0, option = 0, extFlags = 0;
  // Common fields.
  const long colour = r.integer(62, 256);
  if (colour >= 0 && colour < 256) flags |= 0x01, b.u8(unsigned(colour));
  const std::string lt = r12wUpper(r.text(6));
  if (!lt.empty() && lt != R12Lit::kByLayer) {
    flags |= 0x02;
    b.u16(lt == R12Lit::kByBlock ? 32766 : indexOf(kR12Linetype, lt));
  }
  const bool zTypes = r12wZTypes(type);
  const double elevation = r.real(type == 23 ? 31 : 30);
  if (zTypes) {
    // This test and the one in body() must give the same answer: the flag says that the points
    // have no z, and body() then writes them without one.
    bool flat = true;
    for (const Item& i : r.items)
      if ((i.code >= 30 && i.code <= 33) && Rec{"", {i}}.real(i.code) != 0.0) flat = false;
    if (flat) flags |= 0x04;
  } else if (elevation != 0.0 && type != 13 && type != 17 && type != 24) {
    flags |= 0x04, b.f64(elevation);
  }
  if (r.real(39) != 0.0) flags |= 0x08, b.f64(r.real(39));
  const std::uint64_t handle = r12wHex(r.text(5));
  if (handle) {
    flags |= 0x20;
    std::uint8_t bytes[8];
    int n = 0;
    // The loop collects the bytes from the low end and the next one writes them from the high end,
    // after their count. Handle 1A2 becomes 02 01 A2.
    for (std::uint64_t h = handle; h; h >>= 8) bytes[n++] = std::uint8_t(h);
    b.u8(unsigned(n));
    while (n) b.u8(bytes[--n]);
    m_handSeed = std::max(m_handSeed, handle + 1);
  }
  if (paper) extFlags |= 0x04, b.u16(1);
  // Types that have no case in body() are dropped here without a warning, before anything has
  // reached the output.
  if (!body(r, type, b, option)) return;
  const std::vector<std::uint8_t> xdata = extendedData(r);
  if (!xdata.empty()) extFlags |= 0x02;
  if (extFlags) flags |= 0x40;
  if (type == 14 && r.integer(66) == 1) flags |= 0x80;
  std::vector<std::uint8_t> record;
  Out e(record);
  e.u8(unsigned(type)), e.u8(flags), e.u16(0);
  const std::string layer = r.text(8, R12Lit::kLayerZero);
  // Layer 0 may be missing from the table and is then written as 0xFFFF. Any other missing layer
  // makes indexOf() throw.
  e.u16(!hasRecord(kR12Layer, layer) && layer == R12Lit::kLayerZero ? 0xFFFF : indexOf(kR12Layer, layer));
  e.u16(option);
  if (extFlags) {
    e.u8(extFlags);
    if (extFlags & 0x02) e.u16(unsigned(xdata.size())), record.insert(record.end(), xdata.begin(), xdata.end());
  }
  record.insert(record.end(), bodyBytes.begin(), bodyBytes.end());
  if (record.size() + 2 > 0xFFFF) throw ZaError(eBadDwgFile);
  // The length includes the two bytes of the check sum still to come, and it has to be in place
  // before the sum is taken, since the sum covers it.
  e.patch16(2, unsigned(record.size() + 2));
  e.u16(ZaDwgCrc16::update(kEntityCrcSeed, record.data(), record.size()));
  // The record is appended in the next step, so the current end of the output is its address. VX
  // records refer to the viewport by it.
  if (type == 24) m_viewports.push_back({std::uint32_t(m_out.pos()), r.integer(68, 1) != 0, handle});
  m_out.bytes.insert(m_out.bytes.end(), record.begin(), record.end());
}

// The usual direction (0, 0, 1) is not stored; a reader assumes it when the option bit is missing.
void Writer::extrusion(const Rec& r, Out& b, unsigned& option, unsigned bit) {
  const double x = r.real(210), y = r.real(220), z = r.real(230, 1.0);
  if (x == 0.0 && y == 0.0 && z == 1.0) return;
  option |= bit;
  b.f64(x), b.f64(y), b.f64(z);
}

/// The type-specific data; false when the record is left out.
bool Writer::body(const Rec& r, int type, Out& b, unsigned& option) {
  const bool flat = r12wZTypes(type) && std::none_of(r.items.begin(), r.items.end(), [](const Item& i) {
                      return i.code >= 30 && i.code <= 33 && Rec{"", {i}}.real(i.code) != 0.0;
                    });
  auto xy = [&](int code) { b.f64(r.real(code)), b.f64(r.real(code + 10)); };
  auto xyz = [&](int code) { xy(code), b.f64(r.real(code + 20)); };
  // Lines, points and 3D faces hold z with each point, unless all z values are zero. Most other
  // types write x and y only, because their z went out as the elevation.
  auto pt = [&](int code) { flat ? xy(code) : xyz(code); };
  switch (type) {
    case 1: pt(10), pt(11), extrusion(r, b, option, 0x01); break;
    case 2:
      pt(10), extrusion(r, b, option, 0x01);
      if (r.real(50) != 0.0) option |= 0x02, b.f64(r.real(50) * kRadians);
      break;
    case 3: case 8:
      xy(10), b.f64(r.real(40));
      if (type == 8) b.f64(r.real(50) * kRadians), b.f64(r.real(51) * kRadians);
      extrusion(r, b, option, 0x01);
      break;
    case 4:
      xy(10), b.f64(r.real(40)), b.u8(0);
      if (r.real(50) != 0.0) option |= 0x01, b.f64(r.real(50) * kRadians);
      b.u8(0);
      if (r.has(41) && r.real(41) != 1.0) option |= 0x04, b.f64(r.real(41));
      if (r.real(51) != 0.0) option |= 0x08, b.f64(r.real(51) * kRadians);
      extrusion(r, b, option, 0x10);
      break;
    case 7:
      xy(10), b.f64(r.real(40)), b.counted(r.text(1));
      textOptions(r, b, option, 0x01, false);
      break;
    case 9: case 11: xy(10), xy(11), xy(12), xy(13), extrusion(r, b, option, 0x01); break;
    case 12:
      xy(10);
      if (r.has(1)) option |= 0x02, b.counted(r.text(1));
      break;
    case 13: break;
    case 14: {
      const std::string block = r.text(2);
      b.u16(indexOf(kR12Block, block));
      xy(10);
      if (r.has(41) && r.real(41) != 1.0) option |= 0x01, b.f64(r.real(41));
      if (r.has(42) && r.real(42) != 1.0) option |= 0x02, b.f64(r.real(42));
      if (r.real(50) != 0.0) option |= 0x04, b.f64(r.real(50) * kRadians);
      if (r.has(43) && r.real(43) != 1.0) option |= 0x08, b.f64(r.real(43));
      // Column and row counts are written only above 1, since 1 is what a plain block reference
      // has.
      if (r.integer(70, 1) > 1) option |= 0x10, b.u16(unsigned(r.integer(70)));
      if (r.integer(71, 1) > 1) option |= 0x20, b.u16(unsigned(r.integer(71)));
      if (r.real(44) != 0.0) option |= 0x40, b.f64(r.real(44));
      if (r.real(45) != 0.0) option |= 0x80, b.f64(r.real(45));
      extrusion(r, b, option, 0x100);
      m_sequence = r.integer(66) == 1;
      // body() fills a buffer of its own and m_out has not grown yet, so this is the address the
      // record is about to get.
      m_parentStart = std::uint32_t(m_out.pos());
      break;
    }
    case 15: case 16:
      xy(10), b.f64(r.real(40)), b.counted(r.text(1));
      if (type == 15) b.counted(r.text(3));
      b.counted(r.text(2));
      b.u8(unsigned(r.integer(70)));
      if (r.has(73)) option |= 0x01, b.u8(unsigned(r.integer(73)));
      // Option bit 1 is already used for the field length, so the shared text options start at 2.
      textOptions(r, b, option, 0x02, true);
      break;
    case 17:
      b.u32(m_parentStart);
      m_sequence = false;
      break;
    case 19: {
      m_polylineFlags = r.integer(70);
      m_sequence = true;
      m_parentStart = std::uint32_t(m_out.pos());
      option |= 0x01, b.u8(unsigned(m_polylineFlags));
      if (r.real(40) != 0.0) option |= 0x02, b.f64(r.real(40));
      if (r.real(41) != 0.0) option |= 0x04, b.f64(r.real(41));
      extrusion(r, b, option, 0x08);
      // Groups 71 to 75 use the bits from 0x10 upwards: group 73 has i = 2 and sets 0x40.
      for (int i = 0; i < 5; ++i)
        if (r.integer(71 + i) != 0) option |= 0x10u << i, b.u16(unsigned(r.integer(71 + i)));
      break;
    }
    case 20: {
      const long f = r.integer(70);
      // A vertex with flag 128 but not 64 describes a face of a mesh. It has no position, only up
      // to four vertex numbers from groups 71 to 74. With 192, both flags set, it is a normal
      // vertex with coordinates.
      const bool faceRecord = (f & 128) && !(f & 64);
      if (faceRecord) option |= 0x4000;
      else xy(10);
      if (r.real(40) != 0.0) option |= 0x01, b.f64(r.real(40));
      if (r.real(41) != 0.0) option |= 0x02, b.f64(r.real(41));
      if (r.real(42) != 0.0) option |= 0x04, b.f64(r.real(42));
      // Only the low five flag bits are stored. For a face record with flags 128 nothing is left
      // of them, so the byte is omitted.
      if (f & 0x1F) option |= 0x08, b.u8(unsigned(f & 0x1F));
      if (r.has(50)) option |= 0x10, b.f64(r.real(50) * kRadians);
      for (int i = 0; i < 4 && faceRecord; ++i)
        if (r.has(71 + i)) option |= 0x20u << i, b.u16(unsigned(r.integer(71 + i)));
      break;
    }
    case 22:
      for (int code = 10; code <= 13; ++code) pt(code);
      if (r.integer(70) != 0) option |= 0x01, b.u16(unsigned(r.integer(70)));
      break;
    case 23: {
      const std::string block = r.text(2);
      // A dimension is still written when its block is missing; 0xFFFF then stands for "no block".
      // A block reference in the same situation is left out.
      b.u16(block.empty() || !hasRecord(kR12Block, block) ? 0xFFFF : indexOf(kR12Block, block));
      xyz(10), xy(11);
      if (r.has(12)) option |= 0x01, xy(12);
      option |= 0x02, b.u8(unsigned(r.integer(70)));
      if (r.has(1)) option |= 0x04, b.counted(r.text(1));
      for (int i = 0; i < 3; ++i)
        if (r.has(13 + i)) option |= 0x08u << i, xyz(13 + i);
      if (r.has(16)) option |= 0x40, xy(16);
      if (r.has(40)) option |= 0x80, b.f64(r.real(40));
      if (r.has(50)) option |= 0x100, b.f64(r.real(50) * kRadians);
      if (r.has(52)) option |= 0x200, b.f64(r.real(52) * kRadians);
      if (r.has(53)) option |= 0x400, b.f64(r.real(53) * kRadians);
      if (r.has(51)) option |= 0x2000, b.f64(r.real(51) * kRadians);
      extrusion(r, b, option, 0x4000);
      // An unknown dimension style leaves out the field and its bit instead of failing.
      if (hasRecord(kR12DimStyle, r.text(3))) option |= 0x8000, b.u16(indexOf(kR12DimStyle, r.text(3)));
      break;
    }
    case 24:
      // Viewports are numbered in writing order.
      xyz(10), b.f64(r.real(40)), b.f64(r.real(41)), b.u16(m_viewportCounter);
      // The choice must be made before the counter moves on, so that the header names the number
      // just written.
      if (becomesCurrent(r)) m_currentViewport = m_viewportCounter;
      ++m_viewportCounter;
      break;
    default: return false;
  }
  return true;
}

// The same run of options serves texts and attributes. base moves all bits together: the style is
// bit 8 with base 1 and bit 16 with base 2.
void Writer::textOptions(const Rec& r, Out& b, unsigned& option, unsigned base, bool attribute) {
  if (r.real(50) != 0.0) option |= base, b.f64(r.real(50) * kRadians);
  if (r.has(41) && r.real(41) != 1.0) option |= 2 * base, b.f64(r.real(41));
  if (r.real(51) != 0.0) option |= 4 * base, b.f64(r.real(51) * kRadians);
  const std::string style = r.text(7, R12Lit::kStandard);
  const std::uint16_t styleIndex = hasRecord(kR12Style, style) ? indexOf(kR12Style, style) : 0;
  // The style index has only one byte here. An index above 255 and an unknown style both become 0,
  // the first style of the table.
  option |= 8 * base, b.u8(styleIndex > 255 ? 0 : styleIndex);
  if (r.integer(71) != 0) option |= 16 * base, b.u8(unsigned(r.integer(71)));
  if (r.integer(72) != 0) option |= 32 * base, b.u8(unsigned(r.integer(72)));
  if (r.has(11)) option |= 64 * base, b.f64(r.real(11)), b.f64(r.real(21));
  extrusion(r, b, option, 128 * base);
  // In attributes group 73 is the field length, so their vertical alignment is in group 74.
  const int valign = attribute ? 74 : 73;
  if (r.integer(valign) != 0) option |= 256 * base, b.u8(unsigned(r.integer(valign)));
}

/// Groups 1001 to 1071 in the R12 layout: a code byte (code - 1000), then
/// the value (applications and layers as table indexes).
std::vector<std::uint8_t> Writer::extendedData(const Rec& r) {
  std::vector<std::uint8_t> bytes;
  Out x(bytes);
  bool on = false;
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    const Item& it = r.items[i];
    // Extended data begins with an application name; groups from 1000 upwards that come before the
    // first one are ignored.
    if (it.code == 1001) on = true;
    if (!on || it.code < 1000) continue;
    const Rec one{"", {it}};
    const int code = it.code;
    if (code >= 1020 && code <= 1033 && code % 10 <= 3) continue;  // the y and z of a point
    x.u8(unsigned(code - 1000));
    if (code == 1001) {
      x.u16(hasRecord(kR12AppId, it.value) ? indexOf(kR12AppId, it.value) : 0);
    } else if (code == 1002) {
      x.u8(it.value == "}" ? 1 : 0);
    } else if (code == 1003) {
      x.u16(hasRecord(kR12Layer, it.value) ? indexOf(kR12Layer, it.value) : 0);
    } else if (code == 1004) {
      std::vector<std::uint8_t> chunk;
      // Two hexadecimal digits make one byte, a single last digit is dropped, and 255 bytes is the
      // most the count byte can state.
      for (std::size_t h = 0; h + 1 < it.value.size() && chunk.size() < 255; h += 2)
        chunk.push_back(std::uint8_t(r12wHex(it.value.substr(h, 2))));
      x.u8(unsigned(chunk.size()));
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    } else if (code == 1005) {
      const std::uint64_t h = r12wHex(it.value);
      // Handles are written here with eight bytes, high byte first, unlike the other numbers.
      for (int s = 56; s >= 0; s -= 8) x.u8(unsigned(h >> s) & 0xFF);
    } else if (code >= 1010 && code <= 1013) {
      double v[3] = {one.real(code), 0.0, 0.0};
      // Only the next two groups are searched for y and z, so a coordinate that is missing stays 0
      // and is not taken from a later point.
      for (std::size_t j = i + 1; j < r.items.size() && j <= i + 2; ++j) {
        if (r.items[j].code == code + 10) v[1] = Rec{"", {r.items[j]}}.real(code + 10);
        if (r.items[j].code == code + 20) v[2] = Rec{"", {r.items[j]}}.real(code + 20);
      }
      x.f64(v[0]), x.f64(v[1]), x.f64(v[2]);
    } else if (code >= 1040 && code <= 1042) {
      x.f64(one.real(code));
    } else if (code == 1070) {
      x.u16(unsigned(one.integer(code)));
    } else if (code == 1071) {
      x.u32(std::uint32_t(one.integer(code)));
    } else {
      const std::string& text = it.value;
      const std::size_t n = std::min<std::size_t>(text.size(), 255);
      x.u8(unsigned(n));
      bytes.insert(bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(n));
    }
  }
  // The data is dropped as a whole, as a cut could end in the middle of a value. The entity itself
  // is still written.
  if (bytes.size() > 0x7FFF) {
    warn("Extended data left out: " + r.name);
    bytes.clear();
  }
  return bytes;
}

// ----- file end and header -----

/// The table code of each table type in the file end.
constexpr std::uint16_t kR12wFileEndCodes[DwgR12FileInfo::kTableTypes] = {0, 1, 5, 2, 3, 6, 7, 8, 9, 10, 11};

void Writer::fileEnd() {
  m_out.put(DwgR12FileInfo::m_ss2ndHdr);
  const std::size_t from = m_out.pos();
  m_fileEndStart = std::uint32_t(from);
  // The part from here to the check sum is 138 bytes long, the second number written: 4 + 16 + 2 +
  // 8 + 2 + 10 * 10 + 4 + 2. Another field or table row would change it.
  m_out.u16(16), m_out.u16(138);
  m_out.u32(m_entitiesStart), m_out.u32(m_entitiesEnd), m_out.u32(m_blocksStart), m_out.u32(std::uint32_t(from - 32));
  m_out.u16(1);
  for (int s = 0; s < 64; s += 8) m_out.u8(unsigned(m_handSeed >> s) & 0xFF);
  m_out.u16(10);
  for (int t = 1; t < DwgR12FileInfo::kTableTypes; ++t) {
    m_out.u16(kR12wFileEndCodes[t]);
    m_out.u16(DwgR12FileInfo::m_TableMap[t].recordSize);
    m_out.u16(unsigned(recordCount(t)));
    m_out.u32(m_tables[t].address);
  }
  m_out.u32(std::uint32_t(from - 16));
  const std::uint16_t crc =
      ZaDwgCrc16::update(0, m_out.bytes.data() + from, m_out.pos() - from) ^ kFileEndCrcMask;
  m_out.u16(crc);
  m_out.put(DwgR12FileInfo::m_es2ndHdr);
}

void Writer::header() {
  std::vector<std::uint8_t>& h = m_out.bytes;
  std::memcpy(h.data(), R12Lit::kVersionText, 6);
  const std::uint8_t unused[11] = {0, 0, 0, 0, 0, 0, 1, 3, 0, 5, 0};
  std::memcpy(h.data() + 6, unused, sizeof unused);
  // With this number at 0x11 the reading code does check the header's sum for this version, so the
  // sum at the end must be right.
  m_out.patch16(0x11, 205);
  m_out.patch32(0x14, m_entitiesStart), m_out.patch32(0x18, m_entitiesEnd);
  // The reading code masks off the top two bits of the sizes, so the marks added here do not
  // change them: 0x40000200 is read as 0x200.
  m_out.patch32(0x1C, m_blocksStart), m_out.patch32(0x20, m_blocksSize | 0x40000000u);
  m_out.patch32(0x24, m_blocksStart + m_blocksSize), m_out.patch32(0x28, 0x80000000u);
  // These offsets are the ones readTableDescs() uses, and both lists have to change together.
  const std::pair<ZaDwgR12TableRecordType, std::size_t> descs[] = {
      {kR12Block, 0x2C}, {kR12Layer, 0x36}, {kR12Style, 0x40}, {kR12Linetype, 0x4A},  {kR12View, 0x54},
      {kR12Ucs, 0x3EF},  {kR12Vport, 0x500}, {kR12AppId, 0x512}, {kR12DimStyle, 0x522}, {kR12VX, 0x69F}};
  for (const auto& [type, at] : descs) {
    m_out.patch16(at, DwgR12FileInfo::m_TableMap[type].recordSize);
    m_out.patch32(at + 2, std::uint32_t(recordCount(type)));
    m_out.patch32(at + 6, m_tables[type].address);
  }
  h[0x14C] = 0x0F;
  m_out.patch16(0x158, 3020);
  // A default only: activeViewport() overwrites 0x50E with group 74 when the drawing has an active
  // viewport record.
  m_out.patch16(0x50E, 3);
  m_out.patch16(0x510, 0xFFFF), m_out.patch16(0x62F, 0xFFFF);
  m_out.patch16(0x51E, 5), m_out.patch16(0x520, 1);
  // A low byte other than zero says that handles are in use; without it the seed at 0x4EE would be
  // read as 0.
  m_out.patch16(0x4EC, 1);
  m_out.patch16(0x635, m_currentViewport);
  headerVariables();
  activeViewport();
  // Must stay the last step, since any later change to the header would make the sum wrong.
  const std::uint16_t crc = ZaDwgCrc16::update(0, h.data(), kHeaderCrcAt) ^ kHeaderCrcMask;
  m_out.patch16(kHeaderCrcAt, crc);
}

void Writer::headerVariables() {
  std::map<std::string, const Rec*> vars;
  auto it = m_sections.find(R12Dxf::kHeader);
  if (it != m_sections.end())
    for (const Rec& rec : it->second) vars[rec.name] = &rec;
  auto var = [&](const char* name) -> const Rec* {
    auto found = vars.find(name);
    return found == vars.end() ? nullptr : found->second;
  };
  const Rec none;
  auto point = [&](const char* name, std::size_t at, int dims) {
    const Rec* v = var(name);
    // A missing variable is read from an empty record and gives a point of zeros.
    for (int d = 0; d < dims; ++d) m_out.patchF64(at + 8 * d, (v ? *v : none).real(10 + 10 * d));
  };
  point(R12Lit::kInsBase, 0x5E, 3), point(R12Lit::kExtMin, 0x78, 3), point(R12Lit::kExtMax, 0x90, 3);
  point(R12Lit::kLimMin, 0xA8, 2), point(R12Lit::kLimMax, 0xB8, 2);
  m_out.patchF64(0x132, var(R12Lit::kLtScale) ? var(R12Lit::kLtScale)->real(40, 1.0) : 1.0);
  m_out.patchF64(0x13A, var(R12Lit::kTextSize) ? var(R12Lit::kTextSize)->real(40, 0.2) : 0.2);
  auto index = [&](const char* name, int code, ZaDwgR12TableRecordType type, std::size_t at) {
    const Rec* v = var(name);
    const std::string record = v ? v->text(code) : std::string();
    // A current layer that cannot be found becomes record 0, while a text or dimension style
    // becomes 0xFFFF for "none".
    m_out.patch16(at, hasRecord(type, record) ? indexOf(type, record) : type == kR12Layer ? 0 : 0xFFFF);
  };
  index(DxfLit::kCurrentLayerVar, 8, kR12Layer, 0x14A);
  index(DxfLit::kCurrentTextStyleVar, 7, kR12Style, 0x18E);
  index(DxfLit::kCurrentDimStyleVar, 2, kR12DimStyle, 0x52C);
  const Rec* celtype = var(DxfLit::kCurrentLinetypeVar);
  const std::string lt = celtype ? r12wUpper(celtype->text(6)) : std::string();
  // The reserved numbers are 32766 for "by block" and 32767 for "by layer"; the latter also stands
  // in for a missing or unknown linetype.
  m_out.patch16(0x31D, lt == R12Lit::kByBlock ? 32766 : hasRecord(kR12Linetype, lt) ? indexOf(kR12Linetype, lt) : 32767);
  if (const Rec* cp = var(R12Dxf::kCodePageVar)) {
    ZaCodePageId id;
    if (ZaCharMapper::codepageDescToId(ZaString(cp->text(3).c_str()), id) == eOk) m_out.patch16(0x3F9, unsigned(id));
  }
  // The larger of the two seeds is taken, so that it does not fall below the handles already
  // written.
  if (const Rec* seed = var(R12Dxf::kHandleSeedVar)) m_handSeed = std::max(m_handSeed, r12wHex(seed->text(5)));
  for (int s = 0; s < 64; s += 8) m_out.bytes[0x4EE + std::size_t(s / 8)] = std::uint8_t(m_handSeed >> s);
  for (const auto& v : R12Lit::kHeaderVars) {
    const Rec* rec = var(v.name);
    // headerVariable() takes the first group of the record, so a variable without groups must not
    // reach it.
    if (rec && !rec->items.empty()) headerVariable(v, *rec);
  }
}

/// One header field from its DXF variable; a date's days split into the
/// day number and the milliseconds of that day.
void Writer::headerVariable(const R12Lit::R12HeaderVar& v, const Rec& rec) {
  const Rec one{"", {rec.items.front()}};
  const int code = rec.items.front().code;
  switch (v.kind) {
    case 1: m_out.patchF64(v.offset, one.real(code)); break;
    case 2: m_out.bytes[v.offset] = std::uint8_t(one.integer(code)); break;
    case 4: {
      // The limits are those of a 32-bit integer, because converting a larger number would be
      // undefined.
      const double days = std::clamp(one.real(code), -2147483648.0, 2147483647.0);
      const double day = std::floor(days);
      m_out.patch32(v.offset, std::uint32_t(std::int32_t(day)));
      // 2448000.75 gives day 2448000 and 0.75 * 86400000 = 64800000 milliseconds. The upper limit
      // keeps a time just before midnight from being rounded up to a full day.
      m_out.patch32(v.offset + 4, std::min(std::uint32_t(std::lround((days - day) * 86400000.0)), 86399999u));
      break;
    }
    case 5:
    case 6:
      // Points need the groups 20 and 30 as well, so they are read from the whole record and not
      // from its first group.
      for (int d = 0; d < (v.kind == 5 ? 3 : 2); ++d) m_out.patchF64(v.offset + 8 * std::size_t(d), rec.real(10 + 10 * d));
      break;
    default: m_out.patch16(v.offset, unsigned(one.integer(code))); break;
  }
}

/// Header fields of the active viewport: offset, group code of the VPORT
/// record, number of doubles (0: a 16-bit value), whether an angle.
struct R12wViewField {
  std::size_t offset;
  int code;
  int doubles;
  bool angle;
};
constexpr R12wViewField kR12wViewFields[] = {
    {0xC8, 12, 2, false}, {0xE0, 40, 1, false},  {0xE8, 75, 0, false},  {0xEA, 14, 2, false},
    {0xFA, 13, 2, false}, {0x10A, 50, 1, true},  {0x112, 77, 0, false}, {0x114, 78, 0, false},
    {0x116, 76, 0, false}, {0x118, 15, 2, false}, {0x239, 16, 3, false}, {0x341, 73, 0, false},
    {0x443, 17, 3, false}, {0x45B, 42, 1, false}, {0x463, 51, 1, true},  {0x46B, 43, 1, false},
    {0x473, 44, 1, false}, {0x50E, 74, 0, false}};

/// The header's view of the drawing: the active viewport record's values.
void Writer::activeViewport() {
  const Table& vports = m_tables[kR12Vport];
  auto found = vports.index.find(R12Write::kActiveViewport);
  // Without an active viewport record the fields keep what was put there before. With several of
  // that name, addRecord() has kept the first.
  if (found == vports.index.end()) return;
  const Rec& r = *vports.records[found->second];
  for (const R12wViewField& f : kR12wViewFields) {
    if (f.doubles == 0) {
      m_out.patch16(f.offset, unsigned(r.integer(f.code)));
      continue;
    }
    for (int d = 0; d < f.doubles; ++d)
      m_out.patchF64(f.offset + 8 * std::size_t(d), r.real(f.code + 10 * d) * (f.angle ? kRadians : 1.0));
  }
}

}  // namespace zadwg_r12_writer

void zadwgR12FromDxfText(const std::string& dxf, std::vector<std::uint8_t>& out, std::vector<ZaString>* warnings,
                         const ZaDwgR12VxPlan* vx) {
  // The writer takes the length of the vector as the file position, so it has to start out empty.
  // If an exception is thrown, the vector may hold part of a drawing.
  out.clear();
  zadwg_r12_writer::Writer(dxf, out, warnings, vx).run();
}

// Goes through DXF text, so a database object reaches the drawing only in the form the R12 DXF
// writer gives it. kept may be null; an empty set is used then.
void zadwgSaveAsR12(ZaDbDatabase* db, const ZaDbDxfContents* kept, std::vector<std::uint8_t>& out,
                    std::vector<ZaString>* warnings) {
  if (!db) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaMemoryStream> text = ZaMemoryStream::createNew(65536);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  writer->setDwgVer(ZaDb::kDHL_1009, ZaDb::MaintReleaseVer(0));
  writer->openW(text.get());
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  // Seventeen significant digits are enough to get the same double back from its text.
  filer->setPrecision(17);
  const ZaDbDxfContents none;
  writer->setFiresEvents(false);
  writer->writeDatabase(kept ? *kept : none);
  writer->setFiler(nullptr);
  if (warnings)
    for (const ZaString& w : writer->warnings()) warnings->push_back(w);
  std::string dxf(std::size_t(text->length()), '\0');
  // After writing, the stream stands at its end, so it has to be set back before the text is read.
  text->seek(0, ZaDb::kSeekFromStart);
  if (!dxf.empty()) text->getBytes(dxf.data(), std::uint32_t(dxf.size()));
  ZaDwgR12VxPlan vx;
  const bool hasVx = zadwgR12VxPlanOf(db, vx);
  // The plan is passed on only when the database gave one. Otherwise the writer makes VX records
  // from the viewports it has written.
  zadwgR12FromDxfText(dxf, out, warnings, hasVx ? &vx : nullptr);
}
