// The red-black trees of a storage's children: inserting and removing keep
// every tree ordered by name (shorter names first, then without case) and
// balanced, a name is never there twice, and freed entries are reused last
// freed first.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "storage/ZaSsrwImpl.h"

namespace zatest_ZaSsrwDirectoryTreeTest {
using namespace ZaSsrw;

// A document of one root entry, kept in memory only.
struct Doc {
  Doc() {
    root.nil.colour = 1;
    std::int32_t top = tocAddEntry(root);
    directoryInitEntry(root.toc[std::size_t(top)], L"Root Entry", kEntryRoot);
    root.toc[std::size_t(top)].child = -1;
  }
  std::int32_t add(const std::wstring& name) {
    std::int32_t e = tocAddEntry(root);
    EXPECT_EQ(directoryInitEntry(root.toc[std::size_t(e)], name.c_str(), kEntryStream), SSTG_OK);
    int rc = directoryInsertChild(root, 0, e);
    if (rc != SSTG_OK) {
      tocInvalidateEntry(root, e);
      return -rc;
    }
    return e;
  }
  // The black height of the subtree, or -1 when a rule is broken.
  int check(std::int32_t at, std::int32_t parent) const {
    if (at < 0) return 1;
    const DirEntry& e = root.toc[std::size_t(at)];
    if (e.parent != parent) return -1;
    for (std::int32_t kid : {e.left, e.right})
      if (kid >= 0 && e.colour == 0 && root.toc[std::size_t(kid)].colour == 0) return -1;
    if (e.left >= 0 && compareNames(root.toc[std::size_t(e.left)].name, e.name) >= 0) return -1;
    if (e.right >= 0 && compareNames(root.toc[std::size_t(e.right)].name, e.name) <= 0) return -1;
    int l = check(e.left, at), r = check(e.right, at);
    if (l < 0 || l != r) return -1;
    return l + (e.colour == 1 ? 1 : 0);
  }
  bool valid() const {
    std::int32_t top = root.toc[0].child;
    return top < 0 || (root.toc[std::size_t(top)].colour == 1 && check(top, -1) > 0);
  }
  SsrwRootStorage root;
};

TEST(SsrwDirectoryTree, InsertsInNameOrderAndStaysBalanced) {
  Doc doc;
  for (const wchar_t* n : {L"B", L"A", L"C", L"AA"}) ASSERT_GT(doc.add(n), 0);
  EXPECT_TRUE(doc.valid());
  std::int32_t found = -1;
  ASSERT_EQ(findChild(doc.root, 0, L"aa", found), SSTG_OK);
  EXPECT_EQ(doc.root.toc[std::size_t(found)].name, L"AA");
  // "AA" is longer than "C", so it sorts after it: the rightmost entry.
  std::int32_t at = doc.root.toc[0].child;
  while (doc.root.toc[std::size_t(at)].right >= 0) at = doc.root.toc[std::size_t(at)].right;
  EXPECT_EQ(doc.root.toc[std::size_t(at)].name, L"AA");
  EXPECT_EQ(doc.add(L"b"), -SSTG_ERROR_ACCESS_DENIED);  // names compare without case
  EXPECT_TRUE(doc.valid());
  EXPECT_EQ(countTree(doc.root, doc.root.toc[0].child), 4u);
}

TEST(SsrwDirectoryTree, NamesOfMoreThan31CharactersAreRefused) {
  DirEntry e;
  EXPECT_EQ(directoryInitEntry(e, std::wstring(31, L'x').c_str(), kEntryStream), SSTG_OK);
  EXPECT_EQ(e.nameLength, 64);
  EXPECT_EQ(directoryInitEntry(e, std::wstring(32, L'x').c_str(), kEntryStream), SSTG_ERROR_ILLEGAL_CALL);
}

TEST(SsrwDirectoryTree, RemovingInAnyOrderKeepsTheTreeAndReusesEntries) {
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    Doc doc;
    std::vector<std::int32_t> entries;
    for (int i = 0; i < 60; ++i) entries.push_back(doc.add(L"n" + std::to_wstring(random() % 100000) + L"_" + std::to_wstring(i)));
    ASSERT_TRUE(doc.valid());
    std::shuffle(entries.begin(), entries.end(), random);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::wstring name = doc.root.toc[std::size_t(entries[i])].name;
      tocRemoveEntry(doc.root, 0, entries[i]);
      ASSERT_TRUE(doc.valid()) << "round " << round << " after " << i;
      std::int32_t found = -1;
      EXPECT_EQ(findChild(doc.root, 0, name.c_str(), found), SSTG_ERROR_NO_SUCH_ENTRY);
      EXPECT_EQ(countTree(doc.root, doc.root.toc[0].child), entries.size() - i - 1);
    }
    EXPECT_EQ(doc.root.toc[0].child, -1);
    // The last freed entry is the first one given out again.
    EXPECT_EQ(tocAddEntry(doc.root), entries.back());
  }
}

TEST(SsrwDirectoryTree, InvalidatingTheLastEntryShrinksTheDirectory) {
  Doc doc;
  std::int32_t a = doc.add(L"A"), b = doc.add(L"B");
  tocRemoveEntry(doc.root, 0, a);
  EXPECT_EQ(tocInvalidateEntry(doc.root, 99), SSTG_ERROR_NO_SUCH_ENTRY);
  std::size_t before = doc.root.toc.size();
  directoryRemoveEntry(doc.root, 0, b);
  EXPECT_EQ(tocInvalidateEntry(doc.root, b), SSTG_OK);
  EXPECT_EQ(doc.root.toc.size(), before - 1);
}
}  // namespace zatest_ZaSsrwDirectoryTreeTest
