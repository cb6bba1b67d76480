// Byte-level V7 records for the tests, built from the stored layouts: a
// writer of words, middle-endian ints, sign-flipped unsigned ints and VAX
// D_floating doubles (its own encoder), and whole records with their words
// to follow filled in.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace zatest_DgIsffFixtures {
using Bytes = std::vector<std::uint8_t>;

struct IsffWriter {
  Bytes b;
  void byte(unsigned v) { b.push_back(std::uint8_t(v)); }
  void word(unsigned v) {
    byte(v & 0xFF);
    byte(v >> 8 & 0xFF);
  }
  void int32(std::int32_t v) {
    const std::uint32_t u = std::uint32_t(v);
    word(u >> 16);
    word(u & 0xFFFF);
  }
  void uint32(std::uint32_t v) { int32(std::int32_t(v - 0x80000000u)); }
  void native(std::int32_t v) {
    const std::uint32_t u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) byte(u >> (8 * i) & 0xFF);
  }
  /// VAX D_floating: sign, exponent biased by 128, 55 fraction bits after a
  /// hidden leading bit, words most significant first.
  void vax(double v) {
    if (v == 0.0) {
      for (int i = 0; i < 8; ++i) byte(0);
      return;
    }
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    const std::uint64_t m = std::uint64_t(std::ldexp(f, 56));
    const unsigned E = unsigned(e + 128);
    const unsigned sign = v < 0 ? 1 : 0;
    const unsigned w0 = sign << 15 | E << 7 | unsigned(m >> 48 & 0x7F);
    word(w0);
    word(unsigned(m >> 32 & 0xFFFF));
    word(unsigned(m >> 16 & 0xFFFF));
    word(unsigned(m & 0xFFFF));
  }
  void zeros(std::size_t n) { b.insert(b.end(), n, 0); }
  void append(const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
};

/// A record: header word (type, level, flags), words to follow from the
/// body, which must have an even size.
inline Bytes record(unsigned type, unsigned level, const Bytes& body, unsigned flags = 0) {
  IsffWriter w;
  w.word(type << 8 | level | flags);
  w.word(unsigned(body.size() / 2));
  w.append(body);
  return w.b;
}

/// A range box and display header (graphic group 0, no linkages unless the
/// attribute index and properties say so).
inline void displayHeader(IsffWriter& w, unsigned symbology = 0, unsigned properties = 0, unsigned attrIndex = 0) {
  for (int i = 0; i < 6; ++i) w.uint32(0);
  w.word(0);
  w.word(attrIndex);
  w.word(properties);
  w.word(symbology);
}

/// A design-file header of 1536 bytes: 3D flag, units and global origin.
inline Bytes settingsRecord(bool is3D, std::int32_t subPerMaster, std::int32_t uorPerSub, const char* master,
                            const char* sub, double ox, double oy, double oz) {
  IsffWriter w;
  for (int i = 0; i < 6; ++i) w.uint32(0);
  w.zeros(1108 - 28);
  w.int32(0);
  w.int32(subPerMaster);
  w.int32(uorPerSub);
  w.byte(master[0]);
  w.byte(master[0] ? master[1] : 0);
  w.byte(sub[0]);
  w.byte(sub[0] ? sub[1] : 0);
  w.zeros(1240 - 1124);
  w.vax(ox);
  w.vax(oy);
  w.vax(oz);
  w.zeros(1536 - 4 - w.b.size());
  return record(9, 8, w.b, is3D ? 0x80 : 0);
}

inline Bytes endOfDesign() { return {0xFF, 0xFF}; }
}  // namespace zatest_DgIsffFixtures
