/*
 * Computes two check sums over byte ranges: an Adler-style pair of running sums, chained by
 * passing the previous result as the seed, and zlib's CRC-32.
 */
#include "dwgio/dwg/paged/ZaDwgR18Checksum.h"

#include <algorithm>

#include <zlib.h>

std::uint32_t zaDwgR18Checksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size) {
  constexpr std::uint32_t kModulus = 65521;
  // Up to 5552 bytes can be added before s2 might overflow 32 bits, so the modulo waits for the
  // end of each block.
  constexpr std::size_t kBlock = 5552;
  std::uint32_t s1 = seed & 0xFFFF;
  std::uint32_t s2 = seed >> 16;
  while (size > 0) {
    const std::size_t n = std::min(size, kBlock);
    for (std::size_t i = 0; i < n; ++i) {
      s1 += data[i];
      s2 += s1;
    }
    s1 %= kModulus;
    s2 %= kModulus;
    data += n;
    size -= n;
  }
  return s2 << 16 | s1;
}

std::uint32_t zaDwgCrc32(const std::uint8_t* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    const uInt n = uInt(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, data, n);
    data += n;
    size -= n;
  }
  return std::uint32_t(crc);
}
