// The directory's entries as a red-black tree per storage: adding and
// clearing entries with their free list, and inserting and removing a
// storage's children with the rotations that keep each tree balanced.
#include <cwchar>

#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
constexpr std::uint8_t kZaSsrwTree_red = 0, kZaSsrwTree_black = 1;

DirEntry& ZaSsrwTree_at(SsrwRootStorage& root, std::int32_t i) { return i < 0 ? root.nil : root.toc[std::size_t(i)]; }

// The top of a child tree has no parent; the storage's child link names it.
void ZaSsrwTree_replaceInParent(SsrwRootStorage& root, std::int32_t& top, std::int32_t old, std::int32_t with) {
  std::int32_t p = ZaSsrwTree_at(root, old).parent;
  if (p < 0) top = with;
  else if (ZaSsrwTree_at(root, p).left == old) ZaSsrwTree_at(root, p).left = with;
  else ZaSsrwTree_at(root, p).right = with;
}

void ZaSsrwTree_rotate(SsrwRootStorage& root, std::int32_t& top, std::int32_t x, bool left) {
  DirEntry& ex = ZaSsrwTree_at(root, x);
  std::int32_t y = left ? ex.right : ex.left;
  DirEntry& ey = ZaSsrwTree_at(root, y);
  std::int32_t inner = left ? ey.left : ey.right;
  (left ? ex.right : ex.left) = inner;
  if (inner >= 0) ZaSsrwTree_at(root, inner).parent = x;
  ey.parent = ex.parent;
  ZaSsrwTree_replaceInParent(root, top, x, y);
  (left ? ey.left : ey.right) = x;
  ex.parent = y;
}

void ZaSsrwTree_insertFixup(SsrwRootStorage& root, std::int32_t& top, std::int32_t x) {
  while (x != top && ZaSsrwTree_at(root, ZaSsrwTree_at(root, x).parent).colour == kZaSsrwTree_red) {
    std::int32_t p = ZaSsrwTree_at(root, x).parent, g = ZaSsrwTree_at(root, p).parent;
    bool pLeft = ZaSsrwTree_at(root, g).left == p;
    std::int32_t u = pLeft ? ZaSsrwTree_at(root, g).right : ZaSsrwTree_at(root, g).left;
    if (ZaSsrwTree_at(root, u).colour == kZaSsrwTree_red) {
      ZaSsrwTree_at(root, p).colour = ZaSsrwTree_at(root, u).colour = kZaSsrwTree_black;
      ZaSsrwTree_at(root, g).colour = kZaSsrwTree_red;
      x = g;
      continue;
    }
    if (x == (pLeft ? ZaSsrwTree_at(root, p).right : ZaSsrwTree_at(root, p).left)) {
      x = p;
      ZaSsrwTree_rotate(root, top, x, pLeft);
    }
    std::int32_t xp = ZaSsrwTree_at(root, x).parent;
    ZaSsrwTree_at(root, xp).colour = kZaSsrwTree_black;
    std::int32_t xg = ZaSsrwTree_at(root, xp).parent;
    if (xg >= 0) {
      ZaSsrwTree_at(root, xg).colour = kZaSsrwTree_red;
      ZaSsrwTree_rotate(root, top, xg, !pLeft);
    }
  }
  ZaSsrwTree_at(root, top).colour = kZaSsrwTree_black;
}

void ZaSsrwTree_removeFixup(SsrwRootStorage& root, std::int32_t& top, std::int32_t x) {
  while (x != top && ZaSsrwTree_at(root, x).colour == kZaSsrwTree_black) {
    std::int32_t p = ZaSsrwTree_at(root, x).parent;
    bool xLeft = ZaSsrwTree_at(root, p).left == x;
    auto sibling = [&] { return xLeft ? ZaSsrwTree_at(root, p).right : ZaSsrwTree_at(root, p).left; };
    std::int32_t w = sibling();
    if (ZaSsrwTree_at(root, w).colour == kZaSsrwTree_red) {
      ZaSsrwTree_at(root, w).colour = kZaSsrwTree_black;
      ZaSsrwTree_at(root, p).colour = kZaSsrwTree_red;
      ZaSsrwTree_rotate(root, top, p, xLeft);
      w = sibling();
    }
    DirEntry& ew = ZaSsrwTree_at(root, w);
    std::int32_t nearSide = xLeft ? ew.left : ew.right, farSide = xLeft ? ew.right : ew.left;
    if (ZaSsrwTree_at(root, nearSide).colour == kZaSsrwTree_black && ZaSsrwTree_at(root, farSide).colour == kZaSsrwTree_black) {
      ew.colour = kZaSsrwTree_red;
      x = p;
      continue;
    }
    if (ZaSsrwTree_at(root, farSide).colour == kZaSsrwTree_black) {
      ZaSsrwTree_at(root, nearSide).colour = kZaSsrwTree_black;
      ew.colour = kZaSsrwTree_red;
      ZaSsrwTree_rotate(root, top, w, !xLeft);
      w = sibling();
    }
    DirEntry& ew2 = ZaSsrwTree_at(root, w);
    ew2.colour = ZaSsrwTree_at(root, p).colour;
    ZaSsrwTree_at(root, p).colour = kZaSsrwTree_black;
    ZaSsrwTree_at(root, xLeft ? ew2.right : ew2.left).colour = kZaSsrwTree_black;
    ZaSsrwTree_rotate(root, top, p, xLeft);
    x = top;
  }
  ZaSsrwTree_at(root, x).colour = kZaSsrwTree_black;
}

void ZaSsrwTree_clear(DirEntry& e, std::int32_t index) {
  e = DirEntry();
  e.index = index;
  e.type = kEntryUnused;
  e.colour = kZaSsrwTree_red;
}
}  // namespace

std::int32_t tocAddEntry(SsrwRootStorage& root) {
  std::int32_t index;
  if (!root.freeEntries.empty()) {
    index = root.freeEntries.back();
    root.freeEntries.pop_back();
  } else {
    index = std::int32_t(root.toc.size());
    root.toc.emplace_back();
  }
  ZaSsrwTree_clear(root.toc[std::size_t(index)], index);
  return index;
}

int directoryInitEntry(DirEntry& entry, const wchar_t* name, std::uint8_t type) {
  std::size_t n = std::wcslen(name);
  if (n > kMaxName) return SSTG_ERROR_ILLEGAL_CALL;
  entry.name.assign(name, n);
  entry.nameLength = std::uint16_t(2 * (n + 1));
  entry.type = type;
  return SSTG_OK;
}

int tocInvalidateEntry(SsrwRootStorage& root, std::int32_t index) {
  if (index < 0 || std::size_t(index) >= root.toc.size()) return SSTG_ERROR_NO_SUCH_ENTRY;
  DirEntry& e = root.toc[std::size_t(index)];
  e.index = -1;
  e.left = e.right = e.child = e.parent = -1;
  e.type = kEntryUnused;
  if (std::size_t(index) + 1 == root.toc.size()) root.toc.pop_back();
  else root.freeEntries.push_back(index);
  return SSTG_OK;
}

int directoryInsertChild(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry) {
  std::int32_t& top = root.toc[std::size_t(storage)].child;
  DirEntry& e = root.toc[std::size_t(entry)];
  e.left = e.right = e.parent = -1;
  if (top < 0) {
    top = entry;
    e.colour = kZaSsrwTree_black;
    return SSTG_OK;
  }
  std::int32_t at = top, last = -1;
  int c = 0;
  while (at >= 0) {
    c = compareNames(root.toc[std::size_t(at)].name, e.name);
    if (c == 0) return SSTG_ERROR_ACCESS_DENIED;
    last = at;
    at = c < 0 ? root.toc[std::size_t(at)].right : root.toc[std::size_t(at)].left;
  }
  e.parent = last;
  (c < 0 ? root.toc[std::size_t(last)].right : root.toc[std::size_t(last)].left) = entry;
  e.colour = kZaSsrwTree_red;
  ZaSsrwTree_insertFixup(root, top, entry);
  return SSTG_OK;
}

void directoryRemoveEntry(SsrwRootStorage& root, std::int32_t storage, std::int32_t z) {
  std::int32_t top = root.toc[std::size_t(storage)].child;
  DirEntry& ez = root.toc[std::size_t(z)];
  std::int32_t y = z;
  if (ez.left >= 0 && ez.right >= 0)
    for (y = ez.right; root.toc[std::size_t(y)].left >= 0;) y = root.toc[std::size_t(y)].left;
  DirEntry& ey = root.toc[std::size_t(y)];
  std::int32_t x = ey.left >= 0 ? ey.left : ey.right;
  ZaSsrwTree_at(root, x).parent = ey.parent;
  ZaSsrwTree_replaceInParent(root, top, y, x);
  std::uint8_t removedColour = ey.colour;
  if (y != z) {
    // y takes z's place: its links, parent and colour.
    ey.left = ez.left;
    ey.right = ez.right;
    ey.parent = ez.parent;
    ey.colour = ez.colour;
    if (ey.left >= 0) root.toc[std::size_t(ey.left)].parent = y;
    if (ey.right >= 0) root.toc[std::size_t(ey.right)].parent = y;
    if (x < 0 && root.nil.parent == z) root.nil.parent = y;
    ZaSsrwTree_replaceInParent(root, top, z, y);
  }
  if (removedColour == kZaSsrwTree_black) ZaSsrwTree_removeFixup(root, top, x);
  root.nil.parent = -1;
  ZaSsrwTree_clear(ez, z);
  root.toc[std::size_t(storage)].child = top;
}

void tocRemoveEntry(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry) {
  directoryRemoveEntry(root, storage, entry);
  root.freeEntries.push_back(entry);
}
}  // namespace ZaSsrw
