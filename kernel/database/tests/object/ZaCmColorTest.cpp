#include "database/object/ZaCmColor.h"

#include "runtime/color/ZaCmTransparency.h"

#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaCmColorTest {

ZaCmColor aci(std::uint16_t index) {
  ZaCmColor c;
  c.setColorIndex(index);
  return c;
}

// Index boundaries stored as the wrong method, or out-of-range indexes accepted.
TEST(ZaCmColor, ColorIndexWords) {
  EXPECT_EQ(aci(0).color(), 0xC1000000u);
  EXPECT_EQ(aci(256).color(), 0xC0000000u);
  EXPECT_EQ(aci(257).color(), 0xC8000000u);
  EXPECT_EQ(aci(7).color(), 0xC3000007u);
  ZaCmColor c;
  EXPECT_EQ(thrownCode([&] { c.setColorIndex(258); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { c.setColorIndex(std::uint16_t(-1)); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { c.setColor(0xC3000105); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] { c.setColorMethod(ZaCmEntityColor::ColorMethod(198)); }), eInvalidInput);
  EXPECT_TRUE(c.isByLayer());  // failed setters leave the colour alone
}

// Default and method constructors with the wrong starting word.
TEST(ZaCmColor, ConstructionAndForeground) {
  ZaCmColor byLayer;
  EXPECT_TRUE(byLayer.isByLayer());
  EXPECT_TRUE(byLayer.colorName().isEmpty());
  ZaCmColor fromAci(ZaCmEntityColor::kByACI);
  EXPECT_TRUE(fromAci.isByBlock());  // index 0
  ZaCmColor fg(ZaCmEntityColor::kForeground);
  EXPECT_EQ(fg.color(), 0xC3000007u);
  EXPECT_TRUE(fg.isForeground());
  EXPECT_FALSE(fg.isByDgnIndex());
}

// Channels of index colours not taken from the palette, or channel setters
// silently turning an index colour into garbage.
TEST(ZaCmColor, Channels) {
  ZaCmColor c;
  c.setColor(0xC2123456);
  EXPECT_EQ(c.red(), 0x12);
  EXPECT_EQ(c.green(), 0x34);
  EXPECT_EQ(c.blue(), 0x56);
  c.setGreen(0x99);
  EXPECT_EQ(c.color(), 0xC2129956u);
  ZaCmColor index = aci(11);  // palette (255, 127, 127)
  EXPECT_EQ(index.red(), 255);
  EXPECT_EQ(index.green(), 127);
  EXPECT_EQ(index.blue(), 127);
  EXPECT_EQ(thrownCode([&] { index.setRed(1); }), eNotApplicable);
  EXPECT_EQ(ZaCmColor().red(), 0);
}

// Nearest-index search: exact match stopping early, ties and greys.
TEST(ZaCmColor, NearestIndexOfTrueColour) {
  struct Case {
    std::uint8_t r, g, b;
    std::int16_t index;
  } cases[] = {{254, 1, 1, 1}, {255, 255, 255, 7}, {0, 0, 0, 18}, {100, 150, 200, 153}};
  for (const Case& k : cases) {
    ZaCmColor c;
    c.setRGB(k.r, k.g, k.b);
    EXPECT_EQ(c.colorIndex(), k.index) << int(k.r) << "," << int(k.g) << "," << int(k.b);
  }
}

// Display texts for every method and for named colours.
TEST(ZaCmColor, DisplayNames) {
  ZaCmColor rgb;
  rgb.setRGB(1, 2, 3);
  EXPECT_EQ(rgb.colorNameForDisplay(), ZaString(L"1,2,3"));
  EXPECT_EQ(aci(12).colorNameForDisplay(), ZaString(L"12"));
  EXPECT_EQ(aci(5).colorNameForDisplay(), ZaString(L"blue"));
  EXPECT_EQ(aci(0).colorNameForDisplay(), ZaString(L"BYBLOCK"));
  EXPECT_EQ(aci(256).colorNameForDisplay(), ZaString(L"BYLAYER"));
  EXPECT_EQ(aci(257).colorNameForDisplay(), ZaString(L"None"));
  rgb.setNames(L"Sky", L"Book");
  EXPECT_EQ(rgb.colorNameForDisplay(), ZaString(L"Sky"));
}

// Dictionary keys: UNNAMED books, keys without "$", and the book dropped
// with an empty colour name.
TEST(ZaCmColor, NamesAndDictionaryKeys) {
  ZaCmColor c;
  EXPECT_TRUE(c.getDictionaryKey().isEmpty());
  c.setNames(L"C7", L"B1");
  EXPECT_EQ(c.getDictionaryKey(), ZaString(L"B1$C7"));
  c.setNames(L"C7");
  EXPECT_EQ(c.getDictionaryKey(), ZaString(L"UNNAMED$C7"));
  EXPECT_TRUE(c.setNamesFromDictionaryKey(L"UNNAMED$X"));
  EXPECT_TRUE(c.bookName().isEmpty());
  EXPECT_EQ(c.colorName(), ZaString(L"X"));
  EXPECT_FALSE(c.setNamesFromDictionaryKey(L"NoDollar"));
  EXPECT_EQ(c.colorName(), ZaString(L"X"));
  EXPECT_FALSE(c.setNames(L"", L"Book"));
  EXPECT_TRUE(c.bookName().isEmpty());
}

// Equality ignoring names, or copies through the base losing the names.
TEST(ZaCmColor, EqualityAndCopyThroughBase) {
  ZaCmColor a = aci(3);
  a.setNames(L"Green", L"Book");
  const ZaCmColorBase& base = a;
  ZaCmColor b(base);
  EXPECT_TRUE(b == a);
  EXPECT_TRUE(b == base);
  b.setNames(L"green", L"Book");
  EXPECT_TRUE(b != a);
}

// Alpha read from a non-alpha word, or percentages rounded instead of cut.
TEST(ZaCmTransparency, MethodsAndAlpha) {
  ZaCmTransparency byLayer;
  EXPECT_EQ(byLayer.alpha(), 255);
  EXPECT_TRUE(byLayer.isByLayer());
  ZaCmTransparency half(0.5);
  EXPECT_EQ(half.alpha(), 127);
  EXPECT_EQ(half.serializeOut(), 0x0200007Fu);
  EXPECT_EQ(ZaCmTransparency(-1.0).alpha(), 0);
  EXPECT_EQ(ZaCmTransparency(2.0).alpha(), 255);
  ZaCmTransparency block(ZaCmTransparency::kByBlock);
  EXPECT_EQ(block.serializeOut(), 0x01000000u);
  EXPECT_EQ(block.alpha(), 255);
  block.serializeIn(0x03000010);
  EXPECT_TRUE(block.isInvalid());
}

}  // namespace zatest_ZaCmColorTest
