// Upper estimate of the length of a printf-style result, used by the strings'
// format functions to size their buffer before printing.
#pragma once

#include <cstdarg>
#include <cstring>
#include <cwchar>

namespace ZaFormatLength {

/// Reads a decimal number at `p` and moves past it.
template <class Ch>
int readNumber(const Ch*& p) {
  int n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
  return n;
}

/// Length in characters of a string argument, at least 1; 6 for null.
inline int stringArgLength(va_list& args, bool wide) {
  if (wide) {
    const wchar_t* s = va_arg(args, const wchar_t*);
    return s ? (std::wcslen(s) ? static_cast<int>(std::wcslen(s)) : 1) : 6;
  }
  const char* s = va_arg(args, const char*);
  return s ? (std::strlen(s) ? static_cast<int>(std::strlen(s)) : 1) : 6;
}

struct Conversion {
  int width = 0;
  int precision = 0;
  bool is64 = false;
  bool isLong = false;
  bool isShort = false;
};

inline int larger(int a, int b) { return a > b ? a : b; }

/// Item length of one conversion character; consumes its argument.
template <class Ch>
int itemLength(Ch conv, const Conversion& s, va_list& args) {
  switch (conv) {
    case 'c': case 'C':
      (void)va_arg(args, int);
      return larger(2, s.width);
    case 's': case 'S': {
      bool wide = conv == 'S' || s.isLong;
      int n = stringArgLength(args, wide);
      if (s.precision > 0 && s.precision < n) n = s.precision;
      return larger(n, s.width);
    }
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
      if (s.is64) (void)va_arg(args, long long);
      else if (s.isLong) (void)va_arg(args, long);
      else (void)va_arg(args, int);
      return larger(32, s.width + s.precision);
    case 'e': case 'E': case 'g': case 'G':
      (void)va_arg(args, double);
      return larger(128, s.width + s.precision);
    case 'f':
      (void)va_arg(args, double);
      return larger(128, s.precision + 319);
    case 'a': case 'A':
      (void)va_arg(args, double);
      return 128;
    case 'p':
      (void)va_arg(args, void*);
      return larger(32, s.width + s.precision);
    case 'n':
      (void)va_arg(args, void*);
      return 0;
    default:
      return 0;
  }
}

/// Reads flags, width, precision and size prefix after a '%'.
template <class Ch>
Conversion readConversion(const Ch*& p, va_list& args, int& total) {
  Conversion s;
  bool starWidth = false;
  for (;; ++p) {
    if (*p == '#') total += 2;
    else if (*p == '*') { s.width = va_arg(args, int); starWidth = true; }
    else if (*p != '+' && *p != '-' && *p != ' ' && *p != '0') break;
  }
  if (!starWidth) s.width = readNumber(p);
  if (*p == '.') {
    ++p;
    if (*p == '*') { s.precision = va_arg(args, int); ++p; }
    else s.precision = readNumber(p);
  }
  if (p[0] == 'I' && p[1] == '6' && p[2] == '4') { s.is64 = true; p += 3; }
  else if (p[0] == 'l' && p[1] == 'l') { s.is64 = true; p += 2; }
  else if (*p == 'l') { s.isLong = true; ++p; }
  else if (*p == 'h') { s.isShort = true; ++p; }
  else if (*p == 'F' || *p == 'L' || *p == 'N') ++p;
  return s;
}

/// The estimate: every plain character and "%%" counts `plainWeight`, each
/// conversion its item length. The caller's argument list is not consumed.
template <class Ch>
int estimate(const Ch* fmt, va_list callerArgs, int plainWeight) {
  va_list args;
  va_copy(args, callerArgs);
  int total = 0;
  for (const Ch* p = fmt; *p;) {
    if (*p != '%' || p[1] == '%') {
      total += plainWeight;
      p += (*p == '%') ? 2 : 1;
      continue;
    }
    ++p;
    Conversion s = readConversion(p, args, total);
    if (!*p) break;
    total += itemLength(*p++, s, args);
  }
  va_end(args);
  return total;
}

}  // namespace ZaFormatLength
