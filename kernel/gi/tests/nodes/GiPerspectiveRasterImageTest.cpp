// Raster images under perspective: the homography's corners, frames that
// only move, frames resampled into a new image, and the pixels it makes.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiNullGeometry.h"
#include "gi/nodes/GiPerspectiveRasterImage.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace zatest_giperspectiverasterimage {
/// An in-memory image of 8, 24 or 32 bits per pixel, rows 4-byte aligned.
class MemImage : public ZaGiRasterImage {
 public:
  MemImage(std::uint32_t w, std::uint32_t h, std::uint32_t depth) : m_w(w), m_h(h), m_depth(depth) {
    m_stride = (w * depth / 8 + 3) / 4 * 4;
    bytes.assign(std::size_t(m_stride) * h, 0);
  }
  std::vector<std::uint8_t> bytes;
  void addRef() override {}
  void release() override {}
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t colorDepth() const override { return m_depth; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  std::uint32_t scanLineSize() const override { return m_stride; }
  const std::uint8_t* scanLines() const override { return bytes.data(); }
  void scanLines(std::uint8_t* out, std::uint32_t first, std::uint32_t n) const override {
    std::copy_n(bytes.data() + std::size_t(first) * m_stride, std::size_t(n) * m_stride, out);
  }
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_w, m_h, m_depth, m_stride;
};

/// A viewport geometry that keeps its last `rasterImageDc` call.
class ImageDcLog : public ZaGiNullGeometry<ZaGiViewportGeometry> {
 public:
  const ZaGiRasterImage* drawn = nullptr;
  std::vector<ZaGePoint2d> boundary;
  ZaGePoint3d origin;
  ZaGeVector3d u, v;
  void addRef() override {}
  void release() override {}
  void rasterImageDc(const ZaGePoint3d& o, const ZaGeVector3d& uu, const ZaGeVector3d& vv, const ZaGiRasterImage* img,
                     const ZaGePoint2d* b, std::uint32_t n, bool, double, double, double) override {
    drawn = img, origin = o, u = uu, v = vv;
    boundary.assign(b, b + n);
  }
  void polylineEye(std::uint32_t, const ZaGePoint3d*) override {}
  void polygonEye(std::uint32_t, const ZaGePoint3d*) override {}
  void polylineDc(std::uint32_t, const ZaGePoint3d*) override {}
  void polygonDc(std::uint32_t, const ZaGePoint3d*) override {}
  void metafileDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*, bool,
                  bool) override {}
};

ZaGeMatrix3d perspectiveMatrix() {
  ZaGeMatrix3d m;
  m[3][0] = 0.02;  // w grows with x: the far side shrinks
  return m;
}
}  // namespace zatest_giperspectiverasterimage
namespace zatest_giperspectiverasterimage {

// Catches a homography that does not put the square's corners on the
// quad's, or whose two directions are not inverse.
TEST(GiPerspectiveRasterImage, HomographyMapsCornerToCorner) {
  const ZaGePoint2d quad[4] = {{1, 1}, {9, 2}, {7, 8}, {0, 6}};
  ZaHmQuadAndSqrTransforms t;
  t.set(quad);
  const ZaGePoint2d square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const ZaGePoint2d p = t.sqrToQuad(square[k]);
    EXPECT_NEAR(p.x, quad[k].x, 1e-12);
    EXPECT_NEAR(p.y, quad[k].y, 1e-12);
  }
  const ZaGePoint2d st = t.quadToSqr(t.sqrToQuad(ZaGePoint2d(0.3, 0.7)));
  EXPECT_NEAR(st.x, 0.3, 1e-12);
  EXPECT_NEAR(st.y, 0.7, 1e-12);
}

// Catches a rectangle resampled for nothing, or its frame not moved.
TEST(GiPerspectiveRasterImage, RectangleFramesOnlyMove) {
  ScopedRxRuntime runtime;
  MemImage img(4, 2, 8);
  ZaGePoint3d o(1, 1, 0);
  ZaGeVector3d u(1, 0, 0), v(0, 1, 0);
  ZaGePoint2dArray boundary;
  const ZaGeMatrix3d rot = ZaGeMatrix3d::rotation(0.5, ZaGeVector3d::kZAxis);
  EXPECT_TRUE(zaGiPerspectiveRasterImageTransform(img, o, u, v, boundary, rot, false).isNull());
  EXPECT_TRUE(o.isEqualTo(rot * ZaGePoint3d(1, 1, 0)));
  EXPECT_TRUE(u.isEqualTo(rot * ZaGeVector3d(1, 0, 0)));
  EXPECT_TRUE(boundary.isEmpty());
}

// Catches a resampled frame whose image corners do not land on the
// projected corners of the original frame.
TEST(GiPerspectiveRasterImage, ResampledFrameMapsCornersToProjectedPoints) {
  ScopedRxRuntime runtime;
  MemImage img(20, 10, 32);
  const ZaGePoint3d o0(0, 0, 0);
  const ZaGeVector3d u0(1, 0, 0), v0(0, 1, 0);
  ZaGePoint3d o = o0;
  ZaGeVector3d u = u0, v = v0;
  ZaGePoint2dArray boundary;
  const ZaGeMatrix3d m = perspectiveMatrix();
  const ZaSmartPtr<ZaGiRasterImage> out = zaGiPerspectiveRasterImageTransform(img, o, u, v, boundary, m, false);
  ASSERT_FALSE(out.isNull());
  const auto& persp = static_cast<const ZaGiPerspectiveRasterImage&>(*out.get());
  const ZaGePoint2d square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const ZaGePoint3d src[4] = {o0, o0 + u0 * 20, o0 + u0 * 20 + v0 * 10, o0 + v0 * 10};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const ZaGePoint2d px = persp.transforms().sqrToQuad(square[k]);
    const ZaGePoint3d placed = o + u * px.x + v * px.y;
    ZaGePoint3d expected = src[k];
    expected.transformBy(m);
    EXPECT_TRUE(placed.isEqualTo(expected, ZaGeTol(1e-9))) << giPt(placed) << " vs " << giPt(expected);
  }
  // The empty boundary came back as the four mapped image corners.
  EXPECT_EQ(boundary.length(), 4u);
  // The shorter side keeps the source's 10 pixels.
  EXPECT_EQ(std::min(out->pixelWidth(), out->pixelHeight()), 10u);
}

// Catches pixels not taken from the source position the homography names:
// a forced rectangle of the source's own size reproduces the source.
TEST(GiPerspectiveRasterImage, ForcedRectangleReproducesThePixels) {
  ScopedRxRuntime runtime;
  MemImage img(4, 3, 8);
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 4; ++c) img.bytes[r * img.scanLineSize() + c] = std::uint8_t(10 * r + c);
  ZaGePoint3d o(0, 0, 0);
  ZaGeVector3d u(1, 0, 0), v(0, 1, 0);
  ZaGePoint2dArray boundary;
  const ZaSmartPtr<ZaGiRasterImage> out =
      zaGiPerspectiveRasterImageTransform(img, o, u, v, boundary, ZaGeMatrix3d::kIdentity, true);
  ASSERT_FALSE(out.isNull());
  ASSERT_EQ(out->pixelWidth(), 4u);
  ASSERT_EQ(out->pixelHeight(), 3u);
  const std::uint8_t* px = out->scanLines();
  ASSERT_NE(px, nullptr);
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 4; ++c) {
      SCOPED_TRACE(r * 10 + c);
      EXPECT_EQ(px[r * out->scanLineSize() + c], img.bytes[r * img.scanLineSize() + c]);
    }
}

// Catches a rectangle resampled for nothing, or a skewed placement drawn
// as a parallelogram instead of through a resampled image.
TEST(GiPerspectiveRasterImage, ImageOnFourCorners) {
  ScopedRxRuntime runtime;
  MemImage img(8, 4, 32);
  ImageDcLog dc;
  // p0 origin, p1 = origin + h v, p2 opposite, p3 = origin + w u.
  const ZaGePoint3d rect[4] = {{0, 0, 0}, {0, 4, 0}, {8, 4, 0}, {8, 0, 0}};
  zagiImageViewport(dc, img, rect, false, 50, 50, 0);
  EXPECT_EQ(dc.drawn, &img);
  ASSERT_EQ(dc.boundary.size(), 2u);
  EXPECT_TRUE(dc.u.isEqualTo(ZaGeVector3d(1, 0, 0)));
  const ZaGePoint3d skewed[4] = {{0, 0, 0}, {1, 4, 0}, {9, 4, 0}, {8, 0, 0}};
  zagiImageViewport(dc, img, skewed, false, 50, 50, 0);
  EXPECT_NE(dc.drawn, &img);
  EXPECT_EQ(dc.boundary.size(), 4u);
}

}  // namespace zatest_giperspectiverasterimage
