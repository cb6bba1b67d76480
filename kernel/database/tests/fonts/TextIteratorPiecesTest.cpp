#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "fonts/TextIteratorTestSupport.h"
#include "database/fonts/ZaAnsiTextIterator.h"
#include "database/fonts/ZaTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_TextIteratorPiecesTest {

// Every (piece length, group code) of a text cut by breakSafely, up to the 0.
std::vector<std::pair<int, int>> pieces(const std::wstring& text, int maxLen) {
  ZaTextIterator it(text.c_str(), -1, false, CP_ANSI_1252, nullptr, nullptr);
  std::vector<std::pair<int, int>> out;
  for (int guard = 0; guard < 100; ++guard) {
    ZaString piece(L"stale");
    const int code = it.breakSafely(maxLen, piece);
    out.emplace_back(piece.getLength(), code);
    if (code == 0) break;
  }
  return out;
}

std::vector<std::pair<int, int>> ansiPieces(const std::string& text, int maxLen, ZaCodePageId cp = CP_ANSI_1252) {
  const ZaAnsiString s(text.data(), int(text.size()));
  ZaAnsiTextIterator it(s, cp);
  std::vector<std::pair<int, int>> out;
  for (int guard = 0; guard < 100; ++guard) {
    ZaAnsiString piece("stale");
    const int code = it.breakSafely(maxLen, piece);
    out.emplace_back(piece.getLength(), code);
    if (code == 0) break;
  }
  return out;
}

std::string bytes(const ZaAnsiString& s) { return std::string(s.c_str(), std::size_t(s.getLength())); }

using P = std::vector<std::pair<int, int>>;

// Catches pieces of the wrong length or group code, a lost last piece, and
// a text that ends exactly at the limit.
TEST(TextIteratorPieces, BreakSafelyLengths) {
  EXPECT_EQ(pieces(std::wstring(600, L'x'), 250), (P{{250, 3}, {250, 3}, {100, 1}, {0, 0}}));
  EXPECT_EQ(pieces(std::wstring(500, L'x'), 250), (P{{250, 3}, {250, 3}, {0, 0}}));
  EXPECT_EQ(pieces(std::wstring(251, L'x'), 250), (P{{250, 3}, {1, 1}, {0, 0}}));
  EXPECT_EQ(pieces(L"", 250), (P{{0, 0}}));
}

// Catches a piece that splits a code or hands out decoded text.
TEST(TextIteratorPieces, BreakSafelyKeepsCodesWhole) {
  const std::wstring text = std::wstring(248, L'x') + L"%%d" + std::wstring(10, L'y');
  ZaTextIterator it(text.c_str(), -1, false, CP_ANSI_1252, nullptr, nullptr);
  ZaString piece;
  EXPECT_EQ(it.breakSafely(250, piece), 3);
  ASSERT_EQ(piece.getLength(), 251);
  EXPECT_EQ(std::wstring(piece.c_str() + 248), L"%%d");
  for (const wchar_t* rest : {L"%%d", L"%%u"}) {
    ZaTextIterator r(rest, -1, false, CP_ANSI_1252, nullptr, nullptr);
    EXPECT_EQ(r.breakSafely(250, piece), 1);
    EXPECT_EQ(std::wstring(piece.c_str()), rest);
  }
}

// Catches style words that miss a toggle and a font test that stops the
// collection.
TEST(TextIteratorPieces, TextAsDByteWithStyleWords) {
  for (bool hasA : {true, false}) {
    FlagFont font(ZaFont::kTrueTypeFont, hasA ? std::set<wchar_t>{L'a', L'b'} : std::set<wchar_t>{L'b'});
    ZaTextIterator it(L"a%%ub", -1, false, CP_ANSI_1252, &font, nullptr);
    ZaArray<wchar_t> chars;
    ZaArray<unsigned short> flags;
    EXPECT_EQ(it.getTextAsDByte(chars, &flags), hasA);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0], L'a');
    EXPECT_EQ(chars[1], L'b');
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 0x4);
  }
}

// Catches characters kept in a code page that reads them differently, and
// escapes of the wrong form.
TEST(TextIteratorPieces, ConvertToCodePage) {
  const struct {
    const wchar_t* text;
    ZaCodePageId textCp, target;
    std::string expected;
  } cases[] = {
      {L"\u00E9\u30A2%%d", CP_ANSI_1252, CP_ANSI_1252, "\xE9\\U+30A2%%d"},
      {L"\u00E9", CP_ANSI_1252, CP_ANSI_1250, "\\U+00E9"},
      {L"\U0001F600", CP_ANSI_1252, CP_ANSI_1252, "\\U+F600"},
      {L"\x7F", CP_ANSI_1252, CP_ANSI_1252, "\x7F"},
      {L"\\M+18140", CP_ANSI_1252, CP_ANSI_1252, "\\M+18140"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaTextIterator it(c.text, -1, false, c.textCp, nullptr, nullptr);
    EXPECT_EQ(bytes(it.convertToCodePage(c.target, CP_UNDEFINED)), c.expected);
    EXPECT_EQ(*it.currPos(), 0);
  }
  // An explicit length bounds the conversion as it bounds reading.
  ZaTextIterator bounded(L"abc", 2, false, CP_ANSI_1252, nullptr, nullptr);
  EXPECT_EQ(bytes(bounded.convertToCodePage(CP_ANSI_1252, CP_UNDEFINED)), "ab");
}

// Catches double-byte output without the code page data (U+3042 is 82 A0
// in code page 932).
TEST(TextIteratorPieces, ConvertToEastAsianCodePage) {
  if (!loadCodePageData()) GTEST_SKIP() << "code-page data file not built";
  const struct {
    const wchar_t* text;
    ZaCodePageId textCp;
    std::string expected;
  } cases[] = {
      {L"\u3042\u00E9", CP_ANSI_1252, "\\U+3042\xE9"},
      {L"\u3042", CP_ANSI_932, "\x82\xA0"},
      {L"\u3042", CP_DOS932, "\x82\xA0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaTextIterator it(c.text, -1, false, c.textCp, nullptr, nullptr);
    EXPECT_EQ(bytes(it.convertToCodePage(CP_ANSI_932, CP_UNDEFINED)), c.expected);
  }
}

// Catches wrong names, a lookup that depends on letter case or accepts a
// near name, and ids outside the table that do not throw.
TEST(TextIteratorCodePages, NamesAndIds) {
  EXPECT_EQ(std::wstring(getCodePageStr(30).c_str()), L"ansi_1252");
  EXPECT_EQ(std::wstring(getCodePageStr(45).c_str()), L"cnt");
  EXPECT_EQ(std::wstring(getCodePageStr(23).c_str()), L"mac-roman");
  EXPECT_ZA_ERROR(getCodePageStr(46), eInvalidInput);
  EXPECT_ZA_ERROR(getCodePageStr(-1), eInvalidInput);
  const std::pair<const wchar_t*, int> names[] = {{L"ANSI_932", 38}, {L"Dos932", 22}, {L"cnt", 45},
                                                  {L"", 0},          {L"ansi 1252", 0}, {L"Ansi_1252", 30}};
  for (const auto& [name, id] : names) EXPECT_EQ(GetCPageIdByName(name), id) << name;
  for (int id = 0; id <= 45; ++id) {
    const bool multi = id == 22 || id == 24 || id == 25 || id == 26 || id == 31 || (id >= 38 && id <= 42);
    EXPECT_EQ(IsMultiByteCodePage(ZaCodePageId(id)), multi) << id;
    EXPECT_EQ(isAsianCodepage(ZaCodePageId(id)), multi) << id;
    EXPECT_EQ(GetCPageIdByName(getCodePageStr(id)), id);
  }
  EXPECT_EQ(reMapCodepage(CP_DOS932), '1');
  EXPECT_EQ(reMapCodepage(CP_ANSI_932), '1');
  EXPECT_EQ(reMapCodepage(CP_GB2312), '5');
  EXPECT_EQ(reMapCodepage(CP_ANSI_1252), '0');
  EXPECT_EQ(mapCodepage('1'), CP_ANSI_932);
  EXPECT_EQ(mapCodepage(short(0x100 + '2')), CP_ANSI_950);
  EXPECT_EQ(mapCodepage('0'), CP_UNDEFINED);
  EXPECT_EQ(mapCodepage('6'), CP_UNDEFINED);
  EXPECT_EQ(std::wstring(zadbConvertTextToCodePage(L"\u00E9x", CP_ANSI_1252, CP_ANSI_932).c_str()), L"\u00E9x");
}

// Catches single bytes that are not sign-extended and 8-bit pieces that
// exceed maxLen - 1 bytes or lose the last bytes.
TEST(TextIteratorCodePages, AnsiIteratorSingleByte) {
  const ZaAnsiString e9("\xE9");
  ZaAnsiTextIterator it(e9, CP_ANSI_1252);
  const int c = it.nextChar();
  EXPECT_LT(c, 0);
  EXPECT_EQ(c & 0xFF, 0xE9);
  EXPECT_EQ(it.nextChar(), 0);
  EXPECT_EQ(ansiPieces(std::string(600, 'x'), 250), (P{{249, 3}, {249, 3}, {102, 1}, {0, 0}}));
  EXPECT_EQ(ansiPieces(std::string(251, 'x'), 250), (P{{249, 3}, {2, 1}, {0, 0}}));
  EXPECT_EQ(ansiPieces(std::string(250, 'x'), 250), (P{{249, 3}, {1, 1}, {0, 0}}));
  EXPECT_EQ(ansiPieces("", 250), (P{{0, 0}}));
  EXPECT_TRUE(ZaAnsiTextIterator::ZaAnsiTextIteratorNotRequired("abc", CP_ANSI_1252));
  EXPECT_FALSE(ZaAnsiTextIterator::ZaAnsiTextIteratorNotRequired("a\\b", CP_ANSI_1252));
  EXPECT_FALSE(ZaAnsiTextIterator::ZaAnsiTextIteratorNotRequired("abc", CP_ANSI_932));
}

// Catches digits read past the end of the text.
TEST(TextIteratorCodePages, AnsiDigitsStopAtTheEnd) {
  const ZaAnsiString text("1F");
  ZaAnsiTextIterator hex(text, CP_ANSI_1252);
  EXPECT_EQ(hex.appendDigits(4, true), 0x1F);
  ZaAnsiTextIterator dec(text, CP_ANSI_1252);
  EXPECT_EQ(dec.appendDigits(4, false), 1);
  ZaAnsiTextIterator noCheck(text, CP_ANSI_1252);
  EXPECT_EQ(noCheck.appendDigitsNoCheck(8, true), 0x1F);
  EXPECT_EQ(noCheck.nextChar(), 0);
}

// Catches a double-byte character split into two (0x82A0 is a lead byte
// and its trail in code page 932).
TEST(TextIteratorCodePages, AnsiIteratorDoubleByte) {
  if (!loadCodePageData()) GTEST_SKIP() << "code-page data file not built";
  const ZaAnsiString text("\x41\x82\xA0\x42");
  ZaAnsiTextIterator it(text, CP_ANSI_932);
  EXPECT_EQ(it.nextChar(), 0x41);
  EXPECT_EQ(it.nextChar() & 0xFFFF, 0x82A0);
  EXPECT_EQ(it.nextChar(), 0x42);
  EXPECT_EQ(it.nextChar(), 0);
  EXPECT_EQ(ansiPieces("\x82\xA0", 250, CP_ANSI_932), (P{{2, 1}, {0, 0}}));
  // A piece ends before a double-byte character that would cross the limit.
  EXPECT_EQ(ansiPieces("ab\x82\xA0", 4, CP_ANSI_932), (P{{2, 3}, {2, 1}, {0, 0}}));
}

}  // namespace zatest_TextIteratorPiecesTest
