// Fuzz target of the raster services' own bitmap reader: "BM" and the
// bytes behind it (uncompressed, run-length and bit-field pictures).
#include <cstdint>
#include <vector>

#include "raster/RxRasterServicesModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

// Decodes each input as a picture, then reads back its rows and first colours; a ZaError ends the
// run quietly, as a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  // Static, so one module is built on the first call and serves every later input.
  static ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  stream->putBytes("BM", 2);
  if (size) stream->putBytes(data, std::uint32_t(size));
  // Back to the start, so that loading begins at the "BM" written above.
  stream->rewind();
  try {
    ZaSmartPtr<ZaGiRasterImage> image = module.loadRasterImage(stream.get(), nullptr);
    if (image && image->scanLines()) {
      std::vector<std::uint8_t> line(image->scanLineSize());
      // The buffer holds one row, hence one row per call.
      for (std::uint32_t y = 0; y < image->pixelHeight(); ++y) image->scanLines(line.data(), y, 1);
      for (std::uint32_t i = 0; i < image->numColors() && i < 4; ++i) image->color(i);
    }
  } catch (const ZaError&) {
  }
  return 0;
}
