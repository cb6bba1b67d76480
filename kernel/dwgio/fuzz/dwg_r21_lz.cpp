// Fuzz target of the R2007 decompressor. The first two bytes give the
// destination capacity (little-endian); the rest is the stream. Only the
// documented errors may come out, nothing is written past the capacity, and
// the count produced stays within it. The stream's bytes are then
// compressed and expanded back, which must give them unchanged.
#include <cstdint>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgR21Compressor.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 2) return 0;
  const std::size_t capacity = std::size_t(data[0] | data[1] << 8);
  std::vector<std::uint8_t> out(capacity + 16, 0xA5);
  ZaDwgR21Compressor lz;
  try {
    const std::size_t produced = lz.decompress(data + 2, size - 2, out.data(), capacity);
    zafuzz::check(produced <= capacity, "produced more than the capacity");
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eDwgObjectImproperlyRead, eInvalidInput});
  }
  for (std::size_t i = capacity; i < out.size(); ++i) zafuzz::check(out[i] == 0xA5, "decoded past the capacity");
  std::vector<std::uint8_t> packed, back;
  lz.compress(data + 2, size - 2, packed);
  lz.decompress(packed.data(), packed.size(), back, size - 2);
  zafuzz::check(back == std::vector<std::uint8_t>(data + 2, data + size), "a round trip changed the data");
  return 0;
}
