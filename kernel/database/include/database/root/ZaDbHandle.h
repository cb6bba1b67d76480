// The persistent identity of an object within one database, and its text
// form: upper-case hexadecimal without leading zeros.
#pragma once

#include <cstdint>
#include <type_traits>

#include "runtime/text/ZaString.h"

/// A 64-bit handle value; 0 is the null handle. Copied by value. Text is
/// written by ascii and read back by the text assignments, which trim
/// blanks and tabs around the digits and accept either letter case; any
/// other character makes the whole handle 0. Of more than 16 digits the
/// last 16 count.
class ZaDbHandle {
 public:
  ZaDbHandle() = default;
  /// Sign-extended: -1 gives the largest handle.
  ZaDbHandle(int value) : m_value(std::uint64_t(std::int64_t(value))) {}
  /// Any unsigned integer, taken unchanged.
  template <class U>
    requires(std::is_unsigned_v<U> && !std::is_same_v<U, bool>)
  ZaDbHandle(U value) : m_value(std::uint64_t(value)) {}
  /// Parses; text that is not a handle gives 0.
  explicit ZaDbHandle(const wchar_t* text) { *this = text; }
  explicit ZaDbHandle(const ZaString& text) { *this = text.c_str(); }

  ZaDbHandle& operator=(int value) { return *this = ZaDbHandle(value); }
  template <class U>
    requires(std::is_unsigned_v<U> && !std::is_same_v<U, bool>)
  ZaDbHandle& operator=(U value) {
    m_value = std::uint64_t(value);
    return *this;
  }
  /// Parses wide text; null, empty or malformed text gives 0.
  ZaDbHandle& operator=(const wchar_t* text);
  ZaDbHandle& operator=(const ZaString& text) { return *this = text.c_str(); }
  /// Parses narrow text, one byte per character.
  ZaDbHandle& operator=(const char* text);

  operator std::uint64_t() const { return m_value; }
  bool isNull() const { return m_value == 0; }
  // Comparisons take any integer as an unsigned 64-bit value.
  template <class I>
    requires std::is_integral_v<I>
  bool operator==(I v) const { return m_value == std::uint64_t(v); }
  template <class I>
    requires std::is_integral_v<I>
  bool operator!=(I v) const { return m_value != std::uint64_t(v); }
  template <class I>
    requires std::is_integral_v<I>
  bool operator<(I v) const { return m_value < std::uint64_t(v); }
  template <class I>
    requires std::is_integral_v<I>
  bool operator>(I v) const { return m_value > std::uint64_t(v); }
  template <class I>
    requires std::is_integral_v<I>
  bool operator<=(I v) const { return m_value <= std::uint64_t(v); }
  template <class I>
    requires std::is_integral_v<I>
  bool operator>=(I v) const { return m_value >= std::uint64_t(v); }
  bool operator==(const ZaDbHandle& o) const { return m_value == o.m_value; }
  bool operator<(const ZaDbHandle& o) const { return m_value < o.m_value; }

  /// Adds modulo 2^64.
  ZaDbHandle& operator+=(const std::int64_t& offset) {
    m_value += std::uint64_t(offset);
    return *this;
  }
  template <class I>
    requires std::is_integral_v<I>
  ZaDbHandle operator+(I offset) const {
    return ZaDbHandle(m_value + std::uint64_t(std::int64_t(offset)));
  }

  /// Writes the 8 bytes of the value, least significant first.
  void bytes(std::uint8_t* out) const;
  /// Writes the text form and a terminating 0; `buffer` holds 17 characters.
  void getIntoAsciiBuffer(wchar_t* buffer) const;
  ZaString ascii() const;

 private:
  std::uint64_t m_value = 0;
};

/// The value of a hexadecimal digit; 0 for any other code.
int getHexValue(int c);
