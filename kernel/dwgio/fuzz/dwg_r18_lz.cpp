// Fuzz target of the LZ coder of paged drawing files. The first two bytes
// give the destination size (little-endian); the rest is decoded into it
// (only the documented errors may come out, and nothing is written past
// it), then compressed and decoded back, which must give it unchanged.
#include <cstdint>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR18Compressor.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 2) return 0;
  const std::size_t outSize = std::size_t(data[0] | data[1] << 8);
  const std::uint8_t* stream = data + 2;
  const std::size_t streamSize = size - 2;
  ZaDwgR18Compressor lz;
  std::vector<std::uint8_t> out(outSize + 16, 0xA5);
  try {
    lz.decompress(stream, streamSize, out.data(), outSize);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidInput});
  }
  for (std::size_t i = outSize; i < out.size(); ++i) zafuzz::check(out[i] == 0xA5, "decoded past the destination");
  std::vector<std::uint8_t> packed, back;
  lz.compress(stream, streamSize, packed);
  lz.decompress(packed.data(), packed.size(), back, streamSize);
  zafuzz::check(back == std::vector<std::uint8_t>(stream, stream + streamSize), "a round trip changed the data");
  return 0;
}
