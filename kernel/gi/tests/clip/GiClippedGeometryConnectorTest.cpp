/*
 * Checks whether a connector sends a polyline straight to the sink, through a cut-away output or
 * nowhere. Each test wires an entry point to the input and a call log to the output, then changes
 * the connector's state between draws. The outputs replace the drawn marker of -1 with the length
 * of their tag, so the logged m value tells the route. With no output set the single connector
 * passes geometry on, while the multi connector without entries drops it.
 */
#include <gtest/gtest.h>

#include "gi/clip/GiMultiGeometryClipConnector.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiClippedGeometryConnectorTest {

// A cut-away output that tags the polylines passing through it.
class TaggingOutput : public ZaStaticRxObject<ZaGiCuttedGeometryOutput> {
 public:
  std::string tag;
  GiCallLog* seen = nullptr;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t) override {
    ZaGiCuttedGeometryOutput::polylineProc(n, p, nrm, ext, std::int64_t(tag.size()));
  }
};

class GiClippedConnectorTest : public testing::Test {
 protected:
  // Declared first, so it is constructed before the class members below and destroyed after them.
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiSectionGeometryOutput> section;
  ScopedRxClass<ZaGiCuttedGeometryOutput> cut;
  GiCallLog sink;
  const ZaGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
  void draw(ZaGiConveyorEntryPoint& e) { e.destGeometry().polylineProc(2, pts, nullptr, nullptr, -1); }
};

// Catches a connector that routes to the wrong sink in one of its states.
TEST_F(GiClippedConnectorTest, RoutesByState) {
  TaggingOutput out;
  ZaStaticRxObject<ZaGiSectionGeometryOutput> sec;
  ZaStaticRxObject<ZaGiClippedGeometryConnectorImpl> c;
  ZaGiConveyorEntryPoint entry;
  c.input().addSourceNode(entry);
  c.output().setDestGeometry(sink);
  draw(entry);
  out.tag = "xxxxx";
  c.setClippedGeometryOutput(&out);
  draw(entry);  // no draw context yet: straight on
  GiTestContext ctx;
  c.setDrawContext(&ctx);
  draw(entry);  // through the output
  c.setClippedGeometryOutputSkip(true);
  draw(entry);
  c.disableGeometryOutput(true);
  draw(entry);
  // Five draws leave four entries, as the last is swallowed once output is disabled. The third
  // went through the output and carries 5, the length of its tag.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(1,0,0) n- e- m-1",
                                                  "polyline 2 (0,0,0)(1,0,0) n- e- m-1",
                                                  "polyline 2 (0,0,0)(1,0,0) n- e- m5",
                                                  "polyline 2 (0,0,0)(1,0,0) n- e- m-1"}));
  // Skip and disable are still on here, so these answers follow the kind of output that is set,
  // not the routing.
  EXPECT_TRUE(c.isClosedSectionsOutputEnabled());
  EXPECT_TRUE(c.isOpenedSectionsOutputEnabled());
  c.setClippedGeometryOutput(&sec);
  EXPECT_TRUE(c.isClosedSectionsOutputEnabled());
  EXPECT_FALSE(c.isOpenedSectionsOutputEnabled());
  c.setClippedGeometryOutput(nullptr);
  EXPECT_FALSE(c.isClosedSectionsOutputEnabled());
  c.input().removeSourceNode(entry);
}

// Catches stage selection that picks the wrong entry or keeps a stale one.
TEST_F(GiClippedConnectorTest, MultiConnectorSelectsByStage) {
  TaggingOutput a, b;  // outputs outlive the connectors that hold them
  ZaStaticRxObject<ZaGiMultiGeometryClipConnector> m;
  ZaGiConveyorEntryPoint entry;
  m.input().addSourceNode(entry);
  m.output().setDestGeometry(sink);
  GiTestContext ctx;
  m.setDrawContext(&ctx);
  draw(entry);  // no entry: discarded
  a.tag = "a";
  b.tag = "bb";
  EXPECT_FALSE(m.addEntry(&a, 0));
  EXPECT_FALSE(m.addEntry(&a, 0));  // same output: nothing added
  EXPECT_TRUE(m.addEntry(&b, 2));
  // Stage 1 lies between the entries at 0 and 2 and takes the lower one, a (m1); stage 5 is past
  // both and takes b (m2).
  m.selectClipOutput(1);
  draw(entry);
  m.selectClipOutput(5);
  draw(entry);
  m.removeEntry();
  m.removeEntry();
  draw(entry);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(1,0,0) n- e- m1",
                                                  "polyline 2 (0,0,0)(1,0,0) n- e- m2"}));
  EXPECT_FALSE(m.addEntry(&b, 1));
  // Stage 0 comes before the single entry at 1, so nothing is selected and the log stays at two
  // calls.
  m.selectClipOutput(0);
  draw(entry);
  EXPECT_EQ(sink.calls.size(), 2u);
  m.input().removeSourceNode(entry);
}

}  // namespace zatest_GiClippedGeometryConnectorTest
