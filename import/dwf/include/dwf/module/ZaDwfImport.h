// The DWF import as callers see it: the module "KV_Dwf7Import", which
// makes importers, and the importer with its dictionary of properties.
//
//   module = linker->loadApp(L"KV_Dwf7Import", false);
//   importer = module->create();  props = importer->properties();
//   props->putAt(L"Database", db); props->putAt(L"DwfPath", path); ...
//   importer->import(nullptr);    // 0 done, 1 package unusable, 3 unreadable,
//                                 // 4 no database, 5 streaming-only graphics
#pragma once

#include <cstdint>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

namespace KV_DWF_IMPORT {

/// One import of one input into one database.
class ZaDwfImport : public ZaRxObject {
 public:
  /// Runs the import; warnings are appended to `errors` when given (a line
  /// feed between them). Package-layer failures that are not warnings throw
  /// ZaError with "DWFToolkit: " before their message.
  virtual std::int32_t import(ZaString* errors) = 0;
  /// The importer's property dictionary (see DwfProperties.h).
  virtual ZaSmartPtr<ZaRxDictionary> properties() = 0;
};

/// The module's interface: makes importers.
class ZaDwfImportModule : public ZaRxModule {
 public:
  virtual ZaSmartPtr<ZaRxObject> create() = 0;
};

}  // namespace KV_DWF_IMPORT

/// The entry function that the static module map binds to "KV_Dwf7Import".
ZaRxModule* zarxCreateModuleObject_For_Dwf7ImportModule(const ZaString& moduleName);
