// The enumerations DGN texts, text nodes and text styles share: where the
// origin of a text sits in its box, and the writing direction.
#pragma once

#include <cstdint>

namespace ZaDg {
/// Where the origin of a text sits in its box; stored in 16 bits.
enum TextJustification : std::uint16_t {
  kLeftTop = 0,
  kLeftCenter = 1,
  kLeftBottom = 2,
  kLeftMarginTop = 3,
  kLeftMarginCenter = 4,
  kLeftMarginBottom = 5,
  kCenterTop = 6,
  kCenterCenter = 7,
  kCenterBottom = 8,
  kRightMarginTop = 9,
  kRightMarginCenter = 10,
  kRightMarginBottom = 11,
  kRightTop = 12,
  kRightCenter = 13,
  kRightBottom = 14,
  kLeftDescender = 16,
  kCenterDescender = 20,
  kRightDescender = 24,
};

/// The writing direction of a text style; stored in 16 bits, the values
/// also read as bits.
enum TextDirection : std::uint16_t {
  kHorizontal = 0,
  kJapanese = 2,
  kVertical = 4,
  kRightToLeft = 8,
  kUpsideDown = 16,
  kBackwards = 32,
};
}  // namespace ZaDg
