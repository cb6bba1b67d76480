// MText contents for files of R2004 and older: 8-bit text in the drawing's
// code page, runs under a font of another character set in that set's code
// page, and the loader's decoding giving the contents back.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "EntCurveTestSupport.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/text/ZaAnsiString.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbMTextCodePageTest {
struct CodePageFixture : CurveFixture {
  ScopedRxClass<ZaDbMText> mtext;
  CodePageFixture() { zaDbSetDWGCODEPAGE(db.get(), CP_ANSI_1252); }
};
/// DWG saves and reads of a new drawing.
struct DwgRuntime : DwgLoaderRuntime<DxfEntityRuntime> {};

/// A new drawing in `cp` whose model space holds one MText of `contents`.
ZaSmartPtr<ZaDbDatabase> drawingWithMText(ZaCodePageId cp, const wchar_t* contents, ZaDbHandle& handle) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  zaDbSetDWGCODEPAGE(db.get(), cp);
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbMText> mtext(new ZaDbMText, kZaRxObjAttach);
  mtext->setDatabaseDefaults(db.get());
  mtext->setContents(contents);
  handle = space->appendZaDbEntity(mtext.get()).getHandle();
  return db;
}
}  // namespace zatest_ZaDbMTextCodePageTest
namespace zatest_ZaDbMTextCodePageTest {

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

// An R2004 DWG holds the 8-bit form (the Greek run in cp1253, the rest in
// cp1252, the Cyrillic letter as its escape) and its read decodes the run
// by its font; R2007 holds the contents as they are. Catches a writer and
// a loader that disagree on the run's code page (the Greek letters read
// back as the cp1252 letters of their bytes).
TEST(ZaDbMTextCodePage, DwgOfR2004AndOlderKeepsTheRunsBytes) {
  DwgRuntime rt;
  const wchar_t* contents = L"{\\fArial|c161;\u03b1\u03b2}\u00e4\u0416";
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021}) {
    SCOPED_TRACE(int(version));
    ZaDbHandle handle;
    ZaSmartPtr<ZaDbDatabase> db = drawingWithMText(CP_ANSI_1252, contents, handle);
    ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
    zadbWriteDrawing(db.get(), stream.get(), ZaDb::kDwg, version);
    std::string bytes(std::size_t(stream->length()), '\0');
    stream->seek(0, ZaDb::kSeekFromStart);
    stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
    DwgDrawing back(bytes);
    ZaSmartPtr<ZaDbMText> read =
        ZaDbMText::cast(back.db->getZaDbObjectId(handle).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::wstring(read->contents().c_str()), std::wstring(contents));
  }
}

}  // namespace zatest_ZaDbMTextCodePageTest
