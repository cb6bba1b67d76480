// The code-page table: the 46 entries, their data-file offsets and the
// loading of double-byte pairs from a code-page block.
//
// A block at offset X of the data file, for two pairs 0x8140 -> U+3000 and
// 0x8141 -> U+3001:
//   X+0    256 bytes, not read (the generator puts the name there)
//   X+256  02 00                 pair count N = 2
//   X+258  40 81 41 81           codes, ascending
//   X+262  00 30 01 30           characters, in the order of the codes
#include "runtime/text/ZaCodepages.h"

#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "text/ZaCodepageStream.h"
#include "text/ZaCodepageTables.h"
#include "runtime/rx/ZaError.h"

namespace {

// One row per ZaCodePageId, found by position, so the rows must stay in the order of the ids.
struct ZaCodepageRow {
  const wchar_t* name;
  std::uint32_t ansiCodePage;
  const std::uint16_t* table;
};

// Some ANSI numbers occur twice: 932 at 22 and 38, 949 at 25 and 40, 1361 at 26 and 42. The
// searches below run downwards, so the higher id wins.
const ZaCodepageRow kCodepagesRows[CP_CNT] = {
    {L"undefined", 0, undefined_table},   {L"ascii", 20127, empty_table},
    {L"iso8859_1", 28591, iso8859_1_table}, {L"iso8859_2", 28592, iso8859_2_table},
    {L"iso8859_3", 28593, iso8859_3_table}, {L"iso8859_4", 28594, iso8859_4_table},
    {L"iso8859_5", 28595, iso8859_5_table}, {L"iso8859_6", 28596, iso8859_6_table},
    {L"iso8859_7", 28597, iso8859_7_table}, {L"iso8859_8", 28598, iso8859_8_table},
    {L"iso8859_9", 28599, iso8859_9_table}, {L"dos437", 437, dos437_table},
    {L"dos850", 850, dos850_table},         {L"dos852", 852, dos852_table},
    {L"dos855", 855, dos855_table},         {L"dos857", 857, dos857_table},
    {L"dos860", 860, dos860_table},         {L"dos861", 861, dos861_table},
    {L"dos863", 863, dos863_table},         {L"dos864", 864, dos864_table},
    {L"dos865", 865, dos865_table},         {L"dos869", 869, dos869_table},
    {L"dos932", 932, ansi_932_table},       {L"mac_roman", 10000, mac_roman_table},
    {L"big5", 10002, empty_table},          {L"ksc5601", 949, empty_table},
    {L"johab", 1361, empty_table},          {L"dos866", 866, dos866_table},
    {L"ansi_1250", 1250, ansi_1250_table},  {L"ansi_1251", 1251, ansi_1251_table},
    {L"ansi_1252", 1252, ansi_1252_table},  {L"gb2312", 20936, empty_table},
    {L"ansi_1253", 1253, ansi_1253_table},  {L"ansi_1254", 1254, ansi_1254_table},
    {L"ansi_1255", 1255, ansi_1255_table},  {L"ansi_1256", 1256, ansi_1256_table},
    {L"ansi_1257", 1257, ansi_1257_table},  {L"ansi_874", 874, ansi_874_table},
    {L"ansi_932", 932, ansi_932_table},     {L"ansi_936", 936, empty_table},
    {L"ansi_949", 949, empty_table},        {L"ansi_950", 950, empty_table},
    {L"ansi_1361", 1361, empty_table},      {L"undefined", 0, undefined_table},
    {L"ansi_1258", 1258, empty_table},      {L"utf_8", 65001, empty_table},
};

// The ids whose offsets the data file lists, in file order.
const ZaCodePageId kOffsetIds[] = {
    CP_UNDEFINED, CP_ASCII,     CP_ISO8859_1, CP_ISO8859_2, CP_ISO8859_3, CP_ISO8859_4,
    CP_ISO8859_5, CP_ISO8859_6, CP_ISO8859_7, CP_ISO8859_8, CP_ISO8859_9, CP_DOS437,
    CP_DOS850,    CP_DOS852,    CP_DOS855,    CP_DOS857,    CP_DOS860,    CP_DOS861,
    CP_DOS863,    CP_DOS864,    CP_DOS865,    CP_DOS869,    CP_MAC_ROMAN, CP_ANSI_1361,
    CP_DOS866,    CP_ANSI_1250, CP_ANSI_1251, CP_ANSI_1252, CP_ANSI_1253, CP_ANSI_1254,
    CP_ANSI_1255, CP_ANSI_1256, CP_ANSI_1257, CP_ANSI_874,  CP_ANSI_932,  CP_ANSI_936,
    CP_ANSI_949,  CP_ANSI_950,
};
// init(stream) reads one 32-bit offset per id, 152 bytes in all. Adding, dropping or reordering an
// id would shift every later offset to the wrong code page.
static_assert(sizeof(kOffsetIds) / sizeof(kOffsetIds[0]) == 38);

// Bytes of a block before its pair count, and of the count itself.
constexpr std::uint64_t kBlockHead = 256;
constexpr std::uint64_t kCountSize = 2;

// Covers ids 38 to 41 and 45. Code page 1361 (42) lies outside the range and starts as loaded.
bool startsUnloaded(int id) {
  return (id >= CP_ANSI_932 && id <= CP_ANSI_950) || id == CP_UTF_8;
}

// The caller owns the result; releaseCodepages() deletes it. Entry 43 reports CP_UNDEFINED as its
// id, so it looks like entry 0 to anyone who reads `id`.
ZaCodepageMapper* newMapper(int id) {
  auto* m = new ZaCodepageMapper;
  m->singleByteTable = kCodepagesRows[id].table;
  m->id = id == CP_UNDEFINED_43 ? CP_UNDEFINED : static_cast<ZaCodePageId>(id);
  m->description = ZaString(kCodepagesRows[id].name);
  m->ansiCodePage = kCodepagesRows[id].ansiCodePage;
  m->loaded.store(!startsUnloaded(id), std::memory_order_release);
  // Code page 932 needs two ranges because 0xA1 to 0xDF between them are single-byte katakana. The
  // lead bytes are set here, so they are known even when the pairs are never loaded.
  if (id == CP_ANSI_932) {
    m->leadBytes.append(ZaLeaderBytes{0x81, 0x9F});
    m->leadBytes.append(ZaLeaderBytes{0xE0, 0xFC});
  } else if (id >= CP_ANSI_936 && id <= CP_ANSI_950) {
    m->leadBytes.append(ZaLeaderBytes{0x81, 0xFE});
  }
  return m;
}

// Reads the block in one call. A count of 0 skips the read, as the empty vector may have no buffer
// to pass.
std::vector<std::uint16_t> readUShorts(ZaCodepageStream& stream, std::uint32_t count) {
  std::vector<std::uint8_t> bytes(2 * std::size_t(count));
  if (count != 0) {
    stream.getBytes(bytes.data(), 2 * count);
  }
  ZaByteReader r(bytes.data(), bytes.size());
  std::vector<std::uint16_t> values(count);
  for (std::uint16_t& v : values) v = r.u16le();
  return values;
}

// Equal neighbours fail too, so no code can have two characters. Zero or one code passes.
bool strictlyAscending(const std::vector<std::uint16_t>& codes) {
  for (std::size_t i = 1; i < codes.size(); ++i) {
    if (codes[i] <= codes[i - 1]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Compares codes only, the order that verifyLoaded() demands of the pairs.
bool mycomp(const ZaCpUnicodePair& a, const ZaCpUnicodePair& b) { return a.code < b.code; }

// Loads the pairs at most once. A block that does not fit the file throws, while codes out of
// order are reported by the return value; both leave `pairs` and `loaded` as they were, so a later
// call can try again.
ZaResult ZaCodepageMapper::verifyLoaded(ZaCodepageStream* stream) {
  ZaMutexAutoLock lock(mutex);
  // Tested under the lock, because another thread may have finished loading while this one waited.
  if (isLoaded()) {
    return eOk;
  }
  if (fileOffset == 0 || stream == nullptr) {
    return eCodepageNotFound;
  }
  // Every size is checked against the file before anything is allocated.
  const std::uint64_t countAt = fileOffset + kBlockHead;
  // This test also keeps the subtraction below from wrapping. With a block at 1000 and N = 2, the
  // count is at 1256 and the pairs need 8 more bytes, so the file must have at least 1266.
  if (countAt + kCountSize > stream->length()) {
    throw ZaError(eEndOfFile);
  }
  stream->seek(countAt);
  const std::uint32_t n = getUShort(*stream);
  if (4 * std::uint64_t(n) > stream->length() - countAt - kCountSize) {
    throw ZaError(eEndOfFile);
  }
  // The two reads follow each other in the stream: all codes first, then all characters.
  std::vector<std::uint16_t> codes = readUShorts(*stream, n);
  std::vector<std::uint16_t> chars = readUShorts(*stream, n);
  if (!strictlyAscending(codes)) {
    return eIncorrectInitFileVersion;
  }
  pairs.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    pairs[i] = ZaCpUnicodePair{chars[i], codes[i]};
  }
  // Stored last and with release order, so a thread that sees the flag through an acquire load
  // also sees the finished pairs.
  loaded.store(true, std::memory_order_release);
  return eOk;
}

ZaCodepages::ZaCodepages() { init(); }

ZaCodepages::~ZaCodepages() { release(); }

// An id outside the table gives entry 0 instead of null. The table keeps ownership, and the lock
// covers only the lookup.
ZaCodepageMapper* ZaCodepages::findMapperByZevuCp(ZaCodePageId id) {
  ZaMutexAutoLock lock(mutex);
  return mappers[(id >= 0 && id < CP_CNT) ? id : 0];
}

// The search starts at 44, so 65001 (UTF-8) is not found here and gives null. For 932 it meets
// entry 38 before 22.
ZaCodepageMapper* ZaCodepages::findMapperByAnsiCp(unsigned int ansiCodePage) {
  ZaMutexAutoLock lock(mutex);
  for (int i = CP_ANSI_1258; i >= 1; --i) {
    if (mappers[i] != nullptr && mappers[i]->ansiCodePage == ansiCodePage) {
      return mappers[i];
    }
  }
  return nullptr;
}

// Ignores case and, unlike the search by number, includes UTF-8. An unknown name gives entry 0,
// not null.
ZaCodepageMapper* ZaCodepages::findMapperByDesc(const ZaString& name) {
  ZaMutexAutoLock lock(mutex);
  for (int i = CP_UTF_8; i >= 1; --i) {
    if (mappers[i] != nullptr && mappers[i]->description.iCompare(name.c_str()) == 0) {
      return mappers[i];
    }
  }
  return mappers[0];
}

// Reads from the stream's current position. The offsets are taken all or none: a single one whose
// block head and count do not fit the file clears the whole list. An offset of 0 means "no block"
// and is accepted.
ZaResult ZaCodepages::init(ZaCodepageStream& stream) {
  ZaMutexAutoLock lock(mutex);
  bool inside = true;
  for (ZaCodePageId id : kOffsetIds) {
    const std::uint32_t offset = getUInt32(stream);
    mappers[id]->fileOffset = offset;
    // The constants are 64-bit, so the sum cannot wrap for a large 32-bit offset.
    inside = inside && (offset == 0 || offset + kBlockHead + kCountSize <= stream.length());
  }
  if (inside) {
    return eOk;
  }
  for (ZaCodePageId id : kOffsetIds) {
    mappers[id]->fileOffset = 0;
  }
  return eIncorrectInitFileVersion;
}

void ZaCodepages::init() {
  ZaMutexAutoLock lock(mutex);
  initCodepages();
}

// Expects the mutex to be held. A second call does nothing until releaseCodepages() has cleared
// the slots.
void ZaCodepages::initCodepages() {
  if (mappers[0] != nullptr) {
    return;
  }
  for (int id = 0; id < CP_CNT; ++id) {
    mappers[id] = newMapper(id);
  }
  builtInBigFonts = zevuBigFontMap;
  userBigFonts = new ZaArray<ZaUserBigFontMap>;
}

void ZaCodepages::release() {
  ZaMutexAutoLock lock(mutex);
  releaseCodepages();
}

void ZaCodepages::releaseCodepages() {
  // Taken by reference so that the slot itself becomes null; initCodepages() tests slot 0 to
  // decide whether to build.
  for (ZaCodepageMapper*& m : mappers) {
    delete m;
    m = nullptr;
  }
  delete userBigFonts;
  userBigFonts = nullptr;
  // Points to a built-in table that was not allocated here, so it is only cleared.
  builtInBigFonts = nullptr;
}

ZaCodepages& theCodePages() {
  // Built on first use, so strings converted during static initialisation
  // of other files find the table ready.
  static ZaCodepages table;
  return table;
}

// Also makes sure the table is built during static initialisation if nothing asked for it earlier.
ZaCodepages& g_TheCodePages = theCodePages();
