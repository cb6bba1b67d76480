// The module "KV_RasterExport": the commands "bmpout" and "bmpoutbg" in
// the registered command stack while it is loaded.
#include "raster/export/RasterExportModule.h"

#include "raster/export/RasterExportCmd.h"

namespace KV_RASTER_EXPORT {

class RasterExportModule : public ZaRxModule {
 public:
  void initApp() override {
    zaedRegCmds()->addCommand(&m_bmpout);
    zaedRegCmds()->addCommand(&m_bmpoutbg);
  }
  void uninitApp() override {
    zaedRegCmds()->removeCmd(ZaString(L"EXPORTS"), ZaString(L"bmpout"));
    zaedRegCmds()->removeCmd(ZaString(L"EXPORTS"), ZaString(L"bmpoutbg"));
  }

 private:
  ZaStaticRxObject<_bmpout_cmd> m_bmpout;
  ZaStaticRxObject<_bmpoutbg_cmd> m_bmpoutbg;
};

}  // namespace KV_RASTER_EXPORT

ZaRxModule* zarxCreateModuleObject_For_RasterExportModule(const ZaString& moduleName) {
  return ZaRxStaticModule<KV_RASTER_EXPORT::RasterExportModule>::createModule(moduleName);
}
