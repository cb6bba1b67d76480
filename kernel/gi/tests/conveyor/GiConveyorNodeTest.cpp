#include <gtest/gtest.h>

#include <memory>

#include "gi/conveyor/GiConveyorNode.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiConveyorNodeTest {

// A node that processes while `active` and is transparent otherwise.
class GiTagNode : public ZaGiConveyorNodeImpl<GiTagNode, ZaGiConveyorNode>, public ZaGiEmptyGeometry {
 public:
  bool active = true;
  ZaGiConveyorGeometry* optionalGeometry() { return active ? static_cast<ZaGiConveyorGeometry*>(this) : nullptr; }
  void addRef() override {}
  void release() override {}
};

ZaGiConveyorGeometry* dest(const ZaGiConveyorOutput& o) { return &o.destGeometry(); }
ZaGiConveyorGeometry* geom(GiTagNode& n) { return static_cast<ZaGiConveyorGeometry*>(&n); }

// Catches an order dependence in wiring entry point, connector and node.
TEST(GiConveyorNode, WiringOrderDoesNotMatter) {
  for (bool entryFirst : {true, false}) {
    SCOPED_TRACE(entryFirst ? "entry point added first" : "connector linked first");
    GiTagNode node;
    ZaGiConveyorConnector connector;
    ZaGiConveyorEntryPoint entry;
    EXPECT_EQ(dest(entry), &ZaGiEmptyGeometry::kVoid);
    if (entryFirst) connector.addSourceNode(entry);
    node.input().addSourceNode(connector);
    if (!entryFirst) connector.addSourceNode(entry);
    EXPECT_EQ(dest(entry), geom(node));
    GiCallLog sink;
    node.output().setDestGeometry(sink);
    node.active = false;
    node.updateLink();
    EXPECT_EQ(dest(entry), &sink);  // a transparent node is skipped
  }
}

// Catches removal that resets (or fails to reset) the source's destination.
TEST(GiConveyorNode, RemovingASource) {
  GiTagNode node;
  ZaGiConveyorEntryPoint a;
  node.input().addSourceNode(a);
  node.input().addSourceNode(a);  // listed twice
  node.input().removeSourceNode(a);
  EXPECT_EQ(dest(a), &ZaGiEmptyGeometry::kVoid);
  GiCallLog sink;
  node.active = false;
  node.output().setDestGeometry(sink);
  EXPECT_EQ(dest(a), &sink);  // still listed once
  ZaGiConveyorEntryPoint stranger;
  node.input().removeSourceNode(stranger);  // not listed: nothing happens
  EXPECT_EQ(dest(stranger), &ZaGiEmptyGeometry::kVoid);

  ZaGiConveyorConnector connector;
  connector.setDestGeometry(sink);
  ZaGiConveyorEntryPoint b;
  connector.addSourceNode(b);
  connector.removeSourceNode(b);
  EXPECT_EQ(dest(b), &sink);  // a connector leaves the destination alone
}

// Catches setDestGeometryNoUpdate that relinks, or updateLink that does not.
TEST(GiConveyorNode, DeferredDestinationAndDrawContext) {
  GiTagNode node;
  node.active = false;
  ZaGiConveyorEntryPoint a;
  node.input().addSourceNode(a);
  GiCallLog sink;
  node.setDestGeometryNoUpdate(sink);
  EXPECT_EQ(dest(a), &ZaGiEmptyGeometry::kVoid);
  GiTestContext ctx;
  node.setDrawContext(&ctx);
  EXPECT_EQ(dest(a), &ZaGiEmptyGeometry::kVoid);
  node.updateLink();
  EXPECT_EQ(dest(a), &sink);
}

// Catches dangling pointers left behind by a destroyed node, connector or
// entry point (the sanitizer build reports a use after free).
TEST(GiConveyorNode, DestroyedNodesDetachFromTheirNeighbours) {
  GiTagNode downstream;
  ZaGiConveyorEntryPoint entry;
  {
    auto middle = std::make_unique<GiTagNode>();
    middle->input().addSourceNode(entry);
    downstream.input().addSourceNode(middle->output());
    EXPECT_EQ(dest(entry), geom(*middle));
  }
  EXPECT_EQ(dest(entry), &ZaGiEmptyGeometry::kVoid);
  GiCallLog sink;
  downstream.output().setDestGeometry(sink);  // must not reach the dead node
  {
    auto connector = std::make_unique<ZaGiConveyorConnector>();
    connector->addSourceNode(entry);
    connector->setDestGeometry(sink);
    downstream.input().addSourceNode(*connector);
  }
  EXPECT_EQ(dest(entry), &ZaGiEmptyGeometry::kVoid);
  downstream.updateLink();
  {
    ZaGiConveyorEntryPoint shortLived;
    downstream.input().addSourceNode(shortLived);
  }
  downstream.updateLink();
}

// Catches wiring that closes a loop, directly or through connectors.
TEST(GiConveyorNode, WiringCyclesAreRefused) {
  GiTagNode a, b;
  ZaGiConveyorConnector c;
  b.input().addSourceNode(a.output());
  c.addSourceNode(b.output());
  EXPECT_ZA_ERROR(a.input().addSourceNode(c), eSelfReference);
  EXPECT_ZA_ERROR(a.input().addSourceNode(a.output()), eSelfReference);
  EXPECT_ZA_ERROR(c.addSourceNode(c), eSelfReference);
  // The refused links changed nothing: relinking a reaches only b's input.
  GiCallLog sink;
  a.active = false;
  a.output().setDestGeometry(sink);
  EXPECT_EQ(dest(c), &ZaGiEmptyGeometry::kVoid);
  // A diamond is not a cycle.
  GiTagNode d;
  ZaGiConveyorEntryPoint e;
  ZaGiConveyorConnector left, right;
  left.addSourceNode(e);
  right.addSourceNode(e);
  EXPECT_NO_THROW(d.input().addSourceNode(left));
  EXPECT_NO_THROW(d.input().addSourceNode(right));
}

// Catches a node class that is not registered under its name.
TEST(GiConveyorNode, RunTimeClass) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> registered;
  ASSERT_NE(ZaGiConveyorNode::desc(), nullptr);
  EXPECT_ZA_ERROR(ZaGiConveyorNode::rxInit(), eExtendedError);
  EXPECT_TRUE(ZaGiConveyorNode::pseudoConstructor().isNull());
}

}  // namespace zatest_GiConveyorNodeTest
