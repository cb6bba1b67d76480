// The sheet variables of the model layout and the current paper layout:
// their setters write the header, the header's changes come back into the
// layout, and other layouts keep their own values.
#include <gtest/gtest.h>

#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutUpdater.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLayoutUpdaterTest {
using namespace zatest_sysvar_support;

struct UpdaterRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
};

struct UpdaterDrawing {
  ZaSmartPtr<ZaDbDatabase> db;
  explicit UpdaterDrawing(UpdaterRuntime& r) : db(r.rt.host.createDatabase(true, ZaDb::kEnglish)) {}
  ZaDbDatabaseImpl* header() const { return ZaDbDatabaseImpl::getImpl(db.get()); }
  ZaSmartPtr<ZaDbLayout> layout(const wchar_t* name, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbLayout::cast(db->findLayoutNamed(name).safeOpenObject(mode).get());
  }
  // A paper layout "Sheet" on a paper block of its own, not the current one.
  void addOtherLayout() {
    auto table = ZaDbSymbolTable::cast(header()->dbIds().blockTable.safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(L"*Paper_Space7");
    const ZaDbObjectId blockId = table->add(block.get());
    block.release();
    table.release();
    ZaSmartPtr<ZaDbLayout> other = ZaDbLayout::createObject();
    other->setLayoutName(L"Sheet");
    other->addToLayoutDict(db.get(), blockId);
  }
};

}  // namespace zatest_ZaDbLayoutUpdaterTest
namespace zatest_ZaDbLayoutUpdaterTest {

// Each limit and extent setter by the layout it is called on: the model
// layout's go to the model-space variables, the current paper layout's to
// the paper-space ones, another layout's into the layout alone; the layout
// reads the value back in every case.
TEST(ZaDbLayoutUpdater, SettersRouteByLayout) {
  UpdaterRuntime r;
  UpdaterDrawing d(r);
  d.addOtherLayout();
  const ZaGePoint2d lo(-3, -4), hi(50, 60);
  const ZaGePoint3d ins(1, 2, 3), emin(-7, -8, 0), emax(70, 80, 0);
  {
    auto model = d.layout(L"Model", ZaDb::kForWrite);
    model->setLIMMIN(lo), model->setLIMMAX(hi), model->setINSBASE(ins);
    model->setEXTMIN(emin), model->setEXTMAX(emax), model->setLIMCHECK(true);
  }
  EXPECT_EQ(d.header()->getLIMMIN(), lo);
  EXPECT_EQ(d.header()->getLIMMAX(), hi);
  EXPECT_EQ(d.header()->getINSBASE(), ins);
  EXPECT_EQ(d.header()->getEXTMIN(), emin);
  EXPECT_EQ(d.header()->getEXTMAX(), emax);
  EXPECT_TRUE(d.header()->getLIMCHECK());
  EXPECT_NE(d.header()->getPLIMMIN(), lo);
  {
    auto paper = d.layout(L"Layout1", ZaDb::kForWrite);
    paper->setLIMMIN(lo), paper->setLIMMAX(hi), paper->setINSBASE(ins);
    paper->setEXTMIN(emin), paper->setEXTMAX(emax), paper->setLIMCHECK(true);
  }
  EXPECT_EQ(d.header()->getPLIMMIN(), lo);
  EXPECT_EQ(d.header()->getPLIMMAX(), hi);
  EXPECT_EQ(d.header()->getPINSBASE(), ins);
  EXPECT_EQ(d.header()->getPEXTMIN(), emin);
  EXPECT_EQ(d.header()->getPEXTMAX(), emax);
  EXPECT_TRUE(d.header()->getPLIMCHECK());
  const ZaGePoint2d otherMin(100, 200);
  d.layout(L"Sheet", ZaDb::kForWrite)->setLIMMIN(otherMin);
  EXPECT_EQ(d.header()->getPLIMMIN(), lo);
  EXPECT_EQ(d.header()->getLIMMIN(), lo);
  for (const wchar_t* name : {L"Model", L"Layout1"}) {
    SCOPED_TRACE(testing::Message() << (name[0] == L'M' ? "Model" : "Layout1"));
    auto layout = d.layout(name);
    EXPECT_EQ(layout->getLIMMIN(), lo);
    EXPECT_EQ(layout->getLIMMAX(), hi);
    EXPECT_EQ(layout->getINSBASE(), ins);
    EXPECT_EQ(layout->getEXTMIN(), emin);
    EXPECT_EQ(layout->getEXTMAX(), emax);
    EXPECT_TRUE(layout->getLIMCHECK());
  }
  EXPECT_EQ(d.layout(L"Sheet")->getLIMMIN(), otherMin);
}

// Header changes reach the layout of their space, and only that layout.
TEST(ZaDbLayoutUpdater, HeaderChangesReachTheirLayout) {
  UpdaterRuntime r;
  UpdaterDrawing d(r);
  d.addOtherLayout();
  const ZaGePoint2d before = d.layout(L"Sheet")->getLIMMAX();
  d.db->setPLIMMAX(ZaGePoint2d(30, 20));
  d.db->setEXTMIN(ZaGePoint3d(-1, -1, 0));
  d.db->setLIMCHECK(true);
  EXPECT_EQ(d.layout(L"Layout1")->getLIMMAX(), ZaGePoint2d(30, 20));
  EXPECT_EQ(d.layout(L"Model")->getEXTMIN(), ZaGePoint3d(-1, -1, 0));
  EXPECT_TRUE(d.layout(L"Model")->getLIMCHECK());
  EXPECT_FALSE(d.layout(L"Layout1")->getLIMCHECK());
  EXPECT_EQ(d.layout(L"Sheet")->getLIMMAX(), before);
}

// PSLTSCALE: the model layout has none, so its setter changes nothing; the
// current paper layout's sets the header and the bit follows.
TEST(ZaDbLayoutUpdater, PsltscaleOnlyForPaper) {
  UpdaterRuntime r;
  UpdaterDrawing d(r);
  ASSERT_TRUE(d.header()->getPSLTSCALE());
  d.layout(L"Model", ZaDb::kForWrite)->setPSLTSCALE(false);
  EXPECT_TRUE(d.header()->getPSLTSCALE());
  EXPECT_TRUE(d.layout(L"Model")->getPSLTSCALE());
  d.layout(L"Layout1", ZaDb::kForWrite)->setPSLTSCALE(false);
  EXPECT_FALSE(d.header()->getPSLTSCALE());
  EXPECT_FALSE(d.layout(L"Layout1")->getPSLTSCALE());
}

// A value equal to the header's tells no reactor; the layout still takes
// it, so a model layout whose own copy went stale comes back in step.
TEST(ZaDbLayoutUpdater, UnchangedHeaderValueStillReachesLayout) {
  UpdaterRuntime r;
  UpdaterDrawing d(r);
  const ZaGePoint2d limMax = d.header()->getLIMMAX();
  auto model = d.layout(L"Model", ZaDb::kForWrite);
  ZaDbLayoutImpl::getImpl(model.get())->m_limMax = ZaGePoint2d(1, 1);
  model->setLIMMAX(limMax);
  EXPECT_EQ(model->getLIMMAX(), limMax);
}

// Outside a database every setter stores; the updater is attached once.
TEST(ZaDbLayoutUpdater, FreeLayoutStoresAndAttachOnce) {
  UpdaterRuntime r;
  ZaSmartPtr<ZaDbLayout> free = ZaDbLayout::createObject();
  free->setPSLTSCALE(false);
  free->setLIMMIN(ZaGePoint2d(5, 5));
  EXPECT_FALSE(free->getPSLTSCALE());
  EXPECT_EQ(free->getLIMMIN(), ZaGePoint2d(5, 5));
  UpdaterDrawing d(r);
  zadbAttachLayoutUpdater(d.db.get());
  int count = 0;
  for (ZaDbDatabaseReactor* reactor : d.header()->reactors()) count += reactor == dbLayoutUpdater();
  EXPECT_EQ(count, 1);
}

}  // namespace zatest_ZaDbLayoutUpdaterTest
