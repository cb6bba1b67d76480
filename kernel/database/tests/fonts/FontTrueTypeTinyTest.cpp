// TrueType behaviour that the installed fonts cannot show, on tiny fonts
// built in memory: the metric formula, symbol-range letters, vertical
// faces and glyphs that cannot be loaded.
#include "fonts/FontTrueTypeSupport.h"
#include "fonts/FontTrueTypeTinyFont.h"

namespace zatest_FontTrueTypeTinyTest {

ZaSmartPtr<ZaTrueTypeFontFT> openTiny(TrueTypeRuntime& rt, const TinyFontOptions& options, const wchar_t* typeface = L"") {
  return rt.open(writeTemp("tiny.ttf", tinyFont(options)), typeface);
}

// Catches a wrong scale formula: Windows ascent 1854, descent 434, em 2048,
// average width 904 and a capital 1466 high give the scale 1560 / 2288 and
// these metrics.
TEST(FontTrueTypeTiny, MetricFormula) {
  TrueTypeRuntime rt;
  auto font = openTiny(rt, TinyFontOptions());
  ASSERT_TRUE(font);
  EXPECT_NEAR(font->getHeight(), 1560, 1e-9);
  EXPECT_NEAR(font->getBelow(), -295.909, 1e-3);
  EXPECT_NEAR(font->getAscent(), 1264.091, 1e-3);
  EXPECT_NEAR(font->getInternalLeading(), 163.636, 1e-3);
  EXPECT_NEAR(font->getAverageWidth(), 616.364, 1e-3);
  EXPECT_NEAR(font->getAbove(), 1466 * 1560.0 / 2288.0, 1e-9);
  EXPECT_NEAR(font->getUnderlinePos(2.5), 2.5 * -295.909 / (1466 * 1560.0 / 2288.0), 1e-4);
  ZaTtfDescriptor d;
  font->getDescriptor(d);
  EXPECT_EQ(d.typeface(), ZaString(L"Tiny"));
}

// Catches symbol fonts drawn empty: a font that maps U+F041 but not "A"
// answers "A" with the glyph of U+F041.
TEST(FontTrueTypeTiny, SymbolRangeLetters) {
  TrueTypeRuntime rt;
  TinyFontOptions options;
  options.codes = {0xF041};
  auto font = openTiny(rt, options);
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->hasCharacter(L'A'));
  ZaGeBoundBlock3d box;
  ZaGePoint2d advance;
  ASSERT_EQ(font->getBBox(L'A', box, advance, false), eOk);
  const double scale = 1560.0 / 2288.0;
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(900 * scale, 1466 * scale, 0)));
  EXPECT_NEAR(advance.x, 1000 * scale, 1e-9);
  // Codes that leave the 16-bit range after the offset are missing.
  EXPECT_FALSE(font->hasCharacter(wchar_t(0x1041)));
}

// Catches the quarter turn applied to the wrong characters: in a vertical
// face asked for with "@", a character above U+245F turns about its box
// centre; "A" does not, and without "@" nothing turns.
TEST(FontTrueTypeTiny, VerticalFacesTurnWideCharacters) {
  TrueTypeRuntime rt;
  TinyFontOptions options;
  options.vertical = true;
  options.codes = {0x41, 0x3042};
  const double s = 1560.0 / 2288.0;
  // The glyph box is x 100..900, y 0..1466; turned a quarter about its
  // centre (500, 733) it spans x -233..1233 and y 333..1133.
  const struct {
    const wchar_t* typeface;
    wchar_t ch;
    double x0, y0, x1, y1;
  } cases[] = {{L"@Tiny", 0x3042, -233, 333, 1233, 1133},
               {L"@Tiny", L'A', 100, 0, 900, 1466},
               {L"Tiny", 0x3042, 100, 0, 900, 1466}};
  for (const auto& c : cases) {
    auto font = openTiny(rt, options, c.typeface);
    ASSERT_TRUE(font);
    ZaGeBoundBlock3d box;
    ZaGePoint2d advance;
    ASSERT_EQ(font->getBBox(c.ch, box, advance, false), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(c.x0 * s, c.y0 * s, 0))) << int(c.ch);
    EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(c.x1 * s, c.y1 * s, 0))) << int(c.ch);
  }
}

// Catches a glyph that cannot be loaded handled as drawn: the conveyor
// form advances by the tracking only and draws the score lines only with
// strike-through; the draw-context form reports the character missing.
TEST(FontTrueTypeTiny, GlyphsThatCannotBeLoaded) {
  TrueTypeRuntime rt;
  TinyFontOptions options;
  options.brokenGlyph = true;
  options.codes = {0x41, 0x42};
  auto font = openTiny(rt, options);
  ASSERT_TRUE(font);
  // The capital cannot be loaded: its height counts as 1000 units, so the
  // scale is trunc(1000 * 2288 / 1000) / 2288 = 1, and above stays 1000.
  EXPECT_NEAR(font->getAbove(), 1000, 1e-9);
  const double avg = 904, below = -434;
  ShellConveyor out;
  ZaTextProperties props;
  props.m_trackingPercent = 1.5;
  props.m_flags = ZaTextProperties::kUnderline | ZaTextProperties::kStrikethrough;
  ZaGePoint2d advance(9, 9);
  EXPECT_EQ(font->drawCharacter(L'B', advance, static_cast<ZaGiConveyorGeometry*>(&out), props), eOk);
  EXPECT_NEAR(advance.x, 0.5 * avg, 1e-9);
  ASSERT_EQ(out.log.size(), 2u);
  const ZaGePoint3d under[2] = {{0, below, 0}, {0.5 * avg, below, 0}};
  EXPECT_EQ(out.log[0], "polyline " + pts(under, 2));
  props.m_flags = ZaTextProperties::kUnderline;
  font->drawCharacter(L'B', advance, static_cast<ZaGiConveyorGeometry*>(&out), props);
  EXPECT_EQ(out.log.size(), 2u);
  EXPECT_EQ(font->cachedGlyph(L'B'), nullptr);  // nothing cached
  RecordingDraw draw(kZaGiStandardDisplay);
  advance = ZaGePoint2d(1, 0);
  EXPECT_EQ(font->drawCharacter(L'B', advance, static_cast<ZaGiCommonDraw*>(&draw), props), eCharacterNotFound);
  EXPECT_NEAR(advance.x, 1 + 0.5 * avg, 1e-9);
}

// Catches a face left on a character map without codes: with no Unicode
// map and a first map that defines nothing, the second map is used.
TEST(FontTrueTypeTiny, EmptyFirstMapFallsToTheSecond) {
  TrueTypeRuntime rt;
  TinyFontOptions options;
  options.nonUnicodeMaps = true;
  auto font = openTiny(rt, options);
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->hasCharacter(L'A'));
  ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>> codes;
  EXPECT_EQ(font->getAvailableChars(codes), 2);  // space and "A"
  EXPECT_NEAR(font->getHeight(), 1560, 1e-9);   // the capital was measured
}

}  // namespace zatest_FontTrueTypeTinyTest
