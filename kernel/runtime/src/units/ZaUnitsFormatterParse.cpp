// Parsing of typed lengths and angles and of the integers of colour texts.
// Every refusal is ZaError(eInvalidInput); the texts are never changed.
#include <cmath>
#include <string>

#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/units/ZaUnitsFormatter.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kParseTwoPi = 6.283185307179586;
constexpr wchar_t kParseInch = L'"';

[[noreturn]] void reject() { throw ZaError(eInvalidInput); }

void skipDigits(const wchar_t*& p) {
  while (ZaUnitsFormatterTool::digit(*p)) ++p;
}

bool isWhole(double v) { return v == std::floor(v); }

bool skipOne(const wchar_t*& p, wchar_t a, wchar_t b = 0) {
  if (*p == 0 || (*p != a && *p != b)) return false;
  ++p;
  return true;
}

// A fraction's numerator and denominator: the denominator neither zero nor
// negative, and above a non-negative numerator unless `improper` allows it.
void checkFraction(double numerator, double denominator, bool improper) {
  if (std::fabs(denominator) < 1e-10 || denominator < 0) reject();
  if (!improper && (numerator < 0 || !(denominator > numerator))) reject();
}

// "/" and a denominator after `numerator`; one inch mark may follow.
double fractionAfter(const wchar_t*& p, double numerator, bool improper) {
  if (!skipOne(p, L'/')) reject();
  const double denominator = ZaUnitsFormatterTool::integer(p);
  checkFraction(numerator, denominator, improper);
  return denominator;
}

// A copy of the number reader for the parsers of this file.
double numberEx(const wchar_t*& p, bool* hadPoint = nullptr, bool* hadExponent = nullptr) {
  return ZaUnitsFormatterTool::number(p, hadPoint, hadExponent);
}

struct LengthParts {
  double whole = 0;
  double numerator = 0;
  double denominator = 0;
};

// Inches after a foot mark: "6", "6 1/2", "6-1/2", "1/2", each with an
// optional inch mark.
LengthParts inchesAfterFeet(const wchar_t*& p) {
  LengthParts in;
  skipOne(p, L' ', L'-');
  bool point = false;
  in.whole = numberEx(p, &point);
  if (*p == L'/') {
    if (!isWhole(in.whole)) reject();
    in.numerator = in.whole;
    in.whole = 0;
    in.denominator = fractionAfter(p, in.numerator, false);
  } else if (skipOne(p, L' ', L'-')) {
    if (point) reject();
    in.numerator = ZaUnitsFormatterTool::integer(p);
    in.denominator = fractionAfter(p, in.numerator, false);
    if (!isWhole(in.whole)) reject();
  }
  if (in.whole >= 12) reject();
  skipOne(p, kParseInch);
  return in;
}

LengthParts feetAndInches(const wchar_t*& p, double feet) {
  LengthParts in;
  if (*p != 0) in = inchesAfterFeet(p);
  const bool anyInches = in.whole != 0 || in.numerator != 0 || in.denominator != 0;
  if (std::fabs(feet - std::floor(feet)) > 1e-10 && anyInches) reject();
  in.whole += 12 * feet;
  return in;
}

// The length after its sign: a number, then feet and inches, a fraction or a
// whole number with a fraction.
LengthParts unsignedLength(const wchar_t*& p) {
  LengthParts parts;
  parts.whole = numberEx(p);
  if (skipOne(p, L'\'')) return feetAndInches(p, parts.whole);
  if (*p == L'/') {
    if (!isWhole(parts.whole)) reject();
    parts.numerator = parts.whole;
    parts.whole = 0;
    parts.denominator = fractionAfter(p, parts.numerator, true);
  } else if (skipOne(p, L' ', L'-')) {
    parts.numerator = ZaUnitsFormatterTool::integer(p);
    parts.denominator = fractionAfter(p, parts.numerator, false);
  }
  skipOne(p, kParseInch);
  return parts;
}

double finiteOrReject(double v) {
  if (!std::isfinite(v)) reject();
  return v;
}

// One part of degrees, minutes and seconds as read.
struct AnglePart {
  double value = 0;
  bool given = false;
  bool point = false;
};

// Stores a part; a part given twice is refused.
void setPart(AnglePart& part, double value, bool point) {
  if (part.given) reject();
  part = {value, true, point};
}

// Reads the numbers of a degree text into their parts; a bare number ends it.
void readAngleParts(const wchar_t*& p, AnglePart& d, AnglePart& m, AnglePart& s, AnglePart& bare) {
  for (int i = 0; i < 3 && (ZaUnitsFormatterTool::digit(*p) || *p == L'.'); ++i) {
    bool point = false;
    const double v = numberEx(p, &point);
    if (*p == L'd' || *p == L'D') {
      if (m.given || s.given) reject();
      setPart(d, v, point);
    } else if (*p == L'\'') {
      if (s.given) reject();
      setPart(m, v, point);
    } else if (*p == kParseInch) {
      setPart(s, v, point);
    } else {
      bare = {v, true, point};
      return;
    }
    ++p;
  }
}

// A bearing after "N" or "S": the angle, then "E" or "W"; in degrees.
double bearing(const wchar_t*& p, std::wstring& text, bool north, bool strict) {
  if (*p == 0) return north ? 90 : 270;
  skipOne(p, L' ');
  // A closing "E" must not be read as the angle's exponent.
  wchar_t& last = text.back();
  const wchar_t saved = last;
  if (last == L'E' || last == L'e') last = L'T';
  double a = 0;
  try {
    a = ZaUnitsFormatterTool::angle(p, strict);
  } catch (...) {
    last = saved;
    throw;
  }
  last = saved;
  if (std::fabs(a) > 90) reject();
  skipOne(p, L' ');
  const double axis = north ? 90 : 270;
  if (skipOne(p, L'E', L'e')) return north ? axis - a : axis + a;
  if (skipOne(p, L'W', L'w')) return north ? axis + a : axis - a;
  reject();
}

// The value after the sign, in the unit that follows it.
double angleValue(const wchar_t*& p, std::wstring& text, bool strict) {
  switch (*p) {
    case L'E': case L'e': ++p; if (*p) reject(); return 0;
    case L'W': case L'w': ++p; if (*p) reject(); return 180;
    case L'N': case L'n': ++p; return bearing(p, text, true, strict);
    case L'S': case L's': ++p; return bearing(p, text, false, strict);
    default: return ZaUnitsFormatterTool::angle(p, strict);
  }
}

// Radians of `value` in the unit letter at `p` (none or "d" for degrees).
double toRadians(const wchar_t*& p, double value) {
  skipOne(p, L' ');
  double radians = 0;
  switch (*p) {
    case 0: return value / 180 * kPi;
    case L'd': case L'D': radians = value / 180 * kPi; break;
    case L'g': case L'G': radians = value / 200 * kPi; break;
    case L'r': case L'R': radians = value; break;
    default: reject();
  }
  ++p;
  return radians;
}

std::wstring trimmed(const ZaString& string) {
  const std::wstring text = string.c_str();
  const wchar_t* space = L" \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}
}  // namespace

// ----- ZaUnitsFormatter -----

double ZaUnitsFormatter::unformatL(const ZaString& string) {
  const wchar_t* p = string.c_str();
  while (*p == L' ') ++p;
  const wchar_t first = *p;
  skipOne(p, L'+', L'-');
  if (*p == 0) reject();
  const LengthParts parts = unsignedLength(p);
  if (*p != 0) reject();
  double result = parts.whole;
  if (parts.denominator != 0) result += parts.numerator / parts.denominator;
  return finiteOrReject(first == L'-' ? -result : result);
}

double ZaUnitsFormatter::unformatA(const ZaString& string) {
  double whole = 0;
  double radians = std::modf(unformatA_unnorm(string, false) / kParseTwoPi, &whole) * kParseTwoPi;
  if (radians < 0) radians += kParseTwoPi;
  // A tiny negative angle lands on 2π itself, which is the start of the turn.
  return radians >= kParseTwoPi ? 0.0 : radians;
}

double ZaUnitsFormatter::unformatA_unnorm(const ZaString& string, bool strict) {
  std::wstring text = trimmed(string);
  const wchar_t* p = text.c_str();
  bool negative = false;
  for (; *p == L' ' || *p == L'+' || *p == L'-'; ++p) negative ^= *p == L'-';
  const double value = angleValue(p, text, strict);
  const double radians = toRadians(p, value);
  if (*p != 0) reject();
  return finiteOrReject(negative ? -radians : radians);
}

// ----- ZaUnitsFormatterTool: parsing -----

bool ZaUnitsFormatterTool::digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool ZaUnitsFormatterTool::negative(const wchar_t*& cursor) {
  skipOne(cursor, L'+');
  return skipOne(cursor, L'-');
}

double ZaUnitsFormatterTool::integer(const wchar_t*& cursor) {
  const wchar_t* start = cursor;
  skipDigits(cursor);
  if (cursor == start) reject();
  return zaStrToD(std::wstring(start, cursor).c_str());
}

double ZaUnitsFormatterTool::number(const wchar_t*& cursor, bool* hadPoint, bool* hadExponent) {
  const wchar_t* start = cursor;
  skipDigits(cursor);
  bool digits = cursor != start;
  const bool point = skipOne(cursor, L'.');
  const wchar_t* fraction = cursor;
  skipDigits(cursor);
  digits |= cursor != fraction;
  if (!digits) {
    cursor = start;
    reject();
  }
  // The standard reader takes the same digits, point and exponent; a letter
  // without exponent digits is passed over.
  const double value = zaStrToD(start);
  const bool exponent = skipOne(cursor, L'e', L'E');
  if (exponent) {
    skipOne(cursor, L'+', L'-');
    skipDigits(cursor);
  }
  if (hadPoint) *hadPoint = point;
  if (hadExponent) *hadExponent = exponent;
  return value;
}

double ZaUnitsFormatterTool::angle(const wchar_t*& cursor, bool strict) {
  const bool minus = skipOne(cursor, L'-');
  if (!minus) skipOne(cursor, L'+');
  AnglePart d, m, s, bare;
  readAngleParts(cursor, d, m, s, bare);
  double value = bare.value;
  if (bare.given && (d.given || m.given || s.given)) reject();
  if (!bare.given) {
    if (!d.given && !m.given && !s.given) reject();
    if (strict && ((m.given && d.point) || (s.given && (d.point || m.point)))) reject();
    value = d.value + m.value / 60 + s.value / 3600;
  }
  return minus ? -value : value;
}

int ZaUnitsFormatterTool::toInt(const ZaString& text, int min, int max) {
  const wchar_t* p = text.c_str();
  const bool minus = skipOne(p, L'-');
  if (!minus) skipOne(p, L'+');
  const wchar_t* start = p;
  long long value = 0;
  for (; digit(*p); ++p) {
    value = value * 10 + (*p - L'0');
    if (value > 1LL << 32) reject();
  }
  if (p == start || *p != 0) reject();
  if (minus) value = -value;
  if (value < min || value > max) reject();
  return static_cast<int>(value);
}
