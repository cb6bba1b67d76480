// TODO-INTEGRATION: MINIMAL STAND-INS for the drawing database core start-up
// and the entry functions of the modules that make up the drawing database,
// kept only until their libraries land. Each module does nothing in initApp
// and uninitApp.
#pragma once

#include "RxDynamicLinker.h"

/// Brings the runtime up with `services` and loads "KV_DbCore.dll", keeping
/// one reference on it. Throws a ZaError with the text "KV_DbCore.dll" and
/// the previous error eLoadFailed when no module results.
void zaInitializeDbCore(ZaRxSystemServices* services);
/// Drops the core module's reference and undoes one zarxInitialize. Throws
/// ZaError(eNotInitializedYet) when the core module is not held.
void zaUninitializeDbCore();

ZaRxModule* zarxCreateModuleObject_For_ZaDbCoreModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ZaDbEntitiesModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_SCENEOEModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_CameraModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ZaDbIOModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ISMModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_WipeOutModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_RTextModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_ATEXTModule(const ZaString& moduleName);
ZaRxModule* zarxCreateModuleObject_For_MPolygonModule(const ZaString& moduleName);
