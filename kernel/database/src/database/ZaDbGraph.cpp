// The generic graph of nodes and references, its cycle search, and the
// graph of object ids.
#include "database/database/ZaDbGraph.h"

#include <algorithm>

#include "runtime/rx/ZaError.h"

ZA_CONS_DEFINE_MEMBERS(ZaDbGraphNode, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDbObjectIdGraphNode, ZaDbGraphNode)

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

void ZaDbGraph::delNode(ZaDbGraphNode* node) {
  auto at = std::find(m_nodes.begin(), m_nodes.end(), node);
  if (at == m_nodes.end()) return;
  while (!node->m_out.empty()) node->removeRefTo(node->m_out.back());
  while (!node->m_in.empty()) node->m_in.back()->removeRefTo(node);
  for (ZaDbGraphNode* other : m_nodes) zadb_graph::removeOnce(other->m_cycleOut, node);
  node->m_cycleOut.clear();
  m_nodes.erase(at);
  node->m_owner = nullptr;
  node->release();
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

ZaDbObjectIdGraphNode* ZaDbObjectIdGraph::findNode(const ZaDbObjectId& id) const {
  for (int i = 0; i < numNodes(); ++i)
    if (idNode(i)->id() == id) return idNode(i);
  return nullptr;
}
