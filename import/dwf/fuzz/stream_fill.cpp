// Fuzz target of the loaders that fill a drawing from a stream: the first
// byte picks a 2D stream (even) loaded into model space as a sheet, or a
// 3D model stream (odd); the rest are the stream. Only the streams' own
// errors may end a load: a shape or opcode the drawing refuses is left
// out, never thrown out of the load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../src/module/DwfSheetLoader.h"
#include "../src/module/DwfW3dLoader.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "gi/vectorizer/GiModule.h"
#include "raster/RxRasterServicesModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

namespace zafuzz_stream_fill {

const STATIC_MODULE_DESC* modules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
      {nullptr, nullptr},
  };
  return map;
}

ZaStaticRxObject<ZaDbHostAppServices>& host() {
  static ZaStaticRxObject<ZaDbHostAppServices> services;
  return services;
}

void kernelUp() {
  static const bool up = [] {
    static ZaStaticRxObject<RxSystemServicesImpl> system;
    zarxInitStaticModuleMap(modules());
    zaInitialize(&system);
    return true;
  }();
  (void)up;
}

}  // namespace zafuzz_stream_fill

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace KV_DWF_IMPORT;
  if (size < 1) return 0;
  zafuzz_stream_fill::kernelUp();
  ZaSmartPtr<ZaDbDatabase> db = zafuzz_stream_fill::host().createDatabase(true, ZaDb::kEnglish);
  const std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  try {
    if (data[0] % 2 == 0)
      loadW2dIntoBlock(db.get(), db->modelSpaceId(), data + 1, size - 1, identity, true);
    else
      loadW3dIntoModel(db.get(), data + 1, size - 1, "in", identity);
  } catch (const W2dError&) {
  } catch (const W3dError&) {
  } catch (const ZaError& e) {
    std::fprintf(stderr, "a drawing error left the load: %s\n", (const char*)e.description());
    std::abort();
  }
  return 0;
}
