// Big fonts: lead-byte ranges, the font record, the extended subshape and
// the fallback of subshapes to the base font.
#include <gtest/gtest.h>

#include "database/testsupport/FontTestSupport.h"

namespace zatest_FontBigFontTest {

ZaSmartPtr<ZaShxBigFont> loadBig(Bytes bytes) {
  ZaSmartPtr<ZaShxFont> font = loadFont(std::move(bytes));
  return ZaShxBigFont::cast(font.get());
}

std::vector<std::string> drawn(ZaShxFont* font, wchar_t code, ZaGePoint2d& advance, ZaResult& result) {
  RecordingConveyor sink;
  ZaTextProperties props;
  result = font->drawCharacter(code, advance, &sink, props);
  return sink.log;
}

// Catches off-by-one range ends and a lead byte accepted without ranges.
TEST(FontBigFont, LeadBytes) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxBigFont> font = loadBig(bigFontFile({{0x81, 0x9F}, {0xE0, 0xFC}}, 10, 2, 10, {}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getFlags(), 0x1u);
  EXPECT_FALSE(font->isValidLeadByte(0x80));
  EXPECT_TRUE(font->isValidLeadByte(0x81));
  EXPECT_TRUE(font->isValidLeadByte(0x9F));
  EXPECT_TRUE(font->isValidLeadByte(0xE0));
  EXPECT_FALSE(font->isValidLeadByte(0xFD));
  ZaSmartPtr<ZaShxBigFont> none = loadBig(bigFontFile({}, 10, 2, 10, {}));
  EXPECT_FALSE(none->isValidLeadByte(0x81));
}

// Catches a wrong reading of the font record: a zero height, and the
// width taken from b3 although b1 is set.
TEST(FontBigFont, FontRecord) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxBigFont> font = loadBig(bigFontFile({}, 0, 2, 16, {}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getAbove(), 8.0);
  EXPECT_EQ(font->getBelow(), 2.0);
  EXPECT_EQ(font->fontHeight(), 8);
  EXPECT_EQ(font->fontWidth(), 8);
  ZaSmartPtr<ZaShxBigFont> wide = loadBig(bigFontFile({}, 24, 0, 20, {}));
  EXPECT_EQ(wide->fontWidth(), 20);
  EXPECT_EQ(wide->getAbove(), 24.0);
}

// Catches index offsets not taken from the definitions' start and codes
// listed out of order.
TEST(FontBigFont, IndexAndCodes) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxBigFont> font =
      loadBig(bigFontFile({{0x81, 0x9F}}, 10, 0, 10, {shape(0x8241, {0x30, 0}), shape(0x8140, {0x84, 0})}));
  ASSERT_TRUE(font);
  ZaShxFont::CodeArray codes;
  EXPECT_EQ(font->getAvailableChars(codes), 2);
  EXPECT_EQ(std::vector<wchar_t>(codes.begin(), codes.end()), (std::vector<wchar_t>{0x8140, 0x8241}));
  ZaGePoint2d advance;
  ZaResult result;
  EXPECT_EQ(drawn(font.get(), 0x8241, advance, result), std::vector<std::string>{"polyline (0,0) (3,0)"});
  EXPECT_EQ(pt(advance), "(3,0)");
}

// Catches the extended subshape drawn at the wrong scale or leaving the
// pen at the offset origin.
TEST(FontBigFont, ExtendedSubshapeScalesAndReturns) {
  FontRuntime rt;
  // Font width 20, height 24; subshape 66 drawn at width 10, height 12 from (2,3).
  const Bytes program = {7, 0, 0x00, 66, 2, 3, 10, 12, 0x10, 0};
  ZaSmartPtr<ZaShxBigFont> font =
      loadBig(bigFontFile({{0x81, 0x9F}}, 24, 0, 20, {shape(0x8140, program), shape(66, {0x84, 0x80, 0})}));
  ASSERT_TRUE(font);
  ZaGePoint2d advance;
  ZaResult result;
  EXPECT_EQ(drawn(font.get(), 0x8140, advance, result),
            (std::vector<std::string>{"polyline (2,3) (2,7) (6,7)", "polyline (0,0) (1,0)"}));
  EXPECT_EQ(pt(advance), "(1,0)");
}

// Catches a missing fallback to the base font, a wrong scale of it, and a
// character drawn although its subshape exists nowhere.
TEST(FontBigFont, SubshapeFromBaseFont) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxBigFont> font =
      loadBig(bigFontFile({{0x81, 0x9F}}, 8, 0, 8, {shape(0x8141, {7, 66, 0x14, 0})}));
  ASSERT_TRUE(font);
  ZaGePoint2d advance;
  ZaResult result;
  EXPECT_TRUE(drawn(font.get(), 0x8141, advance, result).empty());
  EXPECT_EQ(result, eCharacterNotFound);
  EXPECT_EQ(pt(advance), "(0,0)");
  ZaSmartPtr<ZaShxFont> base = programFont({{66, {9, 21, 0, 0, 0, 0}}}, 21);
  font->setBaseFont(base.get());
  EXPECT_EQ(drawn(font.get(), 0x8141, advance, result), std::vector<std::string>{"polyline (0,0) (8,0) (8,1)"});
  EXPECT_EQ(result, eOk);
}

// Catches a file without index entries read wrongly, and definition areas
// that are empty or start past the end accepted.
TEST(FontBigFont, EmptyIndexAndBadDefinitionArea) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxBigFont> font = loadBig(bigFontFile({{0x81, 0x9F}}, 12, 3, 12, {}));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->getAbove(), 12.0);
  EXPECT_EQ(font->getBelow(), 3.0);
  ZaShxFont::CodeArray codes;
  EXPECT_EQ(font->getAvailableChars(codes), 0);
  Bytes noDefinitions = header("TEST bigfont 1.0");
  putU16(noDefinitions, 0);
  putU16(noDefinitions, 0);
  putU16(noDefinitions, 0);
  EXPECT_ZA_ERROR(loadFont(noDefinitions), eInvalidIndex);
  Bytes countPastEnd = bigFontFile({}, 12, 3, 12, {});
  countPastEnd[header("TEST bigfont 1.0").size() + 2] = 0x40;  // 64 index entries that are not there
  EXPECT_ZA_ERROR(loadFont(countPastEnd), eEndOfFile);
}

}  // namespace zatest_FontBigFontTest
