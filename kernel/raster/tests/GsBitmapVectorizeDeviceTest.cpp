// The software raster device's buffer and primitives on small devices, with
// the pixel counts and rows that the drawing rules give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "raster/GsBitmapVectorizeDevice.h"
#include "raster/RasterProcessingServices.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GsBitmapVectorizeDeviceTest {
class Device : public ZaGsBitmapVectorizeDevice {};

/// A white device of the given size, drawn once so that its buffer exists.
struct Canvas {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaGsDevice> holder;
  Device* d = nullptr;
  Canvas(std::int64_t width, std::int64_t height) {
    holder = ZaRxObjectImpl<Device, ZaGsDevice>::createObject();
    d = static_cast<Device*>(holder.get());
    d->setBackgroundColor(0xFFFFFF);
    d->onSize(ZaGsDCRect{0, height, width, 0});
    d->update();
  }
  const std::uint8_t* at(std::uint32_t column, std::uint32_t row) const {
    return d->scanLines() + row * d->scanLineSize() + column * 3;
  }
  bool painted(std::uint32_t column, std::uint32_t row) const {
    const std::uint8_t* p = at(column, row);
    return p[0] != 255 || p[1] != 255 || p[2] != 255;
  }
  /// Memory row `row` as '#' (painted) and '.' (white).
  std::string row(std::uint32_t row) const {
    std::string s;
    for (std::uint32_t c = 0; c < d->pixelWidth(); ++c) s += painted(c, row) ? '#' : '.';
    return s;
  }
  int count() const {
    int n = 0;
    for (std::uint32_t r = 0; r < d->pixelHeight(); ++r)
      for (std::uint32_t c = 0; c < d->pixelWidth(); ++c) n += painted(c, r);
    return n;
  }
};
constexpr std::uint32_t kRed = 0xFF0000FF;

/// A 24-bit texture one texel high whose texel k holds the bytes 10k,
/// 10k + 1 and 10k + 2 (blue, green, red).
ZaSmartPtr<ZaRasterImageImpl> rampTexture(std::uint32_t width) {
  ZaRasterImageImpl::Fields fields;
  fields.width = width, fields.height = 1, fields.depth = 24;
  fields.format.setBGRA();
  fields.format.numAlphaBits = 0, fields.format.bitsPerPixel = 24;
  fields.rows.assign((width * 3 + 3) / 4 * 4, 0);
  for (std::uint32_t k = 0; k < width * 3; ++k) fields.rows[k] = std::uint8_t((k / 3) * 10 + k % 3);
  return ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(fields));
}

/// The texel numbers (blue byte / 10) of `count` pixels of a memory row.
std::vector<int> texels(const Canvas& canvas, std::uint32_t row, std::uint32_t count) {
  std::vector<int> out;
  for (std::uint32_t c = 0; c < count; ++c) out.push_back(canvas.at(c, row)[0] / 10);
  return out;
}
}  // namespace zatest_GsBitmapVectorizeDeviceTest
using namespace zatest_GsBitmapVectorizeDeviceTest;

TEST(GsBitmapVectorizeDevice, BufferIsBuiltByTheFirstUpdateAsTheDevicesPicture) {
  ScopedRxRuntime runtime;
  ZaSmartPtr<ZaGsDevice> holder = ZaRxObjectImpl<Device, ZaGsDevice>::createObject();
  auto* d = static_cast<Device*>(holder.get());
  d->setBackgroundColor(0x123456);
  d->onSize(ZaGsDCRect{0, 3, 5, 0});
  EXPECT_EQ(d->scanLines(), nullptr);
  d->update();
  EXPECT_EQ(d->pixelWidth(), 5u);
  EXPECT_EQ(d->pixelHeight(), 3u);
  EXPECT_EQ(d->scanLineSize(), 16u);
  EXPECT_EQ(d->colorDepth(), 24u);
  EXPECT_EQ(d->imageSource(), ZaGiRasterImage::kFromBitmapDevice);
  ASSERT_NE(d->scanLines(), nullptr);
  const std::uint8_t* p = d->scanLines() + 2 * 16 + 4 * 3;
  EXPECT_EQ(p[0], 0x12);  // blue
  EXPECT_EQ(p[1], 0x34);
  EXPECT_EQ(p[2], 0x56);  // red
}

TEST(GsBitmapVectorizeDevice, AlphaRule) {
  struct Case {
    std::uint8_t before, source, alpha, after;
  } cases[] = {{0, 255, 128, 128}, {200, 10, 0, 200}, {200, 10, 255, 10}, {255, 0, 64, 192}};
  for (const Case& c : cases) {
    std::uint8_t pixel[3] = {c.before, c.before, c.before};
    putPixel(pixel, c.source, c.source, c.source, c.alpha);
    EXPECT_EQ(pixel[0], c.after) << int(c.alpha);
  }
}

TEST(GsBitmapVectorizeDevice, AliasedLinesIncludeBothEndsAndClip) {
  Canvas canvas(8, 20);
  canvas.d->draw_line(0, 10, 4, 10, kRed);
  EXPECT_EQ(canvas.row(10), "#####...");
  EXPECT_EQ(canvas.count(), 5);
  canvas.d->draw_line(-10, 2, -3, 8, kRed);
  EXPECT_EQ(canvas.count(), 5);
  // y 0 is row 20, past the last row: the line starts at column 1 of row 19.
  canvas.d->draw_line(0, 0, 7, 7, kRed);
  EXPECT_TRUE(canvas.painted(1, 19));
  EXPECT_EQ(canvas.count(), 5 + 7);
  canvas.d->draw_line(-2000000000, 5, 2000000000, 6, 0x00000000);  // alpha 0
  EXPECT_EQ(canvas.count(), 12);
}

TEST(GsBitmapVectorizeDevice, DiscsByTheirRoundedDiameter) {
  {
    Canvas canvas(9, 9);
    canvas.d->draw_filled_circle(4, 4, 0.4, kRed);
    EXPECT_EQ(canvas.count(), 1);
    EXPECT_TRUE(canvas.painted(4, 9 - 1 - 4));
  }
  {
    Canvas canvas(9, 9);
    canvas.d->draw_filled_circle(4, 4, 1.0, kRed);
    EXPECT_EQ(canvas.row(4), "...###...");
    EXPECT_EQ(canvas.count(), 3);
  }
  {
    Canvas canvas(9, 9);
    canvas.d->draw_lwLine(4, 4, 4, 4, 5, kRed);  // one disc of radius 2.5: r = 2
    EXPECT_EQ(canvas.row(3), "...####..");
    EXPECT_EQ(canvas.row(4), "..#####..");
    EXPECT_EQ(canvas.row(5), "...####..");
    EXPECT_EQ(canvas.count(), 13);
  }
  // Huge discs and wide lines cover the device and visit only its rows.
  for (double radius : {1e9, 1e300, std::numeric_limits<double>::infinity()}) {
    Canvas canvas(6, 6);
    canvas.d->draw_filled_circle(3, 3, radius, kRed);
    EXPECT_EQ(canvas.count(), 36) << radius;
  }
  Canvas canvas(6, 6);
  canvas.d->draw_lwLine(INT32_MIN, 3, INT32_MAX, 3, 4, kRed);
  EXPECT_EQ(canvas.row(2), "######");
}

TEST(GsBitmapVectorizeDevice, TrianglesAndAntiAliasedLinesStayInTheClipRectangle) {
  Canvas canvas(16, 16);
  canvas.d->setClipRegion(ZaGsDCRect{-5, -5, 21, 21});
  EXPECT_EQ(canvas.d->clipRect().m_minX, 0);
  EXPECT_EQ(canvas.d->clipRect().m_maxY, 15);
  canvas.d->draw_triangle(0, 0, 10, 0, 0, 10, kRed);
  EXPECT_EQ(canvas.row(15), "###########.....");  // scan 0
  EXPECT_EQ(canvas.row(6), "##..............");   // scan 9
  canvas.d->setClipRegion(ZaGsDCRect{12, 16, 16, 0});
  const int before = canvas.count();
  canvas.d->draw_lineAntiAlias(0.0, 3.3, 15.0, 12.7, kRed);
  int outside = 0;
  for (std::uint32_t r = 0; r < 16; ++r)
    for (std::uint32_t c = 0; c < 12; ++c) outside += canvas.painted(c, r) && r < 6;
  EXPECT_EQ(outside, 0);
  EXPECT_GT(canvas.count(), before);
}

TEST(GsBitmapVectorizeDevice, ClipMaskGuardsEveryPrimitive) {
  Canvas canvas(8, 8);
  std::uint8_t mask[64] = {};
  canvas.d->setNRCClipping(0, 0, 8, 8, mask);
  canvas.d->draw_clip_triangle(1, 4, 6, 4, 3, 4);  // one row: columns 1 to 6 of row 8 - 4
  EXPECT_EQ(mask[4 * 8 + 0], 0);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(mask[4 * 8 + c], 2) << c;
  canvas.d->draw_line(0, 4, 7, 4, kRed);
  canvas.d->draw_triangle(0, 0, 8, 0, 0, 8, kRed);
  canvas.d->draw_filled_circle(4, 4, 3.0, kRed);
  EXPECT_EQ(canvas.row(4), ".######.");
  EXPECT_EQ(canvas.count(), 6);
  canvas.d->resetNRCClipping();
  canvas.d->draw_line(0, 4, 7, 4, kRed);
  EXPECT_EQ(canvas.row(4), "########");
  // A clip triangle over the whole 32-bit range marks every byte at once
  // (rows 8 - y run from 8 + 2^31 down to 8 - 2^31 + 1).
  std::fill(std::begin(mask), std::end(mask), 0);
  canvas.d->setNRCClipping(0, 0, 8, 8, mask);
  canvas.d->draw_clip_triangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, 0, INT32_MAX);
  EXPECT_EQ(std::count(std::begin(mask), std::end(mask), 2), 64);
}

TEST(GsBitmapVectorizeDevice, PreciseTrianglesRoundTheirEdgesInsteadOfTruncating) {
  // The short edge from (7, 0) to (0, 3) reaches x 4.67 on scan 1: the
  // fixed-point step -7 * (65536 div 3) truncates to column 4, the precise
  // edge rounds to column 5.
  for (bool precise : {false, true}) {
    Canvas canvas(8, 8);
    canvas.d->setPrecisionMode(precise);
    canvas.d->draw_triangle(0, 0, 7, 0, 0, 3, kRed);
    EXPECT_EQ(canvas.row(7), "########") << precise;  // scan 0
    EXPECT_EQ(canvas.row(6), precise ? "######.." : "#####...") << precise;
    EXPECT_EQ(canvas.row(5), "###.....") << precise;
    EXPECT_EQ(canvas.count(), precise ? 17 : 16);
  }
  Canvas canvas(8, 8);
  canvas.d->setPrecisionMode(true);
  canvas.d->draw_triangle(20, 0, 30, 0, 20, 5, kRed);  // all right of the clip
  canvas.d->draw_triangle(-3000000, -2000000, 3000000, -2000000, 0, 3000000, kRed);  // far beyond it
  EXPECT_EQ(canvas.count(), 64);
}

TEST(GsBitmapVectorizeDevice, GouraudTrianglesInBothPrecisions) {
  // Red 0 at (0, 0) and (0, 4), 200 at (4, 0). Scan 0 spans five pixels:
  // fixed point steps (65536 div 5) * 200 * 65536 >> 16 = 2621400, just
  // under 40 a pixel; the precise span steps 200 / 5 = 40. Scan 1 runs to
  // x 3 where red is 150: 37.5 a pixel, truncated.
  const std::vector<int> fixedScan0 = {0, 39, 79, 119, 159}, preciseScan0 = {0, 40, 80, 120, 160};
  const std::vector<int> preciseScan1 = {0, 37, 75, 112};
  for (bool precise : {false, true}) {
    Canvas canvas(6, 6);
    canvas.d->setPrecisionMode(precise);
    canvas.d->draw_gouraud_triangle(0, 0, 0, 4, 0, 200, 0, 4, 0, 255);
    std::vector<int> scan0, scan1;
    for (std::uint32_t c = 0; c < 5; ++c) scan0.push_back(canvas.at(c, 5)[2]);
    for (std::uint32_t c = 0; c < 4; ++c) scan1.push_back(canvas.at(c, 4)[2]);
    EXPECT_EQ(scan0, precise ? preciseScan0 : fixedScan0);
    if (precise) {
      EXPECT_EQ(scan1, preciseScan1);
    }
    EXPECT_EQ(canvas.at(0, 5)[0], 0);  // blue channel 0
    EXPECT_FALSE(canvas.painted(5, 5));
  }
}

TEST(GsBitmapVectorizeDevice, TexturedTrianglesTakeTexelsThroughTheTextureMatrix) {
  // Texture coordinates 0, 1, 0 over a texture 4 wide are texel units 0, 4
  // and 0. Scan 0 runs from x 0 to 4 in steps of 4 / 5 texels: 0, 0.8,
  // 1.6, 2.4, 3.2 round half up to texels 0, 1, 2, 2, 3; scan 1 to x 3 in
  // steps of 3 / 4.
  Canvas canvas(6, 6);
  ZaSmartPtr<ZaRasterImageImpl> texture = rampTexture(4);
  canvas.d->setRasterImage(texture.get(), false, ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0));
  ZaGePoint3d mapped(4, 0, 0);
  mapped.transformBy(canvas.d->textureMatrix());
  EXPECT_DOUBLE_EQ(mapped.x, 1.0);
  canvas.d->draw_textured_triangle(0, 0, ZaGePoint3d(0, 0, 0), 4, 0, ZaGePoint3d(4, 0, 0), 0, 4, ZaGePoint3d(0, 4, 0),
                                   255);
  EXPECT_EQ(texels(canvas, 5, 5), (std::vector<int>{0, 1, 2, 2, 3}));
  EXPECT_EQ(texels(canvas, 4, 4), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(canvas.at(1, 5)[2], 12);  // the texel's red byte
  EXPECT_FALSE(canvas.painted(5, 5));
  canvas.d->clearRasterImage();
  canvas.d->draw_textured_triangle(0, 0, ZaGePoint3d(0, 0, 0), 4, 0, ZaGePoint3d(4, 0, 0), 0, 4,
                                   ZaGePoint3d(0, 4, 0), 255);  // no texture: nothing
  EXPECT_FALSE(canvas.painted(5, 5));
}

TEST(GsBitmapVectorizeDevice, DirectTextureCoordinatesClampOrWrap) {
  // u from 0 to 2 across scan 0: texel units 0, 1.6, 3.2, 4.8, 6.4 give
  // 0, 2, 3, 5, 6, which clamp to 3 or wrap to 1 and 2.
  for (bool wrap : {false, true}) {
    Canvas canvas(6, 6);
    ZaSmartPtr<ZaRasterImageImpl> texture = rampTexture(4);
    canvas.d->setRasterImage(texture.get(), false);
    canvas.d->draw_textured_triangle(0, 0, ZaGePoint3d(0, 0, 0), 4, 0, ZaGePoint3d(2, 0, 0), 0, 4,
                                     ZaGePoint3d(0, 0, 0), wrap, true, 255);
    EXPECT_EQ(texels(canvas, 5, 5), wrap ? (std::vector<int>{0, 2, 3, 1, 2}) : (std::vector<int>{0, 2, 3, 3, 3}));
  }
}

namespace zatest_GsBitmapVectorizeDeviceTest {
/// An image whose palette index 0 is its transparent colour.
class Keyed : public ZaRasterImageImpl {
 public:
  using ZaRasterImageImpl::ZaRasterImageImpl;
  std::uint32_t transparentColor() const override { return 0; }
};

/// An 8-bit texture of two texels, red (index 0) and green (index 1).
template <class Image = ZaRasterImageImpl>
ZaSmartPtr<ZaGiRasterImage> paletted(std::uint32_t depth = 8) {
  ZaRasterImageImpl::Fields fields;
  fields.width = 2, fields.height = 1, fields.depth = depth, fields.numColors = 2;
  fields.palette = {0, 0, 255, 0, 0, 255, 0, 0};
  fields.rows = {0, 1, 0, 0};
  return ZaRxObjectImpl<Image>::createObject(std::move(fields));
}
}  // namespace zatest_GsBitmapVectorizeDeviceTest

// Transparency asked of a paletted texture clears its transparent entry
// only when it has one; a depth the device cannot take is refused.
TEST(GsBitmapVectorizeDevice, PalettedTexturesAndUnusableDepths) {
  for (bool keyed : {false, true}) {
    Canvas canvas(6, 6);
    ZaSmartPtr<ZaGiRasterImage> texture = keyed ? paletted<Keyed>() : paletted();
    canvas.d->setRasterImage(texture.get(), true);
    // u 0 to 1 across scan 0, x 0 to 4: texel units 0, 0.4, 0.8, 1.2, 1.6
    // round to texels 0, 0, 1, 1 and 2, clamped to 1.
    canvas.d->draw_textured_triangle(0, 0, ZaGePoint3d(0, 0, 0), 4, 0, ZaGePoint3d(1, 0, 0), 0, 4,
                                     ZaGePoint3d(0, 0, 0), false, true, 255);
    EXPECT_EQ(canvas.row(5), keyed ? "..###." : "#####.") << keyed;
    EXPECT_EQ(canvas.at(1, 5)[2], 255) << keyed;  // red texel, or the white left
    EXPECT_EQ(canvas.at(1, 5)[1], keyed ? 255 : 0) << keyed;
    EXPECT_EQ(canvas.at(2, 5)[1], 255) << keyed;  // green texel
    EXPECT_EQ(canvas.at(2, 5)[2], 0) << keyed;
  }
  Canvas canvas(2, 2);
  ZaSmartPtr<ZaGiRasterImage> sixteen = paletted(16);
  EXPECT_FALSE(ZaGsBitmapVectorizeDevice::isRasterImageProcessible(*sixteen));
  try {
    canvas.d->setRasterImage(sixteen.get(), false);
    ADD_FAILURE() << "a 16-bit texture was taken";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotApplicable);
  }
  EXPECT_FALSE(canvas.d->hasTexture());
}

// Ends at the far corners of the 32-bit range still clip exactly (the
// diagonal y = x crosses the 6 x 6 device at rows 6 - x), and lines with
// ends that are not numbers draw nothing and return.
TEST(GsBitmapVectorizeDevice, LinesFromTheEndsOfTheRange) {
  Canvas canvas(6, 6);
  canvas.d->draw_line(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kRed);
  EXPECT_EQ(canvas.count(), 5);
  for (std::uint32_t x = 1; x < 6; ++x) EXPECT_TRUE(canvas.painted(x, 6 - x)) << x;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  canvas.d->draw_lineAntiAlias(nan, 1, 3, 1, kRed);
  canvas.d->draw_lineAntiAlias(1, 1, inf, 1, kRed);
  canvas.d->draw_lineAntiAlias(-inf, 2, 3, 2, kRed);
  EXPECT_EQ(canvas.count(), 5);
}

// Triangles over the whole 32-bit range cover the small device, in both
// precisions and all three kinds, without overflowing their edges.
TEST(GsBitmapVectorizeDevice, TrianglesOverTheWholeRange) {
  for (bool precise : {false, true})
    for (int kind : {0, 1, 2}) {
      Canvas canvas(6, 6);
      canvas.d->setPrecisionMode(precise);
      ZaSmartPtr<ZaRasterImageImpl> texture = rampTexture(4);
      if (kind == 0) canvas.d->draw_triangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, 0, INT32_MAX, kRed);
      if (kind == 1)
        canvas.d->draw_gouraud_triangle(INT32_MIN, INT32_MIN, kRed, INT32_MAX, INT32_MIN, 0xFF00FF00, 0, INT32_MAX,
                                        0xFFFF0000, 255);
      if (kind == 2) {
        canvas.d->setRasterImage(texture.get(), false);
        canvas.d->draw_textured_triangle(INT32_MIN, INT32_MIN, ZaGePoint3d(0, 0, 0), INT32_MAX, INT32_MIN,
                                         ZaGePoint3d(1, 0, 0), 0, INT32_MAX, ZaGePoint3d(0, 1, 0), true, true, 255);
      }
      EXPECT_EQ(canvas.count(), 36) << precise << " " << kind;
    }
}
