/*
 * Checks the conversion of lengths, areas and angles to text and back against tables of expected
 * strings and values. Four helper functions walk the tables, so the same rows serve both the
 * ordinary tests and the one that repeats them under a German locale. Angles go in and come out as
 * radians, while the formatting table lists degrees for readability. Malformed text must raise
 * eInvalidInput, which the tests read through thrownCode. The feet/inches mode and the C locale
 * outlive a single call, so a test that switches either one has to put it back before the next
 * test runs.
 */
#include "runtime/units/ZaUnitsFormatter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaUnitsFormatterTest {

constexpr double kPi = 3.141592653589793;
// Turns degrees into radians, the unit that formatA takes and unformatA returns.
double deg(double d) { return d * kPi / 180; }

std::wstring str(const ZaString& s) { return s.c_str(); }

struct LengthCase {
  // For lengths, flag 4 drops the zero before the decimal point and 8 drops trailing zeros, so 12
  // turns 0.5 into ".5". Values 0 to 3 steer zero feet and zero inches instead. An inputForm of 1
  // asks for text without spaces, such as 1'2-1/2".
  int units, precision, flags, inputForm;
  double value;
  const wchar_t* text;
};

// In architectural and fractional styles the precision is a power of two: 4 means sixteenths, so
// 11.99 becomes 192/16 = 12 and prints as 1', while 2 means quarters, so 17.0625 becomes 68/4 =
// 17. Feet come from dividing by 12: 1234.5 is 102 feet and 10.5 inches. A value that rounds to
// zero loses its minus sign, a negative precision acts as 0, an unlisted style such as 9 prints as
// decimal, and values too large for a style switch to scientific.
const LengthCase kLengths[] = {
    // scientific
    {1, 4, 0, 0, 1234.5, L"1.2345E+03"},
    {1, 0, 0, 0, 1000, L"1E+03"},
    {1, 2, 0, 0, -0.00123, L"-1.23E-03"},
    // decimal
    {2, 4, 0, 0, 1234.5, L"1234.5000"},
    {2, 4, 0, 0, -0.00001, L"0.0000"},
    {2, 4, 12, 0, 0.5, L".5"},
    {2, 4, 4, 0, 0.25, L".2500"},
    {2, 4, 8, 0, 2.5, L"2.5"},
    {2, 4, 8, 0, 3, L"3"},
    {2, 2, 0, 0, 0.125, L"0.13"},
    {2, -3, 0, 0, 2.5, L"3"},
    {2, 8, 0, 0, 123456789012.5, L"123456789012.5000"},
    {2, 4, 0, 0, 1e17, L"1.0000E+17"},
    {9, 2, 0, 0, 1.5, L"1.50"},
    // engineering
    {3, 2, 0, 0, 1234.5, L"102'-10.50\""},
    {3, 2, 0, 1, 1234.5, L"102'10.50\""},
    {3, 2, 0, 0, 12, L"1'"},
    {3, 2, 0, 0, 6, L"6.00\""},
    {3, 2, 1, 0, 6, L"0'-6.00\""},
    {3, 2, 1, 0, 12, L"1'-0.00\""},
    {3, 4, 0, 0, -0.00001, L"0.0000\""},
    {3, 2, 0, 0, -18, L"-1'-6.00\""},
    {3, 2, 0, 0, 3e10, L"3.00E+10"},
    // architectural
    {4, 4, 0, 0, 1234.5, L"102'-10 1/2\""},
    {4, 4, 0, 0, 14.5, L"1'-2 1/2\""},
    {4, 4, 0, 1, 14.5, L"1'2-1/2\""},
    {4, 4, 0, 0, -14.5, L"-1'-2 1/2\""},
    {4, 4, 0, 0, 12, L"1'"},
    {4, 4, 0, 0, 12.5, L"1'-0 1/2\""},
    {4, 4, 0, 0, 6, L"6\""},
    {4, 4, 0, 0, 0.5, L"1/2\""},
    {4, 4, 1, 0, 6, L"0'-6\""},
    {4, 4, 2, 0, 6, L"0'-6\""},
    {4, 4, 3, 0, 12, L"1'-0\""},
    {4, 4, 0, 0, 11.99, L"1'"},
    {4, 4, 0, 0, -0.00001, L"0\""},
    {4, 2, 0, 0, 17.0625, L"1'-5\""},
    {4, 4, 0, 0, 3e10, L"3.0000E+10"},
    // fractional
    {5, 4, 0, 0, 1234.5, L"1234 1/2"},
    {5, 4, 0, 1, 1234.5, L"1234-1/2"},
    {5, 4, 0, 0, 0.75, L"3/4"},
    {5, 4, 0, 0, -0.01, L"0"},
    {5, 4, 0, 0, -2.25, L"-2 1/4"},
    {5, 2, 0, 0, 2.9, L"3"},
    {5, 0, 0, 0, 3e9, L"3E+09"},
};

struct AngleCase {
  // Angles use other flag bits than lengths: 1 drops the leading zero and 2 the trailing ones. The
  // length value 12 is also accepted and gives the same ".5" as 3.
  int units, precision, flags, inputForm;
  double degrees;
  const wchar_t* text;
};

// The precision of the degree styles selects the smallest part shown. 30.5125 degrees is 30
// degrees and 30.75 minutes, so precision 0 gives 31d, 1 gives 30d31', 3 gives 30d30'45" and 5
// adds a decimal to the seconds. Bearings count from north or south: 300 degrees lies 30 past
// south towards east, hence S 30d E. On an axis, precision 2 gives the bare letter, but precision
// 0 spells out the full bearing. Input is first brought into one turn, so -90 prints as 270.
const AngleCase kAngles[] = {
    {0, 4, 0, 0, 45, L"45.0000"},
    {1, 4, 0, 0, 45, L"45d0'0\""},
    {2, 4, 0, 0, 45, L"50.0000g"},
    {3, 4, 0, 0, 45, L"0.7854r"},
    {4, 4, 0, 0, 45, L"N 45d0'0\" E"},
    {7, 2, 0, 0, 45, L"45.00"},
    {0, 2, 0, 0, -90, L"270.00"},
    {0, 0, 0, 0, 450, L"90"},
    {0, 4, 2, 0, 45, L"45"},
    {0, 2, 1, 0, 0.5, L".50"},
    {0, 2, 3, 0, 0.5, L".5"},
    {0, 2, 12, 0, 0.5, L".5"},
    {2, 0, 0, 0, 90, L"100g"},
    {1, 0, 0, 0, 30.5125, L"31d"},
    {1, 1, 0, 0, 30.5125, L"30d31'"},
    {1, 3, 0, 0, 30.5125, L"30d30'45\""},
    {1, 5, 0, 0, 30.5125, L"30d30'45.0\""},
    {4, 2, 0, 0, 90, L"N"},
    {4, 0, 0, 0, 90, L"N 0d E"},
    {4, 2, 0, 0, 0, L"E"},
    {4, 0, 0, 0, 0, L"N 90d E"},
    {4, 2, 0, 0, 180, L"W"},
    {4, 0, 0, 0, 180, L"S 90d W"},
    {4, 2, 0, 0, 270, L"S"},
    {4, 0, 0, 0, 270, L"S 0d E"},
    {4, 4, 0, 0, 135, L"N 45d0'0\" W"},
    {4, 4, 0, 0, 225, L"S 45d0'0\" W"},
    {4, 1, 0, 0, 300, L"S 30d0' E"},
    {4, 1, 0, 1, 300, L"S30d0'E"},
    {4, 0, 0, 0, 100, L"N 10d W"},
};

// Shared by both parsing tables; the value is a plain length in one and radians in the other.
struct ParseCase {
  const wchar_t* text;
  double value;
};

// A leading sign covers the whole length, so -1'6 is -(12 + 6) = -18. A dash further in only joins
// parts: 2-3/4" is 2.75. An exponent mark without digits is tolerated, which makes "1e" read as 1.
const ParseCase kLengthTexts[] = {
    {L"12", 12},           {L"1'", 12},           {L"1'6", 18},          {L"1'-6 1/2\"", 18.5},
    {L"1'6-1/2\"", 18.5},  {L"3/4", 0.75},        {L"2 3/4", 2.75},      {L"1.5'", 18},
    {L"1e3", 1000},        {L"5/2", 2.5},         {L"-1'6", -18},        {L"  +2.5\"", 2.5},
    {L".5", 0.5},          {L"1'6\"", 18},        {L"2-3/4\"", 2.75},    {L"1'2/4", 12.5},
    {L"102'-10.50\"", 1234.5}, {L"1.2345E+03", 1234.5}, {L"1e", 1},
};

// After feet, inches must stay below 12 and a fraction below 1, although 5/2 on its own is fine.
// Fractional feet cannot be followed by inches, and a trailing space is refused even though
// leading ones are accepted.
const wchar_t* const kBadLengths[] = {
    L"1'13", L"1.5'3", L"1'5/2", L"1'6.5 1/2", L"12 ", L"", L"-", L"abc", L".", L"'", L"\"",
    L"1'6 1/0", L"3/0", L"1/2.5", L"1.5/2", L"1'2 3", L"2 5/4", L"1e999", L"1'6 1/2 3", L"12\"\"",
    L"1'-", L"12x", L"--1", L"1 /2", L"1'12\"",
};

// Results are normalised to one turn: -45 reads as 315 degrees and 400g as 0. Bearings turn away
// from their first letter, so n10w is 90 + 10 = 100 degrees. Unlike lengths, angles may have
// spaces at the end and a doubled minus sign.
const ParseCase kAngleTexts[] = {
    {L"-45", 7 * kPi / 4},     {L"N45dE", kPi / 4},     {L"S45dW", 5 * kPi / 4},
    {L"100g", kPi / 2},        {L"45", kPi / 4},        {L"45d30'", deg(45.5)},
    {L"45d30'36\"", deg(45.51)}, {L"0.5r", 0.5},        {L"E", 0},
    {L"W", kPi},               {L"N", kPi / 2},         {L"s", 3 * kPi / 2},
    {L"N 45d0'0\" E", kPi / 4}, {L"N45E", kPi / 4},      {L"S30E", deg(300)},
    {L"n10w", deg(100)},       {L"  90  ", kPi / 2},    {L"--90", kPi / 2},
    {L"400g", 0},              {L"30'", deg(0.5)},      {L"1e2", deg(100)},
    {L"45 d", kPi / 4},        {L"45d", kPi / 4},
};

// Once degrees are marked, a following number needs its own mark, and the parts must run from
// degrees to seconds without repeats. A bearing cannot exceed 90 degrees or start with E or W and
// then a number.
const wchar_t* const kBadAngles[] = {
    L"", L"x", L"45x", L"45d30", L"30'45d", L"N95E", L"N45X", L"E5", L"45d45d", L"1e999",
    L"NE", L"45 d x", L".", L"45\"30'", L"W W", L"45gg", L"N45dE5",
};

// The failure text names the value, style and precision, because every row fails at the same
// source line.
void expectLengthFormats() {
  for (const LengthCase& c : kLengths)
    EXPECT_EQ(str(ZaUnitsFormatter::formatL(c.value, c.units, c.precision, c.flags, c.inputForm)), c.text)
        << c.value << " units " << c.units << " precision " << c.precision;
}

// Converts the table's degrees to radians before the call.
void expectAngleFormats() {
  for (const AngleCase& c : kAngles)
    EXPECT_EQ(str(ZaUnitsFormatter::formatA(deg(c.degrees), c.units, c.precision, c.flags, c.inputForm)), c.text)
        << c.degrees << " units " << c.units << " precision " << c.precision;
}

void expectLengthParsing() {
  for (const ParseCase& c : kLengthTexts)
    EXPECT_DOUBLE_EQ(ZaUnitsFormatter::unformatL(c.text), c.value) << std::wstring(c.text);
  // Each malformed text must give exactly eInvalidInput; another error code, or none, fails.
  for (const wchar_t* text : kBadLengths)
    EXPECT_EQ(thrownCode([&] { ZaUnitsFormatter::unformatL(text); }), eInvalidInput) << std::wstring(text);
}

void expectAngleParsing() {
  // The tolerance is absolute, since unit conversion and normalisation may shift the last bits of
  // the result.
  for (const ParseCase& c : kAngleTexts)
    EXPECT_NEAR(ZaUnitsFormatter::unformatA(c.text), c.value, 1e-12) << std::wstring(c.text);
  for (const wchar_t* text : kBadAngles)
    EXPECT_EQ(thrownCode([&] { ZaUnitsFormatter::unformatA(text); }), eInvalidInput) << std::wstring(text);
}

// Restores the feet/inches processing mode after a test that switches it.
struct ScopedFeetInchesMode {
  explicit ScopedFeetInchesMode(int mode) { UnitsProcessingHelper::setFeetInchesProcessing(mode); }
  // Goes back to mode 0 rather than to the mode found at construction, so guards must not be
  // nested.
  ~ScopedFeetInchesMode() { UnitsProcessingHelper::setFeetInchesProcessing(0); }
};

// Catches wrong text of any length style, precision, zero flag or input form.
TEST(ZaUnitsFormatter, FormatsLengthsInEveryStyle) {
  // The table holds the counterpart of the check below: with rounding left on, 0.125 at two places
  // gives 0.13.
  expectLengthFormats();
  // Without rounding the fixed-point writer rounds the tie to even.
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(0.125, 2, 2, 0, 0, nullptr, nullptr, false)), L"0.12");
}

// Catches separators put in the wrong place or grouping that should not happen.
TEST(ZaUnitsFormatter, DecimalAndThousandsSeparators) {
  // The last two arguments are the decimal and the thousands separator; null for the decimal one
  // keeps the point.
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(1234567, 2, 2, 0, 0, nullptr, L",")), L"1,234,567.00");
  // With the same character for both, grouping is dropped, because the decimal place could no
  // longer be told apart.
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(1234567, 2, 2, 0, 0, L",", L",")), L"1234567,00");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(-1234567, 2, 2, 0, 0, L",", L".")), L"-1.234.567,00");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(1000, 2, 0, 0, 0, nullptr, L" ")), L"1 000");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(999.5, 2, 2, 0, 0, nullptr, L",")), L"999.50");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(2.5, 3, 2, 0, 0, L",")), L"2,50\"");
  EXPECT_EQ(str(ZaUnitsFormatter::formatA(deg(45), 0, 2, 0, 0, L",")), L"45,00");
}

// Catches the two encodings of the feet/inches zero flags read the same way.
TEST(ZaUnitsFormatter, FeetInchesProcessingModes) {
  // Relies on the two-bit code being in force on entry, so an earlier test that left another mode
  // behind would fail here.
  EXPECT_EQ(UnitsProcessingHelper::getFeetInchesProcessing(), UnitsProcessingHelper::kTwoBitCode);
  ScopedFeetInchesMode independent(1);
  EXPECT_EQ(UnitsProcessingHelper::getFeetInchesProcessing(), UnitsProcessingHelper::kIndependentBits);
  // With independent bits, 0 keeps both zero parts, bit 1 drops zero feet and bit 2 drops zero
  // inches. In the two-bit code it is 0 that drops both, which is why the length table expects 1'
  // for the same call.
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(12, 4, 4, 0, 0)), L"1'-0\"");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(6, 4, 4, 0, 0)), L"0'-6\"");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(12, 4, 4, 3, 0)), L"1'");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(6, 4, 4, 3, 0)), L"6\"");
  EXPECT_EQ(str(ZaUnitsFormatter::formatL(6, 4, 4, 2, 0)), L"0'-6\"");
  // An unknown mode falls back to the two-bit code instead of keeping the previous mode.
  UnitsProcessingHelper::setFeetInchesProcessing(7);
  EXPECT_EQ(UnitsProcessingHelper::getFeetInchesProcessing(), UnitsProcessingHelper::kTwoBitCode);
}

// Catches areas of the feet-and-inches styles not given in square inches and
// feet, and a square foot taken as 12 units.
TEST(ZaUnitsFormatter, FormatsAreas) {
  // The bracketed figure is the area divided by 144: 288 / 144 = 2.
  EXPECT_EQ(str(ZaUnitsFormatter::formatArea(288, 3, 2, 0, 0)), L"288.00 sq. in. (2.00 sq. ft.)");
  EXPECT_EQ(str(ZaUnitsFormatter::formatArea(216, 4, 1, 0, 0)), L"216.0 sq. in. (1.5 sq. ft.)");
  EXPECT_EQ(str(ZaUnitsFormatter::formatArea(1234.5, 2, 2, 0, 0, nullptr, L",")), L"1,234.50");
  EXPECT_EQ(str(ZaUnitsFormatter::formatArea(2.25, 5, 2, 0, 0)), L"2 1/4");
  // With the area argument set, a foot counts 144 units: 300 = 2 * 144 + 12, so the inches part
  // may reach 12 and beyond.
  EXPECT_EQ(str(ZaUnitsFormatter::_formatL(300, true, 3, 2, 0, 0, nullptr, nullptr, true)), L"2'-12.00\"");
  EXPECT_EQ(str(ZaUnitsFormatter::_formatL(288, true, 4, 0, 0, 0, nullptr, nullptr, true)), L"2'");
}

// Catches wrong angle text in any style, a missing normalisation, or a
// surveyor's bearing measured from the wrong axis.
TEST(ZaUnitsFormatter, FormatsAnglesInEveryStyle) {
  expectAngleFormats();
  EXPECT_EQ(str(ZaUnitsFormatter::formatA(1, 3, 3, 0, 0)), L"1.000r");
  // The unnormalised variant keeps sign and extra turns; formatA would show 270 and 180 for these
  // two angles.
  EXPECT_EQ(str(ZaUnitsFormatter::formatA_unnorm(-kPi / 2, 0, 0, 0, 0)), L"-90");
  EXPECT_EQ(str(ZaUnitsFormatter::formatA_unnorm(3 * kPi, 0, 0, 0, 0)), L"540");
}

// Catches accepted lengths read wrongly and malformed ones accepted.
TEST(ZaUnitsFormatter, ParsesLengths) { expectLengthParsing(); }

// Catches accepted angles read wrongly, missing normalisation, and malformed
// angles accepted.
TEST(ZaUnitsFormatter, ParsesAngles) {
  expectAngleParsing();
  EXPECT_NEAR(ZaUnitsFormatter::unformatA_unnorm(L"-45", false), -kPi / 4, 1e-15);
  EXPECT_NEAR(ZaUnitsFormatter::unformatA_unnorm(L"450", false), deg(450), 1e-14);
  // Without the strict argument, fractions in earlier parts simply add up: 45.5 + 30/60 = 46. The
  // strict calls below allow a fraction only in the last part.
  EXPECT_NEAR(ZaUnitsFormatter::unformatA_unnorm(L"45.5d30'", false), deg(46), 1e-15);
  EXPECT_EQ(thrownCode([] { ZaUnitsFormatter::unformatA_unnorm(L"45.5d30'", true); }), eInvalidInput);
  EXPECT_EQ(thrownCode([] { ZaUnitsFormatter::unformatA_unnorm(L"45d30.5'10\"", true); }), eInvalidInput);
  // Adding a full turn to -1e-20 rounds to exactly 2 * pi in a double, so plain normalisation
  // would leave the half-open range from 0 to 2 * pi.
  EXPECT_GE(ZaUnitsFormatter::unformatA(L"-1e-20"), 0.0);
  EXPECT_LT(ZaUnitsFormatter::unformatA(L"-1e-20"), 2 * kPi);
}

// Catches a parser that hangs, crashes or accepts a huge or truncated text.
TEST(ZaUnitsFormatter, HugeAndTruncatedTexts) {
  // So many digits exceed the range of a double, whereas the long runs of zeros further down add
  // length but no magnitude and must still parse.
  const std::wstring ones(200000, L'1');
  EXPECT_EQ(thrownCode([&] { ZaUnitsFormatter::unformatL(ones.c_str()); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { ZaUnitsFormatter::unformatA(ones.c_str()); }), eInvalidInput);
  EXPECT_EQ(ZaUnitsFormatter::unformatL((std::wstring(200000, L'0') + L"5").c_str()), 5);
  EXPECT_EQ(ZaUnitsFormatter::unformatL((L"1e" + std::wstring(100000, L'0') + L"2").c_str()), 100);
  // A denominator beyond the range of a double makes the quotient 0, which is accepted; when the
  // numerator overflows too, the text is refused.
  EXPECT_EQ(ZaUnitsFormatter::unformatL((L"1/" + ones).c_str()), 0.0);
  EXPECT_EQ(thrownCode([&] { ZaUnitsFormatter::unformatL((ones + L"/" + ones).c_str()); }), eInvalidInput);
  // Cuts each text at every length. Some prefixes are valid and others are not, so either outcome
  // passes, but no other error code may escape.
  for (const std::wstring full : {L"-1'-6 1/2\"", L"N 45d30'15.5\" E", L"1.5e+2 3/4"}) {
    for (std::size_t n = 0; n <= full.size(); ++n) {
      const ZaString text = full.substr(0, n).c_str();
      for (ZaResult code : {thrownCode([&] { ZaUnitsFormatter::unformatL(text); }),
                            thrownCode([&] { ZaUnitsFormatter::unformatA(text); })})
        EXPECT_TRUE(code == eOk || code == eInvalidInput) << str(text);
    }
  }
  for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300})
    for (int units = 1; units <= 5; ++units) {
      EXPECT_FALSE(ZaUnitsFormatter::formatL(v, units, 40, 0, 0).isEmpty());
      // Style 4, reached when units is 5, may return empty text for these values; there the call
      // only has to come back.
      EXPECT_FALSE(ZaUnitsFormatter::formatA_unnorm(v, units - 1, 40, 0, 0).isEmpty() && units != 5);
    }
}

// Catches formatted text that does not read back as the value it shows.
TEST(ZaUnitsFormatter, RoundTrips) {
  // The values must survive precision 4 in all five styles: multiples of 1/16 with at most five
  // significant digits. Others would be rounded on writing and fail to read back.
  for (double v : {0.5, 14.5, 1234.5, 17.125, 100.75})
    for (int units = 1; units <= 5; ++units)
      for (int form : {0, 1}) {
        const ZaString text = ZaUnitsFormatter::formatL(v, units, 4, 0, form);
        EXPECT_DOUBLE_EQ(ZaUnitsFormatter::unformatL(text), v) << str(text);
      }
  // Eight decimals in radians can be off by 5e-9, which sets the tolerance. The list leaves out 0,
  // where a tiny error could read back as nearly a full turn.
  for (double d : {10.0, 45.0, 100.0, 200.0, 300.0, 359.5})
    for (int units = 0; units <= 4; ++units) {
      const ZaString text = ZaUnitsFormatter::formatA(deg(d), units, 8, 0, 0);
      EXPECT_NEAR(ZaUnitsFormatter::unformatA(text), deg(d), 1e-8) << str(text);
    }
}

// Catches colour-index texts with spaces or surplus signs accepted, or bounds
// not applied.
TEST(ZaUnitsFormatterTool, ToInt) {
  EXPECT_EQ(ZaUnitsFormatterTool::toInt(L"7", 1, 255), 7);
  EXPECT_EQ(ZaUnitsFormatterTool::toInt(L"+12", 0, 20), 12);
  EXPECT_EQ(ZaUnitsFormatterTool::toInt(L"-3", -5, 5), -3);
  // Besides malformed texts, the list has 0 and 256, just outside the bounds, and a number too
  // long for an int.
  for (const wchar_t* text : {L" 5", L"5 ", L"", L"+-5", L"256", L"0", L"99999999999999999999", L"1a"})
    EXPECT_EQ(thrownCode([&] { ZaUnitsFormatterTool::toInt(text, 1, 255); }), eInvalidInput) << std::wstring(text);
}

// Catches wrong splits of fractions and degrees and wrong resolutions.
TEST(ZaUnitsFormatterTool, FractionsAndDegreeSplit) {
  int whole = 0, numerator = 0, denominator = 0;
  // Precision 4 works in sixteenths: 0.375 is 6/16, which must come back reduced to 3/8.
  ZaUnitsFormatterTool::fraction(2.375, whole, numerator, denominator, 4);
  EXPECT_EQ(whole, 2);
  EXPECT_EQ(numerator, 3);
  EXPECT_EQ(denominator, 8);
  // Gives the parts per degree at a precision: minutes at 2, seconds at 4, hundredths of a second
  // at 6 (3600 * 100).
  EXPECT_EQ(ZaUnitsFormatterTool::denominator(0), 1);
  EXPECT_EQ(ZaUnitsFormatterTool::denominator(2), 60);
  EXPECT_EQ(ZaUnitsFormatterTool::denominator(4), 3600);
  EXPECT_EQ(ZaUnitsFormatterTool::denominator(6), 360000);
  // The exponent comes first and the base second: 3 to the power 5 is 243. A negative exponent
  // gives 1.
  EXPECT_EQ(ZaUnitsFormatterTool::base_denominator(5, 3), 243);
  EXPECT_EQ(ZaUnitsFormatterTool::base_denominator(-2, 3), 1);
  double value = 2.375;
  // Rounds in place, with ties going away from zero: 2.375 to 2.38 and, below, -2.5 to -3.
  ZaUnitsFormatter::roundValue(value, 2);
  EXPECT_DOUBLE_EQ(value, 2.38);
  value = -2.5;
  ZaUnitsFormatter::roundValue(value, 0);
  EXPECT_EQ(value, -3);
}

// Catches numbers written or read through the C locale's decimal comma.
TEST(ZaUnitsFormatter, GermanLocaleChangesNothing) {
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
  expectLengthFormats();
  expectAngleFormats();
  expectLengthParsing();
  expectAngleParsing();
  // Reached even after mismatches, since the helpers use EXPECT checks, which do not end the test.
  std::setlocale(LC_ALL, saved.c_str());
}

// Catches the class missing from start-up or registered as creatable.
TEST(ZaUnitsFormatter, RegisteredAtStartUpWithoutConstructor) {
  // Must exist before the lookups and outlive them, as it provides the class dictionary used
  // below.
  ScopedRxRuntime runtime;
  ZaRxClass* cls = ZaUnitsFormatter::desc();
  // Has to be an ASSERT, because the following lines dereference the pointer.
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(str(cls->name()), L"ZaUnitsFormatter");
  EXPECT_EQ(cls->myParent(), ZaRxObject::desc());
  EXPECT_EQ(runtime.classes()->getAt(L"ZaUnitsFormatter").get(), cls);
  // A null pseudo-constructor marks a class that cannot be instantiated through its descriptor.
  EXPECT_TRUE(ZaUnitsFormatter::pseudoConstructor().isNull());
}

}  // namespace zatest_ZaUnitsFormatterTest
