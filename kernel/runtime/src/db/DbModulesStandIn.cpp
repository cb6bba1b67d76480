// The database core start-up and the empty fallback modules of the drawing
// database's module names (see the header).
#include "runtime/db/DbModulesStandIn.h"

#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
// A module that registers nothing.
#define ZA_EMPTY_MODULE(Name)          \
  class Name : public ZaRxModule {     \
   public:                             \
    void initApp() override {}         \
    void uninitApp() override {}       \
  };

ZA_EMPTY_MODULE(SCENEOEModule)
ZA_EMPTY_MODULE(CameraModule)
ZA_EMPTY_MODULE(ATEXTModule)
ZA_EMPTY_MODULE(MPolygonModule)
}  // namespace

ZaRxModule* zarxLoadDbCoreModuleByName() {
  // No entry function: a host without the core module in its map gets none.
  return zarxLoadModuleInternal(L"KV_DbCore.dll", nullptr);
}
ZA_DEFINE_STATIC_MODULE_ENTRY(SCENEOEModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(CameraModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(ATEXTModule)
ZA_DEFINE_STATIC_MODULE_ENTRY(MPolygonModule)

void zaInitializeDbCore(ZaRxSystemServices* services) {
  zarxInitialize(services);
  ZaRxModule* core = zarxLoadDbCoreModuleByName();
  if (!core) throw ZaError(ZaString(L"KV_DbCore.dll"), ZaError(eLoadFailed));
  core->addRef();
}

void zaUninitializeDbCore() {
  ZaRxModule* core = zarxLoadDbCoreModuleByName();
  if (!core || core->numRefs() < 1) throw ZaError(eNotInitializedYet);
  core->release();
  zarxUninitialize();
}
