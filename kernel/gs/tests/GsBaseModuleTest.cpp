/*
 * Runs a graphics module that builds devices and views and tells registered reactors about view
 * events. Three listeners write to one shared log, so a test checks who heard an event and in what
 * order. Events arise in two ways: a device made by the module has views that report back to it,
 * or a test fires a notification on the module directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gs/GsBaseModule.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeView.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_gsbasemoduletest {

class QuietView : public ZaGsBaseVectorizeView {};

class TestModule : public ZaGsBaseModule {
 public:
  // When set, the device factory below hands out a view, which createDevice must refuse.
  bool makeNonDevice = false;

 protected:
  ZaRxObjectPtr createDeviceObject() override {
    if (makeNonDevice) return ZaRxObjectPtr(ZaRxObjectImpl<QuietView, ZaGsView>::createObject().get());
    return ZaRxObjectPtr(ZaRxObjectImpl<ZaGsBaseVectorizeDevice, ZaGsDevice>::createObject().get());
  }
  ZaSmartPtr<ZaGsView> createViewObject() override { return ZaRxObjectImpl<QuietView, ZaGsView>::createObject(); }
};

// Records what it hears; may remove or add reactors while it is told.
class Listener : public ZaStaticRxObject<ZaGsReactor> {
 public:
  std::string name;
  std::vector<std::string>* log = nullptr;
  ZaGsBaseModule* module = nullptr;
  ZaGsReactor* removeOnCreate = nullptr;
  ZaGsReactor* addOnCreate = nullptr;
  void viewWasCreated(ZaGsView*) override {
    log->push_back(name + " created");
    if (removeOnCreate) module->removeReactor(removeOnCreate);
    if (addOnCreate) module->addReactor(addOnCreate);
  }
  void viewToBeUpdated(ZaGsView*, int mask) override { log->push_back(name + " to be updated " + std::to_string(mask)); }
  void viewWasUpdated(ZaGsView*, int mask) override { log->push_back(name + " updated " + std::to_string(mask)); }
  void viewToBeDestroyed(ZaGsView*) override { log->push_back(name + " destroyed"); }
  void gsToBeUnloaded(ZaGsModule*) override { log->push_back(name + " unloaded"); }
};

// Members go away in reverse order: the module first, then the listeners, the log and the runtime.
// An event sent during the module's teardown therefore still finds live listeners and a live log.
struct ModuleFixture {
  ScopedRxRuntime runtime;
  std::vector<std::string> log;
  Listener a, b, c;  // outlive the module that counts them
  ZaRxStaticModule<TestModule> module{ZaString(L"TestGs")};
  ModuleFixture() {
    for (auto [l, n] : {std::pair{&a, "a"}, std::pair{&b, "b"}, std::pair{&c, "c"}}) {
      l->name = n;
      l->log = &log;
      l->module = &module;
    }
  }
};


TEST(GsBaseModule, DeviceMakesViewsThatReactorsHearOf) {
  ModuleFixture f;
  f.module.addReactor(&f.a);
  // The second add of the same reactor must not count: the log below holds one line per event.
  f.module.addReactor(&f.a);
  ZaSmartPtr<ZaGsDevice> device = f.module.createDevice();
  auto* vectorize = dynamic_cast<ZaGsBaseVectorizeDevice*>(device.get());
  ASSERT_NE(vectorize, nullptr);
  EXPECT_EQ(vectorize->module(), &f.module);
  ZaSmartPtr<ZaGsView> view = vectorize->createView();
  EXPECT_EQ(vectorize->numViews(), 1);
  auto* impl = dynamic_cast<ZaGsViewImpl*>(view.get());
  ASSERT_NE(impl, nullptr);
  impl->setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 2, 2);
  impl->setView({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 2, 2);  // unchanged: silent
  impl->setView({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 2, 2);  // degenerate: silent
  // The unload notice goes out while the view is alive, and the reactor stays registered, so the
  // view's destruction is still heard afterwards.
  f.module.uninitApp();
  EXPECT_EQ(f.log, (std::vector<std::string>{"a created", "a to be updated 1", "a updated 1", "a unloaded"}));
  // The device counts the view but does not own it, so dropping this pointer destroys the view and
  // leaves impl dangling.
  view.release();
  EXPECT_EQ(f.log.back(), "a destroyed");
  EXPECT_EQ(vectorize->numViews(), 0);  // a destroyed view leaves its device

  EXPECT_EQ(f.module.createBitmapDevice().get(), nullptr);
  EXPECT_EQ(f.module.createBitmapView().get(), nullptr);
  f.module.makeNonDevice = true;
  EXPECT_THROW(f.module.createDevice(), ZaError_NotThatKindOfClass);
}

// A pass walks the reactors present at its start and skips those removed before their turn. In the
// first pass a drops b and adds c, so a alone is logged. The second starts with a and c; a drops
// itself after logging, and c must still be reached.
TEST(GsBaseModule, NotificationPassUsesSnapshot) {
  ModuleFixture f;
  f.a.removeOnCreate = &f.b;  // b is skipped in this pass
  f.a.addOnCreate = &f.c;     // c is first told in the next pass
  f.module.addReactor(&f.a);
  f.module.addReactor(&f.b);
  f.module.removeReactor(&f.c);  // never added: nothing
  f.module.fire_viewWasCreated(nullptr);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a created"}));
  f.log.clear();
  f.a.removeOnCreate = &f.a;  // removing itself: told once
  f.a.addOnCreate = nullptr;
  f.module.fire_viewWasCreated(nullptr);
  EXPECT_EQ(f.log, (std::vector<std::string>{"a created", "c created"}));
}

}  // namespace zatest_gsbasemoduletest
