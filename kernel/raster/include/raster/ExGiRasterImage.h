// The in-memory raster image that every load of the raster services
// returns, and the read-only view that shows a red-first image blue first.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/base/ZaBasicArrays.h"
#include "runtime/gi/GiRasterImage.h"

/// A picture held in memory as the file had it: rows bottom first, each
/// `scanLineSize` bytes (four-byte aligned), pixels of any depth, and a
/// palette of blue, green, red, reserved entries. While a bit-field bitmap
/// loads the palette holds its channel masks instead. The image holds the
/// module that made it, so the module stays loaded while the image lives.
class ZaExGiRasterImage : public ZaGiRasterImageParam {
 public:
  ZaExGiRasterImage() = default;
  ZaExGiRasterImage(std::uint32_t width, std::uint32_t height, std::uint8_t depth)
      : m_width(width), m_height(height), m_depth(depth) {}

  /// A 24-bit image of `width` x `height` pixels of three bytes each (red,
  /// green, blue), top row first.
  void setRgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgbTopDown);
  void setSize(std::uint32_t width, std::uint32_t height, std::uint16_t depth);
  void setResolution(double x, double y, std::int32_t unit) { m_xRes = x, m_yRes = y, m_unit = unit; }
  void setTransparentColor(std::int32_t index) { m_transparentColor = index; }
  void setModule(ZaRxModule* module) { m_module = module; }
  /// The rows, sized by `resizeRows`; their bytes are not cleared.
  std::uint8_t* rows() { return m_rows.data(); }
  /// Makes room for `bytes` of rows; throws ZaError eOutOfMemory.
  void resizeRows(std::size_t bytes);
  std::size_t rowBytes() const { return m_rows.size(); }
  ZaUInt8Array& palette() { return m_palette; }
  /// Blue, green and red of a pixel of 1, 2, 4, 8 or 24 bits (row y from
  /// the bottom); ZaError_InvalidIndex for an index outside the palette.
  void getColorAt(std::uint32_t x, std::uint32_t y, std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) const;

  std::uint32_t pixelWidth() const override { return m_width; }
  std::uint32_t pixelHeight() const override { return m_height; }
  Units defaultResolution(double& x, double& y) const override;
  std::uint32_t colorDepth() const override { return m_depth; }
  std::uint32_t numColors() const override { return (m_palette.length() + 3) / 4; }
  std::uint32_t transparentColor() const override { return std::uint32_t(m_transparentColor); }
  /// ZaError_InvalidIndex when the entry is not inside the palette.
  std::uint32_t color(std::uint32_t index) const override;
  std::uint32_t paletteDataSize() const override { return m_palette.length(); }
  void paletteData(std::uint8_t* bytes) const override;
  const std::uint8_t* scanLines() const override { return m_rows.empty() ? nullptr : m_rows.data(); }
  /// ZaError_InvalidIndex for rows the image does not hold.
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override;
  std::uint32_t scanLinesAlignment() const override { return 4; }
  std::uint32_t supportedParams() const override { return kImageSource | kSourceFileName | kTransparencyMode; }
  ImageSource imageSource() const override { return m_source; }
  ZaString sourceFileName() const override { return m_fileName; }
  TransparencyMode transparencyMode() const override { return m_transparency; }
  void setImageSource(ImageSource source) override { m_source = source; }
  void setSourceFileName(const ZaString& fileName) override { m_fileName = fileName; }
  void setTransparencyMode(TransparencyMode mode) override { m_transparency = mode; }
  ZaRxObjectPtr clone() const override;
  /// Copies another ZaExGiRasterImage; ZaError_NotThatKindOfClass otherwise.
  void copyFrom(const ZaRxObject* source) override;

 private:
  std::uint32_t m_width = 0, m_height = 0;
  std::uint16_t m_depth = 0;
  double m_xRes = 0.0, m_yRes = 0.0;
  std::int32_t m_unit = 0;
  std::vector<std::uint8_t> m_rows;
  ZaUInt8Array m_palette;
  ImageSource m_source = kUndefinedSource;
  ZaString m_fileName;
  TransparencyMode m_transparency = kTransparencyDef;
  std::int32_t m_transparentColor = -1;
  ZaSmartPtr<ZaRxModule> m_module;
};

/// A view of an image whose 24- or 32-bit pixels store red first, showing
/// them blue first; other layouts report an all-zero pixel format. The view
/// does not hold the image: its creator keeps the image alive.
class ZaGiSwappedRBImage : public ZaGiRasterImage {
 public:
  void setOriginal(const ZaGiRasterImage* image) { m_image = image; }
  std::uint32_t pixelWidth() const override { return m_image->pixelWidth(); }
  std::uint32_t pixelHeight() const override { return m_image->pixelHeight(); }
  Units defaultResolution(double& x, double& y) const override { return m_image->defaultResolution(x, y); }
  std::uint32_t colorDepth() const override { return m_image->colorDepth(); }
  std::uint32_t numColors() const override { return m_image->numColors(); }
  std::uint32_t transparentColor() const override { return m_image->transparentColor(); }
  std::uint32_t color(std::uint32_t index) const override { return m_image->color(index); }
  std::uint32_t paletteDataSize() const override { return numColors() * 4; }
  void paletteData(std::uint8_t* bytes) const override;
  std::uint32_t scanLineSize() const override { return m_image->scanLineSize(); }
  const std::uint8_t* scanLines() const override;
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override;
  std::uint32_t scanLinesAlignment() const override { return m_image->scanLinesAlignment(); }
  ImageSource imageSource() const override { return m_image->imageSource(); }
  ZaString sourceFileName() const override { return m_image->sourceFileName(); }
  TransparencyMode transparencyMode() const override { return m_image->transparencyMode(); }

 private:
  const ZaGiRasterImage* m_image = nullptr;
};
