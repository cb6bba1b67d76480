#include <gtest/gtest.h>

#include "gi/nodes/GiPerspectivePreprocessor.h"
#include "GiTestPolyline.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiPerspectivePreprocessorTest {

// A preprocessor created by name between an entry point and a call log.
class GiPerspectivePreprocessorTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiPerspectivePreprocessor> preClass;
  ZaSmartPtr<ZaGiPerspectivePreprocessor> pre;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;

  void SetUp() override {
    pre = ZaGiPerspectivePreprocessor::createObject();
    ASSERT_FALSE(pre.isNull());
    pre->input().addSourceNode(entry);
    pre->output().setDestGeometry(sink);
    ZaGeDoubleArray dev;
    dev.resize(5, 0.01);
    pre->setDeviation(dev);
  }
  void TearDown() override { pre->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  bool allPolylines() const {
    for (const std::string& c : sink.calls)
      if (c.rfind("polyline", 0) != 0 && c.rfind("polygon", 0) != 0) return false;
    return !sink.calls.empty();
  }
};

// Catches a disabled node that still sees geometry, and enabling that does
// not relink the sources.
TEST_F(GiPerspectivePreprocessorTest, EnableRelinksSources) {
  EXPECT_TRUE(pre->enabled());
  EXPECT_NE(&in(), &sink);
  pre->enable(false);
  EXPECT_EQ(&in(), &sink);
  in().metafileProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, nullptr, false, false);
  EXPECT_EQ(sink.calls.size(), 0u);  // the log does not record metafiles
  pre->enable(true);
  EXPECT_NE(&in(), &sink);
}

// Catches primitives that keep normals, extrusions or analytic curves a
// perspective cannot carry, and those that should pass but are broken down.
TEST_F(GiPerspectivePreprocessorTest, RoutesPrimitives) {
  const ZaGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const ZaGeVector3d normal(0, 0, 1), up(0, 0, 2);
  in().polylineProc(3, pts, &normal, nullptr, 5);
  in().polygonProc(3, pts, &normal, nullptr);
  in().xlineProc({0, 0, 0}, {1, 0, 0});
  in().rayProc2({0, 0, 0}, {1, 0, 0});
  const std::int32_t faces[] = {3, 0, 1, 2};
  in().shellProc(3, pts, 4, faces, nullptr, nullptr, nullptr);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "polyline 3 (0,0,0)(1,0,0)(1,1,0) n- e- m5",
                            "polygon 3 (0,0,0)(1,0,0)(1,1,0) n- e-",
                            "xline (0,0,0)(1,0,0)",
                            "ray (0,0,0)(1,0,0)",
                            "shell 3 (0,0,0)(1,0,0)(1,1,0) [3 0 1 2]",
                        }));
  sink.calls.clear();
  in().circleProc({0, 0, 0}, 1, normal, nullptr);
  EXPECT_TRUE(allPolylines());
  sink.calls.clear();
  in().polylineProc(3, pts, &normal, &up, 5);
  ASSERT_FALSE(sink.calls.empty());
  for (const std::string& c : sink.calls) EXPECT_EQ(c.find("e(0,0,2)"), std::string::npos) << c;
}

// Catches lightweight polylines broken down although they only have line
// segments in the drawn range, or passed although they are wide.
TEST_F(GiPerspectivePreprocessorTest, LightweightPolylines) {
  GiTestPolyline pl;
  pl.verts = {{0, 0, 0.5}, {1, 0}, {2, 0}, {3, 1}};
  in().plineProc(pl, nullptr, 1, 2);  // the arc lies before the first drawn segment
  EXPECT_EQ(sink.calls, std::vector<std::string>{"pline - 1 2"});
  sink.calls.clear();
  in().plineProc(pl, nullptr, 0, 0);
  EXPECT_TRUE(allPolylines());
  sink.calls.clear();
  pl.verts[0].bulge = 0;
  pl.constantWidth_ = 1e-12;
  in().plineProc(pl, nullptr, 0, 0);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"pline - 0 0"});
  sink.calls.clear();
  pl.constantWidth_ = 0.5;
  in().plineProc(pl, nullptr, 0, 0);  // outlines of the wide segments
  ASSERT_FALSE(sink.calls.empty());
  for (const std::string& c : sink.calls) EXPECT_EQ(c.rfind("pline", 0), std::string::npos) << c;
}

}  // namespace zatest_GiPerspectivePreprocessorTest
