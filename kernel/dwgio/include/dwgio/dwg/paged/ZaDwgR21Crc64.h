// The 64-bit CRCs of R2007 drawing files ("AC1021") and the page checksum:
// bytes are taken in groups of 8 in the order 6, 7, 4, 5, 2, 3, 0, 1.
#pragma once

#include <cstddef>
#include <cstdint>

/// Least significant bit first, reflected polynomial 0x95AC9329AC4BC9B5,
/// no final step: data pages, the page map and the section map.
struct CrcR {};
/// Most significant bit first, polynomial 0x42F0E1EBA9EA3693 (ECMA-182),
/// the register complemented at the end: the file header.
struct CrcN {};

template <class Variant>
class ZaDwgR21Crc64 {
 public:
  /// The CRC of `length` bytes begun from `start`.
  static std::uint64_t calculate(const std::uint8_t* data, std::size_t length, std::uint64_t start);
};

/// The start value of a CrcR over `length` bytes under the file's CRC seed.
std::uint64_t zaDwgR21SeededStart(std::uint64_t seed, std::uint32_t length);
/// The page checksum of `length` plain bytes under the file's CRC seed.
std::uint64_t zaDwgR21PageChecksum(std::uint64_t seed, const std::uint8_t* data, std::size_t length);
