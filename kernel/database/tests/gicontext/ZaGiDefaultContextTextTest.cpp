// Text drawing of the default context: through a conveyor and into a
// common draw, with shape fonts built from known programs and the built-in
// text font (above 21, below 6).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <numbers>

#include "database/testsupport/FontTestSupport.h"
#include "GiTextTestContext.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/gicontext/ZaGiDefaultContext.h"
#include "database/fonts/ZaFontTable.h"

namespace zatest_ZaGiDefaultContextTextTest {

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

// Catches escapes, %% codes, toggles, missing glyphs and length limits that
// draw the wrong glyphs, at the wrong places, or without their score lines.
TEST(ZaGiDefaultContextText, ConveyorGlyphSequence) {
  TextRuntime rt;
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
  TextRuntime rt;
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
  TextRuntime rt;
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
  TextRuntime rt;
  auto flat = strokeFont(0);
  // Unit glyphs: the first at an identity matrix, the next at a translation.
  EXPECT_EQ(throughConveyor(L"AB", -1, false, styleOf(flat.get())),
            (std::vector<std::string>{"polyline (0,0) (0,8) (8,8) (8,0)", "polyline (8,0) (12,0)"}));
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
  TextRuntime rt;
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
  TextRuntime rt;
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
  TextRuntime rt;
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

// Catches vertical TrueType text not centred in its column or not moving
// one up-vector length down per character.
TEST(ZaGiDefaultContextText, VerticalTrueTypeColumns) {
  TextRuntime rt;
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
  TextRuntime rt;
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

// Keeps every polyline's points and extrusion, and counts circles and arcs.
class CurveConveyor : public ZaGiConveyorGeometry {
 public:
  std::vector<std::vector<ZaGePoint3d>> polylines;
  std::vector<const ZaGeVector3d*> extrusions;
  std::vector<double> radii;
  int arcs = 0;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, const ZaGeVector3d* e,
                    std::int64_t) override {
    polylines.emplace_back(p, p + n);
    extrusions.push_back(e);
  }
  void circleProc(const ZaGePoint3d&, double r, const ZaGeVector3d&, const ZaGeVector3d*) override {
    radii.push_back(r);
  }
  void circularArcProc(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGePoint3d&, ZaGiArcType,
                       const ZaGeVector3d*) override {
    ++arcs;
  }
  using ZaGiConveyorGeometry::circleProc;
  using ZaGiConveyorGeometry::circularArcProc;
};

// The largest distance between the ellipse (centre c, semi-axes a along x
// and b along y) and a polyline whose vertices lie on it, measured at 50
// points of the exact curve per segment.
double ellipseGap(const std::vector<ZaGePoint3d>& line, const ZaGePoint3d& c, double a, double b) {
  double gap = 0.0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const double t0 = std::atan2((line[i].y - c.y) / b, (line[i].x - c.x) / a);
    double t1 = std::atan2((line[i + 1].y - c.y) / b, (line[i + 1].x - c.x) / a);
    if (t1 < t0) t1 += 2.0 * std::numbers::pi;
    const ZaGeVector3d seg = line[i + 1] - line[i];
    for (int k = 0; k <= 50; ++k) {
      const double t = t0 + (t1 - t0) * k / 50.0;
      const ZaGePoint3d q(c.x + a * std::cos(t), c.y + b * std::sin(t), 0.0);
      const double s = std::clamp((q - line[i]).dotProduct(seg) / seg.lengthSqrd(), 0.0, 1.0);
      gap = std::max(gap, q.distanceTo(line[i] + seg * s));
    }
  }
  return gap;
}

// Catches circles and arcs of stretched text lost on a destination that
// takes only the primitives fonts draw (they leave the transform node as
// elliptical arcs), sampled off the exact ellipse or coarser than the
// text's deviation (a thousandth of its larger placement vector), with
// moved end points, or without the extrusion of shape-font text.
TEST(ZaGiDefaultContextText, StretchedCurvesArriveAsPolylines) {
  TextRuntime rt;
  // 'O': full circle of radius 4 about (-4,0); 'Q': its quarter from (0,0)
  // to (-4,4). Above 10, so a width of 2 and a height of 1 give semi-axes
  // 0.8 along x and 0.4 along y about (-0.8,0).
  auto font = programFont({{L'O', {10, 4, 0x00, 0}}, {L'Q', {10, 4, 0x02, 0}}});
  const ZaGeVector3d extrusion(0, 0, 5);
  const ZaGePoint3d center(-0.8, 0, 0);
  for (const ZaGeVector3d* pExtrusion : {static_cast<const ZaGeVector3d*>(nullptr), &extrusion}) {
    SCOPED_TRACE(pExtrusion ? "extruded" : "flat");
    const ZaGiTextStyle style = styleOf(font.get());
    Context ctx;
    CurveConveyor sink;
    ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d(2, 0, 0), ZaGeVector3d::kYAxis, L"O", -1, true, &style,
                 pExtrusion);
    ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d(2, 0, 0), ZaGeVector3d::kYAxis, L"Q", -1, true, &style,
                 pExtrusion);
    ASSERT_EQ(sink.polylines.size(), 2u);
    EXPECT_TRUE(sink.radii.empty() && sink.arcs == 0);
    EXPECT_EQ(sink.extrusions, (std::vector<const ZaGeVector3d*>{pExtrusion, pExtrusion}));
    const auto& full = sink.polylines[0];
    const auto& quarter = sink.polylines[1];
    ASSERT_GE(full.size(), 9u);
    ASSERT_GE(quarter.size(), 3u);
    EXPECT_TRUE(full.front().isEqualTo(full.back(), ZaGeTol(1e-12)));
    EXPECT_TRUE(quarter.front().isEqualTo(ZaGePoint3d::kOrigin, ZaGeTol(1e-12)));
    EXPECT_TRUE(quarter.back().isEqualTo(ZaGePoint3d(-0.8, 0.4, 0), ZaGeTol(1e-12)));
    for (const auto* line : {&full, &quarter}) {
      for (const ZaGePoint3d& p : *line) {
        EXPECT_NEAR(std::hypot((p.x - center.x) / 0.8, p.y / 0.4), 1.0, 1e-9);
      }
      const double gap = ellipseGap(*line, center, 0.8, 0.4);
      EXPECT_LE(gap, 2e-3);
      EXPECT_GT(gap, 1e-5);  // sampled at the deviation, not far finer
    }
  }
}

// Catches a circle of text under a similarity turned into anything but a
// circle of the scaled radius.
TEST(ZaGiDefaultContextText, UniformTextKeepsCircles) {
  TextRuntime rt;
  auto font = programFont({{L'O', {10, 4, 0x00, 0}}});
  const ZaGiTextStyle style = styleOf(font.get());
  Context ctx;
  CurveConveyor sink;
  ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, L"O", -1, true, &style,
               nullptr);
  EXPECT_TRUE(sink.polylines.empty());
  ASSERT_EQ(sink.radii.size(), 1u);
  EXPECT_NEAR(sink.radii[0], 0.4, 1e-12);
}

// A filled font: every character is a unit square as a one-face shell,
// advance 1; above 1.
class SquareShellFont : public ZaFont {
 public:
  SquareShellFont() { m_flags = kTrueTypeFont; }
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& advance, ZaGiCommonDraw*, ZaTextProperties&) override {
    advance.set(1, 0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom, ZaTextProperties&) override {
    const ZaGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::int32_t faces[] = {4, 0, 1, 2, 3};
    pGeom->shellProc(4, square, 5, faces);
    advance.set(1, 0);
    return eOk;
  }
  void getScore(wchar_t, ZaGePoint2d& advance, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    advance.set(1, 0);
  }
  double getAbove() const override { return 1; }
  double getBelow() const override { return 0; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return true; }
  bool isShxFont() const override { return false; }
};

// Keeps the vertices of every shell.
class GlyphShellConveyor : public RecordingConveyor {
 public:
  std::vector<std::string> shells;
  void shellProc(std::int32_t n, const ZaGePoint3d* p, std::int32_t, const std::int32_t*, const ZaGiEdgeData*,
                 const ZaGiFaceData*, const ZaGiVertexData*) override {
    shells.push_back(pts(p, n));
  }
};

// Catches filled glyphs dropped on their way to the destination (by the
// curve sampler, whose own shell handling is the interface's), or not
// moved by the glyph matrices: stretched, translated and identity.
TEST(ZaGiDefaultContextText, ShellsReachTheDestination) {
  TextRuntime rt;
  ZaStaticRxObject<SquareShellFont> font;
  const ZaGiTextStyle style = styleOf(&font, false);
  Context ctx;
  GlyphShellConveyor sink;
  ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d(2, 0, 0), ZaGeVector3d::kYAxis, L"ab", -1, true, &style,
               nullptr);
  ctx.drawText(&sink, ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, L"ab", -1, true, &style,
               nullptr);
  EXPECT_EQ(sink.shells, (std::vector<std::string>{"(0,0) (2,0) (2,1) (0,1)", "(2,0) (4,0) (4,1) (2,1)",
                                                   "(0,0) (1,0) (1,1) (0,1)", "(1,0) (2,0) (2,1) (1,1)"}));
  EXPECT_TRUE(sink.log.empty());
}

}  // namespace zatest_ZaGiDefaultContextTextTest
