// The format-code helpers of typed values and the classic-locale picture
// printer and scanner they use (the process's locale never decides a
// decimal separator here).
#include "fields/ZaValueFormatCodes.h"

#include <charconv>
#include <cmath>
#include <cwctype>

#include "runtime/text/ZaDToStr.h"
#include "runtime/text/ZaStrToD.h"

namespace ZaValueFormatting {

bool replaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to) {
  // An empty search text is found at every position, so the loop below would not end.
  if (from.empty()) return false;
  bool any = false;
  // The search goes on after the inserted text. Without that, replacing "d" by "%#d" would find
  // its own result again and again.
  for (std::size_t at = s.find(from); at != std::wstring::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
    any = true;
  }
  return any;
}

int extractFormatValue(std::wstring& fmt, const wchar_t* code, int def) {
  const std::size_t at = fmt.find(code);
  const std::size_t len = std::wcslen(code);
  // Without a digit directly after the code, fmt stays untouched and the default is returned. The
  // caller then still has the code in its format.
  if (at == std::wstring::npos || at + len >= fmt.size() || !std::iswdigit(fmt[at + len])) return def;
  std::size_t end = at + len;
  long long n = 0;
  while (end < fmt.size() && std::iswdigit(fmt[end])) {
    // Digits beyond the ninth significant one are skipped but still erased. The largest result is
    // 999999999, which fits an int.
    if (n < 100000000) n = n * 10 + (fmt[end] - L'0');
    ++end;
  }
  fmt.erase(at, end - at);
  return int(n);
}

bool isEscaped(const std::wstring& s, int pos) {
  int n = 0;
  for (int i = pos - 1; i >= 0 && s[std::size_t(i)] == L'\\'; --i) ++n;
  // Backslashes pair up from the left, so only an odd run escapes the character after it.
  return (n & 1) != 0;
}

int findFirstNotEscaped(const std::wstring& s, wchar_t c, int start) {
  for (int i = start < 0 ? 0 : start; i < int(s.size()); ++i)
    if (s[std::size_t(i)] == c && !isEscaped(s, i)) return i;
  return -1;
}

// The double backslash comes last in the list, so the single one it yields is not read again
// together with the character after it.
std::wstring unescapeFormat(std::wstring s) {
  for (const wchar_t* pair : {L"\\,", L"\\[", L"\\]", L"\\'", L"\\\"", L"\\\\"})
    replaceAll(s, pair, std::wstring(1, pair[1]));
  return s;
}

std::wstring extractFormatSeparator(std::wstring& fmt, const wchar_t* code, const std::wstring& def) {
  const std::size_t at = fmt.find(code);
  if (at == std::wstring::npos) return def;
  const std::size_t after = at + std::wcslen(code);
  // A separator is given as bracketed text or as a character code, so "%ds[,]" and "%ds44" both
  // mean a comma. An escaped "]" does not end the text.
  if (after < fmt.size() && fmt[after] == L'[') {
    const int close = findFirstNotEscaped(fmt, L']', int(after) + 1);
    // Empty brackets do not count as a separator. They fall through to the default, and the code
    // stays in fmt.
    if (close > int(after) + 1) {
      std::wstring text = unescapeFormat(fmt.substr(after + 1, std::size_t(close) - after - 1));
      fmt.erase(at, std::size_t(close) + 1 - at);
      return text;
    }
  }
  const int n = extractFormatValue(fmt, code, -1);
  if (n >= 0) return std::wstring(1, wchar_t(n));
  return def;
}

namespace {
/// The "%" opening the "ps[" at `ps`: the last unescaped one before it that
/// no bracket encloses; -1 when none.
int openingPercent(const std::wstring& fmt, int ps) {
  // Walking backwards, "]" enters a bracket group and "[" leaves it, so a "%" that is itself a
  // separator, as in "%ds[%]", is passed over.
  int depth = 0;
  for (int i = ps - 1; i >= 0; --i) {
    const wchar_t c = fmt[std::size_t(i)];
    if (isEscaped(fmt, i)) continue;
    if (c == L']') ++depth;
    else if (c == L'[' && depth > 0) --depth;
    else if (c == L'%' && depth == 0) return i;
  }
  return -1;
}
}  // namespace

void extractPrefixSuffix(std::wstring& fmt, std::wstring& prefix, std::wstring& suffix) {
  const std::size_t ps = fmt.find(L"ps[");
  if (ps == std::wstring::npos) {
    // A bare "%ps" without brackets carries no text and is just removed.
    const std::size_t bare = fmt.find(L"%ps");
    if (bare != std::wstring::npos) fmt.erase(bare, 3);
    return;
  }
  const int open = openingPercent(fmt, int(ps));
  // Without an opening "%", a closing bracket or a comma before that bracket, fmt, prefix and
  // suffix all stay as they were.
  if (open < 0) return;
  const int close = findFirstNotEscaped(fmt, L']', int(ps) + 3);
  if (close < 0) return;
  const int comma = findFirstNotEscaped(fmt, L',', int(ps) + 3);
  if (comma < 0 || comma > close) return;
  // "%ps[$, m]" gives the prefix "$" and the suffix " m". The first unescaped comma divides them,
  // so a comma inside the prefix has to be escaped.
  prefix.insert(0, unescapeFormat(fmt.substr(ps + 3, std::size_t(comma) - ps - 3)));
  suffix += unescapeFormat(fmt.substr(std::size_t(comma) + 1, std::size_t(close - comma - 1)));
  fmt.erase(std::size_t(open), std::size_t(close - open + 1));
}

std::wstring formatBackslashes(const std::wstring& fmt) {
  std::wstring out;
  const std::size_t n = fmt.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (fmt[i] != L'\\') {
      out += fmt[i];
    } else if (i + 1 < n && fmt[i + 1] == L'\\') {
      out += L'\\';
      ++i;
    } else if (i == 0 || i + 1 == n) {
      // A single backslash survives only as the first or last character. Elsewhere it is dropped
      // and the character after it is kept.
      out += L'\\';
    }
  }
  return out;
}

void removeUnsupportedFormats(std::wstring& fmt) {
  static const wchar_t* const kCodes[] = {L"%ps", L"%nn", L"%ls", L"%pr", L"%ct", L"%lu", L"%ds", L"%th",
                                          L"%au", L"%sn", L"%by", L"%bl", L"%lw", L"%zs", L"%fn"};
  // Each pass erases at least the "%" it found, so the loop ends. Since that is the first "%" in
  // fmt, the extract call below works on this same code.
  for (std::size_t at = fmt.find(L'%'); at != std::wstring::npos; at = fmt.find(L'%')) {
    bool known = false;
    for (const wchar_t* code : kCodes) {
      if (fmt.compare(at, 3, code) != 0) continue;
      known = true;
      if (extractFormatValue(fmt, code, -1) < 0) fmt.erase(at, 3);
      break;
    }
    // Of an unknown code just the "%" goes and its letters stay as text, so "%q2" becomes "q2".
    if (!known) fmt.erase(at, 1);
  }
}

std::wstring formatDoubleG(double v) {
  if (v == 0) return L"0.000000000000000";
  std::wstring out;
  // The limit counts characters, including the decimal point: one digit, the point and 15 more
  // digits make 17. A minus sign takes one more.
  std::size_t limit = 17;
  if (v < 0) {
    out = L"-";
    v = -v;
    limit = 18;
  }
  // Large and very small magnitudes use the exponent form, and the length limit does not apply to
  // them.
  if (v > 999998 || v <= 1e-5) return out + zaDToStr(v, 'E', 15, 0).c_str();
  std::wstring fixed = zaDToStr(v, 'f', 19, 0).c_str();
  // Zeros after the decimal point carry no precision, so they get extra room. For 0.01 the
  // logarithm is -2 and the limit grows by 2 to 19; for 0.5 it stays at 17.
  if (v < 1) limit += std::size_t(-std::ceil(std::log10(v)));
  out += fixed;
  // Digits past the limit are cut off, not rounded.
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::wstring convertTimeFormat(std::wstring p) {
  // Longer runs are replaced before shorter ones, or "MMMM" would be used up by "MM". Months must
  // also be done before minutes, because the "%M" written for minutes would be caught by the
  // single "M" step. "yyyy-MM-dd HH:mm" becomes "%Y-%m-%d %H:%M".
  replaceAll(p, L"MMMM", L"%B");
  replaceAll(p, L"MMM", L"%b");
  replaceAll(p, L"MM", L"%m");
  replaceAll(p, L"M", L"%#m");
  replaceAll(p, L"yyyy", L"%Y");
  // The single letter is tried only when there is no double one, as it would otherwise match the
  // "y" in the "%y" just written. The day step below follows the same rule.
  if (p.find(L"yy") != std::wstring::npos) replaceAll(p, L"yy", L"%y");
  else replaceAll(p, L"y", L"%#y");
  replaceAll(p, L"dddd", L"%A");
  replaceAll(p, L"ddd", L"%a");
  if (p.find(L"dd") != std::wstring::npos) replaceAll(p, L"dd", L"%d");
  else replaceAll(p, L"d", L"%#d");
  // An am/pm mark switches the hours to the 12-hour codes, even for "HH".
  if (p.find(L"tt") != std::wstring::npos) {
    replaceAll(p, L"tt", L"%p");
    replaceAll(p, L"HH", L"%I");
    replaceAll(p, L"h", L"%#I");
  } else {
    replaceAll(p, L"HH", L"%H");
    replaceAll(p, L"h", L"%#H");
  }
  replaceAll(p, L"mm", L"%M");
  replaceAll(p, L"ss", L"%S");
  replaceAll(p, L"s", L"%#S");
  return p;
}

namespace {
struct Spec {
  bool left = false, plus = false;
  // A precision of -1 means none was given, and convertOne then uses 6.
  int width = 0, precision = -1;
  wchar_t conv = 0;
};

/// Reads one conversion after the "%" at `i`; false when its flags or
/// letter are not allowed.
bool readSpec(const std::wstring& p, std::size_t& i, Spec& s, bool real, const wchar_t* extraInt) {
  std::size_t j = i + 1;
  bool seenDot = false;
  for (; j < p.size(); ++j) {
    const wchar_t c = p[j];
    if (c == L'-') s.left = true;
    else if (c == L'+') s.plus = true;
    else if (c == L'.') seenDot = true, s.precision = 0;
    else if (std::iswdigit(c)) {
      int& target = seenDot ? s.precision : s.width;
      // Stops growing at four digits, so a long digit run cannot overflow the int.
      if (target < 1000) target = target * 10 + (c - L'0');
    } else if (!real && (c == L'l' || c == L'L')) continue;
    else break;
  }
  if (j >= p.size()) return false;
  s.conv = p[j];
  // The position moves on even when the letter is refused below, so a caller that wants to go on
  // after a failure has to pass a copy.
  i = j;
  if (real) return std::wcschr(L"eEfgG", s.conv) != nullptr;
  return s.conv == L'd' || s.conv == L'i' || std::wcschr(extraInt, s.conv) != nullptr;
}

std::wstring widen(const char* b, const char* e) { return std::wstring(b, e); }

std::wstring convertOne(const Spec& s, double v) {
  // The longest fixed text has 309 digits before the point and, with the precision capped at 60,
  // 60 after it. With sign and point that makes 371 characters, which fit.
  char buf[400];
  std::to_chars_result r{};
  const int prec = s.precision < 0 ? 6 : (s.precision > 60 ? 60 : s.precision);
  switch (s.conv) {
    case L'f': r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec); break;
    case L'e': case L'E': r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, prec); break;
    case L'g': case L'G': r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, prec ? prec : 1); break;
    // The value goes through a signed integer before it is cut to 32 bits, so -1 prints as
    // "ffffffff".
    case L'x': case L'X': r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(static_cast<std::uint32_t>(static_cast<long long>(v))), 16); break;
    case L'u': r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(static_cast<std::uint32_t>(static_cast<long long>(v)))); break;
    // The integer conversions drop the fraction, so 2.9 prints as "2".
    default: r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)); break;
  }
  if (r.ec != std::errc()) return L"";
  std::wstring text = widen(buf, r.ptr);
  if (s.conv == L'E' || s.conv == L'G' || s.conv == L'X')
    for (wchar_t& c : text) c = wchar_t(std::towupper(c));
  if ((s.conv == L'e' || s.conv == L'E' || s.conv == L'g' || s.conv == L'G')) {
    // printf writes at least two exponent digits
    const std::size_t e = text.find_first_of(L"eE");
    if (e != std::wstring::npos && e + 2 < text.size() + 1) {
      std::size_t d = e + 1;
      if (d < text.size() && (text[d] == L'+' || text[d] == L'-')) ++d;
      if (text.size() - d == 1) text.insert(d, 1, L'0');
    }
  }
  if (s.plus && !text.empty() && text[0] != L'-') text.insert(0, 1, L'+');
  // The width pads with blanks, on the left unless "-" was given, and a longer text is not cut.
  // "%5d" with 42 gives three blanks and "42".
  if (int(text.size()) < s.width) {
    const std::size_t pad = std::size_t(s.width) - text.size();
    text = s.left ? text + std::wstring(pad, L' ') : std::wstring(pad, L' ') + text;
  }
  return text;
}
}  // namespace

// Returns the number of conversions, or -1 at the first one that is not allowed. "%%" is not
// counted and a lone "%" at the end is ignored, so callers can compare the result with the number
// of values they have.
int checkPicture(const std::wstring& p, bool real, const wchar_t* extraInt) {
  int count = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != L'%') continue;
    if (i + 1 >= p.size()) break;
    if (p[i + 1] == L'%') {
      ++i;
      continue;
    }
    Spec s;
    if (!readSpec(p, i, s, real, extraInt)) return -1;
    ++count;
  }
  return count;
}

std::wstring printPicture(const std::wstring& p, const std::vector<double>& args) {
  std::wstring out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != L'%' || i + 1 >= p.size()) {
      out += p[i];
      continue;
    }
    if (p[i + 1] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    Spec s;
    // A copy of the position, since readSpec moves it even on failure. The refused "%" is then
    // copied as text and reading goes on right after it.
    std::size_t j = i;
    if (!readSpec(p, j, s, false, L"eEfgGuxX")) {
      out += p[i];
      continue;
    }
    i = j;
    // Conversions beyond the given arguments print 0.
    out += convertOne(s, next < args.size() ? args[next] : 0.0);
    ++next;
  }
  return out;
}

int scanPicture(const std::wstring& text, const std::wstring& p, double* out, int max) {
  std::size_t t = 0;
  int count = 0;
  for (std::size_t i = 0; i < p.size();) {
    if (p.compare(i, 3, L"%lf") == 0) {
      // Stops before writing past the max entries of out.
      if (count >= max) return count;
      const wchar_t* start = text.c_str() + t;
      const wchar_t* end = start;
      const double v = zaStrToD(start, &end);
      // Where no number can be read, the scan ends. The result tells how many entries of out are
      // filled, so text "3 x" with picture "%lf x %lf" gives 1.
      if (end == start) return count;
      out[count++] = v;
      t += std::size_t(end - start);
      // White space in the picture matches any run of it in the text, including none.
      i += 3;
    } else if (std::iswspace(p[i])) {
      while (t < text.size() && std::iswspace(text[t])) ++t;
      ++i;
    } else {
      // "%%" in the picture stands for one "%" in the text, and other characters must match
      // exactly.
      if (p[i] == L'%' && i + 1 < p.size() && p[i + 1] == L'%') ++i;
      if (t >= text.size() || text[t] != p[i]) return count;
      ++t;
      ++i;
    }
  }
  return count;
}

std::wstring printG(double v) {
  Spec s;
  // With no precision set this prints six significant digits, so 1234567 gives "1.23457e+06".
  s.conv = L'g';
  return convertOne(s, v);
}

std::wstring printD(long long v) {
  // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot run out
  // of room.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return widen(buf, r.ptr);
}
}  // namespace ZaValueFormatting
