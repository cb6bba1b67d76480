// Fuzz target of the plot style table file reader: the bytes as a table
// file, and the loaded table written out again.
#include <cstdint>

#include "raster/PsPlotStyleServices.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "runtime/io/ZaMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  ZaRxStaticModule<ZaPsPlotStyleServicesImpl> services(ZaString(L"PlotStyleServices"));
  services.initApp();
  try {
    ZaMemoryStreamPtr in = ZaMemoryStream::createNew(2048);
    if (size) in->putBytes(data, std::uint32_t(size));
    ZaPsPlotStyleTablePtr table = services.loadPlotStyleTable(in.get());
    if (table) {
      ZaMemoryStreamPtr out = ZaMemoryStream::createNew(2048);
      services.savePlotStyleTable(out.get(), table);
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eInvalidIndex});
  }
  services.uninitApp();
  return 0;
}
