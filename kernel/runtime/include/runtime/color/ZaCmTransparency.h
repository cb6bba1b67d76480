// The packed transparency word of entities, layers, traits and point batches.
#pragma once

#include <cstdint>

class ZaDbDwgFiler;

/// One unsigned 32-bit word: the method in bits 24-31 (0 by layer, 1 by
/// block, 2 by alpha, 3 error value) and the alpha in bits 0-7 (0 fully
/// transparent, 255 opaque). The default is by layer, the all-zero word.
class ZaCmTransparency {
 public:
  enum transparencyMethod : std::uint8_t { kByLayer = 0, kByBlock = 1, kByAlpha = 2, kErrorValue = 3 };

  constexpr ZaCmTransparency() = default;
  constexpr explicit ZaCmTransparency(transparencyMethod method) { setMethod(method); }
  /// Method by alpha with this alpha.
  constexpr explicit ZaCmTransparency(std::uint8_t alpha) { setAlpha(alpha); }
  /// Method by alpha with the alpha of setAlphaPercent.
  constexpr explicit ZaCmTransparency(double alphaPercent) { setAlphaPercent(alphaPercent); }

  constexpr transparencyMethod method() const { return transparencyMethod(m_AM >> 24); }
  /// The word becomes the method alone.
  constexpr void setMethod(transparencyMethod method) { m_AM = std::uint32_t(method) << 24; }
  /// The stored alpha when the method is by alpha, else 255 (opaque).
  constexpr std::uint8_t alpha() const { return isByAlpha() ? std::uint8_t(m_AM & 0xFF) : 255; }
  constexpr void setAlpha(std::uint8_t alpha) { m_AM = (std::uint32_t(kByAlpha) << 24) | alpha; }
  constexpr double alphaPercent() const { return alpha() / 255.0; }
  /// Below 0 gives alpha 0, above 1 alpha 255, else 255 * p truncated.
  constexpr void setAlphaPercent(double p) {
    setAlpha(p < 0.0 ? 0 : p > 1.0 ? 255 : std::uint8_t(255.0 * p));
  }
  constexpr bool isByLayer() const { return method() == kByLayer; }
  constexpr bool isByBlock() const { return method() == kByBlock; }
  constexpr bool isByAlpha() const { return method() == kByAlpha; }
  constexpr bool isInvalid() const { return method() == kErrorValue; }
  /// The whole word.
  constexpr std::uint32_t serializeOut() const { return m_AM; }
  /// Takes the word unchanged.
  constexpr void serializeIn(std::uint32_t word) { m_AM = word; }

  constexpr bool operator==(const ZaCmTransparency&) const = default;

  /// The word as one 32-bit integer of the filer; defined with the filers
  /// of the drawing database. Throws what the filer throws.
  void dwgIn(ZaDbDwgFiler* filer);
  void dwgOut(ZaDbDwgFiler* filer) const;

 private:
  std::uint32_t m_AM = 0;
};
