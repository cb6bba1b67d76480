#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/base/ZaRandom.h"

namespace zatest_ZaRandomTest {

// Draws 1, 2, 3, ... and reports a chosen range; counts its draws.
class CountingGen : public ZaRandomGen {
 public:
  explicit CountingGen(std::uint32_t range) : m_range(range) {}
  ZaRandomGen* clone() const override { return new CountingGen(*this); }
  void setSeed(std::uint32_t seed) override { m_next = seed; }
  std::uint32_t getSeed() const override { return m_next; }
  void getRange(std::uint32_t& range) const override { range = m_range; }
  std::uint32_t generate() override { return ++m_next; }

 private:
  std::uint32_t m_range;
  std::uint32_t m_next = 0;
};

// Catches a wrong multiplier, modulus or 32-bit overflow in the product:
// the minimal-standard sequence from seed 1 reaches 399268537 at draw 10000.
TEST(ZaRandomGenMinstd, MinimalStandardSequence) {
  ZaRandomGenMinstd gen(1);
  EXPECT_EQ(gen.generate(), 48271u);
  EXPECT_EQ(gen.generate(), 182605794u);
  EXPECT_EQ(gen.generate(), 1291394886u);
  for (int i = 4; i < 10000; ++i) gen.generate();
  EXPECT_EQ(gen.generate(), 399268537u);
  EXPECT_EQ(gen.getSeed(), 399268537u);

  std::unique_ptr<ZaRandomGen> copy(gen.clone());
  EXPECT_EQ(copy->generate(), gen.generate());
  std::uint32_t range = 0;
  gen.getRange(range);
  EXPECT_EQ(range, 2147483647u);
  ZaRandomGenMinstd zero(0);
  EXPECT_EQ(zero.generate(), 0u);
}

// Catches seeds that are not reduced or that leave the generator stuck at 0.
TEST(ZaRandomGenMinstd, SetSeed) {
  const struct { std::uint32_t seed; std::uint32_t stored; } cases[] = {
      {0, 1000000000}, {2147483647, 1000000000}, {2147483648u, 1}, {4294967295u, 1}, {12345, 12345},
  };
  for (const auto& t : cases) {
    ZaRandomGenMinstd gen(7);
    gen.setSeed(t.seed);
    EXPECT_EQ(gen.getSeed(), t.stored) << t.seed;
  }
}

// Catches a wrong draw count or combination of the wide value, and values
// that drift from the reference sequence. Expected values from python.
TEST(ZaRandom, DefaultSequence) {
  ZaRandom r;
  EXPECT_EQ(r.genAnyInt(), 14227201013218615110ull);
  EXPECT_EQ(r.generator()->getSeed(), 1291394886u);  // three draws used
  EXPECT_EQ(r.genAnyInt(), 9075593793986085155ull);
  EXPECT_EQ(r.genAnyInt(), 6447175737155184835ull);

  ZaRandom d;
  EXPECT_DOUBLE_EQ(d.genDouble(), 0.5425162246919593);
  EXPECT_DOUBLE_EQ(d.genDouble(), 0.9839778508035675);
  EXPECT_DOUBLE_EQ(d.genDouble(), 0.6990041940619485);

  ZaRandom b;
  const bool bits[] = {true, true, true, false, false};
  for (bool expected : bits) EXPECT_EQ(b.genBool(), expected);
  EXPECT_EQ(b.generator()->getSeed(), 2078669041u);  // one draw each
}

// Catches range arithmetic that loses the sign, the offset or the wrap.
TEST(ZaRandom, Ranges) {
  ZaRandom a;
  for (int expected : {2, 4, -4, 4, 5, 0}) EXPECT_EQ(a.genInt(-5, 5), expected);
  ZaRandom b;
  for (std::uint32_t expected : {1689u, 1790u, 1804u, 1823u}) EXPECT_EQ(b.genUInt(1000, 2000), expected);
  ZaRandom c;
  for (std::int64_t expected : {-772798986781384897ll, 75593793986085151ll, -552824262844815168ll}) {
    EXPECT_EQ(c.genInt64(-1000000000000000000ll, 1000000000000000000ll), expected);
  }

  ZaRandom r;
  for (int i = 0; i < 200; ++i) {
    const std::int32_t v = r.genInt(0, 255);
    EXPECT_TRUE(v >= 0 && v <= 255) << v;
    EXPECT_EQ(r.genUInt(7, 7), 7u);
  }
  ZaRandom full1, full2;
  EXPECT_EQ(full1.genUInt64(0, UINT64_MAX), full2.genAnyInt());
  EXPECT_EQ(full1.genInt64(INT64_MIN, INT64_MAX), static_cast<std::int64_t>(full2.genAnyInt()));
  EXPECT_EQ(r.genDouble(2.0, 2.0), 2.0);
}

// Catches the reversed 32-bit range dividing by zero: it gives the wide
// value truncated, like the full 64-bit range.
TEST(ZaRandom, ReversedRangeDoesNotDivideByZero) {
  ZaRandom r, ref;
  EXPECT_EQ(r.genUInt(5, 4), static_cast<std::uint32_t>(ref.genAnyInt()));
  EXPECT_EQ(r.genInt(-3, -4), static_cast<std::int32_t>(static_cast<std::uint32_t>(ref.genAnyInt())));
}

// Catches copies that share the generator or restart the sequence, and two
// default objects that differ.
TEST(ZaRandom, CopiesAndDefaultsReplay) {
  ZaRandom a, b;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.genUInt64(3, 99999), b.genUInt64(3, 99999));
  ZaRandom copy(a);
  EXPECT_NE(copy.generator(), a.generator());
  EXPECT_EQ(copy.genAnyInt(), a.genAnyInt());
  ZaRandom assigned;
  assigned = a;
  ZaRandom& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.genDouble(), a.genDouble());
}

// Catches the draw count for other ranges, and a generator with range 0
// hanging the constructor.
TEST(ZaRandom, DrawsPerWideValueFollowRange) {
  ZaRandom wide(new CountingGen(0xFFFFFFFFu));
  EXPECT_EQ(wide.genAnyInt(), (std::uint64_t(1) << 32) + 2);
  EXPECT_EQ(wide.generator()->getSeed(), 2u);

  ZaRandom bits(new CountingGen(1));
  bits.genAnyInt();
  EXPECT_EQ(bits.generator()->getSeed(), 64u);

  ZaRandom zero(new CountingGen(0));
  EXPECT_EQ(zero.genAnyInt(), 3u);  // draws 1 and 2, combined with base 1
  EXPECT_EQ(zero.generator()->getSeed(), 2u);
}

}  // namespace zatest_ZaRandomTest
