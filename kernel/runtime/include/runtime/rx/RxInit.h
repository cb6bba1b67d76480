// Runtime start-up and shut-down, and the accessors of the process-wide
// registry objects: the dynamic linker, the system registry, the class and
// service dictionaries and the system services.
#pragma once

#include "runtime/rx/RxDictionary.h"
#include "runtime/io/RxSystemServices.h"

class ZaRxDynamicLinker;

/// Key of the font services object in the system registry:
/// "ZaDbFontServices" while the runtime is up, empty otherwise.
extern ZaString strFONTSERV;

/// Brings the runtime up with `services` (which must outlive it): root
/// classes, dynamic linker, system registry and the runtime's own classes.
/// True when this call brought it up; false when it was up already, in
/// which case it only adds a reference and ignores `services`. Throws
/// ZaError(eExtendedError) when a root class is still registered.
bool zarxInitialize(ZaRxSystemServices* services);
/// Undoes one zarxInitialize; the last call clears all overrules, unloads
/// the modules and takes the runtime down. Throws
/// ZaError(eNotInitializedYet) when it is down, and a ZaError with "Can't
/// unload locked modules\n" and the list of locked modules when modules
/// remain in use (the runtime then stays up).
void zarxUninitialize();

/// The dynamic linker (no reference); null while down.
ZaRxDynamicLinker* zarxDynamicLinker();
/// The system registry (no reference); null while down.
ZaRxDictionary* zarxSysRegistry();
/// The system services given at start-up (no reference); null while down.
ZaRxSystemServices* zarxSystemServices();
/// The "ClassDictionary" registry entry; null while down or when it is not a dictionary.
ZaRxDictionaryPtr zarxClassDictionary();
/// The "ServiceDictionary" registry entry, by the same rules.
ZaRxDictionaryPtr zarxServiceDictionary();
/// A new object of the class registered under `className` (any letter
/// case); null for unknown names or while down. Throws
/// ZaError(eNotApplicable) for classes that create nothing.
ZaRxObjectPtr zarxCreateObject(const ZaString& className);
