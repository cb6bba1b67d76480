#include "runtime/text/ZaCharCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runtime/rx/ZaError.h"

namespace zatest_ZaCharCaseTest {

// Catches wrong offsets at the edges of the runs and the excluded characters.
TEST(ZaCharCase, OffsetsOfListedCharacters) {
  struct Case {
    unsigned ch;
    int toUpper;
    int toLower;
  };
  // Values from the Unicode simple case mappings (checked with Python's unicodedata).
  const Case cases[] = {
      {0x0061, -32, 0},    {0x0041, 0, 32},      {0x00FF, 121, 0},    {0x0101, -1, 0},    {0x0100, 0, 1},
      {0x017F, 0, 0},      {0x026A, 0, 0},       {0x03C2, 0, 0},      {0x1F80, 0, 0},     {0x10428, 0, 0},
      {0x0130, 0, 0},      {0x2126, 0, 0},       {0x1E9E, 0, 0},      {0x0131, 0, 0},     {0x2C65, -10795, 0},
      {0x023A, 0, 10795},  {0x0561, -48, 0},     {0x10A0, 0, 7264},   {0x1F88, 0, -8},    {0xFF41, -32, 0},
      {0x24D0, -26, 0},    {0x2D25, -7264, 0},   {0x01C4, 0, 2},      {0x01C5, 0, 0},     {0x00D7, 0, 0},
  };
  for (const Case& c : cases) {
    wchar_t ch = static_cast<wchar_t>(c.ch);
    EXPECT_EQ(getOffsetToUpper(ch), c.toUpper) << std::hex << c.ch;
    EXPECT_EQ(getOffsetToLower(ch), c.toLower) << std::hex << c.ch;
  }
}

// Catches missing or extra characters anywhere in the tables.
TEST(ZaCharCase, TablesCoverTheListedCounts) {
  int upper = 0, lower = 0, widest = 0;
  for (unsigned c = 0; c <= 0x10FFFF; ++c) {
    wchar_t ch = static_cast<wchar_t>(c);
    int u = getOffsetToUpper(ch), l = getOffsetToLower(ch);
    upper += u != 0;
    lower += l != 0;
    widest = std::max({widest, std::abs(u), std::abs(l)});
    if (c > 0xFFFF) {
      ASSERT_EQ(u | l, 0);
    }
  }
  EXPECT_EQ(upper, 846);
  EXPECT_EQ(lower, 873);
  EXPECT_EQ(widest, 10795);
}

// Catches comparisons that fold more than ASCII letters or ignore the count.
TEST(ZaCharCase, ComparisonsFoldAsciiOnly) {
  EXPECT_NE(Za_stricmp(L"caf\u00E9", L"caf\u00C9"), 0);
  EXPECT_EQ(Za_stricmp(L"Layer", L"lAYER"), 0);
  EXPECT_EQ(Za_stricmp(L"ab", L"abc"), -1);
  EXPECT_EQ(Za_stricmp(L"b", L"A"), 1);
  EXPECT_EQ(Za_strnicmp(L"abc", L"xyz", 0), 0);
  EXPECT_EQ(Za_strnicmp(L"abX", L"ABy", 2), 0);
  EXPECT_EQ(Za_stricmpA("ABC", "abc"), 0);
  EXPECT_EQ(Za_stricmpA("\xE9", "a"), 1);  // bytes compare unsigned
  EXPECT_EQ(Za_strnicmpA("a", "b", -1), 0);
  EXPECT_EQ(caseEq(L'_', L'a'), 1);  // 'a' folds to 'A' (0x41), below '_' (0x5F)
}

// Catches case changes that touch non-letters or high bytes.
TEST(ZaCharCase, InPlaceConversions) {
  wchar_t w[] = L"a\u00E9\u0561z\u00DF";
  EXPECT_EQ(Za_strupr(w), w);
  EXPECT_STREQ(w, L"A\u00C9\u0531Z\u00DF");
  EXPECT_STREQ(Za_strlwr(w), L"a\u00E9\u0561z\u00DF");
  char n[] = "a\xE9Z";
  EXPECT_STREQ(Za_struprA(n), "A\xE9Z");
  EXPECT_STREQ(Za_strlwrA(n), "a\xE9z");
  EXPECT_STREQ(Za_strrevA(n), "z\xE9" "a");
  wchar_t r[] = L"abc";
  EXPECT_STREQ(Za_strrev(r), L"cba");
}

// Catches copies that run on null pointers or into a short destination.
TEST(ZaCharCase, BoundedCopies) {
  char dst[4] = "xyz";
  auto codeOf = [](auto f) {
    try {
      f();
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  };
  EXPECT_EQ(codeOf([&] { Za_memcpy_s(dst, 2, "abc", 3); }), eBufferTooSmall);
  EXPECT_STREQ(dst, "xyz");
  EXPECT_EQ(codeOf([&] { Za_memcpy_s(nullptr, 4, "abc", 3); }), eNullObjectPointer);
  EXPECT_EQ(codeOf([&] { Za_memmove_s(dst, nullptr, 1); }), eNullObjectPointer);
  EXPECT_EQ(Za_memcpy_s(dst, 4, "abc", 3), dst);
  EXPECT_STREQ(dst, "abc");
  Za_memmove_s(dst + 1, 3, dst, 2);
  EXPECT_STREQ(dst, "aab");
  EXPECT_EQ(Za_strtoint(L"-42x"), -42);
}

std::tm march5() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  t.tm_wday = 2;
  t.tm_yday = 64;
  return t;
}

// Catches a formatter that writes past the room or ignores "#" and literals.
TEST(ZaCharCase, StrftimeRoomAndConversions) {
  std::tm t = march5();
  char buf[64];
  EXPECT_EQ(za_strftime(buf, 20, "%d.%m.%Y %H:%M:%S", &t), 19u);
  EXPECT_STREQ(buf, "05.03.2024 07:08:09");
  EXPECT_EQ(za_strftime(buf, 19, "%d.%m.%Y %H:%M:%S", &t), 0u);
  EXPECT_EQ(za_strftime(buf, 0, "x", &t), 0u);
  struct Case {
    const char* format;
    const char* expected;
  };
  // Expected texts as the C library's strftime gives them for this date in the
  // "C" locale (checked with Python's time.strftime); "%C" reads as the C
  // library's "%c", while "%c", "%x" and "#" are this formatter's own forms.
  const Case cases[] = {
      {"%#m/%#d/%Y", "3/5/2024"}, {"%x", "3/5/2024"},       {"%A %a %B %b %h", "Tuesday Tue March Mar Mar"},
      {"%C", "Tue Mar  5 07:08:09 2024"}, {"%c", "03/05/24 07:08:09"}, {"%D", "03/05/24"},
      {"%e|%k|%l|%I|%p", " 5| 7| 7|07|AM"}, {"%j %U %W %w %y", "065 09 10 2 24"}, {"%R %r %T %X", "07:08 07:08:09 AM 07:08:09 07:08:09"},
      {"T%Hh%M", "T07h08"},       {"%%|%Z|%q|%n%t", "%||q|\n\t"}, {"end%", "end%"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(za_strftime(buf, sizeof buf, c.format, &t), 0u) << c.format;
    EXPECT_STREQ(buf, c.expected) << c.format;
  }
  t.tm_hour = 0;
  za_strftime(buf, sizeof buf, "[%H|%#H|%I]", &t);
  EXPECT_STREQ(buf, "[00||12]");
  t.tm_wday = 7;
  EXPECT_EQ(za_strftime(buf, sizeof buf, "%A", &t), 0u);
  t.tm_mon = -1;
  EXPECT_EQ(za_strftime(buf, sizeof buf, "%b", &t), 0u);
}

}  // namespace zatest_ZaCharCaseTest
