// The page map of a paged drawing file as incremental saving uses it: the
// page list in file order, the page index and the tree of free gaps by
// size, with the operations that turn pages into gaps, merge gaps and
// place new pages into them.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

struct ZaDwgR18PageEntry;

namespace IncSaveNamespace {

class GapsTreeNode;

/// A page (id above 0) or a gap (id below 0) of the page map: its size in
/// the file (header and padding included) and its absolute file offset.
class PagesMapEntry {
 public:
  PagesMapEntry(std::int32_t id, std::uint32_t size, std::uint64_t offset) : m_id(id), m_size(size), m_offset(offset) {}
  virtual ~PagesMapEntry() = default;
  /// Appends the entry as the page map holds it: id and size.
  virtual void writeToStream(std::vector<std::uint8_t>& out) const;

  std::int32_t getPageId() const { return m_id; }
  void setPageId(std::int32_t id) { m_id = id; }
  std::uint32_t getPageSize() const { return m_size; }
  void setPageSize(std::uint32_t size) { m_size = size; }
  std::uint64_t getPageOffset() const { return m_offset; }
  void setPageOffset(std::uint64_t offset) { m_offset = offset; }

 private:
  std::int32_t m_id;
  std::uint32_t m_size;
  std::uint64_t m_offset;
};

/// A gap, with its node in the gap tree.
class GapsMapEntry : public PagesMapEntry {
 public:
  GapsMapEntry(std::int32_t id, std::uint32_t size, std::uint64_t offset, GapsTreeNode* node)
      : PagesMapEntry(id, size, offset), m_node(node) {}
  /// Id and size, then the ids of the gaps at its node's parent, left and
  /// right child (0 when absent) and 0.
  void writeToStream(std::vector<std::uint8_t>& out) const override;
  GapsTreeNode* node() const { return m_node; }

 private:
  GapsTreeNode* m_node;
};

using PageList = std::list<std::shared_ptr<PagesMapEntry>>;
using PageElement = PageList::iterator;

class GapsTreeNode {
 public:
  GapsTreeNode(std::uint32_t key, PageElement value) : m_key(key), m_value(value) {}
  std::uint32_t key() const { return m_key; }
  GapsTreeNode* getLeft() const { return m_left; }
  GapsTreeNode* getRight() const { return m_right; }
  GapsTreeNode* getParent() const { return m_parent; }
  PageElement getNodeValue() const { return m_value; }
  GapsTreeNode* getLeftmostNodeOfSubtree();
  GapsTreeNode* getRightmostNodeOfSubtree();
  /// The sizes of the gaps of this node and every node below it.
  std::uint64_t getTotalSizeOfSubtreeGaps() const;

 private:
  friend class GapsTree;
  std::uint32_t m_key;
  PageElement m_value;
  GapsTreeNode* m_left = nullptr;
  GapsTreeNode* m_right = nullptr;
  GapsTreeNode* m_parent = nullptr;
};

/// A plain binary search tree of gaps by size (equal sizes to the right),
/// never rebalanced. Walks over it keep their own stacks, so that a deep
/// tree costs no call depth.
class GapsTree {
 public:
  GapsTree() = default;
  GapsTree(const GapsTree&) = delete;
  GapsTree& operator=(const GapsTree&) = delete;
  virtual ~GapsTree();

  GapsTreeNode* insertNode(std::uint32_t size, PageElement value);
  /// Unlinks and frees the node; null is ignored.
  void deleteNode(GapsTreeNode* node);
  GapsTreeNode* findNodeIfGapSizeEqual(std::uint32_t size) const;
  /// The first node on the path of right links whose size is at least
  /// `size` (left subtrees are not visited); null when none is.
  GapsTreeNode* findNodeIfGapSizeGreaterOrEqual(std::uint32_t size) const;
  void clear();
  GapsTreeNode* getRoot() const { return m_root; }
  std::int32_t getNodesQty() const { return m_count; }
  std::uint64_t getTotalSizeOfGaps() const { return m_root ? m_root->getTotalSizeOfSubtreeGaps() : 0; }

 private:
  void deleteTree(GapsTreeNode* node);
  /// `child` (may be null) takes the place of `node` under its parent.
  void replace(GapsTreeNode* node, GapsTreeNode* child);

  GapsTreeNode* m_root = nullptr;
  std::int32_t m_count = 0;
};

/// The page list, page index and gap tree of one file, and the gap id
/// counter of its header.
class IncrementalInfo {
 public:
  /// Gaps read beyond this many make a page map unusable for incremental
  /// saving (its tree would cost too much to build).
  static constexpr std::size_t kMaxGapsRead = 1u << 16;

  /// The model of a page map read in file order. Throws
  /// ZaError(eDwgNeedsRecovery) for more than kMaxGapsRead gaps.
  void load(const std::vector<ZaDwgR18PageEntry>& entries, std::uint32_t gapIdCounter);
  /// A page appended after the last entry.
  void appendPage(std::int32_t id, std::uint32_t size);
  /// A gap that holds a page of `size` once its start is moved up to a
  /// multiple of 32: its offset (not rounded) and node.
  bool getOffsetOfSuitableGap(std::uint32_t size, std::uint64_t& offset, GapsTreeNode*& node) const;
  /// Records page `id` of `size` written at `offset` into the gap of `node`;
  /// the rest of the gap after it stays a gap.
  void placePageInGap(GapsTreeNode* node, std::int32_t id, std::uint32_t size, std::uint64_t offset);
  /// Turns page `id` into a gap merged with gaps beside it: 1, or 0 when
  /// the id is no live page.
  int registerExistingPageAsNewGap(std::int32_t id);
  /// Drops the gaps at the end of the list; the offset after the last
  /// entry left (0x100 for an empty list), where appended pages go.
  std::uint64_t removeEndGaps();
  /// The page map's entries in file order.
  std::vector<std::uint8_t> pageMapContent() const;

  const PageList& pageList() const { return m_pageList; }
  const std::map<std::int32_t, PageElement>& pageIndex() const { return m_pageIndex; }
  const GapsTree& gapsTree() const { return m_gapsTree; }
  std::uint32_t gapIdCounter() const { return m_gapIdCounter; }

 private:
  /// A new gap entry of a fresh id at `at` (which it replaces when
  /// `replace`), with its node.
  PageElement newGap(PageElement at, std::uint32_t size, std::uint64_t offset, bool replace);
  void checkLeftSideAndMerge(PageElement gap);
  void checkRightSideAndMerge(PageElement gap);
  void checkBothSidesAndMerge(PageElement gap);
  /// The gaps from `first` to `last` (adjacent, in list order) become one.
  void mergeGaps(PageElement first, PageElement last);

  PageList m_pageList;
  std::map<std::int32_t, PageElement> m_pageIndex;
  GapsTree m_gapsTree;
  std::uint32_t m_gapIdCounter = 0;
};

}  // namespace IncSaveNamespace
