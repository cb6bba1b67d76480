#include <gtest/gtest.h>

#include "gi/conveyor/GiEmptyGeometry.h"
#include "gi/clip/GiSpatialFilterImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeKnotVector.h"

namespace zatest_GiSpatialFilterTest {

// A filter created through its class with its three outputs logged apart.
class GiSpatialFilterTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiSpatialFilter> filterClass;
  ZaSmartPtr<ZaGiSpatialFilter> filter;
  ZaGiConveyorEntryPoint entry;
  GiCallLog inside, crossing, outside;
  GiTestContext ctx;

  void SetUp() override {
    filter = ZaGiSpatialFilter::createObject();
    ASSERT_FALSE(filter.isNull());
    filter->insideOutput().setDestGeometry(inside);
    filter->intersectsOutput().setDestGeometry(crossing);
    filter->disjointOutput().setDestGeometry(outside);
    filter->input().addSourceNode(entry);
    filter->setDrawContext(&ctx);
  }
  void TearDown() override { filter->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  void rect(double x0, double y0, double x1, double y1, bool lowZ = false, double lz = 0, bool upZ = false,
            double uz = 0) {
    filter->set(ZaGeExtents2d(ZaGePoint2d(x0, y0), ZaGePoint2d(x1, y1)), lowZ, lz, upZ, uz);
  }
  // 1 inside, 2 intersects, 3 disjoint, 0 nowhere.
  int where() const {
    const int n = int(!inside.calls.empty()) + int(!crossing.calls.empty()) + int(!outside.calls.empty());
    if (n != 1) return n == 0 ? 0 : -1;
    return !inside.calls.empty() ? 1 : !crossing.calls.empty() ? 2 : 3;
  }
  void clearLogs() {
    inside.calls.clear();
    crossing.calls.clear();
    outside.calls.clear();
  }
};

// Catches a new or invalid filter that measures geometry instead of
// handing every source straight to the disjoint destination.
TEST_F(GiSpatialFilterTest, InactiveFilterFeedsTheDisjointOutput) {
  EXPECT_EQ(&in(), &outside);
  rect(10, 10, 0, 0);  // invalid: max below min
  EXPECT_EQ(&in(), &outside);
  rect(10, 10, 0, 0, true, 0);
  EXPECT_NE(&in(), &outside);
  ZaGeExtents2d got;
  bool lo = false, up = true;
  double lz = -1, uz = -1;
  filter->get(got, lo, lz, up, uz);
  EXPECT_EQ(got.minPoint(), ZaGePoint2d(10, 10));  // kept as given
  EXPECT_TRUE(lo);
  EXPECT_FALSE(up);
}

// Catches boxes sorted to the wrong output at and around the region's
// edges and Z limits.
TEST_F(GiSpatialFilterTest, SortsBoxesAgainstRectangleAndZ) {
  struct Row {
    const char* name;
    ZaGePoint3d a, b;
    int expected;
  } rows[] = {
      {"inside", {1, 1, 0}, {9, 9, 0}, 1},
      {"equal to the rectangle", {0, 0, 0}, {10, 10, 0}, 1},
      {"crossing", {5, 5, 0}, {15, 5, 0}, 2},
      {"touching from outside", {10, 2, 0}, {12, 2, 0}, 2},
      {"outside", {11, 2, 0}, {12, 2, 0}, 3},
      {"above the upper limit", {1, 1, 6}, {2, 2, 7}, 3},
      {"across the upper limit", {1, 1, 4}, {2, 2, 7}, 2},
      {"below the lower limit", {1, 1, -3}, {2, 2, -2}, 3},
  };
  rect(0, 0, 10, 10, true, -1, true, 5);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clearLogs();
    const ZaGePoint3d pts[] = {r.a, r.b};
    in().polylineProc(2, pts, nullptr, nullptr, 3);
    EXPECT_EQ(where(), r.expected);
  }
  clearLogs();
  in().polylineProc(0, nullptr, nullptr, nullptr, -1);  // no extents: disjoint
  EXPECT_EQ(where(), 3);
}

// Catches lines not counted as crossing, extents not passed as inside,
// and disconnected outputs that still receive calls.
TEST_F(GiSpatialFilterTest, UntestedCallsAndNullDestinations) {
  rect(0, 0, 10, 10);
  in().xlineProc({100, 100, 0}, {101, 100, 0});
  in().rayProc2({100, 100, 0}, {1, 0, 0});
  const ZaGePoint3d ext[2] = {{0, 0, 0}, {1, 1, 1}};
  in().setExtentsProc(ext, true);
  EXPECT_EQ(crossing.calls.size(), 2u);
  EXPECT_EQ(inside.calls, std::vector<std::string>{"extents (0,0,0)(1,1,1) t"});
  clearLogs();
  filter->disjointOutput().setDestGeometry(ZaGiSpatialFilter::kNullGeometry);
  in().circleProc({50, 50, 0}, 1, {0, 0, 1}, nullptr);
  in().circleProc({5, 5, 0}, 1, {0, 0, 1}, nullptr);
  EXPECT_TRUE(outside.calls.empty());
  EXPECT_EQ(inside.calls.size(), 1u);
}

// Catches text with a box sorted by anything but the box mapped to world.
TEST_F(GiSpatialFilterTest, TextWithABoxIsSortedByTheBox) {
  rect(0, 0, 10, 10);
  const ZaGeExtents3d box({0, 0, 0}, {4, 1, 0});
  in().textProc2({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, L"ab", 2, false, nullptr, nullptr, &box);
  EXPECT_EQ(where(), 1);
  clearLogs();
  in().textProc2({8, 1, 0}, {1, 0, 0}, {0, 1, 0}, L"ab", 2, false, nullptr, nullptr, &box);
  EXPECT_EQ(where(), 2);  // reaches x = 12
}

// Catches a crossing NURBS curve passed whole although the context asks
// for curves to be broken down, and an inside one that is sampled.
TEST_F(GiSpatialFilterTest, NurbsCurvesAreSampledOnlyWhenCrossing) {
  rect(0, 0, 10, 10);
  ctx.flags = 0x2;
  ZaGeDoubleArray dev;
  dev.resize(5, 0.01);
  filter->setDeviation(dev);
  ZaGePoint3dArray ctrl;
  for (const ZaGePoint3d& p : {ZaGePoint3d(1, 1, 0), ZaGePoint3d(3, 4, 0), ZaGePoint3d(5, 1, 0)}) ctrl.append(p);
  const double knots[] = {0, 0, 0, 1, 1, 1};
  ZaGeKnotVector kv(6, knots);
  const ZaGeNurbCurve3d inner(2, kv, ctrl);
  in().nurbsProc(inner);
  EXPECT_EQ(inside.calls, std::vector<std::string>{"nurbs 3"});
  clearLogs();
  ctrl[2] = ZaGePoint3d(15, 1, 0);
  const ZaGeNurbCurve3d across(2, kv, ctrl);
  in().nurbsProc(across);
  ASSERT_FALSE(crossing.calls.empty());
  EXPECT_EQ(crossing.calls[0].rfind("polyline", 0), 0u);
}

}  // namespace zatest_GiSpatialFilterTest
