// Reading the fonts of a resource (RSC) file: the container's directory,
// the font list and name table, the fraction map, and per font its header,
// character table and glyph vectors.
#include <cwctype>
#include <string>

#include "dgn/fonts/ZaRscFontDescriptor.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"

namespace {
// Loads all fonts of a resource file from one block of memory. The directory maps each type code
// to a table of 32-byte rows, and a row gives the offset and size of one item. The font list
// supplies numbers and names, and the name table supplies the resource index, which must be
// brought into range before the fonts are read because it selects the row in every per-font table.
// Reads go through a cursor whose error sticks, so a run of reads needs just one check at its end.
constexpr std::uint32_t kFontList = 0x66744C42;    // "ftLB"
constexpr std::uint32_t kNameTable = 0x66744E4D;   // "ftNM"
constexpr std::uint32_t kFractions = 0x66744652;   // "ftFR"
constexpr std::uint32_t kHeader = 0x66744844;      // "ftHD"
constexpr std::uint32_t kCharacters = 0x66744348;  // "ftCH"
constexpr std::uint32_t kVectorOffs = 0x6674564F;  // "ftVO"
constexpr std::uint32_t kVectors = 0x66745643;     // "ftVC"

// A bounded little-endian cursor with a sticky error: after the first read
// or seek past the end every read gives 0 and the position stays.
class RscCursor {
 public:
  // The cursor only points into the caller's bytes, which must outlive it.
  RscCursor(const std::uint8_t* data, std::uint64_t size) : m_data(data), m_size(size) {}
  bool failed() const { return m_failed; }
  std::uint64_t remaining() const { return m_size - m_pos; }
  void seek(std::uint64_t pos) {
    // Seeking exactly to the end is allowed; only a read from there fails.
    if (m_failed || pos > m_size) m_failed = true;
    else m_pos = pos;
  }
  void skip(std::uint64_t count) { seek(m_pos + count); }
  std::uint8_t u8() { return need(1) ? m_data[m_pos++] : 0; }
  std::uint16_t u16() {
    if (!need(2)) return 0;
    const std::uint16_t v = std::uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  std::uint32_t u32() {
    // The low half is read in its own statement because the order in which the two operands of |
    // are evaluated is not fixed.
    const std::uint32_t low = u16();
    return low | (std::uint32_t(u16()) << 16);
  }
  // A word in the platform's order: big-endian for platform code 4.
  std::uint32_t platform32(bool swap) {
    const std::uint32_t v = u32();
    if (!swap) return v;
    // Reverses the four bytes: 0x11223344 becomes 0x44332211.
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  }

 private:
  bool need(std::uint64_t count) {
    // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas m_pos + count could for
    // a huge count.
    if (m_failed || count > m_size - m_pos) m_failed = true;
    return !m_failed;
  }
  const std::uint8_t* m_data;
  std::uint64_t m_size;
  std::uint64_t m_pos = 0;
  bool m_failed = false;
};

struct Directory {
  std::map<std::uint32_t, std::uint32_t> tables;  // type code -> item table offset
  std::uint32_t headerCount = 0;
  bool swap = false;
  bool padded = true;
};

struct Entry {
  std::uint32_t value = 0;
  ZaString name;
};

bool sameNameNoCase(const ZaString& a, const ZaString& b) {
  const std::wstring x = a.c_str(), y = b.c_str();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (std::towlower(wint_t(x[i])) != std::towlower(wint_t(y[i]))) return false;
  return true;
}

bool readDirectory(RscCursor& in, Directory& dir) {
  in.seek(76);
  // These three words and the directory entries are little-endian on every platform; only words
  // read through platform32 follow the platform's order.
  const std::uint32_t offset = in.u32(), count = in.u32(), platform = in.u32();
  dir.swap = platform == 4;
  // Platform code 1 stores names without filling them up to a multiple of 4 bytes.
  dir.padded = platform != 1;
  in.seek(offset);
  // An entry is six words, 24 bytes, so this bounds the loop by the data that is really there.
  if (in.failed() || count == 0 || count > in.remaining() / 24) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    in.u32();
    const std::uint32_t type = in.u32(), items = in.u32(), table = in.u32();
    in.u32();
    in.u32();
    // If a type occurs twice, the later entry wins.
    dir.tables[type] = table;
    if (type == kHeader) dir.headerCount = items;
  }
  return !in.failed() && dir.headerCount != 0;
}

std::uint32_t itemTableOf(const Directory& dir, std::uint32_t type) {
  const auto it = dir.tables.find(type);
  return it == dir.tables.end() ? 0 : it->second;
}

// Seeks to the data of the item at `index` of a type and gives its size.
std::uint32_t seekItem(RscCursor& in, const Directory& dir, std::uint32_t type, std::uint64_t index) {
  // The offset and size are the third and fourth words of a row. The sum is made in 64 bits, so a
  // large index cannot wrap round to a valid position.
  in.seek(std::uint64_t(itemTableOf(dir, type)) + 32 * index);
  in.u32();
  in.u32();
  const std::uint32_t offset = in.u32(), size = in.u32();
  in.seek(offset);
  return size;
}

ZaString readName(RscCursor& in, const Directory& dir) {
  std::uint32_t length = in.platform32(dir.swap);
  // A first length of 0 means that the real length is in the next word.
  if (length == 0) length = in.platform32(dir.swap);
  std::wstring name;
  std::uint64_t consumed = 0;
  bool ended = false;
  // Stops one byte short of the length, because the last byte is the terminator and is read below.
  // With length 5, "Font" takes 4 bytes, the terminator makes 5, and padding skips 3 more.
  while (!in.failed() && consumed + 1 < length) {
    const std::uint8_t c = in.u8();
    ++consumed;
    if (c == 0) {
      ended = true;
      break;
    }
    name.push_back(wchar_t(c));
  }
  if (!ended && length > 0) {
    in.u8();
    ++consumed;
  }
  // Counts only the bytes actually read, so a name ended early by a zero byte is padded from that
  // point and not from its stated length.
  if (dir.padded && consumed % 4) in.skip(4 - consumed % 4);
  return ZaString(name.c_str());
}

// The entries of the font list or the name table; an entry takes at least
// 16 bytes, so a count beyond the bytes left is refused before allocating.
bool readEntries(RscCursor& in, const Directory& dir, std::uint32_t type, std::vector<Entry>& entries) {
  seekItem(in, dir, type, 0);
  in.platform32(dir.swap);
  const std::uint32_t count = in.platform32(dir.swap);
  if (in.failed() || count > in.remaining() / 16) return false;
  entries.resize(count);
  for (Entry& e : entries) {
    // Three words and the length of the name make up the 16 bytes an entry needs at least.
    in.platform32(dir.swap);
    in.u32();
    e.value = in.platform32(dir.swap);
    e.name = readName(in, dir);
  }
  return !in.failed();
}

// Resource ids that are not positions become their rank: 5, 9, 7 -> 0, 2, 1.
void normaliseIndices(std::vector<ZaRscFontDescriptor>& fonts) {
  const std::size_t n = fonts.size();
  bool outside = false;
  for (const ZaRscFontDescriptor& f : fonts) outside = outside || f.resourceIndex >= n;
  // Indices that are all below n are kept as they are, repeated ones included.
  if (!outside) return;
  std::vector<std::size_t> positions(n);
  std::vector<std::uint32_t> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    positions[i] = i;
    values[i] = fonts[i].resourceIndex;
  }
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (values[j] < values[i]) {
        // Values and positions are swapped together, so positions[k] names the font with the k-th
        // smallest index. For 5, 9, 7 the values end as 5, 7, 9 and the positions as 0, 2, 1.
        std::swap(values[i], values[j]);
        std::swap(positions[i], positions[j]);
      }
  for (std::size_t k = 0; k < n; ++k) fonts[positions[k]].resourceIndex = std::uint32_t(k);
}

void readFractions(RscCursor& in, const Directory& dir, std::uint16_t& first, std::uint16_t& last) {
  first = last = 0;
  // The map is optional; without it both codes stay 0, which getFractionInterval reports as no
  // interval.
  if (!dir.tables.count(kFractions)) return;
  const std::uint32_t size = seekItem(in, dir, kFractions, 0);
  if (size < 4) return;
  bool any = false;
  for (std::uint32_t i = 0; i < size / 4 && !in.failed(); ++i) {
    in.u16();
    const std::uint16_t code = in.u16();
    // Entries with code 0 are passed over. Codes 200, 0, 190 and 210 give first 190 and last 210.
    if (code == 0) continue;
    if (!any || code < first) first = code;
    if (!any || code > last) last = code;
    any = true;
  }
}

void readCharacters(RscCursor& in, const Directory& dir, ZaRscFontDescriptor& font, std::uint64_t base) {
  const std::uint32_t size = seekItem(in, dir, kCharacters, base);
  // The size of the table overrides a header that disagrees: at 20 bytes a row, 1780 bytes make 89
  // characters.
  if (size / 20 != font.header.characterCount()) font.header.setCharacterCount(std::uint16_t((size % 65536) / 20));
  const std::uint32_t count = font.header.characterCount();
  if (in.failed() || count > in.remaining() / 20) {
    // No buffer reaches this position, so the seek sets the sticky error and readFont reports the
    // failure.
    in.seek(~0ull);
    return;
  }
  font.characters.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    ZaRscFontCharacter& c = font.characters[k];
    c.code = in.u16();
    c.width = in.u16();
    c.left = in.u16();
    c.right = in.u16();
    // If a code is repeated, lookups find its last row.
    font.codeMap[c.code] = k;
    for (std::uint8_t& b : c.kept) b = in.u8();
  }
}

void readGlyphs(RscCursor& in, const Directory& dir, ZaRscFontDescriptor& font, std::uint64_t base) {
  in.seek(std::uint64_t(itemTableOf(dir, kVectors)) + 32 * base + 8);
  // Byte 8 of the row holds the offset of the item's data; each glyph's own offset counts from
  // there.
  const std::uint64_t vectorBase = in.u32();
  seekItem(in, dir, kVectorOffs, base);
  if (in.failed() || font.characters.size() > in.remaining() / 8) {
    in.seek(~0ull);
    return;
  }
  // One entry per character, so the same position indexes both characters and vectors.
  font.vectors.resize(font.characters.size());
  for (ZaRscFontVectorOffset& v : font.vectors) {
    v.offset = in.u32();
    const std::uint32_t size = in.u32();
    // The size is in bytes and includes 12 bytes ahead of the stroke words, so 36 gives 12 words.
    // A smaller size than 12 gives an empty glyph instead of wrapping below zero.
    v.wordCount = size >= 12 ? (size - 12) / 2 : 0;
  }
  // A second pass, because the offset rows lie next to each other and the cursor leaves them as
  // soon as it seeks to a glyph.
  for (ZaRscFontVectorOffset& v : font.vectors) {
    if (v.wordCount == 0 || in.failed()) continue;
    in.seek(vectorBase + v.offset + 12);
    if (in.failed() || v.wordCount > in.remaining() / 2) {
      in.seek(~0ull);
      return;
    }
    v.words.resize(v.wordCount);
    for (std::int16_t& w : v.words) w = std::int16_t(in.u16());
  }
}

bool readFont(RscCursor& in, const Directory& dir, ZaRscFontDescriptor& font) {
  const std::uint64_t base = font.resourceIndex;
  seekItem(in, dir, kHeader, base);
  // The header has to come first, since readCharacters compares and may correct its character
  // count.
  for (std::uint16_t& v : font.header.values) v = in.u16();
  readCharacters(in, dir, font, base);
  readGlyphs(in, dir, font, base);
  return !in.failed();
}
}  // namespace

// The result is a position that glyph() accepts, or 0xFFFFFFFF when the code has no character;
// `out` is then left as it was.
std::uint32_t ZaRscFontDescriptor::getCharacterInfo(std::uint16_t code, ZaRscFontCharacter& out) const {
  const auto it = codeMap.find(code);
  if (it == codeMap.end() || it->second >= characters.size()) return 0xFFFFFFFFu;
  out = characters[it->second];
  return it->second;
}

const std::vector<std::int16_t>& ZaRscFontDescriptor::glyph(std::uint32_t position) const {
  // Lets an unknown position give a reference to an empty glyph that stays valid after the call.
  static const std::vector<std::int16_t> kNone;
  return position < vectors.size() ? vectors[position].words : kNone;
}

bool ZaRscFontFile::loadRscData(const std::uint8_t* data, std::uint64_t size, std::vector<ZaRscFontDescriptor>& fonts) {
  if (!data) return false;
  RscCursor in(data, size);
  Directory dir;
  if (!readDirectory(in, dir)) return false;
  std::vector<Entry> list, names;
  if (!readEntries(in, dir, kFontList, list)) return false;
  // From here on `fonts` is overwritten, so after a false result it may hold partly read fonts.
  fonts.assign(list.size(), ZaRscFontDescriptor());
  for (std::size_t i = 0; i < list.size(); ++i) {
    fonts[i].number = list[i].value;
    fonts[i].name = list[i].name;
  }
  if (!readEntries(in, dir, kNameTable, names)) return false;
  for (const Entry& e : names)
    for (ZaRscFontDescriptor& f : fonts)
      if (sameNameNoCase(f.name, e.name)) {
        f.resourceIndex = e.value;
        // Only the first font of that name takes the index.
        break;
      }
  normaliseIndices(fonts);
  std::uint16_t first = 0, last = 0;
  readFractions(in, dir, first, last);
  // Runs over the name table, so fonts beyond its length keep their number and name but get no
  // glyphs.
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name table longer than the font list names fonts that do not exist.
    if (i >= fonts.size()) return false;
    fonts[i].fractionFirst = first;
    fonts[i].fractionLast = last;
    if (!readFont(in, dir, fonts[i])) return false;
  }
  return true;
}

bool ZaRscFontFile::loadRscFile(const ZaString& path, std::vector<ZaRscFontDescriptor>& fonts) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (path.isEmpty() || !services || !services->accessFile(path, int(Zav::kFileRead))) return false;
  ZaSmartPtr<ZaStreamBuf> file = services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  if (file.isNull()) return false;
  const std::uint64_t size = file->length();
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileSize) return false;
  std::vector<std::uint8_t> bytes(size);
  try {
    // An empty file skips the read and is then refused by loadRscData.
    if (size) file->getBytes(bytes.data(), std::uint32_t(size));
  } catch (...) {
    return false;
  }
  return loadRscData(bytes.data(), size, fonts);
}
