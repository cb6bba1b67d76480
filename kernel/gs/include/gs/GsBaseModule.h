// The base of graphics modules: device and view factories tied to the
// module, and the graphics reactors it tells about views.
#pragma once

#include <vector>

#include "runtime/gi/RxRootInterfaces.h"

/// Hears of views created, changed and destroyed, and of the graphics
/// system being unloaded. Every notification does nothing by default.
class ZaGsReactor : public ZaRxObject {
 public:
  virtual void viewWasCreated(ZaGsView*) {}
  virtual void viewToBeDestroyed(ZaGsView*) {}
  virtual void viewToBeUpdated(ZaGsView*, int /*mask*/) {}
  virtual void viewWasUpdated(ZaGsView*, int /*mask*/) {}
  virtual void gsToBeUnloaded(ZaGsModule*) {}
};

class ZaGsBaseModule : public ZaGsModule {
 public:
  /// Loads and holds the graphics-system module ("KV_Gs.dll").
  void initApp() override;
  /// Tells reactors the module goes, then lets go of the graphics system.
  void uninitApp() override;

  /// A device of this module; ZaError_NotThatKindOfClass when the factory
  /// makes no device, eNullObjectPointer when it makes nothing.
  virtual ZaSmartPtr<ZaGsDevice> createDevice();
  /// Null for a module without bitmap output.
  ZaSmartPtr<ZaGsDevice> createBitmapDevice() override;
  /// A view of this module; reactors hear `viewWasCreated`.
  ZaSmartPtr<ZaGsView> createView();
  ZaSmartPtr<ZaGsView> createBitmapView();

  /// Lists a reactor once (counted); null is ignored.
  virtual void addReactor(ZaGsReactor* reactor);
  virtual void removeReactor(ZaGsReactor* reactor);

  void fire_viewWasCreated(ZaGsView* view);
  void fire_viewToBeDestroyed(ZaGsView* view);
  void fire_viewToBeUpdated(ZaGsView* view, int mask);
  void fire_viewWasUpdated(ZaGsView* view, int mask);
  void fire_gsToBeUnloaded(ZaGsModule* module);
  void onFinalRelease();

 protected:
  virtual ZaRxObjectPtr createDeviceObject() = 0;
  virtual ZaSmartPtr<ZaGsView> createViewObject() = 0;
  virtual ZaRxObjectPtr createBitmapDeviceObject() { return {}; }
  virtual ZaSmartPtr<ZaGsView> createBitmapViewObject() { return {}; }

 private:
  template <class Notify>
  void fire(Notify notify);
  ZaSmartPtr<ZaGsDevice> adoptDevice(ZaRxObjectPtr object);
  void adoptView(ZaGsView* view);

  std::vector<ZaSmartPtr<ZaGsReactor>> m_reactors;
  bool m_holdsGsModule = false;
};
