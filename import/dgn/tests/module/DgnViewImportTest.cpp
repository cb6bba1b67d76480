// DGN views on drawing viewports: the lens and viewport range of a camera
// view from its visible rectangle, an orthographic view's clip planes,
// the active viewport and the named views of the real-world files' imports.
#include <cmath>
#include <set>

#include "DgnImportTestSupport.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "module/DgnImporter.h"

namespace zatest_dgnimport {

class DgnViewImport : public ImportFixture {
 protected:
  ZaSmartPtr<ZaDbObject> activeViewport(ZaDbDatabase* db) {
    auto table = ZaDbViewportTable::cast(db->getViewportTableId().openObject(ZaDb::kForRead).get());
    return table->getActiveViewportId().openObject(ZaDb::kForWrite);
  }
};

// Catches a lens or viewport range off the camera rules, and clip planes
// set the wrong way round.
TEST_F(DgnViewImport, CameraLensRangeAndClipPlanes) {
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kEnglish);
  ZaSmartPtr<ZaDbObject> record = activeViewport(db.get());
  ASSERT_FALSE(record.isNull());
  const auto* pe = static_cast<const ZaAbstractViewPE*>(record->queryX(ZaAbstractViewPE::desc()));
  ASSERT_NE(pe, nullptr);
  struct Row {
    double x0, y0, x1, y1, focal, lens, lower, upper;
  } rows[] = {{-2, -1.5, 2, 1.5, 50, 400, 0, 1}, {-1, -1, 3, 1, 50, 300, 0, 1}};
  for (const Row& r : rows) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(ZaDgView::desc()->create().get());
    view->setUseCameraFlag(true);
    view->setCameraFocalLength(r.focal);
    view->setCameraVisibleRectangle(ZaGeExtents2d(ZaGePoint2d(r.x0, r.y0), ZaGePoint2d(r.x1, r.y1)));
    KV_DGN_IMPORT::copyViewport(*view, *pe, record.get());
    EXPECT_TRUE(pe->isPerspective(record.get()));
    EXPECT_NEAR(pe->lensLength(record.get()), r.lens, 1e-9);
    EXPECT_NEAR(pe->lowerLeftCorner(record.get()).x, r.lower, 1e-12);
    EXPECT_NEAR(pe->upperRightCorner(record.get()).x, r.upper, 1e-12);
  }
  ZaSmartPtr<ZaDgView> flat = ZaDgView::cast(ZaDgView::desc()->create().get());
  flat->setShowClipFrontFlag(true);
  flat->setOrthographyVisibleBox(ZaGeExtents3d(ZaGePoint3d(-1, -1, -2), ZaGePoint3d(1, 1, 2)));
  flat->setOrthographyFrontClippingDistance(0.25);
  const double front = flat->getOrthographyFrontClippingDistance();
  KV_DGN_IMPORT::copyViewport(*flat, *pe, record.get());
  EXPECT_FALSE(pe->isPerspective(record.get()));
  EXPECT_TRUE(pe->isFrontClipOn(record.get()));
  EXPECT_NEAR(pe->frontClipDistance(record.get()), 1.0 - front, 1e-12);
  EXPECT_FALSE(pe->isFrontClipAtEyeOn(record.get()));
}

// Catches an import whose model-space view does not come from the file's
// first visible view: every real-world design model's active viewport
// looks along that view's axis.
TEST_F(DgnViewImport, ModelSpaceLooksAlongTheFirstVisibleView) {
  std::size_t checked = 0;
  forEachActiveDesignModel([] {}, [&](ZaDgDatabase& dgn, const ZaDgModel& model, ZaDbDatabase* db) {
    auto group = ZaDgViewGroup::cast(zadgActiveViewGroupId(&dgn).openObject(ZaDg::kForRead).get());
    if (group.isNull() || group->getModelId() != model.elementId()) return;
    ZaSmartPtr<ZaDgView> visible;
    for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done() && visible.isNull(); it->step())
      if (auto v = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get()); !v.isNull() && v->getVisibleFlag())
        visible = v;
    if (visible.isNull()) return;
    ZaGeMatrix3d rotation;
    if (visible->getUseCameraFlag()) visible->getCameraRotation(rotation);
    else visible->getOrthographyRotation(rotation);
    const ZaGeVector3d axis(rotation[2][0], rotation[2][1], rotation[2][2]);
    ZaSmartPtr<ZaDbObject> record = activeViewport(db);
    const auto* pe = static_cast<const ZaAbstractViewPE*>(record->queryX(ZaAbstractViewPE::desc()));
    EXPECT_TRUE(pe->direction(record.get()).normal().isEqualTo(axis.normal(), ZaGeTol(1e-9)));
    ++checked;
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(checked, 0u);
}

// Catches named views of real files that do not become view records, and
// sheet models' named views not tied to their sheet's layout: each named
// view whose name a view record can take as it stands is in the view
// table, a paper-space view exactly when its model is a sheet, with the
// layout named like that sheet.
TEST_F(DgnViewImport, RealWorldNamedViewsBecomeViewRecords) {
  std::size_t views = 0, sheetViews = 0;
  forEachImportedFile([&](ZaDgDatabase& dgn, ZaDbDatabase* db) {
    ZaDgNamedViewTablePtr named = zadgNamedViewTable(&dgn);
    if (named.isNull()) return;
    auto table = ZaDbSymbolTable::cast(db->getViewTableId().openObject(ZaDb::kForRead).get());
    std::set<std::wstring> seen;
    for (ZaDgElementIteratorPtr it = named->createIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
      if (view.isNull() || view->getName().isEmpty()) continue;
      const ZaString name = view->getName();
      if (ZaDbSymUtil::validateSymbolName(name, nullptr, false) != eOk || !seen.insert(name.c_str()).second) continue;
      auto record = ZaDbViewTableRecord::cast(table->getAt(name).openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(record) << name.c_str();
      auto model = ZaDgModel::cast(view->getModelId().openObject(ZaDg::kForRead).get());
      const bool sheet = !model.isNull() && model->getType() == ZaDgModel::kSheetModel;
      EXPECT_EQ(record->isPaperspaceView(), sheet) << name.c_str();
      EXPECT_EQ(record->perspectiveEnabled(), view->getUseCameraFlag()) << name.c_str();
      ++views;
      if (!sheet || ZaDbSymUtil::validateSymbolName(model->getName(), nullptr, false) != eOk) continue;
      auto layout = ZaDbLayout::cast(record->getLayout().openObject(ZaDb::kForRead).get());
      ASSERT_TRUE(layout) << name.c_str();
      EXPECT_EQ(layout->getLayoutName(), model->getName());
      ++sheetViews;
    }
  });
  if (v8Files().empty()) GTEST_SKIP() << "no real-world drawings";
  EXPECT_GT(views, 0u);
}

}  // namespace zatest_dgnimport
