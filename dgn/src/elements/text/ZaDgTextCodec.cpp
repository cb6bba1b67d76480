// Decoding and encoding of the stored characters of DGN texts.
#include "dgn/elements/text/ZaDgTextCodec.h"

#include <string>

#include "runtime/text/ZaCharMapper.h"

namespace ZaDgTextCodec {
namespace {
// Turns the stored bytes of a text into a string and back. decode asks storedForm which layout the
// bytes have: plain eight-bit characters, eight-bit characters behind a four-byte mark, or 16-bit
// units behind a two-byte mark. encode picks a layout from the font number and the characters and
// writes the same marks, so storedForm and encode must change together.
ZaString zadgUnits(const std::uint8_t* bytes, std::uint32_t n) {
  std::wstring s;
  // Starts behind the two mark bytes and reads low byte first; an odd last byte is dropped, so
  // five bytes give one character.
  for (std::uint32_t i = 2; i + 1 < n; i += 2) s.push_back(wchar_t(bytes[i] | (bytes[i + 1] << 8)));
  return ZaString(s.c_str(), int(s.size()));
}

ZaString zadgEightBit(const std::uint8_t* bytes, std::uint32_t n, std::uint32_t fontId, ZaCodePageId codepage) {
  std::uint32_t end = 0;
  while (end < n && bytes[end] != 0) ++end;
  // Fonts up to 255 bypass the code page: byte 0xE9 becomes character 0xE9.
  if (fontId <= 255) {
    std::wstring s(bytes, bytes + end);
    return ZaString(s.c_str(), int(s.size()));
  }
  ZaArray<wchar_t> chars;
  ZaCharMapper::multiByteToWideChar(codepage, reinterpret_cast<const char*>(bytes), int(end), chars);
  return upToZero(chars);
}

}  // namespace

ZaString upToZero(const ZaArray<wchar_t>& chars) {
  std::wstring s;
  for (unsigned int i = 0; i < chars.length() && chars[i] != 0; ++i) s.push_back(chars[i]);
  return ZaString(s.c_str(), int(s.size()));
}

void writeUnits(const ZaString& text, std::uint8_t second, ZaBinaryData& out) {
  const std::size_t n = std::size_t(text.getLength());
  out.resize(std::uint32_t(2 + 2 * n));
  std::uint8_t* p = out.asArrayPtr();
  p[0] = 0xFF;
  p[1] = second;
  for (std::size_t i = 0; i < n; ++i) {
    p[2 + 2 * i] = std::uint8_t(std::uint32_t(text.c_str()[i]) & 0xFF);
    p[3 + 2 * i] = std::uint8_t((std::uint32_t(text.c_str()[i]) >> 8) & 0xFF);
  }
}

Form storedForm(const std::uint8_t* bytes, std::uint32_t n) {
  if (n < 2 || bytes[0] != 0xFF || (bytes[1] != 0xFE && bytes[1] != 0xFD)) return Form::kEightBit;
  if (bytes[1] == 0xFD) return Form::kBigFont;
  // FF FE 01 00 41 is a marked eight-bit "A", while FF FE 41 00 is a Unicode "A".
  return n >= 4 && bytes[2] == 1 && bytes[3] == 0 ? Form::kMarkedEightBit : Form::kUnicode;
}

ZaString decode(const std::uint8_t* bytes, std::uint32_t n, std::uint32_t fontId, ZaCodePageId codepage) {
  if (n == 0 || !bytes) return ZaString();
  switch (storedForm(bytes, n)) {
    case Form::kEightBit: return zadgEightBit(bytes, n, fontId, codepage);
    case Form::kMarkedEightBit: {
      ZaArray<wchar_t> chars;
      ZaCharMapper::multiByteToWideChar(codepage, reinterpret_cast<const char*>(bytes + 4), int(n - 4), chars);
      return upToZero(chars);
    }
    case Form::kUnicode:
    case Form::kBigFont: return zadgUnits(bytes, n);
  }
  return ZaString();
}

void encode(const ZaString& text, std::uint32_t fontId, ZaCodePageId codepage, ZaBinaryData& out) {
  std::wstring s(text.c_str(), std::size_t(text.getLength()));
  out.resize(0);
  if (fontId <= 1023) {
    ZaArray<char> narrow;
    ZaCharMapper::wideCharToMultiByte(codepage, s.c_str(), int(s.size()), narrow);
    std::uint32_t count = 0;
    while (count < narrow.length() && narrow[count] != 0) ++count;
    // Bytes are kept only when there is one per character: three characters that convert to four
    // bytes, or hold a zero, go out as 16-bit units.
    if (count == s.size()) {
      out.resize(count);
      for (std::uint32_t i = 0; i < count; ++i) out.asArrayPtr()[i] = std::uint8_t(narrow[i]);
      return;
    }
    return writeUnits(text, 0xFD, out);
  }
  bool wide = false;
  for (wchar_t c : s) wide = wide || std::uint32_t(c) > 255;
  if (wide) return writeUnits(text, 0xFE, out);
  // "AB" becomes FF FE 01 00 41 42; an empty text is the mark alone.
  out.resize(std::uint32_t(4 + s.size()));
  std::uint8_t* p = out.asArrayPtr();
  p[0] = 0xFF;
  p[1] = 0xFE;
  p[2] = 1;
  p[3] = 0;
  for (std::size_t i = 0; i < s.size(); ++i) p[4 + i] = std::uint8_t(std::uint32_t(s[i]) & 0xFF);
}
}  // namespace ZaDgTextCodec
