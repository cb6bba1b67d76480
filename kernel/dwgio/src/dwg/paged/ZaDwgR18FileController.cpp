/*
 * Reads a paged drawing held in memory and hands out its sections as continuous bytes. The file
 * header leads to the pages map, which gives each page its place in the file; that map leads to
 * the sections map, which lists the pages of each named section. Reading a section checks its
 * pages, deciphers them if needed, unpacks them and copies each to its start in the output.
 * loadMetadata must have run before pages or sections are looked up. Work buffers live in a
 * Scratch, one per thread, while the cipher is shared behind a lock.
 */
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"

#include <algorithm>
#include <cstring>

#include "database/root/ZaAuditInfo.h"
#include "runtime/io/ZaByteReader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwgio/dwg/paged/ZaDwgR18Checksum.h"
#include "dwg/paged/ZaDwgPagesTogether.h"
#include "dwgio/dwg/paged/ZaDwgR18GapsTree.h"
#include "runtime/rx/ZaError.h"

namespace zadwgr18controller {
constexpr std::size_t kSysPageHeaderSize = 20;
constexpr std::size_t kDataPageHeaderSize = 32;
constexpr std::size_t kNameFieldSize = 64;
constexpr std::size_t kPageRecordSize = 16;

[[noreturn]] void damaged() { throw ZaError(eDwgNeedsRecovery); }

// True when the `n` bytes at `offset` lie inside a file of `size` bytes.
bool inFile(std::uint64_t offset, std::uint64_t n, std::size_t size) { return offset <= size && n <= size - offset; }

void setU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
}  // namespace zadwgr18controller


// ---------------------------------------------------------------- section

void ZaDwgR18FileSection::read(ZaByteReader& r, std::uint64_t maxBytes) {
  length = r.u64le();
  const std::uint32_t count = r.u32le();
  pageSize = r.u32le();
  descriptorValue = r.u32le();
  compression = r.u32le();
  sectionId = r.u32le();
  encryption = r.u32le();
  const std::string_view field = r.chars(zadwgr18controller::kNameFieldSize);
  name.assign(field.substr(0, std::min(field.find('\0'), field.size())));
  if (!r.ok()) throw ZaError(eEndOfFile);
  // These bounds come before any allocation or division: the page size is a divisor below, and the
  // count must fit the bytes left before reserve uses it.
  if (length > maxBytes || pageSize > maxBytes) zadwgr18controller::damaged();
  if (pageSize == 0 && (length > 0 || count > 0)) zadwgr18controller::damaged();
  if (count > r.remaining() / zadwgr18controller::kPageRecordSize) throw ZaError(eEndOfFile);
  pages.clear();
  pages.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Page page;
    page.id = r.i32le();
    page.dataSize = r.u32le();
    page.start = r.u64le();
    // Starts are distinct multiples of the page size in rising order, so pages can't overlap in
    // the output; readPagesTogether relies on this to write without a lock.
    if (page.start % pageSize != 0 || (!pages.empty() && page.start <= pages.back().start)) zadwgr18controller::damaged();
    pages.push_back(page);
  }
}

// The page that reaches the section's end may be only partly used: with length 0x8000 and pageSize
// 0x7400, the page at 0x7400 has 0xC00 valid bytes. A page that starts at or past the end has
// none.
std::uint32_t ZaDwgR18FileSection::validBytes(const Page& page) const {
  if (page.start >= length) return 0;
  return std::uint32_t(std::min<std::uint64_t>(pageSize, length - page.start));
}

// ---------------------------------------------------------------- controller

ZaDwgR18FileController::ZaDwgR18FileController(std::span<const std::uint8_t> file) : m_file(file) {}

// Caps the sizes a file may claim before memory is set aside for them. A zero byte in a long
// length adds 255 decoded bytes, so the factor 256 leaves room for the densest page; a 1 MiB file
// gets 257 MiB.
std::uint64_t ZaDwgR18FileController::maxDecodedBytes() const { return 256 * std::uint64_t(m_file.size()) + (1u << 20); }

// The order is fixed: the header holds the address of the pages map and the id of the sections
// map, and that id can be resolved only through the pages map.
void ZaDwgR18FileController::loadMetadata() {
  loadFileHeader();
  loadPagesMap();
  loadSectionsMap();
}

void ZaDwgR18FileController::loadFileHeader() {
  if (!zadwgr18controller::inFile(ZaDwgR18FileHeader::kFileOffset, ZaDwgR18FileHeader::kBlockSize, m_file.size())) zadwgr18controller::damaged();
  std::uint8_t block[ZaDwgR18FileHeader::kBlockSize];
  std::memcpy(block, m_file.data() + ZaDwgR18FileHeader::kFileOffset, sizeof block);
  m_header.read(block);
}

std::vector<std::uint8_t> ZaDwgR18FileController::loadSysPage(std::uint32_t type, std::uint64_t offset) {
  if (!zadwgr18controller::inFile(offset, zadwgr18controller::kSysPageHeaderSize, m_file.size())) zadwgr18controller::damaged();
  std::uint8_t head[zadwgr18controller::kSysPageHeaderSize];
  std::memcpy(head, m_file.data() + offset, sizeof head);
  ZaByteReader r(head, sizeof head);
  const std::uint32_t pageType = r.u32le();
  const std::uint32_t decodedSize = r.u32le();
  const std::uint32_t storedSize = r.u32le();
  r.skip(4);
  const std::uint32_t stored = r.u32le();
  if (pageType != type || !zadwgr18controller::inFile(offset + zadwgr18controller::kSysPageHeaderSize, storedSize, m_file.size())) zadwgr18controller::damaged();
  // The sum counts its own field as zero and runs over the header first, then the data; data pages
  // take the two the other way round.
  zadwgr18controller::setU32(head + 16, 0);
  const std::uint8_t* data = m_file.data() + offset + zadwgr18controller::kSysPageHeaderSize;
  if (zaDwgR18Checksum(zaDwgR18Checksum(0, head, sizeof head), data, storedSize) != stored) zadwgr18controller::damaged();
  if (decodedSize > maxDecodedBytes()) zadwgr18controller::damaged();
  std::vector<std::uint8_t> content;
  m_scratch.compressor.decompress(data, storedSize, content, decodedSize);
  return content;
}

void ZaDwgR18FileController::loadPagesMap() {
  m_pageList.clear();
  m_pageIndex.clear();
  const std::vector<std::uint8_t> content = loadSysPage(kPageMapType, m_header.pageMapAddress);
  ZaByteReader r(content.data(), content.size());
  readPageEntries(r);
}

// The map stores sizes but no offsets, so each page starts where the one before ends, counting
// from 0x100: sizes 0x120 and 0x80 give 0x100 and 0x220. Every whole entry must therefore advance
// the offset, even one with a negative id or one passed over in recovery.
void ZaDwgR18FileController::readPageEntries(ZaByteReader& r) {
  std::uint64_t offset = 0x100;
  std::int32_t lastSeen = 0;
  std::uint64_t lastEnd = 0;
  while (r.remaining() > 0) {
    ZaDwgR18PageEntry entry;
    entry.id = r.i32le();
    entry.size = r.u32le();
    entry.offset = offset;
    if (entry.id < 0) r.skip(16);
    if (!r.ok()) {
      passOver();
      break;
    }
    // In recovery, an id above the header's maximum stays in the list but not in the index, so
    // pageById can't find it.
    if (entry.id >= 0 && std::uint32_t(entry.id) > m_header.maxPageId) {
      passOver();
    } else if (entry.id >= 0) {
      m_pageIndex[entry.id] = m_pageList.size();
      lastSeen = entry.id;
      lastEnd = offset + entry.size - 0x100;
    }
    m_pageList.push_back(entry);
    offset += entry.size;
  }
  // The header records the last page and its end, counted without the first 0x100 bytes; only
  // indexed pages are compared with it.
  if (lastSeen != m_header.lastPageId || lastEnd != m_header.lastPageEnd) passOver();
}

void ZaDwgR18FileController::passOver() {
  if (!m_recovery) zadwgr18controller::damaged();
  ++m_faults;
}

// Counts as a single audit error however many faults there were; their number appears only in the
// text.
void zadwgReportMapFaults(ZaAuditInfo* audit, std::size_t faults) {
  if (!audit || faults == 0) return;
  audit->errorsFound(1);
  audit->errorsFixed(1);
  audit->printError(L".dwg file", ZaString().format(L"Page map has invalid data (%d faults)", int(faults)), ZaString(),
                    L"Ignored");
}

void ZaDwgR18FileController::loadSectionsMap() {
  m_sections.clear();
  const std::vector<std::uint8_t> content = loadSysPage(kSectionMapType, pageById(m_header.sectionMapId).offset);
  ZaByteReader r(content.data(), content.size());
  const std::int32_t count = r.i32le();
  r.skip(16);
  if (!r.ok()) throw ZaError(eEndOfFile);
  for (std::int32_t i = 0; i < count; ++i) {
    ZaDwgR18FileSection section;
    section.read(r, maxDecodedBytes());
    auto same = std::find_if(m_sections.begin(), m_sections.end(),
                             [&](const ZaDwgR18FileSection& s) { return s.name == section.name; });
    // A repeated name replaces the earlier section in its place, so findSection sees one section
    // per name.
    if (same != m_sections.end()) *same = std::move(section);
    else m_sections.push_back(std::move(section));
  }
}

const ZaDwgR18PageEntry& ZaDwgR18FileController::pageById(std::int32_t id) const {
  const auto it = m_pageIndex.find(id);
  if (it == m_pageIndex.end()) zadwgr18controller::damaged();
  return m_pageList[it->second];
}

const ZaDwgR18FileSection* ZaDwgR18FileController::findSection(std::string_view name) const {
  for (const ZaDwgR18FileSection& s : m_sections) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void ZaDwgR18FileController::loadPage(const ZaDwgR18FileSection& section, const ZaDwgR18FileSection::Page& page,
                                      std::vector<std::uint8_t>& out) {
  decodePage(section, page, out, m_scratch);
}

void ZaDwgR18FileController::decodePage(const ZaDwgR18FileSection& section, const ZaDwgR18FileSection::Page& page,
                                        std::vector<std::uint8_t>& out, Scratch& scratch) {
  const ZaDwgR18PageEntry& entry = pageById(page.id);
  if (!zadwgr18controller::inFile(entry.offset, zadwgr18controller::kDataPageHeaderSize, m_file.size())) zadwgr18controller::damaged();
  std::uint8_t head[zadwgr18controller::kDataPageHeaderSize];
  std::memcpy(head, m_file.data() + entry.offset, sizeof head);
  // Each header word is XORed with a mask that depends on the page's offset, so a header unmasks
  // properly only at the offset it was written for.
  const std::uint32_t mask = ZaDbFileLiterals::kDwgR18DataPageMask ^ std::uint32_t(entry.offset);
  for (std::size_t i = 0; i < sizeof head; i += 4) zadwgr18controller::setU32(head + i, ZaByteReader(head + i, 4).u32le() ^ mask);
  ZaByteReader r(head, sizeof head);
  const std::uint32_t type = r.u32leAt(0), dataSize = r.u32leAt(8), sizeInFile = r.u32leAt(12);
  const std::uint32_t headSum = r.u32leAt(24), dataSum = r.u32leAt(28);
  // The stored bytes must lie inside the file and inside the page's own
  // entry of the page map, never in the next page.
  if (type != kDataPageType || sizeInFile < dataSize || dataSize > entry.size - std::min<std::uint32_t>(entry.size, 32) ||
      !zadwgr18controller::inFile(entry.offset + zadwgr18controller::kDataPageHeaderSize, dataSize, m_file.size()) || page.dataSize > dataSize)
    zadwgr18controller::damaged();
  const std::uint8_t* data = m_file.data() + entry.offset + zadwgr18controller::kDataPageHeaderSize;
  const std::uint32_t sum = zaDwgR18Checksum(0, data, dataSize);
  zadwgr18controller::setU32(head + 24, 0);
  if (zaDwgR18Checksum(sum, head, sizeof head) != headSum) zadwgr18controller::damaged();
  // The data check sum is that of the plain bytes.
  std::uint32_t plainSum = sum;
  // Without m_crypt, plainSum remains the sum of the stored bytes, so enciphered pages normally
  // fail the comparison below instead of being unpacked.
  if (section.encryption == 1 && m_crypt) {
    const std::uint64_t start = std::uint64_t(r.u32leAt(16)) | std::uint64_t(r.u32leAt(20)) << 32;
    data = decipher(data, dataSize, {r.u32leAt(4), start}, scratch);
    plainSum = zaDwgR18Checksum(0, data, dataSize);
  }
  if (plainSum != dataSum) zadwgr18controller::damaged();
  // The zeros fill out a page whose data stops short, since callers copy by the section's valid
  // length and not by the decoded size.
  out.assign(section.pageSize, 0);
  if (section.compression == 2) scratch.compressor.decompress(data, page.dataSize, out.data(), out.size());
  else std::memcpy(out.data(), data, std::min<std::size_t>(page.dataSize, out.size()));
}

// Makes the header checks of decodePage but returns the page's bytes as stored, neither deciphered
// nor unpacked. The span views m_file, so it is valid only as long as the file's bytes are.
std::span<const std::uint8_t> ZaDwgR18FileController::storedPageData(const ZaDwgR18FileSection::Page& page) const {
  using namespace zadwgr18controller;
  const ZaDwgR18PageEntry& entry = pageById(page.id);
  if (!inFile(entry.offset, kDataPageHeaderSize, m_file.size())) damaged();
  std::uint8_t head[kDataPageHeaderSize];
  std::memcpy(head, m_file.data() + entry.offset, sizeof head);
  const std::uint32_t mask = ZaDbFileLiterals::kDwgR18DataPageMask ^ std::uint32_t(entry.offset);
  for (std::size_t i = 0; i < sizeof head; i += 4) setU32(head + i, ZaByteReader(head + i, 4).u32le() ^ mask);
  ZaByteReader r(head, sizeof head);
  const std::uint32_t dataSize = r.u32leAt(8), headSum = r.u32leAt(24);
  // The subtraction stops at 0 for entries under 32 bytes; a plain one would wrap and let almost
  // any data size through.
  if (r.u32leAt(0) != kDataPageType || dataSize > entry.size - std::min<std::uint32_t>(entry.size, 32) ||
      !inFile(entry.offset + kDataPageHeaderSize, dataSize, m_file.size()))
    damaged();
  const std::uint8_t* data = m_file.data() + entry.offset + kDataPageHeaderSize;
  setU32(head + 24, 0);
  if (zaDwgR18Checksum(zaDwgR18Checksum(0, data, dataSize), head, sizeof head) != headSum) damaged();
  return {data, dataSize};
}

void ZaDwgR18FileController::collectPagesDataBySections(
    std::string_view excluded, const std::function<void(std::span<const std::uint8_t>)>& feed) const {
  // The feed order follows m_sections and each section's page list, so a result that depends on
  // order changes with either.
  for (const ZaDwgR18FileSection& section : m_sections) {
    if (section.name.empty() || section.name == excluded) continue;
    for (const ZaDwgR18FileSection::Page& page : section.pages)
      if (page.id != 0) feed(storedPageData(page));
  }
}

const std::uint8_t* ZaDwgR18FileController::decipher(const std::uint8_t* data, std::uint32_t size,
                                                     std::pair<std::uint64_t, std::uint64_t> position, Scratch& scratch) {
  scratch.deciphered.assign(data, data + size);
  // The lock covers both calls because the position is state of the shared m_crypt, and another
  // thread could move it between them. The copy above is needed since the file's bytes are
  // read-only; it lasts until the next use of `scratch`.
  std::lock_guard<std::mutex> lock(m_cryptLock);
  m_crypt->setDataPosition(position.first, position.second);
  if (!m_crypt->decryptData(scratch.deciphered.data(), scratch.deciphered.size())) throw ZaError(eDecryptionError);
  return scratch.deciphered.data();
}

void ZaDwgR18FileController::readPagesTogether(const ZaDwgR18FileSection& section, std::vector<std::uint8_t>& out) {
  std::vector<std::size_t> stored;
  for (std::size_t i = 0; i < section.pages.size(); ++i)
    if (section.pages[i].id != 0 && section.validBytes(section.pages[i]) != 0) stored.push_back(i);
  struct State {
    Scratch scratch;
    std::vector<std::uint8_t> page;
  };
  zadwg_pagestogether::forEachPage<State>(stored.size(), m_threads, [&](std::size_t k, State& state) {
    const ZaDwgR18FileSection::Page& p = section.pages[stored[k]];
    decodePage(section, p, state.page, state.scratch);
    std::memcpy(out.data() + p.start, state.page.data(), section.validBytes(p));
  });
}

void ZaDwgR18FileController::readSection(const ZaDwgR18FileSection& section, std::vector<std::uint8_t>& out) {
  out.assign(std::size_t(section.length), 0);
  if (m_threads > 1 && section.pages.size() > 1) return readPagesTogether(section, out);
  std::vector<std::uint8_t> page;
  for (const ZaDwgR18FileSection::Page& p : section.pages) {
    const std::uint32_t valid = section.validBytes(p);
    // Id 0 marks a page with no stored data; its range keeps the zeros from assign.
    if (p.id == 0 || valid == 0) continue;
    loadPage(section, p, page);
    std::memcpy(out.data() + p.start, page.data(), valid);
  }
}

// False means only that no section has this name; a damaged one throws.
bool ZaDwgR18FileController::readSection(std::string_view name, std::vector<std::uint8_t>& out) {
  const ZaDwgR18FileSection* section = findSection(name);
  if (!section) return false;
  readSection(*section, out);
  return true;
}

void ZaDwgR18FileController::fillIncrementalInfo(IncSaveNamespace::IncrementalInfo& info) const {
  // The list, unlike the index, still holds the entries with negative ids.
  info.load(m_pageList, m_header.gapIdCounter);
}
