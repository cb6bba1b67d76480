#include <gtest/gtest.h>

#include "database/root/ZaDbUnderlayHost.h"
#include "pdfunderlay/wrapper/ZaColorAdjuster.h"

namespace zatest_ZaColorAdjusterTest {

// Expected bytes worked out by hand from the adjustment's formulas.
// Catches fade, contrast or grey applied in another order, rounded, or unclamped.
TEST(ZaColorAdjuster, ShadedColours) {
  struct Case {
    bool mono;
    double contrast, fade;
    std::uint32_t background, in, out;
  } cases[] = {
      {false, 75, 25, 0xFFFFFF, 0x000000, 0x585858},      // 0.25 + 0.096875 -> 88
      {false, 100, 0, 0xFFFFFF, 0x123456, 0x123456},      // nothing to do
      {false, 100, 50, 0x000000, 0xFFFFFF, 0x7F7F7F},     // half way to black: 127.5 -> 127
      {false, 0, 0, 0x000000, 0xF0F0F0, 0xFFFFFF},        // lifted by 0.2, clamped to 1
      {true, 100, 0, 0, 0x0000FF, 0x4C4C4C},              // 0.299 of red: 76.2 -> 76
      {false, 75, 25, 0xFFFFFF, 0xAB000000, 0xAB585858},  // top byte kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ZaColorAdjuster adjuster(c.mono, c.contrast, c.fade, c.background);
    EXPECT_EQ(adjuster.computeShadedColor(c.in), c.out);
  }
  ZaColorAdjuster plain(false, 100, 0, 0);
  EXPECT_FALSE(plain.isNeedToCompute());
  EXPECT_EQ(ZaColorAdjuster(false, 75, 25, 0xFFFFFF).computeShadedColorCm(0x0000FF), 0xC2FF5858u);
}

// Catches inversion on light backgrounds, of transparent pixels, or of hue.
TEST(ZaColorAdjuster, CalibrateInvertsLightnessOnDarkBackgrounds) {
  ZaDbUnderlayDrawContext ctx;
  ctx.contrast = 100;
  ctx.fade = 0;
  ctx.adjustColorForBackground = true;
  // Pixels: black, white, transparent black, pure red (blue, green, red, alpha).
  std::uint8_t px[] = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255};
  calibrateColors(px, sizeof px, 4, 1, 0x000000, ctx);
  const std::uint8_t dark[] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255};
  EXPECT_EQ(std::vector<std::uint8_t>(px, px + 16), std::vector<std::uint8_t>(dark, dark + 16));
  std::uint8_t light[] = {0, 0, 0, 255};
  // On a light background the caller raised the contrast by 111.
  ctx.contrast = 100 + 111;
  calibrateColors(light, sizeof light, 1, 1, 0xFFFFFF, ctx);
  EXPECT_EQ(light[0], 0);
}

// Catches the HSL model's hue sectors or the truncation of its bytes.
TEST(ZaColorAdjuster, HslRoundTrip) {
  const std::uint8_t colours[][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {40, 120, 200}, {128, 128, 128}};
  for (const auto& bgr : colours) {
    double hsl[3];
    FxColorTransform::BGRToHSL(bgr, hsl);
    std::uint8_t back[3];
    FxColorTransform::HSLToBGR(hsl, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], bgr[i], 1);
  }
  double hsl[3];
  const std::uint8_t red[3] = {0, 0, 255};
  FxColorTransform::BGRToHSL(red, hsl);
  EXPECT_DOUBLE_EQ(hsl[0], 0);
  EXPECT_DOUBLE_EQ(hsl[1], 1);
  EXPECT_DOUBLE_EQ(hsl[2], 0.5);
}

}  // namespace zatest_ZaColorAdjusterTest
