/*
 * Reads the paged container: loadMetadata decodes the header page, then the pages map, then the
 * sections map, where each step needs fields or page offsets from the ones before. Map pages go
 * through loadSysPage, which undoes the Reed-Solomon coding, checks a CRC, unpacks and checks a
 * second CRC. Section pages go through decodePage, which can also decipher, and readSection
 * assembles them, on several threads if m_threads allows. Damage surfaces as a ZaError; in
 * recovery mode a map may fall back to its second copy, which is counted in m_faults.
 */
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"

#include <algorithm>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "dwgio/dwg/paged/ZaDwgR21Crc64.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwg/paged/ZaDwgPagesTogether.h"
#include "runtime/rx/ZaError.h"

namespace zadwgr21controller {
constexpr std::size_t kHeaderPageOffset = 0x80;
constexpr std::size_t kHeaderDataSize = 717;
constexpr std::uint64_t kSeedCheckStart = 0x4211F0F5FFA5216Cull;
constexpr std::size_t kPageEntrySize = 56;

[[noreturn]] void damaged() { throw ZaError(eDwgNeedsRecovery); }

// A count of 0 is handled apart because a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t v, unsigned n) { return n ? v << n | v >> (64 - n) : v; }

std::uint64_t roundUp(std::uint64_t v, std::uint64_t m) { return (v + m - 1) / m * m; }


void putU64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
}  // namespace zadwgr21controller

namespace zadwgr21controller {
// The positions lie six apart, so value 5 (bits 0 and 2) sets bits 59 and 47.
constexpr unsigned kSeedBits[10] = {59, 53, 47, 41, 35, 29, 23, 17, 11, 5};  // of value bits 0..9
}  // namespace zadwgr21controller

std::uint32_t zaDwgR21UnhideSeed(std::uint64_t word) {
  std::uint32_t v = 0;
  for (unsigned i = 0; i < 10; ++i) v |= std::uint32_t((word >> zadwgr21controller::kSeedBits[i]) & 1) << i;
  return v;
}

std::uint64_t zaDwgR21HideSeed(std::uint32_t value, std::uint64_t word) {
  // The mask clears exactly the ten positions in kSeedBits and keeps the rest of word. Value bits
  // above the tenth are dropped, so a value over 1023 does not survive the round trip.
  word &= 0xF7DF7DF7DF7DF7DFull;
  for (unsigned i = 0; i < 10; ++i) word |= std::uint64_t((value >> i) & 1) << zadwgr21controller::kSeedBits[i];
  return word;
}

std::uint64_t zaDwgR21HeaderCrcStart(std::uint64_t n) {
  const std::uint64_t x1 = n * 214013u + 2531011u;
  return ~(x1 * 4295181309ull + std::uint32_t(n + 2531011u));
}

void ZaDwgR21FileHeader::read(const std::uint8_t* record) {
  ZaByteReader r(record, kSize);
  for (std::uint64_t& f : m_fields) f = r.u64le();
}

void ZaDwgR21FileHeader::write(std::uint8_t* record) const {
  for (std::size_t i = 0; i < m_fields.size(); ++i) zadwgr21controller::putU64(record + 8 * i, m_fields[i]);
}

// ---------------------------------------------------------------- section

void ZaDwgR21FileSection::read(ZaByteReader& r, std::uint64_t maxBytes) {
  length = r.u64le();
  maxPageSize = r.u64le();
  encryption = r.u64le();
  hashCode = r.u64le();
  const std::uint64_t nameLength = r.u64le();
  reservedField = r.u64le();
  encoding = r.u64le();
  const std::uint64_t count = r.u64le();
  if (!r.ok() || (nameLength >= 2 && nameLength / 2 * 2 > r.remaining())) throw ZaError(eEndOfFile);
  name.clear();
  // nameLength counts bytes, two per unit with the terminator included, so 10 gives five units and
  // four characters. A length of 0 or 1 gives an empty name.
  for (std::uint64_t i = 0, units = nameLength >= 2 ? nameLength / 2 : 0; i < units; ++i) {
    const std::uint16_t unit = r.u16le();
    if (i + 1 < units) name.push_back(unit < 0x80 ? char(unit) : '?');
  }
  if (length > maxBytes) zadwgr21controller::damaged();
  // Dividing instead of multiplying avoids overflow, and it bounds count before reserve allocates
  // for it.
  if (count > r.remaining() / zadwgr21controller::kPageEntrySize) throw ZaError(eEndOfFile);
  pages.clear();
  pages.reserve(std::size_t(count));
  std::uint64_t end = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    Page p;
    for (std::uint64_t* f : {&p.offset, &p.size, &p.pageId, &p.dataSize, &p.compressedSize, &p.checksum, &p.crc})
      *f = r.u64le();
    // Pages must come in ascending order without overlap, though gaps are allowed. The worker
    // threads in readSection rely on this when they copy into one buffer without a lock.
    if (p.offset < end || p.dataSize > maxBytes || p.compressedSize > maxBytes) zadwgr21controller::damaged();
    end = p.offset + p.dataSize;
    pages.push_back(p);
  }
}

// ---------------------------------------------------------------- controller

ZaDwgR21FileController::ZaDwgR21FileController(std::span<const std::uint8_t> file) : m_file(file) {
  // These arrays and the last arguments must match the writer's coders. Data blocks hold 251 bytes
  // plus 4 check bytes and system blocks 239 plus 16, twice the 2 and 8 given here.
  const std::uint8_t dataPoly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
  const std::uint8_t systemPoly[8] = {1, 0, 0, 1, 0, 1, 1, 0};
  m_dataCoder.generate(dataPoly, 8, 2);
  m_systemCoder.generate(systemPoly, 8, 8);
}

// Upper limit on the sizes a damaged file can ask for: a 1000-byte file allows 256000 + 1048576 =
// 1304576 bytes.
std::uint64_t ZaDwgR21FileController::maxDecodedBytes() const { return 256 * std::uint64_t(m_file.size()) + (1u << 20); }

void ZaDwgR21FileController::loadMetadata() {
  loadHeaderPage();
  loadPagesMap();
  loadSectionsMap();
}

void ZaDwgR21FileController::loadHeaderPage() {
  using namespace zadwgr21controller;
  if (m_file.size() < kPagesStart) damaged();
  std::vector<std::uint8_t> data;
  // 717 is three blocks of 239 data bytes. The decoded bytes begin with a 32-byte prefix (check,
  // seed, CRC, size, flag), and the stored record follows it.
  zaDwgR21RsDecode(data, m_file.data() + kHeaderPageOffset, kHeaderDataSize, 3, m_systemCoder);
  ZaByteReader r(data.data(), data.size());
  const std::uint64_t check = r.u64le();
  const std::uint64_t seed = r.u64le();
  const std::uint64_t dataCrc = r.u64le();
  const std::int32_t size = r.i32le();
  const std::int32_t flag = r.i32le();
  std::uint8_t seedWords[16];
  putU64(seedWords, seed);
  putU64(seedWords + 8, rotl(seed, unsigned(seed & 31)));
  if (ZaDwgR21Crc64<CrcN>::calculate(seedWords, 16, kSeedCheckStart) != check) throw ZaError(eDwgCRCError);
  const std::int32_t len = ZaDwgR21FileHeader::kSize;
  // Two forms pass: flag 0 with a size from 0 to kSize means a compressed record, flag -1 with
  // size -kSize a plain one.
  if (size > len || flag > 0 || (flag == 0 && size < 0) || (flag < 0 && (size != -len || flag != -1)))
    throw ZaError(eInvalidInput);
  const std::size_t n = std::size_t(flag == 0 ? size : len);
  const std::uint8_t* stored = data.data() + 32;
  if (ZaDwgR21Crc64<CrcN>::calculate(stored, n, zaDwgR21HeaderCrcStart(n)) != dataCrc) throw ZaError(eDwgCRCError);
  std::vector<std::uint8_t> record(ZaDwgR21FileHeader::kSize, 0);
  if (flag == 0) m_compressor.decompress(stored, n, record.data(), record.size());
  else std::memcpy(record.data(), stored, n);
  // This must come before the tail is zeroed: the record's own CRC sits in its last eight bytes
  // and was computed with them as zero.
  m_header.read(record.data());
  std::fill(record.end() - 8, record.end(), 0);
  if (ZaDwgR21Crc64<CrcN>::calculate(record.data(), record.size(), zaDwgR21HeaderCrcStart(record.size())) != m_header.field(0x108))
    throw ZaError(eDwgCRCError);
  const bool seeded = m_header.field(0xF0) != 0;
  // With field 0xF0 at zero both map seeds count as 0, whatever the stored words hold.
  m_header.setField(0x20, seeded ? zaDwgR21UnhideSeed(m_header.field(0x20)) : 0);
  m_header.setField(0xE0, seeded ? zaDwgR21UnhideSeed(m_header.field(0xE0)) : 0);
}

std::span<const std::uint8_t> ZaDwgR21FileController::stored(std::uint64_t offset, std::uint64_t size) const {
  const std::uint64_t start = kPagesStart + offset;
  // Testing offset first catches a start that wrapped around, and subtracting start keeps the size
  // test from overflowing.
  if (offset > m_file.size() || start > m_file.size() || size > m_file.size() - start) zadwgr21controller::damaged();
  return m_file.subspan(std::size_t(start), std::size_t(size));
}

std::vector<std::uint8_t> ZaDwgR21FileController::loadSysPage(std::uint64_t offset, std::uint64_t compressedSize,
                                                              std::uint64_t uncompressedSize, std::uint64_t compressedCrc,
                                                              std::uint64_t uncompressedCrc, std::uint64_t correction,
                                                              std::uint64_t seed) {
  using namespace zadwgr21controller;
  const std::uint64_t c8 = roundUp(compressedSize, 8);
  if (compressedSize > m_file.size() || correction > m_file.size() || uncompressedSize > maxDecodedBytes()) damaged();
  // The page repeats the padded data correction times. For example, 100 bytes pad to 104, nine
  // copies make 936, and these need 4 blocks, so 1020 bytes rounded up to 1024 are read.
  const std::uint64_t total = correction * c8;
  const std::uint64_t blocks = (total + 238) / 239;
  const std::span<const std::uint8_t> page = stored(std::uint32_t(offset), roundUp(blocks * 255, 32));
  if (compressedSize > total) damaged();
  std::vector<std::uint8_t> packed;
  zaDwgR21RsDecode(packed, page.data(), std::size_t(total), std::size_t(blocks), m_systemCoder);
  if (ZaDwgR21Crc64<CrcR>::calculate(packed.data(), std::size_t(compressedSize),
                                     zaDwgR21SeededStart(seed, std::uint32_t(compressedSize))) != compressedCrc)
    throw ZaError(eDwgCRCError);
  std::vector<std::uint8_t> content;
  // Equal sizes mark content stored plain; the writer keeps packed data only when it is smaller.
  if (uncompressedSize == compressedSize) content.assign(packed.begin(), packed.begin() + std::ptrdiff_t(compressedSize));
  else m_compressor.decompress(packed.data(), std::size_t(compressedSize), content, std::size_t(uncompressedSize));
  if (ZaDwgR21Crc64<CrcR>::calculate(content.data(), content.size(),
                                     zaDwgR21SeededStart(seed, std::uint32_t(content.size()))) != uncompressedCrc)
    throw ZaError(eDwgCRCError);
  return content;
}

std::vector<std::uint8_t> ZaDwgR21FileController::pagesMapContent(bool copy) {
  const ZaDwgR21FileHeader& h = m_header;
  // Both copies share the sizes, CRCs and seed; only the offset field differs, 0x38 for the first
  // and 0x28 for the second.
  return loadSysPage(std::uint32_t(h.field(copy ? 0x28 : 0x38)), h.field(0x50), h.field(0x58), h.field(0x10), h.field(0x80),
                     h.field(0x18), h.field(0x20));
}

namespace zadwgr21controller {

/// `read` of the first copy; in recovery, of the second when the first
/// fails with a ZaError.
template <class Read>
void readEitherCopy(bool recovery, std::size_t& faults, Read read) {
  try {
    read(false);
    return;
  } catch (const ZaError&) {
    if (!recovery) throw;
  }
  // An error from the second copy goes to the caller. `read` has to clear what the failed first
  // attempt left behind, as readPagesMap and readSectionsMap do.
  ++faults;
  read(true);
}

}  // namespace zadwgr21controller

void ZaDwgR21FileController::loadPagesMap() {
  zadwgr21controller::readEitherCopy(m_recovery, m_faults, [this](bool copy) { readPagesMap(pagesMapContent(copy)); });
}

void ZaDwgR21FileController::readPagesMap(const std::vector<std::uint8_t>& content) {
  m_pages.clear();
  ZaByteReader r(content.data(), content.size());
  std::uint64_t offset = 0;
  while (r.remaining() >= 16) {
    PageEntry e;
    e.size = r.u64le();
    e.id = r.i64le();
    e.offset = offset;
    // Negating as unsigned avoids overflow for the smallest int64. A negative id is filed under
    // its absolute value, and a later entry with the same number replaces the earlier one.
    const std::uint64_t index = e.id < 0 ? 0 - std::uint64_t(e.id) : std::uint64_t(e.id);
    if (index > m_header.field(0x68)) {
      if (!m_recovery) zadwgr21controller::damaged();
      ++m_faults;
    } else {
      m_pages[index] = e;
    }
    // Offsets are not stored but summed from the sizes, so a dropped entry still counts; sizes
    // 0x400, 0x400 and 0x60 give offsets 0, 0x400 and 0x800.
    offset += e.size;
  }
}

const ZaDwgR21FileController::PageEntry& ZaDwgR21FileController::pageById(std::uint64_t id) const {
  const auto it = m_pages.find(id);
  if (it == m_pages.end()) throw ZaError(eInvalidIndex);
  return it->second;
}

std::vector<std::uint8_t> ZaDwgR21FileController::sectionsMapContent(bool copy) {
  const ZaDwgR21FileHeader& h = m_header;
  // The header gives page ids here, not offsets, so m_pages must already be loaded.
  const PageEntry& page = pageById(h.field(copy ? 0xB8 : 0xC0));
  return loadSysPage(page.offset, h.field(0xB0), h.field(0xC8), h.field(0xD0), h.field(0xA8), h.field(0xD8),
                     h.field(0xE0));
}

void ZaDwgR21FileController::loadSectionsMap() {
  zadwgr21controller::readEitherCopy(m_recovery, m_faults,
                                     [this](bool copy) { readSectionsMap(sectionsMapContent(copy)); });
}

void ZaDwgR21FileController::readSectionsMap(const std::vector<std::uint8_t>& content) {
  m_sections.clear();
  ZaByteReader r(content.data(), content.size());
  while (r.remaining() > 0) {
    ZaDwgR21FileSection section;
    section.read(r, maxDecodedBytes());
    // The writer ends its map with an unnamed record, which is skipped here. A repeated name
    // replaces the earlier section in place.
    if (section.name.empty()) continue;
    auto same = std::find_if(m_sections.begin(), m_sections.end(),
                             [&](const ZaDwgR21FileSection& s) { return s.name == section.name; });
    if (same != m_sections.end()) *same = std::move(section);
    else m_sections.push_back(std::move(section));
  }
}

const ZaDwgR21FileSection* ZaDwgR21FileController::findSection(std::string_view name) const {
  for (const ZaDwgR21FileSection& s : m_sections) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void ZaDwgR21FileController::loadPage(const ZaDwgR21FileSection& section, const ZaDwgR21FileSection::Page& page,
                                      std::vector<std::uint8_t>& out) {
  decodePage(section, page, out, m_compressor);
}

// Undoes storePage in reverse order: block decoding, CRC, deciphering, unpacking, checksum. The
// compressor is a parameter so that each worker can bring its own.
void ZaDwgR21FileController::decodePage(const ZaDwgR21FileSection& section, const ZaDwgR21FileSection::Page& page,
                                        std::vector<std::uint8_t>& out, ZaDwgR21Compressor& compressor) {
  using namespace zadwgr21controller;
  const PageEntry& entry = pageById(page.pageId);
  const std::span<const std::uint8_t> raw = stored(entry.offset, entry.size);
  const std::uint64_t padded = roundUp(page.compressedSize, 8);
  std::vector<std::uint8_t> decoded;
  const std::uint8_t* work = raw.data();
  if (section.encoding == 4) {
    const std::uint64_t blocks = (padded + 250) / 251;
    if (blocks * 255 > raw.size()) damaged();
    zaDwgR21RsDecode(decoded, raw.data(), std::size_t(blocks * 251), std::size_t(blocks), m_dataCoder);
    work = decoded.data();
  } else if (page.compressedSize > raw.size()) {
    damaged();
  }
  const std::uint64_t seed = m_header.field(0xF0);
  // The CRC was taken over the enciphered bytes, so it is checked before deciphering.
  if (ZaDwgR21Crc64<CrcR>::calculate(work, std::size_t(page.compressedSize),
                                     zaDwgR21SeededStart(seed, std::uint32_t(page.compressedSize))) != page.crc)
    throw ZaError(eDwgCRCError);
  std::vector<std::uint8_t> deciphered;
  if (section.encryption == 1 && m_crypt) {
    // work may point straight into the read-only file data, so deciphering runs on a copy.
    deciphered.assign(work, work + page.compressedSize);
    // The lock spans both calls because the workers share m_crypt and the position set in it.
    std::lock_guard<std::mutex> lock(m_cryptLock);
    m_crypt->setDataPosition(section.hashCode, page.offset);
    if (!m_crypt->decryptData(deciphered.data(), deciphered.size())) throw ZaError(eDecryptionError);
    work = deciphered.data();
  }
  if (page.compressedSize == page.dataSize) out.assign(work, work + page.dataSize);
  else compressor.decompress(work, std::size_t(page.compressedSize), out, std::size_t(page.dataSize));
  if (zaDwgR21PageChecksum(seed, out.data(), out.size()) != page.checksum) throw ZaError(eDwgCRCError);
}

void ZaDwgR21FileController::readSection(const ZaDwgR21FileSection& section, std::vector<std::uint8_t>& out) {
  // The zero fill is what remains in gaps between pages.
  out.assign(std::size_t(section.length), 0);
  if (m_threads > 1 && section.pages.size() > 1) {
    struct State {
      ZaDwgR21Compressor compressor;
      std::vector<std::uint8_t> page;
    };
    zadwg_pagestogether::forEachPage<State>(section.pages.size(), m_threads, [&](std::size_t k, State& state) {
      const ZaDwgR21FileSection::Page& p = section.pages[k];
      if (p.offset >= section.length) return;
      decodePage(section, p, state.page, state.compressor);
      // A page that reaches past the section's end is clipped: with length 100, a 64-byte page at
      // offset 64 copies 36 bytes.
      const std::size_t n = std::size_t(std::min<std::uint64_t>(state.page.size(), section.length - p.offset));
      std::memcpy(out.data() + p.offset, state.page.data(), n);
    });
    return;
  }
  std::vector<std::uint8_t> page;
  for (const ZaDwgR21FileSection::Page& p : section.pages) {
    if (p.offset >= section.length) continue;
    loadPage(section, p, page);
    const std::size_t n = std::size_t(std::min<std::uint64_t>(page.size(), section.length - p.offset));
    std::memcpy(out.data() + p.offset, page.data(), n);
  }
}

bool ZaDwgR21FileController::readSection(std::string_view name, std::vector<std::uint8_t>& out) {
  const ZaDwgR21FileSection* section = findSection(name);
  if (!section) return false;
  readSection(*section, out);
  return true;
}
