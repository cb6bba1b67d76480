// The view protocol of view and tiled viewport records: the camera as the
// protocol presents it, a named view's fixed answers, the viewport's
// drawing aids and UCS fall-back, extents and plot data; and the records'
// own UCS rules.
#include <gtest/gtest.h>

#include "database/objects/ZaDbSun.h"

#include <numbers>

#include "database/root/ZaAuditInfo.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbViewRecordViewDataTest {
using namespace zatest_sysvar_support;

struct ViewDataRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaDbUCSTableRecord> ucs;
  ScopedRxClass<ZaDbUCSTable> ucsTable;
  ScopedRxClass<ZaDbAbstractViewTable> abstractTable;
  ScopedRxClass<ZaDbViewTableRecord> view;
  ScopedRxClass<ZaDbViewTable> viewTable;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  // The view record class joins after the base runtime registered the
  // protocols: attach them again.
  ViewDataRuntime() {
    zaDbUnregisterViewRecordViewPE();
    zaDbRegisterViewRecordViewPE();
  }
};

ZaDbAbstractViewportData* dataOf(const ZaRxObject* object) {
  // The protocol objects are static: the smart pointer's reference is none.
  return ZaDbAbstractViewportData::cast(object->queryX(ZaDbAbstractViewportData::desc())).get();
}

void expectNear(const ZaGePoint3d& got, const ZaGePoint3d& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.z, want.z, 1e-9);
}
void expectNear(const ZaGeVector3d& got, const ZaGeVector3d& want) {
  expectNear(ZaGePoint3d::kOrigin + got, ZaGePoint3d::kOrigin + want);
}
}  // namespace zatest_ZaDbViewRecordViewDataTest
namespace zatest_ZaDbViewRecordViewDataTest {

// Catches a target that is not moved back by the offset, a twist measured
// the wrong way and a field size that loses the record's aspect ratio.
TEST(ZaDbViewRecordViewData, SetViewStoresTargetCentreAndFieldSize) {
  ViewDataRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  ZaDbAbstractViewportData* pe = dataOf(vp.get());
  ASSERT_NE(pe, nullptr);
  const ZaGePoint3d t(5, 5, 0);
  pe->setView(vp.get(), t, ZaGeVector3d::kZAxis, ZaGeVector3d::kYAxis, 10, 5, false, ZaGeVector2d(0, 0));
  expectNear(vp->target(), t);
  EXPECT_EQ(vp->centerPoint(), ZaGePoint2d(0, 0));
  EXPECT_EQ(vp->width(), 10);
  EXPECT_EQ(vp->height(), 5);
  EXPECT_NEAR(vp->viewTwist(), 0.0, 1e-12);
  expectNear(pe->target(vp.get()), t);

  pe->setView(vp.get(), t, ZaGeVector3d::kZAxis, ZaGeVector3d::kYAxis, 10, 5, true, ZaGeVector2d(2, 1));
  expectNear(vp->target(), ZaGePoint3d(3, 4, 0));
  EXPECT_EQ(vp->centerPoint(), ZaGePoint2d(2, 1));
  expectNear(pe->target(vp.get()), t);
  EXPECT_EQ(pe->viewOffset(vp.get()), ZaGeVector2d(2, 1));
  EXPECT_TRUE(pe->isPerspective(vp.get()));

  struct Row {
    double w, h, wantW, wantH;
  };
  for (const Row& row : {Row{8, 0, 8, 4}, Row{0, 6, 12, 6}, Row{0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
    vp->setWidth(4);
    vp->setHeight(2);
    pe->setView(vp.get(), t, ZaGeVector3d::kZAxis, ZaGeVector3d::kYAxis, row.w, row.h, false, ZaGeVector2d(0, 0));
    EXPECT_EQ(vp->width(), row.wantW);
    EXPECT_EQ(vp->height(), row.wantH);
  }
}

// Catches an up vector that ignores the twist or a zero direction handed
// out as it is stored.
TEST(ZaDbViewRecordViewData, DirectionAndTwistedUpVector) {
  ViewDataRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  ZaDbAbstractViewportData* pe = dataOf(vp.get());
  vp->setViewDirection(ZaGeVector3d(0, 0, 0));
  expectNear(pe->direction(vp.get()), ZaGeVector3d::kZAxis);
  vp->setViewTwist(std::numbers::pi / 2);
  // Turning the up vector (0, 1, 0) by the twist about -Z gives (1, 0, 0).
  expectNear(pe->upVector(vp.get()), ZaGeVector3d(1, 0, 0));
  pe->setView(vp.get(), ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d(1, 0, 0), 1, 1, false,
              ZaGeVector2d(0, 0));
  EXPECT_NEAR(pe->viewTwist(vp.get()), std::numbers::pi / 2, 1e-12);
}

// Catches a named view that answers from fields it does not have, or whose
// fixed settings can be changed.
TEST(ZaDbViewRecordViewData, NamedViewFixedAnswersAndUcs) {
  ViewDataRuntime rt;
  auto view = ZaDbViewTableRecord::createObject();
  ZaDbAbstractViewportData* pe = dataOf(view.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_TRUE(pe->isA()->isDerivedFrom(ZaDbAbstractViewportDataForDbViewTabRec::desc()));
  pe->setSnapOn(view.get(), true);
  pe->setGridMajor(view.get(), 9);
  pe->setSnapIncrement(view.get(), ZaGeVector2d(3, 3));
  pe->setCircleSides(view.get(), 7);
  EXPECT_FALSE(pe->isSnapOn(view.get()));
  EXPECT_EQ(pe->gridMajor(view.get()), 5);
  EXPECT_EQ(pe->snapIncrement(view.get()), ZaGeVector2d(1, 1));
  EXPECT_EQ(pe->gridIncrement(view.get()), ZaGeVector2d(0, 0));
  EXPECT_EQ(pe->circleSides(view.get()), 100);
  EXPECT_TRUE(pe->isGridBoundToLimits(view.get()));
  EXPECT_EQ(pe->gsView(view.get()), nullptr);
  ZaGeBoundBlock3d extents;
  EXPECT_FALSE(pe->viewExtents(view.get(), extents));

  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  EXPECT_FALSE(pe->hasUcs(view.get()));
  EXPECT_EQ(pe->ucsName(view.get()), nullptr);
  EXPECT_EQ(thrownCode([&] { pe->getUcs(view.get(), origin, x, y); }), eBadUCS);
  pe->setUcs(view.get(), ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 2, 0), ZaGeVector3d(-3, 0, 0));
  EXPECT_TRUE(pe->hasUcs(view.get()));
  pe->getUcs(view.get(), origin, x, y);
  EXPECT_EQ(origin, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(x, ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(y, ZaGeVector3d(-1, 0, 0));
  pe->setUcsPerViewport(view.get(), false);
  EXPECT_FALSE(pe->isUcsSavedWithViewport(view.get()));

  // The named view's answers on a viewport record.
  auto vp = ZaDbViewportTableRecord::createObject();
  EXPECT_THROW(pe->isUcsSavedWithViewport(vp.get()), ZaError_NotThatKindOfClass);
  EXPECT_THROW(pe->lensLength(rt.host.createDatabase(true).get()), ZaError_NotThatKindOfClass);
}

ZaSmartPtr<ZaDbViewportTableRecord> activeOf(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getViewportTableId().safeOpenObject().get());
  return ZaDbViewportTableRecord::cast(table->getAt(L"*Active").safeOpenObject(mode).get());
}

// Catches a viewport record without a UCS of its own that reports its
// stale fields instead of the drawing's, and drawing aids that do not
// reach the record.
TEST(ZaDbViewRecordViewData, ViewportUcsFallbackAndDrawingAids) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  {
    auto vp = activeOf(db.get(), ZaDb::kForWrite);
    vp->setElevation(1);
    vp->setUcsPerViewport(false);
  }
  zaDbSetUCSORG(db.get(), ZaGePoint3d(7, 8, 9));
  zaDbSetUCSXDIR(db.get(), ZaGeVector3d(0, 1, 0));
  zaDbSetUCSYDIR(db.get(), ZaGeVector3d(-1, 0, 0));
  db->setELEVATION(2.5);
  auto vp = activeOf(db.get(), ZaDb::kForRead);
  ZaDbAbstractViewportData* pe = dataOf(vp.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_TRUE(pe->hasViewport(vp.get()));
  EXPECT_TRUE(pe->hasUcs(vp.get()));
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  pe->getUcs(vp.get(), origin, x, y);
  EXPECT_EQ(origin, ZaGePoint3d(7, 8, 9));
  EXPECT_EQ(x, ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(y, ZaGeVector3d(-1, 0, 0));
  EXPECT_EQ(pe->elevation(vp.get()), 2.5);
  EXPECT_EQ(static_cast<const ZaDbAbstractViewportDataForDbVpTabRec*>(pe)->orthoUcs(vp.get()), ZaDb::kNonOrthoView);

  // Setters run on a record open for read and leave it open for read.
  pe->setSnapIncrement(vp.get(), ZaGeVector2d(2, 3));
  pe->setGridOn(vp.get(), true);
  pe->setUcsPerViewport(vp.get(), true);
  pe->setElevation(vp.get(), 4);
  EXPECT_FALSE(vp->isWriteEnabled());
  EXPECT_EQ(vp->snapIncrements(), ZaGePoint2d(2, 3));
  EXPECT_EQ(pe->snapIncrement(vp.get()), ZaGeVector2d(2, 3));
  EXPECT_TRUE(vp->gridEnabled());
  EXPECT_EQ(pe->elevation(vp.get()), 4);

  auto loose = ZaDbViewportTableRecord::createObject();
  loose->setElevation(6);
  EXPECT_EQ(pe->elevation(loose.get()), 6);
  EXPECT_EQ(thrownCode([&] { pe->plotDataObject(loose.get(), false); }), eNoDatabase);
}

// Catches plot data taken from another layout than the model layout.
TEST(ZaDbViewRecordViewData, PlotDataIsTheModelLayout) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto vp = activeOf(db.get(), ZaDb::kForRead);
  ZaRxObjectPtr data = dataOf(vp.get())->plotDataObject(vp.get(), false);
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(data.get());
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->getLayoutName(), ZaString(L"Model"));
}

// Catches extents that ignore the limits or a one-point limit that counts
// as extents.
TEST(ZaDbViewRecordViewData, ViewExtentsFromTheLimits) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto vp = activeOf(db.get(), ZaDb::kForWrite);
  ZaDbAbstractViewportData* pe = dataOf(vp.get());
  vp->setTarget(ZaGePoint3d(1, 1, 0));
  vp->setCenterPoint(ZaGePoint2d(0, 0));
  db->setLIMMIN(ZaGePoint2d(0, 0));
  db->setLIMMAX(ZaGePoint2d(12, 9));
  ZaGeBoundBlock3d extents;
  ASSERT_TRUE(pe->viewExtents(vp.get(), extents));
  EXPECT_TRUE(extents.isBox());
  expectNear(extents.minPoint(), ZaGePoint3d(-1, -1, 0));
  expectNear(extents.maxPoint(), ZaGePoint3d(11, 8, 0));
  db->setLIMMAX(ZaGePoint2d(0, 0));
  EXPECT_FALSE(pe->viewExtents(vp.get(), extents));
  expectNear(extents.minPoint(), extents.maxPoint());
}

// Catches a box test that accepts an edge off the axes or refuses a zero
// edge.
TEST(ZaDbViewRecordViewData, SetToBoxOrtho) {
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  struct Row {
    const char* name;
    ZaGeVector3d e1, e2, e3;
    bool box;
  };
  for (const Row& row : {Row{"axes", {2, 0, 0}, {0, 3, 0}, {0, 0, 1}, true},
                         Row{"zero edge", {0, -2, 0}, {4, 0, 0}, {0, 0, 0}, true},
                         Row{"turned", {c, s, 0}, {-s, c, 0}, {0, 0, 1}, false}}) {
    SCOPED_TRACE(row.name);
    ZaGeBoundBlock3d block;
    block.set(ZaGePoint3d(1, 1, 1), row.e1, row.e2, row.e3);
    block.setToBox(false);
    zaDbSetToBoxOrtho(block);
    EXPECT_EQ(block.isBox(), row.box);
  }
}

// Catches axes stored unnormalised, a skew pair accepted, and orthographic
// UCSs turned the wrong way or not recognised afterwards.
TEST(ZaDbViewRecordViewData, RecordUcsRules) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  auto vp = activeOf(db.get(), ZaDb::kForWrite);
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  vp->setUcs(ZaGePoint3d(1, 1, 1), ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 5, 0));
  vp->getUcs(origin, x, y);
  EXPECT_EQ(x, ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(y, ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(thrownCode([&] { vp->setUcs(origin, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 1, 0)); }), eInvalidAxis);
  ZaDb::OrthographicView view = ZaDb::kTopView;
  EXPECT_FALSE(vp->isUcsOrthographic(view, nullptr));
  EXPECT_EQ(view, ZaDb::kNonOrthoView);

  db->setUCSBASEORG(ZaDb::kFrontView, ZaGePoint3d(0, 4, 0));
  vp->setUcs(ZaDb::kFrontView, nullptr);
  vp->getUcs(origin, x, y);
  EXPECT_EQ(origin, ZaGePoint3d(0, 4, 0));
  expectNear(x, ZaGeVector3d(1, 0, 0));
  expectNear(y, ZaGeVector3d(0, 0, 1));
  EXPECT_TRUE(vp->isUcsOrthographic(view, nullptr));
  EXPECT_EQ(view, ZaDb::kFrontView);

  // A base UCS turned a quarter about Z: its left view looks along +X.
  ZaDbObjectId baseId;
  {
    auto base = ZaDbUCSTableRecord::createObject();
    base->setName(L"Base");
    base->setXAxis(ZaGeVector3d(0, 1, 0));
    base->setYAxis(ZaGeVector3d(-1, 0, 0));
    ZaSmartPtr<ZaDbSymbolTable> ucsTable =
        ZaDbSymbolTable::cast(db->getUCSTableId().safeOpenObject(ZaDb::kForWrite).get());
    baseId = ucsTable->add(base.get());
  }
  db->setUCSBASE(baseId);
  vp->setUcs(ZaDb::kLeftView, nullptr);
  vp->getUcs(origin, x, y);
  expectNear(x, ZaGeVector3d(1, 0, 0));
  expectNear(y, ZaGeVector3d(0, 0, 1));
  EXPECT_TRUE(vp->isUcsOrthographic(view, nullptr));
  vp->setUcs(baseId);
  EXPECT_EQ(vp->ucsName(), baseId);
  EXPECT_FALSE(vp->isUcsOrthographic(view, nullptr));
  // Through the protocol, by id, as by view: on a record open for read.
  vp->setUcs(ZaDb::kFrontView, nullptr);
  vp->downgradeOpen();
  ZaDbAbstractViewportData* pe = dataOf(vp.get());
  ASSERT_NE(pe, nullptr);
  EXPECT_TRUE(pe->setUcs(vp.get(), static_cast<ZaDbStub*>(baseId)));
  EXPECT_FALSE(vp->isWriteEnabled());
  EXPECT_EQ(vp->ucsName(), baseId);
}


ZaSmartPtr<ZaDbViewportTable> vportTable(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  return ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject(mode).get());
}
ZaDbObjectId addVport(ZaDbDatabase* db, const wchar_t* name) {
  auto rec = ZaDbViewportTableRecord::createObject();
  rec->setName(name);
  return vportTable(db, ZaDb::kForWrite)->add(rec.get());
}

// Catches a current viewport found by exact case, one that is not the
// first in table order, or a configuration only partly deleted.
TEST(ZaDbViewRecordViewData, ViewportTableActiveViewportAndConfigurations) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId first = vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId();
  ASSERT_FALSE(first.isNull());
  const ZaDbObjectId second = addVport(db.get(), L"*ACTIVE");
  const ZaDbObjectId other = addVport(db.get(), L"Two");
  EXPECT_EQ(vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId(), first);

  vportTable(db.get(), ZaDb::kForWrite)->SetActiveViewport(second);
  EXPECT_EQ(vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId(), second);
  EXPECT_EQ(thrownCode([&] { vportTable(db.get(), ZaDb::kForWrite)->SetActiveViewport(db->getLayerTableId()); }),
            eKeyNotFound);

  vportTable(db.get(), ZaDb::kForWrite)->DeleteConfiguration(L"*Active");
  EXPECT_TRUE(first.isErased());
  EXPECT_TRUE(second.isErased());
  EXPECT_FALSE(other.isErased());
  EXPECT_TRUE(vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId().isNull());
  EXPECT_EQ(thrownCode([&] { vportTable(db.get(), ZaDb::kForWrite)->DeleteConfiguration(L"*Active"); }),
            eKeyNotFound);
}

// Catches a UCS handed over by a viewport that is not the current one, or
// by the current one while a paper layout is current, and records that
// follow the UCS left looking the old way.
TEST(ZaDbViewRecordViewData, ClosingTheCurrentViewportSyncsTheDrawing) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId first = vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId();
  const ZaDbObjectId second = addVport(db.get(), L"*Active");
  auto openVport = [](const ZaDbObjectId& id, ZaDb::OpenMode mode) {
    return ZaDbViewportTableRecord::cast(id.safeOpenObject(mode).get());
  };
  {
    auto rec = openVport(second, ZaDb::kForWrite);
    rec->setUcs(ZaGePoint3d(1, 1, 1), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
    rec->setElevation(9);
    rec->setUcsFollowMode(true);
  }
  EXPECT_EQ(db->getELEVATION(), 0.0);
  EXPECT_EQ(db->getUCSORG(), ZaGePoint3d::kOrigin);

  // A UCS on the front plane: X along X, Y along Z; the follower looks
  // along X x Z = (0, -1, 0).
  ZaDbDatabaseImpl::getImpl(db.get())->setTILEMODE(false);
  {
    auto rec = openVport(first, ZaDb::kForWrite);
    rec->setUcs(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kZAxis);
  }
  EXPECT_EQ(db->getUCSYDIR(), ZaGeVector3d::kYAxis);
  ZaDbDatabaseImpl::getImpl(db.get())->setTILEMODE(true);
  {
    auto rec = openVport(first, ZaDb::kForWrite);
    rec->setElevation(3);
  }
  EXPECT_EQ(db->getELEVATION(), 3.0);
  EXPECT_EQ(db->getUCSYDIR(), ZaGeVector3d::kZAxis);
  auto follower = openVport(second, ZaDb::kForRead);
  expectNear(follower->viewDirection(), ZaGeVector3d(0, -1, 0));
  expectNear(follower->target(), ZaGePoint3d::kOrigin);
  expectNear(openVport(first, ZaDb::kForRead)->viewDirection(), ZaGeVector3d::kZAxis);
}

// Catches a new drawing's "*Active" made with a sun (taking the handles of
// the standard objects) and a synchronised record left without one or
// given a second one.
TEST(ZaDbViewRecordViewData, SynchronisedRecordGetsItsSunOnce) {
  ViewDataRuntime rt;
  ScopedRxClass<ZaDbSun> sunClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId active = vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId();
  auto sunOf = [&] { return ZaDbViewportTableRecord::cast(active.safeOpenObject().get())->sunId(); };
  EXPECT_TRUE(sunOf().isNull());
  ZaDbObjectId sun;
  for (double elevation : {2.0, 4.0}) {
    SCOPED_TRACE(elevation);
    ZaDbViewportTableRecord::cast(active.safeOpenObject(ZaDb::kForWrite).get())->setElevation(elevation);
    ASSERT_FALSE(sunOf().isNull());
    if (sun.isNull()) sun = sunOf();
    EXPECT_EQ(sunOf(), sun);
  }
  ZaSmartPtr<ZaDbSun> opened = ZaDbSun::cast(sun.safeOpenObject().get());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->ownerId(), active);
}

// Catches a copy that loses the values only a DXF read sets, copies the
// graphics view, or accepts a record of another class.
TEST(ZaDbViewRecordViewData, ViewportCopyFrom) {
  ViewDataRuntime rt;
  auto source = ZaDbViewportTableRecord::createObject();
  source->setName(L"*Active");
  source->setSnapIncrements(ZaGePoint2d(2, 3));
  source->setUpperRightCorner(ZaGePoint2d(0.5, 0.5));
  source->setWidth(42);
  source->vportImpl()->m_group68 = 5;
  source->vportImpl()->m_group69 = 6;
  source->setGsView(reinterpret_cast<ZaGsView*>(0x10));
  auto copy = ZaDbViewportTableRecord::createObject();
  copy->copyFrom(source.get());
  EXPECT_EQ(copy->snapIncrements(), ZaGePoint2d(2, 3));
  EXPECT_EQ(copy->upperRightCorner(), ZaGePoint2d(0.5, 0.5));
  EXPECT_EQ(copy->width(), 42);
  EXPECT_EQ(copy->vportImpl()->m_group68, 5);
  EXPECT_EQ(copy->vportImpl()->m_group69, 6);
  EXPECT_EQ(copy->gsView(), nullptr);
  auto view = ZaDbViewTableRecord::createObject();
  EXPECT_EQ(thrownCode([&] { copy->copyFrom(view.get()); }), eWrongObjectType);
  EXPECT_EQ(copy->width(), 42);
}

class InfoAudit : public ZaAuditInfo {
 public:
  std::vector<std::wstring> lines;
  void printInfo(const ZaString& info) override { lines.emplace_back(info.c_str()); }
};

// Without the sun class the audit says that it skips the sun check.
TEST(ZaDbViewRecordViewData, AuditSkipsTheSunWithoutItsClass) {
  ViewDataRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  InfoAudit info;
  vp->vportImpl()->audit(&info);
  ASSERT_EQ(info.lines.size(), 1u);
  EXPECT_EQ(info.lines[0], L"AcDbSun class is not registered (object type check is skipped)");
  EXPECT_EQ(info.numErrors(), 0);
}

// Catches a new record left without the drawing's "2dWireframe" style, and
// a new drawing whose "*Active" makes the visual style dictionary (which
// would take a handle of the standard objects made after it).
TEST(ZaDbViewRecordViewData, NewRecordTakesThe2dWireframeStyle) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  EXPECT_TRUE(db->getVisualStyleDictionaryId(false).isNull());
  EXPECT_TRUE(activeOf(db.get(), ZaDb::kForRead)->visualStyle().isNull());
  ZaDbObjectId wireframe;
  {
    const ZaDbObjectId dictId = db->getVisualStyleDictionaryId(true);
    ZaSmartPtr<ZaDbObject> dictObj = dictId.safeOpenObject(ZaDb::kForWrite);
    auto style = ZaDbDictionary::createObject();
    db->addZaDbObject(style.get(), dictId);
    wireframe = ZaDbDictionary::cast(dictObj.get())->setAt(L"2dWireframe", style.get());
  }
  const ZaDbObjectId id = addVport(db.get(), L"Three");
  ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject();
  EXPECT_EQ(ZaDbViewportTableRecord::cast(obj.get())->visualStyle(), wireframe);
}

// Catches R12 groups of later versions, the unknown flag written into or
// taken from the icon word, and a UCS-saved flag kept from before.
TEST(ZaDbViewRecordViewData, ViewportR12DxfPair) {
  ViewDataRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1009;
  auto vp = ZaDbViewportTableRecord::createObject();
  vp->setName(L"*Active");
  vp->setSnapIncrements(ZaGePoint2d(2, 3));
  vp->setHeight(0);
  vp->vportImpl()->m_unknownFlag = true;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  vp->dxfOutFields_R12(&out);
  std::vector<int> codes;
  for (const auto& rb : out.items) codes.push_back(rb->restype());
  EXPECT_EQ(codes, (std::vector<int>{2, 70, 10, 11, 12, 13, 14, 15, 16, 17, 40, 41, 42, 43, 44, 50, 51, 71, 72, 73,
                                     74, 75, 76, 77, 78}));
  for (const auto& rb : out.items) {
    if (rb->restype() == 74) {
      EXPECT_EQ(rb->getInt16(), 3);
    }
    if (rb->restype() == 41) {
      EXPECT_EQ(rb->getDouble(), 0.0);
    }
  }
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  in.add(74).setInt16(7);
  in.add(60).setInt16(9);
  auto back = ZaDbViewportTableRecord::createObject();
  ASSERT_TRUE(back->isUcsSavedWithViewport());
  ASSERT_EQ(back->dxfInFields_R12(&in), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"*Active"));
  EXPECT_EQ(back->snapIncrements(), ZaGePoint2d(2, 3));
  EXPECT_FALSE(back->isUcsSavedWithViewport());
  EXPECT_FALSE(back->vportImpl()->m_unknownFlag);
  EXPECT_TRUE(back->iconAtOrigin());
  EXPECT_EQ(back->vportImpl()->m_gridFlags, 3);
}

// ----- Quasi variables of the current viewport -----

std::string refusal(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZaError& e) {
    return std::to_string(int(e.code())) + " " + narrow(e.description());
  }
  return "";
}

// Catches a variable that reads or writes another viewport than the
// current one, a switch stored as the number given, and range checks that
// let a wrong value through or refuse a right one.
TEST(ZaDbViewRecordViewData, ViewportVariablesThroughTheCurrentViewport) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId first = vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId();
  struct Row {
    const char* name;
    ZaSmartPtr<ZaResBuf> value;
    int readBack;  // -1: compare nothing
  };
  const Row rows[] = {{"GRIDMODE", rbInt16(5003, 5), 1},    {"SNAPMODE", rbInt16(5003, 1), 1},
                      {"SNAPSTYL", rbInt16(5003, 1), 1},    {"UCSFOLLOW", rbInt16(5003, 1), 1},
                      {"GRIDDISPLAY", rbInt16(5003, 0), 0}, {"GRIDDISPLAY", rbInt16(5003, 13), 13},
                      {"GRIDMAJOR", rbInt16(5003, 100), 100}, {"UCSICON", rbInt16(5003, 2), 2},
                      {"SNAPISOPAIR", rbInt16(5003, 2), 2}, {"DEFAULTLIGHTINGTYPE", rbInt16(5003, 0), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ZaString name(row.name);
    db->setSysVar(name, row.value.get());
    EXPECT_EQ(db->getSysVar(name)->getInt16(), row.readBack);
  }
  db->setSysVar(L"SNAPUNIT", rbPoint(5002, 2e-13, 1).get());
  db->setSysVar(L"GRIDUNIT", rbPoint(5002, 0, 0).get());
  ZaSmartPtr<ZaDbObject> obj = first.safeOpenObject();
  auto vp = ZaDbViewportTableRecord::cast(obj.get());
  EXPECT_TRUE(vp->gridEnabled());
  EXPECT_TRUE(vp->isGridFollow());
  EXPECT_FALSE(vp->iconEnabled());
  EXPECT_EQ(vp->snapIncrements(), ZaGePoint2d(2e-13, 1));
  EXPECT_EQ(vp->gridIncrements(), ZaGePoint2d(0, 0));
  obj = nullptr;
  vp = nullptr;

  struct Bad {
    const char* name;
    ZaSmartPtr<ZaResBuf> value;
    const char* error;
  };
  const Bad bad[] = {{"GRIDDISPLAY", rbInt16(5003, 16), "5 Requires an integer between 0 and 15."},
                     {"GRIDMAJOR", rbInt16(5003, 0), "5 Requires an integer between 1 and 100."},
                     {"UCSICON", rbInt16(5003, -1), "5 Requires an integer between 0 and 3."},
                     {"SNAPUNIT", rbPoint(5002, 1e-13, 5), "5 Cannot set SNAPUNIT to that value."},
                     {"DEFAULTLIGHTING", rbInt16(5003, 2), "5 Requires 0 or 1 only."}};
  for (const Bad& row : bad) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(refusal([&] { db->setSysVar(ZaString(row.name), row.value.get()); }), row.error);
  }
  EXPECT_EQ(db->getSysVar(L"GRIDMAJOR")->getInt16(), 100);
}

// Catches CVPORT numbers taken in table order instead of handle order, and
// numbers outside the configuration accepted.
TEST(ZaDbViewRecordViewData, CvportPicksTheRecordByHandleRank) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId first = vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId();
  const ZaDbObjectId second = addVport(db.get(), L"*Active");
  addVport(db.get(), L"*Active");
  EXPECT_EQ(db->getSysVar(L"CVPORT")->getInt16(), 2);
  db->setSysVar(L"CVPORT", rbInt16(5003, 3).get());
  EXPECT_EQ(vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId(), second);
  EXPECT_EQ(db->getSysVar(L"CVPORT")->getInt16(), 3);
  {
    ZaSmartPtr<ZaDbObject> obj = second.safeOpenObject(ZaDb::kForWrite);
    ZaDbViewportTableRecord::cast(obj.get())->setGridMajor(42);
  }
  EXPECT_EQ(db->getSysVar(L"GRIDMAJOR")->getInt16(), 42);
  EXPECT_EQ(refusal([&] { db->setSysVar(L"CVPORT", rbInt16(5003, 1).get()); }), "5 Invalid input");
  EXPECT_EQ(refusal([&] { db->setSysVar(L"CVPORT", rbInt16(5003, 5).get()); }).substr(0, 2), "28");
  EXPECT_NE(vportTable(db.get(), ZaDb::kForRead)->getActiveViewportId(), first);
}

// Catches view quantities read from the wrong place: VIEWDIR and VIEWCTR in
// the viewport's UCS, VIEWMODE's bits, ELEVATION through the viewport.
TEST(ZaDbViewRecordViewData, ViewQuantitiesOfTheCurrentViewport) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  {
    auto vp = activeOf(db.get(), ZaDb::kForWrite);
    vp->setTarget(ZaGePoint3d(1, 2, 3));
    vp->setCenterPoint(ZaGePoint2d(0, 0));
    vp->setViewDirection(ZaGeVector3d(0, 0, 2));
    vp->setHeight(7);
    vp->setFrontClipEnabled(true);
    vp->setFrontClipAtEye(false);
    vp->setUcs(ZaGePoint3d(0, 0, 1), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
    vp->setElevation(4);
  }
  EXPECT_EQ(db->getSysVar(L"TARGET")->getPoint3d(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getSysVar(L"VIEWSIZE")->getDouble(), 7.0);
  EXPECT_EQ(db->getSysVar(L"VIEWMODE")->getInt32(), 2 | 16);
  EXPECT_EQ(db->getSysVar(L"VIEWDIR")->getPoint3d(), ZaGePoint3d(0, 0, 2));
  // The plan view's line of sight meets the UCS plane z = 1 at (1, 2, 1):
  // (1, 2, 0) in the UCS.
  EXPECT_EQ(db->getSysVar(L"VIEWCTR")->getPoint3d(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(db->getSysVar(L"ELEVATION")->getDouble(), 4.0);
}

// Catches a plot style name stored under the wrong type, a new name not
// added to the dictionary, and names taken under the other plot style mode.
TEST(ZaDbViewRecordViewData, CurrentPlotStyleName) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
  EXPECT_EQ(narrow(db->getSysVar(L"CPLOTSTYLE")->getString()), "ByColor");
  EXPECT_EQ(refusal([&] { db->setSysVar(L"CPLOTSTYLE", rbText(L"Normal").get()); }), "4 Not applicable");
  impl->setPSTYLEMODE(false);
  EXPECT_EQ(refusal([&] { db->setSysVar(L"CPLOTSTYLE", rbText(L"bycolor").get()); }), "4 Not applicable");
  db->setSysVar(L"CPLOTSTYLE", rbText(L"byblock").get());
  EXPECT_EQ(impl->getCEPSNTYPE(), 1);
  EXPECT_EQ(narrow(db->getSysVar(L"CPLOTSTYLE")->getString()), "ByBlock");
  db->setSysVar(L"CPLOTSTYLE", rbText(L"normal").get());
  EXPECT_EQ(impl->getCEPSNTYPE(), 2);
  EXPECT_EQ(narrow(db->getSysVar(L"CPLOTSTYLE")->getString()), "Normal");
  db->setSysVar(L"CPLOTSTYLE", rbText(L"Thick").get());
  EXPECT_EQ(impl->getCEPSNTYPE(), 3);
  EXPECT_FALSE(impl->getCEPSNID().isNull());
  EXPECT_EQ(narrow(db->getSysVar(L"CPLOTSTYLE")->getString()), "THICK");
}

struct NoticeLog : ZaDbDatabaseReactor {
  std::vector<std::string> log;
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override { log.push_back("db will " + narrow(name)); }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override { log.push_back("db changed " + narrow(name)); }
  void sysVarWillChange(const ZaDbDatabase*, const ZaString& name) { log.push_back("ed will " + narrow(name)); }
  void sysVarChanged(const ZaDbDatabase*, const ZaString& name) { log.push_back("ed changed " + narrow(name)); }
};

// Catches editor notices missing or out of order with the database's.
TEST(ZaDbViewRecordViewData, QuasiVariableChangesReachTheEditor) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<NoticeLog> notices;
  ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&notices);
  ScopedEditorSysVarTap<decltype(notices)> editorTap(notices);
  db->setSysVar(L"GRIDMODE", rbInt16(5003, 1).get());
  ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&notices);
  EXPECT_EQ(notices.log, (std::vector<std::string>{"db will GRIDMODE", "ed will GRIDMODE", "db changed GRIDMODE",
                                                    "ed changed GRIDMODE"}));
}

/// Adds an entry standing in for a visual style to the drawing's visual
/// style dictionary.
ZaDbObjectId addStyle(ZaDbDatabase* db, const wchar_t* name) {
  const ZaDbObjectId dictId = db->getVisualStyleDictionaryId(true);
  ZaSmartPtr<ZaDbObject> dictObj = dictId.safeOpenObject(ZaDb::kForWrite);
  auto style = ZaDbDictionary::createObject();
  db->addZaDbObject(style.get(), dictId);
  return ZaDbDictionary::cast(dictObj.get())->setAt(name, style.get());
}

// Catches a perspective switch that moves the view, keeps a flat style, or
// goes on without a three-dimensional wireframe style to switch to.
TEST(ZaDbViewRecordViewData, PerspectiveLeavesTheFlatWireframe) {
  ViewDataRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  const ZaDbObjectId flat = addStyle(db.get(), L"2dWireframe");
  ZaGePoint3d target;
  {
    auto vp = activeOf(db.get(), ZaDb::kForWrite);
    vp->setVisualStyle(flat);
    vp->setCenterPoint(ZaGePoint2d(1, 2));
    target = dataOf(vp.get())->target(vp.get());
  }
  EXPECT_EQ(refusal([&] { db->setSysVar(L"PERSPECTIVE", rbInt16(5003, 1).get()); }).substr(0, 3), "21 ");
  db->setSysVar(L"PERSPECTIVE", rbInt16(5003, 0).get());
  const ZaDbObjectId wire = addStyle(db.get(), L"Wireframe");
  {
    auto vp = activeOf(db.get(), ZaDb::kForWrite);
    vp->setVisualStyle(flat);
    vp->setRenderMode(0);
  }
  db->setSysVar(L"PERSPECTIVE", rbInt16(5003, 5).get());
  EXPECT_EQ(db->getSysVar(L"PERSPECTIVE")->getInt16(), 1);
  auto vp = activeOf(db.get(), ZaDb::kForRead);
  EXPECT_EQ(vp->visualStyle(), wire);
  EXPECT_EQ(int(vp->renderMode()), 1);
  EXPECT_EQ(vp->centerPoint(), ZaGePoint2d(1, 2));
  expectNear(dataOf(vp.get())->target(vp.get()), target);
}

}  // namespace zatest_ZaDbViewRecordViewDataTest
