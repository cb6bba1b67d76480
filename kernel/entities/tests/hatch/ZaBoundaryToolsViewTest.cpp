// The editing context the boundary tools read from a drawing: the block
// that editing goes to and the normal of the current UCS, in model space,
// on a sheet and in a floating viewport of the sheet; the entities the
// active view shows, and hatch loops found from a point among them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/hatch/ZaBoundaryTools.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchPickPoint.h"
#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "runtime/rx/RxInit.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbXrecord.h"

namespace zatest_ZaBoundaryToolsViewTest {

/// The classes a new drawing with its layouts needs, and the variables.
struct ViewRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> reactor;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbViewport> viewport;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  bool ownsViewRecordPE = ZaDbAbstractViewportDataForAbstractViewTabRec::desc() == nullptr;
  ZaSmartPtr<ZaDbDatabase> db;
  ViewRuntime() {
    // The viewports' view protocol registers its base class as well.
    zaDbRegisterViewportViewPE();
    if (ownsViewRecordPE) zaDbRegisterViewRecordViewPE();
    zadbInitSysVarDict();
    db = host.createDatabase(true);
  }
  ~ViewRuntime() {
    db = ZaSmartPtr<ZaDbDatabase>();
    zadbUninitSysVarDict();
    if (ownsViewRecordPE) zaDbUnregisterViewRecordViewPE();
    zaDbUnregisterViewportViewPE();
  }
};

ZaSmartPtr<ZaResBuf> rbText(const wchar_t* text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(1);
  rb->setString(text);
  return rb;
}

/// Gives the viewport object of `id` the UCS with axes `x` and `y`.
void setUcs(const ZaDbObjectId& id, const ZaGeVector3d& x, const ZaGeVector3d& y) {
  ZaSmartPtr<ZaDbObject> vp = id.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbAbstractViewportData> view =
      ZaDbAbstractViewportData::cast(vp->queryX(ZaDbAbstractViewportData::desc()));
  ASSERT_TRUE(view);
  view->setUcs(vp.get(), ZaGePoint3d(1, 2, 3), x, y);
}

void expectVector(const ZaGeVector3d& a, const ZaGeVector3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}
}  // namespace zatest_ZaBoundaryToolsViewTest
namespace zatest_ZaBoundaryToolsViewTest {

// Catches: the sheet's block taken while a floating viewport is active, or
// model space while the sheet itself is; the UCS normal read on the sheet
// (it is z there) or not from the active viewport. A UCS turned 90 degrees
// about x has the normal (0, -1, 0).
TEST(ZaBoundaryToolsView, ActiveBlockAndUcsNormalFollowTheActiveViewport) {
  ViewRuntime rt;
  ZaDbDatabase* db = rt.db.get();
  const ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kZAxis, normal(0, -1, 0);
  ZaSmartPtr<ZaDbObject> table = db->getViewportTableId().safeOpenObject();
  setUcs(ZaDbViewportTable::cast(table.get())->getActiveViewportId(), x, y);
  EXPECT_EQ(ZaBoundaryTools::activeBlockTableRecord(db), db->modelSpaceId());
  expectVector(ZaBoundaryTools::ucsNormal(db), normal);

  ZaSmartPtr<ZaResBuf> sheet = rbText(L"Layout1");
  map_type_ZATLAYOUTID(db, sheet.get(), 1);
  db->setSysVar(L"CTAB", sheet.get());
  ASSERT_FALSE(db->getTILEMODE());
  {
    // The sheet's own viewport turned as well: the sheet still edits in z.
    ZaSmartPtr<ZaDbObject> layout = db->findLayoutNamed(L"Layout1").safeOpenObject();
    setUcs(ZaDbLayout::cast(layout.get())->activeViewportId(), x, y);
  }
  EXPECT_EQ(ZaBoundaryTools::activeBlockTableRecord(db), db->paperSpaceId());
  expectVector(ZaBoundaryTools::ucsNormal(db), ZaGeVector3d::kZAxis);

  ZaDbObjectId floating;
  {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    floating = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get())
                   ->appendZaDbEntity(vp.get());
  }
  setUcs(floating, x, y);
  {
    ZaSmartPtr<ZaDbObject> layout = db->findLayoutNamed(L"Layout1").safeOpenObject(ZaDb::kForWrite);
    ZaDbLayout::cast(layout.get())->setActiveViewportId(floating);
  }
  EXPECT_EQ(ZaBoundaryTools::activeBlockTableRecord(db), db->modelSpaceId());
  expectVector(ZaBoundaryTools::ucsNormal(db), normal);
}

}  // namespace zatest_ZaBoundaryToolsViewTest
namespace zatest_ZaBoundaryToolsViewTest {

constexpr double kPi = 3.14159265358979323846;

/// Rejects a set of entities.
class RejectSome : public ZaDbSelectionFilter {
 public:
  std::set<ZaDbObjectId> rejected;
  bool rejectAll = false;
  bool accept(const ZaDbObjectId& id) const override { return !rejectAll && !rejected.count(id); }
};

/// A new drawing whose model-space view shows x -10 to 40 and y -10 to 30
/// (25.6 device units a drawing unit), with a figure of three lines and a
/// half circle around the rectangle 0..20 x 0..20 plus the half disc to its
/// right, a circle of radius 3 at (8, 10) inside it, a short line in the
/// view's border strip and a line far outside the view.
struct FigureRuntime : ViewRuntime {
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> lineClass;
  ScopedRxClass<ZaDbArc> arcClass;
  ScopedRxClass<ZaDbCircle> circleClass;
  ScopedRxClass<ZaDbHatch> hatchClass;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionMethod> methodClass;
  ScopedRxClass<ZaDbVisualSelection> visualClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  std::vector<ZaDbObjectId> figure;
  ZaDbObjectId island, border, far, lastHatch;

  FigureRuntime() {
    {
      ZaSmartPtr<ZaDbObject> table = db->getViewportTableId().safeOpenObject();
      ZaSmartPtr<ZaDbObject> active =
          ZaDbViewportTable::cast(table.get())->getActiveViewportId().safeOpenObject(ZaDb::kForWrite);
      ZaSmartPtr<ZaDbViewportTableRecord> record = ZaDbViewportTableRecord::cast(active.get());
      record->setCenterPoint(ZaGePoint2d(15, 10));
      record->setHeight(40);
      record->setWidth(50);
    }
    figure.push_back(line({0, 0}, {20, 0}));
    figure.push_back(line({0, 0}, {0, 20}));
    figure.push_back(line({0, 20}, {20, 20}));
    ZaSmartPtr<ZaDbArc> arc(new ZaDbArc(ZaGePoint3d(20, 10, 0), ZaGeVector3d::kZAxis, 10, -kPi / 2, kPi / 2),
                            kZaRxObjAttach);
    figure.push_back(add(arc.get()));
    ZaSmartPtr<ZaDbCircle> circle(new ZaDbCircle(ZaGePoint3d(8, 10, 0), ZaGeVector3d::kZAxis, 3), kZaRxObjAttach);
    island = add(circle.get());
    border = line({-9.99, -9.99}, {-9.9, -9.9});
    far = line({500, 500}, {510, 500});
  }
  ZaDbObjectId add(ZaDbEntity* e) {
    e->setDatabaseDefaults(db.get());
    ZaSmartPtr<ZaDbObject> ms = db->modelSpaceId().safeOpenObject(ZaDb::kForWrite);
    return ZaDbBlockTableRecord::cast(ms.get())->appendZaDbEntity(e);
  }
  ZaDbObjectId line(const ZaGePoint2d& a, const ZaGePoint2d& b) {
    ZaSmartPtr<ZaDbLine> l(new ZaDbLine(ZaGePoint3d(a.x, a.y, 0), ZaGePoint3d(b.x, b.y, 0)), kZaRxObjAttach);
    return add(l.get());
  }
  void setPickBox(int size) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(70);
    rb->setInt16(std::int16_t(size));
    db->setSysVar(L"PICKBOX", rb.get());
  }
  std::set<ZaDbObjectId> inView(const ZaDbSelectionFilter* filter) {
    ZaSmartPtr<ZaDbSelectionSet> set;
    EXPECT_EQ(ZaBoundaryTools::getEntitiesInViewWindow(db.get(), set, filter), eOk);
    std::set<ZaDbObjectId> ids;
    if (!set) return ids;
    for (const ZaDbObjectId& id : set->objectIdArray()) ids.insert(id);
    return ids;
  }
};

}  // namespace zatest_ZaBoundaryToolsViewTest
namespace zatest_ZaBoundaryToolsViewTest {

// Catches: the window not inset by the pick box (PICKBOX + 1 device units:
// 4 units are 0.156 drawing units here, 1 unit 0.039, and the border line
// reaches 0.1 into the view), a window instead of a crossing (the arc and
// lines cross nothing, but the far line must stay out), or the filter
// ignored; the entity array in the set's order, each open.
TEST(ZaBoundaryToolsView, EntitiesInViewWindowCrossTheInsetView) {
  FigureRuntime rt;
  std::set<ZaDbObjectId> drawn(rt.figure.begin(), rt.figure.end());
  drawn.insert(rt.island);
  const struct {
    int pickBox;
    bool borderIn;
  } rows[] = {{3, false}, {0, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pickBox);
    rt.setPickBox(row.pickBox);
    std::set<ZaDbObjectId> expected = drawn;
    if (row.borderIn) expected.insert(rt.border);
    EXPECT_EQ(rt.inView(nullptr), expected);
  }
  ZaStaticRxObject<RejectSome> filter;
  filter.rejected.insert(rt.island);
  EXPECT_EQ(rt.inView(&filter).count(rt.island), 0u);

  ZaSmartPtr<ZaDbSelectionSet> set;
  ASSERT_EQ(ZaBoundaryTools::getEntitiesInViewWindow(rt.db.get(), set, nullptr), eOk);
  const ZaArray<ZaSmartPtr<ZaDbEntity>> entities = ZaBoundaryTools::getEntityArr(set.get());
  const ZaArray<ZaDbObjectId> ids = set->objectIdArray();
  ASSERT_EQ(entities.length(), ids.length());
  for (unsigned i = 0; i < ids.length(); ++i) EXPECT_EQ(entities[i]->objectId(), ids[i]);
}

// Catches: the view form of the pick-point search not finding the loop
// around the point among what the view shows, islands lost or kept when not
// asked for, a loop found outside the figure, a hatch with loops in view
// failing to take more, nothing in view not reported as an empty set, or
// no view not reported as eInvalidView; a hatch outside the drawing takes
// its defaults. Areas: square
// 400 plus half disc 50 pi, disc 9 pi.
TEST(ZaBoundaryToolsView, PickPointThroughTheView) {
  FigureRuntime rt;
  const struct Row {
    const char* name;
    ZaGePoint3d pick;
    bool islands;
    ZaResult result;
    std::vector<int> types;
    double area;
  } rows[] = {
      {"outer loop only", {2, 2, 0}, false, eOk, {0x5}, 400 + 50 * kPi},
      {"with the island", {2, 2, 0}, true, eOk, {0x5, 0x14}, 400 + 50 * kPi - 9 * kPi},
      {"inside the island", {8, 11, 0}, true, eOk, {0x5}, 9 * kPi},
      {"outside the figure", {35, -5, 0}, true, eNoOuterContour, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbHatch> fresh(new ZaDbHatch, kZaRxObjAttach);
    fresh->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    const ZaDbObjectId id = rt.add(fresh.get());
    fresh = nullptr;
    if (!row.types.empty()) rt.lastHatch = id;
    ZaSmartPtr<ZaDbHatch> h = ZaDbHatch::cast(id.safeOpenObject(ZaDb::kForWrite).get());
    EXPECT_EQ(zadbAppendLoopFromPickPoint(rt.db.get(), h.get(), row.pick, ZaGePlane(), row.islands, false, nullptr),
              row.result);
    ASSERT_EQ(h->numLoops(), int(row.types.size()));
    for (int i = 0; i < h->numLoops(); ++i) EXPECT_EQ(h->loopTypeAt(i), row.types[i]) << "loop " << i;
    if (row.types.empty()) continue;
    double area = 0.0;
    ASSERT_EQ(h->getArea(area), eOk);
    EXPECT_NEAR(area, row.area, 1e-5 * row.area);  // the hatch's area follows its arcs' polygons
  }

  {
    // A hatch with loops lies in view itself while it is open for write.
    ZaSmartPtr<ZaDbHatch> again = ZaDbHatch::cast(rt.lastHatch.safeOpenObject(ZaDb::kForWrite).get());
    const int before = again->numLoops();
    ASSERT_GT(before, 0);
    EXPECT_EQ(zadbAppendLoopFromPickPoint(rt.db.get(), again.get(), {8, 11, 0}, ZaGePlane(), true, false, nullptr),
              eOk);
    EXPECT_EQ(again->numLoops(), before + 1);
  }

  ZaSmartPtr<ZaDbHatch> outside(new ZaDbHatch, kZaRxObjAttach);
  ZaStaticRxObject<RejectSome> none;
  none.rejectAll = true;
  EXPECT_EQ(zadbAppendLoopFromPickPoint(rt.db.get(), outside.get(), {2, 2, 0}, ZaGePlane(), true, false, &none),
            eEmptySet);
  EXPECT_FALSE(outside->layerId().isNull());  // the defaults were taken

  // Without the drawing's active viewport record there is no view.
  {
    ZaSmartPtr<ZaDbObject> table = rt.db->getViewportTableId().safeOpenObject();
    ZaSmartPtr<ZaDbObject> active =
        ZaDbViewportTable::cast(table.get())->getActiveViewportId().safeOpenObject(ZaDb::kForWrite);
    ASSERT_EQ(active->erase(), eOk);
  }
  ZaSmartPtr<ZaDbSelectionSet> set;
  EXPECT_EQ(ZaBoundaryTools::getEntitiesInViewWindow(rt.db.get(), set, nullptr), eInvalidView);
  EXPECT_FALSE(set);
  EXPECT_EQ(zadbAppendLoopFromPickPoint(rt.db.get(), outside.get(), {2, 2, 0}, ZaGePlane(), true, false, nullptr),
            eInvalidView);
}

}  // namespace zatest_ZaBoundaryToolsViewTest
