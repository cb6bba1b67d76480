// The drawing database core start-up, and empty fallback modules under the
// names of the modules that make up the drawing database, for a host whose
// static module map does not list the real ones. Each fallback does nothing
// in initApp and uninitApp.
//
// The core module itself is the drawing library's (za_database,
// ZaDbCoreModule.h), which the runtime cannot link. The runtime reaches it by
// name: a host that lists "KV_DbCore.dll" in its static module map with
// zarxCreateModuleObject_For_ZaDbCoreModule gets the real core module; without
// that row an empty stand-in module is loaded under the name. The same holds
// for the modules below: the I/O module (za_dwgio, "KV_DbIO.qx" with
// zarxCreateModuleObject_For_ZaDbIOModuleImpl) and the entities module
// (za_entities, "KV_DbEntities.qx" with
// zarxCreateModuleObject_For_ZaDbEntitiesModule), the raster image module
// (za_database, "ISM.qx" with zarxCreateModuleObject_For_ISMModule) and the
// wipeout module (za_database, "WipeOut.qx" with
// zarxCreateModuleObject_For_WipeOutModule) are real once the host's static
// module map lists them.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"

/// Brings the runtime up with `services` and loads "KV_DbCore.dll", keeping
/// one reference on it. Throws a ZaError with the text "KV_DbCore.dll" and
/// the previous error eLoadFailed when no module results.
void zaInitializeDbCore(ZaRxSystemServices* services);
/// Drops the core module's reference and undoes one zarxInitialize. Throws
/// ZaError(eNotInitializedYet) when the core module is not held.
void zaUninitializeDbCore();

/// The module loaded as "KV_DbCore.dll": found among the loaded modules or
/// in the static module map, else the empty stand-in; null while the runtime
/// is down. Throws what loading throws.
ZaRxModule* zarxLoadDbCoreModuleByName();
ZaRxModule* zarxCreateModuleObject_For_DbEntitiesModuleStandIn(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_SCENEOEModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_CameraModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_DbIOModuleStandIn(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ISMModuleStandIn(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_WipeOutModuleStandIn(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_RTextModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ATEXTModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_MPolygonModule(const ZaString& moduleName);
