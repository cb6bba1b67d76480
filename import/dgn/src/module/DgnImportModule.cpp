// The module "KV_DgnImport": keeps the DGN module loaded and the element
// import extension class registered while it is loaded, and makes
// importers.
#include "DgnImportLineStyles.h"
#include "DgnImporter.h"
#include "runtime/rx/RxInit.h"
#include "dgnimport/elements/DgnImportPE.h"

namespace KV_DGN_IMPORT {

class DgnImportModule : public ZaDgnImportModule {
 public:
  void initApp() override {
    m_dgnModule = zarxDynamicLinker()->loadModule(L"VN_Db", true);
    ZaDgnImportPE::rxInit();
    dgnImportLineStyleImporter() =
        ZaRxObjectPtr(ZaRxObjectImpl<ZaDgnImportLineStyleImpl, ZaDgnImportLineStyle>::createObject().get());
  }
  void uninitApp() override {
    m_dgnModule = ZaRxModulePtr();
    zarxDynamicLinker()->unloadModule(L"VN_Db");
    ZaDgnImportPE::rxUninit();
    dgnImportLineStyleImporter() = ZaRxObjectPtr();
  }
  ZaSmartPtr<ZaRxObject> create() override {
    return ZaSmartPtr<ZaRxObject>(ZaRxObjectImpl<DgnImporter, ZaDgnImport>::createObject().get());
  }

 private:
  ZaRxModulePtr m_dgnModule;
};

}  // namespace KV_DGN_IMPORT

ZaRxModule* zarxCreateModuleObject_For_DgnImportModule(const ZaString& moduleName) {
  return ZaRxStaticModule<KV_DGN_IMPORT::DgnImportModule>::createModule(moduleName);
}
