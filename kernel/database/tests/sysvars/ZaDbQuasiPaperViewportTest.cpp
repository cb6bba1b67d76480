// CVPORT in a paper layout (the number picks the layout's viewport),
// NAVVCUBEDISPLAY of the current viewport, kept in its extended data, and
// tone-operator parameters through the view protocol.
#include <gtest/gtest.h>

#include "runtime/gi/GiToneOperatorParameters.h"

#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbQuasiPaperViewportTest {
using namespace zatest_sysvar_support;

struct PaperRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  // The viewport class joins after the base runtime registered the view
  // protocols: they are registered again with the viewport's, and put back
  // as the base runtime left them at the end.
  PaperRuntime() {
    zaDbUnregisterViewRecordViewPE();
    ZaDbAbstractViewportData::rxUninit();
    zaDbRegisterViewportViewPE();
    zaDbRegisterViewRecordViewPE();
  }
  ~PaperRuntime() {
    zaDbUnregisterViewRecordViewPE();
    zaDbUnregisterViewportViewPE();
    ZaDbAbstractViewportData::rxInit();
    zaDbRegisterViewRecordViewPE();
  }

  void switchTo(const wchar_t* layout) {
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
    name->setString(layout);
    map_type_ZATLAYOUTID(db.get(), name.get(), 1);
    db->setSysVar(L"CTAB", name.get());
  }
  ZaDbObjectId addViewport() {
    ZaSmartPtr<ZaDbViewport> vp(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(ZaGePoint3d(5, 5, 0));
    vp->setWidth(4);
    vp->setHeight(3);
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return block->appendZaDbEntity(vp.get());
  }
  ZaDbObjectId activeViewport() {
    return ZaDbLayout::cast(db->findLayoutNamed(L"Layout1").safeOpenObject().get())->activeViewportId();
  }
  std::int16_t get(const wchar_t* name) { return db->getSysVar(name)->getInt16(); }
  void set(const wchar_t* name, int value) { db->setSysVar(name, rbInt16(5003, std::int16_t(value)).get()); }
};

}  // namespace zatest_ZaDbQuasiPaperViewportTest
namespace zatest_ZaDbQuasiPaperViewportTest {

// The sheet's own viewport (made by the first switch) is 1, floating ones
// 2 and up; a number no viewport has is refused with the active one kept.
TEST(ZaDbQuasiPaperViewport, CvportPicksTheLayoutsViewport) {
  PaperRuntime f;
  f.switchTo(L"Layout1");
  const ZaDbObjectId sheet = f.activeViewport(), floating = f.addViewport();
  f.set(L"CVPORT", 2);
  EXPECT_EQ(f.activeViewport(), floating);
  EXPECT_EQ(f.get(L"CVPORT"), 2);
  f.set(L"CVPORT", 1);
  EXPECT_EQ(f.activeViewport(), sheet);
  EXPECT_EQ(f.get(L"CVPORT"), 1);
  EXPECT_EQ(thrownCode([&] { f.set(L"CVPORT", 7); }), eInvalidIndex);
  EXPECT_EQ(f.activeViewport(), sheet);
}

// 3 until set; 0 to 3 kept in the viewport's extended data, which follows
// the current viewport; 4 and -1 refused by the check with nothing changed.
TEST(ZaDbQuasiPaperViewport, NavVCubeDisplayOfTheCurrentViewport) {
  PaperRuntime f;
  EXPECT_EQ(f.get(L"NAVVCUBEDISPLAY"), 3);
  f.set(L"NAVVCUBEDISPLAY", 1);
  EXPECT_EQ(f.get(L"NAVVCUBEDISPLAY"), 1);
  const ZaDbObjectId active =
      ZaDbViewportTable::cast(f.db->getViewportTableId().safeOpenObject().get())->getActiveViewportId();
  ZaSmartPtr<ZaResBuf> xd = active.safeOpenObject()->xData(L"ACAD_NAV_VCDISPLAY");
  ASSERT_TRUE(xd && xd->next());
  EXPECT_EQ(xd->next()->restype(), 1070);
  EXPECT_EQ(xd->next()->getInt16(), 1);
  for (int bad : {4, -1}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(f.set(L"NAVVCUBEDISPLAY", bad), ZaError_InvalidSysvarValue);
  }
  EXPECT_EQ(f.get(L"NAVVCUBEDISPLAY"), 1);
  f.switchTo(L"Layout1");
  f.addViewport();
  EXPECT_EQ(f.get(L"NAVVCUBEDISPLAY"), 3);  // the paper viewport has its own
  f.set(L"NAVVCUBEDISPLAY", 0);
  EXPECT_EQ(f.get(L"NAVVCUBEDISPLAY"), 0);
  f.switchTo(L"Model");
  EXPECT_EQ(f.get(L"NAVVCUBEDISPLAY"), 1);
}

// Tone-operator parameters through the view protocol: set on the tiled
// viewport "*Active", read back from the record and from a paper viewport
// (which keeps its own).
TEST(ZaDbQuasiPaperViewport, ToneOperatorsThroughTheViewProtocol) {
  PaperRuntime f;
  const ZaDbObjectId activeId =
      ZaDbViewportTable::cast(f.db->getViewportTableId().safeOpenObject().get())->getActiveViewportId();
  ZaSmartPtr<ZaDbObject> active = activeId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      ZaDbAbstractViewportData::cast(active->queryX(ZaDbAbstractViewportData::desc()));
  ASSERT_TRUE(pe);
  ZaStaticRxObject<ZaGiToneOperatorParameters> bright;
  bright.setBrightness(120.0);
  pe->setToneOperatorParameters(active.get(), bright);
  active.release();
  ZaStaticRxObject<ZaGiToneOperatorParameters> read;
  ZaDbViewportTableRecord::cast(activeId.safeOpenObject().get())->toneOperatorParameters(read);
  EXPECT_EQ(read.brightness(), 120.0);

  f.switchTo(L"Layout1");
  ZaSmartPtr<ZaDbObject> paper = f.addViewport().safeOpenObject();
  ZaSmartPtr<ZaDbAbstractViewportData> paperPe =
      ZaDbAbstractViewportData::cast(paper->queryX(ZaDbAbstractViewportData::desc()));
  ASSERT_TRUE(paperPe);
  paperPe->toneOperatorParameters(paper.get(), read);
  EXPECT_EQ(read.brightness(), 65.0);
}

// A paper layout that has no viewport yet: CVPORT and the space test fail
// with the open error of a null id rather than answering a guess; a set
// fails reading the current value, before anything is told or stored.
TEST(ZaDbQuasiPaperViewport, CvportOfALayoutWithoutViewports) {
  PaperRuntime f;
  ZaDbDatabaseImpl::getImpl(f.db.get())->setTILEMODE(false);
  ASSERT_EQ(f.db->currentLayoutId(), f.db->findLayoutNamed(L"Layout1"));
  EXPECT_EQ(thrownCode([&] { f.get(L"CVPORT"); }), eNullObjectId);
  EXPECT_EQ(thrownCode([&] { f.db->getSysVar(L"EXTMIN"); }), eNullObjectId);
  EXPECT_EQ(thrownCode([&] { f.set(L"CVPORT", 1); }), eNullObjectId);
  EXPECT_TRUE(f.activeViewport().isNull());
}

// ANNOALLVISIBLE is the drawing's in model space and the current paper
// layout's own (off until set) in paper space; each keeps its value when
// the other changes.
TEST(ZaDbQuasiPaperViewport, AnnoAllVisibleFollowsTheSpace) {
  PaperRuntime f;
  EXPECT_EQ(f.get(L"ANNOALLVISIBLE"), 1);
  f.switchTo(L"Layout1");
  EXPECT_EQ(f.get(L"ANNOALLVISIBLE"), 0);
  f.set(L"ANNOALLVISIBLE", 2);  // any non-zero value is on
  EXPECT_EQ(f.get(L"ANNOALLVISIBLE"), 1);
  EXPECT_TRUE(ZaDbLayout::cast(f.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->annoAllVisible());
  f.set(L"ANNOALLVISIBLE", 0);
  EXPECT_EQ(f.get(L"ANNOALLVISIBLE"), 0);
  EXPECT_TRUE(f.db->getANNOALLVISIBLE());
  f.switchTo(L"Model");
  EXPECT_EQ(f.get(L"ANNOALLVISIBLE"), 1);
  f.set(L"ANNOALLVISIBLE", 0);
  EXPECT_FALSE(f.db->getANNOALLVISIBLE());
  EXPECT_FALSE(ZaDbLayout::cast(f.db->findLayoutNamed(L"Layout1").safeOpenObject().get())->annoAllVisible());
}

}  // namespace zatest_ZaDbQuasiPaperViewportTest
