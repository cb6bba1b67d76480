// Drawing and measuring characters of a shape font: fallbacks, score
// lines, tracking, the caches, extents mode and what carries over between
// the characters of one text.
#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"

namespace zatest_FontShxCharacterTest {

using Log = std::vector<std::string>;

ZaResult drawTo(ZaShxFont* font, wchar_t ch, Log& log, ZaGePoint2d& advance, ZaShxTextData* text = nullptr,
                std::uint16_t flags = 0, double tracking = 1.0) {
  RecordingConveyor sink;
  ZaTextProperties props;
  props.m_flags = flags;
  props.m_trackingPercent = tracking;
  const ZaResult r = font->drawCharacterImp(ch, advance, &sink, props, text);
  log = sink.log;
  return r;
}

// Catches missing characters that draw nothing instead of '?', the
// no-break space not drawn as a space, and codes above U+FFFF drawn as the
// shape of their low 16 bits.
TEST(FontShxCharacter, Fallbacks) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font =
      programFont({{'?', {0x30, 0}}, {' ', {2, 0x50, 0}}, {0xF600, {0x70, 0}}, {'A', {0x10, 0}}});
  Log log;
  ZaGePoint2d advance;
  EXPECT_EQ(drawTo(font.get(), L'B', log, advance), eOk);
  EXPECT_EQ(pt(advance), "(3,0)");
  EXPECT_EQ(drawTo(font.get(), 0xA0, log, advance), eOk);
  EXPECT_EQ(pt(advance), "(5,0)");
  EXPECT_FALSE(font->hasCharacter(wchar_t(0x1F600)));
  EXPECT_EQ(drawTo(font.get(), wchar_t(0x1F600), log, advance), eOk);
  EXPECT_EQ(pt(advance), "(3,0)");  // the '?' marker, not the shape 0xF600
  ZaSmartPtr<ZaShxFont> noMarker = programFont({{'A', {0x10, 0}}});
  advance.set(4, 4);
  EXPECT_EQ(drawTo(noMarker.get(), L'B', log, advance), eCharacterNotFound);
  EXPECT_EQ(pt(advance), "(0,0)");
  EXPECT_TRUE(log.empty());
}

// Catches score lines at the wrong height or length and tracking applied
// to the lines instead of the advance.
TEST(FontShxCharacter, ScoreLinesAndTracking) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{'A', {0xA0, 0}}}, 20);
  Log log;
  ZaGePoint2d advance;
  const std::uint16_t all = ZaTextProperties::kUnderline | ZaTextProperties::kOverline | ZaTextProperties::kStrikethrough;
  EXPECT_EQ(drawTo(font.get(), L'A', log, advance, nullptr, all, 1.5), eOk);
  EXPECT_EQ(log, (Log{"polyline (0,0) (10,0)", "polyline (-3,-4) (7,-4)", "polyline (-3,24) (7,24)",
                      "polyline (-3,10) (7,10)"}));
  EXPECT_EQ(pt(advance), "(15,0)");
  ZaGePoint3d under[2], over[2];
  ZaTextProperties props;
  props.m_flags = ZaTextProperties::kUnderline | ZaTextProperties::kOverline;
  props.m_trackingPercent = 1.5;
  font->getScore(L'A', advance, over, under, props);
  EXPECT_EQ(pts(under, 2), "(-3,-4) (7,-4)");
  EXPECT_EQ(pts(over, 2), "(-3,24) (7,24)");
  EXPECT_EQ(pt(advance), "(15,0)");
  // Without a sink only the advance is given, with tracking.
  ZaTextProperties plain;
  plain.m_trackingPercent = 2.0;
  EXPECT_EQ(font->drawCharacter(L'A', advance, static_cast<ZaGiConveyorGeometry*>(nullptr), plain), eOk);
  EXPECT_EQ(pt(advance), "(20,0)");
}

// Catches a scale change that does not carry to the next character, or
// that is cached and then used by plain drawings of the same character.
TEST(FontShxCharacter, ScaleCarriesOverAndIsNotCached) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{'S', {4, 2, 0x10, 0}}, {'A', {0x10, 0}}});
  ZaShxTextData text(true);
  Log log;
  ZaGePoint2d advance;
  drawTo(font.get(), L'S', log, advance, &text);
  EXPECT_TRUE(text.hasScale());
  drawTo(font.get(), L'A', log, advance, &text);
  EXPECT_EQ(log, Log{"polyline (0,0) (2,0)"});
  drawTo(font.get(), L'A', log, advance);
  EXPECT_EQ(log, Log{"polyline (0,0) (1,0)"});
  // Code 0 resets the text.
  ZaTextProperties props;
  EXPECT_FALSE(font->getShapeInfoImp(0, props, false, &text));
  EXPECT_FALSE(text.hasScale());
  EXPECT_FALSE(ZaShxTextData(false).hasScale());
}

// Catches records that are rebuilt on every call, and arc-only records
// that are cached although they have no vertex.
TEST(FontShxCharacter, CacheUse) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{'A', {0x10, 0}}, {'O', {10, 2, 0, 0}}});
  ZaTextProperties props;
  const ZaShapeInfoPtr first = font->getShapeInfo(L'A', props, false);
  const ZaShapeInfoPtr second = font->getShapeInfo(L'A', props, false);
  EXPECT_EQ(second.get(), font->getShapeInfo(L'A', props, false).get());
  EXPECT_NE(first.get(), second.get());  // the cache holds a copy
  const ZaShapeInfoPtr arc1 = font->getShapeInfo(L'O', props, false);
  const ZaShapeInfoPtr arc2 = font->getShapeInfo(L'O', props, false);
  EXPECT_NE(arc1.get(), arc2.get());
  EXPECT_FALSE(arc2->valid);
  ASSERT_EQ(arc2->circles.size(), 1u);
}

// Catches extents mode that draws the geometry, or a box for a character
// that has none.
TEST(FontShxCharacter, ExtentsModeSendsTheBoxDiagonal) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{' ', {2, 0x80, 0}}, {'A', {0x84, 0x80, 0x40, 0}}, {'O', {10, 1, 0, 0}}});
  RecordingDraw extents(ZaGiRegenType(7));
  ZaTextProperties props;
  ZaGePoint2d advance;
  EXPECT_EQ(font->drawCharacter(L' ', advance, &extents, props), eOk);
  EXPECT_TRUE(extents.geometry.log.empty());
  EXPECT_EQ(pt(advance), "(8,0)");
  font->drawCharacter(L'A', advance, &extents, props);
  EXPECT_EQ(extents.geometry.log, Log{"polyline (0,0) (12,8)"});
  RecordingDraw display(kZaGiStandardDisplay);
  font->drawCharacter(L'A', advance, &display, props);
  font->drawCharacter(L'O', advance, &display, props);
  EXPECT_EQ(display.geometry.log, (Log{"polyline (0,0) (0,8) (8,8) (12,8)", "circle (-1,0) r1"}));
}

// Catches a position stack that does not carry between characters, so
// that a pop does not bring the pen back to the pushing character.
TEST(FontShxCharacter, PositionStackCarriesOver) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> font = programFont({{'1', {0xA0, 5, 0}}, {'2', {0x80, 0}}, {'3', {6, 0x10, 0}}});
  ZaShxTextData text(true);
  Log log;
  ZaGePoint2d advance;
  drawTo(font.get(), L'1', log, advance, &text);
  drawTo(font.get(), L'2', log, advance, &text);
  drawTo(font.get(), L'3', log, advance, &text);
  EXPECT_EQ(log, Log{"polyline (-18,0) (-17,0)"});
  // The last character of a text empties the stack.
  drawTo(font.get(), L'1', log, advance, &text, ZaTextProperties::kLastChar);
  EXPECT_TRUE(text.state()->positions.empty());
}

}  // namespace zatest_FontShxCharacterTest
