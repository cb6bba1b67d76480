/*
 * Converts between the text of DXF items and control characters, bytes, integers, handles and
 * doubles. The functions share no state, and malformed input yields a value rather than an error.
 * Caret and hexadecimal decoding undo their encoders, while the number functions give the drawing
 * dump one spelling per value.
 */
#include "dxf/ZaDxfTextCodec.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "database/root/ZaDbHandle.h"

namespace zadxf {

void caretDecode(std::string& text) {
  std::size_t at = text.find('^');
  if (at == std::string::npos) return;
  std::string out = text.substr(0, at);
  for (std::size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (c == '^' && i + 1 < text.size()) {
      char next = text[++i];
      // "J" is 74, so "^J" gives 10; the shift is applied to whatever character follows.
      out.push_back(next == ' ' ? '^' : char(next - 64));
    } else {
      out.push_back(c);
    }
  }
  text.swap(out);
}

bool caretEncode(const std::string& text, std::string& out) {
  out.clear();
  bool needed = false;
  // Unsigned, so that bytes from 128 up do not compare as below 32.
  for (unsigned char c : text) needed = needed || c < 32 || c == '^';
  if (!needed) return false;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    if (c < 32) {
      out.push_back('^');
      out.push_back(char(c + 64));
    } else if (c == '^') {
      out.append("^ ");
    } else {
      out.push_back(char(c));
    }
  }
  return true;
}

void hexDecode(const std::string& text, std::vector<std::uint8_t>& out) {
  out.clear();
  std::size_t length = text.find('\0');
  if (length == std::string::npos) length = text.size();
  out.reserve((length + 1) / 2);
  std::size_t i = 0;
  // "ABC" gives 0A, BC; the digits left are then even in number, so the pairs stay within the
  // length.
  if (length % 2) out.push_back(std::uint8_t(getHexValue(text[i++])));
  for (; i < length; i += 2)
    out.push_back(std::uint8_t(getHexValue(text[i]) * 16 + getHexValue(text[i + 1])));
}

std::string hexEncode(const std::uint8_t* bytes, std::size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

std::int64_t parseInt64(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' || *text == '\r') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::uint64_t value = 0;
  const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
  for (; *text >= '0' && *text <= '9'; ++text) {
    unsigned digit = unsigned(*text - '0');
    // Tested before multiplying, so nothing wraps: at 922337203685477580 a positive 7 still fits,
    // an 8 saturates. Once at the limit, further digits leave it there.
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  // Negated while unsigned, since 2^63 has no positive signed form.
  return negative ? std::int64_t(0 - value) : std::int64_t(value);
}

std::string handleText(std::uint64_t handle) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%" PRIX64, handle);
  return buffer;
}

std::string exactDouble(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminator, so the end comes from its result.
  return std::string(buffer, result.ptr);
}

}  // namespace zadxf
