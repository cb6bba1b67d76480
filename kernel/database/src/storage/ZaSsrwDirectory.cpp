// The directory of a compound document: its 128-byte entries read from the
// directory chain, the trees of storage children checked and cut into real
// trees, and names looked up in them.
#include <algorithm>
#include <cwctype>

#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
std::uint32_t ZaSsrwDirectory_le32(const std::uint8_t* b) { return std::uint32_t(b[0] | b[1] << 8 | b[2] << 16) | std::uint32_t(b[3]) << 24; }
std::uint64_t ZaSsrwDirectory_le64(const std::uint8_t* b) { return ZaSsrwDirectory_le32(b) | std::uint64_t(ZaSsrwDirectory_le32(b + 4)) << 32; }

void ZaSsrwDirectory_fields(DirEntry& e, const std::uint8_t* b, bool wideSize) {
  for (int i = 0; i < 32; ++i) {
    wchar_t c = wchar_t(b[2 * i] | b[2 * i + 1] << 8);
    if (c == 0) break;
    e.name.push_back(c);
  }
  e.nameLength = std::uint16_t(b[64] | b[65] << 8);
  e.type = b[66];
  e.colour = b[67];
  std::copy(b + 80, b + 96, e.classId);
  e.stateBits = ZaSsrwDirectory_le32(b + 96);
  e.creationTime = ZaSsrwDirectory_le64(b + 100);
  e.modificationTime = ZaSsrwDirectory_le64(b + 108);
  e.startSector = ZaSsrwDirectory_le32(b + 116);
  e.size = wideSize ? ZaSsrwDirectory_le64(b + 120) : ZaSsrwDirectory_le32(b + 120);
}

// A link of the file: -1 for none, false for a value below -1.
bool ZaSsrwDirectory_link(const std::uint8_t* b, std::int32_t count, std::int32_t& link) {
  std::int32_t v = std::int32_t(ZaSsrwDirectory_le32(b));
  if (v < -1) return false;
  link = v >= count ? -1 : v;
  return true;
}

void ZaSsrwDirectory_readEntry(SsrwRootStorage& root, std::int32_t i, DirEntry& e) {
  std::uint32_t per = root.sectorSize / kEntrySize;
  const std::uint8_t* sector = nullptr;
  e.index = i;
  std::int32_t count = std::int32_t(root.toc.size());
  if (rootStorageReadSector(root, root.dirChain[std::size_t(i) / per], &sector) == SSTG_OK) {
    const std::uint8_t* b = sector + (std::size_t(i) % per) * kEntrySize;
    ZaSsrwDirectory_fields(e, b, root.header.majorVersion >= 4);
    if (ZaSsrwDirectory_link(b + 68, count, e.left) && ZaSsrwDirectory_link(b + 72, count, e.right) && ZaSsrwDirectory_link(b + 76, count, e.child)) {
      if (e.type == kEntryUnused) e.left = e.right = e.child = -1;
      return;
    }
  }
  // An entry that cannot be read stays as an empty stream without links.
  e = DirEntry();
  e.index = i;
  e.type = kEntryStream;
  e.valid = false;
}

}  // namespace

// Walks the trees from entry 0 without recursion. A link back to an entry
// on the current path, or to one already reached another way, is cut, so
// that every entry has one parent and no walk can loop or repeat itself.
int directoryNormalize(SsrwRootStorage& root) {
  std::vector<DirEntry>& toc = root.toc;
  std::vector<bool> reached(toc.size(), false);
  struct Step {
    std::int32_t entry;
    int next;
  };
  std::vector<Step> path{{0, 0}};
  reached[0] = true;
  while (!path.empty()) {
    Step& step = path.back();
    DirEntry& e = toc[std::size_t(step.entry)];
    if (step.next == 0 && e.type != 0 && e.type != 1 && e.type != 2 && e.type != 5) return SSTG_ERROR_ILLEGAL_CALL;
    if (step.next == 3) {
      path.pop_back();
      continue;
    }
    std::int32_t& link = step.next == 0 ? e.child : step.next == 1 ? e.left : e.right;
    bool isChild = step.next == 0;
    std::int32_t self = step.entry;
    ++step.next;
    if (link < 0) continue;
    if (reached[std::size_t(link)]) {
      link = -1;
      continue;
    }
    reached[std::size_t(link)] = true;
    toc[std::size_t(link)].parent = isChild ? -1 : self;
    path.push_back({link, 0});
  }
  return SSTG_OK;
}

int readDirectory(SsrwRootStorage& root) {
  if (int rc = fatGetChain(root.fat, root.header.firstDirSector, -1, root.dirChain)) return rc;
  std::uint64_t count = std::uint64_t(root.dirChain.size()) * root.sectorSize / kEntrySize;
  if (count == 0) return SSTG_ERROR_NO_SUCH_ENTRY;
  if (count > 0x7FFFFFFFu) return SSTG_ERROR_CORRUPT_FILE;
  root.toc.assign(std::size_t(count), DirEntry());
  for (std::int32_t i = 0; i < std::int32_t(count); ++i) ZaSsrwDirectory_readEntry(root, i, root.toc[std::size_t(i)]);
  if (int rc = directoryNormalize(root)) return rc;
  root.nil = DirEntry();
  root.nil.colour = 1;
  root.freeEntries.clear();
  for (std::int32_t i = std::int32_t(count) - 1; i >= 0; --i)
    if (root.toc[std::size_t(i)].type == kEntryUnused) root.freeEntries.push_back(i);
  return SSTG_OK;
}

namespace {
void ZaSsrwDirectory_put32(std::uint8_t* b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = std::uint8_t(v >> (8 * i));
}
void ZaSsrwDirectory_put64(std::uint8_t* b, std::uint64_t v) {
  ZaSsrwDirectory_put32(b, std::uint32_t(v));
  ZaSsrwDirectory_put32(b + 4, std::uint32_t(v >> 32));
}
}  // namespace

// The entry's 128 bytes: names as 32 units of their low 16 bits, zero
// filled; the size always 8 bytes wide.
void writeDirEntry(const DirEntry& e, std::uint8_t* b) {
  std::fill(b, b + kEntrySize, 0);
  for (std::size_t i = 0; i < e.name.size() && i < kMaxName; ++i) {
    b[2 * i] = std::uint8_t(e.name[i]);
    b[2 * i + 1] = std::uint8_t(std::uint32_t(e.name[i]) >> 8);
  }
  b[64] = std::uint8_t(e.nameLength);
  b[65] = std::uint8_t(e.nameLength >> 8);
  b[66] = e.type;
  b[67] = e.colour;
  ZaSsrwDirectory_put32(b + 68, std::uint32_t(e.left));
  ZaSsrwDirectory_put32(b + 72, std::uint32_t(e.right));
  ZaSsrwDirectory_put32(b + 76, std::uint32_t(e.child));
  std::copy(e.classId, e.classId + 16, b + 80);
  ZaSsrwDirectory_put32(b + 96, e.stateBits);
  ZaSsrwDirectory_put64(b + 100, e.creationTime);
  ZaSsrwDirectory_put64(b + 108, e.modificationTime);
  ZaSsrwDirectory_put32(b + 116, e.startSector);
  ZaSsrwDirectory_put64(b + 120, e.size);
}

int tocWrite(SsrwRootStorage& root) {
  std::uint32_t per = root.sectorSize / kEntrySize;
  std::uint32_t sectors = (std::uint32_t(root.toc.size()) + per - 1) / per;
  root.header.dirSectors = root.sectorSize == 512 ? 0 : sectors;
  std::vector<std::uint8_t> buffer(root.sectorSize);
  DirEntry unused;
  unused.startSector = 0;
  std::uint32_t previous = kEndOfChain;
  for (std::uint32_t s = 0; s < sectors; ++s) {
    for (std::uint32_t k = 0; k < per; ++k) {
      std::size_t i = std::size_t(s) * per + k;
      writeDirEntry(i < root.toc.size() ? root.toc[i] : unused, buffer.data() + k * kEntrySize);
    }
    std::uint32_t at = 0;
    if (int rc = writeSector(root, buffer.data(), true, at)) return rc;
    if (previous == kEndOfChain) root.header.firstDirSector = at;
    else fatUpdate(root.fat, previous, at);
    previous = at;
  }
  return SSTG_OK;
}

int compareNames(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wint_t x = std::towupper(wint_t(a[i])), y = std::towupper(wint_t(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int findChild(const SsrwRootStorage& root, std::int32_t storage, const wchar_t* name, std::int32_t& found) {
  const DirEntry& s = root.toc[std::size_t(storage)];
  if (s.type != kEntryStorage && s.type != kEntryRoot) return SSTG_ERROR_ILLEGAL_CALL;
  std::wstring sought(name);
  for (std::int32_t at = s.child; at >= 0;) {
    int c = compareNames(root.toc[std::size_t(at)].name, sought);
    if (c == 0) {
      found = at;
      return SSTG_OK;
    }
    at = c < 0 ? root.toc[std::size_t(at)].right : root.toc[std::size_t(at)].left;
  }
  return SSTG_ERROR_NO_SUCH_ENTRY;
}

void treeOrder(const SsrwRootStorage& root, std::int32_t top, std::vector<std::int32_t>& out) {
  std::vector<std::int32_t> stack;
  if (top >= 0) stack.push_back(top);
  while (!stack.empty()) {
    std::int32_t at = stack.back();
    stack.pop_back();
    out.push_back(at);
    const DirEntry& e = root.toc[std::size_t(at)];
    if (e.right >= 0) stack.push_back(e.right);
    if (e.left >= 0) stack.push_back(e.left);
  }
}

std::uint32_t countTree(const SsrwRootStorage& root, std::int32_t top) {
  std::vector<std::int32_t> order;
  treeOrder(root, top, order);
  return std::uint32_t(order.size());
}
}  // namespace ZaSsrw
