// The entities module's start-up: the class a lights provider derives from
// is registered with the module and goes with it, so that the layout
// set-up finds such a provider by name.
#include <gtest/gtest.h>

#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaGsLayoutHelper.h"

namespace zatest_ZaDbEntitiesModuleTest {

class TestLights : public ZaAveModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
  void collectLights(ZaDbDatabase*, ZaRxObjectPtrArray&) override {}
};
ZaRxModule* makeTestLights(const ZaString& name) { return ZaRxStaticModule<TestLights>::createModule(name); }

}  // namespace zatest_ZaDbEntitiesModuleTest
namespace zatest_ZaDbEntitiesModuleTest {

// Before the module starts a provider is no lights module; after its
// initApp the provider loaded by the lights module's name is one, and the
// class is registered once (a second registration is refused); uninitApp
// takes the class away again.
TEST(ZaDbEntitiesModule, RegistersTheLightsModuleClass) {
  EntityFixture f;
  ASSERT_EQ(ZaAveModule::desc(), nullptr);
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbEntitiesModule(L"KV_DbEntities.qx");
  module->initApp();
  ASSERT_NE(ZaAveModule::desc(), nullptr);
  EXPECT_EQ(ZaAveModule::desc()->name(), ZaString(L"ZaAveModule"));
  EXPECT_EQ(ZaAveModule::desc()->myParent(), ZaRxModule::desc());
  EXPECT_FALSE(ZaAveModule::desc()->constructor());
  ASSERT_NE(zarxLoadModuleInternal(ZaDbFileLiterals::kLightsModuleName, makeTestLights), nullptr);
  ZaRxModulePtr found = zarxDynamicLinker()->loadApp(ZaDbFileLiterals::kLightsModuleName, true);
  EXPECT_TRUE(ZaAveModule::cast(found.get()));
  found = ZaRxModulePtr();
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::kLightsModuleName));
  try {
    ZaAveModule::rxInit();
    ADD_FAILURE() << "registered twice";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  module->uninitApp();
  module->deleteModule();
  EXPECT_EQ(ZaAveModule::desc(), nullptr);
}

// The module's audit entry runs the database audit (which refuses a missing
// drawing), not the services' default that audits nothing.
TEST(ZaDbEntitiesModule, AuditEntryRunsTheDatabaseAudit) {
  EntityFixture f;
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbEntitiesModule(L"KV_DbEntities.qx");
  ZaAuditInfo info;
  try {
    dynamic_cast<ZaDbEntitiesServices*>(module)->AuditDatabase(nullptr, &info);
    ADD_FAILURE() << "no error";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNullObjectPointer);
  }
  module->deleteModule();
}

}  // namespace zatest_ZaDbEntitiesModuleTest
