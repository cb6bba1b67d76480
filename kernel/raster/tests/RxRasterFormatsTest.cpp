// Pictures of every format the raster services read, written by the test
// itself byte by byte (TIFF uncompressed, LZW, PackBits and CCITT Group 4,
// GIF, TGA, BMP) or by libpng and libjpeg, loaded through the module with
// the pixels the test wrote; oversized headers refused; saves read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>
#include <png.h>

#include "raster/RxRasterServicesModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "raster/testsupport/RasterTestImages.h"
#include "raster/testsupport/RasterTestJpeg.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_RxRasterFormatsTest {
using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;
using zatest_raster_images::BitWriter;
constexpr std::uint32_t kW = 5, kH = 3;

/// The colour picture every writer draws: pixel (x, y), y from the top.
Rgb colourAt(std::uint32_t x, std::uint32_t y) { return {int(40 * x + 10), int(80 * y + 5), int(200 - 30 * x)}; }
/// The four colours of the palette pictures, index (x + 2y) mod 4.
constexpr Rgb kPalette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 128, 255}, {250, 240, 10}};
/// The bilevel picture, 16 x 4: '1' is black.
const char* const kBilevel[4] = {"1001001001001001", "0010010010010011", "0100100100100101", "1001001001001001"};

void le16(Bytes& b, std::uint32_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); }
void le32(Bytes& b, std::uint32_t v) { le16(b, v & 0xFFFF), le16(b, v >> 16); }

/// The colour picture as RGB bytes, top row first.
Bytes rgbRows() {
  Bytes b;
  for (std::uint32_t y = 0; y < kH; ++y)
    for (std::uint32_t x = 0; x < kW; ++x)
      for (int c : colourAt(x, y)) b.push_back(std::uint8_t(c));
  return b;
}

struct Tag {
  std::uint16_t id, type;
  std::uint32_t count, value;
};
/// A little-endian TIFF of one strip; `bits` 1 (one sample) or 8 (three).
Bytes tiff(std::uint32_t w, std::uint32_t h, int bits, int compression, int photometric, const Bytes& strip,
           std::vector<Tag> extra = {}) {
  const std::uint32_t spp = bits == 1 ? 1 : 3;
  std::vector<Tag> tags = {{256, 4, 1, w}, {257, 4, 1, h}, {258, 3, spp, 0}, {259, 3, 1, std::uint32_t(compression)},
                           {262, 3, 1, std::uint32_t(photometric)}, {273, 4, 1, 0}, {277, 3, 1, spp},
                           {278, 4, 1, h}, {279, 4, 1, std::uint32_t(strip.size())}};
  tags.insert(tags.end(), extra.begin(), extra.end());
  std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.id < b.id; });
  const std::uint32_t ifdSize = 2 + 12 * std::uint32_t(tags.size()) + 4, bitsAt = 8 + ifdSize, stripAt = bitsAt + 8;
  Bytes b = {'I', 'I', 42, 0};
  le32(b, 8), le16(b, std::uint32_t(tags.size()));
  for (Tag t : tags) {
    if (t.id == 258) t.value = spp == 1 ? std::uint32_t(bits) : bitsAt;
    if (t.id == 273) t.value = stripAt;
    le16(b, t.id), le16(b, t.type), le32(b, t.count), le32(b, t.value);
  }
  le32(b, 0);
  le16(b, 8), le16(b, 8), le16(b, 8), le16(b, 0);
  b.insert(b.end(), strip.begin(), strip.end());
  return b;
}

/// LZW as TIFF reads it, of literal codes only, with a clear code before
/// the table would need wider codes.
Bytes tiffLzw(const Bytes& data) {
  BitWriter w;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % 200 == 0) w.put(256, 9);
    w.put(data[i], 9);
  }
  w.put(257, 9);
  return w.out;
}

/// PackBits per row: a literal run, and the first row's last pixel again
/// as a run of three repeated bytes.
Bytes packBits(const Bytes& data, std::size_t row) {
  Bytes b;
  for (std::size_t at = 0; at < data.size(); at += row) {
    const std::size_t literal = at == 0 ? row - 3 : row;
    b.push_back(std::uint8_t(literal - 1));
    b.insert(b.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + literal));
    if (at == 0) {
      const bool same = data[at + row - 1] == data[at + row - 2] && data[at + row - 2] == data[at + row - 3];
      if (same) b.push_back(std::uint8_t(-2)), b.push_back(data[at + row - 1]);
      else b.push_back(2), b.insert(b.end(), data.begin() + std::ptrdiff_t(at + row - 3), data.begin() + std::ptrdiff_t(at + row));
    }
  }
  return b;
}

Bytes group4() { return zatest_raster_images::group4({std::begin(kBilevel), std::end(kBilevel)}); }

/// A GIF of the palette picture: literal codes of three bits, each after
/// a clear code, so the code table never grows.
Bytes gif() {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  le16(b, kW), le16(b, kH);
  b.push_back(0xF1), b.push_back(0), b.push_back(0);
  for (const Rgb& c : kPalette)
    for (int v : c) b.push_back(std::uint8_t(v));
  b.push_back(0x2C), le16(b, 0), le16(b, 0), le16(b, kW), le16(b, kH), b.push_back(0);
  BitWriter w;
  w.lsbFirst = true;
  for (std::uint32_t y = 0; y < kH; ++y)
    for (std::uint32_t x = 0; x < kW; ++x) w.put(4, 3), w.put((x + 2 * y) % 4, 3);
  w.put(5, 3);
  b.push_back(2), b.push_back(std::uint8_t(w.out.size()));
  b.insert(b.end(), w.out.begin(), w.out.end());
  b.push_back(0), b.push_back(0x3B);
  return b;
}

/// A 24-bit TGA, uncompressed and bottom-up or run-length coded and top-down.
Bytes tga(bool rle) {
  Bytes b = {0, 0, std::uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0};
  le16(b, 0), le16(b, 0), le16(b, kW), le16(b, kH);
  b.push_back(24), b.push_back(rle ? 0x20 : 0);
  for (std::uint32_t i = 0; i < kH; ++i) {
    const std::uint32_t y = rle ? i : kH - 1 - i;
    if (rle) b.push_back(std::uint8_t(kW - 1));
    for (std::uint32_t x = 0; x < kW; ++x) {
      const Rgb c = colourAt(x, y);
      b.push_back(std::uint8_t(c[2])), b.push_back(std::uint8_t(c[1])), b.push_back(std::uint8_t(c[0]));
    }
  }
  return b;
}

/// A 24-bit bitmap of the colour picture.
Bytes bmp() {
  const std::uint32_t line = (kW * 3 + 3) / 4 * 4;
  Bytes b = {'B', 'M'};
  le32(b, 54 + line * kH), le32(b, 0), le32(b, 54), le32(b, 40), le32(b, kW), le32(b, kH);
  le16(b, 1), le16(b, 24);
  for (int i = 0; i < 6; ++i) le32(b, 0);
  for (std::uint32_t i = 0; i < kH; ++i) {
    for (std::uint32_t x = 0; x < kW; ++x) {
      const Rgb c = colourAt(x, kH - 1 - i);
      b.push_back(std::uint8_t(c[2])), b.push_back(std::uint8_t(c[1])), b.push_back(std::uint8_t(c[0]));
    }
    b.resize(b.size() + line - kW * 3, 0);
  }
  return b;
}

void exrAttribute(Bytes& b, const char* name, const char* type, const Bytes& value) {
  b.insert(b.end(), name, name + std::strlen(name) + 1);
  b.insert(b.end(), type, type + std::strlen(type) + 1);
  le32(b, std::uint32_t(value.size()));
  b.insert(b.end(), value.begin(), value.end());
}

/// An uncompressed EXR picture of one grey float channel, `width` by
/// `height` as its data window says but with two rows of four pixels
/// stored, and an extra attribute whose size field claims `extra` bytes.
Bytes exr(std::uint32_t width, std::uint32_t height, std::uint32_t extra = 0) {
  Bytes b = {0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0}, window, one, zero2(8, 0);
  le32(window, 0), le32(window, 0), le32(window, width - 1), le32(window, height - 1);
  le32(one, 0x3F800000);
  exrAttribute(b, "channels", "chlist", {'Y', 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0});
  exrAttribute(b, "compression", "compression", {0});
  exrAttribute(b, "dataWindow", "box2i", window);
  exrAttribute(b, "displayWindow", "box2i", window);
  exrAttribute(b, "lineOrder", "lineOrder", {0});
  exrAttribute(b, "pixelAspectRatio", "float", one);
  exrAttribute(b, "screenWindowCenter", "v2f", zero2);
  exrAttribute(b, "screenWindowWidth", "float", one);
  if (extra) b.insert(b.end(), {'n', 0, 'o', 'p', 'a', 'q', 'u', 'e', 0}), le32(b, extra), b.resize(b.size() + 16, 0);
  b.push_back(0);
  const std::size_t table = b.size(), chunk = 8 + 4 * 4;
  for (std::uint32_t y = 0; y < 2; ++y) le32(b, std::uint32_t(table + 16 + y * chunk)), le32(b, 0);
  for (std::uint32_t y = 0; y < 2; ++y) {
    le32(b, y), le32(b, 16);
    for (int x = 0; x < 4; ++x) le32(b, 0x3F000000);  // 0.5
  }
  return b;
}

Bytes png() {
  const Bytes rgb = rgbRows();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kW, image.height = kH, image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

/// A JPEG of one colour, 16 x 8, quality 100.
Bytes jpeg() { return zatest_raster_images::makeJpeg(200, 40, 90); }

/// Red, green and blue of pixel (x, y), y from the top, of any depth the
/// module hands out: palette indices of 1 to 8 bits, 24 and 32 bits.
Rgb rgbAt(const ZaGiRasterImage& image, std::uint32_t x, std::uint32_t y) {
  std::vector<std::uint8_t> line(image.scanLineSize());
  image.scanLines(line.data(), image.pixelHeight() - 1 - y, 1);
  const std::uint32_t depth = image.colorDepth();
  if (depth >= 24) {
    const std::uint8_t* p = &line[x * depth / 8];
    return {p[2], p[1], p[0]};
  }
  const std::uint32_t bit = x * depth, index = (line[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
  const std::uint32_t c = image.color(index);
  return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

ZaSmartPtr<ZaMemoryStream> streamOf(const Bytes& bytes) {
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  if (!bytes.empty()) s->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  s->rewind();
  return s;
}

struct RasterFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ExRasterModule> module{ZaString(L"RxRasterServices")};
  void SetUp() override { module.initApp(); }
  void TearDown() override { module.uninitApp(); }
  ZaSmartPtr<ZaGiRasterImage> load(const Bytes& bytes, std::vector<std::uint32_t> options = {}) {
    ZaRxRasterServices::Flags flags;
    for (std::uint32_t o : options) flags.append(o);
    flags.append(0);
    return module.loadRasterImage(streamOf(bytes).get(), &flags);
  }
};
}  // namespace zatest_RxRasterFormatsTest
namespace zatest_RxRasterFormatsTest {

enum class Picture { kColour, kPalette, kBilevel, kOneColour };
struct FormatRow {
  const char* name;
  std::function<Bytes()> write;
  std::uint32_t type;
  Picture picture;
};

// Catches a format not reached through the image library, rows upside
// down, channels swapped, a palette or a bilevel photometric read wrongly,
// and a second reader answering for a format: every picture the test
// wrote comes back with its pixels, and the module names its format.
TEST_F(RasterFixture, EveryFormatLoadsWithThePixelsWritten) {
  const Bytes rgb = rgbRows();
  const FormatRow rows[] = {
      {"TIFF uncompressed", [&] { return tiff(kW, kH, 8, 1, 2, rgb); }, kZaRasterTypeTiff, Picture::kColour},
      {"TIFF LZW", [&] { return tiff(kW, kH, 8, 5, 2, tiffLzw(rgb)); }, kZaRasterTypeTiff, Picture::kColour},
      {"TIFF PackBits", [&] { return tiff(kW, kH, 8, 32773, 2, packBits(rgb, kW * 3)); }, kZaRasterTypeTiff,
       Picture::kColour},
      {"TIFF CCITT Group 4", [] { return tiff(16, 4, 1, 4, 0, group4()); }, kZaRasterTypeTiff, Picture::kBilevel},
      {"GIF", gif, kZaRasterTypeGif, Picture::kPalette},
      {"TGA", [] { return tga(false); }, kZaRasterTypeTga, Picture::kColour},
      {"TGA run-length top-down", [] { return tga(true); }, kZaRasterTypeTga, Picture::kColour},
      {"PNG", png, kZaRasterTypePng, Picture::kColour},
      {"JPEG", jpeg, kZaRasterTypeJpeg, Picture::kOneColour},
      {"BMP", bmp, kZaRasterTypeBmp, Picture::kColour},
  };
  for (const FormatRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes bytes = row.write();
    EXPECT_EQ(module.getImageFormat(streamOf(bytes).get()), row.type);
    ZaSmartPtr<ZaGiRasterImage> image = load(bytes);
    ASSERT_TRUE(image);
    if (row.picture == Picture::kOneColour) {
      ASSERT_EQ(image->pixelWidth(), 16u);
      const Rgb c = rgbAt(*image, 5, 3);
      EXPECT_NEAR(c[0], 200, 3);
      EXPECT_NEAR(c[1], 40, 3);
      EXPECT_NEAR(c[2], 90, 3);
      continue;
    }
    const bool bilevel = row.picture == Picture::kBilevel;
    ASSERT_EQ(image->pixelWidth(), bilevel ? 16u : kW);
    ASSERT_EQ(image->pixelHeight(), bilevel ? 4u : kH);
    for (std::uint32_t y = 0; y < image->pixelHeight(); ++y) {
      for (std::uint32_t x = 0; x < image->pixelWidth(); ++x) {
        SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
        const Rgb expected = bilevel ? (kBilevel[y][x] == '1' ? Rgb{0, 0, 0} : Rgb{255, 255, 255})
                             : row.picture == Picture::kPalette ? kPalette[(x + 2 * y) % 4]
                                                                : colourAt(x, y);
        EXPECT_EQ(rgbAt(*image, x, y), expected);
      }
    }
    EXPECT_EQ(load(bytes, {ZaRxRasterOptions::kFormatKey, row.type == kZaRasterTypePng ? kZaRasterTypeJpeg
                                                                                        : kZaRasterTypePng}),
              nullptr);
  }
}

// Catches a header believed and its rows allocated before the size is
// known: each picture claims 2^28 pixels or more (an EXR file 2^30 rows,
// whose table of row offsets alone is 8 GB, or an attribute of 2 GB in a
// small file) and is refused, while the same picture at its own
// size loads.
TEST_F(RasterFixture, OversizedHeadersAreRefused) {
  const Bytes rgb = rgbRows();
  struct Row {
    const char* name;
    Bytes small, huge;
  };
  Bytes bigGif = gif(), bigTga = tga(false), bigBmp = bmp();
  bigGif[6] = bigGif[8] = 0, bigGif[7] = bigGif[9] = 0x40;  // logical screen 16384 x 16384
  const std::size_t descriptor = 13 + 12 + 5;
  bigGif[descriptor] = bigGif[descriptor + 2] = 0, bigGif[descriptor + 1] = bigGif[descriptor + 3] = 0x40;
  bigTga[12] = bigTga[14] = 0, bigTga[13] = bigTga[15] = 0x40;
  bigBmp[18] = bigBmp[22] = 0, bigBmp[19] = bigBmp[23] = 0x40;
  const Row rows[] = {{"TIFF", tiff(kW, kH, 8, 1, 2, rgb), tiff(16384, 16384, 8, 1, 2, rgb)},
                      {"GIF", gif(), bigGif},
                      {"TGA", tga(false), bigTga},
                      {"BMP", bmp(), bigBmp},
                      {"EXR window", exr(4, 2), exr(4, 0x40000000)},
                      {"EXR attribute", exr(4, 2), exr(4, 2, 0x7FFFFF00)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(load(row.small));
    EXPECT_FALSE(load(row.huge));
  }
}

// Catches orientation applied to the wrong axis or despite "NTFR": a TIFF
// whose orientation tag is 3 (turned by 180 degrees) loads turned.
TEST_F(RasterFixture, TiffOrientation) {
  const Bytes file = tiff(kW, kH, 8, 1, 2, rgbRows(), {{274, 3, 1, 3}});
  ZaSmartPtr<ZaGiRasterImage> turned = load(file);
  ASSERT_TRUE(turned);
  EXPECT_EQ(rgbAt(*turned, 0, 0), colourAt(kW - 1, kH - 1));
  ZaSmartPtr<ZaGiRasterImage> kept = load(file, {0x5246544E, 1});
  ASSERT_TRUE(kept);
  EXPECT_EQ(rgbAt(*kept, 0, 0), colourAt(0, 0));
}

// Catches a saveable format written wrongly, red and blue of a red-first
// image left swapped, or the image's palette lost: each save reads back.
TEST_F(RasterFixture, SavedImagesReadBack) {
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  const Bytes rgb = rgbRows();
  image->setRgb(kW, kH, rgb.data());
  for (std::uint32_t type : {kZaRasterTypeBmp, kZaRasterTypePng, kZaRasterTypeTiff, kZaRasterTypeTga}) {
    SCOPED_TRACE(type);
    ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
    ASSERT_TRUE(module.saveRasterImage(image.get(), s.get(), type, nullptr));
    s->rewind();
    EXPECT_EQ(module.getImageFormat(s.get()), type);
    ZaSmartPtr<ZaGiRasterImage> back = module.loadRasterImage(s.get(), nullptr);
    ASSERT_TRUE(back);
    for (std::uint32_t y = 0; y < kH; ++y)
      for (std::uint32_t x = 0; x < kW; ++x) EXPECT_EQ(rgbAt(*back, x, y), colourAt(x, y));
  }
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  ZaRxRasterServices::Flags lzw;
  for (std::uint32_t w : {0x504D4354u, 0x20575A4Cu, 0u}) lzw.append(w);  // "TCMP" "LZW "
  ASSERT_TRUE(module.saveRasterImage(image.get(), s.get(), kZaRasterTypeTiff, &lzw));
  s->rewind();
  ASSERT_TRUE(module.loadRasterImage(s.get(), nullptr));
  EXPECT_FALSE(module.saveRasterImage(image.get(), ZaMemoryStream::createNew(2048).get(), 0x204F4349, nullptr));
}

// Catches a format list with a type twice or BMP not first, extensions not
// taken from the image library, and the "BM" shortcut moving the stream.
TEST_F(RasterFixture, TypesAndExtensions) {
  const ZaUInt32Array types = module.getRasterImageTypes();
  ASSERT_EQ(types.length(), 35u);
  EXPECT_EQ(types[0], kZaRasterTypeBmp);
  for (std::uint32_t i = 1; i < types.length(); ++i)
    for (std::uint32_t j = 0; j < i; ++j) EXPECT_NE(types[i], types[j]);
  // Descriptions and extension lists as the image library gives them.
  ZaString filter;
  EXPECT_EQ(module.mapTypeToExtension(kZaRasterTypeJpeg, &filter), ZaString(L".jpg"));
  EXPECT_EQ(filter, ZaString(L"JPEG - JFIF Compliant (*.jpg;*.jif;*.jpeg;*.jpe)"));
  EXPECT_EQ(module.mapTypeToExtension(kZaRasterTypeTiff, &filter), ZaString(L".tif"));
  EXPECT_EQ(filter, ZaString(L"Tagged Image File Format (*.tif;*.tiff)"));
  EXPECT_EQ(module.mapTypeToExtension(kZaRasterTypePng, nullptr), ZaString(L".png"));
  filter = ZaString(L"stale");
  EXPECT_TRUE(module.mapTypeToExtension(0x204F4349, &filter).isEmpty());  // "ICO " cannot be saved
  EXPECT_TRUE(filter.isEmpty());
  EXPECT_EQ(module.mapExtensionToType(ZaString(L"png")), kZaRasterTypePng);
  EXPECT_EQ(module.mapExtensionToType(ZaString(L"plan.TIFF")), kZaRasterTypeTiff);
  EXPECT_EQ(module.mapExtensionToType(ZaString(L"x.gif")), kZaRasterTypeGif);
  EXPECT_EQ(module.mapExtensionToType(ZaString()), kZaRasterTypeNone);
  ZaSmartPtr<ZaMemoryStream> s = streamOf(bmp());
  s->seek(0, ZaDb::kSeekFromStart);
  EXPECT_EQ(module.getImageFormat(s.get()), kZaRasterTypeBmp);
  EXPECT_EQ(s->tell(), 0u);
  EXPECT_ZA_ERROR(module.getImageFormat(streamOf({'B'}).get()), eEndOfFile);
}

// Catches the type of a save taken from the wrong place: ".BMP" by the own
// writer, ".jpg" by the library's lookup, an unknown extension refused
// before any file is made, ".ico" made but refused (it cannot be saved).
TEST_F(RasterFixture, SavesByFileName) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("zatest_rxsave_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  const Bytes rgb = rgbRows();
  image->setRgb(kW, kH, rgb.data());
  auto name = [&](const char* file) { return ZaString((folder / file).c_str()); };
  EXPECT_TRUE(module.saveRasterImage(image.get(), name("a.BMP"), nullptr));
  EXPECT_EQ(module.getImageFormat(name("a.BMP")), kZaRasterTypeBmp);
  EXPECT_TRUE(module.saveRasterImage(image.get(), name("b.jpg"), nullptr));
  EXPECT_EQ(module.getImageFormat(name("b.jpg")), kZaRasterTypeJpeg);
  EXPECT_FALSE(module.saveRasterImage(image.get(), name("c.qqq"), nullptr));
  EXPECT_FALSE(fs::exists(folder / "c.qqq"));
  EXPECT_FALSE(module.saveRasterImage(image.get(), name("d.ico"), nullptr));
  EXPECT_TRUE(fs::exists(folder / "d.ico"));
  ZaSmartPtr<ZaGiRasterImage> back = module.loadRasterImage(name("a.BMP"), nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sourceFileName(), name("a.BMP"));
  EXPECT_EQ(back->imageSource(), ZaGiRasterImage::kFromFile);
  EXPECT_EQ(rgbAt(*back, 4, 2), colourAt(4, 2));
  EXPECT_FALSE(module.loadRasterImage(name("missing.png"), nullptr));
  fs::remove_all(folder);
}

}  // namespace zatest_RxRasterFormatsTest
