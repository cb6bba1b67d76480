// The software raster device's buffer and primitives on small devices, with
// the pixel counts and rows that the drawing rules give.
#include <gtest/gtest.h>

#include <string>

#include "raster/GsBitmapVectorizeDevice.h"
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
}
