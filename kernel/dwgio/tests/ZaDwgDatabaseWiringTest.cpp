// A drawing read from DWG is wired like the same drawing read from DXF:
// tables and their records by name, block records with their entities,
// the spaces, the layouts and the current layer, all through the database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDwgStandIn.h"
#include "ZaDbLayout.h"
#include "ZaDbPlotSettings.h"
#include "ZaDwgFileLoader.h"
#include "ZaDwgFileStream.h"
#include "ZaDwgR18FileLoader.h"

namespace zatest_ZaDwgDatabaseWiringTest {
namespace fs = std::filesystem;

// Loads DWG files and the DXF files beside them, and checks that both give a database with the
// same names and links. wiringPairs finds the file pairs, wiringLoad reads either format, and
// wiredFacts walks the result through the database's tables, dictionaries and spaces into plain
// strings and counts. Names are compared instead of object ids, because ids belong to one
// database. The runtime object must be set up before a load and outlive the databases. A second,
// disabled test prints the wiring of a single drawing for study.
struct WiringRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

// A file that can't be opened gives an empty string, which wiringPairs then drops because it sorts
// below the lowest version mark.
std::string wiringBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes its own copy to change. Upper case on both sides keeps names that differ only in case from
// counting as a difference.
std::string wiringUpper(ZaString text) {
  text.makeUpper();
  return std::string((const char*)text);
}

/// What a renderer finds walking a database.
struct WiredFacts {
  // Sets and maps are sorted, so the order in which a file stores its records doesn't matter.
  // layouts maps a layout's name to the name of its block record.
  std::set<std::string> layers, blocks;
  std::map<std::pair<std::string, std::string>, int> entities;
  std::map<std::string, std::string> layouts;
  std::string modelSpace, paperSpace, currentLayer;
};

std::string wiringNameOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  return record ? wiringUpper(record->getName()) : std::string("<none>");
}

// A table that can't be opened gives an empty set.
std::set<std::string> wiringRecordNames(const ZaDbObjectId& tableId) {
  std::set<std::string> names;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table) return names;
  for (auto it = table->newIterator(); !it->done(); it->step()) names.insert(wiringNameOf(it->getRecordId()));
  return names;
}

// Keyed by the entry's name in the dictionary, not by a name the layout holds itself. An entry
// that opens as something else keeps its place with a marker, so it still shows in the comparison.
std::map<std::string, std::string> wiringLayouts(ZaDbDatabase* db) {
  std::map<std::string, std::string> layouts;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(false).openObject(ZaDb::kForRead).get());
  if (!dict) return layouts;
  for (auto it = dict->newIterator(); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(it->objectId().openObject(ZaDb::kForRead).get());
    layouts[wiringUpper(it->name())] = layout ? wiringNameOf(layout->getBlockTableRecordId()) : "<not a layout>";
  }
  return layouts;
}

WiredFacts wiredFacts(ZaDbDatabase* db) {
  WiredFacts facts;
  facts.layers = wiringRecordNames(db->getLayerTableId());
  facts.blocks = wiringRecordNames(db->getBlockTableId());
  // Kinds with "STAND" in their name are left out of the counts for both formats.
  for (const auto& [key, count] : containerEntityCounts(db))
    if (key.second.find("STAND") == std::string::npos) facts.entities[key] = count;
  facts.layouts = wiringLayouts(db);
  facts.modelSpace = wiringNameOf(db->modelSpaceId());
  facts.paperSpace = wiringNameOf(db->paperSpaceId());
  facts.currentLayer = wiringNameOf(ZaDbDatabaseImpl::getImpl(db)->getCLAYER());
  return facts;
}

// The caller doesn't say which format the path holds. The byte buffer and the local stream
// reference end with this function; just the database is returned. A ZaError passes through to the
// caller.
ZaSmartPtr<ZaDbDatabase> wiringLoad(const std::string& path) {
  std::string bytes = wiringBytes(path);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zadbReadDrawing(db.get(), s.get(), nullptr);
  return db;
}

std::vector<std::pair<std::string, std::string>> wiringPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".dwg") continue;
    fs::path dxf = it->path();
    dxf.replace_extension(".dxf");
    std::string head = wiringBytes(it->path().string()).substr(0, 6);
    // The marks have equal length, so comparing them as text orders them like numbers: "AC1015"
    // lies in the range, "AC1009" below it. A DWG without a DXF of the same base name is dropped.
    if (head >= "AC1012" && head <= "AC1032" && fs::exists(dxf)) pairs.emplace_back(it->path().string(), dxf.string());
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Joins the names into one line, so that a failed comparison prints both full lists: {"0",
// "WALLS"} becomes "0 WALLS ".
template <class T>
std::string wiringShow(const std::set<T>& s) {
  std::string out;
  for (const auto& v : s) out += v + " ";
  return out;
}

}  // namespace zatest_ZaDwgDatabaseWiringTest
using namespace zatest_ZaDwgDatabaseWiringTest;

TEST(DwgDatabaseWiring, SameAsTheDxfBeside) {
  WiringRuntime rt;
  auto pairs = wiringPairs();
  if (pairs.empty()) GTEST_SKIP() << "no DWG/DXF pairs in " ZA_CORPUS_DIR;
  for (const auto& [dwgPath, dxfPath] : pairs) {
    SCOPED_TRACE(dwgPath);
    ZaSmartPtr<ZaDbDatabase> dwgDb, dxfDb;
    // A drawing that throws is recorded as a failure and the loop goes on, so one bad pair doesn't
    // hide the results of the rest.
    try {
      dwgDb = wiringLoad(dwgPath);
      dxfDb = wiringLoad(dxfPath);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "load failed: " << int(e.code());
      continue;
    }
    WiredFacts dwg = wiredFacts(dwgDb.get()), dxf = wiredFacts(dxfDb.get());
    EXPECT_EQ(wiringShow(dwg.layers), wiringShow(dxf.layers));
    EXPECT_EQ(wiringShow(dwg.blocks), wiringShow(dxf.blocks));
    EXPECT_EQ(dwg.modelSpace, dxf.modelSpace);
    EXPECT_EQ(dwg.paperSpace, dxf.paperSpace);
    EXPECT_EQ(dwg.currentLayer, dxf.currentLayer);
    EXPECT_EQ(dwg.layouts, dxf.layouts);
    // Goes through the DXF's counts and looks each up in the DWG; a key the DWG lacks counts as 0,
    // so three entities against none fail as 0 against 3. Keys found only in the DWG aren't
    // compared.
    for (const auto& [key, count] : dxf.entities) {
      auto found = dwg.entities.find(key);
      EXPECT_EQ(found == dwg.entities.end() ? 0 : found->second, count) << key.first << " " << key.second;
    }
  }
}

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for. It prints
// and checks nothing. The environment variable PROBE must hold the drawing's path, since it is
// turned into a std::string without a null test.
TEST(DwgDatabaseWiring, DISABLED_Probe) {
  WiringRuntime rt;
  const char* path = std::getenv("PROBE");
  ZaSmartPtr<ZaDbDatabase> db = wiringLoad(path);
  ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db.get())->dbIds();
  printf("blockTable %s ms %s ps %s nod %s layoutDict %s\n", (const char*)ids.blockTable.getHandle().ascii(), (const char*)ids.modelSpace.getHandle().ascii(), (const char*)ids.paperSpace.getHandle().ascii(), (const char*)ids.namedObjectsDict.getHandle().ascii(), (const char*)ids.layoutDict.getHandle().ascii());
  for (ZaDbObjectId t : {ids.blockTable, ids.layerTable}) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(t.openObject(ZaDb::kForRead).get());
    printf("table %s %s\n", (const char*)t.getHandle().ascii(), table ? "ok" : "null");
    if (!table) continue;
    for (auto it = table->newIterator(); !it->done(); it->step()) {
      ZaDbObjectId id = it->getRecordId();
      ZaSmartPtr<ZaDbObject> o = id.openObject(ZaDb::kForRead);
      printf("  %s %s %s owner %s\n", (const char*)id.getHandle().ascii(), o ? (const char*)o->isA()->name() : "-", wiringNameOf(id).c_str(), o ? (const char*)o->ownerId().getHandle().ascii() : "");
    }
  }
  // Lists the entity count of the two spaces and the entries of the two dictionaries; "-" stands
  // for an object that doesn't open.
  for (ZaDbObjectId t : {ids.modelSpace, ids.paperSpace, ids.namedObjectsDict, ids.layoutDict}) {
    ZaSmartPtr<ZaDbObject> o = t.openObject(ZaDb::kForRead);
    printf("obj %s %s\n", (const char*)t.getHandle().ascii(), o ? (const char*)o->isA()->name() : "-");
    if (auto b = ZaDbBlockTableRecord::cast(o.get())) {
      int n = 0;
      for (auto e = b->newIterator(); !e->done(); e->step()) ++n;
      printf("  entities %d begin? \n", n);
    }
    if (auto d = ZaDbDictionary::cast(o.get()))
      for (auto it = d->newIterator(); !it->done(); it->next()) {
        ZaSmartPtr<ZaDbObject> x = it->objectId().openObject(ZaDb::kForRead);
        printf("  %s -> %s %s\n", (const char*)ZaString(it->name()), (const char*)it->objectId().getHandle().ascii(), x ? (const char*)x->isA()->name() : "-");
      }
  }
  // Tries the handles 1 to 7FF one by one, which also reaches objects that no table or dictionary
  // above lists. Entities and block records are printed, or every object that opens when ALL is
  // set in the environment.
  for (int h = 0x1; h < 0x800; ++h) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(std::uint64_t(h)));
    ZaSmartPtr<ZaDbObject> x = id.openObject(ZaDb::kForRead);
    if (x && (ZaDbEntity::cast(x.get()) || ZaDbBlockTableRecord::cast(x.get()) || std::getenv("ALL"))) printf("h %X %s owner %s\n", h, (const char*)x->isA()->name(), (const char*)x->ownerId().getHandle().ascii());
  }
}
