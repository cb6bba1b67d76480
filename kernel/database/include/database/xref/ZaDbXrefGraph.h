// The graph of a drawing and the drawings it references: node 0 is the
// drawing itself, one node per reference block, an edge from a drawing to
// each reference it holds. A snapshot: built anew by each user.
#pragma once

#include <cstdint>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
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
  /// Finds the edges that lie on a cycle (from `start`, else from every
  /// node): each node then lists the nodes its cycle edges lead to. True
  /// when there is a cycle.
  virtual bool findCycles(ZaDbGraphNode* start = nullptr);

 private:
  std::vector<ZaDbGraphNode*> m_nodes;
};

namespace ZaDb {
/// The state of a reference block as xrefStatus of the block record gives it.
enum XrefStatus : std::int32_t {
  kXrfNotAnXref = 0,
  kXrfResolved = 1,
  kXrfUnloaded = 2,
  kXrfUnreferenced = 3,
  kXrfFileNotFound = 4,
  kXrfUnresolved = 5,
};
}  // namespace ZaDb

/// A node of the reference graph: the name (the host's file name for the
/// root, else the block's), the block, its state when the graph was built
/// and, as data, the block's loaded database (the host for the root).
class ZaDbXrefGraphNode : public ZaDbGraphNode {
 public:
  ZA_DECLARE_MEMBERS(ZaDbXrefGraphNode);
  const ZaString& name() const { return m_name; }
  void setName(const ZaString& name) { m_name = name; }
  const ZaDbObjectId& blockId() const { return m_blockId; }
  void setBlockId(const ZaDbObjectId& id) { m_blockId = id; }
  ZaDbDatabase* database() const { return static_cast<ZaDbDatabase*>(data()); }
  void setDatabase(ZaDbDatabase* db) { setData(db); }
  ZaDb::XrefStatus xrefStatus() const { return m_status; }
  void setXrefStatus(ZaDb::XrefStatus status) { m_status = status; }
  /// A reference that no edge from the root reaches.
  bool isNested() const { return m_status != ZaDb::kXrfNotAnXref && !isMarkedAs(kFirstLevel); }

 private:
  ZaString m_name;
  ZaDbObjectId m_blockId;
  ZaDb::XrefStatus m_status = ZaDb::kXrfNotAnXref;
};

/// The reference graph of a drawing.
class ZaDbXrefGraph : public ZaDbGraph {
 public:
  /// Fills `graph` from the drawing's block table (the drawing's input read
  /// to its end first unless `includeGhosts`); eNoDatabase for null.
  static void getFrom(ZaDbDatabase* db, ZaDbXrefGraph& graph, bool includeGhosts = false);
  ZaDbXrefGraphNode* xrefNode(int index) const;
  /// The last node of that block, name (case-sensitive) or database, or null.
  ZaDbXrefGraphNode* xrefNode(const ZaDbObjectId& blockId) const;
  ZaDbXrefGraphNode* xrefNode(const ZaString& name) const;
  ZaDbXrefGraphNode* xrefNode(const ZaDbDatabase* db) const;
  bool markUnresolvedTrees() { return false; }
};

/// The text after the last "/" of the path, or the whole path.
ZaString zaFileNameFromPath(const ZaString& path);
