// UTF-8 to wide text and back. Wide text carries characters above U+FFFF as
// UTF-16 surrogate pairs, one half per wide character.
//
//   F0 9F 98 80  <->  0xD83D 0xDE00   (U+1F600)
#include <climits>
#include <cstring>
#include <cwchar>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"

namespace {

// Sizes an output array for the worst case; eOutOfMemory past its range.
template <class T>
T* sizeFor(ZaArray<T>& out, std::size_t capacity) {
  // Checked before the cast to unsigned int, which would wrap a larger capacity to a small array.
  // The returned pointer holds until `out` is next resized.
  if (capacity > UINT_MAX) {
    throw ZaError(eOutOfMemory);
  }
  out.clear();
  out.resize(static_cast<unsigned int>(capacity));
  return out.asArrayPtr();
}

// Decodes one text of known length; `ok` turns false on a stray byte.
class ZaUtf8Decoder {
 public:
  // Writes to `out` without bounds checks. No sequence yields more wide characters than it has
  // bytes (four bytes give two), so `length` elements suffice for the text.
  ZaUtf8Decoder(const unsigned char* bytes, std::size_t length, wchar_t* out)
      : m_bytes(bytes), m_length(length), m_out(out) {}

  std::size_t run() {
    while (m_pos < m_length && m_bytes[m_pos] != 0) {
      step(m_bytes[m_pos]);
    }
    return m_count;
  }
  bool ok() const { return m_ok; }

 private:
  // The bounds test comes first, so a sequence cut off by the end of the text reads nothing past
  // it.
  bool isContinuation(std::size_t k) const {
    return m_pos + k < m_length && (m_bytes[m_pos + k] & 0xC0) == 0x80;
  }
  std::uint32_t tail(std::size_t k) const { return m_bytes[m_pos + k] & 0x3Fu; }
  void put(std::uint32_t v) { m_out[m_count++] = static_cast<wchar_t>(v); }

  // The lead-byte tests are only lower bounds, so the longest form must be tried first: 0xF0 also
  // satisfies c >= 0xE0.
  void step(std::uint32_t c) {
    if (c < 0x80) {
      put(c);
      m_pos += 1;
    } else if (c >= 0xF0 && isContinuation(1) && isContinuation(2) && isContinuation(3)) {
      stepFour(c);
    } else if (c >= 0xE0 && isContinuation(1) && isContinuation(2)) {
      // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
      put((c & 0x0F) << 12 | tail(1) << 6 | tail(2));
      m_pos += 3;
    } else if (c >= 0xC0 && isContinuation(1)) {
      put((c & 0x1F) << 6 | tail(1));
      m_pos += 2;
    } else {
      // The stray byte is kept as its own value and decoding goes on, so the output is complete
      // even when ok() ends up false.
      put(c);
      m_ok = false;
      m_pos += 1;
    }
  }

  void stepFour(std::uint32_t c) {
    const std::uint32_t v = (c & 0x07) << 18 | tail(1) << 12 | tail(2) << 6 | tail(3);
    // Overlong forms and values past U+10FFFF consume the lead byte alone. The next byte is a
    // continuation byte, which step() then meets as a stray one, so ok() still turns false.
    if (v < 0x10000 || v > 0x10FFFF) {
      put(c);
      m_pos += 1;
      return;
    }
    // F0 9F 98 80 gives v = 0x1F600; 0xF600 >> 10 is 0x3D, and the low ten bits are 0x200, hence
    // D83D DE00.
    put(0xD800 + ((v - 0x10000) >> 10));
    put(0xDC00 + (v & 0x3FF));
    m_pos += 4;
  }

  const unsigned char* m_bytes;
  std::size_t m_length;
  std::size_t m_pos = 0;
  wchar_t* m_out;
  std::size_t m_count = 0;
  bool m_ok = true;
};

bool isHigh(std::uint32_t v) { return v >= 0xD800 && v <= 0xDBFF; }
bool isLow(std::uint32_t v) { return v >= 0xDC00 && v <= 0xDFFF; }

// Appends the UTF-8 form of one code point; returns the bytes written.
std::size_t encode(std::uint32_t v, char* out) {
  auto b = [](std::uint32_t x) { return static_cast<char>(static_cast<unsigned char>(x)); };
  if (v <= 0x7F) {
    out[0] = b(v);
    return 1;
  }
  if (v <= 0x7FF) {
    out[0] = b(0xC0 | v >> 6);
    out[1] = b(0x80 | (v & 0x3F));
    return 2;
  }
  // A surrogate half without its partner also lands here: 0xD83D becomes ED A0 BD, which the
  // decoder reads back as 0xD83D.
  if (v <= 0xFFFF) {
    out[0] = b(0xE0 | v >> 12);
    out[1] = b(0x80 | (v >> 6 & 0x3F));
    out[2] = b(0x80 | (v & 0x3F));
    return 3;
  }
  out[0] = b(0xF0 | (v >> 18 & 0x07));
  out[1] = b(0x80 | (v >> 12 & 0x3F));
  out[2] = b(0x80 | (v >> 6 & 0x3F));
  out[3] = b(0x80 | (v & 0x3F));
  return 4;
}

}  // namespace

// A length of 0 means "up to the zero byte", while a negative length or a null pointer gives an
// empty text. On a false return `out` still holds the whole decoded text, and the caller decides
// whether to keep it.
bool ZaCharMapper::utf8ToUnicode(const char* bytes, int length, ZaArray<wchar_t>& out) {
  std::size_t n = 0;
  if (bytes != nullptr) {
    n = length > 0 ? static_cast<std::size_t>(length) : (length == 0 ? std::strlen(bytes) : 0);
  }
  ZaUtf8Decoder decoder(reinterpret_cast<const unsigned char*>(bytes), n, sizeFor(out, n + 1));
  const std::size_t count = decoder.run();
  out[static_cast<unsigned int>(count)] = 0;
  out.setLogicalLength(static_cast<unsigned int>(count + 1));
  return decoder.ok();
}

void ZaCharMapper::unicodeToUtf8(const wchar_t* chars, int length, ZaArray<char>& out) {
  std::size_t n = 0;
  if (chars != nullptr) {
    n = length > 0 ? static_cast<std::size_t>(length) : (length == 0 ? std::wcslen(chars) : 0);
  }
  // Four bytes is the longest form encode() writes for one element.
  char* data = sizeFor(out, 4 * n + 1);
  std::size_t count = 0;
  for (std::size_t i = 0; i < n && chars[i] != 0; ++i) {
    auto v = static_cast<std::uint32_t>(chars[i]);
    // The next element is looked at only inside the length. `++i` in the next statement consumes
    // the low half: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (isHigh(v) && i + 1 < n && isLow(static_cast<std::uint32_t>(chars[i + 1]))) {
      v = 0x10000 + ((v - 0xD800) << 10) + (static_cast<std::uint32_t>(chars[++i]) - 0xDC00);
    }
    count += encode(v, data + count);
  }
  data[count] = 0;
  out.setLogicalLength(static_cast<unsigned int>(count + 1));
}
