#include "database/root/ZaDbRootModule.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBaseUnitsFormatter.h"
#include "runtime/gi/GiGeometry.h"
#include "database/fonts/ZaFontTable.h"
#include "database/fonts/ZaShxFont.h"

namespace zatest_ZaDbRootModuleTest {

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

// Catches a root module that leaves the fonts out: loading it registers the
// shape-font classes and builds the font table with its built-in fonts;
// unloading takes both away again.
TEST(ZaDbRootModule, BringsUpTheFontTable) {
  ScopedRxRuntime rt;
  zaDbRootInitialize();
  EXPECT_NE(ZaShxFont::desc(), nullptr);
  EXPECT_NE(ZaGiSelfGiDrawablePE::desc(), nullptr);
  ASSERT_NE(ZaFontTable::fontTable(), nullptr);
  zaDbRootUninitialize();
  EXPECT_EQ(ZaFontTable::fontTable(), nullptr);
  EXPECT_EQ(ZaShxFont::desc(), nullptr);
  EXPECT_EQ(ZaGiSelfGiDrawablePE::desc(), nullptr);
}

}  // namespace zatest_ZaDbRootModuleTest
