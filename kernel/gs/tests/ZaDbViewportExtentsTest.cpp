// The view and plot extents of viewport entities: measured through the
// graphics system's temporary view, the layout's extents standing in when
// nothing is measured, and the overall viewport's plot extents taking in
// the paper rectangles of the layout's other viewports.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "gs/GsModule.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/viewport/ZaDbGsServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbViewportExtentsTest {
using namespace zatest_sysvar_support;

struct ExtentsRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  ScopedRxClass<EntTestLine> line;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  // The viewport's view protocol joins after the base runtime's record
  // protocols, which are put back as they were at the end.
  ExtentsRuntime() {
    zaDbUnregisterViewRecordViewPE();
    ZaDbAbstractViewportData::rxUninit();
    zaDbRegisterViewportViewPE();
    zaDbRegisterViewRecordViewPE();
  }
  ~ExtentsRuntime() {
    zaDbUnregisterViewRecordViewPE();
    zaDbUnregisterViewportViewPE();
    ZaDbAbstractViewportData::rxInit();
    zaDbRegisterViewRecordViewPE();
  }
  void toLayout1() {
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
    name->setString(L"Layout1");
    map_type_ZATLAYOUTID(db.get(), name.get(), 1);
    db->setSysVar(L"CTAB", name.get());
  }
  ZaSmartPtr<ZaDbViewport> addViewport(const ZaGePoint3d& centre, double w, double h) {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(centre);
    vp->setWidth(w);
    vp->setHeight(h);
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    block->appendZaDbEntity(vp.get());
    return vp;
  }
  ZaSmartPtr<ZaDbViewport> overall() {
    auto layout = ZaDbLayout::cast(db->findLayoutNamed(L"Layout1").safeOpenObject().get());
    return ZaDbViewport::cast(layout->overallVportId().safeOpenObject().get());
  }
  static ZaDbAbstractViewportData* pe(const ZaDbViewport* vp) {
    return ZaDbAbstractViewportData::cast(vp->queryX(ZaDbAbstractViewportData::desc())).get();
  }
};

struct GsScope {
  GsScope() { zagsInitialize(); }
  ~GsScope() { zagsUninitialize(); }
};

void expectBox(const ZaGeBoundBlock3d& box, const ZaGePoint3d& lo, const ZaGePoint3d& hi) {
  ZaGePoint3d a, b;
  box.getMinMaxPoints(a, b);
  EXPECT_TRUE(a.isEqualTo(lo, ZaGeTol(1e-9))) << a.x << " " << a.y << " " << a.z;
  EXPECT_TRUE(b.isEqualTo(hi, ZaGeTol(1e-9))) << b.x << " " << b.y << " " << b.z;
}

}  // namespace zatest_ZaDbViewportExtentsTest
namespace zatest_ZaDbViewportExtentsTest {

// The overall viewport's plot extents take in the paper rectangles of the
// viewports that are visible (also when off) or on (also when invisible),
// and leave out one invisible and off; a floating viewport's given extents
// pass unchanged.
TEST(ZaDbViewportExtents, OverallPlotExtentsAddOtherViewports) {
  ExtentsRuntime f;
  f.toLayout1();
  f.addViewport(ZaGePoint3d(50, 40, 0), 20, 10)->setOn();
  ZaSmartPtr<ZaDbViewport> hidden = f.addViewport(ZaGePoint3d(500, 500, 0), 10, 10);
  hidden->setVisibility(ZaDb::kInvisible);
  hidden->setOff();
  ZaSmartPtr<ZaDbViewport> offVisible = f.addViewport(ZaGePoint3d(-10, 0, 0), 4, 2);
  offVisible->setOff();
  ZaSmartPtr<ZaDbViewport> onHidden = f.addViewport(ZaGePoint3d(0, -20, 0), 2, 2);
  onHidden->setVisibility(ZaDb::kInvisible);
  onHidden->setOn();
  const ZaDbObjectId offVisibleId = offVisible->objectId();
  hidden.release(), offVisible.release(), onHidden.release();
  ZaSmartPtr<ZaDbViewport> overall = f.overall();
  const ZaGeMatrix3d identity;
  ZaGeBoundBlock3d extents;
  bool valid = false;
  EXPECT_TRUE(zadbExtendPlotExtentsForOverallViewport(f.pe(overall.get()), overall.get(), overall.get(), extents,
                                                      valid, &identity));
  EXPECT_TRUE(valid);
  expectBox(extents, ZaGePoint3d(-12, -21, 0), ZaGePoint3d(60, 45, 0));

  ZaSmartPtr<ZaDbViewport> floating = ZaDbViewport::cast(offVisibleId.safeOpenObject().get());
  ZaGeBoundBlock3d given(ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 5, 6));
  EXPECT_FALSE(f.pe(floating.get())->plotExtents(floating.get(), given, true, false, &identity));
  expectBox(given, ZaGePoint3d(1, 2, 3), ZaGePoint3d(4, 5, 6));
}

// Without the graphics system nothing is measured: a floating viewport's
// view extents are the model layout's (its limits), still answered true.
TEST(ZaDbViewportExtents, WithoutGraphicsTheLayoutStandsIn) {
  ExtentsRuntime f;
  ASSERT_EQ(zadbGsServices(), nullptr);
  f.db->setLIMMIN(ZaGePoint2d(-1, -2));
  f.db->setLIMMAX(ZaGePoint2d(12, 9));
  f.toLayout1();
  ZaSmartPtr<ZaDbViewport> vp = f.addViewport(ZaGePoint3d(50, 40, 0), 20, 10);
  ZaGeBoundBlock3d extents;
  EXPECT_TRUE(f.pe(vp.get())->viewExtents(vp.get(), extents));
  expectBox(extents, ZaGePoint3d(-1, -2, 0), ZaGePoint3d(12, 9, 0));
}

// With the graphics system the viewport's view of model space is measured
// in its eye coordinates (the view target at the origin); scale to fit
// zooms to it with a margin of 2 %.
TEST(ZaDbViewportExtents, MeasuredThroughATemporaryView) {
  ExtentsRuntime f;
  GsScope gs;
  ASSERT_NE(zadbGsServices(), nullptr);
  {
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->start = ZaGePoint3d(0, 0, 0);
    line->end = ZaGePoint3d(10, 5, 0);
    auto model = ZaDbBlockTableRecord::cast(f.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    model->appendZaDbEntity(line.get());
  }
  f.toLayout1();
  ZaSmartPtr<ZaDbViewport> vp = f.addViewport(ZaGePoint3d(50, 40, 0), 20, 10);
  vp->setViewTarget(ZaGePoint3d(2, 1, 0));
  vp->setViewHeight(10);
  ZaGeBoundBlock3d extents;
  ZaGeMatrix3d toEye;
  ASSERT_TRUE(zadbAbstractViewportDataForDbViewportViewExtents(vp.get(), extents, toEye));
  expectBox(extents, ZaGePoint3d(-2, -1, 0), ZaGePoint3d(8, 4, 0));
  ZaGePoint3d target(2, 1, 0);
  target.transformBy(toEye);
  EXPECT_TRUE(target.isEqualTo(ZaGePoint3d::kOrigin));
  vp->setStandardScale(ZaDbViewport::kScaleToFit);
  EXPECT_NEAR(vp->viewHeight(), 5.1, 1e-9);
}


// Catches measured extents kept past a change: the same view of an
// unchanged drawing is answered again, but a moved entity (announced at
// its close) and a view moved while its viewport stays open for write are
// measured anew.
TEST(ZaDbViewportExtents, RepeatedMeasureFollowsChanges) {
  ExtentsRuntime f;
  GsScope gs;
  ZaDbObjectId lineId;
  {
    ZaSmartPtr<EntTestLine> line(new EntTestLine, kZaRxObjAttach);
    line->end = ZaGePoint3d(10, 5, 0);
    auto model = ZaDbBlockTableRecord::cast(f.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    lineId = model->appendZaDbEntity(line.get());
  }
  f.toLayout1();
  ZaSmartPtr<ZaDbViewport> vp = f.addViewport(ZaGePoint3d(50, 40, 0), 20, 10);
  ZaGeBoundBlock3d extents;
  ZaGeMatrix3d toEye;
  ASSERT_TRUE(zadbAbstractViewportDataForDbViewportViewExtents(vp.get(), extents, toEye));
  ASSERT_TRUE(zadbAbstractViewportDataForDbViewportViewExtents(vp.get(), extents, toEye));
  expectBox(extents, ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 5, 0));
  ZaDbEntity::cast(lineId.safeOpenObject(ZaDb::kForWrite).get())
      ->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0)));
  ASSERT_TRUE(zadbAbstractViewportDataForDbViewportViewExtents(vp.get(), extents, toEye));
  expectBox(extents, ZaGePoint3d(1, 0, 0), ZaGePoint3d(11, 5, 0));
  vp->setViewTarget(ZaGePoint3d(2, 1, 0));
  vp->setViewHeight(10);
  ASSERT_TRUE(zadbAbstractViewportDataForDbViewportViewExtents(vp.get(), extents, toEye));
  expectBox(extents, ZaGePoint3d(-1, -1, 0), ZaGePoint3d(9, 4, 0));
}

}  // namespace zatest_ZaDbViewportExtentsTest
