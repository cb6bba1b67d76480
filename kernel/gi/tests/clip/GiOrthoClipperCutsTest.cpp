#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "gi/clip/GiOrthoClipperExImpl.h"
#include "runtime/gi/GiShellData.h"
#include "GiTestPolyline.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace zatest_GiOrthoClipperCutsTest {

// A staged clipper created through its class, between an entry point and a
// call log.
class GiOrthoClipperCuts : public testing::Test {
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
    clip->input().addSourceNode(entry);
    clip->output().setDestGeometry(sink);
    clip->setDrawContext(&ctx);
    ZaGeDoubleArray dev;
    dev.resize(5, 0.01);
    clip->setDeviation(dev);
  }
  void TearDown() override { clip->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  // One stage of one half-space.
  void halfSpace(const ZaGePoint3d& origin, const ZaGeVector3d& normal) {
    clip->pushClipStage(0, nullptr, 0, nullptr, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 1, &origin, &normal);
  }
  void boundary(std::uint32_t n, const ZaGePoint2d* pts) { clip->set(n, pts, false, 0, false, 0); }
};

// The L-shaped region used by several tests: the square 0..10 without its
// upper right quarter.
const ZaGePoint2d kEll[] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

double loopArea(const std::vector<ZaGePoint3d>& pts, const std::int32_t* idx, std::int32_t n) {
  double a = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d &p = pts[std::size_t(idx[i])], &q = pts[std::size_t(idx[(i + 1) % n])];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

// The area of a logged shell: outer loops count, hole loops are taken off.
double shellArea(const GiCallLog& log, int* holes = nullptr) {
  double total = 0;
  int holeCount = 0;
  const std::vector<std::int32_t>& f = log.lastFaceList;
  for (std::size_t i = 0; i < f.size();) {
    const std::int32_t k = std::abs(f[i]);
    const double a = loopArea(log.lastPoints, f.data() + i + 1, k);
    total += f[i] < 0 ? -a : a;
    holeCount += f[i] < 0 ? 1 : 0;
    i += std::size_t(k) + 1;
  }
  if (holes) *holes = holeCount;
  return total;
}

// Catches pieces that lose their vertices, their cut ends or the marker of
// the segment they start in.
TEST_F(GiOrthoClipperCuts, PolylinePiecesKeepVerticesAndMarkers) {
  halfSpace({3, 0, 0}, {-1, 0, 0});  // keeps x <= 3
  const ZaGePoint3d line[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  in().polylineProc(3, line, nullptr, nullptr, 7);
  // Enters in segment 3 of a zig-zag: (2,0) (4,1) (2,2) (4,3) (2,4) (0,4).
  const ZaGePoint3d zig[] = {{4, 0, 0}, {5, 1, 0}, {4, 2, 0}, {5, 3, 0}, {2, 4, 0}, {0, 4, 0}};
  in().polylineProc(6, zig, nullptr, nullptr, 100);
  in().polylineProc(6, zig, nullptr, nullptr, -5);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "polyline 3 (0,0,0)(2,0,0)(3,0,0) n- e- m7",
                            "polyline 3 (3,3.66667,0)(2,4,0)(0,4,0) n- e- m103",
                            "polyline 3 (3,3.66667,0)(2,4,0)(0,4,0) n- e- m-1",
                        }));
  EXPECT_EQ(clip->clipStatus(), 8u);
}

// Catches lines and rays that lose their unbounded side or come out as
// segments where they leave no boundary.
TEST_F(GiOrthoClipperCuts, LinesAndRays) {
  halfSpace({0, 0, 0}, {1, 0, 0});  // keeps x >= 0
  in().rayProc({-5, 5, 0}, {-4, 5, 0});
  in().rayProc({-5, 5, 0}, {-3, 5, 0});
  in().rayProc({-5, 5, 0}, {-7, 5, 0});  // points away: gone
  in().rayProc2({-5, 5, 0}, {2, 1, 0});
  in().xlineProc({-5, 1, 0}, {-4, 1, 0});
  in().xlineProc2({1, 1, 0}, {0, 1, 0});  // parallel to the plane, inside
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "ray (0,5,0)(1,5,0)",
                            "ray (0,5,0)(2,5,0)",
                            "ray (0,7.5,0)(2,8.5,0)",
                            "ray (0,1,0)(1,1,0)",
                            "xline (1,1,0)(1,2,0)",
                        }));
  sink.calls.clear();
  clip->clearClipping(true);
  const ZaGePoint2d box[] = {{0, 0}, {10, 10}};
  boundary(2, box);
  in().xlineProc({-5, 5, 0}, {-4, 6, 0});  // y = x + 10: meets the box at (0,10) only
  in().xlineProc({-5, 2, 0}, {-4, 2, 0});
  in().rayProc({5, 5, 0}, {6, 6, 0});
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,2,0)(10,2,0) n- e- m-1",
                                                  "polyline 2 (5,5,0)(10,10,0) n- e- m-1"}));
}

// Catches rows of dots cut into single dots, or losing the dot that lies
// on the boundary.
TEST_F(GiOrthoClipperCuts, RowsOfDots) {
  struct Row {
    double keepBelow;
    const char* expected;
  } rows[] = {{4.5, "dots 5 (0,0,0)(1,0,0)"}, {4.0, "dots 5 (0,0,0)(1,0,0)"}, {0.5, "dots 1 (0,0,0)(1,0,0)"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keepBelow);
    clip->clearClipping(true);
    sink.calls.clear();
    halfSpace({r.keepBelow, 0, 0}, {-1, 0, 0});
    in().rowOfDotsProc(11, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(sink.calls, std::vector<std::string>{r.expected});
  }
}

// Catches point sets cut point by point instead of into one call, and lost
// per-point attributes.
TEST_F(GiOrthoClipperCuts, PointSetsAndExtrudedPoints) {
  const ZaGePoint2d box[] = {{0, 0}, {10, 10}};
  boundary(2, box);
  const ZaGePoint3d pts[] = {{1, 1, 0}, {20, 1, 0}, {2, 2, 0}, {3, 3, 0}};
  const ZaGeVector3d normals[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  in().polypointProc(4, pts, nullptr, nullptr, normals, nullptr, nullptr, 2);
  const ZaGeVector3d up[] = {{10, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  GiCallLog log;
  clip->output().setDestGeometry(log);
  in().polypointProc(2, pts, nullptr, nullptr, nullptr, up, nullptr, 0);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"polypoint (1,1,0)(2,2,0)(3,3,0) n(1,0,0) s2"});
  // The first extruded point is cut at x = 10; the second lies outside.
  EXPECT_EQ(log.calls, std::vector<std::string>{"polypoint (1,1,0) n- s0"});
}

// Catches circles and ellipses that are tessellated although analytic
// clipping is on, or cut at the wrong angles. The crossing angles of the
// circle (8,4) r3 with the L-shaped region were computed with numpy and
// checked with shapely.
TEST_F(GiOrthoClipperCuts, AnalyticCurvesAcrossANonConvexRegion) {
  clip->enableAnalyticCurvesClipping(true);
  boundary(6, kEll);
  in().circleProc({8, 4, 0}, 3, {0, 0, 1}, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0], "arc (8,4,0) r3 n(0,0,1) s(-0.942809,0.333333,0) w2.64036 t0 e-");
  sink.calls.clear();
  in().circleProc({5, 5, 0}, 3, {0, 0, 1}, nullptr);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"arc (5,5,0) r3 n(0,0,1) s(0,1,0) w4.71239 t0 e-"});
  sink.calls.clear();
  // A clockwise arc keeps its turning direction.
  in().circularArcProc({5, 5, 0}, 3, {0, 0, 1}, {-1, 0, 0}, -3.14159265358979, kZaGiArcSimple, nullptr);
  EXPECT_EQ(sink.calls, std::vector<std::string>{"arc (5,5,0) r3 n(0,0,1) s(-1,0,0) w-1.5708 t0 e-"});
  sink.calls.clear();
  clip->clearClipping(true);
  const ZaGePoint2d box[] = {{-10, -10}, {2, 10}};
  boundary(2, box);
  // x = 4 cos t = 2 at t = +-pi/3.
  in().ellipArcProc(ZaGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2), nullptr, kZaGiArcSimple, nullptr);
  EXPECT_EQ(sink.calls,
            std::vector<std::string>{"ellipse (0,0,0) maj(4,0,0) min(0,2,0) [1.0472,5.23599] ends- t0 e-"});
}

// Catches analytic clipping applied where the curve must be tessellated:
// extruded circles, filled circles and overridden ellipse ends.
TEST_F(GiOrthoClipperCuts, CurvesThatAreTessellated) {
  clip->enableAnalyticCurvesClipping(true);
  const ZaGePoint2d box[] = {{0, 0}, {10, 10}};
  boundary(2, box);
  const ZaGeVector3d up(0, 0, 1);
  in().circleProc({10, 5, 0}, 2, {0, 0, 1}, &up);
  for (const std::string& call : sink.calls) EXPECT_EQ(call.rfind("arc", 0), std::string::npos) << call;
  sink.calls.clear();
  const ZaGeEllipArc3d e({10, 5, 0}, {1, 0, 0}, {0, 1, 0}, 4, 2);
  const ZaGePoint3d ends[2] = {{14, 5, 0}, {10, 7, 0}};
  in().ellipArcProc(e, ends, kZaGiArcSimple, nullptr);
  ASSERT_FALSE(sink.calls.empty());
  for (const std::string& call : sink.calls) EXPECT_EQ(call.rfind("polyline", 0), 0u) << call;
}

// Catches lightweight polylines that pass whole across the boundary, lose
// the closing segment, or carry the wrong markers.
TEST_F(GiOrthoClipperCuts, LightweightPolylines) {
  halfSpace({3, 0, 0}, {-1, 0, 0});  // keeps x <= 3
  GiTestPolyline pl;
  pl.verts = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
  pl.closed_ = true;
  in().plineProc(pl, nullptr, 0, 0);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,0,0)(3,0,0) n(0,0,1) e- m1",
                                                  "polyline 3 (3,2,0)(0,2,0)(0,0,0) n(0,0,1) e- m3"}));
  sink.calls.clear();
  ctx.flags = 0x40;  // selection markers per segment
  in().plineProc(pl, nullptr, 0, 0);
  EXPECT_EQ(sink.calls.size(), 3u);
  EXPECT_EQ(ctx.traits.marker_, 4);
  sink.calls.clear();
  pl.verts[0].bulge = 0.5;
  in().plineProc(pl, nullptr, 0, 0);  // an arc: through the simplifier
  ASSERT_FALSE(sink.calls.empty());
  for (const std::string& call : sink.calls) EXPECT_EQ(call.rfind("polyline", 0), 0u) << call;
  EXPECT_NE(sink.calls[0].rfind("polyline 2 ", 0), 0u) << "the arc is sampled";
}

// Catches shells whose holes are filled when cut, areas that are not kept,
// and face normals that do not follow their pieces. Areas were computed
// with shapely: the square 2..8 with the hole 4..6 x 3..4, cut by the
// L-shaped region with the hole 1..3, gives 24; by the box 0..5 x 0..10, 17.
TEST_F(GiOrthoClipperCuts, ShellsKeepHolesAndFaceNormals) {
  const ZaGePoint3d verts[] = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}, {4, 3, 0}, {6, 3, 0}, {6, 4, 0}, {4, 4, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3, -4, 7, 6, 5, 4};
  const ZaGeVector3d normal(0, 0, 1);
  ZaGiFaceData faceData;
  faceData.setNormals(&normal);
  struct Row {
    const char* name;
    std::vector<ZaGePoint2d> points;
    std::vector<std::int32_t> counts;
    double area;
    bool holes;
  } rows[] = {
      {"L with a hole", {kEll[0], kEll[1], kEll[2], kEll[3], kEll[4], kEll[5], {1, 1}, {3, 3}}, {6, -2}, 24.0, true},
      {"box", {{0, 0}, {5, 10}}, {2}, 17.0, true},
      {"box missing the hole", {{0, 0}, {3.5, 10}}, {2}, 9.0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    clip->clearClipping(true);
    sink.calls.clear();
    clip->pushClipStage(std::uint32_t(r.counts.size()), r.counts.data(), std::uint32_t(r.points.size()),
                        r.points.data(), 0, ZaGiOrthoClipperEx::kCCClassifyBySign, nullptr, 0, nullptr, nullptr);
    in().shellProc(8, verts, 10, faces, nullptr, &faceData, nullptr);
    ASSERT_EQ(sink.calls.size(), 1u);
    int holes = 0;
    EXPECT_NEAR(shellArea(sink, &holes), r.area, 1e-9);
    EXPECT_EQ(holes > 0, r.holes);
    EXPECT_NE(sink.calls[0].find("fn(0,0,1)"), std::string::npos);
  }
}

// Catches edges made along the clip boundary that show, and surviving
// edges that lose the visibility they came with.
TEST_F(GiOrthoClipperCuts, CutEdgesOfShellsAreInvisible) {
  const ZaGePoint2d box[] = {{-1, -1}, {5, 11}};
  boundary(2, box);
  const ZaGePoint3d verts[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  struct Row {
    const char* name;
    std::vector<std::uint8_t> in;  // empty: no edge data
    int visible;
  } rows[] = {{"no edge data", {}, 3}, {"left edge hidden", {1, 1, 1, 0}, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sink.calls.clear();
    ZaGiEdgeData edges;
    edges.setVisibility(r.in.data());
    in().shellProc(4, verts, 5, faces, r.in.empty() ? nullptr : &edges, nullptr, nullptr);
    ASSERT_EQ(sink.calls.size(), 1u);
    ASSERT_EQ(sink.lastEdgeVisibility.size(), 4u);
    int visible = 0;
    for (std::uint8_t v : sink.lastEdgeVisibility) visible += v;
    EXPECT_EQ(visible, r.visible);
    EXPECT_NEAR(shellArea(sink), 50.0, 1e-9);
  }
}

// Catches cut shells and meshes that drop their vertex arrays or give the
// points made on the boundary the attributes of the wrong vertex. The
// square 0..10 has red = 20 x, a normal turning from +Z (x = 0) to +X
// (x = 10) and mapping (x/10, y/10); the cut at x = 5 lands mid-edge.
TEST_F(GiOrthoClipperCuts, CutShellsCarryVertexAttributes) {
  const ZaGePoint2d box[] = {{-1, -1}, {5, 11}};
  boundary(2, box);
  const ZaGePoint3d square[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const ZaGePoint3d grid[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  auto attrsOf = [](const ZaGePoint3d* pts, std::vector<ZaGeVector3d>& n, std::vector<ZaCmEntityColor>& c,
                    std::vector<ZaGePoint3d>& m) {
    for (int i = 0; i < 4; ++i) {
      n.push_back(pts[i].x == 0 ? ZaGeVector3d(0, 0, 1) : ZaGeVector3d(1, 0, 0));
      c.emplace_back(std::uint8_t(20 * pts[i].x), 7, 9);
      m.emplace_back(pts[i].x / 10, pts[i].y / 10, 0);
    }
  };
  for (const bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "mesh" : "shell");
    const ZaGePoint3d* pts = mesh ? grid : square;
    std::vector<ZaGeVector3d> normals;
    std::vector<ZaCmEntityColor> colors;
    std::vector<ZaGePoint3d> mapping;
    attrsOf(pts, normals, colors, mapping);
    ZaGiVertexData vd;
    vd.setNormals(normals.data());
    vd.setTrueColors(colors.data());
    vd.setMappingCoords(mapping.data());
    vd.setOrientationFlag(kZaGiCounterClockwise);
    sink.calls.clear();
    if (mesh)
      in().meshProc(2, 2, grid, nullptr, nullptr, &vd);
    else
      in().shellProc(4, square, 5, faces, nullptr, nullptr, &vd);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.lastOrientation, kZaGiCounterClockwise);
    ASSERT_EQ(sink.lastVertexColors.size(), sink.lastPoints.size());
    ASSERT_EQ(sink.lastVertexNormals.size(), sink.lastPoints.size());
    ASSERT_EQ(sink.lastVertexMapping.size(), sink.lastPoints.size());
    const double h = std::sqrt(0.5);
    for (std::size_t i = 0; i < sink.lastPoints.size(); ++i) {
      const ZaGePoint3d& p = sink.lastPoints[i];
      SCOPED_TRACE(i);
      ASSERT_TRUE(p.x == 0 || std::fabs(p.x - 5) < 1e-9);
      EXPECT_EQ(sink.lastVertexColors[i].red(), std::lround(20 * p.x));
      EXPECT_EQ(sink.lastVertexColors[i].green(), 7);
      const ZaGeVector3d& n = sink.lastVertexNormals[i];
      const ZaGeVector3d want = p.x == 0 ? ZaGeVector3d(0, 0, 1) : ZaGeVector3d(h, 0, h);
      EXPECT_NEAR(n.x, want.x, 1e-9);
      EXPECT_NEAR(n.z, want.z, 1e-9);
      EXPECT_NEAR(sink.lastVertexMapping[i].x, p.x / 10, 1e-9);
      EXPECT_NEAR(sink.lastVertexMapping[i].y, p.y / 10, 1e-9);
    }
  }
  sink.calls.clear();
  in().shellProc(4, square, 5, faces, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_FALSE(sink.lastHadVertexData);
}

// Catches meshes whose cells are not cut to the region.
TEST_F(GiOrthoClipperCuts, MeshCellsAreCut) {
  boundary(6, kEll);
  const ZaGePoint3d grid[] = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}};
  in().meshProc(2, 2, grid, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_NEAR(shellArea(sink), 64.0 - 9.0, 1e-9);
}

// Catches a hole of the region that does not cut a line running through
// it, and pieces whose ends miss the hole's edges.
TEST_F(GiOrthoClipperCuts, LineThroughARegionWithAHole) {
  const ZaGePoint2d pts[] = {{0, 0}, {10, 10}, {2, 2}, {4, 4}};
  const std::int32_t counts[] = {2, -2};
  clip->pushClipStage(2, counts, 4, pts, 0, ZaGiOrthoClipperEx::kCCClassifyBySign, nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d line[] = {{-1, 3, 0}, {11, 3, 0}};
  in().polylineProc(2, line, nullptr, nullptr, 2);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"polyline 2 (0,3,0)(2,3,0) n- e- m2",
                                                  "polyline 2 (4,3,0)(10,3,0) n- e- m2"}));
}

// Catches hangs and crashes on boundaries with repeated or collinear
// points, no area or crossing edges.
TEST_F(GiOrthoClipperCuts, DegenerateBoundariesTerminate) {
  clip->enableAnalyticCurvesClipping(true);
  const std::vector<std::vector<ZaGePoint2d>> boundaries = {
      {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},  // repeated points
      {{0, 0}, {5, 0}, {10, 0}},                              // collinear, no area
      {{0, 0}, {10, 10}, {10, 0}, {0, 10}},                   // bow-tie
      {{3, 3}, {3, 3}, {3, 3}},                               // one point
  };
  const ZaGePoint3d line[] = {{-1, 3, 0}, {11, 3, 0}, {5, -2, 0}};
  const ZaGePoint3d verts[] = {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3};
  for (const auto& b : boundaries) {
    SCOPED_TRACE(b.size());
    clip->clearClipping(true);
    boundary(std::uint32_t(b.size()), b.data());
    in().polylineProc(3, line, nullptr, nullptr, -1);
    in().polygonProc(4, verts, nullptr, nullptr);
    in().shellProc(4, verts, 5, faces, nullptr, nullptr, nullptr);
    in().circleProc({5, 5, 0}, 4, {0, 0, 1}, nullptr);
    in().rowOfDotsProc(12, {-1, 5, 0}, {1, 0, 0});
  }
  SUCCEED();
}

// Catches hangs and crashes on degenerate or non-finite input.
TEST_F(GiOrthoClipperCuts, DegenerateAndNanInputTerminate) {
  clip->enableAnalyticCurvesClipping(true);
  boundary(6, kEll);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ZaGePoint3d bad[] = {{nan, 0, 0}, {20, nan, 0}, {1, 1, 0}, {1, 1, 0}};
  in().polylineProc(4, bad, nullptr, nullptr, 0);
  in().polylineProc(0, bad, nullptr, nullptr, 0);
  in().polylineProc(3, nullptr, nullptr, nullptr, 0);
  in().polygonProc(4, bad, nullptr, nullptr);
  in().circleProc({nan, 5, 0}, 3, {0, 0, 1}, nullptr);
  in().circleProc({5, 5, 0}, nan, {0, 0, 1}, nullptr);
  in().circleProc({5, 5, 0}, 0, {0, 0, 1}, nullptr);
  in().circleProc({1, 1, 0}, {2, 2, 0}, {3, 3, 0}, nullptr);  // collinear
  in().circularArcProc({5, 5, 0}, 3, {0, 0, 0}, {1, 0, 0}, 1, kZaGiArcSimple, nullptr);
  in().ellipArcProc(ZaGeEllipArc3d({5, 5, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0), nullptr, kZaGiArcSimple, nullptr);
  in().xlineProc({5, 5, 0}, {5, 5, 0});
  in().rayProc2({nan, 5, 0}, {1, 0, 0});
  in().rowOfDotsProc(5, {4, 4, 0}, {0, 0, 0});
  in().rowOfDotsProc(-3, {4, 4, 0}, {1, 0, 0});
  in().polypointProc(2, bad, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  const std::int32_t faces[] = {4, 0, 1, 2, 3, std::numeric_limits<std::int32_t>::min(), 5};
  in().shellProc(4, bad, 7, faces, nullptr, nullptr, nullptr);
  const std::int32_t overlong[] = {9, 0, 1};
  in().shellProc(4, bad, 3, overlong, nullptr, nullptr, nullptr);
  SUCCEED();
}


namespace zatest_giorthoclippercuts_nurbs {
/// Keeps the ends of every NURBS piece it receives.
class NurbsEnds : public GiCallLog {
 public:
  std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> pieces;
  void nurbsProc(const ZaGeNurbCurve3d& c) override {
    GiCallLog::nurbsProc(c);
    pieces.emplace_back(c.evalPoint(c.startParam()), c.evalPoint(c.endParam()));
  }
};
}  // namespace zatest_giorthoclippercuts_nurbs

// Catches NURBS curves tessellated although analytic clipping is on, or
// trimmed away from the boundary crossings.
TEST_F(GiOrthoClipperCuts, NurbsCurvesAreTrimmedAtTheCrossings) {
  zatest_giorthoclippercuts_nurbs::NurbsEnds nurbsSink;
  clip->output().setDestGeometry(nurbsSink);
  clip->enableAnalyticCurvesClipping(true);
  boundary(6, kEll);
  // Down from outside the top, along the bottom, and up into the notch.
  ZaGePoint3dArray ctrl;
  for (const ZaGePoint3d& p : {ZaGePoint3d(2, 12, 0), ZaGePoint3d(2, 2, 0), ZaGePoint3d(8, 2, 0), ZaGePoint3d(8, 12, 0)})
    ctrl.append(p);
  const double knots[] = {0, 0, 1, 2, 3, 3};
  const ZaGeNurbCurve3d path(1, ZaGeKnotVector(6, knots), ctrl);
  in().nurbsProc(path);
  ASSERT_EQ(nurbsSink.pieces.size(), 1u);
  EXPECT_TRUE(nurbsSink.pieces[0].first.isEqualTo(ZaGePoint3d(2, 10, 0), ZaGeTol(1e-9)))
      << giPt(nurbsSink.pieces[0].first);
  EXPECT_TRUE(nurbsSink.pieces[0].second.isEqualTo(ZaGePoint3d(8, 5, 0), ZaGeTol(1e-9)))
      << giPt(nurbsSink.pieces[0].second);
  for (const std::string& call : nurbsSink.calls) EXPECT_EQ(call.rfind("nurbs", 0), 0u) << call;
  clip->output().setDestGeometry(sink);
}

// Catches a prism cut by its base alone: with an upper Z limit of 5 the
// unit square [1,2]x[0,1] extruded by 10 keeps [1,1.5]x[0,1]x[0,5], as
// one shell whose side faces show only their vertical edges (and the cut
// top and cut side nothing new).
TEST_F(GiOrthoClipperCuts, ExtrudedPolygonIsCutAsAPrism) {
  const ZaGePoint2d box[2] = {{-10, -10}, {1.5, 10}};
  clip->set(2, box, false, 0, true, 5);
  const ZaGePoint3d square[4] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  const ZaGeVector3d up(0, 0, 10);
  in().polygonProc(4, square, nullptr, &up);
  ASSERT_EQ(sink.calls.size(), 1u);
  ASSERT_EQ(sink.calls[0].rfind("shell", 0), 0u) << sink.calls[0];
  double maxX = -1e300, maxZ = -1e300, minZ = 1e300;
  for (const ZaGePoint3d& p : sink.lastPoints) {
    maxX = std::max(maxX, p.x), maxZ = std::max(maxZ, p.z), minZ = std::min(minZ, p.z);
  }
  EXPECT_NEAR(maxX, 1.5, 1e-12);
  EXPECT_NEAR(maxZ, 5.0, 1e-12);
  EXPECT_NEAR(minZ, 0.0, 1e-12);
  // Of the vertical edges only the two received ones at x = 1 (cut at
  // z = 5) are visible; those made along x = 1.5 are not.
  int verticalVisible = 0;
  std::size_t e = 0;
  const std::vector<std::int32_t>& f = sink.lastFaceList;
  for (std::size_t i = 0; i < f.size();) {
    const std::int32_t k = std::abs(f[i]);
    for (std::int32_t j = 0; j < k; ++j, ++e) {
      const ZaGePoint3d &a = sink.lastPoints[std::size_t(f[i + 1 + std::size_t(j)])],
                        &b = sink.lastPoints[std::size_t(f[i + 1 + std::size_t((j + 1) % k)])];
      const bool vertical = std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12;
      if (vertical && e < sink.lastEdgeVisibility.size() && sink.lastEdgeVisibility[e]) ++verticalVisible;
    }
    i += std::size_t(k) + 1;
  }
  EXPECT_EQ(verticalVisible, 2);
}

}  // namespace zatest_GiOrthoClipperCutsTest

namespace zatest_GiOrthoClipperCutsTest {
// Catches a repeated closing point kept as a corner, and a polygon that
// collapses to two points cut as an area: across x = 1.5, a triangle whose
// last point repeats its first is the polyline (1,0)-(1.5,0); a square
// with its first point repeated leaves a four-corner piece.
TEST_F(GiOrthoClipperCuts, RepeatedClosingPointsAreDropped) {
  const ZaGePoint2d box[2] = {{-10, -10}, {1.5, 10}};
  boundary(2, box);
  const ZaGePoint3d sliver[3] = {{1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
  in().polygonProc(3, sliver, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("polyline 2 (1,0,0)(1.5,0,0)", 0), 0u) << sink.calls[0];
  sink.calls.clear();
  const ZaGePoint3d square[5] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  in().polygonProc(5, square, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.lastPoints.size(), 4u) << sink.calls[0];
}
// Catches a shell whose faces all lie inside (its box crossing the L's
// notch) rebuilt instead of passed as received, and batches of the vertex
// limit that lose or reorder faces: 30 unit squares along x cut at 27.5
// keep the 25 squares of the first batch as received, then squares 25 and
// 26 and half of square 27 (area 27.5).
TEST_F(GiOrthoClipperCuts, ShellsAreCutInBatchesAndPassWholeWhenInside) {
  const std::int32_t six = 6;
  clip->pushClipStage(1, &six, 6, kEll, 0, ZaGiOrthoClipperEx::kCCDontClassify, nullptr, 0, nullptr, nullptr);
  const ZaGePoint3d corners[] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {7, 1, 0}, {8, 1, 0},
                                 {8, 2, 0}, {7, 2, 0}, {1, 7, 0}, {2, 7, 0}, {2, 8, 0}, {1, 8, 0}};
  const std::int32_t three[] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7, 4, 8, 9, 10, 11};
  GiCallLog direct;
  direct.shellProc(12, corners, 15, three, nullptr, nullptr, nullptr);
  in().shellProc(12, corners, 15, three, nullptr, nullptr, nullptr);
  EXPECT_EQ(sink.calls, direct.calls);

  clip->clearClipping(true);
  sink.calls.clear();
  clip->setLimit(ZaGiOrthoClipperEx::kClipLimitMemory, 12000);  // 100 vertices
  halfSpace({27.5, 0, 0}, {-1, 0, 0});
  std::vector<ZaGePoint3d> verts;
  std::vector<std::int32_t> faces;
  for (int i = 0; i < 30; ++i) {
    faces.push_back(4);
    for (const ZaGePoint3d& p : {ZaGePoint3d(i, 0, 0), ZaGePoint3d(i + 1, 0, 0), ZaGePoint3d(i + 1, 1, 0),
                                 ZaGePoint3d(i, 1, 0)}) {
      faces.push_back(std::int32_t(verts.size()));
      verts.push_back(p);
    }
  }
  in().shellProc(120, verts.data(), 150, faces.data(), nullptr, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_NEAR(shellArea(sink), 27.5, 1e-9);
  ASSERT_GE(sink.lastPoints.size(), 100u);
  EXPECT_EQ(std::vector<ZaGePoint3d>(sink.lastPoints.begin(), sink.lastPoints.begin() + 100),
            std::vector<ZaGePoint3d>(verts.begin(), verts.begin() + 100));
  std::int32_t faceCount = 0;
  for (std::size_t i = 0; i < sink.lastFaceList.size(); i += std::size_t(std::abs(sink.lastFaceList[i])) + 1)
    ++faceCount;
  EXPECT_EQ(faceCount, 28);
}

// Catches a shell with one face wholly inside and one wholly outside (no
// face cut, so taken literally the batch would count as inside) that
// passes as received, drawing the outside face.
TEST_F(GiOrthoClipperCuts, ShellWithFacesOnBothSidesKeepsOnlyTheInsideOnes) {
  halfSpace({3, 0, 0}, {-1, 0, 0});
  const ZaGePoint3d corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
  const std::int32_t two[] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
  clip->clearClipStatus();
  in().shellProc(8, corners, 10, two, nullptr, nullptr, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_NEAR(shellArea(sink), 1.0, 1e-12);
  EXPECT_EQ(sink.lastFaceList.size(), 5u);
  EXPECT_EQ(clip->clipStatus(), 8u);  // partly clipped
}
// Catches cut shells and meshes that drop the received faces' colours,
// layers, markers and transparencies or the edges' colours, layers and
// markers, or give cut edges the received ones: two unit squares side by
// side cut at x = 1.5 keep the first whole and half of the second, whose
// cut edge is neutral (marker 0, colour index 0, no layer).
TEST_F(GiOrthoClipperCuts, CutShellsAndMeshesCarryFaceAndEdgeAttributes) {
  struct Sink : GiCallLog {
    std::vector<std::int64_t> faceMarkers;
    std::vector<std::uint16_t> faceColors, edgeColors;
    std::vector<ZaDbStub*> faceLayers, edgeLayers;
    std::vector<std::uint8_t> alphas;
    void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                   const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
      GiCallLog::shellProc(nv, p, size, faces, e, f, v);
      std::int32_t count = 0, edges = 0;
      for (std::int32_t i = 0; i < size; i += std::abs(faces[i]) + 1) count += faces[i] > 0, edges += std::abs(faces[i]);
      faceMarkers.assign(f->selectionMarkers(), f->selectionMarkers() + count);
      faceColors.assign(f->colors(), f->colors() + count);
      faceLayers.assign(f->layerIds(), f->layerIds() + count);
      alphas.clear();
      for (std::int32_t k = 0; k < count; ++k) alphas.push_back(f->transparency()[k].alpha());
      edgeColors.assign(e->colors(), e->colors() + edges);
      edgeLayers.assign(e->layerIds(), e->layerIds() + edges);
    }
  } out;
  clip->output().setDestGeometry(out);
  halfSpace({1.5, 0, 0}, {-1, 0, 0});
  ZaDbStub* const layers[8] = {reinterpret_cast<ZaDbStub*>(0x10), reinterpret_cast<ZaDbStub*>(0x20),
                               reinterpret_cast<ZaDbStub*>(0x30), reinterpret_cast<ZaDbStub*>(0x40),
                               reinterpret_cast<ZaDbStub*>(0x50), reinterpret_cast<ZaDbStub*>(0x60),
                               reinterpret_cast<ZaDbStub*>(0x70), reinterpret_cast<ZaDbStub*>(0x80)};
  const std::int64_t faceMarkers[2] = {21, 22}, edgeMarkers[8] = {11, 12, 13, 14, 15, 16, 17, 18};
  const std::uint16_t faceColors[2] = {1, 2}, edgeColors[8] = {31, 32, 33, 34, 35, 36, 37, 38};
  const ZaCmTransparency alpha[2] = {ZaCmTransparency(std::uint8_t(100)), ZaCmTransparency(std::uint8_t(200))};
  ZaGiFaceData faceData;
  faceData.setSelectionMarkers(faceMarkers), faceData.setColors(faceColors), faceData.setLayers(layers);
  faceData.setTransparency(alpha);
  ZaGiEdgeData edgeData;
  edgeData.setSelectionMarkers(edgeMarkers), edgeData.setColors(edgeColors), edgeData.setLayers(layers);
  const ZaGePoint3d squares[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
  in().shellProc(8, squares, 10, faces, &edgeData, &faceData, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.faceMarkers, (std::vector<std::int64_t>{21, 22}));
  EXPECT_EQ(out.faceColors, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(out.faceLayers, (std::vector<ZaDbStub*>{layers[0], layers[1]}));
  EXPECT_EQ(out.alphas, (std::vector<std::uint8_t>{100, 200}));
  // Per edge of the output, by the marker it carries: the first square's
  // four, the second's bottom, top and left, and the neutral cut edge.
  std::map<std::int64_t, std::pair<std::uint16_t, ZaDbStub*>> byMarker;
  ASSERT_EQ(out.lastEdgeMarkers.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) byMarker[out.lastEdgeMarkers[i]] = {out.edgeColors[i], out.edgeLayers[i]};
  const std::map<std::int64_t, std::pair<std::uint16_t, ZaDbStub*>> expected{
      {0, {0, nullptr}},          {11, {31, layers[0]}}, {12, {32, layers[1]}}, {13, {33, layers[2]}},
      {14, {34, layers[3]}},      {15, {35, layers[4]}}, {17, {37, layers[6]}}, {18, {38, layers[7]}}};
  EXPECT_EQ(byMarker, expected);

  // A 2 x 3 mesh (two cells) cut the same way: each cell keeps its face
  // data, and its edges are the mesh's (rows first, then columns).
  const ZaGePoint3d grid[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  const std::int64_t meshEdges[7] = {11, 12, 13, 14, 15, 16, 17};  // rows 0 and 1, then columns 0, 1, 2
  ZaGiEdgeData meshEdgeData;
  meshEdgeData.setSelectionMarkers(meshEdges), meshEdgeData.setColors(edgeColors), meshEdgeData.setLayers(layers);
  out.calls.clear();
  in().meshProc(2, 3, grid, &meshEdgeData, &faceData, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.faceMarkers, (std::vector<std::int64_t>{21, 22}));
  std::vector<std::int64_t> markers = out.lastEdgeMarkers;
  std::sort(markers.begin(), markers.end());
  EXPECT_EQ(markers, (std::vector<std::int64_t>{0, 11, 12, 13, 14, 15, 16, 16}));
}
}  // namespace zatest_GiOrthoClipperCutsTest
