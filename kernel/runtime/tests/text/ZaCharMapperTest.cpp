/*
 * Drives the mapper through tables of numeric code-page ids, covering text conversion in both
 * directions, single-code lookups, lead bytes, raw UTF-8 and the name, number and character-set
 * lookups. Tests on the ZaCharMapperText fixture expect the state in which no data file is loaded,
 * so double-byte text comes out as escapes there. The remaining tests use plain TEST, as their
 * results do not depend on that file. Many rows pair with rows of another table, so a changed
 * expectation in one usually has a counterpart to check.
 */
#include "runtime/text/ZaCharMapper.h"

#include <gtest/gtest.h>

#include <string>

#include "ZaCharMapperTestUtil.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaCharMapperTest {

using ZaCharMapperText = ZaCharMapperFresh;

// The id is a plain int, cast at the call, so that a row can use a number such as 99, whose bytes
// are expected to pass through unchanged. The bytes are a std::string so that a row can hold a
// zero byte when built with an explicit length.
struct MbCase {
  int id;
  std::string bytes;
  std::wstring expected;
};

// Catches wrong table lookups, escape parsing and double-byte fallbacks when
// narrow text becomes wide (no data file loaded).
TEST_F(ZaCharMapperText, NarrowToWide) {
  // Without pairs for a double-byte code, the result is "\M+", one digit for the code-page family
  // and the two bytes in hex. For id 38, bytes 82 A0 give digit 1 and "\M+182A0", while id 31
  // gives digit 5. When reading, "\M+10041" becomes "A" because its high byte is zero, but an
  // escape that cannot be resolved stays as typed. A lead byte followed by a zero byte comes out
  // alone and the text ends there.
  const MbCase cases[] = {
      {30, "\x41\x80\x8D", L"\x41\x80\x164"},
      {45, "caf\xC3\xA9", L"caf\xE9"},
      {46, "caf\xC3\xA9", L"caf\xE9"},
      {45, "\xFF\x41", L"\xFF\x41"},
      {45, "\\U+0041", L"\\U+0041"},        // valid UTF-8: escapes stay
      {45, "\\U+0041\xFF", L"A\xFF"},       // invalid UTF-8: escapes decoded
      {38, "\x82\xA0", L"\\M+182A0"},
      {22, "\x82\xA0", L"\\M+182A0"},
      {24, "\xA4\xA4", L"\\M+2A4A4"},
      {25, "\xB0\xA1", L"\\M+3B0A1"},
      {31, "\xC4\xE3", L"\\M+5C4E3"},
      {26, "\x82\xA0", L"\x82\xA0"},        // 1361 has no lead bytes
      {38, "\xB1", L"\xFF71"},
      {38, "\x82", L"\x82"},                // lead byte at the end
      {38, std::string("\x82\0A", 3), L"\x82"},
      {30, "\\U+0041", L"A"},
      {30, "\\u+00e9", L"\xE9"},
      {30, "\\U+00G1", L"\\U+00G1"},
      {30, "\\M+60041", L"\\M+60041"},
      {30, "\\M+182A0", L"\\M+182A0"},       // no data file: kept
      {30, "\\M+10041", L"A"},
      {30, "x\\U+004", L"x\\U+004"},        // cut by the length
      {30, std::string("AB\0CD", 5), L"AB"},
      {0, "\x80\xFF", L"\x80\xFF"},
      {1, "\xE9", L"\xE9"},
      {99, "\xE9", L"\xE9"},
  };
  for (const MbCase& c : cases) {
    EXPECT_EQ(toWide(static_cast<ZaCodePageId>(c.id), c.bytes), c.expected) << "id " << c.id << " " << c.bytes;
  }
}

// Catches an array whose length does not count the terminating zero.
TEST_F(ZaCharMapperText, ResultLengthCountsZero) {
  // The same array is used for both calls, so the second result also shows that old content is
  // replaced: the length goes from 4 (three characters and the zero) to 1.
  ZaArray<wchar_t> wide;
  ZaCharMapper::multiByteToWideChar(CP_ANSI_1252, "\x41\x80\x8D", 3, wide);
  EXPECT_EQ(wide.length(), 4u);
  ZaCharMapper::multiByteToWideChar(CP_ANSI_1252, "", 0, wide);
  EXPECT_EQ(wide.length(), 1u);
  ZaArray<char> narrow;
  ZaCharMapper::wideCharToMultiByte(CP_ANSI_1252, L"A\x164", 2, narrow);
  EXPECT_EQ(narrow.length(), 3u);
  // A length of 0 is empty text even through the UTF-8 path.
  ZaCharMapper::wideCharToMultiByte(CP_UTF_8, L"abc", 0, narrow);
  EXPECT_EQ(narrow.length(), 1u);
}

struct WbCase {
  int id;
  std::wstring chars;
  std::string expected;
};

// Catches wrong reverse lookups and malformed "\U+" escapes.
TEST_F(ZaCharMapperText, WideToNarrow) {
  // An escape holds four hex digits, so 0x1F600 has to be split: 0x1F600 - 0x10000 = 0xF600, whose
  // top bits 0x3D give D83D and whose low ten bits 0x200 give DE00. That character is built from a
  // number and needs a wchar_t wider than 16 bits. Ids 1 and 2 differ on E9: id 2 has a byte for
  // it, id 1 must escape it.
  const WbCase cases[] = {
      {30, L"\x20AC", "\\U+20AC"},
      {30, L"\x164", "\x8D"},
      {38, L"\xFF71", "\xB1"},
      {22, L"\xFF71", "\xB1"},
      {45, L"\xE9", "\xC3\xA9"},
      {46, L"\x20AC", "\xE2\x82\xAC"},
      {2, L"\xE9", "\xE9"},
      {1, L"\xE9", "\\U+00E9"},
      {38, L"\x3042", "\\U+3042"},
      {30, std::wstring(L"A\0B", 3), "A"},
      {30, std::wstring(1, wchar_t(0x1F600)), "\\U+D83D\\U+DE00"},
  };
  for (const WbCase& c : cases) {
    EXPECT_EQ(toNarrow(static_cast<ZaCodePageId>(c.id), c.chars), c.expected) << "id " << c.id;
  }
}

// Catches escapes that do not survive a trip through narrow text.
TEST_F(ZaCharMapperText, EscapesRoundTrip) {
  const std::wstring text = std::wstring(L"\x20AC x ") + wchar_t(0x1F600);
  const std::wstring back = toWide(CP_ANSI_1252, toNarrow(CP_ANSI_1252, text));
  // The trip is not an identity above U+FFFF: one wide character goes in, and its two surrogates
  // come back as separate characters.
  EXPECT_EQ(back, std::wstring(L"\x20AC x \xD83D\xDE00"));
  EXPECT_EQ(toWide(CP_ANSI_1252, toNarrow(CP_ANSI_1252, L"\\M+182A0")), L"\\M+182A0");
}

// Shared by both lookup directions: code is a code-page code in CodepageToUnicodeRows and a
// character in UnicodeToCodepage. The expected value is compared only when result is eOk.
struct CpCase {
  int id;
  unsigned int code;
  ZaResult result;
  unsigned int expected;
};

// Catches single-byte tables that differ from the published code pages or
// miss the listed exceptions, and wrong results for unloaded code pages.
TEST_F(ZaCharMapperText, CodepageToUnicodeRows) {
  // eOk with 0 means the table exists but has no character for the code, whereas eCodepageNotFound
  // means there was no table to ask. Id 30 shows why callers must tell them apart: 0x80 gives 0
  // here, yet the text conversion above keeps that byte as U+0080. Id 38 answers for single bytes
  // such as 0xDF but not for the two-byte code 0x8140 while no pairs are loaded.
  const CpCase cases[] = {
      {0, 0x80, eOk, 0x80},       {1, 0x80, eOk, 0},          {3, 0xA1, eOk, 0x104},
      {4, 0xA5, eOk, 0xA5},       {6, 0xB0, eOk, 0x410},      {7, 0xA1, eOk, 0xA1},
      {8, 0xA1, eOk, 0x2BD},      {8, 0xA2, eOk, 0x2BC},      {8, 0xA4, eOk, 0xA4},
      {8, 0xFF, eOk, 0xFF},       {9, 0xAF, eOk, 0x203E},     {9, 0xFD, eOk, 0xFD},
      {9, 0xC0, eOk, 0xC0},       {11, 0x80, eOk, 0xC7},      {27, 0x80, eOk, 0x410},
      {23, 0xBD, eOk, 0x2126},    {23, 0xDB, eOk, 0xA4},      {23, 0xF0, eOk, 0},
      {28, 0x80, eOk, 0},         {28, 0xAC, eOk, 0},         {29, 0x88, eOk, 0},
      {30, 0x80, eOk, 0},         {30, 0x81, eOk, 0},         {30, 0x8A, eOk, 0x160},
      {30, 0x8D, eOk, 0x164},     {30, 0x9E, eOk, 0},         {34, 0xCA, eOk, 0x5BA},
      {34, 0xA1, eOk, 0},         {34, 0xD8, eOk, 0},         {35, 0xC0, eOk, 0},
      {35, 0xFF, eOk, 0},         {37, 0x80, eOk, 0},         {38, 0xDF, eOk, 0xFF9F},
      {38, 0xA0, eOk, 0},         {44, 0x80, eOk, 0},         {99, 0xE9, eOk, 0xE9},
      {45, 0x80, eCodepageNotFound, 0},  {39, 0x80, eCodepageNotFound, 0},
      {38, 0x8140, eCodepageNotFound, 0}, {30, 0x41, eOk, 0x41},
  };
  for (const CpCase& c : cases) {
    wchar_t out = 0;
    EXPECT_EQ(ZaCharMapper::codepageToUnicode(c.code, static_cast<ZaCodePageId>(c.id), out), c.result)
        << "id " << c.id << " code " << c.code;
    if (c.result == eOk) {
      EXPECT_EQ(static_cast<unsigned int>(out), c.expected) << "id " << c.id << " code " << c.code;
    }
  }
}

// Catches reverse lookups that ignore the table or accept missing tables.
TEST_F(ZaCharMapperText, UnicodeToCodepage) {
  // 0x10041 guards against cutting the character to 16 bits, which would leave 0x41 and wrongly
  // find "A". The failure for 0x20AC in id 30 matches the "\U+20AC" escape in WideToNarrow.
  const CpCase cases[] = {
      {30, 0x164, eOk, 0x8D},  {30, 0x20AC, eCodepageNotFound, 0}, {38, 0xFF71, eOk, 0xB1},
      {30, 0x41, eOk, 0x41},   {39, 0xE9, eCodepageNotFound, 0},    {45, 0xE9, eCodepageNotFound, 0},
      {2, 0xE9, eOk, 0xE9},    {30, 0x10041, eCodepageNotFound, 0},
  };
  for (const CpCase& c : cases) {
    unsigned int out = 0;
    EXPECT_EQ(ZaCharMapper::unicodeToCodepage(static_cast<wchar_t>(c.code), static_cast<ZaCodePageId>(c.id), out),
              c.result)
        << "id " << c.id;
    if (c.result == eOk) {
      EXPECT_EQ(out, c.expected) << "id " << c.id;
    }
  }
}

// Catches lead-byte ranges that are off by one or ignore aliases.
TEST_F(ZaCharMapperText, LeadBytes) {
  EXPECT_TRUE(ZaCharMapper::isLeadByte(0x81, CP_DOS932));
  EXPECT_FALSE(ZaCharMapper::isLeadByte(0x81, CP_CNT));
  // The lead bytes of 932 form two ranges, one ending at 0x9F and the other at 0xFC. Single-byte
  // characters such as 0xB1 (U+FF71) lie between them, and taking one as a lead byte would swallow
  // the byte after it.
  EXPECT_TRUE(ZaCharMapper::isLeadByte(0x9F, CP_ANSI_932));
  EXPECT_FALSE(ZaCharMapper::isLeadByte(0xA0, CP_ANSI_932));
  EXPECT_TRUE(ZaCharMapper::isLeadByte(0xFC, CP_ANSI_932));
  EXPECT_FALSE(ZaCharMapper::isLeadByte(0xFD, CP_ANSI_932));
  EXPECT_TRUE(ZaCharMapper::isLeadByte(0xFE, CP_GB2312));
  EXPECT_FALSE(ZaCharMapper::isLeadByte(0x80, CP_ANSI_949));
  EXPECT_FALSE(ZaCharMapper::isLeadByte(0x81, CP_JOHAB));
}

// The ok field is the expected return value; the expected text is compared even when ok is false.
struct Utf8Case {
  std::string bytes;
  std::wstring expected;
  bool ok;
};

// Catches mis-decoded sequences, lost surrogates and a wrong failure flag.
TEST(ZaCharMapperUtf8, Decode) {
  // F4 90 80 80 would decode to 0x110000, just above the last code point 0x10FFFF, so the call
  // fails and each byte becomes a character. C0 80 yields a zero character inside the result,
  // while a raw zero byte ends the text, as in the last row.
  const Utf8Case cases[] = {
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00", true},
      {std::string("\xC0\x80", 2), std::wstring(1, L'\0'), true},
      {"\xE2\x82\x41", L"\x82\x41", true},
      {"\x80", L"\x80", false},
      {"\xE2\x82\xAC", L"\x20AC", true},
      {"\xF4\x90\x80\x80", L"\xF4\x90\x80\x80", false},
      {"\xC3", L"\xC3", false},
      {std::string("a\0b", 3), L"a", true},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaArray<wchar_t> out;
    EXPECT_EQ(ZaCharMapper::utf8ToUnicode(c.bytes.data(), static_cast<int>(c.bytes.size()), out), c.ok);
    // Stops the test before length() - 1 is used on an empty array. The explicit length below also
    // keeps the zero character of the C0 80 row in the comparison.
    ASSERT_GE(out.length(), 1u);
    EXPECT_EQ(std::wstring(out.asArrayPtr(), out.length() - 1), c.expected);
  }
  ZaArray<wchar_t> out;
  EXPECT_TRUE(ZaCharMapper::utf8ToUnicode("caf\xC3\xA9", 0, out));  // 0: up to the zero byte
  EXPECT_EQ(std::wstring(out.asArrayPtr()), L"caf\xE9");
}

// Catches wrong byte forms, unpaired surrogates and supplementary characters.
TEST(ZaCharMapperUtf8, Encode) {
  // A surrogate pair and the single wide character 0x1F600 must give the same four bytes. A lone
  // D83D is not an error: it is written as an ordinary three-byte sequence, ED A0 BD.
  const std::pair<std::wstring, std::string> cases[] = {
      {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
      {L"\xD83D", "\xED\xA0\xBD"},
      {L"\xE9\x20AC", "\xC3\xA9\xE2\x82\xAC"},
      {std::wstring(L"a\0b", 3), "a"},
  };
  for (const auto& [chars, bytes] : cases) {
    ZaArray<char> out;
    ZaCharMapper::unicodeToUtf8(chars.data(), static_cast<int>(chars.size()), out);
    ASSERT_GE(out.length(), 1u);
    EXPECT_EQ(std::string(out.asArrayPtr(), out.length() - 1), bytes);
  }
  ZaArray<char> out;
  // Here a length of 0 means up to the terminating zero, unlike wideCharToMultiByte, where it
  // means empty text.
  ZaCharMapper::unicodeToUtf8(L"\xE9", 0, out);
  EXPECT_EQ(std::string(out.asArrayPtr()), "\xC3\xA9");
}

// Catches a wrong search order or case handling in the name and number lookups.
TEST(ZaCharMapperLookup, NamesAndNumbers) {
  ZaCodePageId id = CP_ASCII;
  EXPECT_EQ(ZaCharMapper::codepageDescToId(ZaString(L"ANSI_1252"), id), eOk);
  EXPECT_EQ(id, CP_ANSI_1252);
  EXPECT_EQ(ZaCharMapper::codepageDescToId(ZaString(L"Big5"), id), eOk);
  EXPECT_EQ(id, CP_BIG5);
  // The id still holds CP_BIG5 from the call before, so the next check proves that a failed lookup
  // overwrites it.
  EXPECT_EQ(ZaCharMapper::codepageDescToId(ZaString(L"klingon"), id), eCodepageNotFound);
  EXPECT_EQ(id, CP_UNDEFINED);
  EXPECT_EQ(ZaCharMapper::codepageDescToId(ZaString(L"undefined"), id), eCodepageNotFound);
  EXPECT_EQ(id, CP_UNDEFINED);

  const std::pair<int, const wchar_t*> descs[] = {{0, L"undefined"}, {43, L"undefined"}, {99, L"undefined"},
                                                  {22, L"dos932"},   {45, L"utf_8"},      {42, L"ansi_1361"}};
  for (const auto& [cp, name] : descs) {
    ZaString out;
    // An id without a name fails but still fills in the text "undefined", which codepageDescToId
    // refuses to take back.
    const ZaResult expected = std::wstring(name) == L"undefined" ? eCodepageNotFound : eOk;
    EXPECT_EQ(ZaCharMapper::codepageIdToDesc(static_cast<ZaCodePageId>(cp), out), expected) << cp;
    EXPECT_EQ(out, ZaString(name)) << cp;
  }

  // Numbers and ids do not map one to one: id 22 gives 932, but 932 gives id 38, so a trip through
  // the number can change the id. Unknown numbers give 0.
  const std::pair<unsigned, int> ansiToId[] = {{932, 38}, {949, 40},   {1361, 42}, {10002, 24}, {20936, 31},
                                               {65001, 45}, {1252, 30}, {12345, 0}, {0, 0}};
  for (const auto& [ansi, cp] : ansiToId) {
    EXPECT_EQ(ZaCharMapper::ansiCpToZevuCp(ansi), cp) << ansi;
  }
  const std::pair<int, unsigned> idToAnsi[] = {{22, 932}, {24, 950}, {25, 949},  {26, 1361}, {31, 936},
                                               {46, 0},   {45, 65001}, {0, 0}, {23, 10000}, {-1, 0}};
  for (const auto& [cp, ansi] : idToAnsi) {
    EXPECT_EQ(ZaCharMapper::zevuCpToAnsiCp(static_cast<ZaCodePageId>(cp)), ansi) << cp;
  }
}

// Catches a wrong or missing row of the character-set tables.
TEST(ZaCharMapperLookup, CharsetsAndReordering) {
  const std::pair<unsigned, int> charsets[] = {{0, 30},   {2, 30},   {128, 38}, {129, 40}, {134, 39},
                                               {136, 41}, {161, 32}, {162, 33}, {177, 34}, {178, 35},
                                               {186, 36}, {204, 29}, {222, 37}, {238, 28}, {1, 0}, {130, 0}};
  for (const auto& [charset, cp] : charsets) {
    EXPECT_EQ(ZaCharMapper::getCodepageByCharset(static_cast<std::uint16_t>(charset)), cp) << charset;
  }
  // The results are character-set numbers, not code-page ids; the table above turns 177 into id
  // 34. The characters sit on the range edges: 0x590 and 0x6FF are the outermost ones accepted,
  // and 0x58F and 0x700 give 0.
  EXPECT_EQ(ZaCharMapper::getReorderCharsetByChar(0x5D0), 177);
  EXPECT_EQ(ZaCharMapper::getReorderCharsetByChar(0x590), 177);
  EXPECT_EQ(ZaCharMapper::getReorderCharsetByChar(0x6FF), 178);
  EXPECT_EQ(ZaCharMapper::getReorderCharsetByChar(0x58F), 0);
  EXPECT_EQ(ZaCharMapper::getReorderCharsetByChar(0x700), 0);
  EXPECT_EQ(ZaCharMapper::numValidCodepages(), 46);
  EXPECT_EQ(ZaCharMapper::systemCodePage(), CP_UTF_8);
}

// Catches support answers that ignore aliases, id 46 or the UTF-8 entry.
TEST_F(ZaCharMapperText, ConversionSupport) {
  EXPECT_TRUE(ZaCharMapper::isConversionSupported(CP_ANSI_1252));
  EXPECT_FALSE(ZaCharMapper::isConversionSupported(CP_ANSI_932));
  EXPECT_FALSE(ZaCharMapper::isConversionSupported(CP_DOS932));
  // The answer is false although UTF-8 text does convert, so it must not be read as a test of
  // whether the text conversions work.
  EXPECT_FALSE(ZaCharMapper::isConversionSupported(CP_UTF_8));
  EXPECT_TRUE(ZaCharMapper::isConversionSupported(CP_CNT));
  EXPECT_TRUE(ZaCharMapper::isConversionSupported(static_cast<ZaCodePageId>(99)));
}

}  // namespace zatest_ZaCharMapperTest
