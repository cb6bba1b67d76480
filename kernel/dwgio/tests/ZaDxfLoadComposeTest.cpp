// The end of a DXF read: entities completed for the file's version, and
// no handle used up by records the file's own replace.
#include <gtest/gtest.h>

#include <string>

#include "DxfEntityTestSupport.h"
#include "ZaDbDatabaseImpl.h"

namespace zatest_ZaDxfLoadComposeTest {

std::string mtextDrawing(const char* version, const char* contents) {
  return std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version +
         "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nMTEXT\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n1\n20\n2\n30\n0\n40\n2.5\n41\n0\n71\n1\n1\n" +
         contents + "\n0\nENDSEC\n0\nEOF\n";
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
using namespace zatest_ZaDxfLoadComposeTest;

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
