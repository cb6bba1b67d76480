#include "runtime/db/DbLib.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DbLibTest {

namespace dblib_test {
// The modules of the libraries above the runtime, as a host's map
// lists them; here they register nothing.
class HostModule : public ZaRxModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
};
ZaRxModule* makeHostModule(const ZaString& name) { return ZaRxStaticModule<HostModule>::createModule(name); }

const STATIC_MODULE_DESC kHostMap[] = {{L"KV_DbCore.dll", makeHostModule},
                                       {L"KV_DbEntities.qx", makeHostModule},
                                       {L"KV_DbIO.qx", makeHostModule},
                                       {L"ISM.qx", makeHostModule},
                                       {L"WipeOut.qx", makeHostModule},
                                       {L"RText.qx", makeHostModule},
                                       {nullptr, nullptr}};

class DbLib : public ::testing::Test {
 protected:
  void SetUp() override { zarxInitStaticModuleMap(kHostMap); }
  void TearDown() override {
    while (zarxDynamicLinker()) zarxUninitialize();
    zarxInitStaticModuleMap(nullptr);
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  static std::set<std::wstring> loadedApps() {
    std::set<std::wstring> names;
    for (const ZaString& n : zarxLoadedApps()) names.insert(n.c_str());
    return names;
  }
  StaticRecordingServices services;
};
}  // namespace dblib_test
using namespace dblib_test;

// Catches an unmatched shut-down that is accepted.
TEST_F(DbLib, UninitializeFirstIsRefused) { EXPECT_ZA_ERROR(zaUninitialize(), eNotInitializedYet); }

// Catches a missing module, an inner shut-down that takes the database
// down, and a last one that leaves the runtime up.
TEST_F(DbLib, StartUpLoadsTheDatabaseModulesAndNests) {
  const std::set<std::wstring> expected = {
      L"KV_Db.dll", L"KV_DbCore.dll", L"KV_DbEntities.qx", L"SCENEOE.qx", L"DEVOVOVO.qx", L"KV_DbIO.qx",
      L"ISM.qx",    L"WipeOut.qx",    L"RText.qx",         L"ATEXT.qx",   L"RaVOvezediZir15.qx"};
  for (int life = 0; life < 2; ++life) {
    zaInitialize(&services);
    zaInitialize(&services);
    EXPECT_EQ(loadedApps(), expected);
    zaUninitialize();
    ASSERT_NE(zarxDynamicLinker(), nullptr);
    EXPECT_EQ(zarxDynamicLinker()->getModule(L"KV_Db.dll")->numRefs(), 2);  // zaInitialize's and this pointer's
    EXPECT_EQ(zarxDynamicLinker()->getModule(L"KV_DbIO")->numRefs(), 2);
    zaUninitialize();
    EXPECT_EQ(zarxDynamicLinker(), nullptr);
  }
}

// Catches a host without a database module in its map that is started with
// an empty module under the name, or left with the runtime half up.
TEST_F(DbLib, ModuleMissingFromTheHostsMapIsAnError) {
  for (const wchar_t* missing :
       {L"KV_DbCore.dll", L"KV_DbEntities.qx", L"KV_DbIO.qx", L"ISM.qx", L"WipeOut.qx", L"RText.qx"}) {
    SCOPED_TRACE(ZaString(missing).c_str());
    std::vector<STATIC_MODULE_DESC> map;
    for (const STATIC_MODULE_DESC* row = kHostMap; row->name; ++row)
      if (std::wstring(row->name) != missing) map.push_back(*row);
    map.push_back({nullptr, nullptr});
    zarxInitStaticModuleMap(map.data());
    try {
      zaInitialize(&services);
      ADD_FAILURE() << "started without the module";
    } catch (const ZaError& e) {
      ASSERT_NE(e.context()->getPreviousError(), nullptr);
      EXPECT_EQ(e.context()->getPreviousError()->code(), eLoadFailed);
      EXPECT_NE(std::wstring(e.description().c_str()).find(missing), std::wstring::npos) << e.description().c_str();
    }
    // The core's own start-up leaves the runtime up; a later failure does not.
    if (std::wstring(missing) == L"KV_DbCore.dll") {
      EXPECT_FALSE(zarxAppIsLoaded(L"KV_DbCore.dll"));
      zarxUninitialize();
    }
    EXPECT_EQ(zarxDynamicLinker(), nullptr);
    EXPECT_ZA_ERROR(zaUninitialize(), eNotInitializedYet);
  }
  // The full map starts again after the failures.
  zarxInitStaticModuleMap(kHostMap);
  zaInitialize(&services);
  EXPECT_TRUE(zarxAppIsLoaded(L"KV_DbIO.qx"));
  zaUninitialize();
}

}  // namespace zatest_DbLibTest
