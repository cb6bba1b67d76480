// Draw-order tables of real drawings: read as their class, walked in the
// order a plain scan of the file gives (entries and entity handles), and
// kept through DXF 2018 and DWG 2018 saves. Skipped when the drawings are
// absent.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/indexes/ZaDbSpatialIndex.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppDrawOrderTest {
namespace fs = std::filesystem;

class DrawOrderFixture : public ::testing::Test {
 protected:
  DrawOrderFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~DrawOrderFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

/// The drawing of that name under the corpus or the real drawings.
fs::path find(const std::string& name) {
  for (const fs::path& root : {fs::path(ZA_CORPUS_DIR), fs::path(ZA_CORPUS_DIR) / ".." / "realworld"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().filename() == name) return it->path();
  }
  return {};
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s.substr(std::min(s.size(), s.find_first_not_of(' ')));
}

/// The entries of every SORTENTSTABLE of a DXF file by owner block handle:
/// (entity handle, sort handle) in file order.
using Entries = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
std::map<std::uint64_t, Entries> scanTables(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> g;
  for (std::string c, v; std::getline(in, c) && std::getline(in, v);) g.emplace_back(trimmed(c), trimmed(v));
  std::map<std::uint64_t, Entries> out;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].first != "0" || g[i].second != "SORTENTSTABLE") continue;
    std::size_t j = i + 1;
    while (j < g.size() && !(g[j].first == "100" && g[j].second == "AcDbSortentsTable")) ++j;
    std::uint64_t owner = 0, entity = 0;
    Entries entries;
    for (++j; j < g.size() && g[j].first != "0"; ++j) {
      const std::uint64_t h = std::stoull(g[j].second, nullptr, 16);
      if (g[j].first == "330") owner = h;
      if (g[j].first == "331") entity = h;
      if (g[j].first == "5") entries.emplace_back(entity, h);
    }
    out[owner] = entries;
  }
  return out;
}

std::uint64_t handleOf(const ZaDbObjectId& id) { return std::uint64_t(id.getHandle()); }

/// The live entities of a block as handles, in draw order or stored order.
std::vector<std::uint64_t> walk(const ZaDbBlockTableRecord* block, bool sorted) {
  std::vector<std::uint64_t> out;
  for (auto it = block->newIterator(true, true, sorted); !it->done(); it->step(true, true))
    out.push_back(handleOf(it->objectId()));
  return out;
}

/// The draw order the file's entries give: by sort key (the entry, else
/// the own handle); on a tie the entity at its own handle first, then
/// those given it in file order.
std::vector<std::uint64_t> expectedOrder(std::vector<std::uint64_t> handles, const Entries& entries) {
  std::map<std::uint64_t, std::pair<std::uint64_t, std::size_t>> given;
  for (std::size_t i = 0; i < entries.size(); ++i) given[entries[i].first] = {entries[i].second, i + 1};
  auto key = [&](std::uint64_t h) {
    auto it = given.find(h);
    return it == given.end() ? std::make_pair(h, std::size_t(0)) : it->second;
  };
  std::stable_sort(handles.begin(), handles.end(), [&](std::uint64_t a, std::uint64_t b) { return key(a) < key(b); });
  return handles;
}

/// Every block's table: checks that none stays a stand-in; the walks of
/// the blocks that have one, by block handle.
std::map<std::uint64_t, std::vector<std::uint64_t>> drawOrders(ZaDbDatabase* db, int& tables) {
  std::map<std::uint64_t, std::vector<std::uint64_t>> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecordId().safeOpenObject().get());
    ZaSmartPtr<ZaDbDictionary> dict =
        ZaDbDictionary::cast(block->extensionDictionary().openObject(ZaDb::kForRead).get());
    ZaSmartPtr<ZaDbObject> held = dict ? dict->getAt(L"ACAD_SORTENTS", ZaDb::kForRead) : ZaSmartPtr<ZaDbObject>();
    if (!held) continue;
    EXPECT_FALSE(dynamic_cast<ZaDbDwgStandIn*>(held.get())) << "stand-in at " << handleOf(held->objectId());
    EXPECT_TRUE(ZaDbSortentsTable::cast(held.get())) << "table of another class at " << handleOf(held->objectId());
    // Format-neutral code reaches the table's block through the base extension.
    ZaSmartPtr<ZaDbBaseSortEntsPE> pe = ZaDbBaseSortEntsPE::cast(held.get());
    EXPECT_TRUE(pe && pe->blockId(held.get()) == static_cast<ZaDbStub*>(block->objectId()));
    held = nullptr;
    ++tables;
    out[handleOf(block->objectId())] = walk(block.get(), true);
  }
  return out;
}

/// The drawing saved as `type` 2018 into memory and read back.
ZaSmartPtr<ZaDbDatabase> savedAndRead(CVXPdfExport& services, ZaDbDatabase* db, int type) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1 << 16);
  db->writeFile(stream.get(), type, ZaDb::kDHL_1032);
  stream->seek(0, ZaDb::kSeekFromStart);
  return services.readFile(stream.get(), false, false, ZaString());
}

// The proxy entities, raster images and multileaders (whose DXF records
// carry proxy graphics) of these drawings need graphics classes for a DXF
// save that this runtime does not register: their DXF saves are not
// compared.
const std::set<std::string> kNotSaved = {"wipeout_door.dxf", "images.dxf", "dynblock_r2018.dwg",
                                         "architectural_-_annotation_scaling_and_multileaders.dwg"};

const char* const kDrawings[] = {
    "PolyLine2D.dwg", "PolyLine2D.dxf", "HatchG.dwg", "hatch_text_box_in_fill.dxf", "hatch_text_box_in_hole.dxf",
    "hatch_text_box_overlapping_fill_and_hole.dxf", "hatches_1.dxf", "hatches_2.dxf", "hatch_issues.dxf",
    "images.dxf", "wipeout_door.dxf", "text_negative_extrusion.dxf", "three_layers.dxf", "MC 12x31.dxf",
    "architectural_-_annotation_scaling_and_multileaders.dwg", "testDWG-AC1027.dwg", "dynblock_r2018.dwg"};

/// The records of a DXF file by record name (group 0 of the objects).
std::map<std::string, int> recordCounts(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, int> out;
  for (std::string c, v; std::getline(in, c) && std::getline(in, v);)
    if (trimmed(c) == "0") ++out[trimmed(v)];
  return out;
}

/// The layer indexes, id buffers and the ids those buffers hold; stand-ins
/// of those records count as neither.
struct IndexCensus {
  int layerIndexes = 0, idBuffers = 0, bufferedIds = 0, layerItems = 0, spatialIndexes = 0;
  bool operator==(const IndexCensus&) const = default;
};
IndexCensus indexCensus(ZaDbDatabase* db) {
  IndexCensus out;
  for (std::uint64_t h = 1; h < std::uint64_t(db->handseed()); ++h) {
    ZaSmartPtr<ZaDbObject> object;
    if (db->getZaDbObjectId(ZaDbHandle(h), false).openObject(object, ZaDb::kForRead) != eOk) continue;
    if (ZaSmartPtr<ZaDbLayerIndex> index = ZaDbLayerIndex::cast(object.get())) {
      ++out.layerIndexes;
      out.layerItems += int(index->items().size());
    }
    if (ZaDbSpatialIndex::cast(object.get())) ++out.spatialIndexes;
    if (ZaSmartPtr<ZaDbIdBuffer> buffer = ZaDbIdBuffer::cast(object.get())) {
      ++out.idBuffers;
      out.bufferedIds += int(buffer->numIds());
    }
  }
  return out;
}

}  // namespace zatest_AppDrawOrderTest
namespace zatest_AppDrawOrderTest {

// Real drawings walk their blocks in the order their draw-order tables give
// and keep it through DXF and DWG 2018 saves.
TEST_F(DrawOrderFixture, RealDrawingsDrawInTheirDrawOrderAndKeepIt) {
  if (!fs::is_directory(ZA_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << ZA_CORPUS_DIR;
  int drawings = 0;
  for (const char* name : kDrawings) {
    const fs::path path = find(name);
    if (path.empty()) continue;
    SCOPED_TRACE(name);
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    int tables = 0;
    const auto orders = drawOrders(db.get(), tables);
    EXPECT_GT(tables, 0);
    if (path.extension() == ".dxf") {
      for (const auto& [owner, entries] : scanTables(path)) {
        if (!orders.count(owner)) continue;
        ZaSmartPtr<ZaDbBlockTableRecord> block =
            ZaDbBlockTableRecord::cast(db->getZaDbObjectId(ZaDbHandle(owner), false).safeOpenObject().get());
        EXPECT_EQ(orders.at(owner), expectedOrder(walk(block.get(), false), entries)) << "block " << owner;
      }
    }
    for (int type : {int(ZaDb::kDxf), int(ZaDb::kDwg)}) {
      if (kNotSaved.count(name) && type == ZaDb::kDxf) continue;
      SCOPED_TRACE(type == ZaDb::kDxf ? "DXF 2018" : "DWG 2018");
      ZaSmartPtr<ZaDbDatabase> back;
      try {
        back = savedAndRead(services, db.get(), type);
      } catch (const ZaError& e) {
        ADD_FAILURE() << "save and read: error " << int(e.code());
        continue;
      }
      int backTables = 0;
      const auto backOrders = drawOrders(back.get(), backTables);
      // Entities a save leaves out for reasons of their own (some of the
      // dynamic-block drawing's in DXF) leave the order of the others.
      for (const auto& [block, order] : orders) {
        ASSERT_TRUE(backOrders.count(block)) << "block " << block;
        const std::vector<std::uint64_t>& again = backOrders.at(block);
        const std::set<std::uint64_t> kept(again.begin(), again.end());
        std::vector<std::uint64_t> expected;
        for (std::uint64_t h : order)
          if (kept.count(h)) expected.push_back(h);
        EXPECT_EQ(again, expected) << "block " << block;
        EXPECT_GE(again.size() * 10, order.size() * 9) << "block " << block;
      }
      EXPECT_EQ(backTables, tables);
    }
    ++drawings;
  }
  if (drawings == 0) GTEST_SKIP() << "none of the drawings found";
}

// The layer indexes, id buffers and spatial indexes of real drawings read
// as their classes, as many as the files hold, and come back from DXF and
// DWG 2018 saves.
TEST_F(DrawOrderFixture, IndexRecordsReadAsTheirClasses) {
  const fs::path corpus = ZA_CORPUS_DIR;
  int drawings = 0;
  // The corpus drawings carry spatial indexes in their class lists only.
  for (const fs::path& path : {find("adaptorflange.dxf"), corpus / "dwg/r14/Leader.dxf"}) {
    if (path.empty() || !fs::exists(path)) continue;
    SCOPED_TRACE(path.filename().string());
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    std::map<std::string, int> records = recordCounts(path);
    const IndexCensus census = indexCensus(db.get());
    EXPECT_EQ(census.layerIndexes, records["LAYER_INDEX"]);
    EXPECT_EQ(census.idBuffers, records["IDBUFFER"]);
    EXPECT_EQ(census.spatialIndexes, records["SPATIAL_INDEX"]);
    EXPECT_EQ(census.layerItems, census.idBuffers);
    // The corpus drawings hold proxy entities whose DXF save needs graphics
    // classes this runtime lacks (as kNotSaved above): DWG only for them.
    const bool dxfToo = path.filename() == "adaptorflange.dxf";
    for (int type : {int(ZaDb::kDxf), int(ZaDb::kDwg)}) {
      if (type == ZaDb::kDxf && !dxfToo) continue;
      SCOPED_TRACE(type == ZaDb::kDxf ? "DXF 2018" : "DWG 2018");
      EXPECT_EQ(indexCensus(savedAndRead(services, db.get(), type).get()), census);
    }
    ++drawings;
  }
  if (drawings == 0) GTEST_SKIP() << "none of the drawings found";
}

/// The real boundaries of the inverted clips of a DXF file (the first
/// section of each round-trip record), sorted, as rounded text.
std::vector<std::string> scanInvertedClips(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> g;
  for (std::string c, v; std::getline(in, c) && std::getline(in, v);) g.emplace_back(trimmed(c), trimmed(v));
  std::vector<std::string> out;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].first != "102" || g[i].second != "ACAD_INVERTEDCLIP_ROUNDTRIP") continue;
    std::string text;
    for (std::size_t j = i + 1; j < g.size() && g[j].first != "102"; ++j)
      if (g[j].first == "10" || g[j].first == "20") text += std::to_string(std::llround(std::stod(g[j].second) * 1e6)) + " ";
    out.push_back(text);
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct ClipCensus {
  int filters = 0;
  std::vector<std::string> inverted;  // their boundaries, as the scan gives them
  int roundTripRecords = 0;
  bool operator==(const ClipCensus&) const = default;
};

/// Counts the spatial filter of the entity, when it is a block reference.
void countClip(const ZaDbObjectId& id, ClipCensus& census) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(id.safeOpenObject().get());
  ZaSmartPtr<ZaDbSpatialFilter> filter = ZaDbSpatialFilter::getFilter(ref.get(), ZaDb::kForRead);
  if (!filter) return;
  ++census.filters;
  ZaSmartPtr<ZaDbDictionary> ext =
      ZaDbDictionary::cast(filter->extensionDictionary().openObject(ZaDb::kForRead).get());
  if (ext && !ext->getAt(L"ACAD_XREC_ROUNDTRIP").isNull()) ++census.roundTripRecords;
  if (!filter->isFilterInverted()) return;
  ZaGePoint2dArray points;
  filter->boundary(points);
  std::string text;
  for (const ZaGePoint2d& p : points)
    text += std::to_string(std::llround(p.x * 1e6)) + " " + std::to_string(std::llround(p.y * 1e6)) + " ";
  census.inverted.push_back(text);
}

/// The spatial filters of the block references of every block.
ClipCensus clipCensus(ZaDbDatabase* db) {
  ClipCensus census;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (auto bit = blocks->newIterator(); !bit->done(); bit->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(bit->getRecordId().safeOpenObject().get());
    for (auto it = block->newIterator(); !it->done(); it->step()) countClip(it->objectId(), census);
  }
  std::sort(census.inverted.begin(), census.inverted.end());
  return census;
}

// Clipped references of real drawings read as spatial filters and keep
// them through DXF and DWG 2018 saves; read straight from the DXF file and
// after the DWG save, an inverted clip is inverted with the boundary of the
// file's round-trip record (the record gone). Catches DXF block references,
// which stay as read, leaving their clip uncompleted.
TEST_F(DrawOrderFixture, ClipsOfRealDrawings) {
  int drawings = 0;
  for (const char* name : {"xclip.dxf", "BlockClipped.dxf", "BlockClippedBasicTransform.dxf",
                           "TransformedBlockClipped.dxf", "BlockClipped_OriginOffset.dxf"}) {
    const fs::path path = find(name);
    if (path.empty()) continue;
    SCOPED_TRACE(name);
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    const int filters = recordCounts(path)["SPATIAL_FILTER"];
    const ClipCensus read = clipCensus(db.get());
    EXPECT_EQ(read.filters, filters);
    EXPECT_EQ(read.inverted, scanInvertedClips(path));
    EXPECT_EQ(read.roundTripRecords, 0);
    EXPECT_EQ(clipCensus(savedAndRead(services, db.get(), ZaDb::kDxf).get()).filters, filters);
    const ClipCensus dwg = clipCensus(savedAndRead(services, db.get(), ZaDb::kDwg).get());
    EXPECT_EQ(dwg.filters, filters);
    EXPECT_EQ(dwg.inverted, scanInvertedClips(path));
    EXPECT_EQ(dwg.roundTripRecords, 0);
    ++drawings;
  }
  if (drawings == 0) GTEST_SKIP() << "none of the drawings found";
}

}  // namespace zatest_AppDrawOrderTest
