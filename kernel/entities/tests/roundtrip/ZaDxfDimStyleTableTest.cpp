// DIMSTYLE records of DXF drawings read into the database's dimension style
// table: the standard record of an initialised database taken over by the
// file's record of its name, the others added, the table written back.
#include <gtest/gtest.h>

#include <sstream>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"

namespace zatest_ZaDxfDimStyleTableTest {

std::string dimStyleDxfOf(const char* lines) {
  std::istringstream in(lines);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::size_t blank = line.find(' ');
    out += line.substr(0, blank) + "\n" + (blank == std::string::npos ? "" : line.substr(blank + 1)) + "\n";
  }
  return out;
}

const char* kDimStyles = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 100
9 $DIMSTYLE
2 Arch
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 DIMSTYLE
5 A
330 0
100 AcDbSymbolTable
70 2
100 AcDbDimStyleTable
71 0
0 DIMSTYLE
105 2B
330 A
100 AcDbSymbolTableRecord
100 AcDbDimStyleTableRecord
2 Standard
70 0
41 0.25
0 DIMSTYLE
105 2C
330 A
100 AcDbSymbolTableRecord
100 AcDbDimStyleTableRecord
2 Arch
70 0
40 48.0
0 ENDTAB
0 ENDSEC
0 EOF
)";

std::vector<std::string> dimStyleNames(ZaDbDatabase* db) {
  std::vector<std::string> names;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getDimStyleTableId().openObject().get());
  if (!table) return names;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(it->getRecord().get());
    names.push_back(record ? std::string((const char*)record->getName()) : std::string("?"));
  }
  return names;
}

}  // namespace zatest_ZaDxfDimStyleTableTest
namespace zatest_ZaDxfDimStyleTableTest {

// In a new database and in an initialised one (whose "Standard" is taken
// over with the file's handle and values), and again after a write.
TEST(DxfDimStyleTable, RecordsJoinTheTableAndWriteBack) {
  DxfEntityRuntime rt;
  for (bool initialised : {false, true}) {
    SCOPED_TRACE(initialised);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    if (initialised) db->initialize(ZaDb::kEnglish);
    ZaDbObjectId standard;
    if (initialised) {
      ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getDimStyleTableId().openObject().get());
      ASSERT_TRUE(table);
      standard = table->getAt(ZaString(L"Standard"));
      ASSERT_EQ(std::uint64_t(standard.getHandle()), 0x27u);
    }
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dimStyleDxfOf(kDimStyles));
    for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
    EXPECT_EQ(std::uint64_t(db->getDimStyleTableId().getHandle()), 0xAu);
    EXPECT_EQ(dimStyleNames(db.get()), (std::vector<std::string>{"Standard", "Arch"}));
    ZaSmartPtr<ZaDbDimStyleTableRecord> std2 =
        ZaDbDimStyleTableRecord::cast(db->getZaDbObjectId(ZaDbHandle(0x2B)).openObject().get());
    ZaSmartPtr<ZaDbDimStyleTableRecord> arch =
        ZaDbDimStyleTableRecord::cast(db->getZaDbObjectId(ZaDbHandle(0x2C)).openObject().get());
    ASSERT_TRUE(std2);
    ASSERT_TRUE(arch);
    if (initialised) {
      EXPECT_EQ(standard, std2->objectId());
    }
    EXPECT_DOUBLE_EQ(std2->dimensionInfo().dimasz(), 0.25);
    EXPECT_DOUBLE_EQ(arch->dimensionInfo().dimscale(), 48.0);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getDIMSTYLE(), arch->objectId());
    std::string dump = savedDumpOf(db.get(), *loader);
    ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
    EXPECT_EQ(dumpOf(*again), dump);
    EXPECT_EQ(dimStyleNames(db2.get()), (std::vector<std::string>{"Standard", "Arch"}));
  }
}

// A drawing without a DIMSTYLE table gets the table and its "Standard".
TEST(DxfDimStyleTable, MissingTableGetsStandard) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), dimStyleDxfOf("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n0 ENDSEC\n0 EOF\n"));
  EXPECT_EQ(dimStyleNames(db.get()), (std::vector<std::string>{"Standard"}));
}

// Records of files before R13 (no subclass markers) are read by their
// class too, and written back in that form.
TEST(DxfDimStyleTable, R12RecordsReadByTheirClass) {
  DxfEntityRuntime rt;
  const char* r12 = R"(0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 DIMSTYLE
70 1
0 DIMSTYLE
2 Arch
70 0
40 48.0
0 ENDTAB
0 ENDSEC
0 EOF
)";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), dimStyleDxfOf(r12));
  for (const ZaString& w : loader->warnings()) ADD_FAILURE() << (const char*)w;
  // The drawing starts as a new one, with its "Standard".
  ASSERT_EQ(dimStyleNames(db.get()), (std::vector<std::string>{"Standard", "Arch"}));
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getDimStyleTableId().openObject().get());
  ZaSmartPtr<ZaDbDimStyleTableRecord> arch =
      ZaDbDimStyleTableRecord::cast(table->getAt(ZaString(L"Arch")).openObject().get());
  ASSERT_TRUE(arch);
  EXPECT_DOUBLE_EQ(arch->dimensionInfo().dimscale(), 48.0);
  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
  // An R12 file holds names in upper case.
  EXPECT_EQ(dimStyleNames(db2.get()), (std::vector<std::string>{"STANDARD", "ARCH"}));
  // Handles given in the order read: the written file reads back as itself.
  ZaSmartPtr<ZaDbDatabase> db3 = ZaDbDatabase::createObject();
  EXPECT_EQ(comparableDump(*readDrawing(db3.get(), writeBack(db2.get(), *again, ZaDb::kDxf))), comparableDump(*again));
  EXPECT_NE(dumpOf(*again).find("| 2=ARCH 70=0 3= 4= 6= 7= 40=48 "), std::string::npos);
}

}  // namespace zatest_ZaDxfDimStyleTableTest
