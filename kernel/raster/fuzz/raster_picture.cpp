// Fuzz target of the PNG, JPEG and BMP picture reader: the bytes as a picture,
// every scan line of what it gives read back.
#include <cstdint>
#include <vector>

#include "raster/RxRasterServicesModule.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  ZaSmartPtr<ZaExGiRasterImage> image = zaRasterDecodePicture(data, size);
  if (image) {
    std::vector<std::uint8_t> line(image->scanLineSize());
    for (std::uint32_t y = 0; y < image->pixelHeight(); ++y) image->scanLines(line.data(), y, 1);
  }
  return 0;
}
