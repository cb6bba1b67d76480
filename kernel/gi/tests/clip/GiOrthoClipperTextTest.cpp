// Text and shapes that cross a clip boundary: broken down into their
// glyphs, which are cut like any other geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "gi/clip/GiOrthoClipperExImpl.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace zatest_GiOrthoClipperTextTest {

// Lays out character i as the square [i, i + 0.8] x [0, 1] of the text's
// placement vectors; shapes as one square. Its extents claim one unit per
// character, a little more than the glyphs take.
class GlyphContext : public GiTestGiContext {
 public:
  void drawText(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                const ZaGeVector3d& v, const wchar_t*, std::int32_t length, bool, const ZaGiTextStyle*,
                const ZaGeVector3d*) override {
    for (std::int32_t i = 0; i < length; ++i) {
      const ZaGePoint3d p = position + u * double(i);
      const ZaGePoint3d square[4] = {p, p + u * 0.8, p + u * 0.8 + v, p + v};
      pDest->polygonProc(4, square, nullptr, nullptr);
    }
  }
  void drawShape(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                 const ZaGeVector3d& v, std::int32_t, const ZaGiTextStyle* style, const ZaGeVector3d* e) override {
    drawText(pDest, position, u, v, L"s", 1, true, style, e);
  }
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t length, std::uint32_t, ZaGePoint3d& min,
                      ZaGePoint3d& max, ZaGePoint3d*) override {
    min.set(0, 0, 0);
    max.set(length, 1, 0);
  }
  void shapeExtentsBox(const ZaGiTextStyle&, std::int32_t, ZaGePoint3d& min, ZaGePoint3d& max) override {
    min.set(0, 0, 0);
    max.set(1, 1, 0);
  }
};

class GlyphTestContext : public GiTestContext {
 public:
  mutable GlyphContext glyphs;
  ZaGiContext& giContext() const override { return glyphs; }
};

// Logs polygons with the fill type in effect when each arrives, and hatch
// edges by the number of curves.
class FillLog : public GiCallLog {
 public:
  void edgeProc(const ZaArray<ZaGeCurve2d*>& edges, const ZaGeMatrix3d*) override {
    add("edges " + std::to_string(edges.size()));
  }
  const GiKeepingTraits* traits = nullptr;
  std::vector<int> fills;
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* e) override {
    fills.push_back(traits->fillType_);
    GiCallLog::polygonProc(n, p, nrm, e);
  }
};

double polygonArea(const std::vector<ZaGePoint3d>& poly) {
  double a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ZaGePoint3d &p = poly[i], &q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

double loggedPolygonArea(const GiCallLog& log) {
  double total = 0;
  for (const std::string& call : log.calls) {
    if (call.rfind("polygon", 0) != 0) continue;
    std::vector<ZaGePoint3d> poly;
    double x = 0, y = 0, z = 0;
    const char* s = call.c_str() + call.find('(');
    while (std::sscanf(s, "(%lf,%lf,%lf)", &x, &y, &z) == 3) {
      poly.emplace_back(x, y, z);
      s = std::strchr(s, ')') + 1;
    }
    total += polygonArea(poly);
  }
  return total;
}

class GiOrthoClipperTextTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiExtAccum> accum;
  ScopedRxClass<ZaGiOrthoClipper> clipper;
  ScopedRxClass<ZaGiOrthoClipperEx> clipperEx;
  ZaSmartPtr<ZaGiOrthoClipperEx> clip;
  ZaGiConveyorEntryPoint entry;
  FillLog sink;
  GlyphTestContext ctx;
  ZaGiTextStyle style;  // TrueType: its glyphs are filled

  void SetUp() override {
    sink.traits = &ctx.traits;
    clip = ZaGiOrthoClipperEx::createObject();
    ASSERT_FALSE(clip.isNull());
    clip->input().addSourceNode(entry);
    clip->output().setDestGeometry(sink);
    clip->setDrawContext(&ctx);
    // A box that keeps x <= 1.5 (a third of the text "ABC" at the origin
    // crosses it, the next is wholly outside).
    const ZaGePoint2d corners[2] = {{-10, -10}, {1.5, 10}};
    clip->set(2, corners, false, 0, false, 0);
  }
  void TearDown() override { clip->input().removeSourceNode(entry); }
  void text(const ZaGePoint3d& at, const wchar_t* s) {
    entry.destGeometry().textProc(at, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, s, std::int32_t(std::wcslen(s)),
                                  false, &style, nullptr);
  }
};

// Catches crossing text passed whole (drawn past the boundary) or pieces
// that lose the glyphs' fill: glyph 0 stays whole (0.8), glyph 1 keeps
// [1, 1.5] x [0, 1] (0.5), glyph 2 is gone.
TEST_F(GiOrthoClipperTextTest, CrossingTextLeavesAsCutGlyphs) {
  text({0, 0, 0}, L"ABC");
  ASSERT_EQ(sink.calls.size(), 2u);
  for (const std::string& call : sink.calls) EXPECT_EQ(call.rfind("polygon", 0), 0u) << call;
  EXPECT_NEAR(loggedPolygonArea(sink), 1.3, 1e-9);
  for (int fill : sink.fills) EXPECT_EQ(fill, kZaGiFillAlways);
  EXPECT_EQ(ctx.traits.fillType_, kZaGiFillNever);  // put back after the text
  EXPECT_EQ(clip->clipStatus(), 8u);  // partly clipped
}

// Catches the texts-no-clip option being ignored or reporting a cut.
TEST_F(GiOrthoClipperTextTest, TextsNoClipPassesCrossingTextWhole) {
  clip->setTextsNoClip(true);
  text({0, 0, 0}, L"ABC");
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("text (0,0,0)", 0), 0u) << sink.calls[0];
  EXPECT_EQ(clip->clipStatus(), 0u);  // reported as not clipped at all
}

// The text's box (one unit per character) straddles x = 1.5 but its glyphs
// end at 1.3: the text goes on as it came, not as glyphs. A second text,
// broken down, shows the reused recorder holds nothing of the first.
TEST_F(GiOrthoClipperTextTest, TextWhoseGlyphsStayInsideLeavesWhole) {
  text({-0.5, 0, 0}, L"AB");
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].rfind("text (-0.5,0,0)", 0), 0u) << sink.calls[0];
  text({0, 0, 0}, L"ABC");
  EXPECT_EQ(sink.calls.size(), 3u);
  EXPECT_NEAR(loggedPolygonArea(sink), 1.3, 1e-9);
}

// Catches shapes passed whole across the boundary; shape glyphs are not
// filled.
TEST_F(GiOrthoClipperTextTest, CrossingShapeLeavesAsCutGlyph) {
  ctx.traits.fillType_ = kZaGiFillAlways;
  entry.destGeometry().shapeProc({1, 0, 0}, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 7, &style, nullptr);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_NEAR(loggedPolygonArea(sink), 0.5, 1e-9);
  EXPECT_EQ(sink.fills, std::vector<int>{kZaGiFillNever});
  EXPECT_EQ(ctx.traits.fillType_, kZaGiFillAlways);
}

// Catches hatch edges lost by a clipper: inside and crossing they go on as
// received (nothing breaks them down), wholly outside they are dropped.
TEST_F(GiOrthoClipperTextTest, HatchEdgesPassWholeUnlessOutside) {
  struct Row {
    double x0;
    const char* expected;
  };
  for (const Row& row : {Row{0, "edges 1"}, Row{1, "edges 1"}, Row{5, ""}}) {
    SCOPED_TRACE(row.x0);
    sink.calls.clear();
    ZaGeLineSeg2d seg(ZaGePoint2d(row.x0, 0), ZaGePoint2d(row.x0 + 1, 1));
    ZaArray<ZaGeCurve2d*> edges;
    edges.append(&seg);
    entry.destGeometry().edgeProc(edges, nullptr);
    std::string got;
    for (const std::string& c : sink.calls) got += c;
    EXPECT_EQ(got, row.expected);
  }
}

}  // namespace zatest_GiOrthoClipperTextTest
