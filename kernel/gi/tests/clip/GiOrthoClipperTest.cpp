#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <cstdio>
#include <cstring>

#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace zatest_GiOrthoClipperTest {

// A clipper created through its class, wired between an entry point and a
// call log.
class GiOrthoClipperTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ZaSmartPtr<ZaGiOrthoClipperEx> clip;
  ZaGiConveyorEntryPoint entry;
  GiCallLog sink;
  GiTestContext ctx;

  void SetUp() override {
    clip = ZaGiOrthoClipperEx::createObject();
    ASSERT_FALSE(clip.isNull());
    clip->input().addSourceNode(entry);
    clip->output().setDestGeometry(sink);
    clip->setDrawContext(&ctx);
    ZaGeDoubleArray dev;
    dev.resize(5, 0.01);
    clip->setDeviation(dev);
  }
  void TearDown() override { clip->input().removeSourceNode(entry); }
  void box(double x0, double y0, double x1, double y1) {
    const ZaGePoint2d corners[2] = {{x0, y0}, {x1, y1}};
    clip->set(2, corners, false, 0, false, 0);
  }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
};

double area(const std::vector<ZaGePoint3d>& poly) {
  double a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ZaGePoint3d &p = poly[i], &q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

// The summed area of the polygons in a call log.
double loggedArea(const GiCallLog& log) {
  double total = 0;
  for (const std::string& call : log.calls) {
    std::vector<ZaGePoint3d> poly;
    double x = 0, y = 0, z = 0;
    const char* s = call.c_str() + call.find('(');
    while (std::sscanf(s, "(%lf,%lf,%lf)", &x, &y, &z) == 3) {
      poly.emplace_back(x, y, z);
      s = std::strchr(s, ')') + 1;
    }
    total += area(poly);
  }
  return total;
}

// Catches a fresh or emptied clipper that stays in the chain or reports
// clipping.
TEST_F(GiOrthoClipperTest, FreshClipperIsTransparent) {
  EXPECT_TRUE(clip->isEmpty());
  EXPECT_EQ(clip->numClipStages(), 0u);
  EXPECT_EQ(clip->clipStatus(), 0u);
  EXPECT_EQ(clip->checkPointVisibility({1e9, 0, 0}), 1);
  EXPECT_EQ(clip->getLimit(ZaGiOrthoClipperEx::kClipLimitMemory), 436906u * 120u);
  EXPECT_EQ(&in(), &sink);
  box(0, 0, 10, 10);
  EXPECT_NE(&in(), &sink);
  clip->disable();
  EXPECT_EQ(&in(), &sink);
  clip->enable();
  EXPECT_TRUE(clip->popClipStage());
  EXPECT_FALSE(clip->popClipStage());
  EXPECT_EQ(&in(), &sink);
}

// Catches primitives inside that do not pass whole, outside ones that do
// not vanish, and crossing ones not cut at the computed crossings.
TEST_F(GiOrthoClipperTest, ClipsByABox) {
  box(0, 0, 10, 10);
  const ZaGePoint3d inside[] = {{1, 1, 0}, {9, 2, 0}};
  const ZaGePoint3d outside[] = {{11, 1, 0}, {19, 2, 0}};
  const ZaGePoint3d bent[] = {{-5, 5, 0}, {5, 5, 0}, {5, 15, 0}};
  // y = 3 + (x + 4) / 4 - 1: crosses x = 0 at y = 3 and x = 10 at y = 5.5.
  const ZaGePoint3d slanted[] = {{-4, 2, 0}, {16, 7, 0}};
  in().polylineProc(2, inside, nullptr, nullptr, 4);
  in().polylineProc(2, outside, nullptr, nullptr, 4);
  in().polylineProc(3, bent, nullptr, nullptr, 4);
  in().polylineProc(2, slanted, nullptr, nullptr, -1);
  in().circleProc({5, 5, 0}, 2, {0, 0, 1}, nullptr);
  in().circleProc({50, 5, 0}, 2, {0, 0, 1}, nullptr);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "polyline 2 (1,1,0)(9,2,0) n- e- m4",
                            "polyline 3 (0,5,0)(5,5,0)(5,10,0) n- e- m4",
                            "polyline 2 (0,3,0)(10,5.5,0) n- e- m-1",
                            "circle (5,5,0) r2 n(0,0,1) e-",
                        }));
  EXPECT_EQ(clip->clipStatus(), 8u);
}

// Catches cut polygons and curves that leave the box or miss its edge.
TEST_F(GiOrthoClipperTest, CutsPolygonsAndCurvesAtTheBoundary) {
  box(0, 0, 10, 10);
  const ZaGePoint3d square[] = {{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}};
  in().polygonProc(4, square, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_DOUBLE_EQ(area(sink.lastPoints), 25.0);
  for (const ZaGePoint3d& p : sink.lastPoints) {
    EXPECT_GE(p.x, 5.0);
    EXPECT_LE(p.x, 10.0);
    EXPECT_LE(p.y, 10.0);
  }
  sink.calls.clear();
  in().circleProc({10, 5, 0}, 2, {0, 0, 1}, nullptr);
  ASSERT_FALSE(sink.calls.empty());
  bool onEdge = false;
  for (const ZaGePoint3d& p : sink.lastPoints) {
    EXPECT_LE(p.x, 10.0 + 1e-12);
    EXPECT_NEAR(std::hypot(p.x - 10, p.y - 5), 2.0, 0.02);
    onEdge = onEdge || std::fabs(p.x - 10.0) < 1e-12;
  }
  EXPECT_TRUE(onEdge);
}

// Catches Z limits that do not cut along Z.
TEST_F(GiOrthoClipperTest, ZLimitsCut) {
  const ZaGePoint2d corners[2] = {{0, 0}, {10, 10}};
  clip->set(2, corners, true, 0.0, true, 1.0);
  const ZaGePoint3d up[] = {{5, 5, -1}, {5, 5, 2}};
  in().polylineProc(2, up, nullptr, nullptr, -1);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (5,5,0)(5,5,1) n- e- m-1"}));
  ZaGePoint2dArray pts;
  bool lower = false, upper = false;
  double lz = 0, uz = 0;
  clip->get(pts, lower, lz, upper, uz);
  EXPECT_TRUE(lower && upper);
  EXPECT_EQ(lz, 0.0);
  EXPECT_EQ(uz, 1.0);
  EXPECT_EQ(pts.length(), 4u);
}

// Catches regions that are not convex, have holes or are inverted cutting
// polygons to the wrong area (expected areas worked out by hand).
TEST_F(GiOrthoClipperTest, PolygonAreasAcrossRegionKinds) {
  struct Row {
    const char* name;
    std::function<void(ZaGiOrthoClipperEx&)> setUp;
    ZaGePoint3d lo, hi;
    double area;
  };
  const Row rows[] = {
      {"L-shape",
       [](ZaGiOrthoClipperEx& c) {
         const ZaGePoint2d ell[] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
         c.set(6, ell, false, 0, false, 0);
       },
       {2, 2, 0}, {8, 8, 0}, 27.0},
      {"inverted box",
       [](ZaGiOrthoClipperEx& c) {
         const ZaGePoint2d box[] = {{0, 0}, {10, 10}};
         c.set(true, 2, box, false, 0, false, 0);
       },
       {5, 5, 0}, {15, 15, 0}, 75.0},
      {"box with a hole",
       [](ZaGiOrthoClipperEx& c) {
         const ZaGePoint2d pts[] = {{0, 0}, {10, 10}, {2, 2}, {4, 4}};
         const std::int32_t counts[] = {2, -2};
         c.pushClipStage(2, counts, 4, pts, 0, ZaGiOrthoClipperEx::kCCClassifyBySign, nullptr, 0, nullptr, nullptr);
       },
       {1, 1, 0}, {9, 9, 0}, 60.0},
      {"nested squares by inclusion",
       [](ZaGiOrthoClipperEx& c) {
         const ZaGePoint2d pts[] = {{0, 0}, {10, 10}, {2, 2}, {4, 4}};
         const std::int32_t counts[] = {2, 2};
         c.pushClipStage(2, counts, 4, pts, 0, ZaGiOrthoClipperEx::kCCClassifyByInclusion, nullptr, 0, nullptr,
                         nullptr);
       },
       {1, 1, 0}, {9, 9, 0}, 60.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clip->clearClipping(true);
    r.setUp(*clip);
    GiCallLog pieces;
    clip->output().setDestGeometry(pieces);
    const ZaGePoint3d square[] = {r.lo, {r.hi.x, r.lo.y, 0}, r.hi, {r.lo.x, r.hi.y, 0}};
    in().polygonProc(4, square, nullptr, nullptr);
    EXPECT_NEAR(loggedArea(pieces), r.area, 1e-9);
    clip->output().setDestGeometry(sink);
  }
}

// Catches a viewport boundary of 10^5 points that polygons are cut by in
// pieces that overlap or miss area, or in time that grows with the square
// of its points: a star whose points alternate between radius 100 and 98.
// A square inside it keeps its area; the box 50..150 x -20..20 keeps
// between what the inner and the outer circle keep of it, the integral of
// sqrt(R^2 - y^2) - 50 over |y| <= 20.
TEST_F(GiOrthoClipperTest, PolygonsAreCutByALargeNonConvexBoundary) {
  const std::size_t n = 100000;
  const double pi = std::acos(-1.0);
  std::vector<ZaGePoint2d> star;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 2 * pi * double(i) / double(n), r = i % 2 ? 98.0 : 100.0;
    star.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  clip->set(std::uint32_t(n), star.data(), false, 0, false, 0);
  const auto keptArea = [&](double x0, double y0, double x1, double y1) {
    GiCallLog pieces;
    clip->output().setDestGeometry(pieces);
    const ZaGePoint3d square[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    in().polygonProc(4, square, nullptr, nullptr);
    clip->output().setDestGeometry(sink);
    return loggedArea(pieces);
  };
  EXPECT_NEAR(keptArea(-10, -10, 10, 10), 400.0, 1e-6);
  const auto kept = [](double r) {
    const auto f = [r](double y) { return 0.5 * (y * std::sqrt(r * r - y * y) + r * r * std::asin(y / r)) - 50 * y; };
    return f(20) - f(-20);
  };
  const double across = keptArea(50, -20, 150, 20);
  EXPECT_GT(across, kept(98));
  EXPECT_LT(across, kept(100));
}

// Catches a polygon left with a hole sent as its outer outline and the
// hole as two polygons (the hole filled twice or drawn over): the square
// 1..9 around the boundary's hole 2..4 goes out as one outline of area 60.
TEST_F(GiOrthoClipperTest, PolygonAroundAHoleGoesOutAsOneOutline) {
  const ZaGePoint2d pts[] = {{0, 0}, {10, 10}, {2, 2}, {4, 4}};
  const std::int32_t counts[] = {2, -2};
  clip->pushClipStage(2, counts, 4, pts, 0, ZaGiOrthoClipperEx::kCCClassifyBySign, nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d square[] = {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}};
  in().polygonProc(4, square, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("polygon", 0), 0u) << sink.calls[0];
  EXPECT_NEAR(loggedArea(sink), 60.0, 1e-9);
}

// Catches stage bookkeeping that loses the single-stage, empty-set or
// disabled state.
TEST_F(GiOrthoClipperTest, StagesAndLimits) {
  const ZaGePoint3d origin(0, 0, 0);
  const ZaGeVector3d normal(1, 0, 0);
  clip->pushClipStage(0, nullptr, 0, nullptr, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin, &normal);
  EXPECT_TRUE(clip->isSingleClipStage());
  const ZaGePoint2d rect[2] = {{0, 0}, {1, 1}};
  const std::int32_t hole = -2;
  clip->pushClipStage(1, &hole, 2, rect, 0, ZaGiOrthoClipperEx::kCCClassifyBySign, nullptr, 0, nullptr, nullptr);
  EXPECT_FALSE(clip->isSingleClipStage());
  EXPECT_TRUE(clip->isEmptyClipSet());
  EXPECT_EQ(&in(), &ZaGiEmptyGeometry::kVoid);
  clip->disable();
  EXPECT_EQ(&in(), &ZaGiEmptyGeometry::kVoid);  // still nothing visible
  clip->enable();
  EXPECT_TRUE(clip->popClipStage());
  EXPECT_TRUE(clip->isSingleClipStage());
  EXPECT_FALSE(clip->isEmptyClipSet());
  EXPECT_EQ(clip->checkPointVisibility({-1, 0, 0}), -1);
  EXPECT_ZA_ERROR(clip->enableClipStage(1, false), eInvalidIndex);
  clip->enableClipStage(0, false);
  EXPECT_EQ(&in(), &sink);
  clip->setLimit(ZaGiOrthoClipperEx::kClipLimitMemory, 11999);
  EXPECT_EQ(clip->getLimit(ZaGiOrthoClipperEx::kClipLimitMemory), 12000u);
  EXPECT_ZA_ERROR(clip->setLimit(ZaGiOrthoClipperEx::ClipLimit(1), 5), eInvalidIndex);
}

// Catches a boundary query answered from the block's axis-aligned hull (the
// diagonal slab near the corner is outside, its hull is not), forwarded
// downstream, or not told that an empty clip set removes everything.
TEST_F(GiOrthoClipperTest, BoundaryQueryClassifiesTheOrientedBlock) {
  auto& impl = static_cast<ZaGiOrthoClipperExImpl&>(*clip);
  struct Row {
    ZaGeBoundBlock3d block;
    std::uint32_t flags;
  };
  const ZaGeVector3d up(0, 0, 1);
  const Row rows[] = {
      {ZaGeBoundBlock3d({1, 1, 0}, {2, 2, 1}), 0x1},
      {ZaGeBoundBlock3d({5, 5, 0}, {15, 15, 1}), 0x1 | 8},
      {ZaGeBoundBlock3d({20, 20, 0}, {21, 21, 1}), 0x1 | 0x18},
      {ZaGeBoundBlock3d({9, 12.5, 0}, {4, -4, 0}, {0.5, 0.5, 0}, up), 0x1 | 0x18},
      {ZaGeBoundBlock3d({9, 9.5, 0}, {4, -4, 0}, {0.5, 0.5, 0}, up), 0x1 | 8},
  };
  std::uint32_t flags = 0x1;
  impl.conveyorBoundaryInfoProc(rows[2].block, flags);
  EXPECT_EQ(flags, 0x1u);  // nothing clips yet
  box(0, 0, 10, 10);
  for (const Row& r : rows) {
    flags = 0x1;
    impl.conveyorBoundaryInfoProc(r.block, flags);
    EXPECT_EQ(flags, r.flags);
  }
  EXPECT_TRUE(sink.calls.empty());
  const ZaGePoint2d rect[2] = {{0, 0}, {1, 1}};
  const std::int32_t hole = -2;
  clip->pushClipStage(1, &hole, 2, rect, 0, ZaGiOrthoClipperEx::kCCClassifyBySign, nullptr, 0, nullptr, nullptr);
  ASSERT_TRUE(clip->isEmptyClipSet());
  flags = 0;
  impl.conveyorBoundaryInfoProc(rows[0].block, flags);
  EXPECT_EQ(flags, 0x18u);
}

// Logs TrueType outlines as such (the default would draw them as shells).
class TtfLog : public GiCallLog {
 public:
  void ttfPolyDrawProc(std::int32_t n, const ZaGePoint3d* p, std::int32_t, const std::int32_t*, const std::uint8_t*,
                       const ZaGiFaceData*) override {
    keep(n, p);
    add("ttf " + std::to_string(n));
  }
};

// Catches a TrueType outline that is not measured first (drawn as a shell
// even when wholly inside, which loses its curve types), cut pieces that
// reach past the boundary, or an outline outside that still goes on.
TEST_F(GiOrthoClipperTest, TrueTypeOutlineInsidePassesAsReceived) {
  TtfLog log;
  clip->output().setDestGeometry(log);
  box(0, 0, 10, 10);
  struct Row {
    double x0, x1;
    const char* call;  // the start of the one call downstream, or "" for none
    double keptX1;     // the largest x of its points
    std::uint32_t status;
  };
  const Row rows[] = {
      {1, 2, "ttf 4", 2, 0},
      {8, 12, "shell ", 10, 8},
      {20, 21, "", 0, 16},
  };
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x0);
    log.calls.clear();
    clip->clearClipStatus();
    const ZaGePoint3d quad[] = {{r.x0, 1, 0}, {r.x1, 1, 0}, {r.x1, 2, 0}, {r.x0, 2, 0}};
    in().ttfPolyDrawProc(4, quad, 5, faces, nullptr, nullptr);
    EXPECT_EQ(clip->clipStatus(), r.status);
    if (!*r.call) {
      EXPECT_TRUE(log.calls.empty());
      continue;
    }
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].rfind(r.call, 0), 0u) << log.calls[0];
    double maxX = -1e300;
    for (const ZaGePoint3d& p : log.lastPoints) maxX = std::max(maxX, p.x);
    EXPECT_NEAR(maxX, r.keptX1, 1e-9);
  }
  clip->output().setDestGeometry(sink);
}

}  // namespace zatest_GiOrthoClipperTest
