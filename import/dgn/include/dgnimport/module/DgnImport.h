// The DGN import as callers see it: the module "KV_DgnImport", which makes
// importers, and the importer with its dictionary of properties.
//
//   module = linker->loadApp(L"KV_DgnImport", true);
//   importer = module->create();  props = importer->properties();
//   props->putAt(L"Services", hostServices); props->putAt(L"DgnDatabase", dgn); ...
//   importer->import();   // 0 done, 1 no host services or a kernel error,
//                         // 3 the DGN file named by "DgnPath" not read
//   db = props->getAt(L"Database");
#pragma once

#include <cstdint>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

namespace KV_DGN_IMPORT {

/// One import of one DGN database into one drawing database.
class ZaDgnImport : public ZaRxObject {
 public:
  /// Runs the import (see the result codes above).
  virtual std::int32_t import() = 0;
  /// The importer's own property dictionary (DgnProperties.h), not a copy.
  virtual ZaSmartPtr<ZaRxDictionary> properties() = 0;
  /// A fresh importer of the module, with default properties (the const
  /// copy of a run-time object stays as the object model has it).
  using ZaRxObject::clone;
  virtual ZaSmartPtr<ZaDgnImport> clone() = 0;
};

/// The module's interface: makes importers.
class ZaDgnImportModule : public ZaRxModule {
 public:
  virtual ZaSmartPtr<ZaRxObject> create() = 0;
};

}  // namespace KV_DGN_IMPORT

/// The entry function that the static module map binds to "KV_DgnImport".
ZaRxModule* zarxCreateModuleObject_For_DgnImportModule(const ZaString& moduleName);
