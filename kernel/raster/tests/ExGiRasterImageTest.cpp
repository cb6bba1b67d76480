// The raster services' in-memory image and the view that shows a red-first
// image blue first.
#include <gtest/gtest.h>

#include <vector>

#include "raster/ExGiRasterImage.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ExGiRasterImageTest {
ZaSmartPtr<ZaExGiRasterImage> newImage(std::uint32_t w, std::uint32_t h, std::uint16_t depth) {
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  image->setSize(w, h, depth);
  image->resizeRows(std::size_t(image->scanLineSize()) * h);
  return image;
}

/// A red-first 24-bit image: what a caller's own image may be.
class RedFirst : public ZaExGiRasterImage {
 public:
  PixelFormatInfo pixelFormat() const override { return PixelFormatInfo{0, 8, 8, 8, 16, 8, 0, 0, 24}; }
};
}  // namespace zatest_ExGiRasterImageTest
namespace zatest_ExGiRasterImageTest {

// Catches colours counted from whole entries only, a new image handing out
// rows, a nibble read from the wrong end, and the formats of the table.
TEST(ExGiRasterImage, PaletteRowsAndFormats) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaExGiRasterImage> fresh = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  EXPECT_EQ(fresh->scanLines(), nullptr);
  EXPECT_EQ(fresh->imageSource(), ZaGiRasterImage::kUndefinedSource);
  ZaSmartPtr<ZaExGiRasterImage> image = newImage(2, 1, 4);
  image->palette().resize(12);  // three bit-field masks while a bitmap loads
  EXPECT_EQ(image->numColors(), 3u);
  image->palette().resize(8);
  const std::uint8_t entries[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  for (int i = 0; i < 8; ++i) image->palette()[std::uint32_t(i)] = entries[i];
  image->rows()[0] = 0x01;  // x 0 index 0, x 1 index 1
  std::uint8_t b = 0, g = 0, r = 0;
  image->getColorAt(1, 0, b, g, r);
  EXPECT_EQ(std::vector<int>({b, g, r}), std::vector<int>({4, 5, 6}));
  EXPECT_EQ(image->color(1), 0x00040506u);
  EXPECT_THROW(image->color(2), ZaError);
  EXPECT_EQ(image->pixelFormat(), (ZaGiRasterImage::PixelFormatInfo{16, 8, 8, 8, 0, 8, 24, 8, 32}));
  EXPECT_EQ(newImage(1, 1, 24)->pixelFormat(), (ZaGiRasterImage::PixelFormatInfo{16, 8, 8, 8, 0, 8, 0, 0, 24}));
  EXPECT_EQ(newImage(1, 1, 16)->pixelFormat(), (ZaGiRasterImage::PixelFormatInfo{10, 5, 5, 5, 0, 5, 0, 0, 16}));
  EXPECT_EQ(newImage(1, 1, 48)->pixelFormat(), ZaGiRasterImage::PixelFormatInfo{});
}

// Catches a clone that shares rows, or a palette changed in both images.
TEST(ExGiRasterImage, CloneSharesThePaletteUntilChanged) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaExGiRasterImage> image = newImage(1, 1, 8);
  image->palette().resize(4);
  image->palette()[0] = 9;
  image->rows()[0] = 0;
  ZaSmartPtr<ZaExGiRasterImage> copy(dynamic_cast<ZaExGiRasterImage*>(image->clone().get()));
  ASSERT_TRUE(copy);
  copy->palette()[0] = 7;
  copy->rows()[0] = 1;
  EXPECT_EQ(image->palette()[0], 9);
  EXPECT_EQ(image->rows()[0], 0);
  EXPECT_EQ(copy->palette()[0], 7);
}

// Catches red and blue left as they are, or swapped for layouts the view
// does not know: a red-first 24-bit image reads blue first through it.
TEST(ExGiRasterImage, SwappedView) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<RedFirst> image = ZaRxObjectImpl<RedFirst>::createObject();
  image->setSize(2, 1, 24);
  image->resizeRows(8);
  const std::uint8_t rgb[8] = {10, 20, 30, 40, 50, 60, 0, 0};
  std::copy(rgb, rgb + 8, image->rows());
  ZaStaticRxObject<ZaGiSwappedRBImage> view;
  view.setOriginal(image.get());
  EXPECT_EQ(view.pixelFormat(), (ZaGiRasterImage::PixelFormatInfo{16, 8, 8, 8, 0, 8, 0, 0, 24}));
  EXPECT_EQ(view.scanLines(), nullptr);
  std::uint8_t row[8] = {};
  view.scanLines(row, 0, 1);
  EXPECT_EQ(std::vector<int>(row, row + 6), std::vector<int>({30, 20, 10, 60, 50, 40}));
  ZaSmartPtr<ZaExGiRasterImage> sixteen = newImage(1, 1, 16);
  view.setOriginal(sixteen.get());
  EXPECT_EQ(view.pixelFormat(), ZaGiRasterImage::PixelFormatInfo{});
}

}  // namespace zatest_ExGiRasterImageTest
