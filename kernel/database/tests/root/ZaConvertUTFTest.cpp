#include "database/root/ZaConvertUTF.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zatest_ZaConvertUTFTest {

template <class S, class T>
using Converter = ZaConversionResult (*)(const S**, const S*, T**, T*, int);

// The outcome of one call: result, units consumed and units written.
template <class T>
struct Run {
  ZaConversionResult result;
  long consumed;
  std::vector<T> out;
};

template <class S, class T>
Run<T> run(Converter<S, T> fn, const std::vector<S>& in, int flags, std::size_t room = 64) {
  std::vector<T> out(room + 1, T(0xAB));
  const S* s = in.data();
  T* t = out.data();
  const ZaConversionResult r = fn(&s, in.data() + in.size(), &t, out.data() + room, flags);
  EXPECT_EQ(out[room], T(0xAB)) << "wrote past the target end";
  out.resize(std::size_t(t - out.data()));
  return {r, long(s - in.data()), out};
}

// The sample 'a', e acute, euro, U+1F600, U+10FFFF, as python3 encodes it.
const std::vector<UTF32> kSample32 = {0x61, 0xE9, 0x20AC, 0x1F600, 0x10FFFF};
const std::vector<UTF16> kSample16 = {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF};
const std::vector<UTF8> kSample8 = {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0,
                                    0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF};

// Catches wrong encodings between any pair of forms.
TEST(ZaConvertUTF, AllSixDirectionsOnWellFormedText) {
  for (int flags : {0, 1}) {
    EXPECT_EQ(run(ConvertUTF32toUTF16_2, kSample32, flags).out, kSample16);
    EXPECT_EQ(run(ConvertUTF32toUTF8_2, kSample32, flags).out, kSample8);
    EXPECT_EQ(run(ConvertUTF16toUTF32_2, kSample16, flags).out, kSample32);
    EXPECT_EQ(run(ConvertUTF16toUTF8_2, kSample16, flags).out, kSample8);
    EXPECT_EQ(run(ConvertUTF8toUTF16_2, kSample8, flags).out, kSample16);
    EXPECT_EQ(run(ConvertUTF8toUTF32_2, kSample8, flags).out, kSample32);
  }
  auto empty = run(ConvertUTF8toUTF32_2, std::vector<UTF8>{}, 0);
  EXPECT_EQ(empty.result, conversionOK);
  EXPECT_EQ(empty.consumed, 0);
  EXPECT_TRUE(empty.out.empty());
}

// Catches malformed UTF-8 being decoded or the stop position being wrong.
TEST(ZaConvertUTF, MalformedUtf8StopsAtTheLeadByte) {
  struct Case {
    std::vector<UTF8> in;
    ZaConversionResult result;
    long consumed;
  };
  const Case cases[] = {
      {{0x41, 0xC0, 0x80}, sourceIllegal, 1},        // overlong zero
      {{0xED, 0xA0, 0x80}, sourceIllegal, 0},        // encoded surrogate
      {{0xED, 0x41, 0x80}, sourceIllegal, 0},        // second byte below 0x80
      {{0xF4, 0x90, 0x80, 0x80}, sourceIllegal, 0},  // above U+10FFFF
      {{0xE0, 0x80, 0x80}, sourceIllegal, 0},        // overlong three-byte form
      {{0x80}, sourceIllegal, 0},                    // lone trailing byte
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, sourceIllegal, 0},  // five-byte form
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, sourceIllegal, 0},
      {{0x41, 0xE2, 0x82}, sourceExhausted, 1},      // cut short at the end
      {{0xFC}, sourceExhausted, 0},
  };
  for (const auto& c : cases)
    for (int flags : {0, 2}) {
      auto r16 = run(ConvertUTF8toUTF16_2, c.in, flags);
      EXPECT_EQ(r16.result, c.result);
      EXPECT_EQ(r16.consumed, c.consumed);
      EXPECT_EQ(long(r16.out.size()), c.consumed);
      auto r32 = run(ConvertUTF8toUTF32_2, c.in, flags);
      EXPECT_EQ(r32.result, c.result);
      EXPECT_EQ(r32.consumed, c.consumed);
    }
}

// Catches strict mode passing lone surrogates or lenient mode dropping them.
TEST(ZaConvertUTF, LoneSurrogatesInUtf16) {
  const std::vector<UTF16> highThenA = {0xD800, 0x41};
  auto strict = run(ConvertUTF16toUTF8_2, highThenA, 0);
  EXPECT_EQ(strict.result, sourceIllegal);
  EXPECT_EQ(strict.consumed, 0);
  auto lenient = run(ConvertUTF16toUTF8_2, highThenA, 1);
  EXPECT_EQ(lenient.result, conversionOK);
  EXPECT_EQ(lenient.out, (std::vector<UTF8>{0xED, 0xA0, 0x80, 0x41}));
  EXPECT_EQ(run(ConvertUTF16toUTF32_2, highThenA, 1).out, (std::vector<UTF32>{0xD800, 0x41}));
  auto lowAlone = run(ConvertUTF16toUTF32_2, std::vector<UTF16>{0x41, 0xDC00}, 0);
  EXPECT_EQ(lowAlone.result, sourceIllegal);
  EXPECT_EQ(lowAlone.consumed, 1);
  auto highAtEnd = run(ConvertUTF16toUTF32_2, std::vector<UTF16>{0x41, 0xD83D}, 1);
  EXPECT_EQ(highAtEnd.result, sourceExhausted);
  EXPECT_EQ(highAtEnd.consumed, 1);
}

// Catches out-of-range UTF-32 values being written or stopping the conversion.
TEST(ZaConvertUTF, Utf32OutOfRange) {
  const std::vector<UTF32> big = {0x110000, 0x41};
  auto strict = run(ConvertUTF32toUTF16_2, big, 0);
  EXPECT_EQ(strict.result, sourceIllegal);
  EXPECT_EQ(strict.out, (std::vector<UTF16>{0x41}));
  auto lenient = run(ConvertUTF32toUTF16_2, big, 1);
  EXPECT_EQ(lenient.result, conversionOK);
  EXPECT_EQ(lenient.out, (std::vector<UTF16>{0xFFFD, 0x41}));
  auto to8 = run(ConvertUTF32toUTF8_2, std::vector<UTF32>{0xFFFFFFFF, 0x41}, 1);
  EXPECT_EQ(to8.result, sourceIllegal);
  EXPECT_EQ(to8.out, (std::vector<UTF8>{0xEF, 0xBF, 0xBD, 0x41}));
  auto surrogate16 = run(ConvertUTF32toUTF16_2, std::vector<UTF32>{0xDFFF}, 0);
  EXPECT_EQ(surrogate16.result, sourceIllegal);
  EXPECT_EQ(run(ConvertUTF32toUTF16_2, std::vector<UTF32>{0xDFFF}, 1).out, (std::vector<UTF16>{0xFFFD}));
  EXPECT_EQ(run(ConvertUTF32toUTF8_2, std::vector<UTF32>{0xD800}, 0).result, sourceIllegal);
  EXPECT_EQ(run(ConvertUTF32toUTF8_2, std::vector<UTF32>{0xD800}, 1).out, (std::vector<UTF8>{0xED, 0xA0, 0x80}));
}

// Catches partial characters written into a full target.
TEST(ZaConvertUTF, FullTargetStopsBeforeTheCharacter) {
  auto pair = run(ConvertUTF32toUTF16_2, std::vector<UTF32>{0x10000}, 0, 1);
  EXPECT_EQ(pair.result, targetExhausted);
  EXPECT_EQ(pair.consumed, 0);
  EXPECT_TRUE(pair.out.empty());
  auto bytes = run(ConvertUTF16toUTF8_2, std::vector<UTF16>{0x41, 0x20AC}, 0, 3);
  EXPECT_EQ(bytes.result, targetExhausted);
  EXPECT_EQ(bytes.consumed, 1);
  EXPECT_EQ(bytes.out, (std::vector<UTF8>{0x41}));
  auto from8 = run(ConvertUTF8toUTF16_2, kSample8, 0, 4);
  EXPECT_EQ(from8.result, targetExhausted);
  EXPECT_EQ(from8.consumed, 6);
  auto utf32 = run(ConvertUTF8toUTF32_2, kSample8, 0, 0);
  EXPECT_EQ(utf32.result, targetExhausted);
  EXPECT_EQ(utf32.consumed, 0);
}

// Catches reads past the source end on random bytes (the sanitizers watch).
TEST(ZaConvertUTF, RandomBytesNeverOverrun) {
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::vector<UTF8> in(rng() % 9);
    for (auto& b : in) b = UTF8(rng());
    auto r = run(ConvertUTF8toUTF16_2, in, int(rng() % 2), 16);
    EXPECT_LE(r.consumed, long(in.size()));
    std::vector<UTF16> in16(rng() % 5);
    for (auto& u : in16) u = UTF16(0xD7F0 + rng() % 0x820);
    EXPECT_LE(run(ConvertUTF16toUTF8_2, in16, int(rng() % 2), 8).consumed, long(in16.size()));
  }
}

// Catches sequence tests that read past the buffer or accept bad forms.
TEST(ZaConvertUTF, LegalSequenceTests) {
  const UTF8 euro[] = {0xE2, 0x82, 0xAC};
  EXPECT_TRUE(isLegalUTF8(euro, 3));
  EXPECT_FALSE(isLegalUTF8(euro, 5));
  EXPECT_TRUE(isLegalUTF8Sequence(euro, euro + 3));
  EXPECT_FALSE(isLegalUTF8Sequence(euro, euro + 2));
  const UTF8 c1[] = {0xC1, 0xBF};
  EXPECT_FALSE(isLegalUTF8(c1, 2));
}

}  // namespace zatest_ZaConvertUTFTest
