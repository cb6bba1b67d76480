// Image frames under perspective: the rectangle test, the best-fit frame
// and the transform that resamples an image into it.
#include <algorithm>
#include <cmath>

#include "gi/nodes/GiPerspectiveRasterImage.h"
#include "runtime/gi/GiGeometry.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeTol.h"

namespace perspxform_detail {
constexpr double kPi = 3.141592653589793;
// One degree in radians, the threshold below which zaGiPerspectiveRasterImageTransform still takes
// the moved corners for a rectangle.
constexpr double kOneDegree = 0.017453292519943295;

// Tests the fraction above the floor, so 2.5 gives 3 and 2.49 gives 2. The value must fit the
// unsigned result, which fitImage ensures by its range test before calling.
std::uint32_t roundHalfUp(double v) {
  const double f = std::floor(v);
  return std::uint32_t(f + (v - f >= 0.5 ? 1.0 : 0.0));
}

/// The corners in new-image pixel units.
void pixelCorners(const ZaGePoint3d q[4], const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v,
                  double uLen, double vLen, std::uint32_t w, std::uint32_t h, ZaGePoint2d out[4]) {
  // The projection on a unit axis divided by the rectangle's length is a fraction of that side: a
  // corner 5 along a side of 10 lands on pixel 100 of 200. Both lengths must be nonzero.
  for (int k = 0; k < 4; ++k)
    out[k].set((q[k] - o).dotProduct(u) / uLen * w, (q[k] - o).dotProduct(v) / vLen * h);
}
/// The image resampled into the best-fit rectangle of the corners, with
/// that rectangle's frame; null when the corners span no area.
ZaSmartPtr<ZaGiPerspectiveRasterImage> fitImage(const ZaGiRasterImage& image, const ZaGePoint3d c[4],
                                                const ZaGeVector3d& normal, ZaGePoint3d& origin, ZaGeVector3d& u,
                                                ZaGeVector3d& v);
}  // namespace perspxform_detail

// True means the corners do not form a rectangle: some corner is off a right angle by at least the
// tolerance. With corner angles of 90, 90, 80 and 100 degrees the worst is 10 degrees.
bool checkCornersDifferentiation(const ZaGePoint3d corners[4], const ZaGeVector3d& normal, double tolerance) {
  double worst = 0.0;
  for (int k = 0; k < 4; ++k) {
    // The edges run to the next and the previous corner; adding 3 modulo 4 steps back one without
    // a negative index.
    const ZaGeVector3d e1 = corners[(k + 1) % 4] - corners[k], e2 = corners[(k + 3) % 4] - corners[k];
    double a = e1.angleTo(e2, normal);
    // Angles past a half turn fold back, 270 degrees to 90, so the winding of the corners about
    // the normal does not matter.
    if (a > perspxform_detail::kPi) a = 2 * perspxform_detail::kPi - a;
    worst = std::max(worst, std::fabs(a - perspxform_detail::kPi / 2));
  }
  return worst >= tolerance;
}

// Tries each edge as the u direction, bounds the corners in that edge's frame, and keeps the
// bounding rectangle of largest area.
void computeBestFitOrientation(const ZaGePoint3d corners[4], const ZaGeVector3d& normal, ZaGePoint3d& origin,
                               ZaGeVector3d& uDir, ZaGeVector3d& vDir, double& uLen, double& vLen) {
  const ZaGeTol tiny(1e-300);
  uLen = vLen = 0.0;
  double best = 0.0;
  for (int i = 0; i < 4; ++i) {
    const ZaGeVector3d e = (corners[(i + 1) % 4] - corners[i]).normal(tiny);
    const ZaGeVector3d w = normal.crossProduct(e).normal(tiny);
    // Starting from zero counts in corner i itself, whose offset is zero.
    double minE = 0, maxE = 0, minW = 0, maxW = 0;
    for (int k = 0; k < 4; ++k) {
      const ZaGeVector3d d = corners[k] - corners[i];
      minE = std::min(minE, d.dotProduct(e)), maxE = std::max(maxE, d.dotProduct(e));
      minW = std::min(minW, d.dotProduct(w)), maxW = std::max(maxW, d.dotProduct(w));
    }
    const double area = (maxE - minE) * (maxW - minW);
    // The first edge is accepted unconditionally so the outputs get set. Later ones must win by
    // more than 1e-10: a 4 by 3 rectangle gives 12 for every edge and keeps edge 0.
    if (i > 0 && !(area > best + 1e-10)) continue;
    // Moving from corner i to both minima puts the origin where no corner has a negative
    // coordinate.
    origin = corners[i] + e * minE + w * minW;
    uDir = e, vDir = w, uLen = maxE - minE, vLen = maxW - minW, best = area;
  }
}

// A null result means only origin, u and v were updated and the boundary was left alone; the
// caller goes on with the source image. Otherwise the boundary comes back in pixels of the new
// image.
ZaSmartPtr<ZaGiRasterImage> zaGiPerspectiveRasterImageTransform(const ZaGiRasterImage& image, ZaGePoint3d& origin,
                                                                ZaGeVector3d& u, ZaGeVector3d& v,
                                                                ZaGePoint2dArray& boundary, const ZaGeMatrix3d& xfm,
                                                                bool force) {
  using namespace perspxform_detail;
  const double w = image.pixelWidth(), h = image.pixelHeight();
  ZaGePoint3d c[4] = {origin, origin + u * w, origin + u * w + v * h, origin + v * h};
  for (ZaGePoint3d& p : c) p.transformBy(xfm);
  const ZaGeVector3d normal = (c[1] - c[0]).crossProduct(c[3] - c[0]).normal(ZaGeTol(1e-300));
  if (!force && !checkCornersDifferentiation(c, normal, kOneDegree)) {
    origin = c[0], u = (c[1] - c[0]) / w, v = (c[3] - c[0]) / h;
    return {};
  }
  // fitImage writes its origin before it can give up, so locals take the new frame and the
  // caller's is replaced only on success.
  ZaGePoint3d o;
  ZaGeVector3d uNew, vNew;
  const ZaSmartPtr<ZaGiPerspectiveRasterImage> pImage = fitImage(image, c, normal, o, uNew, vNew);
  // Corners spanning no area have no rectangle to resample into: the frame
  // is only moved, as for a rectangle.
  if (pImage.isNull()) {
    origin = c[0], u = (c[1] - c[0]) / w, v = (c[3] - c[0]) / h;
    return {};
  }
  const std::uint32_t newH = pImage->pixelHeight();
  if (boundary.isEmpty()) {
    // An empty boundary stands for the whole image, from -0.5 to size - 0.5: 100 pixels span -0.5
    // to 99.5.
    for (const ZaGePoint2d& p : {ZaGePoint2d(-0.5, -0.5), ZaGePoint2d(-0.5, h - 0.5), ZaGePoint2d(w - 0.5, h - 0.5),
                                 ZaGePoint2d(w - 0.5, -0.5)})
      boundary.append(p);
  }
  for (ZaGePoint2d& b : boundary) {
    // Boundary y and the unit square's y run opposite ways, so y is flipped going in and flipped
    // back with the new height.
    const ZaGePoint2d p = pImage->transforms().sqrToQuad(ZaGePoint2d(b.x / w, 1 - b.y / h));
    b.set(p.x, newH - p.y);
  }
  origin = o, u = uNew, v = vNew;
  return ZaSmartPtr<ZaGiRasterImage>(pImage.get());
}

ZaSmartPtr<ZaGiPerspectiveRasterImage> perspxform_detail::fitImage(const ZaGiRasterImage& image,
                                                                   const ZaGePoint3d c[4], const ZaGeVector3d& normal,
                                                                   ZaGePoint3d& origin, ZaGeVector3d& u,
                                                                   ZaGeVector3d& v) {
  const double w = image.pixelWidth(), h = image.pixelHeight();
  ZaGeVector3d uDir, vDir;
  double uLen = 0, vLen = 0;
  computeBestFitOrientation(c, normal, origin, uDir, vDir, uLen, vLen);
  // The rectangle's shorter side gets as many pixels as the image's shorter side: a 200 by 100
  // image in an 8 by 5 rectangle has scale 20 and becomes 160 by 100.
  const double scale = std::min(w, h) / std::min(uLen, vLen);
  // Stated as what must hold, so a NaN is refused too: a zero side makes the scale infinite, and
  // infinity times zero is NaN.
  if (!(scale * uLen >= 1.0 && scale * vLen >= 1.0 && scale * uLen < 2147483647.0 && scale * vLen < 2147483647.0))
    return {};
  const std::uint32_t newW = roundHalfUp(scale * uLen), newH = roundHalfUp(scale * vLen);
  ZaGePoint2d out[4];
  pixelCorners(c, origin, uDir, vDir, uLen, vLen, newW, newH, out);
  auto pImage = ZaRxObjectImpl<ZaGiPerspectiveRasterImage>::createObject();
  pImage->init(&image, newW, newH, out);
  // Dividing by the rounded pixel counts makes the pixels span the rectangle exactly.
  u = uDir * (uLen / newW), v = vDir * (vLen / newH);
  return ZaSmartPtr<ZaGiPerspectiveRasterImage>(pImage.get());
}

void zagiImageViewport(ZaGiViewportGeometry& geometry, const ZaGiRasterImage& image, const ZaGePoint3d corners[4],
                       bool, double brightness, double contrast, double fade) {
  const double w = image.pixelWidth(), h = image.pixelHeight();
  // Here corner 1 lies along v and corner 3 along u, so they are swapped into the order fitImage
  // expects.
  const ZaGePoint3d q[4] = {corners[0], corners[3], corners[2], corners[1]};
  const ZaGeVector3d normal = (q[1] - q[0]).crossProduct(q[3] - q[0]).normal(ZaGeTol(1e-300));
  const double m = std::max(w, h);
  ZaGePoint3d o;
  ZaGeVector3d u, v;
  ZaSmartPtr<ZaGiPerspectiveRasterImage> pImage;
  // The tolerance shrinks with image size, to about 1e-6 radians at 1000 pixels. The test on m
  // comes first to avoid dividing by zero.
  if (m > 0 && checkCornersDifferentiation(q, normal, std::atan(1 / m) / m))
    pImage = perspxform_detail::fitImage(image, q, normal, o, u, v);
  if (pImage.isNull()) {
    const ZaGePoint2d box[2] = {{-0.5, -0.5}, {w - 0.5, h - 0.5}};
    geometry.rasterImageDc(corners[0], (corners[3] - corners[0]) / w, (corners[1] - corners[0]) / h, &image, box, 2,
                           true, brightness, contrast, fade);
    return;
  }
  const double newH = pImage->pixelHeight();
  ZaGePoint2d boundary[4];
  const ZaGePoint2d source[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
  for (int k = 0; k < 4; ++k) {
    const ZaGePoint2d p = pImage->transforms().sqrToQuad(ZaGePoint2d(source[k].x / w, 1 - source[k].y / h));
    // The half-pixel shift puts the outline in the same convention as the box above, so a point at
    // (0, newH) becomes (-0.5, -0.5).
    boundary[k].set(p.x - 0.5, newH - p.y - 0.5);
  }
  geometry.rasterImageDc(o, u, v, pImage.get(), boundary, 4, true, brightness, contrast, fade);
}
