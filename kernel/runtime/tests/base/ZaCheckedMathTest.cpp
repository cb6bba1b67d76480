// The checked conversions and arithmetic used on numbers read from files.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/base/ZaCheckedMath.h"

namespace zatest_ZaCheckedMathTest {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Catches a plain cast (undefined past the range), a clamp that rounds
// instead of truncating, and NaN reaching the cast.
TEST(ZaCheckedMath, ClampToIntSaturatesAndTruncates) {
  struct Case {
    double value;
    std::int32_t i32;
    std::int16_t i16;
    std::uint8_t u8;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0},
      {-0.9, 0, 0, 0},
      {2.9, 2, 2, 2},
      {-2.9, -2, -2, 0},
      {255.99, 255, 255, 255},
      {256.0, 256, 256, 255},
      {40000.0, 40000, 32767, 255},
      {-40000.0, -40000, -32768, 0},
      {2147483647.5, 2147483647, 32767, 255},
      {-2147483648.9, -2147483647 - 1, -32768, 0},
      {1e300, 2147483647, 32767, 255},
      {-1e300, -2147483647 - 1, -32768, 0},
      {kInf, 2147483647, 32767, 255},
      {-kInf, -2147483647 - 1, -32768, 0},
      {kNaN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(zaClampToInt<std::int32_t>(c.value), c.i32);
    EXPECT_EQ(zaClampToInt<std::int16_t>(c.value), c.i16);
    EXPECT_EQ(zaClampToInt<std::uint8_t>(c.value), c.u8);
  }
  EXPECT_EQ(zaClampToInt<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(zaClampToInt<std::int64_t>(-9.3e18), std::numeric_limits<std::int64_t>::lowest());
}

// Catches the edges of the range: the highest and lowest values that fit
// pass, the next ones out fail and leave the output alone.
TEST(ZaCheckedMath, CheckedToIntAcceptsExactlyTheRange) {
  struct Case {
    double value;
    bool fits;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2147483647.0, true, 2147483647},
      {2147483647.9, true, 2147483647},
      {2147483648.0, false, 7},
      {-2147483648.0, true, -2147483647 - 1},
      {-2147483648.9, true, -2147483647 - 1},
      {-2147483649.0, false, 7},
      {-3.7, true, -3},
      {kNaN, false, 7},
      {kInf, false, 7},
      {-kInf, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::int32_t out = 7;
    EXPECT_EQ(zaCheckedToInt(c.value, out), c.fits);
    EXPECT_EQ(out, c.expected);
  }
  std::int64_t big = 0;
  EXPECT_TRUE(zaCheckedToInt(-9223372036854775808.0, big));
  EXPECT_EQ(big, std::numeric_limits<std::int64_t>::lowest());
  EXPECT_FALSE(zaCheckedToInt(9223372036854775808.0, big));
  std::uint16_t small = 1;
  EXPECT_TRUE(zaCheckedToInt(-0.5, small));
  EXPECT_EQ(small, 0);
  EXPECT_FALSE(zaCheckedToInt(-1.0, small));
  EXPECT_FALSE(zaCheckedToInt(65536.0, small));
}

// Catches an overflowing size product or sum reported as fitting, and a
// shift by the width or past the top bit let through.
TEST(ZaCheckedMath, MultiplyAddShiftReportOverflow) {
  std::uint32_t u = 5;
  EXPECT_TRUE(zaCheckedMul<std::uint32_t>(65535u, 65537u, u));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_FALSE(zaCheckedMul<std::uint32_t>(65536u, 65536u, u));
  EXPECT_EQ(u, 4294967295u);
  std::int32_t s = 0;
  EXPECT_FALSE(zaCheckedMul<std::int32_t>(-65536, 32769, s));
  EXPECT_TRUE(zaCheckedMul<std::int32_t>(-65536, 32768, s));
  EXPECT_EQ(s, -2147483647 - 1);
  EXPECT_FALSE(zaCheckedAdd<std::int32_t>(2147483647, 1, s));
  EXPECT_TRUE(zaCheckedAdd<std::int32_t>(2147483647, -1, s));
  EXPECT_EQ(s, 2147483646);

  struct Shift {
    std::int32_t value;
    unsigned bits;
    bool fits;
    std::int32_t expected;
  };
  const Shift shifts[] = {
      {1, 0, true, 1},     {1, 30, true, 1 << 30}, {1, 31, false, 0}, {0, 31, true, 0},
      {0, 32, false, 0},   {3, 29, true, 3 << 29}, {3, 30, false, 0}, {-1, 1, false, 0},
  };
  for (const Shift& c : shifts) {
    SCOPED_TRACE(testing::Message() << c.value << " << " << c.bits);
    std::int32_t out = 0;
    EXPECT_EQ(zaCheckedShiftLeft(c.value, c.bits, out), c.fits);
    EXPECT_EQ(out, c.expected);
  }
  std::uint32_t top = 0;
  EXPECT_TRUE(zaCheckedShiftLeft<std::uint32_t>(1u, 31, top));
  EXPECT_EQ(top, 0x80000000u);
  EXPECT_FALSE(zaCheckedShiftLeft<std::uint32_t>(1u, 32, top));
  EXPECT_FALSE(zaCheckedShiftLeft<std::uint32_t>(2u, 31, top));
}

// Catches a negative count passed through as a huge unsigned one.
TEST(ZaCheckedMath, ClampCountBoundsBothSides) {
  EXPECT_EQ(zaClampCount(-4, 100), 0);
  EXPECT_EQ(zaClampCount(50, 100), 50);
  EXPECT_EQ(zaClampCount(1 << 30, 100), 100);
}

}  // namespace zatest_ZaCheckedMathTest
