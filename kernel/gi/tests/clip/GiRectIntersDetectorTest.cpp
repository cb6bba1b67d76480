// The rectangle intersection detector: the relation table, segments
// settled by it or by the inner prism, polygons by their sections, shell
// faces with holes and vertical polygons.
#include <gtest/gtest.h>

#include "gi/nodes/GiExtAccum.h"
#include "gi/clip/GiOrthoPrismIntersector.h"
#include "gi/clip/GiRectIntersDetectorImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_girectintersdetector {
class GiRectIntersDetectorTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoPrismIntersector> prism;
  ScopedRxClass<ZaGiRectIntersDetector> detectorClass;
  ZaSmartPtr<ZaGiRectIntersDetector> detector;
  ZaGiConveyorEntryPoint entry;
  GiCallLog hits;

  void SetUp() override {
    detector = ZaGiRectIntersDetector::createObject();
    ASSERT_FALSE(detector.isNull());
    detector->output().setDestGeometry(hits);
    detector->input().addSourceNode(entry);
    const ZaGePoint2d corners[2] = {{10, 10}, {0, 0}};  // max first: ordered by set
    detector->set(corners, false, 0, false, 0);
  }
  void TearDown() override { detector->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  ZaGiRectIntersDetectorImpl& impl() { return static_cast<ZaGiRectIntersDetectorImpl&>(*detector.get()); }
  bool polyline(std::vector<ZaGePoint3d> pts) {
    hits.calls.clear();
    in().polylineProc(std::int32_t(pts.size()), pts.data(), nullptr, nullptr, -1);
    return !hits.calls.empty();
  }
  bool polygon(std::vector<ZaGePoint3d> pts) {
    hits.calls.clear();
    in().polygonProc(std::int32_t(pts.size()), pts.data(), nullptr, nullptr);
    return !hits.calls.empty();
  }
};
}  // namespace zatest_girectintersdetector
namespace zatest_girectintersdetector {

// Catches a relation table that settles segments wrongly.
TEST_F(GiRectIntersDetectorTest, RelationTableCounts) {
  int count[3] = {0, 0, 0};
  for (int i = 0; i < 729; ++i) {
    std::int32_t a[3], b[3];
    int v = i;
    for (int k = 2; k >= 0; --k) b[k] = v % 3, v /= 3;
    for (int k = 2; k >= 0; --k) a[k] = v % 3, v /= 3;
    ++count[impl().relation(a, b)];
  }
  EXPECT_EQ(count[0], 386);
  EXPECT_EQ(count[1], 284);
  EXPECT_EQ(count[2], 59);
  ZaGePoint2dArray got;
  bool lo = true, hi = true;
  double lz = 7, hz = 7;
  detector->get(got, lo, lz, hi, hz);
  EXPECT_EQ(got[0], ZaGePoint2d(0, 0));
  EXPECT_EQ(got[1], ZaGePoint2d(10, 10));
  EXPECT_FALSE(lo);
  EXPECT_EQ(lz, 7.0);  // left alone for a limit that is off
}

// Catches segments and points decided the wrong way, or settled segments
// sent to the prism.
TEST_F(GiRectIntersDetectorTest, SegmentsAndPoints) {
  struct Row {
    const char* name;
    std::vector<ZaGePoint3d> pts;
    bool hit;
    const char* firstCall;
  } rows[] = {
      {"point on edge", {{10, 5, 0}}, true, "polyline 0 "},
      {"point outside", {{10.001, 5, 0}}, false, ""},
      {"across", {{-50, 5, 0}, {50, 5, 0}}, true, "polyline 0 "},
      {"both above", {{-50, 20, 0}, {50, 30, 0}}, false, ""},
      {"past the corner", {{-5, 9, 0}, {1, 20, 0}}, false, ""},
      {"through the corner region", {{-1, 9, 0}, {3, 11, 0}}, true, "polyline 2 "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(polyline(row.pts), row.hit);
    if (row.hit) {
      EXPECT_EQ(hits.calls[0].rfind(row.firstCall, 0), 0u) << hits.calls[0];
    }
  }
}

// Catches a closing edge tested for open polylines or missed for polygons,
// and a polygon around the region not found.
TEST_F(GiRectIntersDetectorTest, PolygonsAndClosingEdges) {
  // An L around the rectangle's left and bottom: only its closing edge
  // (from (-5,-5)... back) would cross it.
  const std::vector<ZaGePoint3d> open{{20, 5, 0}, {20, -5, 0}, {-5, -5, 0}, {-5, 5, 0}};
  EXPECT_FALSE(polyline(open));
  EXPECT_TRUE(polygon(open));
  const std::vector<ZaGePoint3d> around{{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  EXPECT_TRUE(polygon(around));
  EXPECT_FALSE(polyline(around));
}

// Catches a hole that holds the region counted as a hit.
TEST_F(GiRectIntersDetectorTest, ShellFaceHoles) {
  const ZaGePoint3d v[8] = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0},
                            {-20, -20, 0},   {-20, 20, 0},   {20, 20, 0},   {20, -20, 0}};
  const std::int32_t holed[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  hits.calls.clear();
  in().shellProc(8, v, 10, holed, nullptr, nullptr, nullptr);
  EXPECT_TRUE(hits.calls.empty());
  const std::int32_t whole[5] = {4, 0, 1, 2, 3};
  in().shellProc(8, v, 5, whole, nullptr, nullptr, nullptr);
  EXPECT_FALSE(hits.calls.empty());
}

// Catches vertical polygons tested by their faces instead of their
// footprint, or Z limits ignored for them.
TEST_F(GiRectIntersDetectorTest, VerticalPolygonFootprint) {
  const ZaGePoint2d corners[2] = {{0, 0}, {10, 10}};
  detector->set(corners, true, 0, false, 0);
  const std::vector<ZaGePoint3d> wall{{-5, 5, 1}, {15, 5, 1}, {15, 5, 4}, {-5, 5, 4}};
  EXPECT_TRUE(polygon(wall));
  const std::vector<ZaGePoint3d> low{{-5, 5, -4}, {15, 5, -4}, {15, 5, -1}, {-5, 5, -1}};
  EXPECT_FALSE(polygon(low));
}

}  // namespace zatest_girectintersdetector
