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
    if (m_paletted) f.bitsPerPixel = 1;
    else f.setBGRA();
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
  zarxInitStaticModuleMap(nullptr);
}

}  // namespace zatest_RasterProcessingServicesTest
