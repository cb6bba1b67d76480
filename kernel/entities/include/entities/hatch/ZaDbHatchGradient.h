// Gradient colours of the hatch: the hue-saturation-lightness colour model
// the one-colour gradients are derived in, and the colour at a position
// between the two gradient colours.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"

/// Hue, saturation and lightness, each 0..1.
template <class T>
class ZaExHSL {
 public:
  ZaExHSL(T h = 0, T s = 0, T l = 0) : hue(h), saturation(s), lightness(l) {}
  /// From red, green and blue, each 0..1.
  static ZaExHSL fromRGB(T r, T g, T b);
  void toRGB(T& r, T& g, T& b) const;
  /// One channel of toRGB: `q` and `p` are the upper and lower bounds, `t`
  /// the hue shifted for the channel.
  void toRGBSub(T& channel, const T& q, const T& p, const T& t) const;

  T hue, saturation, lightness;
};

/// The colour at `t` (0..1) between (r1, g1, b1) and (r2, g2, b2), each
/// channel rounded half up.
ZaCmEntityColor zaDbHatchGradientColorAt(double t, std::uint8_t r1, std::uint8_t g1, std::uint8_t b1,
                                         std::uint8_t r2, std::uint8_t g2, std::uint8_t b2);
