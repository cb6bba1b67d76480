// The runtime brought up for one test with the "VN_Db" module loaded from
// the module's own entry function, and unloaded again at the end.
#pragma once

#include "dgn/module/ZaDgnModule.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_DgTestModule {
/// Loads the module for the scope's life.
class DgModuleScope {
 public:
  DgModuleScope() { zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule); }
  ~DgModuleScope() { zarxDynamicLinker()->unloadModule(L"VN_Db"); }
  DgModuleScope(const DgModuleScope&) = delete;
  DgModuleScope& operator=(const DgModuleScope&) = delete;
};

/// A test fixture with the runtime up and the module loaded.
class DgModuleTest : public ::testing::Test {
 protected:
  ScopedRxRuntime m_runtime;
  DgModuleScope m_module;
};
}  // namespace zatest_DgTestModule
