/*
 * Builds a paged drawing file in memory, either from nothing or by changing a loaded file in
 * place. For a new file the order is createSection, writeSection, then finish; the first write
 * fixes the section ids. For a loaded one, rewriteSection, appendToSection, dropSection and
 * rewriteInOnePage turn old pages into gaps, and placePage tries the gaps before it grows the
 * output. Both ways share putPage for data pages, sysPage for the two maps and writeHeaderBlocks
 * for the header. finish moves the output out, so the writer is used up after it.
 */
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"

#include <algorithm>
#include <cstring>

#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwgio/dwg/paged/ZaDwgR18Checksum.h"
#include "dwgio/dwg/paged/ZaDwgR18GapsTree.h"
#include "runtime/rx/ZaError.h"

namespace zadwgr18writer {
// Width of the name in a section map entry; a name that fills all 64 bytes has no terminator.
constexpr std::size_t kNameFieldSize = 64;

// Low byte first, whatever the byte order of the host; put64 likewise sends the low half first.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  put32(out, std::uint32_t(v));
  put32(out, std::uint32_t(v >> 32));
}
// 1000 gives 1024, and 1024 stays 1024.
std::uint32_t roundUp32(std::uint64_t v) { return std::uint32_t((v + 31) / 32 * 32); }
}  // namespace zadwgr18writer

// The mask sequence holds the place of the file's start until writeHeaderBlocks fills it in, so
// the first page lands behind it.
ZaDwgR18PagedWriter::ZaDwgR18PagedWriter() { m_out = m_header.maskSequence; }

ZaDwgR18PagedWriter::~ZaDwgR18PagedWriter() = default;

// Takes over a loaded file for changes in place. Every section counts as written, so writeSection
// refuses it until rewriteSection or rewriteInOnePage has released it.
ZaDwgR18PagedWriter::ZaDwgR18PagedWriter(std::vector<std::uint8_t> file, const ZaDwgR18FileController& source)
    : m_out(std::move(file)), m_incremental(std::make_unique<IncSaveNamespace::IncrementalInfo>()) {
  // Gaps and new pages are handled in units of 32 bytes, so a file with any other page size or
  // offset is refused before its state is taken over.
  for (const ZaDwgR18PageEntry& e : source.pageList())
    if (e.size % 32 != 0 || e.offset % 32 != 0) throw ZaError(eNotApplicable);
  m_header = source.header();
  m_sections = source.sections();
  m_written.assign(m_sections.size(), true);
  // The sections keep the ids they were loaded with; this also makes createSection throw.
  m_idsAssigned = true;
  source.fillIncrementalInfo(*m_incremental);
  // finishIncremental writes both maps anew, so the room of the old ones can be used again.
  m_incremental->registerExistingPageAsNewGap(m_header.sectionMapId);
  m_incremental->registerExistingPageAsNewGap(m_header.pageMapId);
}

// Needs m_incremental, which the callers check. A page with id 0 has no bytes in the file and so
// leaves no gap.
void ZaDwgR18PagedWriter::freePages(ZaDwgR18FileSection& section) {
  for (const ZaDwgR18FileSection::Page& page : section.pages)
    if (page.id != 0) m_incremental->registerExistingPageAsNewGap(page.id);
  section.pages.clear();
  section.length = 0;
}

// Gives up the section's pages and opens it for one writeSection call. An unknown name gives false
// and changes nothing.
bool ZaDwgR18PagedWriter::rewriteSection(std::string_view name) {
  if (!m_incremental) throw ZaError(eNotApplicable);
  const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s.name == name; });
  if (it == m_sections.end()) return false;
  freePages(*it);
  m_written[std::size_t(it - m_sections.begin())] = false;
  return true;
}

// Takes the section's whole new content, not just the added bytes. The content may only grow, and
// the part already stored in full pages is taken as unchanged, without a comparison.
bool ZaDwgR18PagedWriter::appendToSection(std::string_view name, const std::vector<std::uint8_t>& whole) {
  if (!m_incremental) throw ZaError(eNotApplicable);
  const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s.name == name; });
  if (it == m_sections.end()) return false;
  ZaDwgR18FileSection& section = *it;
  if (whole.size() < section.length || (section.pageSize == 0 && !whole.empty())) throw ZaError(eInvalidInput);
  // This also catches a page size of 0, which gets past the check above only with empty content,
  // so the division below never has a zero divisor.
  if (whole.size() == section.length) return true;
  // Pages from the first one not full on are stored again.
  const std::uint64_t keep = section.length / section.pageSize * section.pageSize;
  std::erase_if(section.pages, [&](const ZaDwgR18FileSection::Page& page) {
    if (page.start < keep) return false;
    if (page.id != 0) m_incremental->registerExistingPageAsNewGap(page.id);
    return true;
  });
  section.length = whole.size();
  std::vector<std::uint8_t> page(section.pageSize);
  for (std::uint64_t start = keep; start < whole.size(); start += section.pageSize) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(section.pageSize, whole.size() - start));
    // The buffer is reused for each page, so the rest of a short last page has to be cleared of
    // the previous page's bytes.
    std::fill(std::copy_n(whole.begin() + std::ptrdiff_t(start), n, page.begin()), page.end(), 0);
    putPage(section, page.data(), start);
  }
  return true;
}

bool ZaDwgR18PagedWriter::dropSection(std::string_view name) {
  if (!m_incremental) throw ZaError(eNotApplicable);
  const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s.name == name; });
  if (it == m_sections.end()) return false;
  freePages(*it);
  // m_written runs parallel to m_sections. Its entry goes first, because erasing the section makes
  // the iterator invalid.
  m_written.erase(m_written.begin() + (it - m_sections.begin()));
  m_sections.erase(it);
  return true;
}

// The page goes where the next page of its size goes, so its data start
// is known before its bytes are made.
std::uint64_t ZaDwgR18PagedWriter::rewriteInOnePage(
    std::string_view name, std::uint32_t pageSize,
    const std::function<std::vector<std::uint8_t>(std::uint64_t)>& bytesAt) {
  // For content that depends on its own file address: bytesAt gets the address and returns the
  // bytes. It must not write pages through this writer, or the place found would no longer hold.
  if (!m_incremental) throw ZaError(eNotApplicable);
  // With a multiple of 32 the page needs no padding, so its size is exactly pageSize + 32, the
  // size asked for below.
  if (pageSize == 0 || pageSize % 32 != 0) throw ZaError(eInvalidInput);
  const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s.name == name; });
  if (it == m_sections.end()) return 0;
  freePages(*it);
  it->pageSize = pageSize;
  // putPage compresses only for the value 2, so the bytes are stored as they are and the page size
  // is known in advance.
  it->compression = 1;
  m_written[std::size_t(it - m_sections.begin())] = false;
  const std::uint64_t address = nextPageOffset(pageSize + 32) + 32;
  const std::vector<std::uint8_t> bytes = bytesAt(address);
  if (bytes.empty() || bytes.size() > pageSize) throw ZaError(eInvalidInput);
  // The place is looked up again while writing; a different address would make the bytes wrong, so
  // it is an error.
  if (writeSection(name, bytes.data(), bytes.size()) != address) throw ZaError(eInvalidInput);
  return address;
}

// Tells where a page of this size, header included, would go, without reserving the place. The
// first call also cuts the free end off the output, so m_out.size() may shrink here.
std::uint64_t ZaDwgR18PagedWriter::nextPageOffset(std::uint32_t size) {
  // Gaps at the end go: pages after the last one are written from there.
  if (!m_trimmed) m_out.resize(std::size_t(m_incremental->removeEndGaps()));
  m_trimmed = true;
  std::uint64_t offset = 0;
  IncSaveNamespace::GapsTreeNode* node = nullptr;
  return m_incremental->getOffsetOfSuitableGap(size, offset, node) ? offset : m_out.size();
}

std::uint64_t ZaDwgR18PagedWriter::placePage(std::int32_t id, const std::vector<std::uint8_t>& bytes) {
  // Called only for its trimming; the search is repeated below because the gap's node is needed
  // too.
  nextPageOffset(std::uint32_t(bytes.size()));
  const std::uint32_t size = std::uint32_t(bytes.size());
  std::uint64_t offset = 0;
  IncSaveNamespace::GapsTreeNode* node = nullptr;
  if (m_incremental->getOffsetOfSuitableGap(size, offset, node)) {
    m_incremental->placePageInGap(node, id, size, offset);
  } else {
    offset = m_out.size();
    // The output and the page index have to grow by the same amount, since the index is later
    // written as the page map.
    m_out.resize(std::size_t(offset + size));
    m_incremental->appendPage(id, size);
  }
  std::copy(bytes.begin(), bytes.end(), m_out.begin() + std::ptrdiff_t(offset));
  return offset;
}

void ZaDwgR18PagedWriter::createSection(const std::string& name, std::uint32_t maxPageSize, std::uint32_t compression,
                                        std::uint32_t encryption) {
  // The ids depend on the number of sections, so none can be added once they are assigned.
  if (m_idsAssigned) throw ZaError(eInvalidInput);
  ZaDwgR18FileSection s;
  s.name = name.substr(0, zadwgr18writer::kNameFieldSize);
  s.pageSize = maxPageSize;
  s.compression = compression;
  s.encryption = encryption;
  m_sections.push_back(std::move(s));
  m_written.push_back(false);
}

void ZaDwgR18PagedWriter::assignIds() {
  const std::uint32_t n = std::uint32_t(m_sections.size());
  // The first section gets 0 and the others count down: four sections get 0, 3, 2, 1.
  for (std::uint32_t i = 0; i < n; ++i) m_sections[i].sectionId = i == 0 ? 0 : n - i;
  m_idsAssigned = true;
}

// Pads the output to a multiple of 32 with at most 31 bytes from the start of the mask sequence.
void ZaDwgR18PagedWriter::align() {
  for (std::size_t i = 0; m_out.size() % 32 != 0; ++i) m_out.push_back(m_header.maskSequence[i]);
}

// Splits the data into pages and returns the file address of the first page's data, behind its
// 32-byte header. If no page is stored, the result is just the end of the output plus 32. Each
// section can be written once; an unknown name or data for a page size of 0 throws as well.
std::uint64_t ZaDwgR18PagedWriter::writeSection(std::string_view name, const std::uint8_t* data, std::size_t size) {
  if (!m_idsAssigned) assignIds();
  const auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& s) { return s.name == name; });
  if (it == m_sections.end() || m_written[std::size_t(it - m_sections.begin())] || (it->pageSize == 0 && size > 0))
    throw ZaError(eInvalidInput);
  m_written[std::size_t(it - m_sections.begin())] = true;
  ZaDwgR18FileSection& section = *it;
  section.length = size;
  if (!m_incremental) align();
  std::uint64_t address = m_out.size() + 32;
  std::vector<std::uint8_t> page(section.pageSize);
  for (std::size_t start = 0; start < size; start += section.pageSize) {
    const std::size_t n = std::min<std::size_t>(section.pageSize, size - start);
    std::fill(std::copy(data + start, data + start + n, page.begin()), page.end(), 0);
    const bool last = start + n == size;
    // A short last page of zeros is left out, while section.length still counts its bytes. A full
    // page of zeros is stored.
    if (last && n < section.pageSize && std::all_of(data + start, data + size, [](std::uint8_t b) { return b == 0; }))
      break;
    const std::uint64_t at = putPage(section, page.data(), start);
    if (start == 0) address = at + 32;
  }
  return address;
}

// Stores one page of exactly section.pageSize bytes, whose content begins at start within the
// section. The id and offset are known only after placing, so the page is recorded and masked at
// the end.
std::uint64_t ZaDwgR18PagedWriter::putPage(ZaDwgR18FileSection& section, const std::uint8_t* page, std::uint64_t start) {
  using namespace zadwgr18writer;
  std::vector<std::uint8_t> stored;
  if (section.compression == 2) m_compressor.compress(page, section.pageSize, stored);
  else stored.assign(page, page + section.pageSize);
  const std::uint32_t n = std::uint32_t(stored.size());
  // Taken before encryption; the header carries this sum, while its own sum is seeded with that of
  // the bytes as they lie in the file.
  const std::uint32_t dataSum = zaDwgR18Checksum(0, stored.data(), n);
  // The header's check sum starts from that of the bytes stored.
  std::uint32_t storedSum = dataSum;
  if (section.encryption == 1) {
    if (!m_crypt) throw ZaError(eDecryptionError);
    // The cipher is set to this page's section and start, so pages can be encrypted in any order.
    m_crypt->setDataPosition(section.sectionId, start);
    if (!m_crypt->encryptData(stored.data(), stored.size())) throw ZaError(eDecryptionError);
    storedSum = zaDwgR18Checksum(0, stored.data(), n);
  }
  std::vector<std::uint8_t> head;
  // The fourth value is the page's full size: for n = 1000 it is 32 + 1000 + 24 = 1056.
  for (std::uint32_t v : {0x4163043Bu, section.sectionId, n, 32 + n + ((0 - n) & 31)}) put32(head, v);
  put64(head, start);
  // Room for the header's own sum at byte 24, which must be 0 while that sum is taken.
  put32(head, 0);
  put32(head, dataSum);
  const std::uint32_t headSum = zaDwgR18Checksum(storedSum, head.data(), head.size());
  for (int i = 0; i < 4; ++i) head[24 + std::size_t(i)] = std::uint8_t(headSum >> (8 * i));
  std::vector<std::uint8_t> bytes = head;
  bytes.insert(bytes.end(), stored.begin(), stored.end());
  bytes.insert(bytes.end(), m_header.maskSequence.begin(), m_header.maskSequence.begin() + ((0 - n) & 31));
  const std::int32_t id = std::int32_t(++m_header.maxPageId);
  std::uint64_t offset = 0;
  if (m_incremental) {
    offset = placePage(id, bytes);
  } else {
    align();
    offset = m_out.size();
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    m_pageList.push_back({id, roundUp32(n) + 32, offset});
  }
  // The page header is masked with the page's own offset.
  const std::uint32_t mask = ZaDbFileLiterals::kDwgR18DataPageMask ^ std::uint32_t(offset);
  // Done in the output, after the sums, because the mask depends on where the page was placed.
  for (std::size_t i = 0; i < head.size(); ++i) m_out[std::size_t(offset) + i] ^= std::uint8_t(mask >> (8 * (i % 4)));
  section.pages.push_back({id, n, start});
  return offset;
}

// The system page: its 20-byte header, the compressed content, and the
// header again with sizes and checksum 0.
std::vector<std::uint8_t> ZaDwgR18PagedWriter::sysPage(std::uint32_t type, const std::vector<std::uint8_t>& content) {
  using namespace zadwgr18writer;
  std::vector<std::uint8_t> packed;
  m_compressor.compress(content.data(), content.size(), packed);
  std::vector<std::uint8_t> page;
  for (std::uint32_t v : {type, std::uint32_t(content.size()), std::uint32_t(packed.size()), 2u, 0u}) put32(page, v);
  // The sum runs over the header with its sum field still 0 and goes on over the packed bytes;
  // only then is it put in at byte 16.
  const std::uint32_t sum = zaDwgR18Checksum(zaDwgR18Checksum(0, page.data(), page.size()), packed.data(), packed.size());
  for (int i = 0; i < 4; ++i) page[16 + std::size_t(i)] = std::uint8_t(sum >> (8 * i));
  page.insert(page.end(), packed.begin(), packed.end());
  for (std::uint32_t v : {type, 0u, 0u, 2u, 0u}) put32(page, v);
  return page;
}

void ZaDwgR18PagedWriter::putSysPage(std::uint32_t type, const std::vector<std::uint8_t>& content) {
  const std::vector<std::uint8_t> page = sysPage(type, content);
  m_out.insert(m_out.end(), page.begin(), page.end());
}

// Writes 20 bytes, then 96 per section and 16 per stored page, so one section with two pages takes
// 148. It must run after the last data page is written.
std::vector<std::uint8_t> ZaDwgR18PagedWriter::sectionMapContent() const {
  using namespace zadwgr18writer;
  std::vector<std::uint8_t> map;
  const std::uint32_t n = std::uint32_t(m_sections.size());
  for (std::uint32_t v : {n, 2u, 0x7400u, 0u, n}) put32(map, v);
  for (const ZaDwgR18FileSection& s : m_sections) {
    // Pages with id 0 are left out of the count as well as the list below, so the two agree.
    const auto stored = std::count_if(s.pages.begin(), s.pages.end(), [](const auto& p) { return p.id != 0; });
    put64(map, s.length);
    for (std::uint32_t v : {std::uint32_t(stored), s.pageSize, s.descriptorValue, s.compression, s.sectionId, s.encryption})
      put32(map, v);
    std::uint8_t name[kNameFieldSize] = {};
    std::memcpy(name, s.name.data(), std::min(s.name.size(), kNameFieldSize));
    map.insert(map.end(), name, name + kNameFieldSize);
    for (const auto& p : s.pages) {
      if (p.id == 0) continue;
      put32(map, std::uint32_t(p.id));
      put32(map, p.dataSize);
      put64(map, p.start);
    }
  }
  return map;
}

std::vector<std::uint8_t> ZaDwgR18PagedWriter::finish(const ZaDwgR18PlainHeader& plain) {
  using namespace zadwgr18writer;
  if (m_incremental) return finishIncremental(plain);
  if (!m_idsAssigned) assignIds();
  const std::vector<std::uint8_t> sectionMap = sectionMapContent();
  align();
  const std::uint64_t sectionMapAt = m_out.size();
  putSysPage(0x4163003B, sectionMap);
  // writeHeaderBlocks works out both map ids from maxPageId, so the section map must take the
  // first step of two and the page map the second: from 10 they become 12 and 14.
  m_header.maxPageId += 2;
  m_pageList.push_back({std::int32_t(m_header.maxPageId), roundUp32(m_out.size() - sectionMapAt), sectionMapAt});
  // The page map's own size is estimated before its content exists.
  const std::uint32_t pageMapSize = roundUp32(8 * m_pageList.size() + 8 + 40);
  align();
  const std::uint64_t pageMapAt = m_out.size();
  m_header.maxPageId += 2;
  m_pageList.push_back({std::int32_t(m_header.maxPageId), pageMapSize, pageMapAt});
  std::vector<std::uint8_t> pageMap;
  // An entry has no offset, so the list must be in the order of the pages in the file.
  for (const ZaDwgR18PageEntry& e : m_pageList) {
    put32(pageMap, std::uint32_t(e.id));
    put32(pageMap, e.size);
  }
  putSysPage(0x41630E3B, pageMap);
  m_header.lastPageId = std::int32_t(m_header.maxPageId);
  m_header.lastPageEnd = pageMapAt + pageMapSize - 0x100;
  m_header.pageCount = std::uint32_t(m_pageList.size());
  m_header.pageMapAddress = pageMapAt;
  writeHeaderBlocks(plain);
  return std::move(m_out);
}

// Expects maxPageId to be the page map's id and the other page fields to be set.
void ZaDwgR18PagedWriter::writeHeaderBlocks(const ZaDwgR18PlainHeader& plain) {
  m_header.pageMapId = std::int32_t(m_header.maxPageId);
  m_header.sectionMapId = std::int32_t(m_header.maxPageId - 2);
  // Set before the block is made, so that the copy at the end and the one at the start are alike.
  m_header.headerCopyAddress = m_out.size();
  std::uint8_t block[ZaDwgR18FileHeader::kBlockSize];
  m_header.write(block);
  m_out.insert(m_out.end(), block, block + sizeof block);
  plain.write(m_out.data());
  std::memcpy(m_out.data() + ZaDwgR18FileHeader::kFileOffset, block, sizeof block);
  // 0xEC is 236, so the tail of the mask sequence returns to its own position.
  std::copy(m_header.maskSequence.begin() + 236, m_header.maskSequence.end(), m_out.begin() + 0xEC);
}

// The section map goes into a gap that holds it or after the last page,
// the page map after the last page; the gaps are counted in the header.
std::vector<std::uint8_t> ZaDwgR18PagedWriter::finishIncremental(const ZaDwgR18PlainHeader& plain) {
  using namespace zadwgr18writer;
  // Made before the section map gets its own page, so it lists only the pages of sections.
  std::vector<std::uint8_t> sectionMap = sysPage(0x4163003B, sectionMapContent());
  for (std::size_t i = 0; sectionMap.size() % 32 != 0; ++i) sectionMap.push_back(m_header.maskSequence[i]);
  m_header.maxPageId += 2;
  placePage(std::int32_t(m_header.maxPageId), sectionMap);
  m_header.maxPageId += 2;
  const std::int32_t pageMapId = std::int32_t(m_header.maxPageId);
  // Its own entry is in the map: its size is bounded first, from the
  // content's size and the coder's worst growth.
  const std::size_t contentSize = m_incremental->pageMapContent().size() + 8;
  const std::uint32_t pageMapSize = roundUp32(contentSize + contentSize / 16 + 64);
  const std::uint64_t pageMapAt = m_out.size();
  m_out.resize(std::size_t(pageMapAt + pageMapSize));
  // Must come before the content is taken again below, or the map would lack its own entry.
  m_incremental->appendPage(pageMapId, pageMapSize);
  std::vector<std::uint8_t> pageMap = sysPage(0x41630E3B, m_incremental->pageMapContent());
  if (pageMap.size() > pageMapSize) throw ZaError(eOutOfRange);
  pageMap.resize(pageMapSize, 0);
  std::copy(pageMap.begin(), pageMap.end(), m_out.begin() + std::ptrdiff_t(pageMapAt));
  // Read only now, because placing the section map may have used up or changed a gap.
  const IncSaveNamespace::GapsTree& gaps = m_incremental->gapsTree();
  IncSaveNamespace::GapsTreeNode* root = gaps.getRoot();
  auto gapId = [](const IncSaveNamespace::GapsTreeNode* n) { return n ? (*n->getNodeValue())->getPageId() : 0; };
  // The header names the root and the tree's outermost nodes (the root
  // itself where it has no child on that side).
  m_header.rootGapId = gapId(root);
  m_header.leftGapId = root ? gapId(root->getLeftmostNodeOfSubtree()) : 0;
  m_header.rightGapId = root ? gapId(root->getRightmostNodeOfSubtree()) : 0;
  m_header.gapCount = std::uint32_t(gaps.getNodesQty());
  m_header.gapIdCounter = m_incremental->gapIdCounter();
  m_header.pageCount = std::uint32_t(m_incremental->pageIndex().size());
  m_header.lastPageId = pageMapId;
  m_header.lastPageEnd = pageMapAt + pageMapSize - 0x100;
  m_header.pageMapAddress = pageMapAt;
  writeHeaderBlocks(plain);
  return std::move(m_out);
}
