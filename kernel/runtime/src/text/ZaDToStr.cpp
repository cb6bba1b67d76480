// The three text forms of a double over ZaGdImpl::dtoa, and ZaRoundToLong.
#include "runtime/text/ZaDToStr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaGdtoa.h"

namespace {

// Sequential writer into a caller's buffer.
struct Out {
  // Nothing checks the end of the buffer, so the caller must size it. Counts of zero or less write
  // nothing, which lets the writers below pass differences without testing them.
  char* p;
  void put(char c) { *p++ = c; }
  void put(const char* s, int n) {
    if (n > 0) std::memcpy(p, s, static_cast<std::size_t>(n));
    p += std::max(n, 0);
  }
  void zeros(int n) {
    for (; n > 0; --n) *p++ = '0';
  }
};

// The digits of one value as dtoa gives them.
struct Digits {
  // The value is 0.DIGITS times ten to the power `decpt`: 123.45 gives "12345" with decpt 3.
  // Trailing zeros are missing from the digits, so the writers add them.
  ZaGdtoaBuffer buffer;
  const char* s = nullptr;
  int n = 0;
  int decpt = 0;
  int sign = 0;

  Digits(double value, int mode, int ndigits) {
    char* end = nullptr;
    s = ZaGdImpl::dtoa(buffer, value, mode, ndigits, &decpt, &sign, &end);
    n = static_cast<int>(end - s);
  }
  // dtoa reports infinity and NaN with a decpt of 9999.
  bool special() const { return decpt == 9999; }
};

// Writes '-' for a set sign, then "Infinity" or "NaN" when the value is one.
// Returns true when nothing else is to be written.
bool writeSignOrSpecial(Out& o, const Digits& d) {
  if (d.sign) o.put('-');
  if (d.special()) o.put(d.s, d.n);
  return d.special();
}

// Always writes three exponent digits, enough for any double: -7 gives "e-007", 0 gives "e+000".
void writeExponent(Out& o, char letter, int exponent) {
  o.put(letter);
  o.put(exponent >= 0 ? '+' : '-');
  int e = std::abs(exponent);
  o.put(static_cast<char>('0' + e / 100));
  o.put(static_cast<char>('0' + e / 10 % 10));
  o.put(static_cast<char>('0' + e % 10));
}

char* finish(char* buffer, Out& o) {
  *o.p = '\0';
  // o.p has moved to the end of the text, so the start is returned from `buffer`.
  return buffer;
}

// ---- fixed form

void writeFixedWhole(Out& o, const Digits& d, int places) {
  // Needs decpt >= 1. For 1200 the digits are "12" and decpt is 4, so two zeros fill the whole
  // part. For 12.5 with two places, k is 2 and the rest is "5" plus one zero: "12.50".
  int k = std::min(d.n, d.decpt);
  o.put(d.s, k);
  o.zeros(d.decpt - k);
  if (places == 0) return;
  o.put('.');
  o.put(d.s + k, d.n - k);
  o.zeros(places - (d.n - k));
}

void writeFixedFraction(Out& o, const Digits& d, int places) {
  o.put('0');
  if (places == 0) return;
  o.put('.');
  // Capped at `places` so that a value too small to show gives just zeros. 0.00123 with four
  // places has digits "12" and decpt -2, hence "0.0012".
  int lead = std::min(-d.decpt, places);
  o.zeros(lead);
  o.put(d.s, d.n);
  o.zeros(places - lead - d.n);
}

// ---- general form

void writeGeneralExponent(Out& o, const Digits& d, int precision, char letter, int mode) {
  // For 1e10 with precision 3, mode 1 writes "1.00e+010", mode 2 "1.0e+010" and mode 0 "1e+010".
  o.put(d.s[0]);
  if (d.n == 1) {
    if (mode == 1) {
      o.put('.');
      o.zeros(precision - 1);
    } else if (mode == 2) {
      o.put(".0", 2);
    }
  } else {
    o.put('.');
    o.put(d.s + 1, d.n - 1);
    if (mode == 1) o.zeros(precision - d.n);
  }
  // One digit stands before the point, so the exponent is one less than decpt.
  writeExponent(o, letter, d.decpt - 1);
}

// Needs 1 <= decpt <= precision. For 12 with precision 5, mode 1 gives "12.000", mode 2 "12.0", a
// higher mode "12." and mode 0 "12". A zero may arrive with no digits and decpt 1; the zeros()
// call then writes its "0".
void writeGeneralWhole(Out& o, const Digits& d, int precision, int mode) {
  int k = std::min(d.n, d.decpt);
  o.put(d.s, k);
  o.zeros(d.decpt - k);
  if (d.n > d.decpt) {
    o.put('.');
    o.put(d.s + k, d.n - k);
  } else if (mode == 1) {
    o.put('.');
    o.zeros(precision - d.decpt);
  } else if (mode == 2) {
    o.put(".0", 2);
  } else if (mode > 0) {
    o.put('.');
  }
}

void writeGeneralFraction(Out& o, const Digits& d, int precision, int mode) {
  o.put("0.", 2);
  // The zeros after the point do not count towards the precision: 0.00012 with precision 4 in mode
  // 1 is "0.0001200".
  o.zeros(-d.decpt);
  o.put(d.s, d.n);
  if (mode == 1) o.zeros(precision - d.n);
}

// ---- wide results

ZaString widen(const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  ZaString result;
  if (n == 0) return result;
  // The text is plain ASCII, so each char widens to one wide character.
  wchar_t* w = result.getBufferSetLength(n);
  std::copy(text, text + n, w);
  result.releaseBuffer(n);
  return result;
}

template <class Write>
ZaString formatted(std::size_t size, Write write) {
  // Texts that fit use the stack and larger ones the vector. Both end with this function, so
  // widen() must copy the text before it returns.
  char small[512];
  std::vector<char> big;
  char* b = small;
  if (size > sizeof small) {
    big.resize(size);
    b = big.data();
  }
  return widen(write(b));
}

}  // namespace

char* zaFltToF(char* buffer, double value, int precision) {
  int places = std::max(precision, 0);
  // Mode 5 counts digits after the decimal point, while the other two forms use mode 2, which
  // counts significant digits. A zero comes back as "0" with decpt 1 and so takes the whole-number
  // path.
  Digits d(value, 5, places);
  Out o{buffer};
  if (!writeSignOrSpecial(o, d)) {
    if (d.decpt >= 1)
      writeFixedWhole(o, d, places);
    else
      writeFixedFraction(o, d, places);
  }
  return finish(buffer, o);
}

char* zaFltToE(char* buffer, double value, int precision, char letter) {
  int places = std::max(precision, 0);
  // One more digit than `places`, for the one before the point: 1234.5 with two places gives
  // "123", decpt 4, and so "1.23e+003".
  Digits d(value, 2, places + 1);
  Out o{buffer};
  if (!writeSignOrSpecial(o, d)) {
    o.put(d.s[0]);
    if (places > 0) {
      o.put('.');
      o.put(d.s + 1, d.n - 1);
      o.zeros(places - (d.n - 1));
    }
    writeExponent(o, letter, d.decpt - 1);
  }
  return finish(buffer, o);
}

char* zaFltToG(char* buffer, double value, int precision, char letter, int mode) {
  precision = std::max(precision, 1);
  Digits d(value, 2, precision);
  Out o{buffer};
  if (!writeSignOrSpecial(o, d)) {
    // dtoa drops trailing zeros except the lone "0" of a zero value.
    if (mode != 1 && d.n == 1 && d.s[0] == '0') d.n = 0;
    // 0.0001 has decpt -3 and stays plain, while 0.00001 has -4 and gets an exponent. At the other
    // end, with precision 3, 100 stays plain and 1000 (decpt 4) does not.
    if (d.decpt < -3 || d.decpt > precision)
      writeGeneralExponent(o, d, precision, letter, mode);
    else if (d.decpt >= 1)
      writeGeneralWhole(o, d, precision, mode);
    else
      writeGeneralFraction(o, d, precision, mode);
  }
  return finish(buffer, o);
}

char* zaDToStr(char* buffer, double value, char format, int precision, int mode) {
  // For 'e' and 'E' the format is itself the exponent letter; 'g' and 'G' are translated to it.
  // Anything else throws, including 'F'.
  switch (format) {
    case 'f': return zaFltToF(buffer, value, precision);
    case 'e':
    case 'E': return zaFltToE(buffer, value, precision, format);
    case 'g': return zaFltToG(buffer, value, precision, 'e', mode);
    case 'G': return zaFltToG(buffer, value, precision, 'E', mode);
    default: throw ZaError(eInvalidInput);
  }
}

ZaString zaFltToF(double value, int precision) {
  return formatted(zaFltToFBufferSize(precision), [&](char* b) { return zaFltToF(b, value, precision); });
}

ZaString zaFltToE(double value, int precision, char letter) {
  return formatted(zaFltToEGBufferSize(precision),
                   [&](char* b) { return zaFltToE(b, value, precision, letter); });
}

ZaString zaFltToG(double value, int precision, char letter, int mode) {
  return formatted(zaFltToEGBufferSize(precision),
                   [&](char* b) { return zaFltToG(b, value, precision, letter, mode); });
}

ZaString zaDToStr(double value, char format, int precision, int mode) {
  // The larger of the two sizes serves whichever format is chosen.
  std::size_t size = std::max(zaFltToFBufferSize(precision), zaFltToEGBufferSize(precision));
  return formatted(size, [&](char* b) { return zaDToStr(b, value, format, precision, mode); });
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. NaN gives INT64_MIN, which is also
// the result for -2^63, so the caller cannot tell the two apart.
std::int64_t ZaRoundToLong(double value) {
  constexpr double kTwo63 = 9223372036854775808.0;
  if (std::isnan(value)) return INT64_MIN;
  double w = value >= 0 ? value + 0.5 : value - 0.5;
  // 2^63 is exact as a double but INT64_MAX is not, so the upper test is >= against 2^63. -2^63
  // itself fits and passes; infinities throw. The cast would be undefined outside this range.
  if (w >= kTwo63 || w < -kTwo63) throw ZaError(eArithmeticOverflow);
  return static_cast<std::int64_t>(w);
}
