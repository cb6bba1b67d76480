// Tiled viewport records: defaults and accessor rules, the reset to a new
// drawing's values, and DWG and DXF filing with the corner check.
#include <gtest/gtest.h>

#include "database/root/ZaAuditInfo.h"
#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbViewportTableRecordTest {
// Declare it as the first local of a test. C++ destroys locals in reverse order, so the records
// and filers declared after it are gone before these members are torn down. The members themselves
// are built from top to bottom, so their order matters too.
struct VportRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbSymbolTable> table;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  StandardTableClasses tables;
};

/// A viewport with every field away from its default.
ZaSmartPtr<ZaDbViewportTableRecord> oddViewport() {
  // The x and y values of most points differ on purpose, so a filer that swaps two coordinates or
  // files one of them twice shows up in expectOddFields.
  auto vp = ZaDbViewportTableRecord::createObject();
  vp->setName(L"*Active");
  vp->setLowerLeftCorner(ZaGePoint2d(0.25, 0.5));
  vp->setUpperRightCorner(ZaGePoint2d(0.75, 1));
  vp->setSnapBase(ZaGePoint2d(1, 2));
  vp->setSnapIncrements(ZaGePoint2d(0.25, 0.75));
  vp->setGridIncrements(ZaGePoint2d(2, 3));
  vp->setSnapAngle(0.5);
  vp->setCircleSides(1000);
  vp->setSnapPair(2);
  vp->setFastZoomsEnabled(false);
  // The icon itself stays enabled, as in a new record, and just its place changes. The two icon
  // settings then differ, and a reader that mixes them up fails.
  vp->setIconAtOrigin(false);
  vp->setGridEnabled(true);
  vp->setSnapEnabled(true);
  vp->setIsometricSnapEnabled(true);
  vp->setUcsFollowMode(true);
  vp->setGridFollow(true);
  vp->setGridMajor(7);
  vp->setCenterPoint(ZaGePoint2d(5, 6));
  // Height 40 and width 80 give an aspect ratio of exactly 2.0, which the DXF test compares
  // without a tolerance. Choose another exact ratio if these change.
  vp->setHeight(40);
  vp->setWidth(80);
  // The unknown flag and the UCS values are written straight into the implementation object, past
  // the record's own setters.
  ZaDbViewportTableRecordImpl* impl = vp->vportImpl();
  impl->m_unknownFlag = true;
  impl->m_view.m_ucsOrigin = ZaGePoint3d(1, 2, 3);
  impl->m_view.m_ucsElevation = 4;
  return vp;
}

// Checks a record read back against oddViewport. A false argument means the format does not carry
// that group of fields, and the record must then still hold the value of a new one: grid major 5
// instead of 7, for example, or snap angle 0 instead of 0.5. Change the numbers here and in
// oddViewport together.
void expectOddFields(const ZaDbViewportTableRecord* vp, bool withUcs, bool withGridFlags, bool withSnapAngle) {
  EXPECT_EQ(vp->lowerLeftCorner(), ZaGePoint2d(0.25, 0.5));
  EXPECT_EQ(vp->upperRightCorner(), ZaGePoint2d(0.75, 1));
  EXPECT_EQ(vp->snapIncrements(), ZaGePoint2d(0.25, 0.75));
  EXPECT_EQ(vp->gridIncrements(), ZaGePoint2d(2, 3));
  EXPECT_EQ(vp->circleSides(), 1000);
  EXPECT_EQ(vp->snapPair(), 2);
  EXPECT_FALSE(vp->fastZoomsEnabled());
  EXPECT_TRUE(vp->iconEnabled());
  EXPECT_FALSE(vp->iconAtOrigin());
  EXPECT_TRUE(vp->gridEnabled());
  EXPECT_TRUE(vp->snapEnabled());
  EXPECT_TRUE(vp->isometricSnapEnabled());
  EXPECT_TRUE(vp->ucsFollowMode());
  EXPECT_EQ(vp->centerPoint(), ZaGePoint2d(5, 6));
  EXPECT_EQ(vp->height(), 40);
  EXPECT_EQ(vp->width(), 80);
  EXPECT_EQ(vp->snapAngle(), withSnapAngle ? 0.5 : 0.0);
  EXPECT_EQ(vp->snapBase(), withSnapAngle ? ZaGePoint2d(1, 2) : ZaGePoint2d(0, 0));
  EXPECT_EQ(vp->vportImpl()->m_unknownFlag, withUcs);
  EXPECT_EQ(vp->vportImpl()->m_view.m_ucsOrigin, withUcs ? ZaGePoint3d(1, 2, 3) : ZaGePoint3d());
  EXPECT_EQ(vp->isGridFollow(), withGridFlags);
  EXPECT_EQ(vp->gridMajor(), withGridFlags ? 7 : 5);
}
}  // namespace zatest_ZaDbViewportTableRecordTest
namespace zatest_ZaDbViewportTableRecordTest {

// Catches wrong defaults of a new record and the inverted grid bits.
TEST(ZaDbViewportTableRecord, NewRecordDefaultsAndGridBits) {
  VportRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  EXPECT_EQ(vp->upperRightCorner(), ZaGePoint2d(1, 1));
  EXPECT_EQ(vp->snapIncrements(), ZaGePoint2d(0.5, 0.5));
  EXPECT_EQ(vp->circleSides(), 100);
  EXPECT_TRUE(vp->fastZoomsEnabled());
  EXPECT_TRUE(vp->iconEnabled());
  EXPECT_TRUE(vp->iconAtOrigin());
  EXPECT_TRUE(vp->isUcsSavedWithViewport());
  EXPECT_EQ(vp->height(), 9.0);
  // The view is 9 high and about 1.973 times as wide. The metric reset keeps this shape and
  // multiplies height, width and centre by 33, as in 9 * 33 = 297.
  EXPECT_NEAR(vp->width(), 17.756756755652958, 1e-9);
  EXPECT_EQ(vp->centerPoint(), ZaGePoint2d(10.42990654205607, 4.5));
  EXPECT_FALSE(vp->isGridBoundToLimits());
  EXPECT_TRUE(vp->isGridAdaptive());
  EXPECT_TRUE(vp->isGridSubdivisionRestricted());
  EXPECT_FALSE(vp->isGridFollow());
  vp->setGridBoundToLimits(true);
  // Binding to the limits clears bit 1, which is stored inverted, and leaves 2, the adaptive bit.
  // Lifting the subdivision restriction below sets the other inverted bit, 4, so the word becomes
  // 2 + 4 = 6.
  EXPECT_EQ(vp->vportImpl()->m_gridFlags, 2);
  vp->setGridSubdivisionRestricted(false);
  EXPECT_EQ(vp->vportImpl()->m_gridFlags, 6);
}

// Catches corner setters that accept coordinates outside the window or
// change the record before refusing.
TEST(ZaDbViewportTableRecord, CornerSettersRefuseOutsideTheUnitSquare) {
  VportRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  // The upper bound has no tolerance: an excess of 1e-7 in a single coordinate is enough for a
  // refusal.
  EXPECT_EQ(thrownCode([&] { vp->setUpperRightCorner(ZaGePoint2d(1, 1.0000001)); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { vp->setLowerLeftCorner(ZaGePoint2d(-0.1, 0)); }), eInvalidInput);
  // Still the default corner, so the refused call stored neither coordinate.
  EXPECT_EQ(vp->upperRightCorner(), ZaGePoint2d(1, 1));
  vp->setUpperRightCorner(ZaGePoint2d(0, 0));  // equal corners are not checked here
  EXPECT_EQ(vp->upperRightCorner(), ZaGePoint2d(0, 0));
}

TEST(ZaDbViewportTableRecord, NamesOtherThanActiveMayNotStartWithAsterisk) {
  VportRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  // The result is -1 for an accepted name and otherwise the position of the refused character,
  // here 0 for the leading asterisk of "*Other". The upper-case spelling shows that the reserved
  // name is matched without regard to case.
  EXPECT_EQ(vp->vportImpl()->verifyName(L"*ACTIVE", false), -1);
  EXPECT_EQ(vp->vportImpl()->verifyName(L"Left", false), -1);
  EXPECT_EQ(vp->vportImpl()->verifyName(L"*Other", true), 0);
}

// Catches the metric reset that misses the spacing, view or ambient colour,
// or touches the grid display bits.
TEST(ZaDbViewportTableRecord, MetricResetOfANewDrawing) {
  VportRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  // Set before the reset and away from its default, so that a reset which also rewrites the grid
  // display bits is noticed at the end of the test.
  vp->setGridFollow(true);
  vp->vportImpl()->setDefaultVar(true);
  EXPECT_EQ(vp->snapIncrements(), ZaGePoint2d(10, 10));
  EXPECT_EQ(vp->gridIncrements(), ZaGePoint2d(10, 10));
  EXPECT_EQ(vp->height(), 297.0);
  EXPECT_NEAR(vp->width(), 585.9729729365476, 1e-9);
  EXPECT_EQ(vp->centerPoint(), ZaGePoint2d(344.1869158878504, 148.5));
  EXPECT_EQ(vp->vportImpl()->m_view.m_ambientColor.colorIndex(), 250);
  EXPECT_TRUE(vp->isGridFollow());
}

// Catches a field that a version drops or reads in another place: the UCS
// and the unknown flag come from 2000 on, the grid display from 2007 on;
// the AC701a layout has no snap angle and base.
TEST(ZaDbViewportTableRecord, DwgValuesByVersion) {
  VportRuntime rt;
  TestController ctrl;
  ZaSmartPtr<ZaDbViewportTableRecord> vp = oddViewport();
  struct Row {
    ZaDb::DwgVersion version;
    bool ucs, gridFlags, snapAngle;
  };
  // DwgVersion(26) is the one row that has the grid display fields but no snap angle and base. It
  // keeps the reader from treating the versions as a simple sequence in which fields are only
  // added.
  for (const Row& row : {Row{ZaDb::kDHL_1014, false, false, true}, Row{ZaDb::kDHL_1015, true, false, true},
                         Row{ZaDb::kDHL_1800, true, false, true}, Row{ZaDb::DwgVersion(26), true, true, false},
                         Row{ZaDb::kDHL_1021, true, true, true}}) {
    SCOPED_TRACE(int(row.version));
    ctrl.version = row.version;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    ASSERT_EQ(vp->dwgOutFields(&out), eOk);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    auto back = ZaDbViewportTableRecord::createObject();
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    // All bytes must be consumed. A field written but not read, or read with another size, can
    // leave the values looking right and still shift whatever follows in a real file.
    EXPECT_EQ(in.pos, in.bytes.size());
    // For the R14 row, for example, the UCS origin must come back as (0, 0, 0) and grid major as
    // 5, while snap angle 0.5 survives.
    expectOddFields(back.get(), row.ucs, row.gridFlags, row.snapAngle);
  }
}

// Catches DXF groups written under the wrong code, the aspect ratio of 41
// and the icon word of 74 taken apart wrongly.
TEST(ZaDbViewportTableRecord, DxfRoundTripOfTheCurrentFormat) {
  VportRuntime rt;
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1021;
  ZaSmartPtr<ZaDbViewportTableRecord> vp = oddViewport();
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(vp->dxfOutFields(&out), eOk);
  // Starts false, so a missing group 41 fails the test just as a wrong ratio does. The expected
  // value is width over height, 80 / 40 = 2.0.
  bool sawAspect = false;
  for (const auto& rb : out.items)
    if (rb->restype() == 41) sawAspect = rb->getDouble() == 2.0;
  EXPECT_TRUE(sawAspect);
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  auto back = ZaDbViewportTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->getName(), ZaString(L"*Active"));
  expectOddFields(back.get(), true, true, true);
}

// Catches corners out of order or outside the window kept from a file.
TEST(ZaDbViewportTableRecord, DxfCornersOutOfOrderAreReset) {
  VportRuntime rt;
  TestController ctrl;
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.add(100).setString(ZaDbFileLiterals::kSymbolTableRecordClassName);
  in.add(100).setString(ZaDbFileLiterals::kViewportTableRecordClassName);
  in.add(2).setString(L"*Active");
  // Each corner lies inside the unit square on its own, but the lower-left x of 0.5 is greater
  // than the upper-right x of 0.25. Both corners then go back to the full window, not just the
  // offending coordinate.
  in.add(10).setPoint2d(ZaGePoint2d(0.5, 0));
  in.add(11).setPoint2d(ZaGePoint2d(0.25, 1));
  // 5 is 1 + 4 with bit 2 clear: the icon is on and the unknown flag is set, but the icon is not
  // at the origin.
  in.add(74).setInt16(5);
  auto vp = ZaDbViewportTableRecord::createObject();
  ASSERT_EQ(vp->dxfInFields(&in), eOk);
  EXPECT_EQ(vp->lowerLeftCorner(), ZaGePoint2d(0, 0));
  EXPECT_EQ(vp->upperRightCorner(), ZaGePoint2d(1, 1));
  EXPECT_TRUE(vp->iconEnabled());
  EXPECT_FALSE(vp->iconAtOrigin());
  EXPECT_TRUE(vp->vportImpl()->m_unknownFlag);
}

// One audit case. The "After" values apply when the audit may fix; without fixing, the input
// values must remain. Spacing faults are counted per coordinate, so two bad sides make 2.
struct AuditRow {
  const char* name;
  ZaGePoint2d snap, grid, centre;
  int faults;
  ZaGePoint2d snapAfter, gridAfter, centreAfter;
  bool regen;
};

// Catches a spacing repaired from the wrong side, a centre limit taken as
// exclusive, and faults counted without repair.
TEST(ZaDbViewportTableRecord, AuditRepairsSpacingAndCentre) {
  VportRuntime rt;
  const ZaGePoint2d c(10.42990654205607, 4.5);
  // A zero snap side takes the value of the other side, {0, 2} becoming {2, 2}, and 0.5 when both
  // are zero. Negative grid sides become 0. A centre coordinate may reach 1e100 in either
  // direction; 1e101 sends the centre to (0, 0).
  const AuditRow rows[] = {
      {"snap x zero", {0, 2}, {1, 1}, c, 1, {2, 2}, {1, 1}, c, false},
      {"snap both zero", {0, 0}, {1, 1}, c, 2, {0.5, 0.5}, {1, 1}, c, false},
      {"grid negative", {1, 1}, {-1, -2}, c, 2, {1, 1}, {0, 0}, c, false},
      {"centre beyond", {1, 1}, {1, 1}, {1e101, 0}, 1, {1, 1}, {1, 1}, {0, 0}, true},
      {"centre at limit", {1, 1}, {1, 1}, {1e100, -1e100}, 0, {1, 1}, {1, 1}, {1e100, -1e100}, false},
  };
  for (const AuditRow& row : rows) {
    SCOPED_TRACE(row.name);
    for (bool fix : {false, true}) {
      // A new record for each pass, so that nothing set or repaired in one pass reaches the next.
      auto vp = ZaDbViewportTableRecord::createObject();
      // The setters store these bad spacings and centres as given, which is how they get as far as
      // the audit.
      vp->setSnapIncrements(row.snap);
      vp->setGridIncrements(row.grid);
      vp->setCenterPoint(row.centre);
      ZaAuditInfo info;
      info.setFixErrors(fix);
      vp->vportImpl()->audit(&info);
      EXPECT_EQ(info.numErrors(), row.faults);
      EXPECT_EQ(info.numFixes(), fix ? row.faults : 0);
      EXPECT_EQ(vp->snapIncrements(), fix ? row.snapAfter : row.snap);
      EXPECT_EQ(vp->gridIncrements(), fix ? row.gridAfter : row.grid);
      EXPECT_EQ(vp->centerPoint(), fix ? row.centreAfter : row.centre);
      // A regeneration is requested for a repaired centre, not for repaired spacing, and not when
      // the audit merely reports.
      EXPECT_EQ(info.regenRequested(), fix && row.regen);
    }
  }
}

// Catches axes left unnormalised or a Y axis not made perpendicular.
TEST(ZaDbViewportTableRecord, AuditRepairsUcsAxes) {
  VportRuntime rt;
  auto vp = ZaDbViewportTableRecord::createObject();
  vp->vportImpl()->m_view.m_ucsXAxis = ZaGeVector3d(2, 0, 0);
  // Neither axis has unit length (2 and about 1.414) and they meet at 45 degrees, which accounts
  // for the three errors expected below.
  vp->vportImpl()->m_view.m_ucsYAxis = ZaGeVector3d(1, 1, 0);
  ZaAuditInfo info;
  info.setFixErrors(true);
  vp->vportImpl()->audit(&info);
  EXPECT_EQ(info.numErrors(), 3);
  // X keeps its direction and is only scaled. Y is the axis that gets turned, and the checks after
  // this one ask for a perpendicular unit vector without fixing its direction.
  EXPECT_EQ(vp->vportImpl()->m_view.m_ucsXAxis, ZaGeVector3d(1, 0, 0));
  EXPECT_TRUE(vp->vportImpl()->m_view.m_ucsYAxis.isPerpendicularTo(ZaGeVector3d(1, 0, 0)));
  EXPECT_NEAR(vp->vportImpl()->m_view.m_ucsYAxis.length(), 1.0, 1e-12);
}

}  // namespace zatest_ZaDbViewportTableRecordTest
namespace zatest_ZaDbViewportTableRecordTest {

// Catches a new drawing whose "*Active" record keeps the record's own
// (imperial) view and spacing whatever the drawing's measurement.
TEST(ZaDbViewportTableRecord, NewDrawingsActiveRecordFollowsTheMeasurement) {
  // A whole drawing is created here through the runtime's host, so this test uses the system
  // variable fixture in place of VportRuntime.
  zatest_sysvar_support::SysVarRuntime rt;
  struct Row {
    ZaDb::MeasurementValue measurement;
    double height, spacing;
    ZaGePoint2d center;
  } rows[] = {{ZaDb::kMetric, 297.0, 10.0, ZaGePoint2d(344.1869158878504, 148.5)},
              {ZaDb::kEnglish, 9.0, 0.5, ZaGePoint2d(10.42990654205607, 4.5)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.measurement));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true, row.measurement);
    ZaSmartPtr<ZaDbViewportTable> table =
        ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject().get());
    ZaSmartPtr<ZaDbViewportTableRecord> active =
        ZaDbViewportTableRecord::cast(table->getActiveViewportId().safeOpenObject().get());
    // Stops the test before the null pointer is used if the table has no active record or the cast
    // fails.
    ASSERT_TRUE(active);
    EXPECT_EQ(active->height(), row.height);
    EXPECT_EQ(active->centerPoint(), row.center);
    EXPECT_EQ(active->gridIncrements(), ZaGePoint2d(row.spacing, row.spacing));
    // The ambient colour index is 250 under both measurements, unlike the view size and the
    // spacing.
    EXPECT_EQ(active->vportImpl()->m_view.m_ambientColor.colorIndex(), 250);
  }
}

}  // namespace zatest_ZaDbViewportTableRecordTest
