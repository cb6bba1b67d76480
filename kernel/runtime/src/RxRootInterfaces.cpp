// Run-time classes of the root interfaces.
#include "RxRootInterfaces.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaFont, ZaRxObject)
bool ZaFont::isShxFont() const { return true; }
ZA_NO_CONS_DEFINE_MEMBERS(ZaFontServices, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsModel, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsCache, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsSimpleParam, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsLight, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsModule, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsDevice, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGsView, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPsPlotStyleServices, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPsPlotStyleTable, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPsPlotStyle, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxThreadPoolService, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaCryptoServices, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPointCloudDatabaseReceiver, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIOResponseReceiver, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIORequestHandler, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIOService, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxPdfToRasterServices, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaPdf2ImageConverter, ZaRxObject)

// TODO-INTEGRATION: minimal stand-ins, see the header.
ZA_NO_CONS_DEFINE_MEMBERS(ZaCryptoServicesImpl, ZaCryptoServices)
ZA_NO_CONS_DEFINE_MEMBERS(ZaAsyncIOServiceImpl, ZaAsyncIOService)
