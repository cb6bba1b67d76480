#include "runtime/text/ZaAnsiString.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaString.h"

namespace zatest_ZaAnsiStringTest {

// Catches an empty text that keeps a code page or a setCodepage that writes
// into the shared empty block.
TEST(ZaAnsiString, EmptyTextAndCodePage) {
  ZaAnsiString e("", CP_ANSI_1252);
  EXPECT_TRUE(e.isEmpty());
  EXPECT_EQ(e.getData(), &ZaAnsiString::kEmptyData);
  EXPECT_EQ(e.codepage(), CP_UNDEFINED);
  e.setCodepage(CP_ANSI_1252);
  EXPECT_TRUE(e.isEmpty());
  EXPECT_EQ(e.codepage(), CP_ANSI_1252);
  EXPECT_EQ(ZaAnsiString::kEmptyData.codepage, CP_UNDEFINED);
  EXPECT_EQ(ZaAnsiString::kEmptyData.refCount, -1);
}

// Catches a code page lost on growth or kept where new blocks must start at 0.
TEST(ZaAnsiString, CodePageTravelsWithTheBlock) {
  ZaAnsiString a("abc", CP_ANSI_1252);
  a += "defgh";
  EXPECT_EQ(a.codepage(), CP_ANSI_1252);
  a += 'i';
  EXPECT_EQ(a.codepage(), CP_ANSI_1252);
  EXPECT_EQ(a.getData()->capacity, 9);
  ZaAnsiString b("xy", CP_ANSI_1252);
  EXPECT_EQ((a + b).codepage(), CP_UNDEFINED);
  ZaAnsiString shared = a;
  EXPECT_EQ(shared.getData(), a.getData());
  shared.makeUpper();
  EXPECT_EQ(shared.codepage(), CP_ANSI_1252);
  EXPECT_STREQ(a.c_str(), "abcdefghi");
  EXPECT_EQ(a.mid(1, 2).codepage(), CP_ANSI_1252);
  ZaAnsiString c("abcdefgh", CP_ANSI_1252);
  c.getBufferSetLength(4);
  EXPECT_EQ(c.codepage(), CP_UNDEFINED);
  EXPECT_EQ(c.getLength(), 4);
}

// Catches trims that go beyond the space character or writers that keep sharing.
TEST(ZaAnsiString, WritersOnSharedBlocks) {
  ZaAnsiString t("ab\t ");
  t.trimRight();
  EXPECT_STREQ(t.c_str(), "ab\t");
  ZaAnsiString a("hello");
  ZaAnsiString b = a;
  EXPECT_EQ(b.replace('l', 'l'), 0);
  EXPECT_EQ(b.getData(), a.getData());
  EXPECT_EQ(b.remove('z'), 0);
  EXPECT_NE(b.getData(), a.getData());
  EXPECT_EQ(b.replace("l", "LL"), 2);
  EXPECT_STREQ(b.c_str(), "heLLLLo");
  EXPECT_STREQ(a.c_str(), "hello");
  EXPECT_EQ(ZaAnsiString("\xE9t\xE9").makeUpper(), "\xE9T\xE9");
  EXPECT_EQ(b.insert(2, "--"), 9);
  EXPECT_EQ(b.deleteChars(0, 2), 7);
  EXPECT_STREQ(b.c_str(), "--LLLLo");
}

// Catches a format estimate that truncates a long narrow argument.
TEST(ZaAnsiString, FormatEstimate) {
  std::string text(100, 'n');
  ZaAnsiString s;
  s.format("%s_%d", text.c_str(), 7);
  EXPECT_EQ(s.getData()->capacity, 133);
  EXPECT_EQ(s.getLength(), 102);
  EXPECT_EQ(s.right(2), "_7");
}

// Catches conversion from wide text that ignores an existing narrow text, or
// shares it under a different code page.
TEST(ZaAnsiString, FromWideStringSharesOrConverts) {
  ZaAnsiString narrow("caf\xE9", CP_ANSI_1252);
  ZaString wide(narrow);
  EXPECT_EQ(ZaAnsiString(wide, CP_UNDEFINED).getData(), narrow.getData());
  EXPECT_EQ(ZaAnsiString(wide, CP_ANSI_1252).getData(), narrow.getData());
  ZaAnsiString utf8(wide, CP_UTF_8);
  EXPECT_NE(utf8.getData(), narrow.getData());
  EXPECT_STREQ(utf8.c_str(), "caf\xC3\xA9");
  EXPECT_EQ(utf8.codepage(), CP_UTF_8);
  ZaAnsiString euro(ZaString(L"1\u20AC"), CP_ANSI_1252);
  EXPECT_STREQ(euro.c_str(), "1\\U+20AC");
  ZaAnsiString assigned;
  assigned = ZaString(L"\u00E9");
  EXPECT_STREQ(assigned.c_str(), "\xC3\xA9");
}

// Catches a missing capacity check and locked buffers that are shared.
TEST(ZaAnsiString, BuffersAndLocking) {
  ZaAnsiString s;
  s.getBuffer(3);
  try {
    s.releaseBuffer(5);
    FAIL() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eBufferTooSmall);
  }
  ZaAnsiString a("abc");
  a.lockBuffer();
  ZaAnsiString b = a;
  EXPECT_NE(b.getData(), a.getData());
  EXPECT_EQ(b.codepage(), CP_UNDEFINED);
  a.unlockBuffer();
  ZaAnsiString c = a;
  EXPECT_EQ(c.getData(), a.getData());
}

// Catches off-by-one clipping in the search and substring functions.
TEST(ZaAnsiString, SearchAndSubstrings) {
  ZaAnsiString s("abc");
  EXPECT_EQ(s.find('c', 3), -1);
  EXPECT_EQ(s.find("", 3), 3);
  EXPECT_EQ(s.find("c", 4), -1);
  EXPECT_EQ(s.reverseFind('a'), 0);
  EXPECT_EQ(s.findOneOf("cb"), 1);
  EXPECT_EQ(s.mid(-1, 50).getData(), s.getData());
  EXPECT_TRUE(s.mid(4).isEmpty());
  EXPECT_EQ(s.left(2), "ab");
  EXPECT_EQ(s.right(1), "c");
  EXPECT_EQ(s.spanIncluding("ba"), "ab");
  EXPECT_EQ(s.spanExcluding("c"), "ab");
}

}  // namespace zatest_ZaAnsiStringTest
