// Smoke program of the runtime: starts it the way the converter's main does
// (a static module map of stub modules, the POSIX system services), loads a
// module by name, asks for one that does not exist, unloads, and shuts
// down. Prints every step; exits with 1 when any step fails.
#include <cstdio>

#include "runtime/db/DbLib.h"
#include "runtime/ed/EdCommandStack.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/ZaError.h"

namespace {
int g_inits = 0;
int g_uninits = 0;
int g_failures = 0;

// A stub module that only counts its start-ups and shut-downs.
class SmokeModule : public ZaRxModule {
 public:
  void initApp() override { ++g_inits; }
  void uninitApp() override { ++g_uninits; }
};
ZA_DEFINE_STATIC_MODULE_ENTRY(SmokeModule)

// The drawing database's modules come from libraries above the runtime; the
// smoke run lists stubs under their names, as the converter lists the real
// ones.
class DatabaseStubModule : public ZaRxModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
};
ZA_DEFINE_STATIC_MODULE_ENTRY(DatabaseStubModule)

const STATIC_MODULE_DESC kStaticModules[] = {
    {L"SmokeModule", zarxCreateModuleObject_For_SmokeModule},
    {L"KV_DbCore.dll", zarxCreateModuleObject_For_DatabaseStubModule},
    {L"KV_DbEntities.qx", zarxCreateModuleObject_For_DatabaseStubModule},
    {L"KV_DbIO.qx", zarxCreateModuleObject_For_DatabaseStubModule},
    {L"ISM.qx", zarxCreateModuleObject_For_DatabaseStubModule},
    {L"WipeOut.qx", zarxCreateModuleObject_For_DatabaseStubModule},
    {L"RText.qx", zarxCreateModuleObject_For_DatabaseStubModule},
    {nullptr, nullptr},
};

void check(bool ok, const char* what) {
  std::printf("%-6s %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++g_failures;
}

void startUp(ZaRxSystemServices* services) {
  zarxInitStaticModuleMap(kStaticModules);
  zaInitialize(services);
  check(zarxDynamicLinker() != nullptr, "runtime started with the POSIX system services");
  check(!zaedRegCmds().isNull(), "command stack in the system registry");
  check(zarxAppIsLoaded(L"KV_DbCore.dll") && zarxAppIsLoaded(L"KV_Db.dll"), "drawing database modules loaded");
}

void loadAndUnload() {
  ZaRxModulePtr module = zarxSafeLoadApp(L"SmokeModule");
  check(!module.isNull() && g_inits == 1, "SmokeModule loaded by name from the static module map");
  check(zarxDynamicLinker()->loadModule(L"SmokeModule", false).get() == module.get() && g_inits == 1,
        "a second load finds the same module");
  std::printf("loaded modules:\n%ls", zarxDumpLoadedModules().c_str());
  check(!zarxDynamicLinker()->unloadModule(L"SmokeModule"), "a module in use stays loaded");
  module.release();
  check(zarxDynamicLinker()->unloadModule(L"SmokeModule") && g_uninits == 1, "SmokeModule unloaded");
}

void loadMissing() {
  check(zarxLoadApp(L"NoSuchModule").isNull(), "silent load of a missing module gives null");
  try {
    zarxSafeLoadApp(L"NoSuchModule");
    check(false, "loud load of a missing module throws");
  } catch (const ZaError_FileNotFound& e) {
    std::printf("caught: %ls\n", e.description().c_str());
    check(e.code() == eFileNotFound, "loud load of a missing module throws ZaError_FileNotFound");
  }
}

void shutDown() {
  zaUninitialize();
  check(zarxDynamicLinker() == nullptr, "runtime shut down");
  zarxInitStaticModuleMap(nullptr);
}
}  // namespace

int main() {
  ZaStaticRxObject<RxSystemServicesImpl> services;
  try {
    startUp(&services);
    loadAndUnload();
    loadMissing();
    shutDown();
  } catch (const ZaError& e) {
    std::printf("FAILED unexpected error: %ls\n", e.description().c_str());
    return 1;
  }
  std::printf("runtime smoke: %s\n", g_failures == 0 ? "all steps passed" : "some steps FAILED");
  return g_failures == 0 ? 0 : 1;
}
