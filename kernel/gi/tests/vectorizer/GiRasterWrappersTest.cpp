// Raster images over BGRA pixel data: what they report and what they own.
#include <gtest/gtest.h>

#include <cstring>

#include "gi/vectorizer/GiRasterWrappers.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiRasterWrappersTest {
enum class Kind { kBorrowed, kHolder, kCopy };

ZaSmartPtr<ZaGiRasterImage> makeImage(Kind kind, const ZaGiImageBGRA32* header) {
  switch (kind) {
    case Kind::kBorrowed:
      return ZaGiRasterImageBGRA32::createObject(header);
    case Kind::kHolder:
      return ZaGiRasterImageBGRA32Holder::createObject(header);
    default:
      return ZaGiRasterImageBGRA32Copy::createObject(header);
  }
}
}  // namespace zatest_GiRasterWrappersTest
namespace zatest_GiRasterWrappersTest {

// Catches a wrong layout report (line size, alignment, depth, format) or a
// settable source on any of the three kinds.
TEST(GiRasterWrappers, ReportsOfAThreeByTwoImage) {
  ScopedRxRuntime runtime;
  ZaGiPixelBGRA32 pixels[6];
  const ZaGiImageBGRA32 header(3, 2, pixels);
  ZaGiRasterImage::PixelFormatInfo bgra;
  bgra.setBGRA();
  for (Kind kind : {Kind::kBorrowed, Kind::kHolder, Kind::kCopy}) {
    SCOPED_TRACE(int(kind));
    ZaSmartPtr<ZaGiRasterImage> image = makeImage(kind, &header);
    EXPECT_EQ(image->pixelWidth(), 3u);
    EXPECT_EQ(image->pixelHeight(), 2u);
    EXPECT_EQ(image->scanLineSize(), 12u);
    EXPECT_EQ(image->scanLinesAlignment(), 4u);
    EXPECT_EQ(image->colorDepth(), 32u);
    EXPECT_EQ(image->paletteDataSize(), 0u);
    EXPECT_EQ(image->color(5), 0xFF000000u);
    EXPECT_EQ(image->pixelFormat(), bgra);
    EXPECT_EQ(image->transparencyMode(), 2);
    auto* param = static_cast<ZaGiRasterImageParam*>(image.get());
    EXPECT_EQ(param->supportedParams(), 2u);
    param->setImageSource(ZaGiRasterImage::kFromFile);
    EXPECT_EQ(image->imageSource(), 11);
    param->setTransparencyMode(ZaGiRasterImage::TransparencyMode(1));
    EXPECT_EQ(image->transparencyMode(), 1);
  }
}

// Catches a holder that copies pixels, a copy that shares them, a borrowed
// image that outlives its header, and a clone that still points at the
// caller's pixels.
TEST(GiRasterWrappers, WhoOwnsThePixels) {
  ScopedRxRuntime runtime;
  ZaGiPixelBGRA32 pixels[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  ZaSmartPtr<ZaGiRasterImage> holder, copy, clone;
  {
    const ZaGiImageBGRA32 header(2, 1, pixels);  // gone before the images are read
    holder = ZaGiRasterImageBGRA32Holder::createObject(&header);
    copy = ZaGiRasterImageBGRA32Copy::createObject(&header);
    ZaSmartPtr<ZaGiRasterImage> borrowed = ZaGiRasterImageBGRA32::createObject(&header);
    clone = ZaSmartPtr<ZaGiRasterImage>(borrowed->clone());
  }
  pixels[0] = ZaGiPixelBGRA32(9, 9, 9, 9);
  const std::uint8_t changed[4] = {9, 9, 9, 9}, original[4] = {3, 2, 1, 4};  // blue, green, red, alpha
  EXPECT_EQ(std::memcmp(holder->scanLines(), changed, 4), 0);
  EXPECT_EQ(std::memcmp(copy->scanLines(), original, 4), 0);
  EXPECT_EQ(std::memcmp(clone->scanLines(), original, 4), 0);
  std::uint8_t line[8] = {};
  copy->scanLines(line, 0, 5);  // asks for more lines than there are
  EXPECT_EQ(line[4], 7);
}

}  // namespace zatest_GiRasterWrappersTest
