// The module "KV_Dwf7Import": makes importers and registers the command
// "dwfIn" while it is loaded.
#include "DwfImporter.h"
#include "dwf/module/DwfImportCommand.h"

namespace KV_DWF_IMPORT {

class Dwf7ImportModule : public ZaDwfImportModule {
 public:
  void initApp() override { zaedRegCmds()->addCommand(&m_command); }
  void uninitApp() override { zaedRegCmds()->removeCmd(ZaString(L"IMPORTS"), ZaString(L"dwfIn")); }
  ZaSmartPtr<ZaRxObject> create() override {
    return ZaSmartPtr<ZaRxObject>(ZaRxObjectImpl<DwfImporter>::createObject().get());
  }

 private:
  ZaStaticRxObject<DwfImportCommand> m_command;
};

}  // namespace KV_DWF_IMPORT

ZaRxModule* zarxCreateModuleObject_For_Dwf7ImportModule(const ZaString& moduleName) {
  return ZaRxStaticModule<KV_DWF_IMPORT::Dwf7ImportModule>::createModule(moduleName);
}
