// The raster image loader of drawing contexts: a picture file named by an
// image is searched for through its drawing's host, then read by the
// raster services module.
#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiRasterImageLoaderPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiRasterImageLoaderForDbDatabase, ZaGiRasterImageLoaderPE)

// A drawing searches for the file (an empty answer means not found); any
// other object leaves the name as given.
ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImageLoaderForDbDatabase::loadRasterImage(const ZaString& fileName,
                                                                                ZaRxObject* database,
                                                                                FindFileHint hint) const {
  ZaString path = fileName;
  if (auto* db = dynamic_cast<ZaDbDatabase*>(database)) {
    ZaDbBaseHostAppServices* host = db->appServices();
    path = host ? host->findFile(fileName, db, hint) : ZaString();
  }
  if (path.isEmpty()) return {};
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  ZaRxModulePtr module = linker ? linker->loadModule(ZaDbFileLiterals::kRasterServicesModuleName, true) : ZaRxModulePtr();
  auto* services = dynamic_cast<ZaRxRasterServices*>(module.get());
  return services ? services->loadRasterImage(path, nullptr) : ZaSmartPtr<ZaGiRasterImage>();
}

namespace zadb_raster_loader {
ZaStaticRxObject<ZaGiRasterImageLoaderForDbDatabase> g_loader;
}  // namespace zadb_raster_loader

void zaDbRegisterRasterImageLoader() {
  ZaGiRasterImageLoaderPE::rxInit();
  ZaGiRasterImageLoaderForDbDatabase::rxInit();
  ZaGiContextForDbDatabase::desc()->addX(ZaGiRasterImageLoaderPE::desc(), &zadb_raster_loader::g_loader);
}

void zaDbUnregisterRasterImageLoader() {
  if (ZaGiContextForDbDatabase::desc()) ZaGiContextForDbDatabase::desc()->delX(ZaGiRasterImageLoaderPE::desc());
  ZaGiRasterImageLoaderForDbDatabase::rxUninit();
  ZaGiRasterImageLoaderPE::rxUninit();
}
