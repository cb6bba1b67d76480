// Fuzz target of the raster services' stream load: bytes that open with
// "BM" reach the bitmap reader, all others the image-file bridge (any
// format the image library knows).
#include <cstdint>
#include <vector>

#include "raster/RxRasterServicesModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  static ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  if (size) stream->putBytes(data, std::uint32_t(size));
  stream->rewind();
  try {
    ZaSmartPtr<ZaGiRasterImage> image = module.loadRasterImage(stream.get(), nullptr);
    if (image && image->scanLines()) {
      std::vector<std::uint8_t> line(image->scanLineSize());
      for (std::uint32_t y = 0; y < image->pixelHeight(); ++y) image->scanLines(line.data(), y, 1);
    }
  } catch (const ZaError&) {
  }
  return 0;
}
