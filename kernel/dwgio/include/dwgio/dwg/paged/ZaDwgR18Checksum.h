// Integrity sums of paged drawing files: the page checksum (Adler-32
// continued from a seed) and the CRC-32 of the file header.
#pragma once

#include <cstddef>
#include <cstdint>

/// Adler-32 of `size` bytes continued from `seed` (low half s1, high half
/// s2), both halves reduced after every 5552 bytes and at the end of a
/// non-empty block; an empty block returns the seed unchanged.
std::uint32_t zaDwgR18Checksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

/// The standard CRC-32 (reflected polynomial 0xEDB88320, zlib's crc32) of
/// `size` bytes.
std::uint32_t zaDwgCrc32(const std::uint8_t* data, std::size_t size);
