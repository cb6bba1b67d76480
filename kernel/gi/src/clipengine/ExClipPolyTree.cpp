// The result tree of the scan-beam polygon clipper: navigation, clearing and
// the extraction of its contours into polygon chains.
#include "gi/clipengine/ExClipPolyTree.h"

#include "gi/clipengine/ExClipContext.h"
#include "gi/clipengine/ExClipPolyClip.h"

namespace ExClip {

// Holds the clipper's result as a tree of contours in which nesting depth decides between outer
// rings and holes, and turns it into flat lists. Navigation relies on the parent pointer and index
// that addChild records. Extraction moves points and sorting moves links out of the tree, so each
// can be done once per result. The clipper's context supplies the new chains.
PolyNode* PolyNode::childAt(int i) const {
  const PolyNodeLink* l = children.first;
  for (; l && i > 0; --i) l = l->next;
  // A negative index skips the loop and is refused by this test.
  return l && i == 0 ? l->node : nullptr;
}

void PolyNode::addChild(PolyNodeLink* link) {
  // The index is the count before the append, so it equals the position that getNextSiblingUp
  // looks up.
  const int before = childCount();
  children.append(link);
  link->node->parent = this;
  link->node->index = before;
}

PolyNode* PolyNode::getNextSiblingUp() const {
  if (!parent) return nullptr;
  if (PolyNode* n = parent->childAt(index + 1)) return n;
  return parent->getNextSiblingUp();
}

// Steps through the tree parent first: down to the first child, otherwise to the next sibling of
// the nearest ancestor that has one, and null at the end.
PolyNode* PolyNode::getNext() const {
  if (children.first) return children.first->node;
  return getNextSiblingUp();
}

bool PolyNode::isHole() const {
  // The root comes out as a hole, its children as outer rings, their children as holes, and so on
  // by depth.
  bool hole = true;
  for (const PolyNode* p = parent; p; p = p->parent) hole = !hole;
  return hole;
}

void PolyNode::chainReset() {
  contour.removeAll();
  contour.id = -1;
  contour.flags = 0;
  contour.ghostData = nullptr;
  children.removeAll();
  parent = nullptr;
  index = 0;
  open = false;
}

int PolyTree::total() const {
  const int n = int(allNodes.size());
  // A first node that is not the root's first child is left out of the count, so five nodes then
  // give four.
  if (n > 0 && (!children.first || allNodes.first != children.first->node)) return n - 1;
  return n;
}

void PolyTree::clear() {
  // A node's own pool resets it on its last release (its points, ghost and
  // child links go back to their pools there).
  while (allNodes.first) allNodes.remove(allNodes.first);
  children.removeAll();
}

namespace {

// Moves the node's points into a new chain appended to `out`.
void exClipPolyTreeNodeChain(PolyNode& node, PolygonChainChain& out, ClipContext& context) {
  PolygonChainElem* chain = context.newPolygon();
  // The info is copied before the splice, while the node's contour is still whole.
  chain->setInfo(node.contour, PolygonChain::kGhostMarked);
  out.append(chain);
  chain->splice(node.contour);
}

}  // namespace

void addPolyNodeToPaths(PolyNode& node, NodeType type, PolygonChainChain& out, ClipContext& context) {
  // Open paths are collected by openPathsFromPolyTree, which looks only at the root's direct
  // children.
  if (type == Open) return;
  if (!node.contour.isEmpty() && (type == Any || !node.isOpen())) exClipPolyTreeNodeChain(node, out, context);
  for (PolyNodeLink* l = node.children.first; l; l = l->next) addPolyNodeToPaths(*l->node, type, out, context);
}

void polyTreeToPaths(PolyTree& tree, PolygonChainChain& out, ClipContext& context) {
  out.removeAll();
  addPolyNodeToPaths(tree, Any, out, context);
}

void closedPathsFromPolyTree(PolyTree& tree, PolygonChainChain& out, ClipContext& context) {
  out.removeAll();
  addPolyNodeToPaths(tree, Closed, out, context);
}

void openPathsFromPolyTree(PolyTree& tree, PolygonChainChain& out, ClipContext& context) {
  out.removeAll();
  for (PolyNodeLink* l = tree.children.first; l; l = l->next) {
    if (l->node->isOpen()) exClipPolyTreeNodeChain(*l->node, out, context);
  }
}

namespace {

bool exClipPolyTreeListed(const PolyNode& n) { return !n.isOpen() && !n.contour.isEmpty(); }

// Lists an outer ring, then its holes as one block, then what lies inside them. If A has holes H1
// and H2 and B lies in H1, the order is A, H1, H2, B. Child lists are emptied on the way, but
// isHole still works because it follows parent pointers.
void exClipPolyTreeGrab(PolyNode* n, PolyNodeLinkChain& out) {
  if (!n) return;
  if (exClipPolyTreeListed(*n) && !n->isHole()) {
    if (!n->children.first) return;
    PolyNodeLink* firstMoved = n->children.first;
    PolyNodeLink* lastMoved = n->children.last;
    out.splice(n->children);
    // Links that the nested grabs append behind the moved ones are theirs.
    for (PolyNodeLink* l = firstMoved;; l = l->next) {
      exClipPolyTreeGrab(l->node, out);
      if (l == lastMoved) break;
    }
    return;
  }
  while (PolyNodeLink* a = n->children.first) {
    // Holds a reference so that the link survives between leaving one chain and joining the other.
    TPtr<PolyNodeLinkData> hold(a);
    n->children.remove(a);
    // An open or empty child is dropped together with everything below it.
    if (!exClipPolyTreeListed(*a->node)) continue;
    out.append(a);
    exClipPolyTreeGrab(a->node, out);
  }
}

}  // namespace

void PolyClip::sortPolyTree(PolyTree& tree, PolyNodeLinkChain& out) { exClipPolyTreeGrab(&tree, out); }

void reversePath(PolygonChain& chain) { chain.reverse(); }

void reversePaths(PolygonChainChain& chains) {
  for (PolygonChainElem* c = chains.first; c; c = c->next) reversePath(*c);
}

}  // namespace ExClip
