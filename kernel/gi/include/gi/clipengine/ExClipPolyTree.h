// The outer/hole tree in which the scan-beam polygon clipper hands over a
// result: one node per ring or open path, a hole under the ring around it,
// an island under its hole and open paths under the tree; with the listing
// of outer polygons followed by their holes and the extraction of contours.
#pragma once

#include <cstdint>

#include "gi/clipengine/ExClipTypes.h"

namespace ExClip {

struct PolyNode;
class ClipContext;

/// A link standing for a node in a list (a node's children or a caller's
/// listing). Dropping a link's last count returns it to its pool and leaves
/// the node alone.
struct PolyNodeLinkData {
  ChainElem<PolyNode>* node = nullptr;

  void chainReset() { node = nullptr; }
};

using PolyNodeLink = ChainElem<PolyNodeLinkData>;
using PolyNodeLinkChain = ChainLinker<PolyNodeLinkData>;

enum NodeType { Any = 0, Open = 1, Closed = 2 };

/// One result ring or open path. Its chain links (next, prev of the pooled
/// element) belong to the tree's list of all nodes; `children` holds a count
/// on each child link.
///
///     tree ── outer (isHole false) ── hole (true) ── island (false)
///          └─ open path (isOpen true)
struct PolyNode {
  std::int32_t index = 0;
  bool open = false;
  PolygonChain contour;
  PolyNodeLinkChain children;
  PolyNode* parent = nullptr;

  PolyNode() = default;
  PolyNode(const PolyNode&) = delete;
  PolyNode& operator=(const PolyNode&) = delete;
  virtual ~PolyNode() = default;

  int childCount() const { return int(children.size()); }
  /// The node of child link `i`, or null past the end.
  PolyNode* childAt(int i) const;
  /// Appends `link` to the children; its node hangs here with the index of
  /// its position.
  void addChild(PolyNodeLink* link);
  /// The parent's next child after this one, else the parent's own next
  /// sibling up; null for a node that hangs nowhere.
  PolyNode* getNextSiblingUp() const;
  /// Depth first, parents before children: the first child, else the next
  /// sibling up.
  PolyNode* getNext() const;
  /// True when the number of ancestors is even (the tree itself counts as a
  /// hole, its children are outer polygons).
  bool isHole() const;
  bool isOpen() const { return open; }
  /// The state a node has in its pool: no points, no children, hanging
  /// nowhere, its contour's identifier -1, flags 0 and no ghost.
  void chainReset();
};

using PolyNodeElem = ChainElem<PolyNode>;

/// The root of a result. Its own contour stays empty; it owns its nodes
/// through `allNodes` (one count each), not through the children. The nodes
/// come from the pools of the context of the clipper that filled the tree:
/// clear or destroy the tree before that context.
class PolyTree : public PolyNode {
 public:
  PolyTree() = default;
  ~PolyTree() override { clear(); }

  PolyNode* getFirst() const { return childAt(0); }
  /// The number of nodes of a filled tree.
  int total() const;
  /// Releases every node (their points, ghosts and child links) and the
  /// tree's own child links.
  void clear();
  /// Enters a node made for this tree (the list counts it).
  void adopt(PolyNodeElem* node) { allNodes.append(node); }

  ChainLinker<PolyNode> allNodes;
};

/// Empties `out`, then appends a chain for every node with points, the
/// nodes' points moved (not copied) into them.
void polyTreeToPaths(PolyTree& tree, PolygonChainChain& out, ClipContext& context);
/// The same for closed nodes only.
void closedPathsFromPolyTree(PolyTree& tree, PolygonChainChain& out, ClipContext& context);
/// Empties `out`, then a chain for every open child of the tree itself
/// (empty when the node has no points); deeper open nodes are not read.
void openPathsFromPolyTree(PolyTree& tree, PolygonChainChain& out, ClipContext& context);
/// Appends chains for `node` and its descendants: all of them for `Any`,
/// closed ones for `Closed`, nothing at all for `Open`.
void addPolyNodeToPaths(PolyNode& node, NodeType type, PolygonChainChain& out, ClipContext& context);
/// Reverses the point order and the orientation flags of a chain.
void reversePath(PolygonChain& chain);
void reversePaths(PolygonChainChain& chains);

}  // namespace ExClip
