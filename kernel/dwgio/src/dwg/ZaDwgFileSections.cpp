// The fixed-layout parts of R13 to R2000 drawing files.
#include "dwgio/dwg/ZaDwgFileSections.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_sections {

// Reads the file header, object map, framed sections, class records and preview images of a
// drawing, mostly through bounded byte readers. The header yields section locators, and a
// locator's seeker is where the object map and framed section readers begin. A framed section
// comes back as bare payload bytes, the form zadwgReadClasses takes. One table-driven CRC serves
// the header, map chunks and framed sections, and is tested only when the caller passes checkCrc.
// Damage found in those three throws ZaError, while a preview directory that does not hold
// together just gives an empty image.
constexpr std::uint16_t kSectionCrcSeed = 0xC0C1;
constexpr std::uint32_t kLocatorBytes = 9;
// Sum of the fixed fields zadwgReadFileHeader takes before the first locator: 6 + 5 + 1 + 1 + 4 +
// 1 + 1 + 2 + 4 = 25. It must change together with those reads, because the CRC position is
// computed from it.
constexpr std::uint32_t kFirstLocator = 25;
constexpr std::size_t kSentinelBytes = 16;
// Writers close an object map chunk when it reaches 2032 bytes, but only
// after the entry that crossed the mark: real files carry chunks of up to
// 2035 bytes. The longest entry (a 10-byte handle delta and a 6-byte offset
// delta) bounds how far past the mark a chunk of a sound file can run.
constexpr std::uint32_t kMapChunkMark = 2032;
constexpr std::uint32_t kMaxMapEntry = 10 + 6;
// Comes to 2 + 2032 + 16 = 2050, where the leading 2 is the chunk's size field, which counts
// itself.
constexpr std::uint32_t kMaxMapChunk = 2 + kMapChunkMark + kMaxMapEntry;

// Each entry is the CRC of one byte value, worked out bit by bit from the low end. Index 1, for
// example, ends as 0xC0C1 after eight steps. Being constexpr, the table can be built before any
// run-time initialisation.
constexpr std::array<std::uint16_t, 256> makeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    table[i] = std::uint16_t(crc);
  }
  return table;
}

void readLocators(ZaByteReader& in, std::uint32_t count, ZaDwgFileSectionsInfo& info) {
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t number = in.u8();
    // Braces matter here: they fix left-to-right evaluation, so the first long goes to the first
    // member. Parentheses would leave the order of the two reads open.
    ZaDwgSectionLocator locator{in.u32le(), in.u32le()};
    // Numbers past the known records are read and ignored.
    if (number < ZaDwgFileSectionsInfo::kRecords) info.sections[number] = locator;
  }
}

// Runs the CRC from seed 0 over everything before crcAt, applies the mask for the record count,
// then feeds in the stored CRC. Positions are absolute from the start of the file, so the reader's
// current position has no effect.
void checkFileHeaderCrc(const ZaByteReader& in, std::size_t crcAt, std::uint32_t count) {
  ZaByteReader bytes = in.sub(0, crcAt + 2);
  std::span<const std::uint8_t> all = bytes.bytes(crcAt + 2);
  std::uint16_t crc = ZaDwgCrc16::update(0, all.data(), crcAt);
  crc ^= zadwgFileHeaderCrcMask(count);
  // Feeding a CRC its own value, low byte first, leaves zero: with 0x1234, byte 0x34 leaves 0x12
  // and byte 0x12 leaves 0. Any other stored value leaves a remainder.
  if (ZaDwgCrc16::update(crc, all.data() + crcAt, 2) != 0) throw ZaError(eDwgCRCError);
}

/// One chunk of the object map at `in`'s position; false at the last one.
bool readMapChunk(ZaByteReader& in, ZaDwgObjectMap& map, bool checkCrc) {
  std::size_t start = in.position();
  // Big-endian, unlike the header's fields. The size covers itself and the entries but not the two
  // CRC bytes behind them.
  std::uint16_t size = in.u16be();
  if (!in.ok()) throw ZaError(eDwgNeedsRecovery);
  if (size <= 2) return false;
  // The size field is already consumed, so 2 is added back to the remaining bytes before
  // comparing.
  if (size > kMaxMapChunk || size > in.remaining() + 2) throw ZaError(eDwgNeedsRecovery);
  // A reader limited to this chunk's entries makes an entry that runs over the end throw instead
  // of taking CRC bytes as data.
  ZaByteReader entries = in.sub(in.position(), size - 2u);
  // Both running sums start again at zero in each chunk, so a chunk decodes without the ones
  // before it. Deltas of 5 then 3 give handles 5 and 8.
  std::uint64_t handle = 0;
  std::int64_t offset = 0;
  while (entries.remaining() > 0) {
    handle += zadwgReadModularChar(entries);
    offset += zadwgReadSignedModularChar(entries);
    // Offsets may step backwards, so the sum is kept signed in 64 bits and tested after each
    // delta, before it is narrowed to 32 bits.
    if (offset < 0 || offset > std::int64_t(UINT32_MAX)) throw ZaError(eDwgNeedsRecovery);
    // A handle met again takes the later offset.
    map[handle] = std::uint32_t(offset);
  }
  in.skip(size - 2u);
  std::span<const std::uint8_t> stored = in.bytes(2);
  if (!in.ok()) throw ZaError(eDwgNeedsRecovery);
  if (checkCrc) {
    std::uint16_t crc = ZaDwgCrc16::update(kSectionCrcSeed, in.sub(start, size).bytes(size).data(), size);
    // The stored CRC is high byte first. Swapping it gives the low-first order in which a matching
    // CRC cancels to zero.
    const std::uint8_t swapped[2] = {stored[1], stored[0]};
    if (ZaDwgCrc16::update(crc, swapped, 2) != 0) throw ZaError(eDwgCRCError);
  }
  return true;
}

/// The highest class number of files before R2004, which do not give
/// theirs.
constexpr std::int16_t kHighestClassNumber = 0x7FFF;

// The reads must stay in this order, as each one advances the stream. The R2004 reader calls this
// too and then takes its extra fields itself.
ZaDwgClassRecord readClass(ZaDwgStream& in) {
  ZaDwgClassRecord record;
  record.number = in.rdInt16();
  record.proxyFlags = in.rdInt16();
  record.appName = in.rdString();
  record.className = in.rdString();
  record.dxfName = in.rdString();
  record.wasZombie = in.rdBool();
  record.itemClassId = in.rdInt16();
  return record;
}

/// The part of `image` an entry code names; null for an unknown code.
std::vector<std::uint8_t>* previewPart(ZaThumbnailImage& image, std::uint8_t code) {
  switch (code) {
    case 1: return &image.header;
    case 2: return &image.bmp;
    case 3: return &image.wmf;
    case 6: return &image.png;
    default: return nullptr;
  }
}

// The part pointer refers into the image being built, so an entry must not outlive that image.
struct PreviewEntry {
  std::vector<std::uint8_t>* part = nullptr;
  std::uint32_t start = 0;
  std::uint32_t size = 0;
};

}  // namespace zadwg_sections


const std::array<std::uint16_t, 256> ZaDwgCrc16::m_crcTable = zadwg_sections::makeCrcTable();

// Takes the running CRC and returns the new one, so calls can be chained over separate pieces. A
// size of zero returns crc unchanged.
std::uint16_t ZaDwgCrc16::update(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) crc = std::uint16_t((crc >> 8) ^ m_crcTable[(crc ^ data[i]) & 0xFF]);
  return crc;
}

const std::uint8_t ZaDwgSentinels::kHeaderStart[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                                       0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const std::uint8_t ZaDwgSentinels::kClassesStart[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                                        0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const std::uint8_t ZaDwgSentinels::kPreviewStart[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                                        0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
const std::uint8_t ZaDwgSentinels::kSecondHeaderStart[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                                             0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
const std::uint8_t ZaDwgSentinels::kFileHeaderEnd[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                                         0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

// Counts other than 3 to 6 give 0, which leaves the computed CRC as it is when XORed in.
std::uint16_t zadwgFileHeaderCrcMask(std::uint32_t records) {
  switch (records) {
    case 3: return 0xA598;
    case 4: return 0x8101;
    case 5: return 0x3CC4;
    case 6: return 0x8461;
    default: return 0;
  }
}

// The reader is taken by value, so seeking here does not move the caller's position.
ZaDwgFileHeader zadwgReadFileHeader(ZaByteReader in, bool checkCrc) {
  ZaDwgFileHeader header;
  in.seek(0);
  std::span<const std::uint8_t> version = in.bytes(6);
  // A short file is not reported yet. The failed state is still there at the test after the count,
  // which throws.
  if (in.ok()) std::memcpy(header.version, version.data(), 6);
  in.skip(5);
  header.maintRelease = in.u8();
  in.skip(1);
  header.sections.imageSeeker = in.u32le();
  header.savedByVersion = in.u8();
  header.savedByMaint = in.u8();
  header.codePage = in.i16le();
  std::uint32_t count = in.u32le();
  // Dividing the remaining bytes avoids the 32-bit wrap that multiplying a huge count by 9 could
  // cause, and it bounds the locator loop.
  if (!in.ok() || count > in.remaining() / zadwg_sections::kLocatorBytes) throw ZaError(eDwgNeedsRecovery);
  zadwg_sections::readLocators(in, count, header.sections);
  // With 6 records the CRC sits at 25 + 9 * 6 = 79.
  std::size_t crcAt = zadwg_sections::kFirstLocator + zadwg_sections::kLocatorBytes * count;
  // The two CRC bytes have to be present even when they are not going to be checked.
  if (!in.need(2)) throw ZaError(eDwgNeedsRecovery);
  if (checkCrc) zadwg_sections::checkFileHeaderCrc(in, crcAt, count);
  return header;
}

// Seven bits per byte, lowest group first, with the high bit set while more follow: 0x82 0x01
// gives 2 + (1 << 7) = 130. Ten bytes are enough for 64 bits; a tenth byte that still asks for
// more throws.
std::uint64_t zadwgReadModularChar(ZaByteReader& in) {
  std::uint64_t value = 0;
  for (unsigned i = 0; i < 10; ++i) {
    std::uint8_t b = in.u8();
    if (!in.ok()) throw ZaError(eDwgNeedsRecovery);
    value |= std::uint64_t(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) return value;
  }
  throw ZaError(eDwgNeedsRecovery);
}

// Like the unsigned form, except that the last byte holds six value bits and 0x40 as the sign. So
// 0x41 is -1, and 0x81 0x41 is -(1 + 128) = -129.
std::int32_t zadwgReadSignedModularChar(ZaByteReader& in) {
  // Six bytes carry up to 41 bits; the value kept is their low 32.
  std::uint64_t value = 0;
  for (unsigned i = 0, shift = 0; i < 6; ++i, shift += 7) {
    std::uint8_t b = in.u8();
    if (!in.ok()) throw ZaError(eDwgNeedsRecovery);
    if (!(b & 0x80)) {
      value |= std::uint64_t(b & 0x3F) << shift;
      std::uint32_t low = std::uint32_t(value);
      // Negating in unsigned arithmetic is defined for every value, including 0x80000000.
      return std::int32_t((b & 0x40) ? 0u - low : low);
    }
    value |= std::uint64_t(b & 0x7F) << shift;
  }
  throw ZaError(eDwgNeedsRecovery);
}

// At most two little-endian words of 15 bits each, low part first: 0x8001 then 0x0002 gives 1 + (2
// << 15) = 65537. A second word with its high bit set throws.
std::uint32_t zadwgReadModularShort(ZaByteReader& in) {
  std::uint32_t value = 0;
  for (unsigned shift = 0; shift <= 15; shift += 15) {
    std::uint16_t word = in.u16le();
    if (!in.ok()) throw ZaError(eDwgNeedsRecovery);
    value |= std::uint32_t(word & 0x7FFF) << shift;
    if (!(word & 0x8000)) return value;
  }
  throw ZaError(eDwgNeedsRecovery);
}

ZaDwgObjectMap zadwgReadObjectMap(const ZaByteReader& file, const ZaDwgSectionLocator& locator, bool checkCrc) {
  ZaDwgObjectMap map;
  zadwgReadObjectMapInto(file, locator, checkCrc, map);
  return map;
}

// Adds to the caller's map chunk by chunk. When a chunk throws, entries stored up to then remain
// in the map, whereas zadwgReadObjectMap loses its local map in that case.
void zadwgReadObjectMapInto(const ZaByteReader& file, const ZaDwgSectionLocator& locator, bool checkCrc,
                            ZaDwgObjectMap& map) {
  ZaByteReader in = file.from(locator.seeker);
  if (in.failed()) throw ZaError(eDwgNeedsRecovery);
  while (zadwg_sections::readMapChunk(in, map, checkCrc)) {
  }
}

std::vector<std::uint8_t> zadwgReadFramedSection(const ZaByteReader& file, const ZaDwgSectionLocator& locator,
                                                 bool checkCrc, bool wideSize) {
  ZaByteReader in = file.from(std::size_t(locator.seeker) + zadwg_sections::kSentinelBytes);
  std::uint32_t size = in.u32le();
  // The wide form has a second long after the size, and anything but zero in it is rejected.
  if (wideSize && in.u32le() != 0) throw ZaError(eInvalidInput);
  std::size_t sizeBytes = wideSize ? 8 : 4;
  // The size is compared first so that the subtraction cannot wrap. The 2 is room for the CRC
  // behind the data.
  if (in.failed() || size > in.remaining() || in.remaining() - size < 2) throw ZaError(eInvalidInput);
  std::span<const std::uint8_t> data = in.bytes(size);
  if (checkCrc) {
    std::size_t at = std::size_t(locator.seeker) + zadwg_sections::kSentinelBytes;
    // The CRC covers the size field as well as the data, so the range restarts just after the
    // sentinel. It takes in the stored CRC too, which brings a matching total to zero.
    std::span<const std::uint8_t> sized = file.sub(at, sizeBytes + size + 2).bytes(sizeBytes + std::size_t(size) + 2);
    if (ZaDwgCrc16::update(zadwg_sections::kSectionCrcSeed, sized.data(), sized.size()) != 0) throw ZaError(eDwgCRCError);
  }
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

std::vector<ZaDwgClassRecord> zadwgReadClasses(const std::vector<std::uint8_t>& data) {
  std::vector<ZaDwgClassRecord> records;
  if (data.empty()) return records;
  ZaBinaryData bytes;
  bytes.resize(ZaBinaryData::size_type(data.size()));
  std::memcpy(bytes.asArrayPtr(), data.data(), data.size());
  ZaSmartPtr<ZaDwgStream> stream = ZaRxObjectImpl<ZaDwgStream>::createObject();
  ZaDwgStream& in = *stream;
  in.openR(&bytes);
  // Positions are in bits. Stopping one byte short keeps trailing padding from being read as
  // another record: 100 bytes give an end of 792.
  const std::int64_t end = (std::int64_t(data.size()) - 1) * 8;
  while (in.tell() < end) {
    records.push_back(zadwg_sections::readClass(in));
    if (records.back().number == zadwg_sections::kHighestClassNumber) break;
  }
  return records;
}

namespace zadwg_sections {

/// After a record of R2004 and later: count, version, maintenance release
/// and two reserved longs.
constexpr int kR18ReservedLongs = 2;

}  // namespace zadwg_sections

// Here the data states its highest class number, and the record bearing it ends the list;
// otherwise reading stops at end, a bit position in the stream.
std::vector<ZaDwgClassRecord> zadwgReadClassesR18(ZaDwgStream& in, std::int64_t end) {
  std::vector<ZaDwgClassRecord> records;
  const std::int32_t highest = in.rdInt32();
  in.rdBool();
  while (in.tell() < end) {
    records.push_back(zadwg_sections::readClass(in));
    ZaDwgClassRecord& record = records.back();
    record.numObjects = in.rdInt32();
    record.classVersion = in.rdInt32();
    record.maintVersion = in.rdInt32();
    for (int i = 0; i < zadwg_sections::kR18ReservedLongs; ++i) in.rdInt32();
    // Tested only after the trailing fields, so the last record is complete and the stream is left
    // behind it.
    if (record.number == highest) break;
  }
  return records;
}

namespace zadwg_sections {

/// The preview at `seeker` of `file`, whose image positions are `base`
/// past the offsets in `file`; `paged`: the base is where the first image
/// lies after the directory.
ZaThumbnailImage readPreviewAt(const ZaByteReader& file, std::uint32_t seeker, bool paged) {
  ZaThumbnailImage image;
  ZaByteReader in = file.from(std::size_t(seeker) + kSentinelBytes);
  in.u32le();
  std::uint8_t count = in.u8();
  if (!in.ok() || count < 1 || count > 3) return image;
  std::vector<PreviewEntry> entries;
  for (std::uint8_t i = 0; i < count; ++i) {
    std::vector<std::uint8_t>* part = previewPart(image, in.u8());
    if (!part) return image;
    // Built before the duplicate test so that its nine bytes are consumed either way. For a
    // repeated code the first entry is kept.
    PreviewEntry entry{part, in.u32le(), in.u32le()};
    bool repeated = false;
    for (const auto& e : entries) repeated = repeated || e.part == part;
    if (!repeated) entries.push_back(entry);
  }
  if (!in.ok()) return image;
  std::uint64_t base = 0;
  if (paged) {
    // The list cannot be empty here: count is at least 1 and the first entry is never a repeat.
    const std::uint64_t first = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
                                  return a.start < b.start;
                                })->start;
    // The 5 is the long and the count byte, and each entry takes 9. With seeker 0 and two entries
    // the directory ends at 16 + 5 + 18 = 39, so a lowest start of 1039 gives base 1000 and that
    // image is read at 39.
    const std::uint64_t directoryEnd = std::uint64_t(seeker) + kSentinelBytes + 5 + 9u * count;
    if (first < directoryEnd) return image;
    base = first - directoryEnd;
  }
  for (const auto& e : entries) {
    // The base is never above the lowest start, so the subtraction cannot wrap.
    std::span<const std::uint8_t> bytes = file.sub(std::size_t(e.start - base), e.size).bytes(e.size);
    // An image that runs past the data leaves its part empty, and the others are still read.
    if (bytes.size() == e.size) e.part->assign(bytes.begin(), bytes.end());
  }
  return image;
}

}  // namespace zadwg_sections

ZaThumbnailImage zadwgReadPreview(const ZaByteReader& file, std::uint32_t seeker) {
  return zadwg_sections::readPreviewAt(file, seeker, false);
}

// The size test must come before memcmp, which would otherwise read past a short section. The
// section begins with the sentinel, hence seeker 0.
ZaThumbnailImage zadwgReadPagedPreview(const std::vector<std::uint8_t>& section) {
  if (section.size() < zadwg_sections::kSentinelBytes ||
      std::memcmp(section.data(), ZaDwgSentinels::kPreviewStart, zadwg_sections::kSentinelBytes) != 0)
    return ZaThumbnailImage();
  return zadwg_sections::readPreviewAt(ZaByteReader(section.data(), section.size()), 0, true);
}
