// The graph of a drawing and the drawings it references: node 0 is the
// drawing itself, one node per reference block, an edge from a drawing to
// each reference it holds. A snapshot: built anew by each user.
#pragma once

#include <cstdint>
#include <vector>

#include "database/database/ZaDbGraph.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;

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
