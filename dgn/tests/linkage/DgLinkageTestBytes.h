// Little-endian byte builders of the linkage tests, and a linkage's
// payload as bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "dgn/linkage/ZaDgAttributeLinkage.h"

namespace zatest_DgLinkageTestBytes {
using Bytes = std::vector<std::uint8_t>;

// The shifts put the low byte first whatever the byte order of the host.
inline void put16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, std::uint16_t(v));
  put16(b, std::uint16_t(v >> 16));
}
inline void putDouble(Bytes& b, double v) {
  std::uint64_t bits;
  // Copying the bytes takes the bit pattern unchanged, without a conversion to integer.
  std::memcpy(&bits, &v, 8);
  put32(b, std::uint32_t(bits));
  put32(b, std::uint32_t(bits >> 32));
}
inline Bytes payloadOf(const ZaDgAttributeLinkage& linkage) {
  ZaBinaryData data;
  // The payload starts behind the header word, so offsets in it are 4 lower than in a record.
  linkage.getData(data);
  return Bytes(data.getPtr(), data.getPtr() + data.length());
}
}  // namespace zatest_DgLinkageTestBytes
