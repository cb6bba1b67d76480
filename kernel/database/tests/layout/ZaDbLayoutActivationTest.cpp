// A layout becoming current: the default page and overall viewport of a
// paper layout's first activation with undo, an erased viewport brought
// back, the sheet's rectangles and drawing, the layout's extents and the
// overall viewport's extents inside its own block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "database/testsupport/GiDrawRecorder.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutPaperPE.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/objects/ZaDbSun.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayoutActivationTest {
using namespace zatest_sysvar_support;

struct ActivationRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbLayoutPaperPE> paperPE;
  ScopedRxClass<ZaGiContextForDbDatabase> giContext;
};

struct Drawing {
  ZaSmartPtr<ZaDbDatabase> db;
  explicit Drawing(ActivationRuntime& r, ZaDb::MeasurementValue m = ZaDb::kEnglish)
      : db(r.rt.host.createDatabase(true, m)) {
    zaTestKeepErasedObjects(db.get());
  }
  ZaDbDatabaseImpl* header() const { return ZaDbDatabaseImpl::getImpl(db.get()); }
  ZaSmartPtr<ZaDbLayout> layout(const wchar_t* name = L"Layout1", ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbLayout::cast(db->findLayoutNamed(name).safeOpenObject(mode).get());
  }
  ZaDbObjectId addViewport(const ZaGePoint3d& centre, double w, double h) {
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::createObject();
    vp->setCenterPoint(centre);
    vp->setWidth(w);
    vp->setHeight(h);
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return block->appendZaDbEntity(vp.get());
  }
  int paperEntities() {
    int n = 0;
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject().get());
    for (auto it = block->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }
};

void expectPoint(const ZaGePoint3d& got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
  EXPECT_NEAR(got.z, 0.0, 1e-9);
}

// The paper header variables a switch may change, as one comparable row.
struct PaperVars {
  ZaGePoint2d limMin, limMax;
  ZaGePoint3d extMin, extMax, insBase;
  bool ltScale, limCheck, tileMode;
  bool operator==(const PaperVars&) const = default;
};

PaperVars paperVars(const ZaDbDatabaseImpl* h) {
  return {h->getPLIMMIN(), h->getPLIMMAX(), h->getPEXTMIN(), h->getPEXTMAX(), h->getPINSBASE(),
          h->getPSLTSCALE(), h->getPLIMCHECK(), h->getTILEMODE()};
}

/// A host's sheet drawing that takes over the paper itself.
class SheetOnlyPE : public ZaDbLayoutPaperPE {
 public:
  int sheets = 0;
  bool drawPaperSheet(const ZaDbLayout*, ZaGiWorldDraw*, const ZaGePoint3d*) override { return ++sheets, true; }
  bool drawPaperBorder(const ZaDbLayout*, ZaGiWorldDraw*, const ZaGePoint3d*) override { return false; }
  bool drawPrintableArea(const ZaDbLayout*, ZaGiWorldDraw*, const ZaGePoint3d*) override { return false; }
};

}  // namespace zatest_ZaDbLayoutActivationTest
namespace zatest_ZaDbLayoutActivationTest {

// The first switch to a paper layout with an empty page gives it the
// default page of the drawing's measurement and an overall viewport sized
// from the paper limits; undo takes back the page, the viewport and the
// paper header variables.
TEST(ZaDbLayoutActivation, FirstSwitchMakesDefaultPageAndOverallViewport) {
  const struct {
    ZaDb::MeasurementValue measurement;
    const wchar_t* media;
    double paperW, paperH, top, left;
    int units;
    ZaGePoint2d limMin, limMax;
    double cx, cy, w, h;
  } rows[] = {
      {ZaDb::kMetric, L"ISO_A4_(210.00_x_297.00_MM)", 210, 297, 20, 7.5, 1, {-20, -7.5}, {277, 202.5},
       128.5, 97.5, 314.226, 222.18},
      {ZaDb::kEnglish, L"Letter_(8.50_x_11.00_Inches)", 215.9, 279.4, 6.35001, 6.35, 0, {-0.25, -0.25}, {10.75, 8.25},
       5.25, 4.0, 11.638, 8.993},
  };
  ActivationRuntime r;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.measurement);
    Drawing d(r, row.measurement);
    const PaperVars before = paperVars(d.header());
    d.db->startUndoRecord();
    d.db->setCurrentLayout(L"Layout1");
    ZaSmartPtr<ZaDbLayout> layout = d.layout();
    EXPECT_EQ(layout->getCanonicalMediaName(), ZaString(row.media));
    EXPECT_EQ(ZaDbLayoutImpl::getImpl(layout.get())->m_plotCfgName, ZaString(L"none_device"));
    EXPECT_EQ(layout->plotRotation(), ZaDbPlotSettings::k90degrees);
    EXPECT_EQ(layout->plotType(), ZaDbPlotSettings::kLayout);
    EXPECT_EQ(int(layout->plotPaperUnits()), row.units);
    double w = 0, h = 0, left = 0, bottom = 0, right = 0, top = 0;
    layout->getPlotPaperSize(w, h);
    layout->getPlotPaperMargins(left, bottom, right, top);
    EXPECT_EQ(w, row.paperW);
    EXPECT_EQ(h, row.paperH);
    EXPECT_EQ(top, row.top);
    EXPECT_EQ(left, row.left);
    EXPECT_EQ(d.header()->getPLIMMIN(), row.limMin);
    EXPECT_EQ(d.header()->getPLIMMAX(), row.limMax);
    const ZaDbObjectId overall = layout->overallVportId();
    ASSERT_FALSE(overall.isNull());
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(overall.safeOpenObject().get());
    expectPoint(vp->centerPoint(), row.cx, row.cy);
    EXPECT_NEAR(vp->width(), row.w, 1e-9);
    EXPECT_NEAR(vp->height(), row.h, 1e-9);
    EXPECT_NEAR(vp->viewHeight(), row.h, 1e-9);
    EXPECT_EQ(vp->layer(), ZaString(L"0"));
    // One viewport: the sheet's extents are the layout's limits.
    const ZaGePoint2d lo = layout->getLIMMIN(), hi = layout->getLIMMAX();
    expectPoint(d.header()->getPEXTMIN(), lo.x, lo.y);
    expectPoint(d.header()->getPEXTMAX(), hi.x, hi.y);
    vp.release();
    layout.release();
    d.db->undo();
    EXPECT_EQ(paperVars(d.header()), before);
    EXPECT_TRUE(d.layout()->overallVportId().isNull());
    EXPECT_EQ(d.paperEntities(), 0);
    d.layout()->getPlotPaperSize(w, h);
    EXPECT_EQ(w, 0.0);
  }
}

// A second switch keeps the page and the viewport; the paper limits come
// from the layout, the sheet variables from its flags and base point.
TEST(ZaDbLayoutActivation, LaterSwitchCopiesTheLayoutsSheetVariables) {
  ActivationRuntime r;
  Drawing d(r, ZaDb::kMetric);
  d.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId overall = d.layout()->overallVportId();
  d.db->setCurrentLayout(L"Model");
  {
    ZaSmartPtr<ZaDbLayout> layout = d.layout(L"Layout1", ZaDb::kForWrite);
    layout->setLIMMIN(ZaGePoint2d(-5, -6));
    layout->setLIMMAX(ZaGePoint2d(50, 60));
    layout->setINSBASE(ZaGePoint3d(1, 2, 3));
    layout->setLIMCHECK(true);
    layout->setPSLTSCALE(false);
  }
  d.db->setCurrentLayout(L"Layout1");
  EXPECT_EQ(d.layout()->overallVportId(), overall);
  EXPECT_EQ(d.paperEntities(), 1);
  EXPECT_EQ(d.header()->getPLIMMIN(), ZaGePoint2d(-5, -6));
  EXPECT_EQ(d.header()->getPLIMMAX(), ZaGePoint2d(50, 60));
  EXPECT_EQ(d.header()->getPINSBASE(), ZaGePoint3d(1, 2, 3));
  EXPECT_TRUE(d.header()->getPLIMCHECK());
  EXPECT_FALSE(d.header()->getPSLTSCALE());
  expectPoint(d.header()->getPEXTMAX(), 50, 60);
}

// A layout whose only viewport is erased gets it back, not a new one.
TEST(ZaDbLayoutActivation, ErasedOnlyViewportIsUnerased) {
  ActivationRuntime r;
  Drawing d(r);
  d.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId overall = d.layout()->overallVportId();
  d.db->setCurrentLayout(L"Model");
  overall.safeOpenObject(ZaDb::kForWrite)->erase(true);
  ASSERT_TRUE(overall.isErased());
  d.db->setCurrentLayout(L"Layout1");
  EXPECT_FALSE(overall.isErased());
  EXPECT_EQ(d.layout()->overallVportId(), overall);
  EXPECT_EQ(d.paperEntities(), 1);
}

// Paper and printable-area rectangles of an A4 page in millimetres at
// 1:1, upright and turned, and of a page whose custom scale is 0.
TEST(ZaDbLayoutActivation, SheetRectangles) {
  const struct {
    const char* name;
    bool standard;
    double customPaper;
    int rotation;
    ZaGePoint2d image;
    double paper[4], margins[4];  // x0, y0, x1, y1
  } rows[] = {
      {"upright", true, 1, 0, {0, 0}, {-7.5, -20, 202.5, 277}, {0, 0, 195, 257}},
      {"turned", true, 1, 1, {0, 0}, {-20, -7.5, 277, 202.5}, {0, 0, 257, 195}},
      {"custom 0", false, 0, 0, {3, 4}, {-3, -4, -3, -4}, {-3, -4, -3, -4}},
  };
  ActivationRuntime r;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::createObject();
    ZaDbLayoutImpl* d = ZaDbLayoutImpl::getImpl(layout.get());
    d->m_plotFlags = std::uint16_t(row.standard ? d->m_plotFlags | ZaDbPlotSettings::kUseStandardScale
                                                : d->m_plotFlags & ~ZaDbPlotSettings::kUseStandardScale);
    d->m_stdScaleFactor = 1, d->m_customPaperUnits = row.customPaper, d->m_customDrawingUnits = 1;
    d->m_paperUnits = ZaDbPlotSettings::kMillimeters, d->m_plotRotation = std::int16_t(row.rotation);
    d->m_paperWidth = 210, d->m_paperHeight = 297;
    d->m_leftMargin = d->m_rightMargin = 7.5, d->m_topMargin = d->m_bottomMargin = 20;
    d->m_paperImageOrigin = row.image;
    ZaGePoint3d paper[4], margins[4];
    d->getBorderMarginRotatedRects(paper, margins);
    const double* p = row.paper;
    const double* m = row.margins;
    expectPoint(paper[0], p[0], p[1]);
    expectPoint(paper[1], p[0], p[3]);
    expectPoint(paper[2], p[2], p[3]);
    expectPoint(paper[3], p[2], p[1]);
    expectPoint(margins[0], m[0], m[1]);
    expectPoint(margins[2], m[2], m[3]);
  }
}

// The sheet draws paper, border and printable area; a host extension may
// take a part over; extents passes, plots and plot types above 5 draw
// nothing.
TEST(ZaDbLayoutActivation, SheetDrawing) {
  ActivationRuntime r;
  Drawing d(r, ZaDb::kMetric);
  d.db->setCurrentLayout(L"Layout1");
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  context->setDatabase(d.db.get(), false);
  auto draw = [&](ZaGiRegenType regen) {
    GiDrawRecorder rec;
    rec.giContext = context.get();
    rec.regenType = regen;
    rec.drawTop(d.layout().get());
    return rec.geometryLines();
  };
  std::vector<std::string> lines = draw(kZaGiStandardDisplay);
  ASSERT_EQ(lines.size(), 3u);
  // A4 turned, 1:1 in millimetres: the paper from (-20,-7.5) to (277,202.5).
  EXPECT_EQ(lines[0].rfind("polygon (-20,-7.5,0) (-20,202.5,0) (277,202.5,0) (277,-7.5,0)", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind("polygon (0,0,0) (0,195,0) (257,195,0) (257,0,0)", 0), 0u) << lines[2];
  EXPECT_TRUE(draw(kZaGiForExtents).empty());
  ZaStaticRxObject<SheetOnlyPE> pe;
  ZaDbLayout::desc()->addX(ZaDbLayoutPaperPE::desc(), &pe);
  EXPECT_EQ(draw(kZaGiStandardDisplay).size(), 2u);
  ZaDbLayout::desc()->delX(ZaDbLayoutPaperPE::desc());
  EXPECT_EQ(pe.sheets, 1);
  context->setPlotGeneration(true);
  EXPECT_TRUE(draw(kZaGiStandardDisplay).empty());
  context->setPlotGeneration(false);
  ZaDbLayoutImpl::getImpl(d.layout().get())->m_plotType = 6;
  EXPECT_TRUE(draw(kZaGiStandardDisplay).empty());
}

// Extents: outside a database refused; the model layout's limits; a paper
// layout with its overall viewport and two more gives the union of the
// two that are on, while the overall viewport leaves itself out of its own
// block's extents.
TEST(ZaDbLayoutActivation, LayoutAndOverallViewportExtents) {
  ActivationRuntime r;
  ZaGeExtents3d ext;
  EXPECT_EQ(ZaDbLayout::createObject()->getGeomExtents(ext), eInvalidExtents);
  Drawing d(r);
  d.header()->setLIMMIN(ZaGePoint2d(1, 2));
  d.header()->setLIMMAX(ZaGePoint2d(30, 40));
  ASSERT_EQ(d.layout(L"Model")->getGeomExtents(ext), eOk);
  expectPoint(ext.minPoint(), 1, 2);
  expectPoint(ext.maxPoint(), 30, 40);
  d.db->setCurrentLayout(L"Layout1");
  d.addViewport({10, 10, 0}, 4, 2);
  d.addViewport({20, 30, 0}, 2, 2);
  const ZaDbObjectId off = d.addViewport({100, 100, 0}, 2, 2);
  ZaDbViewport::cast(off.safeOpenObject(ZaDb::kForWrite).get())->setOff();
  ASSERT_EQ(d.layout()->getGeomExtents(ext), eOk);
  expectPoint(ext.minPoint(), 8, 9);
  expectPoint(ext.maxPoint(), 21, 31);
  ZaSmartPtr<ZaDbViewport> overall = ZaDbViewport::cast(d.layout()->overallVportId().safeOpenObject().get());
  ASSERT_EQ(overall->getGeomExtents(ext), eOk);
  expectPoint(ext.maxPoint(), 5.25 + 11.638 / 2, 4.0 + 8.993 / 2);
  auto block = ZaDbBlockTableRecord::cast(d.db->paperSpaceId().safeOpenObject().get());
  ZaGeExtents3d blockExt;
  ASSERT_EQ(block->getGeomExtents(blockExt), eOk);
  expectPoint(blockExt.maxPoint(), 101, 101);
  expectPoint(blockExt.minPoint(), 8, 9);
}

// Scene objects: a record without a sun gets one it owns, once; a floating
// viewport gets a copy of the "*Active" record's sun; the first activation
// of a layout gives its active viewport one. Without the sun class the set
// up throws.
TEST(ZaDbLayoutActivation, ViewportsAndRecordsGetTheirSuns) {
  ActivationRuntime r;
  Drawing d(r);
  d.db->setCurrentLayout(L"Layout1");
  const ZaDbObjectId floating = d.addViewport({10, 10, 0}, 4, 2);
  auto record = [&] {
    auto table = ZaDbSymbolTable::cast(d.db->getViewportTableId().safeOpenObject().get());
    return ZaDbViewportTableRecord::cast(table->getAt(L"*Active").safeOpenObject().get());
  };
  try {
    zadbInitializeViewportSceneOEObjects(record().get());
    ADD_FAILURE() << "no error without the sun class";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.description(), ZaString(L"AcDbSun class was not found"));
  }
  ScopedRxClass<ZaDbSun> sunClass;
  zadbInitializeViewportSceneOEObjects(record().get());
  const ZaDbObjectId sun = record()->sunId();
  ASSERT_FALSE(sun.isNull());
  EXPECT_EQ(sun.safeOpenObject()->ownerId(), record()->objectId());
  zadbInitializeViewportSceneOEObjects(record().get());
  EXPECT_EQ(record()->sunId(), sun);
  zadbInitializeViewportSceneOEObjects(ZaDbViewport::cast(floating.safeOpenObject().get()).get());
  const ZaDbObjectId copy = ZaDbViewport::cast(floating.safeOpenObject().get())->sunId();
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy, sun);
  EXPECT_TRUE(ZaDbSun::cast(copy.safeOpenObject().get()));
  ZaDbLayoutImpl::onInitialActivation(d.layout().get());
  const ZaDbObjectId active = d.layout()->activeViewportId();
  EXPECT_FALSE(ZaDbViewport::cast(active.safeOpenObject().get())->sunId().isNull());
}

}  // namespace zatest_ZaDbLayoutActivationTest
