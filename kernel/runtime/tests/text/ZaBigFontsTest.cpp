// Tests of the big-font map: built-in names, run-time registration and the
// list-file reader.
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/ZaCharMapper.h"
#include "ZaCharMapperTestUtil.h"
#include "runtime/io/ZaFlatMemStream.h"

namespace zatest_ZaBigFontsTest {

using ZaBigFonts = ZaCharMapperFresh;

// Catches wrong normalisation (path, extension, case) and wrong index mapping.
TEST_F(ZaBigFonts, BuiltInLookups) {
  const struct {
    const wchar_t* name;
    int codepage;
    int index;
  } cases[] = {
      {L"C:\\fonts\\BIGFONT", 38, 1},      {L"gbcbig.shx", 39, 5},   {L"gbcbig.ttf", 0, -1},
      {L"/usr/fonts/CHINESET.SHX", 41, 2}, {L"@extfont2", 38, 1},    {L"a/b\\whtmtxt", 40, 3},
      {L"whgtxt.shx.bak", 0, -1},           {L"nosuch.shx", 0, -1},  {L"", 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZaCharMapper::getCpByBigFont(ZaString(c.name)), c.codepage) << c.name;
    EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(c.name)), c.index) << c.name;
  }
}

// Catches duplicates being added, bad indexes accepted, and registrations
// surviving a release of the code-page table.
TEST_F(ZaBigFonts, Registration) {
  EXPECT_EQ(ZaCharMapper::addBigFontWithIndex(ZaString(L"whgtxt.shx"), 1), eNotApplicable);
  EXPECT_EQ(ZaCharMapper::addBigFontWithIndex(ZaString(L"any.shx"), 6), eInvalidInput);
  EXPECT_EQ(ZaCharMapper::addBigFontWithIndex(ZaString(L"any.shx"), 0), eInvalidInput);
  EXPECT_EQ(ZaCharMapper::addBigFontWithIndex(ZaString(L"dir/myfont"), 4), eOk);
  EXPECT_EQ(ZaCharMapper::getCpByBigFont(ZaString(L"MYFONT.SHX")), 42);
  EXPECT_EQ(ZaCharMapper::addBigFontWithIndex(ZaString(L"MyFont.shx"), 2), eNotApplicable);
  EXPECT_EQ(ZaCharMapper::addBigFontWithCodepage(ZaString(L"cp.shx"), CP_BIG5), eOk);
  EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(L"cp")), 2);
  EXPECT_EQ(ZaCharMapper::addBigFontWithCodepage(ZaString(L"gb"), CP_GB2312), eOk);
  EXPECT_EQ(ZaCharMapper::getCpByBigFont(ZaString(L"gb")), 39);
  EXPECT_EQ(ZaCharMapper::addBigFontWithCodepage(ZaString(L"x.shx"), CP_ANSI_1252), eInvalidInput);
  EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(L"x.shx")), -1);
  zaCleanupCodepageMapper();
  zaInitCodepageMapper();
  EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(L"myfont")), -1);
}

// Catches comment, line-end and unterminated-line handling of the list reader,
// and indexes that wrap into range.
TEST_F(ZaBigFonts, ListFile) {
  std::string list = "myfont;2\n# note\n#hidden;1\nspaced; 3 # why\r\n-neg;-1\nhuge;4294967297\nnoindex\n;5\nx;3";
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(list.data(), list.size());
  EXPECT_EQ(ZaCharMapper::addBigFonts(*stream), eOk);
  EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(L"myfont.shx")), 2);
  EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(L"spaced")), 3);
  EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(L".shx")), 5);
  for (const wchar_t* absent : {L"#hidden", L"hidden", L"-neg", L"huge", L"noindex", L"x"}) {
    EXPECT_EQ(ZaCharMapper::getCpIndexByBigFont(ZaString(absent)), -1) << absent;
  }
}

}  // namespace zatest_ZaBigFontsTest
