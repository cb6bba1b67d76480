// The arrayed insert's counts: the audit reports a row or column count of 0
// or below and sets it to 1 when fixing, the draw places each copy once,
// however large, negative or coinciding (zero spacing) the counts are, and
// a file gets the counts as drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "geometry/basics/ZaGeExtents3d.h"
#include <sstream>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbBasePEsImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/module/ZaDbMInsertBlock.h"

namespace zatest_ZaDbMInsertBlockTest {

struct ArrayRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbMInsertBlock> arrayed;
  ZaStaticRxObject<ZaDbHostAppServices> host;
};

/// A drawing with block M1 (a circle of radius 5 at its origin) and an
/// arrayed insert 2C of it at (100, 100): 3 columns 50 apart, 2 rows 20
/// apart.
std::string arrayDrawing() {
  // The handle seed lies above the handles of the records, as in a saved file.
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n8\n0\n2\nM1\n70\n0\n10\n0\n20\n0\n30\n0\n3\nM1\n0\nCIRCLE\n100\nAcDbEntity\n8\n0\n"
         "100\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n5\n0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n2\nM1\n10\n100\n20\n100\n30\n0\n"
         "70\n3\n71\n2\n44\n50\n45\n20\n0\nENDSEC\n0\nEOF\n";
}

/// The arrayed insert of `db`, open for write.
ZaSmartPtr<ZaDbMInsertBlock> arrayOf(ZaDbDatabase* db) {
  return ZaDbMInsertBlock::cast(db->getZaDbObjectId(ZaDbHandle(L"2C")).openObject(ZaDb::kForWrite).get());
}

std::string narrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

/// Keeps the rows an audit prints.
struct RowLog : ZaAuditInfo {
  std::vector<std::string> rows;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation, const ZaString& fix) override {
    rows.push_back(narrow(value) + " | " + narrow(validation) + " | " + narrow(fix));
  }
};

/// The centres of the circles a draw of `array` gives.
std::vector<std::string> circles(const ZaDbMInsertBlock* array) {
  GiDrawRecorder rec;
  rec.drawTop(array);
  std::vector<std::string> out;
  for (const std::string& line : rec.geometryLines())
    if (line.rfind("circle ", 0) == 0) out.push_back(line.substr(0, line.find(" r=")));
  return out;
}

}  // namespace zatest_ZaDbMInsertBlockTest
namespace zatest_ZaDbMInsertBlockTest {

// Counts of 0 or below (as signed: 40000 is -25536) were neither reported
// nor repaired. Catches a count read as unsigned (40000 passing), a repair
// without fixing, errors counted but not printed, and a sound count
// reported.
TEST(ZaDbMInsertBlock, AuditReportsAndFixesCountsBelowOne) {
  ArrayRuntime rt;
  struct Row {
    std::uint16_t rows, columns;
    bool fix;
    std::vector<std::string> printed;
    std::uint16_t rowsAfter, columnsAfter;
  } table[] = {
      {0, 0, true, {"Number of rows (0) | Not >0 | Set to 1", "Number of columns (0) | Not >0 | Set to 1"}, 1, 1},
      {40000, 3, true, {"Number of rows (-25536) | Not >0 | Set to 1"}, 1, 3},
      {2, 65535, false, {"Number of columns (-1) | Not >0 | Set to 1"}, 2, 65535},
      {2, 3, true, {}, 2, 3},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::to_string(row.rows) + " x " + std::to_string(row.columns) + (row.fix ? " fixing" : ""));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    readDrawing(db.get(), arrayDrawing());
    ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
    ASSERT_TRUE(array);
    array->setRows(row.rows);
    array->setColumns(row.columns);
    RowLog log;
    log.setFixErrors(row.fix);
    array->audit(&log);
    EXPECT_EQ(log.rows, row.printed);
    EXPECT_EQ(log.numErrors(), int(row.printed.size()));
    EXPECT_EQ(log.numFixes(), row.fix ? int(row.printed.size()) : 0);
    EXPECT_EQ(array->rows(), row.rowsAfter);
    EXPECT_EQ(array->columns(), row.columnsAfter);
  }
}

// Catches a loop over a count read as unsigned (40000 rows), one row or
// column drawn as none, and copies that coincide (zero spacing) drawn once
// for each count. The extents cover what is drawn: 32767 x 32767 with unit
// spacing is bounded to 32 whole rows (of 32767 copies each) instead of a
// billion copies.
TEST(ZaDbMInsertBlock, DrawPlacesEachCopyOnce) {
  ArrayRuntime rt;
  struct Row {
    std::uint16_t rows, columns;
    double rowSpacing, columnSpacing;
    std::vector<std::string> centres;
  } table[] = {
      {0, 0, 20, 50, {"circle (100,100,0)"}},
      {40000, 3, 20, 50, {"circle (100,100,0)", "circle (150,100,0)", "circle (200,100,0)"}},
      {2, 65535, 20, 50, {"circle (100,100,0)", "circle (100,120,0)"}},
      {1000, 1000, 0, 0, {"circle (100,100,0)"}},
      {1000, 2, 0, 50, {"circle (100,100,0)", "circle (150,100,0)"}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(std::to_string(row.rows) + " x " + std::to_string(row.columns));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    readDrawing(db.get(), arrayDrawing());
    ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
    ASSERT_TRUE(array);
    array->setRows(row.rows), array->setColumns(row.columns);
    array->setRowSpacing(row.rowSpacing), array->setColumnSpacing(row.columnSpacing);
    EXPECT_EQ(circles(array.get()), row.centres);
  }
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  readDrawing(db.get(), arrayDrawing());
  ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
  ASSERT_TRUE(array);
  array->setRows(32767), array->setColumns(32767);
  array->setRowSpacing(1), array->setColumnSpacing(1);
  ZaGeExtents3d box;
  ASSERT_EQ(array->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(95, 95, 0)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(100 + 32766 + 5, 100 + 31 + 5, 0)));
}

// Counts below 1 were written as stored, so a reader that loops over them
// would draw no copy where this one draws one. Catches a file given 0 or
// the negative count, and the entity changed by its save.
// Catches the block reference extension telling an arrayed insert from a
// plain one by anything but its class: the graphics system draws arrays
// through it.
TEST(ZaDbMInsertBlock, TheReferenceExtensionKnowsAnArray) {
  ArrayRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  readDrawing(db.get(), arrayDrawing());
  ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
  ASSERT_TRUE(array);
  ZaStaticRxObject<ZaDbBaseBlockRefPEImpl> pe;
  EXPECT_TRUE(pe.isMInsert(array.get()));
  EXPECT_FALSE(pe.isBasic(array.get()));
  ZaSmartPtr<ZaDbBlockReference> plain(new ZaDbBlockReference, kZaRxObjAttach);
  EXPECT_FALSE(pe.isMInsert(plain.get()));
  EXPECT_TRUE(pe.isBasic(plain.get()));
}

TEST(ZaDbMInsertBlock, FileGetsTheCountsAsDrawn) {
  ArrayRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), arrayDrawing());
  {
    ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
    ASSERT_TRUE(array);
    array->setRows(40000), array->setColumns(0);
  }
  const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
  const std::size_t at = written.find("\nINSERT\r\n");
  ASSERT_NE(at, std::string::npos);
  const std::string record = written.substr(at, written.find("\n  0\r\n", at + 1) - at);
  EXPECT_NE(record.find("\n 70\r\n     1\r\n"), std::string::npos) << record;
  EXPECT_NE(record.find("\n 71\r\n     1\r\n"), std::string::npos) << record;
  ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
  EXPECT_EQ(array->rows(), 40000u);
  EXPECT_EQ(array->columns(), 0u);
}

/// Host services that keep the warnings they are given.
struct WarningHost : ZaDbHostAppServices {
  std::vector<std::string> warnings;
  using ZaDbHostAppServices::warning;
  void warning(const ZaString& message) override { warnings.push_back(narrow(message)); }
};

// An array of 32767 x 32767 copies is cut to a bounded number of rows,
// and the host is told once for each time the array is drawn or measured.
TEST(ZaDbMInsertBlock, HugeArrayIsCutWithAWarning) {
  ArrayRuntime rt;
  ZaStaticRxObject<WarningHost> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(false);
  readDrawing(db.get(), arrayDrawing());
  ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
  ASSERT_TRUE(array);
  array->setRows(32767), array->setColumns(32767);
  array->setRowSpacing(1), array->setColumnSpacing(1);
  host.warnings.clear();
  ZaGeExtents3d box;
  ASSERT_EQ(array->getGeomExtents(box), eOk);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(host.warnings[0], "Arrayed insert of 32767 rows by 32767 columns drawn with its first 32 rows");
  host.warnings.clear();
  array->setRows(3);
  ASSERT_EQ(array->getGeomExtents(box), eOk);
  EXPECT_TRUE(host.warnings.empty());
}

// The arrayed inserts of real drawings read as their class, never as a
// plain reference or a stand-in. Skipped without the drawings.
TEST(ZaDbMInsertBlock, RealDrawingsReadTheirArrays) {
  ArrayRuntime rt;
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  const std::set<std::string> names = {"multi_insert_with_attribs.dxf", "arrayed-holes.dxf", "array-rotated.dxf",
                                       "visibility3.bak000.dxf"};
  int read = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!names.count(it->path().filename().string())) continue;
    std::ifstream in(it->path(), std::ios::binary);
    SCOPED_TRACE(it->path().string());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    readDrawing(db.get(), text);
    // The INSERT records with an array (a group 70 or 71 above 1), by a plain scan.
    std::istringstream scan(text);
    std::string handle, record;
    std::vector<std::string> arrays;
    bool isArray = false;
    for (std::string code, value; std::getline(scan, code) && std::getline(scan, value);) {
      auto trim = [](const std::string& t) {
        const std::size_t a = t.find_first_not_of(" \r"), b = t.find_last_not_of(" \r");
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
      };
      code = trim(code), value = trim(value);
      if (code == "0") {
        if (record == "INSERT" && isArray) arrays.push_back(handle);
        record = value, isArray = false, handle.clear();
      } else if (code == "5" && handle.empty()) {
        handle = value;
      } else if (record == "INSERT" && (code == "70" || code == "71") && std::atoi(value.c_str()) > 1) {
        isArray = true;
      }
    }
    EXPECT_FALSE(arrays.empty());
    for (const std::string& h : arrays) {
      ZaSmartPtr<ZaDbObject> object = db->getZaDbObjectId(ZaDbHandle(ZaString(h.c_str()))).openObject(ZaDb::kForRead);
      EXPECT_TRUE(ZaDbMInsertBlock::cast(object.get())) << h;
      ++read;
    }
  }
  if (read == 0) GTEST_SKIP() << "no arrayed inserts in " << dir.string();
}

// An R12 INSERT with counts and spacings reads as an arrayed insert (the
// groups were read and dropped before), and an R12 save writes them back.
TEST(ZaDbMInsertBlock, R12InsertKeepsItsArray) {
  ArrayRuntime rt;
  std::string text = arrayDrawing();
  text.replace(text.find("AC1015"), 6, "AC1009");
  const std::string markers = "100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n";
  text.replace(text.find(markers), markers.size(), "8\n0\n");
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), text);
  {
    ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
    ASSERT_TRUE(array);
    EXPECT_EQ(array->columns(), 3u);
    EXPECT_EQ(array->rows(), 2u);
    EXPECT_EQ(array->columnSpacing(), 50.0);
    EXPECT_EQ(array->rowSpacing(), 20.0);
  }
  const std::string written = writeBack(db.get(), *loader, ZaDb::kDxf);
  const std::size_t at = written.find("\nINSERT\r\n");
  ASSERT_NE(at, std::string::npos);
  const std::string record = written.substr(at, written.find("\n  0\r\n", at + 1) - at);
  for (const char* group : {"\n 70\r\n     3\r\n", "\n 71\r\n     2\r\n", "\n 44\r\n50.0\r\n", "\n 45\r\n20.0\r"})
    EXPECT_NE(record.find(group), std::string::npos) << group << record;
}

}  // namespace zatest_ZaDbMInsertBlockTest
namespace zatest_ZaDbMInsertBlockTest {

/// The arrayed insert 2C of block M1 at (100, 100), scaled by 2, with 2
/// columns 20 apart, 2 rows 10 apart and one attribute at (100, 90).
std::string attributedArrayDrawing() {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n8\n0\n2\nM1\n70\n2\n10\n0\n20\n0\n30\n0\n3\nM1\n0\nCIRCLE\n100\nAcDbEntity\n8\n0\n"
         "100\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n5\n0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\nINSERT\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n66\n1\n2\nM1\n10\n100\n20\n100\n30\n0\n"
         "41\n2\n42\n2\n43\n2\n70\n2\n71\n2\n44\n20\n45\n10\n"
         "0\nATTRIB\n5\n2D\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n100\n20\n90\n30\n0\n40\n2\n1\nV\n"
         "100\nAcDbAttribute\n2\nTAG\n70\n0\n0\nSEQEND\n5\n2E\n8\n0\n0\nENDSEC\n0\nEOF\n";
}

// With X and Y scale 2, the copies stand the spacings apart in drawing
// units (steps of 10 and 5 in block units) and every copy repeats the
// attribute at the same offset, all in one attributes segment; drawing for explode leaves the attributes
// out.
TEST(ZaDbMInsertBlock, CopiesAndTheirAttributesAsAGoldenLog) {
  ArrayRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  readDrawing(db.get(), attributedArrayDrawing());
  ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
  ASSERT_TRUE(array);
  for (ZaGiRegenType regen : {kZaGiStandardDisplay, kZaGiForExplode}) {
    GiDrawRecorder rec;
    rec.regenType = regen;
    rec.drawTop(array.get());
    std::vector<std::string> circles, texts;
    for (const std::string& line : rec.geometryLines()) {
      if (line.rfind("circle ", 0) == 0) circles.push_back(line.substr(0, line.find(" {")));
      if (line.rfind("text ", 0) == 0 || line == "startAttributesSegment")
        texts.push_back(line.substr(0, line.find(" {")));
    }
    EXPECT_EQ(circles, (std::vector<std::string>{"circle (100,100,0) r=10", "circle (120,100,0) r=10",
                                                 "circle (100,110,0) r=10", "circle (120,110,0) r=10"}))
        << ::testing::PrintToString(rec.geometryLines());
    if (regen == kZaGiForExplode) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"startAttributesSegment", "text (100,90,0) \"V\"", "text (120,90,0) \"V\"",
                                               "text (100,100,0) \"V\"", "text (120,100,0) \"V\""}))
        << ::testing::PrintToString(rec.geometryLines());
  }
}

}  // namespace zatest_ZaDbMInsertBlockTest
namespace zatest_ZaDbMInsertBlockTest {

// A copy of an external reference that is not there (file not found,
// unresolved) drew nothing, so the page lost the array without a trace.
// Catches the stand-in left out, drawn once instead of at every copy, or
// drawn as the whole block; and a plain or loaded block drawn as one.
TEST(ZaDbMInsertBlock, MissingExternalReferenceDrawsItsStandInAtEveryCopy) {
  ArrayRuntime rt;
  std::string drawing = arrayDrawing();
  const std::string second = "0\nCIRCLE\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n";
  drawing.insert(drawing.find("0\nENDBLK"), second);
  const std::vector<std::string> everyCopy = {"circle (100,100,0) r=5", "circle (150,100,0) r=5"};
  struct Row {
    int status;
    std::size_t circlesPerCopy;
  } table[] = {{0, 2}, {1, 2}, {4, 1}, {5, 1}};
  for (const Row& row : table) {
    SCOPED_TRACE(row.status);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    readDrawing(db.get(), drawing);
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(db->blockIdOf(L"M1").openObject(ZaDb::kForWrite).get());
    ASSERT_TRUE(block);
    block->setXrefStatus(row.status);
    block = nullptr;
    ZaSmartPtr<ZaDbMInsertBlock> array = arrayOf(db.get());
    ASSERT_TRUE(array);
    array->setRows(1), array->setColumns(2);
    GiDrawRecorder rec;
    rec.drawTop(array.get());
    std::vector<std::string> drawn;
    for (const std::string& line : rec.geometryLines())
      if (line.rfind("circle ", 0) == 0) drawn.push_back(line.substr(0, line.find(" {")));
    ASSERT_EQ(drawn.size(), 2 * row.circlesPerCopy) << ::testing::PrintToString(drawn);
    for (std::size_t copy = 0; copy < 2; ++copy)
      EXPECT_EQ(drawn[copy * row.circlesPerCopy], everyCopy[copy]);
  }
}

}  // namespace zatest_ZaDbMInsertBlockTest
