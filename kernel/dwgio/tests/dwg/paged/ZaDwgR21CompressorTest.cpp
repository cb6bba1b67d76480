// The R2007 decompressor on streams of known content, its literal shuffle,
// and damaged streams.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "dwgio/dwg/paged/ZaDwgR21Compressor.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR21CompressorTest {
using Bytes = std::vector<std::uint8_t>;

// The expected length goes in as the output size, so callers must know it beforehand. A
// decompression error passes through as a thrown ZaError and fails the calling test.
Bytes r21Expand(const Bytes& stream, std::size_t length) {
  ZaDwgR21Compressor lz;
  Bytes out;
  lz.decompress(stream.data(), stream.size(), out, length);
  return out;
}
Bytes r21Compressed(const Bytes& data) {
  ZaDwgR21Compressor lz;
  Bytes out;
  lz.compress(data.data(), data.size(), out);
  return out;
}

// The fixed seed gives the same bytes on each run. A small alphabet makes repeats frequent, 256
// gives the full byte range, and 1 gives only zeros. The alphabet must not be 0, as it is the
// divisor.
Bytes r21RandomBytes(std::size_t n, unsigned seed, unsigned alphabet) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = std::uint8_t(rng() % alphabet);
  return b;
}
}  // namespace zatest_ZaDwgR21CompressorTest
namespace zatest_ZaDwgR21CompressorTest {

TEST(DwgR21Lz, StreamsOfKnownContent) {
  Bytes abc4;
  for (int i = 0; i < 4; ++i) abc4.insert(abc4.end(), {0x41, 0x42, 0x43});
  // The values wrap at 256, so the list runs 0 to 255 and then 0 to 21.
  Bytes literals278(278);
  std::iota(literals278.begin(), literals278.end(), 0);
  // Four prefix bytes come before the literals, which is why each index into the stored form below
  // starts at 4.
  Bytes stored278 = {0x0F, 0xFF, 0x00, 0x00};
  stored278.resize(4 + 278);
  // Stored order of 278 = 8 blocks of 32 and 22: blocks reversed by groups.
  for (std::size_t b = 0; b < 8; ++b)
    for (std::size_t g = 0; g < 4; ++g)
      for (std::size_t i = 0; i < 8; ++i) stored278[4 + b * 32 + (3 - g) * 8 + i] = literals278[b * 32 + g * 8 + i];
  // rest22[i] is the stored place of literal 256 + i within the last 22 bytes. The remainder is
  // laid down back to front in pieces of 1, 1, 4, 8 and 8 bytes: its first literal goes to place
  // 21, and its last eight go to places 0 to 7.
  const unsigned char rest22[] = {21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
  // The 8 whole blocks take 256 bytes, so the remainder starts at 4 + 256 = 260. Literal 256 lands
  // at 260 + 21 = 281, the very last byte of the stream.
  for (std::size_t i = 0; i < 22; ++i) stored278[4 + 256 + rest22[i]] = literals278[256 + i];
  // The two match rows copy from bytes that the same match is still writing. In the short one only
  // 3 of the 12 bytes are literals, in the long one a single zero grows to 3000, so a copy that
  // moved whole blocks at once would give wrong output.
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
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r21Expand(r.stream, r.expected.size()), r.expected);
  }
}

// Lengths 0 to 69 cover each remainder of a 32-byte block at least twice, with none, one and two
// whole blocks before it. This shows only that no byte is lost or doubled; the order is pinned by
// the known 278-byte stream.
TEST(DwgR21Lz, ShuffleOfEveryRemainderIsAPermutation) {
  for (std::size_t n = 0; n < 70; ++n) {
    SCOPED_TRACE(n);
    // The fill value 0xFF cannot occur in the source, whose values end at 68, so a place left
    // unwritten shows up in the comparison.
    Bytes src(n), dst(n, 0xFF);
    std::iota(src.begin(), src.end(), 0);
    ZaDwgR21Compressor::readLiteralData(dst.data(), src.data(), n);
    Bytes sorted = dst;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, src);
  }
}

// Two kinds of failure are told apart: output that does not fit the capacity gives eInvalidInput,
// while a malformed or cut stream gives eDwgObjectImproperlyRead. The malformed rows have a
// capacity of 64, so lack of room is not what stops them.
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
    // Eight guard bytes follow the stated capacity. The decompressor is told only of the capacity,
    // so a write past it changes a guard byte.
    Bytes out(r.capacity + 8, 0xEE);
    EXPECT_EQ(thrownCode([&] { lz.decompress(r.stream.data(), r.stream.size(), out.data(), r.capacity); }), r.expected);
    // Only the guard is checked: bytes below the capacity may already have been written when the
    // error is thrown.
    for (std::size_t i = r.capacity; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  }
}

TEST(DwgR21Lz, CompressesToTheKnownStreams) {
  Bytes abc4;
  for (int i = 0; i < 4; ++i) abc4.insert(abc4.end(), {0x41, 0x42, 0x43});
  // Only the first four bytes of this row are compared below, since the literals after them are
  // stored shuffled. The expansion at the end of the loop checks the rest.
  const Bytes distinct278 = r21RandomBytes(278, 99, 256);  // no three bytes repeat
  struct Row {
    const char* what;
    Bytes input;
    Bytes head;
  } rows[] = {
      {"empty", {}, {}},
      {"one byte", {0x41}, {0x20, 0, 0, 0x01, 0x41}},
      {"two bytes", {0x41, 0x42}, {0x20, 0, 0, 0x02, 0x42, 0x41}},
      {"three bytes", {0x41, 0x42, 0x43}, {0x20, 0, 0, 0x03, 0x43, 0x42, 0x41}},
      {"a repeat", abc4, {0x20, 0, 0, 0x03, 0x43, 0x42, 0x41, 0x92, 0x00}},
      {"3000 zeros", Bytes(3000, 0), {0x20, 0, 0, 0x01, 0x00, 0x2F, 0x00, 0x00, 0x56, 0x08}},
      {"278 literals", distinct278, {0x0F, 0xFF, 0x00, 0x00}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Bytes packed = r21Compressed(r.input);
    // Without this stop a stream shorter than the expected head would make the next line read past
    // its end.
    ASSERT_GE(packed.size(), r.head.size());
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + std::ptrdiff_t(r.head.size())), r.head);
    EXPECT_EQ(r21Expand(packed, r.input.size()), r.input);
  }
}

// The sizes and alphabets run from almost no repeats to one single value, and from 5 bytes to well
// beyond 65535, so both long literal runs and long matches occur.
TEST(DwgR21Lz, RoundTripsRandomAndRepetitiveData) {
  struct Row {
    std::size_t size;
    unsigned alphabet;
  } rows[] = {{5, 2}, {40, 3}, {1000, 4}, {0x7400, 16}, {0x7400, 256}, {70000, 2}, {200000, 256}, {100000, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.size << " bytes of " << r.alphabet << " values");
    const Bytes data = r21RandomBytes(r.size, unsigned(r.size + r.alphabet), r.alphabet);
    EXPECT_EQ(r21Expand(r21Compressed(data), data.size()), data);
  }
  // Repeats at far distances, above 8192 and near 65535.
  for (std::size_t distance : {std::size_t(9000), std::size_t(40000), std::size_t(65535)}) {
    SCOPED_TRACE(distance);
    Bytes data = r21RandomBytes(distance + 400, unsigned(distance), 256);
    // Bytes 10 to 309 are repeated exactly `distance` further on. That leaves 90 random bytes
    // after the copy, so the match ends inside the data and not at its end.
    std::copy(data.begin() + 10, data.begin() + 310, data.begin() + 10 + std::ptrdiff_t(distance));
    const Bytes packed = r21Compressed(data);
    // Random bytes over the full range hardly compress, so a smaller result means that the
    // 300-byte repeat was coded as a match. The round trip alone would also pass if the repeat had
    // been stored as literals.
    EXPECT_LT(packed.size(), data.size()) << "the repeat was not found";
    EXPECT_EQ(r21Expand(packed, data.size()), data);
  }
}

// Writing and then reading must restore the order as well as the values, which the permutation
// test does not look at.
TEST(DwgR21Lz, LiteralShuffleRoundTrips) {
  for (std::size_t n = 0; n < 100; ++n) {
    SCOPED_TRACE(n);
    const Bytes src = r21RandomBytes(n, unsigned(n), 256);
    Bytes stored(n), back(n);
    ZaDwgR21Compressor::writeLiteralData(stored.data(), src.data(), n);
    ZaDwgR21Compressor::readLiteralData(back.data(), stored.data(), n);
    EXPECT_EQ(back, src);
  }
}

}  // namespace zatest_ZaDwgR21CompressorTest
