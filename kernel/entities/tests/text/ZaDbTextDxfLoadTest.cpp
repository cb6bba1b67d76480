// Text and MText read by the DXF loader: the load completion re-aligns
// single-line text when the host asks for it, in files of every version,
// and MText contents of R2004 and older files travel in the file's code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaAuditInfo.h"

namespace zatest_ZaDbTextDxfLoadTest {

struct TextLoadRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A drawing of `version` in `codePage` holding a right-aligned TEXT whose
/// stored insertion point (1,1) does not follow its alignment point (10,0),
/// and an MTEXT of `contents` (bytes of the file).
std::string textDrawing(const std::string& version, const std::string& codePage, const std::string& contents,
                        const std::string& mtextHeight = "2.5") {
  const bool r12 = version == "AC1009";
  const std::string entity = r12 ? "" : "100\nAcDbEntity\n";
  std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$DWGCODEPAGE\n3\n" + codePage +
                    "\n9\n$TEXTSIZE\n40\n3.5\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n" +
                    (r12 ? "" : "5\n3\n100\nAcDbSymbolTable\n") + "70\n1\n0\nSTYLE\n" +
                    (r12 ? "" : "5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n") +
                    "2\nSTANDARD\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\ntxt\n4\n\n"
                    "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  out += "0\nTEXT\n5\n2B\n" + entity + "8\n0\n" + (r12 ? "" : "100\nAcDbText\n") +
         "10\n1\n20\n1\n30\n0\n40\n2.5\n1\nab\n7\nSTANDARD\n72\n2\n11\n10\n21\n0\n31\n0\n" +
         (r12 ? "" : "100\nAcDbText\n") + "73\n0\n";
  if (!r12)
    out += "0\nMTEXT\n5\n2C\n" + entity + "8\n0\n100\nAcDbMText\n10\n1\n20\n2\n30\n0\n40\n" + mtextHeight + "\n41\n0\n71\n1\n1\n" +
           contents + "\n";
  return out + "0\nENDSEC\n0\nEOF\n";
}

template <class T>
ZaSmartPtr<T> byHandle(ZaDbDatabase* db, const wchar_t* handle) {
  return T::cast(db->getZaDbObjectId(ZaDbHandle(handle)).openObject(ZaDb::kForRead).get());
}

std::string between(const std::string& s, const std::string& from, const std::string& to) {
  const std::size_t a = s.find(from);
  if (a == std::string::npos) return std::string();
  const std::size_t b = s.find(to, a + from.size());
  return s.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

/// The values of every group `code` of the first MTEXT record of a text
/// DXF, in order.
std::vector<std::string> mtextGroups(const std::string& dxf, int code) {
  const std::string record = between(dxf, "\nMTEXT\r\n", "\n  0\r\n");
  const std::string tag = "\n" + std::string(code < 10 ? "  " : code < 100 ? " " : "") + std::to_string(code) + "\r\n";
  std::vector<std::string> out;
  for (std::size_t at = record.find(tag); at != std::string::npos; at = record.find(tag, at + 1)) {
    const std::size_t from = at + tag.size(), to = record.find("\r\n", from);
    out.push_back(record.substr(from, to - from));
  }
  return out;
}

/// An audit that keeps the rows of the MText height repair.
struct HeightRows : ZaAuditInfo {
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    auto narrow = [](const ZaString& s) { return std::string(static_cast<const char*>(s)); };
    if (narrow(value).rfind("Height", 0) == 0) rows.push_back(narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
};

}  // namespace zatest_ZaDbTextDxfLoadTest
namespace zatest_ZaDbTextDxfLoadTest {

// Catches a loader that skips the text's load completion for some version
// (R12's own record form included),
// and re-alignment run although the host setting is off. (Measured without
// the font's file the text has no width: right-aligned, it starts at its
// alignment point.)
TEST(ZaDbTextDxfLoad, TextReAlignedOnLoadOfEveryVersionWhenTheHostAsks) {
  TextLoadRuntime rt;
  for (const char* version : {"AC1009", "AC1012", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"}) {
    for (bool on : {false, true}) {
      SCOPED_TRACE(std::string(version) + (on ? " adjusting" : " as stored"));
      rt.host.setDxfTextAdjustAlignment(on);
      ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
      readDrawing(db.get(), textDrawing(version, "ANSI_1252", "x"));
      ZaSmartPtr<ZaDbText> text = byHandle<ZaDbText>(db.get(), L"2B");
      ASSERT_TRUE(text);
      ASSERT_FALSE(text->textStyle().isNull());
      EXPECT_EQ(text->alignmentPoint(), ZaGePoint3d(10, 0, 0));
      EXPECT_EQ(text->position() == ZaGePoint3d(1, 1, 0), !on);
      if (on) {
        EXPECT_EQ(text->position().y, 0.0);  // right-aligned: on the base line through its point
      }
    }
  }
  rt.host.setDxfTextAdjustAlignment(false);
}

// Contents of older files are bytes of the file's code page (the cp1253
// bytes E1 E2 are U+03B1 U+03B2); newer files hold UTF-8. A character the
// code page lacks goes out as its escape and comes back as the character.
// Catches contents decoded twice after the load, or written as UTF-8 (or
// in another code page) into an older file.
TEST(ZaDbTextDxfLoad, MTextContentsInTheFilesCodePage) {
  TextLoadRuntime rt;
  struct Row {
    const char* version;
    std::string stored;
    std::string written;
  } rows[] = {
      {"AC1015", "\xe1\xe2", "\xe1\xe2\\U+0416"},
      {"AC1018", "\xe1\xe2", "\xe1\xe2\\U+0416"},
      {"AC1021", "\xce\xb1\xce\xb2", "\xce\xb1\xce\xb2\xd0\x96"},
      {"AC1032", "\xce\xb1\xce\xb2", "\xce\xb1\xce\xb2\xd0\x96"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), textDrawing(row.version, "ANSI_1253", row.stored));
    {
      ZaSmartPtr<ZaDbMText> mtext =
          ZaDbMText::cast(db->getZaDbObjectId(ZaDbHandle(L"2C")).openObject(ZaDb::kForWrite).get());
      ASSERT_TRUE(mtext);
      EXPECT_EQ(std::wstring(mtext->contents().c_str()), std::wstring(L"\u03b1\u03b2"));
      mtext->setContents(L"\u03b1\u03b2\u0416");
    }
    const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
    EXPECT_EQ(between(between(written, "\nMTEXT\r\n", "\nENDSEC"), "\n  1\r\n", "\r\n"), row.written);
    ZaSmartPtr<ZaDbDatabase> again = rt.host.createDatabase(false);
    readDrawing(again.get(), written);
    ZaSmartPtr<ZaDbMText> back = byHandle<ZaDbMText>(again.get(), L"2C");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::wstring(back->contents().c_str()), std::wstring(L"\u03b1\u03b2\u0416"));
  }
}

// Expected bytes from the cp1252, cp1253 and UTF-8 tables (python:
// 'ä'.encode('cp1252') is E4, 'αβ'.encode('cp1253') is E1 E2). In files of
// R2004 and older a run under a font of another character set is in that
// set's code page; longer contents are cut from that 8-bit form into a
// group 3 of 250 characters and the rest in group 1; the load decodes
// the run by its font again. Catches contents written through the file's
// code page alone (the Greek run as escapes), a chunk cut from the wide
// text, and a load that reads the run's bytes as cp1252 letters.
TEST(ZaDbTextDxfLoad, MTextContentsRunsInTheirFontsCodePage) {
  TextLoadRuntime rt;
  const std::wstring run = L"{\\fArial|c161;\u03b1\u03b2}";
  const std::string run1253 = "{\\fArial|c161;\xe1\xe2}", runUtf8 = "{\\fArial|c161;\xce\xb1\xce\xb2}";
  struct Row {
    const char* version;
    std::wstring contents;
    std::vector<std::string> group3, group1;
  } rows[] = {
      {"AC1015", run + L"\u00e4", {}, {run1253 + "\xe4"}},
      {"AC1018", run + L"\u00e4", {}, {run1253 + "\xe4"}},
      {"AC1018", std::wstring(260, L'\u00e4') + run, {std::string(250, '\xe4')}, {std::string(10, '\xe4') + run1253}},
      {"AC1021", run + L"\u00e4", {}, {runUtf8 + "\xc3\xa4"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.version) + " of " + std::to_string(row.contents.size()));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), textDrawing(row.version, "ANSI_1252", "x"));
    {
      ZaSmartPtr<ZaDbMText> mtext =
          ZaDbMText::cast(db->getZaDbObjectId(ZaDbHandle(L"2C")).openObject(ZaDb::kForWrite).get());
      ASSERT_TRUE(mtext);
      mtext->setContents(row.contents.c_str());
    }
    const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
    EXPECT_EQ(mtextGroups(written, 3), row.group3);
    EXPECT_EQ(mtextGroups(written, 1), row.group1);
    ZaSmartPtr<ZaDbDatabase> again = rt.host.createDatabase(false);
    readDrawing(again.get(), written);
    ZaSmartPtr<ZaDbMText> back = byHandle<ZaDbMText>(again.get(), L"2C");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::wstring(back->contents().c_str()), row.contents);
  }
}

// After the load of a file of any version TEXTSIZE is the last height of
// the current text style (2.5), whatever the header's $TEXTSIZE (3.5).
TEST(ZaDbTextDxfLoad, TextSizeFromTheCurrentStyleOfEveryVersion) {
  TextLoadRuntime rt;
  for (const char* version : {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1032"}) {
    SCOPED_TRACE(version);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    std::string bytes = textDrawing(version, "ANSI_1252", "x");
    const std::string size = "9\n$TEXTSIZE\n40\n3.5\n";
    bytes.replace(bytes.find(size), size.size(), size + "9\n$TEXTSTYLE\n7\nSTANDARD\n");
    readDrawing(db.get(), bytes);
    EXPECT_EQ(db->getTEXTSIZE(), 2.5);
  }
}

// A zero MText height in a file read under an audit is set to the
// drawing's TEXTSIZE and reported in one row with the value, the check
// and the repair. Catches a repair done silently on a real load (the
// loader's filer passing no audit on) and a row with other texts.
TEST(ZaDbTextDxfLoad, ZeroMTextHeightReportedUnderAudit) {
  TextLoadRuntime rt;
  for (const char* version : {"AC1015", "AC1018", "AC1032"}) {
    SCOPED_TRACE(version);
    const std::string bytes = textDrawing(version, "ANSI_1252", "x", "0");
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    HeightRows audit;
    zadbReadDrawing(db.get(), stream.get(), &audit);
    EXPECT_EQ(audit.rows, (std::vector<std::string>{"Height (0) | Not >0 | Set to 3.5"}));
    ZaSmartPtr<ZaDbMText> mtext = byHandle<ZaDbMText>(db.get(), L"2C");
    ASSERT_TRUE(mtext);
    EXPECT_EQ(mtext->textHeight(), 3.5);
  }
}

// Every TEXT and MTEXT of the corpus drawings ends the load with a text
// style, the standard one where the record names none (as DXF leaves it
// out), so that re-alignment, measuring and DWG output have one.
TEST(ZaDbTextDxfLoad, CorpusTextsHaveTheirStyles) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  TextLoadRuntime rt;
  int texts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(ZA_CORPUS_DIR)) {
    if (entry.path().extension() != ".dxf") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    try {
      readDrawing(db.get(), bytes);
    } catch (const ZaError&) {
      continue;  // versions the loader refuses
    }
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
    for (auto it = model->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbObject> object = it->objectId().openObject(ZaDb::kForRead);
      ZaDbObjectId style;
      if (ZaSmartPtr<ZaDbText> text = ZaDbText::cast(object.get())) style = text->textStyle();
      else if (ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::cast(object.get())) style = mtext->textStyle();
      else continue;
      ++texts;
      EXPECT_FALSE(ZaDbTextStyleTableRecord::cast(style.openObject(ZaDb::kForRead).get()).isNull())
          << std::hex << std::uint64_t(object->objectId().getHandle());
    }
  }
  EXPECT_GT(texts, 0);
}

}  // namespace zatest_ZaDbTextDxfLoadTest
