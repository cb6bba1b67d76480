// Decimal text to double: the accepted syntax is scanned here, the correctly
// rounded conversion is the standard library's.
#include "runtime/text/ZaStrToD.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Digits kept for the conversion. A rounding boundary between two doubles
// has at most 768 significant digits, so the digits past these only decide
// whether the value lies above such a boundary: one sticky '1' stands for them.
constexpr int kKeptDigits = 800;
// An exponent beyond this (or with more than 8 significant digits) counts as
// this, which is enough to overflow or underflow any mantissa.
constexpr long kExponentCap = 19999;
// A kept mantissa times 10^kScaleCap is beyond every double either way.
constexpr std::int64_t kScaleCap = 100000;

// The significant digits read so far: the value is digits × 10^scale.
struct Mantissa {
  char digits[kKeptDigits + 1];
  int count = 0;
  bool dropped = false;
  std::int64_t scale = 0;

  void addWhole(int d) {
    if (count == 0 && d == 0) return;
    if (count < kKeptDigits) {
      digits[count++] = static_cast<char>('0' + d);
    } else {
      ++scale;
      dropped |= d != 0;
    }
  }
  void addFraction(int d) {
    if (count == 0 && d == 0) {
      --scale;
    } else if (count < kKeptDigits) {
      digits[count++] = static_cast<char>('0' + d);
      --scale;
    } else {
      dropped |= d != 0;
    }
  }
};

template <class C>
bool isDigit(C c) {
  return c >= C('0') && c <= C('9');
}

template <class C>
bool isSpace(C c) {
  return c == C(' ') || (c >= C('\t') && c <= C('\r'));
}

// Reads an exponent at `s` into `*exponent`; returns the position after it,
// or `s` itself when no digit follows the letter and its sign.
template <class C>
const C* readExponent(const C* s, long* exponent) {
  const C* p = s + 1;
  bool negative = *p == C('-');
  if (*p == C('-') || *p == C('+')) ++p;
  if (!isDigit(*p)) return s;
  while (*p == C('0')) ++p;
  const C* first = p;
  long value = 0;
  for (; isDigit(*p); ++p)
    if (p - first < 9) value = value * 10 + (*p - C('0'));
  if (p - first > 8 || value > kExponentCap) value = kExponentCap;
  *exponent = negative ? -value : value;
  return p;
}

double toDouble(Mantissa& m) {
  if (m.dropped) {
    m.digits[m.count++] = '1';
    --m.scale;
  }
  std::int64_t scale = std::clamp(m.scale, -kScaleCap, kScaleCap);
  char text[kKeptDigits + 32];
  char* p = std::copy(m.digits, m.digits + m.count, text);
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, scale).ptr;
  double value = 0;
  if (std::from_chars(text, p, value).ec == std::errc::result_out_of_range)
    value = m.count + scale > 0 ? HUGE_VAL : 0.0;
  return value;
}

template <class C>
double parse(const C* text, const C** end) {
  const C* s = text;
  while (isSpace(*s)) ++s;
  bool negative = *s == C('-');
  if (*s == C('-') || *s == C('+')) ++s;
  Mantissa m;
  bool any = false;
  for (; isDigit(*s); ++s, any = true) m.addWhole(*s - C('0'));
  if (*s == C('.'))
    for (++s; isDigit(*s); ++s, any = true) m.addFraction(*s - C('0'));
  if (!any) {
    if (end) *end = text;
    return 0.0;
  }
  long exponent = 0;
  if (*s == C('e') || *s == C('E')) s = readExponent(s, &exponent);
  if (end) *end = s;
  m.scale += exponent;
  double value = m.count == 0 ? 0.0 : toDouble(m);
  return negative ? -value : value;
}

}  // namespace

double zaStrToD(const char* text, const char** end) { return parse(text, end); }

double zaStrToD(const wchar_t* text, const wchar_t** end) { return parse(text, end); }

double zaStrToD(const ZaString& text) { return zaStrToD(text.c_str()); }
