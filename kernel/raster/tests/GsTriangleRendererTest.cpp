// Triangles filled into a small 24-bit buffer: the rows each scan gets, the
// alpha blend, Gouraud steps, the clip split and the sliver rule, with the
// numbers the filling rules give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/GsTriangleRenderer.h"

namespace zatest_GsTriangleRendererTest {
/// A 16 x 16 white buffer with the whole buffer as clip rectangle.
struct Canvas {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(16 * 48, 255);
  ZaGsTriangleRenderer r;
  Canvas() {
    r.m_width = 16, r.m_height = 16, r.m_pitch = 48, r.m_pixels = pixels.data();
    r.m_clipXMax = 16, r.m_clipYMax = 16;
  }
  const std::uint8_t* at(int x, int y) const { return &pixels[std::size_t((15 - y) * 48 + 3 * x)]; }
  bool painted(int x, int y) const { return at(x, y)[0] != 255 || at(x, y)[1] != 255 || at(x, y)[2] != 255; }
  /// Scan y as '#' (painted) and '.' (white), x from 0.
  std::string scan(int y) const {
    std::string s;
    for (int x = 0; x < 16; ++x) s += painted(x, y) ? '#' : '.';
    return s;
  }
  int count() const {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) n += painted(x, y);
    return n;
  }
};
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
}  // namespace zatest_GsTriangleRendererTest
namespace zatest_GsTriangleRendererTest {

// Catches the last scan drawn, the flat top missed, a wrong edge step: the
// Part's triangle (0, 0), (10, 0), (0, 10) fills scans 0 to 9, scan 0
// from x 0 to 10 and scan 9 from x 0 to 1 (short edge step -65530).
TEST(TriangleRenderer, FlatTriangleScans) {
  Canvas c;
  c.r.renderTriangleFlat(0, 0, 10, 0, 0, 10, kOpaqueBlack);
  EXPECT_EQ(c.scan(0), "###########.....");
  EXPECT_EQ(c.scan(9), "##..............");
  EXPECT_EQ(c.scan(10), "................");
  EXPECT_EQ(c.scan(5), std::string(6, '#') + std::string(10, '.'));
  // Colour bytes: the word's blue in byte 0, red in byte 2.
  Canvas colour;
  colour.r.renderTriangleFlat(0, 0, 4, 0, 0, 4, 0xFF102030u);
  EXPECT_EQ(colour.at(1, 1)[0], 0x10);
  EXPECT_EQ(colour.at(1, 1)[2], 0x30);
}

// Catches a blend of the wrong sign or shift, alpha 0 writing, and a
// triangle outside the clip touched or split.
TEST(TriangleRenderer, AlphaAndRejection) {
  Canvas c;
  c.r.renderTriangleFlat(0, 0, 10, 0, 0, 10, 0x80000000u);
  EXPECT_EQ(c.at(1, 1)[0], 128);  // 255 - ((255 * 128) >> 8)
  Canvas none;
  none.r.renderTriangleFlat(0, 0, 10, 0, 0, 10, 0x00000000u);
  EXPECT_EQ(none.count(), 0);
  Canvas left;
  left.r.m_clipXMin = 8;
  left.r.renderTriangleFlat(0, 0, 7, 0, 0, 7, kOpaqueBlack);
  EXPECT_EQ(left.count(), 0);
}

// Catches a split that writes left of the clip or loses the clip column:
// a triangle across x = 4 fills from column 4 on, as the whole one would.
TEST(TriangleRenderer, SplitAtTheClip) {
  Canvas whole, clipped;
  whole.r.renderTriangleFlat(0, 0, 12, 2, 2, 12, kOpaqueBlack);
  clipped.r.m_clipXMin = 4;
  clipped.r.renderTriangleFlat(0, 0, 12, 2, 2, 12, kOpaqueBlack);
  for (int y = 0; y < 16; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(clipped.scan(y).substr(0, 4), "....");
  }
  EXPECT_GT(clipped.count(), 0);
  int columnFour = 0;
  for (int y = 0; y < 16; ++y) columnFour += clipped.painted(4, y);
  EXPECT_GT(columnFour, 0);
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, e0 = 0, e1 = 0;
  EXPECT_FALSE(ZaGsTriangleClipper::subdivideTriangle(4, 0, 4, 8, 9, 3, 4, -1, 4, 10, x0, y0, x1, y1, e0, e1))
      << "an edge on the line";
  ASSERT_TRUE(ZaGsTriangleClipper::subdivideTriangle(0, 0, 8, 0, 0, 8, 4, -1, 4, 10, x0, y0, x1, y1, e0, e1));
  EXPECT_EQ(std::vector<int>({x0, y0, e0, x1, y1, e1}), std::vector<int>({4, 0, 0, 4, 4, 1}));
}

// Catches Gouraud steps of the wrong scale: the Part's span from x 0 to 3
// with channel 0 going 255 to 0 writes byte 2 as 255, 191, 127, 63.
TEST(TriangleRenderer, GouraudSpan) {
  Canvas c;
  ZaGsTriangleRenderer::rEdgeGouraud left, right;
  left.x = 0, left.c0 = 255 * 65536, right.x = 3 * 65536;
  c.r.blitTriangleGouraud(left, right, 2, 1, 255);
  std::vector<int> reds;
  for (int x = 0; x < 4; ++x) reds.push_back(c.at(x, 2)[2]);
  EXPECT_EQ(reds, (std::vector<int>{255, 191, 127, 63}));
  Canvas t;
  t.r.renderTriangleGouraud(0, 0, 0x0000FF, 8, 0, 0xFF0000, 0, 8, 0x00FF00, 255);
  EXPECT_EQ(t.at(0, 0)[2], 255) << "red at vertex 0";
  // Scan 0 is one span of 9 pixels: pixel 7 gets (7 x (65536 div 9) x 255) >> 16.
  EXPECT_EQ(t.at(7, 0)[0], 198) << "blue towards vertex 1";
}

// Catches slivers broken into dots: edges from one vertex moving 3 and
// 3.25 pixels a scan give one-pixel spans, which reach to the next scan's
// column while both edges' next columns agree (scans 0 to 2).
TEST(TriangleRenderer, SliversStayConnected) {
  Canvas c;
  c.r.renderTriangleFlat(0, 0, 12, 4, 13, 4, kOpaqueBlack);
  EXPECT_EQ(c.scan(0), "###.............");
  EXPECT_EQ(c.scan(1), "...###..........");
  EXPECT_EQ(c.scan(2), "......###.......");
  EXPECT_EQ(c.scan(3), ".........#......");
  EXPECT_EQ(c.scan(4), "............##..");  // the flat bottom's extra span
}

// Catches precise spans rounding the wrong way: a span from 0.5 to 2.4
// covers columns 1 and 2.
TEST(TriangleRenderer, PreciseSpans) {
  Canvas c;
  ZaGsTriangleRenderer::rEdgeFlatPrec l{0.5, 0}, r{2.4, 0};
  c.r.blitTriangleFlatPrec(l, r, 3, 1, 0, 0, 0, 255);
  EXPECT_EQ(c.scan(3), ".##.............");
  Canvas far;
  ZaGsTriangleRenderer::rEdgeFlatPrec fl{-1.0e12, 0}, fr{1.0e12, 0};
  far.r.blitTriangleFlatPrec(fl, fr, 0, 1, 0, 0, 0, 255);
  EXPECT_EQ(far.scan(0), std::string(16, '#'));
}

}  // namespace zatest_GsTriangleRendererTest
