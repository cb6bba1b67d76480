#include "runtime/db/DbLib.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DbLibTest {

namespace dblib_test {
class DbLib : public ::testing::Test {
 protected:
  void TearDown() override {
    while (zarxDynamicLinker()) zarxUninitialize();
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

}  // namespace zatest_DbLibTest
