#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "runtime/color/ColorMapping.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ColorMappingTest {

// The published standard palette as 0xRRGGBB (independently generated).
constexpr std::uint32_t kStandardRgb[256] = {
    0x000000, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0xffffff,
    0x808080, 0xc0c0c0, 0xff0000, 0xff7f7f, 0xcc0000, 0xcc6666, 0x990000, 0x994c4c,
    0x7f0000, 0x7f3f3f, 0x4c0000, 0x4c2626, 0xff3f00, 0xff9f7f, 0xcc3300, 0xcc7f66,
    0x992600, 0x995f4c, 0x7f1f00, 0x7f4f3f, 0x4c1300, 0x4c2f26, 0xff7f00, 0xffbf7f,
    0xcc6600, 0xcc9966, 0x994c00, 0x99724c, 0x7f3f00, 0x7f5f3f, 0x4c2600, 0x4c3926,
    0xffbf00, 0xffdf7f, 0xcc9900, 0xccb266, 0x997200, 0x99854c, 0x7f5f00, 0x7f6f3f,
    0x4c3900, 0x4c4226, 0xffff00, 0xffff7f, 0xcccc00, 0xcccc66, 0x999900, 0x99994c,
    0x7f7f00, 0x7f7f3f, 0x4c4c00, 0x4c4c26, 0xbfff00, 0xdfff7f, 0x99cc00, 0xb2cc66,
    0x729900, 0x85994c, 0x5f7f00, 0x6f7f3f, 0x394c00, 0x424c26, 0x7fff00, 0xbfff7f,
    0x66cc00, 0x99cc66, 0x4c9900, 0x72994c, 0x3f7f00, 0x5f7f3f, 0x264c00, 0x394c26,
    0x3fff00, 0x9fff7f, 0x33cc00, 0x7fcc66, 0x269900, 0x5f994c, 0x1f7f00, 0x4f7f3f,
    0x134c00, 0x2f4c26, 0x00ff00, 0x7fff7f, 0x00cc00, 0x66cc66, 0x009900, 0x4c994c,
    0x007f00, 0x3f7f3f, 0x004c00, 0x264c26, 0x00ff3f, 0x7fff9f, 0x00cc33, 0x66cc7f,
    0x009926, 0x4c995f, 0x007f1f, 0x3f7f4f, 0x004c13, 0x264c2f, 0x00ff7f, 0x7fffbf,
    0x00cc66, 0x66cc99, 0x00994c, 0x4c9972, 0x007f3f, 0x3f7f5f, 0x004c26, 0x264c39,
    0x00ffbf, 0x7fffdf, 0x00cc99, 0x66ccb2, 0x009972, 0x4c9985, 0x007f5f, 0x3f7f6f,
    0x004c39, 0x264c42, 0x00ffff, 0x7fffff, 0x00cccc, 0x66cccc, 0x009999, 0x4c9999,
    0x007f7f, 0x3f7f7f, 0x004c4c, 0x264c4c, 0x00bfff, 0x7fdfff, 0x0099cc, 0x66b2cc,
    0x007299, 0x4c8599, 0x005f7f, 0x3f6f7f, 0x00394c, 0x26424c, 0x007fff, 0x7fbfff,
    0x0066cc, 0x6699cc, 0x004c99, 0x4c7299, 0x003f7f, 0x3f5f7f, 0x00264c, 0x26394c,
    0x003fff, 0x7f9fff, 0x0033cc, 0x667fcc, 0x002699, 0x4c5f99, 0x001f7f, 0x3f4f7f,
    0x00134c, 0x262f4c, 0x0000ff, 0x7f7fff, 0x0000cc, 0x6666cc, 0x000099, 0x4c4c99,
    0x00007f, 0x3f3f7f, 0x00004c, 0x26264c, 0x3f00ff, 0x9f7fff, 0x3300cc, 0x7f66cc,
    0x260099, 0x5f4c99, 0x1f007f, 0x4f3f7f, 0x13004c, 0x2f264c, 0x7f00ff, 0xbf7fff,
    0x6600cc, 0x9966cc, 0x4c0099, 0x724c99, 0x3f007f, 0x5f3f7f, 0x26004c, 0x39264c,
    0xbf00ff, 0xdf7fff, 0x9900cc, 0xb266cc, 0x720099, 0x854c99, 0x5f007f, 0x6f3f7f,
    0x39004c, 0x42264c, 0xff00ff, 0xff7fff, 0xcc00cc, 0xcc66cc, 0x990099, 0x994c99,
    0x7f007f, 0x7f3f7f, 0x4c004c, 0x4c264c, 0xff00bf, 0xff7fdf, 0xcc0099, 0xcc66b2,
    0x990072, 0x994c85, 0x7f005f, 0x7f3f6f, 0x4c0039, 0x4c2642, 0xff007f, 0xff7fbf,
    0xcc0066, 0xcc6699, 0x99004c, 0x994c72, 0x7f003f, 0x7f3f5f, 0x4c0026, 0x4c2639,
    0xff003f, 0xff7f9f, 0xcc0033, 0xcc667f, 0x990026, 0x994c5f, 0x7f001f, 0x7f3f4f,
    0x4c0013, 0x4c262f, 0x333333, 0x5b5b5b, 0x848484, 0xadadad, 0xd6d6d6, 0xffffff,
};

// A palette word (red in the low byte) as 0xRRGGBB.
std::uint32_t rgbOf(std::uint32_t word) {
  return (word & 0xFF) << 16 | (word & 0xFF00) | (word >> 16 & 0xFF);
}

struct PaletteRow {
  const char* palette;
  int index;
  std::uint32_t rgb;
};

const std::uint32_t* paletteNamed(const char* name) {
  if (name[0] == 'l') return zacmZevuLightPalette();
  if (name[0] == 'p') return zacmZevuPlotPalette();
  return zacmZevuDarkPalette();
}

// Hue weight of a channel (0 red, 1 green, 2 blue) for hue 0..23.
double hueWeight(int hue, int channel) {
  const double f = (hue % 4) / 4.0;
  const double rows[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
  return rows[hue / 4][channel];
}

// Catches a wrong hue order, shade brightness or truncation anywhere in the
// standard palette, and the entity colour's tables drifting from it.
TEST(ColorMapping, StandardPaletteIsThePublishedOne) {
  const std::uint32_t* dark = zacmZevuDarkPalette();
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(rgbOf(dark[i]), kStandardRgb[i]) << "index " << i;
    EXPECT_EQ(ZaCmEntityColor::lookUpRGB(std::uint8_t(i)), kStandardRgb[i]) << "index " << i;
    const auto& lut = ZaCmEntityColor::mLUT[i];
    EXPECT_EQ(std::uint32_t(lut[0] << 16 | lut[1] << 8 | lut[2]), kStandardRgb[i]) << "index " << i;
  }
  EXPECT_EQ(dark[256], 0u);
}

// Catches light and plot palettes that miss the listed rows, fixed entries or greys.
TEST(ColorMapping, LightAndPlotListedEntries) {
  const PaletteRow rows[] = {
      {"light", 0, 0xffffff}, {"light", 7, 0x000000}, {"light", 9, 0xc0c0c0}, {"light", 12, 0xa50000},
      {"light", 13, 0xa55252}, {"light", 18, 0x260000}, {"light", 19, 0x261313}, {"light", 42, 0xa57c00},
      {"light", 43, 0xa59152}, {"light", 250, 0x000000}, {"light", 251, 0x2d2d2d}, {"light", 252, 0x5b5b5b},
      {"light", 253, 0x898989}, {"light", 254, 0xb7b7b7}, {"light", 255, 0xb3b3b3},
      {"plot", 0, 0xffffff}, {"plot", 7, 0x000000}, {"plot", 9, 0xdcdcdc}, {"plot", 12, 0xdd0000},
      {"plot", 13, 0xdd6e6e}, {"plot", 18, 0x720000}, {"plot", 19, 0x723939}, {"plot", 37, 0x95704a},
      {"plot", 47, 0x95834a}, {"plot", 250, 0x545454}, {"plot", 251, 0x767676}, {"plot", 252, 0x989898},
      {"plot", 253, 0xbababa}, {"plot", 254, 0xdbdbdb}, {"plot", 255, 0xfafafa},
  };
  for (const PaletteRow& row : rows) {
    EXPECT_EQ(rgbOf(paletteNamed(row.palette)[row.index]), row.rgb) << row.palette << " " << row.index;
  }
  EXPECT_EQ(zacmZevuLightPalette()[256], 0u);
  EXPECT_EQ(zacmZevuPlotPalette()[256], 0u);
}

// Catches a light or plot shade further than one unit from brightness times
// hue weight (or off a whole product), and light shades 2 and 3 that differ
// from the standard shades 3 and 4.
TEST(ColorMapping, LightAndPlotShadesFollowTheirBrightness) {
  struct { const char* name; double brightness[5]; } palettes[] = {
      {"light", {255, 165, 127, 76, 38}}, {"plot", {255, 221, 184, 149, 114}}};
  for (const auto& p : palettes) {
    for (int hue = 0; hue < 24; ++hue) {
      for (int k = 0; k < 10; ++k) {
        const int index = 10 + 10 * hue + k;
        const std::uint32_t rgb = rgbOf(paletteNamed(p.name)[index]);
        for (int c = 0; c < 3; ++c) {
          const double w = hueWeight(hue, c);
          const double exact = p.brightness[k / 2] * (k % 2 ? 0.5 + 0.5 * w : w);
          const double got = double(rgb >> (16 - 8 * c) & 0xFF);
          EXPECT_LT(std::abs(got - exact), 1.0) << p.name << " " << index << " channel " << c;
          if (exact == double(int(exact))) {
            EXPECT_EQ(got, exact) << p.name << " " << index;
          }
        }
      }
    }
  }
  const std::uint32_t* light = zacmZevuLightPalette();
  for (int hue = 0; hue < 24; ++hue) {
    for (int k = 4; k < 8; ++k) {
      EXPECT_EQ(light[10 + 10 * hue + k], zacmZevuDarkPalette()[10 + 10 * hue + k + 2]) << hue << " " << k;
    }
  }
}

// Catches an accepted index outside 1..255 and a lookup in the wrong palette.
TEST(ColorMapping, LookupRgbRange) {
  EXPECT_THROW(zacmLookupRGB(0, zacmZevuDarkPalette()), ZaError_InvalidIndex);
  EXPECT_THROW(zacmLookupRGB(256, zacmZevuDarkPalette()), ZaError_InvalidIndex);
  EXPECT_THROW(zacmLookupRGB(-1, zacmZevuDarkPalette()), ZaError_InvalidIndex);
  EXPECT_EQ(zacmLookupRGB(7, zacmZevuLightPalette()), 0u);
  EXPECT_EQ(zacmLookupRGB(1, zacmZevuDarkPalette()), 0x0000FFu);
  EXPECT_EQ(zacmLookupRGB(255, zacmZevuPlotPalette()), 0xFAFAFAu);
}

// Catches the wrong distance weights, a non-strict comparison (ties must go
// to the lowest index) and searches that include index 0. Expected indices
// from an independent search.
TEST(ColorMapping, NearestIndex) {
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0xff, 0x00, 0x00), 1);
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0x7f, 0x7f, 0x7f), 8);
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0x4c, 0x26, 0x26), 19);
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0x7f, 0x00, 0x2f), 236);  // tie of 236 and 246
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0x00, 0x00, 0x00), 18);  // index 0 is never a candidate
  // Colours where the weighted search picks another index than the plain one.
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0xee, 0x66, 0x17), 30);
  EXPECT_EQ(zacmLookupACI(0x1766ee, zacmZevuDarkPalette()), 32);
  EXPECT_EQ(ZaCmEntityColor::lookUpACI(0x7e, 0x3e, 0xcb), 183);
  EXPECT_EQ(zacmLookupACI(0xcb3e7e, zacmZevuDarkPalette()), 205);
  EXPECT_EQ(zacmLookupACI(0x7f7f7f, zacmZevuLightPalette()), 8);
  EXPECT_EQ(zacmLookupACI(0x563412, zacmZevuPlotPalette()), 158);
  EXPECT_EQ(zacmLookupACI(0xffffff, zacmZevuLightPalette()), 51);
}

// Catches the background test looking at the wrong bits.
TEST(ColorMapping, PaletteByBackground) {
  EXPECT_EQ(zacmZevuPalette(0x000080), zacmZevuLightPalette());
  EXPECT_EQ(zacmZevuPalette(0x008000), zacmZevuLightPalette());
  EXPECT_EQ(zacmZevuPalette(0x800000), zacmZevuLightPalette());
  EXPECT_EQ(zacmZevuPalette(0x7f7f7f), zacmZevuDarkPalette());
  EXPECT_EQ(zacmZevuPalette(0x7f000000), zacmZevuDarkPalette());
}

// Catches thresholds applied at the wrong background levels and a white
// background that keeps the standard greys.
TEST(ColorMapping, DynamicPalette) {
  const std::uint32_t* dark = zacmZevuDarkPalette();
  const std::uint32_t* light = zacmZevuLightPalette();
  const std::uint32_t* white = zacmZevuDynamicPalette(0xAAffffff);
  const std::uint32_t whiteRows[][2] = {{0, 0xffffff}, {7, 0x000000}, {250, 0x000000}, {251, 0x2d2d2d},
                                        {252, 0x5b5b5b}, {253, 0x898989}, {254, 0xb7b7b7}, {255, 0xe5e5e5}};
  for (const auto& row : whiteRows) EXPECT_EQ(rgbOf(white[row[0]]), row[1]) << row[0];
  EXPECT_EQ(white[12], light[12]);
  EXPECT_EQ(white[10], dark[10]);

  const std::uint32_t* black = zacmZevuDynamicPalette(0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(black[i], dark[i]) << i;

  // 30 switches the greys only; 32 also the shades; above 128 also entry 7.
  const std::uint32_t* p30 = zacmZevuDynamicPalette(0x1e);
  EXPECT_EQ(p30[0], 0x1eu);
  EXPECT_EQ(rgbOf(p30[253]), 0x999999u);
  EXPECT_EQ(p30[12], dark[12]);
  const std::uint32_t* p32 = zacmZevuDynamicPalette(0x2000);
  EXPECT_EQ(p32[12], light[12]);
  EXPECT_EQ(p32[19], light[19]);
  EXPECT_EQ(p32[20], dark[20]);
  EXPECT_EQ(p32[21], dark[21]);
  EXPECT_EQ(rgbOf(p32[7]), 0xffffffu);
  const std::uint32_t* p129 = zacmZevuDynamicPalette(0x810000);
  EXPECT_EQ(p129[7], 0u);
  EXPECT_EQ(rgbOf(p129[255]), 0xffffffu);
  const std::uint32_t* almostWhite = zacmZevuDynamicPalette(0xfbfbfa);
  EXPECT_EQ(rgbOf(almostWhite[251]), 0x333333u);
}

}  // namespace zatest_ColorMappingTest
