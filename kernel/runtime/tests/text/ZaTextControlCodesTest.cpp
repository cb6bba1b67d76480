// Tests of escapes, full-width forms, %% control codes with their toggle
// ranges, and text checksums.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/text/ZaCharMapper.h"
#include "ZaCharMapperTestUtil.h"
#include "ZaFontTestStub.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaTextControlCodesTest {

// A font that has the diameter sign U+2205 or not.
class TestFont : public ZaFontTestStub {
 public:
  explicit TestFont(bool hasDiameter) : m_hasDiameter(hasDiameter) {}
  bool hasCharacter(wchar_t ch) const override { return m_hasDiameter && ch == L'\u2205'; }
  void addRef() override {}
  void release() override {}

 private:
  bool m_hasDiameter;
};

std::wstring str(const ZaString& s) { return std::wstring(s.c_str(), std::size_t(s.getLength())); }

std::vector<int> rangesOf(const ZaInt32Array& a) { return std::vector<int>(a.begin(), a.end()); }

ZaInt32Array makeRanges(std::initializer_list<int> values) {
  ZaInt32Array a;
  for (int v : values) a.append(v);
  return a;
}

// Runs containsSpecialSequence on a copy; returns the rewritten text.
std::wstring special(const std::wstring& in, const ZaFont* font, ZaInt32Array& ranges, bool& result) {
  ZaString text(in.c_str(), static_cast<int>(in.size()));
  result = ZaCharMapper::containsSpecialSequence(text, font, ranges);
  return str(text);
}

// Starts each test with a fresh table and, when built, the generated data
// file, so "\M+" escapes decode.
class ZaTextCodes : public ZaCharMapperFresh {
 protected:
  void SetUp() override {
    ZaCharMapperFresh::SetUp();
#ifdef ZA_VORUVO_DAT
    if (std::filesystem::exists(ZA_VORUVO_DAT)) {
      m_haveFile = ZaCharMapper::initialize(ZaString(std::filesystem::path(ZA_VORUVO_DAT).wstring().c_str())) == eOk;
    }
#endif
  }
  bool m_haveFile = false;
};

// Catches wrong toggle positions (original instead of rewritten text) and a
// missing switch-off at the end.
TEST_F(ZaTextCodes, TogglesAndDegree) {
  ZaInt32Array ranges;
  bool result = true;
  EXPECT_EQ(special(L"%%uAB%%u%%dC", nullptr, ranges, result), L"AB\u00B0C");
  EXPECT_FALSE(result);
  EXPECT_EQ(rangesOf(ranges), (std::vector<int>{0, 1, 2, 0, 4, 0}));

  // Toggles at one position merge; the end switch-off merges into the last.
  ZaInt32Array mixed;
  EXPECT_EQ(special(L"%%Ka%%o%%Ub%%k", nullptr, mixed, result), L"ab");
  EXPECT_EQ(rangesOf(mixed), (std::vector<int>{0, 4, 1, 7, 2, 0}));
}

// Catches wrong replacements of the single control codes and escapes.
TEST_F(ZaTextCodes, ReplacementTable) {
  const TestFont withDiameter(true);
  const TestFont withoutDiameter(false);
  const struct {
    const wchar_t* in;
    const ZaFont* font;
    const wchar_t* out;
  } cases[] = {
      {L"%%c", &withDiameter, L"\u2205"},   {L"%%C", &withoutDiameter, L"\u00D8"},
      {L"%%c", nullptr, L"\u00D8"},         {L"%%%", nullptr, L"%"},
      {L"%%x", nullptr, L"x"},              {L"%%P%%D", nullptr, L"\u00B1\u00B0"},
      {L"%%65", nullptr, L"A"},             {L"%%065", nullptr, L"A"},
      {L"%%0651", nullptr, L"A1"},          {L"%%000", nullptr, L"0"},
      {L"%%0", nullptr, L"0"},              {L"%%", nullptr, L""},
      {L"ab%", nullptr, L"ab%"},            {L"%%\\U+0041", nullptr, L"A"},
      {L"\\U+0041b", nullptr, L"Ab"},       {L"\\u+00e9", nullptr, L"\u00E9"},
      {L"\\U+00G1", nullptr, L"\\U+00G1"},  {L"\\U+004", nullptr, L"\\U+004"},
      {L"\\X+0041", nullptr, L"\\X+0041"},  {L"\\M+6ABCD", nullptr, L"\\M+6ABCD"},
      {L"\\M+1", nullptr, L"\\M+1"},        {L"x\\", nullptr, L"x\\"},
  };
  for (const auto& c : cases) {
    ZaInt32Array ranges;
    bool result = true;
    EXPECT_EQ(special(c.in, c.font, ranges, result), c.out) << c.in;
    EXPECT_FALSE(result) << c.in;
    EXPECT_TRUE(ranges.isEmpty()) << c.in;
  }
}

// Catches an undecodable "\M+" that is dropped, or a walk that goes on after it.
TEST_F(ZaTextCodes, DoubleByteEscapes) {
  if (!m_haveFile) GTEST_SKIP() << "no data file";
  ZaInt32Array ranges;
  bool result = true;
  // Expected characters from python3: b"\x82\xa0".decode("cp932") is U+3042,
  // b"\xa4\x40".decode("cp950") is U+4E00.
  EXPECT_EQ(special(L"\\M+182A0z\\m+2a440", nullptr, ranges, result), L"\u3042z\u4E00");
  EXPECT_FALSE(result);
  EXPECT_EQ(special(L"%%ua%%d\\M+1FFFFb%%d", nullptr, ranges, result), L"a\u00B0\\M+1FFFFb%%d");
  EXPECT_TRUE(result);
  EXPECT_EQ(rangesOf(ranges), (std::vector<int>{0, 1}));
  EXPECT_EQ(str(ZaCharMapper::convertCIFcoding(ZaString(L"\\M+182A0\\M+1FFFF"))), L"\u3042\\M+1FFFF");
}

// Catches reads past the end on every cut-short form of each sequence.
TEST_F(ZaTextCodes, TruncatedInput) {
  const std::wstring full = L"%%u%%123%%c\\U+00e9\\M+182A0\\u+12%%";
  for (std::size_t n = 0; n <= full.size(); ++n) {
    std::vector<wchar_t> exact(full.begin(), full.begin() + std::ptrdiff_t(n));
    ZaString text(exact.data(), static_cast<int>(n));
    ZaInt32Array ranges;
    ZaCharMapper::containsSpecialSequence(text, nullptr, ranges);
    EXPECT_LE(text.getLength(), static_cast<int>(n));
    ZaCharMapper::convertCIFcoding(ZaString(exact.data(), static_cast<int>(n)));
    ZaCharMapper::embedTextRawData(text, makeRanges({0, 1, int(n) + 5, 0, -3, 2}), nullptr, nullptr);
  }
}

// Catches escapes decoded without an upper-case marker, past a zero
// character, or when cut short.
TEST_F(ZaTextCodes, ConvertCIFcoding) {
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"a\\U+0041\\u+0062", L"aAb"},
      {L"\\u+0041", L"\\u+0041"},
      {L"\\U+004", L"\\U+004"},
      {L"\\U+zz41\\U+", L"\\U+zz41\\U+"},
      {std::wstring(L"\\U+0041\0\\U+0042", 15), L"A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    EXPECT_EQ(str(ZaCharMapper::convertCIFcoding(ZaString(c.in.c_str(), int(c.in.size())))), c.out);
  }
}

// Catches the ends of the full-width blocks being converted or skipped, and
// a lead byte at the end reading past it.
TEST(ZaTextConversion, AlphaNumJapanese) {
  EXPECT_EQ(str(ZaCharMapper::convertAlphaNumJapanese(ZaString(L"\uFF21\uFF41\uFF10"))), L"Aa0");
  EXPECT_EQ(str(ZaCharMapper::convertAlphaNumJapanese(ZaString(L"\uFF01\uFF5E\uFF00\uFF5F"))),
            L"!~\uFF00\uFF5F");
  const struct {
    std::string in;
    std::string out;
  } narrow[] = {
      {"\x82\x60\x82\x81\x82\x4F", "Aa0"},
      {"\x82\x58\x82\x79\x82\x9A", "9Zz"},
      {"\x82\x4E\x82\x9B", "\x82\x4E\x82\x9B"},
      {"x\x82", "x\x82"},
      {std::string("\x82\x60\0\x82\x60", 5), "A"},
  };
  for (const auto& c : narrow) {
    SCOPED_TRACE(tableRow(narrow, c));
    const ZaAnsiString in(c.in.data(), static_cast<int>(c.in.size()));
    EXPECT_EQ(std::string(ZaCharMapper::convertAlphaNumJapanese(in).c_str()), c.out);
  }
}

// Catches lost toggles, wrong marker order and text read past its end.
TEST(ZaTextConversion, EmbedTextRawData) {
  int length = -1;
  bool flag = true;
  const ZaString text(L"AB\u00B0C");
  EXPECT_EQ(str(ZaCharMapper::embedTextRawData(text, makeRanges({0, 1, 2, 0, 4, 0}), &length, &flag)),
            L"%%uAB%%u\u00B0C");
  EXPECT_EQ(length, 10);
  EXPECT_FALSE(flag);
  length = -1;
  flag = true;
  EXPECT_EQ(str(ZaCharMapper::embedTextRawData(text, ZaInt32Array(), &length, &flag)), L"AB\u00B0C");
  EXPECT_EQ(length, -1);
  EXPECT_TRUE(flag);
  EXPECT_EQ(str(ZaCharMapper::embedTextRawData(text, makeRanges({0, 7, 1, 0}), nullptr, nullptr)),
            L"%%k%%o%%uA%%k%%o%%u");
  EXPECT_EQ(str(ZaCharMapper::embedTextRawData(text, makeRanges({0, 1, 100, 0}), nullptr, nullptr)),
            L"%%uAB\u00B0C%%u");
  EXPECT_EQ(str(ZaCharMapper::embedTextRawData(text, makeRanges({0, 4, 2}), nullptr, nullptr)), L"%%k");
}

// Catches unsigned bytes, products that do not wrap in 32 bits or positions counted from 0.
TEST(ZaTextConversion, CheckSumUnicode) {
  EXPECT_EQ(ZaCharMapper::getCheckSumUnicode(ZaString(L"ab")), 293.0);
  EXPECT_EQ(ZaCharMapper::getCheckSumUnicode(ZaString(L"")), 0.0);
  // 1 * 1 + (2 * 0x7FFFFFFF wrapped to -2) = -1
  const wchar_t wraps[] = {1, 0x7FFFFFFF};
  EXPECT_EQ(ZaCharMapper::getCheckSumUnicode(ZaString(wraps, 2)), -1.0);
  EXPECT_EQ(ZaCharMapper::getCheckSumAnsi(ZaAnsiString("ab")), 293.0);
  EXPECT_EQ(ZaCharMapper::getCheckSumAnsi(ZaAnsiString("a\xFF")), 97.0 - 2.0);
  EXPECT_EQ(ZaCharMapper::getCheckSumAnsi(ZaAnsiString("")), 0.0);
}

}  // namespace zatest_ZaTextControlCodesTest
