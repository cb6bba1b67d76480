/*
 * Checks exact results of converting text between code pages and wide characters, first through
 * the toWide and toNarrow helpers and then by calling the UTF-8 routines directly. Bytes or
 * characters that have no counterpart must survive as themselves or as escapes. The tests use no
 * fixture, so their rows keep to code pages that need no data file.
 */
#include "runtime/text/ZaCharMapper.h"

#include <gtest/gtest.h>

#include <string>

#include "ZaCharMapperTestUtil.h"

namespace zatest_ZaCharMapperStringCasesTest {

// Catches wrong table rows and escapes that are not decoded or wrongly accepted.
TEST(ZaCharMapperStringCases, NarrowToWide) {
  struct Case {
    ZaCodePageId cp;
    std::string bytes;
    std::wstring chars;
  };
  const Case cases[] = {
      {CP_ANSI_1252, "\x41\x80\x8D", L"\u0041\u0080\u0164"},
      {CP_ANSI_1252, "\x93\x9E", L"\u201C\u009E"},
      {CP_UTF_8, "caf\xC3\xA9", L"caf\u00E9"},
      {CP_UTF_8, "\xFF\x41", L"\u00FF\u0041"},
      {CP_CNT, "\xE2\x82\xAC", L"\u20AC"},
      {CP_ISO8859_1, "\\U+0041\\u+00e9", L"A\u00E9"},
      {CP_ISO8859_1, "\\U+00G1", L"\\U+00G1"},
      {CP_ISO8859_1, "\\U+004", L"\\U+004"},
      {CP_UTF_8, "\\U+0041", L"\\U+0041"},
      {CP_UNDEFINED, std::string("ab\0cd", 5), L"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(toWide(c.cp, c.bytes), c.chars) << c.bytes;
}

// Catches characters that are dropped instead of escaped, and a wrong reverse table.
TEST(ZaCharMapperStringCases, WideToNarrow) {
  EXPECT_EQ(toNarrow(CP_ANSI_1252, L"\u20AC"), "\\U+20AC");
  EXPECT_EQ(toNarrow(CP_ANSI_1252, L"\u0164\u201C"), "\x8D\x93");
  EXPECT_EQ(toNarrow(CP_ISO8859_1, L"\u00E9\u4E2D"), "\xE9\\U+4E2D");
  EXPECT_EQ(toNarrow(CP_UTF_8, L"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(toWide(CP_ANSI_1252, toNarrow(CP_ANSI_1252, L"x\u20ACy")), L"x\u20ACy");
}

// Catches wrong surrogate handling and stray bytes taken as sequences.
TEST(ZaCharMapperStringCases, Utf8Routines) {
  ZaArray<char> bytes;
  const wchar_t pair[] = {0xD83D, 0xDE00, 0};
  ZaCharMapper::unicodeToUtf8(pair, 2, bytes);
  EXPECT_EQ(std::string(bytes.asArrayPtr()), "\xF0\x9F\x98\x80");
  ZaArray<wchar_t> wide;
  EXPECT_TRUE(ZaCharMapper::utf8ToUnicode("\xF0\x9F\x98\x80", 4, wide));
  ASSERT_EQ(wide.length(), 3u);
  EXPECT_EQ(wide[0], 0xD83D);
  EXPECT_EQ(wide[1], 0xDE00);
  EXPECT_TRUE(ZaCharMapper::utf8ToUnicode("\xC0\x80", 2, wide));
  // One zero character decoded from C0 80, plus the terminating zero.
  EXPECT_EQ(wide.length(), 2u);
  EXPECT_TRUE(ZaCharMapper::utf8ToUnicode("\xE2\x82\x41", 3, wide));
  EXPECT_EQ(std::wstring(wide.asArrayPtr()), L"\u0082A");
  // A false return still fills the array, here with the byte taken as a character.
  EXPECT_FALSE(ZaCharMapper::utf8ToUnicode("\x80", 1, wide));
  EXPECT_EQ(std::wstring(wide.asArrayPtr()), L"\u0080");
}

}  // namespace zatest_ZaCharMapperStringCasesTest
