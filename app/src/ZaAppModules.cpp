// The converter's static module map. Modules are listed in the order the
// converter knows them; rows join the map as their modules are built:
// "ModelerGeometry",
// "AcIdViewObj", "ZaZurevAreRiv", "DuDavedoziver",
// "KV_DynBlocks", "KV_3DSolidHistory", "RoDarED",
// "VN_ModelerGeometry", "ZaSpatialReference", "ZaGeoData",
// "VeViraviderizEvo" and "ZaDbGeoMapPE". "WinOpenGL.qxv"
// stays out until a display device exists.
#include "app/ExDgnHostAppServices.h"
#include "gi/vectorizer/GiModule.h"
#include "gs/GsModule.h"
#include "pdf/export/PdfExport.h"
#include "raster/ExBitmapModule.h"
#include "raster/PlotSettingsValidatorModule.h"
#include "raster/PsPlotStyleServices.h"
#include "raster/RasterProcessingServices.h"
#include "raster/RxRasterServicesModule.h"
#include "raster/export/RasterExportModule.h"
#include "annotation/recompute/ZaRecomputeDimBlockModule.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/embimage/KV_IbModule.h"
#include "database/images/ISMModule.h"
#include "database/ole/ZaOleSsItemHandler.h"
#include "database/wipeout/WipeOutModule.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/rtext/RText.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgn/v7/ZaDgn7IOModule.h"
#include "dwf/module/ZaDwfImport.h"
#include "dgnimport/module/DgnImport.h"
#include "pdfunderlay/module/PdfUnderlay.h"

// Gives out one table that pairs module names with the functions that create the module objects.
// The array is a function-local static, so each call returns the same address, which stays valid
// until the program ends and must not be freed by the caller. No module is created here; the rows
// hold only names and function addresses.
const STATIC_MODULE_DESC* zaAppStaticModuleMap() {
  // The pointer returned carries no length, so the row of two nulls marks the end, and a new row
  // has to go above it to be seen by a reader that stops there. A name is a lookup key and has to
  // be spelled just as its users spell it, with or without an ending: ZaAppPlotStyleContext.cpp,
  // for one, asks the dynamic linker for L"PlotStyleServices". A new row also needs the header
  // that declares its zarxCreateModuleObject_For_ function among the includes above.
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_Gs.dll", zarxCreateModuleObject_For_ZaGsModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"RecomputeDimBlock", zarxCreateModuleObject_For_ZaRecomputeDimBlockModule},
      {L"KV_RasterExport", zarxCreateModuleObject_For_RasterExportModule},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"AECIIB", zarxCreateModuleObject_For_KV_IbModule},
      {L"RText.qx", zarxCreateModuleObject_For_RTextModule},
      {L"PlotSettingsValidator", zarxCreateModuleObject_For_ZaPlotSettingsValidatorModule},
      {L"PlotStyleServices", zarxCreateModuleObject_For_ZaPsPlotStyleServicesImpl},
      {L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
      {L"RasterProcessor", zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl},
      {L"VizAzarad.qxv", zarxCreateModuleObject_For_BitmapModule},
      {L"ZaOleSsItemHandler", zarxCreateModuleObject_For_ZaOleSsItemHandlerModuleImpl},
      {L"KV_PdfExport", zarxCreateModuleObject_For_ZaPdfExportModule},
      {L"KV_Dwf7Import", zarxCreateModuleObject_For_Dwf7ImportModule},
      {L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule},
      {L"VN_Dgn7IO", zarxCreateModuleObject_For_ZaDgn7IOModuleImpl},
      {L"KV_DgnImport", zarxCreateModuleObject_For_DgnImportModule},
      {L"PDFiumModule", zarxCreateModuleObject_For_PdfUnderlayModule},
      {nullptr, nullptr},
  };
  return map;
}
