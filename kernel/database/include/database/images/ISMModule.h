// The raster image module "ISM": it registers the image entity classes, the
// image definition with its reactors and the drawing's raster variables,
// and removes them again, the common image base last.
#pragma once

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

/// The module object of "ISM.qx". Hosts list it in their static module map
/// under "ISM.qx" with zarxCreateModuleObject_For_ISMModule; the drawing
/// core start-up loads it by that name (and an empty stand-in where the map
/// does not list it), and the wipeout module loads it as "ISM".
class ISMModule : public ZaRxModule {
 public:
  /// Registers ZaDbImage, ZaDbRasterImage, ZaDbRasterImageDef, its reactor
  /// and transformation reactor, and ZaDbRasterVariables. Throws
  /// ZaError(eExtendedError) when one is registered already, after taking
  /// back those registered before it.
  void initApp() override;
  /// Removes them, ZaDbImage last. Throws ZaError(eNotInitializedYet) when
  /// one is not registered.
  void uninitApp() override;
};

/// The module's entry function.
ZaRxModule* zarxCreateModuleObject_For_ISMModule(const ZaString& moduleName);
