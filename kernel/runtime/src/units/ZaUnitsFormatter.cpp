// Formatting of lengths, areas and angles; the parsers are in
// ZaUnitsFormatterParse.cpp.
#include "runtime/units/ZaUnitsFormatter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

#include "runtime/text/ZaDToStr.h"

// Turns lengths and angles into text in a chosen unit style. For lengths, _formatL takes off the
// sign, sends values too large for the style to scientific form and hands the magnitude to one
// helper per style, with inches as the unit wherever feet appear. For angles, radians become a
// count of turns that _formatA scales to degrees, grads or radians. Helpers round before splitting
// a value, or carry afterwards, so that no part shows a full next unit. How the feet and inches
// zero flags are read depends on a process-wide mode in m_type.
ZA_NO_CONS_DEFINE_MEMBERS(ZaUnitsFormatter, ZaRxObject)

std::atomic<UnitsProcessingHelper::FeetInchesProcessing> UnitsProcessingHelper::m_type{
    UnitsProcessingHelper::kTwoBitCode};

namespace {
constexpr double kUnitsFormatterTwoPi = 6.283185307179586;
constexpr wchar_t kInch = L'"';
// Every double at or above this is a whole number.
constexpr double kWholeFromHere = 9007199254740992.0;

bool given(const wchar_t* text) { return text && *text; }

// floor(0.5 + v × scale) / scale; where v × scale is already whole (or not
// finite) the value is kept as it is.
double roundTo(double v, double scale) {
  const double scaled = v * scale;
  if (!(std::fabs(scaled) < kWholeFromHere)) return v;
  return std::floor(0.5 + scaled) / scale;
}

// Limits the precision so that integer digits plus decimals stay within 16.
int fitDoubleIntoWidth(double value, int precision) {
  value = std::fabs(value);
  if (!std::isfinite(value) || value < 1e-16) return std::min(precision, 15);
  const double lg = std::log10(value);
  // The ceiling of the logarithm is the count of integer digits: 1234.5 gives 4, leaving at most
  // 12 decimals. An exact power of ten falls one short, 1000 giving 3, which the next line
  // corrects.
  int digits = static_cast<int>(std::ceil(lg));
  if (std::fabs(lg - digits) < 1e-16) ++digits;
  if (digits > 16) return 0;
  if (precision > 16 - digits) return 16 - digits;
  return precision;
}

// In the two-bit code 0 hides both zero feet and zero inches, 1 hides neither, 2 hides inches and
// 3 hides feet. With independent bits, 1 hides feet and 2 hides inches, so 0 and 3 have quite
// different meanings in the two modes.
bool zeroFeetSuppressed(int flags) {
  return UnitsProcessingHelper::getFeetInchesProcessing() == UnitsProcessingHelper::kIndependentBits
             ? ZaUnitsFormatter::isZeroFeetSuppressed2(flags)
             : ZaUnitsFormatter::isZeroFeetSuppressed(flags);
}

bool zeroInchesSuppressed(int flags) {
  return UnitsProcessingHelper::getFeetInchesProcessing() == UnitsProcessingHelper::kIndependentBits
             ? ZaUnitsFormatter::isZeroInchesSuppressed2(flags)
             : ZaUnitsFormatter::isZeroInchesSuppressed(flags);
}

ZaString wholeText(double v) { return zaDToStr(v, 'f', 0, 0); }

ZaString intText(int v) {
  ZaString text;
  return text.format(L"%d", v);
}

// True when `value` is too large for the style and goes to scientific form.
bool needsScientific(double value, int units, int precision) {
  // NaN and infinity must leave here, since the other styles cast to int.
  if (!std::isfinite(value)) return true;
  switch (units) {
    case ZaUnitsFormatter::kScientific: return true;
    // 25,769,803,776 inches are 2^31 feet, one more than an int holds.
    case ZaUnitsFormatter::kEngineering: return value > 25769803775.0;
    case ZaUnitsFormatter::kArchitectural:
      // The margin of one fraction step keeps rounding from reaching 2^31 feet. At high precisions
      // the step is too small to change a double of this size, so the second test still shuts out
      // the limit itself.
      return value > 25769803776.0 - 1.0 / std::ldexp(1.0, std::min(precision, 30)) ||
             !(value < 25769803776.0);
    case ZaUnitsFormatter::kFractional: return value > 2147483647.0;
    default: return value > 9999999999999998.0;
  }
}

ZaString scientific(double value, int precision) {
  ZaString text = zaDToStr(value, 'E', std::min(precision, 15), 0);
  const int n = text.getLength();
  // Shortens a three-digit exponent, E+012 to E+12. With two digits this position holds the sign,
  // so nothing is removed.
  if (n >= 3 && text[n - 3] == L'0') text.deleteChars(n - 3);
  if (precision == 0) text.remove(L'.');
  return text;
}

void decimal(ZaString& out, double value, int precision, int flags, const wchar_t* decSep, const wchar_t* thSep,
             bool round) {
  precision = fitDoubleIntoWidth(value, precision);
  if (round) {
    precision = std::min(precision, 15);
    ZaUnitsFormatter::roundValue(value, precision);
  }
  ZaString text = ZaUnitsFormatterTool::formatDecimal(value, precision, flags, decSep, thSep);
  // Replacing rather than appending drops a minus sign already in `out`: -0.001 at two decimals
  // becomes 0.00.
  if (ZaUnitsFormatterTool::isZero(value, precision)) out = text;
  else out += text;
}

void engineering(ZaString& out, bool negative, double value, double foot, int precision, int flags,
                 int inputForm, const wchar_t* decSep, const wchar_t* thSep) {
  // Rounds before feet are split off, so 11.999 at two decimals becomes 12 and gives one foot and
  // zero inches, not 12.00 inches.
  const double v = roundTo(value, std::pow(10.0, precision));
  const int feet = static_cast<int>(v / foot);
  const double inches = v - feet * foot;
  precision = fitDoubleIntoWidth(inches, precision);
  bool feetShown = false, inchesSuppressed = false;
  if (feet > 0 || !zeroFeetSuppressed(flags)) {
    out += intText(feet) + L"'";
    feetShown = true;
    // Zero inches may be hidden only when feet were written; otherwise the result would be empty.
    inchesSuppressed = zeroInchesSuppressed(flags);
  }
  const bool zeroInches = ZaUnitsFormatterTool::isZero(inches, precision);
  // Removes the leading minus when the whole value rounds to zero. _formatL has placed it at index
  // 0.
  if (negative && feet == 0 && zeroInches) out.deleteChars(0);
  if (zeroInches && inchesSuppressed && feetShown) return;
  const ZaString text = ZaUnitsFormatterTool::formatDecimal(inches, precision, flags, decSep, thSep);
  if (inputForm == 0 && feetShown) out += L'-';
  out += text;
  if (!text.isEmpty()) out += kInch;
}

ZaString architectural(bool negative, double value, double foot, int precision, int flags, int inputForm) {
  const double r = std::pow(12.0, precision);
  const double v = precision > 8 ? value + 0.5 / r : roundTo(value, r);
  int feet = static_cast<int>(v / foot);
  int whole = 0, numerator = 0, denominator = 1;
  // The rest is taken from the unrounded value, so it can be slightly negative when v rounded up
  // to a full foot; fraction then rounds it to zero.
  ZaUnitsFormatterTool::fraction(value - feet * foot, whole, numerator, denominator, precision);
  // Rounding to the fraction can fill a foot. For 23.99 at precision 2, feet is 1 and the rest
  // 11.99 rounds to 12, so this makes it 2 feet 0 inches.
  if (whole == static_cast<int>(foot)) {
    ++feet;
    whole = 0;
  }
  return ZaUnitsFormatterTool::formatArchitectural(negative, feet, whole, numerator, denominator, flags,
                                                   inputForm);
}

void fractional(ZaString& out, double value, int precision, int inputForm) {
  int whole = 0, numerator = 0, denominator = 1;
  ZaUnitsFormatterTool::fraction(value, whole, numerator, denominator, precision);
  // Assigning also discards the minus sign that a tiny negative value brought along.
  if (whole == 0 && numerator == 0) {
    out = L"0";
    return;
  }
  if (whole != 0) out += intText(whole);
  if (numerator == 0) return;
  if (whole != 0) out += inputForm == 0 ? L' ' : L'-';
  out += intText(numerator) + L"/" + intText(denominator);
}

// The turn fraction of the zero flags of an angle, in the length flags' bits.
int angleFlags(int flags) { return flags >= 0 && flags <= 3 ? flags << 2 : flags; }

ZaString decimalAngle(double v, int precision, int flags, const wchar_t* decSep) {
  return ZaUnitsFormatterTool::formatDecimal(v, fitDoubleIntoWidth(v, precision), flags, decSep, nullptr);
}

ZaString dms(double degrees, int precision) {
  double d = 0, m = 0, s = 0;
  ZaUnitsFormatterTool::decomp(degrees, d, m, s, precision);
  return ZaUnitsFormatterTool::format(d, m, s, precision);
}

// One half of the compass: `letter` then the bearing from `axis` (90 for
// north, 270 for south) towards east or west.
ZaString bearing(const wchar_t* letter, double v, double axis, double t, int precision, int inputForm) {
  ZaString out = letter;
  // Within half a unit of the axis there is no east or west part; only precision 0 spells out the
  // zero angle.
  if (std::fabs(v - axis) < t) return precision == 0 ? out + L" 0d E" : out;
  const bool north = axis < 180;
  // Angles run counterclockwise from east, so the sides swap between the halves: 45 gives N 45d E,
  // 135 gives N 45d W and 300 gives S 30d E.
  const bool east = north ? v < axis : v > axis;
  if (inputForm == 0) out += L' ';
  out += dms(std::fabs(axis - v), precision);
  if (inputForm == 0) out += L' ';
  return out + (east ? L"E" : L"W");
}

ZaString surveyor(double turns, int precision, int inputForm) {
  precision = std::min(precision, 18);
  const double r = ZaUnitsFormatterTool::denominator(precision);
  // Half of the smallest shown unit, used as tolerance for the four compass points.
  const double t = 0.5 / r;
  const double v = roundTo(360.0 * turns, r);
  if (std::fabs(v - 180) < t) return precision != 0 ? L"W" : L"S 90d W";
  if (std::fabs(v) < t || std::fabs(v - 360) < t) return precision != 0 ? L"E" : L"N 90d E";
  if (v > 0 && v < 180) return bearing(L"N", v, 90, t, precision, inputForm);
  if (v > 180 && v < 360) return bearing(L"S", v, 270, t, precision, inputForm);
  // Reached by angles outside one turn, which formatA_unnorm can pass; they give an empty text.
  return ZaString();
}
}  // namespace

// ----- UnitsProcessingHelper -----

void UnitsProcessingHelper::setFeetInchesProcessing(int mode) {
  // Any mode other than 1 selects the two-bit code. Relaxed order is enough because no other data
  // is published through this value.
  m_type.store(mode == 1 ? kIndependentBits : kTwoBitCode, std::memory_order_relaxed);
}

UnitsProcessingHelper::FeetInchesProcessing UnitsProcessingHelper::getFeetInchesProcessing() {
  return m_type.load(std::memory_order_relaxed);
}

// ----- ZaUnitsFormatter -----

bool ZaUnitsFormatter::isZeroFeetSuppressed(int flags) { return (flags & 3) == 0 || (flags & 3) == 3; }
bool ZaUnitsFormatter::isZeroInchesSuppressed(int flags) { return (flags & 3) == 0 || (flags & 3) == 2; }
bool ZaUnitsFormatter::isZeroFeetSuppressed2(int flags) { return (flags & 1) != 0; }
bool ZaUnitsFormatter::isZeroInchesSuppressed2(int flags) { return (flags & 2) != 0; }

void ZaUnitsFormatter::roundValue(double& value, int precision) {
  static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double scale = kPowers[std::clamp(precision, 0, 15)];
  // Halves go away from zero here, while roundTo sends them upward. The precision is clamped to
  // the table, so a negative one rounds to a whole number.
  value = std::round(value * scale) / scale;
}

ZaString ZaUnitsFormatter::formatL(double value, int units, int precision, int zeroFlags, int inputForm,
                                   const wchar_t* decSep, const wchar_t* thSep, bool round) {
  return _formatL(value, false, units, precision, zeroFlags, inputForm, decSep, thSep, round);
}

ZaString ZaUnitsFormatter::formatArea(double value, int units, int precision, int zeroFlags, int inputForm,
                                      const wchar_t* decSep, const wchar_t* thSep) {
  if (units != kEngineering && units != kArchitectural)
    return _formatL(value, true, units, precision, zeroFlags, inputForm, decSep, thSep, true);
  // Feet and inches styles print an area in both units as plain decimals: 288 at precision 0 gives
  // 288 sq. in. (2 sq. ft.). No separators are passed on for these two.
  const ZaString in = formatL(value, kDecimal, precision, zeroFlags, inputForm, nullptr, nullptr, true);
  const ZaString ft = formatL(value / 144, kDecimal, precision, zeroFlags, inputForm, nullptr, nullptr, true);
  ZaString text;
  return text.format(L"%ls sq. in. (%ls sq. ft.)", in.c_str(), ft.c_str());
}

ZaString ZaUnitsFormatter::_formatL(double value, bool area, int units, int precision, int zeroFlags,
                                    int inputForm, const wchar_t* decSep, const wchar_t* thSep, bool round) {
  ZaString out;
  const bool negative = value < 0;
  if (negative) out += L'-';
  value = std::fabs(value);
  precision = std::max(precision, 0);
  // These styles use the precision as a power of two, and 1 << 30 is the largest that fits an int.
  if (units == kArchitectural || units == kFractional) precision = std::min(precision, 30);
  // Must come before the style helpers, which store feet or whole parts in an int.
  if (needsScientific(value, units, precision)) return out + scientific(value, precision);
  const double foot = area ? 144.0 : 12.0;
  switch (units) {
    case kEngineering:
      engineering(out, negative, value, foot, precision, zeroFlags, inputForm, decSep, thSep);
      break;
    // Returned without `out`, because formatArchitectural writes its own minus sign.
    case kArchitectural: return architectural(negative, value, foot, precision, zeroFlags, inputForm);
    case kFractional: fractional(out, value, precision, inputForm); break;
    default: decimal(out, value, precision, zeroFlags, decSep, thSep, round); break;
  }
  return out;
}

ZaString ZaUnitsFormatter::formatA(double value, int units, int precision, int zeroFlags, int inputForm,
                                   const wchar_t* decSep) {
  double whole = 0;
  double turns = std::modf(value / kUnitsFormatterTwoPi, &whole);
  // modf keeps the sign, so a negative angle is moved up by one turn: minus a quarter becomes
  // 0.75, or 270 degrees.
  if (turns < 0) turns += 1;
  return _formatA(turns, units, precision, zeroFlags, inputForm, decSep);
}

ZaString ZaUnitsFormatter::formatA_unnorm(double value, int units, int precision, int zeroFlags, int inputForm,
                                          const wchar_t* decSep) {
  // Whole turns and the sign are kept, so three half turns print as 540 degrees rather than 180.
  return _formatA(value / kUnitsFormatterTwoPi, units, precision, zeroFlags, inputForm, decSep);
}

ZaString ZaUnitsFormatter::_formatA(double turns, int units, int precision, int zeroFlags, int inputForm,
                                    const wchar_t* decSep) {
  const int flags = angleFlags(zeroFlags);
  precision = std::max(precision, 0);
  switch (units) {
    case kDegMinSec: return dms(360.0 * turns, std::min(precision, 18));
    case kGrads: return decimalAngle(400.0 * turns, precision, flags, decSep) + L"g";
    case kRadians: return decimalAngle(kUnitsFormatterTwoPi * turns, precision, flags, decSep) + L"r";
    case kSurveyors: return surveyor(turns, precision, inputForm);
    default: return decimalAngle(360.0 * turns, precision, flags, decSep);
  }
}

// ----- ZaUnitsFormatterTool: formatting -----

ZaString ZaUnitsFormatterTool::formatDecimal(double value, int precision, int flags, const wchar_t* decSep,
                                             const wchar_t* thSep) {
  ZaString text = zaDToStr(std::fabs(value), 'f', precision, 0);
  // Without decimals the trailing zeros belong to the number itself, so 100 must not be trimmed to
  // 1.
  if ((flags & 8) && precision > 0) {
    text.trimRight(L'0');
    text.trimRight(L'.');
  }
  // The text is tested as well as the value: 0.999 may have rounded to 1.00, and -2.5 is below 1
  // but starts with 2. A lone 0 stays.
  if ((flags & 4) && value < 1 && text.getLength() > 1 && text[0] == L'0') text.deleteChars(0);
  // The position is taken before the point is replaced, because the new separator may be any text.
  // It comes after the leading zero is removed, which would shift it.
  const int point = text.find(L'.');
  if (given(decSep) && std::wcscmp(decSep, L".") != 0) text.replace(L".", decSep);
  // Grouping is left out when both separators are the same, as the result could not be read.
  const bool grouped = given(thSep) && (!given(decSep) || std::wcscmp(thSep, decSep) != 0);
  if (grouped && std::fabs(value) >= 1000) {
    // Works from right to left so that insertions don't shift the positions still to come:
    // 1234567.5 has its point at 7 and gets separators at 4 and 1.
    for (int pos = (point >= 0 ? point : text.getLength()) - 3; pos > 0; pos -= 3) text.insert(pos, thSep);
  }
  // The sign goes in last, so it is never counted as a digit in the grouping.
  if (value < 0) text.insert(0, L'-');
  return text;
}

bool ZaUnitsFormatterTool::isZero(double value, int precision) {
  // True when the value would print as zero, such as 0.004 at two decimals. Callers pass
  // magnitudes, since any negative value would also pass.
  return value < 0.5 / std::pow(10.0, precision);
}

ZaString ZaUnitsFormatterTool::formatArchitectural(bool negative, int feet, int inches, int numerator,
                                                   int denominator, int flags, int inputForm) {
  ZaString out = negative ? L"-" : L"";
  bool feetShown = false, inchesSuppressed = false;
  if (feet > 0 || !zeroFeetSuppressed(flags)) {
    out += intText(feet) + L"'";
    feetShown = true;
    inchesSuppressed = zeroInchesSuppressed(flags);
  }
  // Zero inches need their own path: the minus goes if feet are zero too, and a 0 is written
  // unless feet already stand and zero inches are hidden.
  if (inches == 0 && numerator == 0) {
    if (negative && feet == 0) out.deleteChars(0);
    if (inchesSuppressed && feetShown) return out;
    if (inputForm == 0 && feetShown) out += L'-';
    return out + L"0" + kInch;
  }
  if (inputForm == 0 && feetShown) out += L'-';
  // A zero before the fraction is needed once feet are shown, as in 1'-0 1/2"; with feet hidden,
  // 1/2" stands alone.
  const bool wholeShown = inches != 0 || feetShown || !zeroFeetSuppressed(flags);
  if (wholeShown) out += intText(inches);
  if (numerator != 0) {
    if (wholeShown) out += inputForm == 0 ? L' ' : L'-';
    out += intText(numerator) + L"/" + intText(denominator);
  }
  return out + kInch;
}

void ZaUnitsFormatterTool::fraction(double value, int& whole, int& numerator, int& denominator, int precision) {
  denominator = 1 << std::clamp(precision, 0, 30);
  // Rounds to the nearest step of 1/denominator. For 2.3 at precision 3 that is 18/8 or 2.25, so
  // whole is 2 and the numerator 2, which the loop below reduces to 1/4.
  double v = std::floor(0.5 + denominator * value) / denominator;
  if (!std::isfinite(v)) v = 0;
  const double w = std::floor(v);
  // Whole parts beyond the int range only come from callers outside the
  // formatters; they are held at its bounds.
  whole = static_cast<int>(std::clamp(w, double(INT_MIN), double(INT_MAX)));
  numerator = static_cast<int>(denominator * (v - w));
  // Halving is enough to reduce fully because the denominator is a power of two. A zero numerator
  // has to skip the loop, which would never end on it.
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
}

// Gives the smallest shown steps per degree: 1 for degrees, 60 for minutes, 3600 for seconds, then
// ten times more for each decimal of a second, so precision 5 gives 36,000.
double ZaUnitsFormatterTool::denominator(int precision) {
  if (precision <= 0) return 1;
  if (precision <= 2) return 60;
  if (precision <= 4) return 3600;
  return 3600 * linear_denominator(precision - 4);
}

double ZaUnitsFormatterTool::base_denominator(int n, double base) {
  double result = 1;
  // Squaring gives the product of n factors in log(n) steps.
  for (; n > 0; n >>= 1, base *= base) {
    if (n & 1) result *= base;
  }
  return result;
}

double ZaUnitsFormatterTool::linear_denominator(int n) { return base_denominator(n, 10); }

void ZaUnitsFormatterTool::decomp(double degrees, double& d, double& m, double& s, int precision) {
  const double r = denominator(precision);
  // Rounding the whole angle first makes the carry reach the degrees: 9.99999 at precision 4
  // becomes 10 and prints as 10d0'0" rather than with 60 seconds.
  double v = roundTo(degrees, r);
  d = std::floor(v);
  // The subtraction may leave 29.999999 for 30 minutes; rounding again keeps the floor from losing
  // a minute.
  v = roundTo((v - d) * 60, r);
  m = std::floor(v);
  s = (v - m) * 60;
}

// Uses the same precision steps as denominator, so the last part written is the one decomp rounded
// to.
ZaString ZaUnitsFormatterTool::format(double d, double m, double s, int precision) {
  ZaString out = wholeText(d) + L"d";
  if (precision <= 0) return out;
  out += wholeText(m) + L"'";
  if (precision <= 2) return out;
  return out + zaDToStr(s, 'f', precision - 4, 0) + kInch;
}
