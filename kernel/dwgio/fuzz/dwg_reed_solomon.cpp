// Fuzz target of the Reed-Solomon decoder. The first byte picks the coder
// (bit 0: the system-page coder, t = 8; else the data-page coder, t = 2) and
// the block count (bits 1-3, plus one); the rest, repeated to fill the
// blocks, is the interleaved input. Every block decoded must come out as a
// code word (decoding it again finds it clean) or be reported and left as
// received.
#include <cstdint>
#include <cstring>
#include <vector>

#include "dwgio/dwg/paged/ZaDwgReedSolomon.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_dwg_reed_solomon {
const ZaRSCoder& coder(bool system) {
  static const ZaRSCoder coders[2] = {[] {
                                        const std::uint8_t poly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
                                        ZaRSCoder c;
                                        c.generate(poly, 8, 2);
                                        return c;
                                      }(),
                                      [] {
                                        const std::uint8_t poly[8] = {1, 0, 0, 1, 0, 1, 1, 0};
                                        ZaRSCoder c;
                                        c.generate(poly, 8, 8);
                                        return c;
                                      }()};
  return coders[system ? 1 : 0];
}
}  // namespace zafuzz_dwg_reed_solomon

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 2) return 0;
  const ZaRSCoder& c = zafuzz_dwg_reed_solomon::coder(data[0] & 1);
  const std::size_t blocks = 1 + ((data[0] >> 1) & 7);
  std::vector<std::uint8_t> in(blocks * 255);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = data[1 + i % (size - 1)];
  for (std::size_t j = 0; j < blocks; ++j) {
    std::uint8_t block[255], received[255];
    for (std::size_t i = 0; i < 255; ++i) block[i] = received[i] = in[j + i * blocks];
    if (c.decode(block) == ZaRSCoder::Decoded::kUncorrectable) {
      zafuzz::check(std::memcmp(block, received, 255) == 0, "an uncorrectable block was changed");
    } else {
      zafuzz::check(c.decode(block) == ZaRSCoder::Decoded::kClean, "a decoded block is no code word");
    }
  }
  std::vector<std::uint8_t> out;
  zaDwgR21RsDecode(out, in.data(), blocks * c.dataLength(), blocks, c);
  zafuzz::check(out.size() == blocks * c.dataLength(), "the blocks gave another length");
  return 0;
}
