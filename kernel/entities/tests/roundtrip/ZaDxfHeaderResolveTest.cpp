// Header variables that name records, applied after a DXF read: the UCS
// names and bases, the orthographic references, the current multiline
// style, and an active viewport made from the header's view when the file
// has none.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"

namespace zatest_ZaDxfHeaderResolveTest {

struct HeaderResolveRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
};

std::string hdrResolveHeader(const std::string& vars) {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n" + vars + "0\nENDSEC\n";
}

const char* const kHdrResolveTables =
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nUCS\n5\n7\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
    "0\nUCS\n5\n8\n330\n7\n100\nAcDbSymbolTableRecord\n100\nAcDbUCSTableRecord\n2\nTILTED\n70\n0\n"
    "10\n1\n20\n2\n30\n3\n11\n0\n21\n1\n31\n0\n12\n-1\n22\n0\n32\n0\n79\n0\n146\n0\n0\nENDTAB\n"
    "0\nENDSEC\n";

const char* const kHdrResolveObjects =
    "0\nSECTION\n2\nOBJECTS\n"
    "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n281\n1\n3\nACAD_MLINESTYLE\n350\nD\n"
    "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n281\n1\n3\nNARROW\n350\nE\n"
    "0\nMLINESTYLE\n5\nE\n330\nD\n100\nAcDbMlineStyle\n2\nNARROW\n70\n0\n3\n\n62\n256\n51\n90.0\n52\n90.0\n71\n0\n"
    "0\nENDSEC\n";

const char* const kHdrResolveViewport =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n5\n9\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
    "0\nVPORT\n5\nA\n330\n9\n100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n2\n*Active\n70\n0\n"
    "10\n0\n20\n0\n11\n1\n21\n1\n12\n50\n22\n60\n40\n7\n41\n1\n0\nENDTAB\n0\nENDSEC\n";

const char* const kHdrResolveView =
    "9\n$VIEWCTR\n10\n4\n20\n5\n9\n$VIEWSIZE\n40\n12\n9\n$SNAPUNIT\n10\n0.25\n20\n0.5\n9\n$SNAPANG\n50\n30\n"
    "9\n$GRIDMODE\n70\n1\n9\n$GRIDUNIT\n10\n2\n20\n2\n";

std::string hdrResolveFile(const std::string& vars, const std::string& sections) {
  return hdrResolveHeader(vars) + sections + "0\nEOF\n";
}

ZaDbObjectId hdrResolveActive(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbViewportTable> table = ZaDbViewportTable::cast(db->getViewportTableId().openObject(ZaDb::kForRead).get());
  return table ? table->getActiveViewportId() : ZaDbObjectId();
}

ZaSmartPtr<ZaDbViewportTableRecord> hdrResolveActiveRecord(ZaDbDatabase* db) {
  return ZaDbViewportTableRecord::cast(hdrResolveActive(db).openObject(ZaDb::kForRead).get());
}

std::string hdrResolveWritten(ZaDbDatabase* db, const ZaDbDxfLoader& loader) {
  return writeBack(db, loader, ZaDb::kDxf);
}

}  // namespace zatest_ZaDxfHeaderResolveTest
namespace zatest_ZaDxfHeaderResolveTest {

// UCS names the table has become ids; names it lacks give null ids and are
// written back as read; the orthographic references are written from
// their records.
TEST(DxfHeaderResolve, UcsNamesAndOrthographicReferences) {
  HeaderResolveRuntime rt;
  const std::string vars =
      "9\n$UCSBASE\n2\nTILTED\n9\n$UCSNAME\n2\ntilted\n9\n$UCSORTHOREF\n2\nTILTED\n"
      "9\n$PUCSBASE\n2\n\n9\n$PUCSNAME\n2\nGONE\n9\n$PUCSORTHOREF\n2\nGONE\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), hdrResolveFile(vars, kHdrResolveTables));
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  const ZaDbObjectId tilted = db->getZaDbObjectId(ZaDbHandle(8), false);
  ASSERT_TRUE(ZaDbUCSTableRecord::cast(tilted.openObject(ZaDb::kForRead).get()));
  EXPECT_EQ(impl->getUCSNAME(), tilted);
  EXPECT_EQ(impl->getUCSBASE(), tilted);
  EXPECT_EQ(impl->headerKept().msUcsOrthoRef, tilted);
  EXPECT_TRUE(impl->getPUCSBASE().isNull());
  EXPECT_TRUE(impl->getPUCSNAME().isNull());
  EXPECT_TRUE(impl->headerKept().psUcsOrthoRef.isNull());
  const std::string written = hdrResolveWritten(db.get(), *loader);
  EXPECT_NE(written.find("$UCSNAME\r\n  2\r\nTILTED\r\n"), std::string::npos);
  EXPECT_NE(written.find("$UCSORTHOREF\r\n  2\r\nTILTED\r\n"), std::string::npos);
  EXPECT_NE(written.find("$PUCSNAME\r\n  2\r\nGONE\r\n"), std::string::npos);
  EXPECT_NE(written.find("$PUCSORTHOREF\r\n  2\r\nGONE\r\n"), std::string::npos);
}

// $CMLSTYLE names an entry of the file's style dictionary; a name it lacks
// leaves the current style, and a file without the dictionary gets the
// standard one, whose "Standard" becomes current.
TEST(DxfHeaderResolve, CurrentMultilineStyle) {
  HeaderResolveRuntime rt;
  struct Row {
    const char* name;
    bool objects;
    bool resolved;
  } rows[] = {{"NARROW", true, true}, {"narrow", true, true}, {"WIDE", true, false}, {"NARROW", false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + (row.objects ? " with" : " without") + " dictionary");
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    const std::string vars = std::string("9\n$CMLSTYLE\n2\n") + row.name + "\n";
    readDrawing(db.get(), hdrResolveFile(vars, row.objects ? kHdrResolveObjects : ""));
    const ZaDbObjectId style = db->getZaDbObjectId(ZaDbHandle(0xE), false);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getCMLSTYLE() == style && !style.isNull(), row.resolved);
    if (!row.objects) {
      ZaSmartPtr<ZaDbDictionary> styles =
          ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(styles);
      EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getCMLSTYLE(), styles->getAt(ZaDbFileLiterals::kMlineStyleStandard));
    }
  }
}

// A file without an active viewport gets one with the header's view; one
// that has it keeps its own values.
TEST(DxfHeaderResolve, ActiveViewportFromTheHeader) {
  HeaderResolveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), hdrResolveFile(kHdrResolveView, ""));
  ZaSmartPtr<ZaDbViewportTableRecord> made = hdrResolveActiveRecord(db.get());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->centerPoint(), ZaGePoint2d(4, 5));
  EXPECT_EQ(made->height(), 12.0);
  EXPECT_EQ(made->snapIncrements(), ZaGePoint2d(0.25, 0.5));
  EXPECT_NEAR(made->snapAngle(), M_PI / 6, 1e-12);
  EXPECT_TRUE(made->gridEnabled());
  EXPECT_EQ(made->gridIncrements(), ZaGePoint2d(2, 2));

  ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
  readDrawing(db2.get(), hdrResolveFile(kHdrResolveView, kHdrResolveViewport));
  ZaSmartPtr<ZaDbViewportTableRecord> own = hdrResolveActiveRecord(db2.get());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->objectId().getHandle(), ZaDbHandle(0xA));
  EXPECT_EQ(own->centerPoint(), ZaGePoint2d(50, 60));
  EXPECT_EQ(own->height(), 7.0);
}

// Corpus drawings: each has an active viewport after the read, and a
// $CMLSTYLE its style dictionary holds is the current style.
TEST(DxfHeaderResolve, CorpusHeaders) {
  HeaderResolveRuntime rt;
  int styles = 0, files = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(ZA_CORPUS_DIR, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dxf") continue;
    SCOPED_TRACE(it->path().string());
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader;
    try {
      loader = readDrawing(db.get(), bytes);
    } catch (const ZaError&) {
      continue;  // files the reader refuses are the corpus load test's
    }
    ++files;
    EXPECT_FALSE(hdrResolveActive(db.get()).isNull());
    ZaString name(loader->contents().headerText("$CMLSTYLE").c_str());
    if (name.isEmpty() || db->getNamedObjectsDictionaryId().isNull()) continue;
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(db->getMLStyleDictionaryId(false).openObject(ZaDb::kForRead).get());
    if (!dict || dict->getAt(name).isNull()) continue;
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getCMLSTYLE(), dict->getAt(name));
    ++styles;
  }
  if (files == 0) GTEST_SKIP() << "no DXF files in " ZA_CORPUS_DIR;
  EXPECT_GT(styles, 0);
}

// Records depending on an external reference name its block before the
// first bar: XR1|WALLS gets the block XR1, XR2|DOORS none (no such block);
// a record flagged dependent whose name has no bar is not dependent after
// all (flag and resolved mark cleared).
TEST(DxfHeaderResolve, XrefDependentRecordsFindTheirBlock) {
  HeaderResolveRuntime rt;
  const std::string file =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n3\n"
      "0\nLAYER\n2\nXR1|WALLS\n70\n16\n62\n1\n6\nCONTINUOUS\n"
      "0\nLAYER\n2\nXR2|DOORS\n70\n16\n62\n2\n6\nCONTINUOUS\n"
      "0\nLAYER\n2\nPLAIN\n70\n16\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nXR1\n70\n4\n10\n0\n20\n0\n30\n0\n3\nXR1\n1\nother.dwg\n"
      "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), file);
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(db->getLayerTableId().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(layers);
  auto xrefOf = [&](const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTableRecord> layer = ZaDbSymbolTableRecord::cast(layers->getAt(name).openObject(ZaDb::kForRead).get());
    EXPECT_TRUE(layer) << ZaString(name).c_str();
    return layer ? layer->xrefBlockId() : ZaDbObjectId();
  };
  const ZaDbObjectId xr1 = db->blockIdOf(ZaString(L"XR1"));
  ASSERT_FALSE(xr1.isNull());
  EXPECT_EQ(xrefOf(L"XR1|WALLS"), xr1);
  EXPECT_TRUE(xrefOf(L"XR2|DOORS").isNull());
  EXPECT_TRUE(xrefOf(L"PLAIN").isNull());
  auto dependent = [&](const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTableRecord> layer = ZaDbSymbolTableRecord::cast(layers->getAt(name).openObject(ZaDb::kForRead).get());
    return layer && layer->isDependent();
  };
  EXPECT_TRUE(dependent(L"XR1|WALLS"));
  EXPECT_TRUE(dependent(L"XR2|DOORS"));
  EXPECT_FALSE(dependent(L"PLAIN"));
}


template <class Table>
ZaDbObjectId defaultsAddTable(ZaDbDatabase* db) {
  ZaSmartPtr<Table> table(new Table, kZaRxObjAttach);
  return db->addZaDbObject(table.get());
}

/// A database with empty layer, text style, linetype, application and
/// dimension style tables, and a reader bound to it.
struct DefaultsDrawing {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = ZaDbDxfLoader::createObject();
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  DefaultsDrawing() {
    ids.layerTable = defaultsAddTable<ZaDbLayerTable>(db.get());
    ids.textStyleTable = defaultsAddTable<ZaDbTextStyleTable>(db.get());
    ids.linetypeTable = defaultsAddTable<ZaDbLinetypeTable>(db.get());
    ids.regAppTable = defaultsAddTable<ZaDbRegAppTable>(db.get());
    ids.dimStyleTable = defaultsAddTable<ZaDbDimStyleTable>(db.get());
    loader->startDbLoading(db.get(), nullptr);
  }
  ZaDbObjectId record(const ZaDbObjectId& tableId, const wchar_t* name) const {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
    return table ? table->getAt(ZaString(name)) : ZaDbObjectId();
  }
  ZaDbObjectId addDimStyle(const wchar_t* name) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    style->setName(ZaString(name));
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(ids.dimStyleTable.openObject(ZaDb::kForWrite).get());
    return table->add(style.get());
  }
};


// Records a drawing lacks are made: layer "0", the standard text style on
// "txt", "ACAD", "Continuous" (which becomes the drawing's continuous
// linetype) and a "Standard" dimension style of the English defaults that
// uses the standard text style, made current. Run again, nothing is added.
TEST(DxfDefaultObjects, MissingRecordsMade) {
  HeaderResolveRuntime rt;
  DefaultsDrawing d;
  d.loader->restoreDefaultObjects();
  EXPECT_FALSE(d.record(d.ids.layerTable, L"0").isNull());
  EXPECT_FALSE(d.record(d.ids.regAppTable, L"ACAD").isNull());
  const ZaDbObjectId text = d.record(d.ids.textStyleTable, L"Standard");
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = ZaDbTextStyleTableRecord::cast(text.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(style.get());
  EXPECT_EQ(style->fileName(), ZaString(L"txt"));
  const ZaDbObjectId continuous = d.record(d.ids.linetypeTable, L"Continuous");
  ZaSmartPtr<ZaDbLinetypeTableRecord> linetype =
      ZaDbLinetypeTableRecord::cast(continuous.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(linetype.get());
  EXPECT_EQ(linetype->comments(), ZaString(L"Solid line"));
  EXPECT_EQ(d.ids.linetypeContinuous, continuous);
  const ZaDbObjectId dimStyle = d.record(d.ids.dimStyleTable, L"Standard");
  ZaSmartPtr<ZaDbDimStyleTableRecord> dim = ZaDbDimStyleTableRecord::cast(dimStyle.openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(dim.get());
  EXPECT_EQ(dim->dimensionInfo().dimtxsty(), text);
  EXPECT_DOUBLE_EQ(dim->dimensionInfo().dimasz(), 0.18);
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(d.db.get())->getDIMSTYLE(), dimStyle);

  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(d.ids.layerTable.openObject(ZaDb::kForRead).get());
  int before = 0, after = 0;
  for (auto it = layers->newIterator(); !it->done(); it->step()) ++before;
  d.loader->restoreDefaultObjects();
  for (auto it = layers->newIterator(); !it->done(); it->step()) ++after;
  EXPECT_EQ(after, before);
  EXPECT_EQ(d.record(d.ids.textStyleTable, L"Standard"), text);
}

// A dimension style table without "Standard" gives its first style; none
// is made.
TEST(DxfDefaultObjects, FirstDimensionStyleWithoutStandard) {
  HeaderResolveRuntime rt;
  DefaultsDrawing d;
  const ZaDbObjectId iso = d.addDimStyle(L"ISO-25");
  d.addDimStyle(L"WIDE");
  d.loader->restoreDefaultObjects();
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(d.db.get())->getDIMSTYLE(), iso);
  EXPECT_TRUE(d.record(d.ids.dimStyleTable, L"Standard").isNull());
}

}  // namespace zatest_ZaDxfHeaderResolveTest
