// A table record whose name (or, for a text style of a shape file, whose
// file) the table holds already: an R12 file's later record gives its data
// to the earlier one; later files report it and leave it out of the table.
#include <gtest/gtest.h>

#include <string>

#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDxfRepeatedRecordTest {

struct Runtime : DxfRuntime {
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

std::string tables(const char* version, const std::string& records) {
  return std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version +
         "\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n" + records + "0\nENDSEC\n0\nEOF\n";
}

TEST(DxfRepeatedRecord, R12LaterLayerGivesItsDataToTheEarlier) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  auto loader = readDrawing(db.get(), tables("AC1009",
                                             "0\nTABLE\n2\nLAYER\n70\n2\n"
                                             "0\nLAYER\n2\nWALLS\n70\n0\n62\n1\n6\nCONTINUOUS\n"
                                             "0\nLAYER\n2\nWALLS\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n"));
  ASSERT_TRUE(loader);
  ZaSmartPtr<ZaDbLayerTable> layers = ZaDbLayerTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  int walls = 0;
  for (auto it = layers->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer =
        ZaDbLayerTableRecord::cast(it->getRecordId().openObject(ZaDb::kForRead).get());
    if (!layer || layer->getName() != L"WALLS") continue;
    ++walls;
    EXPECT_EQ(layer->colorIndex(), 3);
  }
  EXPECT_EQ(walls, 1);
}

// Two text styles of the shape file "ltypeshp.shx": the second is reported
// with the duplicate-name message and left out; one of another file stays.
TEST(DxfRepeatedRecord, SecondStyleOfOneShapeFileIsIgnored) {
  Runtime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  auto shape = [](const char* handle, const char* file) {
    return std::string("0\nSTYLE\n5\n") + handle +
           "\n330\n3\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n2\n\n70\n1\n40\n0\n41\n1\n50\n0\n"
           "71\n0\n42\n0\n3\n" + file + "\n4\n\n";
  };
  auto loader = readDrawing(db.get(), tables("AC1015", "0\nTABLE\n2\nSTYLE\n5\n3\n100\nAcDbSymbolTable\n70\n3\n" +
                                                           shape("A1", "ltypeshp.shx") + shape("A2", "ltypeshp.shx") +
                                                           shape("A3", "other.shx") + "0\nENDTAB\n"));
  ASSERT_TRUE(loader);
  ZaSmartPtr<ZaDbTextStyleTable> styles =
      ZaDbTextStyleTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForRead).get());
  int ltypeshp = 0, other = 0;
  for (auto it = styles->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style =
        ZaDbTextStyleTableRecord::cast(it->getRecordId().openObject(ZaDb::kForRead).get());
    if (!style || !style->isShapeFile()) continue;
    ltypeshp += style->fileName() == L"ltypeshp.shx";
    other += style->fileName() == L"other.shx";
  }
  EXPECT_EQ(ltypeshp, 1);
  EXPECT_EQ(other, 1);
  bool reported = false;
  for (const ZaString& w : loader->warnings())
    reported = reported || std::wstring(w.c_str()).find(L": Duplicate record name \"\" - Ignored") != std::wstring::npos;
  EXPECT_TRUE(reported);
}

}  // namespace zatest_ZaDxfRepeatedRecordTest
