// Text drawing of the default context: through a conveyor and into a
// common draw, with shape fonts built from known programs and the built-in
// text font (above 21, below 6).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "FontTestSupport.h"
#include "GiTextTestContext.h"
#include "GiTextStyle.h"
#include "ZaGiDefaultContext.h"
#include "fonts/ZaFontTable.h"

namespace {

// Glyphs with known strokes, above 10: 'A' up 8, right 8, down 8 (advance
// 8); 'B' right 4; '?' (the missing-glyph marker) up 4, right 4, down 4.
ZaSmartPtr<ZaShxFont> strokeFont(int above = 10) {
  return programFont({{L'A', {0x84, 0x80, 0x8C, 0}}, {L'B', {0x40, 0}}, {L'?', {0x44, 0x40, 0x4C, 0}}}, above);
}

ZaGiTextStyle styleOf(ZaFont* font, bool shx = true) {
  ZaGiTextStyle style;
  style.setFontObjects(font, nullptr);
  style.setShxFont(shx);
  return style;
}

// Records the extrusion that reaches the destination as well.
class ExtrusionConveyor : public RecordingConveyor {
 public:
  std::vector<bool> extruded;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* e,
                    std::int64_t m) override {
    extruded.push_back(e && e->isEqualTo(ZaGeVector3d(0, 0, 5)));
    RecordingConveyor::polylineProc(n, p, nrm, e, m);
  }
  using RecordingConveyor::circleProc;
  using RecordingConveyor::circularArcProc;
};

std::vector<std::string> throughConveyor(const wchar_t* text, int length, bool raw, const ZaGiTextStyle& style) {
  Context ctx;
  RecordingConveyor sink;
  ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, text, length, raw, &style,
               nullptr);
  return sink.log;
}

const std::string kA = "polyline (0,0) (0,0.8) (0.8,0.8) (0.8,0)";
}  // namespace

// Catches escapes, %% codes, toggles, missing glyphs and length limits that
// draw the wrong glyphs, at the wrong places, or without their score lines.
TEST(ZaGiDefaultContextText, ConveyorGlyphSequence) {
  FontRuntime rt;
  auto font = strokeFont();
  const ZaGiTextStyle style = styleOf(font.get());
  struct Case {
    const wchar_t* text;
    int length;
    bool raw;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {L"AB", -1, false, {kA, "polyline (0.8,0) (1.2,0)"}},
      {L"\\U+0041B", -1, false, {kA, "polyline (0.8,0) (1.2,0)"}},
      {L"%%065", -1, false, {kA}},
      {L"%%uB", -1, false, {"polyline (0,0) (0.4,0)", "polyline (-0.15,-0.2) (0.25,-0.2)"}},
      {L"%%oB%%oB", -1, false, {"polyline (0,0) (0.4,0)", "polyline (-0.15,1.2) (0.25,1.2)", "polyline (0.4,0) (0.8,0)"}},
      {L"%%kB", -1, false, {"polyline (0,0) (0.4,0)", "polyline (-0.15,0.5) (0.25,0.5)"}},
      {L"Z", -1, false, {"polyline (0,0) (0,0.4) (0.4,0.4) (0.4,0)"}},
      {L"B%%u", -1, false, {"polyline (0,0) (0.4,0)"}},
      {L"B%%", -1, false, {"polyline (0,0) (0.4,0)"}},
      {L"AB", 1, false, {kA}},
      {L"B%%uB", 2, false, {"polyline (0,0) (0.4,0)", "polyline (0.4,0) (0.4,0.4) (0.8,0.4) (0.8,0)"}},
      {L"%%uB", -1, true,
       {"polyline (0,0) (0,0.4) (0.4,0.4) (0.4,0)", "polyline (0.4,0) (0.4,0.4) (0.8,0.4) (0.8,0)",
        "polyline (0.8,0) (0.8,0.4) (1.2,0.4) (1.2,0)", "polyline (1.2,0) (1.6,0)"}},
      {L"", -1, false, {}},
      {L"AB", 0, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(throughConveyor(c.text, c.length, c.raw, style), c.expected) << std::wstring(c.text).size();
  }
  EXPECT_TRUE(throughConveyor(nullptr, -1, false, style).empty());
}

// Catches a read past a text without a terminating zero (under the address
// sanitizer) and a code cut by the length being decoded.
TEST(ZaGiDefaultContextText, NoReadPastTheLength) {
  FontRuntime rt;
  auto font = strokeFont();
  const ZaGiTextStyle style = styleOf(font.get());
  auto buffer = std::make_unique<wchar_t[]>(3);
  buffer[0] = L'B';
  buffer[1] = L'%';
  buffer[2] = L'%';
  EXPECT_EQ(throughConveyor(buffer.get(), 3, false, style).size(), 1u);  // "%%" at the end gives 0
  EXPECT_EQ(throughConveyor(buffer.get(), 2, false, style).size(), 2u);  // 'B', then '%' as the marker
  ZaGePoint3d end(9, 9, 9);
  Context ctx;
  RecordingDraw draw(kZaGiStandardDisplay);
  EXPECT_THROW(ctx.drawText(&draw, end, buffer.get(), 2, &style, 0), ZaError);  // the draw has no traits
}

// Catches the raw style's underline not reaching every character, and the
// style's underline leaking into a text that is not raw.
TEST(ZaGiDefaultContextText, RawTakesScoresFromTheStyle) {
  FontRuntime rt;
  auto font = strokeFont();
  ZaGiTextStyle style = styleOf(font.get());
  style.setUnderlined(true);
  EXPECT_EQ(throughConveyor(L"BB", -1, true, style),
            (std::vector<std::string>{"polyline (0,0) (0.4,0)", "polyline (-0.15,-0.2) (0.25,-0.2)",
                                      "polyline (0.4,0) (0.8,0)", "polyline (0.25,-0.2) (0.65,-0.2)"}));
  EXPECT_EQ(throughConveyor(L"B", -1, false, style).size(), 1u);
}

// Catches a zero above height dividing by zero, and the spacing rule
// adding to or replacing the advance wrongly.
TEST(ZaGiDefaultContextText, ConveyorScaleAndSpacing) {
  FontRuntime rt;
  auto flat = strokeFont(0);
  EXPECT_EQ(throughConveyor(L"A", -1, false, styleOf(flat.get())),
            std::vector<std::string>{"polyline (0,0) (0,8) (8,8) (8,0)"});
  auto font = strokeFont();
  ZaGiTextStyle style = styleOf(font.get());
  style.setIntercharSpacing(0.5);
  style.setUseIntercharSpacing(true);
  EXPECT_EQ(throughConveyor(L"AB", -1, false, style)[1], "polyline (1.3,0) (1.7,0)");  // 0.8 + 0.5
  style.setFixedIntercharSpacing(true);
  EXPECT_EQ(throughConveyor(L"AB", -1, false, style)[1], "polyline (0.5,0) (0.9,0)");
  style.setVertical(true);
  EXPECT_EQ(throughConveyor(L"BB", -1, false, style)[1], "polyline (0,-0.5) (0.4,-0.5)");
}

// Catches the extrusion reaching TrueType styles, or missing on shape-font
// styles; and the direction and up vectors not placing the glyphs.
TEST(ZaGiDefaultContextText, ConveyorExtrusionAndPlacement) {
  FontRuntime rt;
  auto font = strokeFont();
  const ZaGeVector3d extrusion(0, 0, 5);
  for (bool shx : {true, false}) {
    const ZaGiTextStyle style = styleOf(font.get(), shx);
    Context ctx;
    ExtrusionConveyor sink;
    ctx.drawText(&sink, ZaGePoint3d(1, 2, 0), ZaGeVector3d(0, 2, 0), ZaGeVector3d(-2, 0, 0), L"B", -1, false,
                 &style, &extrusion);
    EXPECT_EQ(sink.extruded, std::vector<bool>{shx});
    EXPECT_EQ(sink.log, std::vector<std::string>{"polyline (1,2) (1,2.8)"});
  }
}

// Catches a shape style drawing only the first of two codes, or running a
// single shape through the escape decoder.
TEST(ZaGiDefaultContextText, ConveyorShapes) {
  FontRuntime rt;
  auto font = strokeFont();
  ZaGiTextStyle style = styleOf(font.get());
  style.setIsShape(true);
  EXPECT_EQ(throughConveyor(L"BB", -1, false, style).size(), 2u);
  Context ctx;
  RecordingConveyor sink;
  ctx.drawShape(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, L'A', &style, nullptr);
  EXPECT_EQ(sink.log, std::vector<std::string>{kA});
}

// Catches the built-in text font scaled by anything but its above height
// of 21, and a missing glyph not drawn as the '?' marker.
TEST(ZaGiDefaultContextText, BuiltinFontThroughConveyor) {
  FontRuntime rt;
  ZaFontTable::init();
  {
    ZaSmartPtr<ZaFont> font = ZaFontTable::fontTable()->defaultFont();
    const ZaGiTextStyle style = styleOf(font.get());
    Context ctx;
    RecordingConveyor sink;
    double top = -1e9;
    struct TopConveyor : RecordingConveyor {
      double* top;
      void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* e,
                        std::int64_t m) override {
        for (std::int32_t i = 0; i < n; ++i) *top = std::max(*top, p[i].y);
        RecordingConveyor::polylineProc(n, p, nrm, e, m);
      }
    } tops;
    tops.top = &top;
    ctx.drawText(&tops, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, L"A", -1, false, &style,
                 nullptr);
    EXPECT_NEAR(top, 1.0, 1e-9);  // cap height 21 over above 21
    EXPECT_EQ(tops.log.size(), 3u);  // the three strokes of the Roman simplex 'A'
    const auto underlined = throughConveyor(L"%%uA", -1, false, style);
    ASSERT_EQ(underlined.size(), 4u);
    EXPECT_NE(underlined[3].find(",-0.2)"), std::string::npos);
    EXPECT_EQ(throughConveyor(L"\\U+4E00", -1, false, style), throughConveyor(L"?", -1, false, style));
    EXPECT_EQ(throughConveyor(L"%%d", -1, false, style), throughConveyor(L"\\U+00B0", -1, false, style));
    EXPECT_FALSE(throughConveyor(L"%%d", -1, false, style).empty());
  }
  ZaFontTable::uninit();
}

namespace {
// A font that is no shape font: every character is a stroke of 4 along x
// with advance 4; above 10.
class FakeTrueTypeFont : public ZaFont {
 public:
  FakeTrueTypeFont() { m_flags = kTrueTypeFont; }
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& advance, ZaGiCommonDraw*, ZaTextProperties&) override {
    advance.set(4, 0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom, ZaTextProperties&) override {
    const ZaGePoint3d stroke[2] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(4, 0, 0)};
    pGeom->polylineProc(2, stroke, nullptr, nullptr, -1);
    advance.set(4, 0);
    return eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& advance, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    advance.set(4, 0);
  }
  double getAbove() const override { return 10; }
  double getBelow() const override { return 0; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
  bool isShxFont() const override { return false; }
};

class VerticalContext : public TextContext {
 public:
  bool supportVerticalTTFText() override { return true; }
};
}  // namespace

// Catches vertical TrueType text not centred in its column or not moving
// one up-vector length down per character.
TEST(ZaGiDefaultContextText, VerticalTrueTypeColumns) {
  FontRuntime rt;
  ZaStaticRxObject<FakeTrueTypeFont> font;
  ZaGiTextStyle style = styleOf(&font, false);
  style.setVertical(true);
  ZaStaticRxObject<VerticalContext> ctx;
  RecordingConveyor sink;
  ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, L"ab", -1, false, &style,
               nullptr);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"polyline (0.3,-1) (0.7,-1)", "polyline (0.3,-2) (0.7,-2)"}));
}

// Catches big-font characters drawn with the main font's matrix, and moves
// of one matrix not carried over to the other in its own units.
TEST(ZaGiDefaultContextText, BigFontCharactersUseTheirOwnMatrix) {
  FontRuntime rt;
  auto font = strokeFont();
  auto big = loadFont(bigFontFile({{0x81, 0x81}}, 20, 0, 20, {shape(0x8140, {0x80, 0})}));
  ASSERT_TRUE(big);
  ASSERT_EQ(big->getAbove(), 20.0);
  ZaGiTextStyle style;
  style.setFontObjects(font.get(), big.get());
  style.setShxFont(true);
  EXPECT_EQ(throughConveyor(L"\\M+08140B", -1, false, style),
            (std::vector<std::string>{"polyline (0,0) (0.4,0)", "polyline (0.4,0) (0.8,0)"}));
  EXPECT_EQ(throughConveyor(L"B\\M+08140", -1, false, style),
            (std::vector<std::string>{"polyline (0,0) (0.4,0)", "polyline (0.4,0) (0.8,0)"}));
}
