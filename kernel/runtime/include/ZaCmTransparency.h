// The packed transparency word that traits and point batches carry.
#pragma once

#include <cstdint>

// TODO-INTEGRATION: MINIMAL VERSION of the database's transparency value,
// kept here only so that the geometry interface can pass it by value. The
// database library completes its operations (text, filing) when it lands.

/// One unsigned 32-bit word: the method in bits 24-31 (0 by layer, 1 by
/// block, 2 by alpha, 3 error value) and the alpha in bits 0-7 (0 fully
/// transparent, 255 opaque). The default is by layer, the all-zero word.
class ZaCmTransparency {
 public:
  enum transparencyMethod : std::uint8_t { kByLayer = 0, kByBlock = 1, kByAlpha = 2, kErrorValue = 3 };

  constexpr ZaCmTransparency() = default;
  /// Method by alpha with this alpha.
  constexpr explicit ZaCmTransparency(std::uint8_t alpha) : m_AM((std::uint32_t(kByAlpha) << 24) | alpha) {}

  constexpr transparencyMethod method() const { return transparencyMethod(m_AM >> 24); }
  constexpr std::uint8_t alpha() const { return std::uint8_t(m_AM & 0xFF); }
  /// The whole word.
  constexpr std::uint32_t serializeOut() const { return m_AM; }
  /// Takes the word unchanged.
  constexpr void serializeIn(std::uint32_t word) { m_AM = word; }

  constexpr bool operator==(const ZaCmTransparency&) const = default;

 private:
  std::uint32_t m_AM = 0;
};
