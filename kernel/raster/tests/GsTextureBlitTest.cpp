// Texel addressing, the nearest-texel blit family and its choice, and
// textured triangles taking their texels through them, with the numbers
// the blitting rules give.
#include <gtest/gtest.h>

#include <vector>

#include "raster/GsTextureBlit.h"
#include "raster/GsTriangleRenderer.h"

namespace zatest_GsTextureBlitTest {
std::vector<int> bytes(const std::uint8_t* d) { return {d[0], d[1], d[2]}; }
}  // namespace zatest_GsTextureBlitTest
namespace zatest_GsTextureBlitTest {

// Catches a wrap that leaves negatives or maps -width to width, and a
// clamp off by one.
TEST(TextureBlit, Addressing) {
  const struct {
    int in, wrapped, clamped;
  } rows[] = {{-1, 9, 0}, {-10, 0, 0}, {25, 5, 9}, {3, 3, 3}, {10, 0, 9}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    std::int32_t x = r.in, y = 0;
    textureAddressing_Wrap(x, y, 10, 4);
    EXPECT_EQ(x, r.wrapped);
    x = r.in;
    textureAddressing_Clamp(x, y, 10, 4);
    EXPECT_EQ(x, r.clamped);
  }
}

// Catches bits or nibbles read from the wrong end, a transparent entry
// written, channels swapped, and an eight-bit alpha copied instead of
// blended: the Part's texels.
TEST(TextureBlit, Texels) {
  const std::uint32_t palette[16] = {0xFF000000, 0xFFFFFFFF, 0, 0xFF0000FF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF0000, 0, 0, 0x00123456};
  std::uint8_t d[3] = {9, 9, 9};
  const std::uint8_t oneBit[1] = {0x80};
  textureBlit_Nearest_1bpp(oneBit, palette, 1, 0, 0, d);
  EXPECT_EQ(bytes(d), (std::vector<int>{255, 255, 255}));
  textureBlit_Nearest_1bpp(oneBit, palette, 1, 1, 0, d);
  EXPECT_EQ(bytes(d), (std::vector<int>{0, 0, 0}));
  const std::uint8_t fourBit[1] = {0x3C};
  textureBlit_Nearest_4bpp(fourBit, palette, 1, 0, 0, d);
  EXPECT_EQ(bytes(d), (std::vector<int>{0, 0, 255})) << "index 3: red";
  textureBlit_Nearest_4bpp(fourBit, palette, 1, 1, 0, d);
  EXPECT_EQ(bytes(d), (std::vector<int>{255, 0, 0})) << "index 12: blue";
  const std::uint8_t eightBit[1] = {15};
  textureBlit_Nearest_8bpp_Transparent(eightBit, palette, 1, 0, 0, d);
  EXPECT_EQ(bytes(d), (std::vector<int>{255, 0, 0})) << "a transparent entry leaves the pixel";
  const std::uint8_t rgb[3] = {1, 2, 3};
  textureBlit_Nearest_24bpp_RGB(rgb, nullptr, 3, 0, 0, d);
  EXPECT_EQ(bytes(d), (std::vector<int>{3, 2, 1}));
  const std::uint8_t halfRed[4] = {0x00, 0x00, 0xFF, 0x80};  // 0x80FF0000 in the device's order
  std::uint8_t black[3] = {0, 0, 0};
  textureBlit_Nearest_32bpp_Transparent8Bit(halfRed, nullptr, 4, 0, 0, black);
  EXPECT_EQ(bytes(black), (std::vector<int>{0, 0, 0x80}));
  const std::uint8_t almost[8] = {5, 6, 7, 254, 5, 6, 7, 255};
  std::uint8_t e[3] = {0, 0, 0};
  textureBlit_Nearest_32bpp_Transparent1Bit(almost, nullptr, 8, 0, 0, e);
  EXPECT_EQ(bytes(e), (std::vector<int>{0, 0, 0}));
  textureBlit_Nearest_32bpp_Transparent1Bit(almost, nullptr, 8, 1, 0, e);
  EXPECT_EQ(bytes(e), (std::vector<int>{5, 6, 7}));
}

// Catches a texture given the wrong function.
TEST(TextureBlit, Choice) {
  const struct {
    ZaGsBitmapTextureKind kind;
    ZaGsTextureBlitFunc expected;
  } rows[] = {
      {{0, false, false, 0}, textureBlit_Nearest_1bpp},
      {{1, true, false, 0}, textureBlit_Nearest_4bpp_Transparent},
      {{2, true, true, 0}, textureBlit_Nearest_8bpp_Transparent},
      {{3, true, true, 0}, textureBlit_Nearest_24bpp_RGB},
      {{3, true, false, 0}, textureBlit_Nearest_24bpp},
      {{4, false, true, 2}, textureBlit_Nearest_32bpp_RGB},
      {{4, true, true, 1}, textureBlit_Nearest_32bpp_RGB_Transparent1Bit},
      {{4, true, false, 2}, textureBlit_Nearest_32bpp_Transparent8Bit},
      {{4, true, false, 7}, textureBlit_Nearest_32bpp_TransparentDef},
      {{5, false, false, 0}, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind.kind);
    EXPECT_EQ(chooseBlitFuncFor(r.kind), r.expected);
  }
}

// Catches texture coordinates not scaled to texels or rounded down, and a
// texture lost when a triangle is split at the clip: u = v = 0.5 on a 4 x
// 4 texture picks texel (2, 2) everywhere, in both precisions.
TEST(TextureBlit, TexturedTriangles) {
  std::vector<std::uint8_t> texture(4 * 4 * 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture[std::size_t(y * 12 + 3 * x)] = std::uint8_t(10 * x + y);
  for (bool precise : {false, true}) {
    SCOPED_TRACE(precise ? "precise" : "fixed point");
    std::vector<std::uint8_t> pixels(16 * 48, 255);
    ZaGsTriangleRenderer r;
    r.m_width = 16, r.m_height = 16, r.m_pitch = 48, r.m_pixels = pixels.data();
    r.m_clipXMin = 2, r.m_clipXMax = 16, r.m_clipYMax = 16;
    r.m_textureWidth = r.m_textureHeight = 4, r.m_textureScanLineSize = 12, r.m_textureData = texture.data();
    r.m_addressing = textureAddressing_Clamp, r.m_blit = textureBlit_Nearest_24bpp;
    if (precise) r.renderTriangleTexturedPrec(0, 0, 0.5, 0.5, 10, 0, 0.5, 0.5, 0, 10, 0.5, 0.5, 255);
    else r.renderTriangleTextured(0, 0, 0.5, 0.5, 10, 0, 0.5, 0.5, 0, 10, 0.5, 0.5, 255);
    EXPECT_EQ(pixels[std::size_t(15 * 48 + 3 * 3)], 22) << "texel (2, 2) at pixel (3, 0)";
    EXPECT_EQ(pixels[std::size_t(12 * 48 + 3 * 4)], 22);
    EXPECT_EQ(pixels[std::size_t(15 * 48 + 3 * 1)], 255) << "left of the clip";
  }
}

}  // namespace zatest_GsTextureBlitTest
