// Test images of previews: a hand-made 8-bit bitmap as previews hold it
// and the pixels it shows, and pixels read back from a preview's PNG
// (through libpng) or from its 8- or 24-bit bitmap (read here by layout).
#pragma once

#include <cstdint>
#include <vector>

#include <png.h>

#include "database/database/ZaThumbnailImage.h"

namespace zatest_preview_images {
using Bytes = std::vector<std::uint8_t>;

inline void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

inline std::uint32_t get32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

/// An 8-bit bitmap of 3 x 2 pixels without file header (a palette of 256
/// entries): entry i is red 255 - i, green i, blue 3i; the top row has
/// indices 1 2 3, the bottom row 10 20 30 (1072 bytes).
inline Bytes handMadeDib() {
  Bytes out;
  put32(out, 40), put32(out, 3), put32(out, 2);
  out.insert(out.end(), {1, 0, 8, 0});
  for (std::uint32_t v : {0u, 8u, 0u, 0u, 0u, 0u}) put32(out, v);
  for (int i = 0; i < 256; ++i) out.insert(out.end(), {std::uint8_t(3 * i), std::uint8_t(i), std::uint8_t(255 - i), 0});
  out.insert(out.end(), {10, 20, 30, 0, 1, 2, 3, 0});
  return out;
}

/// The hand-made bitmap's pixels as red, green, blue, top row first.
inline std::vector<int> handMadePixels() {
  std::vector<int> rgb;
  for (int i : {1, 2, 3, 10, 20, 30}) rgb.insert(rgb.end(), {255 - i, i, (3 * i) & 0xFF});
  return rgb;
}

/// The pixels of a PNG file as red, green, blue, top row first (libpng).
inline std::vector<int> pngPixels(const Bytes& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return std::vector<int>(rgb.begin(), rgb.end());
}

/// Red, green, blue top row first of a preview's PNG or, without one, of
/// its 8- or 24-bit bitmap; empty otherwise.
inline std::vector<int> pixelsOf(const ZaThumbnailImage& image) {
  if (image.hasPng()) return pngPixels(image.png);
  const Bytes& b = image.bmp;
  if (b.size() < 40) return {};
  const std::uint32_t header = get32(&b[0]), w = get32(&b[4]), h = get32(&b[8]), bits = b[14];
  const std::uint32_t used = get32(&b[32]);
  const std::size_t pal = bits == 8 ? 4 * (used ? used : 256) : 0, line = (w * bits + 31) / 32 * 4;
  if (b.size() < header + pal + line * h || (bits != 8 && bits != 24)) return {};
  std::vector<int> rgb;
  for (std::uint32_t y = h; y-- > 0;)
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t* p = &b[header + pal + line * y + x * (bits / 8)];
      if (bits == 8) p = &b[header + 4 * std::size_t(*p)];
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  return rgb;
}
}  // namespace zatest_preview_images
