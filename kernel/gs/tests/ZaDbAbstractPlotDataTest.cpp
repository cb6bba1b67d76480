// Plot data of page setups, layouts and viewports read and written alike,
// the plot data object of a viewport, and the direct writes of a page
// setup's device and paper fields.
#include <gtest/gtest.h>

#include "gs/GsAbstractViewPE.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "gs/GsModule.h"
#include "database/layout/ZaDbAbstractPlotData.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbAbstractPlotDataTest {
using namespace zatest_sysvar_support;

/// A new drawing switched to "Layout1", with the view and plot-data
/// protocols on the viewport and page setup classes.
struct PlotDataRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbVisualStyle> visualStyleClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  PlotDataRuntime() {
    zaDbUnregisterViewRecordViewPE();
    ZaDbAbstractViewportData::rxUninit();
    zaDbRegisterViewportViewPE();
    zaDbRegisterViewRecordViewPE();
    zaDbRegisterPlotDataPE();
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
    name->setString(L"Layout1");
    map_type_ZATLAYOUTID(db.get(), name.get(), 1);
    db->setSysVar(L"CTAB", name.get());
  }
  ~PlotDataRuntime() {
    zaDbUnregisterPlotDataPE();
    zaDbUnregisterViewRecordViewPE();
    zaDbUnregisterViewportViewPE();
    ZaDbAbstractViewportData::rxInit();
    zaDbRegisterViewRecordViewPE();
  }
  ZaSmartPtr<ZaDbLayout> layout(const wchar_t* name, ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbLayout::cast(db->findLayoutNamed(name).safeOpenObject(mode).get());
  }
  ZaDbObjectId addViewport() {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(ZaGePoint3d(5, 5, 0));
    vp->setWidth(4);
    vp->setHeight(3);
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return block->appendZaDbEntity(vp.get());
  }
  static ZaSmartPtr<ZaDbViewport> viewport(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return ZaDbViewport::cast(id.safeOpenObject(mode).get());
  }
};

ZaSmartPtr<ZaDbAbstractPlotData> plotData(const ZaRxObject* object) { return ZaDbAbstractPlotData::cast(object); }

}  // namespace zatest_ZaDbAbstractPlotDataTest
namespace zatest_ZaDbAbstractPlotDataTest {

// Catches a paper layout answering its stored shading or hidden-line flag
// for the sheet (its viewports decide), the model layout plotting hidden
// lines from the flag, a custom scale not read as a ratio, and setProps
// writing scale or style sheet into a layout.
TEST(ZaDbAbstractPlotData, PageSetupsAndLayouts) {
  PlotDataRuntime f;
  ZaSmartPtr<ZaDbLayout> model = f.layout(L"Model"), paper = f.layout(L"Layout1");
  ZaSmartPtr<ZaDbAbstractPlotData> pd = plotData(paper.get());
  ASSERT_TRUE(pd);
  EXPECT_DOUBLE_EQ(pd->customScale(paper.get()), 1.0);
  ZaSmartPtr<ZaDbSetPlotSettingsPE> direct = ZaDbSetPlotSettingsPE::cast(paper.get());
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->setPrintScale(paper.get(), 1.0, 48.0), eOk);
  EXPECT_DOUBLE_EQ(pd->customScale(paper.get()), 1.0 / 48.0);
  for (ZaDbLayout* layout : {model.get(), paper.get()}) {
    layout->setShadePlot(ZaDbPlotSettings::kHidden);
    layout->setPlotHidden(true);
  }
  EXPECT_EQ(pd->shadePlot(model.get()), ZaDbPlotSettings::kHidden);
  EXPECT_EQ(pd->shadePlot(paper.get()), ZaDbPlotSettings::kAsDisplayed);
  EXPECT_FALSE(pd->plotHiddenLines(model.get()));
  EXPECT_TRUE(pd->plotHiddenLines(paper.get()));
  EXPECT_TRUE(pd->plotWireframe(paper.get()));
  EXPECT_FALSE(pd->plotAsRaster(paper.get()));
  EXPECT_ZA_ERROR(pd->setShadePlot(paper.get(), ZaDbPlotSettings::kVisualStyle), eInvalidInput);

  // From a viewport at 1:2 with a style sheet and hidden lines shown, on
  // a sheet that plots lineweights and transparency: only shading, hidden
  // lines, transparency and lineweights reach the model layout.
  ZaSmartPtr<ZaDbViewport> vp = PlotDataRuntime::viewport(f.addViewport());
  vp->setStandardScale(ZaDbViewport::k1_2);
  vp->setPlotStyleSheet(L"mono.ctb");
  vp->setShadePlot(ZaDbViewport::kWireframe);
  vp->showHiddenLines();
  paper->setPrintLineweights(true);
  paper->setPlotTransparency(true);
  model->setPrintLineweights(false);
  pd->setProps(model.get(), vp.get());
  EXPECT_EQ(model->stdScaleType(), ZaDbPlotSettings::k1_1);
  EXPECT_TRUE(model->getCurrentStyleSheet().isEmpty());
  EXPECT_EQ(model->shadePlot(), ZaDbPlotSettings::kWireframe);
  EXPECT_FALSE(model->plotHidden());
  EXPECT_TRUE(model->plotTransparency());
  EXPECT_TRUE(model->printLineweights());
}

// Catches scales translated by value instead of by name, a custom scale
// or a scale the viewport cannot hold not falling back to 1:1, and a
// viewport's transparency or lineweights not being its layout's.
TEST(ZaDbAbstractPlotData, ViewportScalesAndLayoutFlags) {
  PlotDataRuntime f;
  ZaSmartPtr<ZaDbViewport> vp = PlotDataRuntime::viewport(f.addViewport());
  ZaSmartPtr<ZaDbAbstractPlotData> pd = plotData(vp.get());
  ASSERT_TRUE(pd);
  struct Row {
    ZaDbViewport::StandardScaleType viewport;
    ZaDbPlotSettings::StdScaleType pageSetup;
  };
  // A viewport's scale is read from its view height, so scales of equal
  // ratio (1 1/2" = 1'-0" and 1:8) read as the first of them.
  const Row rows[] = {{ZaDbViewport::k1_1, ZaDbPlotSettings::k1_1},
                      {ZaDbViewport::k1_100, ZaDbPlotSettings::k1_100},
                      {ZaDbViewport::k100_1, ZaDbPlotSettings::k100_1},
                      {ZaDbViewport::k1_128in_1ft, ZaDbPlotSettings::k1_128in_1ft},
                      {ZaDbViewport::k3_16in_1ft, ZaDbPlotSettings::k3_16in_1ft},
                      {ZaDbViewport::k1_4in_1ft, ZaDbPlotSettings::k1_4in_1ft}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.viewport) << " / " << int(row.pageSetup));
    vp->setStandardScale(row.viewport);
    EXPECT_EQ(pd->standardScale(vp.get()), row.pageSetup);
    vp->setStandardScale(ZaDbViewport::k1_2);
    pd->setStandardScale(vp.get(), row.pageSetup);
    EXPECT_EQ(vp->standardScale(), row.viewport);
  }
  vp->setCustomScale(0.3);
  EXPECT_FALSE(pd->useStandardScale(vp.get()));
  EXPECT_EQ(pd->standardScale(vp.get()), ZaDbPlotSettings::k1_1);
  pd->setStandardScale(vp.get(), ZaDbPlotSettings::k1000_1);
  EXPECT_EQ(vp->standardScale(), ZaDbViewport::k1_1);

  pd->setPlotTransparency(vp.get(), true);
  pd->setPlotLineweights(vp.get(), false);
  ZaSmartPtr<ZaDbLayout> layout = f.layout(L"Layout1", ZaDb::kForRead);
  EXPECT_TRUE(layout->plotTransparency());
  EXPECT_FALSE(layout->printLineweights());
  layout.release();
  EXPECT_TRUE(pd->plotTransparency(vp.get()));
  EXPECT_FALSE(pd->plotLineweights(vp.get()));
  // Without a shade plot object the render mode decides.
  vp->setRenderMode(ZaDb::kWireframe);
  EXPECT_TRUE(pd->plotWireframe(vp.get()));
  vp->setRenderMode(ZaDb::kFlatShaded);
  EXPECT_TRUE(pd->plotAsRaster(vp.get()));
  // A shade plot visual style decides over the render mode.
  ZaSmartPtr<ZaDbVisualStyle> style(new ZaDbVisualStyle, kZaRxObjAttach);
  style->setType(ZaGiVisualStyle::k2DWireframe);
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style.release();
  vp->setShadePlot(ZaDbViewport::kVisualStyle, styleId);
  EXPECT_TRUE(pd->plotWireframe(vp.get()));
  ZaDbVisualStyle::cast(styleId.safeOpenObject(ZaDb::kForWrite).get())->setType(ZaGiVisualStyle::kGouraud);
  EXPECT_TRUE(pd->plotAsRaster(vp.get()));
}

// Catches the sheet's own viewport plotting with its own data instead of
// its layout's, a floating one with its layout's, and a viewport outside
// any block having plot data.
TEST(ZaDbAbstractPlotData, PlotDataObjectOfViewports) {
  PlotDataRuntime f;
  const ZaDbObjectId overall = f.layout(L"Layout1", ZaDb::kForRead)->overallVportId();
  const ZaDbObjectId floating = f.addViewport();
  ZaSmartPtr<ZaDbViewport> sheet = PlotDataRuntime::viewport(overall, ZaDb::kForRead);
  ZaSmartPtr<ZaDbAbstractViewportData> pe = ZaDbAbstractViewportData::cast(sheet.get());
  ASSERT_TRUE(pe);
  ZaRxObjectPtr data = pe->plotDataObject(sheet.get(), false);
  ASSERT_TRUE(ZaDbLayout::cast(data.get()));
  EXPECT_EQ(ZaDbLayout::cast(data.get())->objectId(), f.db->findLayoutNamed(L"Layout1"));
  data = ZaRxObjectPtr();
  sheet.release();
  ZaSmartPtr<ZaDbViewport> other = PlotDataRuntime::viewport(floating, ZaDb::kForRead);
  EXPECT_EQ(pe->plotDataObject(other.get(), false).get(), other.get());
  ZaSmartPtr<ZaDbViewport> loose(new ZaDbViewport, kZaRxObjAttach);
  EXPECT_TRUE(pe->plotDataObject(loose.get(), false).isNull());
}

// Catches direct writes that check or convert what they are given, a
// scale type write that also sets the factor or the standard-scale flag,
// and a null page setup not refused.
TEST(ZaDbAbstractPlotData, DirectWritesStoreAsGiven) {
  PlotDataRuntime f;
  ZaSmartPtr<ZaDbLayout> paper = f.layout(L"Layout1");
  ZaSmartPtr<ZaDbSetPlotSettingsPE> direct = ZaDbSetPlotSettingsPE::cast(paper.get());
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->setMargins(nullptr, 1, 2, 3, 4), eNullPtr);
  double factor = 0, after = 0;
  paper->getStdScale(factor);
  EXPECT_EQ(direct->setPlotLayoutFlags(paper.get(), 0), eOk);
  EXPECT_FALSE(paper->useStandardScale());
  EXPECT_FALSE(paper->printLineweights());
  EXPECT_EQ(direct->setScaleType(paper.get(), ZaDbPlotSettings::k1_4), eOk);
  EXPECT_EQ(paper->stdScaleType(), ZaDbPlotSettings::k1_4);
  EXPECT_FALSE(paper->useStandardScale());
  paper->getStdScale(after);
  EXPECT_DOUBLE_EQ(after, factor);
  EXPECT_EQ(direct->setPlotCfgName(paper.get(), L"None"), eOk);
  EXPECT_EQ(paper->getPlotCfgName(), ZaString(L"None"));
  EXPECT_EQ(direct->setPlotWindowArea(paper.get(), 5, 6, 1, 2), eOk);
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  paper->getPlotWindowArea(xmin, ymin, xmax, ymax);
  EXPECT_EQ(std::vector<double>({xmin, ymin, xmax, ymax}), std::vector<double>({5, 6, 1, 2}));
  EXPECT_EQ(direct->setMargins(paper.get(), -1, 2, 3, 4), eOk);
  EXPECT_DOUBLE_EQ(paper->getLeftMargin(), -1.0);
}

// Catches a plotted view keeping the displayed render mode of a viewport
// that plots hidden or wireframe, a view that does not plot being changed,
// and a sheet viewport plotting with its own data instead of its layout's.
TEST(ZaDbAbstractPlotData, PlottedViewsTakeTheShadePlot) {
  PlotDataRuntime f;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  zagsInitialize();
  zagsAttachAbstractViewPE();
  {
    ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
    context->setDatabase(f.db.get(), true);
    ZaStaticRxObject<ZaGsBaseVectorizeViewDef> view;
    view.setUserGiContext(context.get());
    ZaGsView* gsView = &view;
    ZaSmartPtr<ZaDbViewport> vp = PlotDataRuntime::viewport(f.addViewport());
    ZaSmartPtr<ZaDbAbstractViewportData> data = ZaDbAbstractViewportData::cast(vp.get());
    ASSERT_TRUE(data);
    vp->setShadePlot(ZaDbViewport::kHidden);
    EXPECT_FALSE(data->applyPlotSettings(gsView, vp.get()));
    EXPECT_EQ(view.renderMode(), 0);
    context->setPlotGeneration(true);
    struct Row {
      ZaDbViewport::ShadePlotType shade;
      bool hiddenLines;
      int renderMode;
      bool applied;
    };
    // A view without the legacy wireframe mode plots wireframe as 2D.
    const Row rows[] = {{ZaDbViewport::kAsDisplayed, false, 0, false}, {ZaDbViewport::kWireframe, false, 0, true},
                        {ZaDbViewport::kHidden, false, 2, true},       {ZaDbViewport::kRendered, false, 4, true},
                        {ZaDbViewport::kAsDisplayed, true, 2, true}};
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << int(row.shade) << (row.hiddenLines ? " hidden lines" : ""));
      view.setRenderMode(0);
      vp->setShadePlot(row.shade);
      if (row.hiddenLines) vp->removeHiddenLines(); else vp->showHiddenLines();
      EXPECT_EQ(data->applyPlotSettings(gsView, vp.get()), row.applied);
      EXPECT_EQ(view.renderMode(), row.renderMode);
    }
    vp.release();
    // The sheet's own viewport plots as its paper layout, whose shading
    // reads as shown.
    ZaSmartPtr<ZaDbViewport> sheet =
        PlotDataRuntime::viewport(f.layout(L"Layout1", ZaDb::kForRead)->overallVportId(), ZaDb::kForRead);
    f.layout(L"Layout1")->setShadePlot(ZaDbPlotSettings::kWireframe);
    view.setRenderMode(0);
    EXPECT_FALSE(data->applyPlotSettings(gsView, sheet.get()));
    view.eraseAll();
  }
  zagsDetachAbstractViewPE();
  zagsUninitialize();
}

/// A plotted view that has the legacy wireframe and hidden modes.
class LegacyView : public ZaGsBaseVectorizeViewDef {
 public:
  bool isSupportLegacyWireframeMode() const override { return true; }
  bool isSupportLegacyHiddenMode() const override { return true; }
};

// Catches a view with the legacy modes plotting wireframe or hidden
// viewports through the render mode alone, and plot transparency that
// ignores PLOTTRANSPARENCYOVERRIDE (0 never, 2 always, 1 the layout's).
TEST(ZaDbAbstractPlotData, PlottedViewsTakeLegacyModesAndTransparency) {
  PlotDataRuntime f;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  zagsInitialize();
  zagsAttachAbstractViewPE();
  {
    ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
    context->setDatabase(f.db.get(), true);
    context->setPlotGeneration(true);
    ZaStaticRxObject<LegacyView> view;
    view.setUserGiContext(context.get());
    ZaGsView* gsView = &view;
    ZaSmartPtr<ZaDbViewport> vp = PlotDataRuntime::viewport(f.addViewport());
    ZaSmartPtr<ZaDbAbstractViewportData> data = ZaDbAbstractViewportData::cast(vp.get());
    ASSERT_TRUE(data);
    vp->setShadePlot(ZaDbViewport::kWireframe);
    EXPECT_TRUE(data->applyPlotSettings(gsView, vp.get()));
    EXPECT_TRUE(view.isLegacyWireframeMode());
    EXPECT_EQ(view.renderMode(), 1);
    vp->setShadePlot(ZaDbViewport::kHidden);
    EXPECT_TRUE(data->applyPlotSettings(gsView, vp.get()));
    EXPECT_TRUE(view.isLegacyHiddenMode());
    EXPECT_EQ(view.renderMode(), 2);
    const struct {
      std::uint16_t overrideMode;
      bool layoutFlag, expected;
    } rows[] = {{0, true, false}, {2, false, true}, {1, true, true}, {1, false, false}};
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << row.overrideMode << " " << row.layoutFlag);
      f.rt.host.setPLOTTRANSPARENCYOVERRIDE(row.overrideMode);
      f.layout(L"Layout1")->setPlotTransparency(row.layoutFlag);
      view.setPlotTransparency(!row.expected);
      data->applyPlotSettings(gsView, vp.get());
      EXPECT_EQ(view.isPlotTransparency(), row.expected);
    }
    vp.release();
    view.eraseAll();
  }
  zagsDetachAbstractViewPE();
  zagsUninitialize();
}

}  // namespace zatest_ZaDbAbstractPlotDataTest
