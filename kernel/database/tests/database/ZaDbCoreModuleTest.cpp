// The core module: start and stop register and remove every class; the
// runtime's start-up finds the module by name.
#include "database/database/ZaDbCoreModule.h"

#include <gtest/gtest.h>

#include "runtime/db/DbModulesStandIn.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbRootModule.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXDataIterator.h"

namespace zatest_ZaDbCoreModuleTest {

// Whether every class of the module is registered.
std::vector<bool> registered() {
  return {ZaDbObject::desc() != nullptr,      ZaDbFiler::desc() != nullptr,
          ZaDbDwgFiler::desc() != nullptr,    ZaDbDxfFiler::desc() != nullptr,
          ZaDbDatabase::desc() != nullptr,    ZaDbDatabaseReactor::desc() != nullptr,
          ZaXDataIterator::desc() != nullptr, ZaResBuf::desc() != nullptr};
}

std::uint32_t classCount() { return zarxClassDictionary()->numEntries(); }

// Catches a class left out of start or stop, a stop that leaves classes
// behind, and a root module not started with the core.
TEST(ZaDbCoreModule, StartAndStopRegisterEveryClass) {
  ScopedRxRuntime rt;
  const std::uint32_t before = classCount();
  ASSERT_NE(zarxLoadDbCoreModuleInternal(), nullptr);
  EXPECT_EQ(registered(), std::vector<bool>(8, true));
  EXPECT_NE(g_pDbRootModule, nullptr);
  EXPECT_GE(classCount(), before + std::uint32_t(zaDbCoreModuleClassCount()));
  EXPECT_EQ(zarxLoadDbCoreModuleInternal(), zarxDynamicLinker()->getModule(L"KV_DbCore.dll").get());
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll"));
  EXPECT_EQ(registered(), std::vector<bool>(8, false));
  EXPECT_EQ(g_pDbRootModule, nullptr);
  EXPECT_EQ(classCount(), before);
}

// Catches a double registration that is accepted.
TEST(ZaDbCoreModule, SecondRegistrationIsRefused) {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbObject> object;
  EXPECT_ZA_ERROR(zarxLoadModuleInternal(L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule),
                  eExtendedError);
  EXPECT_FALSE(zarxAppIsLoaded(L"KV_DbCore.dll"));
}

// Catches a runtime start-up that does not reach the core module through
// the static module map, or a shutdown that keeps it.
TEST(ZaDbCoreModule, RuntimeStartUpFindsItByName) {
  static const STATIC_MODULE_DESC kMap[] = {{L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
                                            {nullptr, nullptr}};
  StaticRecordingServices services;
  zarxInitStaticModuleMap(kMap);
  zaInitializeDbCore(&services);
  EXPECT_NE(ZaDbDatabase::desc(), nullptr);
  EXPECT_EQ(zaSystemServices(), &services);
  zaUninitializeDbCore();
  zarxInitStaticModuleMap(nullptr);
  zaInitCodepageMapper();
  EXPECT_EQ(ZaDbDatabase::desc(), nullptr);
  EXPECT_EQ(zarxDynamicLinker(), nullptr);
}

// Catches a version text formatted anew on each call or in the wrong form.
TEST(ZaDbCoreModule, LibraryInfo) {
  ZaDbLibraryInfo* info = zadbGetLibraryInfo();
  const ZaString& version = info->getLibVersion();
  EXPECT_EQ(version, ZaString(L"26.04"));
  EXPECT_EQ(&info->getLibVersion(), &version);
  EXPECT_EQ(info->getLibName(), ZaString(L"ZAV SDK"));
  EXPECT_EQ(info->getBuildComments(), ZaString(L"ZAV SDK 26.4.0.0"));
}

}  // namespace zatest_ZaDbCoreModuleTest
