// Minimal character mapper: UTF-8, byte-value, ISO 8859-1 and Windows-1252.
#include <cstdio>
#include <cstring>
#include <string>

#include "ZaCharMapper.h"

namespace {

constexpr ZaCodePageId kSystemCodePage = CP_UTF_8;

// Bytes 0x80-0x9F of Windows-1252 as this system uses them: no euro sign at
// 0x80, U+0164 at 0x8D, nothing at 0x9E; 0 means no character.
const wchar_t k1252Row80[32] = {
    0x0000, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0164, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x0000, 0x0178};

// The character of a byte from 0x80, or 0 when the code page has none.
wchar_t byteToChar(ZaCodePageId cp, unsigned char b) {
  if (cp == CP_ASCII) return 0;
  if (cp == CP_ANSI_1252 && b < 0xA0) return k1252Row80[b - 0x80];
  return b;
}

// The byte of a character from U+0080, or 0 when the code page has none.
unsigned char charToByte(ZaCodePageId cp, wchar_t c) {
  for (unsigned b = 0x80; b <= 0xFF; ++b)
    if (byteToChar(cp, static_cast<unsigned char>(b)) == c) return static_cast<unsigned char>(b);
  return 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes "\U+XXXX" at `p` when all 7 bytes lie before `end`; -1 otherwise.
long decodeEscape(const char* p, const char* end) {
  if (end - p < 7 || p[0] != '\\' || (p[1] != 'U' && p[1] != 'u') || p[2] != '+') return -1;
  long v = 0;
  for (int i = 3; i < 7; ++i) {
    int h = hexValue(p[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

template <class T, class S>
void store(const S& text, ZaArray<T>& out) {
  out.setLogicalLength(static_cast<unsigned>(text.size() + 1));
  std::memcpy(out.asArrayPtr(), text.c_str(), (text.size() + 1) * sizeof(T));
}

bool isContinuation(const unsigned char* p, const unsigned char* end, int n) {
  for (int i = 1; i <= n; ++i)
    if (p + i >= end || (p[i] & 0xC0) != 0x80) return false;
  return true;
}

// One UTF-8 sequence at `p`; returns the bytes consumed, clears `ok` for a
// stray byte.
int decodeUtf8(const unsigned char* p, const unsigned char* end, std::wstring& w, bool& ok) {
  unsigned c = *p;
  if (c < 0x80) { w += static_cast<wchar_t>(c); return 1; }
  if (c >= 0xF0 && isContinuation(p, end, 3)) {
    unsigned v = (c & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
    if (v < 0x10000 || v > 0x10FFFF) { w += static_cast<wchar_t>(c); return 1; }
    w += static_cast<wchar_t>(0xD800 + ((v - 0x10000) >> 10));
    w += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    return 4;
  }
  if (c >= 0xE0 && isContinuation(p, end, 2)) {
    w += static_cast<wchar_t>((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return 3;
  }
  if (c >= 0xC0 && isContinuation(p, end, 1)) {
    w += static_cast<wchar_t>((c & 0x1F) << 6 | (p[1] & 0x3F));
    return 2;
  }
  ok = false;
  w += static_cast<wchar_t>(c);
  return 1;
}

void encodeUtf8(unsigned v, std::string& s) {
  if (v <= 0x7F) {
    s += static_cast<char>(v);
  } else if (v <= 0x7FF) {
    s += static_cast<char>(0xC0 | v >> 6);
    s += static_cast<char>(0x80 | (v & 0x3F));
  } else if (v <= 0xFFFF) {
    s += static_cast<char>(0xE0 | v >> 12);
    s += static_cast<char>(0x80 | (v >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (v & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (v >> 18 & 0x07));
    s += static_cast<char>(0x80 | (v >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (v >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (v & 0x3F));
  }
}

// Single-byte walk: escapes are decoded, other bytes go through the table;
// a byte without a character becomes the character of its value.
void singleByteToWide(ZaCodePageId cp, const char* bytes, int length, std::wstring& w) {
  const char* end = bytes + length;
  for (const char* p = bytes; p < end && *p;) {
    long esc = decodeEscape(p, end);
    if (esc >= 0) {
      w += static_cast<wchar_t>(esc);
      p += 7;
      continue;
    }
    unsigned char b = static_cast<unsigned char>(*p++);
    wchar_t c = b < 0x80 ? b : byteToChar(cp, b);
    w += (c == 0 || c == L'?') ? static_cast<wchar_t>(b) : c;
  }
}

}  // namespace

bool ZaCharMapper::utf8ToUnicode(const char* bytes, int length, ZaArray<wchar_t>& out) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = p + (length > 0 ? length : static_cast<int>(std::strlen(bytes)));
  std::wstring w;
  bool ok = true;
  while (p < end && *p) p += decodeUtf8(p, end, w, ok);
  store(w, out);
  return ok;
}

void ZaCharMapper::unicodeToUtf8(const wchar_t* chars, int length, ZaArray<char>& out) {
  const wchar_t* end = chars + (length > 0 ? length : static_cast<int>(std::wcslen(chars)));
  std::string s;
  for (const wchar_t* p = chars; p < end && *p; ++p) {
    unsigned v = static_cast<unsigned>(*p);
    if (v >= 0xD800 && v <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      v = 0x10000 + ((v - 0xD800) << 10) + (static_cast<unsigned>(p[1]) - 0xDC00);
      ++p;
    }
    encodeUtf8(v, s);
  }
  store(s, out);
}

void ZaCharMapper::multiByteToWideChar(ZaCodePageId codepage, const char* bytes, int length, ZaArray<wchar_t>& out) {
  ZaCodePageId cp = codepage == CP_CNT ? kSystemCodePage : codepage;
  if (cp == CP_UTF_8 && utf8ToUnicode(bytes, length, out)) return;
  // Text that is not valid UTF-8 is taken byte by byte.
  std::wstring w;
  singleByteToWide(cp == CP_UTF_8 ? CP_UNDEFINED : cp, bytes, length, w);
  store(w, out);
}

void ZaCharMapper::wideCharToMultiByte(ZaCodePageId codepage, const wchar_t* chars, int length, ZaArray<char>& out) {
  ZaCodePageId cp = codepage == CP_CNT ? kSystemCodePage : codepage;
  if (cp == CP_UTF_8) return unicodeToUtf8(chars, length, out);
  std::string s;
  const wchar_t* end = chars + length;
  for (const wchar_t* p = chars; p < end && *p; ++p) {
    unsigned char b = static_cast<unsigned>(*p) <= 0x7F ? static_cast<unsigned char>(*p) : charToByte(cp, *p);
    if (b != 0) {
      s += static_cast<char>(b);
      continue;
    }
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(*p) & 0xFFFF);
    s += esc;
  }
  store(s, out);
}
