// Texel addressing and nearest-texel blitting for the software rasterizer's
// textured triangles: one blit function per texture layout, channel order
// and transparency rule, chosen once per triangle.
#pragma once

#include <cstdint>

/// Brings a texel position into a texture of `width` x `height`.
using ZaGsTextureAddressingFunc = void (*)(std::int32_t& x, std::int32_t& y, std::int32_t width,
                                           std::int32_t height);
/// Copies or blends texel (x, y) into the blue, green, red destination.
/// The position lies inside the texture (the addressing function ran).
using ZaGsTextureBlitFunc = void (*)(const std::uint8_t* data, const std::uint32_t* palette,
                                     std::uint32_t scanLineSize, std::int32_t x, std::int32_t y,
                                     std::uint8_t* destination);

void textureAddressing_Clamp(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height);
void textureAddressing_Wrap(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height);

// Palette entries: red in bits 0-7, green 8-15, blue 16-23, the top byte 0
// for the transparent entry. 32-bit texels: alpha in bits 24-31; blue in
// bits 0-7 in the device's own order, red in bits 0-7 in RGB order.
void textureBlit_Nearest_1bpp(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t, std::int32_t,
                              std::uint8_t*);
void textureBlit_Nearest_1bpp_Transparent(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t,
                                          std::int32_t, std::uint8_t*);
void textureBlit_Nearest_4bpp(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t, std::int32_t,
                              std::uint8_t*);
void textureBlit_Nearest_4bpp_Transparent(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t,
                                          std::int32_t, std::uint8_t*);
void textureBlit_Nearest_8bpp(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t, std::int32_t,
                              std::uint8_t*);
void textureBlit_Nearest_8bpp_Transparent(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t,
                                          std::int32_t, std::uint8_t*);
void textureBlit_Nearest_24bpp(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t, std::int32_t,
                               std::uint8_t*);
void textureBlit_Nearest_24bpp_RGB(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t,
                                   std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t, std::int32_t,
                               std::uint8_t*);
void textureBlit_Nearest_32bpp_TransparentDef(const std::uint8_t*, const std::uint32_t*, std::uint32_t,
                                              std::int32_t, std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp_Transparent1Bit(const std::uint8_t*, const std::uint32_t*, std::uint32_t,
                                               std::int32_t, std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp_Transparent8Bit(const std::uint8_t*, const std::uint32_t*, std::uint32_t,
                                               std::int32_t, std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp_RGB(const std::uint8_t*, const std::uint32_t*, std::uint32_t, std::int32_t,
                                   std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp_RGB_TransparentDef(const std::uint8_t*, const std::uint32_t*, std::uint32_t,
                                                  std::int32_t, std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp_RGB_Transparent1Bit(const std::uint8_t*, const std::uint32_t*, std::uint32_t,
                                                   std::int32_t, std::int32_t, std::uint8_t*);
void textureBlit_Nearest_32bpp_RGB_Transparent8Bit(const std::uint8_t*, const std::uint32_t*, std::uint32_t,
                                                   std::int32_t, std::int32_t, std::uint8_t*);

/// The bitmap device's description of its current texture.
struct ZaGsBitmapTextureKind {
  /// 0 one bit, 1 four bits, 2 eight bits (palette indices), 3 24 bits, 4 32 bits.
  std::int32_t kind = 0;
  bool transparent = false;
  /// The texels store red first.
  bool rgbOrder = false;
  /// 0 default, 1 one-bit, 2 eight-bit alpha.
  std::int32_t transparencyMode = 0;
};
/// The blit function for the texture; null for a kind above 4.
ZaGsTextureBlitFunc chooseBlitFuncFor(const ZaGsBitmapTextureKind& texture);
