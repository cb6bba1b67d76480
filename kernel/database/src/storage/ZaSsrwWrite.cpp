// Writing a compound document: sectors written in place or at new numbers
// taken from the allocation table, chains linked in it, mini sectors placed
// in the root entry's stream, and the write-out that lays the directory,
// the mini FAT, the FAT, the DIFAT and the header down afresh.
//
// A document of one 100-byte stream written with 512-byte sectors ends as
//   header | sector 0: mini stream (2 × 64 bytes used) | sector 1: directory
//   | sector 2: mini FAT | sector 3: FAT
// with entry 0 (the root) starting at sector 0 with size 128, and the
// stream's entry starting at mini sector 0.
#include <algorithm>
#include <cstring>

#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
constexpr std::uint32_t kZaSsrwWrite_numberLimit = 0xFF000001u;
constexpr std::uint64_t kZaSsrwWrite_wideOffset = 0x7FFF0000u;

void ZaSsrwWrite_put16(std::uint8_t* b, std::uint16_t v) {
  b[0] = std::uint8_t(v);
  b[1] = std::uint8_t(v >> 8);
}
void ZaSsrwWrite_put32(std::uint8_t* b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = std::uint8_t(v >> (8 * i));
}

bool ZaSsrwWrite_isFree(const AllocTable& table, std::uint32_t n) {
  return std::binary_search(table.freeList.begin(), table.freeList.end(), n);
}

void ZaSsrwWrite_dropFree(AllocTable& table, std::uint32_t n) {
  auto it = std::lower_bound(table.freeList.begin(), table.freeList.end(), n);
  if (it != table.freeList.end() && *it == n) table.freeList.erase(it);
}
}  // namespace

int writeAt(SsrwRootStorage& root, std::uint64_t offset, const std::uint8_t* bytes, std::size_t n) {
  if (SsrwFseek(root.source, std::int64_t(offset), SEEK_SET) != 0 || SsrwFtell(root.source) != std::int64_t(offset)) return SSTG_ERROR_IO;
  // The cache no longer tells what the source holds wherever it was.
  root.cachedSector = -1;
  if (root.source->write(bytes, 1, n, root.source) != n) return SSTG_ERROR_IO;
  if (offset > kZaSsrwWrite_wideOffset) root.header.majorVersion = 4;
  root.sourceLength = std::max<std::uint64_t>(root.sourceLength, offset + n);
  return SSTG_OK;
}

int rewriteSector(SsrwRootStorage& root, std::uint32_t sector, const std::uint8_t* bytes) {
  return writeAt(root, (std::uint64_t(sector) + 1) * root.sectorSize, bytes, root.sectorSize);
}

void fatSetEntry(AllocTable& table, std::uint32_t index, std::uint32_t value) {
  if (table.entries.size() <= index) table.entries.resize(std::size_t(index) + 1, kEndOfChain);
  for (std::uint32_t i = table.length; i < index; ++i) {
    table.entries[i] = kEndOfChain;
    table.freeList.push_back(i);
  }
  table.entries[index] = value;
  ZaSsrwWrite_dropFree(table, index);
  if (index >= table.length) table.length = index + 1;
}

void fatUpdate(AllocTable& table, std::uint32_t index, std::uint32_t value) {
  fatSetEntry(table, index, value);
  if (value <= kMaxRegSect) fatSetEntry(table, value, kEndOfChain);
}

// The lowest free number, or the table's length: a chain end until linked.
std::uint32_t allocateEntry(AllocTable& table) {
  std::uint32_t n = table.freeList.empty() ? table.length : table.freeList.front();
  fatSetEntry(table, n, kEndOfChain);
  return n;
}

void freeSectors(AllocTable& table, const std::vector<std::uint32_t>& sectors) {
  for (std::uint32_t s : sectors) {
    if (s >= table.length || ZaSsrwWrite_isFree(table, s)) continue;
    table.entries[s] = kEndOfChain;
    table.freeList.insert(std::lower_bound(table.freeList.begin(), table.freeList.end(), s), s);
  }
}

int writeSector(SsrwRootStorage& root, const std::uint8_t* bytes, bool waiveLimit, std::uint32_t& sector) {
  std::uint32_t n = root.fat.freeList.empty() ? root.fat.length : root.fat.freeList.front();
  if (!waiveLimit && n >= kZaSsrwWrite_numberLimit) return SSTG_ERROR_ACCESS_DENIED;
  if (int rc = rewriteSector(root, n, bytes)) return rc;
  fatSetEntry(root.fat, n, kEndOfChain);
  sector = n;
  return SSTG_OK;
}

namespace {
// Entry 0's chain, shared with every reader of the mini stream and kept by
// the document while mini sectors are written into it.
int ZaSsrwWrite_container(SsrwRootStorage& root, ChainBlock*& out) {
  DirEntry& top = root.toc[0];
  if (!top.block) {
    auto block = std::make_shared<ChainBlock>();
    block->size = top.size;
    std::uint64_t need = (top.size + root.sectorSize - 1) / root.sectorSize;
    if (need > root.fat.length) return SSTG_ERROR_IO;
    if (int rc = fatGetChain(root.fat, top.startSector, std::int64_t(need), block->chain)) return rc;
    block->chainLoaded = true;
    top.block = block;
  }
  root.miniContainer = top.block;
  out = top.block.get();
  return SSTG_OK;
}

int ZaSsrwWrite_growContainer(SsrwRootStorage& root, ChainBlock& c) {
  std::vector<std::uint8_t> zero(root.sectorSize, 0);
  std::uint32_t n = 0;
  if (int rc = writeSector(root, zero.data(), false, n)) return rc;
  if (c.chain.empty()) root.toc[0].startSector = n;
  else fatUpdate(root.fat, c.chain.back(), n);
  c.chain.push_back(n);
  return SSTG_OK;
}
}  // namespace

int rootStorageWriteMiniSector(SsrwRootStorage& root, const std::uint8_t* bytes, std::uint32_t& mini) {
  ChainBlock* c = nullptr;
  if (int rc = ZaSsrwWrite_container(root, c)) return rc;
  std::uint32_t m = root.miniFat.freeList.empty() ? root.miniFat.length : root.miniFat.freeList.front();
  if (m >= kZaSsrwWrite_numberLimit) return SSTG_ERROR_ACCESS_DENIED;
  std::uint32_t perSector = root.sectorSize / kMiniSize;
  while (c->chain.size() <= m / perSector) {
    if (int rc = ZaSsrwWrite_growContainer(root, *c)) return rc;
  }
  std::uint64_t at = (std::uint64_t(c->chain[m / perSector]) + 1) * root.sectorSize + std::uint64_t(m % perSector) * kMiniSize;
  if (int rc = writeAt(root, at, bytes, kMiniSize)) return rc;
  fatSetEntry(root.miniFat, m, kEndOfChain);
  c->size = std::max<std::uint64_t>(c->size, std::uint64_t(m + 1) * kMiniSize);
  root.toc[0].size = c->size;
  mini = m;
  return SSTG_OK;
}

void rootStorageSetDirty(SsrwRootStorage& root) {
  if (root.dirty) return;
  freeSectors(root.fat, root.difatSectors);
  freeSectors(root.fat, root.fatSectors);
  freeSectors(root.fat, root.miniFatSectors);
  freeSectors(root.fat, root.dirChain);
  root.dirty = true;
}

namespace {
void ZaSsrwWrite_trimFreeTail(AllocTable& table) {
  while (table.length > 0 && ZaSsrwWrite_isFree(table, table.length - 1)) {
    table.freeList.pop_back();
    --table.length;
  }
}

// The table's entries as little-endian sectors, FREESECT past its length
// and on its free list.
std::vector<std::uint8_t> ZaSsrwWrite_tableBytes(const AllocTable& table, std::uint32_t sectors, std::uint32_t sectorSize) {
  std::vector<std::uint8_t> out(std::size_t(sectors) * sectorSize, 0xFF);
  for (std::uint32_t i = 0; i < table.length && std::size_t(i) * 4 < out.size(); ++i)
    if (!ZaSsrwWrite_isFree(table, i)) ZaSsrwWrite_put32(out.data() + 4 * std::size_t(i), table.entries[i]);
  return out;
}

// Sectors appended at the FAT's end, past every free one.
int ZaSsrwWrite_append(SsrwRootStorage& root, const std::uint8_t* bytes, std::uint32_t value, std::uint32_t& at) {
  at = root.fat.length;
  if (int rc = rewriteSector(root, at, bytes)) return rc;
  fatSetEntry(root.fat, at, value);
  return SSTG_OK;
}

int ZaSsrwWrite_miniFat(SsrwRootStorage& root) {
  ZaSsrwWrite_trimFreeTail(root.miniFat);
  std::uint32_t sectors = (root.miniFat.length * 4 + root.sectorSize - 1) / root.sectorSize;
  root.header.miniFatSectors = sectors;
  root.header.firstMiniFatSector = kEndOfChain;
  std::vector<std::uint8_t> bytes = ZaSsrwWrite_tableBytes(root.miniFat, sectors, root.sectorSize);
  std::uint32_t previous = kEndOfChain;
  for (std::uint32_t s = 0; s < sectors; ++s) {
    std::uint32_t at = 0;
    if (int rc = ZaSsrwWrite_append(root, bytes.data() + std::size_t(s) * root.sectorSize, kEndOfChain, at)) return rc;
    if (previous == kEndOfChain) root.header.firstMiniFatSector = at;
    else fatUpdate(root.fat, previous, at);
    previous = at;
  }
  return SSTG_OK;
}

// The FAT must list its own sectors and the DIFAT's: the smallest counts
// that hold the table with them.
void ZaSsrwWrite_fatCounts(std::uint32_t length, std::uint32_t perSector, std::uint32_t& fat, std::uint32_t& difat) {
  fat = 1;
  for (;;) {
    difat = fat > 109 ? (fat - 109 + perSector - 2) / (perSector - 1) : 0;
    if (std::uint64_t(fat) * perSector >= std::uint64_t(length) + fat + difat) return;
    ++fat;
  }
}

int ZaSsrwWrite_difat(SsrwRootStorage& root, const std::vector<std::uint32_t>& fatAt, std::uint32_t first, std::uint32_t count) {
  std::uint32_t per = root.sectorSize / 4 - 1;
  std::vector<std::uint8_t> b(root.sectorSize);
  for (std::uint32_t d = 0; d < count; ++d) {
    std::fill(b.begin(), b.end(), 0xFF);
    for (std::uint32_t i = 0; i < per; ++i) {
      std::size_t k = 109 + std::size_t(d) * per + i;
      if (k < fatAt.size()) ZaSsrwWrite_put32(b.data() + 4 * i, fatAt[k]);
    }
    ZaSsrwWrite_put32(b.data() + 4 * per, d + 1 < count ? first + d + 1 : kEndOfChain);
    if (int rc = rewriteSector(root, first + d, b.data())) return rc;
  }
  return SSTG_OK;
}

int ZaSsrwWrite_fat(SsrwRootStorage& root) {
  std::uint32_t per = root.sectorSize / 4, fat = 0, difat = 0, base = root.fat.length;
  ZaSsrwWrite_fatCounts(base, per, fat, difat);
  std::vector<std::uint32_t> fatAt;
  for (std::uint32_t i = 0; i < fat; ++i) {
    fatSetEntry(root.fat, base + i, kFatSect);
    fatAt.push_back(base + i);
  }
  for (std::uint32_t i = 0; i < difat; ++i) fatSetEntry(root.fat, base + fat + i, kDifSect);
  std::vector<std::uint8_t> bytes = ZaSsrwWrite_tableBytes(root.fat, fat, root.sectorSize);
  for (std::uint32_t i = 0; i < fat; ++i)
    if (int rc = rewriteSector(root, fatAt[i], bytes.data() + std::size_t(i) * root.sectorSize)) return rc;
  if (int rc = ZaSsrwWrite_difat(root, fatAt, base + fat, difat)) return rc;
  Header& h = root.header;
  h.fatSectors = fat;
  h.difatSectors = difat;
  h.firstDifatSector = difat ? base + fat : kEndOfChain;
  std::fill(h.difat, h.difat + 109, kFreeSect);
  for (std::uint32_t i = 0; i < fat && i < 109; ++i) h.difat[i] = fatAt[i];
  return SSTG_OK;
}

// The directory goes first into the lowest free sectors; what stays free is
// cut off the end or marked FREESECT; the tables follow at the end.
int ZaSsrwWrite_tables(SsrwRootStorage& root) {
  if (int rc = tocWrite(root)) return rc;
  ZaSsrwWrite_trimFreeTail(root.fat);
  if (int rc = ZaSsrwWrite_miniFat(root)) return rc;
  if (int rc = ZaSsrwWrite_fat(root)) return rc;
  return writeHeader(root);
}
}  // namespace

int writeHeader(SsrwRootStorage& root) {
  static const std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  const Header& h = root.header;
  std::vector<std::uint8_t> b(std::max<std::uint32_t>(512, root.sectorSize), 0);
  std::memcpy(b.data(), signature, 8);
  ZaSsrwWrite_put16(&b[24], 0x3E);
  ZaSsrwWrite_put16(&b[26], h.majorVersion);
  ZaSsrwWrite_put16(&b[28], 0xFFFE);
  ZaSsrwWrite_put16(&b[30], h.sectorShift);
  ZaSsrwWrite_put16(&b[32], h.miniShift);
  ZaSsrwWrite_put32(&b[40], h.dirSectors);
  ZaSsrwWrite_put32(&b[44], h.fatSectors);
  ZaSsrwWrite_put32(&b[48], h.firstDirSector);
  ZaSsrwWrite_put32(&b[56], h.miniCutoff);
  ZaSsrwWrite_put32(&b[60], h.firstMiniFatSector);
  ZaSsrwWrite_put32(&b[64], h.miniFatSectors);
  ZaSsrwWrite_put32(&b[68], h.firstDifatSector);
  ZaSsrwWrite_put32(&b[72], h.difatSectors);
  for (int i = 0; i < 109; ++i) ZaSsrwWrite_put32(&b[76 + 4 * std::size_t(i)], h.difat[i]);
  return writeAt(root, 0, b.data(), root.sectorSize < 512 ? 512 : root.sectorSize);
}

int rootStorageFinalWrite(SsrwRootStorage& root) {
  if (int rc = writeDocumentProperties(root)) return rc;
  // Every stream still open is finished first: its size and start reach
  // the directory before the directory is written.
  if (root.rootStorage) {
    if (int rc = closeStorageInternal(root.rootStorage.get())) return rc;
  }
  if (int rc = ZaSsrwWrite_tables(root)) return rc;
  // A source that cannot truncate (a file) keeps its length.
  SsrwFtruncate(root.source, (std::int64_t(root.fat.length) + 1) * root.sectorSize);
  return SSTG_OK;
}
}  // namespace ZaSsrw
