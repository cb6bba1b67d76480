// ZaGUID construction, parsing and text forms.
#include "runtime/text/ZaGUID.h"

#include <cstdio>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

// Turns GUID text into 16 stored bytes and back. The constructors and assignments end in an init
// overload; text goes on to parseInto, which strips separators and reads eleven hexadecimal
// fields. The first three fields are stored little-endian whatever the host order, the last eight
// as single bytes in reading order. toString reads the numbers back through data1, data2 and data3
// and prints them in one of five layouts or as 22 base-64 digits.
const ZaGUID ZaGUID::kNull("00000000-0000-0000-0000-000000000000");

namespace {

// The digits read from a text; the field widths of the layout.
constexpr int kHexDigits = 32;
// Widths count digits, so half of each is the field's size in bytes; they add up to the 32 of
// kHexDigits.
constexpr int kFieldWidths[11] = {8, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2};

std::uint32_t codeOf(char c) { return static_cast<unsigned char>(c); }
std::uint32_t codeOf(wchar_t c) { return static_cast<std::uint32_t>(c); }

// Separators are dropped wherever they stand, without checking their position. A comma is not
// among them: it stays in the digits and stops the parse.
bool isRemoved(char c) { return c == '-' || c == '{' || c == '}' || c == '(' || c == ')'; }

// The -1 also covers the zero bytes that pad a short text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to 32 characters of `text` without the removed ones; the rest are zero.
template <class C>
void cleanDigits(const C* text, char (&out)[kHexDigits]) {
  std::memset(out, 0, sizeof out);
  // n counts kept characters, so separators do not use up the 32 places, and whatever follows the
  // 32nd kept one is ignored. Null text keeps nothing.
  for (int n = 0; text && *text && n < kHexDigits; ++text) {
    // Characters beyond ASCII stand for whatever the code page makes of them:
    // none of those is a hexadecimal digit.
    std::uint32_t code = codeOf(*text);
    // A bare cast would cut a wide character to its low byte: U+0141 would pass as 'A'.
    char c = code < 0x80 ? static_cast<char>(code) : '?';
    if (!isRemoved(c)) out[n++] = c;
  }
}

// Reads one field of `width` digits; false when one of them is not a digit.
bool readField(const char* digits, int width, std::uint32_t* value) {
  *value = 0;
  for (int i = 0; i < width; ++i) {
    int v = hexValue(digits[i]);
    // The value may be half built here; the caller drops it.
    if (v < 0) return false;
    *value = *value * 16 + static_cast<std::uint32_t>(v);
  }
  return true;
}

// Lowest byte first: 0x00112233 in 4 bytes is stored as 33 22 11 00.
void storeLittleEndian(std::uint8_t* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Reports no error: the first field with a missing or wrong digit ends the parse, fields before it
// stay and the rest are zero. "12345678-12" gives data1 0x12345678 and data2 0, because half a
// field is not stored.
template <class C>
void parseInto(std::uint8_t (&data)[16], const C* text) {
  char digits[kHexDigits];
  cleanDigits(text, digits);
  // Clears the bytes of an earlier value, which an early return below would otherwise leave in
  // place.
  std::memset(data, 0, sizeof data);
  const int offsets[11] = {0, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  const char* p = digits;
  for (int f = 0; f < 11; ++f) {
    std::uint32_t value = 0;
    if (!readField(p, kFieldWidths[f], &value)) return;
    storeLittleEndian(data + offsets[f], value, kFieldWidths[f] / 2);
    p += kFieldWidths[f];
  }
}

// The text must be shorter than the 64-character buffer, as there is no bound check; toString
// passes text from a buffer of the same size.
ZaString guidWiden(const char* text) {
  wchar_t wide[64];
  int n = 0;
  for (; text[n]; ++n) wide[n] = static_cast<unsigned char>(text[n]);
  return ZaString(wide, n);
}

}  // namespace

// ---- construction

ZaGUID::ZaGUID(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, std::uint8_t b0,
               std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5,
               std::uint8_t b6, std::uint8_t b7) {
  init(data1, data2, data3, b0, b1, b2, b3, b4, b5, b6, b7);
}

ZaGUID::ZaGUID(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
               const std::uint8_t data4[8]) {
  setGUIDdata(data1, data2, data3, data4);
}

ZaGUID::ZaGUID(const std::uint8_t data[16]) { init(data); }
ZaGUID::ZaGUID(const ZaString& text) { init(text); }
ZaGUID::ZaGUID(const char* text) { init(text); }

ZaGUID& ZaGUID::operator=(const ZaString& text) {
  init(text);
  return *this;
}

ZaGUID& ZaGUID::operator=(const char* text) {
  init(text);
  return *this;
}

// Takes the bytes as they are, so they must already be in the stored layout with little-endian
// leading fields.
void ZaGUID::init(const std::uint8_t data[16]) { std::memcpy(m_data, data, sizeof m_data); }
void ZaGUID::init(const char* text) { parseInto(m_data, text); }
void ZaGUID::init(const ZaString& text) { parseInto(m_data, text.c_str()); }

void ZaGUID::init(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, std::uint8_t b0,
                  std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                  std::uint8_t b5, std::uint8_t b6, std::uint8_t b7) {
  const std::uint8_t data4[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
  setGUIDdata(data1, data2, data3, data4);
}

void ZaGUID::setGUIDdata(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                         const std::uint8_t data4[8]) {
  storeLittleEndian(m_data, data1, 4);
  storeLittleEndian(m_data + 4, data2, 2);
  storeLittleEndian(m_data + 6, data3, 2);
  // The last eight bytes are a sequence, not a number, so they are not reordered.
  std::memcpy(m_data + 8, data4, 8);
}

// ---- reading

std::uint32_t ZaGUID::data1() const { return ZaByteReader(m_data, sizeof m_data).u32leAt(0); }
std::uint16_t ZaGUID::data2() const { return ZaByteReader(m_data, sizeof m_data).u16leAt(4); }
std::uint16_t ZaGUID::data3() const { return ZaByteReader(m_data, sizeof m_data).u16leAt(6); }

// The format is used as an index, so the enumerators from kDigitsOnly up to kCompressed must
// follow the order of kForms. Values outside the handled range throw eNotHandled.
ZaString ZaGUID::toString(StringFormat::Enum format) const {
  static const char* const kForms[] = {
      "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x",
      "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
      "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
      "(%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x)",
      "{%08x,%04x,%04x,{%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x}}"};
  char text[64] = {};
  if (format == StringFormat::kCompressed) {
    getString64FromZaGUID(m_data, text);
  } else if (format >= StringFormat::kDigitsOnly && format < StringFormat::kCompressed) {
    const std::uint8_t* d = m_data + 8;
    std::snprintf(text, sizeof text, kForms[format], unsigned(data1()), unsigned(data2()),
                  unsigned(data3()), d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  } else {
    throw ZaError(eNotHandled);
  }
  return guidWiden(text);
}

// `length` counts the terminator, so length - 1 digits are written, highest first and padded with
// '0'. 255 with length 3 gives 63 then 3, which reads "3$".
void ZaGUID::cv_to_64(std::uint32_t number, char* out, int length) {
  static const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  for (int i = length - 2; i >= 0; --i, number /= 64) out[i] = kAlphabet[number % 64];
  out[length - 1] = '\0';
}

// Splits the 128 bits into one piece of 8 and five of 24, written as 2 + 5 × 4 = 22 digits; `out`
// needs 23 characters.
void ZaGUID::getString64FromZaGUID(const std::uint8_t data[16], char* out) {
  ZaGUID g(data);
  const std::uint8_t* d4 = data + 8;
  const std::uint32_t parts[6] = {
      g.data1() >> 24,
      g.data1() & 0xFFFFFFu,
      std::uint32_t(g.data2()) * 256 + (g.data3() >> 8),
      std::uint32_t(g.data3() & 0xFF) * 65536 + d4[0] * 256u + d4[1],
      d4[2] * 65536u + d4[3] * 256u + d4[4],
      d4[5] * 65536u + d4[6] * 256u + d4[7]};
  cv_to_64(parts[0], out, 3);
  // Pieces must be written in rising order: each terminator lands where the next piece starts, and
  // the last one, at out[22], ends the text.
  for (int i = 1; i < 6; ++i) cv_to_64(parts[i], out + 2 + 4 * (i - 1), 5);
}
