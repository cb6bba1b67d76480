// The wipeout module "WipeOut": it holds the raster image module "ISM"
// (wipeouts are raster images) and registers the wipeout and the drawing's
// wipeout variables.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

/// The module object of "WipeOut.qx", listed by hosts in their static
/// module map with zarxCreateModuleObject_For_WipeOutModule; the drawing
/// core start-up loads it after "ISM.qx".
class WipeOutModule : public ZaRxModule {
 public:
  /// Loads "ISM" (its failure passes through) and keeps one reference on
  /// it while this module lives, then registers ZaDbWipeout and
  /// ZaDbWipeoutVariables. Throws ZaError(eExtendedError) when one is
  /// registered already, after taking back what it did.
  void initApp() override;
  /// Removes both classes, then lets "ISM" go.
  void uninitApp() override;
};

/// The module's entry function.
ZaRxModule* zarxCreateModuleObject_For_WipeOutModule(const ZaString& moduleName);
