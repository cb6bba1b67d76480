// Big fonts: shape files of double-byte characters with lead-byte ranges,
// whose missing subshapes come from a base shape font.
#pragma once

#include <utility>
#include <vector>

#include "database/fonts/ZaShxFont.h"

/// A big font. After the header (little-endian):
///
///   header word u16, shape count u16, range count u16,
///   ranges {start u16, end u16}, index {code u16, length u16, offset u32},
///   definitions up to the end of the file, the first one the font record
///   (name, 0, height, below, modes, width, unused).
///
/// Table offsets count from the first definition. Characters are drawn as
/// in any shape font with the code lead byte × 256 + trail byte.
class ZaShxBigFont : public ZaShxFont {
 public:
  ZA_DECLARE_MEMBERS(ZaShxBigFont);

  /// Always eOk unless a read throws: eEndOfFile for a stream that ends
  /// early, ZaError_InvalidIndex for a definition area that is empty or
  /// starts beyond the end of the stream.
  ZaResult initialize(ZaStreamBuf* pStream) override;
  void readBigFontHeaderInfo(ZaStreamBuf* pStream);
  void createBigIndex(ZaStreamBuf* pStream);
  /// True when some lead-byte range holds `byte`.
  bool isValidLeadByte(std::uint16_t byte) const;
  /// eNotImplementedYet.
  virtual ZaResult processSubShape();

 private:
  std::uint16_t m_headerWord = 0;
  std::int16_t m_shapeCount = 0;
  std::uint32_t m_indexStart = 0;
  std::uint32_t m_indexStart2 = 0;
  std::uint32_t m_dataStart = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> m_ranges;
};
