// The colour of a material channel: how it is combined, a factor and the
// colour itself. Wood and marble textures store, copy and compare it.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"

/// A material colour: method, factor and colour. The default is method 0,
/// factor 1.0 and black by colour (0xC2000000).
class ZaGiMaterialColor {
 public:
  std::int32_t method() const { return m_method; }
  void setMethod(std::int32_t method) { m_method = method; }
  double factor() const { return m_dFactor; }
  void setFactor(double factor) { m_dFactor = factor; }
  const ZaCmEntityColor& color() const { return m_color; }
  ZaCmEntityColor& color() { return m_color; }
  void setColor(const ZaCmEntityColor& color) { m_color = color; }

  /// Method, factor (exactly; NaN never equal) and packed colour.
  bool operator==(const ZaGiMaterialColor& other) const {
    return m_method == other.m_method && m_dFactor == other.m_dFactor && m_color == other.m_color;
  }
  bool operator!=(const ZaGiMaterialColor& other) const { return !(*this == other); }

 private:
  std::int32_t m_method = 0;
  double m_dFactor = 1.0;
  ZaCmEntityColor m_color;
};
