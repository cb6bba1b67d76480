#include <gtest/gtest.h>

#include "gi/nodes/GiPostTransformImpl.h"
#include "GiTestPolyline.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiPostTransformTest {

struct PostXformChain {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiXform> xform;
  ScopedRxClass<ZaGiXformOptimizer> optimizer;
  ScopedRxClass<ZaGiTranslationXform> translation;
  ScopedRxClass<ZaGiPostTransform> post;
  ZaSmartPtr<ZaGiPostTransform> p = ZaGiPostTransform::createObject();
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;
  GiTestContext ctx;
  PostXformChain() {
    p->input().addSourceNode(entry);
    p->output().setDestGeometry(sink);
    p->setDrawContext(&ctx);
  }
  ~PostXformChain() { p->input().removeSourceNode(entry); }
  ZaGiPostTransformImpl& impl() { return static_cast<ZaGiPostTransformImpl0&>(*p.get()).impl(); }
  ZaGiConveyorGeometry& face() { return static_cast<ZaGiXformImpl&>(impl()); }
};

GiTestPolyline postL() {
  GiTestPolyline pl;
  pl.verts = {{0, 0}, {1, 0}, {1, 1}};
  return pl;
}

// Catches a lightweight polyline that skips the breakdown while the matrix
// is the identity, and pieces left untransformed under a matrix.
TEST(GiPostTransform, PolylinesAreBrokenDownThenTransformed) {
  PostXformChain chain;
  EXPECT_EQ(&chain.entry.destGeometry(), &chain.sink);
  const GiTestPolyline pl = postL();
  chain.face().plineProc(pl, nullptr, 0, 0);
  ASSERT_EQ(chain.sink.calls.size(), 1u);
  EXPECT_EQ(chain.sink.calls[0], "polyline 3 (0,0,0)(1,0,0)(1,1,0) n(0,0,1) e- m1");

  chain.sink.calls.clear();
  chain.p->setTransform(ZaGeMatrix3d::scaling(2.0));
  EXPECT_NE(&chain.entry.destGeometry(), &chain.sink);
  chain.entry.destGeometry().plineProc(pl, nullptr, 0, 0);
  ASSERT_EQ(chain.sink.calls.size(), 1u);
  EXPECT_EQ(chain.sink.calls[0].substr(0, 34), "polyline 3 (0,0,0)(2,0,0)(2,2,0) n");
}

// Catches markers forwarded for unmarked point sets and the enabled flag
// changing the routing.
TEST(GiPostTransform, PointsAndEnabledFlag) {
  PostXformChain chain;
  chain.p->setTransform(ZaGeMatrix3d::scaling(2.0));
  ZaGiConveyorGeometry* routed = &chain.entry.destGeometry();
  chain.p->enable();
  EXPECT_TRUE(chain.p->enabled());
  chain.p->disable();
  chain.p->disable();
  EXPECT_EQ(&chain.entry.destGeometry(), routed);
  const ZaGePoint3d pt(1, 1, 1);
  routed->polypointProc(1, &pt, nullptr, nullptr, nullptr, nullptr, nullptr, 3);
  ASSERT_EQ(chain.sink.calls.size(), 1u);
  EXPECT_EQ(chain.sink.calls[0], "polypoint (2,2,2) n- s3");
}

}  // namespace zatest_GiPostTransformTest
