#include <gtest/gtest.h>

#include "PdfUnderlayTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "entities/curves/ZaDbLine.h"
#include "pdfunderlay/wrapper/PdfPageRegionRender.h"
#include "pdfunderlay/wrapper/PdfiumWrapperImpl.h"
#include "runtime/gi/GiPathNode.h"

namespace zatest_PdfiumWrapperImplTest {

using namespace zatest_pdfunderlay;

class PdfWrapper : public KernelFixture {
 protected:
  ZaSmartPtr<PdfiumWrapperImpl> load(const std::string& pdf, const wchar_t* password = L"") {
    ZaSmartPtr<PdfDirectWrapper> w = PdfDirectWrapper::createObjectImpl();
    result = w->loadFile(ZaString(std::wstring(pdf.begin(), pdf.end()).c_str()), ZaString(password));
    return PdfiumWrapperImpl::cast(w.get());
  }
  ZaResult result = eOk;
};

// Catches a wrong or missing password reported as success or as a damaged file.
TEST_F(PdfWrapper, LoadResults) {
  std::string locked = makePdf("wlocked", sampleObjects(), "--encrypt user owner 256 --");
  struct Case {
    std::string path;
    const wchar_t* password;
    ZaResult expected;
  } cases[] = {{locked, L"", eInvalidPassword},
               {locked, L"nope", eInvalidPassword},
               {locked, L"user", eOk},
               {scratch("none.pdf"), L"", eCantOpenFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ZaSmartPtr<PdfiumWrapperImpl> w = load(c.path, c.password);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(w->getItemsCount(), c.expected == eOk ? 3 : 0);
  }
}

// Catches names, extents or boxes taken from the wrong page, unit or rotation.
TEST_F(PdfWrapper, PageQuestions) {
  ZaSmartPtr<PdfiumWrapperImpl> w = load(makePdf("wpages", sampleObjects()));
  ASSERT_EQ(result, eOk);
  EXPECT_EQ(w->getItemName(0), ZaString(L"1"));
  EXPECT_EQ(w->getItemName(2), ZaString(L"3"));
  EXPECT_TRUE(w->getItemName(3).isEmpty());
  ZaGePoint2d min(9, 9), max(9, 9);
  w->getItemExtents(0, min, max);
  EXPECT_EQ(min, ZaGePoint2d(0, 0));
  EXPECT_NEAR(max.x, 8.5, 1e-12);
  EXPECT_NEAR(max.y, 11, 1e-12);
  // Page 2 carries a measure of factor 0.5: its size in points times 0.5.
  w->getItemExtents(1, min, max);
  EXPECT_NEAR(max.x, 306, 1e-9);
  EXPECT_NEAR(max.y, 396, 1e-9);
  EXPECT_DOUBLE_EQ(w->getMeasureDictInfo(0), 1.0 / 72);
  EXPECT_EQ(w->getMediaBox(1, min, max), eOk);
  EXPECT_EQ(max, ZaGePoint2d(612, 792));
  EXPECT_EQ(w->getMediaBox(3, min, max), eInvalidInput);
  EXPECT_THROW(w->getPageSize(3), ZaError);
  EXPECT_THROW(w->getPageSize(-1), ZaError);
}

// Catches the annotation pseudo-layer missing, misplaced or reported off.
TEST_F(PdfWrapper, Levels) {
  ZaSmartPtr<PdfiumWrapperImpl> w = load(makePdf("wlevels", sampleObjects("/D << /OFF [7 0 R] >>")));
  ASSERT_EQ(w->getLevelsCount(0), 3);
  EXPECT_EQ(w->getLevelName(0, 0), ZaString(L"Walls"));
  EXPECT_EQ(w->getLevelName(0, 1), ZaString(L"Doors"));
  EXPECT_EQ(w->getLevelName(0, 2), ZaString(L"Comments and Markups"));
  EXPECT_EQ(w->isLevelEnabled(0, 0), 1);
  EXPECT_EQ(w->isLevelEnabled(0, 1), 0);
  EXPECT_EQ(w->isLevelEnabled(0, 2), 1);
  EXPECT_EQ(w->getLevelsCount(2), 0);
  EXPECT_EQ(w->getLevelName(2, 0), ZaString(L"0"));
  EXPECT_THROW(w->enableLevel(0, 0, 1), ZaError);
  // Pages outside the document have no levels and borrow no names.
  EXPECT_TRUE(w->getLevelName(-1, 0).isEmpty());
  EXPECT_TRUE(w->getLevelName(3, 0).isEmpty());
  EXPECT_FALSE(w->checkAnnotationsOnPage(unsigned(-1)));
  // Asked for page 2 first, then page 0: each page keeps its own answer.
  EXPECT_FALSE(w->checkAnnotationsOnPage(2));
  EXPECT_TRUE(w->checkAnnotationsOnPage(0));
}

// Catches a layer switched off that still draws (pixels of the green box).
TEST_F(PdfWrapper, SwitchingALayerOffRemovesItsPixels) {
  ZaSmartPtr<PdfiumWrapperImpl> w = load(makePdf("wswitch", sampleObjects()));
  auto greenAt = [&] {
    ZaPdfRegionPicture p;
    EXPECT_EQ(zaPdfRenderPageRegion(w->pageHandle(0), 612, 792, {380, 640, 420, 660}, 72, 0, 0x00FFFFFF, p), eOk);
    const unsigned char* px = &p.pixels[std::size_t(p.height / 2) * p.stride + (p.width / 2) * 4];
    return px[1] == 255 && px[0] == 0 && px[2] == 0 && px[3] == 255;
  };
  EXPECT_TRUE(greenAt());
  ZaUnderlayLayerArray layers;
  ZaUnderlayLayer walls;
  walls.setName(L"Walls");
  walls.setState(ZaUnderlayLayer::kOff);
  layers.append(walls);
  w->getLevelsCount(0);
  w->setupLayers(layers);
  EXPECT_FALSE(greenAt());
  EXPECT_EQ(w->isLevelEnabled(0, 0), 0);
  layers[0].setState(ZaUnderlayLayer::kOn);
  w->setupLayers(layers);
  EXPECT_TRUE(greenAt());
}

// Catches a thumbnail that loses the page's proportions.
TEST_F(PdfWrapper, ThumbnailKeepsProportions) {
  ZaSmartPtr<PdfiumWrapperImpl> w = load(makePdf("wthumb", sampleObjects()));
  ZaSmartPtr<ZaGiRasterImage> image = w->getThumbnail(0, 170, 170);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image->pixelWidth(), 131u);
  EXPECT_EQ(image->pixelHeight(), 170u);
  EXPECT_TRUE(w->getThumbnail(7, 170, 170).isNull());
}

// Catches context comparisons that depend on layer order or ignore a setting.
TEST(PdfImageCache, ContextComparison) {
  auto layer = [](const wchar_t* name, bool on) {
    ZaUnderlayLayer l;
    l.setName(name);
    l.setState(on ? ZaUnderlayLayer::kOn : ZaUnderlayLayer::kOff);
    return l;
  };
  ZaDbUnderlayDrawContext a, b;
  a.layers.append(layer(L"A", true));
  a.layers.append(layer(L"B", false));
  b.layers.append(layer(L"B", false));
  b.layers.append(layer(L"A", true));
  EXPECT_TRUE(PdfDirectWrapper::ImageCache::isUContextEqual(a, b));
  b.layers.append(layer(L"C", true));
  EXPECT_TRUE(PdfDirectWrapper::ImageCache::isUContextEqual(a, b));
  EXPECT_FALSE(PdfDirectWrapper::ImageCache::isUContextEqual(b, a));
  b.fade = 30;
  EXPECT_FALSE(PdfDirectWrapper::ImageCache::isUContextEqual(a, b));
}

/// A path node naming one object.
struct PathNode : ZaGiPathNode {
  const ZaGiPathNode* parent() const override { return nullptr; }
  ZaDbStub* persistentDrawableId() const override { return id; }
  const ZaGiDrawable* transientDrawable() const override { return nullptr; }
  std::int64_t selectionMarker() const override { return -1; }
  ZaDbStub* id = nullptr;
};

class PdfViewportDraw : public PdfWrapper {
 protected:
  PdfViewportDraw() {
    db = host.createDatabase(true, ZaDb::kEnglish);
    node.id = db->getLayerTableId();
    rec.giPath = &node;
    // The page (8.5 × 11 drawing units) fills the view at 10 pixels per unit.
    rec.pixelsPerUnit.set(10, 10);
    rec.dcLowerLeft.set(0, 0);
    rec.dcUpperRight.set(8.5, 11);
  }
  ~PdfViewportDraw() override {
    wrapper = ZaSmartPtr<PdfiumWrapperImpl>();
    db = ZaSmartPtr<ZaDbDatabase>();
  }
  std::uint64_t drawCounting() {
    std::uint64_t before = zaPdfRenderCount();
    wrapper->viewportDraw(0, &rec.viewportDraw(), ctx);
    return zaPdfRenderCount() - before;
  }
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db;
  ZaSmartPtr<PdfiumWrapperImpl> wrapper;
  PathNode node;
  GiDrawRecorder rec;
  ZaDbUnderlayDrawContext ctx;
};

// Catches redraws that render again, zooms that reuse a picture too coarse,
// and a switched-off cache that still reuses.
TEST_F(PdfViewportDraw, RedrawsReuseTheCachedPicture) {
  wrapper = load(makePdf("wview", sampleObjects()));
  EXPECT_EQ(drawCounting(), 1u);
  EXPECT_EQ(drawCounting(), 0u);
  ASSERT_EQ(rec.geometryLines().size(), 2u);
  EXPECT_EQ(rec.geometryLines()[0], rec.geometryLines()[1]);
  // Four times the pixels per unit: past the cached resolution.
  rec.pixelsPerUnit.set(40, 40);
  EXPECT_EQ(drawCounting(), 1u);
  EXPECT_EQ(drawCounting(), 0u);
  cacheUnderlay = false;
  EXPECT_EQ(drawCounting(), 1u);
  EXPECT_EQ(drawCounting(), 1u);
  cacheUnderlay = true;
  // A view beside the page draws nothing.
  rec.dcLowerLeft.set(20, 20);
  rec.dcUpperRight.set(30, 30);
  std::size_t lines = rec.geometryLines().size();
  EXPECT_EQ(drawCounting(), 0u);
  EXPECT_EQ(rec.geometryLines().size(), lines);
}

// Catches pictures kept for an erased entity (a redraw after an unerase
// would show a stale picture) or a cache that still watches the entity.
TEST_F(PdfViewportDraw, ErasingTheEntityDropsItsPictures) {
  wrapper = load(makePdf("werase", sampleObjects()));
  zaTestKeepErasedObjects(db.get());
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine, kZaRxObjAttach);
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    node.id = space->appendZaDbEntity(line.get());
  }
  line.release();
  EXPECT_EQ(drawCounting(), 1u);
  EXPECT_EQ(drawCounting(), 0u);
  {
    ZaSmartPtr<ZaDbObject> open;
    ASSERT_EQ(ZaDbObjectId(node.id).openObject(open, ZaDb::kForWrite), eOk);
    ASSERT_EQ(open->erase(true), eOk);
  }
  {
    ZaSmartPtr<ZaDbObject> open;
    ASSERT_EQ(ZaDbObjectId(node.id).openObject(open, ZaDb::kForWrite, true), eOk);
    ASSERT_EQ(open->erase(false), eOk);
  }
  EXPECT_EQ(drawCounting(), 1u);
  EXPECT_EQ(drawCounting(), 0u);
}

// Catches a picture placed off the page or scaled to the wrong size.
TEST_F(PdfViewportDraw, PicturePlacement) {
  wrapper = load(makePdf("wplace", sampleObjects()));
  drawCounting();
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  // 72 · (1/72) · 10 + 0.5 = 10.5 pixels per inch of the page: 612 points
  // are 89 pixels wide, 792 points 115 high, drawn over 8.5 × 11 units.
  EXPECT_EQ(rec.geometryLines()[0].substr(0, 14), "rasterImageDc ");
  EXPECT_NE(rec.geometryLines()[0].find(" 89x115 transparent"), std::string::npos) << rec.geometryLines()[0];
}

// Catches a large plot drawn as one huge picture, or a plot that reuses the
// picture of the screen.
TEST_F(PdfViewportDraw, LargePlotsAreDrawnInStrips) {
  wrapper = load(makePdf("wplot", sampleObjects()));
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(db.get(), false);
  context.setPaletteBackground(0xFFFFFF);
  rec.giContext = &context;
  drawCounting();
  context.setPlotGeneration(true);
  // 600 pixels per unit: 600.5 pixels per inch, 5,110 × 6,606 pixels of 4
  // bytes = 135 MB, so trunc(135/90) + 1 = 2 strips.
  rec.pixelsPerUnit.set(600, 600);
  rec.log.clear();
  EXPECT_EQ(drawCounting(), 2u);
  EXPECT_EQ(rec.geometryLines().size(), 2u);
  // Just below the limit: one picture.
  rec.pixelsPerUnit.set(450, 450);
  rec.log.clear();
  EXPECT_EQ(drawCounting(), 1u);
  EXPECT_EQ(rec.geometryLines().size(), 1u);
  rec.giContext = nullptr;
}

}  // namespace zatest_PdfiumWrapperImplTest
