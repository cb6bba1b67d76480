// The R2007 decompressor on streams of known content, its literal shuffle,
// and damaged streams.
#include <gtest/gtest.h>

#include <numeric>

#include "ZaDwgR21Compressor.h"
#include "ZaTestSupport.h"

namespace zatest_ZaDwgR21CompressorTest {
using Bytes = std::vector<std::uint8_t>;

// The length is also the capacity, so a stream that yields more than expected fails instead of
// being cut.
Bytes expand(const Bytes& stream, std::size_t length) {
  ZaDwgR21Compressor lz;
  Bytes out;
  lz.decompress(stream.data(), stream.size(), out, length);
  return out;
}
}  // namespace zatest_ZaDwgR21CompressorTest
using namespace zatest_ZaDwgR21CompressorTest;

TEST(DwgR21Lz, StreamsOfKnownContent) {
  Bytes abc4;
  for (int i = 0; i < 4; ++i) abc4.insert(abc4.end(), {0x41, 0x42, 0x43});
  Bytes literals278(278);
  // The values wrap after 255, so the last 22 literals are 0 to 21 again.
  std::iota(literals278.begin(), literals278.end(), 0);
  Bytes stored278 = {0x0F, 0xFF, 0x00, 0x00};
  stored278.resize(4 + 278);
  // Stored order of 278 = 8 blocks of 32 and 22: blocks reversed by groups.
  for (std::size_t b = 0; b < 8; ++b)
    for (std::size_t g = 0; g < 4; ++g)
      for (std::size_t i = 0; i < 8; ++i) stored278[4 + b * 32 + (3 - g) * 8 + i] = literals278[b * 32 + g * 8 + i];
  // Entry i is the stored place of literal 256 + i. Read from the end, the stored rest holds two
  // single bytes, then groups of 4, 8 and 8, each group in its own order.
  const unsigned char rest22[] = {21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
  for (std::size_t i = 0; i < 22; ++i) stored278[4 + 256 + rest22[i]] = literals278[256 + i];
  struct Row {
    const char* what;
    Bytes stream;
    Bytes expected;
  } rows[] = {
      {"empty", {}, {}},
      {"one literal", {0x20, 0, 0, 0x01, 0x41}, {0x41}},
      {"three literals reversed", {0x20, 0, 0, 0x03, 0x43, 0x42, 0x41}, {0x41, 0x42, 0x43}},
      {"short match", {0x20, 0, 0, 0x03, 0x43, 0x42, 0x41, 0x92, 0x00}, abc4},
      {"far long match", {0x20, 0, 0, 0x01, 0x00, 0x2F, 0x00, 0x00, 0x56, 0x08}, Bytes(3000, 0)},
      {"278 literals", stored278, literals278},
  };
  // In the short match row three literals leave 9 of the 12 bytes to the match, so it has to read
  // bytes it has just written itself.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(expand(r.stream, r.expected.size()), r.expected);
  }
}

TEST(DwgR21Lz, ShuffleOfEveryRemainderIsAPermutation) {
  // Sizes up to 69 take each remainder of 32 at least twice, with none, one or two whole blocks
  // before it.
  for (std::size_t n = 0; n < 70; ++n) {
    SCOPED_TRACE(n);
    // 0xFF is not among the source values, which end at 68, so a place left unwritten shows up
    // after sorting.
    Bytes src(n), dst(n, 0xFF);
    std::iota(src.begin(), src.end(), 0);
    ZaDwgR21Compressor::readLiteralData(dst.data(), src.data(), n);
    Bytes sorted = dst;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, src);
  }
}

// Output that does not fit gives eInvalidInput, a broken stream eDwgObjectImproperlyRead. The
// broken ones get a capacity of 64, so that lack of room is not what stops them.
TEST(DwgR21Lz, DamagedStreamsFail) {
  struct Row {
    const char* what;
    Bytes stream;
    std::size_t capacity;
    ZaResult expected;
  } rows[] = {
      {"one byte too small", {0x20, 0, 0, 0x03, 0x43, 0x42, 0x41, 0x92, 0x00}, 11, eInvalidInput},
      {"literals beyond the capacity", {0x20, 0, 0, 0x03, 0x43, 0x42, 0x41}, 2, eInvalidInput},
      {"match before the start", {0x20, 0, 0, 0x01, 0x41, 0x3F, 0x00}, 64, eDwgObjectImproperlyRead},
      {"far match of offset zero", {0x20, 0, 0, 0x01, 0x41, 0x20, 0x00, 0x00, 0x08}, 64, eDwgObjectImproperlyRead},
      {"literals past the input", {0x05, 0x41}, 64, eDwgObjectImproperlyRead},
      {"cut inside a prefix", {0x20, 0}, 64, eDwgObjectImproperlyRead},
      {"cut inside a match", {0x20, 0, 0, 0x01, 0x41, 0x2F, 0x00}, 64, eDwgObjectImproperlyRead},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ZaDwgR21Compressor lz;
    // Eight guard bytes follow the capacity passed to decompress; they must still be 0xEE after
    // the failure, which shows that nothing was written just past the end.
    Bytes out(r.capacity + 8, 0xEE);
    EXPECT_EQ(thrownCode([&] { lz.decompress(r.stream.data(), r.stream.size(), out.data(), r.capacity); }), r.expected);
    for (std::size_t i = r.capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  }
}
