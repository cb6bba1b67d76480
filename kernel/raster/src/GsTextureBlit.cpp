// Texel addressing and the nearest-texel blit functions of the software
// rasterizer.
#include "raster/GsTextureBlit.h"

namespace zaraster_blit {
// Bits 16-23 of the entry go to the first byte and bits 0-7 to the third, so 0x00102030 writes 10,
// 20, 30 in hex. The top byte is dropped here; the transparent variants test it before calling.
void fromEntry(std::uint32_t e, std::uint8_t* d) { d[0] = std::uint8_t(e >> 16), d[1] = std::uint8_t(e >> 8), d[2] = std::uint8_t(e); }
std::uint32_t index1(const std::uint8_t* s, std::uint32_t line, std::int32_t x, std::int32_t y) {
  // The leftmost texel is the highest bit: x = 10 reads byte 1 and shifts by 5. A negative x would
  // push the shift past 7, so addressing has to run first.
  return (s[std::int64_t(y) * line + x / 8] >> (7 - x % 8)) & 1;
}
std::uint32_t index4(const std::uint8_t* s, std::uint32_t line, std::int32_t x, std::int32_t y) {
  const std::uint8_t b = s[std::int64_t(y) * line + x / 2];
  // Even columns sit in the high nibble, odd ones in the low nibble.
  return x % 2 ? b & 0x0F : b >> 4;
}
std::uint32_t index8(const std::uint8_t* s, std::uint32_t line, std::int32_t x, std::int32_t y) {
  return s[std::int64_t(y) * line + x];
}
std::uint32_t word(const std::uint8_t* s, std::uint32_t line, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = s + std::int64_t(y) * line + 4 * std::int64_t(x);
  // Assembling from bytes gives the same value on any host and needs no alignment. The last byte
  // is cast first, because a promoted int shifted by 24 could run into the sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
/// Blue, green, red of a 32-bit texel in the device's order or red first.
void fromWord(std::uint32_t w, bool rgb, std::uint8_t* c) {
  c[0] = std::uint8_t(rgb ? w >> 16 : w), c[1] = std::uint8_t(w >> 8), c[2] = std::uint8_t(rgb ? w : w >> 16);
}
void blend(std::uint32_t w, bool rgb, std::uint8_t* d) {
  std::uint8_t s[3];
  fromWord(w, rgb, s);
  const int a = int(w >> 24);
  // Moves each byte towards the source by a/256 of the difference: d = 100, s = 200, a = 128 gives
  // 100 - (-12800 >> 8) = 150.
  for (int i = 0; i < 3; ++i) d[i] = std::uint8_t(d[i] - (((int(d[i]) - int(s[i])) * a) >> 8));
}
}  // namespace zaraster_blit

// Needs positive sizes: a width of 0 would turn x = 5 into -1. Textured spans check hasTexture
// before they address a texel.
void textureAddressing_Clamp(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height) {
  x = x < 0 ? 0 : x >= width ? width - 1 : x;
  y = y < 0 ? 0 : y >= height ? height - 1 : y;
}

void textureAddressing_Wrap(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height) {
  auto wrap = [](std::int32_t v, std::int32_t n) {
    // With n = 8, v = -1 gives 7 and v = -8 gives 8, which the final remainder brings back to 0.
    // Widening first lets INT32_MIN be negated.
    const std::int64_t m = std::int64_t(v) < 0 ? n - (-std::int64_t(v)) % n : v;
    return std::int32_t(m % n);
  };
  // A size of zero or less leaves the coordinate as it is and avoids a division by zero.
  if (width > 0) x = wrap(x, width);
  if (height > 0) y = wrap(y, height);
}

using namespace zaraster_blit;
// One parameter list keeps the blit functions interchangeable behind ZaGsTextureBlitFunc, even
// where pal is not read.
#define ZA_BLIT_ARGS \
  const std::uint8_t *s, const std::uint32_t *pal, std::uint32_t line, std::int32_t x, std::int32_t y, std::uint8_t *d

void textureBlit_Nearest_1bpp(ZA_BLIT_ARGS) { fromEntry(pal[index1(s, line, x, y)], d); }
// An entry with a zero top byte leaves d untouched, and putTexel relies on that when it blends
// through a copy.
void textureBlit_Nearest_1bpp_Transparent(ZA_BLIT_ARGS) {
  if (const std::uint32_t e = pal[index1(s, line, x, y)]; e > 0x00FFFFFF) fromEntry(e, d);
}
void textureBlit_Nearest_4bpp(ZA_BLIT_ARGS) { fromEntry(pal[index4(s, line, x, y)], d); }
void textureBlit_Nearest_4bpp_Transparent(ZA_BLIT_ARGS) {
  if (const std::uint32_t e = pal[index4(s, line, x, y)]; e > 0x00FFFFFF) fromEntry(e, d);
}
void textureBlit_Nearest_8bpp(ZA_BLIT_ARGS) { fromEntry(pal[index8(s, line, x, y)], d); }
void textureBlit_Nearest_8bpp_Transparent(ZA_BLIT_ARGS) {
  if (const std::uint32_t e = pal[index8(s, line, x, y)]; e > 0x00FFFFFF) fromEntry(e, d);
}
void textureBlit_Nearest_24bpp(ZA_BLIT_ARGS) {
  (void)pal;
  const std::uint8_t* p = s + std::int64_t(y) * line + 3 * std::int64_t(x);
  d[0] = p[0], d[1] = p[1], d[2] = p[2];
}
void textureBlit_Nearest_24bpp_RGB(ZA_BLIT_ARGS) {
  (void)pal;
  const std::uint8_t* p = s + std::int64_t(y) * line + 3 * std::int64_t(x);
  d[0] = p[2], d[1] = p[1], d[2] = p[0];
}
void textureBlit_Nearest_32bpp(ZA_BLIT_ARGS) { (void)pal, fromWord(word(s, line, x, y), false, d); }
void textureBlit_Nearest_32bpp_TransparentDef(ZA_BLIT_ARGS) {
  (void)pal;
  if (const std::uint32_t w = word(s, line, x, y); w >= 0x01000000) fromWord(w, false, d);
}
void textureBlit_Nearest_32bpp_Transparent1Bit(ZA_BLIT_ARGS) {
  (void)pal;
  // Only a top byte of 255 passes; 254 is skipped, where the TransparentDef variant would copy it
  // whole.
  if (const std::uint32_t w = word(s, line, x, y); w >= 0xFF000000) fromWord(w, false, d);
}
void textureBlit_Nearest_32bpp_Transparent8Bit(ZA_BLIT_ARGS) {
  (void)pal;
  if (const std::uint32_t w = word(s, line, x, y); w >= 0x01000000) blend(w, false, d);
}
void textureBlit_Nearest_32bpp_RGB(ZA_BLIT_ARGS) { (void)pal, fromWord(word(s, line, x, y), true, d); }
void textureBlit_Nearest_32bpp_RGB_TransparentDef(ZA_BLIT_ARGS) {
  (void)pal;
  if (const std::uint32_t w = word(s, line, x, y); w >= 0x01000000) fromWord(w, true, d);
}
void textureBlit_Nearest_32bpp_RGB_Transparent1Bit(ZA_BLIT_ARGS) {
  (void)pal;
  if (const std::uint32_t w = word(s, line, x, y); w >= 0xFF000000) fromWord(w, true, d);
}
void textureBlit_Nearest_32bpp_RGB_Transparent8Bit(ZA_BLIT_ARGS) {
  (void)pal;
  if (const std::uint32_t w = word(s, line, x, y); w >= 0x01000000) blend(w, true, d);
}
#undef ZA_BLIT_ARGS

ZaGsTextureBlitFunc chooseBlitFuncFor(const ZaGsBitmapTextureKind& t) {
  const ZaGsTextureBlitFunc paletted[3][2] = {
      {textureBlit_Nearest_1bpp, textureBlit_Nearest_1bpp_Transparent},
      {textureBlit_Nearest_4bpp, textureBlit_Nearest_4bpp_Transparent},
      {textureBlit_Nearest_8bpp, textureBlit_Nearest_8bpp_Transparent}};
  // The kind is the row of the table, so the rows must stay in the order 1, 4 and 8 bits.
  if (t.kind >= 0 && t.kind <= 2) return paletted[t.kind][t.transparent ? 1 : 0];
  if (t.kind == 3) return t.rgbOrder ? textureBlit_Nearest_24bpp_RGB : textureBlit_Nearest_24bpp;
  // An unknown kind yields null, which hasTexture treats as no texture when it is found in m_blit.
  if (t.kind != 4) return nullptr;
  // By transparency: none, default, one-bit, eight-bit.
  const ZaGsTextureBlitFunc own[4] = {textureBlit_Nearest_32bpp, textureBlit_Nearest_32bpp_TransparentDef,
                                      textureBlit_Nearest_32bpp_Transparent1Bit,
                                      textureBlit_Nearest_32bpp_Transparent8Bit};
  const ZaGsTextureBlitFunc rgb[4] = {textureBlit_Nearest_32bpp_RGB, textureBlit_Nearest_32bpp_RGB_TransparentDef,
                                      textureBlit_Nearest_32bpp_RGB_Transparent1Bit,
                                      textureBlit_Nearest_32bpp_RGB_Transparent8Bit};
  // Modes 1 and 2 pick entries 2 and 3; another mode on a transparent texture falls back to entry
  // 1.
  const int choice = !t.transparent ? 0 : t.transparencyMode == 1 ? 2 : t.transparencyMode == 2 ? 3 : 1;
  return (t.rgbOrder ? rgb : own)[choice];
}
