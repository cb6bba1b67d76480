#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace zatest_GiGeometrySimplifierTest {

constexpr double kPi = std::numbers::pi;

// A simplifier that logs which of its own operations a primitive reaches
// and what leaves through the output hooks.
class LoggingSimplifier : public ZaGiGeometrySimplifier {
 public:
  GiCallLog log;  // polylineProc / polygonProc as the simplifier sees them
  GiCallLog out;  // output hooks, meshes and shells

  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t marker) override {
    log.polylineProc(n, p, nrm, ext, marker);
    ZaGiGeometrySimplifier::polylineProc(n, p, nrm, ext, marker);
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext) override {
    log.polygonProc(n, p, nrm, ext);
    ZaGiGeometrySimplifier::polygonProc(n, p, nrm, ext);
  }
  void polylineOut(std::int32_t n, const ZaGePoint3d* p) override {
    out.add("out " + std::to_string(n) + (p ? " " + giPts(n, p) : " null") + " m" +
            std::to_string(currentSubEntityMarker()));
    out.keep(n, p);
  }
  using ZaGiGeometrySimplifier::polylineOut;
  void meshProc(std::int32_t r, std::int32_t c, const ZaGePoint3d* p, const ZaGiEdgeData* e, const ZaGiFaceData* f,
                const ZaGiVertexData* v) override {
    out.meshProc(r, c, p, e, f, v);
  }
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                 const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    out.shellProc(nv, p, size, faces, e, f, v);
  }
};

// A simplifier attached to a test context at a fixed deviation.
struct SimplifierRig {
  GiTestContext ctx;
  LoggingSimplifier s;
  explicit SimplifierRig(double deviation = 0.0, std::int32_t renderMode = 0) {
    s.setDrawContext(&ctx);
    s.setRenderMode(renderMode);
    ZaGeDoubleArray d;
    d.resize(5, deviation);
    s.setDeviation(d);
  }
};

// Largest distance from the exact curve to the chord that stands for it,
// over `probes` points of every chord's parameter range. `param` maps a
// sample point back to the curve's parameter.
template <class Eval, class Param>
double worstChordError(const std::vector<ZaGePoint3d>& pts, Eval eval, Param param, int probes = 50) {
  double worst = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double t0 = param(pts[i]);
    double t1 = param(pts[i + 1]);
    if (t1 < t0) t1 += 2 * kPi;
    const ZaGeVector3d chord = pts[i + 1] - pts[i];
    for (int k = 1; k < probes; ++k) {
      const ZaGePoint3d c = eval(t0 + (t1 - t0) * k / probes);
      const ZaGeVector3d w = c - pts[i];
      const double f = std::clamp(w.dotProduct(chord) / chord.lengthSqrd(), 0.0, 1.0);
      worst = std::max(worst, (c - (pts[i] + chord * f)).length());
    }
  }
  return worst;
}

// Catches a wrong initial state and deviations not answered as documented.
TEST(GiGeometrySimplifier, StateAndDeviations) {
  ZaGiGeometrySimplifier s;
  EXPECT_EQ(s.simplifierFlags(), 0x8u);
  EXPECT_EQ(s.currentSubEntityMarker(), -1);
  for (int t = 0; t < 5; ++t) EXPECT_EQ(s.deviation(ZaGiDeviationType(t), {0, 0, 0}), 0.0);
  EXPECT_ZA_ERROR(s.deviation(ZaGiDeviationType(5), {0, 0, 0}), eInvalidIndex);
  GiFixedDeviation provider(0.25);
  s.setDeviation(&provider);
  EXPECT_EQ(s.deviation(ZaGiDeviationType(7), {0, 0, 0}), 0.25);
  ZaGeDoubleArray values;
  values.resize(5, 0.5);
  s.setDeviation(values);
  EXPECT_EQ(s.deviation(kZaGiMaxDevForCurve, {0, 0, 0}), 0.5);
}

// Catches fill decisions that disagree with the render-mode rules.
TEST(GiGeometrySimplifier, FillDecisionTable) {
  struct Row {
    std::int32_t mode;
    std::uint32_t flags;
    ZaGiFillType fill;
    bool fillModeOn;
    bool filled, edges, secondary;
  };
  const Row rows[] = {
      {-1, 0x8000, kZaGiFillAlways, true, false, true, false},
      {0, 0, kZaGiFillAlways, true, true, false, false},
      {0, 0, kZaGiFillNever, true, false, true, false},
      {0, 0, kZaGiFillAlways, false, false, true, false},         // fill mode off
      {0, 0x2000000, kZaGiFillAlways, false, true, false, false},  // ... unless forced
      {0, 0x8000, kZaGiFillAlways, true, true, false, true},
      {0, 0x100000, kZaGiFillAlways, true, true, false, false},
      {3, 0x100000, kZaGiFillAlways, true, true, true, false},
      {1, 0, kZaGiFillAlways, true, false, true, false},
      {1, 0x10, kZaGiFillAlways, true, true, false, false},
      {2, 0, kZaGiFillAlways, true, true, true, false},
      {2, 0x10, kZaGiFillAlways, true, false, true, false},
      {4, 0, kZaGiFillAlways, true, true, false, false},
      {6, 0, kZaGiFillAlways, true, true, true, false},
      {9, 0, kZaGiFillAlways, true, false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("mode " + std::to_string(r.mode) + " flags " + std::to_string(r.flags) + " fill " +
                 std::to_string(r.fill) + (r.fillModeOn ? "" : " fill mode off"));
    SimplifierRig rig(0.0, r.mode);
    rig.ctx.gi.fill = r.fillModeOn;
    rig.s.setDrawContext(&rig.ctx);
    rig.s.setRenderMode(r.mode);
    rig.ctx.traits.drawFlags_ = r.flags;
    rig.ctx.traits.fillType_ = r.fill;
    bool edges = false, secondary = true;
    EXPECT_EQ(rig.s.fillMode(edges, secondary), r.filled);
    EXPECT_EQ(edges, r.edges);
    EXPECT_EQ(secondary, r.secondary);
  }
}

// Catches polygons and index lists not broken down as the hooks promise.
TEST(GiGeometrySimplifier, PolygonAndIndexOutput) {
  SimplifierRig rig;
  const ZaGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}};
  const ZaGeVector3d n(0, 0, 1);
  rig.s.polygonOut(2, pts);
  rig.s.polygonOut(5, pts, &n);
  rig.s.setVertexData(5, pts);
  const std::int32_t idx[] = {4, 0};
  rig.s.polylineOut(2, idx);
  rig.s.polylineOut(0, idx);
  EXPECT_EQ(rig.s.out.calls,
            (std::vector<std::string>{"out 2 (0,0,0)(1,0,0) m-1",
                                      "shell 5 (0,0,0)(1,0,0)(1,1,0)(0,1,0)(0,2,0) [5 0 1 2 3 4] fn(0,0,1)",
                                      "out 2 (0,2,0)(0,0,0) m-1", "out 0 null m-1"}));
  const std::int32_t bad[] = {1, 5};
  EXPECT_ZA_ERROR(rig.s.polylineOut(2, bad), eInvalidIndex);
}

// Catches wrong segment counts of full circles and lists that do not close
// exactly.
TEST(GiGeometrySimplifier, CircleSegmentCounts) {
  struct Row {
    double radius, deviation;
    std::size_t points;
  };
  // Step 2*acos(1 - d/R), at most pi/4, pi/16 at d = 0; segments rounded up.
  const Row rows[] = {{10, 0.01, 72}, {1, 0.1, 9}, {1, 0, 33}, {5, 1e-9, 1001}};
  for (const Row& r : rows) {
    SCOPED_TRACE("radius " + giNum(r.radius) + " deviation " + giNum(r.deviation));
    SimplifierRig rig(r.deviation);
    rig.s.circleProc({1, 2, 3}, r.radius, {0, 0, 1}, nullptr);
    ASSERT_EQ(rig.s.out.lastPoints.size(), r.points);
    EXPECT_EQ(rig.s.out.lastPoints.front().x, rig.s.out.lastPoints.back().x);
    EXPECT_EQ(rig.s.out.lastPoints.front().y, rig.s.out.lastPoints.back().y);
  }
  SimplifierRig zero(0.1);
  zero.s.circleProc({1, 2, 3}, 0.0, {0, 0, 1}, nullptr);
  EXPECT_EQ(zero.s.log.calls, (std::vector<std::string>{"polyline 1 (1,2,3) n(0,0,1) e- m-1"}));
}

// Catches sampling that strays further from the exact curve than the
// deviation allows, for circles, arcs, ellipses and NURBS.
TEST(GiGeometrySimplifier, TessellationErrorStaysWithinTheDeviation) {
  const double deviations[] = {0.5, 0.01, 1e-4};
  for (double d : deviations) {
    SCOPED_TRACE("deviation " + giNum(d));
    SimplifierRig rig(d);
    const ZaGePoint3d c(3, -2, 1);
    const double R = 7.0;
    auto circle = [&](double t) { return c + ZaGeVector3d(R * std::cos(t), R * std::sin(t), 0); };
    auto circleParam = [&](const ZaGePoint3d& p) { return std::atan2(p.y - c.y, p.x - c.x); };
    rig.s.circleProc(c, R, {0, 0, 1}, nullptr);
    EXPECT_LE(worstChordError(rig.s.out.lastPoints, circle, circleParam), d * (1 + 1e-9));

    rig.s.circularArcProc(c, R, {0, 0, 1}, {1, 0, 0}, 2.5, kZaGiArcSimple, nullptr);
    EXPECT_LE(worstChordError(rig.s.out.lastPoints, circle, circleParam), d * (1 + 1e-9));
    EXPECT_NEAR(rig.s.out.lastPoints.back().x, c.x + R * std::cos(2.5), 1e-12);

    const double a = 9, b = 4;
    const ZaGeEllipArc3d e(c, {1, 0, 0}, {0, 1, 0}, a, b);
    auto ellipse = [&](double t) { return c + ZaGeVector3d(a * std::cos(t), b * std::sin(t), 0); };
    auto ellipseParam = [&](const ZaGePoint3d& p) { return std::atan2((p.y - c.y) / b, (p.x - c.x) / a); };
    rig.s.ellipArcProc(e, nullptr, kZaGiArcSimple, nullptr);
    EXPECT_LE(worstChordError(rig.s.out.lastPoints, ellipse, ellipseParam), d * (1 + 1e-9));

    // A NURBS circle: every sample lies on the circle; render mode 1 keeps
    // the deviation as given, but never below 1e-5 of the control box (14).
    rig.s.setRenderMode(1);
    const ZaGeNurbCurve3d nurbs(ZaGeEllipArc3d(ZaGeCircArc3d(c, {0, 0, 1}, R)));
    rig.s.nurbsProc(nurbs);
    ASSERT_GE(rig.s.out.lastPoints.size(), 3u);
    for (const ZaGePoint3d& p : rig.s.out.lastPoints) EXPECT_NEAR(p.distanceTo(c), R, 1e-9);
    EXPECT_LE(worstChordError(rig.s.out.lastPoints, circle, circleParam), std::max(d, 14e-5) * (1 + 1e-9));
  }
}

// Catches a hang, an exception or an unbounded list for a deviation of 0,
// NaN or negative, or for a huge curve.
TEST(GiGeometrySimplifier, DegenerateDeviationsStayBounded) {
  const double deviations[] = {0.0, std::nan(""), -1.0, 1e-300};
  for (double d : deviations) {
    SCOPED_TRACE("deviation " + giNum(d));
    SimplifierRig rig(d);
    rig.s.circleProc({0, 0, 0}, 1e15, {0, 0, 1}, nullptr);
    EXPECT_GE(rig.s.out.lastPoints.size(), 33u);
    EXPECT_LE(rig.s.out.lastPoints.size(), 1501u);
    rig.s.ellipArcProc(ZaGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1e200, 1e100), nullptr, kZaGiArcSimple,
                       nullptr);
    EXPECT_LE(rig.s.out.lastPoints.size(), 1501u);
    rig.s.circularArcProc({0, 0, 0}, 1e300, {0, 0, 1}, {1, 0, 0}, 1.0, kZaGiArcSimple, nullptr);
    EXPECT_LE(rig.s.out.lastPoints.size(), 1501u);
    for (std::int32_t mode : {0, 1}) {
      rig.s.setRenderMode(mode);
      rig.s.out.lastPoints.clear();
      rig.s.nurbsProc(ZaGeNurbCurve3d(ZaGeEllipArc3d(ZaGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1e12))));
      EXPECT_GE(rig.s.out.lastPoints.size(), 2u);
      EXPECT_LE(rig.s.out.lastPoints.size(), 100000u);
    }
  }
}

// Catches end points that drift from the points given.
TEST(GiGeometrySimplifier, ThreePointArcEndsExactly) {
  SimplifierRig rig(0.001);
  const ZaGePoint3d start(0.1, 0.2, 0.3), mid(1.7, 2.9, 0.3), end(3.3, 0.7, 0.3);
  rig.s.circularArcProc(start, mid, end, kZaGiArcSimple, nullptr);
  const auto& pts = rig.s.out.lastPoints;
  ASSERT_GE(pts.size(), 3u);
  EXPECT_EQ(pts.front().x, start.x);
  EXPECT_EQ(pts.front().y, start.y);
  EXPECT_EQ(pts.back().x, end.x);
  EXPECT_EQ(pts.back().y, end.y);
  SimplifierRig collinear;
  collinear.s.circularArcProc({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, kZaGiArcChord, nullptr);
  EXPECT_EQ(collinear.s.log.calls, (std::vector<std::string>{"polyline 3 (0,0,0)(1,0,0)(2,0,0) n- e- m-1"}));
}

// Catches arc types closed the wrong way and tiny arcs not drawn open.
TEST(GiGeometrySimplifier, ArcTypesAndTinyArcs) {
  SimplifierRig rig(0.5);
  rig.s.circularArcProc({0, 0, 0}, 10, {0, 0, 1}, {1, 0, 0}, kPi / 2, kZaGiArcSector, nullptr);
  ASSERT_FALSE(rig.s.out.lastPoints.empty());
  const auto& sector = rig.s.out.lastPoints;
  EXPECT_TRUE(sector[sector.size() - 2].isEqualTo({0, 0, 0}));  // centre, then closed
  EXPECT_TRUE(sector.back().isEqualTo(sector.front()));
  rig.s.out.calls.clear();
  rig.s.circularArcProc({0, 0, 0}, 10, {0, 0, 1}, {1, 0, 0}, kPi / 2, ZaGiArcType(3), nullptr);
  EXPECT_TRUE(rig.s.out.calls.empty());

  struct Row {
    double sweep;
    std::size_t points;
  };
  for (const Row& r : {Row{-kPi / 2, 5}, Row{2 * kPi, 6}, Row{9.0, 6}, Row{0.1, 2}}) {
    SCOPED_TRACE("sweep " + giNum(r.sweep));
    SimplifierRig tiny(1.0);
    tiny.s.circularArcProc({0, 0, 0}, 0.5, {0, 0, 1}, {1, 0, 0}, r.sweep, kZaGiArcChord, nullptr);
    EXPECT_EQ(tiny.s.out.lastPoints.size(), r.points);
    EXPECT_EQ(tiny.s.log.calls.size(), 1u);
  }
}

// Catches closed curves not filled when fill mode is off but the fill type
// says always (2D override), and traits left changed.
TEST(GiGeometrySimplifier, FillModeOffStillFillsAlwaysFilledCircles) {
  SimplifierRig rig(0.1);
  rig.ctx.gi.fill = false;
  rig.s.setDrawContext(&rig.ctx);
  rig.ctx.traits.fillType_ = kZaGiFillAlways;
  rig.s.circleProc({0, 0, 0}, 1, {0, 0, 1}, nullptr);
  ASSERT_EQ(rig.s.log.calls.size(), 1u);
  EXPECT_EQ(rig.s.log.calls[0].rfind("polygon 9", 0), 0u) << rig.s.log.calls[0];
  EXPECT_EQ(rig.ctx.traits.drawFlags_, 0u);
  // A closed full ellipse without minor radius has no normal.
  rig.s.log.calls.clear();
  rig.ctx.traits.fillType_ = kZaGiFillNever;
  rig.s.ellipArcProc(ZaGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0), nullptr, kZaGiArcSimple, nullptr);
  ASSERT_EQ(rig.s.log.calls.size(), 1u);
  EXPECT_NE(rig.s.log.calls[0].find("n- "), std::string::npos);
}

// Catches extruded polylines and polygons not made into bands and prisms.
TEST(GiGeometrySimplifier, ExtrudedPolylinesAndPolygons) {
  SimplifierRig rig;
  const ZaGeVector3d up(0, 0, 2);
  const ZaGePoint3d pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}};
  rig.s.polylineProc(1, pts, nullptr, &up, 5);
  rig.s.polylineProc(3, pts, nullptr, &up, 5);
  rig.s.polylineProc(2, pts, nullptr, nullptr, 5);
  EXPECT_EQ(rig.s.out.calls,
            (std::vector<std::string>{"out 2 (0,0,0)(0,0,2) m-1",
                                      "mesh 3x2 (0,0,0)(0,0,2)(1,0,0)(1,0,2)(1,1,0)(1,1,2)",
                                      "out 2 (0,0,0)(1,0,0) m5"}));
  EXPECT_EQ(rig.s.currentSubEntityMarker(), -1);

  rig.s.polygonProc(4, pts, nullptr, &up);
  const std::vector<std::int32_t> faces4 = {4, 0, 1, 2, 3, 4, 7, 6, 5, 4, 4, 1, 0, 4, 5, 4, 2, 1, 5, 6,
                                            4, 3, 2, 6, 7, 4, 0, 3, 7, 4};
  EXPECT_EQ(rig.s.out.lastFaceList, faces4);
  EXPECT_EQ(rig.s.out.lastPoints[4].z, 2.0);  // extruded cap second
  const std::vector<std::uint8_t> vis4 = {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0,
                                          0, 1, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(rig.s.out.lastEdgeVisibility, vis4);
  rig.s.polygonProc(5, pts, nullptr, &up);
  EXPECT_EQ(rig.s.out.lastFaceList.size(), 37u);
  EXPECT_EQ(rig.s.out.lastPoints[0].z, 2.0);  // extruded cap first
  EXPECT_EQ(rig.s.out.lastPoints[5].z, 0.0);
  EXPECT_EQ(rig.ctx.traits.drawFlags_, 0u);  // 0x800000 only during the call
}

// Catches a secondary-colour fill without its outline, or with the colours
// left swapped.
TEST(GiGeometrySimplifier, SecondaryColourFillThenOutline) {
  const ZaGePoint3d tri[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (std::int32_t mode : {0, 2}) {
    SCOPED_TRACE("render mode " + std::to_string(mode));
    SimplifierRig rig(0.0, mode);
    rig.ctx.traits.drawFlags_ = 0x8000;
    rig.ctx.traits.fillType_ = kZaGiFillAlways;
    rig.ctx.traits.color_ = ZaCmEntityColor(10, 0, 0);
    rig.ctx.traits.secondary_ = ZaCmEntityColor(20, 0, 0);
    rig.s.polygonProc(3, tri, nullptr, nullptr);
    if (mode == 0) {
      EXPECT_EQ(rig.s.out.calls, (std::vector<std::string>{"shell 3 (0,0,0)(1,0,0)(0,1,0) [3 0 1 2]",
                                                           "out 4 (0,0,0)(1,0,0)(0,1,0)(0,0,0) m-1"}));
      EXPECT_EQ(rig.ctx.modified, 2);
    } else {
      EXPECT_EQ(rig.s.out.calls, (std::vector<std::string>{"shell 3 (0,0,0)(1,0,0)(0,1,0) [3 0 1 2]"}));
    }
    EXPECT_EQ(rig.ctx.traits.color_.red(), 10);
  }
}

// Catches a fill saver that leaves traits changed or notifies needlessly.
TEST(GiGeometrySimplifier, FillDataRestoresTraits) {
  GiTestContext ctx;
  ctx.traits.fillType_ = kZaGiFillNever;
  ctx.traits.lineWeight_ = ZaDb::LineWeight(25);
  {
    ZaGiFillData saver(&ctx, &ctx.traits, ZaDb::LineWeight(0), kZaGiFillAlways);
    saver.set(ZaDb::LineWeight(25), kZaGiFillNever);  // nothing changes
    EXPECT_EQ(ctx.modified, 0);
    saver.set(ZaDb::LineWeight(0), kZaGiFillAlways);
    EXPECT_EQ(ctx.modified, 1);
    EXPECT_EQ(ctx.traits.fillType_, kZaGiFillAlways);
  }
  EXPECT_EQ(ctx.modified, 2);
  EXPECT_EQ(ctx.traits.fillType_, kZaGiFillNever);
  EXPECT_EQ(ctx.traits.lineWeight_, 25);
  ZaGiFillData none(&ctx, nullptr, ZaDb::LineWeight(0), kZaGiFillAlways);
  none.set(ZaDb::LineWeight(9), kZaGiFillAlways);
  EXPECT_EQ(ctx.modified, 2);
}

// A simplifier that keeps its own mesh breakdown and logs what reaches a
// device drawing polylines and shells only.
class MeshOutSimplifier : public ZaGiGeometrySimplifier {
 public:
  GiCallLog out;
  void polylineOut(std::int32_t n, const ZaGePoint3d* p) override { out.add("out " + giPts(n, p)); }
  using ZaGiGeometrySimplifier::polylineOut;
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                 const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    out.shellProc(nv, p, size, faces, e, f, v);
  }
};

// Meshes (3D faces, polygon meshes, and the bands of curves with a
// thickness) reached the device as nothing. In wireframe the edges leave
// as two-point polylines, row edges first, then column edges, hidden ones
// left out; a shaded mode fills the grid as one shell of quadrilaterals
// and keeps the edges.
TEST(GiGeometrySimplifier, MeshesBreakIntoEdgesAndFaces) {
  const ZaGePoint3d grid[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  const std::vector<std::string> edges = {"out (0,0,0)(1,0,0)", "out (1,0,0)(2,0,0)", "out (0,1,0)(1,1,0)",
                                          "out (1,1,0)(2,1,0)", "out (0,0,0)(0,1,0)", "out (1,0,0)(1,1,0)",
                                          "out (2,0,0)(2,1,0)"};
  {
    GiTestContext ctx;
    MeshOutSimplifier s;
    s.setDrawContext(&ctx);
    s.meshProc(2, 3, grid, nullptr, nullptr, nullptr);
    EXPECT_EQ(s.out.calls, edges);
    EXPECT_TRUE(s.out.lastFaceList.empty());
  }
  {
    GiTestContext ctx;
    MeshOutSimplifier s;
    s.setDrawContext(&ctx);
    const std::uint8_t visibility[] = {0, 1, 1, 1, 0, 1, 1};
    ZaGiEdgeData data;
    data.setVisibility(visibility);
    s.meshProc(2, 3, grid, &data, nullptr, nullptr);
    EXPECT_EQ(s.out.calls, (std::vector<std::string>{edges[1], edges[2], edges[3], edges[5], edges[6]}));
  }
  {
    GiTestContext ctx;
    MeshOutSimplifier s;
    s.setDrawContext(&ctx);
    s.setRenderMode(5);
    s.meshProc(2, 3, grid, nullptr, nullptr, nullptr);
    std::vector<std::string> filled = {"shell 6 (0,0,0)(1,0,0)(2,0,0)(0,1,0)(1,1,0)(2,1,0) [4 0 1 4 3 4 1 2 5 4]"};
    filled.insert(filled.end(), edges.begin(), edges.end());
    EXPECT_EQ(s.out.calls, filled);
  }
  {
    // A line of thickness 2: its band shows the line, its copy and the two
    // sides.
    GiTestContext ctx;
    MeshOutSimplifier s;
    s.setDrawContext(&ctx);
    const ZaGeVector3d up(0, 0, 2);
    s.polylineProc(2, grid, nullptr, &up, 5);
    EXPECT_EQ(s.out.calls, (std::vector<std::string>{"out (0,0,0)(0,0,2)", "out (1,0,0)(1,0,2)", "out (0,0,0)(1,0,0)",
                                                     "out (0,0,2)(1,0,2)"}));
  }
}

}  // namespace zatest_GiGeometrySimplifierTest
