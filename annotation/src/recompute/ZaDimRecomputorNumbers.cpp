// One number of a dimension text in the drawing's unit forms: scientific,
// decimal, engineering, architectural and fractional, with rounding, zero
// suppression, decimal separator and stacked fractions.
#include "annotation/recompute/ZaDimRecomputor.h"

#include <climits>
#include <cmath>

#include "runtime/text/ZaDToStr.h"

namespace za_dim_numbers {
// Turns one number into dimension text. formatDimStr picks the form by unit code and passes the
// work on, except that it splits engineering values into feet and inches itself and sends only the
// inches through the decimal form. Rounding comes before any splitting, so a value that rounds up
// to a whole foot or inch carries over. The fractional and architectural forms share splitFraction
// and fractionText. No recomputor member is read: everything arrives as arguments and the result
// leaves through text.
double floorOf(double x) { return std::fabs(x) >= 4503599627370496.0 ? x : std::floor(x); }

/// Rounding of the decimal and engineering forms: to the step (ties to the
/// even multiple), then to the precision's step when that is coarser.
double roundDecimal(double value, double rnd, short precision) {
  rnd = std::fabs(rnd);
  if (rnd > 1e-10) {
    const double q = value / rnd;
    double f = floorOf(q);
    const double m = std::fmod(value, rnd);
    // A tie is a remainder within 1e-10 of half a step. For positive values with a step of 1, 2.5
    // stays at 2 because its quotient is even, while 3.5 goes to 4.
    if (std::fabs(rnd / 2 - m) > 1e-10) {
      if (q - f > 0.5) f += 1;
    } else if (std::fmod(std::trunc(q), 2.0) != 0.0) {
      f += 1;
    }
    value = f * rnd;
  }
  const double step = std::pow(0.1, precision);
  // Skipped when the rounding step is at least as coarse as the precision. The added 1e-10 lifts
  // values that binary storage leaves just under a tie: 0.125 at precision 2 becomes 0.13.
  if (step > rnd) {
    const double h = (value + 1e-10) / step;
    double f = floorOf(h);
    if (h - f >= 0.5) f += 1;
    value = step * f;
  }
  return value;
}

// Ties go toward positive infinity: with a step of 1, 2.5 gives 3 and -2.5 gives -2. A step near
// zero returns the value unchanged.
double halfUp(double value, double rnd) {
  if (!(std::fabs(rnd) > 1e-10)) return value;
  const double q = value / rnd;
  double f = floorOf(q);
  if (q - f >= 0.5) f += 1;
  return f * rnd;
}

/// A whole count that fits the forms' 32-bit integers; larger values are
/// clamped, which keeps the text finite for absurd inputs.
int toInt(double v) {
  // Only NaN differs from itself; converting it to int would be undefined, so it becomes 0.
  if (!(v == v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

// Holds the magnitude with the sign apart, since a whole part of 0 could not carry a minus. A num
// of 0 means there is no fraction to print.
struct Fraction {
  bool negative = false;
  int whole = 0;
  int num = 0;
  int den = 1;
};

/// Steps 1 to 4 of the fractional form: rounded, split and reduced.
Fraction splitFraction(double value, double rnd, short precision) {
  Fraction f;
  value = halfUp(value, rnd);
  // The sign is read after rounding, so -0.2 with a step of 1 becomes a plain 0.
  f.negative = value < 0;
  value = std::fabs(value);
  // Precision is the power of two of the denominator, limited to 0 through 8, so the finest
  // fraction is 1/256.
  const int p = precision < 0 ? 0 : (precision > 8 ? 8 : precision);
  double den = std::ldexp(1.0, p);
  // Rounding to whole parts before splitting lets the fraction carry. At precision 3, 2.4 becomes
  // 19 eighths, or 2 and 3/8, while 2.97 becomes 24 eighths and so 3 with no fraction.
  const double n = halfUp(value * den, 1.0);
  const double whole = floorOf(n / den);
  double num = halfUp((n / den - whole) * den, 1.0);
  while (num != 0 && std::fmod(num, 2.0) == 0) num /= 2, den /= 2;
  f.whole = toInt(whole);
  f.num = toInt(num);
  f.den = toInt(den);
  return f;
}

// Variable arguments are not type-checked: each must match its format code, and a ZaString has to
// be passed as c_str() for %ls.
ZaString fmt(const wchar_t* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  ZaString out;
  out.formatV(pattern, args);
  va_end(args);
  return out;
}

/// The fraction num/den after an optional whole number (`withWhole`).
ZaString fractionText(bool withWhole, int whole, int num, int den, short fracStyle, bool escapedSlash,
                      bool plainFraction, double heightFactor) {
  const ZaString h = zaDToStr(heightFactor, 'f', 6, 0);
  // The escaped slash takes precedence over the plain fraction, and both over fracStyle. Only
  // styles 0 and 1 emit MText stacking codes; there the whole number needs no space before the
  // fraction.
  if (escapedSlash) return withWhole ? fmt(L"%i %i\\/%i", whole, num, den) : fmt(L"%i\\/%i", num, den);
  if (plainFraction) return withWhole ? fmt(L"%i %i/%i", whole, num, den) : fmt(L"%i/%i", num, den);
  switch (fracStyle) {
    case 0:
      return withWhole ? fmt(L"%i{\\H%lsx;\\S%i/%i;}", whole, h.c_str(), num, den)
                       : fmt(L"{\\H%lsx;\\S%i/%i;}", h.c_str(), num, den);
    case 1:
      return withWhole ? fmt(L"%i{\\H%lsx;\\S%i#%i;}", whole, h.c_str(), num, den)
                       : fmt(L"{\\H%lsx;\\S%i#%i;}", h.c_str(), num, den);
    case 2:
      return withWhole ? fmt(L"%i %i/%i", whole, num, den) : fmt(L"%i/%i", num, den);
    default:
      // An unknown style gives an empty text, which formatDimArcStr checks for before adding its
      // inch mark.
      return ZaString();
  }
}
}  // namespace za_dim_numbers

void ZaDimRecomputor::formatDimStr(ZaString& text, double value, short unit, short precision, double rnd, short zin,
                                   wchar_t decSep, short fracStyle, bool escapedSlash, bool plainFraction,
                                   double heightFactor) {
  namespace n = za_dim_numbers;
  text = ZaString();
  // Bits 4 and 8 drop leading and trailing zeros. The low two bits govern feet and inches: 0 drops
  // both when zero, 1 keeps both, 2 keeps only zero feet and 3 keeps only zero inches.
  const bool leading = (zin & 4) != 0, trailing = (zin & 8) != 0;
  switch (unit) {
    case 1:
      formatDimScientStr(text, precision, value, rnd);
      break;
    case 2:
    case 6:
      formatDimDecStr(text, leading, trailing, precision, value, rnd, decSep);
      break;
    case 3: {
      // Rounded before the split so that 11.999 at precision 2 becomes 1 foot rather than 0 feet
      // and 12.00 inches.
      value = n::roundDecimal(value, rnd, precision);
      const int feet = n::toInt(n::floorOf(value / 12.0));
      const double inches = std::fmod(value, 12.0);
      ZaString inchText;
      formatDimDecStr(inchText, leading, trailing, precision, inches, rnd, L'.');
      if ((zin & 3) == 0 || (zin & 3) == 3) {
        if (feet == 0) {
          text = inchText + ZaString(L"\"");
          break;
        }
      }
      // The tolerance treats the tiny remainder that rounding can leave as zero inches. At
      // precision 1, 30 gives 2'-6.0".
      if (std::fabs(inches) > 1e-10 || (zin & 1)) text = n::fmt(L"%i'-%ls\"", feet, inchText.c_str());
      else text = n::fmt(L"%i'", feet);
      break;
    }
    case 4:
      formatDimArcStr(text, precision, value, rnd, fracStyle, escapedSlash, plainFraction,
                      (zin & 3) == 0 || (zin & 3) == 3, (zin & 1) == 0, heightFactor);
      break;
    case 5:
      formatDimFracStr(text, precision, value, rnd, fracStyle, escapedSlash, plainFraction, heightFactor);
      break;
    case 7:
      // Same as unit 5, but with style 2 forced, so the fraction is never stacked.
      formatDimFracStr(text, precision, value, rnd, 2, escapedSlash, plainFraction, heightFactor);
      break;
    default:
      break;
  }
}

void ZaDimRecomputor::formatDimDecStr(ZaString& text, bool suppressLeading, bool suppressTrailing, short precision,
                                      double value, double rnd, wchar_t decSep) {
  namespace n = za_dim_numbers;
  const short p = precision < 0 ? 0 : (precision > 16 ? 16 : precision);
  value = n::roundDecimal(value, rnd, p);
  std::wstring s = zaDToStr(value, 'f', p, 0).c_str();
  // A value rounded to zero loses its sign.
  if (!s.empty() && s[0] == L'-' && s.find_first_not_of(L"-0.") == std::wstring::npos) s.erase(0, 1);
  if (suppressLeading) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == L'0') ++i;
    s.erase(0, i);
  }
  // Needs a decimal point, so the zeros of 100 survive at precision 0. 12.500 becomes 12.5, and
  // 12.000 loses its point as well.
  if (suppressTrailing && p > 0 && s.find(L'.') != std::wstring::npos) {
    while (!s.empty() && s.back() == L'0') s.pop_back();
    if (!s.empty() && s.back() == L'.') s.pop_back();
  }
  // With both suppressions, 0.00 is trimmed down to nothing, and a zero still has to print.
  if (s.empty()) s = L"0";
  // Replaced last, because the trimming above looks for a point. A separator of 0 keeps the point.
  if (decSep != 0)
    for (wchar_t& c : s)
      if (c == L'.') c = decSep;
  text = ZaString(s.c_str());
}

void ZaDimRecomputor::formatDimFracStr(ZaString& text, short precision, double value, double rnd, short fracStyle,
                                       bool escapedSlash, bool plainFraction, double heightFactor) {
  namespace n = za_dim_numbers;
  n::Fraction f = n::splitFraction(value, rnd, precision);
  // The sign goes on the whole number; a fraction alone carries it itself.
  if (f.negative && f.whole == 0 && f.num != 0) f.num = -f.num;
  const int whole = f.negative ? -f.whole : f.whole;
  // Whole results stop here, so zero prints as 0. Otherwise -0.5 gives a numerator of -1 with no
  // whole number, and -2.375 at precision 3 gives -2 and 3/8.
  if (f.num == 0) {
    text = n::fmt(L"%i", whole);
    return;
  }
  text = n::fractionText(whole != 0, whole, f.num, f.den, fracStyle, escapedSlash, plainFraction, heightFactor);
}

void ZaDimRecomputor::formatDimArcStr(ZaString& text, short precision, double value, double rnd, short fracStyle,
                                      bool escapedSlash, bool plainFraction, bool suppressZeroFeet,
                                      bool suppressZeroInches, double heightFactor) {
  namespace n = za_dim_numbers;
  const n::Fraction f = n::splitFraction(value, rnd, precision);
  // Feet and inches of a negative value: the sign once, in front.
  const ZaString sign = f.negative && (f.whole != 0 || f.num != 0) ? ZaString(L"-") : ZaString();
  // The whole part counts inches: 30.5 gives 2 feet, 6 inches and 1/2.
  const int feet = f.whole / 12;
  const int inches = f.whole - 12 * feet;
  ZaString inchText;
  if (f.num != 0) {
    // A zero inch count is left out only when feet are suppressed too and neither slash flag is
    // set: 0.5 then prints as 1/2", but as 0 1/2" with plainFraction.
    const bool withNumber = escapedSlash || plainFraction || inches != 0 || feet > 0 || !suppressZeroFeet;
    inchText = n::fractionText(withNumber, inches, f.num, f.den, fracStyle, escapedSlash, plainFraction, heightFactor);
    if (!inchText.isEmpty() || fracStyle <= 2 || escapedSlash || plainFraction) inchText += L"\"";
  } else if (!(inches == 0 && suppressZeroInches)) {
    inchText = n::fmt(L"%i\"", inches);
  }
  // 24 gives 2' when zero inches are suppressed and 2'-0" when they are kept.
  if (feet != 0 || !suppressZeroFeet) {
    text = n::fmt(L"%i'", feet);
    if (!inchText.isEmpty()) text += ZaString(L"-") + inchText;
  } else {
    text = inchText;
  }
  // A zero with both feet and inches suppressed would otherwise print nothing.
  if (text.isEmpty()) text = L"0\"";
  text = sign + text;
}

void ZaDimRecomputor::formatDimScientStr(ZaString& text, short precision, double value, double rnd) {
  const short p = precision < 0 ? 0 : (precision > 16 ? 16 : precision);
  std::wstring s = zaDToStr(za_dim_numbers::halfUp(value, rnd), 'E', p, 0).c_str();
  const std::size_t e = s.find(L'E');
  // Shortens a three-digit exponent that starts with zero, so E+005 becomes E+05 while E+123 is
  // kept.
  if (e != std::wstring::npos && e + 4 < s.size() + 1 && s.size() - e == 5 && s[e + 2] == L'0') s.erase(e + 2, 1);
  text = ZaString(s.c_str());
}
