// The audit of the graph of block references: a block may not contain,
// directly or through other blocks, a reference to itself.
//
// The graph runs owner block -> reference node -> referenced block, one
// reference node per (owner block, referenced block) pair. A depth-first
// walk from the layouts' blocks, then from every block left, deletes each
// block when its walk ends, so a marked block still in the graph lies on
// the current chain and a reference to it closes a cycle. Both the build
// and the walk keep their own stacks: a file may nest blocks deeply.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "database/database/ZaDbAuditController.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbGraph.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blockgraph {

constexpr std::uint8_t kOnChain = ZaDbGraphNode::kVisited;
/// A user mark that tells block nodes from reference nodes.
constexpr std::uint8_t kBlockNode = 0x01;
constexpr unsigned kMsgCyclic = 878;
constexpr unsigned kMsgInvalid = 563;
constexpr unsigned kMsgRemoved = 582;

ZaSmartPtr<ZaDbObject> openQuietly(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull()) return object;
  try {
    if (id.openObject(object, ZaDb::kForRead) != eOk) object = ZaSmartPtr<ZaDbObject>();
  } catch (const ZaError&) {
    object = ZaSmartPtr<ZaDbObject>();
  }
  return object;
}

bool isBlock(const ZaDbObjectId& id) { return ZaDbBlockTableRecord::cast(openQuietly(id).get()) != nullptr; }

ZaDbObjectId idOf(const ZaDbGraphNode* node) { return ZaDbObjectId(static_cast<ZaDbStub*>(node->data())); }

class BlockReferenceAuditGraph : public ZaDbGraph {
 public:
  explicit BlockReferenceAuditGraph(ZaAuditInfo* info) : m_info(info) {}

  /// The node of the block, built on first request with everything that
  /// references it; null when the id is no block table record.
  ZaDbGraphNode* addBlock(const ZaDbObjectId& id);
  /// The depth-first walk from one block node.
  void auditBlock(ZaDbGraphNode* start);
  /// Reports a cyclic reference, erases it when fixing and, with
  /// `withSiblings`, does the same for the other references of its pair.
  void fixReference(const ZaDbObjectId& refId, bool withSiblings);
  ZaDbGraphNode* nodeOf(const ZaDbObjectId& id) const {
    auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : found->second;
  }
  /// Deletes the node from the graph and the map.
  void drop(ZaDbGraphNode* node) {
    m_nodes.erase(idOf(node));
    delNode(node);
  }

 private:
  using Pair = std::pair<ZaDbObjectId, ZaDbObjectId>;
  /// A block whose references are being followed.
  struct BuildFrame {
    ZaDbGraphNode* node;
    std::vector<ZaDbObjectId> refs;
    std::size_t next = 0;
  };
  struct WalkFrame {
    ZaDbGraphNode* node;
    int next;
    ZaDbGraphNode* pending = nullptr;
  };

  ZaDbGraphNode* newNode(const ZaDbObjectId& id, bool block);
  BuildFrame frameOf(ZaDbGraphNode* blockNode) const;
  /// One reference of the frame's block; false when its owner block must be
  /// built first (pushed on `stack`).
  bool followReference(BuildFrame& frame, std::vector<BuildFrame>& stack);

  ZaAuditInfo* m_info;
  std::map<ZaDbObjectId, ZaDbGraphNode*> m_nodes;
  std::map<Pair, std::set<ZaDbObjectId>> m_pairs;
};

ZaDbGraphNode* BlockReferenceAuditGraph::newNode(const ZaDbObjectId& id, bool block) {
  // Made directly, so that the pass does not hang on the node class being
  // registered by the host.
  ZaSmartPtr<ZaDbGraphNode> node = ZaRxObjectImpl<ZaDbGraphNode>::createObject();
  node->setData(static_cast<ZaDbStub*>(id));
  if (block) node->markAs(kBlockNode);
  addNode(node.get());
  m_nodes[id] = node.get();
  return node.get();
}

BlockReferenceAuditGraph::BuildFrame BlockReferenceAuditGraph::frameOf(ZaDbGraphNode* blockNode) const {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(openQuietly(idOf(blockNode)).get());
  return BuildFrame{blockNode, block ? block->getBlockReferenceIds(true, false) : std::vector<ZaDbObjectId>()};
}

bool BlockReferenceAuditGraph::followReference(BuildFrame& frame, std::vector<BuildFrame>& stack) {
  const ZaDbObjectId refId = frame.refs[frame.next];
  if (ZaDbGraphNode* known = nodeOf(refId)) {
    known->addRefTo(frame.node);
    return true;
  }
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(openQuietly(refId).get());
  if (!ref || !isBlock(ref->blockTableRecord())) return true;
  const ZaDbObjectId ownerId = ref->ownerId();
  ZaDbGraphNode* owner = nodeOf(ownerId);
  if (!owner) {
    if (!isBlock(ownerId)) return true;
    stack.push_back(frameOf(newNode(ownerId, true)));
    return false;
  }
  auto [pair, added] = m_pairs.try_emplace(Pair(ownerId, ref->blockTableRecord()));
  pair->second.insert(refId);
  if (!added) return true;
  ZaDbGraphNode* refNode = newNode(refId, false);
  owner->addRefTo(refNode);
  refNode->addRefTo(frame.node);
  return true;
}

// A block enters the map before its references are followed, so a cycle
// of references ends at the first block met again.
ZaDbGraphNode* BlockReferenceAuditGraph::addBlock(const ZaDbObjectId& id) {
  if (ZaDbGraphNode* known = nodeOf(id)) return known;
  if (!isBlock(id)) return nullptr;
  ZaDbGraphNode* node = newNode(id, true);
  std::vector<BuildFrame> stack{frameOf(node)};
  while (!stack.empty()) {
    const std::size_t top = stack.size() - 1;
    if (stack[top].next == stack[top].refs.size()) {
      stack.pop_back();
      continue;
    }
    if (followReference(stack[top], stack)) ++stack[top].next;
  }
  return node;
}

void BlockReferenceAuditGraph::auditBlock(ZaDbGraphNode* start) {
  start->markAs(kOnChain);
  std::vector<WalkFrame> stack{WalkFrame{start, start->numOut() - 1}};
  while (!stack.empty()) {
    WalkFrame& frame = stack.back();
    if (frame.pending) drop(std::exchange(frame.pending, nullptr));
    if (frame.next < 0) {
      drop(frame.node);
      stack.pop_back();
      continue;
    }
    ZaDbGraphNode* refNode = frame.node->out(frame.next--);
    frame.pending = refNode;
    if (refNode->numOut() != 1) continue;
    ZaDbGraphNode* target = refNode->out(0);
    if (target->isMarkedAs(kOnChain)) {
      fixReference(idOf(refNode), true);
      continue;
    }
    target->markAs(kOnChain);
    stack.push_back(WalkFrame{target, target->numOut() - 1});
  }
}

void BlockReferenceAuditGraph::fixReference(const ZaDbObjectId& refId, bool withSiblings) {
  const bool fix = m_info->fixErrors();
  ZaSmartPtr<ZaDbBlockReference> ref =
      ZaDbBlockReference::cast(refId.safeOpenObject(fix ? ZaDb::kForWrite : ZaDb::kForRead).get());
  if (!ref) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId blockId = ref->blockTableRecord();
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  if (!block) throw ZaError(eNotThatKindOfClass);
  ZaDbDatabase* db = ref->database();
  m_info->errorsFound(1);
  m_info->printError(ref.get(), zadbHostMessage(db, kMsgCyclic, block->getName().c_str()),
                     zadbHostMessage(db, kMsgInvalid), zadbHostMessage(db, kMsgRemoved));
  const Pair key(ref->ownerId(), blockId);
  if (fix) {
    ref->erase();
    m_info->errorsFixed(1);
  }
  if (!withSiblings) return;
  auto found = m_pairs.find(key);
  if (found == m_pairs.end()) return;
  for (const ZaDbObjectId& sibling : found->second)
    if (sibling != refId) fixReference(sibling, false);
}

/// Walks from the blocks of the layouts, in the order they were added. A
/// host without the layout class cannot read layouts; its blocks are all
/// walked in table order instead.
void walkLayouts(ZaDbDatabase* db, BlockReferenceAuditGraph& graph) {
  if (!ZaDbLayout::desc()) return;
  ZaSmartPtr<ZaDbObject> opened = openQuietly(db->getLayoutDictionaryId(false));
  if (!opened) return;
  ZaSmartPtr<ZaDbDictionary> layouts = ZaDbDictionary::cast(opened.get());
  if (!layouts) throw ZaError(eNotThatKindOfClass);
  for (auto it = layouts->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> entry = openQuietly(it->objectId());
    if (!entry) continue;
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(entry.get());
    if (!layout) throw ZaError(eNotThatKindOfClass);
    if (ZaDbGraphNode* node = graph.nodeOf(layout->getBlockTableRecordId())) graph.auditBlock(node);
  }
}

}  // namespace zadb_blockgraph

void auditBlockGraph(ZaDbDatabase* db, ZaAuditInfo* info) {
  using namespace zadb_blockgraph;
  BlockReferenceAuditGraph graph(info);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  if (!table) throw ZaError(eNotThatKindOfClass);
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) graph.addBlock(it->getRecordId());
  walkLayouts(db, graph);
  while (!graph.isEmpty()) {
    ZaDbGraphNode* first = graph.node(0);
    if (first->isMarkedAs(kBlockNode))
      graph.auditBlock(first);
    else if (first->numOut() > 0)
      graph.auditBlock(first->out(0));
    else
      graph.drop(first);
  }
}
