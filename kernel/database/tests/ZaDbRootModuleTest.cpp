#include "ZaDbRootModule.h"

#include <gtest/gtest.h>

#include "RxTestRuntime.h"
#include "ZaDbBaseDatabasePE.h"
#include "ZaDbBaseUnitsFormatter.h"

// Catches wrong reference counting of the shared module and a missing
// error when it is released once too often.
TEST(ZaDbRootModule, LoadsOnceAndUnloadsWithTheLastUser) {
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  zaDbRootInitialize();
  ASSERT_NE(g_pDbRootModule, nullptr);
  EXPECT_TRUE(zarxAppIsLoaded(L"KV_DbRoot.dll"));
  EXPECT_NE(ZaDbBaseDatabasePE::desc(), nullptr);
  EXPECT_NE(ZaDbRootModuleObject::properties, nullptr);
  zaDbRootUninitialize();
  EXPECT_EQ(g_pDbRootModule->numRefs(), 1);
  EXPECT_TRUE(zarxAppIsLoaded(L"KV_DbRoot.dll"));
  zaDbRootUninitialize();
  EXPECT_EQ(g_pDbRootModule, nullptr);
  EXPECT_FALSE(zarxAppIsLoaded(L"KV_DbRoot.dll"));
  EXPECT_EQ(ZaDbBaseDatabasePE::desc(), nullptr);
  EXPECT_EQ(ZaDbRootModuleObject::properties, nullptr);
  EXPECT_ZA_ERROR(zaDbRootUninitialize(), eNotInitializedYet);
}

// Catches a units formatter class that cannot be created by name.
TEST(ZaDbRootModule, UnitsFormatterHasPseudoConstructor) {
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  ZaRxObjectPtr made = ZaDbBaseUnitsFormatter::desc()->create();
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(made->isKindOf(ZaUnitsFormatter::desc()));
  EXPECT_EQ(made->numRefs(), 1);
  made.release();
  zaDbRootUninitialize();
}
