#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaGUID.h"

namespace zatest_ZaGUIDTest {

const char* const kText = "01234567-89ab-cdef-0123-456789abcdef";

std::vector<int> bytesOf(const ZaGUID& g) { return std::vector<int>(g.data(), g.data() + 16); }

std::vector<int> sampleBytes() {
  return {0x67, 0x45, 0x23, 0x01, 0xab, 0x89, 0xef, 0xcd,
          0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
}

// Catches a wrong byte layout (Data1..Data3 little-endian, Data4 in order) and
// constructors that disagree with the parser.
TEST(ZaGUID, LayoutFromTextNumbersAndBytes) {
  ZaGUID parsed(kText);
  EXPECT_EQ(bytesOf(parsed), sampleBytes());
  const std::uint8_t data4[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  EXPECT_EQ(ZaGUID(0x01234567, 0x89ab, 0xcdef, data4), parsed);
  EXPECT_EQ(ZaGUID(0x01234567, 0x89ab, 0xcdef, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef), parsed);
  EXPECT_EQ(ZaGUID(parsed.data()), parsed);
  ZaGUID set;
  set.setGUIDdata(0x01234567, 0x89ab, 0xcdef, data4);
  EXPECT_EQ(set, parsed);
  ZaGUID assigned;
  assigned = ZaString(L"{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_EQ(assigned, parsed);
}

// Catches text forms with wrong digits, case or punctuation, and forms 0-3 not
// reading back (upper case, braces and parentheses parse alike).
TEST(ZaGUID, TextFormsRoundTrip) {
  ZaGUID g(kText);
  const struct {
    ZaGUID::StringFormat::Enum format;
    const wchar_t* text;
    bool readsBack;
  } forms[] = {
      {ZaGUID::StringFormat::kDigitsOnly, L"0123456789abcdef0123456789abcdef", true},
      {ZaGUID::StringFormat::kHyphenated, L"01234567-89ab-cdef-0123-456789abcdef", true},
      {ZaGUID::StringFormat::kBraced, L"{01234567-89ab-cdef-0123-456789abcdef}", true},
      {ZaGUID::StringFormat::kParenthesized, L"(01234567-89ab-cdef-0123-456789abcdef)", true},
      {ZaGUID::StringFormat::kStructure, L"{01234567,89ab,cdef,{01,23,45,67,89,ab,cd,ef}}", false},
      {ZaGUID::StringFormat::kCompressed, L"018qLdYQlDxm4ZHMU9gytl", false},
  };
  for (const auto& f : forms) {
    EXPECT_STREQ(g.toString(f.format).c_str(), f.text);
    EXPECT_EQ(ZaGUID(ZaString(f.text)) == g, f.readsBack) << f.format;
  }
  EXPECT_EQ(ZaGUID("(01234567-89AB-CDEF-0123-456789ABCDEF)"), g);
  EXPECT_EQ(ZaGUID("{0123456789ABCDEF0123456789ABCDEF}"), g);
}

// Catches an unknown form producing text, and a non-zero null GUID.
TEST(ZaGUID, NullGuidAndUnknownForm) {
  EXPECT_EQ(ZaGUID(), ZaGUID::kNull);
  EXPECT_STREQ(ZaGUID::kNull.toString(ZaGUID::StringFormat::kHyphenated).c_str(),
               L"00000000-0000-0000-0000-000000000000");
  EXPECT_STREQ(ZaGUID::kNull.toString(ZaGUID::StringFormat::kCompressed).c_str(),
               L"0000000000000000000000");
  ZaResult code = eOk;
  try {
    ZaGUID(kText).toString(static_cast<ZaGUID::StringFormat::Enum>(6));
  } catch (const ZaError& e) {
    code = e.code();
  }
  EXPECT_EQ(code, eNotHandled);
}

// Catches short or malformed text leaving stale bytes: fields read up to the
// first bad one, the rest zero; non-ASCII wide characters are not digits.
TEST(ZaGUID, MalformedTextLeavesUnreadFieldsZero) {
  ZaGUID g(kText);
  g = "01234567-89ab";
  EXPECT_EQ(bytesOf(g), std::vector<int>({0x67, 0x45, 0x23, 0x01, 0xab, 0x89, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  g = "xyz";
  EXPECT_EQ(g, ZaGUID::kNull);
  g = "";
  EXPECT_EQ(g, ZaGUID::kNull);
  g = ZaString(L"01234567-89a\xFF21-cdef-0123-456789abcdef");  // full-width 'A'
  EXPECT_EQ(bytesOf(g), std::vector<int>({0x67, 0x45, 0x23, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Catches comparison of Data1 as a number instead of bytes in memory order.
TEST(ZaGUID, OrdersByBytesInMemory) {
  ZaGUID a(0x00000100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ZaGUID b(0x00000001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_TRUE(a <= b && a != b && !(a >= b));
  ZaGUID high(0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0);
  ZaGUID low(0, 0, 0, 0x7F, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(low < high);  // unsigned bytes
}

// Catches 6-bit groups taken from the wrong end or past the requested count.
TEST(ZaGUID, Base64Digits) {
  char out[8];
  ZaGUID::cv_to_64(64 * 64 + 65, out, 3);  // lowest two groups only: 1, 1
  EXPECT_STREQ(out, "11");
  ZaGUID::cv_to_64(0xFFFFFF, out, 5);
  EXPECT_STREQ(out, "$$$$");
  std::uint8_t ones[16];
  std::memset(ones, 0xFF, sizeof ones);
  char text[23];
  ZaGUID::getString64FromZaGUID(ones, text);
  EXPECT_STREQ(text, "3$$$$$$$$$$$$$$$$$$$$$");
}

}  // namespace zatest_ZaGUIDTest
