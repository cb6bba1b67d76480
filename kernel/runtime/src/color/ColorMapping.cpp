// The indexed colour palettes, built at compile time from their hue and shade
// rules, and the nearest-colour searches over them.
#include "runtime/color/ColorMapping.h"

#include <array>

#include "runtime/rx/ZaError.h"

namespace {

using Palette = std::array<std::uint32_t, 257>;

// How a palette differs from the others: colours written as 0xRRGGBB, and the
// brightness of the five shades of each hue.
struct PaletteRecipe {
  std::array<std::uint32_t, 10> firstTen;
  std::array<double, 5> shadeBrightness;
  std::array<std::uint32_t, 6> greys;
};

constexpr std::uint32_t paletteWord(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

constexpr std::uint32_t paletteWordOf(std::uint32_t rrggbb) {
  return paletteWord(rrggbb >> 16 & 0xFF, rrggbb >> 8 & 0xFF, rrggbb & 0xFF);
}

constexpr std::uint32_t channelOf(std::uint32_t word, int channel) { return word >> (8 * channel) & 0xFF; }

// Each of the six hue sectors (red, yellow, green, cyan, blue, magenta
// onwards) holds a channel at zero, at one, rising or falling over its four
// 15-degree steps.
enum Ramp { kZero, kOne, kUp, kDown };
constexpr Ramp kSectorRamps[6][3] = {
    {kOne, kUp, kZero}, {kDown, kOne, kZero}, {kZero, kOne, kUp},
    {kZero, kDown, kOne}, {kUp, kZero, kOne}, {kOne, kZero, kDown},
};

constexpr double hueWeight(int hue, int channel) {
  const double step = (hue % 4) / 4.0;
  switch (kSectorRamps[hue / 4][channel]) {
    case kZero: return 0.0;
    case kOne: return 1.0;
    case kUp: return step;
    case kDown: return 1.0 - step;
  }
  return 0.0;
}

// Full colours scale the hue by the brightness; half-saturated ones blend
// it half-way to white first. Products are never negative, so the
// conversion truncates like floor.
constexpr std::uint32_t shadeWord(int hue, double brightness, bool halfSaturated) {
  std::uint32_t channels[3] = {};
  for (int c = 0; c < 3; ++c) {
    const double w = hueWeight(hue, c);
    channels[c] = static_cast<std::uint32_t>(brightness * (halfSaturated ? 0.5 + 0.5 * w : w));
  }
  return paletteWord(channels[0], channels[1], channels[2]);
}

// Entry 10 + 10·hue + 2·shade + half for the 24 hues; entry 256 stays 0.
constexpr Palette buildPalette(const PaletteRecipe& recipe) {
  Palette palette{};
  for (int i = 0; i < 10; ++i) {
    palette[i] = paletteWordOf(recipe.firstTen[i]);
  }
  for (int hue = 0; hue < 24; ++hue) {
    for (int shade = 0; shade < 5; ++shade) {
      for (int half = 0; half < 2; ++half) {
        palette[10 + 10 * hue + 2 * shade + half] = shadeWord(hue, recipe.shadeBrightness[shade], half == 1);
      }
    }
  }
  for (int i = 0; i < 6; ++i) {
    palette[250 + i] = paletteWordOf(recipe.greys[i]);
  }
  return palette;
}

constexpr PaletteRecipe kStandardRecipe = {
    {0x000000, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0xffffff, 0x808080, 0xc0c0c0},
    {255, 204, 153, 127, 76},
    {0x333333, 0x5b5b5b, 0x848484, 0xadadad, 0xd6d6d6, 0xffffff}};

// Shades at 100, 65, 50, 30 and 15 percent of full brightness: the last
// three equal the standard palette's 127 and 76 shades and add a darker one.
constexpr PaletteRecipe kLightRecipe = {
    {0xffffff, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0x000000, 0x808080, 0xc0c0c0},
    {255, 165.75, 127.5, 76.5, 38.25},
    {0x000000, 0x2d2d2d, 0x5b5b5b, 0x898989, 0xb7b7b7, 0xb3b3b3}};

// The fourth shade runs at 149.75 so that the half-saturated orange and
// yellow of that shade come out as 95704a and 95834a.
constexpr PaletteRecipe kPlotRecipe = {
    {0xffffff, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0x000000, 0x808080, 0xdcdcdc},
    {255, 221, 184, 149.75, 114},
    {0x545454, 0x767676, 0x989898, 0xbababa, 0xdbdbdb, 0xfafafa}};

constexpr Palette ZevuDarkPalette = buildPalette(kStandardRecipe);
constexpr Palette ZevuLightPalette = buildPalette(kLightRecipe);
constexpr Palette ZevuPlotPalette = buildPalette(kPlotRecipe);
// The palette of ZaCmEntityColor's nearest-index search.
constexpr Palette ZevuR15convPalette = buildPalette(kStandardRecipe);
// Shared by every caller of zacmZevuDynamicPalette.
Palette ZevuDynamicPalette{};

constexpr std::array<std::array<std::uint8_t, 3>, 256> buildLut(const Palette& palette) {
  std::array<std::array<std::uint8_t, 3>, 256> lut{};
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) {
      lut[i][c] = static_cast<std::uint8_t>(channelOf(palette[i], c));
    }
  }
  return lut;
}

std::uint32_t distance(std::uint32_t a, std::uint32_t b, const std::uint32_t (&weights)[3]) {
  std::uint32_t sum = 0;
  for (int c = 0; c < 3; ++c) {
    const int delta = int(channelOf(a, c)) - int(channelOf(b, c));
    sum += weights[c] * std::uint32_t(delta * delta);
  }
  return sum;
}

// Only a strictly nearer colour replaces the best, so the lowest index wins
// ties; an exact match ends the search.
int nearestIndex(const std::uint32_t* palette, std::uint32_t color, const std::uint32_t (&weights)[3]) {
  std::uint32_t best = 0x80000000u;
  int bestIndex = 0;
  for (int i = 1; i <= 255 && best != 0; ++i) {
    const std::uint32_t d = distance(palette[i], color, weights);
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

bool anyChannel(std::uint32_t background, bool (*test)(std::uint32_t)) {
  return test(channelOf(background, 0)) || test(channelOf(background, 1)) || test(channelOf(background, 2));
}

// The shades 1..4 of every hue, full and half-saturated, from the light palette.
void takeLightShades(Palette& palette) {
  for (int hue = 0; hue < 24; ++hue) {
    for (int k = 2; k <= 9; ++k) {
      palette[10 + 10 * hue + k] = ZevuLightPalette[10 + 10 * hue + k];
    }
  }
}

// Greys for a near-white background: 251..254 darker, 255 off-white.
void darkenGreysForWhite(Palette& palette) {
  constexpr std::uint32_t kSteps[4] = {6, 11, 16, 21};
  for (int i = 0; i < 4; ++i) {
    palette[251 + i] -= kSteps[i] * 0x010101u;
  }
  palette[255] = paletteWordOf(0xe5e5e5);
}

}  // namespace

const std::array<std::array<std::uint8_t, 3>, 256> ZaCmEntityColor::mLUT = buildLut(ZevuDarkPalette);

std::uint32_t ZaCmEntityColor::lookUpRGB(std::uint8_t index) {
  const auto& rgb = mLUT[index];
  return std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
}

std::uint8_t ZaCmEntityColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  constexpr std::uint32_t kEqual[3] = {1, 1, 1};
  return std::uint8_t(nearestIndex(ZevuR15convPalette.data(), paletteWord(red, green, blue), kEqual));
}

const std::uint32_t* zacmZevuDarkPalette() { return ZevuDarkPalette.data(); }
const std::uint32_t* zacmZevuLightPalette() { return ZevuLightPalette.data(); }
const std::uint32_t* zacmZevuPlotPalette() { return ZevuPlotPalette.data(); }

const std::uint32_t* zacmZevuPalette(std::uint32_t background) {
  return (background & 0x808080u) != 0 ? zacmZevuLightPalette() : zacmZevuDarkPalette();
}

const std::uint32_t* zacmZevuDynamicPalette(std::uint32_t background) {
  Palette& palette = ZevuDynamicPalette;
  palette = ZevuDarkPalette;
  palette[0] = background & 0xFFFFFFu;
  if (anyChannel(background, [](std::uint32_t c) { return c >= 30; })) {
    constexpr std::uint32_t kGreys[5] = {0x000000, 0x333333, 0x666666, 0x999999, 0xcccccc};
    for (int i = 0; i < 5; ++i) {
      palette[250 + i] = paletteWordOf(kGreys[i]);
    }
  }
  if (anyChannel(background, [](std::uint32_t c) { return c >= 32; })) {
    takeLightShades(palette);
  }
  if (anyChannel(background, [](std::uint32_t c) { return c > 128; })) {
    palette[7] = 0;
  }
  if (!anyChannel(background, [](std::uint32_t c) { return c <= 250; })) {
    darkenGreysForWhite(palette);
  }
  return palette.data();
}

std::uint32_t zacmLookupRGB(int index, const std::uint32_t* palette) {
  if (index < 1 || index > 255) {
    throw ZaError_InvalidIndex();
  }
  return palette[index];
}

int zacmLookupACI(std::uint32_t color, const std::uint32_t* palette) {
  // Weights for red (low byte), green and blue.
  constexpr std::uint32_t kWeights[3] = {30, 59, 11};
  return nearestIndex(palette, color, kWeights);
}
