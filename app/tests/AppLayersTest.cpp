// Layer adjustments of the job and pages at the drawing's own scale, on
// drawings made in memory.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "database/xref/ZaDbXrefGraph.h"

#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/layout/ZaDbLayout.h"

#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/rx/RxInit.h"
#include "app/ZaAppDrawingAccess.h"
#include "app/ZaAppExportParams.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"

namespace zatest_AppLayersTest {

class AppLayersFixture : public ::testing::Test {
 protected:
  AppLayersFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    // The export module brings the drawing kernel the measuring needs.
    pdfModule = zarxDynamicLinker()->loadApp(L"KV_PdfExport", false);
    db = ZaDbDatabase::createObject();
    db->initialize(ZaDb::kMetric);
    out_warnings.clear();
  }
  ~AppLayersFixture() override {
    db.release();
    pdfModule.release();
    zaUninitialize();
  }
  CVXPdfExport services;
  ZaRxModulePtr pdfModule;
  ZaSmartPtr<ZaDbDatabase> db;
};

template <class T>
ZaSmartPtr<T> openFor(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name, bool off = false, bool frozen = false) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
  layer->setName(ZaString(name));
  layer->setIsOff(off);
  layer->setIsFrozen(frozen);
  return openFor<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForWrite)->add(layer.get());
}

void addLine(const ZaDbObjectId& blockId, const ZaDbObjectId& layer, ZaGePoint3d a, ZaGePoint3d b) {
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(a, b), kZaRxObjAttach);
  if (!layer.isNull()) line->setLayer(layer);
  openFor<ZaDbBlockTableRecord>(blockId, ZaDb::kForWrite)->appendZaDbEntity(line.get());
}

ZaSmartPtr<ZaDbLayerTableRecord> layer(const ZaDbObjectId& id) {
  return openFor<ZaDbLayerTableRecord>(id, ZaDb::kForRead);
}

/// Names of the layers not erased, in table order.
std::vector<std::string> layerNames(ZaDbDatabase* db) {
  std::vector<std::string> names;
  auto table = openFor<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForRead);
  for (auto it = table->newIterator(); !it->done(); it->step())
    names.push_back(zaAppUtf8(it->getRecord()->getName()));
  return names;
}

template <class T>
ZaDbObjectId appendNew(const ZaDbObjectId& blockId) {
  ZaSmartPtr<T> entity(new T, kZaRxObjAttach);
  return openFor<ZaDbBlockTableRecord>(blockId, ZaDb::kForWrite)->appendZaDbEntity(entity.get());
}

ZaDbObjectId addBlock(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(ZaString(name));
  return openFor<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(block.get());
}

}  // namespace zatest_AppLayersTest
namespace zatest_AppLayersTest {

TEST_F(AppLayersFixture, RenameLayersPrefixesAllButTheFixedNames) {
  for (const wchar_t* name : {L"Walls", L"Defpoints", L"Mview", L"B|Doors"}) addLayer(db.get(), name);
  services.renameLayers(db.get(), "A");
  EXPECT_EQ(layerNames(db.get()), (std::vector<std::string>{"0", "A|Walls", "Defpoints", "Mview", "B|Doors"}));
  services.renameLayers(nullptr, "A");
}

TEST_F(AppLayersFixture, FreezeOffLayersFreezesOnlyLayersThatAreOff) {
  const ZaDbObjectId off = addLayer(db.get(), L"Off", true, false);
  const ZaDbObjectId offFrozen = addLayer(db.get(), L"OffFrozen", true, true);
  const ZaDbObjectId on = addLayer(db.get(), L"On");
  services.freezeOffLayers(db.get());
  EXPECT_TRUE(layer(off)->isFrozen());
  EXPECT_TRUE(layer(off)->isOff());
  EXPECT_TRUE(layer(offFrozen)->isFrozen());
  EXPECT_FALSE(layer(on)->isFrozen());
}

TEST_F(AppLayersFixture, EnableNonPlottableLayersMakesThemPlottable) {
  const ZaDbObjectId id = addLayer(db.get(), L"NoPlot");
  openFor<ZaDbLayerTableRecord>(id, ZaDb::kForWrite)->setIsPlottable(false);
  services.enableNonPlottableLayers(db.get());
  EXPECT_TRUE(layer(id)->isPlottable());
  EXPECT_TRUE(out_warnings.empty());
}

TEST_F(AppLayersFixture, EraseEmptyLayersCountsOnlyModelSpace) {
  const ZaDbObjectId model = addLayer(db.get(), L"ModelOnly");
  const ZaDbObjectId paper = addLayer(db.get(), L"PaperOnly");
  addLayer(db.get(), L"Defpoints");
  addLine(db->modelSpaceId(), model, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  addLine(db->paperSpaceId(), paper, ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  services.eraseEmptyLayers(db.get());
  EXPECT_EQ(layerNames(db.get()), (std::vector<std::string>{"0", "ModelOnly"}));
}

TEST(AppLayersUnits, WideTextHasNoTerminatingZero) {
  EXPECT_EQ(zaAppWide("A|Walls").getLength(), 7);
  EXPECT_EQ(zaAppWide("").getLength(), 0);
}

TEST(AppLayersUnits, MillimetresPerUnitByCode) {
  const std::pair<int, double> rows[] = {{0, 25.4}, {1, 25.4}, {2, 304.8}, {4, 1.0}, {5, 10.0}, {6, 1000.0},
                                         {10, 914.4}, {14, 100.0}, {21, 304.8006096012192}, {25, 1.0}, {-1, 1.0}};
  for (const auto& [code, mm] : rows) {
    SCOPED_TRACE(code);
    EXPECT_NEAR(zaAppUnitsToMillimetres(code), mm, mm * 1e-12);
  }
}

// Extents of 2 x 1 units: in metres a page of 2000 x 1000 mm, unitless
// (counted as inches) 50.8 x 25.4 mm; a drawing that shows nothing keeps
// the running page.
TEST_F(AppLayersFixture, ViewPagesAtTheDrawingsScale) {
  const std::pair<ZaDb::UnitsValue, ZaGsPageParams> rows[] = {
      {ZaDb::kUnitsMeters, ZaGsPageParams{2000, 1000, 0, 0, 0, 0}},
      {ZaDb::kUnitsUndefined, ZaGsPageParams{50.8, 25.4, 0, 0, 0, 0}}};
  addLine(db->modelSpaceId(), ZaDbObjectId(), ZaGePoint3d(1, 1, 0), ZaGePoint3d(3, 2, 0));
  for (const auto& [units, page] : rows) {
    SCOPED_TRACE(int(units));
    db->setINSUNITS(units);
    ZaAppPdfExportParams params;
    params.layouts = {L"Model"};
    ZaGsPageParams running;
    applyViewSize(db.get(), params, true, running, params.layouts.size());
    ASSERT_EQ(params.pages.size(), 1u);
    EXPECT_NEAR(params.pages[0].paperWidth, page.paperWidth, 1e-9);
    EXPECT_NEAR(params.pages[0].paperHeight, page.paperHeight, 1e-9);
  }
}

// The A4 page of "Model" turns with what the model's active viewport shows:
// an empty model shows its limits (here 100 x 200: portrait), one long line
// of MText gives a landscape page.
TEST_F(AppLayersFixture, ModelA4PageFollowsTheDrawnExtents) {
  ZaAppPlotSetup setup;
  setup.name = "Model";
  db->setLIMMAX(ZaGePoint2d(100, 200));
  zaAppMeasureForA4(db.get(), L"Model", setup);
  ZaGsPageParams running{210, 297, 0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(zaAppPlotPage(setup, true, true, running).paperWidth, 210);
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  text->setLocation(ZaGePoint3d(0, 0, 0));
  text->setTextHeight(2.5);
  text->setContents(ZaString(L"A single long horizontal line of text on the model"));
  openFor<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(text.get());
  zaAppMeasureForA4(db.get(), L"Model", setup);
  ASSERT_TRUE(setup.measured);
  const ZaGsPageParams page = zaAppPlotPage(setup, true, true, running);
  EXPECT_DOUBLE_EQ(page.paperWidth, 297);
  EXPECT_DOUBLE_EQ(page.paperHeight, 210);
}

// The A4 page turns with what plots: a line (0, 0)-(100, 50) gives a
// landscape page although a line up to (0, 1000) on a layer that is off
// (which the view's zoom counts) makes the model's view taller than wide.
TEST_F(AppLayersFixture, ModelA4PageTurnsWithWhatPlots) {
  ZaAppPlotSetup setup;
  setup.name = "Model";
  addLine(db->modelSpaceId(), ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 50, 0));
  addLine(db->modelSpaceId(), addLayer(db.get(), L"Off", true, false), ZaGePoint3d(0, 0, 0), ZaGePoint3d(0, 1000, 0));
  zaAppMeasureForA4(db.get(), L"Model", setup);
  ASSERT_TRUE(setup.measured);
  ZaGsPageParams running{210, 297, 0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(zaAppPlotPage(setup, true, true, running).paperWidth, 297);
}

// Measuring a layout zooms its viewport to the extents by 1.02 and reads
// the view's extents: the model's line (0, 0)-(100, 50) measures 100 x 50
// and leaves the active viewport 51 high; measuring the sheet (a line
// (10, 10)-(40, 30)) makes it current.
TEST_F(AppLayersFixture, LayoutSizeZoomsTheLayoutsViewport) {
  addLine(db->modelSpaceId(), ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 50, 0));
  addLine(db->paperSpaceId(), ZaDbObjectId(), ZaGePoint3d(10, 10, 0), ZaGePoint3d(40, 30, 0));
  double w = 0.0, h = 0.0;
  ASSERT_TRUE(zaAppLayoutSize(db.get(), L"Model", true, w, h));
  EXPECT_NEAR(w, 100, 1e-6);
  EXPECT_NEAR(h, 50, 1e-6);
  auto table = openFor<ZaDbViewportTable>(db->getViewportTableId(), ZaDb::kForRead);
  auto active = openFor<ZaDbViewportTableRecord>(table->getActiveViewportId(), ZaDb::kForRead);
  ASSERT_TRUE(active);
  EXPECT_NEAR(active->height(), 51, 1e-6);
  active.release();
  const ZaString sheet = db->findActiveLayout(false);
  ASSERT_FALSE(sheet.isEmpty());
  ASSERT_TRUE(zaAppLayoutSize(db.get(), sheet.c_str(), true, w, h));
  EXPECT_NEAR(w, 30, 1e-6);
  EXPECT_NEAR(h, 20, 1e-6);
  EXPECT_EQ(db->findActiveLayout(true), sheet);
  EXPECT_FALSE(zaAppLayoutSize(db.get(), L"No such layout", true, w, h));
}

/// A new sheet with a line from (0, 0) to `corner` and the given paper
/// (millimetres), rotation and margins (left, bottom, right, top).
void addSheet(ZaDbDatabase* db, const wchar_t* name, ZaGePoint3d corner, double width, double height,
              int rotation, std::vector<double> margins = {0, 0, 0, 0}) {
  ZaDbObjectId block;
  const ZaDbObjectId id = db->createLayout(ZaString(name), &block);
  addLine(block, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), corner);
  auto layout = openFor<ZaDbLayout>(id, ZaDb::kForWrite);
  ZaDbPlotSettingsImpl* setup = ZaDbPlotSettingsImpl::getImpl(layout.get());
  setup->m_paperWidth = width, setup->m_paperHeight = height, setup->m_plotRotation = std::int16_t(rotation);
  setup->m_leftMargin = margins[0], setup->m_bottomMargin = margins[1];
  setup->m_rightMargin = margins[2], setup->m_topMargin = margins[3];
}

// Catches pages that do not come from the layouts' own set-ups as the job
// reads them: a 297 x 210 sheet turned a quarter gives 210 x 297 with its
// margins; a sheet without paper takes A4, turned for its wide drawing
// (measured through its viewport); margins that leave no paper keep the
// page before; a name the layout map lacks gets no page; the zoom bit
// drops the margins (so the narrow sheet is valid); a custom paper is
// copied once per layout, uncapped.
TEST_F(AppLayersFixture, PlotPagesFromTheLayoutsSetUps) {
  addSheet(db.get(), L"Turned", ZaGePoint3d(10, 20, 0), 297, 210, 1, {1, 2, 3, 4});
  addSheet(db.get(), L"Blank", ZaGePoint3d(100, 10, 0), 0, 0, 0);
  addSheet(db.get(), L"Narrow", ZaGePoint3d(10, 20, 0), 200, 100, 0, {100, 0, 100, 0});
  services.retrieveLayouts(db.get(), false);
  ZaAppPdfExportParams params;
  params.layouts = {L"Turned", L"Blank", L"Narrow", L"Loose"};
  const ZaGsPageParams a4{210, 297, 0, 0, 0, 0};
  for (const bool zoom : {false, true}) {
    SCOPED_TRACE(zoom);
    params.flags = zoom ? kZaAppZoomToExtentsFlag : 0u;
    ZaGsPageParams running = a4;
    applyPageSizes(services, db.get(), zoom, false, false, false, params, running, 4, true);
    ASSERT_EQ(params.pages.size(), 3u);
    const double m = zoom ? 0 : 1;
    // Zoomed, the narrow sheet's margins count for nothing and it is valid.
    const ZaGsPageParams narrow = zoom ? ZaGsPageParams{200, 100, 0, 0, 0, 0} : ZaGsPageParams{297, 210, 0, 0, 0, 0};
    const ZaGsPageParams expected[] = {{210, 297, m, 3 * m, 2 * m, 4 * m}, {297, 210, 0, 0, 0, 0}, narrow};
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const ZaGsPageParams& p = params.pages[i];
      EXPECT_EQ(std::vector<double>({p.paperWidth, p.paperHeight, p.leftMargin, p.rightMargin, p.bottomMargin,
                                     p.topMargin}),
                std::vector<double>({expected[i].paperWidth, expected[i].paperHeight, expected[i].leftMargin,
                                     expected[i].rightMargin, expected[i].bottomMargin, expected[i].topMargin}));
    }
  }
  ZaGsPageParams custom{6000, 6000, 0, 0, 0, 0};
  applyPageSizes(services, db.get(), false, true, false, true, params, custom, 2, true);
  ASSERT_EQ(params.pages.size(), 2u);
  EXPECT_EQ(params.pages[1].paperWidth, 6000);
  applyPageSizes(services, db.get(), false, true, false, true, params, custom, 0, true);
  EXPECT_TRUE(params.pages.empty());
  services.layoutMap.clear();
}

// A reference "site" of plan.dwg: layer "0" entities move to "Default", the
// inserts of the reference to "plan.dwg|site|Default", and the referenced
// drawing loses its empty layers.
TEST_F(AppLayersFixture, BindingMovesReferenceInsertsToTheirChainLayer) {
  addLine(db->modelSpaceId(), ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 0));
  ZaSmartPtr<ZaDbBlockTableRecord> site(new ZaDbBlockTableRecord, kZaRxObjAttach);
  site->setName(ZaString(L"site"));
  site->setXrefStatus(1);
  const ZaDbObjectId siteId = openFor<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(site.get());
  site.release();
  ZaSmartPtr<ZaDbBlockReference> insert(new ZaDbBlockReference, kZaRxObjAttach);
  insert->setBlockTableRecord(siteId);
  const ZaDbObjectId insertId =
      openFor<ZaDbBlockTableRecord>(db->modelSpaceId(), ZaDb::kForWrite)->appendZaDbEntity(insert.get());
  insert.release();
  EXPECT_TRUE(zaAppHasReferences(db.get()));
  ZaSmartPtr<ZaDbDatabase> other = ZaDbDatabase::createObject();
  other->initialize(ZaDb::kMetric);
  addLayer(other.get(), L"Trees");
  services.xrefMap[0] = xref{"plan.dwg", "", db, "", 0, 0, -1, {}};
  services.xrefMap[1] = xref{"site", "", other, "", 1, 1, 0, {}};

  services.prepareForLayerZero(db.get());
  services.bindXrefs(db.get());
  auto onLayer = [&](const ZaDbObjectId& id) {
    return zaAppUtf8(openFor<ZaDbEntity>(id, ZaDb::kForRead)->layer());
  };
  EXPECT_EQ(onLayer(insertId), "plan.dwg|site|Default");
  const std::vector<std::string> names = layerNames(db.get());
  EXPECT_NE(std::find(names.begin(), names.end(), "Default"), names.end());
  EXPECT_EQ(layerNames(other.get()), (std::vector<std::string>{"0"}));
  services.xrefMap.clear();
  services.inputPath = "/no/such/folder/plan.dwg";  // the input cannot be read again: no tree
  ZaDbXrefGraph graph;
  ZaDbXrefGraph::getFrom(db.get(), graph, false);
  services.fillXrefTree(db.get(), graph.xrefNode(0), 0, -1);  // its visit adds "Default1"
  EXPECT_TRUE(services.xrefMap.empty());
  const std::vector<std::string> after = layerNames(db.get());
  EXPECT_NE(std::find(after.begin(), after.end(), "Default1"), after.end());
  services.xrefMap.clear();
}

// The active viewport of an empty model shows the limits (120 x 60 mm);
// a layout that cannot be measured (here one the drawing lacks) keeps the
// running page.
TEST_F(AppLayersFixture, ViewPagesOfAnEmptyDrawingShowItsLimits) {
  db->setINSUNITS(ZaDb::kUnitsMillimeters);
  db->setLIMMAX(ZaGePoint2d(120, 60));
  ZaAppPdfExportParams params;
  params.layouts = {L"Model", L"No such layout"};
  ZaGsPageParams running{100, 200, 1, 2, 3, 4};
  applyViewSize(db.get(), params, true, running, params.layouts.size());
  ASSERT_EQ(params.pages.size(), 2u);
  EXPECT_NEAR(params.pages[0].paperWidth, 120, 1e-9);
  EXPECT_NEAR(params.pages[0].paperHeight, 60, 1e-9);
  EXPECT_NEAR(params.pages[1].paperWidth, 120, 1e-9);
}

TEST_F(AppLayersFixture, LayoutOfViewportsWithoutDataIsEmpty) {
  const ZaDbObjectId paper = db->paperSpaceId();
  appendNew<ZaDbViewport>(paper);
  appendNew<ZaDbViewport>(paper);
  EXPECT_TRUE(IsEmptyLayout(paper));
  EXPECT_TRUE(IsEmptyLayout(ZaDbObjectId()));
  addLine(paper, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  EXPECT_FALSE(IsEmptyLayout(paper));
}

TEST_F(AppLayersFixture, LayoutOfReferencesToEmptyBlocksIsEmpty) {
  const ZaDbObjectId paper = db->paperSpaceId();
  const ZaDbObjectId inner = addBlock(db.get(), L"Inner");
  // A block that refers to itself ends the walk instead of recursing.
  openFor<ZaDbBlockReference>(appendNew<ZaDbBlockReference>(inner), ZaDb::kForWrite)->setBlockTableRecord(inner);
  openFor<ZaDbBlockReference>(appendNew<ZaDbBlockReference>(paper), ZaDb::kForWrite)->setBlockTableRecord(inner);
  EXPECT_TRUE(IsEmptyLayout(paper));
  addLine(inner, ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  EXPECT_FALSE(IsEmptyLayout(paper));
}

TEST_F(AppLayersFixture, RemoveInvalidLayoutsDropsUnknownAndEmptyLayouts) {
  addLine(db->modelSpaceId(), ZaDbObjectId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  services.retrieveLayouts(db.get(), true);
  services.layoutMap[7].name = L"Gone";
  ZaAppPdfExportParams params;
  params.layouts = {L"Gone", L"Model", L"Layout1"};
  services.removeInvalidLayouts(params, db.get());
  EXPECT_EQ(params.layouts, std::vector<std::wstring>{L"Model"});
  EXPECT_EQ(services.layoutMap.count(7), 0u);
  EXPECT_EQ(services.layoutMap.count(0), 1u);
}

// The size is that of the view the layout shows: a model of one horizontal
// line (drawn extents without height) stays; a model whose "*Active" view
// has no height is dropped.
TEST_F(AppLayersFixture, RemoveInvalidLayoutsDropsLayoutsOfZeroSize) {
  addLine(db->modelSpaceId(), ZaDbObjectId(), ZaGePoint3d(0, 5, 0), ZaGePoint3d(10, 5, 0));
  services.retrieveLayouts(db.get(), true);
  ZaAppPdfExportParams params;
  params.layouts = {L"Model"};
  services.removeInvalidLayouts(params, db.get());
  EXPECT_EQ(params.layouts, std::vector<std::wstring>{L"Model"});
  auto table = openFor<ZaDbSymbolTable>(db->getViewportTableId(), ZaDb::kForRead);
  openFor<ZaDbAbstractViewTableRecord>(table->getAt(ZaString(L"*Active")), ZaDb::kForWrite)->setHeight(0.0);
  services.removeInvalidLayouts(params, db.get());
  EXPECT_TRUE(params.layouts.empty());
  EXPECT_EQ(services.layoutMap.count(0), 0u);
}

}  // namespace zatest_AppLayersTest
