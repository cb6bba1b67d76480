// The core module of the drawing library, "KV_DbCore.dll": it starts the
// root services and registers the run-time classes of the database and of
// the object model; shutdown removes them in reverse.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

class ZaRxSystemServices;

/// The core module. Hosts list it in their static module map under
/// "KV_DbCore.dll" with zarxCreateModuleObject_For_ZaDbCoreModule, through
/// which the runtime's start-up (zaInitializeDbCore) finds it by name.
///
/// The module does not own the DWG class map (it lives for the process, see
/// zaDbDwgClassMap).
class ZaDbCoreModule : public ZaRxModule {
 public:
  /// Starts the root services, then registers the classes in order. Throws
  /// ZaError(eExtendedError) when a class is registered already, after
  /// removing the classes registered so far and stopping the root services.
  void initApp() override;
  /// Removes the classes in reverse order and stops the root services.
  /// Throws ZaError(eNotInitializedYet) when a class is not registered.
  void uninitApp() override;
};

/// The module's entry function.
ZaRxModule* zarxCreateModuleObject_For_ZaDbCoreModule(const ZaString& moduleName);
/// Loads (or finds) "KV_DbCore.dll" through the runtime's internal loader
/// with this module's entry function; null while the runtime is down.
ZaRxModule* zarxLoadDbCoreModuleInternal();
/// The system services the runtime was started with.
ZaRxSystemServices* zaSystemServices();
/// The number of run-time classes the core module registers.
int zaDbCoreModuleClassCount();

/// The library information record of the drawing library.
class ZaDbLibraryInfo {
 public:
  ZaString getLibName() const { return L"ZAV SDK"; }
  /// "26.04", formatted once on the first call.
  const ZaString& getLibVersion();
  ZaString getCompanyName() const { return L"Sarvon Consortium"; }
  ZaString getCopyright() const;
  ZaString getBuildComments() const { return L"ZAV SDK 26.4.0.0"; }

 private:
  ZaString m_version;
};

/// The one record, made on first call and destroyed at process exit.
ZaDbLibraryInfo* zadbGetLibraryInfo();
