// TILEMODE by name (the model layout or the last paper layout made
// current), the active viewport of the space in force, the current UCS set
// through it, and the quasi variables following both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbSysVarTileModeTest {
using namespace zatest_sysvar_support;

// The generic notices of TILEMODE and the UCS groups, as "will NAME" and
// "changed NAME", the editor's as "ed will NAME" and "ed changed NAME" (a
// layout made current also brings its limits and extents into the header,
// which is not watched here).
struct TileNotices : ZaDbDatabaseReactor {
  std::vector<std::string> log;
  void note(const char* what, const ZaString& name) {
    const std::string text = narrow(name);
    if (text == "TILEMODE" || text == "UCS" || text == "PUCS") log.push_back(what + text);
  }
  void headerSysVarWillChange(const ZaDbDatabase*, const ZaString& name) override { note("will ", name); }
  void headerSysVarChanged(const ZaDbDatabase*, const ZaString& name) override { note("changed ", name); }
  void sysVarWillChange(const ZaDbDatabase*, const ZaString& name) { note("ed will ", name); }
  void sysVarChanged(const ZaDbDatabase*, const ZaString& name) { note("ed changed ", name); }
};

struct TileRuntime {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbUCSTableRecord> ucsClass;
  ScopedRxClass<ZaDbUCSTable> ucsTableClass;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaStaticRxObject<TileNotices> notices;
  ScopedEditorSysVarTap<TileNotices> editorTap{notices};
  // The viewport's view protocol joins after the base runtime registered
  // the records' protocols: both are registered again, and put back as the
  // base runtime left them at the end.
  TileRuntime() {
    zaDbUnregisterViewRecordViewPE();
    ZaDbAbstractViewportData::rxUninit();
    zaDbRegisterViewportViewPE();
    zaDbRegisterViewRecordViewPE();
    ZaDbDatabaseImpl::getImpl(db.get())->addReactor(&notices);
  }
  ~TileRuntime() {
    ZaDbDatabaseImpl::getImpl(db.get())->removeReactor(&notices);
    zaDbUnregisterViewRecordViewPE();
    zaDbUnregisterViewportViewPE();
    ZaDbAbstractViewportData::rxInit();
    zaDbRegisterViewRecordViewPE();
  }

  void setInt(const wchar_t* name, int value) { db->setSysVar(name, rbInt16(5003, value).get()); }
  int getInt(const wchar_t* name) { return db->getSysVar(name)->getInt16(); }
  std::string ctab() {
    ZaSmartPtr<ZaResBuf> rb = db->getSysVar(L"CTAB");
    map_type_ZATLAYOUTID(db.get(), rb.get(), 0);
    return narrow(rb->getString());
  }
  void switchTo(const wchar_t* layout) {
    ZaSmartPtr<ZaResBuf> name = rbText(layout);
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
  /// A UCS record "Named" at (1, 2, 3) turned a quarter about Z.
  ZaDbObjectId addUcs() {
    auto ucs = ZaDbUCSTableRecord::createObject();
    ucs->setName(L"Named");
    ucs->setOrigin(ZaGePoint3d(1, 2, 3));
    ucs->setXAxis(ZaGeVector3d(0, 1, 0));
    ucs->setYAxis(ZaGeVector3d(-1, 0, 0));
    return ZaDbSymbolTable::cast(db->getUCSTableId().safeOpenObject(ZaDb::kForWrite).get())->add(ucs.get());
  }
  ZaDbObjectId activeRecord() {
    return ZaDbViewportTable::cast(db->getViewportTableId().safeOpenObject().get())->getActiveViewportId();
  }
};

}  // namespace zatest_ZaDbSysVarTileModeTest
namespace zatest_ZaDbSysVarTileModeTest {

// Catches TILEMODE refused by name, a switch that does not make a layout
// current (or makes the first paper layout current rather than the last
// one used), notices missing or doubled, and a set to the current value
// that switches or tells anything.
TEST(ZaDbSysVarTileMode, SwitchesBetweenModelAndTheLastPaperLayout) {
  TileRuntime f;
  f.setInt(L"TILEMODE", 1);
  EXPECT_TRUE(f.notices.log.empty());
  f.setInt(L"tilemode", 0);
  EXPECT_FALSE(f.db->getTILEMODE());
  EXPECT_EQ(f.ctab(), "Layout1");
  EXPECT_EQ(f.notices.log, (std::vector<std::string>{"will TILEMODE", "ed will TILEMODE", "changed TILEMODE",
                                                     "ed changed TILEMODE"}));
  EXPECT_EQ(f.getInt(L"TILEMODE"), 0);

  f.db->createLayout(L"Layout2");
  f.switchTo(L"Layout2");  // paper to paper: TILEMODE stays off
  f.setInt(L"TILEMODE", 1);
  EXPECT_EQ(f.ctab(), "Model");
  f.notices.log.clear();
  f.setInt(L"TILEMODE", 5);  // any number but 0 is on
  EXPECT_TRUE(f.notices.log.empty());
  f.setInt(L"TILEMODE", 0);
  EXPECT_EQ(f.ctab(), "Layout2");
  f.db->setTILEMODE(true);
  EXPECT_EQ(f.ctab(), "Model");
  EXPECT_EQ(thrownCode([&] { f.db->setSysVar(L"TILEMODE", rbText(L"x").get()); }), eInvalidResBuf);
  EXPECT_TRUE(f.db->getTILEMODE());
}

// The issue's own check: what the quasi variables read follows TILEMODE
// and the active viewport. Catches the active viewport taken from the
// wrong space, a switch that leaves the quasi variables on the old
// viewport, and the paper copies read through a floating viewport.
TEST(ZaDbSysVarTileMode, QuasiVariablesFollowTileModeAndTheActiveViewport) {
  TileRuntime f;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(f.db.get());
  impl->setINSBASE(ZaGePoint3d(1, 1, 0));
  const ZaDbObjectId record = f.activeRecord();
  EXPECT_EQ(f.db->activeViewportId(), record);
  f.setInt(L"GRIDMODE", 1);  // the "*Active" record's grid
  f.setInt(L"SNAPMODE", 1);

  f.setInt(L"TILEMODE", 0);
  impl->setPINSBASE(ZaGePoint3d(2, 2, 0));  // after the layout brought its own
  const ZaDbObjectId sheet = f.db->activeViewportId();
  ASSERT_FALSE(sheet.isNull());
  EXPECT_NE(sheet, record);
  EXPECT_EQ(f.getInt(L"CVPORT"), 1);
  EXPECT_EQ(f.db->getSysVar(L"INSBASE")->getPoint3d(), ZaGePoint3d(2, 2, 0));
  EXPECT_EQ(f.getInt(L"GRIDMODE"), 0);  // the sheet viewport's own
  f.setInt(L"SNAPMODE", 0);             // unchanged there: nothing written

  const ZaDbObjectId floating = f.addViewport();
  f.setInt(L"CVPORT", 2);
  EXPECT_EQ(f.db->activeViewportId(), floating);
  EXPECT_EQ(f.db->getSysVar(L"INSBASE")->getPoint3d(), ZaGePoint3d(1, 1, 0));
  f.setInt(L"GRIDMODE", 1);
  f.setInt(L"CVPORT", 1);
  EXPECT_EQ(f.getInt(L"GRIDMODE"), 0);
  EXPECT_TRUE(ZaDbViewport::cast(floating.safeOpenObject().get())->isGridOn());

  f.setInt(L"TILEMODE", 1);
  EXPECT_EQ(f.db->activeViewportId(), record);
  EXPECT_EQ(f.getInt(L"GRIDMODE"), 1);
  EXPECT_EQ(f.getInt(L"SNAPMODE"), 1);
  EXPECT_EQ(f.db->getSysVar(L"INSBASE")->getPoint3d(), ZaGePoint3d(1, 1, 0));
}

// Catches the UCS set anywhere but on the active viewport, the header not
// following when the viewport closes (announced as one "UCS" change), an
// orthographic UCS not taken from the drawing's base, and a refused UCS
// that changes the header. UCSVP stays as it was either way.
TEST(ZaDbSysVarTileMode, CurrentUcsGoesThroughTheActiveViewport) {
  TileRuntime f;
  f.setInt(L"UCSVP", 0);
  f.db->setCurrentUCS(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 2, 0), ZaGeVector3d(-1, 0, 0));
  EXPECT_EQ(f.notices.log, (std::vector<std::string>{"will UCS", "ed will UCS", "changed UCS", "ed changed UCS"}));
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(f.db->getUCSXDIR(), ZaGeVector3d(0, 1, 0));  // normalised by the viewport
  EXPECT_EQ(f.getInt(L"UCSVP"), 0);
  EXPECT_EQ(f.getInt(L"WORLDUCS"), 0);
  EXPECT_EQ(thrownCode([&] {
              f.db->setCurrentUCS(ZaGePoint3d::kOrigin, ZaGeVector3d(1, 0, 0), ZaGeVector3d(2, 0, 0));
            }),
            eInvalidAxis);
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d(1, 2, 3));

  f.db->setCurrentUCS(ZaDb::kTopView);
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d::kOrigin);
  EXPECT_EQ(f.db->getUCSORTHOVIEW(), ZaDb::kTopView);
  EXPECT_EQ(f.getInt(L"UCSNAME"), 1);  // "*TOP*" through the mapper
  EXPECT_EQ(f.getInt(L"WORLDUCS"), 1);

  f.setInt(L"UCSVP", 1);  // a viewport keeping its own UCS keeps it
  f.db->setCurrentUCS(ZaGePoint3d(4, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
  EXPECT_EQ(f.getInt(L"UCSVP"), 1);
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d(4, 0, 0));
}

// In a paper layout the UCS goes to the layout's active viewport: the
// sheet's own sets the paper-space UCS, a floating one the model-space UCS.
TEST(ZaDbSysVarTileMode, CurrentUcsInAPaperLayout) {
  TileRuntime f;
  f.setInt(L"TILEMODE", 0);
  f.db->setCurrentUCS(ZaGePoint3d(5, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
  EXPECT_EQ(f.db->getPUCSORG(), ZaGePoint3d(5, 0, 0));
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d::kOrigin);
  EXPECT_EQ(f.db->getSysVar(L"UCSORG")->getPoint3d(), ZaGePoint3d(5, 0, 0));
  f.addViewport();
  f.setInt(L"CVPORT", 2);
  f.db->setCurrentUCS(ZaGePoint3d(0, 6, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d(0, 6, 0));
  EXPECT_EQ(f.db->getPUCSORG(), ZaGePoint3d(5, 0, 0));
  EXPECT_EQ(f.db->getSysVar(L"UCSORG")->getPoint3d(), ZaGePoint3d(0, 6, 0));
}

// Catches the orthographic and named forms changing nothing in a paper
// layout, the sheet's own viewport setting the model-space group (or the
// floating one the paper-space group), the orthographic type or the name
// not reaching the header, and a refused id that changes it.
TEST(ZaDbSysVarTileMode, OrthographicAndNamedUcsInAPaperLayout) {
  TileRuntime f;
  f.setInt(L"TILEMODE", 0);
  f.db->setPUCSBASEORG(ZaDb::kFrontView, ZaGePoint3d(0, 0, 2));
  f.db->setCurrentUCS(ZaDb::kFrontView);
  EXPECT_EQ(f.db->getPUCSORG(), ZaGePoint3d(0, 0, 2));
  EXPECT_EQ(f.db->getPUCSXDIR(), ZaGeVector3d(1, 0, 0));
  EXPECT_EQ(f.db->getPUCSYDIR(), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(f.db->getPUCSORTHOVIEW(), ZaDb::kFrontView);
  EXPECT_EQ(f.db->getUCSORTHOVIEW(), ZaDb::kNonOrthoView);

  f.addViewport();
  f.setInt(L"CVPORT", 2);
  f.db->setUCSBASEORG(ZaDb::kLeftView, ZaGePoint3d(3, 0, 0));
  f.notices.log.clear();
  f.db->setCurrentUCS(ZaDb::kLeftView);
  EXPECT_EQ(f.notices.log, (std::vector<std::string>{"will UCS", "ed will UCS", "changed UCS", "ed changed UCS"}));
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d(3, 0, 0));
  EXPECT_EQ(f.db->getUCSXDIR(), ZaGeVector3d(0, -1, 0));
  EXPECT_EQ(f.db->getUCSYDIR(), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(f.db->getUCSORTHOVIEW(), ZaDb::kLeftView);
  EXPECT_TRUE(f.db->getUCSNAME().isNull());
  EXPECT_EQ(f.db->getPUCSORTHOVIEW(), ZaDb::kFrontView);

  const ZaDbObjectId named = f.addUcs();
  f.db->setCurrentUCS(named);
  EXPECT_EQ(f.db->getUCSORG(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(f.db->getUCSXDIR(), ZaGeVector3d(0, 1, 0));
  EXPECT_EQ(f.db->getUCSYDIR(), ZaGeVector3d(-1, 0, 0));
  EXPECT_EQ(f.db->getUCSNAME(), named);
  EXPECT_EQ(f.db->getUCSORTHOVIEW(), ZaDb::kNonOrthoView);

  f.db->setCurrentUCS(ZaDb::kTopView);
  EXPECT_THROW(f.db->setCurrentUCS(f.db->getLayerTableId()), ZaError_NotThatKindOfClass);
  named.safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_ZA_ERROR(f.db->setCurrentUCS(named), eWasErased);
  EXPECT_EQ(f.db->getUCSORTHOVIEW(), ZaDb::kTopView);
  EXPECT_TRUE(f.db->getUCSNAME().isNull());
}

}  // namespace zatest_ZaDbSysVarTileModeTest
