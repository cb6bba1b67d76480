/*
 * Computes the two table-driven 64-bit CRCs and the Adler-style page checksum, plus the start
 * value that mixes a seed with a length. CrcR shifts right and returns the register as it stands,
 * while CrcN shifts left and returns it inverted. The tables are built at compile time, and all
 * three sums take their bytes through inFormatOrder, so reader and writer agree only if that order
 * stays as it is.
 */
#include "dwgio/dwg/paged/ZaDwgR21Crc64.h"

#include <array>

namespace zadwgr21crc {
constexpr std::uint64_t kPolyR = 0x95AC9329AC4BC9B5ull;
constexpr std::uint64_t kPolyN = 0x42F0E1EBA9EA3693ull;

constexpr std::array<std::uint64_t, 256> tableR() {
  std::array<std::uint64_t, 256> t{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t v = i;
    for (int b = 0; b < 8; ++b) v = (v & 1) ? (v >> 1) ^ kPolyR : v >> 1;
    t[i] = v;
  }
  return t;
}

constexpr std::array<std::uint64_t, 256> tableN() {
  std::array<std::uint64_t, 256> t{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t v = i << 56;
    for (int b = 0; b < 8; ++b) v = (v >> 63) ? (v << 1) ^ kPolyN : v << 1;
    t[i] = v;
  }
  return t;
}

constexpr auto kTableR = tableR();
constexpr auto kTableN = tableN();

// Calls `feed` for every byte in the file format's order.
template <class Feed>
void inFormatOrder(const std::uint8_t* p, std::size_t length, Feed&& feed) {
  static constexpr int kGroup[8] = {6, 7, 4, 5, 2, 3, 0, 1};
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    for (int k : kGroup) feed(p[i + std::size_t(k)]);
  }
  // A tail of four or more bytes swaps its first two pairs and then runs straight on; 13 bytes go
  // 6 7 4 5 2 3 0 1, 10 11 8 9, 12.
  const std::size_t rest = length - i;
  if (rest >= 4) {
    for (int k : {2, 3, 0, 1}) feed(p[i + std::size_t(k)]);
    for (std::size_t k = 4; k < rest; ++k) feed(p[i + k]);
  } else {
    for (std::size_t k = 0; k < rest; ++k) feed(p[i + k]);
  }
}
}  // namespace zadwgr21crc

template <>
std::uint64_t ZaDwgR21Crc64<CrcR>::calculate(const std::uint8_t* data, std::size_t length, std::uint64_t start) {
  std::uint64_t crc = start;
  zadwgr21crc::inFormatOrder(data, length, [&](std::uint8_t b) { crc = (crc >> 8) ^ zadwgr21crc::kTableR[(crc ^ b) & 0xFF]; });
  return crc;
}

template <>
std::uint64_t ZaDwgR21Crc64<CrcN>::calculate(const std::uint8_t* data, std::size_t length, std::uint64_t start) {
  std::uint64_t crc = start;
  zadwgr21crc::inFormatOrder(data, length,
                             [&](std::uint8_t b) { crc = (crc << 8) ^ zadwgr21crc::kTableN[((crc >> 56) ^ b) & 0xFF]; });
  return ~crc;
}

std::uint64_t zaDwgR21SeededStart(std::uint64_t seed, std::uint32_t length) {
  const std::uint64_t x1 = (seed + length) * 214013u + 2531011u;
  // x1 keeps its bits above 32, and the OR below merges them with x2.
  const std::uint64_t x2 = (x1 * 214013u + 2531011u) << 32;
  return ~(x1 | x2);
}

std::uint64_t zaDwgR21PageChecksum(std::uint64_t seed, const std::uint8_t* data, std::size_t length) {
  const std::uint64_t x1 = (seed + length) * 214013u + 2531011u;
  std::uint64_t a = x1 & 0xFFFF, b = (x1 >> 16) & 0xFFFF;
  std::size_t fed = 0;
  zadwgr21crc::inFormatOrder(data, length, [&](std::uint8_t v) {
    a += v;
    b += a;
    if (++fed % 5552 == 0) a %= 65521, b %= 65521;
  });
  // An empty input skips the reduction, so seed 0 gives back 2531011 unchanged.
  if (length > 0) a %= 65521, b %= 65521;
  return b * 65536 + a;
}
