// The R2007 integrity tools: both CRC-64 variants, the page checksum, the
// Reed-Solomon coders of data and system pages with their interleaving.
#include <gtest/gtest.h>

#include <random>

#include "dwgio/dwg/paged/ZaDwgR21Crc64.h"
#include "dwgio/dwg/paged/ZaDwgReedSolomon.h"

namespace zatest_ZaDwgReedSolomonTest {
using Bytes = std::vector<std::uint8_t>;

// The last argument is the number of wrong bytes a block can have corrected. Two of them cost four
// parity bytes, which leaves 251 data bytes in a block of 255.
ZaRSCoder dataCoder() {
  const std::uint8_t poly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
  ZaRSCoder c;
  c.generate(poly, 8, 2);
  return c;
}

// Correcting eight bytes costs sixteen parity bytes and leaves 239 for data. The field polynomial
// differs from that of the data coder, so the two coders cannot read each other's blocks.
ZaRSCoder systemCoder() {
  const std::uint8_t poly[8] = {1, 0, 0, 1, 0, 1, 1, 0};
  ZaRSCoder c;
  c.generate(poly, 8, 8);
  return c;
}

// The parity goes directly behind the data in the same block. The generator is passed by reference
// and moves on, so successive calls give different words.
Bytes codeWord(const ZaRSCoder& c, std::mt19937& rng) {
  Bytes block(255);
  for (unsigned i = 0; i < c.dataLength(); ++i) block[i] = std::uint8_t(rng());
  c.encode(block.data(), block.data() + c.dataLength());
  return block;
}

// `count` bytes at distinct random places changed to other values.
Bytes damaged(Bytes block, unsigned count, std::mt19937& rng) {
  std::vector<unsigned> places(255);
  for (unsigned i = 0; i < 255; ++i) places[i] = i;
  // Shuffling the list of all places and taking the first `count` gives distinct ones; drawing
  // them singly could hit a byte twice and leave fewer errors than asked for.
  std::shuffle(places.begin(), places.end(), rng);
  // The XOR value lies between 1 and 255 and is never 0, so each chosen byte really changes.
  for (unsigned i = 0; i < count; ++i) block[places[i]] ^= std::uint8_t(1 + rng() % 255);
  return block;
}

}  // namespace zatest_ZaDwgReedSolomonTest
namespace zatest_ZaDwgReedSolomonTest {

TEST(DwgR21Crc64, KnownValues) {
  struct Row {
    const char* text;
    std::uint64_t r, n;
  } rows[] = {
      {"123456789", 0x8160A4D154A42879ull, 0x07B8707CE305D57Dull},
      {"abc", 0x4431BB39B27363A7ull, 0x99AFE5CB65F1F7AAull},
      {"abcdefghijklm", 0xBEBFA2C71BE93BC0ull, 0x71A470CB9887C6FBull},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto* p = reinterpret_cast<const std::uint8_t*>(row.text);
    // The length leaves out the terminator. The texts have 9, 3 and 13 bytes, none a multiple of
    // eight.
    const std::size_t n = std::char_traits<char>::length(row.text);
    EXPECT_EQ(ZaDwgR21Crc64<CrcR>::calculate(p, n, 0), row.r);
    EXPECT_EQ(ZaDwgR21Crc64<CrcN>::calculate(p, n, 0), row.n);
  }
  EXPECT_EQ(ZaDwgR21Crc64<CrcR>::calculate(nullptr, 0, 0x1234), 0x1234u);
  // With no input the first variant returns its start value unchanged, while this one returns the
  // complement, here 0xFFFFFFFFFFFFEDCB.
  EXPECT_EQ(ZaDwgR21Crc64<CrcN>::calculate(nullptr, 0, 0x1234), ~std::uint64_t(0x1234));
}

TEST(DwgR21Crc64, PageChecksumOfAnEmptyPageIsTheUnreducedStart) {
  const std::uint64_t seed = 0x0123456789ABCDEFull;
  // One step of a linear congruential generator, wrapping at 64 bits.
  const std::uint64_t x1 = seed * 214013u + 2531011u;
  // The two halves put together are the low 32 bits of x1. With no bytes to add, neither 16-bit
  // sum is reduced by the checksum's modulus.
  EXPECT_EQ(zaDwgR21PageChecksum(seed, nullptr, 0), ((x1 >> 16) & 0xFFFF) * 65536 + (x1 & 0xFFFF));
  // From seed 0 the first step gives 2531011 and the second step starts from that. The shift keeps
  // only the low 32 bits of the second as the upper half, and the whole is complemented.
  EXPECT_EQ(zaDwgR21SeededStart(0, 0), ~((2531011ull) | ((2531011ull * 214013u + 2531011u) << 32)));
}

TEST(DwgReedSolomon, ParityOfZerosIsZeroAndCodeWordsAreClean) {
  for (const ZaRSCoder& c : {dataCoder(), systemCoder()}) {
    SCOPED_TRACE(c.errorCapacity());
    EXPECT_EQ(c.dataLength() + c.parityLength(), 255u);
    // The parity places start as 0xAA, so they end up zero only if the encoder writes them.
    Bytes zeros(255, 0xAA);
    std::fill(zeros.begin(), zeros.begin() + c.dataLength(), 0);
    c.encode(zeros.data(), zeros.data() + c.dataLength());
    EXPECT_EQ(zeros, Bytes(255, 0));
    std::mt19937 rng(3);
    const Bytes word = codeWord(c, rng);
    Bytes copy = word;
    EXPECT_EQ(c.decode(copy.data()), ZaRSCoder::Decoded::kClean);
    EXPECT_EQ(copy, word);
  }
}

TEST(DwgReedSolomon, CorrectsUpToCapacityAndReportsMore) {
  for (const ZaRSCoder& c : {dataCoder(), systemCoder()}) {
    const unsigned t = c.errorCapacity();
    std::mt19937 rng(t);
    unsigned reported = 0, trials = 0;
    for (unsigned round = 0; round < 40; ++round) {
      const Bytes word = codeWord(c, rng);
      for (unsigned errors = 1; errors <= t; ++errors) {
        SCOPED_TRACE(testing::Message() << "t " << t << ", " << errors << " errors, round " << round);
        Bytes block = damaged(word, errors, rng);
        EXPECT_EQ(c.decode(block.data()), ZaRSCoder::Decoded::kCorrected);
        EXPECT_EQ(block, word);
      }
      // One to three errors beyond the capacity, in turn: 3, 4 or 5 for the data coder and 9, 10
      // or 11 for the system coder.
      const Bytes tooMany = damaged(word, t + 1 + round % 3, rng);
      Bytes block = tooMany;
      const ZaRSCoder::Decoded result = c.decode(block.data());
      ++trials;
      if (result == ZaRSCoder::Decoded::kUncorrectable) {
        ++reported;
        EXPECT_EQ(block, tooMany) << "an uncorrectable block is left as received";
      } else {
        // The decoder changes at most t bytes, and more than t are wrong, so it cannot have found
        // its way back to the original word.
        EXPECT_NE(block, word);
        Bytes again = block;
        EXPECT_EQ(c.decode(again.data()), ZaRSCoder::Decoded::kClean) << "a miscorrection is still a code word";
      }
    }
    // Past t errors a block lands within t of another code word with
    // probability about C(255, t) 255^t / 256^2t: near one half for t = 2,
    // below 1e-4 for t = 8.
    if (t == 8) EXPECT_EQ(reported, trials);
    else EXPECT_GT(reported, trials / 4);
  }
}

TEST(DwgReedSolomon, InterleavingLayout) {
  const ZaRSCoder c = dataCoder();
  // One block's worth of filler. Its values start at 0x80, apart from the 1 to 10 used as data, so
  // the two can be told apart in the output.
  Bytes pad(251);
  for (unsigned i = 0; i < pad.size(); ++i) pad[i] = std::uint8_t(0x80 + i);
  Bytes ten(10);
  for (unsigned i = 0; i < 10; ++i) ten[i] = std::uint8_t(i + 1);
  Bytes out;
  zaDwgR21RsEncode(out, ten.data(), ten.size(), c, pad.data());
  ASSERT_EQ(out.size(), 255u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), ten);
  // Ten data bytes leave 251 - 10 = 241 places, filled from the start of the padding; four parity
  // bytes complete the 255.
  EXPECT_EQ(Bytes(out.begin() + 10, out.begin() + 251), Bytes(pad.begin(), pad.begin() + 241));
  // 503 bytes fill two blocks and put a single byte into a third, which is padded with 250 bytes.
  Bytes data(2 * 251 + 1);
  for (unsigned i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 13 + 5);
  zaDwgR21RsEncode(out, data.data(), data.size(), c, pad.data());
  ASSERT_EQ(out.size(), 3 * 255u);
  // With three blocks, byte i of block j is at j + 3i. The first three output bytes are therefore
  // the first bytes of the blocks, data 0, 251 and 502, and the fourth is byte 1 of block 0.
  EXPECT_EQ(out[0], data[0]);
  EXPECT_EQ(out[1], data[251]);
  EXPECT_EQ(out[2], data[502]);
  EXPECT_EQ(out[3], data[1]);
  // Two damaged bytes in every block are corrected on the way back.
  for (std::size_t i = 0; i < 6; ++i) out[i * 97 % out.size()] ^= 0x5A;
  Bytes back;
  // The damaged places 0, 97, 194, 291, 388 and 485 fall on blocks 0, 1, 2, 0, 1 and 2, two in
  // each. The result is 0 although bytes were corrected, so it does not count corrections. The
  // data size passed in cuts the padding off the last block.
  EXPECT_EQ(zaDwgR21RsDecode(back, out.data(), data.size(), 3, c), 0u);
  EXPECT_EQ(back, data);
}

}  // namespace zatest_ZaDwgReedSolomonTest
