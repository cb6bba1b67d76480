#include "database/root/ZaDbBasePEs.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaDbBasePEsTest {

// A layout extension that answers only plotType.
class PlotTypeOnly : public ZaBaseLayoutPEImpl {
 public:
  ZaString name(const ZaRxObject*) override { return {}; }
  bool isModelLayout(const ZaRxObject*) override { return false; }
  ZaDbStub* getBlockId(const ZaRxObject*) override { return nullptr; }
  PlotType plotType(const ZaRxObject*) override { return kWindow; }
};
class BaseLayout : public PlotTypeOnly {
 public:
  PlotType plotType(const ZaRxObject* o) override { return ZaBaseLayoutPEImpl::plotType(o); }
};

// Catches base layers that hide layers or swallow an unsupported setter.
TEST(ZaDbBasePEs, BaseLayerDefaults) {
  ZaStaticRxObject<ZaBaseLayerPEImpl> layer;
  EXPECT_FALSE(layer.isOff(nullptr));
  EXPECT_FALSE(layer.isFrozen(nullptr));
  layer.setIsFrozen(nullptr, true);
  EXPECT_ZA_ERROR(layer.setIsOff(nullptr, true), eNotImplementedYet);
  EXPECT_ZA_ERROR(layer.name(nullptr, nullptr), eNotImplementedYet);
}

// Catches getPlotType throwing instead of returning the code, or touching its output.
TEST(ZaDbBasePEs, PlotTypeTurnsThrowIntoCode) {
  ZaStaticRxObject<BaseLayout> base;
  ZaDbBaseLayoutPE::PlotType type = ZaDbBaseLayoutPE::kLimits;
  EXPECT_EQ(base.getPlotType(nullptr, type), eNotImplementedYet);
  EXPECT_EQ(type, ZaDbBaseLayoutPE::kLimits);
  ZaDbBaseLayoutPE::PlotPaperUnits units = ZaDbBaseLayoutPE::kPixels;
  EXPECT_EQ(base.getPlotPaperUnits(nullptr, units), eNotImplementedYet);
  EXPECT_EQ(units, ZaDbBaseLayoutPE::kPixels);
  ZaStaticRxObject<PlotTypeOnly> own;
  EXPECT_EQ(own.getPlotType(nullptr, type), eOk);
  EXPECT_EQ(type, ZaDbBaseLayoutPE::kWindow);
  EXPECT_FALSE(own.scaleLineweights(nullptr));
}

// Catches a plot-settings setter that reports success.
TEST(ZaDbBasePEs, PlotSettingsSettersUnsupported) {
  ZaStaticRxObject<ZaSetBasePlotSettingsPEImpl> s;
  EXPECT_EQ(s.setPlotCfgName(nullptr, L"a"), eNotImplementedYet);
  EXPECT_EQ(s.setMargins(nullptr, 1, 2, 3, 4), eNotImplementedYet);
  EXPECT_EQ(s.setOrigin(nullptr, ZaGePoint2d()), eNotImplementedYet);
  EXPECT_EQ(s.setScaleFactor(nullptr, 2), eNotImplementedYet);
}

}  // namespace zatest_ZaDbBasePEsTest
