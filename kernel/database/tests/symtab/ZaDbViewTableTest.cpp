// Named view records: what each file version carries, their DXF groups
// and the paper-space lens rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/testsupport/ZaDbCoreTestObjects.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_viewtable {
struct ViewRuntime : CoreRuntime {
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
  ScopedRxClass<ZaDbDxfFiler> dxfFiler;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbSymbolTableRecord> record;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractView;
  ScopedRxClass<ZaDbViewTableRecord> view;
};

ZaSmartPtr<ZaDbViewTableRecord> paperView() {
  auto view = ZaDbViewTableRecord::createObject();
  view->setName(L"Sheet");
  view->setIsPaperspaceView(true);
  view->setLensLength(35.0);
  view->setIsCameraPlottable(true);
  return view;
}

std::vector<int> codesOf(const TestDxfFiler& filer) { return filer.codes(); }

bool hasCode(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Catches an R14 file that carries the UCS or camera fields of later
// versions, and a read that overwrites what an older file lacks.
TEST(ZaDbViewTableRecord, DwgFieldsByVersion) {
  ViewRuntime rt;
  TestController ctrl;
  auto view = paperView();
  view->namedViewImpl()->m_ucsSavedWithViewport = true;
  view->namedViewImpl()->m_view.m_ucsElevation = 7.0;
  struct Row {
    ZaDb::DwgVersion version;
    bool ucs, camera;
  };
  for (const Row& row :
       {Row{ZaDb::kDHL_1014, false, false}, Row{ZaDb::kDHL_1800, true, false}, Row{ZaDb::kDHL_1032, true, true}}) {
    SCOPED_TRACE(int(row.version));
    ctrl.version = row.version;
    TestDwgFiler out;
    out.ctrl = &ctrl;
    ASSERT_EQ(view->dwgOutFields(&out), eOk);
    auto back = ZaDbViewTableRecord::createObject();
    out.pos = 0;
    ASSERT_EQ(back->dwgInFields(&out), eOk);
    EXPECT_EQ(out.pos, out.bytes.size());
    EXPECT_TRUE(back->isPaperspaceView());
    EXPECT_EQ(back->lensLength(), 35.0);
    EXPECT_EQ(back->isUcsAssociatedToView(), row.ucs);
    EXPECT_EQ(back->namedViewImpl()->m_view.m_ucsElevation, row.ucs ? 7.0 : 0.0);
    EXPECT_EQ(back->isCameraPlottable(), row.camera);
  }
}

// Catches a paper-space lens other than 50 reaching a DXF file, groups of
// later versions written for older ones, UCS groups without association.
TEST(ZaDbViewTableRecord, DxfGroupsLensRuleAndRoundTrip) {
  ViewRuntime rt;
  TestController ctrl;
  auto view = paperView();
  struct Row {
    ZaDb::DwgVersion version;
    bool has281, has73;
  };
  for (const Row& row :
       {Row{ZaDb::kDHL_1014, false, false}, Row{ZaDb::kDHL_1015, true, false}, Row{ZaDb::kDHL_1021, true, true}}) {
    SCOPED_TRACE(int(row.version));
    ctrl.version = row.version;
    TestDxfFiler out;
    out.ctrl = &ctrl;
    ASSERT_EQ(view->dxfOutFields(&out), eOk);
    const std::vector<int> codes = codesOf(out);
    EXPECT_EQ(hasCode(codes, 281), row.has281);
    EXPECT_EQ(hasCode(codes, 73), row.has73);
    EXPECT_FALSE(hasCode(codes, 110));
    for (const auto& rb : out.items)
      if (rb->restype() == 42) {
        EXPECT_EQ(rb->getDouble(), 50.0);
      }
  }
  EXPECT_EQ(view->lensLength(), 35.0);

  view->setIsPaperspaceView(false);
  view->namedViewImpl()->m_ucsSavedWithViewport = true;
  view->namedViewImpl()->m_view.m_ucsXAxis = ZaGeVector3d(0, 1, 0);
  ctrl.version = ZaDb::kDHL_CURRENT;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(view->dxfOutFields(&out), eOk);
  const std::vector<int> codes = codesOf(out);
  EXPECT_FALSE(hasCode(codes, 110));  // origin (0,0,0) is left out
  EXPECT_TRUE(hasCode(codes, 111));
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  auto back = ZaDbViewTableRecord::createObject();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(back->lensLength(), 35.0);
  EXPECT_TRUE(back->isUcsAssociatedToView());
  EXPECT_EQ(back->namedViewImpl()->m_view.m_ucsXAxis, ZaGeVector3d(0, 1, 0));
  EXPECT_TRUE(back->isCameraPlottable());
  EXPECT_EQ(back->namedViewImpl()->m_view.m_viewMode, view->namedViewImpl()->m_view.m_viewMode);

  // Group 70 keeps its low byte: 0x101 is a paper-space view.
  TestDxfFiler flags;
  flags.ctrl = &ctrl;
  flags.add(100).setString(ZaDbFileLiterals::kSymbolTableRecordClassName);
  flags.add(100).setString(ZaDbFileLiterals::kViewTableRecordClassName);
  flags.add(70).setInt16(0x101);
  ASSERT_EQ(back->dxfInFields(&flags), eOk);
  EXPECT_TRUE(back->isPaperspaceView());
  EXPECT_EQ(back->flags(), 0x01);
}

// Catches a new view that is not a model view with the default camera.
TEST(ZaDbViewTableRecord, NewViewDefaults) {
  ViewRuntime rt;
  auto view = ZaDbViewTableRecord::createObject();
  EXPECT_FALSE(view->isPaperspaceView());
  EXPECT_FALSE(view->isCameraPlottable());
  EXPECT_TRUE(view->liveSection().isNull());
  EXPECT_EQ(view->width(), 1.0);
  EXPECT_EQ(view->lensLength(), 50.0);
  EXPECT_TRUE(view->isKindOf(ZaDbAbstractViewTableRecord::desc()));
}
}  // namespace zatest_viewtable
namespace zatest_viewtable {

}  // namespace zatest_viewtable
