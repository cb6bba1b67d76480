// The module "KV_Dwf7Import": makes importers.
#include "DwfImporter.h"

namespace KV_DWF_IMPORT {

class Dwf7ImportModule : public ZaDwfImportModule {
 public:
  void initApp() override {}
  void uninitApp() override {}
  ZaSmartPtr<ZaRxObject> create() override {
    return ZaSmartPtr<ZaRxObject>(ZaRxObjectImpl<DwfImporter>::createObject().get());
  }
};

}  // namespace KV_DWF_IMPORT

ZaRxModule* zarxCreateModuleObject_For_Dwf7ImportModule(const ZaString& moduleName) {
  return ZaRxStaticModule<KV_DWF_IMPORT::Dwf7ImportModule>::createModule(moduleName);
}
