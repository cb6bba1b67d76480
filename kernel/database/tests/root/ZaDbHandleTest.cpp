#include "database/root/ZaDbHandle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zatest_ZaDbHandleTest {

struct FormatCase {
  std::uint64_t value;
  const wchar_t* text;
};

struct ParseCase {
  const wchar_t* text;
  std::uint64_t value;
};

// Catches leading zeros, lower-case letters or a dropped least significant byte.
TEST(ZaDbHandle, FormatsUpperHexWithoutLeadingZeros) {
  const FormatCase cases[] = {
      {0, L"0"},       {0xF, L"F"},     {0x10, L"10"},   {0x1F, L"1F"},
      {0x100, L"100"}, {0xABC, L"ABC"}, {0x8000000000000000ull, L"8000000000000000"},
      {~0ull, L"FFFFFFFFFFFFFFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::wstring(ZaDbHandle(c.value).ascii().c_str()), c.text) << c.value;
    wchar_t buffer[17];
    ZaDbHandle(c.value).getIntoAsciiBuffer(buffer);
    EXPECT_EQ(std::wstring(buffer), c.text);
  }
}

// Catches lenient parsing (prefixes, signs and inner blanks must void the
// handle) and a trailing blank turning a valid handle into the null handle.
TEST(ZaDbHandle, ParsesOnlyWhatTheFormatterWrites) {
  const ParseCase cases[] = {
      {L" \t1a", 0x1A},
      {L"1A ", 0x1A},
      {L"1A\t", 0x1A},
      {L" 2F  ", 0x2F},
      {L"1 A", 0},
      {L"1A\n", 0},
      {L"0x1A", 0},
      {L"-1", 0},
      {L"+1", 0},
      {L"", 0},
      {L"  ", 0},
      {L"\n1A", 0},
      {L"abcDEF", 0xABCDEF},
      {L"1\u00C41", 0},
      {L"10000000000000000", 0},
      {L"123456789ABCDEF01", 0x23456789ABCDEF01ull},
      {L"FFFFFFFFFFFFFFFF", ~0ull},
  };
  for (const auto& c : cases) {
    ZaDbHandle h(c.text);
    EXPECT_EQ(std::uint64_t(h), c.value) << '"' << std::wstring(c.text).size() << '"';
    ZaDbHandle viaString(ZaString(c.text));
    EXPECT_EQ(std::uint64_t(viaString), c.value);
  }
  ZaDbHandle h(5);
  h = static_cast<const wchar_t*>(nullptr);
  EXPECT_TRUE(h.isNull());
}

// Catches the narrow parse reading signed bytes or skipping other white space.
TEST(ZaDbHandle, ParsesNarrowText) {
  ZaDbHandle h;
  h = " \t2f";
  EXPECT_EQ(std::uint64_t(h), 0x2Fu);
  h = "2F ";
  EXPECT_EQ(std::uint64_t(h), 0x2Fu);
  h = "2 F";
  EXPECT_TRUE(h.isNull());
  h = "\xC4" "1";
  EXPECT_TRUE(h.isNull());
  h = static_cast<const char*>(nullptr);
  EXPECT_TRUE(h.isNull());
}

// Catches zero-extension of negative ints and non-wrapping arithmetic.
TEST(ZaDbHandle, SignExtendsAndWraps) {
  ZaDbHandle all(-1);
  EXPECT_EQ(std::wstring(all.ascii().c_str()), L"FFFFFFFFFFFFFFFF");
  ZaDbHandle h;
  std::int64_t minusOne = -1;
  h += minusOne;
  EXPECT_EQ(std::uint64_t(h), ~0ull);
  std::int64_t one = 1;
  h += one;
  EXPECT_TRUE(h.isNull());
  ZaDbHandle base(0x10u);
  EXPECT_EQ(std::uint64_t(base + 5), 0x15u);
  EXPECT_EQ(std::uint64_t(base), 0x10u);
  EXPECT_TRUE(ZaDbHandle(0x8000000000000000ull) > 1u);
}

// Catches a big-endian byte form.
TEST(ZaDbHandle, BytesAreLittleEndian) {
  std::uint8_t b[8];
  ZaDbHandle(0x0102030405060708ull).bytes(b);
  const std::uint8_t expected[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], expected[i]);
}

// Catches digits outside the hexadecimal set getting a value.
TEST(ZaDbHandle, HexDigitValues) {
  EXPECT_EQ(getHexValue('g'), 0);
  EXPECT_EQ(getHexValue(' '), 0);
  EXPECT_EQ(getHexValue(0), 0);
  EXPECT_EQ(getHexValue('f'), 15);
  EXPECT_EQ(getHexValue('A'), 10);
  EXPECT_EQ(getHexValue('9'), 9);
}

}  // namespace zatest_ZaDbHandleTest
