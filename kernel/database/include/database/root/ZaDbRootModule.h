// The database-root module "KV_DbRoot.dll": it registers the classes of the
// root services that the drawing and DGN databases share, and is loaded by
// whichever of them starts first and unloaded when the last one leaves.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxMember.h"

/// The module class. initApp registers the root classes; uninitApp deletes
/// the collected member descriptions and unregisters the classes in reverse.
///
/// The graphics view's abstract-view extension lives in the graphics
/// library, out of this library's reach: the graphics module attaches it.
///
/// The OLE item handler classes (the handler interface, its base and the
/// frame's item stream) are among the registered classes.
///
/// TODO-INTEGRATION: waits for the root value types of the reflection
/// library, which join the registration.
class ZaDbRootModuleObject : public ZaRxModule {
 public:
  /// Throws ZaError(eExtendedError) when a class is registered already.
  void initApp() override;
  /// Throws ZaError(eNotInitializedYet) when a class is not registered.
  void uninitApp() override;

  /// Every member description the module's member builders create; null
  /// while the module is not loaded.
  static ZaArray<ZaRxMemberPtr>* properties;
};

/// A service interface registered by the module; nothing implements it.
class ZaRxBooksMapServices : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxBooksMapServices);
  /// The colour-book file that holds the named book; empty when unknown.
  virtual ZaString bookFileName(const ZaString& bookName) const = 0;
  /// The packed colour word of the named colour of the named book: eOk with
  /// `color` filled, or the result that says why not.
  virtual ZaResult lookupColor(std::uint32_t& color, const ZaString& bookName, const ZaString& colorName) const = 0;
};

/// The loaded module, or null.
extern ZaRxModule* g_pDbRootModule;

/// Loads the module on the first call and adds one reference.
void zaDbRootInitialize();
/// Drops one reference; the last unloads the module. Throws
/// ZaError(eNotInitializedYet) when it is not loaded.
void zaDbRootUninitialize();
/// The module's entry function.
ZaRxModule* zarxCreateModuleObject_For_ZaDbRootModuleObject(const ZaString& moduleName);
