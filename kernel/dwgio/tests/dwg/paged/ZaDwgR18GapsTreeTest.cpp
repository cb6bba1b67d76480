// The gap tree and page list of incremental saving: searches that follow
// the right links only, deletions that keep the order, pages turned into
// gaps and merged, pages placed into gaps, and the page map written.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18GapsTree.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR18GapsTreeTest {
using namespace IncSaveNamespace;

/// Page map entries of (id, size) laid out from 0x100.
std::vector<ZaDwgR18PageEntry> gapsLayout(std::initializer_list<std::pair<std::int32_t, std::uint32_t>> entries) {
  std::vector<ZaDwgR18PageEntry> out;
  std::uint64_t offset = 0x100;
  for (const auto& [id, size] : entries) {
    out.push_back({id, size, offset});
    offset += size;
  }
  return out;
}

/// The list as (id, size, offset) triples.
struct Listed {
  std::int32_t id;
  std::uint32_t size;
  std::uint64_t offset;
  bool operator==(const Listed&) const = default;
};
std::vector<Listed> listed(const IncrementalInfo& info) {
  std::vector<Listed> out;
  for (const auto& e : info.pageList()) out.push_back({e->getPageId(), e->getPageSize(), e->getPageOffset()});
  return out;
}

/// The sizes in order of an in-order walk.
std::vector<std::uint32_t> inOrder(const GapsTreeNode* node) {
  if (!node) return {};
  std::vector<std::uint32_t> out = inOrder(node->getLeft());
  out.push_back(node->key());
  std::vector<std::uint32_t> right = inOrder(node->getRight());
  out.insert(out.end(), right.begin(), right.end());
  return out;
}

}  // namespace zatest_ZaDwgR18GapsTreeTest
namespace zatest_ZaDwgR18GapsTreeTest {

TEST(DwgR18GapsTree, SearchesFollowTheRightLinks) {
  IncrementalInfo empty;
  std::uint64_t offset = 0;
  GapsTreeNode* node = nullptr;
  EXPECT_EQ(empty.gapsTree().findNodeIfGapSizeGreaterOrEqual(1), nullptr);
  EXPECT_EQ(empty.gapsTree().findNodeIfGapSizeEqual(1), nullptr);
  EXPECT_EQ(empty.gapsTree().getTotalSizeOfGaps(), 0u);
  EXPECT_FALSE(empty.getOffsetOfSuitableGap(32, offset, node));

  IncrementalInfo rootFirst;
  rootFirst.load(gapsLayout({{1, 0x20}, {-1, 0x400}, {2, 0x20}, {-2, 0x100}}), 2);
  ASSERT_NE(rootFirst.gapsTree().findNodeIfGapSizeGreaterOrEqual(0x80), nullptr);
  EXPECT_EQ(rootFirst.gapsTree().findNodeIfGapSizeGreaterOrEqual(0x80)->key(), 0x400u) << "the root, not the smaller fit";
  EXPECT_EQ(rootFirst.gapsTree().getTotalSizeOfGaps(), 0x500u);

  IncrementalInfo chain;
  chain.load(gapsLayout({{-1, 0x100}, {1, 0x20}, {-2, 0x200}, {2, 0x20}, {-3, 0x300}, {-4, 0x200}}), 4);
  const GapsTree& tree = chain.gapsTree();
  ASSERT_NE(tree.findNodeIfGapSizeGreaterOrEqual(0x300), nullptr);
  EXPECT_EQ(tree.findNodeIfGapSizeGreaterOrEqual(0x300)->getParent()->key(), 0x200u);
  EXPECT_EQ(tree.findNodeIfGapSizeGreaterOrEqual(0x301), nullptr);
  // Equal sizes go right; the search for an equal size meets the first.
  const GapsTreeNode* first = tree.findNodeIfGapSizeEqual(0x200);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first->getNodeValue())->getPageId(), -2);
  EXPECT_EQ(first->getRight()->getLeft()->key(), 0x200u);
}

TEST(DwgR18GapsTree, DeletionKeepsTheOrder) {
  IncrementalInfo info;
  info.load(gapsLayout({{-1, 0x400}, {-2, 0x200}, {-3, 0x800}, {-4, 0x100}, {-5, 0x300}, {-6, 0x600}, {-7, 0x500}}), 7);
  GapsTree& tree = const_cast<GapsTree&>(info.gapsTree());
  tree.deleteNode(tree.getRoot());  // both children
  EXPECT_EQ(inOrder(tree.getRoot()), (std::vector<std::uint32_t>{0x100, 0x200, 0x300, 0x500, 0x600, 0x800}));
  EXPECT_EQ(tree.getNodesQty(), 6);
  EXPECT_EQ(tree.getRoot()->key(), 0x800u);
  EXPECT_EQ(tree.getRoot()->getParent(), nullptr);
  tree.deleteNode(nullptr);
  EXPECT_EQ(tree.getNodesQty(), 6);
}

// Each row: the page map read, the page turned into a gap, the list after.
TEST(DwgR18GapsTree, PagesTurnIntoMergedGaps) {
  struct Row {
    const char* what;
    std::vector<ZaDwgR18PageEntry> map;
    std::int32_t page;
    std::vector<Listed> after;
    std::uint32_t counter;
  } rows[] = {
      {"between a page and a gap", gapsLayout({{1, 0x40}, {2, 0x20}, {-1, 0x60}, {3, 0x20}}), 2,
       {{1, 0x40, 0x100}, {-3, 0x80, 0x140}, {3, 0x20, 0x1C0}}, 3},
      {"between two gaps", gapsLayout({{-1, 0x40}, {2, 0x20}, {-2, 0x60}}), 2, {{-4, 0xC0, 0x100}}, 4},
      {"first page beside a gap", gapsLayout({{1, 0x20}, {-1, 0x40}}), 1, {{-3, 0x60, 0x100}}, 3},
      {"last page beside a page", gapsLayout({{1, 0x20}, {2, 0x40}}), 2, {{1, 0x20, 0x100}, {-1, 0x40, 0x120}}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    IncrementalInfo info;
    std::uint32_t gaps = std::uint32_t(std::count_if(r.map.begin(), r.map.end(), [](auto& e) { return e.id < 0; }));
    info.load(r.map, gaps);
    EXPECT_EQ(info.registerExistingPageAsNewGap(r.page), 1);
    EXPECT_EQ(listed(info), r.after);
    EXPECT_EQ(info.gapIdCounter(), r.counter);
    EXPECT_EQ(info.pageIndex().count(r.page), 0u);
    EXPECT_EQ(std::size_t(info.gapsTree().getNodesQty()),
              std::size_t(std::count_if(r.after.begin(), r.after.end(), [](auto& e) { return e.id < 0; })));
    EXPECT_EQ(info.registerExistingPageAsNewGap(r.page), 0) << "no longer a page";
  }
}

TEST(DwgR18GapsTree, PagesPlacedIntoGaps) {
  IncrementalInfo info;
  info.load(gapsLayout({{1, 0x20}, {-1, 0x200}, {2, 0x20}, {-2, 0x80}}), 2);
  std::uint64_t offset = 0;
  GapsTreeNode* node = nullptr;
  ASSERT_TRUE(info.getOffsetOfSuitableGap(0x80, offset, node));
  EXPECT_EQ(offset, 0x120u);
  info.placePageInGap(node, 3, 0x80, offset);
  ASSERT_TRUE(info.getOffsetOfSuitableGap(0x80, offset, node));
  info.placePageInGap(node, 4, 0x80, offset);
  // The root gap takes the first page, its rest stays a gap after it; the
  // 0x80 gap, root after that, takes the second whole.
  EXPECT_EQ(listed(info), (std::vector<Listed>{{1, 0x20, 0x100}, {3, 0x80, 0x120}, {-3, 0x180, 0x1A0},
                                               {2, 0x20, 0x320}, {4, 0x80, 0x340}}));
  info.appendPage(5, 0x40);
  EXPECT_EQ(info.pageList().back()->getPageOffset(), 0x3C0u);
  // The page map: pages as id and size, gaps with their tree links.
  std::vector<std::uint8_t> map = info.pageMapContent();
  EXPECT_EQ(map.size(), 5 * 8 + 24u);
}

// A gap at an offset off the 32-byte grid is chosen only when the page
// still fits from the next multiple of 32; a lone root gap writes zero
// links.
TEST(DwgR18GapsTree, MisalignedGapsAndRootLinks) {
  IncrementalInfo info;
  info.load({{1, 0x30, 0x100}, {-1, 0x80, 0x130}}, 1);
  std::uint64_t offset = 0;
  GapsTreeNode* node = nullptr;
  EXPECT_TRUE(info.getOffsetOfSuitableGap(0x70, offset, node));
  EXPECT_EQ(offset, 0x130u);
  EXPECT_FALSE(info.getOffsetOfSuitableGap(0x71, offset, node));
  std::vector<std::uint8_t> map = info.pageMapContent();
  ASSERT_EQ(map.size(), 8 + 24u);
  EXPECT_TRUE(std::all_of(map.begin() + 16, map.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(map[8], 0xFF) << "the gap's id -1";
}


/// A page map's entries without the gaps' tree links, which depend on the
/// history of the tree that wrote them.
std::vector<std::uint32_t> unlinked(const std::vector<std::uint8_t>& map) {
  std::vector<std::uint32_t> out;
  ZaByteReader r(map.data(), map.size());
  while (r.remaining() >= 8) {
    std::int32_t id = r.i32le();
    out.push_back(std::uint32_t(id));
    out.push_back(r.u32le());
    if (id < 0) r.skip(16);
  }
  return out;
}


// The page maps of the corpus drawings, read into the model and written
// again, list the entries the files hold; maps without gaps are the same
// bytes.
TEST(DwgR18GapsTree, CorpusPageMapsWrittenAgain) {
  std::size_t files = 0, gaps = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(ZA_CORPUS_DIR, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dwg") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() < 6 || bytes.compare(0, 4, "AC10") != 0 || bytes.compare(0, 6, "AC1021") == 0 ||
        bytes.compare(0, 6, "AC1018") < 0)
      continue;
    SCOPED_TRACE(it->path().string());
    ZaDwgR18FileController c(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    c.loadMetadata();
    IncrementalInfo info;
    c.fillIncrementalInfo(info);
    std::vector<std::uint8_t> stored = c.loadSysPage(ZaDwgR18FileController::kPageMapType, c.header().pageMapAddress);
    EXPECT_EQ(unlinked(info.pageMapContent()), unlinked(stored));
    if (info.gapsTree().getNodesQty() == 0) {
      EXPECT_TRUE(info.pageMapContent() == stored);
    }
    EXPECT_EQ(info.pageIndex().size(), std::size_t(c.header().pageCount));
    gaps += std::size_t(info.gapsTree().getNodesQty());
    ++files;
  }
  if (files == 0) GTEST_SKIP() << "no paged drawings in " ZA_CORPUS_DIR;
  std::cout << files << " page maps, " << gaps << " gaps\n";
}


/// The model's invariants: the list covers the file from 0x100 without
/// holes, every gap has one node of its size pointing back at it, the tree
/// is ordered and its parent links agree, the index lists the pages.
void expectSound(const IncrementalInfo& info) {
  std::uint64_t offset = 0x100;
  std::size_t gaps = 0, pages = 0;
  for (auto it = info.pageList().begin(); it != info.pageList().end(); ++it) {
    const PagesMapEntry& e = **it;
    ASSERT_EQ(e.getPageOffset(), offset);
    offset += e.getPageSize();
    if (e.getPageId() >= 0) {
      ++pages;
      ASSERT_EQ(info.pageIndex().count(e.getPageId()), 1u);
      continue;
    }
    ++gaps;
    const GapsTreeNode* node = static_cast<const GapsMapEntry&>(e).node();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->key(), e.getPageSize());
    ASSERT_TRUE(node->getNodeValue() == it);
  }
  ASSERT_EQ(info.pageIndex().size(), pages);
  ASSERT_EQ(std::size_t(info.gapsTree().getNodesQty()), gaps);
  std::vector<const GapsTreeNode*> pending;
  if (info.gapsTree().getRoot()) pending.push_back(info.gapsTree().getRoot());
  std::size_t nodes = 0;
  while (!pending.empty()) {
    const GapsTreeNode* n = pending.back();
    pending.pop_back();
    ++nodes;
    if (n->getLeft()) {
      ASSERT_EQ(n->getLeft()->getParent(), n);
      ASSERT_LT(n->getLeft()->getRightmostNodeOfSubtree()->key(), n->key());
      pending.push_back(n->getLeft());
    }
    if (n->getRight()) {
      ASSERT_EQ(n->getRight()->getParent(), n);
      ASSERT_GE(n->getRight()->getLeftmostNodeOfSubtree()->key(), n->key());
      pending.push_back(n->getRight());
    }
  }
  ASSERT_EQ(nodes, gaps);
}


// Many saves' worth of pages freed, placed and appended in a seeded random
// order keep the model sound and the file covered.
TEST(DwgR18GapsTree, RandomSavesKeepTheModelSound) {
  std::mt19937 rng(20261218);
  IncrementalInfo info;
  info.load(gapsLayout({{1, 0x40}, {2, 0x20}, {3, 0x60}}), 0);
  std::int32_t nextId = 4;
  for (int step = 0; step < 3000; ++step) {
    unsigned op = rng() % 3;
    if (op == 0 && !info.pageIndex().empty()) {
      auto it = info.pageIndex().begin();
      std::advance(it, std::ptrdiff_t(rng() % info.pageIndex().size()));
      EXPECT_EQ(info.registerExistingPageAsNewGap(it->first), 1);
    } else {
      std::uint32_t size = 32 * (1 + rng() % 8);
      std::uint64_t offset = 0;
      GapsTreeNode* node = nullptr;
      if (op == 1 && info.getOffsetOfSuitableGap(size, offset, node)) info.placePageInGap(node, nextId++, size, offset);
      else info.appendPage(nextId++, size);
    }
    expectSound(info);
    if (::testing::Test::HasFatalFailure()) {
      ADD_FAILURE() << "step " << step;
      return;
    }
  }
}

}  // namespace zatest_ZaDwgR18GapsTreeTest
