#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "gi/nodes/GiExtAccumImpl.h"
#include "gi/simplifier/GiPlineOutline.h"
#include "gi/simplifier/GiPolyline.h"
#include "runtime/gi/GiRasterImage.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector2d.h"

namespace zatest_GiExtAccumTest {

constexpr double kPi = std::numbers::pi;

// A drawing context whose text measures a fixed box and advance.
class MeasuringGiContext : public GiTestGiContext {
 public:
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t length, std::uint32_t, ZaGePoint3d& min,
                      ZaGePoint3d& max, ZaGePoint3d* pEndPos) override {
    if (length == 0) return;  // an empty text leaves the points alone
    min.set(0, -0.5, 0);
    max.set(2, 1, 0);
    if (pEndPos) pEndPos->set(2.2, 0, 0);
  }
};

class MeasuringContext : public GiTestContext {
 public:
  mutable MeasuringGiContext measuring;
  ZaGiContext& giContext() const override { return measuring; }
};

// A fresh accumulator created through its class, with a context.
class GiExtAccumTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accumClass;
  MeasuringContext ctx;
  ZaSmartPtr<ZaGiExtAccum> accum;
  void SetUp() override {
    accum = ZaGiExtAccum::createObject();
    ASSERT_FALSE(accum.isNull());
    accum->setDrawContext(&ctx);
  }
  ZaGiConveyorGeometry& g() { return accum->geometry(); }
  // The box as "(min)(max)", or "none".
  std::string box() const {
    ZaGeExtents3d e;
    return accum->getExtents(e) ? giPt(e.minPoint()) + giPt(e.maxPoint()) : "none";
  }
  void restart() { accum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20))); }
};

// Catches an empty box reported as extents, or resets that do not empty it.
TEST_F(GiExtAccumTest, EmptyBoxAndReset) {
  ZaGeExtents3d untouched(ZaGePoint3d(7, 7, 7), ZaGePoint3d(8, 8, 8));
  EXPECT_FALSE(accum->getExtents(untouched));
  EXPECT_EQ(untouched.minPoint().x, 7.0);
  const ZaGeExtents3d empty(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  accum->addExtents(empty);
  EXPECT_EQ(box(), "none");
  const ZaGePoint3d p(1, 2, 3);
  g().polylineProc(1, &p, nullptr, nullptr, -1);
  accum->addExtents(empty);
  EXPECT_EQ(box(), "(1,2,3)(1,2,3)");
  restart();
  EXPECT_EQ(box(), "none");
  EXPECT_FALSE(accum->plineContainBulges());
}

// Catches points, dots and infinite lines measured wrongly.
TEST_F(GiExtAccumTest, PointPrimitives) {
  struct Row {
    const char* name;
    std::function<void(ZaGiConveyorGeometry&)> draw;
    const char* expected;
  };
  const ZaGePoint3d p(1, 2, 3);
  const ZaGeVector3d up(0, 0, 4);
  const Row rows[] = {
      {"no points", [&](ZaGiConveyorGeometry& g) { g.polylineProc(0, nullptr, nullptr, &up, -1); }, "none"},
      {"one extruded point", [&](ZaGiConveyorGeometry& g) { g.polygonProc(1, &p, nullptr, &up); }, "(1,2,3)(1,2,7)"},
      {"one dot", [&](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(1, p, {5, 0, 0}); }, "(1,2,3)(1,2,3)"},
      {"three dots", [&](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(3, p, {5, 0, 0}); }, "(1,2,3)(11,2,3)"},
      {"no dots", [&](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(0, p, {5, 0, 0}); }, "none"},
      {"xline, ray", [&](ZaGiConveyorGeometry& g) { g.xlineProc(p, {9, 9, 9}); g.rayProc2(p, up); }, "none"},
      {"collinear three-point circle",
       [&](ZaGiConveyorGeometry& g) { g.circleProc({0, 0, 0}, {1, 1, 0}, {3, 3, 0}, nullptr); }, "(0,0,0)(3,3,0)"},
      {"hole-only shell",
       [&](ZaGiConveyorGeometry& g) {
         const ZaGePoint3d v[] = {{5, 5, 5}, {0, 0, 0}, {9, 9, 9}};
         const std::int32_t faces[] = {-2, 1, 2};
         g.shellProc(3, v, 3, faces, nullptr, nullptr, nullptr);
       },
       "(5,5,5)(5,5,5)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    restart();
    r.draw(g());
    EXPECT_EQ(box(), r.expected);
  }
}

// Catches circles and arcs bounded by samples instead of analytically.
TEST_F(GiExtAccumTest, CirclesAndArcsAreBoundedExactly) {
  g().circleProc({1, 2, 3}, 2, {0, 0, 1}, nullptr);
  EXPECT_EQ(box(), "(-1,0,3)(3,4,3)");
  restart();
  const ZaGeVector3d start = ZaGeVector3d(1, 1, 0) / std::sqrt(2.0);
  g().circularArcProc({0, 0, 0}, 1, {0, 0, 1}, start, kPi / 2, kZaGiArcSimple, nullptr);
  ZaGeExtents3d e;
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.minPoint().x, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.minPoint().y, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.maxPoint().x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.maxPoint().y, 1.0, 1e-12);
  restart();
  g().circularArcProc({0, 0, 0}, 1, {0, 0, 1}, start, kPi / 2, kZaGiArcSector, nullptr);
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.minPoint().y, 0.0, 1e-12);
  // A NURBS circle comes back sampled through the polyline call.
  restart();
  g().nurbsProc(ZaGeNurbCurve3d(ZaGeEllipArc3d(ZaGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1))));
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.maxPoint().x, 1.0, 1e-3);
  EXPECT_NEAR(e.minPoint().y, -1.0, 1e-3);
}

// Catches text and images placed outside their frames.
TEST_F(GiExtAccumTest, TextAndImageFrames) {
  ZaGiTextStyle style;
  g().textProc({10, 0, 0}, {1, 0, 0}, {0, 2, 0}, L"ab", 2, false, &style, nullptr);
  EXPECT_EQ(box(), "(10,-1,0)(12,2,0)");
  restart();
  g().textProc({10, 0, 0}, {1, 0, 0}, {0, 2, 0}, L"", 0, false, &style, nullptr);
  EXPECT_EQ(box(), "none");
  const ZaGeExtents3d invalid;
  g().textProc2({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, L"ab", 2, false, &style, nullptr, &invalid);
  EXPECT_EQ(box(), "(-1,0,0)(0.5,2,0)");
  restart();
  GiBlankImage image(4, 2);
  g().rasterImageProc({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, &image, nullptr, 0, false, 0, 0, 0);
  EXPECT_EQ(box(), "(1,1,0)(5,3,0)");
  restart();
  const ZaGePoint2d corners[] = {{1, 0}, {3, 1}};
  g().rasterImageProc({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, &image, corners, 2, false, 0, 0, 0);
  EXPECT_EQ(box(), "(2.5,1.5,0)(4.5,2.5,0)");
}

// Catches a wrapper that forwards flag bits the simplifier must not see.
TEST_F(GiExtAccumTest, ContextWrapperMasksFlags) {
  ctx.flags = 0x1F0;
  ZaGiExtAccumImpl::ZaGiConveyorContextWrapperItl wrapper;
  wrapper.setWrappedContext(&ctx);
  EXPECT_EQ(wrapper.drawContextFlags(), 0xB0u);
  EXPECT_EQ(wrapper.annotationScale(), 1.0);
  EXPECT_EQ(&wrapper.subEntityTraits(), &ctx.subEntityTraits());
  wrapper.onTraitsModified();
  EXPECT_EQ(ctx.modified, 1);
}

// A lightweight polyline held in memory: points with bulges and widths.
class TestPolyline : public ZaStaticRxObject<ZaGiPolyline> {
 public:
  struct Vertex {
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  };
  std::vector<Vertex> vertices;
  bool closed = false;
  ZaGeVector3d plineNormal = ZaGeVector3d::kZAxis;
  double plineThickness = 0.0, constantWidth = 0.0, plineElevation = 0.0;
  bool widths = false;

  unsigned int numVerts() const override { return unsigned(vertices.size()); }
  bool isClosed() const override { return closed; }
  ZaGeVector3d normal() const override { return plineNormal; }
  double thickness() const override { return plineThickness; }
  double getConstantWidth() const override { return constantWidth; }
  bool hasWidth() const override { return widths; }
  bool hasPlinegen() const override { return false; }
  double elevation() const override { return plineElevation; }
  SegType segType(unsigned int i) const override {
    if (i >= vertices.size()) return kEmpty;
    if (!closed && i + 1 == vertices.size()) return kPoint;
    if (start(i).isEqualTo(end(i))) return kCoincident;
    return vertices[i].bulge != 0.0 ? kArc : kLine;
  }
  void getLineSegAt(unsigned int i, ZaGeLineSeg2d& ln) const override { ln.set(start(i), end(i)); }
  void getLineSegAt(unsigned int, ZaGeLineSeg3d&) const override { ADD_FAILURE() << "3D line asked"; }
  void getArcSegAt(unsigned int i, ZaGeCircArc2d& arc) const override {
    arc.set(start(i), end(i), vertices.at(i).bulge, false);
  }
  // Through start, bulge point and end in the plane at the elevation (normal +Z only).
  void getArcSegAt(unsigned int i, ZaGeCircArc3d& arc) const override {
    const ZaGePoint2d s = start(i), e = end(i);
    const ZaGeVector2d chord = e - s;
    const ZaGeVector2d right(chord.y, -chord.x);
    const ZaGePoint2d m = s + chord / 2.0 + right * (vertices.at(i).bulge / 2.0);
    arc.set(ZaGePoint3d(s.x, s.y, plineElevation), ZaGePoint3d(m.x, m.y, plineElevation),
            ZaGePoint3d(e.x, e.y, plineElevation));
  }
  void getPointAt(unsigned int i, ZaGePoint2d& pt) const override { pt = start(i); }
  double getBulgeAt(unsigned int i) const override { return vertices.at(i).bulge; }
  void getWidthsAt(unsigned int i, double& s, double& e) const override {
    s = vertices.at(i).startWidth;
    e = vertices.at(i).endWidth;
  }
  ZaRxObjectPtr getDbPolyline() const override { return {}; }

 private:
  ZaGePoint2d start(unsigned int i) const { return {vertices.at(i).x, vertices.at(i).y}; }
  ZaGePoint2d end(unsigned int i) const { return start((i + 1) % unsigned(vertices.size())); }
};

// Catches thin segments, arcs, closing segments, widths, thickness and the
// given matrix measured wrongly, and the arc flag set or missed. Expected
// boxes are worked out by hand from the vertices.
TEST_F(GiExtAccumTest, LightweightPolylines) {
  ZaGeDoubleArray deviations;
  deviations.resize(5, 1e-4);
  accum->setDeviation(deviations);
  struct Row {
    const char* name;
    std::function<void(TestPolyline&)> setUp;
    const char* expected;
    bool bulges;
    ZaGeMatrix3d xfm = ZaGeMatrix3d();
    bool useXfm = false;
  };
  auto line = [](TestPolyline& p) { p.vertices = {{0, 0}, {1, 0}}; };
  auto halfCircle = [](TestPolyline& p) { p.vertices = {{0, 0, 1}, {2, 0}}; };
  auto triangle = [](TestPolyline& p) { p.vertices = {{0, 0}, {4, 0}, {4, 3, 1}}; };
  const Row rows[] = {
      {"thin line at elevation", [&](TestPolyline& p) { line(p); p.plineElevation = 2; }, "(0,0,2)(1,0,2)", false},
      {"thickness", [&](TestPolyline& p) { line(p); p.plineElevation = 2; p.plineThickness = 3; },
       "(0,0,2)(1,0,5)", false},
      {"one vertex, thick", [](TestPolyline& p) { p.vertices = {{3, 4}}; p.plineThickness = 2; },
       "(3,4,0)(3,4,2)", false},
      {"half circle", halfCircle, "(0,-1,0)(2,0,0)", true},
      {"open triangle skips the closing arc", triangle, "(0,0,0)(4,3,0)", false},
      {"closed triangle with a closing half circle", [&](TestPolyline& p) { triangle(p); p.closed = true; },
       "(-0.5,0,0)(4,4,0)", true},
      {"constant width", [](TestPolyline& p) { p.vertices = {{0, 0}, {10, 0}}; p.constantWidth = 0.5; },
       "(0,-0.25,0)(10,0.25,0)", false},
      {"negative width: lines wide, arcs thin",
       [&](TestPolyline& p) { p.vertices = {{0, 0}, {10, 0}, {12, 0, 1}, {14, 0}}; p.constantWidth = -0.5; },
       "(0,-1,0)(14,0.25,0)", true},
      {"tapered", [](TestPolyline& p) { p.vertices = {{0, 0, 0, 1, 3}, {10, 0}}; p.widths = true; },
       "(0,-1.5,0)(10,1.5,0)", false},
      {"scaled and thick", [&](TestPolyline& p) { line(p); p.plineElevation = 2; p.plineThickness = 3; },
       "(0,0,4)(2,0,10)", false, ZaGeMatrix3d::scaling(2.0), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restart();
    TestPolyline pline;
    row.setUp(pline);
    g().plineProc(pline, row.useXfm ? &row.xfm : nullptr, 0, 0);
    EXPECT_EQ(box(), row.expected);
    EXPECT_EQ(accum->plineContainBulges(), row.bulges);
  }
}

// Catches a wide arc not bounded by its widened band, or widths beyond the
// diameter not limited to it; and segment ranges that visit too much.
TEST_F(GiExtAccumTest, WideArcsAndSegmentRanges) {
  ZaGeDoubleArray deviations;
  deviations.resize(5, 1e-6);
  accum->setDeviation(deviations);
  TestPolyline pline;
  pline.vertices = {{0, 0, 1, 1, 1}, {2, 0}};  // lower half circle about (1,0), radius 1
  pline.widths = true;
  g().plineProc(pline, nullptr, 0, 0);
  ZaGeExtents3d e;
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.minPoint().x, -0.5, 1e-12);
  EXPECT_NEAR(e.maxPoint().x, 2.5, 1e-12);
  EXPECT_NEAR(e.minPoint().y, -1.5, 1e-5);
  EXPECT_NEAR(e.maxPoint().y, 0.0, 1e-12);
  restart();
  pline.vertices[0].startWidth = pline.vertices[0].endWidth = 5;  // limited to 2: radius 2 outside, 0 inside
  g().plineProc(pline, nullptr, 0, 0);
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.minPoint().x, -1.0, 1e-12);
  EXPECT_NEAR(e.maxPoint().x, 3.0, 1e-12);
  EXPECT_NEAR(e.minPoint().y, -2.0, 1e-5);
  restart();
  TestPolyline lines;
  lines.vertices = {{0, 0}, {1, 0}, {1, 5}};
  g().plineProc(lines, nullptr, 1, 1);  // first index at the bound
  EXPECT_EQ(box(), "none");
  g().plineProc(lines, nullptr, 1, 2);
  EXPECT_EQ(box(), "(1,0,0)(1,5,0)");
}

// Catches wide line joints not mitred (the outer corner of a 135-degree
// turn reaches 1 + sqrt 2 past the vertex for a width of 2), mitred when
// the turn is too sharp (the mitre would reach 20 units out), and a line
// whose end corners do not move onto the radial line of the arc after it
// (the arc about (12,2) from (10,0) cuts the sides at x = 9.5 and 10.5).
TEST_F(GiExtAccumTest, WideJoints) {
  ZaGeDoubleArray deviations;
  deviations.resize(5, 1e-6);
  accum->setDeviation(deviations);
  struct Row {
    const char* name;
    std::vector<TestPolyline::Vertex> vertices;
    const char* expected;
  };
  const Row rows[] = {
      {"135-degree turn", {{0, 0}, {10, 0}, {0, 10}}, "(-0.707107,-1,0)(12.4142,10.7071,0)"},
      {"too sharp to mitre", {{0, 0}, {10, 0}, {0, 1}}, "(-0.0995037,-1,0)(10.0995,1.99504,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restart();
    TestPolyline pline;
    pline.vertices = row.vertices;
    pline.constantWidth = 2;
    g().plineProc(pline, nullptr, 0, 0);
    EXPECT_EQ(box(), row.expected);
  }
  restart();
  TestPolyline lineArc;
  lineArc.vertices = {{0, 0}, {10, 0, -std::tan(kPi / 8)}, {10, 4}};
  lineArc.constantWidth = 1;
  g().plineProc(lineArc, nullptr, 0, 0);
  ZaGeExtents3d e;
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.maxPoint().x, 10.5, 1e-9);
  EXPECT_NEAR(e.minPoint().y, -0.5, 1e-9);
  EXPECT_NEAR(e.maxPoint().y, 2 + (std::sqrt(8.0) + 0.5) * std::sqrt(0.5), 1e-9);
}

// Catches outline corners on the wrong sides or ends, a zero-width quad
// that overwrites the caller's points, and a band whose inner side is not
// reversed or whose width does not grow linearly along the samples.
TEST(GiPolylineOutline, QuadsAndArcBands) {
  ZaGePoint3dArray quad;
  quad.append(ZaGePoint3d(7, 7, 7));
  getPlineSegmentPoints(ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)), 0.0, 0.0, 2.0, quad);
  ASSERT_EQ(quad.length(), 4u);
  EXPECT_EQ(giPt(quad[0]), "(7,7,7)");
  getPlineSegmentPoints(ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)), 1.0, 3.0, 2.0, quad);
  ASSERT_EQ(quad.length(), 5u);
  EXPECT_EQ(giPts(4, quad.asArrayPtr()), "(0,-0.5,2)(0,0.5,2)(10,1.5,2)(10,-1.5,2)");
  ZaGePoint3dArray band;
  band.append(ZaGePoint3d(1, 0, 0));
  band.append(ZaGePoint3d(0, 1, 0));
  band.append(ZaGePoint3d(-1, 0, 0));
  extendPlineArcSegmentWidth(band, 0.0, 2.0, 1.0, ZaGePoint3d::kOrigin);
  EXPECT_EQ(giPts(6, band.asArrayPtr()), "(1,0,0)(0,1.5,0)(-2,0,0)(0,0,0)(0,0.5,0)(1,0,0)");
}

}  // namespace zatest_GiExtAccumTest
