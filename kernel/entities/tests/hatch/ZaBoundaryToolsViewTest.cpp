// The editing context the boundary tools read from a drawing: the block
// that editing goes to and the normal of the current UCS, in model space,
// on a sheet and in a floating viewport of the sheet.
#include <gtest/gtest.h>

#include "entities/hatch/ZaBoundaryTools.h"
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
