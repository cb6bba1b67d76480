#include <gtest/gtest.h>

#include <cmath>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/simplifier/GiPlineOutline.h"
#include "GiTestPolyline.h"
#include "gi/testsupport/GiTestSupport.h"
#include "geometry/curves/ZaGeLineSeg2d.h"

namespace zatest_GiPlineTest {

// A simplifier whose polyline, polygon, shell and arc outputs are logged.
class PlineLog : public ZaGiGeometrySimplifier {
 public:
  GiCallLog log;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t m) override {
    log.polylineProc(n, p, nrm, ext, m);
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext) override {
    log.polygonProc(n, p, nrm, ext);
  }
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                 const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    log.shellProc(nv, p, size, faces, e, f, v);
  }
  std::vector<std::int64_t> faceMarkers;  // of the last mesh
  void meshProc(std::int32_t r, std::int32_t c, const ZaGePoint3d* p, const ZaGiEdgeData* e, const ZaGiFaceData* f,
                const ZaGiVertexData* v) override {
    log.meshProc(r, c, p, e, f, v);
    faceMarkers.clear();
    if (f && f->selectionMarkers()) faceMarkers.assign(f->selectionMarkers(), f->selectionMarkers() + (r - 1) * (c - 1));
  }
  std::string calls() const {
    std::string s;
    for (const std::string& c : log.calls) s += c + "\n";
    return s;
  }
};

// Catches outline corners on the wrong side or widths not halved, and a
// thin segment that disturbs the points already in the list.
TEST(GiPlineOutline, SegmentQuadAndBand) {
  ZaGePoint3dArray pts;
  pts.append(ZaGePoint3d(7, 7, 7));
  getPlineSegmentPoints(ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)), 0.0, 0.0, 0.0, pts);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(giPt(pts[0]), "(7,7,7)");
  getPlineSegmentPoints(ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)), 1.0, 3.0, 2.0, pts);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(giPts(4, pts.asArrayPtr()), "(0,-0.5,2)(0,0.5,2)(10,1.5,2)(10,-1.5,2)");

  ZaGePoint3dArray arc;
  arc.append(ZaGePoint3d(1, 0, 0));
  arc.append(ZaGePoint3d(0, 1, 0));
  arc.append(ZaGePoint3d(-1, 0, 0));
  extendPlineArcSegmentWidth(arc, 0.2, 0.6, 1.0, ZaGePoint3d());
  EXPECT_EQ(giPts(6, arc.asArrayPtr()), "(1.1,0,0)(0,1.2,0)(-1.3,0,0)(-0.7,0,0)(0,0.8,0)(0.9,0,0)");
}

// Catches mitres at the wrong distance or off the bisector, and mitres
// drawn for straight runs or turns too sharp.
TEST(GiPlineOutline, LineJoints) {
  ZaGiGeometrySimplifier simplifier;
  GiTestPolyline pl;
  pl.constantWidth_ = 2.0;
  struct Row {
    const char* name;
    std::vector<GiTestPolyline::V> verts;
    bool joined;
    const char* corners;  // points 2 and 3
  };
  const double r = 1.0 / std::cos(std::numbers::pi / 4);  // (w/2)/cos 45
  const std::string rightAngle = giPt(ZaGePoint3d(10 - r * std::sin(std::numbers::pi / 4), r * std::cos(std::numbers::pi / 4), 0)) +
                                 giPt(ZaGePoint3d(10 + 1, -1, 0));
  const Row rows[] = {
      {"right angle", {{0, 0}, {10, 0}, {10, 10}}, true, rightAngle.c_str()},
      {"nearly straight", {{0, 0}, {10, 0}, {20, 0.05}}, false, "(10,1,0)(10,-1,0)"},
      {"too sharp", {{0, 0}, {10, 0}, {0, 1}}, false, "(10,1,0)(10,-1,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pl.verts = row.verts;
    ZaGePoint3dArray pts;
    EXPECT_EQ(simplifier.jointLineWithLine(pl, 0, 1, pts), row.joined);
    ASSERT_GE(pts.size(), 4u);
    EXPECT_EQ(giPt(pts[2]) + giPt(pts[3]), row.corners);
  }
}

// Catches thin runs broken up, wide segments without their shells, a width
// changing side not split at the crossing, and markers not set per segment.
TEST(GiPlineDrawing, ThinAndWideSegments) {
  struct Row {
    const char* name;
    std::vector<GiTestPolyline::V> verts;
    double constantWidth;
    std::uint32_t flags;
    const char* expected;
  };
  const Row rows[] = {
      {"thin run", {{0, 0}, {4, 0}, {4, 4}}, 0.0, 0, "polyline 3 (0,0,0)(4,0,0)(4,4,0) n(0,0,1) e- m1\n"},
      {"constant width with a mitre", {{0, 0}, {4, 0}, {4, 4}}, 2.0, 0,
       "shell 4 (0,-1,0)(0,1,0)(3,1,0)(5,-1,0) [4 0 1 2 3]\n"
       "shell 4 (5,-1,0)(3,1,0)(3,4,0)(5,4,0) [4 0 1 2 3]\n"},
      {"width changing side", {{0, 0, 0, 2, -2}, {4, 0}}, 0.0, 0,
       "shell 5 (0,-1,0)(0,1,0)(4,-1,0)(4,1,0)(2,0,0) [3 0 4 1 3 4 2 3]\n"},
      {"per-segment markers", {{0, 0}, {4, 0}, {4, 4}}, 0.0, 0x40,
       "polyline 2 (0,0,0)(4,0,0) n(0,0,1) e- m1\npolyline 2 (4,0,0)(4,4,0) n(0,0,1) e- m1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlineLog sink;
    GiTestContext ctx;
    ctx.flags = row.flags;
    sink.setDrawContext(&ctx);
    GiTestPolyline pl;
    pl.verts = row.verts;
    pl.constantWidth_ = row.constantWidth;
    sink.plineProc(pl, nullptr, 0, 0);
    EXPECT_EQ(sink.calls(), row.expected);
    if (row.flags & 0x40) {
      EXPECT_EQ(ctx.traits.marker_, 2);
    }
  }
}

// Catches an extruded band of thin segments without a marker per face:
// segments 0 and 1 of the run carry markers 1 and 2, and after a wide
// segment 2 the next run starts again at its own segment's marker (4).
TEST(GiPlineDrawing, ExtrudedBandsMarkEachFace) {
  GiTestContext ctx;
  ctx.flags = 0x40;
  GiTestPolyline pl;
  pl.verts = {{0, 0}, {4, 0}, {4, 4, 0, 1, 1}, {0, 4}, {0, 8}, {0, 12}};
  pl.thickness_ = 1.0;
  std::vector<std::vector<std::int64_t>> bands;
  struct BandLog : PlineLog {
    std::vector<std::vector<std::int64_t>>* out = nullptr;
    void meshProc(std::int32_t r, std::int32_t c, const ZaGePoint3d* p, const ZaGiEdgeData* e, const ZaGiFaceData* f,
                  const ZaGiVertexData* v) override {
      PlineLog::meshProc(r, c, p, e, f, v);
      out->push_back(faceMarkers);
    }
  } bandSink;
  bandSink.out = &bands;
  bandSink.setDrawContext(&ctx);
  bandSink.setRenderMode(3);
  bandSink.plineProc(pl, nullptr, 0, 0);
  EXPECT_EQ(bands, (std::vector<std::vector<std::int64_t>>{{1, 2}, {4, 5}})) << bandSink.calls();
}

// Catches wide arc segments drawn off their radius or without a band, and
// thin arcs lost from the thin run.
TEST(GiPlineDrawing, ArcSegments) {
  GiFixedDeviation dev(0.01);
  for (double width : {0.4, 0.0}) {
    SCOPED_TRACE(width);
    PlineLog sink;
    GiTestContext ctx;
    sink.setDrawContext(&ctx);
    sink.setDeviation(&dev);
    GiTestPolyline pl;
    pl.verts = {{2, 0, 1.0}, {-2, 0}};  // a half circle of radius 2 about the origin
    pl.constantWidth_ = width;
    sink.plineProc(pl, nullptr, 0, 0);
    ASSERT_FALSE(sink.log.calls.empty());
    if (width == 0.0) {
      ASSERT_EQ(sink.log.calls.size(), 1u);
      EXPECT_EQ(sink.log.calls[0].rfind("polyline ", 0), 0u);
      EXPECT_EQ(giPt(sink.log.lastPoints.front()) + giPt(sink.log.lastPoints.back()), "(2,0,0)(-2,0,0)");
      continue;
    }
    EXPECT_GT(sink.log.calls.size(), 4u);
    for (const std::string& c : sink.log.calls) EXPECT_EQ(c.rfind("polygon 4 ", 0), 0u) << c;
    const std::vector<ZaGePoint3d>& q = sink.log.lastPoints;
    ASSERT_EQ(q.size(), 4u);
    EXPECT_NEAR(ZaGeVector3d(q[0].x, q[0].y, 0).length(), 2.2, 1e-9);
    EXPECT_NEAR(ZaGeVector3d(q[3].x, q[3].y, 0).length(), 1.8, 1e-9);
  }
}

}  // namespace zatest_GiPlineTest
