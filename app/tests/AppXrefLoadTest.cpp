// Referenced drawings written with the project's own writers into a scratch
// folder: loaded into the host under "block|symbol" names, nested ones at
// host level, a missing one and a cycle reported, and the converter drawing
// and listing them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppJobFixture.h"
#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/layerstates/ZaDbLayerStateManager.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaDbXRefMan.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "database/xref/ZaXRefLayerPropertyOverride.h"
#include "entities/curves/ZaDbLine.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppXrefLoadTest {
namespace fs = std::filesystem;

template <class T>
ZaSmartPtr<T> openFor(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// A warning sink that keeps what the kernel tells the host.
class RecordingServices : public CVXPdfExport {
 public:
  using ZaDbHostAppServices::warning;
  void warning(const ZaString& message) override { warnings.push_back(zaAppUtf8(message)); }
  std::vector<std::string> warnings;
};

class XrefLoadFixture : public zatest_support::AppJobFixture {
 protected:
  XrefLoadFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~XrefLoadFixture() override { zaUninitialize(); }

  ZaSmartPtr<ZaDbDatabase> newDrawing() {
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->initialize(ZaDb::kMetric);
    return db;
  }
  static ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name, bool off = false) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
    layer->setName(ZaString(name));
    layer->setIsOff(off);
    return openFor<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForWrite)->add(layer.get());
  }
  static void addLine(ZaDbDatabase* db, const wchar_t* layer, ZaGePoint3d a, ZaGePoint3d b) {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(a, b), kZaRxObjAttach);
    line->setLayer(addLayer(db, layer));
    openFor<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(line.get());
  }
  /// A reference block `name` to `path` (an overlay when asked), inserted
  /// once at `at`.
  static void attach(ZaDbDatabase* db, const wchar_t* name, const std::string& path, ZaGePoint3d at,
                     bool overlay = false) {
    ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
    block->setName(ZaString(name));
    block->setXrefStatus(5);
    block->setIsFromOverlayReference(overlay);
    block->setPathName(zaAppWide(path));
    const ZaDbObjectId id = openFor<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(block.get());
    block.release();
    ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
    insert->setBlockTableRecord(id);
    insert->setPosition(at);
    openFor<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(insert.get());
  }
  void save(ZaDbDatabase* db, const std::string& name, int type = ZaDb::kDwg) {
    fs::create_directories((dir / name).parent_path());
    ZaSmartPtr<ZaStreamBuf> out = zarxSystemServices()->createFile(zaAppWide((dir / name).string()), Zav::kFileWrite,
                                                                   Zav::kShareDenyNo, Zav::kCreateAlways);
    db->writeFile(out.get(), type, ZaDb::kDHL_1032);
  }
  ZaSmartPtr<ZaDbDatabase> read(const std::string& name) {
    bool recovered = false;
    return zaAppReadDrawing(services, (dir / name).string(), recovered);
  }
  /// host.dwg attaches "ref" (absolute path) at (100,0) and overlays
  /// "over" (a name the search finds beside the host), and names "gone",
  /// which does not exist; ref.dwg attaches "nested" by a relative path in
  /// its own folder "refs".
  void writeSet() {
    ZaSmartPtr<ZaDbDatabase> nested = newDrawing();
    addLine(nested.get(), L"Walls", ZaGePoint3d(0, 0, 0), ZaGePoint3d(5, 0, 0));
    save(nested.get(), "refs/nested.dwg");
    ZaSmartPtr<ZaDbDatabase> ref = newDrawing();
    addLine(ref.get(), L"Doors", ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 5, 0));
    addLayer(ref.get(), L"Hidden", true);
    attach(ref.get(), L"nested", "nested.dwg", ZaGePoint3d(10, 0, 0));
    save(ref.get(), "refs/ref.dwg");
    ZaSmartPtr<ZaDbDatabase> over = newDrawing();
    addLine(over.get(), L"Trees", ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0));
    save(over.get(), "over.dwg");
    ZaSmartPtr<ZaDbDatabase> host = newDrawing();
    addLine(host.get(), L"Site", ZaGePoint3d(0, 0, 0), ZaGePoint3d(50, 50, 0));
    attach(host.get(), L"ref", (dir / "refs/ref.dwg").string(), ZaGePoint3d(100, 0, 0));
    attach(host.get(), L"over", "over", ZaGePoint3d(0, 100, 0), true);
    attach(host.get(), L"gone", "missing/gone.dwg", ZaGePoint3d(0, 0, 0));
    save(host.get(), "host.dwg");
  }

  RecordingServices services;
};

ZaSmartPtr<ZaDbBlockTableRecord> block(ZaDbDatabase* db, const wchar_t* name) {
  return openFor<ZaDbBlockTableRecord>(db->blockIdOf(ZaString(name)));
}

std::vector<std::string> layerNames(ZaDbDatabase* db) {
  std::vector<std::string> names;
  auto table = openFor<ZaDbSymbolTable>(db->getLayerTableId());
  for (auto it = table->newIterator(); !it->done(); it->step()) names.push_back(zaAppUtf8(it->getRecord()->getName()));
  return names;
}

/// The layers of the entities a block walks, by name.
std::vector<std::string> entityLayers(const ZaDbBlockTableRecord* b) {
  std::vector<std::string> layers;
  for (auto it = b->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> e = it->entity()) layers.push_back(zaAppUtf8(e->layer()));
  return layers;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

/// The drawing of that name among the real-world drawings, or empty.
fs::path realworld(const std::string& name) {
  std::error_code ec;
  const fs::path root = fs::path(ZA_CORPUS_DIR) / ".." / "realworld";
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename() == name) return it->path();
  return {};
}

}  // namespace zatest_AppXrefLoadTest
namespace zatest_AppXrefLoadTest {

// Every reference the host inserts loads: its entities are walked through
// the reference block with the host's "block|symbol" layers, the nested
// one becomes a host block of its own, the overlay is found by the search,
// and the missing one keeps the file-not-found state.
TEST_F(XrefLoadFixture, ReferencesLoadWithDependentSymbols) {
  writeSet();
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ASSERT_TRUE(host);
  EXPECT_EQ(ZaDbXRefMan::loadAll(host.get()), eFileNotFound);
  const struct {
    const wchar_t* name;
    int status;
  } rows[] = {{L"ref", 1}, {L"nested", 1}, {L"over", 1}, {L"gone", 4}};
  for (const auto& row : rows) {
    SCOPED_TRACE(zaAppUtf8(ZaString(row.name)));
    ZaSmartPtr<ZaDbBlockTableRecord> b = block(host.get(), row.name);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->xrefStatus(), row.status);
  }
  const std::vector<std::string> layers = layerNames(host.get());
  for (const char* name : {"ref|Doors", "ref|Hidden", "nested|Walls", "over|Trees", "Site"}) EXPECT_TRUE(has(layers, name)) << name;
  EXPECT_FALSE(has(layers, "ref|nested|Walls"));
  // The insert of the nested reference stands on the shared layer "0".
  EXPECT_EQ(entityLayers(block(host.get(), L"ref").get()), (std::vector<std::string>{"ref|Doors", "0"}));
  EXPECT_EQ(entityLayers(block(host.get(), L"nested").get()), (std::vector<std::string>{"nested|Walls"}));
  EXPECT_TRUE(openFor<ZaDbLayerTableRecord>(host->layerIdOf(ZaString(L"ref|Hidden")))->isOff());
  // The nested block took the path relative to the host's folder.
  EXPECT_EQ(zaAppUtf8(block(host.get(), L"nested")->pathName()), "./refs/nested.dwg");
  // The reference's insert at (100,0) measures its drawing and the nested
  // one at (10,0) inside it, in place.
  ZaSmartPtr<ZaDbBlockReference> insert =
      openFor<ZaDbBlockReference>(block(host.get(), L"ref")->getBlockReferenceIds().front());
  ZaGeExtents3d extents;
  ASSERT_EQ(insert->getGeomExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(ZaGePoint3d(100, 0, 0))) << extents.minPoint().x;
  EXPECT_TRUE(extents.maxPoint().isEqualTo(ZaGePoint3d(115, 5, 0))) << extents.maxPoint().x;
  // A second load changes nothing.
  EXPECT_EQ(ZaDbXRefMan::load(host.get(), ZaString(L"ref")), eOk);
  ZaDbXrefGraph graph;
  ZaDbXrefGraph::getFrom(host.get(), graph);
  ASSERT_EQ(graph.numNodes(), 5);
  EXPECT_EQ(zaAppUtf8(graph.xrefNode(0)->name()), "host.dwg");
  ZaDbXrefGraphNode* nestedNode = graph.xrefNode(ZaString(L"nested"));
  ASSERT_NE(nestedNode, nullptr);
  EXPECT_TRUE(nestedNode->isNested());
  EXPECT_FALSE(graph.xrefNode(ZaString(L"ref"))->isNested());
  EXPECT_FALSE(graph.findCycles());
  const std::vector<std::string> warnings = zaAppReferenceWarnings(graph);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Warning: Reference \"gone\" not found: missing/gone.dwg");
}

// a.dwg references b.dwg, which references a.dwg again: the way back to
// the host is cut with the warning, and the load ends.
TEST_F(XrefLoadFixture, ReferenceBackToTheHostIsCut) {
  ZaSmartPtr<ZaDbDatabase> a = newDrawing();
  addLine(a.get(), L"A", ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  attach(a.get(), L"b", "b.dwg", ZaGePoint3d(0, 0, 0));
  save(a.get(), "a.dwg");
  ZaSmartPtr<ZaDbDatabase> b = newDrawing();
  addLine(b.get(), L"B", ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 1, 0));
  attach(b.get(), L"a", "a.dwg", ZaGePoint3d(0, 0, 0));
  save(b.get(), "b.dwg");
  ZaSmartPtr<ZaDbDatabase> host = read("a.dwg");
  ASSERT_TRUE(host);
  EXPECT_EQ(ZaDbXRefMan::loadAll(host.get()), eOk);
  EXPECT_EQ(block(host.get(), L"b")->xrefStatus(), 1);
  EXPECT_TRUE(block(host.get(), L"a").isNull());
  ASSERT_EQ(services.warnings.size(), 1u);
  EXPECT_EQ(services.warnings[0], "Breaking circular reference from \"current drawing\" to \"a\"");
}

// Real drawings whose references are not beside them: each is reported
// by name and stored path, and nothing else of the drawing changes.
TEST_F(XrefLoadFixture, RealDrawingsReportMissingReferences) {
  const struct {
    const char* file;
    const char* block;
  } rows[] = {{"dynblock_r2018.dwg", "xref_bl"}, {"2h1_albalat_14.dwg", "2H2"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const fs::path path = realworld(row.file);
    if (path.empty()) continue;
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    ASSERT_TRUE(db);
    const std::size_t layers = layerNames(db.get()).size();
    ZaDbXRefMan::loadAll(db.get());
    ZaDbXrefGraph graph;
    ZaDbXrefGraph::getFrom(db.get(), graph);
    const std::vector<std::string> warnings = zaAppReferenceWarnings(graph);
    ZaDbXrefGraphNode* node = graph.xrefNode(zaAppWide(row.block));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->xrefStatus(), ZaDb::kXrfFileNotFound);
    const std::string stored = zaAppUtf8(block(db.get(), zaAppWide(row.block).c_str())->pathName());
    const std::string expected = std::string("Warning: Reference \"") + row.block + "\" not found: " + stored;
    EXPECT_TRUE(has(warnings, expected)) << expected;
    EXPECT_EQ(layerNames(db.get()).size(), layers);
  }
}

// A host saved with its own settings of a referenced layer keeps them when
// VISRETAIN is on (the load maps onto the host's record); with VISRETAIN
// off the referenced drawing's settings replace them.
TEST_F(XrefLoadFixture, HostSettingsOfReferencedLayers) {
  writeSet();
  for (bool visretain : {true, false}) {
    SCOPED_TRACE(visretain ? "VISRETAIN on" : "VISRETAIN off");
    ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
    ZaDbDatabaseImpl::getImpl(host.get())->setVISRETAIN(visretain);
    const ZaDbObjectId saved = addLayer(host.get(), L"ref|Doors", true);
    {
      ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(saved, ZaDb::kForWrite);
      layer->setXrefBlockId(host->blockIdOf(L"ref"));
      ZaCmColor red;
      red.setColorIndex(1);
      layer->setColor(red);
    }
    EXPECT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
    const std::vector<std::string> layers = layerNames(host.get());
    EXPECT_EQ(std::count(layers.begin(), layers.end(), "ref|Doors"), 1);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(host->layerIdOf(L"ref|Doors"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->isOff(), visretain);
    EXPECT_EQ(layer->color().colorIndex() == 1, visretain);
    EXPECT_EQ(entityLayers(block(host.get(), L"ref").get()), (std::vector<std::string>{"ref|Doors", "0"}));
  }
}

// Unload empties the block and keeps its dependent layers (VISRETAIN is
// on); a second load attaches the same drawing again. Detach erases the
// block and its insert.
TEST_F(XrefLoadFixture, UnloadReloadAndDetach) {
  writeSet();
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ZaDbXRefMan::loadAll(host.get());
  ZaDbDatabase* attached = block(host.get(), L"ref")->xrefDatabase();
  {
    ZaSmartPtr<ZaDbBlockTableRecord> ref = openFor<ZaDbBlockTableRecord>(host->blockIdOf(L"ref"), ZaDb::kForWrite);
    ZaDbXRefMan::unload(ref.get());
    EXPECT_EQ(ref->xrefStatus(), 2);
    EXPECT_TRUE(entityLayers(ref.get()).empty());
  }
  EXPECT_TRUE(has(layerNames(host.get()), "ref|Doors"));
  EXPECT_EQ(ZaDbXRefMan::load(host.get(), ZaString(L"ref")), eOk);
  EXPECT_EQ(block(host.get(), L"ref")->xrefDatabase(), attached);
  EXPECT_EQ(entityLayers(block(host.get(), L"ref").get()), (std::vector<std::string>{"ref|Doors", "0"}));
  const ZaDbObjectId gone = host->blockIdOf(L"gone");
  const ZaDbObjectId goneInsert = block(host.get(), L"gone")->getBlockReferenceIds().front();
  EXPECT_EQ(ZaDbXRefMan::detach(openFor<ZaDbBlockTableRecord>(gone, ZaDb::kForWrite).get()), eOk);
  EXPECT_TRUE(gone.isErased());
  EXPECT_TRUE(goneInsert.isErased());
  EXPECT_EQ(ZaDbXRefMan::detach(openFor<ZaDbBlockTableRecord>(host->blockIdOf(L"nested"), ZaDb::kForWrite).get()),
            eXRefDependent);
}

// A plain bind keeps the symbols apart as "block$n$name" (the first free
// n), an insert bind merges them into the host's own; nested references
// are bound too, and the bound drawing saved as DXF and DWG reads back
// with no reference left.
TEST_F(XrefLoadFixture, BindPlainAndInsert) {
  writeSet();
  for (bool insert : {false, true}) {
    SCOPED_TRACE(insert ? "insert" : "plain");
    ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
    addLayer(host.get(), insert ? L"Doors" : L"ref$0$Doors");
    ZaDbXRefMan::loadAll(host.get());
    ZaDbXRefMan::detach(openFor<ZaDbBlockTableRecord>(host->blockIdOf(L"gone"), ZaDb::kForWrite).get());
    for (const wchar_t* name : {L"ref", L"over"})
      EXPECT_EQ(ZaDbXRefMan::bind(openFor<ZaDbBlockTableRecord>(host->blockIdOf(name), ZaDb::kForWrite).get(), insert),
                eOk);
    const std::vector<std::string> layers = layerNames(host.get());
    const std::vector<std::string> expected =
        insert ? std::vector<std::string>{"Doors", "Hidden", "Walls", "Trees"}
               : std::vector<std::string>{"ref$1$Doors", "ref$0$Hidden", "nested$0$Walls", "over$0$Trees"};
    for (const std::string& name : expected) EXPECT_TRUE(has(layers, name)) << name;
    for (const std::string& name : layers) EXPECT_EQ(name.find('|'), std::string::npos) << name;
    EXPECT_EQ(block(host.get(), L"ref")->xrefStatus(), 0);
    EXPECT_EQ(block(host.get(), L"nested")->xrefStatus(), 0);
    EXPECT_EQ(entityLayers(block(host.get(), L"ref").get()),
              (std::vector<std::string>{insert ? "Doors" : "ref$1$Doors", "0"}));
    EXPECT_EQ(entityLayers(block(host.get(), L"nested").get()),
              (std::vector<std::string>{insert ? "Walls" : "nested$0$Walls"}));
    for (int type : {int(ZaDb::kDxf), int(ZaDb::kDwg)}) {
      save(host.get(), "bound", type);
      ZaSmartPtr<ZaDbDatabase> back = read("bound");
      ASSERT_TRUE(back);
      ZaDbXrefGraph graph;
      ZaDbXrefGraph::getFrom(back.get(), graph);
      EXPECT_EQ(graph.numNodes(), 1);
      EXPECT_EQ(entityLayers(block(back.get(), L"ref").get()).size(), 2u);
    }
  }
}

// The converter draws the host with its references and lists the drawings
// it loaded in the report's tree; the missing one is a warning, not a
// failure.
TEST_F(XrefLoadFixture, ConverterListsLoadedReferences) {
  writeSet();
  ASSERT_EQ(zatest_support::convertInto(dir, "host.dwg"), 0);
  ASSERT_TRUE(fs::exists(dir / "out.pdf"));
  std::ifstream in(dir / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in);
  std::vector<std::string> names;
  for (const auto& node : report["xref-tree-v2"]) names.push_back(node["name"].get<std::string>());
  EXPECT_EQ(names, (std::vector<std::string>{"host.dwg", "ref", "nested", "over"}));
  std::vector<std::string> warnings;
  for (const auto& w : report["export_warnings"])
    if (w.get<std::string>().find("Reference") != std::string::npos) warnings.push_back(w.get<std::string>());
  EXPECT_EQ(warnings, (std::vector<std::string>{"Warning: Reference \"gone\" not found: missing/gone.dwg"}));
}

using Override = ZaXRefLayerPropertyOverride;

/// The override mask a layer carries, -1 without the record.
std::int32_t maskOf(const ZaDbObjectId& layer) {
  return Override::getXdataOverride(openFor<ZaDbLayerTableRecord>(layer).get());
}

/// Switches override recording off for a scope.
struct RecordingOff {
  RecordingOff() { Override::disableXRefLayerPropertyOverrideRecording(); }
  ~RecordingOff() { Override::enableXRefLayerPropertyOverrideRecording(); }
};

// The host's changes of a referenced layer: without a record they are
// found by comparing with the referenced layer; the setters record them
// as a mask (frozen is bit 1: 2, colour bit 4: 2 | 16 = 18); recording
// switched off writes nothing; a malformed record counts as none; mask 0
// stops the comparison.
TEST_F(XrefLoadFixture, LayerOverrideRecord) {
  writeSet();
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
  const ZaDbObjectId doors = host->layerIdOf(L"ref|Doors");
  ZaCmColor red;
  red.setColorIndex(1);
  EXPECT_FALSE(Override::hasXRefLayerOverride(doors, Override::kOverrideColor));
  {
    RecordingOff off;
    openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite)->setColor(red);
  }
  EXPECT_EQ(maskOf(doors), -1);
  EXPECT_TRUE(host->regAppIdOf(Override::kAppName).isNull());
  EXPECT_TRUE(Override::hasXRefLayerOverride(doors, Override::kOverrideColor));
  EXPECT_FALSE(Override::hasXRefLayerOverride(doors, Override::kOverrideLinetype));
  EXPECT_TRUE(Override::hasAnyXRefLayerOverrides(host.get()));
  openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite)->setIsFrozen(true);
  EXPECT_EQ(maskOf(doors), 2);
  EXPECT_FALSE(Override::hasXRefLayerOverride(doors, Override::kOverrideColor));
  openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite)->setColor(red);
  EXPECT_EQ(maskOf(doors), 18);
  EXPECT_FALSE(host->regAppIdOf(Override::kAppName).isNull());
  {
    // A string where the mask belongs: no record, and the next override
    // replaces the tail with the mask alone.
    ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite);
    ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
    chain->setString(Override::kAppName);
    chain->setNext(ZaResBuf::newRb(1000).get())->setString(L"x");
    layer->setXData(chain.get());
  }
  EXPECT_EQ(maskOf(doors), -1);
  Override::addXRefLayerOverride(doors, Override::kOverrideLocked);
  EXPECT_EQ(maskOf(doors), 4);
  Override::removeXRefLayerOverride(doors, Override::kOverrideLocked);
  EXPECT_EQ(maskOf(doors), 0);
  Override::removeXRefLayerOverrides(host.get());
  EXPECT_EQ(maskOf(doors), 0);
  EXPECT_FALSE(Override::hasAnyXRefLayerOverrides(doors));
  // A layer of the host's own is never compared.
  EXPECT_FALSE(Override::hasAnyXRefLayerOverrides(host->layerIdOf(L"Site")));
}

// The refresh of dependent layers: a property the mask overrides keeps
// the host's value, the others take the referenced layer's as
// VISRETAINMODE asks; layers without a record get one.
TEST_F(XrefLoadFixture, LayerOverrideRefresh) {
  writeSet();
  for (std::int16_t retainMode : {std::int16_t(0), std::int16_t(0x7FF)}) {
    SCOPED_TRACE(retainMode);
    ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
    ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
    const ZaDbObjectId doors = host->layerIdOf(L"ref|Doors");
    const ZaDbObjectId hidden = host->layerIdOf(L"ref|Hidden");
    ZaCmColor red;
    red.setColorIndex(1);
    openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite)->setColor(red);
    {
      RecordingOff off;
      ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite);
      layer->setIsOff(true);
      layer->setLineWeight(ZaDb::kLnWt050);
    }
    services.setVISRETAINMODE(retainMode);
    syncXrefLayerOverrides(block(host.get(), L"ref")->xrefDatabase(), host.get());
    services.setVISRETAINMODE(0);
    ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(doors);
    EXPECT_EQ(layer->color().colorIndex(), 1);
    EXPECT_EQ(layer->isOff(), retainMode == 0);
    EXPECT_EQ(layer->lineWeight() == ZaDb::kLnWt050, retainMode == 0);
    EXPECT_EQ(maskOf(doors), 16);
    EXPECT_EQ(maskOf(hidden), 0);
    EXPECT_TRUE(openFor<ZaDbLayerTableRecord>(hidden)->isOff());
  }
}

// The referenced drawing's layer states come in as "ref__<state>" with
// their layers named as the host names them; a reload copies nothing
// twice, and unload takes them out again.
TEST_F(XrefLoadFixture, ReferencedLayerStates) {
  writeSet();
  {
    ZaSmartPtr<ZaDbDatabase> ref = read("refs/ref.dwg");
    ASSERT_EQ(ref->getLayerStateManager()->saveLayerState(L"Plan", ZaDbLayerStateManager::kStateOnOff), eOk);
    save(ref.get(), "refs/ref_states.dwg");
  }
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  openFor<ZaDbBlockTableRecord>(host->blockIdOf(L"ref"), ZaDb::kForWrite)
      ->setPathName(zaAppWide((dir / "refs/ref_states.dwg").string()));
  ZaDbLayerStateManager* manager = host->getLayerStateManager();
  EXPECT_FALSE(manager->hasLayerState(L"ref__Plan"));
  ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
  ASSERT_TRUE(manager->hasLayerState(L"ref__Plan"));
  ZaArray<ZaString> names;
  ASSERT_EQ(manager->getLayerStateLayers(names, L"ref__Plan"), eOk);
  std::vector<std::string> layers;
  for (const ZaString& name : names) layers.push_back(zaAppUtf8(name));
  EXPECT_TRUE(has(layers, "ref|Doors"));
  EXPECT_TRUE(has(layers, "ref|Hidden"));
  const ZaDbObjectId copy = ZaDbLayerState::dictionaryId(host.get());
  std::size_t entries = 0;
  auto count = [&] {
    entries = 0;
    auto dict = openFor<ZaDbDictionary>(ZaDbLayerState::dictionaryId(host.get()));
    for (auto it = dict->newIterator(); !it->done(); it->next()) ++entries;
    return entries;
  };
  EXPECT_EQ(count(), 1u);
  ZaSmartPtr<ZaDbBlockTableRecord> ref = openFor<ZaDbBlockTableRecord>(host->blockIdOf(L"ref"), ZaDb::kForWrite);
  ZaDbXRefMan::unload(ref.get());
  EXPECT_FALSE(manager->hasLayerState(L"ref__Plan"));
  EXPECT_EQ(ZaDbXRefMan::load(ref.get()), eOk);
  EXPECT_TRUE(manager->hasLayerState(L"ref__Plan"));
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(ZaDbLayerState::dictionaryId(host.get()), copy);
}

// A referenced drawing without layer states leaves the host's layer table
// without an extension dictionary.
TEST_F(XrefLoadFixture, NoLayerStatesNoDictionary) {
  writeSet();
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
  EXPECT_TRUE(openFor<ZaDbObject>(host->getLayerTableId())->extensionDictionary().isNull());
}

// Restoring the referenced drawing's own symbols: its layer ids open its
// own records by their own names; forwarding them again opens the host's
// dependent copies, the same records as before, with none added.
TEST_F(XrefLoadFixture, RestoreOriginalAndForwardingSymbols) {
  writeSet();
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
  ZaDbDatabase* xref = block(host.get(), L"ref")->xrefDatabase();
  ASSERT_NE(xref, nullptr);
  const ZaDbObjectId doors = xref->layerIdOf(L"Doors");
  const ZaDbObjectId dependent = host->layerIdOf(L"ref|Doors");
  const std::size_t layers = layerNames(host.get()).size();
  auto opened = [&] {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(doors);
    return std::make_pair(zaAppUtf8(layer->getName()), layer->database());
  };
  EXPECT_EQ(opened(), std::make_pair(std::string("ref|Doors"), host.get()));
  restoreOriginalXrefSymbols(xref);
  EXPECT_EQ(opened(), std::make_pair(std::string("Doors"), xref));
  EXPECT_EQ(host->layerIdOf(L"ref|Doors"), dependent);
  EXPECT_THROW(restoreForwardingXrefSymbols(xref), ZaError);
  restoreForwardingXrefSymbols(xref, host->blockIdOf(L"ref"));
  EXPECT_EQ(opened(), std::make_pair(std::string("ref|Doors"), host.get()));
  EXPECT_EQ(host->layerIdOf(L"ref|Doors"), dependent);
  EXPECT_EQ(layerNames(host.get()).size(), layers);
  EXPECT_EQ(entityLayers(block(host.get(), L"ref").get()), (std::vector<std::string>{"ref|Doors", "0"}));
}

// With VISRETAINMODE set, a load gives each dependent layer its override
// record; a reload then keeps what the host overrode and refreshes the
// rest from the referenced drawing.
TEST_F(XrefLoadFixture, ReloadKeepsOverriddenLayerProperties) {
  writeSet();
  services.setVISRETAINMODE(0x7FF);
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
  const ZaDbObjectId doors = host->layerIdOf(L"ref|Doors");
  EXPECT_EQ(maskOf(doors), 0);
  ZaSmartPtr<ZaDbBlockTableRecord> ref = openFor<ZaDbBlockTableRecord>(host->blockIdOf(L"ref"), ZaDb::kForWrite);
  ZaDbXRefMan::unload(ref.get());
  {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(doors, ZaDb::kForWrite);
    layer->setColorIndex(1);
    RecordingOff off;
    layer->setIsLocked(true);
  }
  EXPECT_EQ(ZaDbXRefMan::load(ref.get()), eOk);
  services.setVISRETAINMODE(0);
  EXPECT_EQ(host->layerIdOf(L"ref|Doors"), doors);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = openFor<ZaDbLayerTableRecord>(doors);
  EXPECT_EQ(layer->colorIndex(), 1);
  EXPECT_FALSE(layer->isLocked());
  EXPECT_EQ(maskOf(doors), 16);
}

// Exploding an insert of a loaded reference into a block works on the
// referenced drawing's own symbols: the copies come with the referenced
// layer names; the drawing is forwarded to the host's dependent layers
// again afterwards.
TEST_F(XrefLoadFixture, ExplodeOfReferenceUsesItsOwnSymbols) {
  writeSet();
  ZaSmartPtr<ZaDbDatabase> host = read("host.dwg");
  ASSERT_EQ(ZaDbXRefMan::load(host.get(), L"ref"), eOk);
  ZaDbDatabase* xref = block(host.get(), L"ref")->xrefDatabase();
  const ZaDbObjectId doors = xref->layerIdOf(L"Doors");
  ZaSmartPtr<ZaDbBlockTableRecord> target(new ZaDbBlockTableRecord, kZaRxObjAttach);
  target->setName(L"exploded");
  openFor<ZaDbSymbolTable>(host->getBlockTableId(), ZaDb::kForWrite)->add(target.get());
  const ZaDbObjectId insert = block(host.get(), L"ref")->getBlockReferenceIds().front();
  ZaArray<ZaDbObjectId> made;
  EXPECT_EQ(openFor<ZaDbBlockReference>(insert)->explodeToBlock(target.get(), &made), eOk);
  target.release();
  std::vector<std::string> layers;
  for (const ZaDbObjectId& id : made) layers.push_back(zaAppUtf8(openFor<ZaDbEntity>(id)->layer()));
  EXPECT_TRUE(has(layers, "Doors"));
  for (const std::string& name : layers) EXPECT_EQ(name.find('|'), std::string::npos) << name;
  EXPECT_EQ(zaAppUtf8(openFor<ZaDbLayerTableRecord>(doors)->getName()), "ref|Doors");
}

}  // namespace zatest_AppXrefLoadTest
