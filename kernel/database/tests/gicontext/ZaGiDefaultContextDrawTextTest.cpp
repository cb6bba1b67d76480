// Text drawing of the default context into a common draw: the glyph
// matrix, the pen's end point, the traits and the model transforms.
#include <gtest/gtest.h>

#include "runtime/testsupport/GiNeutralTraits.h"

#include <cmath>
#include <numbers>

#include "database/testsupport/FontTestSupport.h"
#include "GiTextTestContext.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/gicontext/ZaGiDefaultContext.h"

namespace zatest_ZaGiDefaultContextDrawTextTest {

// Traits that keep the linetype and log every thickness set.
class LoggingTraits : public GiNeutralTraits {
 public:
  ZaDbStub* lineTypeId = reinterpret_cast<ZaDbStub*>(0x40);
  double thick = 0.0;
  std::vector<double> thicknessLog;
  std::vector<ZaDbStub*> lineTypeLog;
  void setLineType(ZaDbStub* id) override { lineTypeLog.push_back(lineTypeId = id); }
  void setThickness(double t) override { thicknessLog.push_back(thick = t); }
  ZaDbStub* lineType() const override { return lineTypeId; }
  double thickness() const override { return thick; }
};

// Raw geometry with a model-transform stack: polylines are logged in world
// coordinates; the model-to-world transform is fixed by the test.
class StackGeometry : public RecordingRawGeometry {
 public:
  ZaGeMatrix3d modelToWorld;
  std::vector<ZaGeMatrix3d> stack;
  std::size_t deepest = 0;
  std::vector<std::string> rawTexts;
  ZaGeMatrix3d getModelToWorldTransform() const override { return modelToWorld; }
  ZaGeMatrix3d getWorldToModelTransform() const override { return modelToWorld.inverse(); }
  void pushModelTransform(const ZaGeMatrix3d& m) override {
    stack.push_back(stack.empty() ? m : stack.back() * m);
    deepest = std::max(deepest, stack.size());
  }
  void popModelTransform() override { stack.pop_back(); }
  void polyline(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, std::int64_t m) override {
    std::vector<ZaGePoint3d> world(p, p + n);
    for (ZaGePoint3d& q : world) q.transformBy(stack.empty() ? ZaGeMatrix3d() : stack.back());
    RecordingRawGeometry::polyline(n, world.data(), nrm, m);
  }
  void text(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const wchar_t* msg, std::int32_t length,
            bool raw, const ZaGiTextStyle* style) override {
    rawTexts.push_back(std::to_string(length) + (raw ? " raw " : " ") + std::to_string(style->textSize()) + " " +
                       std::string(msg, msg + std::wcslen(msg)));
  }
  using RecordingRawGeometry::pushModelTransform;
  using RecordingRawGeometry::text;
};

class TextDraw : public ZaStaticRxObject<ZaGiCommonDraw> {
 public:
  mutable StackGeometry geometry;
  mutable LoggingTraits traits;
  ZaGiRegenType regenType() const override { return kZaGiStandardDisplay; }
  bool regenAbort() const override { return false; }
  ZaGiSubEntityTraits& subEntityTraits() const override { return traits; }
  ZaGiGeometry& rawGeometry() const override { return geometry; }
  bool isDragging() const override { return false; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 0.0; }
  std::uint32_t numberOfIsolines() const override { return 0; }
  ZaGiContext* context() const override { return nullptr; }
};

// Above 1: 'A' and 'B' move right 1; 'C' goes up 1 and back (advance 0).
ZaSmartPtr<ZaShxFont> unitFont() {
  return programFont({{L'A', {0x10, 0}}, {L'B', {0x10, 0}}, {L'C', {0x14, 0x1C, 0}}}, 1);
}

ZaGiTextStyle sizedStyle(ZaFont* font, double size) {
  ZaGiTextStyle style;
  style.setFontObjects(font, nullptr);
  style.setShxFont(true);
  style.setTextSize(size);
  style.setTrackingPercent(1.0);
  return style;
}

std::string text(const ZaGePoint3d& p) { return pts(&p, 1) + " z" + std::to_string(int(std::round(p.z))); }

// Catches a wrong glyph matrix: size, width factor, obliquing (85 degree
// limit), backward and upside-down mirroring, and a shape drawn as text.
TEST(ZaGiDefaultContextDrawText, EndPointAndStrokes) {
  FontRuntime rt;
  auto font = unitFont();
  const double tan30 = std::tan(std::numbers::pi / 6.0);
  struct Case {
    const wchar_t* text;
    double width, oblique;
    bool backward, upsideDown;
    std::uint32_t flags;
    std::string end, lastStroke;
  };
  char shear[64];
  std::snprintf(shear, sizeof shear, "polyline (0,0) (%g,2) (0,0)", std::round(2 * tan30 * 1000) / 1000);
  const std::vector<Case> cases = {
      {L"AB", 1, 0, false, false, 0, "(4,0) z0", "polyline (2,0) (4,0)"},
      {L"AB", 2, 0, false, false, 0, "(8,0) z0", "polyline (4,0) (8,0)"},
      {L"AB", 1, 0, true, false, 0, "(-4,0) z0", "polyline (-2,0) (-4,0)"},
      {L"C", 1, 0, false, true, 0, "(0,0) z0", "polyline (0,0) (0,-2) (0,0)"},
      {L"C", 1, std::numbers::pi / 6.0, false, false, 0, "(0,0) z0", shear},
      {L"C", 1, std::numbers::pi / 2.0, false, false, 0, "(0,0) z0", "polyline (0,0) (0,2) (0,0)"},
      {L"AB", 1, 0, false, false, 0x10, "(0,0) z0", "polyline (0,0) (2,0)"},
  };
  for (const Case& c : cases) {
    ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
    style.setXScale(c.width);
    style.setObliquingAngle(c.oblique);
    style.setBackward(c.backward);
    style.setUpsideDown(c.upsideDown);
    Context ctx;
    TextDraw draw;
    ZaGePoint3d end(9, 9, 9);
    ctx.drawText(&draw, end, c.text, -1, &style, c.flags);
    EXPECT_EQ(text(end), c.end) << c.flags;
    ASSERT_FALSE(draw.geometry.log.empty());
    EXPECT_EQ(draw.geometry.log.back(), c.lastStroke) << c.flags;
    EXPECT_TRUE(draw.geometry.stack.empty());
  }
}

// Catches the spacing applied after the last character, or added to the
// advance when it should replace it.
TEST(ZaGiDefaultContextDrawText, SpacingSkipsTheLastCharacter) {
  FontRuntime rt;
  auto font = unitFont();
  ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
  style.setIntercharSpacing(0.5);
  style.setUseIntercharSpacing(true);
  style.setFixedIntercharSpacing(true);
  Context ctx;
  TextDraw draw;
  ZaGePoint3d end;
  ctx.drawText(&draw, end, L"AB", -1, &style, 0);
  EXPECT_EQ(text(end), "(3,0) z0");  // spacing 0.5 × 2 after 'A', the pen (2) after 'B'
  style.setFixedIntercharSpacing(false);
  ctx.drawText(&draw, end, L"AB", -1, &style, 0);
  EXPECT_EQ(text(end), "(5,0) z0");
}

// Catches the traits not changed for the text or not restored after it,
// and a model transform left pushed.
TEST(ZaGiDefaultContextDrawText, TraitsAndTransformsRestored) {
  FontRuntime rt;
  auto font = unitFont();
  const ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
  Context ctx;
  TextDraw draw;
  draw.traits.thick = 0.5;
  draw.geometry.modelToWorld = ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0));
  ZaGePoint3d end;
  ctx.drawText(&draw, end, L"A", -1, &style, 0);
  EXPECT_EQ(draw.traits.thicknessLog, (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(draw.traits.lineTypeLog, (std::vector<ZaDbStub*>{nullptr, reinterpret_cast<ZaDbStub*>(0x40)}));
  EXPECT_EQ(draw.geometry.deepest, 2u);  // world-to-model, then the glyph
  EXPECT_TRUE(draw.geometry.stack.empty());
  EXPECT_EQ(text(end), "(12,0) z0");  // in world coordinates
}

// Catches a null text or a zero length touching the draw or the position,
// and the simple form not forwarding the string as raw text of its size.
TEST(ZaGiDefaultContextDrawText, NothingToDrawAndSimpleForm) {
  FontRuntime rt;
  auto font = unitFont();
  const ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
  Context ctx;
  TextDraw draw;
  ZaGePoint3d end(9, 9, 9);
  ctx.drawText(&draw, end, nullptr, -1, &style, 0);
  ctx.drawText(&draw, end, L"AB", 0, &style, 0);
  EXPECT_EQ(text(end), "(9,9) z9");
  EXPECT_TRUE(draw.traits.lineTypeLog.empty());
  ctx.drawText(&draw, ZaGePoint3d::kOrigin, 3.0, 7.0, 1.0, ZaString(L"hi"));
  EXPECT_EQ(draw.geometry.rawTexts, std::vector<std::string>{"-1 raw 3.000000 hi"});
}

// Catches the escape switch (caller flag 0x20) being ignored and the
// shape form not drawing one shape at the origin of the glyph matrix.
TEST(ZaGiDefaultContextDrawText, EscapesOffAndShapes) {
  FontRuntime rt;
  auto font = unitFont();
  const ZaGiTextStyle style = sizedStyle(font.get(), 2.0);
  Context ctx;
  TextDraw on, off;
  ZaGePoint3d end;
  ctx.drawText(&on, end, L"\\U+0041", -1, &style, 0);
  EXPECT_EQ(on.geometry.log.size(), 1u);
  ctx.drawText(&off, end, L"\\U+0041", -1, &style, 0x20);
  EXPECT_TRUE(off.geometry.log.empty());  // seven characters the font lacks, and no marker
  EXPECT_EQ(text(end), "(0,0) z0");
  TextDraw shape;
  ctx.drawShape(&shape, end, L'A', &style);
  EXPECT_EQ(shape.geometry.log, std::vector<std::string>{"polyline (0,0) (2,0)"});
  EXPECT_EQ(text(end), "(0,0) z0");
}

}  // namespace zatest_ZaGiDefaultContextDrawTextTest
