// The drawing database core start-up, and empty modules under the names of
// the modules of the drawing database that this project does not build as
// modules of their own (sun and lights, cameras, arc-aligned text,
// MPolygon: those of their classes that are built are registered by the
// core and entities modules). Each of those does nothing in initApp and
// uninitApp.
//
// The real modules belong to libraries the runtime cannot link: the core
// module (za_database, "KV_DbCore.dll" with
// zarxCreateModuleObject_For_ZaDbCoreModule), the entities module
// (za_entities, "KV_DbEntities.qx" with
// zarxCreateModuleObject_For_ZaDbEntitiesModule), the I/O module (za_dwgio,
// "KV_DbIO.qx" with zarxCreateModuleObject_For_ZaDbIOModuleImpl), the raster
// image module (za_database, "ISM.qx" with zarxCreateModuleObject_For_ISMModule)
// the wipeout module (za_database, "WipeOut.qx" with
// zarxCreateModuleObject_For_WipeOutModule) and the reactive text module
// (za_entities, "RText.qx" with zarxCreateModuleObject_For_RTextModule,
// which the entities module loads itself). The runtime reaches them by
// name only: a host must list them in its static module map, and a host
// that does not gets a load error, never an empty module under their names.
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
/// in the static module map; null when neither has it, or while the runtime
/// is down. Throws what loading throws.
ZaRxModule* zarxLoadDbCoreModuleByName();
ZaRxModule* zarxCreateModuleObject_For_SCENEOEModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_CameraModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ATEXTModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_MPolygonModule(const ZaString& moduleName);
