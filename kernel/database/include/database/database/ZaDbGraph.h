// The generic graph: reference-counted nodes with ordered edges, marks and
// the edges that lie on cycles; and the graph whose nodes stand for
// database objects by their ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"

class ZaDbGraph;
class ZaDbGraphNode;

/// The node stack of a cycle search: a plain array used from its end.
class ZaDbGraphStack {
 public:
  explicit ZaDbGraphStack(int initialLength = 0, int growth = 8);
  void push(ZaDbGraphNode* node);
  /// The top node taken off, or null when empty.
  ZaDbGraphNode* pop();
  /// The top node, or null when empty.
  ZaDbGraphNode* top() const { return m_nodes.empty() ? nullptr : m_nodes.back(); }
  bool isEmpty() const { return m_nodes.empty(); }

 private:
  std::vector<ZaDbGraphNode*> m_nodes;
  std::size_t m_growth;
};

/// A node of a graph: ordered outgoing and incoming edges (each edge once),
/// a data pointer that holds nothing, a mark byte and, after the graph's
/// findCycles, the edges that lie on or between cycles.
///
/// Mark bits: kVisited and kOutgoing are set by getOutgoing and the cycle
/// search; kFirstLevel belongs to the graph (an edge from the root leads
/// here) and markAs, clear and markTree refuse it; the other bits are the
/// user's.
class ZaDbGraphNode : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGraphNode);
  static constexpr std::uint8_t kVisited = 0x04;
  static constexpr std::uint8_t kOutgoing = 0x08;
  /// Set on a node while an edge from the graph's root leads to it.
  static constexpr std::uint8_t kFirstLevel = 0x10;

  int numOut() const { return int(m_out.size()); }
  int numIn() const { return int(m_in.size()); }
  /// ZaError_InvalidIndex out of range.
  ZaDbGraphNode* out(int index) const;
  ZaDbGraphNode* in(int index) const;
  void* data() const { return m_data; }
  void setData(void* data) { m_data = data; }
  ZaDbGraph* owner() const { return m_owner; }
  /// eInvalidOwnerObject when the node already has a graph.
  void setOwner(ZaDbGraph* graph);

  /// Adds the edge once; eInvalidOwnerObject when either node has no graph
  /// or they differ, eNullObjectPointer for null.
  void addRefTo(ZaDbGraphNode* to);
  /// Removes the edge when there is one; eInvalidOwnerObject unless both
  /// nodes are of the same graph.
  void removeRefTo(ZaDbGraphNode* to);
  /// Removes every edge into and out of the node (its cycle edges stay);
  /// eInvalidOwnerObject when the node has no graph.
  void disconnectAll();

  /// True when every bit given is set.
  bool isMarkedAs(std::uint8_t marks) const { return (m_marks & marks) == marks; }
  /// eInvalidInput when kFirstLevel is among the bits.
  void markAs(std::uint8_t marks);
  void clear(std::uint8_t marks);
  /// Marks the node and, depth first, every node reached from it that does
  /// not carry the bits yet, appending each newly marked node to `marked`.
  /// eInvalidInput for kFirstLevel or a value of 48 or above.
  void markTree(std::uint8_t marks, std::vector<ZaDbGraphNode*>* marked = nullptr);

  int numCycleOut() const { return int(m_cycleOut.size()); }
  int numCycleIn() const { return int(m_cycleIn.size()); }
  ZaDbGraphNode* cycleOut(int index) const;
  ZaDbGraphNode* cycleIn(int index) const;
  bool isCycleNode() const { return !m_cycleOut.empty() || !m_cycleIn.empty(); }

 private:
  friend class ZaDbGraph;
  bool isLeaf() const { return m_cycleIn.empty() || m_cycleOut.empty(); }
  void setMarks(std::uint8_t marks, bool on);
  void markTreeFrom(std::uint8_t marks, std::vector<ZaDbGraphNode*>* marked);

  void* m_data = nullptr;
  std::uint8_t m_marks = 0;
  std::vector<ZaDbGraphNode*> m_out, m_in;
  ZaDbGraph* m_owner = nullptr;
  std::vector<ZaDbGraphNode*> m_cycleOut, m_cycleIn;
};

/// A graph holding one reference on each of its nodes; node 0 is the root.
/// Cycles are found by peeling leaves (nodes with no cycle edge in or no
/// cycle edge out) until only the nodes on or between cycles remain. The
/// graph is dirty from an edge change to the next findCycles, which answers
/// from the count of nodes off every cycle while it is clean.
class ZaDbGraph {
 public:
  ZaDbGraph() = default;
  virtual ~ZaDbGraph();
  ZaDbGraph(const ZaDbGraph&) = delete;
  ZaDbGraph& operator=(const ZaDbGraph&) = delete;

  int numNodes() const { return int(m_nodes.size()); }
  bool isEmpty() const { return m_nodes.empty(); }
  /// ZaError_InvalidIndex out of range.
  ZaDbGraphNode* node(int index) const;
  ZaDbGraphNode* rootNode() const { return m_nodes.empty() ? nullptr : m_nodes.front(); }
  bool isDirty() const { return m_dirty; }
  void setDirty(bool dirty) { m_dirty = dirty; }

  /// Takes a reference on the node and makes this graph its owner;
  /// eInvalidOwnerObject when it already has one, eNullObjectPointer for null.
  void addNode(ZaDbGraphNode* node);
  /// Adds the edge once; eNullObjectPointer for null, eInvalidOwnerObject
  /// for a node of another graph or of none. A ZaError with eOk when the
  /// target already listed the source as a referrer.
  void addEdge(ZaDbGraphNode* from, ZaDbGraphNode* to);
  /// Takes the node out with its edges and releases it; eNullObjectPointer
  /// for null, eInvalidOwnerObject for a node this graph does not hold.
  void delNode(ZaDbGraphNode* node);
  /// Releases every node.
  void reset();
  /// Clears those mark bits on every node (eInvalidInput for kFirstLevel).
  void clearAll(std::uint8_t marks);
  /// Appends the nodes that the nodes given refer to and that are not
  /// marked kVisited or kOutgoing yet (one level).
  void getOutgoing(std::vector<ZaDbGraphNode*>& nodes);

  /// Finds the edges on or between cycles (`start` first, then every node):
  /// each node then lists them as its cycle edges. True when there is a
  /// cycle; eInvalidOwnerObject for a start node of another graph.
  virtual bool findCycles(ZaDbGraphNode* start = nullptr);
  /// Removes the edge and, on a clean graph, peels the leaves it leaves
  /// behind so that the cycle edges stay current without a new search.
  void breakCycleEdge(ZaDbGraphNode* from, ZaDbGraphNode* to);
  /// Peels the leaves on the stack and those their removal makes.
  void removeLeaves(ZaDbGraphStack& stack);
  /// Empties the cycle edges of every node.
  void clearAllCycles();

 private:
  void checkOwned(const ZaDbGraphNode* node) const;
  void pushIfLeaf(ZaDbGraphStack& stack, ZaDbGraphNode* node) const;

  bool m_dirty = false;
  int m_nonCycleCount = 0;
  std::vector<ZaDbGraphNode*> m_nodes;
};

/// A node that stands for a database object.
class ZaDbObjectIdGraphNode : public ZaDbGraphNode {
 public:
  ZA_DECLARE_MEMBERS(ZaDbObjectIdGraphNode);
  const ZaDbObjectId& id() const { return m_id; }
  void setId(const ZaDbObjectId& id) { m_id = id; }

 private:
  ZaDbObjectId m_id;
};

/// A graph of object id nodes.
class ZaDbObjectIdGraph : public ZaDbGraph {
 public:
  /// The first node of the id, in node order, or null.
  ZaDbObjectIdGraphNode* findNode(const ZaDbObjectId& id) const;
  ZaDbObjectIdGraphNode* idNode(int index) const { return static_cast<ZaDbObjectIdGraphNode*>(node(index)); }
};
