#include "database/fonts/ZaTextIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/testsupport/FontTestSupport.h"
#include "fonts/TextIteratorTestSupport.h"

namespace zatest_TextIteratorTest {

using Codes = std::vector<int>;

FlagFont g_trueType(ZaFont::kTrueTypeFont, {L'a', L'b', 0x2205});
FlagFont g_trueTypeNoDiameter(ZaFont::kTrueTypeFont, {L'a'});
FlagFont g_shape10(ZaFont::kShapeFont10, {127, 237, 241});
FlagFont g_shape10Bare(ZaFont::kShapeFont10, {});
FlagFont g_unicodeShape(ZaFont::kUnicodeFont, {});
FlagFont g_anyBig(ZaFont::kBigFont, {});

Codes chars(const std::wstring& s) { return Codes(s.begin(), s.end()); }

struct Case {
  const wchar_t* text;
  ZaFont* font;
  ZaFont* big;
  bool raw;
  int length;
  Codes expected;
};

// Catches wrong decoding of the percent codes and escapes, codes of the
// wrong font kind, and escapes or codes cut short at the end of the text
// (or at an explicit length) that are decoded or read past the end.
TEST(TextIterator, CodesAndEscapesTable) {
  const Case cases[] = {
      {L"a%%db", nullptr, nullptr, false, -1, {'a', 256, 'b'}},
      {L"a%%db", &g_trueType, nullptr, false, -1, {'a', 176, 'b'}},
      {L"%%p%%P", nullptr, nullptr, false, -1, {257, 257}},
      {L"%%p", &g_trueType, nullptr, false, -1, {177}},
      {L"%%c", &g_trueType, nullptr, false, -1, {0x2205}},
      {L"%%c", &g_trueTypeNoDiameter, nullptr, false, -1, {216}},
      {L"%%C", &g_shape10, nullptr, false, -1, {237}},
      {L"%%c", &g_shape10Bare, nullptr, false, -1, {129}},
      {L"%%d%%p", &g_shape10Bare, nullptr, false, -1, {248, 128}},
      {L"%%%", nullptr, nullptr, false, -1, {'%'}},
      {L"%%d", nullptr, nullptr, true, -1, {'%', '%', 'd'}},
      {L"%%65", nullptr, nullptr, false, -1, {'A'}},
      {L"%%0651", nullptr, nullptr, false, -1, {'A', '1'}},
      {L"%%256", &g_shape10, nullptr, false, -1, {127}},
      {L"%%256", &g_shape10Bare, nullptr, false, -1, {248}},
      {L"%%256", nullptr, nullptr, false, -1, {256}},
      {L"%%258", &g_trueType, nullptr, false, -1, {258}},
      {L"%%xy", nullptr, nullptr, false, -1, {'x', 'y'}},
      {L"%%xy", nullptr, &g_anyBig, false, -1, {'y'}},
      {L"%%vw", nullptr, nullptr, false, -1, {'v', 'w'}},
      {L"\\U+00B0", nullptr, nullptr, false, -1, {256}},
      {L"\\u+00b0", &g_trueType, nullptr, false, -1, {176}},
      {L"\\U+0041b", nullptr, nullptr, false, -1, {'A', 'b'}},
      {L"\\U+00G0", nullptr, nullptr, false, -1, chars(L"\\U+00G0")},
      {L"\\M+08140", nullptr, nullptr, false, -1, {0x8140}},
      {L"\\M+68140", nullptr, nullptr, false, -1, chars(L"\\M+68140")},
      // Cut short at the end of the text.
      {L"ab\\U+00", nullptr, nullptr, false, -1, chars(L"ab\\U+00")},
      {L"\\M+1814", nullptr, nullptr, false, -1, chars(L"\\M+1814")},
      {L"x%%", nullptr, nullptr, false, -1, {'x'}},
      {L"x%", nullptr, nullptr, false, -1, {'x', '%'}},
      {L"%%u", nullptr, nullptr, false, -1, {}},
      {L"a%%1", nullptr, nullptr, false, -1, {'a', 1}},
      // Cut short by an explicit length over a longer buffer.
      {L"ab%%d", nullptr, nullptr, false, 3, {'a', 'b', '%'}},
      {L"\\U+00B0", nullptr, nullptr, false, 6, chars(L"\\U+00B")},
      {L"%%123", nullptr, nullptr, false, 4, {12}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(c.text, c.font, c.big, c.raw, c.length), c.expected) << std::wstring(c.text).c_str();
  }
}

// Catches special codes that lose the character the text gave.
TEST(TextIterator, SourceCharOfSymbols) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"%%d", 0xB0}, {L"%%p", 0xB1}, {L"%%c", 0x2300}, {L"\\U+00B0", 0xB0}, {L"%%258", 0x2300}, {L"%%65", 'A'}};
  for (const auto& [text, source] : cases) {
    ZaTextIterator it(text, -1, false, CP_ANSI_1252, &g_shape10, nullptr);
    it.nextChar();
    EXPECT_EQ(it.currProperties().sourceChar, source) << text;
  }
}

// Catches toggles that produce a character, do not flip, or leak into raw text.
TEST(TextIterator, UnderlineOverlineStrikeToggles) {
  ZaTextIterator it(L"a%%ub%%uc%%O%%kd", -1, false, CP_ANSI_1252, nullptr, nullptr);
  std::vector<std::string> seen;
  for (int c = it.nextChar(); c != 0; c = it.nextChar()) {
    const ZaTextCharProperties& p = it.currProperties();
    seen.push_back(std::string(1, char(c)) + (p.underlined ? "u" : "") + (p.overlined ? "o" : "") +
                   (p.struckThrough ? "k" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "bu", "c", "dok"}));
  ZaTextIterator raw(L"%%ua", -1, true, CP_ANSI_1252, nullptr, nullptr);
  readAll(raw);
  EXPECT_FALSE(raw.currProperties().underlined);
}

// Catches a last-character mark set late or cleared, and an end read that
// changes the character operator* reports.
TEST(TextIterator, LastCharAndEnd) {
  ZaTextIterator it(L"ab", -1, false, CP_ANSI_1252, nullptr, nullptr);
  EXPECT_EQ(*it, 'a');
  EXPECT_FALSE(it.currProperties().lastChar);
  EXPECT_EQ(it.nextChar(), 'b');
  EXPECT_TRUE(it.currProperties().lastChar);
  EXPECT_EQ(it.nextChar(), 0);
  EXPECT_EQ(it.nextChar(), 0);
  EXPECT_EQ(*it, 'b');
  EXPECT_TRUE(it.currProperties().valid);

  ZaTextIterator asIs(L"%%d", 2, false, CP_ANSI_1252, nullptr, nullptr);
  EXPECT_EQ(asIs.nextCharAsIs(), '%');
  EXPECT_EQ(asIs.nextCharAsIs(), '%');
  const wchar_t* end = asIs.currPos();
  EXPECT_EQ(asIs.nextCharAsIs(), 0);
  EXPECT_EQ(asIs.currPos(), end);
}

// Catches a tolerance divider that ends the text or is not reported.
TEST(TextIterator, ToleranceDivider) {
  ZaTextIterator it(L"a%%vb", -1, false, CP_ANSI_1252, nullptr, nullptr);
  it.setProcessToleranceDivider(true);
  EXPECT_EQ(it.nextChar(), 'a');
  EXPECT_FALSE(it.toleranceDividerMet());
  EXPECT_EQ(it.nextChar(), 0);
  EXPECT_TRUE(it.toleranceDividerMet());
  EXPECT_EQ(it.nextChar(), 'b');
  EXPECT_FALSE(it.toleranceDividerMet());
}

// Catches wrong Asian ranges and the ideographic space in the narrow test.
TEST(TextIterator, AsianMarks) {
  const std::pair<wchar_t, bool> plain[] = {{0x3000, false}, {0x3003, true}, {0x4E00, true}, {0x3001, false},
                                            {0x3002, false}, {0xAC00, true}, {0xFF21, true}, {'a', false}};
  for (const auto& [ch, asian] : plain) {
    const wchar_t text[2] = {ch, 0};
    ZaTextIterator it(text, -1, false, CP_ANSI_1252, nullptr, nullptr);
    it.nextChar();
    EXPECT_EQ(it.currProperties().asian, asian) << int(ch);
  }
  const wchar_t space[2] = {0x3000, 0};
  ZaTextIterator tt(space, -1, false, CP_ANSI_1252, &g_trueType, nullptr);
  tt.nextChar();
  EXPECT_TRUE(tt.currProperties().asian);
}

// Catches a non-Unicode shape font that receives Unicode instead of the
// code of the text's code page, and a Unicode font that receives the code.
TEST(TextIterator, ShapeFontCodePage) {
  EXPECT_EQ(readAll(L"\u201Aa", &g_shape10Bare), (Codes{0x82, 'a'}));
  EXPECT_EQ(readAll(L"\u00E9", &g_shape10Bare), (Codes{0xE9}));
  EXPECT_EQ(readAll(L"\u201A", &g_unicodeShape), (Codes{0x201A}));
}

// A big font with lead bytes 0x81 to 0x84 and the given codes.
ZaSmartPtr<ZaShxFont> bigFontWith(std::vector<std::uint16_t> codes, const wchar_t* fileName) {
  std::vector<ShapeDef> shapes;
  for (std::uint16_t c : codes) shapes.push_back(shape(c, {0x14, 0}));
  ZaSmartPtr<ZaShxFont> big = loadFont(bigFontFile({{0x81, 0x84}}, 8, 2, 8, shapes));
  if (big) big->setFileName(fileName);
  return big;
}

// Catches two stored bytes of a big-font code that are not paired when no
// big-font code page is known, and a digit trail byte marked Asian.
TEST(TextIterator, BigFontPairsStoredBytes) {
  FontRuntime rt;
  ZaSmartPtr<ZaShxFont> big = bigFontWith({0x82A0, 0x8231}, L"mybig.shx");
  ASSERT_FALSE(big.isNull());
  const wchar_t text[] = {0x82, 0xA0, 0x82, L'1', 0};
  ZaTextIterator it(text, -1, false, CP_ANSI_1252, &g_shape10Bare, big.get());
  EXPECT_EQ(it.nextChar(), 0x82A0);
  EXPECT_TRUE(it.currProperties().inBigFont);
  EXPECT_TRUE(it.currProperties().asian);
  EXPECT_EQ(it.nextChar(), 0x8231);
  EXPECT_FALSE(it.currProperties().asian);
  EXPECT_EQ(it.nextChar(), 0);
  // A lead byte at the very end is not paired with what lies beyond.
  const wchar_t lone[] = {0x82, 0xA0, 0};
  EXPECT_EQ(readAll(lone, &g_shape10Bare, big.get(), false, 1), (Codes{0x82}));
}

// Catches "\M+" and big-font mapping that ignore the code page data
// (0x8140 is U+3000 and 0x82A0 is U+3042 in code page 932).
TEST(TextIterator, EastAsianCodePages) {
  FontRuntime rt;
  if (!loadCodePageData()) GTEST_SKIP() << "code-page data file not built";
  ZaTextIterator m(L"\\M+18140", -1, false, CP_ANSI_1252, nullptr, nullptr);
  EXPECT_EQ(m.nextChar(), 0x3000);
  EXPECT_TRUE(m.currProperties().asian);
  EXPECT_EQ(m.currProperties().sourceChar, 0x3000);

  ZaSmartPtr<ZaShxFont> big = bigFontWith({0x8140, 0x82A0}, L"bigfont.shx");
  ZaTextIterator inBig(L"\\M+18140", -1, false, CP_ANSI_1252, nullptr, big.get());
  EXPECT_EQ(inBig.nextChar(), 0x8140);
  EXPECT_TRUE(inBig.currProperties().inBigFont);
  EXPECT_EQ(inBig.currProperties().sourceChar, 0x3000);

  ZaTextIterator plain(L"\u3042", -1, false, CP_ANSI_1252, &g_shape10Bare, big.get());
  EXPECT_EQ(plain.nextChar(), 0x82A0);
  EXPECT_TRUE(plain.currProperties().inBigFont);
  EXPECT_TRUE(plain.currProperties().asian);

  ZaTextIterator escaped(L"\\U+3042", -1, false, CP_ANSI_1252, &g_shape10Bare, big.get());
  EXPECT_EQ(escaped.nextChar(), 0x82A0);
  EXPECT_TRUE(escaped.currProperties().inBigFont);
}

// Catches the default line-spacing rules of MText lines.
TEST(TextIterator, LineStatsDefaults) {
  LineStats s;
  s.maxCharHeight = 2;
  s.tallestRunTextHeight = 2;
  EXPECT_DOUBLE_EQ(s.caclulateLineSpace(1.0), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.caclulateLineSpace(2.0), 2.0 + 4.0 / 3.0);
  LineStats t;
  t.maxStackHeight = 3;
  t.maxCharHeight = 1;
  t.tallestRunTextHeight = 6;
  t.maxTextHeight = 7;
  EXPECT_DOUBLE_EQ(t.caclulateLineSpace(1.0), 0.0);
  EXPECT_DOUBLE_EQ(t.getHeightForAligned(1), 3.0);
  EXPECT_DOUBLE_EQ(t.getHeightForAligned(0), 7.0);
}

}  // namespace zatest_TextIteratorTest
