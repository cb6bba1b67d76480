// A palette of the 256 index colours, each either set or left open, that
// drawables push over the device palette for the geometry that follows.
#pragma once

#include <bitset>
#include <cstdint>

#include "runtime/rx/RxObject.h"

class ZaGiPalette : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiPalette);

  /// A new palette with no colour set.
  static ZaSmartPtr<ZaGiPalette> createDynamic();

  /// 0x00BBGGRR; 0 for an index that is not set or above 255.
  std::uint32_t color(std::uint16_t index) const { return index < 256 ? m_colors[index] : 0u; }
  bool isColorSet(std::uint16_t index) const { return index < 256 && m_set[index]; }
  /// Ignored for an index above 255.
  void setColor(std::uint16_t index, std::uint32_t color);
  /// Sets `count` colours from index `first`, as far as the palette goes.
  void setColors(std::uint16_t first, int count, const std::uint32_t* colors);
  /// Every colour set in `other` replaces this palette's.
  void install(const ZaGiPalette& other);
  const std::uint32_t* colors() const { return m_colors; }

 private:
  std::uint32_t m_colors[256] = {};
  std::bitset<256> m_set;
};
