// MText contents for files of R2004 and older: 8-bit text in the drawing's
// code page, runs under a font of another character set in that set's code
// page, and the loader's decoding giving the contents back (also through
// a DWG file); and the zero-height repair of a DWG read under an audit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "EntCurveTestSupport.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaAuditInfo.h"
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
/// `db` written as a DWG of `version`.
std::string dwgBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(db, stream.get(), ZaDb::kDwg, version);
  std::string bytes(std::size_t(stream->length()), '\0');
  stream->seek(0, ZaDb::kSeekFromStart);
  stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// An audit that keeps the rows of the MText height repair.
struct HeightRows : ZaAuditInfo {
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    auto narrow = [](const ZaString& s) { return std::string(static_cast<const char*>(s)); };
    if (narrow(value).rfind("Height", 0) == 0) rows.push_back(narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
};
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
    DwgDrawing back(dwgBytes(db.get(), version));
    ZaSmartPtr<ZaDbMText> read =
        ZaDbMText::cast(back.db->getZaDbObjectId(handle).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::wstring(read->contents().c_str()), std::wstring(contents));
  }
}

// A zero MText height in a DWG read under an audit is set to the drawing's
// TEXTSIZE and reported in one row. Catches the DWG read repairing it
// silently or not at all.
TEST(ZaDbMTextCodePage, ZeroHeightOfADwgReportedUnderAudit) {
  DwgRuntime rt;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    ZaDbHandle handle;
    ZaSmartPtr<ZaDbDatabase> db = drawingWithMText(CP_ANSI_1252, L"x", handle);
    ZaDbDatabaseImpl::getImpl(db.get())->setTEXTSIZE(3.5);
    {
      ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(db->getZaDbObjectId(handle).openObject(ZaDb::kForWrite).get());
      ASSERT_TRUE(m);
      static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()))->renderData.textHeight = 0.0;
    }
    const std::string bytes = dwgBytes(db.get(), version);
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDbDatabase> back = ZaDbDatabase::createObject();
    HeightRows audit;
    zadbReadDrawing(back.get(), stream.get(), &audit);
    EXPECT_EQ(audit.rows, (std::vector<std::string>{"Height (0) | Not >0 | Set to 3.5"}));
    ZaSmartPtr<ZaDbMText> read = ZaDbMText::cast(back->getZaDbObjectId(handle).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->textHeight(), 3.5);
  }
}

}  // namespace zatest_ZaDbMTextCodePageTest
