// Raster images under perspective: the plane homography between a quad and
// the unit square, the image that resamples its source through it, and the
// functions that turn an image frame under a perspective matrix into a
// rectangular frame over such an image.
#pragma once

#include <cstdint>

#include "runtime/gi/GiRasterImage.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeMatrix3d;
class ZaGiViewportGeometry;

/// The quad's affine frame in destination pixel units: corner 0 as origin,
/// corners 1 and 3 as the frame's axes.
struct ZaHmQuadAndSqrBase {
  ZaGePoint2d origin;
  ZaGeMatrix2d frame;
  ZaGeMatrix2d invFrame;
};

/// Map from the quad to the unit square.
struct ZaHmQuadToSqr : virtual ZaHmQuadAndSqrBase {
  double G = 0, H = 0, G1 = 0, H1 = 0;
  ZaGePoint2d quadToSqr(const ZaGePoint2d& p) const;
};

/// Map from the unit square to the quad.
struct ZaHmSqrToQuad : virtual ZaHmQuadAndSqrBase {
  double g = 0, h = 0, g1 = 0, h1 = 0;
  ZaGePoint2d sqrToQuad(const ZaGePoint2d& st) const;
};

/// Both maps over one frame. Corner 0 is the square's (0, 0), corner 1
/// (1, 0), corner 2 (1, 1), corner 3 (0, 1). Degenerate corners give
/// infinite coefficients; nothing fails.
struct ZaHmQuadAndSqrTransforms : ZaHmQuadToSqr, ZaHmSqrToQuad {
  void set(const ZaGePoint2d corners[4]);
};

/// A raster image that answers every query from a wrapped image except its
/// size and scan lines, which it keeps itself.
class ZaGiRasterImagePixelsAccessor : public ZaGiRasterImage {
 public:
  ZaGiRasterImagePixelsAccessor() = default;
  /// Wraps `pSource` (kept referenced) with its own size.
  void init(const ZaGiRasterImage* pSource, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
            std::uint32_t scanLineSize);

  std::uint32_t pixelWidth() const override { return m_width; }
  std::uint32_t pixelHeight() const override { return m_height; }
  std::uint32_t colorDepth() const override { return m_depth; }
  std::uint32_t scanLineSize() const override { return m_scanLineSize; }
  Units defaultResolution(double& xPelsPerUnit, double& yPelsPerUnit) const override;
  std::uint32_t numColors() const override;
  std::uint32_t transparentColor() const override;
  std::uint32_t color(std::uint32_t index) const override;
  std::uint32_t paletteDataSize() const override;
  void paletteData(std::uint8_t* bytes) const override;
  const std::uint8_t* scanLines() const override;
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override;
  std::uint32_t scanLinesAlignment() const override;
  ImageSource imageSource() const override;
  TransparencyMode transparencyMode() const override;

  /// Sizes the own buffer to height x scan-line size (new bytes are not
  /// cleared) and points the pixels at it.
  virtual void allocScanlines();
  /// The source's pixels: its scan-line pointer, or a copy of its rows when
  /// it gives none.
  void takeSourcePixels();
  const std::uint8_t* pixels() const { return m_pPixels; }

 protected:
  ZaSmartPtr<ZaGiRasterImage> m_pSource;
  std::uint32_t m_width = 0, m_height = 0, m_depth = 0, m_scanLineSize = 0;
  ZaArray<std::uint8_t> m_buffer;
  const std::uint8_t* m_pPixels = nullptr;
};

/// Scan lines come from the own buffer, made on the first request.
class ZaGiRasterImagePixelsEditor : public ZaGiRasterImagePixelsAccessor {
 public:
  const std::uint8_t* scanLines() const override;
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
};

/// The source image resampled through a homography: each destination pixel
/// takes the source point the perspective puts there (nearest pixel below
/// 24 bits, bilinear with 8-bit fixed-point weights at 24 and 32 bits).
/// Pixels are computed on the first scan-line request.
class ZaGiPerspectiveRasterImage : public ZaGiRasterImagePixelsEditor {
 public:
  /// `corners` in destination pixel units; no pixels are computed yet.
  void init(const ZaGiRasterImage* pSource, std::uint32_t width, std::uint32_t height, const ZaGePoint2d corners[4]);
  ImageSource imageSource() const override { return kUndefinedSource; }
  void allocScanlines() override;
  const ZaHmQuadAndSqrTransforms& transforms() const { return m_transforms; }
  /// Resamples scan lines [first, end) from `source`.
  void resampleBand(const ZaGiRasterImagePixelsAccessor& source, std::uint32_t first, std::uint32_t end);

 private:
  ZaHmQuadAndSqrTransforms m_transforms;
};

/// True when the four corners are not a rectangle: some corner angle
/// differs from a right angle by `tolerance` radians or more.
bool checkCornersDifferentiation(const ZaGePoint3d corners[4], const ZaGeVector3d& normal, double tolerance);
/// The edge-aligned bounding rectangle of the corners with the largest area.
void computeBestFitOrientation(const ZaGePoint3d corners[4], const ZaGeVector3d& normal, ZaGePoint3d& origin,
                               ZaGeVector3d& uDir, ZaGeVector3d& vDir, double& uLen, double& vLen);
/// Transforms an image frame. A frame that stays a rectangle (within one
/// degree; `force` off) is only moved and null is answered; otherwise the
/// frame becomes a rectangle around the transformed corners and the answer
/// is the image resampled into it, with `boundary` (pixel coordinates,
/// empty for the whole image) mapped into the new image.
ZaSmartPtr<ZaGiRasterImage> zaGiPerspectiveRasterImageTransform(const ZaGiRasterImage& image, ZaGePoint3d& origin,
                                                                ZaGeVector3d& u, ZaGeVector3d& v,
                                                                ZaGePoint2dArray& boundary,
                                                                const ZaGeMatrix3d& xfm, bool force);
/// Draws an image given by four corners (p0 the frame origin, p1 = origin
/// + h v, p2 the opposite corner, p3 = origin + w u) on a viewport
/// geometry's `rasterImageDc`, resampled when the corners are not a
/// rectangle within atan(1 / m) / m radians, m the image's larger side.
void zagiImageViewport(ZaGiViewportGeometry& geometry, const ZaGiRasterImage& image, const ZaGePoint3d corners[4],
                       bool transparency, double brightness, double contrast, double fade);
