// The basic orthogonal clipper: bypass, routing by the boundary's
// rectangle, exact cuts through the prism and the empty boundary.
#include <gtest/gtest.h>

#include "gi/nodes/GiExtAccum.h"
#include "gi/clip/GiOrthoClipperImpl.h"
#include "gi/clip/GiOrthoPrismIntersector.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

namespace zatest_giorthoclipperbasic {
class GiOrthoClipperBasicTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiSpatialFilter> filterClass;
  ScopedRxClass<ZaGiOrthoPrismIntersector> prismClass;
  ScopedRxClass<ZaGiOrthoClipper> clipperClass;
  ZaSmartPtr<ZaGiOrthoClipper> clipper;
  ZaGiConveyorEntryPoint entry;
  GiCallLog out;
  GiTestContext ctx;

  void SetUp() override {
    clipper = ZaGiOrthoClipper::createObject();
    ASSERT_FALSE(clipper.isNull());
    clipper->output().setDestGeometry(out);
    clipper->input().addSourceNode(entry);
    clipper->setDrawContext(&ctx);
    ZaGeDoubleArray deviations;
    deviations.resize(10, 0.01);
    clipper->setDeviation(deviations);
  }
  void TearDown() override { clipper->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  ZaGiOrthoClipperImpl& impl() { return static_cast<ZaGiOrthoClipperImpl&>(*clipper.get()); }
  void boundary(std::vector<ZaGePoint2d> pts) {
    clipper->set(std::uint32_t(pts.size()), pts.data(), false, 0, false, 0);
  }
};
}  // namespace zatest_giorthoclipperbasic
namespace zatest_giorthoclipperbasic {

// Catches a fresh or emptied clipper that still processes geometry.
TEST_F(GiOrthoClipperBasicTest, IdleClipperIsBypassed) {
  EXPECT_EQ(&in(), &out);
  boundary({{0, 0}, {10, 10}});
  EXPECT_NE(&in(), &out);
  boundary({});
  EXPECT_EQ(&in(), &out);
}

// Catches wrong aligned-rectangle detection, which decides whether
// inside geometry skips the prism.
TEST_F(GiOrthoClipperBasicTest, AlignedBoundaries) {
  struct Row {
    std::vector<ZaGePoint2d> pts;
    bool aligned;
  } rows[] = {
      {{{0, 0}, {10, 10}}, true},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {{{0, 0}, {10, 0}, {12, 10}, {0, 10}}, false},
      {{{0, 0}, {10, 0}, {0, 10}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pts.size());
    boundary(row.pts);
    EXPECT_EQ(impl().isAlignedBoundary(), row.aligned);
  }
}

// Catches geometry inside, across and outside the boundary routed to the
// wrong place.
TEST_F(GiOrthoClipperBasicTest, RoutesByTheBoundary) {
  boundary({{0, 0}, {10, 0}, {12, 10}, {0, 10}});
  in().circleProc(ZaGePoint3d(5, 5, 0), 2, ZaGeVector3d::kZAxis, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].rfind("circle ", 0), 0u);
  out.calls.clear();
  in().circleProc(ZaGePoint3d(50, 5, 0), 2, ZaGeVector3d::kZAxis, nullptr);
  EXPECT_TRUE(out.calls.empty());
  const ZaGePoint3d across[2] = {{-5, 5, 0}, {5, 5, 0}};
  in().polylineProc(2, across, nullptr, nullptr, -1);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (0,5,0)(5,5,0) n- e- m-1");
  out.calls.clear();
  in().xlineProc2(ZaGePoint3d(0, 5, 0), ZaGeVector3d(1, 0, 0));
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (0,5,0)(11,5,0) n- e- m-1");
}

// Catches an empty boundary (corners given the wrong way round) that lets
// geometry through or swallows extents.
TEST_F(GiOrthoClipperBasicTest, EmptyBoundaryDropsEverything) {
  boundary({{0, 10}, {10, 0}});
  EXPECT_TRUE(impl().isEmptyBoundary());
  in().circleProc(ZaGePoint3d(5, 5, 0), 2, ZaGeVector3d::kZAxis, nullptr);
  const ZaGePoint3d line[2] = {{1, 1, 0}, {2, 2, 0}};
  in().polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_TRUE(out.calls.empty());
  std::uint32_t flags = 0;
  in().conveyorBoundaryInfoProc(ZaGeBoundBlock3d(), flags);
  EXPECT_EQ(flags, 0x18u);
  const ZaGePoint3d box[2] = {{0, 0, 0}, {1, 1, 1}};
  in().setExtentsProc(box, true);
  EXPECT_EQ(out.calls.back().rfind("extents", 0), 0u);
}

}  // namespace zatest_giorthoclipperbasic
