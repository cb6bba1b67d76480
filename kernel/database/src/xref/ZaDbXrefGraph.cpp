// The generic graph of nodes and references, its cycle search, and the graph
// of a drawing and the drawings it references.
#include "database/xref/ZaDbXrefGraph.h"

#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbGraphNode, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDbXrefGraphNode, ZaDbGraphNode)

namespace zadb_graph {

ZaDbGraphNode* at(const std::vector<ZaDbGraphNode*>& list, int index) {
  if (index < 0 || std::size_t(index) >= list.size()) throw ZaError_InvalidIndex();
  return list[std::size_t(index)];
}

void removeOnce(std::vector<ZaDbGraphNode*>& list, ZaDbGraphNode* node) {
  auto it = std::find(list.begin(), list.end(), node);
  if (it != list.end()) list.erase(it);
}

/// Whether `to` is reached from `from` along the outgoing references.
bool reaches(ZaDbGraphNode* from, ZaDbGraphNode* to) {
  std::vector<ZaDbGraphNode*> work{from}, seen{from};
  while (!work.empty()) {
    ZaDbGraphNode* node = work.back();
    work.pop_back();
    for (int i = 0; i < node->numOut(); ++i) {
      ZaDbGraphNode* next = node->out(i);
      if (next == to) return true;
      if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
      seen.push_back(next);
      work.push_back(next);
    }
  }
  return false;
}

}  // namespace zadb_graph

ZaDbGraphNode* ZaDbGraphNode::out(int index) const { return zadb_graph::at(m_out, index); }
ZaDbGraphNode* ZaDbGraphNode::in(int index) const { return zadb_graph::at(m_in, index); }
ZaDbGraphNode* ZaDbGraphNode::cycleOut(int index) const { return zadb_graph::at(m_cycleOut, index); }

void ZaDbGraphNode::addRefTo(ZaDbGraphNode* to) {
  if (!to || !m_owner || !to->m_owner) throw ZaError(eInvalidOwnerObject);
  if (std::find(m_out.begin(), m_out.end(), to) != m_out.end()) return;
  m_out.push_back(to);
  to->m_in.push_back(this);
  if (m_owner->rootNode() == this) to->markAs(kFirstLevel);
}

void ZaDbGraphNode::removeRefTo(ZaDbGraphNode* to) {
  if (!to || std::find(m_out.begin(), m_out.end(), to) == m_out.end()) return;
  zadb_graph::removeOnce(m_out, to);
  zadb_graph::removeOnce(to->m_in, this);
  if (m_owner && m_owner->rootNode() == this) to->clear(kFirstLevel);
}

ZaDbGraph::~ZaDbGraph() { reset(); }

ZaDbGraphNode* ZaDbGraph::node(int index) const { return zadb_graph::at(m_nodes, index); }

void ZaDbGraph::addNode(ZaDbGraphNode* node) {
  if (!node) return;
  node->addRef();
  node->m_owner = this;
  m_nodes.push_back(node);
}

void ZaDbGraph::reset() {
  for (ZaDbGraphNode* node : m_nodes) {
    node->m_out.clear();
    node->m_in.clear();
    node->m_cycleOut.clear();
    node->m_owner = nullptr;
    node->release();
  }
  m_nodes.clear();
}

bool ZaDbGraph::findCycles(ZaDbGraphNode* start) {
  bool any = false;
  for (ZaDbGraphNode* node : m_nodes) {
    node->m_cycleOut.clear();
    if (start && node != start && !zadb_graph::reaches(start, node)) continue;
    for (ZaDbGraphNode* next : node->m_out)
      if (next == node || zadb_graph::reaches(next, node)) {
        node->m_cycleOut.push_back(next);
        any = true;
      }
  }
  return any;
}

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
  return node.get();
}

void setReferenced(const ZaDbBlockTableRecord* block, bool on) {
  block->blockImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kReferenced, on);
}

/// The first live insert of the block in its own drawing.
bool hasOwnInsert(const ZaDbBlockTableRecord* block) {
  for (const ZaDbObjectId& ref : block->blockImpl()->m_references)
    if (!ref.isErased() && ref.database() == block->database()) return true;
  return false;
}

void linkRoot(ZaDbXrefGraph& graph, ZaDbXrefGraphNode* node, const ZaDbBlockTableRecord* block) {
  if (block->blockImpl()->m_references.empty()) return;
  const bool own = hasOwnInsert(block);
  if (own) setReferenced(block, true);
  node->setXrefStatus(ZaDb::XrefStatus(block->xrefStatus()));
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
  graph.addNode(root.get());
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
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

ZaDbXrefGraphNode* ZaDbXrefGraph::xrefNode(const ZaDbDatabase* db) const {
  return zadb_xrefgraph::lastMatch(*this, [&](const ZaDbXrefGraphNode* n) { return n->database() == db; });
}

ZaString zaFileNameFromPath(const ZaString& path) {
  const int slash = path.reverseFind(L'/');
  return slash < 0 ? path : path.mid(slash + 1);
}
