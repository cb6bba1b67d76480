// The header, the one-sector read cache, the allocation tables and their
// chains. Every sector number and count is checked against the table and
// the source's length before anything is allocated or followed.
#include <algorithm>
#include <cstring>

#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
std::uint16_t ZaSsrwSectors_le16(const std::uint8_t* b) { return std::uint16_t(b[0] | b[1] << 8); }
std::uint32_t ZaSsrwSectors_le32(const std::uint8_t* b) { return std::uint32_t(b[0] | b[1] << 8 | b[2] << 16) | std::uint32_t(b[3]) << 24; }
const std::uint8_t kZaSsrwSectors_signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool ZaSsrwSectors_allZero(const std::uint8_t* b, std::size_t n) {
  return std::all_of(b, b + n, [](std::uint8_t c) { return c == 0; });
}

void ZaSsrwSectors_fields(Header& h, const std::uint8_t* b) {
  h.majorVersion = ZaSsrwSectors_le16(b + 26);
  h.sectorShift = ZaSsrwSectors_le16(b + 30);
  h.miniShift = ZaSsrwSectors_le16(b + 32);
  h.dirSectors = ZaSsrwSectors_le32(b + 40);
  h.fatSectors = ZaSsrwSectors_le32(b + 44);
  h.firstDirSector = ZaSsrwSectors_le32(b + 48);
  h.miniCutoff = ZaSsrwSectors_le32(b + 56);
  h.firstMiniFatSector = ZaSsrwSectors_le32(b + 60);
  h.miniFatSectors = ZaSsrwSectors_le32(b + 64);
  h.firstDifatSector = ZaSsrwSectors_le32(b + 68);
  h.difatSectors = ZaSsrwSectors_le32(b + 72);
  for (int i = 0; i < 109; ++i) h.difat[i] = ZaSsrwSectors_le32(b + 76 + 4 * i);
}

// The number of whole or partial sectors the source holds after the header.
std::uint64_t ZaSsrwSectors_fileSectors(const SsrwRootStorage& root) {
  return root.sourceLength <= root.sectorSize ? 0 : (root.sourceLength - root.sectorSize + root.sectorSize - 1) / root.sectorSize;
}
}  // namespace

int readHeader(SsrwRootStorage& root) {
  // The first 76 bytes decide whether this is a compound file at all; a
  // source too short for them, or for the rest of the header, is a read
  // failure.
  std::uint8_t b[512];
  if (SsrwFseek(root.source, 0, SEEK_SET) != 0 || SsrwFread(b, 1, 76, root.source) != 76) return SSTG_ERROR_IO;
  if (std::memcmp(b, kZaSsrwSectors_signature, 8) != 0 || ZaSsrwSectors_le16(b + 28) != 0xFFFE) return SSTG_ERROR_NOT_COMPOUND_FILE;
  if (SsrwFread(b + 76, 1, 512 - 76, root.source) != 512 - 76) return SSTG_ERROR_IO;
  if (!ZaSsrwSectors_allZero(b + 8, 16) || !ZaSsrwSectors_allZero(b + 34, 6)) return SSTG_ERROR_IO;
  ZaSsrwSectors_fields(root.header, b);
  // Sector sizes below one directory entry cannot hold the directory; very
  // large ones are not compound files of any version.
  if (root.header.sectorShift < 7 || root.header.sectorShift > 16 || root.header.miniShift != 6) return SSTG_ERROR_NOT_COMPOUND_FILE;
  root.sectorSize = 1u << root.header.sectorShift;
  root.sectorBuffer.assign(root.sectorSize, 0);
  return SSTG_OK;
}

int rootStorageReadSector(SsrwRootStorage& root, std::uint32_t sector, const std::uint8_t** bytes) {
  *bytes = nullptr;
  if (root.cachedSector == std::int64_t(sector)) {
    *bytes = root.sectorBuffer.data();
    return root.status = SSTG_OK;
  }
  std::int64_t at = (std::int64_t(sector) + 1) * root.sectorSize;
  if (SsrwFseek(root.source, at, SEEK_SET) != 0 || SsrwFtell(root.source) != at) return root.status = SSTG_ERROR_IO;
  std::fill(root.sectorBuffer.begin(), root.sectorBuffer.end(), 0);
  std::size_t got = SsrwFread(root.sectorBuffer.data(), 1, root.sectorSize, root.source);
  root.cachedSector = -1;
  if (got == 0) return root.status = SSTG_ERROR_IO;
  if (got == root.sectorSize) root.cachedSector = sector;
  *bytes = root.sectorBuffer.data();
  return root.status = SSTG_OK;
}

int collectFatSectors(SsrwRootStorage& root, std::vector<std::uint32_t>& sectors) {
  const Header& h = root.header;
  std::uint64_t fileSectors = ZaSsrwSectors_fileSectors(root);
  // A FAT with more sectors than the file has cannot be real: refused before
  // its table is allocated.
  if (h.fatSectors > fileSectors) return SSTG_ERROR_CORRUPT_FILE;
  sectors.assign(h.difat, h.difat + std::min<std::uint32_t>(h.fatSectors, 109));
  if (h.fatSectors <= 109) return SSTG_OK;
  std::uint32_t perDifat = root.sectorSize / 4 - 1;
  if (h.difatSectors != (h.fatSectors - 109 + perDifat - 1) / perDifat) return SSTG_ERROR_IO;
  if (h.firstDifatSector >= fileSectors) return SSTG_ERROR_CORRUPT_FILE;
  std::uint32_t next = h.firstDifatSector;
  for (std::uint32_t d = 0; d < h.difatSectors && sectors.size() < h.fatSectors; ++d) {
    const std::uint8_t* b = nullptr;
    if (next > kMaxRegSect || next >= fileSectors) return SSTG_ERROR_CORRUPT_FILE;
    if (int rc = rootStorageReadSector(root, next, &b)) return rc;
    root.difatSectors.push_back(next);
    for (std::uint32_t i = 0; i < perDifat && sectors.size() < h.fatSectors; ++i) sectors.push_back(ZaSsrwSectors_le32(b + 4 * i));
    next = ZaSsrwSectors_le32(b + 4 * perDifat);
  }
  return sectors.size() == h.fatSectors ? SSTG_OK : SSTG_ERROR_CORRUPT_FILE;
}

int fatReadFat(SsrwRootStorage& root, AllocTable& table, const std::vector<std::uint32_t>& sectors, std::uint32_t unit) {
  (void)unit;
  std::uint32_t per = root.sectorSize / 4;
  table.entries.assign(std::size_t(per) * sectors.size(), 0);
  table.freeList.clear();
  table.length = std::uint32_t(table.entries.size());
  if (sectors.empty() || sectors[0] == kEndOfChain) return SSTG_OK;
  std::int64_t lastUsed = -1;
  for (std::size_t s = 0; s < sectors.size(); ++s) {
    const std::uint8_t* b = nullptr;
    if (sectors[s] > kMaxRegSect) return SSTG_ERROR_CORRUPT_FILE;
    if (int rc = rootStorageReadSector(root, sectors[s], &b)) return rc;
    for (std::uint32_t i = 0; i < per; ++i) {
      std::uint32_t v = ZaSsrwSectors_le32(b + 4 * i), at = std::uint32_t(s * per + i);
      table.entries[at] = v == kFreeSect ? kEndOfChain : v;
      if (v == kFreeSect) table.freeList.push_back(at);
      else lastUsed = at;
    }
  }
  if (lastUsed >= 0) {
    table.length = std::uint32_t(lastUsed + 1);
    table.freeList.erase(std::lower_bound(table.freeList.begin(), table.freeList.end(), table.length), table.freeList.end());
  }
  return SSTG_OK;
}

int countChain(const AllocTable& table, std::uint32_t start, std::uint32_t& count) {
  count = 0;
  for (std::uint32_t s = start; s != kEndOfChain; s = table.entries[s]) {
    // A walk longer than the table has entries is a loop.
    if (s >= table.length || count >= table.length) return SSTG_ERROR_CORRUPT_FILE;
    if (std::binary_search(table.freeList.begin(), table.freeList.end(), s)) return SSTG_ERROR_CORRUPT_FILE;
    ++count;
  }
  return SSTG_OK;
}

int fatGetChain(const AllocTable& table, std::uint32_t start, std::int64_t count, std::vector<std::uint32_t>& chain) {
  chain.clear();
  if (count < 0) {
    std::uint32_t n = 0;
    if (int rc = countChain(table, start, n)) return rc;
    count = n;
  }
  if (count == 0) return SSTG_OK;
  if (count > std::int64_t(table.length)) return SSTG_ERROR_IO;
  if (start >= table.length) return SSTG_ERROR_CORRUPT_FILE;
  chain.reserve(std::size_t(count));
  // A chain that comes back to one of its own sectors would read the same
  // bytes twice: it is as corrupt as one that runs off the table.
  std::vector<bool> seen(table.length, false);
  std::uint32_t s = start;
  for (std::int64_t i = 0; i < count; ++i) {
    if (s >= table.length || seen[s] || std::binary_search(table.freeList.begin(), table.freeList.end(), s)) {
      chain.clear();
      return SSTG_ERROR_CORRUPT_FILE;
    }
    seen[s] = true;
    chain.push_back(s);
    s = table.entries[s];
  }
  return SSTG_OK;
}
}  // namespace ZaSsrw
