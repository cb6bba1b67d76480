// The module "RxRasterServices": PNG and JPEG pictures made by libpng and
// libjpeg themselves read back through the image library, damaged and
// oversized pictures refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include "raster/RxRasterServicesModule.h"
#include "raster/testsupport/RasterTestJpeg.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_RxRasterServicesTest {
using Bytes = std::vector<std::uint8_t>;
using zatest_raster_images::makeJpeg;

/// A PNG of `w` x `h` RGBA pixels (top row first) written by libpng.
Bytes makePng(std::uint32_t w, std::uint32_t h, const std::uint8_t* rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w, image.height = h, image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr);
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr));
  out.resize(size);
  return out;
}

/// Blue, green, red (and alpha when there is one) of pixel (x, y), y
/// counted from the top, of a 24- or 32-bit image.
std::array<int, 3> bgrAt(const ZaGiRasterImage& image, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> line(image.scanLineSize());
  image.scanLines(line.data(), image.pixelHeight() - 1 - y, 1);
  const std::uint32_t step = image.colorDepth() / 8;
  return {line[step * x], line[step * x + 1], line[step * x + 2]};
}
int alphaAt(const ZaGiRasterImage& image, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> line(image.scanLineSize());
  image.scanLines(line.data(), image.pixelHeight() - 1 - y, 1);
  return line[4 * x + 3];
}

/// The picture of the bytes through the module; null when it cannot be
/// read, also when the stream ends too soon.
ZaSmartPtr<ZaGiRasterImage> decode(const std::uint8_t* bytes, std::size_t size) {
  static ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  if (size) s->putBytes(bytes, std::uint32_t(size));
  s->rewind();
  try {
    return module.loadRasterImage(s.get(), nullptr);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaGiRasterImage>();
  }
}
}  // namespace zatest_RxRasterServicesTest
namespace zatest_RxRasterServicesTest {

// A 3 x 2 PNG: red, green, blue over a grey, a half-transparent black and a
// transparent pixel, which keep their alpha.
TEST(RasterPictures, PngPixelsBottomRowFirstInBlueGreenRed) {
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                               100, 100, 100, 255, 0, 0, 0, 128, 9, 9, 9, 0};
  const Bytes png = makePng(3, 2, rgba);
  ZaSmartPtr<ZaGiRasterImage> image = decode(png.data(), png.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 3u);
  EXPECT_EQ(image->pixelHeight(), 2u);
  EXPECT_EQ(image->colorDepth(), 32u);
  EXPECT_EQ(image->transparencyMode(), 2);
  EXPECT_EQ(image->scanLineSize(), 12u);
  EXPECT_EQ(bgrAt(*image, 0, 0), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(bgrAt(*image, 2, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(bgrAt(*image, 0, 1), (std::array<int, 3>{100, 100, 100}));
  EXPECT_EQ(alphaAt(*image, 1, 1), 128);
  EXPECT_EQ(alphaAt(*image, 2, 1), 0);
  std::uint8_t line[12];
  EXPECT_THROW(image->scanLines(line, 2, 1), ZaError);
}

TEST(RasterPictures, JpegOfOneColour) {
  const Bytes jpeg = makeJpeg(200, 40, 90);
  ZaSmartPtr<ZaGiRasterImage> image = decode(jpeg.data(), jpeg.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 16u);
  EXPECT_EQ(image->pixelHeight(), 8u);
  const auto bgr = bgrAt(*image, 5, 3);
  EXPECT_NEAR(bgr[0], 90, 3);
  EXPECT_NEAR(bgr[1], 40, 3);
  EXPECT_NEAR(bgr[2], 200, 3);
}

// Cut pictures decode to nothing or to an image of the header's size; a
// header of more than 2^24 pixels is refused before any row is made.
TEST(RasterPictures, DamagedAndOversizedPictures) {
  const std::uint8_t rgba[16] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  for (const Bytes& whole : {makePng(2, 2, rgba), makeJpeg(1, 2, 3)}) {
    for (std::size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      ZaSmartPtr<ZaGiRasterImage> image = decode(whole.data(), n);
      if (image) {
        EXPECT_EQ(image->pixelWidth(), whole[0] == 0x89 ? 2u : 16u);
      }
    }
  }
  Bytes png = makePng(2, 2, rgba);
  // IHDR data from byte 16: width and height 8192 (2^26 pixels), CRC fixed.
  for (int i : {16, 20}) png[i] = 0, png[i + 1] = 0, png[i + 2] = 0x20, png[i + 3] = 0;
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  EXPECT_FALSE(decode(png.data(), png.size()));
  Bytes jpeg = makeJpeg(1, 2, 3);
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xC0) continue;  // baseline frame header
    jpeg[i + 5] = 0xFF, jpeg[i + 6] = 0xFF, jpeg[i + 7] = 0xFF, jpeg[i + 8] = 0xFF;
    break;
  }
  EXPECT_FALSE(decode(jpeg.data(), jpeg.size()));
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 1, 2, 3};
  EXPECT_FALSE(decode(junk, sizeof junk));
  EXPECT_FALSE(decode(nullptr, 0));
}

// The module reads a picture file by name and names its source; a format
// option that the file does not have refuses it.
TEST(RasterPictures, ModuleLoadsFilesByName) {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zatest_raster_" + std::to_string(::getpid()) + ".jpg");
  const Bytes jpeg = makeJpeg(10, 20, 30);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  const ZaString path(file.c_str());
  ZaSmartPtr<ZaGiRasterImage> image = module.loadRasterImage(path, nullptr);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 16u);
  EXPECT_EQ(image->sourceFileName(), path);
  EXPECT_EQ(module.getImageFormat(path), kZaRasterTypeJpeg);
  ZaRxRasterServices::Flags png;
  png.append(0x20544D46), png.append(kZaRasterTypePng), png.append(0);
  EXPECT_FALSE(module.loadRasterImage(path, &png));
  EXPECT_FALSE(module.loadRasterImage(ZaString(L"/no/such/picture.png"), nullptr));
  EXPECT_EQ(module.mapExtensionToType(ZaString(L"logo.PNG")), kZaRasterTypePng);
  EXPECT_EQ(module.mapExtensionToType(ZaString(L"x.qqq")), 0xFFFFFFFFu);
  std::filesystem::remove(file);
}

}  // namespace zatest_RxRasterServicesTest
