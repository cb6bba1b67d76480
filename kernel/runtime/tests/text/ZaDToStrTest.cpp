#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "runtime/text/ZaDToStr.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaGdtoa.h"

namespace zatest_ZaDToStrTest {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
  double value;
  char letter;
  int precision;
  int mode;
  std::string expected;
};

std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Checks the buffer form and the ZaString form against one expected text.
void expectFormatted(const Case& c) {
  std::vector<char> buffer(zaFltToFBufferSize(c.precision) + zaFltToEGBufferSize(c.precision));
  SCOPED_TRACE(std::string("value ") + std::to_string(c.value) + " " + c.letter + " precision " +
               std::to_string(c.precision) + " mode " + std::to_string(c.mode));
  EXPECT_STREQ(zaDToStr(buffer.data(), c.value, c.letter, c.precision, c.mode), c.expected.c_str());
  EXPECT_STREQ(zaDToStr(c.value, c.letter, c.precision, c.mode).c_str(), wide(c.expected).c_str());
}

// Catches wrong tie rounding, lost signs of -0.0 and tiny negatives, a point
// written for precision 0, and the binary tail showing through in place of the
// shortest form (0.1 with 20 places, 1e23).
TEST(ZaDToStr, FixedForm) {
  const Case cases[] = {
      {0.125, 'f', 2, 0, "0.12"},
      {0.375, 'f', 2, 0, "0.38"},
      {-0.0001, 'f', 2, 0, "-0.00"},
      {-0.0, 'f', 2, 0, "-0.00"},
      {2.5, 'f', 0, 0, "2"},
      {3.5, 'f', 0, 0, "4"},
      {123.456, 'f', 0, 0, "123"},
      {1.5, 'f', -3, 0, "2"},
      {1e20, 'f', 2, 0, "100000000000000000000.00"},
      {1e23, 'f', 0, 0, "100000000000000000000000"},
      {0.1, 'f', 20, 0, "0.10000000000000000000"},
      {2.0 / 3.0, 'f', 25, 0, "0.6666666666666666000000000"},
      {1.0 / 3.0, 'f', 10, 0, "0.3333333333"},
      {0.006, 'f', 2, 0, "0.01"},
      {-1.5e-7, 'f', 3, 0, "-0.000"},
      {0.0, 'f', 0, 0, "0"},
      {5e-324, 'f', 400, 0, "0." + std::string(323, '0') + "5" + std::string(76, '0')},
  };
  for (const Case& c : cases) expectFormatted(c);
}

// Catches exponents without sign or three digits, the wrong letter, and
// missing zero padding of the precision.
TEST(ZaDToStr, ExponentForm) {
  const Case cases[] = {
      {12345.678, 'e', 3, 0, "1.235e+004"},
      {12345.678, 'E', 3, 0, "1.235E+004"},
      {0.0, 'e', 3, 0, "0.000e+000"},
      {1e-300, 'e', 3, 0, "1.000e-300"},
      {1.0, 'e', 5, 0, "1.00000e+000"},
      {-2.5, 'e', 0, 0, "-2e+000"},
      {0.1, 'e', 20, 0, "1.00000000000000005551e-001"},
      {1.7976931348623157e308, 'e', 4, 0, "1.7977e+308"},
      {5e-324, 'e', 2, 0, "4.94e-324"},
  };
  for (const Case& c : cases) expectFormatted(c);
}

// Catches the wrong switch between fixed and exponent form and mixed-up
// trailing-zero modes.
TEST(ZaDToStr, GeneralForm) {
  const Case cases[] = {
      {1234567, 'g', 6, 0, "1.23457e+006"},
      {-1234567, 'g', 6, 0, "-1.23457e+006"},
      {123456, 'g', 6, 0, "123456"},
      {0.0001, 'g', 6, 0, "0.0001"},
      {0.00001, 'g', 6, 0, "1e-005"},
      {0.00001, 'G', 6, 0, "1E-005"},
      {0.0, 'g', 6, 0, "0"},
      {100, 'g', 6, 0, "100"},
      {999999.5, 'g', 6, 0, "1e+006"},
      {0.1, 'g', 17, 0, "0.10000000000000001"},
      {1.0, 'G', 16, 1, "1.000000000000000"},
      {0.5, 'G', 16, 1, "0.5000000000000000"},
      {1.5, 'G', 16, 1, "1.5"},
      {100, 'g', 6, 1, "100.000"},
      {0.015, 'g', 4, 1, "0.01500"},
      {0.0, 'g', 6, 1, "0.00000"},
      {1e10, 'g', 6, 1, "1.00000e+010"},
      {1.5e10, 'g', 6, 1, "1.50000e+010"},
      {100, 'g', 6, 2, "100.0"},
      {1e10, 'g', 6, 2, "1.0e+010"},
      {0.0, 'g', 6, 2, "0.0"},
      {100, 'g', 6, 3, "100."},
  };
  for (const Case& c : cases) expectFormatted(c);
}

// Catches infinities or NaN given an exponent, zeros or a lost sign.
TEST(ZaDToStr, InfinityAndNaNInEveryForm) {
  for (char letter : {'f', 'e', 'E', 'g', 'G'}) {
    for (int mode : {0, 1, 2}) {
      expectFormatted({kInf, letter, 6, mode, "Infinity"});
      expectFormatted({-kInf, letter, 6, mode, "-Infinity"});
      expectFormatted({kNaN, letter, 6, mode, "NaN"});
      expectFormatted({-kNaN, letter, 0, mode, "-NaN"});
    }
  }
}

// Catches a letter outside e, E, f, g, G being formatted as something.
TEST(ZaDToStr, RejectsUnknownLetter) {
  EXPECT_EQ(thrownCode([] { zaDToStr(1.0, 'F', 2, 0); }), eInvalidInput);
}

// Catches wrong rounding of halves, overflow let through and NaN cast
// undefined.
TEST(ZaRoundToLong, RoundsHalvesAwayAndRejectsOverflow) {
  EXPECT_EQ(ZaRoundToLong(2.5), 3);
  EXPECT_EQ(ZaRoundToLong(-2.5), -3);
  EXPECT_EQ(ZaRoundToLong(0.49999999999999994), 1);
  EXPECT_EQ(ZaRoundToLong(4503599627370497.0), 4503599627370498);
  EXPECT_EQ(ZaRoundToLong(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(ZaRoundToLong(kNaN), INT64_MIN);
  EXPECT_EQ(thrownCode([] { ZaRoundToLong(9.3e18); }), eArithmeticOverflow);
  EXPECT_EQ(thrownCode([] { ZaRoundToLong(9223372036854775808.0); }), eArithmeticOverflow);
  EXPECT_EQ(thrownCode([] { ZaRoundToLong(-9.3e18); }), eArithmeticOverflow);
}

// Catches wrong digits, decimal-point positions and signs from the digit
// generator, including the no-digit result of mode 5.
TEST(ZaGdtoa, DigitsAndDecimalPoint) {
  struct Row {
    double value;
    int mode, ndigits;
    const char* digits;
    int decpt, sign;
  } rows[] = {
      {0.375, 5, 2, "38", 0, 0},   {0.375, 2, 3, "375", 0, 0}, {-0.0, 2, 5, "0", 1, 1},
      {1e-5, 5, 2, "", -2, 0},     {0.006, 5, 2, "1", -1, 0},  {123.456, 5, 1, "1235", 3, 0},
      {0.1, 5, 20, "1", 0, 0},     {-1e23, 2, 0, "1", 24, 1},  {-kInf, 5, 2, "Infinity", 9999, 1},
      {kNaN, 2, 2, "NaN", 9999, 0},
  };
  for (const Row& r : rows) {
    ZaGdtoaBuffer buffer;
    int decpt = 0, sign = 0;
    char* end = nullptr;
    const char* s = ZaGdImpl::dtoa(buffer, r.value, r.mode, r.ndigits, &decpt, &sign, &end);
    EXPECT_STREQ(s, r.digits) << r.value;
    EXPECT_EQ(end, s + std::strlen(r.digits));
    EXPECT_EQ(decpt, r.decpt) << r.value;
    EXPECT_EQ(sign, r.sign) << r.value;
  }
  EXPECT_EQ(thrownCode([] {
              ZaGdtoaBuffer b;
              int d, s;
              ZaGdImpl::dtoa(b, 1.0, 3, 2, &d, &s, nullptr);
            }),
            eInvalidInput);
}

// Catches a long digit string overrunning the inline buffer: the full exact
// expansion of the smallest subnormal has 751 significant digits.
TEST(ZaGdtoa, LongDigitStringsUseTheHeap) {
  ZaGdtoaBuffer buffer;
  int decpt = 0, sign = 0;
  char* end = nullptr;
  std::string s = ZaGdImpl::dtoa(buffer, 5e-324, 2, 1000, &decpt, &sign, &end);
  EXPECT_EQ(s.size(), 751u);
  EXPECT_EQ(s.substr(0, 20), "49406564584124654417");
  EXPECT_EQ(s.substr(731), "19718265533447265625");
  EXPECT_EQ(decpt, -323);
}

// Catches a wrong or unbuilt power-of-five table (5^256 from python3).
TEST(ZaGdtoa, PowerOfFiveTable) {
  EXPECT_NO_THROW(ZaGdImpl::initPow5Values());
  EXPECT_TRUE(ZaGdImpl::G_Pow5Values[0].equals(625));
  const std::uint32_t pow5_256[] = {0x982e7c01, 0xbed3875b, 0xd8d99f72, 0x12152f87, 0x6bde50c6,
                                    0xcf4a6e70, 0xd595d80f, 0x26b2716e, 0xadc666b0, 0x1d153624,
                                    0x3c42d35a, 0x63ff540e, 0xcc5573c0, 0x65f9ef17, 0x55bc28f2,
                                    0x80dcc7f7, 0xf46eeddc, 0x5fdcefce, 0x553f7};
  const ZaBigInteger& top = ZaGdImpl::G_Pow5Values[6];
  ASSERT_EQ(top.wordCount(), 19);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(top.word(i), pow5_256[i]) << i;
}

// Catches a product that outgrows the inline words being cut short or leaked.
TEST(ZaBigInteger, GrowsOntoTheHeap) {
  ZaBigInteger x(0xFFFFFFFFu);
  for (int i = 0; i < 8; ++i) x.setProduct(x, x);  // (2^32 - 1)^256
  EXPECT_EQ(x.wordCount(), 256);
  EXPECT_EQ(x.word(0), 1u);  // lowest and highest words from python3
  EXPECT_EQ(x.word(255), 0xFFFFFF00u);
}

}  // namespace zatest_ZaDToStrTest
