// Adjustment of a rendered underlay picture for the reference's display
// settings: lightness inversion on dark backgrounds, fading toward the
// background colour, lightening for reduced contrast and grey for
// monochrome. Colour references hold red in the low byte, then green, then
// blue.
#pragma once

#include <cstdint>

class ZaDbUnderlayDrawContext;

/// The adjustment of one colour; a plain value made for each picture.
/// Example: contrast 75, fade 25, white background turn black into 88 in
/// every channel (0.25 from the fade, plus 0.096875 from the contrast).
class ZaColorAdjuster {
 public:
  ZaColorAdjuster(bool monochrome, double contrast, double fade, std::uint32_t background)
      : m_monochrome(monochrome), m_contrast(contrast), m_fade(fade), m_background(background) {}
  /// False when the adjustment leaves every colour as it is.
  bool isNeedToCompute() const;
  void computeShadedColorRGB(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const;
  /// The adjusted colour; the top byte of the argument is kept.
  std::uint32_t computeShadedColor(std::uint32_t color) const;
  /// The adjusted colour as an entity colour by colour (method 0xC2 in the
  /// top byte, then red, green, blue).
  std::uint32_t computeShadedColorCm(std::uint32_t color) const;

 private:
  bool m_monochrome;
  double m_contrast;
  double m_fade;
  std::uint32_t m_background;
};

/// Conversions between blue-green-red bytes and hue, saturation, lightness
/// (each in [0, 1]).
struct FxColorTransform {
  static void BGRToHSL(const std::uint8_t bgr[3], double hsl[3]);
  static void HSLToBGR(const double hsl[3], std::uint8_t bgr[3]);
  static double HueToRGB(double p, double q, double hue);
};

/// Adjusts the pixels (blue, green, red, alpha) in place for the context and
/// the view background; byteCount bounds the work. Returns 0.
int calibrateColors(std::uint8_t* pixels, unsigned byteCount, int width, int height, unsigned background,
                    const ZaDbUnderlayDrawContext& context);
