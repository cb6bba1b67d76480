// 32-bit BGRA pixel data as the geometry interface hands it around: a
// plain header of a pixel pointer and a size. Neither type owns anything.
#pragma once

#include <cstdint>

/// One pixel: bytes blue, green, red, alpha in memory order.
class ZaGiPixelBGRA32 {
 public:
  ZaGiPixelBGRA32() = default;
  ZaGiPixelBGRA32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : m_b(b), m_g(g), m_r(r), m_a(a) {}
  std::uint8_t blue() const { return m_b; }
  std::uint8_t green() const { return m_g; }
  std::uint8_t red() const { return m_r; }
  std::uint8_t alpha() const { return m_a; }

 private:
  std::uint8_t m_b = 0, m_g = 0, m_r = 0, m_a = 0;
};
static_assert(sizeof(ZaGiPixelBGRA32) == 4);

/// Rows of pixels one after another, without gaps.
class ZaGiImageBGRA32 {
 public:
  ZaGiImageBGRA32() = default;
  ZaGiImageBGRA32(std::uint32_t width, std::uint32_t height, ZaGiPixelBGRA32* pixels)
      : m_pImage(pixels), m_width(width), m_height(height) {}
  ZaGiPixelBGRA32* image() const { return m_pImage; }
  std::uint32_t width() const { return m_width; }
  std::uint32_t height() const { return m_height; }
  void setImage(std::uint32_t width, std::uint32_t height, ZaGiPixelBGRA32* pixels) {
    m_pImage = pixels, m_width = width, m_height = height;
  }

 private:
  ZaGiPixelBGRA32* m_pImage = nullptr;
  std::uint32_t m_width = 0, m_height = 0;
};
