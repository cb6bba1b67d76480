// DGN colour values: methods and indices, names, display names and
// comparison; and the RGB and HSV conversion.
#include <gtest/gtest.h>

#include "dgn/colors/ZaDgCmColor.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgCmColorTest {
// Catches a DGN index setter that takes the kernel's ACI meaning or lets
// a refused index through.
TEST(DgCmColor, IndicesAndMethods) {
  ZaDgCmEntityColor e;
  e.setColorIndex(-1);
  EXPECT_EQ(e.colorMethod(), ZaCmEntityColor::kByLayer);
  e.setColorIndex(-2);
  EXPECT_EQ(e.colorMethod(), ZaCmEntityColor::kByBlock);
  e.setColorIndex(5);
  EXPECT_EQ(e.color(), 0xC7000005u);
  EXPECT_THROW(e.setColorIndex(-3), ZaError);

  ZaDgCmColor c;
  EXPECT_TRUE(c.isByLayer());
  c.setColor(0xC3000100u);  // ACI 256
  EXPECT_TRUE(c.isByLayer());
  EXPECT_FALSE(c.isByACI());
  c.setColorIndex(std::int16_t(0xFFFE));
  EXPECT_TRUE(c.isByBlock());
  EXPECT_THROW(c.setColorIndex(std::int16_t(0x8000)), ZaError);
  c.setColorIndex(1);
  EXPECT_EQ(c.red(), 255) << "the kernel palette's entry 1";
  EXPECT_EQ(c.green(), 0);
  EXPECT_THROW(c.setRed(1), ZaError);
  c.setRGB(255, 128, 0);
  c.setBlue(7);
  EXPECT_EQ(c.color(), 0xC2FF8007u);
}

// Catches display names and name rules that differ from the value's.
TEST(DgCmColor, NamesAndComparison) {
  ZaDgCmColor c;
  c.setColorIndex(12);
  EXPECT_STREQ(c.colorNameForDisplay().c_str(), L"12");
  c.setRGB(255, 128, 0);
  EXPECT_STREQ(c.colorNameForDisplay().c_str(), L"255,128,0");
  EXPECT_STREQ(ZaDgCmColor().colorNameForDisplay().c_str(), L"BYLEVEL");
  EXPECT_STREQ(ZaDgCmColor(ZaCmEntityColor::kByBlock).colorNameForDisplay().c_str(), L"BYCELL");
  EXPECT_STREQ(ZaDgCmColor(ZaCmEntityColor::kNone).colorNameForDisplay().c_str(), L"None");
  EXPECT_FALSE(c.setNames(L"", L"Book"));
  EXPECT_TRUE(c.bookName().isEmpty());
  EXPECT_TRUE(c.setNames(L"Orange", L"Book"));
  EXPECT_STREQ(c.colorNameForDisplay().c_str(), L"Orange");
  ZaDgCmColor other(c);
  EXPECT_TRUE(other == c);
  other.setNames(L"Orange", L"Another");
  EXPECT_TRUE(other != c) << "equal words, other book";
}

// Catches conversions off the rule, with values computed once with
// python's colorsys (hue times 360, components times 255 truncated).
TEST(DgCmColor, RgbAndHsv) {
  struct Case {
    std::uint32_t rgb;
    double hue, saturation, value;
  };
  const Case cases[] = {{0x000000FFu, 0.0, 1.0, 1.0},
                        {0x00FF0000u, 240.0, 1.0, 1.0},
                        {0x00808080u, 0.0, 0.0, 128.0 / 255.0},
                        {0x0000FF00u, 120.0, 1.0, 1.0},
                        {0x00336699u, 30.0, 2.0 / 3.0, 0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb);
    const ZaDgRGBToHSVConverter::ZaHsvColor hsv = ZaDgRGBToHSVConverter::rgb2hsv(c.rgb);
    EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
    EXPECT_NEAR(hsv.saturation, c.saturation, 1e-9);
    EXPECT_NEAR(hsv.value, c.value, 1e-9);
  }
  EXPECT_EQ(ZaDgRGBToHSVConverter::hsv2rgb({120.0, 1.0, 1.0}), 0x0000FF00u);
  EXPECT_EQ(ZaDgRGBToHSVConverter::hsv2rgb({0.0, 0.0, 0.5}), 0x007F7F7Fu);
  EXPECT_EQ(ZaDgRGBToHSVConverter::hsv2rgb({360.0, 0.5, 1.0}), 0x007F7FFFu);
}
}  // namespace zatest_DgCmColorTest
