// The text formats of linetype definition files: detection by byte-order
// mark, decoding into lines and encoding of written text.
#include "database/symtab/ZaDbLinetypeFileText.h"

#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"

namespace zadb_lintext {
using Bytes = std::vector<std::uint8_t>;
using F = ZaDb::TextFileEncoding;

// Settles on a text format and converts between raw bytes and wide text. Callers resolve the
// requested encoding with zadbReadFormat or zadbWriteFormat and pass the result to the decoding,
// mark and encoding functions. The step here folds plain UTF-16 and UTF-32 into their
// little-endian forms and turns unlisted values into the default, which reading settles by the
// byte-order mark and writing by taking UTF-16LE. In decoding, broken UTF-8 sequences and stray
// surrogates become a replacement character instead of an error.
F normalized(F format) {
  switch (format) {
    case ZaDb::kTextEncodingAnsi:
    case ZaDb::kTextEncodingUtf8:
    case ZaDb::kTextEncodingUtf16LE:
    case ZaDb::kTextEncodingUtf16BE:
    case ZaDb::kTextEncodingUtf32LE:
    case ZaDb::kTextEncodingUtf32BE: return format;
    case ZaDb::kTextEncodingUtf16: return ZaDb::kTextEncodingUtf16LE;
    case ZaDb::kTextEncodingUtf32: return ZaDb::kTextEncodingUtf32LE;
    default: return ZaDb::kTextEncodingDefault;
  }
}

// These lengths must agree with the marks of zadbByteOrderMark, because zadbDecodeText starts
// reading that many bytes in.
std::size_t markLength(F format) {
  switch (format) {
    case ZaDb::kTextEncodingUtf8: return 3;
    case ZaDb::kTextEncodingUtf16LE:
    case ZaDb::kTextEncodingUtf16BE: return 2;
    case ZaDb::kTextEncodingUtf32LE:
    case ZaDb::kTextEncodingUtf32BE: return 4;
    default: return 0;
  }
}

bool startsWith(const Bytes& bytes, std::initializer_list<std::uint8_t> mark) {
  if (bytes.size() < mark.size()) return false;
  std::size_t i = 0;
  for (std::uint8_t b : mark)
    if (bytes[i++] != b) return false;
  return true;
}

F detected(const Bytes& bytes) {
  if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) return ZaDb::kTextEncodingUtf8;
  // Must be tested before UTF-16LE: this mark begins with FF FE, so the shorter test would claim
  // it.
  if (startsWith(bytes, {0xFF, 0xFE, 0, 0})) return ZaDb::kTextEncodingUtf32LE;
  if (startsWith(bytes, {0, 0, 0xFE, 0xFF})) return ZaDb::kTextEncodingUtf32BE;
  if (startsWith(bytes, {0xFF, 0xFE})) return ZaDb::kTextEncodingUtf16LE;
  if (startsWith(bytes, {0xFE, 0xFF})) return ZaDb::kTextEncodingUtf16BE;
  return ZaDb::kTextEncodingAnsi;
}

constexpr wchar_t kReplacement = 0xFFFD;

// A code point that no wide text may hold becomes the replacement.
wchar_t checked(std::uint32_t c) {
  return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : wchar_t(c);
}

std::wstring utf8(const Bytes& b, std::size_t at) {
  std::wstring out;
  while (at < b.size()) {
    const std::uint8_t lead = b[at++];
    // Number of continuation bytes announced by the lead byte. -1 stands for a continuation byte,
    // 0x80 to 0xBF, found where a character should start.
    const int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) {
      out.push_back(kReplacement);
      continue;
    }
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three more
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29, which is 0xE9.
    std::uint32_t c = more == 0 ? lead : lead & (0x3F >> more);
    int got = 0;
    // A byte that is no continuation is not consumed, so after a broken sequence decoding resumes
    // with that byte.
    for (; got < more && at < b.size() && (b[at] & 0xC0) == 0x80; ++got) c = (c << 6) | (b[at++] & 0x3F);
    out.push_back(got == more ? checked(c) : kReplacement);
  }
  return out;
}

std::wstring utf16(const Bytes& b, std::size_t at, bool big) {
  std::wstring out;
  auto unit = [&](std::size_t i) { return big ? std::uint32_t(b[i] << 8 | b[i + 1]) : std::uint32_t(b[i + 1] << 8 | b[i]); };
  for (; at + 1 < b.size(); at += 2) {
    std::uint32_t c = unit(at);
    // A high surrogate needs a low one behind it. Otherwise the position is not moved on, the lone
    // unit becomes the replacement, and the next unit is decoded by itself.
    if (c >= 0xD800 && c < 0xDC00 && at + 3 < b.size()) {
      const std::uint32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    out.push_back(checked(c));
  }
  return out;
}

std::wstring utf32(const Bytes& b, std::size_t at, bool big) {
  std::wstring out;
  // Fewer than four bytes at the end are dropped, just as utf16 drops a single odd byte.
  for (; at + 3 < b.size(); at += 4) {
    std::uint32_t c = 0;
    for (int k = 0; k < 4; ++k) c |= std::uint32_t(b[at + std::size_t(k)]) << (big ? 8 * (3 - k) : 8 * k);
    out.push_back(checked(c));
  }
  return out;
}

ZaCodePageId systemCodePage() {
  ZaRxSystemServices* system = zarxSystemServices();
  // The code page of the system services comes first; the character mapper's is used when no
  // services are there.
  return system ? system->systemCodePage() : ZaCharMapper::systemCodePage();
}

std::wstring ansi(const Bytes& b) {
  // An empty vector may have a null data pointer, so it is not handed to the string constructor.
  if (b.empty()) return std::wstring();
  ZaString text(reinterpret_cast<const char*>(b.data()), int(b.size()), systemCodePage());
  return std::wstring(text.c_str(), std::size_t(text.getLength()));
}

void put16(Bytes& out, std::uint32_t unit, bool big) {
  out.push_back(std::uint8_t(big ? unit >> 8 : unit));
  out.push_back(std::uint8_t(big ? unit : unit >> 8));
}

void putUtf8(Bytes& out, std::uint32_t c) {
  if (c < 0x80) return out.push_back(std::uint8_t(c));
  if (c < 0x800) {
    out.push_back(std::uint8_t(0xC0 | c >> 6));
  } else if (c < 0x10000) {
    out.push_back(std::uint8_t(0xE0 | c >> 12));
    out.push_back(std::uint8_t(0x80 | ((c >> 6) & 0x3F)));
  } else {
    out.push_back(std::uint8_t(0xF0 | c >> 18));
    out.push_back(std::uint8_t(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(std::uint8_t(0x80 | ((c >> 6) & 0x3F)));
  }
  // The last continuation byte is common to all the longer forms. U+20AC takes the middle branch
  // with E2 and 82, and AC is added here.
  out.push_back(std::uint8_t(0x80 | (c & 0x3F)));
}

void putUtf16(Bytes& out, std::uint32_t c, bool big) {
  if (c < 0x10000) return put16(out, c, big);
  // Reverses the sum in utf16: 0x1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
  c -= 0x10000;
  put16(out, 0xD800 + (c >> 10), big);
  put16(out, 0xDC00 + (c & 0x3FF), big);
}
}  // namespace zadb_lintext

ZaDb::TextFileEncoding zadbReadFormat(ZaDb::TextFileEncoding encoding, const std::vector<std::uint8_t>& bytes) {
  const ZaDb::TextFileEncoding format = zadb_lintext::normalized(encoding);
  // An encoding the caller names wins over the mark; the bytes are examined only for the default.
  return format == ZaDb::kTextEncodingDefault ? zadb_lintext::detected(bytes) : format;
}

ZaDb::TextFileEncoding zadbWriteFormat(ZaDb::TextFileEncoding encoding) {
  const ZaDb::TextFileEncoding format = zadb_lintext::normalized(encoding);
  return format == ZaDb::kTextEncodingDefault ? ZaDb::kTextEncodingUtf16LE : format;
}

std::wstring zadbDecodeText(const std::vector<std::uint8_t>& bytes, ZaDb::TextFileEncoding format) {
  using namespace zadb_lintext;
  const std::size_t at = markLength(format);
  switch (format) {
    case ZaDb::kTextEncodingUtf8: return utf8(bytes, at);
    case ZaDb::kTextEncodingUtf16LE: return utf16(bytes, at, false);
    case ZaDb::kTextEncodingUtf16BE: return utf16(bytes, at, true);
    case ZaDb::kTextEncodingUtf32LE: return utf32(bytes, at, false);
    case ZaDb::kTextEncodingUtf32BE: return utf32(bytes, at, true);
    default: return ansi(bytes);
  }
}

std::vector<std::uint8_t> zadbByteOrderMark(ZaDb::TextFileEncoding format) {
  switch (format) {
    case ZaDb::kTextEncodingUtf8: return {0xEF, 0xBB, 0xBF};
    case ZaDb::kTextEncodingUtf16LE: return {0xFF, 0xFE};
    case ZaDb::kTextEncodingUtf16BE: return {0xFE, 0xFF};
    case ZaDb::kTextEncodingUtf32LE: return {0xFF, 0xFE, 0, 0};
    case ZaDb::kTextEncodingUtf32BE: return {0, 0, 0xFE, 0xFF};
    default: return {};
  }
}

// Appends to `out` without clearing it. The format must already be resolved by zadbWriteFormat,
// since the default value matches no branch and would add nothing.
void zadbEncodeText(const ZaString& text, ZaDb::TextFileEncoding format, std::vector<std::uint8_t>& out) {
  using namespace zadb_lintext;
  if (format == ZaDb::kTextEncodingAnsi) {
    ZaAnsiString narrow(text, systemCodePage());
    out.insert(out.end(), narrow.c_str(), narrow.c_str() + narrow.getLength());
    return;
  }
  for (int i = 0; i < text.getLength(); ++i) {
    const std::uint32_t c = std::uint32_t(text.getAt(i));
    if (format == ZaDb::kTextEncodingUtf8) putUtf8(out, c);
    if (format == ZaDb::kTextEncodingUtf16LE || format == ZaDb::kTextEncodingUtf16BE)
      putUtf16(out, c, format == ZaDb::kTextEncodingUtf16BE);
    if (format == ZaDb::kTextEncodingUtf32LE || format == ZaDb::kTextEncodingUtf32BE)
      for (int k = 0; k < 4; ++k)
        out.push_back(std::uint8_t(c >> (format == ZaDb::kTextEncodingUtf32BE ? 8 * (3 - k) : 8 * k)));
  }
}
