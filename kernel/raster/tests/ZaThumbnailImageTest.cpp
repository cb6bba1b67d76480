// Drawing previews converted between BMP and PNG through the module
// "RxRasterServices": bitmaps made by hand with known pixels, PNGs made and
// read back by libpng.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <png.h>

#include "raster/RxRasterServicesModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "database/database/ZaThumbnailImage.h"

namespace zatest_ZaThumbnailImageTest {

using Bytes = std::vector<std::uint8_t>;

/// The runtime with the raster services in its module map.
struct RasterRuntime {
  ScopedRxRuntime runtime;
  RasterRuntime() {
    static const STATIC_MODULE_DESC map[] = {{L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
                                             {nullptr, nullptr}};
    zarxInitStaticModuleMap(map);
  }
  ~RasterRuntime() { zarxInitStaticModuleMap(nullptr); }
};

void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint32_t get32(const Bytes& in, std::size_t at) {
  return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | std::uint32_t(in[at + 3]) << 24;
}

/// A bitmap without file header: `bits` per pixel, `colors` palette
/// entries (0 in the header for a full palette), `rows` bottom first.
Bytes dib(std::uint32_t w, std::uint32_t h, std::uint16_t bits, const Bytes& palette, std::uint32_t colorsUsed,
          const Bytes& rows) {
  Bytes out;
  put32(out, 40), put32(out, w), put32(out, h);
  out.push_back(1), out.push_back(0), out.push_back(std::uint8_t(bits)), out.push_back(0);
  for (std::uint32_t v : {0u, std::uint32_t(rows.size()), 0u, 0u, colorsUsed, 0u}) put32(out, v);
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

/// Palette entry i (blue, green, red, 0): red 255 - i, green i, blue 3i.
Bytes palette(std::uint32_t count) {
  Bytes p;
  for (std::uint32_t i = 0; i < count; ++i) p.insert(p.end(), {std::uint8_t(3 * i), std::uint8_t(i), std::uint8_t(255 - i), 0});
  return p;
}

std::vector<int> rgbOfIndex(std::initializer_list<int> indices) {
  std::vector<int> rgb;
  for (int i : indices) rgb.insert(rgb.end(), {255 - i, i, (3 * i) & 0xFF});
  return rgb;
}

/// The pixels of a PNG file as red, green, blue, top row first (libpng).
std::vector<int> pngPixels(const Bytes& png, std::uint32_t& w, std::uint32_t& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  w = image.width, h = image.height;
  return std::vector<int>(rgb.begin(), rgb.end());
}

Bytes pngOf(std::uint32_t w, std::uint32_t h, const Bytes& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w, image.height = h, image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr));
  out.resize(size);
  return out;
}

struct DataCase {
  Bytes given;
  Bytes bmp, wmf, png;
};

struct BmpCase {
  const char* name;
  Bytes bmp;
  std::uint32_t w, h;
  std::vector<int> rgb;  // top row first
};

}  // namespace zatest_ZaThumbnailImageTest
namespace zatest_ZaThumbnailImageTest {

// Catches a pixel offset not counting the palette (8-bit previews carry
// 1024 bytes of it), rows read top first, the colours used ignored, a
// missing PNG form and a BMP left behind: each bitmap becomes a PNG whose
// pixels, read by libpng, are those drawn by hand.
TEST(ThumbnailImage, BmpBecomesPng) {
  RasterRuntime rt;
  const BmpCase cases[] = {
      // 8 bits, full palette: bottom row indices 10 20 30, top row 1 2 3.
      {"8-bit", dib(3, 2, 8, palette(256), 0, {10, 20, 30, 0, 1, 2, 3, 0}), 3, 2, rgbOfIndex({1, 2, 3, 10, 20, 30})},
      {"8-bit of 4 colours", dib(2, 1, 8, palette(4), 4, {3, 1, 0, 0}), 2, 1, rgbOfIndex({3, 1})},
      {"1-bit", dib(3, 1, 1, palette(2), 0, {0xA0, 0, 0, 0}), 3, 1, rgbOfIndex({1, 0, 1})},
      {"24-bit", dib(1, 2, 24, {}, 0, {1, 2, 3, 0, 4, 5, 6, 0}), 1, 2, {6, 5, 4, 3, 2, 1}},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZaThumbnailImage image;
    image.bmp = c.bmp;
    image.wmf = {1, 2};
    ASSERT_TRUE(image.convBmpToPng());
    EXPECT_FALSE(image.hasBmp());
    EXPECT_EQ(image.wmf, Bytes({1, 2}));
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(pngPixels(image.png, w, h), c.rgb);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

// Catches a bitmap header with wrong fields, rows not padded or not bottom
// first, and a PNG left behind: a 2 x 2 PNG becomes a 24-bit bitmap
// without file header, 40 + 2 x 8 bytes.
TEST(ThumbnailImage, PngBecomesBmp) {
  RasterRuntime rt;
  ZaThumbnailImage image;
  image.png = pngOf(2, 2, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
  ASSERT_TRUE(image.convPngToBmp());
  EXPECT_FALSE(image.hasPng());
  const Bytes& b = image.bmp;
  ASSERT_EQ(b.size(), 56u);
  EXPECT_EQ(get32(b, 0), 40u);
  EXPECT_EQ(get32(b, 4), 2u);
  EXPECT_EQ(get32(b, 8), 2u);
  EXPECT_EQ(b[12] | b[13] << 8, 1);
  EXPECT_EQ(b[14] | b[15] << 8, 24);
  EXPECT_EQ(get32(b, 16), 0u);
  EXPECT_EQ(get32(b, 20), 16u);
  // Bottom row first, blue first, two bytes of padding.
  EXPECT_EQ(Bytes(b.begin() + 40, b.end()),
            Bytes({90, 80, 70, 120, 110, 100, 0, 0, 30, 20, 10, 60, 50, 40, 0, 0}));
  // And back: the same pixels.
  ASSERT_TRUE(image.convBmpToPng());
  std::uint32_t w = 0, h = 0;
  EXPECT_EQ(pngPixels(image.png, w, h), std::vector<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
}

// Catches a damaged image read past its bytes or taken as converted, and a
// source lost when the conversion fails: the target form is emptied, the
// source stays.
TEST(ThumbnailImage, DamagedImagesFailCleanly) {
  RasterRuntime rt;
  Bytes cut = dib(3, 2, 8, palette(256), 0, {10, 20, 30, 0});
  Bytes huge = dib(3, 2, 8, palette(256), 0, {10, 20, 30, 0, 1, 2, 3, 0});
  huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;
  const struct {
    const char* name;
    Bytes bmp;
  } bitmaps[] = {{"rows cut", cut}, {"short header", Bytes(10, 40)}, {"huge width", huge},
                 {"bit count 99", dib(1, 1, 99, {}, 0, {0, 0, 0, 0})}};
  for (const auto& c : bitmaps) {
    SCOPED_TRACE(c.name);
    ZaThumbnailImage image;
    image.bmp = c.bmp;
    image.png = {9};
    EXPECT_FALSE(image.convBmpToPng());
    EXPECT_EQ(image.bmp, c.bmp);
    EXPECT_FALSE(image.hasPng());
  }
  Bytes png = pngOf(2, 1, {1, 2, 3, 4, 5, 6});
  png.resize(png.size() - 20);
  ZaThumbnailImage image;
  image.png = png;
  image.bmp = {7};
  EXPECT_FALSE(image.convPngToBmp());
  EXPECT_EQ(image.png, png);
  EXPECT_FALSE(image.hasBmp());
  // Nothing to convert changes nothing.
  ZaThumbnailImage empty;
  empty.png = {5};
  EXPECT_FALSE(empty.convBmpToPng());
  EXPECT_EQ(empty.png, Bytes({5}));
}

// Without the raster services the conversions answer false, the target
// emptied and the source kept.
TEST(ThumbnailImage, NoRasterServices) {
  ScopedRxRuntime runtime;
  ZaThumbnailImage image;
  image.bmp = dib(1, 1, 24, {}, 0, {1, 2, 3, 0});
  image.png = {1};
  EXPECT_FALSE(image.convBmpToPng());
  EXPECT_TRUE(image.hasBmp());
  EXPECT_FALSE(image.hasPng());
}

// Catches a kind taken from too few bytes, a BMP file keeping its file
// header, forms of an earlier image left behind and the header touched:
// each row's bytes land in the one form their first bytes name.
TEST(ThumbnailImage, ImageDataByItsFirstBytes) {
  const Bytes png = {0x89, 'P', 'N', 'G', 13, 10};
  const Bytes wmf = {0xD7, 0xCD, 0xC6, 0x9A, 1};
  Bytes bmpFile = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40, 0, 0};
  const DataCase cases[] = {
      {png, {}, {}, png},
      {bmpFile, {40, 0, 0}, {}, {}},
      {wmf, {}, wmf, {}},
      {{0x89, 'P', 'N', 'X'}, {0x89, 'P', 'N', 'X'}, {}, {}},
      {{0xD7, 0xCD, 0x00}, {0xD7, 0xCD, 0x00}, {}, {}},
      {{'B', 'M', 1}, {}, {}, {}},
      {{0x89}, {0x89}, {}, {}},
      {{40, 0, 0, 0, 3}, {40, 0, 0, 0, 3}, {}, {}},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    ZaThumbnailImage image;
    image.header = {1, 2};
    image.bmp = {9}, image.wmf = {9}, image.png = {9};
    image.setImageData(c.given.data(), c.given.size());
    EXPECT_EQ(image.bmp, c.bmp);
    EXPECT_EQ(image.wmf, c.wmf);
    EXPECT_EQ(image.png, c.png);
    EXPECT_EQ(image.header, Bytes({1, 2}));
  }
  ZaThumbnailImage kept;
  kept.png = png;
  kept.setImageData(nullptr, 4);
  EXPECT_EQ(kept.png, png);
}

// Catches the wrong form handed out: the BMP before the PNG before the
// WMF, and null with size 0 without any (a header alone is no image).
TEST(ThumbnailImage, ImageDataHandsOutBmpThenPngThenWmf) {
  ZaThumbnailImage image;
  image.header = {1};
  std::size_t size = 7;
  EXPECT_EQ(image.getImageData(size), nullptr);
  EXPECT_EQ(size, 0u);
  image.wmf = {1, 2, 3};
  EXPECT_EQ(image.getImageData(size), image.wmf.data());
  EXPECT_EQ(size, 3u);
  image.png = {4, 5};
  EXPECT_EQ(image.getImageData(size), image.png.data());
  EXPECT_EQ(size, 2u);
  image.bmp = {6};
  EXPECT_EQ(image.getImageData(size), image.bmp.data());
  EXPECT_EQ(size, 1u);
}

// Catches a raster image stored in another form or the old forms kept,
// and a BMP preview not made PNG on the way out: the image set comes back
// with its size and pixels, and its bytes are the PNG.
TEST(ThumbnailImage, RasterImagesGoInAsPngAndComeBack) {
  RasterRuntime rt;
  ZaThumbnailImage source;
  source.bmp = dib(3, 2, 8, palette(256), 0, {10, 20, 30, 0, 1, 2, 3, 0});
  ZaSmartPtr<ZaGiRasterImage> image = source.getRasterImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_FALSE(source.hasBmp());
  EXPECT_TRUE(source.hasPng());
  ZaThumbnailImage target;
  target.bmp = {1}, target.wmf = {2};
  ASSERT_TRUE(target.setRasterImage(image.get()));
  EXPECT_FALSE(target.hasBmp());
  EXPECT_FALSE(target.hasWmf());
  std::size_t size = 0;
  EXPECT_EQ(target.getImageData(size), target.png.data());
  std::uint32_t w = 0, h = 0;
  EXPECT_EQ(pngPixels(target.png, w, h), rgbOfIndex({1, 2, 3, 10, 20, 30}));
  ZaSmartPtr<ZaGiRasterImage> back = target.getRasterImage();
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->pixelWidth(), 3u);
  EXPECT_EQ(back->pixelHeight(), 2u);
  // A bitmap that does not decode gives no image.
  ZaThumbnailImage broken;
  broken.bmp = Bytes(10, 40);
  EXPECT_TRUE(broken.getRasterImage().isNull());
  EXPECT_FALSE(broken.setRasterImage(nullptr));
}

// Without the raster services there is no image, and setting one changes
// nothing.
TEST(ThumbnailImage, RasterImagesNeedTheRasterServices) {
  ScopedRxRuntime runtime;
  ZaThumbnailImage image;
  image.bmp = dib(1, 1, 24, {}, 0, {1, 2, 3, 0});
  EXPECT_TRUE(image.getRasterImage().isNull());
  EXPECT_FALSE(image.setRasterImage(nullptr));
  EXPECT_TRUE(image.hasBmp());
}

}  // namespace zatest_ZaThumbnailImageTest
