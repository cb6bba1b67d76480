// The fixed layout of R12-generation drawing files.
#include "dwgio/dwg/r12/ZaDwgR12File.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/io/ZaByteReader.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "runtime/rx/ZaError.h"


// Reads the fixed-layout drawing files of the R12 generation from a byte span: the header, the
// symbol tables and the entity lists. A ZaDwgR12Header is filled first, and the table reader and
// the entity walker take their addresses, counts and version from it. Header fields left at zero
// can be filled by zadwgR12ReadFileEnd from the file end and by zadwgR12FindEntityList from the
// sentinels around the entity list. The walker then hands out one record at a time, follows jumps
// itself and can be moved on with resume() after an exception. The constant tables are shared with
// the code that writes such files.
const DwgR12FileInfo::TableRow DwgR12FileInfo::m_TableMap[kTableTypes] = {
    {ZaDbFileLiterals::kSymbolTableRecordClassName, {}, 0, 0},
    {ZaDbFileLiterals::kBlockTableRecordClassName,
     {0x24, 0x10, 0x4C, 0x0F, 0x38, 0xC1, 0x92, 0x59, 0x36, 0x49, 0xDB, 0xA3, 0xB3, 0x90, 0xCD, 0x34,
      0x0E, 0xC4, 0x64, 0x6F, 0xBB, 0x1D, 0xD3, 0x8B, 0x00, 0x49, 0xC2, 0xEF, 0x18, 0xEA, 0x6F, 0xFB},
     45, 0x91C0},
    {ZaDbFileLiterals::kLinetypeTableRecordClassName,
     {0x53, 0x6F, 0xE5, 0x35, 0xE3, 0x42, 0x6A, 0xEA, 0xE9, 0xE9, 0xB3, 0xEB, 0x31, 0xE7, 0x77, 0x50,
      0xC1, 0x3C, 0xAA, 0x56, 0x68, 0xF4, 0xB4, 0x1E, 0x4B, 0x74, 0xF4, 0x08, 0x42, 0x4D, 0xBF, 0xA5},
     191, 0xF4D1},
    {ZaDbFileLiterals::kLayerTableRecordClassName,
     {0xF1, 0x3B, 0x9B, 0x90, 0x44, 0xE2, 0x2C, 0x74, 0xFF, 0xB6, 0x3D, 0x10, 0xE7, 0x15, 0x90, 0x04,
      0xE2, 0x3E, 0xC1, 0x82, 0x43, 0x9F, 0x61, 0x77, 0x50, 0xAB, 0xC7, 0x66, 0x96, 0x00, 0x06, 0x18},
     41, 0xC6AD},
    {ZaDbFileLiterals::kTextStyleTableRecordClassName,
     {0x1D, 0xC1, 0x3E, 0x7D, 0xBC, 0x60, 0x9E, 0x88, 0xAF, 0x54, 0x38, 0x99, 0x69, 0xFF, 0xF9, 0xE7,
      0xAC, 0x90, 0x1A, 0xCA, 0x1C, 0xBD, 0x95, 0x15, 0x16, 0x16, 0x4C, 0x14, 0xCE, 0x18, 0x88, 0xAF},
     198, 0x79D4},
    {ZaDbFileLiterals::kViewTableRecordClassName,
     {0x3E, 0xC3, 0x55, 0xA9, 0x97, 0x0B, 0x4B, 0xE1, 0xB4, 0x8B, 0x0B, 0xF7, 0xBD, 0xB2, 0x40, 0x5A,
      0x60, 0x4A, 0xFA, 0x3D, 0x84, 0x90, 0xCC, 0x5B, 0xEF, 0xE7, 0xD6, 0xA5, 0x7F, 0x1E, 0x61, 0xCD},
     153, 0xAAAD},
    {ZaDbFileLiterals::kUCSTableRecordClassName,
     {0x9F, 0xB5, 0x05, 0xC2, 0x7B, 0x6F, 0x33, 0xA4, 0x10, 0x18, 0x29, 0x5A, 0x80, 0xE1, 0x9E, 0x32,
      0xF6, 0xED, 0x44, 0x61, 0x2A, 0xDC, 0xE4, 0x7B, 0x4E, 0xB9, 0x2B, 0xBB, 0x66, 0x60, 0x63, 0x8D},
     109, 0xB4E0},
    {ZaDbFileLiterals::kViewportTableRecordClassName,
     {0x09, 0x12, 0xBB, 0x9E, 0xD5, 0x23, 0x1B, 0x84, 0xB1, 0x46, 0xD4, 0x44, 0x99, 0x9F, 0x9C, 0x72,
      0xE1, 0x25, 0xC2, 0x50, 0x36, 0x68, 0x6C, 0x0C, 0x3B, 0xD3, 0x5D, 0x56, 0xC1, 0x79, 0x1C, 0x3A},
     253, 0x83FF},
    {ZaDbFileLiterals::kRegAppTableRecordClassName,
     {0x1E, 0xDA, 0x3D, 0xAF, 0xC9, 0x97, 0x93, 0xF3, 0xC4, 0x2C, 0xA2, 0xA9, 0x3E, 0x86, 0xE3, 0xC5,
      0xB4, 0x18, 0x3E, 0x42, 0xC9, 0x9F, 0xFF, 0xE5, 0xB6, 0xE2, 0xCB, 0xB3, 0x75, 0xC3, 0xC3, 0xB0},
     37, 0xDDC1},
    {ZaDbFileLiterals::kDimStyleRecordClassName,
     {0x4B, 0xE7, 0xC1, 0xBD, 0x36, 0x60, 0x00, 0x1A, 0x49, 0x1D, 0x34, 0x4C, 0x8A, 0x3C, 0x3C, 0x4F,
      0xE0, 0xCA, 0x36, 0x7C, 0xCE, 0xE7, 0x58, 0x6F, 0x2B, 0x7D, 0x74, 0x55, 0x05, 0xF1, 0x44, 0x7F},
     324, 0x33F8},
    {ZaDbFileLiterals::kVXTableRecordClassName,
     {0x1F, 0x35, 0xC9, 0x83, 0x31, 0x18, 0xA7, 0x90, 0xD4, 0x82, 0x8B, 0xAA, 0xFA, 0x0E, 0xBB, 0x80,
      0x72, 0x2B, 0x7D, 0xEC, 0x3E, 0x8C, 0x88, 0x6C, 0x7A, 0x72, 0x0A, 0xFD, 0xC8, 0x6C, 0x84, 0x26},
     43, 0xC2FC},
};

const std::array<std::uint8_t, 16> DwgR12FileInfo::m_ssEntitiesList = {
    0xC4, 0x6E, 0x68, 0x54, 0xF8, 0x6E, 0x33, 0x30, 0x63, 0x3E, 0xC1, 0x85, 0x2A, 0xDC, 0x94, 0x01};
const std::array<std::uint8_t, 32> DwgR12FileInfo::m_esEntitiesList = {
    0x3B, 0x91, 0x97, 0xAB, 0x07, 0x91, 0xCC, 0xCF, 0x9C, 0xC1, 0x3E, 0x7A, 0xD5, 0x23, 0x6B, 0xFE,
    0xDB, 0xEF, 0xB3, 0xF0, 0xC7, 0x3E, 0x6D, 0xA6, 0xC9, 0xB6, 0x24, 0x5C, 0x4C, 0x6F, 0x32, 0xCB};
const std::array<std::uint8_t, 64> DwgR12FileInfo::m_ss2ndHdr = {
    0x8D, 0xD4, 0x82, 0x13, 0xC1, 0x73, 0x77, 0x93, 0x85, 0x8D, 0xF5, 0x02, 0x37, 0x93, 0x7B, 0xD9,
    0xD5, 0xF9, 0xD3, 0xBB, 0x0A, 0xA9, 0x69, 0xA6, 0xCD, 0x1C, 0x87, 0xC7, 0xEE, 0x80, 0x4B, 0x17,
    0x2A, 0x06, 0x2C, 0x44, 0xF5, 0x56, 0x96, 0x59, 0x32, 0xE3, 0x78, 0x38, 0x11, 0x7F, 0xB4, 0xE8,
    0x29, 0x8D, 0xD1, 0x49, 0xA9, 0x73, 0x1F, 0xEA, 0x99, 0xDE, 0x32, 0xF9, 0x4D, 0x0A, 0xE0, 0x19};
const std::array<std::uint8_t, 16> DwgR12FileInfo::m_es2ndHdr = {
    0xD6, 0x72, 0x2E, 0xB6, 0x56, 0x8C, 0xE0, 0x15, 0x66, 0x21, 0xCD, 0x06, 0xB2, 0xF5, 0x1F, 0xE6};

// Type codes start at 1 and the name array at 0, hence the shift by one. A code outside 1 to 24
// gives an empty name instead of reading past the array.
const wchar_t* DwgR12FileInfo::entityClassName(int type) {
  if (type < 1 || type > 24) return L"";
  return ZaDbFileLiterals::DwgR12::kEntityClassNames[type - 1];
}

// Codes 5, 6 and 10 lie inside the range but are refused. Code 18, the jump record, counts as
// legal because the walker has to read it before it can follow it.
bool DwgR12FileInfo::isLegalEntityType(int type) {
  return type >= 1 && type <= 24 && type != 5 && type != 6 && type != 10;
}

// Needs six readable bytes at text; the seventh array element stays zero and ends the string. An
// unknown version becomes -1, which zadwgR12ReadHeader turns into eBadDwgFile.
int zadwgR12VersionCode(const char* text) {
  char six[7] = {};
  std::memcpy(six, text, 6);
  ZaDb::DwgVersion version = ZaDb::DwgVersionFromStr(six);
  return version == ZaDb::kDHL_Unknown ? -1 : int(version);
}

namespace zadwg_r12_file {

constexpr std::size_t kHeaderCrcEnd = 0x6BD;
constexpr std::uint16_t kHeaderCrcMask = 0x6718;
constexpr std::uint32_t kLow30 = 0x3FFFFFFF;
constexpr std::uint16_t kEntityCrcSeed = 0xC0C1;

// The header grew with the version, and the result limits what the reader may see. From version 14
// on it is 0x6BF, which is kHeaderCrcEnd (0x6BD) plus the two bytes of the check sum.
std::size_t headerSize(int version) {
  if (version <= 10) return 0x3D5;
  if (version == 11) return 0x3EF;
  if (version <= 13) return 0x51E;
  return 0x6BF;
}

// A descriptor takes ten bytes: a 16-bit record size, a 32-bit count and a 32-bit address. That is
// why the first five stand ten apart, at 0x2C, 0x36, 0x40, 0x4A and 0x54.
ZaDwgR12TableDesc readDesc(ZaByteReader& in, std::size_t at) {
  in.seek(at);
  ZaDwgR12TableDesc d;
  d.recordSize = in.u16le();
  d.count = in.u32le();
  d.address = in.u32le();
  return d;
}

double readDouble(ZaByteReader& in) {
  std::uint64_t bits = in.u64le();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void readDoubles(ZaByteReader& in, std::size_t at, double* out, int n) {
  in.seek(at);
  for (int i = 0; i < n; ++i) out[i] = readDouble(in);
}

// Needs h.version and h.subVersion, so readSections has to run before it. Tables that a version's
// header does not hold keep the descriptor they had.
void readTableDescs(ZaByteReader& in, ZaDwgR12Header& h) {
  h.tables[kR12Block] = readDesc(in, 0x2C);
  h.tables[kR12Layer] = readDesc(in, 0x36);
  h.tables[kR12Style] = readDesc(in, 0x40);
  h.tables[kR12Linetype] = readDesc(in, 0x4A);
  h.tables[kR12View] = readDesc(in, 0x54);
  // Up to version 10 just the low 16 bits of the count are used, so a count field of 0x00050003
  // means 3 records.
  if (h.version <= 10)
    for (int t = 1; t <= 5; ++t) h.tables[t].count &= 0xFFFF;
  if (h.version > 11) {
    h.tables[kR12Ucs] = readDesc(in, 0x3EF);
    h.tables[kR12Vport] = readDesc(in, 0x500);
  }
  if (h.version > 13) {
    if (h.subVersion > 159) h.tables[kR12AppId] = readDesc(in, 0x512);
    h.tables[kR12DimStyle] = readDesc(in, 0x522);
    h.tables[kR12VX] = readDesc(in, 0x69F);
  }
}

void readSections(ZaByteReader& in, ZaDwgR12Header& h) {
  in.seek(0x11);
  h.subVersion = in.u16le();
  if ((h.version == 12 || h.version == 13) && h.subVersion <= 159) h.subVersion = 160;
  in.seek(0x14);
  h.entitiesStart = in.u32le();
  h.entitiesEnd = in.u32le();
  h.blocksStart = in.u32le();
  // The top two bits of the size words are not part of the size: 0x40000200 means 0x200 bytes.
  // With blocksStart 0x1000 and no extra address given, the extra section is then taken to start
  // at 0x1200, right behind the blocks.
  h.blocksSize = in.u32le() & kLow30;
  h.extraStart = in.u32le();
  h.extraSize = in.u32le() & kLow30;
  if (h.extraStart == 0) h.extraStart = h.blocksStart + h.blocksSize;
}

void readVariables(ZaByteReader& in, ZaDwgR12Header& h) {
  readDoubles(in, 0x5E, h.insBase, 3);
  readDoubles(in, 0x78, h.extMin, 3);
  readDoubles(in, 0x90, h.extMax, 3);
  readDoubles(in, 0xA8, h.limMin, 2);
  readDoubles(in, 0xB8, h.limMax, 2);
  readDoubles(in, 0x132, &h.ltScale, 1);
  readDoubles(in, 0x13A, &h.textSize, 1);
  in.seek(0x14A);
  h.layerIndex = in.i16le();
  if (h.version > 11) {
    in.seek(0x4EC);
    // Only the low byte of the 16-bit field says whether handles are in use. The seed follows
    // directly at 0x4EE and is reported as 0 when they are not.
    bool handling = (in.u16le() & 0xFF) != 0;
    std::uint64_t seed = in.u64le();
    h.handSeed = handling ? seed : 0;
  }
  if (h.version > 13) {
    in.seek(0x3F9);
    int codePage = in.i16le();
    // A code page number outside 1 to 45 is ignored and the header keeps the value it was created
    // with.
    if (codePage >= 1 && codePage <= 45) h.codePage = codePage;
  }
}

/// The refusal of a file older than the loaders read: the code's message
/// and the version string the file begins with.
class EarlyVersionContext : public ZaDefaultErrorContext {
 public:
  explicit EarlyVersionContext(const char* head)
      : ZaDefaultErrorContext(eUnsupportedEarlyDwgVersion), m_version(std::string(head, 6).c_str()) {}
  ZaString description() const override {
    ZaString text;
    return text.format(L"%ls: \"%ls\"", ZaDefaultErrorContext::description().c_str(), m_version.c_str());
  }

 private:
  ZaString m_version;
};

}  // namespace zadwg_r12_file


using namespace zadwg_r12_file;

// Returns true where the sum does not apply: versions up to 13, versions up to 16 whose subVersion
// is not 205, and files that end before the stored sum. Otherwise the sum over the first 0x6BD
// bytes is masked and then continued over the two stored bytes, which gives 0 when they match.
bool zadwgR12HeaderCrcOk(std::span<const std::uint8_t> file, const ZaDwgR12Header& h) {
  if (h.version <= 13 || (h.subVersion != 205 && h.version <= 16) || file.size() < kHeaderCrcEnd + 2) return true;
  std::uint16_t crc = ZaDwgCrc16::update(0, file.data(), kHeaderCrcEnd) ^ kHeaderCrcMask;
  return ZaDwgCrc16::update(crc, file.data() + kHeaderCrcEnd, 2) == 0;
}

// The checks go from cheap to costly: signature, version, size, fields, check sum. Versions below
// 8 get their own error, which quotes the version text, while unknown ones and those above 16 are
// simply bad files.
ZaDwgR12Header zadwgR12ReadHeader(std::span<const std::uint8_t> file, bool checkCrc) {
  if (file.size() < 6 || file[0] != 'A' || file[1] != 'C') throw ZaError(eBadDwgFile);
  ZaDwgR12Header h;
  h.version = zadwgR12VersionCode(reinterpret_cast<const char*>(file.data()));
  if (h.version < 0 || h.version > 16) throw ZaError(eBadDwgFile);
  if (h.version < 8)
    throw ZaError(zaNewErrorContext<EarlyVersionContext>(reinterpret_cast<const char*>(file.data())).get());
  h.size = headerSize(h.version);
  if (file.size() < h.size) throw ZaError(eBadDwgFile);
  ZaByteReader in(file.data(), h.size);
  readSections(in, h);
  readTableDescs(in, h);
  readVariables(in, h);
  // One look at the reader after all three passes is enough to refuse the header, so the passes
  // themselves do not test for failure.
  if (in.failed()) throw ZaError(eBadDwgFile);
  if (checkCrc && !zadwgR12HeaderCrcOk(file, h)) throw ZaError(eDwgCRCError);
  return h;
}

// Accepts a header that is cut short. The bytes present are copied over a zero-filled buffer of
// full header size, so fields beyond the cut read as 0, the value that zadwgR12ReadFileEnd and
// zadwgR12FindEntityList take as missing. Signature and version are still required.
ZaDwgR12Header zadwgR12ReadHeaderPartly(std::span<const std::uint8_t> file) {
  if (file.size() >= kHeaderCrcEnd + 2) return zadwgR12ReadHeader(file, false);
  if (file.size() < 6 || file[0] != 'A' || file[1] != 'C') throw ZaError(eBadDwgFile);
  std::vector<std::uint8_t> head(kHeaderCrcEnd + 2, 0);
  std::copy(file.begin(), file.end(), head.begin());
  ZaDwgR12Header h = zadwgR12ReadHeader(head, false);
  // The padding must not count as file content, so the reported size is cut back to the bytes that
  // exist.
  h.size = std::min(h.size, file.size());
  return h;
}

namespace zadwg_r12_file {

/// The position of `pattern` in `file` searched from the end; npos when
/// absent.
template <std::size_t N>
std::size_t r12FindLast(std::span<const std::uint8_t> file, const std::array<std::uint8_t, N>& pattern) {
  auto found = std::find_end(file.begin(), file.end(), pattern.begin(), pattern.end());
  return found == file.end() ? std::string::npos : std::size_t(found - file.begin());
}

/// The table type of a table code of the file end (0 for none).
int r12FileEndTable(unsigned code) {
  // The codes of the file end do not follow the order of the table types: code 2 is the layer
  // table and code 5 the linetype table, while 0 and 4 name none. kR12wFileEndCodes in the writer
  // is the inverse and has to change together with this array.
  static const int kTypes[12] = {0, kR12Block, kR12Layer, kR12Style, 0, kR12Linetype, kR12View,
                                 kR12Ucs, kR12Vport, kR12AppId, kR12DimStyle, kR12VX};
  return code < 12 ? kTypes[code] : 0;
}

template <class T>
void r12FillZero(T& value, T from) {
  // Zero counts as missing, so a value the header already has wins over the one found at the file
  // end.
  if (value == 0) value = from;
}

void r12ReadFileEndTables(ZaByteReader& in, ZaDwgR12Header& h) {
  const unsigned count = in.u16le();
  for (unsigned i = 0; i < count && in.ok(); ++i) {
    const unsigned code = in.u16le();
    const std::uint16_t size = in.u16le();
    const std::uint32_t records = in.u16le();
    const std::uint32_t address = in.u32le();
    const int type = r12FileEndTable(code);
    // The row is read in full before it is judged, so an unknown code is skipped without losing
    // the place of the next row. A row cut off by the end of the data is not stored.
    if (!type || in.failed()) continue;
    ZaDwgR12TableDesc& d = h.tables[type];
    r12FillZero(d.recordSize, size), r12FillZero(d.count, records), r12FillZero(d.address, address);
  }
}

}  // namespace zadwg_r12_file

// Fills the gaps of a header from the copy of its main fields behind the last file-end sentinel.
// Addresses that lie past the sentinel mean damage and are refused before any header field is
// touched. A failure later, inside the table rows, also returns kDamaged, but the fields filled up
// to then stay filled.
ZaDwgR12FileEnd zadwgR12ReadFileEnd(std::span<const std::uint8_t> file, ZaDwgR12Header& h) {
  const std::size_t at = r12FindLast(file, DwgR12FileInfo::m_ss2ndHdr);
  if (at == std::string::npos) return ZaDwgR12FileEnd::kNotFound;
  ZaByteReader in(file.data(), file.size());
  in.seek(at + DwgR12FileInfo::m_ss2ndHdr.size());
  in.u16le(), in.u16le();
  const std::uint32_t entitiesStart = in.u32le(), entitiesEnd = in.u32le(), blocksStart = in.u32le();
  const std::uint32_t extraStart = in.u32le();
  const bool handling = (in.u16le() & 0xFF) != 0;
  const std::uint64_t seed = in.u64le();
  if (in.failed() || entitiesStart > at || entitiesEnd > at || blocksStart > at) return ZaDwgR12FileEnd::kDamaged;
  r12FillZero(h.entitiesStart, entitiesStart), r12FillZero(h.entitiesEnd, entitiesEnd);
  r12FillZero(h.blocksStart, blocksStart), r12FillZero(h.extraStart, extraStart);
  // With the size missing, the blocks are taken to reach up to the sentinel: a start of 0x2000 and
  // a sentinel at 0x2600 give 0x600. The comparison is needed because blocksStart may come from
  // the header, which was not checked against the sentinel, and the subtraction would wrap.
  if (h.blocksSize == 0 && h.blocksStart <= at) h.blocksSize = std::uint32_t(at - h.blocksStart);
  if (handling) r12FillZero(h.handSeed, seed);
  r12ReadFileEndTables(in, h);
  return in.failed() ? ZaDwgR12FileEnd::kDamaged : ZaDwgR12FileEnd::kRead;
}

void zadwgR12FindEntityList(std::span<const std::uint8_t> file, ZaDwgR12Header& h) {
  // Returns 0 for "not found". That value is free for this use because a drawing begins with its
  // version text, not with a sentinel.
  auto find = [&](const auto& pattern) {
    auto found = std::search(file.begin(), file.end(), pattern.begin(), pattern.end());
    return found == file.end() ? std::size_t(0) : std::size_t(found - file.begin());
  };
  if (h.entitiesStart == 0) {
    const std::size_t start = find(DwgR12FileInfo::m_ssEntitiesList);
    // The list starts behind its opening sentinel but ends where the closing one begins, hence the
    // added size here and none for entitiesEnd.
    if (start) h.entitiesStart = std::uint32_t(start + DwgR12FileInfo::m_ssEntitiesList.size());
  }
  if (h.entitiesEnd == 0) h.entitiesEnd = std::uint32_t(find(DwgR12FileInfo::m_esEntitiesList));
}

namespace zadwg_r12_file {

std::string fixedText(const std::uint8_t* data, std::size_t width) {
  // A name that fills its whole field has no closing zero, so the search stops at the width as
  // well.
  const std::uint8_t* end = std::find(data, data + width, std::uint8_t(0));
  return std::string(reinterpret_cast<const char*>(data), std::size_t(end - data));
}

}  // namespace zadwg_r12_file

// Records are returned in file order because other records refer to them by position. An empty
// table returns at once, so its address and record size are not examined.
std::vector<ZaDwgR12TableRecord> zadwgR12ReadTable(std::span<const std::uint8_t> file, const ZaDwgR12Header& header,
                                                   ZaDwgR12TableRecordType type) {
  const ZaDwgR12TableDesc& d = header.tables[type];
  std::vector<ZaDwgR12TableRecord> records;
  if (d.count == 0) return records;
  // One flag byte and 32 name bytes make 33; from version 14 on two more bytes follow the name and
  // are skipped, which gives 35.
  const std::size_t nameEnd = header.version > 13 ? 35 : 33;
  // The address is tested before it is subtracted from the file size, and the product is formed in
  // 64 bits, so neither can wrap. After this test the loop can index the file without further
  // checks.
  if (d.recordSize < nameEnd || d.address > file.size() ||
      std::uint64_t(d.count) * d.recordSize > file.size() - d.address)
    throw ZaError(eBadDwgFile);
  records.reserve(d.count);
  for (std::uint32_t i = 0; i < d.count; ++i) {
    const std::uint8_t* r = file.data() + d.address + std::size_t(i) * d.recordSize;
    ZaDwgR12TableRecord rec;
    rec.flags = r[0];
    rec.name = fixedText(r + 1, 32);
    // The body runs to the end of the record, so the check sum that the writer puts into the last
    // two bytes is still part of it.
    rec.body.assign(r + nameEnd, r + d.recordSize);
    records.push_back(std::move(rec));
  }
  return records;
}

ZaDwgR12EntityWalker::ZaDwgR12EntityWalker(std::span<const std::uint8_t> file, const ZaDwgR12Header& header,
                                           bool checkCrc, List list, std::uint32_t start, std::uint32_t end)
    : m_file(file), m_header(header), m_checkCrc(checkCrc), m_list(list), m_pos(start), m_end(end), m_jumpTargets{start} {}

// Jump records are consumed here and not returned to the caller. False means the end of the list
// or a jump that cannot be followed; damaged records leave as exceptions from readRecord.
bool ZaDwgR12EntityWalker::next(ZaDwgR12EntityRecord& record) {
  while (readRecord(record)) {
    if (record.type != 18) return true;
    if (!follow(record.jump)) return false;
  }
  return false;
}

// Sets the position and the end for the part jumped to. In a block list the address counts from
// blocksStart. Elsewhere it is a file address, unless the top bit is set, when it counts from
// extraStart: 0x80000040 with extraStart 0x5000 goes to 0x5040.
bool ZaDwgR12EntityWalker::follow(std::uint32_t jump) {
  std::uint32_t address = jump & kLow30;
  const ZaDwgR12Header& h = m_header;
  std::uint64_t target = address, end = h.entitiesEnd;
  if (m_list == List::kBlock) {
    target += h.blocksStart;
    end = std::uint64_t(h.blocksStart) + h.blocksSize;
    // When the extra section directly follows the blocks, a marked jump may run on into it, so the
    // end moves to the end of that section.
    if ((jump & 0x80000000u) && h.extraStart == end) end = std::uint64_t(h.extraStart) + h.extraSize;
  } else if (jump & 0x80000000u) {
    target += h.extraStart;
    end = std::uint64_t(h.extraStart) + h.extraSize;
  }
  // A target that was jumped to before, or the start of the list, which the constructor enters as
  // the first target, would make the walk circle for ever, so it ends the list.
  if (target > 0xFFFFFFFFu || std::find(m_jumpTargets.begin(), m_jumpTargets.end(), target) != m_jumpTargets.end())
    return false;
  m_jumpTargets.push_back(std::uint32_t(target));
  m_pos = std::uint32_t(target);
  m_end = std::uint32_t(std::min<std::uint64_t>(end, 0xFFFFFFFFu));
  return true;
}

bool ZaDwgR12EntityWalker::readRecord(ZaDwgR12EntityRecord& r) {
  // A record has at least four bytes of type, flags and length, so a file cannot hold more than a
  // quarter of its size in records. Passing that number means the walk is going over the same
  // bytes again.
  if (m_pos >= m_end || m_pos >= m_file.size() || ++m_records > m_file.size() / 4) return false;
  ZaByteReader in(m_file.data(), m_file.size());
  in.seek(m_pos);
  r = ZaDwgR12EntityRecord{};
  r.start = m_pos;
  // resume() relies on these two members after an exception, so they are set before anything can
  // throw. The length stays 0 until it has really been read.
  m_recordStart = m_pos;
  m_recordLength = 0;
  std::uint8_t type = in.u8();
  // A type byte of 0xFF ends the list. It has to be tested before the top bit is split off as the
  // erased mark, or it would look like type 127.
  if (type == 0xFF) return false;
  r.erased = (type & 0x80) != 0;
  r.type = type & 0x7F;
  r.flags = in.u8();
  r.length = in.u16le();
  m_recordLength = in.failed() ? 0 : r.length;
  if (!DwgR12FileInfo::isLegalEntityType(r.type)) throw ZaError(eIllegalEntityType);
  // A jump record carries only its target. m_pos is left alone here because follow() sets it.
  if (r.type == 18) {
    r.jump = in.u32le();
    if (in.failed()) throw ZaError(eBadDwgFile);
    return true;
  }
  if (std::size_t(r.length) > m_file.size() - m_pos) throw ZaError(eBadDwgFile);
  r.layer = in.i16le();
  r.option = in.u16le();
  if (r.flags & 0x40) {
    r.extendedFlags = in.u8();
    if (r.extendedFlags & 0x02) {
      std::uint16_t n = in.u16le();
      std::span<const std::uint8_t> data = in.bytes(n);
      r.extendedData.assign(data.begin(), data.end());
    }
  }
  if (in.failed()) throw ZaError(eBadDwgFile);
  const std::size_t crcSize = m_header.version >= 14 ? 2 : 0;
  const std::size_t used = in.position() - m_pos;
  // The length must cover the bytes read so far and the check sum. With length 30, 8 bytes used
  // and 2 for the sum, the body gets the 20 bytes between them; a smaller length would turn the
  // range around.
  if (std::size_t(r.length) < used + crcSize) throw ZaError(eInvalidInput);
  r.body.assign(m_file.data() + in.position(), m_file.data() + m_pos + r.length - crcSize);
  // The sum runs over the whole record including its stored sum, so an intact record gives 0. With
  // a report function set, a mismatch is reported with the record's address and the record is
  // still returned.
  if (crcSize && m_checkCrc && ZaDwgCrc16::update(kEntityCrcSeed, m_file.data() + m_pos, r.length) != 0) {
    if (!m_crcReport) throw ZaError(eDwgCRCError);
    m_crcReport(m_pos);
  }
  m_pos += r.length;
  return true;
}

// Moves on after readRecord has thrown. The length of the failed record is tried first, and a next
// position equal to m_end is accepted because the walk then simply ends. If that fails, the bytes
// behind the record's start are searched for something that passes plausibleAt.
bool ZaDwgR12EntityWalker::resume() {
  const std::uint64_t next = std::uint64_t(m_recordStart) + m_recordLength;
  if (m_recordStart && m_recordLength && next <= m_end && next <= m_file.size()) {
    m_pos = std::uint32_t(next);
    return true;
  }
  // Records up to version 13 have no check sum, so a search would have nothing to confirm a find
  // with.
  if (m_header.version <= 13) return false;
  // The search also stops when m_resyncLeft is used up. This keeps a badly damaged file from
  // costing a check sum over a long record at every single byte.
  for (std::uint32_t p = m_recordStart + 1; p < m_end && p < m_file.size() && m_resyncLeft > 0; ++p) {
    if (plausibleAt(p)) {
      m_pos = p;
      return true;
    }
  }
  return false;
}

/// A legal type code, a length above 4 that stays inside the list and a
/// record check sum that comes out right; the sum is paid from the search's
/// budget.
bool ZaDwgR12EntityWalker::plausibleAt(std::uint32_t pos) {
  // The caller keeps pos inside the file, so the type byte can be read; the four-byte test must
  // come before the length is taken from pos + 2 and pos + 3. Erased records pass too, since their
  // mark is masked off.
  if (!DwgR12FileInfo::isLegalEntityType(m_file[pos] & 0x7F) || std::size_t(pos) + 4 > m_file.size()) return false;
  const std::uint16_t length = std::uint16_t(m_file[pos + 2] | (m_file[pos + 3] << 8));
  if (length <= 4 || std::uint64_t(pos) + length > m_end || std::size_t(pos) + length > m_file.size()) return false;
  // The budget stops at 0 instead of wrapping. It is charged before the sum is computed, so the
  // last candidate may cost more than was left.
  m_resyncLeft = length < m_resyncLeft ? m_resyncLeft - length : 0;
  return ZaDwgCrc16::update(kEntityCrcSeed, m_file.data() + pos, length) == 0;
}
