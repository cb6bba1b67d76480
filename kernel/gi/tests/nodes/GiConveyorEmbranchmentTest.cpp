#include <gtest/gtest.h>

#include "gi/nodes/GiConveyorEmbranchmentImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/arcs/ZaGeCircArc3d.h"

namespace zatest_GiConveyorEmbranchmentTest {

// A drawing context whose text has ink only when it is not empty.
class InkGiContext : public GiTestGiContext {
 public:
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t length, std::uint32_t, ZaGePoint3d& min,
                      ZaGePoint3d& max, ZaGePoint3d*) override {
    min.set(0, 0, 0);
    max.set(length, length ? 1 : 0, 0);
  }
};
class InkContext : public GiTestContext {
 public:
  mutable InkGiContext ink;
  ZaGiContext& giContext() const override { return ink; }
};

struct Split {
  ZaStaticRxObject<ZaGiConveyorEmbranchmentImpl> node;
  ZaGiConveyorEntryPoint entry;
  GiCallLog main, second;
  Split() { node.input().addSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
};

// Catches an embranchment that stays in the stream with one output, or
// that does not re-point its sources when an output changes.
TEST(GiConveyorEmbranchment, TransparentUntilBothOutputsAreConnected) {
  Split s;
  s.node.output().setDestGeometry(s.main);
  EXPECT_EQ(&s.in(), &s.main);
  InkContext ctx;
  ctx.flags = 0x20;
  s.node.setDrawContext(&ctx);
  s.in().nurbsProc(ZaGeNurbCurve3d(ZaGeEllipArc3d(ZaGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1))));
  EXPECT_EQ(s.main.calls.size(), 1u);
  EXPECT_EQ(s.main.calls[0].rfind("nurbs", 0), 0u);  // not simplified: the node is bypassed

  Split only2;
  only2.node.secondOutput().setDestGeometry(only2.second);
  EXPECT_EQ(&only2.in(), &only2.second);

  s.node.secondOutput().setDestGeometry(s.second);
  EXPECT_EQ(&s.in(), static_cast<ZaGiConveyorGeometry*>(static_cast<ZaGiGeometrySimplifier*>(&s.node)));
  s.node.secondOutput().setDestGeometry(ZaGiEmptyGeometry::kVoid);
  EXPECT_EQ(&s.in(), &s.main);
}

// Catches calls that reach one output only, in the wrong order, or
// simplified when nothing asked for it.
TEST(GiConveyorEmbranchment, BothOutputsReceiveEveryCall) {
  Split s;
  s.node.output().setDestGeometry(s.main);
  s.node.secondOutput().setDestGeometry(s.second);
  const ZaGePoint3d pts[] = {{0, 0, 0}, {1, 1, 1}};
  s.in().polylineProc(2, pts, nullptr, nullptr, 3);
  s.in().circleProc({1, 2, 3}, 4, {0, 0, 1}, nullptr);
  s.main.ttfFlags = 5;
  EXPECT_EQ(s.in().ttfCharProcFlags(), 0);
  EXPECT_EQ(s.main.calls, s.second.calls);
  EXPECT_EQ(s.main.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(1,1,1) n- e- m3",
                                                    "circle (1,2,3) r4 n(0,0,1) e-"}));
}

// Catches NURBS curves not sampled when the context asks, and texts sent
// without their measured box.
TEST(GiConveyorEmbranchment, SimplifiesCurvesAndMeasuresText) {
  Split s;
  s.node.output().setDestGeometry(s.main);
  s.node.secondOutput().setDestGeometry(s.second);
  InkContext ctx;
  ctx.flags = 0x20;
  s.node.setDrawContext(&ctx);
  s.in().nurbsProc(ZaGeNurbCurve3d(ZaGeEllipArc3d(ZaGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1))));
  ASSERT_EQ(s.main.calls.size(), 1u);
  EXPECT_EQ(s.main.calls[0].rfind("polyline ", 0), 0u) << s.main.calls[0];
  EXPECT_EQ(s.second.calls, s.main.calls);

  ctx.flags = 0;
  s.main.calls.clear();
  s.second.calls.clear();
  ZaGiTextStyle style;
  s.in().textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"", 0, false, &style, nullptr);
  s.in().textProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, L"ab", 2, false, &style, nullptr);
  ASSERT_EQ(s.main.calls.size(), 2u);
  EXPECT_EQ(s.main.calls[0].rfind("text ", 0), 0u);
  EXPECT_EQ(s.main.calls[1], "text2 (0,0,0) 2 box(0,0,0)(2,1,0)(1,0,0)(0,1,0)");
  EXPECT_EQ(s.second.calls, s.main.calls);
}

}  // namespace zatest_GiConveyorEmbranchmentTest
