/*
 * Builds a paged file in memory: createSection declares a section, writeSection cuts its data into
 * pages, and finish adds the maps and headers and hands the buffer over. Each section page passes
 * through storePage, which packs, enciphers and codes it, and putPage, which appends it to m_out
 * and records it in m_pages. The order inside finish matters: the sections map describes the
 * stored pages, the pages map must also list the sections map's own pages, and the header carries
 * fields set by both. Filler bytes come from ZaDwgR21Random and depend only on its seed.
 */
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"

#include <algorithm>
#include <cstring>

#include "dwgio/dwg/paged/ZaDwgR21Crc64.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "runtime/rx/ZaError.h"

namespace zadwgr21writer {
constexpr std::size_t kPagesStart = 0x480;
constexpr std::size_t kHeaderPageSize = 0x400;
constexpr std::size_t kHeaderDataSize = 717;

void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put64At(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
std::uint64_t roundUp(std::uint64_t v, std::uint64_t m) { return (v + m - 1) / m * m; }
std::uint64_t rotl(std::uint64_t v, unsigned n) { return n ? v << n | v >> (64 - n) : v; }

// The CRC of words, each little-endian.
template <class Variant>
std::uint64_t crcOfWords(std::initializer_list<std::uint64_t> words, std::uint64_t start) {
  std::vector<std::uint8_t> bytes;
  for (std::uint64_t w : words) put64(bytes, w);
  return ZaDwgR21Crc64<Variant>::calculate(bytes.data(), bytes.size(), start);
}
}  // namespace zadwgr21writer

// ---------------------------------------------------------------- random

void ZaDwgR21Random::generate(std::uint64_t seed) {
  m_seed = seed;
  m_index = 0;
  m_state[0] = std::uint32_t(seed) * 214013u + 2531011u;
  m_state[1] = std::uint32_t(seed >> 32) * 214013u + 2531011u;
  for (std::uint32_t i = 2; i < 624; ++i) m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
  generate1();
}

// Copies 128 state words into 512 filler bytes, low byte first, which leaves m_index at 128 after
// generate.
void ZaDwgR21Random::generate1() {
  for (std::size_t j = 0; j < 128; ++j) {
    if (m_index >= 624) m_index = 0;
    const std::uint32_t w = m_state[m_index++];
    for (int b = 0; b < 4; ++b) m_bytes[4 * j + std::size_t(b)] = std::uint8_t(w >> (8 * b));
  }
}

std::uint64_t ZaDwgR21Random::draw() {
  // Steps by two words and wraps past 622, so m_index + 1 is at most 623, the last word. The first
  // draw after generate reads words 130 and 131. Drawing changes neither the state words nor the
  // filler bytes.
  m_index = m_index + 2 > 622 ? 0 : m_index + 2;
  return m_state[m_index] | std::uint64_t(m_state[m_index + 1]) << 32;
}

// ---------------------------------------------------------------- writer

ZaDwgR21PagedWriter::ZaDwgR21PagedWriter(std::uint64_t randomSeed) : m_out(zadwgr21writer::kPagesStart, 0) {
  const std::uint8_t dataPoly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
  const std::uint8_t systemPoly[8] = {1, 0, 0, 1, 0, 1, 1, 0};
  m_dataCoder.generate(dataPoly, 8, 2);
  m_systemCoder.generate(systemPoly, 8, 8);
  m_random.generate(randomSeed);
  const std::pair<unsigned, std::uint64_t> defaults[] = {{0x00, 0x70}, {0x70, 0x20},    {0x78, 0x40},
                                                         {0x88, 0xF800}, {0x90, 4},     {0x98, 1},
                                                         {0xE8, 0x60100}, {0x100, randomSeed}};
  for (const auto& [offset, value] : defaults) m_header.setField(offset, value);
  // Two pages reserved for the page map's copies.
  putPage(std::vector<std::uint8_t>(zadwgr21writer::kHeaderPageSize, 0));
  putPage(std::vector<std::uint8_t>(zadwgr21writer::kHeaderPageSize, 0));
}

void ZaDwgR21PagedWriter::createSection(const SectionSetup& setup) {
  ZaDwgR21FileSection s;
  s.name = setup.name;
  s.hashCode = setup.hash;
  s.maxPageSize = setup.maxPageSize;
  s.encryption = setup.encryption;
  s.encoding = setup.encoding;
  // m_sections, m_compress and m_written run in parallel, one entry per section, so the three
  // pushes belong together.
  m_sections.push_back(std::move(s));
  m_compress.push_back(setup.compressPages);
  m_written.push_back(false);
}

// An id is the page's 1-based position in m_pages, and the offset counts from kPagesStart. Filler
// brings the size to a multiple of 32, so 1020 bytes gain 4.
std::uint32_t ZaDwgR21PagedWriter::putPage(const std::vector<std::uint8_t>& bytes) {
  const std::uint64_t at = m_out.size();
  m_out.insert(m_out.end(), bytes.begin(), bytes.end());
  for (std::size_t i = 0; m_out.size() % 32 != 0; ++i) m_out.push_back(m_random.bytes()[i]);
  m_pages.push_back({std::int64_t(m_pages.size() + 1), at - zadwgr21writer::kPagesStart, m_out.size() - at});
  return std::uint32_t(m_pages.size());
}

// A section can be written once. The return value is the absolute position in m_out where its
// first page starts; an empty write adds no pages, and the section is then left out of the
// sections map.
std::uint64_t ZaDwgR21PagedWriter::writeSection(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s.name == name; });
  const std::size_t index = std::size_t(it - m_sections.begin());
  if (it == m_sections.end() || m_written[index] || (it->maxPageSize == 0 && size > 0)) throw ZaError(eInvalidInput);
  m_written[index] = true;
  it->length = size;
  const std::uint64_t address = m_out.size();
  // For example, 70000 bytes with a maxPageSize of 29696 give pages at 0, 29696 and 59392; the
  // last has a dataSize of 10608 but still the full size.
  for (std::size_t start = 0; start < size; start += std::size_t(it->maxPageSize)) {
    ZaDwgR21FileSection::Page page;
    page.offset = start;
    page.size = it->maxPageSize;
    page.dataSize = std::min<std::uint64_t>(it->maxPageSize, size - start);
    storePage(*it, page, data + start);
    it->pages.push_back(page);
  }
  return address;
}

void ZaDwgR21PagedWriter::storePage(const ZaDwgR21FileSection& section, ZaDwgR21FileSection::Page& page,
                                    const std::uint8_t* data) {
  const std::size_t n = std::size_t(page.dataSize);
  // Taken over the plain data before packing, because decodePage checks it last. Seed 0 has to
  // agree with field 0xF0, which the reader uses as the seed.
  page.checksum = zaDwgR21PageChecksum(0, data, n);
  std::vector<std::uint8_t> stored;
  // section must be an element of m_sections, since its position there selects the compress flag.
  if (m_compress[std::size_t(&section - m_sections.data())]) m_compressor.compress(data, n, stored);
  // Packed data of equal length is dropped too, because decodePage takes compressedSize ==
  // dataSize as the sign of plain bytes.
  if (stored.empty() || stored.size() >= n) stored.assign(data, data + n);
  if (section.encryption == 1 && m_crypt) {
    m_crypt->setDataPosition(section.hashCode, page.offset);
    if (!m_crypt->encryptData(stored.data(), stored.size())) throw ZaError(eDecryptionError);
  }
  page.compressedSize = stored.size();
  page.crc = ZaDwgR21Crc64<CrcR>::calculate(stored.data(), stored.size(), zaDwgR21SeededStart(0, std::uint32_t(stored.size())));
  const std::size_t padded = std::size_t(zadwgr21writer::roundUp(stored.size(), 8));
  const std::size_t blocks = (padded + 250) / 251;
  stored.resize(padded, 0);
  std::vector<std::uint8_t> coded;
  if (section.encoding == 4) {
    zaDwgR21RsEncode(coded, stored.data(), padded, m_dataCoder, m_random.bytes());
  } else {
    // The data stays in one run and the check bytes follow it: 300 packed bytes pad to 304 and
    // need 2 blocks, so 8 check bytes make 312.
    coded = stored;
    coded.resize(padded + 4 * blocks, 0);
    std::uint8_t block[251];
    for (std::size_t j = 0; j < blocks; ++j) {
      const std::size_t have = std::min<std::size_t>(251, padded - j * 251);
      std::memcpy(block, stored.data() + j * 251, have);
      // Filler tops up a short last block, 198 bytes after 53 real ones in that case; it enters
      // the check bytes but is not stored.
      std::memcpy(block + have, m_random.bytes(), 251 - have);
      m_dataCoder.encode(block, coded.data() + padded + 4 * j);
    }
  }
  page.pageId = putPage(coded);
}

// The system page of `pageSize` bytes: `content` compressed, repeated as
// often as fits, Reed-Solomon coded, the rest filler.
std::vector<std::uint8_t> ZaDwgR21PagedWriter::sysPage(const std::vector<std::uint8_t>& content, std::size_t pageSize,
                                                       SysPageInfo& info) {
  info.uncompressedSize = content.size();
  info.uncompressedCrc = ZaDwgR21Crc64<CrcR>::calculate(content.data(), content.size(),
                                                        zaDwgR21SeededStart(0, std::uint32_t(content.size())));
  std::vector<std::uint8_t> packed;
  m_compressor.compress(content.data(), content.size(), packed);
  if (packed.size() >= content.size()) packed = content;
  info.compressedSize = packed.size();
  info.compressedCrc =
      ZaDwgR21Crc64<CrcR>::calculate(packed.data(), packed.size(), zaDwgR21SeededStart(0, std::uint32_t(packed.size())));
  const std::size_t c8 = std::size_t(zadwgr21writer::roundUp(packed.size(), 8));
  // Counts how many padded copies fit the data part of the page: 0x400 bytes hold 4 blocks, or 956
  // data bytes, so 152 packed bytes go in 6 times. The reader multiplies this back to find the
  // block count.
  info.correction = 239 * (pageSize / 255) / c8;
  packed.resize(c8, 0);
  std::vector<std::uint8_t> repeated;
  for (std::uint64_t i = 0; i < info.correction; ++i) repeated.insert(repeated.end(), packed.begin(), packed.end());
  std::vector<std::uint8_t> page;
  zaDwgR21RsEncode(page, repeated.data(), repeated.size(), m_systemCoder, m_random.bytes());
  while (page.size() < pageSize) {
    const std::size_t n = std::min<std::size_t>(512, pageSize - page.size());
    page.insert(page.end(), m_random.bytes(), m_random.bytes() + n);
  }
  return page;
}

void ZaDwgR21PagedWriter::writeSectionsMap() {
  using namespace zadwgr21writer;
  std::vector<std::uint8_t> map;
  // The field order must match ZaDwgR21FileSection::read. The name length counts bytes with the
  // terminator, so a 6-character name gives 14.
  auto record = [&map](const ZaDwgR21FileSection& s) {
    for (std::uint64_t v : {s.length, s.maxPageSize, s.encryption, s.hashCode,
                            s.name.empty() ? 0 : 2 * (s.name.size() + 1), s.reservedField, s.encoding,
                            std::uint64_t(s.pages.size())})
      put64(map, v);
    if (!s.name.empty()) {
      for (char c : s.name) map.insert(map.end(), {std::uint8_t(c), 0});
      map.insert(map.end(), {0, 0});
    }
    for (const auto& p : s.pages) {
      for (std::uint64_t v : {p.offset, p.size, p.pageId, p.dataSize, p.compressedSize, p.checksum, p.crc}) put64(map, v);
    }
  };
  for (const ZaDwgR21FileSection& s : m_sections) {
    if (s.length != 0) record(s);
  }
  ZaDwgR21FileSection unnamed;
  unnamed.maxPageSize = 0xF800;
  unnamed.encoding = 4;
  record(unnamed);
  // Leaves room for two copies of the map even when it does not shrink: 1000 bytes need 9 blocks,
  // or 2295 bytes, rounded up to 2304.
  const std::uint64_t blocks = (roundUp(2 * map.size(), 16) + 238) / 239;
  const std::size_t pageSize = blocks * 255 < 0x400 ? 0x400 : std::size_t(roundUp(blocks * 255, 32));
  SysPageInfo info{};
  const std::vector<std::uint8_t> page = sysPage(map, pageSize, info);
  m_header.setField(0xB0, info.compressedSize);
  m_header.setField(0xC8, info.uncompressedSize);
  m_header.setField(0xD0, info.compressedCrc);
  m_header.setField(0xA8, info.uncompressedCrc);
  m_header.setField(0xD8, info.correction);
  m_header.setField(0xC0, putPage(page));
  m_header.setField(0xB8, putPage(page));
}

void ZaDwgR21PagedWriter::writePagesMap() {
  using namespace zadwgr21writer;
  const std::uint64_t n = m_pages.size();
  // An entry takes 16 bytes, and the estimate allows for two copies with five spare entries. Up to
  // 24 pages give 4 blocks, which fit the reserved 0x400 bytes; 25 pages give 5 blocks and a size
  // of 1280.
  const std::uint64_t estimate = (2 * 16 * (n + 5) + 238) / 239 * 255;
  const std::uint64_t size = estimate < 0x400 ? 0x400 : roundUp(estimate, 32);
  std::size_t first = 0, second = 1;
  if (size == 0x400) {
    // The two pages reserved by the constructor take the map and are renumbered above the rest.
    // Field 0x68 must hold the highest id, as the reader treats larger ones as damage.
    m_pages[0].id = std::int64_t(n + 3);
    m_pages[1].id = std::int64_t(n + 4);
    m_header.setField(0x68, n + 4);
  } else {
    // The reserved pages are too small here, so they get negative ids and two new pages go at the
    // end. Both are listed before the map is built, because the map describes its own pages too.
    m_pages[0].id = -std::int64_t(n + 3);
    m_pages[1].id = -std::int64_t(n + 4);
    const std::uint64_t at = m_out.size() - kPagesStart;
    m_pages.push_back({std::int64_t(n + 5), at, size});
    m_pages.push_back({std::int64_t(n + 6), at + size, size});
    m_out.resize(std::size_t(kPagesStart + at + 2 * size), 0);
    first = m_pages.size() - 2;
    second = m_pages.size() - 1;
    m_header.setField(0x68, n + 6);
  }
  m_header.setField(0x40, std::uint64_t(m_pages[first].id));
  m_header.setField(0x38, m_pages[first].offset);
  m_header.setField(0x30, std::uint64_t(m_pages[second].id));
  m_header.setField(0x28, m_pages[second].offset);
  m_header.setField(0x60, m_pages.size());
  std::vector<std::uint8_t> map;
  for (const PageEntry& e : m_pages) {
    put64(map, e.size);
    put64(map, std::uint64_t(e.id));
  }
  SysPageInfo info{};
  const std::vector<std::uint8_t> page = sysPage(map, std::size_t(size), info);
  m_header.setField(0x50, info.compressedSize);
  m_header.setField(0x58, info.uncompressedSize);
  m_header.setField(0x10, info.compressedCrc);
  m_header.setField(0x80, info.uncompressedCrc);
  m_header.setField(0x18, info.correction);
  // Written in place, since putPage would add entries that the finished map does not list.
  for (std::size_t e : {first, second})
    std::copy(page.begin(), page.end(), m_out.begin() + std::ptrdiff_t(kPagesStart + m_pages[e].offset));
}

void ZaDwgR21PagedWriter::writeHeaderPage() {
  using namespace zadwgr21writer;
  const std::uint64_t end = m_out.size();
  m_header.setField(0x48, end - kPagesStart);
  // Includes the header page appended below, so this is the final file size.
  m_header.setField(0x08, end + kHeaderPageSize);
  m_header.setField(0xE0, zaDwgR21HideSeed(std::uint32_t(m_header.field(0xE0)), m_random.draw()));
  m_header.setField(0x20, zaDwgR21HideSeed(std::uint32_t(m_header.field(0x20)), m_random.draw()));
  const std::uint64_t n = m_random.draw(), m = m_random.draw();
  const std::uint64_t hidden = zaDwgR21HideSeed(0, m_random.draw());
  std::uint64_t t[8];
  t[0] = rotl(n, m & 31);
  t[1] = rotl(t[0], t[0] & 31);
  t[2] = rotl(m, t[1] & 31);
  t[3] = rotl(t[2], t[2] & 31);
  t[4] = rotl(n, t[3] & 31);
  for (int i = 5; i < 8; ++i) t[i] = rotl(t[i - 1], t[i - 1] & 31);
  const std::uint64_t c0 = crcOfWords<CrcN>({t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]}, ~m);
  std::uint64_t u[8];
  u[1] = rotl(c0, t[0] & 31);
  u[2] = rotl(m, u[1] & 31);
  u[3] = rotl(c0, u[2] & 31);
  u[4] = rotl(n, u[3] & 31);
  u[5] = rotl(c0, u[4] & 31);
  u[6] = rotl(m, u[5] & 31);
  u[7] = rotl(u[6], u[6] & 31);
  // t[0] stands in for u[0], which is never set. The chain gets each rotation count from the value
  // before it, so its steps cannot be reordered.
  const std::uint64_t c1 = crcOfWords<CrcR>({t[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]}, ~n);
  m_header.setField(0xF8, zaDwgR21HideSeed(std::uint32_t(m_header.field(0xF0)), m_random.draw()));
  m_header.setField(0x108, 0);
  std::vector<std::uint8_t> record(ZaDwgR21FileHeader::kSize);
  m_header.write(record.data());
  // The CRC is taken with its own field at 0 and then written at byte 264, which is 0x108; the
  // reader clears the same bytes before it compares.
  put64At(record.data() + 264, ZaDwgR21Crc64<CrcN>::calculate(record.data(), record.size(), zaDwgR21HeaderCrcStart(272)));
  std::vector<std::uint8_t> data;
  m_compressor.compress(record.data(), record.size(), data);
  const bool packed = data.size() < record.size();
  if (!packed) data = record;
  std::vector<std::uint8_t> block;
  const std::uint64_t s = m_random.draw();
  std::uint8_t seedWords[16];
  put64At(seedWords, s);
  put64At(seedWords + 8, rotl(s, s & 31));
  put64(block, ZaDwgR21Crc64<CrcN>::calculate(seedWords, 16, 0x4211F0F5FFA5216Cull));
  put64(block, s);
  put64(block, ZaDwgR21Crc64<CrcN>::calculate(data.data(), data.size(), zaDwgR21HeaderCrcStart(data.size())));
  // Size -272 with flag -1 marks a plain record, the one negative pair loadHeaderPage accepts.
  const std::uint32_t sizeField = packed ? std::uint32_t(data.size()) : std::uint32_t(-272);
  const std::uint32_t flagField = packed ? 0u : 0xFFFFFFFFu;
  for (std::uint32_t v : {sizeField, flagField})
    for (int i = 0; i < 4; ++i) block.push_back(std::uint8_t(v >> (8 * i)));
  block.insert(block.end(), data.begin(), data.end());
  for (std::size_t i = 0; block.size() % 8 != 0; ++i) block.push_back(m_random.bytes()[i]);
  // Whole copies of block go in as long as they fit: a plain record makes a 304-byte block, so two
  // copies and 109 filler bytes fill the 717.
  std::vector<std::uint8_t> headerData;
  while (headerData.size() + block.size() <= kHeaderDataSize) headerData.insert(headerData.end(), block.begin(), block.end());
  for (std::size_t i = 0; headerData.size() < kHeaderDataSize; ++i) headerData.push_back(m_random.bytes()[i]);
  std::vector<std::uint8_t> page;
  zaDwgR21RsEncode(page, headerData.data(), headerData.size(), m_systemCoder, m_random.bytes());
  page.insert(page.end(), m_random.bytes(), m_random.bytes() + (kHeaderPageSize - page.size()));
  // Five 8-byte words from 984 end exactly at 1024. They overwrite only filler, since the three
  // coded blocks stop at 765.
  std::uint8_t* check = page.data() + 984;
  for (std::uint64_t w : {c0, c1, n, m, hidden}) put64At(check, w), check += 8;
  m_out.insert(m_out.end(), page.begin(), page.end());
  // 0x80 + 0x400 is 0x480, so this copy exactly fills the gap before the first page.
  std::copy(page.begin(), page.end(), m_out.begin() + 0x80);
}

std::vector<std::uint8_t> ZaDwgR21PagedWriter::finish(const ZaDwgR18PlainHeader& metadata) {
  std::size_t declared = m_sections.size();
  m_header.setField(0xA0, declared + 1);
  writeSectionsMap();
  writePagesMap();
  writeHeaderPage();
  ZaDwgR18PlainHeader plain = metadata;
  plain.version = "AC1021";
  plain.write(m_out.data());
  // The buffer is moved out, so the writer cannot go on adding pages after this call.
  return std::move(m_out);
}
