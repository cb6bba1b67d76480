// The raster services' own bitmap reader and writer: run-length and
// bit-field pictures, top-down rows, short tails, and images written back.
#include <gtest/gtest.h>

#include <vector>

#include "raster/RxRasterServicesModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_RxRasterBmpTest {
using Bytes = std::vector<std::uint8_t>;

void le16(Bytes& b, std::uint32_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); }
void le32(Bytes& b, std::uint32_t v) { le16(b, v & 0xFFFF), le16(b, v >> 16); }

/// A bitmap with a 40-byte header (or `headerSize`, its rest zero), the
/// bytes between header and pixels, then the pixel data.
Bytes bitmap(std::int32_t w, std::int32_t h, int bits, int compression, const Bytes& between, const Bytes& data,
             std::uint32_t headerSize = 40) {
  Bytes b = {'B', 'M'};
  le32(b, std::uint32_t(14 + headerSize + between.size() + data.size())), le32(b, 0);
  le32(b, std::uint32_t(14 + headerSize + between.size()));
  le32(b, headerSize), le32(b, std::uint32_t(w)), le32(b, std::uint32_t(h)), le16(b, 1), le16(b, std::uint32_t(bits));
  le32(b, std::uint32_t(compression)), le32(b, 0), le32(b, 2835), le32(b, 2835), le32(b, 0), le32(b, 0);
  b.resize(14 + headerSize, 0);
  b.insert(b.end(), between.begin(), between.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

/// A palette of `n` grey entries, entry i of level 10 i.
Bytes greys(int n) {
  Bytes p;
  for (int i = 0; i < n; ++i) p.insert(p.end(), {std::uint8_t(10 * i), std::uint8_t(10 * i), std::uint8_t(10 * i), 0});
  return p;
}

struct BmpFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ExRasterModule> module{ZaString(L"RxRasterServices")};
  ZaSmartPtr<ZaGiRasterImage> load(const Bytes& bytes) {
    ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
    s->putBytes(bytes.data(), std::uint32_t(bytes.size()));
    s->rewind();
    return module.loadRasterImage(s.get(), nullptr);
  }
  /// Row `y` (0 the bottom) of the image.
  static Bytes row(const ZaGiRasterImage& image, std::uint32_t y) {
    Bytes line(image.scanLineSize());
    image.scanLines(line.data(), y, 1);
    return line;
  }
};
}  // namespace zatest_RxRasterBmpTest
namespace zatest_RxRasterBmpTest {

// Catches an RLE8 run crossing its row, an absolute block past the width
// not skipped with its padding, escapes misread: rows as the runs say.
TEST_F(BmpFixture, RunLength8) {
  const Bytes data = {3, 7,             // 7 7 7 on the bottom row
                      0, 3, 1, 2, 3, 0,  // absolute 1 2 3, padded, at x 3: cut to the width
                      0, 0,             // end of line
                      9, 5,             // a run of 9 cut at the row's 8 bytes
                      0, 0, 0, 2, 1, 1, 2, 4,  // end of line; delta 1,1; run 4 x 2 into row 3
                      0, 1};
  ZaSmartPtr<ZaGiRasterImage> image = load(bitmap(5, 4, 8, 1, greys(16), data));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->colorDepth(), 8u);
  EXPECT_EQ(row(*image, 0), (Bytes{7, 7, 7, 1, 2, 0, 0, 0}));
  EXPECT_EQ(row(*image, 1), (Bytes{5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(row(*image, 3), (Bytes{0, 4, 4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(image->color(5), 0x323232u);
}

// Catches RLE4 nibbles in the wrong order or the phase lost after an odd run.
TEST_F(BmpFixture, RunLength4) {
  const Bytes data = {3, 0x12, 0, 3, 0xAB, 0xC0, 0, 0, 0, 1};
  ZaSmartPtr<ZaGiRasterImage> image = load(bitmap(6, 1, 4, 2, greys(16), data));
  ASSERT_TRUE(image);
  // The absolute block starts in the low phase, on the low nibble of its
  // first byte.
  EXPECT_EQ(row(*image, 0), (Bytes{0x12, 0x1B, 0xC0, 0}));
}

// Catches masks not taken from the bytes behind the header, a 5-bit
// channel not scaled by 8, and alpha lost: a 5-6-5 red pixel becomes
// red 248, a 56-byte header's alpha mask is kept.
TEST_F(BmpFixture, BitFields) {
  Bytes masks;
  le32(masks, 0xF800), le32(masks, 0x07E0), le32(masks, 0x001F);
  ZaSmartPtr<ZaGiRasterImage> image = load(bitmap(2, 1, 16, 3, masks, {0x00, 0xF8, 0x1F, 0x00}));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->colorDepth(), 32u);
  EXPECT_EQ(image->transparencyMode(), 2);
  EXPECT_EQ(image->paletteDataSize(), 0u);
  EXPECT_EQ(row(*image, 0), (Bytes{0, 0, 248, 255, 248, 0, 0, 255}));
  Bytes withAlpha;  // the four masks inside a 56-byte header
  le32(withAlpha, 0x00FF0000), le32(withAlpha, 0x0000FF00), le32(withAlpha, 0x000000FF), le32(withAlpha, 0xFF000000);
  Bytes file = bitmap(1, 1, 32, 3, withAlpha, {1, 2, 3, 0x80}, 40);
  file[14] = 56;
  image = load(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(row(*image, 0), (Bytes{1, 2, 3, 0x80}));
}

// Catches top-down rows kept in file order, a short tail refused, a
// 32-bit picture losing its fourth byte, and embedded JPEG or PNG taken.
TEST_F(BmpFixture, RowsTailsAndCompressions) {
  ZaSmartPtr<ZaGiRasterImage> image = load(bitmap(1, -2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0}));
  ASSERT_TRUE(image);
  EXPECT_EQ(row(*image, 0), (Bytes{4, 5, 6, 0}));
  Bytes file = bitmap(2, 2, 32, 0, {}, Bytes(16, 0x44));
  file[26] = 8;  // planes, as the PDF export writes them
  file.resize(file.size() - 5);
  image = load(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->transparencyMode(), 2);
  EXPECT_EQ(row(*image, 1), (Bytes{0x44, 0x44, 0x44, 0, 0, 0, 0, 0}));
  file.resize(file.size() - 4);
  EXPECT_ZA_ERROR(load(file), eEndOfFile);
  for (int compression : {4, 5}) EXPECT_FALSE(load(bitmap(1, 1, 24, compression, {}, Bytes(4, 0))));
}

// Catches the writer's header fields, palette or rows: a palette image
// written through the module reads back the same, with 40, 1 plane and
// compression 0 in its header.
TEST_F(BmpFixture, WrittenImagesReadBack) {
  ZaSmartPtr<ZaGiRasterImage> image = load(bitmap(3, 2, 4, 0, greys(16), {0x12, 0x30, 0, 0, 0xFE, 0xD0, 0, 0}));
  ASSERT_TRUE(image);
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  ASSERT_TRUE(module.saveRasterImage(image.get(), s.get(), kZaRasterTypeBmp, nullptr));
  Bytes written(std::size_t(s->length()));
  s->rewind();
  s->getBytes(written.data(), std::uint32_t(written.size()));
  EXPECT_EQ(written[14], 40);
  EXPECT_EQ(written[26], 1);
  EXPECT_EQ(written[30], 0);
  EXPECT_EQ(written[10], 54 + 64);
  ZaSmartPtr<ZaGiRasterImage> back = load(written);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->colorDepth(), 4u);
  EXPECT_EQ(row(*back, 0), row(*image, 0));
  EXPECT_EQ(row(*back, 1), row(*image, 1));
  EXPECT_EQ(back->color(15), image->color(15));
  double x = 0, y = 0;
  EXPECT_EQ(int(back->defaultResolution(x, y)), 3);
  EXPECT_EQ(x, 2835.0);
}

}  // namespace zatest_RxRasterBmpTest
