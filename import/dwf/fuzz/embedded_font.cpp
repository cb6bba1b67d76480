// Fuzz target of the embedded-font decoding: header checks, then libeot;
// bad data give no font, never a crash.
#include <cstddef>
#include <cstdint>

#include "dwf/fonts/DwfEmbeddedFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cvx::Filters::EmbeddedOpenTypeDecode decoder(std::vector<std::uint8_t>(data, data + size));
  decoder.Process();
  return 0;
}
