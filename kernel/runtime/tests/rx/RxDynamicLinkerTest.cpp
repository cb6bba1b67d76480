#include "runtime/rx/RxDynamicLinker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/RxRuntimeTestServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

namespace zatest_RxDynamicLinkerTest {

namespace rxlinker_test {
std::vector<std::wstring> g_events;

void event(const wchar_t* what, const ZaString& name) { g_events.push_back(std::wstring(what) + name.c_str()); }

// Counts its initialisations.
class PlainModule : public ZaRxModule {
 public:
  void initApp() override { event(L"init:", moduleName()); }
  void uninitApp() override { event(L"uninit:", moduleName()); }
};
// initApp fails.
class FailingModule : public PlainModule {
 public:
  void initApp() override { throw ZaError(eInvalidInput); }
};
// uninitApp fails.
class BadUninitModule : public PlainModule {
 public:
  void uninitApp() override { throw ZaError(ZaString(L"boom")); }
};
// Has no row in the map.
class InnerModule : public PlainModule {};
ZaRxModule* zarxCreateModuleObject_For_InnerModule(const ZaString& name);
// Loads "Inner.qx" from its own entry function during initApp, then
// registers a class, and keeps the inner module.
class OuterModule : public PlainModule {
 public:
  void initApp() override {
    inner = zarxLoadModuleInternal(L"Inner.qx", zarxCreateModuleObject_For_InnerModule);
    cls = newZaRxClass(L"OuterClass", ZaRxObject::desc());
  }
  void uninitApp() override {
    deleteZaRxClass(cls);
    inner.release();
  }
  ZaRxModulePtr inner;
  ZaRxClass* cls = nullptr;
};
// First registers a class; Second derives a class from it.
class FirstModule : public PlainModule {
 public:
  void initApp() override { g_first = newZaRxClass(L"FirstClass", ZaRxObject::desc()); }
  void uninitApp() override {
    event(L"uninit:", moduleName());
    deleteZaRxClass(g_first);
  }
  static inline ZaRxClass* g_first = nullptr;
};
class SecondModule : public PlainModule {
 public:
  void initApp() override { cls = newZaRxClass(L"SecondClass", FirstModule::g_first); }
  void uninitApp() override {
    event(L"uninit:", moduleName());
    deleteZaRxClass(cls);
  }
  ZaRxClass* cls = nullptr;
};

ZA_DEFINE_STATIC_MODULE_ENTRY(PlainModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(InnerModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(FailingModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(BadUninitModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(OuterModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(FirstModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(SecondModule)

const STATIC_MODULE_DESC kMap[] = {{L"ModelerGeometry", zarxCreateModuleObject_For_PlainModule},
                                   {L"Failing", zarxCreateModuleObject_For_FailingModule},
                                   {L"BadUninit", zarxCreateModuleObject_For_BadUninitModule},
                                   {L"Outer", zarxCreateModuleObject_For_OuterModule},
                                   {L"First", zarxCreateModuleObject_For_FirstModule},
                                   {L"Second", zarxCreateModuleObject_For_SecondModule},
                                   {nullptr, nullptr}};

// Records every notification; may remove another reactor when told.
class LogReactor : public ZaRxDLinkerReactor {
 public:
  void rxAppWillBeLoaded(const ZaString& n) override {
    event(L"willLoad:", n);
    if (victim) zarxDynamicLinker()->removeReactor(victim);
  }
  void rxAppLoaded(ZaRxModule* m) override { event(L"loaded:", m->moduleName()); }
  void rxAppLoadAborted(const ZaString& n) override { event(L"aborted:", n); }
  void rxAppWillBeUnloaded(ZaRxModule* m) override { event(L"willUnload:", m->moduleName()); }
  void rxAppUnloaded(const ZaString& n) override { event(L"unloaded:", n); }
  void rxAppUnloadAborted(ZaRxModule* m) override { event(L"unloadAborted:", m->moduleName()); }
  ZaRxDLinkerReactor* victim = nullptr;
};
using StaticLogReactor = ZaStaticRxObject<LogReactor>;

class RxDynamicLinker : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    zarxInitStaticModuleMap(kMap);
    zarxInitialize(&services);
    linker = zarxDynamicLinker();
  }
  void TearDown() override {
    linker->removeReactor(&log);
    zarxUninitialize();
    zarxInitStaticModuleMap(nullptr);
    zaInitCodepageMapper();  // other suites of this binary convert text
  }
  std::vector<std::wstring> events(const wchar_t* prefix) const {
    std::vector<std::wstring> out;
    for (const auto& e : g_events)
      if (e.rfind(prefix, 0) == 0 || !*prefix) out.push_back(e);
    return out;
  }
  StaticRecordingServices services;
  StaticLogReactor log;
  ZaRxDynamicLinker* linker = nullptr;
};
}  // namespace rxlinker_test
using namespace rxlinker_test;

// Catches a key that keeps directories, misses either separator, adds an
// extension twice, or touches the flag without a directory part.
TEST(RxModuleName, KeyFullNameAndPathFlag) {
  struct Case {
    const wchar_t *name, *key, *full;
    bool flag;
  };
  const Case cases[] = {{L"C:\\dir/sub\\Foo", L"Foo.qx", L"C:\\dir/sub\\Foo.qx", true},
                        {L"a/b.dll", L"b.dll", L"a/b.dll", true},
                        {L"lib.dll", L"lib.dll", L"lib.dll", false},
                        {L"Foo", L"Foo.qx", L"Foo.qx", false}};
  for (const Case& c : cases) {
    ZaString full;
    bool flag = false;
    EXPECT_EQ(zarxGetModuleName(c.name, &full, &flag), ZaString(c.key)) << c.name;
    EXPECT_EQ(full, ZaString(c.full)) << c.name;
    EXPECT_EQ(flag, c.flag) << c.name;
  }
  bool untouched = true;
  zarxGetModuleName(L"Foo", nullptr, &untouched);
  EXPECT_TRUE(untouched);
}

// Catches a map lookup that ignores letter case, misses the ".qx" form or
// hands the row's name instead of the requested one to the entry function.
TEST(RxStaticModuleMap, ExactNameWithOrWithoutQx) {
  zarxInitStaticModuleMap(kMap);
  for (const wchar_t* name : {L"ModelerGeometry", L"ModelerGeometry.qx"}) {
    ZaRxModule* m = zarxLoadStaticModule(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->moduleName(), ZaString(name));
    EXPECT_EQ(m->numRefs(), 0);
    m->deleteModule();
  }
  for (const wchar_t* name : {L"modelergeometry", L"ModelerGeometry.QX", L"ThreadPool", L"dir/ModelerGeometry"}) {
    EXPECT_EQ(zarxLoadStaticModule(name), nullptr) << name;
  }
  zarxInitStaticModuleMap(nullptr);
  EXPECT_EQ(zarxLoadStaticModule(L"ModelerGeometry"), nullptr);
}

// Catches a second initialisation of a loaded module and key lookups that
// add or ignore the extension.
TEST_F(RxDynamicLinker, LoadsOnceAndFindsByKey) {
  ZaRxModulePtr a = linker->loadModule(L"ModelerGeometry", false);
  ZaRxModulePtr b = linker->loadModule(L"modelergeometry.qx", false);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->numRefs(), 2);
  EXPECT_EQ(events(L"init:"), std::vector<std::wstring>{L"init:ModelerGeometry.qx"});
  EXPECT_FALSE(zarxAppIsLoaded(L"ModelerGeometry"));
  EXPECT_TRUE(zarxAppIsLoaded(L"ModelerGeometry.QX"));
  EXPECT_EQ(linker->getModule(L"ModelerGeometry").get(), a.get());
  ZaString name;
  EXPECT_EQ(linker->getModule(-1, name).get(), a.get());
  EXPECT_EQ(name, ZaString(L"ModelerGeometry.qx"));
  EXPECT_EQ(linker->getModule(1, name).get(), nullptr);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_EQ(zarxDumpLoadedModules(), ZaString(L"ModelerGeometry.qx:2\n"));
}

// Catches unknown names that load something, fail silently when asked not
// to, or are looked for outside the static map.
TEST_F(RxDynamicLinker, UnknownNamesFailOrGiveNull) {
  for (const wchar_t* name : {L"NoSuchModule", L"ThreadPool", L"dir/ModelerGeometry", L""}) {
    EXPECT_EQ(linker->loadModule(name, true).get(), nullptr) << name;
    EXPECT_ZA_ERROR(linker->loadModule(name, false), eFileNotFound);
  }
  EXPECT_EQ(zarxLoadApp(L"NoSuchModule").get(), nullptr);
  EXPECT_ZA_ERROR(zarxSafeLoadApp(L"NoSuchModule"), eFileNotFound);
  EXPECT_NE(zarxLoadApp(L"  ModelerGeometry ").get(), nullptr);
  EXPECT_EQ(zarxLoadedApps().length(), 1u);
}

// Catches a failed initApp that is registered, announced as loaded, or
// retried after a silent failure.
TEST_F(RxDynamicLinker, FailingInitAbortsTheLoad) {
  linker->addReactor(&log);
  EXPECT_ZA_ERROR(linker->loadModule(L"Failing", false), eInvalidInput);
  EXPECT_EQ(g_events, (std::vector<std::wstring>{L"willLoad:Failing.qx", L"aborted:Failing.qx"}));
  EXPECT_TRUE(zarxLoadedApps().isEmpty());
  EXPECT_EQ(zarxLoadingModule(), nullptr);
  EXPECT_EQ(linker->loadModule(L"Failing", true).get(), nullptr);
  EXPECT_TRUE(zarxAppIsLoaded(L"Failing.qx"));
  g_events.clear();
  EXPECT_EQ(linker->loadModule(L"Failing", true).get(), nullptr);
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(linker->unloadModule(L"Failing"));
  EXPECT_FALSE(zarxAppIsLoaded(L"Failing.qx"));
}

// Catches unloading a module in use and notifications out of order.
TEST_F(RxDynamicLinker, UnloadWaitsForLastReference) {
  ZaRxModulePtr m = linker->loadModule(L"ModelerGeometry", false);
  linker->addReactor(&log);
  EXPECT_FALSE(linker->unloadModule(L"ModelerGeometry"));
  m.release();
  EXPECT_TRUE(linker->unloadModule(L"ModelerGeometry"));
  EXPECT_EQ(events(L""), (std::vector<std::wstring>{L"init:ModelerGeometry.qx", L"willUnload:ModelerGeometry.qx",
                                                    L"uninit:ModelerGeometry.qx", L"unloaded:ModelerGeometry.qx"}));
  EXPECT_FALSE(linker->unloadModule(L"ModelerGeometry"));
}

// Catches a failing uninitApp that keeps the module or loses the warning.
TEST_F(RxDynamicLinker, FailingUninitWarnsAndStillUnloads) {
  linker->loadModule(L"BadUninit", false);
  linker->addReactor(&log);
  EXPECT_TRUE(linker->unloadModule(L"BadUninit"));
  EXPECT_EQ(events(L"unload"), std::vector<std::wstring>{L"unloadAborted:BadUninit.qx"});
  EXPECT_EQ(services.warnings, L"Error unloading module \"BadUninit.qx\"\nZaError: boom");
  EXPECT_EQ(linker->getModuleCount(), 0);
}

// Catches a mutex that blocks nested loads on the same thread and a
// loading module not restored after the nested load.
TEST_F(RxDynamicLinker, InitAppLoadsFurtherModules) {
  ZaRxModulePtr outer = linker->loadModule(L"Outer", false);
  auto* o = static_cast<OuterModule*>(outer.get());
  ASSERT_NE(o->inner.get(), nullptr);
  EXPECT_EQ(o->inner->moduleName(), ZaString(L"Inner.qx"));
  EXPECT_EQ(o->cls->module(), outer.get());
  EXPECT_EQ(zarxLoadingModule(), nullptr);
  EXPECT_TRUE(zarxAppIsLoaded(L"Inner.qx"));
  // An entry function that has a map row loads that row's module.
  EXPECT_EQ(zarxLoadModuleInternal(L"Other", zarxCreateModuleObject_For_PlainModule)->moduleName(),
            ZaString(L"ModelerGeometry.qx"));
  EXPECT_EQ(zarxLoadModuleInternal(L"Nothing", nullptr), nullptr);
  outer.release();
  EXPECT_TRUE(linker->unloadUnreferenced());
}

// Catches a reactor called after another removed it in the same round.
TEST_F(RxDynamicLinker, ReactorRemovedDuringRoundIsSkipped) {
  StaticLogReactor second;
  log.victim = &second;
  linker->addReactor(&log);
  linker->addReactor(&second);
  linker->addReactor(&log);
  linker->loadModule(L"ModelerGeometry", false);
  EXPECT_EQ(events(L"willLoad:").size(), 1u);
  EXPECT_EQ(events(L"loaded:").size(), 1u);
}

// Catches an unload pass that stops after the first success or unloads a
// module whose class is still a parent.
TEST_F(RxDynamicLinker, UnloadUnreferencedFollowsClassLocks) {
  linker->loadModule(L"First", false);
  linker->loadModule(L"Second", false);
  EXPECT_EQ(linker->getModule(L"First")->numRefs(), 2);  // the pointer and the derived class
  g_events.clear();
  EXPECT_TRUE(linker->unloadUnreferenced());
  EXPECT_EQ(g_events, (std::vector<std::wstring>{L"uninit:Second.qx", L"uninit:First.qx"}));
}

}  // namespace zatest_RxDynamicLinkerTest
