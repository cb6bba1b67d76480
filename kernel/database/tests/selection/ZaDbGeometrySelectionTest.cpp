// Selection by geometry on a small plan-view fixture: window against
// crossing, fence and polygons, box direction, the pick box, the point pick
// that stops at the first hit, filters, and the reactor's nested paths.
#include <gtest/gtest.h>

#include <set>

#include "database/draworder/ZaDbSortentsTable.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/selection/ZaDbGeometrySelection.h"
#include "database/selection/ZaDbMemoryGsView.h"
#include "database/selection/ZaDbVisualSelectionImpl.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "FixedGsView.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGeometrySelectionTest {

using Mode = ZaDbVisualSelection::Mode;

/// Lines at known places; the plan view maps world (x, y) to device
/// (640 + 10x, 512 - 10y).
struct Fixture {
  EntityFixture f;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionMethod> methodClass;
  ScopedRxClass<ZaDbVisualSelection> visualClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ZaDbObjectId model = f.db->modelSpaceId();
  ZaDbObjectId a = line({1, 1, 0}, {3, 1, 0});
  ZaDbObjectId b = line({2, 2, 0}, {6, 6, 0});
  ZaDbObjectId c = line({10, 0, 0}, {10, 4, 0});
  ZaDbObjectId d = line({-5, -5, 0}, {-4, -4, 0});
  ZaDbObjectId e = line({2, 2.5, 0}, {3, 2.5, 0});
  MemoryGsView view{model, ZaGeMatrix3d(), 128.0, 102.4};

  ZaDbObjectId line(const ZaGePoint3d& s, const ZaGePoint3d& t) {
    auto* l = new EntTestLine;
    l->start = s;
    l->end = t;
    return f.db->append(f.db->modelSpaceId(), l);
  }
  ZaSmartPtr<ZaDbSelectionSet> select(Mode mode, std::vector<ZaGePoint3d> pts, unsigned flags = 0,
                                      ZaRxObject* filter = nullptr) {
    return ZaDbSelectionSet::selectInView(view, model, model, int(pts.size()), pts.data(), mode, flags, filter);
  }
  std::set<ZaDbObjectId> ids(const ZaDbSelectionSet* set) {
    std::set<ZaDbObjectId> out;
    for (const ZaDbObjectId& id : set->objectIdArray()) out.insert(id);
    return out;
  }
};

/// A view that only records what selection passes it.
class RecordingView : public ZaDbSelectionView {
 public:
  ZaGeMatrix3d worldToDeviceMatrix() const override { return ZaGeMatrix3d(); }
  ZaGeMatrix3d viewingMatrix() const override { return ZaGeMatrix3d(); }
  void select(const ZaGePoint2d* points, int count, ZaGsSelectionReactor* r, ZaGsSelectionMode m) override {
    seen.assign(points, points + count);
    mode = m;
    reactor = r;
  }
  bool pointInViewport(const ZaGePoint2d&) const override { return true; }
  void setViewportClipRegion(int, const int*, const ZaGePoint2d*) override {}
  std::vector<ZaGePoint2d> seen;
  ZaGsSelectionMode mode = ZaGsSelectionMode::kPoint;
  ZaGsSelectionReactor* reactor = nullptr;
};

/// An in-memory view that records the points it is given.
class RecordingMemoryView : public MemoryGsView {
 public:
  using MemoryGsView::MemoryGsView;
  void select(const ZaGePoint2d* points, int count, ZaGsSelectionReactor*, ZaGsSelectionMode) override {
    seen.assign(points, points + count);
  }
  std::vector<ZaGePoint2d> seen;
};

/// Rejects one entity.
class RejectOne : public ZaDbSelectionFilter {
 public:
  ZaDbObjectId rejected;
  bool accept(const ZaDbObjectId& id) const override { return id != rejected; }
};

}  // namespace zatest_ZaDbGeometrySelectionTest
namespace zatest_ZaDbGeometrySelectionTest {

// What each kind of selection takes: a window only what lies wholly
// inside, a crossing what it meets, a fence what a segment crosses, a
// polygon inside or meeting; lines are judged by the line, not its box.
// Expected sets worked out by hand from the fixture's coordinates.
TEST(ZaDbGeometrySelection, WindowCrossingFencePolygon) {
  Fixture x;
  const struct {
    const char* name;
    Mode mode;
    std::vector<ZaGePoint3d> points;
    std::set<ZaDbObjectId> expected;
  } cases[] = {
      {"window", ZaDbVisualSelection::kWindow, {{0, 0, 0}, {7, 7, 0}}, {x.a, x.b, x.e}},
      {"window partly", ZaDbVisualSelection::kWindow, {{5, 0, 0}, {11, 3, 0}}, {}},
      {"crossing", ZaDbVisualSelection::kCrossing, {{5, 4, 0}, {11, 6, 0}}, {x.b, x.c}},
      {"crossing the box only", ZaDbVisualSelection::kCrossing, {{5, 2, 0}, {6, 3, 0}}, {}},
      {"fence through the box only", ZaDbVisualSelection::kFence, {{5, 2.5, 0}, {6.5, 2.5, 0}}, {}},
      {"box left to right", ZaDbVisualSelection::kBox, {{1.5, 0.5, 0}, {7, 7, 0}}, {x.b, x.e}},
      {"box right to left", ZaDbVisualSelection::kBox, {{7, 7, 0}, {1.5, 0.5, 0}}, {x.a, x.b, x.e}},
      {"fence", ZaDbVisualSelection::kFence, {{0, 3, 0}, {12, 3, 0}}, {x.b, x.c}},
      {"concave window polygon", ZaDbVisualSelection::kWindowPolygon,
       {{0, 0, 0}, {4, 0, 0}, {4, 1.5, 0}, {1.5, 1.5, 0}, {1.5, 8, 0}, {0, 8, 0}}, {x.a}},
      {"fence of one point", ZaDbVisualSelection::kFence, {{0, 3, 0}}, {}},
      {"window polygon", ZaDbVisualSelection::kWindowPolygon, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}}, {x.a, x.e}},
      {"window polygon of two", ZaDbVisualSelection::kWindowPolygon, {{0, 0, 0}, {8, 0, 0}}, {}},
      {"crossing polygon", ZaDbVisualSelection::kCrossingPolygon, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}},
       {x.a, x.b, x.e}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(x.ids(x.select(row.mode, row.points).get()), row.expected);
  }
  EXPECT_ZA_ERROR(x.select(ZaDbVisualSelection::kBox, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}), eInvalidInput);
}

// Each recorded entity carries one visual selection with the mode, the
// world points and the viewport given.
TEST(ZaDbGeometrySelection, RecordsItsVisualSelection) {
  Fixture x;
  ZaSmartPtr<ZaDbSelectionSet> set = x.select(ZaDbVisualSelection::kWindow, {{0, 0, 0}, {7, 7, 0}});
  ZaSmartPtr<ZaDbVisualSelectionImpl> method = ZaDbVisualSelectionImpl::cast(set->method(x.a).get());
  ASSERT_TRUE(method);
  EXPECT_EQ(method.get(), set->method(x.b).get());
  EXPECT_EQ(method->mode(), ZaDbVisualSelection::kWindow);
  ASSERT_EQ(method->points().length(), 2u);
  EXPECT_EQ(method->points()[1], ZaGePoint3d(7, 7, 0));
  EXPECT_EQ(method->viewportId(), x.model);
}

// An in-memory view takes the device points as they are; any other view
// gets them rounded half away from zero, and a coordinate beyond 64 bits
// fails. The recording views map world to device unchanged.
TEST(ZaDbGeometrySelection, OtherViewsTakeWholeDevicePoints) {
  Fixture x;
  const std::vector<ZaGePoint3d> fence = {{2.5, -2.5, 0}, {-1.4, 7.6, 0}, {0.49, -0.5, 0}};
  RecordingView rec;
  ZaDbSelectionSet::selectInView(rec, x.model, x.model, 3, fence.data(), ZaDbVisualSelection::kFence, 0, nullptr);
  EXPECT_EQ(rec.seen, (std::vector<ZaGePoint2d>{{3, -3}, {-1, 8}, {0, -1}}));
  RecordingMemoryView memory(x.model, ZaGeMatrix3d(), 0.0, 0.0);
  std::vector<ZaGePoint2d> exact = {{2.5, -2.5}, {-1.4, 7.6}};
  MemoryGsView::select(&memory, exact.data(), 2, nullptr, ZaGsSelectionMode::kFence);
  EXPECT_EQ(memory.seen, exact);
  exact[1].x = 1e300;
  EXPECT_ZA_ERROR(MemoryGsView::select(&rec, exact.data(), 2, nullptr, ZaGsSelectionMode::kFence),
                  eArithmeticOverflow);
}

// A point pick becomes the pick box around the device point and takes only
// the first entity under it; the filter keeps entities out.
TEST(ZaDbGeometrySelection, PointPickAndFilter) {
  Fixture x;
  RecordingView rec;
  const ZaGePoint3d p(100, 200, 0);
  ZaDbSelectionSet::selectInView(rec, x.model, x.model, 1, &p, ZaDbVisualSelection::kPoint, 0, nullptr);
  ASSERT_EQ(rec.seen.size(), 2u);
  EXPECT_EQ(rec.mode, ZaGsSelectionMode::kPoint);
  EXPECT_EQ(rec.seen[0], ZaGePoint2d(97, 197));
  EXPECT_EQ(rec.seen[1], ZaGePoint2d(103, 203));
  // B and E both lie under (2.5, 2.5); B comes first, until the draw order
  // puts E first.
  EXPECT_EQ(x.ids(x.select(ZaDbVisualSelection::kPoint, {{2.5, 2.5, 0}}).get()), std::set<ZaDbObjectId>{x.b});
  {
    ScopedRxClass<ZaDbDictionary> dictionaryClass;
    ScopedRxClass<ZaDbSortentsTable> tableClass;
    ZaArray<ZaDbObjectId> first;
    first.append(x.e);
    x.f.write<ZaDbBlockTableRecord>(x.model)->getSortentsTable(true)->moveToBottom(first);
    EXPECT_EQ(x.ids(x.select(ZaDbVisualSelection::kPoint, {{2.5, 2.5, 0}}).get()), std::set<ZaDbObjectId>{x.e});
  }
  ZaStaticRxObject<RejectOne> filter;
  filter.rejected = x.b;
  EXPECT_EQ(x.ids(x.select(ZaDbVisualSelection::kWindow, {{0, 0, 0}, {7, 7, 0}}, 0, &filter).get()),
            (std::set<ZaDbObjectId>{x.a, x.e}));
  EXPECT_ZA_ERROR(x.select(ZaDbVisualSelection::kWindow, {{0, 0, 0}, {7, 7, 0}}, 0, x.f.db.get()),
                  eNotThatKindOfClass);
}

// With nested paths asked for, a line inside a reference inside a
// reference is recorded as (outer, inner, line) without a method; hits
// under another block are skipped.
TEST(ZaDbGeometrySelection, NestedPathFromTheReactor) {
  Fixture x;
  ZaSmartPtr<ZaDbSelectionSet> set = ZaDbSelectionSet::createObject(x.f.db.get());
  ZaGiLocalDrawableDesc root, outer, inner, leaf;
  root.persistentId = x.model;
  outer.ZaGiDrawableDesc::parent = &root;
  outer.persistentId = x.c;
  inner.ZaGiDrawableDesc::parent = &outer;
  inner.persistentId = x.d;
  leaf.ZaGiDrawableDesc::parent = &inner;
  leaf.persistentId = x.a;
  SelectionContext context;
  context.block = x.model;
  context.set = set.get();
  context.mode = ZaDbVisualSelection::kWindow;
  context.flags = kRecordNestedPaths;
  std::unique_ptr<ZaGsSelectionReactor> reactor = makeSelectionReactor(context);
  EXPECT_EQ(reactor->selected(static_cast<const ZaGiPathNode&>(leaf), nullptr), 0u);
  ZaDbFullSubentPath path;
  ASSERT_TRUE(set->getSubentity(x.c, 0, path));
  ASSERT_EQ(path.objectIds().length(), 3u);
  EXPECT_EQ(path.objectIds()[0], x.c);
  EXPECT_EQ(path.objectIds()[1], x.d);
  EXPECT_EQ(path.objectIds()[2], x.a);
  EXPECT_FALSE(set->method(x.c));
  root.persistentId = x.b;
  EXPECT_EQ(reactor->selected(static_cast<const ZaGiPathNode&>(leaf), nullptr), ZaGsSelectionReactor::kSkip);
  // Without sub-entity flags the path form leaves the hit to the descriptor.
  context.flags = 0;
  EXPECT_EQ(reactor->selected(static_cast<const ZaGiPathNode&>(leaf), nullptr), ZaGsSelectionReactor::kNotHandled);
}

// A nesting list puts the references in front of the picked path; a first
// id outside the list adds nothing.
TEST(ZaDbGeometrySelection, PrependNesting) {
  Fixture x;
  ZaArray<ZaDbObjectId> nesting;
  for (const ZaDbObjectId& id : {x.a, x.d, x.c, x.model}) nesting.append(id);
  ZaDbFullSubentPath path(x.a, ZaDb::kEdgeSubentType, 1);
  prependNesting(path, nesting);
  ASSERT_EQ(path.objectIds().length(), 3u);
  EXPECT_EQ(path.objectIds()[0], x.c);
  EXPECT_EQ(path.objectIds()[2], x.a);
  ZaDbFullSubentPath stranger(x.e, ZaDb::kEdgeSubentType, 1);
  prependNesting(stranger, nesting);
  EXPECT_EQ(stranger.objectIds().length(), 1u);
}

// The lookup's centre of device points and the rounding-free 3D form.
TEST(ZaDbGeometrySelection, LookupCentre) {
  EXPECT_EQ(ZaDbLookupViewport::centerPoint({{0, 0}, {10, 4}, {2, 8}}), ZaGePoint3d(5, 4, 0));
  EXPECT_EQ(ZaDbLookupViewport::pt3d({1, 2}), ZaGePoint3d(1, 2, 0));
}

}  // namespace zatest_ZaDbGeometrySelectionTest

namespace zatest_ZaDbGeometrySelectionTest {

// A viewport table record's camera sets up the in-memory view: its centre
// lands in the middle of the 1280 x 1024 device, and a window given in
// world points through the record picks the model-space line inside it.
TEST(ZaDbGeometrySelection, ThroughAViewportRecord) {
  zatest_sysvar_support::SysVarRuntime rt;
  ScopedRxClass<EntTestLine> lineClass;
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionSetIterator> iteratorClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject(ZaDb::kForRead).get());
  const ZaDbObjectId active = table->getAt(L"*Active");
  table = nullptr;
  {
    ZaSmartPtr<ZaDbViewportTableRecord> vtr =
        ZaDbViewportTableRecord::cast(active.safeOpenObject(ZaDb::kForWrite).get());
    vtr->setCenterPoint(ZaGePoint2d(100, 50));
    vtr->setHeight(20);
    vtr->setWidth(25.6);
  }
  ZaDbObjectId inside, across;
  {
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    for (auto [id, x] : {std::pair<ZaDbObjectId*, double>{&inside, 101}, {&across, 109}}) {
      ZaSmartPtr<EntTestLine> l(new EntTestLine, kZaRxObjAttach);
      l->setDatabaseDefaults(db.get());
      l->start = ZaGePoint3d(x, 50, 0);
      l->end = ZaGePoint3d(x + 2, 51, 0);
      *id = model->appendZaDbEntity(l.get());
    }
  }
  std::unique_ptr<MemoryGsView> view =
      MemoryGsView::createView(db.get(), active.safeOpenObject(ZaDb::kForRead).get());
  EXPECT_EQ(view->blockId(), db->modelSpaceId());
  const ZaGePoint3d centre = view->worldToDeviceMatrix() * ZaGePoint3d(100, 50, 0);
  EXPECT_NEAR(centre.x, 640, 1e-9);
  EXPECT_NEAR(centre.y, 512, 1e-9);
  const ZaGePoint3d corner = view->worldToDeviceMatrix() * ZaGePoint3d(101, 51, 0);
  EXPECT_NEAR(corner.x, 690, 1e-9);
  EXPECT_NEAR(corner.y, 462, 1e-9);
  const ZaGePoint3d window[2] = {{100, 49, 0}, {110, 52, 0}};
  ZaSmartPtr<ZaDbSelectionSet> set =
      ZaDbSelectionSet::select(active, 2, window, ZaDbVisualSelection::kWindow, 0, nullptr);
  EXPECT_EQ(set->objectIdArray().length(), 1u);
  EXPECT_TRUE(set->isMember(inside));
  EXPECT_ZA_ERROR(MemoryGsView::createView(nullptr, nullptr), eNoDatabase);
  {
    // A class under the graphics system's view name that makes no view.
    ZaRxClass* impostor = newZaRxClass(L"ZaGsViewImpl", EntTestLine::desc(),
                                       +[] { return ZaRxObjectPtr(new EntTestLine, kZaRxObjAttach); });
    EXPECT_ZA_ERROR(MemoryGsView::createView(db.get(), active.safeOpenObject(ZaDb::kForRead).get()),
                    eNotThatKindOfClass);
    deleteZaRxClass(impostor);
  }

  // With a live view on the record, its device matrix places the pick box:
  // world units there, so a pick 1.5 off the line reaches it, which the
  // record's own camera (50 device units a world unit) does not.
  const ZaGePoint3d nearby(102, 52, 0);
  auto pickNearby = [&] {
    return ZaDbSelectionSet::select(active, 1, &nearby, ZaDbVisualSelection::kPoint, 0, nullptr)->isMember(inside);
  };
  EXPECT_FALSE(pickNearby());
  ZaStaticRxObject<FixedGsView> live;
  {
    ZaSmartPtr<ZaDbObject> vtr = active.safeOpenObject(ZaDb::kForRead);
    ZaDbAbstractViewportData::cast(vtr.get())->setGsView(vtr.get(), &live);
  }
  EXPECT_TRUE(pickNearby());
  ZaSmartPtr<ZaDbObject> vtr = active.safeOpenObject(ZaDb::kForRead);
  ZaDbAbstractViewportData::cast(vtr.get())->setGsView(vtr.get(), nullptr);
}

}  // namespace zatest_ZaDbGeometrySelectionTest
namespace zatest_ZaDbGeometrySelectionTest {

// What a pick in paper space carries over from model space: a whole member
// as (viewport, member), a member's paths with the viewport put in front;
// no layout under the block gives no viewports.
TEST(ZaDbGeometrySelection, CarriedThroughAViewport) {
  Fixture x;
  ZaSmartPtr<ZaDbSelectionSet> nested = ZaDbSelectionSet::createObject(x.f.db.get());
  nested->append(x.a, nullptr);
  nested->append(ZaDbFullSubentPath(x.b, ZaDb::kEdgeSubentType, 3), nullptr);
  ZaSmartPtr<ZaDbSelectionSet> set = ZaDbSelectionSet::createObject(x.f.db.get());
  const ZaDbObjectId viewport = x.e;
  zadb_geomselect::carryOver(set.get(), nested.get(), viewport);
  ASSERT_EQ(set->numEntities(), 1u);
  ZaDbFullSubentPath first, second;
  ASSERT_TRUE(set->getSubentity(viewport, 0, first));
  ASSERT_TRUE(set->getSubentity(viewport, 1, second));
  EXPECT_EQ(first.objectIds().length(), 2u);
  EXPECT_EQ(first.objectIds()[1], x.a);
  EXPECT_EQ(second.objectIds()[1], x.b);
  EXPECT_EQ(second.subentId().index(), 3);
  ZaDbLookupViewport lookup;
  EXPECT_FALSE(lookup.findViewport(&x.view, x.model, x.view.worldToDeviceMatrix(), {{640, 512}}));
  EXPECT_EQ(lookup.numViewports(), 0);
}

}  // namespace zatest_ZaDbGeometrySelectionTest
