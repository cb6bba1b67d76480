// Underlay colours: RGB and HSL conversions and the colour of an underlay
// after fade (toward a target colour in RGB), contrast (toward a target
// lightness) and monochrome.
#include "entities/underlay/ZaDbUnderlayReference.h"

#include <algorithm>

// Converts colours between RGB with components from 0 to 1 and HSL with the hue in degrees, and
// uses both conversions to adjust a colour for an underlay. The fade mixes in RGB; its result then
// goes to HSL for contrast and monochrome, and back to RGB. Both converters copy their input into
// locals before they write, so one vector may be source and result, as the adjustment at the end
// needs.
void zadbConvertRgbToHsl(const ZaGeVector3d& rgb, ZaGeVector3d& hsl) {
  const double r = rgb.x, g = rgb.y, b = rgb.z;
  double hue = 0.0, saturation = 0.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double lightness = (max + min) * 0.5;
  const double delta = max - min;
  if (lightness > 0.0 && delta <= 0.0) saturation = delta;
  if (lightness > 0.0 && delta > 0.0) {
    saturation = lightness <= 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
    const double dr = (max - r) / delta, dg = (max - g) / delta, db = (max - b) / delta;
    if (r == max) hue = g == min ? 5.0 + db : 1.0 - dg;
    else if (g == max) hue = b == min ? 1.0 + dr : 3.0 - db;
    else hue = r == min ? 3.0 + dg : 5.0 - dr;
    hue = hue / 6.0 * 360.0;
    // Pure red (1, 0, 0) takes the 5 + db branch with db = 1, which gives 360 and is folded to 0.
    if (hue >= 360.0) hue -= 360.0;
  }
  hsl.set(hue, saturation, lightness);
}

void zadbConvertHslToRgb(const ZaGeVector3d& hsl, ZaGeVector3d& rgb) {
  const double h = hsl.x, s = hsl.y, l = hsl.z;
  const double v = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  if (v <= 0.0) {
    rgb.set(l, l, l);
    return;
  }
  const double m = l + l - v, sv = (v - m) / v, p = h / 360.0 * 6.0;
  int sextant = int(p);
  double fract = p - sextant;
  // A hue of exactly 360 gives p = 6; it is taken as the end of sextant 5, so mid2 falls to m and
  // the result is red, as for hue 0.
  if (sextant == 6) fract = p - 5, sextant = 5;
  const double vsf = v * sv * fract, mid1 = m + vsf, mid2 = v - vsf;
  // int() cuts toward zero, so a hue of -30 would pass as sextant 0; the sign test sends it to the
  // grey default.
  switch (p < 0.0 ? -1 : sextant) {
    case 0: rgb.set(v, mid1, m); break;
    case 1: rgb.set(mid2, v, m); break;
    case 2: rgb.set(m, v, mid1); break;
    case 3: rgb.set(m, mid2, v); break;
    case 4: rgb.set(mid1, m, v); break;
    case 5: rgb.set(v, m, mid2); break;
    default: rgb.set(l, l, l); break;
  }
}

void zadbUnderlayHostGetAdjustedColor(ZaGeVector3d& result, const ZaGeVector3d& input, const ZaGeVector3d& fadeTarget,
                                      const ZaGeVector3d& contrastTarget, const ZaDbUnderlayDrawContext& context) {
  // Contrast 100 gives c = 0 and leaves the lightness alone; contrast 75 moves it a quarter of the
  // way to the target.
  const double f = context.fade / 100.0, c = (100.0 - context.contrast) / 100.0;
  result = input + (fadeTarget - input) * f;
  zadbConvertRgbToHsl(result, result);
  result.z += (contrastTarget.z - result.z) * c;
  if (context.monochrome) result.x = result.y = 0.0;
  zadbConvertHslToRgb(result, result);
}
