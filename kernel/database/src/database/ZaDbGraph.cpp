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

bool contains(const std::vector<ZaDbGraphNode*>& list, const ZaDbGraphNode* node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

/// Removes the first occurrence; true when there was one.
bool removeOnce(std::vector<ZaDbGraphNode*>& list, const ZaDbGraphNode* node) {
  auto it = std::find(list.begin(), list.end(), node);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void checkMarks(std::uint8_t marks) {
  if (marks & ZaDbGraphNode::kFirstLevel) throw ZaError(eInvalidInput);
}

}  // namespace zadb_graph

// ----- The stack -----

ZaDbGraphStack::ZaDbGraphStack(int initialLength, int growth) : m_growth(std::size_t(growth > 0 ? growth : 8)) {
  m_nodes.reserve(std::size_t(initialLength > 0 ? initialLength : 0));
}

void ZaDbGraphStack::push(ZaDbGraphNode* node) {
  if (m_nodes.size() == m_nodes.capacity()) m_nodes.reserve(m_nodes.size() + m_growth);
  m_nodes.push_back(node);
}

ZaDbGraphNode* ZaDbGraphStack::pop() {
  if (m_nodes.empty()) return nullptr;
  ZaDbGraphNode* node = m_nodes.back();
  m_nodes.pop_back();
  return node;
}

// ----- Nodes -----

ZaDbGraphNode* ZaDbGraphNode::out(int index) const { return zadb_graph::at(m_out, index); }
ZaDbGraphNode* ZaDbGraphNode::in(int index) const { return zadb_graph::at(m_in, index); }
ZaDbGraphNode* ZaDbGraphNode::cycleOut(int index) const { return zadb_graph::at(m_cycleOut, index); }
ZaDbGraphNode* ZaDbGraphNode::cycleIn(int index) const { return zadb_graph::at(m_cycleIn, index); }

void ZaDbGraphNode::setOwner(ZaDbGraph* graph) {
  if (m_owner) throw ZaError(eInvalidOwnerObject);
  m_owner = graph;
}

void ZaDbGraphNode::addRefTo(ZaDbGraphNode* to) {
  if (!m_owner) throw ZaError(eInvalidOwnerObject);
  m_owner->addEdge(this, to);
  m_owner->setDirty(true);
}

void ZaDbGraphNode::removeRefTo(ZaDbGraphNode* to) {
  if (!to || !m_owner || to->m_owner != m_owner) throw ZaError(eInvalidOwnerObject);
  zadb_graph::removeOnce(m_out, to);
  zadb_graph::removeOnce(to->m_in, this);
  if (!m_owner->isDirty() && isCycleNode() && to->isCycleNode()) m_owner->setDirty(true);
  if (m_owner->rootNode() == this) to->setMarks(kFirstLevel, false);
}

void ZaDbGraphNode::disconnectAll() {
  if (!m_owner) throw ZaError(eInvalidOwnerObject);
  if (!m_owner->isDirty() && isCycleNode()) m_owner->setDirty(true);
  for (; !m_in.empty(); m_in.pop_back()) zadb_graph::removeOnce(m_in.back()->m_out, this);
  for (; !m_out.empty(); m_out.pop_back()) zadb_graph::removeOnce(m_out.back()->m_in, this);
}

void ZaDbGraphNode::setMarks(std::uint8_t marks, bool on) {
  m_marks = on ? std::uint8_t(m_marks | marks) : std::uint8_t(m_marks & ~marks);
}

void ZaDbGraphNode::markAs(std::uint8_t marks) {
  zadb_graph::checkMarks(marks);
  setMarks(marks, true);
}

void ZaDbGraphNode::clear(std::uint8_t marks) {
  zadb_graph::checkMarks(marks);
  setMarks(marks, false);
}

void ZaDbGraphNode::markTree(std::uint8_t marks, std::vector<ZaDbGraphNode*>* marked) {
  zadb_graph::checkMarks(marks);
  if (marks >= 48) throw ZaError(eInvalidInput);
  markTreeFrom(marks, marked);
}

// An explicit stack keeps deep chains (long reference nestings) off the
// call stack; pushing the edges in reverse keeps the pre-order of `out`.
void ZaDbGraphNode::markTreeFrom(std::uint8_t marks, std::vector<ZaDbGraphNode*>* marked) {
  std::vector<ZaDbGraphNode*> work{this};
  while (!work.empty()) {
    ZaDbGraphNode* node = work.back();
    work.pop_back();
    if (node->isMarkedAs(marks)) continue;
    node->setMarks(marks, true);
    if (marked) marked->push_back(node);
    for (auto it = node->m_out.rbegin(); it != node->m_out.rend(); ++it)
      if (!(*it)->isMarkedAs(marks)) work.push_back(*it);
  }
}

// ----- The graph -----

ZaDbGraph::~ZaDbGraph() { reset(); }

ZaDbGraphNode* ZaDbGraph::node(int index) const { return zadb_graph::at(m_nodes, index); }

void ZaDbGraph::checkOwned(const ZaDbGraphNode* node) const {
  if (!node) throw ZaError(eNullObjectPointer);
  if (node->m_owner != this) throw ZaError(eInvalidOwnerObject);
}

void ZaDbGraph::addNode(ZaDbGraphNode* node) {
  if (!node) throw ZaError(eNullObjectPointer);
  node->setOwner(this);
  m_nodes.push_back(node);
  node->addRef();
  ++m_nonCycleCount;
}

void ZaDbGraph::addEdge(ZaDbGraphNode* from, ZaDbGraphNode* to) {
  checkOwned(from);
  checkOwned(to);
  if (zadb_graph::contains(from->m_out, to)) return;
  from->m_out.push_back(to);
  if (from == rootNode()) to->setMarks(ZaDbGraphNode::kFirstLevel, true);
  if (zadb_graph::contains(to->m_in, from)) throw ZaError(eOk);
  to->m_in.push_back(from);
  m_dirty = true;
}

// The neighbours' cycle edges to the node go with it, so that no cycle
// array keeps a pointer to a node the graph has released; and a node its
// caller still holds keeps no pointer to a graph that may go first.
void ZaDbGraph::delNode(ZaDbGraphNode* node) {
  if (!node) throw ZaError(eNullObjectPointer);
  auto at = std::find(m_nodes.begin(), m_nodes.end(), node);
  if (at == m_nodes.end()) throw ZaError(eInvalidOwnerObject);
  m_nodes.erase(at);
  node->disconnectAll();
  for (ZaDbGraphNode* p : node->m_cycleIn) zadb_graph::removeOnce(p->m_cycleOut, node);
  for (ZaDbGraphNode* p : node->m_cycleOut) zadb_graph::removeOnce(p->m_cycleIn, node);
  node->m_cycleIn.clear();
  node->m_cycleOut.clear();
  node->m_owner = nullptr;
  node->release();
  if (!m_dirty) --m_nonCycleCount;
}

// A node a caller still holds keeps no pointers to nodes being released
// nor to this graph.
void ZaDbGraph::reset() {
  for (ZaDbGraphNode* node : m_nodes) {
    node->m_out.clear();
    node->m_in.clear();
    node->m_cycleOut.clear();
    node->m_cycleIn.clear();
    node->m_owner = nullptr;
    node->release();
  }
  m_nodes.clear();
}

void ZaDbGraph::clearAll(std::uint8_t marks) {
  zadb_graph::checkMarks(marks);
  for (ZaDbGraphNode* node : m_nodes) node->setMarks(marks, false);
}

void ZaDbGraph::getOutgoing(std::vector<ZaDbGraphNode*>& nodes) {
  const std::size_t given = nodes.size();
  for (std::size_t i = 0; i < given; ++i) {
    nodes[i]->setMarks(ZaDbGraphNode::kVisited, true);
    for (ZaDbGraphNode* next : nodes[i]->m_out) {
      if (next->m_marks & (ZaDbGraphNode::kVisited | ZaDbGraphNode::kOutgoing)) continue;
      next->setMarks(ZaDbGraphNode::kOutgoing, true);
      nodes.push_back(next);
    }
  }
}

// ----- Cycle search -----

void ZaDbGraph::pushIfLeaf(ZaDbGraphStack& stack, ZaDbGraphNode* node) const {
  if (!node->isLeaf() || node->isMarkedAs(ZaDbGraphNode::kVisited)) return;
  node->setMarks(ZaDbGraphNode::kVisited, true);
  stack.push(node);
}

void ZaDbGraph::clearAllCycles() {
  for (ZaDbGraphNode* node : m_nodes) {
    std::vector<ZaDbGraphNode*>().swap(node->m_cycleOut);
    std::vector<ZaDbGraphNode*>().swap(node->m_cycleIn);
  }
}

bool ZaDbGraph::findCycles(ZaDbGraphNode* start) {
  if (m_dirty) {
    if (start) checkOwned(start);
    ZaDbGraphStack stack(numNodes(), 8);
    m_nonCycleCount = 0;
    clearAllCycles();
    std::vector<ZaDbGraphNode*> order;
    if (start) order.push_back(start);
    order.insert(order.end(), m_nodes.begin(), m_nodes.end());
    for (ZaDbGraphNode* node : order) {
      node->m_cycleIn = node->m_in;
      node->m_cycleOut = node->m_out;
      pushIfLeaf(stack, node);
    }
    removeLeaves(stack);
    m_dirty = false;
  }
  return m_nonCycleCount < numNodes();
}

void ZaDbGraph::removeLeaves(ZaDbGraphStack& stack) {
  while (ZaDbGraphNode* node = stack.pop()) {
    ++m_nonCycleCount;
    node->setMarks(ZaDbGraphNode::kVisited, false);
    for (; !node->m_cycleIn.empty(); node->m_cycleIn.pop_back()) {
      ZaDbGraphNode* p = node->m_cycleIn.back();
      zadb_graph::removeOnce(p->m_cycleOut, node);
      pushIfLeaf(stack, p);
    }
    for (; !node->m_cycleOut.empty(); node->m_cycleOut.pop_back()) {
      ZaDbGraphNode* p = node->m_cycleOut.back();
      zadb_graph::removeOnce(p->m_cycleIn, node);
      pushIfLeaf(stack, p);
    }
  }
}

// Only an edge that lay on or between cycles changes them; then its two
// ends are the only nodes that can have become leaves. The peeled nodes'
// neighbours off every cycle are already counted and are not pushed again.
void ZaDbGraph::breakCycleEdge(ZaDbGraphNode* from, ZaDbGraphNode* to) {
  checkOwned(from);
  checkOwned(to);
  zadb_graph::removeOnce(from->m_out, to);
  zadb_graph::removeOnce(to->m_in, from);
  if (from == rootNode()) to->setMarks(ZaDbGraphNode::kFirstLevel, false);
  const bool onCycles = zadb_graph::removeOnce(from->m_cycleOut, to);
  zadb_graph::removeOnce(to->m_cycleIn, from);
  if (m_dirty || !onCycles) return;
  ZaDbGraphStack stack(2, 8);
  pushIfLeaf(stack, from);
  pushIfLeaf(stack, to);
  removeLeaves(stack);
}

ZaDbObjectIdGraphNode* ZaDbObjectIdGraph::findNode(const ZaDbObjectId& id) const {
  for (int i = 0; i < numNodes(); ++i)
    if (idNode(i)->id() == id) return idNode(i);
  return nullptr;
}
