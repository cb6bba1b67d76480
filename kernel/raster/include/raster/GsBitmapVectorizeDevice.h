// The software raster device: a vectorize device that owns a 24-bit pixel
// buffer and draws lines, discs and triangles into it, and that is at the
// same time the raster image of its picture.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGeMatrix3d.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsCommonDeviceProps.h"
#include "raster/GsTextureBlit.h"
#include <vector>
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/RxRootInterfaces.h"

struct ZaGsTriangleRenderer;

/// Writes one pixel (blue, green, red bytes) by the alpha rule: 255
/// stores, 0 leaves it, others blend each byte as d - (((d - s) * a) >> 8).
void putPixel(std::uint8_t* pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

/// The picture is stored bottom-up, blue, green, red, rows aligned to four
/// bytes. Device coordinates have y growing upward: lines, anti-aliased
/// lines and the clip mask write row height - y, triangles and discs row
/// height - 1 - y. Colour words hold red in bits 0-7, green 8-15, blue
/// 16-23 and alpha 24-31. While a clip mask is set, pixels are written only
/// where its byte is not 0; every primitive stays inside the clip rectangle
/// (columns and rows, both ends inclusive).
class ZaGsBitmapVectorizeDevice : public ZaGsBaseVectorizeDevice, public ZaGiRasterImage {
 public:
  ZaGsBitmapVectorizeDevice() = default;
  ~ZaGsBitmapVectorizeDevice() override;

  /// Sizes the buffer to the output rectangle and fills it with the
  /// background (converted when the converter converts backgrounds).
  void initMetrics();
  /// Rebuilds the buffer while the device is not valid, then draws.
  void update(ZaGsDCRect* updatedRect = nullptr) override;
  ZaSmartPtr<ZaGsModel> createModel() override { return {}; }

  /// Clip rectangle from a device rectangle, clamped to the buffer.
  void setClipRegion(const ZaGsDCRect& rect);
  const ZaGsDCRect& clipRect() const { return m_clip; }
  void setNRCClipping(std::int64_t originX, std::int64_t originY, std::uint32_t width, std::uint32_t height,
                      std::uint8_t* mask);
  void resetNRCClipping() { m_mask = nullptr; }

  void draw_line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint32_t color);
  void draw_lineAntiAlias(double x0, double y0, double x1, double y1, std::uint32_t color);
  void putPixelAlias(std::int32_t column, std::int32_t row, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t alpha, double coverage);
  void draw_lwLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t width,
                   std::uint32_t color);
  void draw_filled_circle(std::int32_t x, std::int32_t y, double radius, std::uint32_t color);
  void draw_triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, std::uint32_t color);
  void draw_gouraud_triangle(std::int32_t x0, std::int32_t y0, std::uint32_t c0, std::int32_t x1, std::int32_t y1,
                             std::uint32_t c1, std::int32_t x2, std::int32_t y2, std::uint32_t c2,
                             std::uint8_t alpha);
  /// A textured triangle: the points, in the coordinates of the texture
  /// matrix, map to 0 to 1 across the texture; texels are clamped.
  void draw_textured_triangle(std::int32_t x0, std::int32_t y0, const ZaGePoint3d& p0, std::int32_t x1,
                              std::int32_t y1, const ZaGePoint3d& p1, std::int32_t x2, std::int32_t y2,
                              const ZaGePoint3d& p2, std::uint8_t alpha);
  /// As above; `wrap` repeats the texture instead of clamping, and with
  /// `direct` the points already are texture coordinates.
  void draw_textured_triangle(std::int32_t x0, std::int32_t y0, const ZaGePoint3d& p0, std::int32_t x1,
                              std::int32_t y1, const ZaGePoint3d& p1, std::int32_t x2, std::int32_t y2,
                              const ZaGePoint3d& p2, bool wrap, bool direct, std::uint8_t alpha);
  /// ORs 2 into the mask bytes the triangle covers.
  void draw_clip_triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2);
  /// One pixel at (column, row) by the alpha rule, inside the clip
  /// rectangle and where the mask allows.
  void putPixelAt(std::int64_t column, std::int64_t row, std::uint32_t color);

  /// Images of 1, 4, 8, 24 or 32 bits per pixel.
  static bool isRasterImageProcessible(const ZaGiRasterImage& image);
  /// Makes `image` the texture: its texels, palette (transparent entry
  /// cleared when transparency is asked and the image has one) and blit
  /// rule. ZaError(eNotApplicable) for a depth the device cannot take.
  void setRasterImage(const ZaGiRasterImage* image, bool transparency);
  /// As above, and the texture matrix maps the image plane (origin, one
  /// pixel along u and along v) to 0 to 1 across the image.
  void setRasterImage(const ZaGiRasterImage* image, bool transparency, const ZaGePoint3d& origin,
                      const ZaGeVector3d& u, const ZaGeVector3d& v);
  void clearRasterImage();
  const ZaGeMatrix3d& textureMatrix() const { return m_textureMatrix; }
  bool hasTexture() const { return m_texturePixels != nullptr; }
  std::uint32_t textureWidth() const { return m_textureWidth; }
  std::uint32_t textureHeight() const { return m_textureHeight; }
  /// Texel (x, y) of the texture (clamped into it) onto pixel (column,
  /// row), inside the clip rectangle and where the mask allows.
  void putTexel(std::int64_t column, std::int64_t row, std::int32_t x, std::int32_t y);

  /// The picture of a device rectangle (columns minimum x to before maximum
  /// x, rows likewise, in either order) as a new 24-bit image of that size,
  /// bottom row first like the device. Only the part inside the output
  /// rectangle, and inside the view's viewport when a view is given, is
  /// copied; the rest stays 0. None for an empty rectangle.
  void getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& rect, const ZaGsView* view) const;
  void getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& rect) const override {
    getSnapShot(image, rect, nullptr);
  }

  /// The device property "ColorConverter", or none; no reference is taken.
  ZaColorConverterCallback* getColorConverter();

  bool softwareHLR() const { return m_softwareHLR; }
  void setSoftwareHLR(bool value) { m_softwareHLR = value; }
  bool precisionMode() const { return m_precision; }
  void setPrecisionMode(bool value) { m_precision = value; }

  // The picture as a raster image.
  std::uint32_t pixelWidth() const override { return m_width; }
  std::uint32_t pixelHeight() const override { return m_height; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return m_pixels; }
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override;
  std::uint32_t scanLinesAlignment() const override { return 4; }
  ImageSource imageSource() const override { return kFromBitmapDevice; }

  ZaRxObject* queryX(const ZaRxClass* c) const override {
    if (ZaRxObject* x = ZaGsBaseVectorizeDevice::queryX(c)) return x;
    return ZaGiRasterImage::queryX(c);
  }
  ZaRxClass* isA() const override { return ZaGsBaseVectorizeDevice::isA(); }

  // Both bases count references; the concrete class counts once for both.
  void addRef() override = 0;
  void release() override = 0;

 protected:
  /// The renderer's state for one untextured triangle.
  void fillRenderer(ZaGsTriangleRenderer& renderer) const;
  bool maskAllows(std::int64_t column, std::int64_t row) const;
  std::uint8_t* pixelAt(std::int64_t column, std::int64_t row) const {
    return m_pixels + row * std::int64_t(m_scanLineSize) + column * 3;
  }

  std::uint32_t m_width = 0, m_height = 0, m_scanLineSize = 0;
  ZaGsDCRect m_clip;
  std::vector<std::uint8_t> m_buffer;
  std::uint8_t* m_pixels = nullptr;
  bool m_softwareHLR = false, m_precision = false;
  std::int64_t m_maskOriginX = 0, m_maskOriginY = 0;
  std::uint32_t m_maskWidth = 0, m_maskHeight = 0;
  std::uint8_t* m_mask = nullptr;

  ZaSmartPtr<ZaGiRasterImage> m_texture;
  std::uint32_t m_textureWidth = 0, m_textureHeight = 0, m_textureScanLineSize = 0;
  std::vector<std::uint8_t> m_texturePixelCopy;
  const std::uint8_t* m_texturePixels = nullptr;
  std::vector<std::uint32_t> m_texturePalette;
  ZaGsTextureBlitFunc m_textureBlit = nullptr;
  ZaGeMatrix3d m_textureMatrix;
};
