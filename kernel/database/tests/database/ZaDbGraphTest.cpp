// The generic graph: the cycle search over graphs whose cycles are known,
// the dirty flag and count that let a clean graph answer without a search,
// breaking a cycle edge, the marks and their walks, and the errors.
#include "database/database/ZaDbGraph.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGraphTest {

using Nodes = std::vector<ZaDbGraphNode*>;
using Edges = std::vector<std::pair<int, int>>;

/// The runtime with the node class, declared before the graphs of a test.
struct GraphRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbGraphNode> nodeClass;
};

/// A graph of `count` nodes numbered in node order, with the edges given.
struct TestGraph {
  ZaDbGraph graph;
  Nodes nodes;

  explicit TestGraph(int count, const Edges& edges = {}) {
    for (int i = 0; i < count; ++i) {
      ZaSmartPtr<ZaDbGraphNode> node = ZaDbGraphNode::createObject();
      graph.addNode(node.get());
      nodes.push_back(node.get());
    }
    for (auto [from, to] : edges) nodes[std::size_t(from)]->addRefTo(nodes[std::size_t(to)]);
  }
  ZaDbGraphNode* operator[](int index) const { return nodes[std::size_t(index)]; }
  std::set<int> cycleNodes() const {
    std::set<int> found;
    for (int i = 0; i < int(nodes.size()); ++i)
      if (nodes[std::size_t(i)]->isCycleNode()) found.insert(i);
    return found;
  }
};

}  // namespace zatest_ZaDbGraphTest
namespace zatest_ZaDbGraphTest {

// The search finds exactly the nodes on cycles and on the paths between
// them; a node that only leads into or out of a cycle is not one of them.
TEST(ZaDbGraph, CycleSearchOverKnownGraphs) {
  GraphRuntime rt;
  struct Row {
    const char* name;
    int count;
    Edges edges;
    bool cycle;
    std::set<int> cycleNodes;
  };
  const Row rows[] = {
      {"self loop", 1, {{0, 0}}, true, {0}},
      {"chain", 3, {{0, 1}, {1, 2}}, false, {}},
      {"two-cycle with a tail", 3, {{0, 1}, {1, 0}, {1, 2}}, true, {0, 1}},
      {"diamond", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, false, {}},
      {"ring of four entered from the root", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1}}, true, {1, 2, 3, 4}},
      {"two cycles joined by a path", 6, {{0, 1}, {1, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 3}, {4, 5}}, true, {0, 1, 2, 3, 4}},
      {"no edges", 3, {}, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestGraph g(row.count, row.edges);
    EXPECT_TRUE(g.graph.isDirty() || row.edges.empty());
    EXPECT_EQ(g.graph.findCycles(), row.cycle);
    EXPECT_FALSE(g.graph.isDirty());
    EXPECT_EQ(g.cycleNodes(), row.cycleNodes);
    EXPECT_EQ(g.graph.findCycles(g[row.count - 1]), row.cycle);
  }
}

// A cycle edge lies in both nodes' cycle arrays, and only edges between
// cycle nodes do.
TEST(ZaDbGraph, CycleEdgesOfATwoCycleWithATail) {
  GraphRuntime rt;
  TestGraph g(3, {{0, 1}, {1, 0}, {1, 2}});
  ASSERT_TRUE(g.graph.findCycles());
  EXPECT_EQ(g[0]->numCycleOut(), 1);
  EXPECT_EQ(g[0]->cycleOut(0), g[1]);
  EXPECT_EQ(g[1]->numCycleOut(), 1);
  EXPECT_EQ(g[1]->cycleOut(0), g[0]);
  EXPECT_EQ(g[1]->numCycleIn(), 1);
  EXPECT_EQ(g[1]->cycleIn(0), g[0]);
  EXPECT_EQ(g[2]->numCycleIn(), 0);
  EXPECT_EQ(g[1]->numOut(), 2);  // the edges themselves stay
}

// A clean graph answers from its count: adding and deleting nodes off the
// cycles keeps it current, edge changes make it dirty, and an edge change
// that only touches nodes off the cycles is still searched again.
TEST(ZaDbGraph, DirtyFlagAndCount) {
  GraphRuntime rt;
  TestGraph g(3, {{0, 1}, {1, 0}, {1, 2}});
  ASSERT_TRUE(g.graph.findCycles());
  ZaSmartPtr<ZaDbGraphNode> extra = ZaDbGraphNode::createObject();
  g.graph.addNode(extra.get());
  EXPECT_FALSE(g.graph.isDirty());
  EXPECT_TRUE(g.graph.findCycles());
  g.graph.delNode(g[2]);
  EXPECT_FALSE(g.graph.isDirty());
  EXPECT_TRUE(g.graph.findCycles());
  EXPECT_EQ(g[1]->numOut(), 1);
  g[1]->removeRefTo(g[0]);
  EXPECT_TRUE(g.graph.isDirty());
  EXPECT_FALSE(g.graph.findCycles());
  g[1]->addRefTo(g[0]);
  EXPECT_TRUE(g.graph.isDirty());
  EXPECT_TRUE(g.graph.findCycles());
  g.graph.delNode(g[1]);  // a cycle node: the count is no longer known
  EXPECT_TRUE(g.graph.isDirty());
  EXPECT_FALSE(g.graph.findCycles());
}

// Breaking a cycle edge updates the cycles without a new search and keeps
// the graph clean; the nodes already off the cycles are not counted twice,
// so a second cycle elsewhere is still reported.
TEST(ZaDbGraph, BreakCycleEdge) {
  GraphRuntime rt;
  // 0<->1 with three leaves below 1, and the separate cycle 5<->6.
  TestGraph g(7, {{0, 1}, {1, 0}, {1, 2}, {1, 3}, {1, 4}, {5, 6}, {6, 5}});
  ASSERT_TRUE(g.graph.findCycles());
  EXPECT_EQ(g.cycleNodes(), (std::set<int>{0, 1, 5, 6}));
  g.graph.breakCycleEdge(g[0], g[1]);
  EXPECT_FALSE(g.graph.isDirty());
  EXPECT_EQ(g[0]->numOut(), 0);
  EXPECT_EQ(g.cycleNodes(), (std::set<int>{5, 6}));
  EXPECT_TRUE(g.graph.findCycles());
  g.graph.breakCycleEdge(g[6], g[5]);
  EXPECT_TRUE(g.cycleNodes().empty());
  EXPECT_FALSE(g.graph.findCycles());
  EXPECT_ZA_ERROR(g.graph.breakCycleEdge(nullptr, g[1]), eNullObjectPointer);
  TestGraph other(1);
  EXPECT_ZA_ERROR(g.graph.breakCycleEdge(g[0], other[0]), eInvalidOwnerObject);
}

// markTree walks depth first in edge order and stops at marked nodes, so a
// cycle ends; getOutgoing goes one level per call; clearAll clears a bit.
TEST(ZaDbGraph, MarksAndWalks) {
  GraphRuntime rt;
  TestGraph cyc(2, {{0, 1}, {1, 0}});
  Nodes marked;
  cyc[0]->markTree(0x01, &marked);
  EXPECT_EQ(marked, (Nodes{cyc[0], cyc[1]}));
  EXPECT_TRUE(cyc[1]->isMarkedAs(0x01));
  cyc[1]->markTree(0x01, &marked);
  EXPECT_EQ(marked.size(), 2u);
  cyc.graph.clearAll(0x01);
  EXPECT_FALSE(cyc[0]->isMarkedAs(0x01));

  TestGraph tree(5, {{0, 1}, {0, 3}, {1, 2}, {3, 4}});
  marked.clear();
  tree[0]->markTree(0x22, &marked);
  EXPECT_EQ(marked, (Nodes{tree[0], tree[1], tree[2], tree[3], tree[4]}));
  tree[2]->clear(0x02);
  EXPECT_FALSE(tree[2]->isMarkedAs(0x22));  // all bits asked for
  EXPECT_TRUE(tree[2]->isMarkedAs(0x20));

  TestGraph chain(3, {{0, 1}, {1, 2}});
  Nodes walk{chain[0]};
  chain.graph.getOutgoing(walk);
  EXPECT_EQ(walk, (Nodes{chain[0], chain[1]}));
  EXPECT_TRUE(chain[0]->isMarkedAs(ZaDbGraphNode::kVisited));
  EXPECT_TRUE(chain[1]->isMarkedAs(ZaDbGraphNode::kOutgoing));
  chain.graph.getOutgoing(walk);
  EXPECT_EQ(walk, (Nodes{chain[0], chain[1], chain[2]}));
}

// The root's edges carry the reserved first-level mark; disconnectAll takes
// every edge in and out of a node; the stack answers null when empty.
TEST(ZaDbGraph, FirstLevelMarkDisconnectAndStack) {
  GraphRuntime rt;
  TestGraph g(3, {{0, 1}, {1, 2}, {2, 1}});
  EXPECT_TRUE(g[1]->isMarkedAs(ZaDbGraphNode::kFirstLevel));
  EXPECT_FALSE(g[2]->isMarkedAs(ZaDbGraphNode::kFirstLevel));
  g[1]->addRefTo(g[2]);
  EXPECT_EQ(g[1]->numOut(), 1);
  g[1]->disconnectAll();
  EXPECT_EQ(g[1]->numIn() + g[1]->numOut(), 0);
  EXPECT_EQ(g[0]->numOut() + g[2]->numOut() + g[2]->numIn(), 0);
  g[0]->addRefTo(g[2]);
  g[0]->removeRefTo(g[2]);
  EXPECT_FALSE(g[2]->isMarkedAs(ZaDbGraphNode::kFirstLevel));

  ZaDbGraphStack stack(1, 2);
  EXPECT_TRUE(stack.isEmpty());
  EXPECT_EQ(stack.pop(), nullptr);
  EXPECT_EQ(stack.top(), nullptr);
  for (ZaDbGraphNode* n : g.nodes) stack.push(n);
  EXPECT_EQ(stack.top(), g[2]);
  EXPECT_EQ(stack.pop(), g[2]);
  EXPECT_EQ(stack.pop(), g[1]);
  EXPECT_FALSE(stack.isEmpty());
}

// Every refusal the graph and its nodes make, with its code.
TEST(ZaDbGraph, Errors) {
  GraphRuntime rt;
  TestGraph g(2), other(1);
  ZaSmartPtr<ZaDbGraphNode> loose = ZaDbGraphNode::createObject();
  EXPECT_ZA_ERROR(g[0]->markAs(ZaDbGraphNode::kFirstLevel), eInvalidInput);
  EXPECT_ZA_ERROR(g[0]->clear(0x11), eInvalidInput);
  EXPECT_ZA_ERROR(g[0]->markTree(0x10), eInvalidInput);
  EXPECT_ZA_ERROR(g[0]->markTree(48), eInvalidInput);
  EXPECT_ZA_ERROR(g.graph.clearAll(0x10), eInvalidInput);
  EXPECT_ZA_ERROR(g.graph.addNode(g[0]), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(g.graph.addNode(nullptr), eNullObjectPointer);
  EXPECT_ZA_ERROR(g.graph.delNode(loose.get()), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(g.graph.delNode(other[0]), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(g.graph.delNode(nullptr), eNullObjectPointer);
  EXPECT_ZA_ERROR(g.graph.addEdge(g[0], nullptr), eNullObjectPointer);
  EXPECT_ZA_ERROR(g[0]->addRefTo(nullptr), eNullObjectPointer);
  EXPECT_ZA_ERROR(g[0]->addRefTo(other[0]), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(loose->addRefTo(g[0]), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(g[0]->removeRefTo(other[0]), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(loose->disconnectAll(), eInvalidOwnerObject);
  g[0]->addRefTo(g[1]);
  EXPECT_ZA_ERROR(g.graph.findCycles(other[0]), eInvalidOwnerObject);
  EXPECT_ZA_ERROR(g.graph.node(2), eInvalidIndex);
  EXPECT_EQ(g[0]->numOut(), 1);  // nothing refused changed the graph
}

}  // namespace zatest_ZaDbGraphTest
