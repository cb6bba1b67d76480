// Fuzz target of the drawing preview conversions: the bytes after the first
// as a preview's bitmap without file header (first byte even) or as its
// PNG image (odd), converted through the raster services to the other
// form and back.
#include <cstdint>
#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "raster/RxRasterServicesModule.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/database/ZaThumbnailImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  static const STATIC_MODULE_DESC map[] = {{L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
                                           {nullptr, nullptr}};
  zarxInitStaticModuleMap(map);
  if (size == 0) return 0;
  ZaThumbnailImage image;
  std::vector<std::uint8_t>& form = data[0] % 2 == 0 ? image.bmp : image.png;
  form.assign(data + 1, data + size);
  try {
    if (data[0] % 2 == 0) {
      if (image.convBmpToPng()) image.convPngToBmp();
    } else if (image.convPngToBmp()) {
      image.convBmpToPng();
    }
  } catch (const ZaError&) {
    // A conversion may refuse with an error; it may not crash.
  }
  return 0;
}
