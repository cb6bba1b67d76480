// Fuzz target of the GP4 raster rewrap: the header's pixel counts read,
// the TIFF built, and that TIFF loaded through the raster services (its
// Group 4 data decoded by the image library).
#include <cstdint>
#include <vector>

#include "app/ZaAppGp4.h"
#include "raster/RxRasterServicesModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  static ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  const std::vector<std::uint8_t> tiff = gp4_to_tiff(std::vector<std::uint8_t>(data, data + size));
  if (tiff.empty()) return 0;
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  stream->putBytes(tiff.data(), std::uint32_t(tiff.size()));
  stream->rewind();
  try {
    module.loadRasterImage(stream.get(), nullptr);
  } catch (const ZaError&) {
  }
  return 0;
}
