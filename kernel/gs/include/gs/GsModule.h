// The graphics-system module, "KV_Gs.dll": it holds the geometry-interface
// module for its own life and registers the run-time classes of the
// graphics system. Graphics-device modules load it in their initApp.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

/// It registers the extents node, the culling volumes, the properties base
/// with the transient visual-style and viewport drawables, the
/// visual-style traits and the background renderer and module classes, attaches the cache filer creator to the device
/// class and fills the database root linkage.
/// TODO-INTEGRATION: waits for the graphics cache: its nodes, the viewport,
/// background and render properties, the light, background, viewport and
/// render traits implementations, cache filer formats and redirection, the
/// thread pool and the transient manager join with it; the cache stays off
/// in this system.
class ZaGsModuleObject : public ZaRxModule {
 public:
  void initApp() override;
  void uninitApp() override;
};

ZaRxModule* zarxCreateModuleObject_For_ZaGsModuleObject(const ZaString& moduleName);

/// Loads the module when it is not loaded, then adds a reference to it.
void zagsInitialize();
/// Drops a reference; the last one unloads the module. Without a loaded
/// module throws ZaError(eNotInitializedYet).
void zagsUninitialize();
/// The loaded module, or null.
ZaRxModule* zagsModule();
