// What one definition kind adds: the DGN definition's model settings,
// handed to the loaded model and never loading one.
#include <gtest/gtest.h>

#include "UnderlayTestSupport.h"
#include "entities/underlay/ZaDbDgnUnderlayItem.h"

namespace zatest_ZaDbUnderlayDefinitionKindsTest {

/// A DGN model that keeps its two settings.
class FakeDgnModel : public ZaDbDgnUnderlayItem {
 public:
  ZaString getName() const override { return ZaString(L"Default"); }
  ZaSmartPtr<ZaGiRasterImage> getThumbnail() const override { return {}; }
  void getExtents(ZaGePoint2d& min, ZaGePoint2d& max) const override { min.set(0, 0), max.set(1, 1); }
  int getUnits() const override { return 0; }
  bool worldDraw(ZaGiWorldDraw*, const ZaDbUnderlayDrawContext&) const override { return false; }
  void viewportDraw(ZaGiViewportDraw*, const ZaDbUnderlayDrawContext&) const override {}
  bool useMasterUnits() const override { return masterUnits; }
  void setUseMasterUnits(bool on) override { masterUnits = on; }
  bool showRasterRef() const override { return rasters; }
  void setShowRasterRef(bool on) override { rasters = on; }
  bool masterUnits = false;
  bool rasters = true;
};

}  // namespace zatest_ZaDbUnderlayDefinitionKindsTest
namespace zatest_ZaDbUnderlayDefinitionKindsTest {

// Catches settings kept on the definition instead of the model (lost on
// the next load), defaults other than master units on and rasters off
// without a model, a setting that loads the file, and the nested
// reference depth answering a made-up value.
TEST(ZaDbUnderlayDefinitionKinds, DgnSettingsAreTheLoadedModels) {
  UnderlayDrawing d;
  ScopedRxClass<ZaDbDgnUnderlayItem> modelClass;
  ZaSmartPtr<ZaDbDgnDefinition> def = ZaDbDgnDefinition::createObject();
  def->postDefinitionToDb(d.db.get(), L"model");
  EXPECT_TRUE(def->useMasterUnits());
  EXPECT_FALSE(def->showRasterRef());
  def->setUseMasterUnits(false);
  def->setShowRasterRef(true);
  EXPECT_TRUE(def->useMasterUnits());
  EXPECT_FALSE(def->showRasterRef());
  EXPECT_FALSE(def->definitionImpl()->m_loaded);
  EXPECT_THROW(def->xrefDepth(), ZaError);
  EXPECT_THROW(def->setXrefDepth(2), ZaError);
  ZaSmartPtr<FakeDgnModel> model = ZaRxObjectImpl<FakeDgnModel>::createObject();
  def->definitionImpl()->m_item = ZaSmartPtr<ZaDbUnderlayItem>(model.get());
  def->definitionImpl()->m_loaded = true;
  EXPECT_FALSE(def->useMasterUnits());
  EXPECT_TRUE(def->showRasterRef());
  def->setUseMasterUnits(true);
  def->setShowRasterRef(false);
  EXPECT_TRUE(model->masterUnits);
  EXPECT_FALSE(model->rasters);
}

}  // namespace zatest_ZaDbUnderlayDefinitionKindsTest
