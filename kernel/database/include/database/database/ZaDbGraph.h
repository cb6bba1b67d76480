// The generic graph: reference-counted nodes with ordered edges, marks and
// the edges that lie on cycles; and the graph whose nodes stand for
// database objects by their ids.
#pragma once

#include <cstdint>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"

class ZaDbGraph;

/// A node of a graph: ordered outgoing and incoming edges (each edge once),
/// a data pointer that holds nothing, mark flags and, after the graph's
/// findCycles, the nodes through which a cycle leaves it.
class ZaDbGraphNode : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGraphNode);
  /// Set on a node while an edge from the graph's root leads to it.
  static constexpr std::uint8_t kFirstLevel = 16;

  int numOut() const { return int(m_out.size()); }
  int numIn() const { return int(m_in.size()); }
  /// ZaError_InvalidIndex out of range.
  ZaDbGraphNode* out(int index) const;
  ZaDbGraphNode* in(int index) const;
  /// Adds the edge once; eInvalidOwnerObject when either node has no graph.
  void addRefTo(ZaDbGraphNode* to);
  void removeRefTo(ZaDbGraphNode* to);
  void* data() const { return m_data; }
  void setData(void* data) { m_data = data; }
  ZaDbGraph* owner() const { return m_owner; }
  bool isMarkedAs(std::uint8_t flag) const { return (m_marks & flag) != 0; }
  void markAs(std::uint8_t flag) { m_marks = std::uint8_t(m_marks | flag); }
  void clear(std::uint8_t flag) { m_marks = std::uint8_t(m_marks & ~flag); }
  int numCycleOut() const { return int(m_cycleOut.size()); }
  ZaDbGraphNode* cycleOut(int index) const;

 private:
  friend class ZaDbGraph;
  std::vector<ZaDbGraphNode*> m_out, m_in, m_cycleOut;
  void* m_data = nullptr;
  ZaDbGraph* m_owner = nullptr;
  std::uint8_t m_marks = 0;
};

/// A graph holding one reference on each of its nodes; node 0 is the root.
class ZaDbGraph {
 public:
  ZaDbGraph() = default;
  virtual ~ZaDbGraph();
  ZaDbGraph(const ZaDbGraph&) = delete;
  ZaDbGraph& operator=(const ZaDbGraph&) = delete;

  int numNodes() const { return int(m_nodes.size()); }
  /// ZaError_InvalidIndex out of range.
  ZaDbGraphNode* node(int index) const;
  ZaDbGraphNode* rootNode() const { return m_nodes.empty() ? nullptr : m_nodes.front(); }
  /// Takes a reference on the node and makes this graph its owner.
  void addNode(ZaDbGraphNode* node);
  /// Releases every node.
  void reset();
  /// Takes the node out with its edges and releases it.
  void delNode(ZaDbGraphNode* node);
  /// Finds the edges that lie on a cycle (from `start`, else from every
  /// node): each node then lists the nodes its cycle edges lead to. True
  /// when there is a cycle.
  virtual bool findCycles(ZaDbGraphNode* start = nullptr);

 private:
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
