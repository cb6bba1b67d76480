// The wipeout module: the raster image module held for the module's
// lifetime, and the wipeout classes registered on top of it.
#include "database/wipeout/WipeOutModule.h"

#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(WipeOutModule)

namespace zadb_wipeoutmodule {
constexpr const wchar_t* kImageModule = L"ISM";
}  // namespace zadb_wipeoutmodule

void WipeOutModule::initApp() {
  // The extra reference keeps the image classes, which the wipeout derives
  // from, registered while wipeouts exist.
  ZaRxModulePtr images = zarxSafeLoadApp(zadb_wipeoutmodule::kImageModule);
  if (!images) throw ZaError(eLoadFailed);
  ZaDbWipeout::rxInit();
  try {
    ZaDbWipeoutVariables::rxInit();
  } catch (...) {
    ZaDbWipeout::rxUninit();
    throw;
  }
  images->addRef();
}

void WipeOutModule::uninitApp() {
  ZaDbWipeout::rxUninit();
  ZaDbWipeoutVariables::rxUninit();
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (ZaRxModulePtr images = linker ? linker->getModule(zadb_wipeoutmodule::kImageModule) : ZaRxModulePtr())
    images->release();
}
