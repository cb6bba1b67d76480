// Drawings made in memory exported through the converter's export call and
// judged on a pdftoppm rendering (viewports, construction lines, entities
// that fail to draw, zoom to extents), and damaged drawings read through
// the converter's read call.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/rx/RxInit.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/curves/ZaDbCircle.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "runtime/gi/GiFill.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutIterator.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "entities/curves/ZaDbRay.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppDrawingExportTest {

namespace fs = std::filesystem;

/// The kernel as the converter starts it.
class DrawingExportFixture : public ::testing::Test {
 protected:
  DrawingExportFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    fs::create_directories(dir);
  }
  ~DrawingExportFixture() override {
    zaUninitialize();
    fs::remove_all(dir);
  }
  CVXPdfExport services;
  fs::path dir = fs::temp_directory_path() / ("zatest_drawing_export_" + std::to_string(::getpid()));
};

template <class T>
ZaSmartPtr<T> openFor(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// Adds a new entity to a block; the block holds the only reference.
template <class T, class... Args>
ZaDbObjectId append(const ZaDbObjectId& blockId, Args&&... args) {
  ZaSmartPtr<T> entity(new T(std::forward<Args>(args)...), kZaRxObjAttach);
  return openFor<ZaDbBlockTableRecord>(blockId, ZaDb::kForWrite)->appendZaDbEntity(entity.get());
}

ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
  layer->setName(ZaString(name));
  return openFor<ZaDbSymbolTable>(db->getLayerTableId(), ZaDb::kForWrite)->add(layer.get());
}

/// Adds an empty block definition named `name`.
ZaDbObjectId addBlock(ZaDbDatabase* db, const wchar_t* name) {
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(ZaString(name));
  return openFor<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(block.get());
}

std::wstring paperLayoutName(ZaDbDatabase* db) {
  for (auto it = ZaDbLayoutIterator::createObject(db); !it->done(); it->next()) {
    auto* layout = dynamic_cast<ZaDbLayout*>(it->object().get());
    if (layout && layout->getBlockTableRecordId() == db->paperSpaceId()) return layout->getLayoutName().c_str();
  }
  return std::wstring();
}

/// Paper space (units of millimetres): the sheet's own viewport (the first
/// of the block, which is off), two short marks at (0, 0) and (400, 300)
/// that set the extents, and a viewport 100 x 50 centred at (100, 100)
/// showing model space at scale 1 around the model origin.
/// Model space: a line along the x axis far beyond the viewport, and a
/// circle at (0, -10) on a layer frozen in the viewport.
void buildDrawing(ZaDbDatabase* db) {
  const ZaDbObjectId hidden = addLayer(db, L"Hidden");
  append<ZaDbLine>(db->modelSpaceId(), ZaGePoint3d(-500, 0, 0), ZaGePoint3d(500, 0, 0));
  const ZaDbObjectId circle = append<ZaDbCircle>(db->modelSpaceId(), ZaGePoint3d(0, -10, 0), ZaGeVector3d::kZAxis, 3.0);
  openFor<ZaDbCircle>(circle, ZaDb::kForWrite)->setLayer(hidden);
  append<ZaDbViewport>(db->paperSpaceId());
  append<ZaDbLine>(db->paperSpaceId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  append<ZaDbLine>(db->paperSpaceId(), ZaGePoint3d(399, 300, 0), ZaGePoint3d(400, 300, 0));
  auto open = openFor<ZaDbViewport>(append<ZaDbViewport>(db->paperSpaceId()), ZaDb::kForWrite);
  open->setCenterPoint(ZaGePoint3d(100, 100, 0));
  open->setWidth(100);
  open->setHeight(50);
  open->setViewCenter(ZaGePoint2d(0, 0));
  open->setViewHeight(50);
  open->setOn();
  ZaDbObjectIdArray frozen;
  frozen.append(hidden);
  open->freezeLayersInViewport(frozen);
}

/// Dark pixels of a binary PGM in the box [x0, x1] x [y0, y1].
int inkIn(const std::string& pgm, int x0, int y0, int x1, int y1) {
  std::istringstream in(pgm);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  in >> magic >> w >> h >> maxValue;
  in.get();
  const std::size_t start = std::size_t(in.tellg());
  int n = 0;
  for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x)
      n += static_cast<unsigned char>(pgm[start + std::size_t(y * w + x)]) < 128;
  return n;
}

// The window is the paper extents (0, 0)-(400, 300), fitted to A4 portrait
// inside margins of 2 mm at 0.515 mm per unit and centred (71.25 mm from
// the bottom). At 72 dpi the model line lies on row 494 between columns 79
// and 225 (the viewport's sides), the frozen circle around (152, 508).
TEST_F(DrawingExportFixture, ViewportShowsModelClippedWithoutItsFrozenLayer) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize(ZaDb::kMetric);
  buildDrawing(db.get());
  ZaAppPdfExportParams params;
  params.database = db.get();
  params.outputPath = (dir / "vp.pdf").string();
  params.flags = 0x800;  // zoom to extents
  params.layouts = {paperLayoutName(db.get())};
  params.pages = {ZaGsPageParams{210, 297, 0, 0, 0, 0}};
  std::string error;
  ASSERT_EQ(zaRunPdfExport(params, error), 0u) << error;
  const std::string cmd = "cd '" + dir.string() + "' && pdftoppm -r 72 -gray -singlefile vp.pdf vp";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "vp.pgm", std::ios::binary);
  const std::string pgm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GT(inkIn(pgm, 90, 493, 210, 497), 100) << "the model line inside the viewport";
  EXPECT_EQ(inkIn(pgm, 0, 490, 70, 500), 0) << "left of the viewport";
  EXPECT_EQ(inkIn(pgm, 228, 490, 594, 500), 0) << "right of the viewport";
  EXPECT_EQ(inkIn(pgm, 140, 502, 158, 518), 0) << "the circle on the frozen layer";
}

/// The model exported to an A4 portrait page in zoom-to-extents mode,
/// rendered in grey at `dpi`.
std::string exportModelPgm(ZaDbDatabase* db, const fs::path& dir, int dpi = 72) {
  ZaAppPdfExportParams params;
  params.database = db;
  params.outputPath = (dir / "model.pdf").string();
  params.flags = 0x800;  // zoom to extents
  params.layouts = {L"Model"};
  params.pages = {ZaGsPageParams{210, 297, 0, 0, 0, 0}};
  std::string error;
  EXPECT_EQ(zaRunPdfExport(params, error), 0u) << error;
  const std::string cmd =
      "cd '" + dir.string() + "' && pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile model.pdf model";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir / "model.pgm", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A construction line alone has no drawn extents: the page shows the view
// of the "*Active" viewport record, centre (100, 0), 100 wide and 50 high,
// fitted to the page's 210 mm width less margins of 2 mm (2.06 mm per
// unit). The vertical line x = 80 lies 41.2 mm left of the page's middle:
// 63.8 mm, column 180.9 at 72 dpi (the drawing's limits, 0..12 by 0..9,
// would leave it off the page).
TEST_F(DrawingExportFixture, ConstructionLineAloneShowsTheActiveViewportView) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize(ZaDb::kMetric);
  const ZaDbObjectId xline = append<ZaDbXline>(db->modelSpaceId());
  auto line = openFor<ZaDbXline>(xline, ZaDb::kForWrite);
  line->setBasePoint(ZaGePoint3d(80, 0, 0));
  line->setUnitDir(ZaGeVector3d::kYAxis);
  line.release();
  auto table = openFor<ZaDbSymbolTable>(db->getViewportTableId(), ZaDb::kForRead);
  auto active = openFor<ZaDbAbstractViewTableRecord>(table->getAt(ZaString(L"*Active")), ZaDb::kForWrite);
  ASSERT_TRUE(active);
  active->setCenterPoint(ZaGePoint2d(100, 0));
  active->setHeight(50);
  active->setWidth(100);
  active.release();
  // The converter measures the model's page first; that leaves the view.
  ZaAppPlotSetup setup;
  setup.name = "Model";
  zaAppMeasureForA4(db.get(), L"Model", setup);
  const std::string pgm = exportModelPgm(db.get(), dir);
  EXPECT_GT(inkIn(pgm, 178, 0, 183, 841), 290) << "the line down the page at column 181";
  EXPECT_EQ(inkIn(pgm, 0, 0, 176, 841) + inkIn(pgm, 185, 0, 594, 841), 0) << "nothing else";
}

/// A line whose drawing fails, as an entity with damaged data does.
class FailingLine : public ZaDbLine {
 public:
  FailingLine(const ZaGePoint3d& from, const ZaGePoint3d& to) : ZaDbLine(from, to) {}

 protected:
  bool subWorldDraw(ZaGiWorldDraw*) const override { throw ZaError(eInvalidInput); }
};

// A failing entity goes first in model space and first in a block; the
// circle after each is still drawn and the failure reaches the warnings.
// Two marks set the extents (0, 0)-(200, 100); they fill the page's width at
// 1.05 mm per unit, centred down the page: circle A (50, 50) is drawn
// around column 149, row 421 at 72 dpi, the block's circle, inserted at
// (150, 50), around column 446.
TEST_F(DrawingExportFixture, FailingEntityLeavesTheRestOfPageAndBlockDrawn) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);  // as a read makes it
  append<ZaDbLine>(db->modelSpaceId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0));
  append<ZaDbLine>(db->modelSpaceId(), ZaGePoint3d(199, 100, 0), ZaGePoint3d(200, 100, 0));
  append<FailingLine>(db->modelSpaceId(), ZaGePoint3d(0, 100, 0), ZaGePoint3d(200, 0, 0));
  append<ZaDbCircle>(db->modelSpaceId(), ZaGePoint3d(50, 50, 0), ZaGeVector3d::kZAxis, 10.0);
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  block->setName(ZaString(L"B"));
  const ZaDbObjectId blockId = openFor<ZaDbSymbolTable>(db->getBlockTableId(), ZaDb::kForWrite)->add(block.get());
  block.release();
  append<FailingLine>(blockId, ZaGePoint3d(-5, -5, 0), ZaGePoint3d(5, 5, 0));
  append<ZaDbCircle>(blockId, ZaGePoint3d(0, 0, 0), ZaGeVector3d::kZAxis, 10.0);
  auto insert = openFor<ZaDbBlockReference>(append<ZaDbBlockReference>(db->modelSpaceId()), ZaDb::kForWrite);
  insert->setBlockTableRecord(blockId);
  insert->setPosition(ZaGePoint3d(150, 50, 0));
  insert.release();
  ZaAppPdfExportParams params;
  params.database = db.get();
  params.outputPath = (dir / "model.pdf").string();
  params.flags = 0x800;  // zoom to extents
  params.layouts = {L"Model"};
  params.pages = {ZaGsPageParams{210, 297, 0, 0, 0, 0}};
  std::string error;
  ASSERT_EQ(zaRunPdfExport(params, error), 0u) << error;
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && pdftoppm -r 72 -gray -singlefile model.pdf model").c_str()), 0);
  std::ifstream in(dir / "model.pgm", std::ios::binary);
  const std::string pgm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GT(inkIn(pgm, 109, 381, 189, 461), 60) << "the model's circle after the failing line";
  EXPECT_GT(inkIn(pgm, 406, 381, 486, 461), 60) << "the block's circle after its failing line";
  ASSERT_FALSE(params.warnings.empty());
  EXPECT_NE(params.warnings[0].find("could not be drawn"), std::string::npos) << params.warnings[0];
}

// A pattern hatch whose pattern has no definition lines (a name no
// pattern file knows) draws no strokes and leaves the circle after it
// drawn: with the hatch's square (0, 0)-(200, 100) as the extents, the
// circle at (50, 50) is drawn around column 149, row 421 at 72 dpi.
TEST_F(DrawingExportFixture, HatchOfAnEmptyPatternLeavesTheRestDrawn) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
  auto hatch = openFor<ZaDbHatch>(append<ZaDbHatch>(db->modelSpaceId()), ZaDb::kForWrite);
  hatch->setRawPattern(ZaDbHatch::kPreDefined, ZaString(L"NO_SUCH_PATTERN"), 0.0, 1.0, ZaArray<ZaHatchPatternLine>());
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(200, 0), ZaGePoint2d(200, 100), ZaGePoint2d(0, 100)})
    corners.append(p);
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, ZaArray<double>());
  hatch.release();
  append<ZaDbCircle>(db->modelSpaceId(), ZaGePoint3d(50, 50, 0), ZaGeVector3d::kZAxis, 10.0);
  const std::string pgm = exportModelPgm(db.get(), dir);
  EXPECT_GT(inkIn(pgm, 109, 381, 189, 461), 60) << "the circle after the hatch";
}

/// A DWG of one line, saved as R2018 by the kernel, with 256 bytes zeroed
/// at `percent` % of its length.
fs::path damagedDwg(CVXPdfExport& services, const fs::path& dir, int percent) {
  ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
  append<ZaDbLine>(db->modelSpaceId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 50, 0));
  std::vector<std::uint8_t> bytes;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1032, bytes);
  const std::size_t at = bytes.size() * std::size_t(percent) / 100;
  std::fill(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), at + 256)), 0);
  const fs::path file = dir / ("damaged" + std::to_string(percent) + ".dwg");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return file;
}

// Damaged drawings the reader refuses go through the recovery. At 78 % of
// a fresh 2018 save it brings the line back, and the rows of its audit
// reach the report's warnings. At 70 % it brings back no entity: the read fails with the
// reader's error instead of giving an empty drawing (which converted to an
// empty page with success).
TEST_F(DrawingExportFixture, RecoveryBringsTheDrawingBackOrFails) {
  out_warnings.clear();
  bool recovered = false;
  ZaSmartPtr<ZaDbDatabase> read = zaAppReadDrawing(services, damagedDwg(services, dir, 78).string(), recovered);
  EXPECT_TRUE(recovered);
  std::int64_t entities = 0;
  for (const layout& l : zaAppCollectLayouts(read.get())) entities += l.entityCount;
  EXPECT_EQ(entities, 1);
  EXPECT_TRUE(std::any_of(out_warnings.begin(), out_warnings.end(),
                          [](const std::string& w) { return w.rfind("Audit: ", 0) == 0; }));
  read.release();
  try {
    read = zaAppReadDrawing(services, damagedDwg(services, dir, 70).string(), recovered);
    entities = 0;
    for (const layout& l : zaAppCollectLayouts(read.get())) entities += l.entityCount;
    EXPECT_GT(entities, 0) << "read as an empty drawing";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eDwgNeedsRecovery);  // the reader's own error
  }
  out_warnings.clear();
}

/// Dark pixels of the page in the columns [x0, x1] over its whole height.
int inkInColumns(const std::string& pgm, int x0, int x1) { return inkIn(pgm, x0, 0, x1, 100000); }

// Zoomed to its extents, the page keeps a margin of 2 mm (23.6 pixels at
// 300 dpi) around them inside its edges, within the view's clip: the lines
// on the extents (1 mm wide, from 17.7 to 29.5 pixels and from 2450.5 to
// 2462.3) are drawn whole, and so are the figures of points (PDMODE 3, an
// x of PDSIZE 10 reaching 7.07 units from its point), nothing within 15
// pixels of the page's left and right edges.
TEST_F(DrawingExportFixture, ZoomToExtentsKeepsWhatLiesOnTheExtentsWhole) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  for (const bool points : {false, true}) {
    SCOPED_TRACE(points ? "point figures" : "outer lines");
    ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
    const ZaGePoint3d corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
    for (int i = 0; i < 4; ++i) {
      if (points) {
        append<ZaDbPoint>(db->modelSpaceId(), corners[i]);
        continue;
      }
      const ZaDbObjectId line = append<ZaDbLine>(db->modelSpaceId(), corners[i], corners[(i + 1) % 4]);
      openFor<ZaDbLine>(line, ZaDb::kForWrite)->setLineWeight(ZaDb::kLnWt100);
    }
    if (points) {
      db->setPDMODE(3);
      db->setPDSIZE(10.0);
    }
    const std::string pgm = exportModelPgm(db.get(), dir, 300);
    EXPECT_EQ(inkInColumns(pgm, 0, 14) + inkInColumns(pgm, 2466, 2479), 0) << "cut at the page's edge";
    if (points) {
      EXPECT_GT(inkInColumns(pgm, 15, 40), 10) << "the left figures";
      EXPECT_GT(inkInColumns(pgm, 2440, 2465), 10) << "the right figures";
    } else {
      EXPECT_GT(inkInColumns(pgm, 18, 22), 100) << "the left line's outer half";
      EXPECT_GT(inkInColumns(pgm, 2458, 2462), 100) << "the right line's outer half";
    }
  }
}

// Entities on layers that are frozen, off or not plotted leave the extents
// of the page: the line (0, 0)-(100, 50) on layer "0" fills the page's
// width between its margins, whatever lies at (1000, 1000) on such a layer,
// in model space or inside a block inserted there on layer "0".
TEST_F(DrawingExportFixture, ZoomToExtentsCountsOnlyWhatIsPlotted) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  for (const bool inBlock : {false, true}) {
    for (const int state : {0, 1, 2}) {
      SCOPED_TRACE(state == 0 ? "frozen" : state == 1 ? "off" : "not plotted");
      SCOPED_TRACE(inBlock ? "inside a block" : "in model space");
      ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
      const ZaDbObjectId hidden = addLayer(db.get(), L"Hidden");
      auto layer = openFor<ZaDbLayerTableRecord>(hidden, ZaDb::kForWrite);
      if (state == 0) layer->setIsFrozen(true);
      if (state == 1) layer->setIsOff(true);
      if (state == 2) layer->setIsPlottable(false);
      layer.release();
      append<ZaDbLine>(db->modelSpaceId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 50, 0));
      const ZaDbObjectId owner = inBlock ? addBlock(db.get(), L"FAR") : db->modelSpaceId();
      const ZaDbObjectId far = append<ZaDbCircle>(owner, ZaGePoint3d(1000, 1000, 0), ZaGeVector3d::kZAxis, 5.0);
      openFor<ZaDbCircle>(far, ZaDb::kForWrite)->setLayer(hidden);
      if (inBlock)
        openFor<ZaDbBlockReference>(append<ZaDbBlockReference>(db->modelSpaceId()), ZaDb::kForWrite)
            ->setBlockTableRecord(owner);
      const std::string pgm = exportModelPgm(db.get(), dir);
      EXPECT_GT(inkInColumns(pgm, 560, 590), 10) << "the line's upper end near the page's right side";
    }
  }
}

// The model's view looks along its direction: seen from the front (the
// "*Active" record's direction (0, -1, 0)), a line (0, 0)-(100, 0) of
// thickness 50 is a rectangle 100 by 50 that fills the width of the A4
// portrait page at 72 dpi between margins of 2 mm (5.84 pixels per unit):
// edges on rows 275 and 567 and nothing between them, where a plan view
// would draw the line alone across row 421.
TEST_F(DrawingExportFixture, ModelPageLooksAlongTheViewDirection) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  ZaSmartPtr<ZaDbDatabase> db = services.createDatabase(true, ZaDb::kMetric);
  const ZaDbObjectId line = append<ZaDbLine>(db->modelSpaceId(), ZaGePoint3d(0, 0, 0), ZaGePoint3d(100, 0, 0));
  openFor<ZaDbLine>(line, ZaDb::kForWrite)->setThickness(50.0);
  const ZaDbObjectId active = openFor<ZaDbViewportTable>(db->getViewportTableId(), ZaDb::kForRead)->getActiveViewportId();
  openFor<ZaDbViewportTableRecord>(active, ZaDb::kForWrite)->setViewDirection(ZaGeVector3d(0, -1, 0));
  const std::string pgm = exportModelPgm(db.get(), dir);
  EXPECT_GT(inkIn(pgm, 100, 270, 500, 280), 100) << "the upper edge";
  EXPECT_GT(inkIn(pgm, 100, 562, 500, 572), 100) << "the lower edge";
  EXPECT_EQ(inkIn(pgm, 100, 300, 500, 540), 0) << "nothing between them";
  EXPECT_GT(inkIn(pgm, 0, 300, 12, 540), 100) << "the left side";
}

}  // namespace zatest_AppDrawingExportTest
