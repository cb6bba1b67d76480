// The end of a DXF read: entities completed for the file's version, and
// no handle used up by records the file's own replace.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"

namespace zatest_ZaDxfLoadComposeTest {

std::string mtextDrawing(const char* version, const char* contents) {
  return std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version +
         "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nMTEXT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n1\n20\n2\n30\n0\n40\n2.5\n41\n0\n71\n1\n1\n" +
         contents + "\n0\nENDSEC\n0\nEOF\n";
}

/// The MTEXT drawing of `mtextDrawing` (R2000) in binary DXF: two-byte
/// codes, texts ending in a zero byte, reals of eight bytes, 71 of two.
std::string binaryMTextDrawing(const std::string& contents) {
  std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
  out.push_back('\0');
  auto code = [&](int c) { out.push_back(char(c & 0xFF)), out.push_back(char(c >> 8)); };
  auto text = [&](int c, const std::string& v) { code(c), out += v, out.push_back('\0'); };
  auto real = [&](int c, double v) {
    code(c);
    out.append(reinterpret_cast<const char*>(&v), 8);  // the test machines are little-endian
  };
  text(0, "SECTION"), text(2, "HEADER"), text(9, "$ACADVER"), text(1, "AC1015"), text(0, "ENDSEC");
  text(0, "SECTION"), text(2, "ENTITIES"), text(0, "MTEXT"), text(5, "2A"), text(100, "AcDbEntity"), text(8, "0");
  text(100, "AcDbMText"), real(10, 1), real(20, 2), real(30, 0), real(40, 2.5), real(41, 0);
  code(71), out.push_back(1), out.push_back(0);
  text(1, contents), text(0, "ENDSEC"), text(0, "EOF");
  return out;
}

/// The first entity of model space.
template <class T>
ZaSmartPtr<T> firstInModel(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbBlockTableRecord> model = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  if (!model) return ZaSmartPtr<T>();
  auto it = model->newIterator();
  return it->done() ? ZaSmartPtr<T>() : T::cast(it->objectId().openObject(ZaDb::kForRead).get());
}

/// The value of a variable in the dump ("$HANDSEED = 5=30" gives "5=30").
std::string dumpValue(const std::string& dump, const std::string& name) {
  const std::size_t at = dump.find(name + " = ");
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + name.size() + 3;
  return dump.substr(start, dump.find('\n', start) - start);
}

// A layer naming the application MYAPP in its extended data comes before
// the APPID table (as in files of other programs).
const char* const kAppsAfterUse =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n30\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLAYER\n5\n2\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
    "0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nWALLS\n70\n0\n62\n1\n"
    "6\nContinuous\n1001\nMYAPP\n1000\nkept\n"
    "0\nENDTAB\n"
    "0\nTABLE\n2\nAPPID\n5\n9\n330\n0\n100\nAcDbSymbolTable\n70\n2\n"
    "0\nAPPID\n5\n12\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n2\nACAD\n70\n0\n"
    "0\nAPPID\n5\n1F\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord\n2\nMYAPP\n70\n0\n"
    "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";

}  // namespace zatest_ZaDxfLoadComposeTest
namespace zatest_ZaDxfLoadComposeTest {

// MText contents of files up to R2013 keep characters as \U+ escapes; the
// read decodes them. 2018 files hold the characters themselves.
TEST(DxfLoadCompose, MTextCharacterEscapesDecodedForOlderFiles) {
  DxfEntityRuntime rt;
  struct Row {
    const char* version;
    const wchar_t* contents;
  };
  const Row rows[] = {{"AC1015", L"A\u00b0B"}, {"AC1027", L"A\u00b0B"}, {"AC1032", L"A\\U+00B0B"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), mtextDrawing(row.version, "A\\U+00B0B"));
    ZaSmartPtr<ZaDbMText> mtext = firstInModel<ZaDbMText>(db.get());
    ASSERT_TRUE(mtext);
    EXPECT_EQ(std::wstring(mtext->contents().c_str()), std::wstring(row.contents));
  }
}

// A line feed or a caret in the contents of a binary file is kept as the
// same escapes read from a text file give: the MTEXT is read, not dropped.
TEST(DxfLoadCompose, MTextWithLineFeedReadFromBinaryAsFromText) {
  DxfEntityRuntime rt;
  const std::string files[] = {mtextDrawing("AC1015", "A^JB^ C"), binaryMTextDrawing("A\nB^C")};
  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(0, 6));
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), file);
    ZaSmartPtr<ZaDbMText> mtext = firstInModel<ZaDbMText>(db.get());
    ASSERT_TRUE(mtext);
    EXPECT_EQ(std::wstring(mtext->contents().c_str()), std::wstring(L"A\nB^C"));
  }
}

// Applications registered before their table is read take the file's
// handles: the read uses up none, and what is written reads back with the
// same handle seed.
TEST(DxfLoadCompose, AppsBeforeTheirTableKeepFileHandlesAndSeed) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), kAppsAfterUse);
  EXPECT_EQ(db->regAppIdOf(L"MYAPP").getHandle(), ZaDbHandle(0x1Fu));
  EXPECT_EQ(db->regAppIdOf(L"ACAD").getHandle(), ZaDbHandle(0x12u));
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->dbIds().regAppTable.getHandle(), ZaDbHandle(9u));
  const std::string first = dumpOf(*loader);
  std::string seed = dumpValue(first, "$HANDSEED");
  EXPECT_NE(seed, std::string());
  // The first save lists the classes of R2000 files, which the hand-made
  // file lacks; from then on a save keeps everything.
  convertOnce(db, loader);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> reread = readDrawing(again.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
    EXPECT_EQ(dumpValue(dumpOf(*reread), "$HANDSEED"), seed);
    EXPECT_EQ(comparableDump(*reread), comparableDump(*loader));
    // The loader goes before the drawing it read.
    loader = reread;
    db = again;
  }
}

}  // namespace zatest_ZaDxfLoadComposeTest
