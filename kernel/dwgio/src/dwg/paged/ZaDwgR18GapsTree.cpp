// The page list, page index and gap tree of incremental saving.
#include "dwgio/dwg/paged/ZaDwgR18GapsTree.h"

#include <vector>

#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_gapstree {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::int32_t gapIdOf(const IncSaveNamespace::GapsTreeNode* node) {
  return node ? (*node->getNodeValue())->getPageId() : 0;
}

bool isGap(IncSaveNamespace::PageElement element) { return (*element)->getPageId() < 0; }

IncSaveNamespace::GapsTreeNode* nodeOf(IncSaveNamespace::PageElement element) {
  return static_cast<IncSaveNamespace::GapsMapEntry*>(element->get())->node();
}

}  // namespace zadwg_gapstree

namespace IncSaveNamespace {

void PagesMapEntry::writeToStream(std::vector<std::uint8_t>& out) const {
  zadwg_gapstree::put32(out, std::uint32_t(m_id));
  zadwg_gapstree::put32(out, m_size);
}

void GapsMapEntry::writeToStream(std::vector<std::uint8_t>& out) const {
  using namespace zadwg_gapstree;
  PagesMapEntry::writeToStream(out);
  for (const GapsTreeNode* n : {m_node->getParent(), m_node->getLeft(), m_node->getRight()})
    put32(out, std::uint32_t(gapIdOf(n)));
  put32(out, 0);
}

GapsTreeNode* GapsTreeNode::getLeftmostNodeOfSubtree() {
  GapsTreeNode* node = this;
  while (node->m_left) node = node->m_left;
  return node;
}

GapsTreeNode* GapsTreeNode::getRightmostNodeOfSubtree() {
  GapsTreeNode* node = this;
  while (node->m_right) node = node->m_right;
  return node;
}

std::uint64_t GapsTreeNode::getTotalSizeOfSubtreeGaps() const {
  std::uint64_t total = 0;
  std::vector<const GapsTreeNode*> pending = {this};
  while (!pending.empty()) {
    const GapsTreeNode* node = pending.back();
    pending.pop_back();
    total += (*node->m_value)->getPageSize();
    if (node->m_left) pending.push_back(node->m_left);
    if (node->m_right) pending.push_back(node->m_right);
  }
  return total;
}

GapsTree::~GapsTree() { clear(); }

GapsTreeNode* GapsTree::insertNode(std::uint32_t size, PageElement value) {
  auto* node = new GapsTreeNode(size, value);
  GapsTreeNode* at = m_root;
  while (at) {
    GapsTreeNode*& child = size < at->m_key ? at->m_left : at->m_right;
    if (!child) {
      child = node;
      node->m_parent = at;
      break;
    }
    at = child;
  }
  if (!m_root) m_root = node;
  ++m_count;
  return node;
}

void GapsTree::replace(GapsTreeNode* node, GapsTreeNode* child) {
  GapsTreeNode* parent = node->m_parent;
  if (!parent) m_root = child;
  else if (parent->m_left == node) parent->m_left = child;
  else parent->m_right = child;
  if (child) child->m_parent = parent;
}

void GapsTree::deleteNode(GapsTreeNode* node) {
  if (!node) return;
  if (node->m_left && node->m_right) {
    GapsTreeNode* smallest = node->m_right->getLeftmostNodeOfSubtree();
    smallest->m_left = node->m_left;
    node->m_left->m_parent = smallest;
    replace(node, node->m_right);
  } else {
    replace(node, node->m_right ? node->m_right : node->m_left);
  }
  delete node;
  --m_count;
}

GapsTreeNode* GapsTree::findNodeIfGapSizeEqual(std::uint32_t size) const {
  GapsTreeNode* node = m_root;
  while (node && node->m_key != size) node = size > node->m_key ? node->m_right : node->m_left;
  return node;
}

GapsTreeNode* GapsTree::findNodeIfGapSizeGreaterOrEqual(std::uint32_t size) const {
  GapsTreeNode* node = m_root;
  while (node && node->m_key < size) node = node->m_right;
  return node;
}

void GapsTree::deleteTree(GapsTreeNode* node) {
  std::vector<GapsTreeNode*> pending;
  if (node) pending.push_back(node);
  while (!pending.empty()) {
    GapsTreeNode* n = pending.back();
    pending.pop_back();
    if (n->m_left) pending.push_back(n->m_left);
    if (n->m_right) pending.push_back(n->m_right);
    delete n;
  }
}

void GapsTree::clear() {
  deleteTree(m_root);
  m_root = nullptr;
  m_count = 0;
}

}  // namespace IncSaveNamespace

namespace IncSaveNamespace {

void IncrementalInfo::load(const std::vector<ZaDwgR18PageEntry>& entries, std::uint32_t gapIdCounter) {
  m_gapsTree.clear();
  m_pageIndex.clear();
  m_pageList.clear();
  m_gapIdCounter = gapIdCounter;
  std::size_t gaps = 0;
  for (const ZaDwgR18PageEntry& e : entries) {
    if (e.id >= 0) {
      m_pageIndex[e.id] = m_pageList.insert(m_pageList.end(), std::make_shared<PagesMapEntry>(e.id, e.size, e.offset));
      continue;
    }
    if (++gaps > kMaxGapsRead) throw ZaError(eDwgNeedsRecovery);
    PageElement element = m_pageList.insert(m_pageList.end(), nullptr);
    *element = std::make_shared<GapsMapEntry>(e.id, e.size, e.offset, m_gapsTree.insertNode(e.size, element));
  }
}

void IncrementalInfo::appendPage(std::int32_t id, std::uint32_t size) {
  std::uint64_t offset = 0x100;
  if (!m_pageList.empty()) offset = m_pageList.back()->getPageOffset() + m_pageList.back()->getPageSize();
  m_pageIndex[id] = m_pageList.insert(m_pageList.end(), std::make_shared<PagesMapEntry>(id, size, offset));
}

bool IncrementalInfo::getOffsetOfSuitableGap(std::uint32_t size, std::uint64_t& offset, GapsTreeNode*& node) const {
  for (GapsTreeNode* at = m_gapsTree.findNodeIfGapSizeGreaterOrEqual(size); at; at = at->getRight()) {
    const PagesMapEntry& gap = **at->getNodeValue();
    // The page starts at the next multiple of 32 within the gap.
    std::int64_t shift = std::int64_t((32 - gap.getPageOffset() % 32) % 32);
    if (std::int64_t(gap.getPageSize()) - shift >= std::int64_t(size)) {
      offset = gap.getPageOffset();
      node = at;
      return true;
    }
  }
  return false;
}

void IncrementalInfo::placePageInGap(GapsTreeNode* node, std::int32_t id, std::uint32_t size, std::uint64_t offset) {
  PageElement gap = node->getNodeValue();
  const std::uint64_t gapOffset = (*gap)->getPageOffset(), gapSize = (*gap)->getPageSize();
  m_gapsTree.deleteNode(node);
  *gap = std::make_shared<PagesMapEntry>(id, size, offset);
  m_pageIndex[id] = gap;
  const std::uint64_t end = offset + size;
  if (end - gapOffset < gapSize) newGap(std::next(gap), std::uint32_t(gapOffset + gapSize - end), end, false);
}

PageElement IncrementalInfo::newGap(PageElement at, std::uint32_t size, std::uint64_t offset, bool replace) {
  ++m_gapIdCounter;
  PageElement element = replace ? at : m_pageList.insert(at, nullptr);
  GapsTreeNode* node = m_gapsTree.insertNode(size, element);
  *element = std::make_shared<GapsMapEntry>(-std::int32_t(m_gapIdCounter), size, offset, node);
  return element;
}

int IncrementalInfo::registerExistingPageAsNewGap(std::int32_t id) {
  auto found = m_pageIndex.find(id);
  if (found == m_pageIndex.end()) return 0;
  PageElement element = found->second;
  newGap(element, (*element)->getPageSize(), (*element)->getPageOffset(), true);
  m_pageIndex.erase(found);
  if (element == m_pageList.begin()) checkRightSideAndMerge(element);
  else if (std::next(element) == m_pageList.end()) checkLeftSideAndMerge(element);
  else checkBothSidesAndMerge(element);
  return 1;
}

void IncrementalInfo::checkLeftSideAndMerge(PageElement gap) {
  if (zadwg_gapstree::isGap(std::prev(gap))) mergeGaps(std::prev(gap), gap);
}

void IncrementalInfo::checkRightSideAndMerge(PageElement gap) {
  PageElement next = std::next(gap);
  if (next != m_pageList.end() && zadwg_gapstree::isGap(next)) mergeGaps(gap, next);
}

void IncrementalInfo::checkBothSidesAndMerge(PageElement gap) {
  const bool left = zadwg_gapstree::isGap(std::prev(gap)), right = zadwg_gapstree::isGap(std::next(gap));
  mergeGaps(left ? std::prev(gap) : gap, right ? std::next(gap) : gap);
}

void IncrementalInfo::mergeGaps(PageElement first, PageElement last) {
  if (first == last) return;
  const PageElement end = std::next(last);
  std::uint64_t size = 0;
  for (PageElement e = first; e != end; ++e) {
    size += (*e)->getPageSize();
    m_gapsTree.deleteNode(zadwg_gapstree::nodeOf(e));
  }
  newGap(first, std::uint32_t(size), (*first)->getPageOffset(), false);
  m_pageList.erase(first, end);
}

std::uint64_t IncrementalInfo::removeEndGaps() {
  while (!m_pageList.empty() && zadwg_gapstree::isGap(std::prev(m_pageList.end()))) {
    m_gapsTree.deleteNode(zadwg_gapstree::nodeOf(std::prev(m_pageList.end())));
    m_pageList.pop_back();
  }
  if (m_pageList.empty()) return 0x100;
  return m_pageList.back()->getPageOffset() + m_pageList.back()->getPageSize();
}

std::vector<std::uint8_t> IncrementalInfo::pageMapContent() const {
  std::vector<std::uint8_t> out;
  for (const auto& entry : m_pageList) entry->writeToStream(out);
  return out;
}

}  // namespace IncSaveNamespace
