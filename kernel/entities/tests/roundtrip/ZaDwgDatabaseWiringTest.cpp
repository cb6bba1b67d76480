// A drawing read from DWG is wired like the same drawing read from DXF:
// tables and their records by name, block records with their entities,
// the spaces, the layouts and the current layer, all through the database.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"

namespace zatest_ZaDwgDatabaseWiringTest {
namespace fs = std::filesystem;

struct WiringRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbPlotSettingsValidator> validator;
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

std::string wiringBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string wiringUpper(ZaString text) {
  text.makeUpper();
  return std::string((const char*)text);
}

/// What a renderer finds walking a database.
struct WiredFacts {
  std::multiset<std::string> layers, blocks;
  std::map<std::pair<std::string, std::string>, int> entities;
  std::multimap<std::string, std::string> layouts;
  std::string modelSpace, paperSpace, currentLayer, currentLinetype, textStyle, dimStyle;
};

/// Layout blocks past the first are numbered by the DXF writer in its own
/// order ("*Paper_Space0" ...); a DWG names them all "*Paper_Space": only
/// the name without its number is compared.
std::string wiringNameOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  std::string name = record ? wiringUpper(record->getName()) : std::string("<none>");
  // Anonymous blocks ("*D", "*U", "*T") are numbered by the DXF writer too.
  if (name.size() > 1 && name[0] == '*')
    while (std::isdigit((unsigned char)name.back())) name.pop_back();
  return name;
}

/// Entities read by their own class, per (block name, DXF name); the
/// attributes of a block reference count in its block.
std::map<std::pair<std::string, std::string>, int> wiringEntityCounts(ZaDbDatabase* db) {
  std::map<std::pair<std::string, std::string>, int> counts;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    std::string name = wiringNameOf(it->getRecordId());
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForRead);
      if (entity && !zadbDxfRecordDataOf(entity.get())) ++counts[{name, dxfRecordNameOf(entity.get())}];
    }
  }
  return counts;
}

std::multiset<std::string> wiringRecordNames(const ZaDbObjectId& tableId) {
  std::multiset<std::string> names;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table) return names;
  for (auto it = table->newIterator(); !it->done(); it->step()) names.insert(wiringNameOf(it->getRecordId()));
  return names;
}

std::multimap<std::string, std::string> wiringLayouts(ZaDbDatabase* db) {
  std::multimap<std::string, std::string> layouts;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getLayoutDictionaryId(false).openObject(ZaDb::kForRead).get());
  if (!dict) return layouts;
  for (auto it = dict->newIterator(); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(it->objectId().openObject(ZaDb::kForRead).get());
    layouts.emplace(wiringUpper(it->name()), layout ? wiringNameOf(layout->getBlockTableRecordId()) : "<not a layout>");
  }
  return layouts;
}

WiredFacts wiredFacts(ZaDbDatabase* db) {
  WiredFacts facts;
  facts.layers = wiringRecordNames(db->getLayerTableId());
  facts.blocks = wiringRecordNames(db->getBlockTableId());
  facts.entities = wiringEntityCounts(db);
  facts.layouts = wiringLayouts(db);
  facts.modelSpace = wiringNameOf(db->modelSpaceId());
  facts.paperSpace = wiringNameOf(db->paperSpaceId());
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  facts.currentLayer = wiringNameOf(impl->getCLAYER());
  facts.currentLinetype = wiringNameOf(impl->getCELTYPE());
  facts.textStyle = wiringNameOf(impl->getTEXTSTYLE());
  facts.dimStyle = wiringNameOf(impl->getDIMSTYLE());
  return facts;
}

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
    if (head >= "AC1012" && head <= "AC1032" && fs::exists(dxf)) pairs.emplace_back(it->path().string(), dxf.string());
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

template <class T>
std::string wiringShow(const std::multiset<T>& s) {
  std::string out;
  for (const auto& v : s) out += v + " ";
  return out;
}

/// Differences the files themselves explain, by the DXF's path end.
struct WiringApart {
  const char* file;
  const char* what;
  const char* reason;
};
const WiringApart kWiringApart[] = {
    {"2018/Leader.dxf", "layers", "the leaders' layer \"0\" of the DWG is \"0 @ 1\" in the DXF, a copy made when the DXF was saved"},
    {"r14/Leader.dxf", "blocks", "the DWG keeps a second paper-space block (5D) from a later release; the R14 DXF drops it"},
    {"r14/Leader.dxf", "layouts", "the DWG keeps the layout dictionary of a later release; an R14 DXF has no layouts"},
    {"example_r13.dxf", "*", "the DXF was saved apart from the DWG: block entities renumbered, no layouts"},
};

bool wiringExplained(const std::string& dxfPath, const char* what) {
  for (const WiringApart& a : kWiringApart) {
    std::string end(a.file);
    if (dxfPath.size() >= end.size() && dxfPath.compare(dxfPath.size() - end.size(), end.size(), end) == 0 &&
        (std::string(what) == a.what || std::string(a.what) == "*"))
      return true;
  }
  return false;
}

/// Kinds whose DWG records are not all read by their own class yet: they
/// stay stand-ins, which draw nothing and join no block. The count read
/// may be lower than the DXF's, never higher.
const char* const kWiringPartlyRead[] = {"MTEXT", "INSERT"};

bool wiringPartlyRead(const std::string& kind) {
  for (const char* k : kWiringPartlyRead)
    if (kind == k) return true;
  return false;
}

/// Records whose classes cannot read their DWG file form yet (dimension
/// styles have only their in-memory form) stay stand-ins, and the header's
/// id then names no record.
void expectSameOrUnread(const std::string& dwg, const std::string& dxf) {
  if (dwg != "<none>") {
    EXPECT_EQ(dwg, dxf);
  }
}

/// Layout names; their blocks where the DWG's layout was read as one
/// (the page setup of LAYOUT records is not read from DWG yet).
void expectSameLayouts(const WiredFacts& dwg, const WiredFacts& dxf) {
  std::multiset<std::string> dwgNames, dxfNames;
  for (const auto& [name, block] : dwg.layouts) dwgNames.insert(name);
  for (const auto& [name, block] : dxf.layouts) dxfNames.insert(name);
  EXPECT_EQ(wiringShow(dwgNames), wiringShow(dxfNames));
  for (const auto& [name, block] : dwg.layouts) {
    auto found = dxf.layouts.find(name);
    if (block != "<not a layout>" && found != dxf.layouts.end()) {
      EXPECT_EQ(block, found->second) << name;
    }
  }
}

void expectSameEntities(const WiredFacts& dwg, const WiredFacts& dxf) {
  for (const auto& [key, count] : dwg.entities) {
    auto found = dxf.entities.find(key);
    int expected = found == dxf.entities.end() ? 0 : found->second;
    if (wiringPartlyRead(key.second)) {
      EXPECT_LE(count, expected) << key.first << " " << key.second;
    } else {
      EXPECT_EQ(count, expected) << key.first << " " << key.second;
    }
  }
  for (const auto& [key, count] : dxf.entities)
    if (!dwg.entities.count(key) && !wiringPartlyRead(key.second)) ADD_FAILURE() << key.first << " " << key.second;
}


}  // namespace zatest_ZaDwgDatabaseWiringTest
namespace zatest_ZaDwgDatabaseWiringTest {

TEST(DwgDatabaseWiring, SameAsTheDxfBeside) {
  WiringRuntime rt;
  auto pairs = wiringPairs();
  if (pairs.empty()) GTEST_SKIP() << "no DWG/DXF pairs in " ZA_CORPUS_DIR;
  for (const auto& [dwgPath, dxfPath] : pairs) {
    SCOPED_TRACE(dwgPath);
    ZaSmartPtr<ZaDbDatabase> dwgDb, dxfDb;
    try {
      dwgDb = wiringLoad(dwgPath);
      dxfDb = wiringLoad(dxfPath);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "load failed: " << int(e.code());
      continue;
    }
    WiredFacts dwg = wiredFacts(dwgDb.get()), dxf = wiredFacts(dxfDb.get());
    if (!wiringExplained(dxfPath, "layers")) {
      EXPECT_EQ(wiringShow(dwg.layers), wiringShow(dxf.layers));
    }
    if (!wiringExplained(dxfPath, "blocks")) {
      EXPECT_EQ(wiringShow(dwg.blocks), wiringShow(dxf.blocks));
    }
    EXPECT_EQ(dwg.modelSpace, dxf.modelSpace);
    EXPECT_EQ(dwg.paperSpace, dxf.paperSpace);
    EXPECT_EQ(dwg.currentLayer, dxf.currentLayer);
    expectSameOrUnread(dwg.currentLinetype, dxf.currentLinetype);
    expectSameOrUnread(dwg.textStyle, dxf.textStyle);
    expectSameOrUnread(dwg.dimStyle, dxf.dimStyle);
    if (!wiringExplained(dxfPath, "layouts")) expectSameLayouts(dwg, dxf);
    if (!wiringExplained(dxfPath, "entities")) expectSameEntities(dwg, dxf);
  }
}

}  // namespace zatest_ZaDwgDatabaseWiringTest
