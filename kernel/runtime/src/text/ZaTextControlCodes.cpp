// Escapes, full-width forms, the %% control codes of drawing text with their
// underline/overline/strike-through toggles, and text checksums.
//
//   "%%uAB%%u%%dC"  ->  "AB°C" with toggles (0, 1) (2, 0) (4, 0):
//   underline on from 0, off from 2, everything off at the end (4).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/gi/ZaFont.h"

namespace {

// Code pages of the "\M+" digits 1..5.
constexpr ZaCodePageId kTextControlCodesEscapeCodepages[] = {CP_ANSI_932, CP_ANSI_950, CP_ANSI_949, CP_ANSI_1361,
                                             CP_ANSI_936};

enum class EscapeKind { kNone, kDecoded, kUndecodable };

struct Escape {
  EscapeKind kind = EscapeKind::kNone;
  wchar_t ch = 0;
  std::size_t length = 0;
};

int hexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Four hexadecimal digits at p (the caller has checked they lie in the text).
bool readHex4(const wchar_t* p, unsigned int& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hexValue(p[i]);
    if (d < 0) return false;
    value = value * 16 + unsigned(d);
  }
  return true;
}

// The escape at p, with `avail` characters left in the text (p included).
// Only escapes that lie wholly inside the text count.
Escape readEscape(const wchar_t* p, std::size_t avail) {
  Escape e;
  if (avail < 7 || p[0] != L'\\' || p[2] != L'+') return e;
  unsigned int code = 0;
  if ((p[1] == L'U' || p[1] == L'u') && readHex4(p + 3, code)) {
    return Escape{EscapeKind::kDecoded, static_cast<wchar_t>(code), 7};
  }
  if ((p[1] != L'M' && p[1] != L'm') || avail < 8 || p[3] < L'1' || p[3] > L'5' ||
      !readHex4(p + 4, code)) {
    return e;
  }
  wchar_t ch = 0;
  const ZaResult r = ZaCharMapper::codepageToUnicode(code, kTextControlCodesEscapeCodepages[p[3] - L'1'], ch);
  // A code without a character would put a zero into the text: not decoded.
  if (r != eOk || ch == 0) return Escape{EscapeKind::kUndecodable, 0, 0};
  return Escape{EscapeKind::kDecoded, ch, 8};
}

ZaString toZaString(const wchar_t* chars, std::size_t n) {
  return ZaString(chars, static_cast<int>(n));
}

// The characters of a string up to its length or its first zero.
std::size_t walkLength(const ZaString& text) {
  const wchar_t* s = text.c_str();
  const std::size_t n = static_cast<std::size_t>(text.getLength());
  std::size_t i = 0;
  while (i < n && s[i] != 0) ++i;
  return i;
}

// The in-place rewriting of containsSpecialSequence: reads at `r`, writes at
// `w` (never ahead of `r`), over one private copy of the text.
class ControlCodeRewriter {
 public:
  ControlCodeRewriter(const ZaString& text, const ZaFont* font, ZaInt32Array& ranges)
      : m_buf(text.c_str(), text.c_str() + text.getLength()), m_font(font), m_ranges(ranges) {}

  // False when an undecodable "\M+" escape stopped the walk.
  bool run() {
    while (m_r < m_buf.size()) {
      if (at(0) == L'%' && at(1) == L'%') {
        percent();
      } else if (!escape()) {
        return false;
      }
    }
    return true;
  }
  void finish() {
    if (!m_ranges.isEmpty()) {
      updateULRange(m_buf.data(), m_buf.data() + m_w, m_ranges, m_ranges.last());
    }
  }
  bool changed() const { return m_changed; }
  ZaString result() const { return toZaString(m_buf.data(), m_w); }

 private:
  // The character `k` places after the read position, 0 past the end.
  wchar_t at(std::size_t k) const { return m_r + k < m_buf.size() ? m_buf[m_r + k] : 0; }
  void write(wchar_t ch, std::size_t consumed) {
    m_buf[m_w++] = ch;
    m_r += consumed;
    m_changed = true;
  }
  void skip(std::size_t consumed) {
    m_r += consumed;
    m_changed = true;
  }
  void toggle(int flag) {
    updateULRange(m_buf.data(), m_buf.data() + m_w, m_ranges, flag);
    skip(3);
  }

  void percent() {
    const wchar_t c = at(2);
    switch (c) {
      case L'c': case L'C': write(diameterSign(), 3); break;
      case L'd': case L'D': write(L'\u00B0', 3); break;
      case L'p': case L'P': write(L'\u00B1', 3); break;
      case L'%': write(L'%', 3); break;
      case L'u': case L'U': toggle(1); break;
      case L'o': case L'O': toggle(2); break;
      case L'k': case L'K': toggle(4); break;
      default:
        if (c >= L'0' && c <= L'9') {
          number();
        } else {
          skip(2);  // the character stays and is looked at next
        }
    }
  }
  void number() {
    std::size_t digits = 0;
    int v = 0;
    for (wchar_t c = at(2); digits < 3 && c >= L'0' && c <= L'9'; c = at(2 + ++digits)) {
      v = v * 10 + (c - L'0');
    }
    write(v == 0 ? L'0' : static_cast<wchar_t>(v), 2 + digits);
  }
  wchar_t diameterSign() const {
    return (m_font != nullptr && m_font->hasCharacter(L'\u2205')) ? L'\u2205' : L'\u00D8';
  }
  // Copies one character or decodes an escape; false for an undecodable
  // "\M+", after which the rest of the text stays as it is.
  bool escape() {
    const Escape e = readEscape(m_buf.data() + m_r, m_buf.size() - m_r);
    if (e.kind == EscapeKind::kDecoded) {
      write(e.ch, e.length);
      return true;
    }
    if (e.kind == EscapeKind::kUndecodable) {
      while (m_r < m_buf.size()) m_buf[m_w++] = m_buf[m_r++];
      return false;
    }
    m_buf[m_w++] = m_buf[m_r++];
    return true;
  }

  std::vector<wchar_t> m_buf;
  std::size_t m_r = 0;
  std::size_t m_w = 0;
  bool m_changed = false;
  const ZaFont* m_font;
  ZaInt32Array& m_ranges;
};

}  // namespace

ZaString ZaCharMapper::convertCIFcoding(const ZaString& text) {
  if (std::wcsstr(text.c_str(), L"\\U+") == nullptr && std::wcsstr(text.c_str(), L"\\M+") == nullptr) {
    return text;
  }
  const wchar_t* s = text.c_str();
  const std::size_t n = walkLength(text);
  std::wstring out;
  for (std::size_t i = 0; i < n;) {
    const Escape e = readEscape(s + i, n - i);
    if (e.kind == EscapeKind::kDecoded) {
      out += e.ch;
      i += e.length;
    } else {
      out += s[i++];
    }
  }
  return toZaString(out.data(), out.size());
}

ZaString ZaCharMapper::convertAlphaNumJapanese(const ZaString& text) {
  std::wstring out(text.c_str(), walkLength(text));
  for (wchar_t& c : out) {
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<wchar_t>(c - 0xFEE0);
  }
  return toZaString(out.data(), out.size());
}

ZaAnsiString ZaCharMapper::convertAlphaNumJapanese(const ZaAnsiString& text) {
  const char* s = text.c_str();
  const std::size_t n = strnlen(s, std::size_t(text.getLength()));
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char t = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (static_cast<unsigned char>(s[i]) == 0x82 && t >= 0x4F && t <= 0x9A) {
      out += static_cast<char>(t <= 0x80 ? t - 0x1F : t - 0x20);
      ++i;
    } else {
      out += s[i];
    }
  }
  return ZaAnsiString(out.data(), static_cast<int>(out.size()));
}

bool ZaCharMapper::containsSpecialSequence(ZaString& text, const ZaFont* font, ZaInt32Array& ranges) {
  ControlCodeRewriter rewriter(text, font, ranges);
  const bool complete = rewriter.run();
  if (complete) {
    rewriter.finish();
  }
  if (rewriter.changed()) {
    text = rewriter.result();
  }
  return !complete;
}

void updateULRange(const wchar_t* text, const wchar_t* position, ZaInt32Array& ranges, int flags) {
  if (ranges.isEmpty()) {
    ranges.append(0);
    ranges.append(0);
  }
  const int pos = static_cast<int>(position - text);
  const ZaInt32Array::size_type n = ranges.length();
  const int newFlags = flags ^ ranges[n - 1];
  if (ranges[n - 2] == pos) {
    ranges[n - 1] = newFlags;
  } else {
    ranges.append(pos);
    ranges.append(newFlags);
  }
}

ZaString ZaCharMapper::embedTextRawData(const ZaString& text, const ZaInt32Array& ranges, int* length,
                                        bool* flag) {
  if (ranges.isEmpty()) {
    return text;
  }
  const std::int64_t textLength = text.getLength();
  std::wstring out;
  std::int64_t prevPos = 0;
  int prevFlags = 0;
  for (ZaInt32Array::size_type i = 0; i + 1 < ranges.length(); i += 2) {
    const std::int64_t pos = ranges[i];
    const int flags = ranges[i + 1];
    if (pos > prevPos) {
      // Positions beyond the text take no characters from past its end.
      const std::int64_t from = std::min(prevPos, textLength);
      out.append(text.c_str() + from, static_cast<std::size_t>(std::min(pos, textLength) - from));
      prevPos = pos;
    }
    const int diff = flags ^ prevFlags;
    if (diff & 4) out += L"%%k";
    if (diff & 2) out += L"%%o";
    if (diff & 1) out += L"%%u";
    prevFlags = flags;
  }
  if (length != nullptr) *length = static_cast<int>(out.size());
  if (flag != nullptr) *flag = false;
  return toZaString(out.data(), out.size());
}

double ZaCharMapper::getCheckSumAnsi(const ZaAnsiString& text) {
  double sum = 0;
  const char* s = text.c_str();
  for (int i = 1, n = text.getLength(); i <= n; ++i) {
    const std::uint32_t product = std::uint32_t(i) * std::uint32_t(std::int32_t(std::int8_t(s[i - 1])));
    sum += static_cast<std::int32_t>(product);
  }
  return sum;
}

double ZaCharMapper::getCheckSumUnicode(const ZaString& text) {
  double sum = 0;
  const wchar_t* s = text.c_str();
  for (int i = 1, n = text.getLength(); i <= n; ++i) {
    const std::uint32_t product = std::uint32_t(i) * std::uint32_t(std::int32_t(s[i - 1]));
    sum += static_cast<std::int32_t>(product);
  }
  return sum;
}
