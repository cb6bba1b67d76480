// MText contents for files of R2004 and older: 8-bit text in the drawing's
// code page, runs under a font of another character set in that set's code
// page, and the loader's decoding giving the contents back.
#include <gtest/gtest.h>

#include <string>

#include "EntCurveTestSupport.h"
#include "runtime/text/ZaAnsiString.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbMTextCodePageTest {
struct CodePageFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  CodePageFixture() { zaDbSetDWGCODEPAGE(db.get(), CP_ANSI_1252); }
};
}  // namespace zatest_ZaDbMTextCodePageTest
using namespace zatest_ZaDbMTextCodePageTest;

// Expected bytes from the cp1252 and cp1253 tables (python: 'é'.encode('cp1252'),
// 'αβ'.encode('cp1253')). Catches runs written in the drawing's code page
// whatever their font, codes re-encoded, and lost characters.
TEST(ZaDbMTextCodePage, RunsInTheirFontsCodePage) {
  CodePageFixture f;
  ASSERT_EQ(f.db->dwgCodePage(), ZaCodePageId(CP_ANSI_1252));
  struct Row {
    const wchar_t* contents;
    std::string bytes;
  } rows[] = {
      {L"", ""},
      {L"A\u00e9\\PB", "A\xe9\\PB"},
      {L"{\\fArial|c161;\u03b1\u03b2}x", "{\\fArial|c161;\xe1\xe2}x"},
      {L"\u0416", "\\U+0416"},
      {L"\\S1/2;", "\\S1/2;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(row.contents)));
    const ZaAnsiString out = convertMTextToDwgCodePage(row.contents, f.db.get(), ZaDbObjectId());
    EXPECT_EQ(std::string(out.c_str(), std::size_t(out.getLength())), row.bytes);
  }
}

// What the older file holds reads back as the contents through the
// loader's decoding of font segments.
TEST(ZaDbMTextCodePage, LoaderDecodesWhatWasWritten) {
  CodePageFixture f;
  const ZaString contents(L"{\\fArial|c161;\u03b1\u03b2}\u00e9");
  const ZaAnsiString bytes = convertMTextToDwgCodePage(contents, f.db.get(), ZaDbObjectId());
  const ZaString asRead(ZaAnsiString(bytes.c_str(), bytes.getLength(), f.db->dwgCodePage()));
  EXPECT_EQ(ZaDbMTextImpl::correctMTextCoding(asRead, f.db.get(), ZaDbObjectId()), contents);
}
