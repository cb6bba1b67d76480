/*
 * Draws primitives into an extents accumulator and compares the reported box with values worked
 * out by hand. The fixture builds a fresh accumulator and a stub drawing context for each test;
 * calls go in through g(), box() turns the result into text, and restart() empties the box between
 * cases. The stub context gives text a fixed size, so placement is checked without a font. The
 * last test leaves the accumulator aside and checks what a context wrapper passes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "GiExtAccumImpl.h"
#include "GiRasterImage.h"
#include "GiTestSupport.h"
#include "GiTextStyle.h"
#include "RxTestRuntime.h"
#include "ZaGeCircArc3d.h"
#include "ZaGeNurbCurve3d.h"
#include "ZaGePoint2d.h"

namespace {
constexpr double kPi = std::numbers::pi;

// A drawing context whose text measures a fixed box and advance.
class MeasuringGiContext : public GiTestGiContext {
 public:
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t length, std::uint32_t, ZaGePoint3d& min,
                      ZaGePoint3d& max, ZaGePoint3d* pEndPos) override {
    if (length == 0) return;  // an empty text leaves the points alone
    // The box reaches below the baseline, and the advance of 2.2 differs from the right edge at 2,
    // so a test can tell the box from the advance.
    min.set(0, -0.5, 0);
    max.set(2, 1, 0);
    if (pEndPos) pEndPos->set(2.2, 0, 0);
  }
};

class MeasuringContext : public GiTestContext {
 public:
  // Mutable because giContext() is const yet hands out a non-const reference.
  mutable MeasuringGiContext measuring;
  ZaGiContext& giContext() const override { return measuring; }
};

// A raster image of a given pixel size.
class SizedImage : public ZaStaticRxObject<ZaGiRasterImage> {
 public:
  // Width and height differ, so swapped image axes would show in the box. The image has no pixel
  // data; its size is what the tests use.
  std::uint32_t pixelWidth() const override { return 4; }
  std::uint32_t pixelHeight() const override { return 2; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  const std::uint8_t* scanLines() const override { return nullptr; }
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }
};

// A fresh accumulator created through its class, with a context.
class GiExtAccumTest : public testing::Test {
 protected:
  // Declaration order matters: members are destroyed in reverse, so the accumulator goes before
  // its context, the class registrations and the runtime.
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accumClass;
  MeasuringContext ctx;
  ZaSmartPtr<ZaGiExtAccum> accum;
  void SetUp() override {
    accum = ZaGiExtAccum::createObject();
    // A fatal failure in SetUp keeps the test body from running with a null accumulator.
    ASSERT_FALSE(accum.isNull());
    accum->setDrawContext(&ctx);
  }
  ZaGiConveyorGeometry& g() { return accum->geometry(); }
  // The box as "(min)(max)", or "none".
  std::string box() const {
    ZaGeExtents3d e;
    return accum->getExtents(e) ? giPt(e.minPoint()) + giPt(e.maxPoint()) : "none";
  }
  // The inverted box, minimum 1e20 and maximum -1e20, stands for empty: the first point added
  // becomes both corners.
  void restart() { accum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20))); }
};
}  // namespace

// Catches an empty box reported as extents, or resets that do not empty it.
TEST_F(GiExtAccumTest, EmptyBoxAndReset) {
  // Starts as a valid box, so the check below shows that a failed query leaves its output alone.
  ZaGeExtents3d untouched(ZaGePoint3d(7, 7, 7), ZaGePoint3d(8, 8, 8));
  EXPECT_FALSE(accum->getExtents(untouched));
  EXPECT_EQ(untouched.minPoint().x, 7.0);
  const ZaGeExtents3d empty(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  // Taking the corners of this inverted box as points would stretch the result to 1e20 both ways.
  // It is added once to an empty box and once after a point, and must change neither.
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
  // Expected boxes follow from p and the vectors: extrusion by (0,0,4) lifts z from 3 to 7, and
  // three dots spaced 5 apart end at x = 1 + 2 * 5 = 11. Infinite lines add nothing, and three
  // collinear points define no circle, so the points themselves bound it.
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
         // The negative count makes the sole face a hole with vertices 1 and 2. The expected box
         // is vertex 0 alone, not the hole's vertices.
         const ZaGePoint3d v[] = {{5, 5, 5}, {0, 0, 0}, {9, 9, 9}};
         const std::int32_t faces[] = {-2, 1, 2};
         g.shellProc(3, v, 3, faces, nullptr, nullptr, nullptr);
       },
       "(5,5,5)(5,5,5)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The box accumulates across calls, so each row needs an empty start.
    restart();
    r.draw(g());
    EXPECT_EQ(box(), r.expected);
  }
}

// Catches circles and arcs bounded by samples instead of analytically.
TEST_F(GiExtAccumTest, CirclesAndArcsAreBoundedExactly) {
  // Radius 2 around (1,2,3) in the XY plane gives x from -1 to 3 and y from 0 to 4, with z flat at
  // 3.
  g().circleProc({1, 2, 3}, 2, {0, 0, 1}, nullptr);
  EXPECT_EQ(box(), "(-1,0,3)(3,4,3)");
  restart();
  // The arc runs from 45 to 135 degrees. Its top at y = 1 lies between the end points, so bounding
  // the ends alone would give about 0.707.
  const ZaGeVector3d start = ZaGeVector3d(1, 1, 0) / std::sqrt(2.0);
  g().circularArcProc({0, 0, 0}, 1, {0, 0, 1}, start, kPi / 2, kZaGiArcSimple, nullptr);
  ZaGeExtents3d e;
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.minPoint().x, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.minPoint().y, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.maxPoint().x, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(e.maxPoint().y, 1.0, 1e-12);
  restart();
  // A sector includes its centre, which pulls the lower y bound down from 0.707 to 0.
  g().circularArcProc({0, 0, 0}, 1, {0, 0, 1}, start, kPi / 2, kZaGiArcSector, nullptr);
  ASSERT_TRUE(accum->getExtents(e));
  EXPECT_NEAR(e.minPoint().y, 0.0, 1e-12);
  // A NURBS circle comes back sampled through the polyline call.
  restart();
  g().nurbsProc(ZaGeNurbCurve3d(ZaGeEllipArc3d(ZaGeCircArc3d({0, 0, 0}, {0, 0, 1}, 1))));
  ASSERT_TRUE(accum->getExtents(e));
  // The tolerance is wider than for the arcs because sample points may miss the extreme of the
  // circle.
  EXPECT_NEAR(e.maxPoint().x, 1.0, 1e-3);
  EXPECT_NEAR(e.minPoint().y, -1.0, 1e-3);
}

// Catches text and images placed outside their frames.
TEST_F(GiExtAccumTest, TextAndImageFrames) {
  ZaGiTextStyle style;
  // The measured box is scaled by the text axes: x from 0 to 2 lands at 10 to 12, and y from -0.5
  // to 1 doubles to -1 to 2.
  g().textProc({10, 0, 0}, {1, 0, 0}, {0, 2, 0}, L"ab", 2, false, &style, nullptr);
  EXPECT_EQ(box(), "(10,-1,0)(12,2,0)");
  restart();
  g().textProc({10, 0, 0}, {1, 0, 0}, {0, 2, 0}, L"", 0, false, &style, nullptr);
  EXPECT_EQ(box(), "none");
  // A default-constructed box carries no usable extents, so the text still has to be measured.
  // With the axes turned a quarter, the text's height runs along negative x: 1 becomes -1 and -0.5
  // becomes 0.5.
  const ZaGeExtents3d invalid;
  g().textProc2({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, L"ab", 2, false, &style, nullptr, &invalid);
  EXPECT_EQ(box(), "(-1,0,0)(0.5,2,0)");
  restart();
  SizedImage image;
  g().rasterImageProc({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, &image, nullptr, 0, false, 0, 0, 0);
  EXPECT_EQ(box(), "(1,1,0)(5,3,0)");
  restart();
  // Clip corners are in pixels and land half a pixel further: x = 1 + 1 + 0.5 = 2.5 and 1 + 3 +
  // 0.5 = 4.5. Unclipped, the image covers its full 4 by 2 pixels.
  const ZaGePoint2d corners[] = {{1, 0}, {3, 1}};
  g().rasterImageProc({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, &image, corners, 2, false, 0, 0, 0);
  EXPECT_EQ(box(), "(2.5,1.5,0)(4.5,2.5,0)");
}

// Catches a wrapper that forwards flag bits the simplifier must not see.
TEST_F(GiExtAccumTest, ContextWrapperMasksFlags) {
  // Sets bits 4 to 8. The expected 0xB0 keeps bits 4, 5 and 7, so bits 6 and 8 are the ones held
  // back.
  ctx.flags = 0x1F0;
  ZaGiExtAccumImpl::ZaGiConveyorContextWrapperItl wrapper;
  wrapper.setWrappedContext(&ctx);
  EXPECT_EQ(wrapper.drawContextFlags(), 0xB0u);
  EXPECT_EQ(wrapper.annotationScale(), 1.0);
  // Compares addresses, since the wrapper must hand out the wrapped context's own traits and not a
  // copy.
  EXPECT_EQ(&wrapper.subEntityTraits(), &ctx.subEntityTraits());
  wrapper.onTraitsModified();
  EXPECT_EQ(ctx.modified, 1);
}
