// The graph of a drawing and the drawings it references.
#include "database/xref/ZaDbXrefGraph.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

// Builds a graph with a drawing at the root and its external reference blocks below, and finds
// nodes by index, block id, name or database. getFrom walks the block table twice: first to clear
// the referenced marks, then to add nodes, link them to the root and link nested blocks to their
// parents. A nested block can get its node before the walk reaches it, so nodes are looked up by
// block id before one is made. Building the graph also rewrites the referenced marks on the block
// records themselves.
ZA_CONS_DEFINE_MEMBERS(ZaDbXrefGraphNode, ZaDbGraphNode)

// ----- The reference graph -----

namespace zadb_xrefgraph {

ZaSmartPtr<ZaDbBlockTableRecord> asXrefBlock(const ZaSmartPtr<ZaDbObject>& object) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  return block && block->isFromExternalReference() ? block : ZaSmartPtr<ZaDbBlockTableRecord>();
}

ZaDbXrefGraphNode* addBlockNode(ZaDbXrefGraph& graph, const ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbXrefGraphNode> node = ZaDbXrefGraphNode::createObject();
  node->setXrefStatus(ZaDb::XrefStatus(block->xrefStatus()));
  node->setDatabase(block->xrefDatabase());
  node->setName(block->getName());
  node->setBlockId(block->objectId());
  graph.addNode(node.get());
  // The local smart pointer ends here, so the returned pointer is good only as long as the graph
  // keeps the node.
  return node.get();
}

void setReferenced(const ZaDbBlockTableRecord* block, bool on) {
  block->blockImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kReferenced, on);
}

/// The first live insert of the block in its own drawing.
bool hasOwnInsert(const ZaDbBlockTableRecord* block) {
  // Erased inserts and inserts that lie in other drawings do not count.
  for (const ZaDbObjectId& ref : block->blockImpl()->m_references)
    if (!ref.isErased() && ref.database() == block->database()) return true;
  return false;
}

void linkRoot(ZaDbXrefGraph& graph, ZaDbXrefGraphNode* node, const ZaDbBlockTableRecord* block) {
  if (block->blockImpl()->m_references.empty()) return;
  const bool own = hasOwnInsert(block);
  if (own) setReferenced(block, true);
  // The node may have been made earlier by linkNested, before the mark above was set, so its
  // status is read again.
  node->setXrefStatus(ZaDb::XrefStatus(block->xrefStatus()));
  // A resolved block with inserts only in other drawings is left to hang under its parent. One
  // that is not resolved goes under the root even without an insert of its own.
  if (own || node->xrefStatus() != ZaDb::kXrfResolved) graph.rootNode()->addRefTo(node);
}

void linkNested(ZaDbXrefGraph& graph, ZaDbXrefGraphNode* node, const ZaDbBlockTableRecord* block) {
  for (const ZaDbObjectId& id : block->blockImpl()->m_nestedXrefs) {
    ZaDbXrefGraphNode* nested = graph.xrefNode(id);
    if (!nested) {
      ZaSmartPtr<ZaDbObject> object;
      if (id.openObject(object, ZaDb::kForRead) != eOk) continue;
      ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(object.get());
      if (!record) continue;
      // Passes the parent's mark down, and does so before addBlockNode reads the block's status
      // into the new node.
      if (block->blockImpl()->isReferenced()) setReferenced(record.get(), true);
      nested = addBlockNode(graph, record.get());
    }
    node->addRefTo(nested);
  }
}

}  // namespace zadb_xrefgraph

void ZaDbXrefGraph::getFrom(ZaDbDatabase* db, ZaDbXrefGraph& graph, bool includeGhosts) {
  using namespace zadb_xrefgraph;
  if (!db) throw ZaError(eNoDatabase);
  if (!includeGhosts && !db->isDatabaseLoading()) ZaDbDatabaseImpl::getImpl(db)->closeInput();
  graph.reset();
  ZaSmartPtr<ZaDbXrefGraphNode> root = ZaDbXrefGraphNode::createObject();
  root->setDatabase(db);
  root->setName(zaFileNameFromPath(db->getFilename()));
  // Added before any block, because linkRoot hangs blocks on rootNode().
  graph.addNode(root.get());
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  // Needs a pass of its own: clearing marks inside the second loop would wipe one that a parent
  // had just passed to a nested block further on in the table.
  for (auto it = table->newIterator(); !it->done(); it->step())
    if (auto block = asXrefBlock(it->getRecordId().safeOpenObject())) setReferenced(block.get(), false);
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    auto block = asXrefBlock(it->getRecordId().safeOpenObject());
    if (!block) continue;
    ZaDbXrefGraphNode* node = graph.xrefNode(block->objectId());
    if (!node) node = addBlockNode(graph, block.get());
    linkRoot(graph, node, block.get());
    linkNested(graph, node, block.get());
  }
}

ZaDbXrefGraphNode* ZaDbXrefGraph::xrefNode(int index) const { return static_cast<ZaDbXrefGraphNode*>(node(index)); }

namespace zadb_xrefgraph {
// Searches from the end, so of several matches the node added last wins and the root, added first
// by getFrom, is tried last.
template <class Match>
ZaDbXrefGraphNode* lastMatch(const ZaDbXrefGraph& graph, Match match) {
  for (int i = graph.numNodes() - 1; i >= 0; --i)
    if (match(graph.xrefNode(i))) return graph.xrefNode(i);
  return nullptr;
}
}  // namespace zadb_xrefgraph

ZaDbXrefGraphNode* ZaDbXrefGraph::xrefNode(const ZaDbObjectId& blockId) const {
  return zadb_xrefgraph::lastMatch(*this, [&](const ZaDbXrefGraphNode* n) { return n->blockId() == blockId; });
}

ZaDbXrefGraphNode* ZaDbXrefGraph::xrefNode(const ZaString& name) const {
  return zadb_xrefgraph::lastMatch(*this, [&](const ZaDbXrefGraphNode* n) { return n->name().compare(name) == 0; });
}

// Nodes of blocks with no drawing attached hold a null database, so a null db finds the last of
// those rather than nothing.
ZaDbXrefGraphNode* ZaDbXrefGraph::xrefNode(const ZaDbDatabase* db) const {
  return zadb_xrefgraph::lastMatch(*this, [&](const ZaDbXrefGraphNode* n) { return n->database() == db; });
}

// Only a forward slash separates: "refs/plan.dwg" gives "plan.dwg", and a path without one comes
// back whole.
ZaString zaFileNameFromPath(const ZaString& path) {
  const int slash = path.reverseFind(L'/');
  return slash < 0 ? path : path.mid(slash + 1);
}
