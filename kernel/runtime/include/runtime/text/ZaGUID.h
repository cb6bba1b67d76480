// The kernel's 128-bit globally unique identifier with its text forms.
#pragma once

#include <compare>
#include <cstdint>

#include "runtime/text/ZaString.h"

class ZaAnsiString;

/// A plain 16-byte value in the classic GUID memory layout: bytes 0-3 hold
/// Data1 little-endian, 4-5 Data2 and 6-7 Data3 likewise, 8-15 the eight Data4
/// bytes in order. The text 01234567-89ab-cdef-0123-456789abcdef is the bytes
/// 67 45 23 01 ab 89 ef cd 01 23 45 67 89 ab cd ef. GUIDs order by their bytes
/// in memory order, so Data1 compares from its lowest byte first.
class ZaGUID {
 public:
  struct StringFormat {
    enum Enum {
      kDigitsOnly = 0,      ///< 32 hexadecimal digits
      kHyphenated = 1,      ///< 8-4-4-4-12 digits
      kBraced = 2,          ///< the hyphenated form in { }
      kParenthesized = 3,   ///< the hyphenated form in ( )
      kStructure = 4,       ///< {Data1,Data2,Data3,{eight bytes}}
      kCompressed = 5       ///< the 22-character IFC GlobalId form
    };
  };

  /// All zero.
  static const ZaGUID kNull;

  /// A copy of kNull.
  constexpr ZaGUID() : m_data{} {}
  ZaGUID(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, std::uint8_t b0,
         std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5,
         std::uint8_t b6, std::uint8_t b7);
  ZaGUID(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, const std::uint8_t data4[8]);
  /// The 16 bytes as they are.
  explicit ZaGUID(const std::uint8_t data[16]);
  /// Parse a text (see init).
  explicit ZaGUID(const ZaString& text);
  explicit ZaGUID(const ZaAnsiString& text);
  explicit ZaGUID(const char* text);

  ZaGUID& operator=(const ZaString& text);
  ZaGUID& operator=(const ZaAnsiString& text);
  ZaGUID& operator=(const char* text);

  void init(const std::uint8_t data[16]);
  /// Parses a text: every '-', '{', '}', '(' and ')' is removed, then eleven
  /// hexadecimal fields of 8, 4, 4 and eight times 2 digits are read, in either
  /// case. There is no error report: the field that lacks a digit and every
  /// field after it become zero. Commas are not removed, so the kStructure and
  /// kCompressed forms do not parse back. A wide text's non-ASCII characters
  /// are never digits.
  void init(const char* text);
  void init(const ZaString& text);
  void init(const ZaAnsiString& text);
  void init(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3, std::uint8_t b0,
            std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4, std::uint8_t b5,
            std::uint8_t b6, std::uint8_t b7);
  void setGUIDdata(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                   const std::uint8_t data4[8]);

  /// The 16 bytes.
  const std::uint8_t* data() const { return m_data; }

  /// The text in `format` (lower-case digits). A value outside the enumeration
  /// throws ZaError(eNotHandled).
  ZaString toString(StringFormat::Enum format) const;

  /// Byte-wise comparison in memory order, as unsigned bytes.
  friend auto operator<=>(const ZaGUID&, const ZaGUID&) = default;
  friend bool operator==(const ZaGUID&, const ZaGUID&) = default;

  /// Writes the `length` - 1 lowest 6-bit groups of `number`, most significant
  /// first, as characters of "0-9A-Za-z_$" into `out` and ends it with a zero.
  static void cv_to_64(std::uint32_t number, char* out, int length);
  /// Writes the 22-character form of `data` and a zero; `out` holds 23 bytes.
  static void getString64FromZaGUID(const std::uint8_t data[16], char* out);

 private:
  std::uint32_t data1() const;
  std::uint16_t data2() const;
  std::uint16_t data3() const;

  std::uint8_t m_data[16];
};
