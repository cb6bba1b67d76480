// Whole-text conversions between code pages and wide text, with the "\U+"
// and "\M+" escapes that carry what a code page cannot.
//
//   multiByteToWideChar(38, "\x82\xA0")   without the data file -> L"\\M+182A0"
//   multiByteToWideChar(30, "\\U+20AC")                           -> L"\x20AC"
//   wideCharToMultiByte(30, L"\x20AC")                            -> "\\U+20AC"
#include <climits>
#include <cstddef>

#include "runtime/text/ZaCharMapper.h"
#include "text/ZaCharMapperInternal.h"
#include "text/ZaCodepageStream.h"
#include "runtime/rx/ZaError.h"

namespace {

// Writes into an output array sized once for the worst case, then trims it
// to what was written plus the terminating zero.
template <class T>
class ZaTextSink {
 public:
  // put() writes through m_data with no bounds check, so the capacity must cover the worst case,
  // terminating zero included. The limit is tested before the cast, which would otherwise drop
  // high bits. m_data holds only while m_out is not resized.
  ZaTextSink(ZaArray<T>& out, std::size_t capacity) : m_out(out) {
    if (capacity > UINT_MAX) {
      throw ZaError(eOutOfMemory);
    }
    m_out.clear();
    m_out.resize(static_cast<unsigned int>(capacity));
    m_data = m_out.asArrayPtr();
  }
  void put(std::uint32_t value) { m_data[m_count++] = static_cast<T>(value); }
  void putHex4(std::uint32_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) {
      put(static_cast<unsigned char>(kDigits[(value >> shift) & 0xF]));
    }
  }
  // Must come after the last put(). The zero counts towards the logical length.
  void finish() {
    put(0);
    m_out.setLogicalLength(static_cast<unsigned int>(m_count));
  }

 private:
  ZaArray<T>& m_out;
  T* m_data = nullptr;
  std::size_t m_count = 0;
};

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Four hexadecimal digits at p, or -1.
int hex4(const unsigned char* p) {
  // The largest result is 0xFFFF, so -1 cannot be mistaken for a value. Callers check beforehand
  // that four bytes are there.
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hexValue(p[i]);
    if (digit < 0) {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

// The code pages of the "\M+" digits 1..5.
const ZaCodePageId kEscapeCodepages[] = {CP_ANSI_932, CP_ANSI_950, CP_ANSI_949, CP_ANSI_1361,
                                         CP_ANSI_936};

// The alias is replaced first, so an alias of a double-byte page counts as one. The range test
// relies on the ids 38 to 42 being adjacent.
bool isDoubleByte(ZaCodePageId id) {
  const ZaCodePageId resolved = zacm::replaceAlias(id);
  return resolved >= CP_ANSI_932 && resolved <= CP_ANSI_1361;
}

// Inverse of the table lookup in takeMEscape(): index 0 gives '1', index 4 gives '5'. The fallback
// '0' is a digit that takeMEscape() rejects.
char escapeDigit(ZaCodePageId doubleByteId) {
  for (int i = 0; i < 5; ++i) {
    if (kEscapeCodepages[i] == zacm::replaceAlias(doubleByteId)) {
      return static_cast<char>('1' + i);
    }
  }
  return '0';
}

// Walks narrow text, decoding escapes and code-page bytes.
class ZaNarrowDecoder {
 public:
  ZaNarrowDecoder(const unsigned char* bytes, std::size_t length, ZaCodePageId cp, ZaTextSink<wchar_t>& sink)
      : m_bytes(bytes), m_length(length), m_cp(cp), m_mapper(zacm::converterOf(cp)), m_sink(sink) {}

  // Each pass consumes at least one byte. An escape that does not parse leaves m_pos alone, and
  // its backslash is then copied as plain ASCII. takeCode() swallows the trail byte with its lead
  // byte, so a trail byte of 0x5C is not taken for the start of an escape.
  void run() {
    while (m_pos < m_length && m_bytes[m_pos] != 0) {
      if (m_bytes[m_pos] == '\\' && (takeUEscape() || takeMEscape())) {
        continue;
      }
      if (m_bytes[m_pos] < 0x80) {
        m_sink.put(m_bytes[m_pos++]);
      } else {
        takeCode();
      }
    }
  }

 private:
  std::size_t left() const { return m_length - m_pos; }
  // Setting bit 0x20 folds the case, so 'u' and 'U' both match. Two bytes are read, which is why
  // callers test left() first.
  bool isMarker(std::size_t at, char upper) const {
    return (m_bytes[at] | 0x20) == (upper | 0x20) && m_bytes[at + 1] == '+';
  }

  bool takeUEscape() {
    if (left() < 7 || !isMarker(m_pos + 1, 'U')) {
      return false;
    }
    const int value = hex4(m_bytes + m_pos + 3);
    if (value < 0) {
      return false;
    }
    // The value goes out as it stands, so two escapes holding surrogate halves, such as D83D and
    // DE00, come out as a pair.
    m_sink.put(static_cast<std::uint32_t>(value));
    m_pos += 7;
    return true;
  }

  // The digit, not m_cp, chooses the code page: '3' is index 2, code page 949. A well-formed
  // escape that does not convert is still consumed, but its eight characters are copied unchanged
  // so the code is not lost.
  bool takeMEscape() {
    if (left() < 8 || !isMarker(m_pos + 1, 'M')) {
      return false;
    }
    const unsigned char digit = m_bytes[m_pos + 3];
    const int code = hex4(m_bytes + m_pos + 4);
    if (digit < '1' || digit > '5' || code < 0) {
      return false;
    }
    wchar_t ch = 0;
    const ZaCodePageId cp = kEscapeCodepages[digit - '1'];
    if (ZaCharMapper::codepageToUnicode(static_cast<unsigned>(code), cp, ch) == eOk && ch != 0) {
      m_sink.put(static_cast<std::uint32_t>(ch));
    } else {
      for (int i = 0; i < 8; ++i) {
        m_sink.put(m_bytes[m_pos + i]);
      }
    }
    m_pos += 8;
    return true;
  }

  // A lead byte takes the next byte with it, 82 A0 becoming 0x82A0, unless the text ends or a zero
  // follows; then it is converted alone.
  void takeCode() {
    unsigned int code = m_bytes[m_pos++];
    if (ZaCharMapper::isLeadByte(static_cast<unsigned char>(code), m_cp) && m_pos < m_length &&
        m_bytes[m_pos] != 0) {
      code = code << 8 | m_bytes[m_pos++];
    }
    wchar_t ch = 0;
    // A '?' counts as "no mapping". A real question mark is below 0x80 and was already copied by
    // run(). Unmapped single bytes keep their value, while unmapped double-byte codes become an
    // "\M+" escape.
    if (zacm::toUnicode(m_mapper, code, ch) == eOk && ch != 0 && ch != L'?') {
      m_sink.put(static_cast<std::uint32_t>(ch));
    } else if (code <= 0xFF || !isDoubleByte(m_cp)) {
      m_sink.put(code);
    } else {
      m_sink.put('\\');
      m_sink.put('M');
      m_sink.put('+');
      m_sink.put(static_cast<unsigned char>(escapeDigit(m_cp)));
      m_sink.putHex4(code);
    }
  }

  const unsigned char* m_bytes;
  std::size_t m_length;
  std::size_t m_pos = 0;
  ZaCodePageId m_cp;
  ZaCodepageMapper& m_mapper;
  ZaTextSink<wchar_t>& m_sink;
};

void putUEscape(ZaTextSink<char>& sink, std::uint32_t value) {
  sink.put('\\');
  sink.put('U');
  sink.put('+');
  sink.putHex4(value & 0xFFFF);
}

// Characters above U+FFFF cannot fit four digits: they are written as their
// two UTF-16 halves, which decode back to the kernel's surrogate pair form.
void putCharEscape(ZaTextSink<char>& sink, std::uint32_t value) {
  // U+1F600 gives "\U+D83D\U+DE00". The low half needs no subtraction, since 0x10000 has its low
  // ten bits clear.
  if (value >= 0x10000 && value <= 0x10FFFF) {
    putUEscape(sink, 0xD800 + ((value - 0x10000) >> 10));
    putUEscape(sink, 0xDC00 + (value & 0x3FF));
  } else {
    putUEscape(sink, value);
  }
}

// Adds to *supplementary without resetting it, so the caller starts it at zero.
std::size_t textLength(const wchar_t* chars, std::size_t length, std::size_t* supplementary) {
  std::size_t n = 0;
  for (; n < length && chars[n] != 0; ++n) {
    const auto value = static_cast<std::uint32_t>(chars[n]);
    *supplementary += (value >= 0x10000 && value <= 0x10FFFF) ? 1 : 0;
  }
  return n;
}

void encodeNarrow(ZaCodePageId cp, const wchar_t* chars, std::size_t length, ZaArray<char>& out) {
  std::size_t supplementary = 0;
  const std::size_t n = textLength(chars, length, &supplementary);
  // An ordinary character takes at most 7 bytes, as "\U+XXXX". One above U+FFFF takes two escapes,
  // 14 bytes, which is the 8 + 6 reserved for it. The last byte is for the terminating zero.
  ZaTextSink<char> sink(out, 8 * n + 6 * supplementary + 1);
  ZaCodepageMapper& mapper = zacm::converterOf(cp);
  for (std::size_t i = 0; i < n; ++i) {
    const auto value = static_cast<std::uint32_t>(chars[i]);
    unsigned int code = value;
    // ASCII skips the mapper and keeps the value already in `code`.
    if (value > 0x7F && zacm::fromUnicode(mapper, chars[i], code) != eOk) {
      putCharEscape(sink, value);
    } else if (code > 0xFF) {
      // High byte first, the order in which takeCode() joins them again.
      sink.put(code >> 8);
      sink.put(code & 0xFF);
    } else {
      sink.put(code);
    }
  }
  sink.finish();
}

void decodeNarrow(ZaCodePageId cp, const char* bytes, std::size_t length, ZaArray<wchar_t>& out) {
  // The densest growth is a two-byte code turned into an eight-character escape, so 8 per byte is
  // ample.
  ZaTextSink<wchar_t> sink(out, 8 * length + 1);
  ZaNarrowDecoder(reinterpret_cast<const unsigned char*>(bytes), length, cp, sink).run();
  sink.finish();
}

// Gives the same shape as ZaTextSink::finish() on no text: one element, the zero.
template <class T>
void setEmpty(ZaArray<T>& out) {
  out.clear();
  out.append(T(0));
}

}  // namespace

void ZaCharMapper::multiByteToWideChar(ZaCodePageId id, const char* bytes, int length, ZaArray<wchar_t>& out) {
  // A length of 0 is an empty text here, never "up to the zero byte".
  if (length <= 0 || bytes == nullptr) {
    setEmpty(out);
    return;
  }
  ZaCodePageId cp = zacm::resolveSystem(id);
  if (cp == CP_UTF_8) {
    if (utf8ToUnicode(bytes, length, out)) {
      return;
    }
    // A stray byte means the text is not UTF-8, so it is decoded again from the start, replacing
    // the partial output. A caller who named UTF-8 gets the system code page; one who asked for
    // the system code page stays on 45, now with bytes and escapes handled one by one.
    cp = id == CP_UTF_8 ? sysCodePage() : CP_UTF_8;
  }
  decodeNarrow(cp, bytes, static_cast<std::size_t>(length), out);
}

void ZaCharMapper::wideCharToMultiByte(ZaCodePageId id, const wchar_t* chars, int length, ZaArray<char>& out) {
  if (length <= 0 || chars == nullptr) {
    setEmpty(out);
    return;
  }
  const ZaCodePageId cp = zacm::resolveSystem(id);
  // UTF-8 can carry every character, so no escapes are written on this path.
  if (cp == CP_UTF_8) {
    unicodeToUtf8(chars, length, out);
    return;
  }
  encodeNarrow(cp, chars, static_cast<std::size_t>(length), out);
}
