// Files of R12 and older hold no objects: their drawing starts as a new one
// (dictionaries, layouts, standard records), which the file's header and
// records then fill; the file's own handles are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/text/ZaCodePageId.h"

namespace zatest_ZaDxfOldFileStartTest {

/// The layouts take the plot settings' and layouts' classes.
struct StartRuntime : DxfRuntime {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
};

std::string section(const std::string& name, const std::string& body) {
  return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n";
}

/// A layer table of "WALLS" and a line on it (with `handles`, the file's
/// handles: table 2, layer 30, line 2A).
std::string wallsTables(bool handles = false) {
  return section("TABLES", std::string("0\nTABLE\n2\nLAYER\n") + (handles ? "5\n2\n" : "") + "70\n1\n0\nLAYER\n" +
                               (handles ? "5\n30\n" : "") + "2\nWALLS\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n");
}
std::string wallsLine(const std::string& handle = "") {
  return "0\nLINE\n" + (handle.empty() ? "" : "5\n" + handle + "\n") +
         "8\nWALLS\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n";
}

template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id) {
  return ZaSmartPtr<T>(T::cast(id.openObject(ZaDb::kForRead).get()));
}

ZaDbObjectId recordOf(const ZaDbObjectId& table, const wchar_t* name) {
  ZaSmartPtr<ZaDbSymbolTable> t = openAs<ZaDbSymbolTable>(table);
  return t ? t->getAt(ZaString(name)) : ZaDbObjectId();
}

ZaDbObjectId entryOf(const ZaDbObjectId& dictionary, const wchar_t* name) {
  ZaSmartPtr<ZaDbDictionary> d = openAs<ZaDbDictionary>(dictionary);
  return d ? d->getAt(ZaString(name)) : ZaDbObjectId();
}

/// What a new drawing holds: the dictionaries, the model and paper
/// layouts bound to their spaces, and the standard records.
void expectNewDrawingObjects(ZaDbDatabase* db) {
  const ZaDbObjectId root = db->getNamedObjectsDictionaryId();
  ASSERT_TRUE(openAs<ZaDbDictionary>(root));
  for (const wchar_t* name : {ZaDbFileLiterals::kDictGroup, ZaDbFileLiterals::kDictLayout,
                              ZaDbFileLiterals::kDictPlotSettings, ZaDbFileLiterals::kDictPlotStyleName})
    EXPECT_FALSE(entryOf(root, name).isNull()) << (const char*)ZaString(name);
  const ZaDbObjectId layouts = entryOf(root, ZaDbFileLiterals::kDictLayout);
  ZaSmartPtr<ZaDbLayout> model = openAs<ZaDbLayout>(entryOf(layouts, ZaDbFileLiterals::kModelLayoutName));
  ZaSmartPtr<ZaDbLayout> paper = openAs<ZaDbLayout>(entryOf(layouts, L"Layout1"));
  ASSERT_TRUE(model);
  ASSERT_TRUE(paper);
  EXPECT_EQ(model->getBlockTableRecordId(), db->modelSpaceId());
  EXPECT_EQ(paper->getBlockTableRecordId(), ZaDbDatabaseImpl::getImpl(db)->dbIds().paperSpace);
  ZaSmartPtr<ZaDbBlockTableRecord> space = openAs<ZaDbBlockTableRecord>(db->modelSpaceId());
  ASSERT_TRUE(space);
  EXPECT_EQ(space->getLayoutId(), model->objectId());
  const struct {
    ZaDbObjectId table;
    const wchar_t* name;
  } records[] = {{db->getLayerTableId(), ZaDbFileLiterals::kLayerZero},
                 {db->getLinetypeTableId(), ZaDbFileLiterals::kLinetypeByBlock},
                 {db->getLinetypeTableId(), ZaDbFileLiterals::kLinetypeByLayer},
                 {db->getLinetypeTableId(), ZaDbFileLiterals::kLinetypeContinuous},
                 {db->getTextStyleTableId(), ZaDbFileLiterals::kTextStyleStandard},
                 {db->getRegAppTableId(), ZaDbFileLiterals::kRegAppAcad},
                 {db->getDimStyleTableId(), ZaDbFileLiterals::kDimStyleStandard},
                 {db->getViewportTableId(), ZaDbFileLiterals::kViewportActive}};
  for (const auto& r : records) EXPECT_FALSE(recordOf(r.table, r.name).isNull()) << (const char*)ZaString(r.name);
  // The standard text style of a new drawing.
  ZaSmartPtr<ZaDbTextStyleTableRecord> standard =
      openAs<ZaDbTextStyleTableRecord>(recordOf(db->getTextStyleTableId(), ZaDbFileLiterals::kTextStyleStandard));
  ASSERT_TRUE(standard);
  EXPECT_EQ(standard->fileName(), ZaString(L"txt"));
}

// An R12 drawing had no layouts, dictionaries or standard records of its
// own (a plot style table then found no layout to take it), whatever
// sections the file has; the file's records are read into it all the same.
TEST(DxfOldFileStart, DrawingStartsAsANewOne) {
  StartRuntime rt;
  const std::string header = section("HEADER", "9\n$ACADVER\n1\nAC1009\n9\n$DWGCODEPAGE\n3\nANSI_1251\n");
  const struct {
    const char* what;
    std::string bytes;
    bool walls;
  } rows[] = {
      {"R12", header + wallsTables() + section("ENTITIES", wallsLine()) + "0\nEOF\n", true},
      {"R10", section("HEADER", "9\n$ACADVER\n1\nAC1006\n") + wallsTables() + section("ENTITIES", wallsLine()) +
                  "0\nEOF\n",
       true},
      {"no HEADER section", wallsTables() + section("ENTITIES", wallsLine()) + "0\nEOF\n", true},
      {"no TABLES section", header + section("ENTITIES", wallsLine()) + "0\nEOF\n", false},
      {"entities alone", section("ENTITIES", wallsLine()) + "0\nEOF\n", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), row.bytes);
    expectNewDrawingObjects(db.get());
    // The file's own layer and line.
    const ZaDbObjectId walls = recordOf(db->getLayerTableId(), L"WALLS");
    ZaSmartPtr<ZaDbBlockTableRecord> space = openAs<ZaDbBlockTableRecord>(db->modelSpaceId());
    ASSERT_TRUE(space);
    std::vector<ZaDbObjectId> lines;
    for (auto it = space->newIterator(); !it->done(); it->step()) lines.push_back(it->objectId());
    ASSERT_EQ(lines.size(), 1u);
    ZaSmartPtr<ZaDbEntity> line = openAs<ZaDbEntity>(lines[0]);
    ASSERT_TRUE(line);
    if (row.walls) {
      EXPECT_EQ(line->layerId(), walls);
    }
  }
  // The header's code page stays the drawing's (a new drawing takes the
  // system's).
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), rows[0].bytes);
  EXPECT_EQ(ZaDbDatabaseImpl::getImpl(db.get())->getDWGCODEPAGE(), std::int32_t(CP_ANSI_1251));
}

// The active viewport is made after the header is read: it shows the
// header's view, not a new drawing's.
TEST(DxfOldFileStart, ActiveViewportTakesTheHeadersView) {
  StartRuntime rt;
  const std::string bytes =
      section("HEADER", "9\n$ACADVER\n1\nAC1009\n9\n$VIEWCTR\n10\n120\n20\n80\n9\n$VIEWSIZE\n40\n250\n") +
      section("ENTITIES", wallsLine()) + "0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), bytes);
  ZaSmartPtr<ZaDbViewportTableRecord> active =
      openAs<ZaDbViewportTableRecord>(recordOf(db->getViewportTableId(), ZaDbFileLiterals::kViewportActive));
  ASSERT_TRUE(active);
  EXPECT_EQ(active->centerPoint(), ZaGePoint2d(120, 80));
  EXPECT_EQ(active->height(), 250.0);
}

// The file's handles stay its records' own. With a handle seed the objects
// made for the drawing lie at and above it; without one, a record that
// claims the handle of a made object takes it, and the object moves to a
// new handle with its links (the root dictionary, the model's layout) kept.
TEST(DxfOldFileStart, FileHandlesKept) {
  StartRuntime rt;
  {
    SCOPED_TRACE("handle seed 100");
    const std::string bytes = section("HEADER", "9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n100\n") + wallsTables(true) +
                              section("ENTITIES", wallsLine("2A")) + "0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    EXPECT_EQ(db->getLayerTableId().getHandle(), ZaDbHandle(0x2));
    EXPECT_EQ(recordOf(db->getLayerTableId(), L"WALLS").getHandle(), ZaDbHandle(0x30));
    EXPECT_TRUE(openAs<ZaDbEntity>(db->getZaDbObjectId(ZaDbHandle(0x2A))));
    EXPECT_GE(std::uint64_t(db->getNamedObjectsDictionaryId().getHandle()), 0x100u);
    EXPECT_GE(std::uint64_t(db->getBlockTableId().getHandle()), 0x100u);
    EXPECT_TRUE(loader->warnings().empty());
  }
  {
    SCOPED_TRACE("no handle seed");
    ZaSmartPtr<ZaDbDatabase> fresh = ZaDbDatabase::createObject();
    fresh->initialize(ZaDb::kEnglish);
    // The handles a new drawing gives its root dictionary and block table.
    const std::string root = (const char*)fresh->getNamedObjectsDictionaryId().getHandle().ascii();
    const std::string blocks = (const char*)fresh->getBlockTableId().getHandle().ascii();
    fresh.release();
    const std::string bytes = section("HEADER", "9\n$ACADVER\n1\nAC1009\n") + wallsTables() +
                              section("ENTITIES", wallsLine(root) + wallsLine(blocks)) + "0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    for (const std::string& h : {root, blocks}) {
      ZaSmartPtr<ZaDbEntity> line = openAs<ZaDbEntity>(db->getZaDbObjectId(ZaDbHandle(std::strtoull(h.c_str(), nullptr, 16))));
      ASSERT_TRUE(line) << h;
      EXPECT_EQ(line->ownerId(), db->modelSpaceId());
    }
    expectNewDrawingObjects(db.get());
    EXPECT_TRUE(openAs<ZaDbBlockTable>(db->getBlockTableId()));
    EXPECT_TRUE(loader->warnings().empty());
  }
}

// The file's layer "0" is the drawing's own layer "0", with the file's
// handle and colour: the layer table holds one of it.
TEST(DxfOldFileStart, FileRecordsOfStandardNamesFillTheMadeOnes) {
  StartRuntime rt;
  const std::string bytes =
      section("HEADER", "9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n100\n") +
      section("TABLES", "0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n5\nF\n2\n0\n70\n0\n62\n5\n6\nCONTINUOUS\n0\nENDTAB\n") +
      section("ENTITIES", "") + "0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), bytes);
  ZaSmartPtr<ZaDbSymbolTable> layers = openAs<ZaDbSymbolTable>(db->getLayerTableId());
  ASSERT_TRUE(layers);
  int count = 0;
  for (auto it = layers->newIterator(); !it->done(); it->step()) ++count;
  EXPECT_EQ(count, 1);
  ZaSmartPtr<ZaDbLayerTableRecord> zero = openAs<ZaDbLayerTableRecord>(layers->getAt(ZaString(L"0")));
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->objectId().getHandle(), ZaDbHandle(0xF));
  EXPECT_EQ(zero->color().colorIndex(), 5);
}

// A recovering read of an R12 file finds nothing missing: the drawing
// started whole. Nor does an audit that only reports leave it without its
// dictionaries.
TEST(DxfOldFileStart, AuditFindsTheDrawingWhole) {
  StartRuntime rt;
  const std::string bytes =
      section("HEADER", "9\n$ACADVER\n1\nAC1009\n") + wallsTables() + section("ENTITIES", wallsLine()) + "0\nEOF\n";
  for (bool fix : {true, false}) {
    SCOPED_TRACE(fix ? "fixing" : "reporting");
    ZaAuditInfo audit;
    audit.setFixErrors(fix);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    zadbReadDrawing(db.get(), stream.get(), &audit);
    EXPECT_EQ(audit.numErrors(), 0);
    expectNewDrawingObjects(db.get());
  }
}

// Later files are read as they stand: a root dictionary of their own gets
// none of the new drawing's entries.
TEST(DxfOldFileStart, LaterFilesKeepTheirOwnObjects) {
  StartRuntime rt;
  const std::string bytes = section("HEADER", "9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n") +
                            section("OBJECTS", "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n") + "0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), bytes);
  ZaSmartPtr<ZaDbDictionary> root = openAs<ZaDbDictionary>(db->getNamedObjectsDictionaryId());
  ASSERT_TRUE(root);
  EXPECT_EQ(root->objectId().getHandle(), ZaDbHandle(0xC));
  EXPECT_EQ(root->numEntries(), 0u);
}

// A handle seed at the end of the handles leaves none for the objects of
// the new drawing (they would wrap round onto handle 0 and the first
// ones): the read fails as a bad file, as it does when a record finds no
// handle left.
TEST(DxfOldFileStart, SeedAtTheEndOfTheHandlesRefused) {
  StartRuntime rt;
  for (const char* seed : {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFF0"}) {
    SCOPED_TRACE(seed);
    const std::string bytes = section("HEADER", std::string("9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n") + seed + "\n") +
                              section("ENTITIES", wallsLine()) + "0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaResult code = eOk;
    try {
      readDrawing(db.get(), bytes);
    } catch (const ZaError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, eBadDxfFile);
  }
}

}  // namespace zatest_ZaDxfOldFileStartTest
