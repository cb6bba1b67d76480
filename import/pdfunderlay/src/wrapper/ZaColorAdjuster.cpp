// Colour adjustment of underlay pictures.
#include "pdfunderlay/wrapper/ZaColorAdjuster.h"

#include <algorithm>
#include <cmath>

#include "database/root/ZaDbUnderlayHost.h"

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Truncates instead of rounding and expects a value from 0 to 1, so 0.5 becomes 127.
std::uint8_t toByte(double v) { return std::uint8_t(std::trunc(v * 255)); }
// One channel of 128 or more is enough to make a colour light.
bool isLight(std::uint32_t color) { return (color & 0x808080) != 0; }

}  // namespace

// Contrast 100, fade 0 and no monochrome leave colours as they are, so calibrateColors can skip
// the shading.
bool ZaColorAdjuster::isNeedToCompute() const { return m_monochrome || m_contrast != 100 || m_fade != 0; }

void ZaColorAdjuster::computeShadedColorRGB(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const {
  double c[3] = {r / 255.0, g / 255.0, b / 255.0};
  if (m_fade != 0) {
    double f = m_fade / 100;
    // Fading blends towards the background, whose lowest byte is red; at fade 100 only the
    // background is left.
    for (int i = 0; i < 3; ++i) c[i] = clamp01(c[i] * (1 - f) + ((m_background >> (8 * i)) & 0xFF) / 255.0 * f);
  }
  if (m_contrast != 100) {
    // Contrast 0 without fade lifts each channel by 0.2, and with full fade by 0.95. Values above
    // 100 make the lift negative and darken.
    double lift = (0.2 + 0.75 * m_fade / 100) * (1 - m_contrast / 100);
    for (double& v : c) v = clamp01(v + lift);
  }
  if (m_monochrome) c[0] = c[1] = c[2] = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
  r = toByte(c[0]), g = toByte(c[1]), b = toByte(c[2]);
}

std::uint32_t ZaColorAdjuster::computeShadedColor(std::uint32_t color) const {
  std::uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  computeShadedColorRGB(r, g, b);
  return r | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16) | (color & 0xFF000000u);
}

// Takes red from the low byte like computeShadedColor but writes it to bits 16 to 23, and replaces
// the top byte with 0xC2. With neutral settings 0x000000FF becomes 0xC2FF0000.
std::uint32_t ZaColorAdjuster::computeShadedColorCm(std::uint32_t color) const {
  std::uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  computeShadedColorRGB(r, g, b);
  return 0xC2000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

void FxColorTransform::BGRToHSL(const std::uint8_t bgr[3], double hsl[3]) {
  double b = bgr[0] / 255.0, g = bgr[1] / 255.0, r = bgr[2] / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double l = (mx + mn) / 2;
  hsl[0] = hsl[1] = 0;
  hsl[2] = l;
  // Greys have no hue, and leaving here avoids dividing by a zero difference below.
  if (mx == mn) return;
  double d = mx - mn;
  hsl[1] = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  double dr = ((mx - r) / 6 + d / 2) / d, dg = ((mx - g) / 6 + d / 2) / d, db = ((mx - b) / 6 + d / 2) / d;
  // Hue is a fraction of the full circle: pure red gives 0 and pure green 1/3.
  double h = r == mx ? db - dg : g == mx ? dr + 1.0 / 3 - db : dg + 2.0 / 3 - dr;
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  hsl[0] = h;
}

// Gives one channel along the hue circle: it climbs from p to q in the first sixth, stays at q up
// to one half, falls back to p by two thirds and rests there. Callers shift h by at most 1/3, so a
// single wrap suffices.
double FxColorTransform::HueToRGB(double p, double q, double h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return p + (q - p) * 6 * h;
  if (2 * h < 1) return q;
  if (3 * h < 2) return p + (q - p) * (2.0 / 3 - h) * 6;
  return p;
}

void FxColorTransform::HSLToBGR(const double hsl[3], std::uint8_t bgr[3]) {
  double h = hsl[0], s = hsl[1], l = hsl[2];
  if (s == 0) {
    bgr[0] = bgr[1] = bgr[2] = toByte(l);
    return;
  }
  double q = l < 0.5 ? l * (1 + s) : (l + s) - s * l;
  double p = 2 * l - q;
  bgr[2] = toByte(HueToRGB(p, q, h + 1.0 / 3));
  bgr[1] = toByte(HueToRGB(p, q, h));
  bgr[0] = toByte(HueToRGB(p, q, h - 1.0 / 3));
}

int calibrateColors(std::uint8_t* pixels, unsigned byteCount, int, int, unsigned background,
                    const ZaDbUnderlayDrawContext& context) {
  bool light = isLight(background);
  // The caller raised the contrast by 111 (8-bit) for light backgrounds;
  // taking it off here as a signed number restores the reference's value.
  double contrast = double(context.contrast) - (light ? 111 : 0);
  ZaColorAdjuster adjuster(context.monochrome, contrast, context.fade, background);
  bool need = adjuster.isNeedToCompute();
  bool invert = context.adjustColorForBackground && !light;
  for (unsigned i = 0; i + 3 < byteCount; i += 4) {
    std::uint8_t* px = pixels + i;
    // On a dark background lightness is mirrored while hue stays, so black lines turn white.
    // Pixels with alpha 0 are left out of this step.
    if (invert && px[3] != 0) {
      double hsl[3];
      FxColorTransform::BGRToHSL(px, hsl);
      hsl[2] = 1 - hsl[2];
      FxColorTransform::HSLToBGR(hsl, px);
    }
    // Shading follows the inversion and works on its result. Pixels are stored blue first, hence
    // the reversed arguments.
    if (need) adjuster.computeShadedColorRGB(px[2], px[1], px[0]);
  }
  return 0;
}
