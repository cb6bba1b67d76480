// The database's selection by geometry through the graphics system: with
// the graphics-system module loaded, the view a selection makes for a
// viewport record is a view of the class the module registers by name, set
// up from the record (camera through the view protocol, device 1280 x 1024,
// the database as its drawing context, the record's space as its drawable)
// and holding the module while it lives; the module itself is found by its
// name. Without the module the selection computes its own camera.
#include <gtest/gtest.h>

#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "gs/GsBaseVectorizeView.h"
#include "gs/GsModule.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_gsselectionviewtest {

/// The active viewport record showing (100, 50) with a field of
/// 25.6 x 20, a line wholly inside the window (100, 49)-(110, 52) and one
/// that leaves it.
struct RecordFixture {
  zatest_sysvar_support::SysVarRuntime rt;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbObjectId active, inside, across;

  RecordFixture() {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForRead).get());
    active = table->getAt(L"*Active");
    ZaSmartPtr<ZaDbViewportTableRecord> vtr =
        ZaDbViewportTableRecord::cast(active.safeOpenObject(ZaDb::kForWrite).get());
    vtr->setCenterPoint(ZaGePoint2d(100, 50));
    vtr->setHeight(20);
    vtr->setWidth(25.6);
    vtr = nullptr;
    inside = line(101);
    across = line(109);
  }
  ZaDbObjectId line(double x) {
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<EntTestLine> l(new EntTestLine, kZaRxObjAttach);
    l->setDatabaseDefaults(db.get());
    l->start = ZaGePoint3d(x, 50, 0);
    l->end = ZaGePoint3d(x + 2, 51, 0);
    return model->appendZaDbEntity(l.get());
  }
  std::unique_ptr<MemoryGsView> view() {
    return MemoryGsView::createView(db.get(), active.safeOpenObject(ZaDb::kForRead).get());
  }
  bool windowPicksOnlyTheInsideLine() {
    const ZaGePoint3d window[2] = {{100, 49, 0}, {110, 52, 0}};
    ZaSmartPtr<ZaDbSelectionSet> set =
        ZaDbSelectionSet::select(active, 2, window, ZaDbVisualSelection::kWindow, 0, nullptr);
    return set->objectIdArray().length() == 1 && set->isMember(inside);
  }
};

}  // namespace zatest_gsselectionviewtest
namespace zatest_gsselectionviewtest {

// Catches a selection view that ignores the graphics system's view class,
// sets it up on another device rectangle or camera, or lets the module go
// while the view lives.
TEST(GsSelectionView, MadeFromTheRegisteredViewClass) {
  RecordFixture x;
  zagsInitialize();
  ZaRxModule* gs = zarxLoadGsModuleInternal();
  ASSERT_NE(gs, nullptr);
  EXPECT_EQ(gs, zagsModule());
  {
    const long refs = long(gs->numRefs());
    std::unique_ptr<MemoryGsView> view = x.view();
    ASSERT_NE(view->gsView(), nullptr);
    EXPECT_EQ(long(gs->numRefs()), refs + 1);
    ZaGsDCRect rect;
    view->gsView()->getViewport(rect);
    EXPECT_EQ(rect.m_minX, 0);
    EXPECT_EQ(rect.m_maxX, 1280);
    EXPECT_EQ(std::min(rect.m_minY, rect.m_maxY), 0);
    EXPECT_EQ(std::max(rect.m_minY, rect.m_maxY), 1024);
    const ZaGePoint3d centre = view->worldToDeviceMatrix() * ZaGePoint3d(100, 50, 0);
    EXPECT_NEAR(centre.x, 640, 1e-6);
    EXPECT_NEAR(centre.y, 512, 1e-6);
    EXPECT_EQ(view->blockId(), x.db->modelSpaceId());
    // It draws the record's space in the database's context, for the record.
    ZaGiContext* context = view->gsView()->userGiContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->database(), x.db.get());
    EXPECT_EQ(ZaDbObjectId(view->gsView()->viewportObjectId()), x.active);
    auto* drawn = dynamic_cast<ZaGsBaseVectorizeView*>(view->gsView());
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->numRootDrawables(), 1);
    EXPECT_EQ(drawn->drawableHolders()[0].drawableId, static_cast<ZaDbStub*>(x.db->modelSpaceId()));
    view.reset();
    EXPECT_EQ(long(gs->numRefs()), refs);
  }
  EXPECT_TRUE(x.windowPicksOnlyTheInsideLine());
  zagsUninitialize();
  EXPECT_EQ(zarxLoadGsModuleInternal(), nullptr);
  EXPECT_EQ(x.view()->gsView(), nullptr);
  EXPECT_TRUE(x.windowPicksOnlyTheInsideLine());
}

}  // namespace zatest_gsselectionviewtest
