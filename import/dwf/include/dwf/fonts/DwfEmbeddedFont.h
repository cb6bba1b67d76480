// Decoding of the embedded OpenType (EOT) fonts of a package into plain
// TrueType data: header checks of our own, then libeot for the XOR and
// MicroType Express layers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvx::Filters {

/// One font resource's bytes to TrueType.
///
///   EOTSize  FontDataSize  Version     Flags ...  magic 0x504C ... names ...
///   u32      u32           0x00020002  u32        u16                   font data (last FontDataSize bytes)
class EmbeddedOpenTypeDecode {
 public:
  explicit EmbeddedOpenTypeDecode(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}
  /// Decodes; afterwards GetFontData is null when the data are no usable
  /// EOT font (too short, sizes that disagree with the bytes, bad magic,
  /// refused by the decoder). Never throws for bad data.
  void Process();
  const std::vector<std::uint8_t>* GetFontData() const { return m_ok ? &m_font : nullptr; }
  const std::wstring& GetFamilyName() const { return m_family; }
  /// Why decoding failed, for the report.
  const std::string& error() const { return m_error; }

 private:
  bool headerPlausible();
  std::vector<std::uint8_t> m_data;
  std::vector<std::uint8_t> m_font;
  std::wstring m_family;
  std::string m_error;
  bool m_ok = false;
};

}  // namespace cvx::Filters
