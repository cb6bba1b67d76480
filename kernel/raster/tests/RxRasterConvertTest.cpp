// Images converted to BMP by the raster services, rescaled and dithered on
// the way, and bitmaps read back.
#include <gtest/gtest.h>

#include <vector>

#include "raster/RxRasterServicesModule.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_RxRasterConvertTest {
using Bytes = std::vector<std::uint8_t>;

/// Gray levels, top row first, as a 24-bit in-memory image.
ZaSmartPtr<ZaExGiRasterImage> grayImage(std::uint32_t w, std::uint32_t h, const std::vector<int>& gray) {
  Bytes rgb;
  for (int g : gray) rgb.insert(rgb.end(), 3, std::uint8_t(g));
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  image->setRgb(w, h, rgb.data());
  return image;
}

/// The red channel of every pixel, top row first, of a 24-bit image or
/// one with a palette.
std::vector<int> redsOf(const ZaGiRasterImage& image) {
  std::vector<int> reds;
  std::vector<std::uint8_t> line(image.scanLineSize());
  const std::uint32_t depth = image.colorDepth();
  for (std::uint32_t y = image.pixelHeight(); y-- > 0;) {
    image.scanLines(line.data(), y, 1);
    for (std::uint32_t x = 0; x < image.pixelWidth(); ++x) {
      if (depth >= 24) {
        reds.push_back(line[x * depth / 8 + 2]);
        continue;
      }
      const std::uint32_t bit = x * depth, index = (line[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
      reds.push_back(int(image.color(index) & 0xFF));
    }
  }
  return reds;
}

/// The bitmap through the module; null when it cannot be read.
ZaSmartPtr<ZaGiRasterImage> readBmp(const Bytes& bytes, std::size_t size) {
  static ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  if (size) s->putBytes(bytes.data(), std::uint32_t(size));
  s->rewind();
  try {
    return module.loadRasterImage(s.get(), nullptr);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaGiRasterImage>();
  }
}

/// The image converted to BMP with the options and loaded back.
ZaSmartPtr<ZaGiRasterImage> throughBmp(ExRasterModule& module, const ZaGiRasterImage& image,
                                       std::vector<std::uint32_t> options) {
  ZaRxRasterServices::Flags flags;
  for (std::uint32_t o : options) flags.append(o);
  flags.append(0);
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  if (!module.convertRasterImage(&image, kZaRasterTypeBmp, stream.get(), &flags)) return {};
  stream->rewind();
  return module.loadRasterImage(stream.get(), nullptr);
}

constexpr std::uint32_t kRscl = 0x4C435352, kWdth = 0x48544457, kHght = 0x54484748, kDith = 0x48544944;
constexpr std::uint32_t kBox = 0x20584F42, kBcbc = 0x43424342, kDtfs = 0x53465444;

// Catches a wrong filter, kernel width or pixel centre: expected values
// computed outside (python, the Mitchell-Netravali kernel B = C = 1/3 with
// weights renormalised at the border; box averages by hand). A step
// enlarged bicubically keeps its two levels away from the edge and blends
// across it; a bilinear or thresholded enlargement gives other values.
TEST(RasterConvert, RescaledThroughBmp) {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  struct Row {
    const char* name;
    std::uint32_t w;
    std::vector<int> in;
    std::vector<std::uint32_t> options;
    std::vector<int> out;
  } rows[] = {
      {"bicubic step x2", 4, {0, 0, 255, 255}, {kRscl, kBcbc, kWdth, 8, kHght, 1}, {0, 0, 0, 62, 193, 255, 255, 255}},
      {"box halves", 4, {0, 100, 200, 255}, {kRscl, kBox, kWdth, 2, kHght, 1}, {50, 228}},
      {"no size", 4, {0, 100, 200, 255}, {kRscl, kBox, kWdth, 0, kHght, 1}, {0, 100, 200, 255}},
      {"unknown filter", 4, {0, 100, 200, 255}, {kRscl, 0x12345678, kWdth, 2, kHght, 1}, {0, 100, 200, 255}},
      {"no options", 3, {7, 128, 250}, {}, {7, 128, 250}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZaSmartPtr<ZaGiRasterImage> back = throughBmp(module, *grayImage(r.w, 1, r.in), r.options);
    ASSERT_TRUE(back);
    EXPECT_EQ(redsOf(*back), r.out);
  }
}

// Catches dithering that thresholds: a mid gray becomes about half black
// pixels, written as a black-and-white bitmap.
TEST(RasterConvert, DitheredToBlackAndWhite) {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ExRasterModule> module(ZaString(L"RxRasterServices"));
  ZaSmartPtr<ZaGiRasterImage> back =
      throughBmp(module, *grayImage(16, 16, std::vector<int>(256, 128)), {kRscl, kBox, kWdth, 8, kHght, 8, kDith, kDtfs});
  ASSERT_TRUE(back);
  ASSERT_EQ(back->pixelWidth(), 8u);
  int black = 0;
  for (int red : redsOf(*back)) {
    EXPECT_TRUE(red == 0 || red == 255);
    black += red == 0;
  }
  EXPECT_NEAR(black, 32, 4);
}

/// A 3 x 2 one-bit bitmap, bottom-up, palette red then white; its rows
/// (top first) read white red white / red white red.
Bytes oneBitBmp() {
  Bytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,      // file header
             40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0,     // size, width, height, planes, bits
             0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // compression, image size, resolution
             2, 0, 0, 0, 0, 0, 0, 0,                              // colours used, important
             0, 0, 255, 0, 255, 255, 255, 0,                      // palette: red, white
             0x40, 0, 0, 0, 0xA0, 0, 0, 0};                       // bottom row 010, top row 101
  return b;
}

// Catches palette bits read in the wrong order or rows upside down, a
// reader that runs past a cut or lying header, and a cut tail not
// forgiven: up to 8 missing bytes of rows load, any more refuse.
TEST(RasterConvert, BitmapsReadSafely) {
  const Bytes bmp = oneBitBmp();
  ZaSmartPtr<ZaGiRasterImage> image = readBmp(bmp, bmp.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->colorDepth(), 1u);
  EXPECT_EQ(redsOf(*image), (std::vector<int>{255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(image->color(0), 0x000000FFu) << "palette entry 0 is red: blue byte first in the file";
  for (std::size_t cut = 2; cut < bmp.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(readBmp(bmp, cut).isNull(), cut < 62);
  }
  struct Lie {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  } lies[] = {{"huge width", 21, 0x7F}, {"data offset past the end", 11, 0x10}, {"embedded JPEG", 30, 4},
              {"negative width", 21, 0x80}};
  for (const Lie& l : lies) {
    SCOPED_TRACE(l.name);
    Bytes bad = bmp;
    bad[l.at] = l.value;
    EXPECT_FALSE(readBmp(bad, bad.size()));
  }
}

}  // namespace zatest_RxRasterConvertTest
