// The module "RasterProcessor": brightness, contrast and fade of pixels and
// palettes, layouts, mirrors, and the source handed back when nothing
// changes.
#include <gtest/gtest.h>

#include <vector>

#include "raster/RasterProcessingServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/ZaError.h"

namespace zatest_RasterProcessingServicesTest {

// Catches a wrong curve or clamp: every row is a value the raster
// processor's published behaviour gives (classic curves unless linear).
TEST(RasterProcessing, AdjustmentTables) {
  struct Row {
    const char* name;
    double brightness, contrast;
    std::int32_t behaviour;
    std::vector<std::pair<int, int>> values;
  } rows[] = {
      {"neutral", 50, 50, 0, {{0, 0}, {77, 77}, {255, 255}}},
      {"brightness 0", 0, 50, 0, {{0, 0}, {128, 0}, {255, 0}}},
      {"brightness 100", 100, 50, 0, {{0, 255}, {128, 255}}},
      {"brightness 75", 75, 50, 0, {{255, 255}, {254, 254}, {0, 63}}},
      {"brightness 25", 25, 50, 0, {{255, 255}, {200, 100}, {50, 0}}},
      {"contrast 0", 50, 0, 0, {{0, 127}, {255, 127}, {90, 127}}},
      {"contrast 1", 50, 1, 0, {{0, 0}, {255, 255}, {1, 123}, {100, 127}, {127, 127}, {128, 127}, {200, 127}}},
      {"contrast 75", 50, 75, 0, {{127, 95}, {200, 231}, {50, 18}}},
      {"linear contrast 100", 50, 100, 1, {{200, 236}, {50, 11}}},
      {"linear brightness 75", 75, 50, 1, {{0, 63}, {250, 255}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto table = zaRasterAdjustmentTable(r.brightness, r.contrast, r.behaviour);
    for (auto [in, out] : r.values) EXPECT_EQ(table[std::size_t(in)], out) << in;
  }
  EXPECT_EQ(zaRasterFade(0, 255, 50), 128);  // 127.5 rounds up
  EXPECT_EQ(zaRasterFade(200, 10, 100), 10);
  EXPECT_EQ(zaRasterFade(200, 10, 0), 200);
}

/// A 2 x 2 image, line 0 first: BGRA pixels, or 1-bit indices into a
/// palette of dark blue and white.
class SmallImage : public ZaGiRasterImage {
 public:
  explicit SmallImage(bool paletted) : m_paletted(paletted) {}
  std::uint32_t pixelWidth() const override { return 2; }
  std::uint32_t pixelHeight() const override { return 2; }
  std::uint32_t colorDepth() const override { return m_paletted ? 1 : 32; }
  std::uint32_t numColors() const override { return m_paletted ? 2 : 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return m_paletted ? 8 : 0; }
  void paletteData(std::uint8_t* bytes) const override {
    const std::uint8_t quads[8] = {100, 0, 0, 0, 255, 255, 255, 0};
    std::copy(quads, quads + 8, bytes);
  }
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    static const std::uint8_t bgra[2][8] = {{0, 0, 200, 255, 0, 100, 0, 128}, {50, 50, 50, 255, 255, 255, 255, 0}};
    static const std::uint8_t bits[2][4] = {{0x40, 0, 0, 0}, {0x80, 0, 0, 0}};
    for (std::uint32_t i = 0; i < count; ++i)
      std::copy_n(m_paletted ? bits[first + i] : bgra[first + i], m_paletted ? 4 : 8, bytes + i * scanLineSize());
  }
  PixelFormatInfo pixelFormat() const override {
    PixelFormatInfo f;
    f.setBGRA();  // a palette's record describes its entries
    return f;
  }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  bool m_paletted;
};

const STATIC_MODULE_DESC* processorModules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"RasterProcessor", zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl},
      {nullptr, nullptr},
  };
  return map;
}

std::vector<std::uint8_t> rowsOf(const ZaGiRasterImage& image) {
  std::vector<std::uint8_t> rows(std::size_t(image.scanLineSize()) * image.pixelHeight());
  image.scanLines(rows.data(), 0, image.pixelHeight());
  return rows;
}

// Catches the converter missing from the image class, adjustments left out
// or applied to the indices of a palette, rows mirrored the wrong way, and
// a copy made where nothing changes.
TEST(RasterProcessing, ConvertThroughTheModule) {
  zarxInitStaticModuleMap(processorModules());
  ScopedRxRuntime runtime;
  ZaStaticRxObject<SmallImage> colour(false), paletted(true);
  EXPECT_EQ(colour.convert(false, 50, 50, 0, 0, false, false, false, nullptr, false).get(), &colour);
  ZaSmartPtr<ZaGiRasterImage> copy = colour.convert(false, 50.001, 50, 0, 0, false, false, false, nullptr, false);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), &colour);
  EXPECT_EQ(rowsOf(*copy), rowsOf(colour));
  // Faded halfway towards white (red in the low byte); alpha kept.
  ZaSmartPtr<ZaGiRasterImage> faded = colour.convert(false, 50, 50, 50, 0xFFFFFF, false, true, false, nullptr, false);
  const std::vector<std::uint8_t> mirroredFaded = {153, 153, 153, 255, 255, 255, 255, 0,
                                                   128, 128, 228, 255, 128, 178, 128, 128};
  EXPECT_EQ(rowsOf(*faded), mirroredFaded);
  // A palette keeps its indices; its entries darken (brightness 0).
  ZaSmartPtr<ZaGiRasterImage> dark = paletted.convert(false, 0, 50, 0, 0, false, false, false, nullptr, false);
  ASSERT_EQ(dark->paletteDataSize(), 8u);
  std::uint8_t quads[8];
  dark->paletteData(quads);
  EXPECT_EQ(std::vector<std::uint8_t>(quads, quads + 8), std::vector<std::uint8_t>(8, 0));
  EXPECT_EQ(rowsOf(*dark), rowsOf(paletted));
  // Expanded to blue-first pixels: index 1 (white) at the second pixel of line 0.
  ZaSmartPtr<ZaGiRasterImage> expanded = paletted.convert(true, 50, 50, 0, 0, false, false, false, &colour, false);
  EXPECT_EQ(expanded->colorDepth(), 32u);
  const std::vector<std::uint8_t> line0 = {100, 0, 0, 255, 255, 255, 255, 255};
  const std::vector<std::uint8_t> rows = rowsOf(*expanded);
  EXPECT_EQ(std::vector<std::uint8_t>(rows.begin(), rows.begin() + 8), line0);
  EXPECT_ZA_ERROR(colour.convert(false, 50, 50, 0, 0, false, false, true, nullptr, false), eNotImplementedYet);
  // The converter's class is registered under its name while the module is loaded.
  EXPECT_NE(ZaRasterConvertPEImpl::desc(), nullptr);
  if (ZaRasterConvertPEImpl::desc()) {
    EXPECT_EQ(ZaRasterConvertPEImpl::desc()->name(), ZaString(L"ZaRasterConvertPEImpl"));
  }
  EXPECT_ZA_ERROR(ZaRasterConvertPEImpl::rxInit(), eExtendedError);
  zarxInitStaticModuleMap(nullptr);
}

using Bytes = std::vector<std::uint8_t>;
using Format = ZaGiRasterImage::PixelFormatInfo;
const Format kBGR{16, 8, 8, 8, 0, 8, 0, 0, 24}, kRGB{0, 8, 8, 8, 16, 8, 0, 0, 24};
const Format kBGRA{16, 8, 8, 8, 0, 8, 24, 8, 32}, kRGBA{0, 8, 8, 8, 16, 8, 24, 8, 32};
const Format k555{10, 5, 5, 5, 0, 5, 0, 0, 16};

/// A source or description: lines given unpadded, padded to 4 bytes here.
class Image : public ZaRasterImageImpl {
 public:
  explicit Image(Fields f, std::uint32_t transparent) : ZaRasterImageImpl(std::move(f)), m_transparent(transparent) {}
  std::uint32_t transparentColor() const override { return m_transparent; }

 private:
  std::uint32_t m_transparent;
};

ZaSmartPtr<ZaGiRasterImage> image(std::uint32_t w, std::uint32_t depth, Format format, std::vector<Bytes> lines,
                                  Bytes palette = {}, std::uint32_t transparent = 0xFFFFFFFFu,
                                  std::uint32_t h = 0) {
  ZaRasterImageImpl::Fields f;
  f.width = w, f.height = h ? h : std::uint32_t(lines.size()), f.depth = depth, f.format = format;
  f.palette = palette, f.numColors = std::uint32_t(palette.size() / 4);
  const std::size_t line = ZaGiRasterImage::calcBMPScanLineSize(w, depth);
  for (Bytes& l : lines) l.resize(line), f.rows.insert(f.rows.end(), l.begin(), l.end());
  return ZaRxObjectImpl<Image>::createObject(std::move(f), transparent);
}

/// A description of the wanted result: no pixels.
ZaSmartPtr<ZaGiRasterImage> describe(std::uint32_t w, std::uint32_t h, std::uint32_t depth, Format format,
                                     Bytes palette = {}) {
  return image(w, depth, format, {}, std::move(palette), 0xFFFFFFFFu, h);
}

/// Every line of the image cut to its pixel bytes.
std::vector<Bytes> linesOf(const ZaGiRasterImage& image) {
  std::vector<Bytes> lines;
  const std::size_t used = (std::size_t(image.colorDepth()) * image.pixelWidth() + 7) / 8;
  Bytes line(image.scanLineSize());
  for (std::uint32_t y = 0; y < image.pixelHeight(); ++y) {
    image.scanLines(line.data(), y, 1);
    lines.emplace_back(line.begin(), line.begin() + std::ptrdiff_t(used));
  }
  return lines;
}

const Bytes kRedBlueQuads = {0, 0, 255, 0, 255, 0, 0, 0};  // index 0 red, 1 blue (blue first)
const Bytes kBlackWhite = {0, 0, 0, 0, 255, 255, 255, 0};

/// One conversion: the arguments that matter and the result's lines.
struct Case {
  const char* name;
  ZaSmartPtr<ZaGiRasterImage> source, desc;
  bool convertPalette = false, mirrorX = false, mirrorY = false, premultiply = false;
  double brightness = 50;
  std::uint32_t depth, numColors;
  std::vector<Bytes> lines;
};

// Catches wrong source layouts (5-5-5 widening, 24 bits under a 32-bit
// record, red-first bytes), nearest-neighbour scaling and mirroring off by
// one, a weighted nearest colour taken unweighted or with red and blue
// crossed, indices packed at the wrong bit, and premultiplication left
// out. Expected bytes worked out by hand (weighted distances with python).
TEST(RasterProcessing, ConvertsLayoutsSizesAndPalettes) {
  zarxInitStaticModuleMap(processorModules());
  ScopedRxRuntime runtime;
  const Format k24in32{16, 8, 8, 8, 0, 8, 24, 8, 32};
  const Case cases[] = {
      {"1-bit palette expanded to BGRA", image(3, 1, kBGRA, {{0xA0}}, kRedBlueQuads), describe(3, 1, 32, kBGRA),
       true, false, false, false, 50, 32, 0, {{255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255}}},
      {"transparent index 1", image(3, 1, kBGRA, {{0xA0}}, kRedBlueQuads, 1), describe(3, 1, 32, kBGRA), true,
       false, false, false, 50, 32, 0, {{255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0}}},
      {"5-5-5 to BGRA", image(4, 16, k555, {{0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}}),
       describe(4, 1, 32, kBGRA), false, false, false, false, 50, 32, 0,
       {{248, 248, 248, 255, 0, 0, 248, 255, 0, 248, 0, 255, 248, 0, 0, 255}}},
      {"24 bits under a 32-bit record", image(2, 24, k24in32, {{1, 2, 3, 4, 5, 6}}), describe(2, 1, 32, kRGBA),
       false, false, false, false, 50, 32, 0, {{3, 2, 1, 255, 6, 5, 4, 255}}},
      {"RGB to BGR", image(2, 24, kRGB, {{1, 2, 3, 4, 5, 6}}), describe(2, 1, 24, kBGR), false, false, false, false,
       50, 24, 0, {{3, 2, 1, 6, 5, 4}}},
      {"twice the width", image(2, 24, kBGR, {{1, 2, 3, 4, 5, 6}}), describe(4, 1, 24, kBGR), false, false, false,
       false, 50, 24, 0, {{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}}},
      // Columns i * 3 / 5: 0 0 1 1 2, mirrored 2 2 1 1 0; lines 0 * 2 / 1.
      {"3 to 5 columns", image(3, 24, kBGR, {{1, 1, 1, 2, 2, 2, 3, 3, 3}, {9, 9, 9, 9, 9, 9, 9, 9, 9}}),
       describe(5, 1, 24, kBGR), false, false, false, false, 50, 24, 0,
       {{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3}}},
      {"3 to 5 columns mirrored", image(3, 24, kBGR, {{1, 1, 1, 2, 2, 2, 3, 3, 3}}), describe(5, 1, 24, kBGR),
       false, true, false, false, 50, 24, 0, {{3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1}}},
      {"mirrored lines", image(1, 24, kBGR, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), nullptr, false, false, true, false,
       50, 24, 0, {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}},
      // Grey 128: 1638400 to black, 1612900 to white; 100: 1000000 and 2402500.
      {"onto black and white", image(3, 24, kBGR, {{128, 128, 128, 0, 0, 0, 100, 100, 100}}),
       describe(3, 1, 1, kBGRA, kBlackWhite), false, false, false, false, 50, 1, 2, {{0x80}}},
      // Black: weighted 212400 to (0, 60, 0) and 102500 to (50, 0, 50),
      // where plain squares (3600, 5000) would pick the first.
      {"weights decide", image(1, 24, kBGR, {{0, 0, 0}}), describe(1, 1, 8, kBGRA, {0, 60, 0, 0, 50, 0, 50, 0}),
       false, false, false, false, 50, 8, 2, {{1}}},
      {"red finds red in a blue-first palette", image(2, 24, kBGR, {{0, 0, 255, 255, 0, 0}}),
       describe(2, 1, 4, kBGRA, kRedBlueQuads), false, false, false, false, 50, 4, 2, {{0x01}}},
      {"palette indices mirrored", image(3, 1, kBGRA, {{0xC0}}, kRedBlueQuads), nullptr, false, true, false, false,
       50, 1, 2, {{0x60}}},
      {"palette indices scaled", image(2, 1, kBGRA, {{0x80}}, kRedBlueQuads), describe(4, 1, 1, kBGRA), false,
       false, false, false, 50, 1, 2, {{0xC0}}},
      // 200, 100, 50 times 128 / 255, truncated.
      {"premultiplied", image(1, 32, kBGRA, {{200, 100, 50, 128}}), nullptr, false, false, false, true, 50, 32, 0,
       {{100, 50, 25, 128}}},
      {"copy with identical pixels", image(1, 24, kBGR, {{1, 2, 3}}), nullptr, false, false, false, false, 50.001,
       24, 0, {{1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZaSmartPtr<ZaGiRasterImage> out = c.source->convert(c.convertPalette, c.brightness, 50, 0, 0, c.mirrorX,
                                                        c.mirrorY, false, c.desc.get(), c.premultiply);
    ASSERT_TRUE(out);
    EXPECT_NE(out.get(), c.source.get());
    EXPECT_EQ(out->colorDepth(), c.depth);
    EXPECT_EQ(out->numColors(), c.numColors);
    EXPECT_EQ(linesOf(*out), c.lines);
  }
  // A description like the source itself hands the source back.
  ZaSmartPtr<ZaGiRasterImage> same = image(2, 24, kBGR, {{1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(same->convert(false, 50, 50, 0, 0, false, false, false, describe(2, 1, 24, kBGR).get(), false).get(),
            same.get());
  zarxInitStaticModuleMap(nullptr);
}

// Catches a clone that shares or drops the lines or the reported source,
// and a copy from something that is no image accepted.
TEST(RasterProcessing, ResultImagesCloneAndCopy) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaGiRasterImage> source = image(3, 1, kBGRA, {{0xA0}, {0x40}}, kRedBlueQuads, 1);
  ZaSmartPtr<ZaRasterImageImpl> copy = ZaRxObjectImpl<ZaRasterImageImpl>::createObject();
  copy->copyFrom(source.get());
  copy->setSourceFileName(ZaString(L"a.bmp"));
  ZaSmartPtr<ZaGiRasterImage> clone = ZaGiRasterImage::cast(copy->clone().get());
  ASSERT_TRUE(clone);
  EXPECT_NE(clone->scanLines(), copy->scanLines());
  const ZaGiRasterImage* images[] = {copy.get(), clone.get()};
  for (const ZaGiRasterImage* i : images) {
    EXPECT_EQ(linesOf(*i), (std::vector<Bytes>{{0xA0}, {0x40}}));
    EXPECT_EQ(i->numColors(), 2u);
    EXPECT_EQ(i->color(1), 0x000000FFu);
    EXPECT_EQ(i->pixelFormat(), kBGRA);
  }
  EXPECT_EQ(clone->sourceFileName(), ZaString(L"a.bmp"));
  EXPECT_ZA_ERROR(clone->color(2), eNotApplicable);
  ZaSmartPtr<ZaRasterConvertPEImpl> converter = ZaRxObjectImpl<ZaRasterConvertPEImpl>::createObject();
  EXPECT_THROW(copy->copyFrom(converter.get()), ZaError_NotThatKindOfClass);
}

// Catches layouts read although no row of the table describes them, and
// faulty descriptions accepted: each row must fail with its error.
TEST(RasterProcessing, RefusesWhatItCannotRead) {
  zarxInitStaticModuleMap(processorModules());
  ScopedRxRuntime runtime;
  const Format k565{11, 5, 5, 6, 0, 5, 0, 0, 16}, kAlphaFirst{24, 8, 16, 8, 8, 8, 0, 8, 32};
  struct Row {
    const char* name;
    ZaSmartPtr<ZaGiRasterImage> source, desc;
    bool reserved;
    ZaResult error;
  } rows[] = {
      {"5-5-5 without a description", image(1, 16, k555, {{0, 0}}), nullptr, false, eNotImplementedYet},
      {"5-6-5", image(1, 16, k565, {{0, 0}}), describe(1, 1, 32, kBGRA), false, eNotImplementedYet},
      {"alpha at 0", image(1, 32, kAlphaFirst, {{0, 0, 0, 0}}), describe(1, 1, 32, kBGRA), false,
       eNotImplementedYet},
      {"target record", image(1, 24, kBGR, {{0, 0, 0}}), describe(1, 1, 16, k555), false, eNotImplementedYet},
      {"indices of 3 bits", image(1, 24, kBGR, {{0, 0, 0}}), describe(1, 1, 3, kBGRA, kBlackWhite), false,
       eNotImplementedYet},
      {"reserved flag", image(1, 24, kBGR, {{0, 0, 0}}), describe(1, 1, 24, kBGR), true, eNotImplementedYet},
      {"empty source, sized target", image(0, 24, kBGR, {}), describe(2, 2, 24, kBGR), false, eInvalidInput},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_ZA_ERROR(r.source->convert(false, 50, 50, 0, 0, false, false, r.reserved, r.desc.get(), false), r.error);
  }
  zarxInitStaticModuleMap(nullptr);
}

}  // namespace zatest_RasterProcessingServicesTest

