// The module "RecomputeDimBlock" without the dimension classes: it refuses
// to start and attaches nothing; each extension makes a fresh recomputor.
#include <gtest/gtest.h>

#include "annotation/recompute/ZaDimRecomputor.h"
#include "annotation/recompute/ZaRecomputeDimBlockModule.h"

namespace zatest_ZaRecomputeDimBlockModuleTest {
// Catches a module that starts (and attaches to nothing) before the
// entities module has registered the dimension classes.
TEST(ZaRecomputeDimBlockModule, RefusesToStartWithoutDimensionClasses) {
  ZaRxModule* module = zarxCreateModuleObject_For_ZaRecomputeDimBlockModule(L"RecomputeDimBlock");
  EXPECT_EQ(module->numRefs(), 0);
  EXPECT_EQ(module->moduleName(), ZaString(L"RecomputeDimBlock"));
  try {
    module->initApp();
    ADD_FAILURE() << "started without the dimension classes";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  module->deleteModule();
}

// Catches a recomputor that is cached and shared between recomputes.
TEST(ZaRecomputeDimBlockModule, EachRecomputeGetsItsOwnRecomputor) {
  ZaStaticRxObject<ZaDbRotatedDimRecomputePEImpl> pe;
  ZaSmartPtr<ZaDimRecomputor> a = pe.createRecomputor(), b = pe.createRecomputor();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->numRefs(), 1);
  EXPECT_EQ(a->getDimTypeFlag(), 0);
  ZaStaticRxObject<ZaDbAlignedDimRecomputePEImpl> aligned;
  EXPECT_EQ(aligned.createRecomputor()->getDimTypeFlag(), 1);
}
}  // namespace zatest_ZaRecomputeDimBlockModuleTest
