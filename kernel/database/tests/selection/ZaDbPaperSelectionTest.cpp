// Selection in a paper layout: a pick inside a floating viewport reaches
// the model-space entity it shows (as a path through the viewport), the
// later of two viewports under the pick is tried first, picking a
// viewport's clip entity records the viewport too, and select-all keeps to
// the space a filter names.
#include <gtest/gtest.h>

#include "database/database/ZaDbEntitiesServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbParametrizedSFilter.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "FixedGsView.h"

namespace zatest_ZaDbPaperSelectionTest {
using namespace zatest_sysvar_support;

/// The entities module as far as the look into model space needs it: the
/// viewport's own placement, or, with `shift`, that placement moved by it
/// on the sheet.
class PlacingModule : public ZaRxModule, public ZaDbEntitiesServices {
 public:
  static inline ZaGeVector3d shift;
  void initApp() override {}
  void uninitApp() override {}
  ZaResult Explode(const ZaDbEntity*, ZaArray<ZaRxObjectPtr>&) override { return eNotImplementedYet; }
  ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference*, ZaArray<ZaRxObjectPtr>&) override {
    return eNotImplementedYet;
  }
  ZaGeMatrix3d MsWcsToPsWcs(const ZaDbViewport* viewport) override {
    return ZaGeMatrix3d::translation(shift) * ZaDbEntitiesServices::MsWcsToPsWcs(viewport);
  }
};

/// The module loaded as "KV_DbEntities" for one test.
struct ScopedPlacingModule {
  ScopedPlacingModule() {
    PlacingModule::shift = ZaGeVector3d();
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<PlacingModule>::createModule(L"KV_DbEntities.qx"), false);
  }
  ~ScopedPlacingModule() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  ScopedPlacingModule(const ScopedPlacingModule&) = delete;
  ScopedPlacingModule& operator=(const ScopedPlacingModule&) = delete;
};

/// "Layout1" made current, its overall viewport showing the sheet 40 x 20
/// around (5, 5), and a model-space line at (100, 100).
struct PaperFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbUCSTableRecord> ucsClass;
  ScopedRxClass<ZaDbUCSTable> ucsTableClass;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ScopedEventSource events;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbObjectId layoutId = db->findLayoutNamed(L"Layout1");
  ZaDbObjectId overall, modelLine;

  // The viewport class joins after the base runtime registered the view
  // protocols: they are registered again with the viewport's, and put back
  // as the base runtime left them at the end.
  PaperFixture() {
    zaDbUnregisterViewRecordViewPE();
    ZaDbAbstractViewportData::rxUninit();
    zaDbRegisterViewportViewPE();
    zaDbRegisterViewRecordViewPE();
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
    name->setString(L"Layout1");
    map_type_ZATLAYOUTID(db.get(), name.get(), 1);
    db->setSysVar(L"CTAB", name.get());
    overall = ZaDbLayout::cast(layoutId.safeOpenObject(ZaDb::kForRead).get())->overallVportId();
    shape(overall, {5, 5, 0}, 40, 20, {5, 5}, 20);
    modelLine = line(db->modelSpaceId(), {100, 100, 0}, {100.5, 100.2, 0});
  }
  ~PaperFixture() {
    zaDbUnregisterViewRecordViewPE();
    zaDbUnregisterViewportViewPE();
    ZaDbAbstractViewportData::rxInit();
    zaDbRegisterViewRecordViewPE();
  }
  void shape(const ZaDbObjectId& id, const ZaGePoint3d& centre, double w, double h, const ZaGePoint2d& viewCentre,
             double viewHeight) {
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    vp->setCenterPoint(centre);
    vp->setWidth(w);
    vp->setHeight(h);
    vp->setViewCenter(viewCentre);
    vp->setViewHeight(viewHeight);
  }
  /// A floating viewport 4 x 3 at `centre` showing model space around
  /// (100, 100) at scale 1.
  ZaDbObjectId floating(const ZaGePoint3d& centre) {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    const ZaDbObjectId id =
        ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get())->appendZaDbEntity(vp.get());
    vp = nullptr;
    shape(id, centre, 4, 3, {100, 100}, 3);
    return id;
  }
  ZaDbObjectId line(const ZaDbObjectId& block, const ZaGePoint3d& s, const ZaGePoint3d& e) {
    ZaSmartPtr<EntTestLine> l(new EntTestLine, kZaRxObjAttach);
    l->setDatabaseDefaults(db.get());
    l->start = s;
    l->end = e;
    return ZaDbBlockTableRecord::cast(block.safeOpenObject(ZaDb::kForWrite).get())->appendZaDbEntity(l.get());
  }
  ZaSmartPtr<ZaDbSelectionSet> pick(const ZaGePoint3d& at, unsigned flags) {
    return ZaDbSelectionSet::select(overall, 1, &at, ZaDbVisualSelection::kPoint, flags, nullptr);
  }
};

}  // namespace zatest_ZaDbPaperSelectionTest
namespace zatest_ZaDbPaperSelectionTest {

// Inside a viewport nothing of paper space is hit; with flag 2 the pick
// goes on into model space and comes back as (viewport, line). Without the
// flag the set stays empty.
TEST(ZaDbPaperSelection, LooksThroughTheViewport) {
  PaperFixture f;
  ScopedPlacingModule module;
  const ZaDbObjectId vp = f.floating({5, 5, 0});
  EXPECT_EQ(f.pick({5, 5, 0}, 0)->numEntities(), 0u);
  ZaSmartPtr<ZaDbSelectionSet> set = f.pick({5, 5, 0}, kLookThroughViewports);
  ASSERT_EQ(set->numEntities(), 1u);
  ZaDbFullSubentPath path;
  ASSERT_TRUE(set->getSubentity(vp, 0, path));
  ASSERT_EQ(path.objectIds().length(), 2u);
  EXPECT_EQ(path.objectIds()[1], f.modelLine);
  // The border of the viewport itself is a paper-space hit.
  EXPECT_TRUE(f.pick({3, 5, 0}, kLookThroughViewports)->isMember(vp));
}

// Catches a look into model space that places it by itself rather than
// through the entities module, or goes on without the module: with the
// module's placement moved 1 to the right on the sheet the line sits under
// (6, 5), not (5, 5); without the module the look fails as the module
// loader says.
TEST(ZaDbPaperSelection, TheEntitiesModulePlacesModelSpace) {
  PaperFixture f;
  const ZaDbObjectId vp = f.floating({5, 5, 0});
  {
    ScopedPlacingModule module;
    PlacingModule::shift = ZaGeVector3d(1, 0, 0);
    EXPECT_EQ(f.pick({5, 5, 0}, kLookThroughViewports)->numEntities(), 0u);
    ZaDbFullSubentPath path;
    ASSERT_TRUE(f.pick({6, 5, 0}, kLookThroughViewports)->getSubentity(vp, 0, path));
    EXPECT_EQ(path.objectIds().last(), f.modelLine);
  }
  EXPECT_ZA_ERROR(f.pick({5, 5, 0}, kLookThroughViewports), eFileNotFound);
  // Without the flag the module is not needed.
  EXPECT_EQ(f.pick({5, 5, 0}, 0)->numEntities(), 0u);
}

// Two viewports over the pick: the one later in the layout's array first.
TEST(ZaDbPaperSelection, LaterViewportFirst) {
  PaperFixture f;
  const ZaDbObjectId first = f.floating({5, 5, 0});
  const ZaDbObjectId second = f.floating({5.5, 5, 0});
  std::unique_ptr<MemoryGsView> view =
      MemoryGsView::createView(f.db.get(), f.overall.safeOpenObject(ZaDb::kForRead).get());
  // The overall viewport shows the sheet.
  EXPECT_EQ(view->blockId(), f.db->paperSpaceId());
  const ZaGePoint3d d = view->worldToDeviceMatrix() * ZaGePoint3d(5.2, 5, 0);
  ZaDbLookupViewport lookup;
  ASSERT_TRUE(lookup.findViewport(view.get(), f.db->paperSpaceId(), view->worldToDeviceMatrix(), {{d.x, d.y}}));
  ASSERT_EQ(lookup.numViewports(), 2);
  EXPECT_EQ(lookup.getViewport(0), second);
  EXPECT_EQ(lookup.getViewport(1), first);
}

// A viewport with a live view answers by that view's viewport, and the
// view given to the lookup is left without a clip region for it.
TEST(ZaDbPaperSelection, LiveViewOfAViewportAnswers) {
  PaperFixture f;
  const ZaDbObjectId first = f.floating({5, 5, 0});
  const ZaDbObjectId second = f.floating({5.5, 5, 0});
  ZaStaticRxObject<FixedGsView> live;
  live.holdsPoints = false;
  ZaDbViewport::cast(second.safeOpenObject(ZaDb::kForRead).get())->setGsView(&live);
  ZaStaticRxObject<FixedGsView> given;
  given.toDevice = MemoryGsView::createView(f.db.get(), f.overall.safeOpenObject(ZaDb::kForRead).get())
                       ->worldToDeviceMatrix();
  const ZaGePoint3d d = given.toDevice * ZaGePoint3d(5.2, 5, 0);
  std::unique_ptr<MemoryGsView> view = MemoryGsView::overView(&given, f.db->paperSpaceId());
  ZaDbLookupViewport lookup;
  ASSERT_TRUE(lookup.findViewport(view.get(), f.db->paperSpaceId(), view->worldToDeviceMatrix(), {{d.x, d.y}}));
  ASSERT_EQ(lookup.numViewports(), 1);
  EXPECT_EQ(lookup.getViewport(0), first);
  // The given view clipped to the first viewport, then cleared again.
  EXPECT_EQ(given.clipRegionsSet, 2);
  live.holdsPoints = true;
  ASSERT_TRUE(lookup.findViewport(view.get(), f.db->paperSpaceId(), view->worldToDeviceMatrix(), {{d.x, d.y}}));
  EXPECT_EQ(lookup.getViewport(0), second);
  ZaDbViewport::cast(second.safeOpenObject(ZaDb::kForRead).get())->setGsView(nullptr);
}

// Picking the clip entity of a viewport clipped by it records both.
TEST(ZaDbPaperSelection, ClipEntityBringsItsViewport) {
  PaperFixture f;
  const ZaDbObjectId vp = f.floating({5, 5, 0});
  const ZaDbObjectId clip = f.line(f.db->paperSpaceId(), {10, 10, 0}, {12, 10, 0});
  {
    ZaSmartPtr<ZaDbViewport> v = ZaDbViewport::cast(vp.safeOpenObject(ZaDb::kForWrite).get());
    v->setNonRectClipEntityId(clip);
    v->setNonRectClipOn();
  }
  ZaSmartPtr<ZaDbSelectionSet> set = f.pick({11, 10, 0}, 0);
  EXPECT_TRUE(set->isMember(clip));
  EXPECT_TRUE(set->isMember(vp));
}

}  // namespace zatest_ZaDbPaperSelectionTest
namespace zatest_ZaDbPaperSelectionTest {

// Select-all walks every layout; group 67 with 1 keeps to paper layouts,
// with 0 to the model layout.
TEST(ZaDbPaperSelection, SelectAllBySpace) {
  PaperFixture f;
  ScopedRxClass<ZaDbParametrizedSFilter> parametrized;
  const ZaDbObjectId paperLine = f.line(f.db->paperSpaceId(), {1, 1, 0}, {2, 1, 0});
  auto space = [&](int value) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(67);
    rb->setInt16(std::int16_t(value));
    return ZaDbSelectionSet::select(f.db.get(), rb.get());
  };
  ZaSmartPtr<ZaDbSelectionSet> all = ZaDbSelectionSet::select(f.db.get(), nullptr);
  EXPECT_TRUE(all->isMember(f.modelLine));
  EXPECT_TRUE(all->isMember(paperLine));
  ZaSmartPtr<ZaDbSelectionSet> paper = space(1);
  EXPECT_FALSE(paper->isMember(f.modelLine));
  EXPECT_TRUE(paper->isMember(paperLine));
  ZaSmartPtr<ZaDbSelectionSet> model = space(0);
  EXPECT_TRUE(model->isMember(f.modelLine));
  EXPECT_FALSE(model->isMember(paperLine));
  EXPECT_ZA_ERROR(ZaDbSelectionSet::select(nullptr, nullptr), eNoDatabase);
}

}  // namespace zatest_ZaDbPaperSelectionTest
