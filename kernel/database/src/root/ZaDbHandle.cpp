#include "database/root/ZaDbHandle.h"

#include <type_traits>

namespace {
bool isHexDigit(unsigned c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isBlank(unsigned c) { return c == ' ' || c == '\t'; }

// Shared by both text widths; Ch is read as an unsigned code. Blanks and
// tabs around the digits are trimmed: a trailing blank must not turn a
// valid handle into the null handle.
template <class Ch>
std::uint64_t parseHandle(const Ch* text) {
  if (!text) return 0;
  auto code = [](Ch c) { return unsigned(std::make_unsigned_t<Ch>(c)); };
  while (isBlank(code(*text))) ++text;
  const Ch* end = text;
  while (*end) ++end;
  while (end > text && isBlank(code(end[-1]))) --end;
  std::uint64_t value = 0;
  for (; text < end; ++text) {
    const unsigned c = code(*text);
    // Inner blanks, signs, prefixes and codes above 127 void the handle.
    if (!isHexDigit(c)) return 0;
    value = (value << 4) | unsigned(getHexValue(int(c)));
  }
  return value;
}
}  // namespace

int getHexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

ZaDbHandle& ZaDbHandle::operator=(const wchar_t* text) {
  m_value = parseHandle(text);
  return *this;
}

ZaDbHandle& ZaDbHandle::operator=(const char* text) {
  m_value = parseHandle(text);
  return *this;
}

void ZaDbHandle::bytes(std::uint8_t* out) const {
  for (int i = 0; i < 8; ++i) out[i] = std::uint8_t(m_value >> (8 * i));
}

void ZaDbHandle::getIntoAsciiBuffer(wchar_t* buffer) const {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::uint8_t b[8];
  bytes(b);
  int i = 7;
  while (i > 0 && b[i] == 0) --i;
  wchar_t* p = buffer;
  if (b[i] >= 16) *p++ = kDigits[b[i] >> 4];
  *p++ = kDigits[b[i] & 15];
  for (--i; i >= 0; --i) {
    *p++ = kDigits[b[i] >> 4];
    *p++ = kDigits[b[i] & 15];
  }
  *p = 0;
}

ZaString ZaDbHandle::ascii() const {
  wchar_t buffer[17];
  getIntoAsciiBuffer(buffer);
  return ZaString(buffer);
}
