// The prism intersector node: wiring, polylines, polygons (areas against
// reference values), curves, lines, points, bound blocks and shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gi/clip/GiOrthoPrismIntersectorImpl.h"
#include "runtime/gi/GiShellData.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"

namespace zatest_giorthoprismintersector {

/// Area of a closed 3D loop (Newell's normal).
double loopArea(const ZaGePoint3d* p, std::size_t n) {
  ZaGeVector3d s(0, 0, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const ZaGePoint3d &a = p[i], &b = p[(i + 1) % n];
    s += ZaGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return s.length() / 2;
}

/// Logs calls and adds up the area of every polygon and shell face
/// (holes subtracted).
class AreaLog : public GiCallLog {
 public:
  double area = 0.0;
  int pieces = 0;
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext) override {
    GiCallLog::polygonProc(n, p, nrm, ext);
    area += loopArea(p, std::size_t(n));
    ++pieces;
  }
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                 const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    GiCallLog::shellProc(nv, p, size, faces, e, f, v);
    for (std::int32_t i = 0; i < size;) {
      const std::int32_t n = std::abs(faces[i]);
      std::vector<ZaGePoint3d> loop;
      for (std::int32_t k = 1; k <= n; ++k) loop.push_back(p[faces[i + k]]);
      area += (faces[i] < 0 ? -1 : 1) * loopArea(loop.data(), loop.size());
      if (faces[i] > 0) ++pieces;
      i += n + 1;
    }
  }
};

class GiOrthoPrismIntersectorTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoPrismIntersector> prismClass;
  ZaSmartPtr<ZaGiOrthoPrismIntersector> prism;
  ZaGiConveyorEntryPoint entry;
  AreaLog out;
  GiTestContext ctx;

  void SetUp() override {
    prism = ZaGiOrthoPrismIntersector::createObject();
    ASSERT_FALSE(prism.isNull());
    prism->output().setDestGeometry(out);
    prism->input().addSourceNode(entry);
    prism->setDrawContext(&ctx);
    ZaGeDoubleArray deviations;
    deviations.resize(10, 0.01);
    prism->setDeviation(deviations);
  }
  void TearDown() override { prism->input().removeSourceNode(entry); }
  ZaGiConveyorGeometry& in() { return entry.destGeometry(); }
  void boundary(std::vector<ZaGePoint2d> pts, bool lo = false, double lz = 0, bool hi = false, double hz = 0) {
    prism->set(std::int32_t(pts.size()), pts.data(), lo, lz, hi, hz);
  }
  void reset() {
    out.calls.clear();
    out.area = 0;
    out.pieces = 0;
    prism->clearClipStatus();
  }
};

const std::vector<ZaGePoint2d> kL{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
const std::vector<ZaGePoint2d> kTriangle{{0, 0}, {10, 0}, {0, 10}};
const std::vector<ZaGePoint3d> kSquare{{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
const std::vector<ZaGePoint3d> kSquare2{{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}};
const std::vector<ZaGePoint3d> kU{{-2, 1, 0}, {12, 1, 0}, {12, 6, 0}, {8, 6, 0},
                                  {8, 3, 0},  {2, 3, 0},  {2, 6, 0},  {-2, 6, 0}};
const std::vector<ZaGePoint3d> kDiamond{{5, -2, 0}, {12, 5, 0}, {5, 12, 0}, {-2, 5, 0}};
// Catches cut shells that drop the faces' and edges' attributes, give the
// cut edges the received ones, or normalise the interpolated normal of a
// point the cut makes.
TEST_F(GiOrthoPrismIntersectorTest, CutShellsCarryFaceAndEdgeAttributes) {
  struct Sink : GiCallLog {
    std::vector<std::int64_t> faceMarkers;
    std::vector<std::uint16_t> faceColors;
    void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                   const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
      GiCallLog::shellProc(nv, p, size, faces, e, f, v);
      std::int32_t count = 0;
      for (std::int32_t i = 0; i < size; i += std::abs(faces[i]) + 1) count += faces[i] > 0;
      faceMarkers.assign(f->selectionMarkers(), f->selectionMarkers() + count);
      faceColors.assign(f->colors(), f->colors() + count);
    }
  } sink;
  prism->output().setDestGeometry(sink);
  boundary({{-1, -1}, {5, 20}});
  // Two triangles; the first is cut at x = 5 through its bottom edge.
  const ZaGePoint3d v[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {-1, 12, 0}};
  const std::int32_t faces[8] = {3, 0, 1, 2, 3, 0, 2, 3};
  const std::int64_t edgeMarkers[6] = {11, 12, 13, 14, 15, 16};
  const std::int64_t faceMarkers[2] = {21, 22};
  const std::uint16_t faceColors[2] = {1, 2};
  const ZaGeVector3d normals[4] = {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}};
  ZaGiEdgeData edges;
  edges.setSelectionMarkers(edgeMarkers);
  ZaGiFaceData faceData;
  faceData.setSelectionMarkers(faceMarkers);
  faceData.setColors(faceColors);
  ZaGiVertexData vertexData;
  vertexData.setNormals(normals);
  in().shellProc(4, v, 8, faces, &edges, &faceData, &vertexData);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.faceMarkers, (std::vector<std::int64_t>{21, 22}));
  EXPECT_EQ(sink.faceColors, (std::vector<std::uint16_t>{1, 2}));
  // The first face's edges: part of 11, part of 12, the cut (0), 13; then 14..16.
  std::vector<std::int64_t> sorted(sink.lastEdgeMarkers.begin(), sink.lastEdgeMarkers.begin() + 4);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::int64_t>{0, 11, 12, 13}));
  EXPECT_EQ(std::vector<std::int64_t>(sink.lastEdgeMarkers.begin() + 4, sink.lastEdgeMarkers.end()),
            (std::vector<std::int64_t>{14, 15, 16}));
  bool found = false;
  for (std::size_t i = 0; i < sink.lastPoints.size(); ++i)
    if (sink.lastPoints[i].isEqualTo(ZaGePoint3d(5, 0, 0))) {
      found = true;
      EXPECT_TRUE(sink.lastVertexNormals[i].isEqualTo(ZaGeVector3d(0.5, 0, 0.5)));
    }
  EXPECT_TRUE(found);
}

}  // namespace zatest_giorthoprismintersector
namespace zatest_giorthoprismintersector {

// Catches an idle node that still processes calls, or a set prism that is
// not linked in.
TEST_F(GiOrthoPrismIntersectorTest, InactivePrismIsBypassed) {
  EXPECT_EQ(&in(), &out);
  boundary({});
  EXPECT_EQ(&in(), &out);
  boundary({}, false, 0, true, 5);
  EXPECT_NE(&in(), &out);
  ZaGePoint2dArray got;
  bool lo = true, hi = false;
  double lz = 0, hz = 0;
  prism->get(got, lo, lz, hi, hz);
  EXPECT_FALSE(lo);
  EXPECT_TRUE(hi);
  EXPECT_EQ(hz, 5.0);
  EXPECT_EQ(prism->clipStatus(), 0u);
  ZaGePoint2d one(1, 1);
  EXPECT_THROW(prism->set(1, &one, false, 0, false, 0), ZaError);
  EXPECT_NE(&in(), &out);  // the old prism stays
}

// Catches Z-only classification that cuts polylines lying inside, or lets
// those above through.
TEST_F(GiOrthoPrismIntersectorTest, ZLimitsOnlyClassifyPolylines) {
  boundary({}, true, 0, true, 10);
  const ZaGePoint3d inside[3] = {{0, 0, 1}, {5, 0, 2}, {5, 5, 9}};
  in().polylineProc(3, inside, nullptr, nullptr, 7);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 3 (0,0,1)(5,0,2)(5,5,9) n- e- m7");
  EXPECT_EQ(prism->clipStatus(), 0u);
  const ZaGePoint3d above[2] = {{0, 0, 11}, {5, 0, 12}};
  in().polylineProc(2, above, nullptr, nullptr, -1);
  EXPECT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(prism->clipStatus(), 8u);
  reset();
  const ZaGePoint3d across[2] = {{0, 0, -10}, {0, 0, 10}};
  in().polylineProc(2, across, nullptr, nullptr, -1);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (0,0,0)(0,0,10) n- e- m-1");
}

// Catches an extruded band whose height is not cut by the Z limits.
TEST_F(GiOrthoPrismIntersectorTest, ExtrudedPolylineBandIsShortened) {
  boundary({}, true, 2, true, 6);
  const ZaGePoint3d base[2] = {{0, 0, 0}, {5, 0, 0}};
  const ZaGeVector3d up(0, 0, 10);
  in().polylineProc(2, base, nullptr, &up, -1);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (0,0,2)(5,0,2) n- e(0,0,4) m-1");
  EXPECT_EQ(prism->clipStatus(), 8u);
}

// Catches curves tessellated although nothing cut them, and cut curves
// whose pieces leave the boundary.
TEST_F(GiOrthoPrismIntersectorTest, CurvesStayAnalyticUnlessCut) {
  boundary({{-10, -10}, {10, 10}});
  in().circleProc(ZaGePoint3d(0, 0, 0), 5, ZaGeVector3d::kZAxis, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].rfind("circle ", 0), 0u);
  EXPECT_EQ(prism->clipStatus(), 0u);
  reset();
  in().circleProc(ZaGePoint3d(10, 0, 0), 5, ZaGeVector3d::kZAxis, nullptr);
  ASSERT_FALSE(out.calls.empty());
  for (const std::string& c : out.calls) EXPECT_EQ(c.rfind("polyline ", 0), 0u) << c;
  EXPECT_EQ(prism->clipStatus(), 8u);
  // The kept part is the left half: every point at x <= 10.
  EXPECT_LE(out.lastPoints.front().x, 10 + 1e-9);
  EXPECT_LE(out.lastPoints.back().x, 10 + 1e-9);
}

// Catches cut-away edges drawn along the prism's walls, and an uncut
// polygon that does not pass as it came.
TEST_F(GiOrthoPrismIntersectorTest, CutPolygonHidesEdgesAlongTheBoundary) {
  boundary({{0, 0}, {10, 5}});
  in().polygonProc(4, kSquare2.data(), nullptr, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].rfind("shell 4 ", 0), 0u) << out.calls[0];
  // The square (2,2)-(8,8) loses its top: the edge along y = 5 is hidden.
  ASSERT_EQ(out.lastEdgeVisibility.size(), 4u);
  EXPECT_EQ(std::count(out.lastEdgeVisibility.begin(), out.lastEdgeVisibility.end(), 0), 1);
  EXPECT_NEAR(out.area, 18.0, 1e-9);
  reset();
  const std::vector<ZaGePoint3d> small{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  in().polygonProc(4, small.data(), nullptr, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polygon 4 (1,1,0)(2,1,0)(2,2,0)(1,2,0) n- e-");
  EXPECT_EQ(prism->clipStatus(), 0u);
}

// Catches wrong areas for convex and non-convex boundaries and polygons;
// expected areas were computed with shapely.
TEST_F(GiOrthoPrismIntersectorTest, PolygonAreasMatchReferenceValues) {
  const double s2 = std::sqrt(2.0);
  const std::vector<ZaGePoint3d> tilted{{-5, 0, -5}, {5, 0, 5}, {5, 10, 5}, {-5, 10, -5}};
  struct Row {
    const char* name;
    std::vector<ZaGePoint2d> boundary;
    std::vector<ZaGePoint3d> polygon;
    double area;
    int pieces;
  } rows[] = {
      {"rect square", {{0, 0}, {10, 5}}, kSquare, 25.0, 1},
      {"L square", kL, kSquare2, 27.0, 1},
      {"triangle U", kTriangle, kU, 22.0, 1},
      {"L diamond", kL, kDiamond, 61.5, 1},
      {"L U", kL, kU, 30.0, 1},
      {"rect U", {{0, 0}, {10, 5}}, kU, 28.0, 1},
      {"strip U", {{0, 3.5}, {10, 5}}, kU, 6.0, 2},
      {"rect tilted", {{0, 0}, {5, 10}}, tilted, 50.0 * s2, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reset();
    boundary(row.boundary);
    in().polygonProc(std::int32_t(row.polygon.size()), row.polygon.data(), nullptr, nullptr);
    EXPECT_NEAR(out.area, row.area, 1e-9);
    EXPECT_EQ(out.pieces, row.pieces);
    EXPECT_EQ(prism->clipStatus(), 8u);
  }
}

// Catches a hole of the cut region filled in: a polygon given as one
// loop around a hole (a keyhole) comes back as a shell with a hole loop.
TEST_F(GiOrthoPrismIntersectorTest, KeyholePolygonKeepsItsHole) {
  boundary({{0, 0}, {10, 10}});
  const std::vector<ZaGePoint3d> keyhole{{-2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {-2, 8, 0}, {-2, 5, 0}, {1, 5, 0},
                                         {1, 6, 0},  {4, 6, 0}, {4, 4, 0}, {1, 4, 0},  {1, 5, 0},  {-2, 5, 0}};
  in().polygonProc(std::int32_t(keyhole.size()), keyhole.data(), nullptr, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].rfind("shell ", 0), 0u);
  EXPECT_TRUE(std::any_of(out.lastFaceList.begin(), out.lastFaceList.end(), [](int v) { return v < 0; }));
  EXPECT_NEAR(out.area, 42.0, 1e-9);
}

// Catches a vertical polygon cut at the wrong place or not at all.
TEST_F(GiOrthoPrismIntersectorTest, VerticalPolygonIsCutByItsTrace) {
  boundary({{0, 0}, {10, 10}});
  const std::vector<ZaGePoint3d> wall{{-5, 5, 0}, {15, 5, 0}, {15, 5, 3}, {-5, 5, 3}};
  in().polygonProc(4, wall.data(), nullptr, nullptr);
  EXPECT_NEAR(out.area, 30.0, 1e-9);
  for (const ZaGePoint3d& p : out.lastPoints) EXPECT_TRUE(p.x > -1e-9 && p.x < 10 + 1e-9) << giPt(p);
}

// Catches construction lines left unbounded inside a boundary, or bounded
// without one.
TEST_F(GiOrthoPrismIntersectorTest, ConstructionLinesAreBoundedByTheBoundary) {
  boundary({{0, 0}, {10, 10}, {0, 10}});  // a triangle over the diagonal
  in().xlineProc2(ZaGePoint3d(0, 5, 0), ZaGeVector3d(1, 0, 0));
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (0,5,0)(5,5,0) n- e- m-1");
  reset();
  in().rayProc2(ZaGePoint3d(2, 5, 0), ZaGeVector3d(-1, 0, 0));
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polyline 2 (2,5,0)(0,5,0) n- e- m-1");
  reset();
  boundary({}, true, 0, false, 0);
  in().xlineProc2(ZaGePoint3d(0, 5, 1), ZaGeVector3d(1, 0, 0));
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].rfind("xline", 0), 0u);
}

// Catches points on a rectangle's edge kept, or attributes of the kept
// points mixed up.
TEST_F(GiOrthoPrismIntersectorTest, PointsOnTheRectangleEdgeAreDropped) {
  boundary({{0, 0}, {10, 10}});
  const ZaGePoint3d pts[3] = {{0, 5, 0}, {5, 5, 0}, {10, 10, 0}};
  in().polypointProc(3, pts, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0], "polypoint (5,5,0) n- s0");
  EXPECT_EQ(prism->clipStatus(), 8u);
}

// Catches bound blocks reported inside when they lie outside, or not
// passed on.
TEST_F(GiOrthoPrismIntersectorTest, BoundBlockStatus) {
  boundary({{0, 0}, {10, 10}});
  struct Row {
    ZaGeBoundBlock3d block;
    std::uint32_t flags;
  } rows[] = {
      {ZaGeBoundBlock3d(ZaGePoint3d(20, 20, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 0, 1)),
       24},
      {ZaGeBoundBlock3d(ZaGePoint3d(2, 2, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 0, 1)), 0},
      // A side face at x = 12 lies wholly outside.
      {ZaGeBoundBlock3d(ZaGePoint3d(8, 8, 0), ZaGeVector3d(4, 0, 0), ZaGeVector3d(0, 4, 0), ZaGeVector3d(0, 0, 1)),
       24},
      {ZaGeBoundBlock3d(ZaGePoint3d(8, 8, 0), ZaGeVector3d(4, 0, 0), ZaGeVector3d(0, 4, 0), ZaGeVector3d(0, 0, 0)), 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    reset();
    std::uint32_t flags = 1;
    in().conveyorBoundaryInfoProc(row.block, flags);
    EXPECT_EQ(flags, 1u | row.flags);
    EXPECT_EQ(out.calls.size(), 1u);
  }
}

// Catches Z-slab cuts that duplicate shared cut points, show cut edges or
// keep faces outside the slab.
TEST_F(GiOrthoPrismIntersectorTest, ShellIsCutByZPlanesOnItsTopology) {
  boundary({}, true, 2, true, 8);
  // A cube 0..10: bottom, top and four sides.
  std::vector<ZaGePoint3d> v;
  for (double z : {0.0, 10.0})
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) v.emplace_back(x, y, z);
  const std::vector<std::int32_t> faces{4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                        4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};
  in().shellProc(8, v.data(), std::int32_t(faces.size()), faces.data(), nullptr, nullptr, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.lastFaceList.size(), 4u * 5u);  // four side rectangles
  EXPECT_NEAR(out.area, 4 * 10 * 6.0, 1e-9);
  // Each vertical edge is cut once on each plane: 8 points, no more.
  EXPECT_EQ(out.lastPoints.size(), 8u);
  ASSERT_EQ(out.lastEdgeVisibility.size(), 16u);
  EXPECT_EQ(std::count(out.lastEdgeVisibility.begin(), out.lastEdgeVisibility.end(), 0), 8);
  reset();
  boundary({}, false, 0, true, -1);
  in().shellProc(8, v.data(), std::int32_t(faces.size()), faces.data(), nullptr, nullptr, nullptr);
  EXPECT_TRUE(out.calls.empty());
}

// Catches shell faces cut without keeping the visibility of their input
// edges, or a holed face that is filled.
TEST_F(GiOrthoPrismIntersectorTest, ShellFacesKeepEdgeAttributes) {
  boundary({{0, 0}, {5, 10}});
  const ZaGePoint3d v[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::int32_t faces[5] = {4, 0, 1, 2, 3};
  const std::uint8_t vis[4] = {1, 0, 1, 1};  // the right edge is hidden on input
  ZaGiEdgeData edges;
  edges.setVisibility(vis);
  in().shellProc(4, v, 5, faces, &edges, nullptr, nullptr);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_NEAR(out.area, 50.0, 1e-9);
  ASSERT_EQ(out.lastEdgeVisibility.size(), 4u);
  // Bottom, top and left stay visible; the cut at x = 5 is hidden.
  EXPECT_EQ(std::count(out.lastEdgeVisibility.begin(), out.lastEdgeVisibility.end(), 0), 1);
  reset();
  // A square with a square hole, half outside: the hole stays a hole.
  const ZaGePoint3d hv[8] = {{-5, 0, 0}, {5, 0, 0}, {5, 10, 0}, {-5, 10, 0},
                             {1, 4, 0},  {1, 6, 0}, {3, 6, 0},  {3, 4, 0}};
  const std::int32_t hf[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
  in().shellProc(8, hv, 10, hf, nullptr, nullptr, nullptr);
  EXPECT_NEAR(out.area, 50.0 - 4.0, 1e-9);
}

// Catches crashes and hangs on boundaries with repeated or collinear
// points, no area or crossing edges.
TEST_F(GiOrthoPrismIntersectorTest, DegenerateBoundariesTerminate) {
  const std::vector<std::vector<ZaGePoint2d>> boundaries = {
      {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},  // repeated points
      {{0, 0}, {5, 0}, {10, 0}},                              // collinear, no area
      {{0, 0}, {10, 10}, {10, 0}, {0, 10}},                   // bow-tie
      {{3, 3}, {3, 3}, {3, 3}},                               // one point thrice
      {{3, 3}, {3, 3}},                                       // an empty rectangle
  };
  for (const auto& b : boundaries) {
    SCOPED_TRACE(b.size());
    reset();
    boundary(b, true, -1, true, 1);
    const ZaGePoint3d line[3] = {{-5, 5, 0}, {15, 5, 0}, {5, -5, 0}};
    in().polylineProc(3, line, nullptr, nullptr, -1);
    in().polygonProc(4, kSquare2.data(), nullptr, nullptr);
    in().circleProc(ZaGePoint3d(5, 5, 0), 6, ZaGeVector3d::kZAxis, nullptr);
    in().xlineProc2(ZaGePoint3d(0, 5, 0), ZaGeVector3d(1, 1, 0));
    for (const ZaGePoint3d& p : out.lastPoints) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << giPt(p);
  }
}

// Catches cut shells that drop their vertex data, or give the points a cut
// makes attributes other than those along the edge they lie on: mapping
// coordinates that are a linear function of the position must stay so.
TEST_F(GiOrthoPrismIntersectorTest, CutShellsCarryVertexData) {
  const auto checkMapping = [&](const char* name, double sx, double sy, double sz) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(out.lastHadVertexData);
    ASSERT_EQ(out.lastVertexMapping.size(), out.lastPoints.size());
    ASSERT_EQ(out.lastVertexNormals.size(), out.lastPoints.size());
    for (std::size_t i = 0; i < out.lastPoints.size(); ++i) {
      const ZaGePoint3d& p = out.lastPoints[i];
      EXPECT_TRUE(out.lastVertexMapping[i].isEqualTo(ZaGePoint3d(p.x * sx, p.y * sy, p.z * sz), ZaGeTol(1e-12)));
      EXPECT_TRUE(out.lastVertexNormals[i].isEqualTo(ZaGeVector3d(0, 0, 1)));
    }
  };
  const ZaGeVector3d up[8] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  ZaGiVertexData data;
  data.setNormals(up);
  // A square cut by a boundary at x = 5.
  boundary({{0, 0}, {5, 10}});
  const ZaGePoint3d sq[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const ZaGePoint3d sqMap[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::int32_t sqFaces[5] = {4, 0, 1, 2, 3};
  data.setMappingCoords(sqMap);
  in().shellProc(4, sq, 5, sqFaces, nullptr, nullptr, &data);
  checkMapping("square at x = 5", 0.1, 0.1, 0);
  // A cube side cut by Z limits on the shell's topology.
  reset();
  boundary({}, true, 2, true, 8);
  const ZaGePoint3d side[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  const ZaGePoint3d sideMap[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  data.setMappingCoords(sideMap);
  in().shellProc(4, side, 5, sqFaces, nullptr, nullptr, &data);
  checkMapping("side between z 2 and 8", 0.1, 0, 0.1);
}

}  // namespace zatest_giorthoprismintersector

namespace zatest_giorthoprismintersector {

/// Every output edge of the last shell with its two ends and the attributes
/// it carries.
struct EdgeRow {
  ZaGePoint3d a, b;
  std::uint16_t color;
  std::int64_t marker;
  std::uint8_t visible;
  std::ptrdiff_t layer;  // index into the received layers, -1 for none
};

class EdgeSink : public GiCallLog {
 public:
  const int* layerBase = nullptr;  // the objects the layer ids stand for
  std::vector<EdgeRow> rows;
  std::vector<std::uint16_t> faceColors;
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                 const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    GiCallLog::shellProc(nv, p, size, faces, e, f, v);
    rows.clear(), faceColors.clear();
    std::size_t edge = 0, face = 0;
    for (std::int32_t i = 0; i < size; i += std::abs(faces[i]) + 1) {
      const std::int32_t n = std::abs(faces[i]);
      if (f && f->colors() && faces[i] > 0) faceColors.push_back(f->colors()[face++]);
      for (std::int32_t k = 0; k < n; ++k, ++edge) {
        EdgeRow r{p[faces[i + 1 + k]], p[faces[i + 1 + (k + 1) % n]], 0, 0, 1, -1};
        if (e && e->colors()) r.color = e->colors()[edge];
        if (e && e->selectionMarkers()) r.marker = e->selectionMarkers()[edge];
        if (e && e->visibility()) r.visible = e->visibility()[edge];
        if (e && e->layerIds() && e->layerIds()[edge])
          r.layer = reinterpret_cast<const int*>(e->layerIds()[edge]) - layerBase;
        rows.push_back(r);
      }
    }
  }
};

// Catches a cut mesh that drops the edges' colours, layers, markers or
// visibilities, gives a cell side the attributes of another mesh edge (the
// mesh numbers row edges first, then column edges), or gives the hidden
// cell diagonals and the cut edges anything but neutral invisible ones.
TEST_F(GiOrthoPrismIntersectorTest, CutMeshCarriesEdgeData) {
  EdgeSink sink;
  prism->output().setDestGeometry(sink);
  boundary({{-1, -1}, {15, 20}});
  // Two rows of three vertices 10 apart; the cut at x = 15 halves the second cell.
  const ZaGePoint3d v[6] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 10, 0}};
  std::uint16_t colors[7];
  std::int64_t markers[7];
  std::uint8_t visible[7];
  ZaDbStub* layers[7];
  static int stubs[7];
  for (int i = 0; i < 7; ++i) {
    colors[i] = std::uint16_t(10 + i), markers[i] = 100 + i, visible[i] = i == 5 ? 0 : 1;
    layers[i] = reinterpret_cast<ZaDbStub*>(&stubs[i]);
  }
  sink.layerBase = stubs;
  ZaGiEdgeData edges;
  edges.setColors(colors);
  edges.setSelectionMarkers(markers);
  edges.setVisibility(visible);
  edges.setLayers(layers);
  const std::uint16_t cellColors[2] = {1, 2};
  ZaGiFaceData faceData;
  faceData.setColors(cellColors);
  in().meshProc(2, 3, v, &edges, &faceData, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.faceColors, (std::vector<std::uint16_t>{1, 1, 2, 2}));
  // Clipped outside the code (each cell's two triangles cut at x = 15, every
  // piece edge matched to the mesh edge it lies on): ends, colour, marker,
  // visibility; a colour of 0 marks a hidden diagonal or a cut edge.
  struct Expected {
    double ax, ay, bx, by;
    std::uint16_t color;
    std::int64_t marker;
    std::uint8_t visible;
  };
  std::vector<Expected> expected = {
      {0, 0, 10, 0, 10, 100, 1},  {10, 0, 10, 10, 15, 105, 0}, {0, 0, 10, 10, 0, 0, 0},  {0, 0, 10, 10, 0, 0, 0},
      {0, 10, 10, 10, 12, 102, 1}, {0, 0, 0, 10, 14, 104, 1},  {10, 0, 15, 0, 11, 101, 1}, {15, 0, 15, 5, 0, 0, 0},
      {10, 0, 15, 5, 0, 0, 0},     {10, 0, 15, 5, 0, 0, 0},     {15, 5, 15, 10, 0, 0, 0},  {10, 10, 15, 10, 13, 103, 1},
      {10, 0, 10, 10, 15, 105, 0}};
  ASSERT_EQ(sink.rows.size(), expected.size());
  for (const EdgeRow& r : sink.rows) {
    SCOPED_TRACE(giPt(r.a) + " " + giPt(r.b));
    const auto same = [&](const Expected& x) {
      const ZaGePoint3d p(x.ax, x.ay, 0), q(x.bx, x.by, 0);
      return ((r.a.isEqualTo(p) && r.b.isEqualTo(q)) || (r.a.isEqualTo(q) && r.b.isEqualTo(p))) &&
             r.color == x.color && r.marker == x.marker && r.visible == x.visible;
    };
    const auto it = std::find_if(expected.begin(), expected.end(), same);
    ASSERT_NE(it, expected.end()) << "colour " << r.color << " marker " << r.marker << " visible " << int(r.visible);
    EXPECT_EQ(r.layer, it->color ? std::ptrdiff_t(it->color - 10) : -1);
    expected.erase(it);
  }
}

}  // namespace zatest_giorthoprismintersector
