// The module "VN_Dgn7IO": its per-read state stack, writing refused, and a
// file that does not load reaching the caller as a plain ZaError.
#include <gtest/gtest.h>

#include "dgn/v7/ZaDgn7IOModule.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_DgDgn7IOModuleTest {
TEST(DgDgn7IOModule, NestedReadsKeepTheOuterLists) {
  ZaRxStaticModule<ZaDgn7IOModuleImpl> module(L"VN_Dgn7IO");
  module.endOfReadFile();  // nothing saved: nothing changes
  EXPECT_TRUE(module.allowMTLoading());
  module.associativeRecords() = {4, 9};
  module.prepareToReadFile();
  EXPECT_FALSE(module.allowMTLoading());
  EXPECT_TRUE(module.associativeRecords().empty());
  module.associativeRecords() = {1};
  module.prepareToReadFile();
  EXPECT_TRUE(module.associativeRecords().empty());
  module.endOfReadFile();
  EXPECT_EQ(module.associativeRecords(), std::vector<std::uint32_t>({1}));
  module.endOfReadFile();
  EXPECT_EQ(module.associativeRecords(), std::vector<std::uint32_t>({4, 9}));
  EXPECT_TRUE(module.allowMTLoading());
}

TEST(DgDgn7IOModule, WritingAndUnreadableFiles) {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ZaDgn7IOModuleImpl> module(L"VN_Dgn7IO");
  try {
    module.writeFile(nullptr, L"x.dgn");
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  module.setMultithreadLoadingFlag(true);
  try {
    module.readFile(nullptr, ZaString(L"/nonexistent/plan.dgn"));
    FAIL();
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  EXPECT_TRUE(module.allowMTLoading());
  // A failed read leaves the multi-threaded flag as it found it.
  EXPECT_TRUE(module.getMultithreadLoadingFlag());
  ZaSmartPtr<ZaStreamBuf> none;
  EXPECT_THROW(module.readFile(nullptr, none), ZaError);
  EXPECT_TRUE(module.allowMTLoading());
}
}  // namespace zatest_DgDgn7IOModuleTest
