// The generic graph (edges once, the first-level mark, cycle edges) and the
// reference graph of a drawing built from its block table.
#include <gtest/gtest.h>

#include "database/entity/ZaDbBlockReference.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

#include "XrefTestDrawing.h"

namespace zatest_ZaDbXrefGraphTest {

struct GraphFixture : XrefTestDrawing {
  ScopedRxClass<ZaDbGraphNode> node;
  ScopedRxClass<ZaDbXrefGraphNode> xrefNode;
  /// A reference block in the state given, inserted `inserts` times.
  ZaDbObjectId xrefBlock(const wchar_t* name, int status, int inserts) {
    const ZaDbObjectId id = addBlock(name);
    for (int i = 0; i < inserts; ++i) {
      ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::createObject();
      ref->setBlockTableRecord(id);
      write<ZaDbBlockTableRecord>(db->modelSpaceId())->appendZaDbEntity(ref.get());
    }
    write<ZaDbBlockTableRecord>(id)->setXrefStatus(status);
    return id;
  }
};

std::vector<ZaDbGraphNode*> outOf(const ZaDbGraphNode* node, bool cycles) {
  std::vector<ZaDbGraphNode*> list;
  for (int i = 0; i < (cycles ? node->numCycleOut() : node->numOut()); ++i)
    list.push_back(cycles ? node->cycleOut(i) : node->out(i));
  return list;
}

}  // namespace zatest_ZaDbXrefGraphTest
namespace zatest_ZaDbXrefGraphTest {

// An edge is added once; the root's edges mark their node first-level and
// the mark goes with the edge; an edge into a cycle is no cycle edge.
TEST(ZaDbXrefGraph, EdgesMarksAndCycles) {
  GraphFixture f;
  ZaDbGraph graph;
  ZaSmartPtr<ZaDbGraphNode> a = ZaDbGraphNode::createObject(), b = ZaDbGraphNode::createObject(),
                            c = ZaDbGraphNode::createObject(), loose = ZaDbGraphNode::createObject();
  EXPECT_ZA_ERROR(a->addRefTo(b.get()), eInvalidOwnerObject);
  for (ZaDbGraphNode* n : {a.get(), b.get(), c.get()}) graph.addNode(n);
  EXPECT_ZA_ERROR(a->addRefTo(loose.get()), eInvalidOwnerObject);
  a->addRefTo(b.get());
  a->addRefTo(b.get());
  b->addRefTo(c.get());
  c->addRefTo(b.get());
  EXPECT_EQ(a->numOut(), 1);
  EXPECT_EQ(b->numIn(), 2);
  EXPECT_TRUE(b->isMarkedAs(ZaDbGraphNode::kFirstLevel));
  EXPECT_FALSE(c->isMarkedAs(ZaDbGraphNode::kFirstLevel));
  EXPECT_TRUE(graph.findCycles());
  EXPECT_TRUE(outOf(a.get(), true).empty());
  EXPECT_EQ(outOf(b.get(), true), (std::vector<ZaDbGraphNode*>{c.get()}));
  EXPECT_EQ(outOf(c.get(), true), (std::vector<ZaDbGraphNode*>{b.get()}));
  c->removeRefTo(b.get());
  EXPECT_FALSE(graph.findCycles());
  a->removeRefTo(b.get());
  EXPECT_FALSE(b->isMarkedAs(ZaDbGraphNode::kFirstLevel));
  EXPECT_ZA_ERROR(graph.node(3), eInvalidIndex);
  graph.reset();
  EXPECT_EQ(graph.numNodes(), 0);
  EXPECT_EQ(b->numIn(), 0);
}

TEST(ZaDbXrefGraph, FileNameFromPath) {
  const struct {
    const wchar_t* path;
    const wchar_t* name;
  } rows[] = {{L"data/in/plan.dwg", L"plan.dwg"}, {L"plan.dwg", L"plan.dwg"}, {L"a\\b\\c.dwg", L"a\\b\\c.dwg"},
              {L"dir/", L""}};
  for (const auto& row : rows) EXPECT_EQ(zaFileNameFromPath(ZaString(row.path)), ZaString(row.name)) << row.path;
}

// One node per reference block, the root first; the root links a loaded
// reference only through an insert of its own, any other state whenever
// the block lists an insert; a nested id links its node, which is then
// marked referenced and so reads "unresolved".
TEST(ZaDbXrefGraph, NodesAndEdgesFromTheBlockTable) {
  GraphFixture f;
  ZaDbXrefGraph graph;
  EXPECT_ZA_ERROR(ZaDbXrefGraph::getFrom(nullptr, graph), eNoDatabase);
  const ZaDbObjectId loaded = f.xrefBlock(L"loaded", 1, 1);
  const ZaDbObjectId missing = f.xrefBlock(L"missing", 4, 1);
  const ZaDbObjectId unused = f.xrefBlock(L"unused", 5, 0);
  const ZaDbObjectId nested = f.xrefBlock(L"nested", 5, 0);
  f.addBlock(L"plain");
  ZaDbBlockTableRecordImpl::addNestedXrefId(f.write<ZaDbBlockTableRecord>(loaded).get(), nested);
  ZaDbXrefGraph::getFrom(f.db.get(), graph);
  ASSERT_EQ(graph.numNodes(), 5);
  EXPECT_EQ(graph.xrefNode(0)->database(), f.db.get());
  EXPECT_TRUE(graph.xrefNode(0)->blockId().isNull());
  ZaDbXrefGraphNode* root = graph.xrefNode(0);
  ZaDbXrefGraphNode* nestedNode = graph.xrefNode(nested);
  EXPECT_EQ(outOf(root, false), (std::vector<ZaDbGraphNode*>{graph.xrefNode(loaded), graph.xrefNode(missing)}));
  EXPECT_EQ(outOf(graph.xrefNode(loaded), false), (std::vector<ZaDbGraphNode*>{nestedNode}));
  EXPECT_EQ(graph.xrefNode(unused)->xrefStatus(), ZaDb::kXrfUnreferenced);
  EXPECT_EQ(nestedNode->xrefStatus(), ZaDb::kXrfUnresolved);
  EXPECT_TRUE(nestedNode->isNested());
  EXPECT_FALSE(graph.xrefNode(missing)->isNested());
  EXPECT_EQ(graph.xrefNode(ZaString(L"missing")), graph.xrefNode(missing));
  EXPECT_EQ(graph.xrefNode(ZaString(L"MISSING")), nullptr);
  ZaDbXrefGraph::getFrom(f.db.get(), graph);
  EXPECT_EQ(graph.numNodes(), 5);
}

}  // namespace zatest_ZaDbXrefGraphTest
