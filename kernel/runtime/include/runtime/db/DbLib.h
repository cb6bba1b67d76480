// Entry and exit calls of programs that work with drawing databases, and the
// drawing database module that loads the modules making up the database.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"

/// The drawing database module ("KV_Db.dll"): its initApp loads the
/// database core and the nine modules of entities, sun and lights,
/// cameras, DWG and DXF filing, raster images, wipeouts, RText,
/// arc-aligned text and MPolygon, and keeps them until uninitApp.
class ZaDwgModule : public ZaRxModule {
 public:
  static constexpr int kModuleCount = 9;

  ZaDwgModule() = default;
  /// Releases the modules still held, last slot first.
  ~ZaDwgModule() override;
  ZaDwgModule(const ZaDwgModule&) = delete;
  ZaDwgModule& operator=(const ZaDwgModule&) = delete;

  /// Throws the error of a module that fails to load, and a ZaError naming
  /// the module with the previous error eLoadFailed for a database module
  /// ("KV_DbEntities.qx", "KV_DbIO.qx") that the host's map does not list.
  void initApp() override;
  /// Releases the modules, first slot first.
  void uninitApp() override;

 private:
  ZaRxModulePtr m_modules[kModuleCount];
};

/// The entry function of the drawing database module.
ZaRxModule* zarxCreateModuleObject_For_ZaDwgModule(const ZaString& moduleName);

/// Starts the drawing database core with `services` (bringing the runtime
/// up) and loads the drawing database module; later calls only count.
/// Failures of the core or of any module propagate, and the call is then
/// not counted; a failure after the core started shuts the core and the
/// runtime down again.
void zaInitialize(ZaRxSystemServices* services);
/// Undoes one zaInitialize; the last one shuts the core and the runtime
/// down. Throws ZaError(eNotInitializedYet) without a matching zaInitialize,
/// and the runtime's shut-down error when modules are still in use.
void zaUninitialize();
