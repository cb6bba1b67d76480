// Test helpers that write bilevel pictures as CCITT Group 4 data and pack
// bits first-bit-first or last-bit-first, for the tests of the raster
// services and of the converter's GP4 rasters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zatest_raster_images {

/// Bits written first-bit-first (TIFF's fill order 1) or last-bit-first (GIF).
struct BitWriter {
  std::vector<std::uint8_t> out;
  int used = 8;
  bool lsbFirst = false;
  void put(std::uint32_t code, int bits) {
    for (int i = 0; i < bits; ++i) {
      const int bit = lsbFirst ? (code >> i) & 1 : (code >> (bits - 1 - i)) & 1;
      if (used == 8) out.push_back(0), used = 0;
      if (bit) out.back() |= std::uint8_t(lsbFirst ? 1 << used : 0x80 >> used);
      ++used;
    }
  }
  void put(const char* bits) {
    for (; *bits; ++bits) put(*bits == '1', 1);
  }
};

/// Terminating codes of runs 0 to 16 (ITU-T T.4, tables 2 and 3).
inline const char* const kWhiteRun[17] = {"00110101", "000111", "0111", "1000", "1011", "1100",
                                          "1110", "1111", "10011", "10100", "00111", "01000",
                                          "001000", "000011", "110100", "110101", "101010"};
inline const char* const kBlackRun[17] = {"0000110111", "010", "11", "10", "011", "0011",
                                          "0010", "00011", "000101", "000100", "0000100", "0000101",
                                          "0000111", "00000100", "00000111", "000011000", "0000010111"};

/// Group 4 (T.6) of rows of '0' (white) and '1' (black), at most 16 wide,
/// in horizontal mode only, with the end-of-facsimile-block code.
inline std::vector<std::uint8_t> group4(const std::vector<std::string>& rows) {
  BitWriter w;
  for (const std::string& row : rows) {
    const int width = int(row.size());
    int a0 = 0;
    while (a0 < width) {
      int a1 = a0;
      while (a1 < width && row[std::size_t(a1)] == '0') ++a1;
      int a2 = a1;
      while (a2 < width && row[std::size_t(a2)] == '1') ++a2;
      w.put("001"), w.put(kWhiteRun[a1 - a0]), w.put(kBlackRun[a2 - a1]);
      a0 = a2;
    }
  }
  w.put("000000000001000000000001");
  return w.out;
}

}  // namespace zatest_raster_images
