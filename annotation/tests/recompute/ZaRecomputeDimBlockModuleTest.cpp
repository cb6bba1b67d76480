// The module "RecomputeDimBlock": without the dimension classes it refuses
// to start and attaches nothing; with them it gives each concrete class its
// own extension, pins the entities module while it runs and takes it all
// away again; each extension makes a fresh recomputor.
#include <gtest/gtest.h>

#include "annotation/recompute/ZaDimRecomputor.h"
#include "annotation/recompute/ZaRecomputeDimBlockModule.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "runtime/rx/RxDynamicLinker.h"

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

// Catches an extension attached to the wrong class or to the base class
// (the lookup looks at the class itself only), one left behind after the
// module stops, and a pin on the entities module that is never released.
TEST(ZaRecomputeDimBlockModule, AttachesOneExtensionPerClassAndRemovesThem) {
  EntityFixture f;
  ZaRxModule* entities =
      zarxLoadModuleInternal(L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule);
  ASSERT_NE(entities, nullptr);
  ASSERT_EQ(ZaDbDimension::desc()->module(), entities);
  const int before = entities->numRefs();
  ZaRxModule* module = zarxCreateModuleObject_For_ZaRecomputeDimBlockModule(L"RecomputeDimBlock");
  module->initApp();
  EXPECT_EQ(entities->numRefs(), before + 1);
  // Each class with the recomputor its extension makes (by its type flag).
  const struct {
    ZaRxClass* cls;
    int typeFlag;
  } rows[] = {{ZaDbAlignedDimension::desc(), 1},       {ZaDbRotatedDimension::desc(), 0},
              {ZaDb2LineAngularDimension::desc(), 2},  {ZaDb3PointAngularDimension::desc(), 5},
              {ZaDbRadialDimension::desc(), 4},        {ZaDbDiametricDimension::desc(), 3},
              {ZaDbOrdinateDimension::desc(), 6},      {ZaDbArcDimension::desc(), 8},
              {ZaDbRadialDimensionLarge::desc(), 9}};
  for (const auto& row : rows) {
    ASSERT_NE(row.cls, nullptr);
    SCOPED_TRACE(row.typeFlag);
    ZaDbDimRecomputePEImpl* pe =
        static_cast<ZaDbDimRecomputePEImpl*>(row.cls->getX(ZaDbDimensionRecomputePE::desc()).get());
    ASSERT_NE(pe, nullptr);
    EXPECT_EQ(pe->createRecomputor()->getDimTypeFlag(), row.typeFlag);
  }
  EXPECT_FALSE(ZaDbDimension::desc()->getX(ZaDbDimensionRecomputePE::desc()));
  EXPECT_TRUE(ZaDbMLeader::desc()->getX(ZaDbMLeaderRecomputePE::desc()));
  module->uninitApp();
  for (const auto& row : rows) EXPECT_FALSE(row.cls->getX(ZaDbDimensionRecomputePE::desc()));
  EXPECT_FALSE(ZaDbMLeader::desc()->getX(ZaDbMLeaderRecomputePE::desc()));
  EXPECT_EQ(entities->numRefs(), before);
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
