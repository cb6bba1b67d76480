// Layout helpers over the vectorize device: the views a model layout and a
// paper layout get, what the device draws after the export's zoom, and the
// set-up leaving the database as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/color/ColorMapping.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "gi/vectorizer/GiContextualColors.h"
#include "gi/vectorizer/GiModule.h"
#include "gs/GsBaseModule.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "gs/GsAbstractViewPE.h"
#include "gs/GsModule.h"
#include "gs/GsDbRootLinkage.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/annotation/ZaDbAnnotationContext.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/objects/ZaDbSun.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/gicontext/ZaGiFilteredContextForDbDatabase.h"
#include "runtime/ed/ZaSelectionSet.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "database/layout/ZaGsLayoutHelperImpl.h"
#include "database/geodata/ZaDbGeoDataMarker.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/root/ZaDbBasePEs.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/gi/GsFiler.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "database/testsupport/ZaDbTableTestClasses.h"

namespace zatest_ZaGsLayoutHelperTest {

// When set, the annotation scale each drawn block would take.
std::vector<std::wstring>* g_scaleLog = nullptr;

// Logs the annotation scale its viewport draw finds.
class ScaleProbe : public EntTestLine {
 protected:
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    ZaSmartPtr<ZaDbAnnotationScale> scale = zadbGetCurrentContext(vd, this);
    g_scaleLog->push_back(scale ? std::wstring(scale->getName().c_str()) : std::wstring(L"none"));
  }
};

// Logs the line end points of each block its view draws, in device pixels.
class LogVectorizer : public ZaGsBaseVectorizer {
 public:
  std::vector<std::string>* log = nullptr;

  bool doDraw(std::uint32_t, const ZaGiDrawable* drawable) override {
    auto* block = dynamic_cast<const ZaDbBlockTableRecord*>(drawable);
    if (block && g_scaleLog) {
      ZaSmartPtr<ScaleProbe> probe(new ScaleProbe, kZaRxObjAttach);
      ZaGsBaseVectorizer::doDraw(0, probe.get());
    }
    if (!block || !log) return true;
    const ZaGeMatrix3d m = view().worldToDeviceMatrix();
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      auto line = EntTestLine::cast(it->entity().get());
      if (!line) continue;
      const ZaGePoint3d a = m * line->start, b = m * line->end;
      std::ostringstream s;
      s.precision(6);
      s << a.x << "," << a.y << " " << b.x << "," << b.y;
      log->push_back(s.str());
    }
    return true;
  }
};

// When set, the number of lights each view is given (in the order given).
std::vector<int>* g_lightLog = nullptr;

class LogView : public ZaGsBaseVectorizeViewJoin<LogVectorizer> {
 public:
  void initLights(ZaRxIterator* lights) override {
    int n = 0;
    for (; lights && !lights->done(); lights->next()) n += lights->object() ? 1 : 0;
    if (g_lightLog) g_lightLog->push_back(n);
  }
};

std::vector<std::string>* g_log = nullptr;

class LogModule : public ZaGsBaseModule {
 protected:
  ZaRxObjectPtr createDeviceObject() override {
    return ZaRxObjectPtr(ZaRxObjectImpl<ZaGsBaseVectorizeDevice, ZaGsDevice>::createObject().get());
  }
  ZaSmartPtr<ZaGsView> createViewObject() override {
    auto view = ZaRxObjectImpl<LogView, ZaGsView>::createObject();
    static_cast<LogView*>(view.get())->log = g_log;
    return view;
  }
};

// The conveyor classes the views' vectorizers are made of.
struct GiModuleScope {
  GiModuleScope() { zagiInitialize(); }
  ~GiModuleScope() { zagiUninitialize(); }
};

// The view protocols of viewport entities and graphics views, which paper
// views are set up through, as the core and graphics modules register them.
struct PaperViewProtocols {
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  PaperViewProtocols() {
    zaDbRegisterViewportViewPE();
    zagsInitialize();
    zagsAttachAbstractViewPE();
  }
  ~PaperViewProtocols() {
    zagsDetachAbstractViewPE();
    zagsUninitialize();
    ZaGsDbRootLinkage::uninitialize();
    zaDbUnregisterViewportViewPE();
  }
};

struct HelperRuntime {
  EntityRuntime entities;
  GiModuleScope giModule;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbDictionaryWithDefault> withDefault;
  ScopedRxClass<ZaDbPlaceHolder> placeHolder;
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbSymbolTable> table;
  StandardTableClasses tables;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbPlotSettingsValidator> validator;
  ScopedRxClass<ZaDbPlotSettingsValidatorPE> validatorPE;
  ScopedRxClass<ZaGiContextForDbDatabase> context;
  ScopedRxClass<ZaGiFilteredContextForDbDatabase> filteredContext;
  ScopedRxClass<ZaGsLayoutHelper> helper;
  ScopedRxClass<ZaGsPaperLayoutHelper> paperHelper;
  ScopedRxClass<ZaGsModelLayoutHelper> modelHelper;
  // The geographic drawables every helper makes.
  ScopedRxClass<ZaDbGeoDataMarker> geoMarker;
  ScopedRxClass<ZaDbGeoDataChunks> geoChunks;
  ScopedRxClass<ZaDbGeoDataProvidersString> geoProviders;
  ScopedRxClass<ZaDbGeoDataChunksPE> geoChunksPE;
  ScopedRxClass<ZaDbViewport> viewportEntity;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> objectContext;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaRxStaticModule<LogModule> module{ZaString(L"TestLayoutGs")};
  PaperViewProtocols viewProtocols;
  ZaStaticRxObject<ZaDbDatabasePE> pe;
  std::vector<std::string> log;
  ZaSmartPtr<ZaDbDatabase> db;
  ZaSmartPtr<ZaGiContextForDbDatabase> gi;

  HelperRuntime() {
    g_log = &log;
    db = host.createDatabase(true, ZaDb::kMetric);
    gi = ZaGiContextForDbDatabase::createObject();
    gi->setDatabase(db.get(), true);
  }
  ~HelperRuntime() { g_log = nullptr; }

  ZaDbObjectId addLine(const ZaDbObjectId& blockId, ZaGePoint3d a, ZaGePoint3d b) {
    auto block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject(ZaDb::kForWrite).get());
    auto line = EntTestLine::createObject();
    line->start = a, line->end = b;
    return block->appendZaDbEntity(line.get());
  }
  /// Gives the overall viewport that the first switch to the layout made
  /// its centre and size (its view centre and height follow).
  void fitSheetViewport(ZaGePoint3d centre, double w, double h) {
    auto layout = ZaDbLayout::cast(db->findLayoutNamed(L"Layout1").safeOpenObject().get());
    auto viewport = ZaDbViewport::cast(layout->overallVportId().safeOpenObject(ZaDb::kForWrite).get());
    viewport->setCenterPoint(centre);
    viewport->setWidth(w);
    viewport->setHeight(h);
    viewport->setViewCenter(ZaGePoint2d(centre.x, centre.y));
    viewport->setViewHeight(h);
  }
  /// Appends a floating viewport to the current paper space, switched on
  /// or off, and hands it back still open for write.
  ZaSmartPtr<ZaDbViewport> addFloatingViewport(ZaGePoint3d centre, double w, double h, double viewHeight,
                                               bool on = true, std::optional<ZaGePoint2d> viewCentre = {}) {
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    auto viewport = ZaDbViewport::createObject();
    viewport->setCenterPoint(centre);
    viewport->setWidth(w);
    viewport->setHeight(h);
    if (viewCentre) viewport->setViewCenter(*viewCentre);
    viewport->setViewHeight(viewHeight);
    block->appendZaDbEntity(viewport.get());
    on ? viewport->setOn() : viewport->setOff();
    return viewport;
  }
  ZaSmartPtr<ZaGsDevice> device(std::int64_t w, std::int64_t h) {
    ZaSmartPtr<ZaGsDevice> d = module.createDevice();
    d->onSize(ZaGsDCRect{0, 0, w, h});
    return d;
  }
};

// Device points of the two lines (0,0)-(100,0) and (0,0)-(0,50), zoomed to
// their extents with a 2 % margin on a 1000 x 500 device: the field is
// 102 x 51 around (50, 25), 1000/102 pixels a unit.
TEST(ZaGsLayoutHelper, ModelLayoutDrawsLinesZoomedToExtents) {
  HelperRuntime rt;
  rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {100, 0, 0});
  rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {0, 50, 0});
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto model = ZaGsModelLayoutHelper::cast(helper.get());
  ASSERT_TRUE(model);
  EXPECT_EQ(model->underlyingDevice().get(), device.get());
  ASSERT_EQ(helper->numViews(), 1);
  EXPECT_EQ(model->activeView().get(), helper->viewAt(0));
  EXPECT_EQ(model->gsModel(), nullptr);
  ZaGeBoundBlock3d extents;
  rt.pe.zoomToExtents(ZaGsDCRectDouble{0, 0, 1000, 500}, helper.get(), rt.db.get(), extents, 0, nullptr);
  EXPECT_NEAR(extents.minPoint().x, -1.0, 1e-9);
  EXPECT_NEAR(extents.maxPoint().y, 50.5, 1e-9);
  helper->update();
  EXPECT_EQ(rt.log, (std::vector<std::string>{"9.80392,4.90196 990.196,4.90196", "9.80392,4.90196 9.80392,495.098"}));
}

// The sheet of a paper layout: one overall view (client flag 2) drawing
// the paper-space block, its lines fitted to the device like the model's.
TEST(ZaGsLayoutHelper, PaperLayoutGetsItsOverallView) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({50, 25, 0}, 100, 50);
  rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {100, 0, 0});
  rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {0, 50, 0});
  rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {7, 7, 0});
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  ASSERT_TRUE(paper);
  EXPECT_EQ(paper->layoutId(), rt.db->findLayoutNamed(L"Layout1"));
  ASSERT_EQ(helper->numViews(), 1);
  EXPECT_EQ(paper->overallView().get(), helper->viewAt(0));
  EXPECT_EQ(helper->viewAt(0)->clientViewportFlags() & 2u, 2u);
  ZaGeBoundBlock3d extents;
  rt.pe.zoomToExtents(ZaGsDCRectDouble{0, 0, 1000, 500}, helper.get(), rt.db.get(), extents, 0, nullptr);
  helper->update();
  EXPECT_EQ(rt.log, (std::vector<std::string>{"9.80392,4.90196 990.196,4.90196", "9.80392,4.90196 9.80392,495.098"}));
}

// The sheet's view is its overall viewport's: it names that viewport and
// sees what it shows (view centre (60, 40), view height 80 on a square
// viewport), in plan even when the viewport stores another direction and a
// twist.
TEST(ZaGsLayoutHelper, SheetViewIsItsOverallViewports) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
  const ZaDbObjectId sheet = ZaDbLayout::cast(layoutId.safeOpenObject().get())->overallVportId();
  for (bool plan : {true, false}) {
    SCOPED_TRACE(plan ? "plan" : "turned");
    {
      auto viewport = ZaDbViewport::cast(sheet.safeOpenObject(ZaDb::kForWrite).get());
      viewport->setCenterPoint({50, 50, 0});
      viewport->setWidth(100);
      viewport->setHeight(100);
      viewport->setViewCenter(ZaGePoint2d(60, 40));
      viewport->setViewHeight(80);
      viewport->setViewDirection(plan ? ZaGeVector3d::kZAxis : ZaGeVector3d(1, 1, 1));
      viewport->setTwistAngle(plan ? 0.0 : 0.3);
    }
    ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
    ZaSmartPtr<ZaGsView> overall = paper->overallView();
    ASSERT_TRUE(overall);
    EXPECT_EQ(overall->viewportObjectId(), static_cast<ZaDbStub*>(sheet));
    EXPECT_EQ(overall->clientViewportFlags() & 2u, 2u);
    EXPECT_NEAR(overall->target().x, 60, 1e-9);
    EXPECT_NEAR(overall->target().y, 40, 1e-9);
    EXPECT_NEAR(overall->fieldWidth(), 80, 1e-9);
    EXPECT_NEAR(overall->fieldHeight(), 80, 1e-9);
    const ZaGeVector3d eye = overall->position() - overall->target();
    EXPECT_TRUE(eye.isCodirectionalTo(ZaGeVector3d::kZAxis));
    EXPECT_TRUE(overall->upVector().isEqualTo(ZaGeVector3d::kYAxis));
    EXPECT_EQ(paper->activeView().get(), overall.get());
  }
}

// Viewport entities of the paper block: the first is the sheet's own, each
// later one becomes a view of the helper looking at the model view it
// stores (the target moved by the view centre).
TEST(ZaGsLayoutHelper, PaperViewportsBecomeViews) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  rt.addFloatingViewport({100, 100, 0}, 100, 50, 40, true, ZaGePoint2d(30, 20));
  rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {60, 40, 0});
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  ASSERT_TRUE(paper);
  ASSERT_EQ(helper->numViews(), 2);
  EXPECT_EQ(paper->overallView().get(), helper->viewAt(0));
  const ZaGePoint3d target = helper->viewAt(1)->target();
  EXPECT_NEAR(target.x, 30.0, 1e-9);
  EXPECT_NEAR(target.y, 20.0, 1e-9);
  // Viewport views are drawn over the sheet; the sheet view clears its own.
  EXPECT_EQ(helper->viewAt(1)->clearColor(), 0);
  helper->update(nullptr);
  EXPECT_EQ(helper->viewAt(0)->clearColor(), 1);
}


// Catches views that do not show their viewport's annotation scale: the
// view of a floating viewport at 1:2 draws at 1:2, the sheet's own view
// and the model view at CANNOSCALE (1:5 here).
TEST(ZaGsLayoutHelper, ViewsDrawAtTheirViewportsAnnotationScale) {
  HelperRuntime rt;
  auto scaleNamed = [&](const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(rt.db.get())->getContext(name).get());
  };
  rt.db->setCannoscale(scaleNamed(L"1:5").get());
  std::vector<std::wstring> scales;
  g_scaleLog = &scales;
  {
    ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    helper->update();
    EXPECT_EQ(scales, (std::vector<std::wstring>{L"1:5"}));
  }
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  ASSERT_EQ(rt.addFloatingViewport({100, 100, 0}, 100, 50, 25)->setAnnotationScale(scaleNamed(L"1:2").get()), eOk);
  rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {10, 10, 0});
  scales.clear();
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  ASSERT_EQ(helper->numViews(), 2);
  helper->onSize(ZaGsDCRect{0, 0, 100, 100});
  helper->update();
  g_scaleLog = nullptr;
  std::sort(scales.begin(), scales.end());
  EXPECT_EQ(scales, (std::vector<std::wstring>{L"1:2", L"1:5"}));
}

// The sheet draws at the annotation scale of its overall viewport when that
// carries one (1:2 here), and at CANNOSCALE (1:5) when it carries none.
TEST(ZaGsLayoutHelper, SheetDrawsAtItsOverallViewportsScale) {
  HelperRuntime rt;
  auto scaleNamed = [&](const wchar_t* name) {
    return ZaDbAnnotationScale::cast(zadbAnnotationScales(rt.db.get())->getContext(name).get());
  };
  rt.db->setCannoscale(scaleNamed(L"1:5").get());
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  const ZaDbObjectId sheet =
      ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->overallVportId();
  std::vector<std::wstring> scales;
  g_scaleLog = &scales;
  for (const wchar_t* own : {static_cast<const wchar_t*>(nullptr), L"1:2"}) {
    SCOPED_TRACE(own ? "own scale" : "no scale");
    if (own) {
      auto viewport = ZaDbViewport::cast(sheet.safeOpenObject(ZaDb::kForWrite).get());
      ASSERT_EQ(viewport->setAnnotationScale(scaleNamed(own).get()), eOk);
    }
    scales.clear();
    ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    ASSERT_EQ(helper->numViews(), 1);
    helper->onSize(ZaGsDCRect{0, 0, 100, 100});
    helper->update();
    EXPECT_EQ(scales, (std::vector<std::wstring>{own ? own : L"1:5"}));
  }
  g_scaleLog = nullptr;
}

// Catches paper space drawn under the viewports of a layout that draws
// its viewports first (or over them when it does not), the helper-space
// view left on the device after drawing, and paper space lost from the
// overall view (a second update draws the same).
TEST(ZaGsLayoutHelper, ViewportsFirstDrawsPaperSpaceOverThem) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "viewports first" : "paper first");
    HelperRuntime rt;
    rt.db->setCurrentLayout(L"Layout1");
    rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
    {
      auto viewport = rt.addFloatingViewport({100, 100, 0}, 100, 50, 40, true, ZaGePoint2d(30, 20));
      auto layout = ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject(ZaDb::kForWrite).get());
      layout->setDrawViewportsFirst(first);
    }
    rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {60, 40, 0});
    rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {297, 0, 0});
    ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
    ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
    ASSERT_EQ(helper->numViews(), 2);
    helper->onSize(ZaGsDCRect{0, 0, 1000, 500});
    ZaGsPaperLayoutHelper::cast(helper.get())->overallView()->setView({148.5, 105, 1}, {148.5, 105, 0}, {0, 1, 0}, 297, 210);
    helper->update();
    ASSERT_EQ(rt.log.size(), 2u);
    const std::vector<std::string> once = rt.log;
    EXPECT_EQ(helper->numViews(), 2);
    // The paper line runs along the sheet's bottom edge, drawn at the
    // same device height at both ends.
    const std::string paperLine = "146.429,-5.68434e-14 853.571,-5.68434e-14";
    EXPECT_EQ(once[first ? 1 : 0], paperLine) << once[0] << " / " << once[1];
    rt.log.clear();
    helper->invalidate();
    helper->update();
    EXPECT_EQ(rt.log, once);
  }
}

// The view the sheet's viewport names (its graphics view).
ZaGsView* sheetGsView(const ZaDbObjectId& layoutId) {
  auto layout = ZaDbLayout::cast(layoutId.safeOpenObject().get());
  return ZaDbViewport::cast(layout->overallVportId().safeOpenObject().get())->gsView();
}

// Catches a kept helper-space view that leaves the device (or joins it
// twice) between updates, paper space drawn twice or not at all while it
// is kept, the sheet's viewport naming the wrong view (also without link
// reactors, which otherwise name it), an erase switch that leaves the
// view on the device, a view kept after the keep switch goes off, and a
// viewport still naming a view of a helper that is gone, and a point
// search that stops at the kept view, which covers the whole sheet.
TEST(ZaGsLayoutHelper, KeptHelperSpaceViewStaysBetweenUpdates) {
  for (bool first : {true, false})
    for (bool links : {true, false}) {
      SCOPED_TRACE(std::string(first ? "viewports first" : "paper first") + (links ? ", linked" : ", unlinked"));
      HelperRuntime rt;
      rt.gi->disableLayoutHelperLinkReactors(!links);
      rt.db->setCurrentLayout(L"Layout1");
      rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
      {
        auto viewport = rt.addFloatingViewport({100, 100, 0}, 100, 50, 40, true, ZaGePoint2d(30, 20));
        auto layout = ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject(ZaDb::kForWrite).get());
        layout->setDrawViewportsFirst(first);
      }
      rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {60, 40, 0});
      rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {297, 0, 0});
      ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
      ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
      auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
      ASSERT_EQ(helper->numViews(), 2);
      const ZaDbObjectId layoutId = paper->layoutId();
      helper->onSize(ZaGsDCRect{0, 0, 1000, 500});
      paper->overallView()->setView({148.5, 105, 1}, {148.5, 105, 0}, {0, 1, 0}, 297, 210);
      auto drawn = [&] {
        rt.log.clear();
        helper->invalidate();
        helper->update();
        return rt.log;
      };
      const std::vector<std::string> plain = drawn();
      ASSERT_EQ(plain.size(), 2u);
      EXPECT_EQ(helper->numViews(), 2);
      EXPECT_EQ(sheetGsView(layoutId), paper->overallView().get());

      rt.gi->enableKeepPSLayoutHelperView(true);
      for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(drawn(), plain);
        ASSERT_EQ(helper->numViews(), 3);
        EXPECT_EQ(helper->viewAt(2)->clientViewportFlags(), 0xEu);
        EXPECT_EQ(helper->viewAt(2)->clearColor(), 0) << "drawn over the viewports";
        EXPECT_EQ(sheetGsView(layoutId), helper->viewAt(2));
      }
      // A point off the viewports activates the sheet, never the kept view.
      EXPECT_TRUE(paper->setActiveViewport(ZaGePoint2d(1, 1)));
      EXPECT_EQ(paper->activeView().get(), paper->overallView().get());
      rt.gi->setErasePSLayoutHelperView(true);
      EXPECT_EQ(drawn(), plain);
      // The erase switch acts on a layout that draws its viewports first.
      EXPECT_EQ(helper->numViews(), first ? 2 : 3);
      if (first) {
        EXPECT_EQ(sheetGsView(layoutId), paper->overallView().get());
      }

      rt.gi->enableKeepPSLayoutHelperView(false);
      rt.gi->setErasePSLayoutHelperView(false);
      EXPECT_EQ(drawn(), plain);
      EXPECT_EQ(helper->numViews(), 2);
      EXPECT_EQ(sheetGsView(layoutId), paper->overallView().get());

      rt.gi->enableKeepPSLayoutHelperView(true);
      drawn();
      paper.release();
      helper.release();
      EXPECT_EQ(sheetGsView(layoutId), nullptr);
    }
}

// Catches viewport linetypes that ignore PSLTSCALE (the pattern must grow
// by the 80 model units the 100-unit-wide viewport shows), a multiplier
// left on the sheet's own view, and one kept after PSLTSCALE goes off.
TEST(ZaGsLayoutHelper, PsltscaleScalesViewportLinetypes) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  rt.addFloatingViewport({100, 100, 0}, 100, 50, 40);
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  ASSERT_EQ(helper->numViews(), 2);
  auto multiplier = [&](int i) { return dynamic_cast<ZaGsViewImpl*>(helper->viewAt(i))->getLinetypeScaleMultiplier(); };
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "PSLTSCALE on" : "PSLTSCALE off");
    ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject(ZaDb::kForWrite).get())->setPSLTSCALE(on);
    helper->update();
    EXPECT_DOUBLE_EQ(multiplier(0), 1.0);
    EXPECT_DOUBLE_EQ(multiplier(1), on ? 0.8 : 1.0);
  }
}

// An export sets up the same drawing twice inside transactions it aborts:
// both runs give the same views, and the database keeps its handle seed
// and its current layout.
TEST(ZaGsLayoutHelper, SetUpTwiceInAbortedTransactionsGivesSameViews) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.addLine(rt.db->paperSpaceId(), {10, 10, 0}, {200, 120, 0});
  const ZaDbHandle seed = rt.db->handseed();
  std::vector<std::string> runs;
  for (int run = 0; run < 2; ++run) {
    rt.log.clear();
    rt.pe.startTransaction(rt.db.get());
    {
      ZaSmartPtr<ZaGsDevice> device = rt.device(800, 600);
      ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
      ZaGeBoundBlock3d extents;
      rt.pe.zoomToExtents(ZaGsDCRectDouble{0, 0, 800, 600}, helper.get(), rt.db.get(), extents, 0, nullptr);
      helper->update();
      runs.push_back(std::to_string(helper->numViews()) + " " + (rt.log.empty() ? "" : rt.log[0]));
    }
    rt.pe.abortTransaction(rt.db.get());
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0].substr(0, 2), "1 ");
  EXPECT_EQ(rt.db->handseed(), seed);
  EXPECT_EQ(rt.db->currentLayoutId(), rt.db->findLayoutNamed(L"Layout1"));
}

// Database changes make the helper's device redraw; active view choices.
TEST(ZaGsLayoutHelper, ObjectChangesInvalidateAndActiveViewRules) {
  HelperRuntime rt;
  ZaSmartPtr<ZaGsDevice> device = rt.device(100, 100);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto model = ZaGsModelLayoutHelper::cast(helper.get());
  helper->onSize(ZaGsDCRect{0, 0, 100, 100});
  // An empty space keeps the view it has when zoomed to extents.
  ZaGeBoundBlock3d none(ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 5, 6));
  const double width = helper->viewAt(0)->fieldWidth();
  rt.pe.zoomToExtents(ZaGsDCRectDouble{0, 0, 100, 100}, helper.get(), rt.db.get(), none, 0, nullptr);
  EXPECT_EQ(none.maxPoint(), ZaGePoint3d(4, 5, 6));
  EXPECT_EQ(helper->viewAt(0)->fieldWidth(), width);
  helper->update();
  EXPECT_TRUE(device->isValid());
  rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {1, 1, 0});
  EXPECT_FALSE(device->isValid());
  ZaSmartPtr<ZaGsView> stranger = rt.module.createView();
  EXPECT_ZA_ERROR(model->makeViewActive(stranger.get()), eInvalidInput);
  EXPECT_EQ(model->activeView().get(), helper->viewAt(0));
  EXPECT_FALSE(model->setActiveViewport(ZaDbObjectId(rt.db->modelSpaceId())));
  EXPECT_FALSE(model->setActiveViewport(ZaGePoint2d(500, 500)));
  EXPECT_TRUE(model->setActiveViewport(ZaGePoint2d(50, 50)));
}

// A paper layout set up by id without ever being made current gets its
// sheet viewport (205.6 x 156 metric, 8.4 x 6.4 imperial) and the default
// page of its measurement, plotting its extents scaled to fit; the paper
// limits are the page's sheet, A4 or Letter turned a quarter, at the
// page's scale (with nothing drawn the extents fitted are the limits). A
// second set-up makes nothing more, and the sheet viewport is never a
// floating view.
TEST(ZaGsLayoutHelper, PaperLayoutSetUpByIdGetsSheetViewportAndPage) {
  const struct {
    ZaDb::MeasurementValue measurement;
    double width, height;
    const wchar_t* media;
    ZaGeVector2d sheet;
  } rows[] = {
      {ZaDb::kMetric, 205.6, 156, L"ISO_A4_(210.00_x_297.00_MM)", {297, 210}},
      {ZaDb::kEnglish, 8.4, 6.4, L"Letter_(8.50_x_11.00_Inches)", {11, 8.5}},
  };
  HelperRuntime rt;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.measurement);
    rt.db = rt.host.createDatabase(true, row.measurement);
    rt.gi->setDatabase(rt.db.get(), true);
    const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
    for (int run = 0; run < 2; ++run) {
      ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(), layoutId);
      EXPECT_EQ(sheet->numViews(), 1);
    }
    auto layout = ZaDbLayout::cast(layoutId.safeOpenObject().get());
    EXPECT_EQ(layout->getViewportArray().size(), 1u);
    auto overall = ZaDbViewport::cast(layout->overallVportId().safeOpenObject().get());
    ASSERT_TRUE(overall);
    EXPECT_DOUBLE_EQ(overall->width(), row.width);
    EXPECT_DOUBLE_EQ(overall->height(), row.height);
    EXPECT_EQ(layout->getCanonicalMediaName(), ZaString(row.media));
    EXPECT_EQ(layout->plotType(), ZaDbPlotSettings::kExtents);
    EXPECT_EQ(layout->stdScaleType(), ZaDbPlotSettings::kScaleToFit);
    EXPECT_TRUE(layout->useStandardScale());
    const ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(rt.db.get());
    double scale = 0;
    layout->getStdScale(scale);
    const ZaGeVector2d limits = header->getPLIMMAX() - header->getPLIMMIN();
    EXPECT_NEAR(limits.x * scale, row.sheet.x, 1e-6);
    EXPECT_NEAR(limits.y * scale, row.sheet.y, 1e-6);
    EXPECT_TRUE(header->getTILEMODE());
  }
}

// An erased sheet viewport is replaced by the set-up, once, but not while
// undo runs; the floating viewport keeps its own view either way.
TEST(ZaGsLayoutHelper, ErasedSheetViewportIsReplacedOutsideUndo) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
  auto overallOf = [&] { return ZaDbLayout::cast(layoutId.safeOpenObject().get())->overallVportId(); };
  const ZaDbObjectId first = overallOf();
  auto block = ZaDbBlockTableRecord::cast(rt.db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
  auto floating = ZaDbViewport::createObject();
  floating->setWidth(10), floating->setHeight(10), floating->setViewHeight(10);
  block->appendZaDbEntity(floating.get());
  floating.release();
  block.release();
  rt.db->setCurrentLayout(L"Model");
  ASSERT_EQ(first.safeOpenObject(ZaDb::kForWrite)->erase(), eOk);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(rt.db.get());
  impl->setPerformingDbUndo(true);
  ZaSmartPtr<ZaGsDevice> during = rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(), layoutId);
  impl->setPerformingDbUndo(false);
  EXPECT_EQ(ZaDbLayout::cast(layoutId.safeOpenObject().get())->getViewportArray().size(), 1u);
  EXPECT_EQ(during->numViews(), 2);
  EXPECT_EQ(during->viewAt(0)->viewportObjectId(), nullptr);
  for (int run = 0; run < 2; ++run) {
    ZaSmartPtr<ZaGsDevice> after = rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(), layoutId);
    EXPECT_EQ(after->numViews(), 2);
  }
  std::vector<ZaDbObjectId> live = ZaDbLayout::cast(layoutId.safeOpenObject().get())->getViewportArray();
  EXPECT_EQ(live.size(), 2u);
  EXPECT_NE(overallOf(), first);
  EXPECT_FALSE(overallOf().isErased());
}

// The set-up is a layout's first activation: with the scene classes the
// model's "*Active" record and a paper layout's active viewport get their
// sun, once; a second set-up makes no other object.
TEST(ZaGsLayoutHelper, SetUpGivesTheActiveViewportItsSun) {
  HelperRuntime rt;
  ScopedRxClass<ZaDbSun> sunClass;
  auto activeRecord = [&] {
    auto table = ZaDbSymbolTable::cast(rt.db->getViewportTableId().safeOpenObject().get());
    return ZaDbViewportTableRecord::cast(table->getAt(L"*Active").safeOpenObject().get());
  };
  ASSERT_TRUE(activeRecord()->sunId().isNull());
  rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  const ZaDbObjectId sun = activeRecord()->sunId();
  ASSERT_FALSE(sun.isNull());
  EXPECT_TRUE(ZaDbSun::cast(sun.safeOpenObject().get()));
  const ZaDbHandle seed = rt.db->handseed();
  rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  EXPECT_EQ(activeRecord()->sunId(), sun);
  EXPECT_EQ(rt.db->handseed(), seed);
  const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
  rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(), layoutId);
  const ZaDbObjectId active = ZaDbLayout::cast(layoutId.safeOpenObject().get())->activeViewportId();
  ASSERT_FALSE(active.isNull());
  EXPECT_FALSE(ZaDbViewport::cast(active.safeOpenObject().get())->sunId().isNull());
}


// A layout set up while another is current fits its default page to its
// own sheet: a 10 x 100 line on A4 turned a quarter, printable 257 x 195 mm
// (margins 20 at the sides, 7.5 above and below), is scaled by 195 / 100;
// the current layout holds a 1000 x 10 line that would give 257 / 1000.
// Fitting it again through the validator keeps that.
TEST(ZaGsLayoutHelper, LayoutSetUpAsideFitsItsOwnExtents) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {1000, 10, 0});
  ZaDbObjectId asideBlock;
  const ZaDbObjectId asideId = rt.db->createLayout(L"Aside", &asideBlock);
  rt.addLine(asideBlock, {0, 0, 0}, {10, 100, 0});
  rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(), asideId);
  ASSERT_EQ(rt.db->currentLayoutId(), rt.db->findLayoutNamed(L"Layout1"));
  const double ownFit = 195.0 / 100.0;
  auto aside = ZaDbLayout::cast(asideId.safeOpenObject(ZaDb::kForWrite).get());
  ASSERT_EQ(aside->plotType(), ZaDbPlotSettings::kExtents);
  ASSERT_EQ(aside->plotRotation(), ZaDbPlotSettings::k90degrees);
  double scale = 0;
  aside->getStdScale(scale);
  EXPECT_NEAR(scale, ownFit, 1e-9);
  ZaDbPlotSettingsValidator* validator = rt.host.plotSettingsValidator();
  ASSERT_EQ(validator->setStdScaleType(aside.get(), ZaDbPlotSettings::k1_1), eOk);
  ASSERT_EQ(validator->setStdScaleType(aside.get(), ZaDbPlotSettings::kScaleToFit), eOk);
  aside->getStdScale(scale);
  EXPECT_NEAR(scale, ownFit, 1e-9);
}

// Page setup of a layout, written straight into its record.
struct Sheet {
  double width = 210, height = 297;
  ZaDbPlotSettings::PlotType type = ZaDbPlotSettings::kLayout;
  bool fitCentered = false;
  ZaGePoint2d origin;
};

void setSheet(const ZaDbObjectId& layoutId, const Sheet& sheet) {
  auto layout = ZaDbLayout::cast(layoutId.safeOpenObject(ZaDb::kForWrite).get());
  ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(layout.get());
  d.m_paperWidth = sheet.width, d.m_paperHeight = sheet.height;
  d.m_leftMargin = d.m_rightMargin = d.m_topMargin = d.m_bottomMargin = 0;
  d.m_paperUnits = ZaDbPlotSettings::kMillimeters;
  d.m_plotType = std::int16_t(sheet.type);
  d.m_plotRotation = 0;
  d.m_plotOrigin = sheet.origin;
  d.m_stdScaleFactor = 1.0, d.m_customPaperUnits = d.m_customDrawingUnits = 1.0;
  d.m_stdScaleType = sheet.fitCentered ? 0 : 16;
  d.m_plotFlags = std::uint16_t(d.m_plotFlags | ZaDbPlotSettings::kUseStandardScale);
  if (sheet.fitCentered) d.m_plotFlags = std::uint16_t(d.m_plotFlags | ZaDbPlotSettings::kPlotCentered);
}

// 254 dpi is 10 pixels a millimetre: a 210 x 297 sheet plotted as its
// layout at 1:1 fills (0, 0)-(2100, 2970) whatever the plot origin.
TEST(ZaGsLayoutHelper, LayoutPlotFillsTheSheet) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  setSheet(rt.db->findLayoutNamed(L"Layout1"), Sheet{210, 297, ZaDbPlotSettings::kLayout, false, {5, 7}});
  ZaSmartPtr<ZaGsDevice> device = rt.device(10, 10);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  ZaGsDCRect out;
  rt.pe.applyLayoutSettings(out, helper.get(), rt.db.get(), 0, 254);
  ZaGsDCRect size;
  device->getSize(size);
  for (const ZaGsDCRect& r : {out, size}) {
    EXPECT_EQ(r.m_minX, 0);
    EXPECT_EQ(r.m_minY, 0);
    EXPECT_EQ(r.m_maxX, 2100);
    EXPECT_EQ(r.m_maxY, 2970);
  }
}

/// The view protocol of the viewport records, as the core module registers
/// it.
struct ViewProtocols {
  ViewProtocols() { zaDbRegisterViewRecordViewPE(); }
  ~ViewProtocols() { zaDbUnregisterViewRecordViewPE(); }
};

// Model extents (0,0)-(100,50) fitted and centred on 210 x 297 mm at ten
// pixels a millimetre: scale 2.1, so 210 x 105 mm moved up by
// (297 - 105) / 2 = 96 mm; the view looks at the extents' centre. With the
// view protocols the extents are the "*Active" record's plot extents,
// measured through the graphics system; without them the entities'.
TEST(ZaGsLayoutHelper, ExtentsPlotFitsAndCentres) {
  for (bool protocolsOn : {false, true}) {
    SCOPED_TRACE(protocolsOn ? "record's plot extents" : "entities' extents");
    HelperRuntime rt;
    std::unique_ptr<ViewProtocols> protocols(protocolsOn ? new ViewProtocols : nullptr);
    rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {100, 0, 0});
    rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {0, 50, 0});
    setSheet(rt.db->findLayoutNamed(L"Model"), Sheet{210, 297, ZaDbPlotSettings::kExtents, true, {}});
    ZaSmartPtr<ZaGsDevice> device = rt.device(10, 10);
    ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
    ZaGsDCRect out;
    rt.pe.applyLayoutSettings(out, helper.get(), rt.db.get(), 0, 254);
    ZaGsDCRect size;
    device->getSize(size);
    EXPECT_EQ((std::vector<std::int64_t>{out.m_minX, out.m_minY, out.m_maxX, out.m_maxY}),
              (std::vector<std::int64_t>{0, 960, 2100, 2010}));
    EXPECT_EQ((std::vector<std::int64_t>{size.m_minX, size.m_minY, size.m_maxX, size.m_maxY}),
              (std::vector<std::int64_t>{0, 960, 2100, 2010}));
    ZaGsView* view = helper->viewAt(0);
    EXPECT_NEAR(view->target().x, 50, 1e-9);
    EXPECT_NEAR(view->target().y, 25, 1e-9);
  }
}

std::size_t transientReactorCount(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead, true);
  return ZaDbSystemInternals::getImpl(object.get())->transientReactors().length();
}

// The model view is linked to the "*Active" record once, however often it
// is added; erasing all views leaves no link on the record.
TEST(ZaGsLayoutHelper, ModelViewLinksToItsRecordOnce) {
  HelperRuntime rt;
  ZaSmartPtr<ZaGsDevice> device = rt.device(100, 100);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  ASSERT_EQ(helper->numViews(), 1);
  const ZaDbObjectId record = helper->viewAt(0)->viewportObjectId();
  ASSERT_FALSE(record.isNull());
  EXPECT_EQ(transientReactorCount(record), 1u);
  helper->addView(helper->viewAt(0));
  EXPECT_EQ(helper->numViews(), 1);
  EXPECT_EQ(transientReactorCount(record), 1u);
  helper->eraseAllViews();
  EXPECT_EQ(helper->numViews(), 0);
  EXPECT_EQ(transientReactorCount(record), 0u);
}

// The "*Active" record names the model view while it is linked, and a
// change of the record's view reaches the view.
TEST(ZaGsLayoutHelper, ModelViewFollowsItsRecord) {
  HelperRuntime rt;
  ViewProtocols protocols;
  ZaSmartPtr<ZaGsDevice> device = rt.device(100, 100);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  ASSERT_EQ(helper->numViews(), 1);
  ZaGsView* view = helper->viewAt(0);
  const ZaDbObjectId record = view->viewportObjectId();
  auto open = [&](ZaDb::OpenMode mode) {
    return ZaDbViewportTableRecord::cast(record.safeOpenObject(mode).get());
  };
  EXPECT_EQ(open(ZaDb::kForRead)->gsView(), view);
  {
    auto rec = open(ZaDb::kForWrite);
    // The width too: a new drawing's record is wider than it is tall.
    rec->setHeight(40);
    rec->setWidth(40);
    rec->setCenterPoint(ZaGePoint2d(3, 4));
  }
  EXPECT_DOUBLE_EQ(view->fieldHeight(), 40);
  helper->eraseAllViews();
  EXPECT_EQ(open(ZaDb::kForRead)->gsView(), nullptr);
}

// Two tiled viewports: the set-up makes the table's active record's view
// active (the first "*Active" record, not the last added); making the other
// record the table's active one moves the active view to its view; a table change that leaves the
// active record as it is moves nothing. A view's record that forgot its
// view names it again after the helper relinks its views.
TEST(ZaGsLayoutHelper, ModelActiveViewFollowsTheViewportTable) {
  HelperRuntime rt;
  ViewProtocols protocols;
  {
    auto table = ZaDbViewportTable::cast(rt.db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbViewportTableRecord> record = ZaDbViewportTableRecord::createObject();
    record->setName(L"*Active");
    table->add(record.get());
  }
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto model = ZaGsModelLayoutHelper::cast(helper.get());
  ASSERT_EQ(helper->numViews(), 2);
  const ZaDbObjectId tableActive =
      ZaDbViewportTable::cast(rt.db->getViewportTableId().safeOpenObject().get())->getActiveViewportId();
  ZaGsView* other = helper->viewAt(ZaDbObjectId(helper->viewAt(0)->viewportObjectId()) == tableActive ? 1 : 0);
  EXPECT_EQ(ZaDbObjectId(model->activeView()->viewportObjectId()), tableActive);
  const ZaDbObjectId otherId(other->viewportObjectId());
  ZaDbViewportTable::cast(rt.db->getViewportTableId().safeOpenObject(ZaDb::kForWrite).get())->SetActiveViewport(otherId);
  EXPECT_EQ(model->activeView().get(), other);
  auto& impl = dynamic_cast<ZaGsModelLayoutHelperImpl&>(*helper);
  {
    auto table = ZaDbViewportTable::cast(rt.db->getViewportTableId().safeOpenObject().get());
    EXPECT_FALSE(impl.viewportTableRecordModified(table.get()));
  }
  ZaDbViewportTableRecord::cast(otherId.safeOpenObject(ZaDb::kForWrite).get())->setGsView(nullptr);
  model->restoreGsViewDbLinkState();
  EXPECT_EQ(ZaDbViewportTableRecord::cast(otherId.safeOpenObject().get())->gsView(), other);
}

// A "view" plot shows the named view (centre (10, 20), 80 x 40) fitted and
// centred on 210 x 297 mm: scale 2.625 gives 210 x 105 mm, moved up by
// (297 - 105) / 2 = 96 mm, whatever the model view showed before.
TEST(ZaGsLayoutHelper, ViewPlotShowsTheNamedView) {
  HelperRuntime rt;
  ScopedRxClass<ZaDbViewTable> viewTableClass;
  ScopedRxClass<ZaDbViewTableRecord> viewClass;
  rt.db = rt.host.createDatabase(true, ZaDb::kMetric);  // with a view table
  rt.gi->setDatabase(rt.db.get(), true);
  ViewProtocols protocols;
  ZaSmartPtr<ZaDbViewTableRecord> named = ZaDbViewTableRecord::createObject();
  named->setName(L"Front");
  named->setCenterPoint(ZaGePoint2d(10, 20));
  named->setWidth(80);
  named->setHeight(40);
  const ZaDbObjectId namedId =
      ZaDbSymbolTable::cast(rt.db->getViewTableId().safeOpenObject(ZaDb::kForWrite).get())->add(named.get());
  named.release();
  const ZaDbObjectId model = rt.db->findLayoutNamed(L"Model");
  setSheet(model, Sheet{210, 297, ZaDbPlotSettings::kView, true, {}});
  ZaDbPlotSettingsImpl::getImpl(ZaDbLayout::cast(model.safeOpenObject(ZaDb::kForWrite).get()).get())->m_plotViewId =
      namedId;
  ZaSmartPtr<ZaGsDevice> device = rt.device(10, 10);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  ZaGsDCRect out;
  rt.pe.applyLayoutSettings(out, helper.get(), rt.db.get(), 0, 254);
  EXPECT_EQ((std::vector<std::int64_t>{out.m_minX, out.m_minY, out.m_maxX, out.m_maxY}),
            (std::vector<std::int64_t>{0, 960, 2100, 2010}));
  ZaGsView* view = helper->viewAt(0);
  EXPECT_NEAR(view->target().x, 10, 1e-9);
  EXPECT_NEAR(view->target().y, 20, 1e-9);
  EXPECT_NEAR(view->fieldHeight(), 40, 1e-9);
}

// Erasing the viewport a paper view shows takes the view out of the
// helper; unerasing puts the same view back at its index, linked once.
TEST(ZaGsLayoutHelper, PaperViewLeavesAndRejoinsWithItsObject) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId shown = rt.addFloatingViewport({50, 50, 0}, 20, 10, 5)->objectId();
  ZaSmartPtr<ZaGsDevice> device = rt.device(100, 100);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  ASSERT_EQ(helper->numViews(), 2);
  ZaSmartPtr<ZaGsView> view(helper->viewAt(1));
  EXPECT_EQ(view->viewportObjectId(), static_cast<ZaDbStub*>(shown));
  EXPECT_EQ(transientReactorCount(shown), 1u);
  rt.db->startUndoRecord();  // keeps the erased line for its unerase
  shown.safeOpenObject(ZaDb::kForWrite)->erase(true);
  EXPECT_EQ(helper->numViews(), 1);
  EXPECT_EQ(paper->overallView().get(), helper->viewAt(0));
  shown.safeOpenObject(ZaDb::kForWrite, true)->erase(false);
  ASSERT_EQ(helper->numViews(), 2);
  EXPECT_EQ(helper->viewAt(1), view.get());
  EXPECT_EQ(transientReactorCount(shown), 1u);
}

// Floating viewports get their views most recently active first, not in
// the order the sheet holds them; one without a view height, width or
// height gets none, and one that is off gets a hidden view.
TEST(ZaGsLayoutHelper, FloatingViewsFollowTheActivityOrder) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  auto addViewport = [&](double width, double height, double viewHeight, bool on) {
    return rt.addFloatingViewport({100, 100, 0}, width, height, viewHeight, on)->objectId();
  };
  const ZaDbObjectId a = addViewport(40, 30, 20, true), b = addViewport(50, 30, 20, true);
  const ZaDbObjectId narrow = addViewport(1e-12, 30, 20, true), flat = addViewport(40, 1e-12, 20, true);
  const ZaDbObjectId blind = addViewport(40, 30, 1e-12, true), off = addViewport(60, 30, 20, false);
  const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
  for (const ZaDbObjectId& id : {off, b})
    ZaDbLayout::cast(layoutId.safeOpenObject(ZaDb::kForWrite).get())->setActiveViewportId(id);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  std::vector<ZaDbStub*> shown;
  for (int i = 1; i < helper->numViews(); ++i) shown.push_back(helper->viewAt(i)->viewportObjectId());
  EXPECT_EQ(shown, (std::vector<ZaDbStub*>{b, off, a}));
  for (const ZaDbObjectId& none : {narrow, flat, blind})
    EXPECT_EQ(std::count(shown.begin(), shown.end(), static_cast<ZaDbStub*>(none)), 0);
  ASSERT_EQ(helper->numViews(), 4);
  EXPECT_FALSE(helper->viewAt(2)->isVisible());
  EXPECT_EQ(paper->activeView()->viewportObjectId(), static_cast<ZaDbStub*>(b));
}

// Catches viewports added after set-up left without a view (or given two),
// views for a viewport without size or for one that is off left showing,
// and the layout's active viewport not followed.
TEST(ZaGsLayoutHelper, ViewportsAddedLaterGetViews) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  auto addViewport = [&](double width, bool on) {
    return rt.addFloatingViewport({100, 100, 0}, width, 50, 25, on)->objectId();
  };
  const ZaDbObjectId first = addViewport(100, true);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  ASSERT_EQ(helper->numViews(), 2);
  const ZaDbObjectId later = addViewport(80, true), empty = addViewport(1e-12, true), off = addViewport(60, false);
  ZaDbLayout::cast(paper->layoutId().safeOpenObject(ZaDb::kForWrite).get())->setActiveViewportId(later);
  std::vector<ZaDbStub*> shown;
  for (int i = 0; i < helper->numViews(); ++i) shown.push_back(helper->viewAt(i)->viewportObjectId());
  std::sort(shown.begin() + 1, shown.end());
  const ZaDbObjectId sheet = ZaDbLayout::cast(paper->layoutId().safeOpenObject().get())->overallVportId();
  std::vector<ZaDbStub*> expected{sheet, first, later, off};
  std::sort(expected.begin() + 1, expected.end());
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), static_cast<ZaDbStub*>(empty)), 0);
  helper->onSize(ZaGsDCRect{0, 0, 100, 100});
  helper->update();
  for (int i = 1; i < helper->numViews(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(helper->viewAt(i)->isVisible(), helper->viewAt(i)->viewportObjectId() != static_cast<ZaDbStub*>(off));
  }
  ASSERT_TRUE(paper->activeView());
  EXPECT_EQ(paper->activeView()->viewportObjectId(), static_cast<ZaDbStub*>(later));
  // Another change of the layout adds nothing.
  ZaDbLayout::cast(paper->layoutId().safeOpenObject(ZaDb::kForWrite).get())->setActiveViewportId(first);
  EXPECT_EQ(helper->numViews(), 4);
  EXPECT_EQ(paper->activeView()->viewportObjectId(), static_cast<ZaDbStub*>(first));
}

// A selection of plain ids.
class IdSelection : public ZaStaticRxObject<ZaSelectionSet> {
 public:
  std::vector<ZaDbStub*> ids;
  ZaRxObject* baseDatabase() const override { return nullptr; }
  ZaSmartPtr<ZaSelectionSetIterator> newIterator() const override { return {}; }
  std::uint32_t numEntities() const override { return std::uint32_t(ids.size()); }
  void append(ZaDbStub* id, ZaDbSelectionMethod*) override { ids.push_back(id); }
  void append(const ZaDbBaseFullSubentPath&, ZaDbSelectionMethod*) override {}
  void append(const ZaSelectionSet*) override {}
  void remove(ZaDbStub*) override {}
  void remove(const ZaDbBaseFullSubentPath&) override {}
  void remove(const ZaSelectionSet*) override {}
  bool isMember(ZaDbStub* id) const override { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  bool isMember(const ZaDbBaseFullSubentPath&) const override { return false; }
  ZaDbSelectionMethodPtr method(ZaDbStub*) const override { return {}; }
  void clear() override { ids.clear(); }
};

std::vector<ZaDbObjectId> entityIds(const ZaDbObjectId& blockId) {
  std::vector<ZaDbObjectId> ids;
  auto block = ZaDbBlockTableRecord::cast(blockId.safeOpenObject().get());
  for (auto it = block->newIterator(); !it->done(); it->step()) ids.push_back(it->objectId());
  return ids;
}

// An export of a selection while a paper layout is current: paper space
// draws only the selected line, model space stays whole, other ids open
// as they are; without a selection the plain context is made.
TEST(ZaGsLayoutHelper, FilteredContextDrawsTheSelectionOnly) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  const std::vector<ZaDbObjectId> lines = {rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {1, 0, 0}),
                                           rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {0, 2, 0})};
  IdSelection selection;
  selection.append(lines[1], nullptr);
  auto context = rt.pe.createFilteredGiContextForExport(rt.db.get(), &selection);
  auto filtered = ZaGiFilteredContextForDbDatabase::cast(context.get());
  ASSERT_TRUE(filtered);
  ZaSmartPtr<ZaGiDrawable> paper = filtered->openDrawable(rt.db->paperSpaceId());
  ASSERT_TRUE(paper);
  EXPECT_FALSE(ZaDbBlockTableRecord::cast(paper.get()));
  EXPECT_EQ(paper->id(), (ZaDbStub*)rt.db->paperSpaceId());
  EXPECT_TRUE(ZaDbBlockTableRecord::cast(filtered->openDrawable(rt.db->modelSpaceId()).get()));
  EXPECT_TRUE(EntTestLine::cast(filtered->openDrawable(lines[0]).get()));
  GiDrawRecorder recorder;
  recorder.drawTop(paper.get());
  std::string drawn;
  for (const std::string& line : recorder.log) drawn += line + "\n";
  EXPECT_NE(drawn.find("(0,2,0)"), std::string::npos) << drawn;
  EXPECT_EQ(drawn.find("(1,0,0)"), std::string::npos) << drawn;
  selection.clear();
  auto plain = rt.pe.createFilteredGiContextForExport(rt.db.get(), &selection);
  EXPECT_FALSE(ZaGiFilteredContextForDbDatabase::cast(plain.get()));
}

// The overall view shows (0,0)-(100,50) on 1000 x 500 pixels: ten pixels a
// unit. Viewports: a 100-pixel square; 9 and 10 pixels wide (size limit
// 10); one wholly right of the device; one that is off.
TEST(ZaGsLayoutHelper, PaperViewportFilters) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  struct Row { double cx, cy, w, h; bool on; };
  const Row rows[] = {{20, 20, 10, 10, true}, {50, 25, 0.9, 5, true}, {50, 25, 1.0, 5, true},
                      {300, 25, 10, 10, true}, {20, 20, 10, 10, false}};
  std::vector<ZaDbStub*> ids;
  for (const Row& row : rows) ids.push_back(rt.addFloatingViewport({row.cx, row.cy, 0}, row.w, row.h, 1, row.on)->objectId());
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  helper->onSize(ZaGsDCRect{0, 0, 1000, 500});
  paper->overallView()->setView({50, 25, 1}, {50, 25, 0}, {0, 1, 0}, 100, 50);
  ASSERT_EQ(helper->numViews(), 6);
  // Visibility by row, whatever device order the activity order gave.
  auto visible = [&] {
    std::vector<bool> out(ids.size());
    for (int i = 1; i < helper->numViews(); ++i) {
      const auto row = std::find(ids.begin(), ids.end(), helper->viewAt(i)->viewportObjectId());
      if (row != ids.end()) out[std::size_t(row - ids.begin())] = helper->viewAt(i)->isVisible();
    }
    return out;
  };
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, true, false, false}));
  // MAXACTVP 2: the overall view and one viewport view on the display
  // branch; plots do not count active viewports.
  rt.db->setMAXACTVP(2);
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, false, false, false}));
  rt.gi->setPlotGeneration(true);
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, true, false, false}));
  paper->setViewportFilter(ZaGsPaperLayoutHelper::kSizeFilter, ZaGsPaperLayoutHelper::kPlotBranch,
                           ZaGsPaperLayoutHelper::kFilterMark, 10);
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{true, true, true, false, false}));
}

// Ten device units a drawing unit: a hundredth of a millimetre of
// lineweight is 0.1 units on a metric sheet at 1:1; half that at 2:1 unless
// a plot scales lineweights; nothing for a plot without lineweights.
TEST(ZaGsLayoutHelper, PaperLineweightScale) {
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  helper->onSize(ZaGsDCRect{0, 0, 1000, 500});
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  ZaGsView& overall = *paper->overallView();
  overall.setView({50, 25, 1}, {50, 25, 0}, {0, 1, 0}, 100, 50);
  struct Row { double scale; bool print, scaleLw, plot; double expected; };
  const Row rows[] = {{1, true, false, false, 0.1}, {2, true, false, false, 0.05}, {2, true, true, true, 0.1},
                      {2, true, true, false, 0.05}, {1, false, false, true, 0.0}, {1, false, false, false, 0.1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.scale << " " << row.print << row.scaleLw << row.plot);
    {
      auto layout = ZaDbLayout::cast(layoutId.safeOpenObject(ZaDb::kForWrite).get());
      ZaDbPlotSettingsImpl& d = *ZaDbPlotSettingsImpl::getImpl(layout.get());
      d.m_paperUnits = ZaDbPlotSettings::kMillimeters;
      d.m_stdScaleFactor = row.scale;
      d.m_plotFlags = std::uint16_t(ZaDbPlotSettings::kUseStandardScale | (row.print ? ZaDbPlotSettings::kPrintLineweights : 0) |
                                    (row.scaleLw ? ZaDbPlotSettings::kScaleLineweights : 0));
    }
    rt.gi->setPlotGeneration(row.plot);
    ZaDbDatabaseImpl::getImpl(rt.db.get())->setLWDISPLAY(true);
    helper->update();
    EXPECT_NEAR(dynamic_cast<ZaGsViewImpl&>(overall).lineweightToDcScale(), row.expected, 1e-12);
  }
}

// A helper outliving its database forgets the layout and the device.
TEST(ZaGsLayoutHelper, DatabaseGoodbyeEmptiesTheHelper) {
  HelperRuntime rt;
  ZaSmartPtr<ZaGsDevice> device = rt.device(100, 100);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  auto model = ZaGsModelLayoutHelper::cast(helper.get());
  EXPECT_FALSE(model->layoutId().isNull());
  rt.db.release();
  EXPECT_TRUE(model->layoutId().isNull());
  EXPECT_FALSE(model->underlyingDevice());
  EXPECT_FALSE(model->activeView());
}

// Draws a rectangle as two open polylines, the second continuing the
// first, and a lone point that makes no contour.
class ClipShape : public EntTestLine {
 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGePoint3d a[3] = {{10, 10, 0}, {20, 10, 0}, {20, 15, 0}};
    const ZaGePoint3d b[3] = {{20, 15, 0}, {10, 15, 0}, {10, 10, 0}};
    const ZaGePoint3d lone[1] = {{0, 0, 0}};
    wd->geometry().polyline(3, a);
    wd->geometry().polyline(3, b);
    wd->geometry().polyline(1, lone);
    return true;
  }
};

// A viewport clipped by that shape: one contour of five points, placed on
// the device through the overall view (ten pixels a unit around (50,25)).
TEST(ZaGsLayoutHelper, ClipEntityBecomesTheViewsClipRegion) {
  HelperRuntime rt;
  struct GiScope {
    GiScope() { zagiInitialize(); }
    ~GiScope() { zagiUninitialize(); }
  } gi;  // the boundary builder is a vectorizer
  rt.db->setCurrentLayout(L"Layout1");
  ZaDbObjectId clipId;
  {
    auto block = ZaDbBlockTableRecord::cast(rt.db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbEntity> shape = ZaRxObjectImpl<ClipShape, ZaDbEntity>::createObject();
    clipId = block->appendZaDbEntity(shape.get());
  }
  ZaSmartPtr<ZaGsDevice> device = rt.device(1000, 500);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(device.get(), rt.gi.get());
  helper->onSize(ZaGsDCRect{0, 0, 1000, 500});
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  paper->overallView()->setView({50, 25, 1}, {50, 25, 0}, {0, 1, 0}, 100, 50);
  ZaSmartPtr<ZaGsView> view;
  {
    ZaSmartPtr<ZaDbViewport> vp = rt.addFloatingViewport({15, 12.5, 0}, 10, 5, 5);
    vp->setNonRectClipEntityId(clipId);
    vp->setNonRectClipOn();
    view = paper->addViewport(vp.get());
  }
  helper->update();
  std::vector<int> counts;
  std::vector<ZaGePoint2d> points;
  dynamic_cast<ZaGsViewImpl&>(*view).viewportClipRegion(counts, points);
  EXPECT_EQ(counts, std::vector<int>{5});
  const ZaGePoint2d expected[] = {{100, 100}, {200, 100}, {200, 150}, {100, 150}, {100, 100}};
  ASSERT_EQ(points.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(points[i].x, expected[i].x, 1e-9);
    EXPECT_NEAR(points[i].y, expected[i].y, 1e-9);
  }
}

ZaDbObjectId addLayer(ZaDbDatabase* db, const wchar_t* name, bool frozen = false) {
  auto table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setIsFrozen(frozen);
  return table->add(layer.get());
}

// Catches a sheet viewport made by the set-up on the current layer: the
// sheet viewport belongs on layer "0", as activation puts it and as the
// viewport audit demands.
TEST(ZaGsLayoutHelper, SheetViewportMadeBySetUpIsOnLayerZero) {
  HelperRuntime rt;
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setCLAYER(addLayer(rt.db.get(), L"Walls"));
  const ZaDbObjectId layoutId = rt.db->findLayoutNamed(L"Layout1");
  ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(), layoutId);
  auto layout = ZaDbLayout::cast(layoutId.safeOpenObject().get());
  auto overall = ZaDbViewport::cast(layout->overallVportId().safeOpenObject().get());
  ASSERT_TRUE(overall);
  EXPECT_EQ(overall->layerId(), rt.db->getLayerZeroId());
}

ZaGsPaperLayoutHelperImpl& paperImpl(ZaGsDevice* helper) { return dynamic_cast<ZaGsPaperLayoutHelperImpl&>(*helper); }

// A floating viewport's whole view reaches its graphics view: lens, front
// (not at the eye) and back clipping, perspective, render mode, visual style and frozen
// layers, and a 3D direction seen with the drawing's Z upwards (direction
// (1,-1,1): up (-1,1,2)/sqrt 6).
TEST(ZaGsLayoutHelper, FloatingViewTakesItsViewportsWholeView) {
  HelperRuntime rt;
  ScopedRxClass<ZaDbVisualStyle> visualStyleClass;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  ZaDbObjectId styleId;
  {
    auto styles = ZaDbDictionary::cast(rt.db->getVisualStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbVisualStyle> style(new ZaDbVisualStyle, kZaRxObjAttach);
    rt.db->addZaDbObject(style.get());
    styleId = styles->setAt(L"Shaded", style.get());
  }
  const ZaDbObjectId hidden = addLayer(rt.db.get(), L"Hidden");
  {
    ZaSmartPtr<ZaDbViewport> vp = rt.addFloatingViewport({100, 100, 0}, 40, 30, 20);
    vp->setViewDirection(ZaGeVector3d(1, -1, 1));
    vp->setLensLength(80);
    vp->setFrontClipOn();
    vp->setFrontClipAtEyeOff();
    vp->setFrontClipDistance(5);
    vp->setBackClipOn();
    vp->setBackClipDistance(-3);
    vp->setPerspectiveOn();
    vp->setRenderMode(ZaDb::kGouraudShaded);
    vp->setVisualStyle(styleId);
    ZaDbObjectIdArray frozen;
    frozen.append(hidden);
    vp->freezeLayersInViewport(frozen);
  }
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(297, 210).get(), rt.gi.get());
  ASSERT_EQ(helper->numViews(), 2);
  auto& view = dynamic_cast<ZaGsViewImpl&>(*helper->viewAt(1));
  EXPECT_DOUBLE_EQ(view.lensLength(), 80);
  EXPECT_TRUE(view.isFrontClipped());
  EXPECT_TRUE(view.isBackClipped());
  EXPECT_DOUBLE_EQ(view.frontClip(), 5);
  EXPECT_DOUBLE_EQ(view.backClip(), -3);
  EXPECT_TRUE(view.isPerspective());
  EXPECT_EQ(view.renderMode(), int(ZaDb::kGouraudShaded));
  EXPECT_EQ(view.visualStyle(), static_cast<ZaDbStub*>(styleId));
  EXPECT_EQ(view.frozenLayers(), std::vector<ZaDbStub*>{hidden});
  EXPECT_TRUE((view.position() - view.target()).isCodirectionalTo(ZaGeVector3d(1, -1, 1)));
  const ZaGeVector3d up = view.upVector().normal();
  EXPECT_NEAR(up.x, -1 / std::sqrt(6.0), 1e-9);
  EXPECT_NEAR(up.y, 1 / std::sqrt(6.0), 1e-9);
  EXPECT_NEAR(up.z, 2 / std::sqrt(6.0), 1e-9);
}

// Catches a visual style id of another drawing handed to a view as it is:
// a viewport takes its own drawing's ids unchanged, another drawing's
// style becomes its own style of that name, or none; other objects of
// another drawing give none.
TEST(ZaGsLayoutHelper, ViewportsTakeStylesOfTheirOwnDrawing) {
  HelperRuntime rt;
  ScopedRxClass<ZaDbVisualStyle> visualStyleClass;
  auto addStyle = [](ZaDbDatabase* db, const wchar_t* name) {
    auto styles = ZaDbDictionary::cast(db->getVisualStyleDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbVisualStyle> style(new ZaDbVisualStyle, kZaRxObjAttach);
    db->addZaDbObject(style.get());
    return styles->setAt(name, style.get());
  };
  ZaSmartPtr<ZaDbDatabase> other = rt.host.createDatabase(true, ZaDb::kMetric);
  const ZaDbObjectId own = addStyle(rt.db.get(), L"Shaded");
  const ZaDbObjectId shaded = addStyle(other.get(), L"Shaded"), lonely = addStyle(other.get(), L"Only Over There");
  rt.db->setCurrentLayout(L"Layout1");
  ZaSmartPtr<ZaDbViewport> vp = rt.addFloatingViewport({50, 50, 0}, 40, 30, 20);
  ZaSmartPtr<ZaAbstractViewPE> pe = ZaAbstractViewPE::cast(vp.get());
  ASSERT_TRUE(pe);
  EXPECT_EQ(pe->compatibleCopyObject(vp.get(), own), static_cast<ZaDbStub*>(own));
  EXPECT_EQ(pe->compatibleCopyObject(vp.get(), shaded), static_cast<ZaDbStub*>(own));
  EXPECT_EQ(pe->compatibleCopyObject(vp.get(), lonely), nullptr);
  EXPECT_EQ(pe->compatibleCopyObject(vp.get(), other->getLayerTableId()), nullptr);
  EXPECT_EQ(pe->compatibleCopyObject(vp.get(), nullptr), nullptr);
}

// The record of a floating view: an off viewport is marked and its
// hidden view stays hidden; a view hidden behind the helper's back is
// compared once and shown again by the next update; a non-rectangular
// clip is kept only when neither the clip entity's layer is frozen nor
// the viewport's own layer is frozen in the sheet.
TEST(ZaGsLayoutHelper, FloatingViewRecordFollowsItsViewport) {
  using F = ZaGsPaperViewportsFilter;
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  const ZaDbObjectId cold = addLayer(rt.db.get(), L"Cold", true), sheetFrozen = addLayer(rt.db.get(), L"Sheet");
  const ZaDbObjectId clipOnCold = rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {1, 0, 0});
  const ZaDbObjectId clip = rt.addLine(rt.db->paperSpaceId(), {0, 0, 0}, {0, 1, 0});
  ZaDbEntity::cast(clipOnCold.safeOpenObject(ZaDb::kForWrite).get())->setLayer(cold);
  {
    auto sheet = ZaDbViewport::cast(
        ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->overallVportId().safeOpenObject(ZaDb::kForWrite).get());
    ZaDbObjectIdArray frozen;
    frozen.append(sheetFrozen);
    sheet->freezeLayersInViewport(frozen);
  }
  struct Row { bool on; ZaDbObjectId clip, layer; bool rebuild; };
  const Row rows[] = {{false, {}, {}, false}, {true, clip, {}, true}, {true, clipOnCold, {}, false},
                      {true, clip, sheetFrozen, false}};
  std::vector<ZaDbStub*> ids;
  for (const Row& row : rows) {
    ZaSmartPtr<ZaDbViewport> vp = rt.addFloatingViewport({50.0 + 60 * double(ids.size()), 50, 0}, 40, 30, 20, row.on);
    if (!row.layer.isNull()) vp->setLayer(row.layer);
    if (!row.clip.isNull()) vp->setNonRectClipEntityId(row.clip), vp->setNonRectClipOn();
    ids.push_back(vp->objectId());
  }
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(297, 210).get(), rt.gi.get());
  ZaGsPaperLayoutHelperImpl& paper = paperImpl(helper.get());
  ASSERT_EQ(helper->numViews(), 5);
  for (int i = 1; i < 5; ++i) {
    const std::size_t r = std::size_t(std::find(ids.begin(), ids.end(), helper->viewAt(i)->viewportObjectId()) - ids.begin());
    ASSERT_LT(r, std::size(rows));
    SCOPED_TRACE(tableRow(rows, rows[r]));
    const std::uint32_t flags = paper.viewInfo(i).flags;
    EXPECT_EQ((flags & F::kViewOff) != 0, !rows[r].on);
    EXPECT_EQ((flags & F::kShown) != 0, rows[r].on);
    EXPECT_EQ((flags & F::kRebuildClip) != 0, rows[r].rebuild);
    EXPECT_EQ(helper->viewAt(i)->isVisible(), rows[r].on);
  }
  helper->onSize(ZaGsDCRect{0, 0, 297, 210});
  helper->update();
  for (int i = 1; i < 5; ++i) {
    const bool on = helper->viewAt(i)->viewportObjectId() != ids[0];
    EXPECT_EQ(helper->viewAt(i)->isVisible(), on) << i;
    EXPECT_EQ((paper.viewInfo(i).flags & F::kSeen) != 0, true) << i;
  }
  // Hidden behind the helper's back: the viewport's next change marks the
  // view for comparison, and the update shows it although its record says
  // shown.
  int shownIndex = 1;
  while (helper->viewAt(shownIndex)->viewportObjectId() != ids[1]) ++shownIndex;
  ZaGsView* behind = helper->viewAt(shownIndex);
  behind->hide();
  ZaDbViewport::cast(ZaDbObjectId(behind->viewportObjectId()).safeOpenObject(ZaDb::kForWrite).get())->setViewHeight(25);
  EXPECT_NE(paper.viewInfo(paper.viewportIndex(behind)).flags & F::kCompareVisibility, 0u);
  helper->update();
  EXPECT_TRUE(behind->isVisible());
  EXPECT_EQ(paper.viewInfo(paper.viewportIndex(behind)).flags & F::kCompareVisibility, 0u);
}

// MAXACTVP 2 leaves one active place besides the sheet: the first view in
// device order at first, then a viewport added later; erasing a view
// beyond the limit asks for no new count, erasing the active one does. A
// plain view added outside the sheet is hidden like any other.
TEST(ZaGsLayoutHelper, ViewsAddedLaterTakeTheActivePlacesFirst) {
  using F = ZaGsPaperViewportsFilter;
  HelperRuntime rt;
  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  rt.db->setMAXACTVP(2);
  for (double x : {50.0, 150.0, 250.0}) rt.addFloatingViewport({x, 50, 0}, 40, 30, 20);
  ZaSmartPtr<ZaGsDevice> helper = rt.pe.setupActiveLayoutViews(rt.device(297, 210).get(), rt.gi.get());
  ZaGsPaperLayoutHelperImpl& paper = paperImpl(helper.get());
  helper->onSize(ZaGsDCRect{0, 0, 297, 210});
  auto visible = [&] {
    std::vector<bool> out;
    for (int i = 1; i < helper->numViews(); ++i) out.push_back(helper->viewAt(i)->isVisible());
    return out;
  };
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(paper.viewInfo(i).flags & F::kAddedLater, 0u) << i;
  rt.addFloatingViewport({150, 150, 0}, 40, 30, 20);
  ASSERT_EQ(helper->numViews(), 5);
  EXPECT_NE(paper.viewInfo(4).flags & F::kAddedLater, 0u);
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, false, true}));
  EXPECT_FALSE(paper.viewportsFilter().getFlag(3, F::kRecompute));
  ASSERT_TRUE(helper->eraseView(1));
  EXPECT_FALSE(paper.viewportsFilter().getFlag(3, F::kRecompute));
  ASSERT_TRUE(helper->eraseView(3));
  EXPECT_TRUE(paper.viewportsFilter().getFlag(3, F::kRecompute));
  helper->update();
  EXPECT_EQ(visible(), (std::vector<bool>{true, false}));
  // A view that comes without a viewport's set-up is hidden when it lies
  // outside the device.
  ZaSmartPtr<ZaGsView> plain = helper->createView();
  helper->addView(plain.get());
  paper.setViewPsCoordinates(paper.viewportIndex(plain.get()), ZaGePoint2d(1000, 1000), ZaGePoint2d(1040, 1030));
  helper->update();
  EXPECT_FALSE(plain->isVisible());
}

TEST(ZaGsLayoutHelper, ModelLineweightTableAndLightBackgrounds) {
  std::vector<std::uint8_t> table;
  ZaDbGsManager::modelLWeights(table, 1.0);
  EXPECT_EQ(table, (std::vector<std::uint8_t>{2, 2, 2, 2, 2, 2, 2, 2, 6, 6, 8, 10, 10, 12, 14, 16, 18, 20, 20, 24, 26,
                                              28, 30, 30}));
  ZaDbGsManager::modelLWeights(table, 0.5);
  EXPECT_EQ(table, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 4, 5, 5, 6, 7, 8, 9, 10, 10, 12, 13, 14,
                                              15, 15}));
  EXPECT_FALSE(zacmIsBackgroundLight(0x7F7F7F));
  EXPECT_TRUE(zacmIsBackgroundLight(0x000080));
}

// Paper targets get white (top byte zero) and the grey device background;
// model space keeps a given colour as palette entry 0.
TEST(ZaGsLayoutHelper, PaletteFollowsTheSpace) {
  HelperRuntime rt;
  ZaSmartPtr<ZaGsDevice> device = rt.device(10, 10);
  device->setUserGiContext(rt.gi.get());
  rt.pe.setupPalette(device.get(), rt.gi.get(), rt.db->findLayoutNamed(L"Layout1"), 0x00FF0000u);
  int n = 0;
  const std::uint32_t* palette = device->getLogicalPalette(n);
  ASSERT_EQ(n, 256);
  EXPECT_EQ(palette[0], 0xFFFFFFu);
  EXPECT_EQ(device->getBackgroundColor(), 0xADAEADu);
  rt.pe.setupPalette(device.get(), rt.gi.get(), rt.db->findLayoutNamed(L"Model"), 0xFF202020u);
  palette = device->getLogicalPalette(n);
  EXPECT_EQ(palette[0], 0x202020u);
  EXPECT_EQ(palette[7], zacmZevuPalette(0x202020u)[7]);
  EXPECT_EQ(device->getBackgroundColor(), 0x202020u);
}


// Geographic data: the marker follows GEOMARKERVISIBILITY, except while a
// paper layout's sheet view is active; a view shows map data when its
// viewport object's variable dictionary holds a non-zero GEOMAPMODE, and
// the sheet's own view never does.
TEST(ZaGsLayoutHelper, GeographicVisibility) {
  HelperRuntime rt;
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
  // Gives the object a GEOMAPMODE variable with `value`, or none.
  auto setMapMode = [&](const ZaDbObjectId& id, const wchar_t* value) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
    object->createExtensionDictionary();
    auto ext = ZaDbDictionary::cast(object->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
    ZaDbObjectId varsId = ext->getAt(L"AcDbVariableDictionary");
    if (varsId.isNull()) {
      ZaSmartPtr<ZaDbDictionary> made = ZaDbDictionary::createObject();
      rt.db->addZaDbObject(made.get());
      varsId = ext->setAt(L"AcDbVariableDictionary", made.get());
    }
    auto vars = ZaDbDictionary::cast(varsId.safeOpenObject(ZaDb::kForWrite).get());
    const ZaDbObjectId varId = vars->getAt(L"GEOMAPMODE");
    if (!varId.isNull()) return ZaDbDictionaryVar::cast(varId.safeOpenObject(ZaDb::kForWrite).get())->setValue(ZaString(value));
    ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::createObject();
    var->setValue(ZaString(value));
    rt.db->addZaDbObject(var.get());
    vars->setAt(L"GEOMAPMODE", var.get());
  };
  ZaSmartPtr<ZaGsDevice> device = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto* model = dynamic_cast<ZaGsModelLayoutHelperImpl*>(device.get());
  ASSERT_TRUE(model);
  ZaGsView* view = model->viewAt(0);
  EXPECT_TRUE(model->checkGeoMarkerVisibility());
  EXPECT_FALSE(model->checkGeoDataVisibility(view));
  const struct {
    const wchar_t* value;
    bool shown;
  } rows[] = {{L"1", true}, {L"0", false}, {L"abc", false}, {L"2", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(row.value)));
    setMapMode(ZaDbObjectId(view->viewportObjectId()), row.value);
    EXPECT_EQ(model->checkGeoDataVisibility(view), row.shown);
  }
  rt.db->setGEOMARKERVISIBILITY(0);
  EXPECT_FALSE(model->checkGeoMarkerVisibility());
  rt.db->setGEOMARKERVISIBILITY(1);

  rt.db->setCurrentLayout(L"Layout1");
  ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto* paper = dynamic_cast<ZaGsPaperLayoutHelperImpl*>(sheet.get());
  ASSERT_TRUE(paper);
  ZaGsView* overall = paper->overallView().get();
  const ZaDbObjectId sheetViewport =
      ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->overallVportId();
  setMapMode(sheetViewport, L"1");
  overall->setViewportObjectId(sheetViewport);
  EXPECT_TRUE(zaGsGeoMapModeOn(overall));
  EXPECT_FALSE(paper->checkGeoDataVisibility(overall));
  paper->makeViewActive(overall);
  EXPECT_FALSE(paper->checkGeoMarkerVisibility());
  ZaDbObjectId geo;
  EXPECT_EQ(zadbGetGeoDataObjId(rt.db.get(), geo), eKeyNotFound);
  EXPECT_TRUE(geo.isNull());
}

// Catches a view that counts as unmoved after a tiny change of its camera
// (a comparison within the geometry tolerance misses a 1e-12 move of the
// target or 1e-9 of the up vector), a set that resets the 2D-optimised
// flag, and a new record that matches a view it never saw.
TEST(ZaGsLayoutHelper, ViewUpdateParametersSeeEveryCameraMove) {
  HelperRuntime rt;
  ZaSmartPtr<ZaGsView> view = rt.device(100, 100)->createView();
  const ZaGePoint3d position(1, 2, 10), target(1, 2, 0);
  const ZaGeVector3d up(0, 1, 0);
  struct Row {
    ZaGePoint3d position, target;
    ZaGeVector3d up;
    double width, height;
    ZaGsView::Projection projection;
  };
  const Row rows[] = {
      {position, {1 + 1e-12, 2, 0}, up, 30, 20, ZaGsView::kParallel},
      {{1, 2, 11}, target, up, 30, 20, ZaGsView::kParallel},
      {position, target, {1e-9, 1, 0}, 30, 20, ZaGsView::kParallel},
      {position, target, up, 30.5, 20, ZaGsView::kParallel},
      {position, target, up, 30, 20, ZaGsView::kPerspective},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    view->setView(position, target, up, 30, 20, ZaGsView::kParallel);
    ZaGsViewUpdateParameters seen;
    EXPECT_FALSE(seen.isUpToDate(*view));
    seen.set2DOptimized(true);
    seen.set(*view);
    EXPECT_TRUE(seen.isUpToDate(*view));
    EXPECT_TRUE(seen.is2DOptimized());
    view->setView(row.position, row.target, row.up, row.width, row.height, row.projection);
    EXPECT_FALSE(seen.isUpToDate(*view));
    seen.set(*view);
    EXPECT_TRUE(seen.isUpToDate(*view));
  }
}

/// A state filer over a memory stream: a header item, then items of a tag
/// byte and eight value bytes; sections are framed by begin and end items
/// and the end of a section is what checkEOF looks for. It writes section
/// 1 only when `writeSection1` is set.
class StateFiler : public ZaGsFilerGSS {
 public:
  ZaStreamBuf* stream = nullptr;
  const ZaRxObject* db = nullptr;
  bool writing = false, writeSection1 = true, headerOk = true;
  std::uint32_t current = 0;
  enum : std::uint8_t { kHeader = 'H', kBegin = 'B', kEnd = 'E', kValue = 'V' };
  void put(std::uint8_t tag, std::uint64_t v) {
    stream->putByte(tag);
    stream->putBytes(&v, 8);
  }
  std::uint64_t get(std::uint8_t& tag) {
    if (stream->isEof()) return tag = 0, 0;
    tag = stream->getByte();
    std::uint64_t v = 0;
    stream->getBytes(&v, 8);
    return v;
  }
  std::uint64_t value() {
    std::uint8_t tag = 0;
    const std::uint64_t v = get(tag);
    if (tag != kValue) throw ZaError(eInvalidInput);
    return v;
  }
  bool isWriteSection(std::uint32_t section) const override { return writeSection1 || section != 1; }
  void wrSectionBegin(std::uint32_t section) override { put(kBegin, section); }
  void wrSectionEnd(std::uint32_t section) override { put(kEnd, section); }
  std::uint32_t rdSection() override {
    std::uint8_t tag = 0;
    const std::uint64_t v = get(tag);
    return current = tag == kBegin ? std::uint32_t(v) : 0xFFFFFFFFu;
  }
  std::uint32_t curSection() const override { return current; }
  void rdBackSection() override { stream->seek(-9, ZaDb::kSeekFromCurrent); }
  bool checkEOF() override {
    std::uint8_t tag = 0;
    get(tag);
    if (tag != kEnd) throw ZaError(eInvalidInput);
    return true;
  }
  void wrDbHash(const ZaRxObject* d) override { put(kValue, std::uint64_t(reinterpret_cast<std::uintptr_t>(d))); }
  bool checkDbHash(const ZaRxObject* d) override {
    return value() == std::uint64_t(reinterpret_cast<std::uintptr_t>(d));
  }
  void wrHandle(ZaDbStub* id) override { put(kValue, std::uint64_t(ZaDbObjectId(id).getHandle())); }
  ZaDbStub* rdHandle() override {
    const ZaDbHandle h(value());
    return h.isNull() ? nullptr : (ZaDbStub*)const_cast<ZaDbDatabase*>(static_cast<const ZaDbDatabase*>(db))->getZaDbObjectId(h);
  }
  void wrUInt32(std::uint32_t v) override { put(kValue, v); }
  std::uint32_t rdUInt32() override { return std::uint32_t(value()); }
  void wrInt(std::int32_t v) override { put(kValue, std::uint64_t(std::int64_t(v))); }
  std::int32_t rdInt() override { return std::int32_t(std::int64_t(value())); }
  void wrBool(bool v) override { put(kValue, v ? 1 : 0); }
  bool rdBool() override { return value() != 0; }
  void wrDouble(double v) override {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    put(kValue, bits);
  }
  double rdDouble() override {
    const std::uint64_t bits = value();
    double v = 0;
    std::memcpy(&v, &bits, 8);
    return v;
  }
};

class StateFilerCreator : public ZaStaticRxObject<ZaGsFilerCreatorPE> {
 public:
  bool writeSection1 = true;
  ZaSmartPtr<ZaGsFiler> createGsFiler(ZaStreamBuf* stream, bool write, ZaRxObject* db) const override {
    ZaSmartPtr<StateFiler> filer = ZaRxObjectImpl<StateFiler>::createObject();
    filer->stream = stream, filer->db = db, filer->writing = write, filer->writeSection1 = writeSection1;
    if (write) {
      filer->put(StateFiler::kHeader, 0);
    } else {
      std::uint8_t tag = 0;
      filer->get(tag);
      if (tag != StateFiler::kHeader) return {};
    }
    return ZaSmartPtr<ZaGsFiler>(filer.get());
  }
};

// The layout graphics state through the device class's filer: the model
// and paper helpers write their own fields after the drawing, layout and
// active view, and read them back (the answer is the device's, which
// keeps no state here); a peek gives the layout and leaves the stream in
// place; a state of another drawing, a stream without the helper's section
// and a device class without a filer maker are refused.
TEST(ZaGsLayoutHelper, LayoutGraphicsStateSavedAndRestored) {
  HelperRuntime rt;
  ScopedRxClass<ZaGsFiler> filerClass;
  ScopedRxClass<ZaGsFilerCreatorPE> creatorClass;
  StateFilerCreator creator;
  struct Attached {
    explicit Attached(ZaRxObject* pe) { ZaGsDevice::desc()->addX(ZaGsFilerCreatorPE::desc(), pe); }
    ~Attached() { ZaGsDevice::desc()->delX(ZaGsFilerCreatorPE::desc()); }
  };
  auto attached = std::make_unique<Attached>(&creator);
  ZaSmartPtr<ZaGsDevice> device = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto* model = dynamic_cast<ZaGsModelLayoutHelperImpl*>(device.get());
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->supportLayoutGsStateSaving());
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(256);
  ASSERT_TRUE(model->storeLayoutGsState(stream.get(), 0));
  stream->seek(0, ZaDb::kSeekFromStart);
  ZaDbObjectId layout;
  ASSERT_TRUE(ZaGsLayoutHelper::extractLayoutIdForGsState(stream.get(), rt.db.get(), layout));
  EXPECT_EQ(layout, rt.db->findLayoutNamed(L"Model"));
  EXPECT_EQ(stream->tell(), 0u);
  model->m_viewportTableId = ZaDbObjectId();
  EXPECT_FALSE(model->restoreLayoutGsState(stream.get(), 0));
  EXPECT_EQ(model->m_viewportTableId, rt.db->getViewportTableId());
  // Another drawing's state is not taken.
  ZaSmartPtr<ZaDbDatabase> other = rt.host.createDatabase(true, ZaDb::kMetric);
  stream->seek(0, ZaDb::kSeekFromStart);
  EXPECT_FALSE(ZaGsLayoutHelper::extractLayoutIdForGsState(stream.get(), other.get(), layout));

  rt.db->setCurrentLayout(L"Layout1");
  ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto* paper = dynamic_cast<ZaGsPaperLayoutHelperImpl*>(sheet.get());
  ASSERT_TRUE(paper);
  ZaSmartPtr<ZaMemoryStream> paperStream = ZaMemoryStream::createNew(256);
  rt.db->setMAXACTVP(7);
  ASSERT_TRUE(paper->storeLayoutGsState(paperStream.get(), 0));
  paperStream->seek(0, ZaDb::kSeekFromStart);
  paper->restoreLayoutGsState(paperStream.get(), 0);
  EXPECT_EQ(paper->m_maxActVp, 7);
  EXPECT_EQ(paper->m_lastActiveViewportId,
            ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->activeViewportId());

  creator.writeSection1 = false;
  ZaSmartPtr<ZaMemoryStream> bare = ZaMemoryStream::createNew(256);
  EXPECT_TRUE(model->storeLayoutGsState(bare.get(), 0));
  bare->seek(0, ZaDb::kSeekFromStart);
  model->m_viewportTableId = ZaDbObjectId();
  EXPECT_FALSE(model->restoreLayoutGsState(bare.get(), 0));
  EXPECT_TRUE(model->m_viewportTableId.isNull());
  attached.reset();
  EXPECT_FALSE(model->storeLayoutGsState(ZaMemoryStream::createNew(256).get(), 0));
}

}  // namespace zatest_ZaGsLayoutHelperTest

namespace zatest_ZaGsLayoutHelperTest {
/// A lights module that finds `count` lights in every drawing.
class CountedLights : public ZaAveModule {
 public:
  static int count;
  void initApp() override {}
  void uninitApp() override {}
  void collectLights(ZaDbDatabase*, ZaRxObjectPtrArray& lights) override {
    for (int i = 0; i < count; ++i) lights.append(ZaRxObjectPtr(EntTestLine::createObject().get()));
  }
};
int CountedLights::count = 0;
ZaRxModule* makeLights(const ZaString& name) { return ZaRxStaticModule<CountedLights>::createModule(name); }
}  // namespace zatest_ZaGsLayoutHelperTest

// The lights module's lights reach every model view from the start of the
// walk; none are handed over without the module or when it finds none,
// and a plot's single view gets them too.
TEST(ZaGsLayoutHelper, ModelViewsGetTheDrawingsLights) {
  using namespace zatest_ZaGsLayoutHelperTest;
  HelperRuntime rt;
  ScopedRxClass<ZaAveModule> aveClass;
  std::vector<int> lights;
  g_lightLog = &lights;
  auto setUp = [&] {
    lights.clear();
    rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    return lights;
  };
  EXPECT_EQ(setUp(), std::vector<int>{});  // no module
  ASSERT_NE(zarxLoadModuleInternal(ZaDbFileLiterals::kLightsModuleName, makeLights), nullptr);
  CountedLights::count = 0;
  EXPECT_EQ(setUp(), std::vector<int>{});
  CountedLights::count = 2;
  EXPECT_EQ(setUp(), std::vector<int>{2});
  rt.gi->setPlotGeneration(true);
  EXPECT_EQ(setUp(), std::vector<int>{2});
  g_lightLog = nullptr;
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::kLightsModuleName));
}

// The array iterator walks its own copy: null and no step once done.
TEST(ZaGsLayoutHelper, ArrayIteratorWalksItsCopy) {
  zatest_ZaGsLayoutHelperTest::HelperRuntime rt;
  ZaRxObjectPtrArray objects;
  objects.append(ZaRxObjectPtr(EntTestLine::createObject().get()));
  objects.append(ZaRxObjectPtr(EntTestLine::createObject().get()));
  ZaSmartPtr<ZaRxIterator> it = ZaRxArrayIterator::createObject(objects);
  objects.setLogicalLength(0);
  ASSERT_FALSE(it->done());
  EXPECT_TRUE(it->object());
  EXPECT_TRUE(it->next());
  EXPECT_FALSE(it->next());
  EXPECT_TRUE(it->done());
  EXPECT_FALSE(it->object());
  EXPECT_FALSE(it->next());
  static_cast<ZaRxArrayIterator*>(it.get())->start();
  EXPECT_FALSE(it->done());
  EXPECT_TRUE(ZaRxArrayIterator::createObject(objects)->done());
}

namespace zatest_ZaGsLayoutHelperTest {
/// Contextual colours that count how often they are filled.
class CountedColors : public ZaGiContextualColorsImpl {
 public:
  ZA_DECLARE_MEMBERS(CountedColors);
  int type = -1, fills = 0;
  void setContextFlags(std::uint32_t, bool) override {}
  bool flagsSet(std::uint32_t) const override { return false; }
  void setVisualType(std::int32_t t) override { type = t; }
  std::int32_t visualType() const override { return type; }
  void setContextualColor(ColorType, const ZaCmEntityColor&) override {}
  void setContextualColorTint(ColorTint, bool) override {}
  void setDefaultForType() override { ++fills; }
};
ZA_DEFINE_MEMBERS_EX(CountedColors, ZaGiContextualColors, L"ZaGiContextualColorsImpl", ::zaRxNewObject<CountedColors>)

CountedColors* colorsOf(const ZaGsDevice& device, int index) {
  return dynamic_cast<CountedColors*>(device.viewAt(index)->contextualColors());
}
}  // namespace zatest_ZaGsLayoutHelperTest

// With contextual colours managed every view gets its own colours: none
// without the colours class; the sheet view of a paper layout takes visual
// type 1, a 2D view 0, a shaded one 2 and a perspective one 3, each filled
// once per change of type.
TEST(ZaGsLayoutHelper, ViewsGetContextualColoursOfTheirKind) {
  using namespace zatest_ZaGsLayoutHelperTest;
  HelperRuntime rt;
  ScopedRxClass<ZaGiContextualColors> colorsBase;
  rt.gi->enableContextualColorsManagement(true);
  EXPECT_ZA_ERROR(rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get()), eNotInitializedYet);
  ScopedRxClass<CountedColors> colorsClass;
  ZaSmartPtr<ZaGsDevice> model = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  ASSERT_EQ(model->numViews(), 1);
  ASSERT_TRUE(colorsOf(*model, 0));
  model->update();
  model->update();
  EXPECT_EQ(colorsOf(*model, 0)->type, 0);
  EXPECT_EQ(colorsOf(*model, 0)->fills, 1);
  model->viewAt(0)->setRenderMode(4);
  model->update();
  EXPECT_EQ(colorsOf(*model, 0)->type, 2);
  ZaGsView* view = model->viewAt(0);
  view->setView(view->position(), view->target(), view->upVector(), 10, 10, ZaGsView::kPerspective);
  model->update();
  EXPECT_EQ(colorsOf(*model, 0)->type, 3);
  EXPECT_EQ(colorsOf(*model, 0)->fills, 3);

  rt.db->setCurrentLayout(L"Layout1");
  rt.fitSheetViewport({148.5, 105, 0}, 297, 210);
  rt.addFloatingViewport({100, 100, 0}, 100, 50, 40);
  ZaSmartPtr<ZaGsDevice> paper = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  ASSERT_EQ(paper->numViews(), 2);
  paper->update();
  EXPECT_EQ(colorsOf(*paper, 0)->type, 1);
  EXPECT_EQ(colorsOf(*paper, 1)->type, 0);
  EXPECT_NE(colorsOf(*paper, 0), colorsOf(*paper, 1));
}

// What the drawing context looks up for the vectorizers: circle zoom from
// the viewport object's view protocol (100 for an id that opens nothing
// or an object without the protocol), image quality from existing
// raster variables only (none are made), materials by name and by handle,
// the default text style from "Standard" (left alone without a database).
TEST(ZaGsLayoutHelper, ContextLooksUpViewportsImagesAndMaterials) {
  using namespace zatest_ZaGsLayoutHelperTest;
  HelperRuntime rt;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ScopedRxClass<ZaDbRasterVariables> rasterClass;
  auto vp = ZaDbViewport::createObject();
  vp->setCircleSides(1000);
  const ZaDbObjectId vpId = rt.db->addZaDbObject(vp.get());
  vp = nullptr;
  EXPECT_EQ(rt.gi->circleZoomPercent(vpId), 1000u);
  EXPECT_EQ(rt.gi->circleZoomPercent(nullptr), 100u);
  const ZaDbObjectId lineId = rt.addLine(rt.db->modelSpaceId(), {0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(rt.gi->circleZoomPercent(lineId), 100u);  // no view protocol

  auto nod = ZaDbDictionary::cast(rt.db->getNamedObjectsDictionaryId().safeOpenObject().get());
  const std::uint32_t entries = nod->numEntries();
  EXPECT_EQ(rt.gi->imageQuality(), 1u);
  EXPECT_EQ(nod->numEntries(), entries);  // nothing made
  auto vars = ZaDbRasterVariables::openRasterVariables(rt.db.get(), ZaDb::kForWrite);
  ASSERT_TRUE(vars);
  vars->setImageQuality(ZaDbRasterVariables::kImageQualityDraft);
  vars = nullptr;
  EXPECT_EQ(rt.gi->imageQuality(), 0u);

  auto dict = ZaDbDictionary::cast(rt.db->getMaterialDictionaryId(true).safeOpenObject(ZaDb::kForWrite).get());
  auto material = ZaDbMaterial::createObject();
  const ZaDbObjectId materialId = rt.db->addZaDbObject(material.get(), dict->objectId());
  dict->setAt(L"Wood", material.get());
  material = nullptr;
  dict = nullptr;
  EXPECT_EQ(ZaDbObjectId(rt.gi->getStubByMatName(nullptr, L"Wood")), materialId);
  EXPECT_EQ(ZaDbObjectId(rt.gi->getStubByMatName(rt.db.get(), L"Wood")), materialId);
  EXPECT_EQ(rt.gi->getStubByMatName(nullptr, L"Stone"), nullptr);
  EXPECT_EQ(rt.gi->getStubByMatName(rt.gi.get(), L"Wood"), nullptr);  // not a database
  const std::uint64_t handle = std::uint64_t(materialId.getHandle());
  EXPECT_EQ(ZaDbObjectId(rt.gi->getStubByMaterialId(nullptr, handle)), materialId);
  EXPECT_EQ(rt.gi->getStubByMaterialId(nullptr, std::uint64_t(lineId.getHandle())), nullptr);
  EXPECT_EQ(rt.gi->getStubByMaterialId(nullptr, 0), nullptr);

  auto styles = ZaDbSymbolTable::cast(rt.db->getTextStyleTableId().safeOpenObject().get());
  auto standard =
      ZaDbTextStyleTableRecord::cast(styles->getAt(L"Standard").safeOpenObject(ZaDb::kForWrite).get());
  standard->setXScale(0.75);
  standard = nullptr;
  ZaGiTextStyle style;
  style.setXScale(2.0);
  rt.gi->getDefaultTextStyle(style);
  EXPECT_EQ(style.xScale(), 0.75);
  auto detached = ZaGiContextForDbDatabase::createObject();
  style.setXScale(2.0);
  detached->getDefaultTextStyle(style);
  EXPECT_EQ(style.xScale(), 2.0);
}
namespace zatest_ZaGsLayoutHelperTest {

/// Gives the viewport object a GEOMAPMODE variable with that value.
void setGeoMapMode(HelperRuntime& rt, const ZaDbObjectId& id, const wchar_t* value) {
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
  object->createExtensionDictionary();
  auto ext = ZaDbDictionary::cast(object->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
  ZaDbObjectId varsId = ext->getAt(L"AcDbVariableDictionary");
  if (varsId.isNull()) {
    ZaSmartPtr<ZaDbDictionary> made = ZaDbDictionary::createObject();
    rt.db->addZaDbObject(made.get());
    varsId = ext->setAt(L"AcDbVariableDictionary", made.get());
  }
  auto vars = ZaDbDictionary::cast(varsId.safeOpenObject(ZaDb::kForWrite).get());
  const ZaDbObjectId varId = vars->getAt(L"GEOMAPMODE");
  if (!varId.isNull()) {
    ZaDbDictionaryVar::cast(varId.safeOpenObject(ZaDb::kForWrite).get())->setValue(ZaString(value));
    return;
  }
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::createObject();
  var->setValue(ZaString(value));
  rt.db->addZaDbObject(var.get());
  vars->setAt(L"GEOMAPMODE", var.get());
}

/// Gives model space geographic data (design point 10, 20).
void addGeoData(ZaDbDatabase& db) {
  ZaSmartPtr<ZaDbGeoData> geo(new ZaDbGeoData, kZaRxObjAttach);
  geo->setBlockTableRecordId(db.getModelSpaceId());
  geo->setDesignPoint(ZaGePoint3d(10, 20, 0));
  ZaDbObjectId id;
  EXPECT_EQ(geo->postToDb(id), eOk);
}

/// The runtime with geographic data in model space.
struct GeoHelperRuntime : HelperRuntime {
  ScopedRxClass<ZaDbGeoData> geoData;
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
  explicit GeoHelperRuntime(bool withData = true) {
    if (withData) addGeoData(*db);
  }
};

/// A map extension that is always on (these views' vectorizers draw only
/// blocks, so it is never asked to draw).
class OnChunksPE : public ZaDbGeoDataChunksPE {
 public:
  bool drawGeoDataChunks(ZaGiViewportDraw*) override { return true; }
  void drawGeoDataProvidersString(ZaGiViewportDraw*) override {}
  void setMode(bool) override {}
  bool getMode() const override { return true; }
};

/// The geographic drawables among a view's root drawables, in order.
template <class Helper>
std::vector<std::string> geoRoots(const Helper& helper, ZaGsView* view) {
  const ZaGsGeoDrawables& geo = helper.geoDrawables();
  auto* vectorize = dynamic_cast<ZaGsBaseVectorizeView*>(view);
  std::vector<std::string> out;
  for (int i = 0; vectorize && i < vectorize->numRootDrawables(); ++i) {
    const ZaGiDrawable* d = vectorize->rootDrawableAt(i);
    if (d == geo.marker()) out.push_back("marker");
    else if (d == geo.chunks(true)) out.push_back("chunks2D");
    else if (d == geo.chunks(false)) out.push_back("chunks");
    else if (d == geo.providers()) out.push_back("providers");
  }
  return out;
}
using Roots = std::vector<std::string>;

// Catches a marker that misses the active view, stays while
// GEOMARKERVISIBILITY is off or the sheet's own view is active, draws
// nowhere while it is in the view, or stays in the view when the helper
// goes.
TEST(ZaGsLayoutHelper, GeographicMarkerFollowsTheActiveView) {
  GeoHelperRuntime rt;
  ZaSmartPtr<ZaGsDevice> device = rt.pe.setupActiveLayoutViews(rt.device(787, 400).get(), rt.gi.get());
  auto* model = dynamic_cast<ZaGsModelLayoutHelperImpl*>(device.get());
  ASSERT_TRUE(model);
  ZaSmartPtr<ZaGsView> view(model->viewAt(0));
  model->update();
  EXPECT_EQ(geoRoots(*model, view.get()), Roots{"marker"});
  EXPECT_EQ(model->geoDrawables().marker()->getView().get(), view.get());
  rt.db->setGEOMARKERVISIBILITY(0);
  model->update();
  EXPECT_EQ(geoRoots(*model, view.get()), Roots{});
  rt.db->setGEOMARKERVISIBILITY(1);
  model->update();
  EXPECT_EQ(geoRoots(*model, view.get()), Roots{"marker"});
  device = nullptr;
  EXPECT_EQ(dynamic_cast<ZaGsBaseVectorizeView*>(view.get())->numRootDrawables(), 1);  // model space only

  rt.db->setCurrentLayout(L"Layout1");
  ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
  auto* paper = dynamic_cast<ZaGsPaperLayoutHelperImpl*>(sheet.get());
  ASSERT_TRUE(paper);
  paper->makeViewActive(paper->overallView().get());
  paper->update();
  EXPECT_TRUE(paper->geoDrawables().marker()->getView().isNull());
}

// Catches map drawables put into a view without GEOMAPMODE, into the
// wrong overlay for its render mode, not moved when the mode leaves or
// enters the 2D-optimised one (either way, from any 3D mode), kept while
// plotting or after the view left the device.
TEST(ZaGsLayoutHelper, GeographicMapDrawablesFollowViewsAndModes) {
  GeoHelperRuntime rt;
  ZaStaticRxObject<OnChunksPE> pe;
  ZaDbGeoData::desc()->addX(ZaDbGeoDataChunksPE::desc(), &pe);
  {
    ZaSmartPtr<ZaGsDevice> device = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    auto* model = dynamic_cast<ZaGsModelLayoutHelperImpl*>(device.get());
    ASSERT_TRUE(model);
    ZaSmartPtr<ZaGsView> view(model->viewAt(0));
    model->update();
    EXPECT_EQ(geoRoots(*model, view.get()), Roots{"marker"});
    setGeoMapMode(rt, ZaDbObjectId(view->viewportObjectId()), L"1");
    const struct {
      int mode;
      Roots roots;
    } steps[] = {{0, {"marker", "chunks2D", "providers"}},
                 {2, {"marker", "providers", "chunks"}},
                 {3, {"marker", "providers", "chunks"}},
                 {0, {"marker", "providers", "chunks2D"}},
                 {4, {"marker", "providers", "chunks"}}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.mode);
      view->setRenderMode(step.mode);
      model->update();
      EXPECT_EQ(geoRoots(*model, view.get()), step.roots);
      ASSERT_TRUE(model->geoDrawables().viewParameters(view.get()));
      EXPECT_EQ(model->geoDrawables().viewParameters(view.get())->is2DOptimized(), step.mode == 0);
    }

    setGeoMapMode(rt, ZaDbObjectId(view->viewportObjectId()), L"0");
    model->update();
    EXPECT_EQ(geoRoots(*model, view.get()), Roots{"marker"});
    EXPECT_EQ(model->geoDrawables().viewParameters(view.get()), nullptr);
    setGeoMapMode(rt, ZaDbObjectId(view->viewportObjectId()), L"1");
    model->update();
    EXPECT_EQ(geoRoots(*model, view.get()), (Roots{"marker", "chunks", "providers"}));

    rt.gi->setPlotGeneration(true);
    model->update();
    EXPECT_EQ(geoRoots(*model, view.get()), Roots{"marker"});
    rt.gi->setPlotGeneration(false);
    model->update();
    EXPECT_EQ(geoRoots(*model, view.get()), (Roots{"marker", "chunks", "providers"}));

    ASSERT_TRUE(model->eraseView(view.get()));
    model->update();
    EXPECT_EQ(geoRoots(*model, view.get()), Roots{});
  }
  ZaDbGeoData::desc()->delX(ZaDbGeoDataChunksPE::desc());
}

// Catches the sheet's own view holding map drawables when its viewport
// carries GEOMAPMODE, and the map kept without the map extension.
TEST(ZaGsLayoutHelper, GeographicMapNeverInTheSheetView) {
  GeoHelperRuntime rt;
  ZaStaticRxObject<OnChunksPE> pe;
  rt.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId sheetViewport =
      ZaDbLayout::cast(rt.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->overallVportId();
  setGeoMapMode(rt, sheetViewport, L"1");
  ZaDbGeoData::desc()->addX(ZaDbGeoDataChunksPE::desc(), &pe);
  {
    ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    auto* paper = dynamic_cast<ZaGsPaperLayoutHelperImpl*>(sheet.get());
    ASSERT_TRUE(paper);
    ZaGsView* overall = paper->overallView().get();
    overall->setViewportObjectId(sheetViewport);
    paper->update();
    EXPECT_EQ(geoRoots(*paper, overall), Roots{});
  }
  ZaDbGeoData::desc()->delX(ZaDbGeoDataChunksPE::desc());
  ZaSmartPtr<ZaGsDevice> device = rt.pe.setupLayoutView(rt.device(100, 100).get(), rt.gi.get(),
                                                        rt.db->findLayoutNamed(L"Model"));
  auto* model = dynamic_cast<ZaGsModelLayoutHelperImpl*>(device.get());
  ASSERT_TRUE(model);
  setGeoMapMode(rt, ZaDbObjectId(model->viewAt(0)->viewportObjectId()), L"1");
  model->update();
  EXPECT_EQ(geoRoots(*model, model->viewAt(0)), Roots{"marker"});
}

}  // namespace zatest_ZaGsLayoutHelperTest
namespace zatest_ZaGsLayoutHelperTest {

// Catches the geographic export extension answered without geographic
// data, for a view in perspective or not looking straight down, for a view
// without a viewport object or showing the current sheet's own viewport,
// and refused for a plan view of model space or a floating viewport.
TEST(ZaGsLayoutHelper, GeographicExportViews) {
  ZaStaticRxObject<ZaDbBaseGeoDataExportPE> exportPE;
  GeoHelperRuntime rt(false);
  ScopedRxClass<ZaDbBaseGeoDataExportPE> exportClass;
  ZaDbDatabase::desc()->addX(ZaDbBaseGeoDataExportPE::desc(), &exportPE);
  EXPECT_TRUE(rt.pe.getGeoData(rt.db.get(), nullptr, nullptr).isNull());
  addGeoData(*rt.db);
  EXPECT_EQ(rt.pe.getGeoData(rt.db.get(), nullptr, nullptr).get(), &exportPE);
  EXPECT_TRUE(rt.pe.getGeoData(&exportPE, nullptr, nullptr).isNull());
  {
    ZaSmartPtr<ZaGsDevice> device = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    ZaGsView* view = device->viewAt(0);
    EXPECT_EQ(rt.pe.getGeoData(rt.db.get(), device.get(), view).get(), &exportPE);
    const ZaGePoint3d target = view->target();
    const ZaGeVector3d up = view->upVector();
    const double w = view->fieldWidth(), h = view->fieldHeight();
    view->setView(target + ZaGeVector3d(0, 0, 10), target, up, w, h, ZaGsView::kPerspective);
    EXPECT_TRUE(rt.pe.getGeoData(rt.db.get(), device.get(), view).isNull());
    view->setView(target + ZaGeVector3d(0, -10, 10), target, ZaGeVector3d(0, 1, 1), w, h);
    EXPECT_TRUE(rt.pe.getGeoData(rt.db.get(), device.get(), view).isNull());
    view->setView(target + ZaGeVector3d(0, 0, 10), target, up, w, h);
    EXPECT_EQ(rt.pe.getGeoData(rt.db.get(), device.get(), view).get(), &exportPE);
    ZaDbStub* viewport = view->viewportObjectId();
    view->setViewportObjectId(nullptr);
    EXPECT_TRUE(rt.pe.getGeoData(rt.db.get(), device.get(), view).isNull());
    view->setViewportObjectId(viewport);
  }
  rt.db->setCurrentLayout(L"Layout1");
  rt.addFloatingViewport({100, 100, 0}, 100, 50, 40);
  {
    ZaSmartPtr<ZaGsDevice> sheet = rt.pe.setupActiveLayoutViews(rt.device(100, 100).get(), rt.gi.get());
    auto* paper = dynamic_cast<ZaGsPaperLayoutHelperImpl*>(sheet.get());
    ASSERT_TRUE(paper);
    ASSERT_EQ(paper->numViews(), 2);
    ZaGsView* overall = paper->overallView().get();
    ZaGsView* floating = paper->viewAt(overall == paper->viewAt(0) ? 1 : 0);
    EXPECT_TRUE(rt.pe.getGeoData(rt.db.get(), sheet.get(), overall).isNull());
    EXPECT_EQ(rt.pe.getGeoData(rt.db.get(), sheet.get(), floating).get(), &exportPE);
  }
  ZaDbDatabase::desc()->delX(ZaDbBaseGeoDataExportPE::desc());
}

}  // namespace zatest_ZaGsLayoutHelperTest
