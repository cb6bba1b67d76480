#include <gtest/gtest.h>

#include "runtime/testsupport/ZaTestSupport.h"

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaCmEntityColorTest {

using M = ZaCmEntityColor::ColorMethod;

ZaCmEntityColor fromWord(std::uint32_t word) {
  ZaCmEntityColor c;
  c.setColor(word);
  return c;
}

// Catches channels or the method landing in the wrong bytes of the word.
TEST(ZaCmEntityColor, Packing) {
  EXPECT_EQ(ZaCmEntityColor().color(), 0xC2000000u);
  ZaCmEntityColor c(0xFF, 0x80, 0x40);
  EXPECT_EQ(c.color(), 0xC2FF8040u);
  EXPECT_EQ(c.colorMethod(), ZaCmEntityColor::kByColor);
  EXPECT_EQ(c.red(), 0xFF);
  EXPECT_EQ(c.green(), 0x80);
  EXPECT_EQ(c.blue(), 0x40);
  c.setGreen(0x11);
  EXPECT_EQ(c.color(), 0xC2FF1140u);
  ZaCmEntityColor pen(ZaCmEntityColor::kByPen);
  pen.setBlue(0x22);
  EXPECT_EQ(pen.color(), 0xC4000022u);
  pen.setRGB(1, 2, 3);
  EXPECT_EQ(pen.color(), 0xC2010203u);
  EXPECT_EQ(ZaCmEntityColor(ZaCmEntityColor::kNone).color(), 0xC8000000u);
  EXPECT_TRUE(ZaCmEntityColor(1, 2, 3) == pen);
  EXPECT_TRUE(ZaCmEntityColor(1, 2, 4) != pen);

  // The static forms work on a caller's own word.
  std::uint32_t word = 0;
  ZaCmEntityColor::setRGB(&word, 0x10, 0x20, 0x30);
  EXPECT_EQ(word, 0xC2102030u);
  EXPECT_EQ(ZaCmEntityColor::colorIndex(&word), ZaCmEntityColor(0x10, 0x20, 0x30).colorIndex());
}

// Catches a method switch that keeps or clears the wrong bits.
TEST(ZaCmEntityColor, SetColorMethod) {
  const struct { std::uint32_t before; M method; std::uint32_t after; } cases[] = {
      {0xC2FF8040, ZaCmEntityColor::kByACI, 0xC3008040},
      {0xC2FF8040, ZaCmEntityColor::kByPen, 0xC4008040},
      {0xC2FF8040, ZaCmEntityColor::kByDgnIndex, 0xC7008040},
      {0xC2FF8040, ZaCmEntityColor::kByLayer, 0xC0000000},
      {0xC2FF8040, ZaCmEntityColor::kByBlock, 0xC1000000},
      {0xC2FF8040, ZaCmEntityColor::kNone, 0xC8000000},
      {0xC3000005, ZaCmEntityColor::kByColor, 0xC2000000},
      {0xC2FF8040, ZaCmEntityColor::kForeground, 0xC3000007},
  };
  for (const auto& t : cases) {
    std::uint32_t word = t.before;
    ZaCmEntityColor::setColorMethod(&word, t.method);
    EXPECT_EQ(word, t.after) << std::hex << t.before << " " << int(t.method);
  }
  ZaCmEntityColor fg(ZaCmEntityColor::kForeground);
  EXPECT_EQ(fg.colorMethod(), ZaCmEntityColor::kByACI);
  EXPECT_TRUE(fg.isForeground());
}

// Catches method 198 or values outside 192..200 being accepted, and a
// rejected method changing the word.
TEST(ZaCmEntityColor, InvalidMethodRejected) {
  for (int method : {0, 191, 198, 201, 255}) {
    ZaCmEntityColor c(0xFF, 0x80, 0x40);
    EXPECT_EQ(thrownCode([&] { c.setColorMethod(M(method)); }), eInvalidInput) << method;
    EXPECT_EQ(c.color(), 0xC2FF8040u) << method;
    EXPECT_EQ(thrownCode([&] { c.setColor(std::uint32_t(method) << 24); }), eInvalidInput) << method;
    EXPECT_EQ(c.color(), 0xC2FF8040u) << method;
  }
  EXPECT_EQ(thrownCode([] { ZaCmEntityColor c(M(198)); }), eInvalidInput);
}

// Catches wrong reserved indices and an accepted index above 257 (also one
// that is negative as a signed value).
TEST(ZaCmEntityColor, SetColorIndex) {
  const struct { std::int16_t index; std::uint32_t word; } cases[] = {
      {7, 0xC3000007}, {0, 0xC1000000}, {256, 0xC0000000}, {257, 0xC8000000}, {1, 0xC3000001}, {255, 0xC30000FF},
  };
  for (const auto& t : cases) {
    ZaCmEntityColor c(0xFF, 0x80, 0x40);
    c.setColorIndex(t.index);
    EXPECT_EQ(c.color(), t.word) << t.index;
    EXPECT_EQ(c.colorIndex(), t.index);
  }
  for (std::int16_t bad : {std::int16_t(258), std::int16_t(-1), std::int16_t(1000)}) {
    ZaCmEntityColor c(0xFF, 0x80, 0x40);
    EXPECT_EQ(thrownCode([&] { c.setColorIndex(bad); }), eInvalidInput) << bad;
    EXPECT_EQ(c.color(), 0xC2FF8040u);
  }
}

// Catches a wrong colour index for any method, including the nearest-index
// search of true colours.
TEST(ZaCmEntityColor, ColorIndexByMethod) {
  const struct { std::uint32_t word; std::int16_t index; } cases[] = {
      {0xC0000000, 256}, {0xC1000000, 0}, {0xC2FF0000, 1}, {0xC27F7F7F, 8}, {0xC3000021, 33},
      {0xC4000021, 7}, {0xC8000000, 257}, {0xC7001234, 0x1234}, {0xC6000005, 0}, {0x00000005, 0},
  };
  for (const auto& t : cases) {
    std::uint32_t word = t.word;
    EXPECT_EQ(ZaCmEntityColor::colorIndex(&word), t.index) << std::hex << t.word;
  }
}

// Catches the DGN by-block and by-layer values mapped wrongly or the index sign lost.
TEST(ZaCmEntityColor, DgnIndex) {
  ZaCmEntityColor c;
  c.setDgnColorIndex(-2);
  EXPECT_EQ(c.color(), 0xC1000000u);
  c.setDgnColorIndex(-1);
  EXPECT_EQ(c.color(), 0xC0000000u);
  c.setDgnColorIndex(-3);
  EXPECT_EQ(c.color(), 0xC700FFFDu);
  EXPECT_EQ(c.indirect(), -3);
  EXPECT_TRUE(c.isByDgnIndex());
  c.setDgnColorIndex(171);
  c.setTrueColor();
  EXPECT_EQ(c.color(), 0xC27F7FFFu);
}

// Catches a true colour taken from the wrong table or for non-index methods.
TEST(ZaCmEntityColor, SetTrueColor) {
  const struct { std::uint32_t before; std::uint32_t after; } cases[] = {
      {0xC3000001, 0xC2FF0000}, {0xC30000AA, 0xC20000FF}, {0xC3000007, 0xC2FFFFFF},
      {0xC4000001, 0xC4000001}, {0xC3000100, 0xC3000100}, {0xC0000000, 0xC0000000},
  };
  for (const auto& t : cases) {
    std::uint32_t word = t.before;
    ZaCmEntityColor::setTrueColor(&word);
    EXPECT_EQ(word, t.after) << std::hex << t.before;
  }
}

// Catches predicates that ignore the equivalent index forms of kByACI.
TEST(ZaCmEntityColor, Predicates) {
  std::uint32_t aci256 = 0xC3000100, aci0 = 0xC3000000, aci7 = 0xC3000007, aci257 = 0xC3000101;
  EXPECT_TRUE(ZaCmEntityColor::isByLayer(&aci256));
  EXPECT_TRUE(ZaCmEntityColor::isByBlock(&aci0));
  EXPECT_TRUE(ZaCmEntityColor::isForeground(&aci7));
  EXPECT_TRUE(ZaCmEntityColor::isNone(&aci257));
  EXPECT_FALSE(ZaCmEntityColor::isByLayer(&aci7));
  EXPECT_TRUE(ZaCmEntityColor(ZaCmEntityColor::kByLayer).isByLayer());
  EXPECT_TRUE(ZaCmEntityColor(ZaCmEntityColor::kByBlock).isByBlock());
  EXPECT_TRUE(ZaCmEntityColor(ZaCmEntityColor::kNone).isNone());
  EXPECT_TRUE(ZaCmEntityColor().isByColor());
  EXPECT_FALSE(ZaCmEntityColor().isByACI());
  EXPECT_FALSE(ZaCmEntityColor().isNone());
}

// Catches setColor storing words that the method does not allow, and a
// rejected word that leaves the method changed.
TEST(ZaCmEntityColor, SetColorNormalises) {
  const struct { std::uint32_t in; std::uint32_t stored; } cases[] = {
      {0xC2123456, 0xC2123456}, {0xC3120005, 0xC3000005}, {0xC3000000, 0xC1000000}, {0xC3000100, 0xC0000000},
      {0xC3000101, 0xC8000000}, {0xC4FF1234, 0xC4001234}, {0xC7AAFFFE, 0xC1000000}, {0xC700FFFF, 0xC0000000},
      {0xC7000010, 0xC7000010}, {0xC5123456, 0xC3000007}, {0xC0123456, 0xC0000000}, {0xC1123456, 0xC1000000},
      {0xC8123456, 0xC8000000},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(fromWord(t.in).color(), t.stored) << std::hex << t.in;
  }
  ZaCmEntityColor c(0xFF, 0x80, 0x40);
  EXPECT_EQ(thrownCode([&] { c.setColor(0xC3000300); }), eInvalidInput);
  EXPECT_EQ(c.color(), 0xC2FF8040u);
}

}  // namespace zatest_ZaCmEntityColorTest
