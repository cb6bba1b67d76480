/*
 * Sorts items into a binary tree whose nodes halve their box on one axis per level, the axes
 * taking turns. An item sinks into the half it lies in completely and stays at the first node
 * whose middle it straddles. The box and axis of a node come down from the caller, so insert,
 * remove and query must halve and turn in the same way to reach the same places. Insertion splits
 * full leaves, removal folds empty pairs again, and a query hands over whole subtrees once its
 * shape contains their box.
 */
#include "SiTree.h"

#include <algorithm>

namespace zasi_tree {

enum class Side { kBelow, kStraddles, kAbove };

// Touching the middle within t counts as straddling. In a node from 0 to 8 an item from 5 to 6 is
// above, while one from 4 to 6 straddles.
Side classify(const ZaGeExtents3d& item, const ZaGeExtents3d& node, char axis, double t) {
  const unsigned d = unsigned(axis);
  const double m = (node.minPoint()[d] + node.maxPoint()[d]) / 2.0;
  if (item.minPoint()[d] > m + t) return Side::kAbove;
  if (m - t > item.maxPoint()[d]) return Side::kBelow;
  return Side::kStraddles;
}

// Must use the same middle as classify, or items would be filed under a box that does not hold
// them.
ZaSi::Extent3d half(const ZaGeExtents3d& node, char axis, int side) {
  const unsigned d = unsigned(axis);
  ZaGePoint3d lo = node.minPoint(), hi = node.maxPoint();
  const double m = (lo[d] + hi[d]) / 2.0;
  (side == 0 ? hi : lo)[d] = m;
  return ZaSi::Extent3d(ZaGeExtents3d(lo, hi));
}

ZaGeExtents3d boxOf(const ZaSiEntity* item, bool& has) {
  ZaGeExtents3d box;
  has = item->extents(box);
  return box;
}

}  // namespace zasi_tree

using namespace zasi_tree;

namespace ZaSi {

// Cycles 0, 1, 2, 0, or 0, 1, 0 when planar.
char nextDimension(char d, bool planar) {
  if (d + 1 > 2 || (d == 1 && planar)) return 0;
  return char(d + 1);
}

// Children come in pairs: a node has both or neither, so a node that is no leaf can use either
// without a check.
void RTree::makeChildren() {
  if (!m_child[0]) {
    m_child[0] = std::make_unique<RTree>();
    m_child[1] = std::make_unique<RTree>();
  }
}

void RTree::insert(ZaSiEntity* item, const ZaGeExtents3d& itemBox, Extent3d box, char axis, unsigned char depth,
                   const TreeParams& params) {
  const double t = params.tol.equalPoint();
  if (isLeaf() && (m_items.size() < params.maxNodeSize || depth >= params.maxDepth)) {
    // A leaf at the depth limit takes items beyond maxNodeSize. Once it reaches deepLeafLimit, the
    // limit is raised by 10 for the whole tree and the insert is tried again, as long as the
    // ceiling allows it.
    if (m_items.size() >= std::size_t(params.deepLeafLimit) &&
        int(params.maxDepth) + 10 <= params.depthCeiling) {
      params.maxDepth += 10;
      insert(item, itemBox, box, axis, depth, params);
      return;
    }
    m_items.push_back(item);
    return;
  }
  const Side side = classify(itemBox, box, axis, t);
  // A straddling item stays here even when the node is full, so maxNodeSize is no hard bound.
  if (side == Side::kStraddles) {
    m_items.push_back(item);
    return;
  }
  // If all the old items straddle the middle, subdivide creates no children, so the pair is made
  // here for the new item.
  if (isLeaf()) {
    subdivide(box, axis, depth, params);
    makeChildren();
  }
  const int i = side == Side::kAbove ? 1 : 0;
  m_child[i]->insert(item, itemBox, half(box, axis, i), nextDimension(axis, params.planar),
                     (unsigned char)(depth + 1), params);
}

void RTree::subdivide(const Extent3d& box, char axis, unsigned char depth, const TreeParams& params) {
  std::vector<ZaSiEntity*> kept;
  const char next = nextDimension(axis, params.planar);
  for (ZaSiEntity* item : m_items) {
    bool has = false;
    const ZaGeExtents3d b = boxOf(item, has);
    const Side side = classify(b, box, axis, params.tol.equalPoint());
    if (side == Side::kStraddles) {
      kept.push_back(item);
      continue;
    }
    makeChildren();
    const int i = side == Side::kAbove ? 1 : 0;
    m_child[i]->insert(item, b, half(box, axis, i), next, (unsigned char)(depth + 1), params);
  }
  m_items.swap(kept);
}

// Follows the path that insert took, worked out again from the item's box. collapse runs on the
// way back up, so emptied pairs fold from the bottom.
bool RTree::remove(ZaSiEntity* item, Extent3d box, char axis, const TreeParams& params) {
  if (isLeaf()) return forceRemove(item);
  bool has = false;
  const ZaGeExtents3d b = boxOf(item, has);
  const Side side = classify(b, box, axis, params.tol.equalPoint());
  bool found;
  if (side == Side::kStraddles) {
    found = forceRemove(item);
  } else {
    const int i = side == Side::kAbove ? 1 : 0;
    found = m_child[i]->remove(item, half(box, axis, i), nextDimension(axis, params.planar), params);
  }
  collapse();
  return found;
}

// Searches without boxes and takes out only the first match, so an item inserted twice stays in
// once.
bool RTree::forceRemove(ZaSiEntity* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it != m_items.end()) {
    m_items.erase(it);
    return true;
  }
  if (isLeaf()) return false;
  if (m_child[0]->forceRemove(item) || m_child[1]->forceRemove(item)) {
    collapse();
    return true;
  }
  return false;
}

void RTree::collapse() {
  if (isLeaf() || !m_child[0]->isEmptyLeaf() || !m_child[1]->isEmptyLeaf()) return;
  m_child[0].reset();
  m_child[1].reset();
}

void RTree::query(const ZaSiShape& shape, ZaSiVisitor& visitor, Extent3d box, char axis, unsigned char depth,
                  const TreeParams& params) const {
  if (!shape.intersects(box, params.planar, params.tol)) return;
  // A node box wholly inside the shape needs no further tests, and everything below it is reported
  // at once.
  if (shape.contains(box, params.planar, params.tol)) {
    traverse(visitor);
    return;
  }
  for (ZaSiEntity* item : m_items) {
    bool has = false;
    const ZaGeExtents3d b = boxOf(item, has);
    // An item that has no box cannot be ruled out, so it is reported as well.
    if (!has || shape.intersects(b, params.planar, params.tol)) visitor.visit(item, false);
  }
  if (isLeaf()) return;
  const char next = nextDimension(axis, params.planar);
  m_child[0]->query(shape, visitor, half(box, axis, 0), next, (unsigned char)(depth + 1), params);
  m_child[1]->query(shape, visitor, half(box, axis, 1), next, (unsigned char)(depth + 1), params);
}

void RTree::traverse(ZaSiVisitor& visitor) const {
  // True tells the visitor that the item lies in a box the shape contains; query passes false for
  // items it tested singly.
  for (ZaSiEntity* item : m_items) visitor.visit(item, true);
  if (isLeaf()) return;
  m_child[0]->traverse(visitor);
  m_child[1]->traverse(visitor);
}

}  // namespace ZaSi
