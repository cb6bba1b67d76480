// The embedded image module "AECIIB": it registers the embedded raster
// image, its definition and the embedded image data, and removes them.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

/// The module object; hosts list it in their static module map under
/// "AECIIB" with zarxCreateModuleObject_For_KV_IbModule. The parent
/// classes come from the raster image module, loaded before it.
class KV_IbModule : public ZaRxModule {
 public:
  /// Registers the three classes in order; ZaError(eExtendedError) when
  /// one is registered already, after taking back those before it.
  void initApp() override;
  /// Removes them in the same order; ZaError(eNotInitializedYet) when one
  /// is not registered.
  void uninitApp() override;
};

ZaRxModule* zarxCreateModuleObject_For_KV_IbModule(const ZaString& moduleName);
