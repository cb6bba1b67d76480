// Text and shapes in the simplifier: glyphs come back from the context's
// text drawing with the fill the simplifier decides; quick text is a box.
#include <gtest/gtest.h>

#include <memory>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/ZaFont.h"

namespace zatest_GiSimplifierTextTest {

// Draws one triangle per call and remembers the traits it found then.
class GlyphContext : public GiTestGiContext {
 public:
  GiKeepingTraits* traits = nullptr;
  bool quick = false, ttfFill = true;
  std::vector<std::string> seen;  // "fill flags" at each glyph
  int calls = 0;
  bool quickTextMode() const override { return quick; }
  bool fillTtf() const override { return ttfFill; }
  void drawText(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                const ZaGeVector3d& v, const wchar_t*, std::int32_t, bool, const ZaGiTextStyle*,
                const ZaGeVector3d*) override {
    ++calls;
    seen.push_back(std::to_string(traits->fillType_) + " " + std::to_string(traits->drawFlags_));
    const ZaGePoint3d tri[3] = {position, position + u, position + v};
    pDest->polygonProc(3, tri, nullptr, nullptr);
  }
  void drawShape(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                 const ZaGeVector3d& v, std::int32_t, const ZaGiTextStyle* s, const ZaGeVector3d* e) override {
    drawText(pDest, position, u, v, L"s", 1, true, s, e);
  }
  void textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t length, std::uint32_t, ZaGePoint3d& min,
                      ZaGePoint3d& max, ZaGePoint3d*) override {
    min.set(0, -0.25, 0);
    max.set(length, 1, 0);
  }
};

class GlyphTestContext : public GiTestContext {
 public:
  mutable GlyphContext glyphs;
  GlyphTestContext() { glyphs.traits = &traits; }
  ZaGiContext& giContext() const override { return glyphs; }
};

class PolygonLog : public ZaGiGeometrySimplifier {
 public:
  GiCallLog log;
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* e) override {
    log.polygonProc(n, p, nrm, e);
  }
};

struct TextRig {
  GlyphTestContext ctx;
  PolygonLog s;
  ZaGiTextStyle style;
  TextRig() { s.setDrawContext(&ctx); }
  void text(const ZaGeVector3d* extrusion = nullptr) {
    s.textProc({1, 2, 0}, {2, 0, 0}, {0, 3, 0}, L"ab", 2, false, &style, extrusion);
  }
};

// Catches quick text drawing glyphs, a box off the text's extents, or a
// filled box: (1,2) + 2x * [0, 2] and 3y * [-0.25, 1].
TEST(GiSimplifierText, QuickTextIsAnUnfilledExtentsBox) {
  TextRig rig;
  rig.ctx.glyphs.quick = true;
  rig.ctx.traits.fillType_ = kZaGiFillAlways;
  rig.text();
  EXPECT_EQ(rig.ctx.glyphs.calls, 0);
  ASSERT_EQ(rig.s.log.calls.size(), 1u);
  EXPECT_EQ(rig.s.log.calls[0], "polygon 4 (1,1.25,0)(1,5,0)(5,5,0)(5,1.25,0) n- e-");
  EXPECT_EQ(rig.ctx.traits.log, (std::vector<std::string>{"fill 2", "modified", "fill 1", "modified"}));
  // Outside render mode 0 quick text mode does not apply.
  rig.s.setRenderMode(1);
  rig.text();
  EXPECT_EQ(rig.ctx.glyphs.calls, 1);
}

// Catches TrueType glyphs drawn with the entity's fill instead of the
// context's, without the TrueType draw flag, or traits not put back.
TEST(GiSimplifierText, TrueTypeGlyphsFollowTheContextsFill) {
  for (const bool fill : {true, false}) {
    SCOPED_TRACE(fill);
    TextRig rig;
    rig.ctx.glyphs.ttfFill = fill;
    rig.ctx.traits.drawFlags_ = 0x4;
    rig.text();
    ASSERT_EQ(rig.ctx.glyphs.seen.size(), 1u);
    EXPECT_EQ(rig.ctx.glyphs.seen[0], std::string(fill ? "1 " : "2 ") + std::to_string(0x4 | 0x100000));
    EXPECT_EQ(rig.ctx.traits.fillType_, kZaGiFillNever);
    EXPECT_EQ(rig.ctx.traits.drawFlags_, 0x4u);
    EXPECT_FALSE(rig.s.simplifierFlags() & ZaGiGeometrySimplifier::kTextInProgress);
    EXPECT_EQ(rig.s.log.calls.size(), 1u);
  }
}

// SHX glyphs: unfilled without extrusion, the entity's fill with one.
TEST(GiSimplifierText, ShxGlyphsAreUnfilledUnlessExtruded) {
  const ZaGeVector3d extrusion(0, 0, 1);
  for (const bool extruded : {false, true}) {
    SCOPED_TRACE(extruded);
    TextRig rig;
    rig.style.setShxFont(true);
    rig.ctx.traits.fillType_ = kZaGiFillAlways;
    rig.text(extruded ? &extrusion : nullptr);
    ASSERT_EQ(rig.ctx.glyphs.seen.size(), 1u);
    EXPECT_EQ(rig.ctx.glyphs.seen[0], extruded ? "1 0" : "2 0");
    EXPECT_EQ(rig.ctx.traits.fillType_, kZaGiFillAlways);
  }
}

// A shape is drawn through the context's shape drawing, unfilled.
TEST(GiSimplifierText, ShapesAreDrawnUnfilled) {
  TextRig rig;
  rig.ctx.traits.fillType_ = kZaGiFillAlways;
  rig.s.shapeProc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, &rig.style, nullptr);
  EXPECT_EQ(rig.ctx.glyphs.seen, std::vector<std::string>{"2 0"});
  EXPECT_EQ(rig.ctx.traits.fillType_, kZaGiFillAlways);
}

}  // namespace zatest_GiSimplifierTextTest
