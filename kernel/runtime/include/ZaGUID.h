// MINIMAL STAND-IN for the GUID value type, until the full one lands: the
// 16-byte value, its bytes and the digit, hyphenated and braced text forms.
#pragma once

#include <cstdint>
#include <cstring>

#include "ZaError.h"
#include "ZaString.h"

/// 16 bytes in the usual GUID layout: Data1 (32-bit), Data2 and Data3
/// (16-bit), all little-endian, then eight Data4 bytes.
class ZaGUID {
 public:
  struct StringFormat {
    enum Enum { kDigitsOnly = 0, kHyphenated = 1, kBraced = 2 };
  };

  ZaGUID() = default;
  explicit ZaGUID(const std::uint8_t bytes[16]) { std::memcpy(m_data, bytes, 16); }

  const std::uint8_t* data() const { return m_data; }

  /// Lower-case hexadecimal text; throws ZaError(eNotHandled) for a form
  /// this minimal version does not have.
  ZaString toString(StringFormat::Enum format = StringFormat::kBraced) const {
    const wchar_t* forms[] = {L"%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x",
                              L"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                              L"{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}"};
    if (format < StringFormat::kDigitsOnly || format > StringFormat::kBraced) throw ZaError(eNotHandled);
    const std::uint8_t* d = m_data;
    const unsigned data1 = d[0] | d[1] << 8 | d[2] << 16 | unsigned(d[3]) << 24;
    ZaString text;
    text.format(forms[format], data1, d[4] | d[5] << 8, d[6] | d[7] << 8, d[8], d[9], d[10], d[11], d[12], d[13],
                d[14], d[15]);
    return text;
  }

 private:
  std::uint8_t m_data[16] = {};
};
