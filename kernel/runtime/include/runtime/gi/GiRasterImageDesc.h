// A raster image that describes pixels without holding any: the size,
// depth, format and palette a conversion is asked to produce.
#pragma once

#include <vector>

#include "runtime/gi/GiRasterImage.h"

class ZaGiRasterImageDesc : public ZaGiRasterImageParam {
 public:
  /// A description of nothing: no size, depth 0, 32-bit BGRA layout.
  static ZaSmartPtr<ZaGiRasterImageDesc> createObject();
  /// A description with the size, depth, line alignment, format,
  /// resolution, source, file name, transparency mode and palette of `image`.
  static ZaSmartPtr<ZaGiRasterImageDesc> createObject(const ZaGiRasterImage& image);

  ZaRxClass* isA() const override { return ZaGiRasterImageParam::desc(); }
  ZaRxObject* queryX(const ZaRxClass* c) const override { return ZaGiRasterImageParam::queryX(c); }

  std::uint32_t pixelWidth() const override { return m_width; }
  std::uint32_t pixelHeight() const override { return m_height; }
  Units defaultResolution(double& xPelsPerUnit, double& yPelsPerUnit) const override;
  std::uint32_t colorDepth() const override { return m_depth; }
  std::uint32_t numColors() const override { return std::uint32_t(m_palette.size() / 4); }
  /// The palette entry, 0x00RRGGBB; 0 past the palette.
  std::uint32_t color(std::uint32_t index) const override;
  std::uint32_t paletteDataSize() const override { return std::uint32_t(m_palette.size()); }
  void paletteData(std::uint8_t* bytes) const override;
  /// No pixels: none to hand out, nothing copied.
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  PixelFormatInfo pixelFormat() const override { return m_format; }
  std::uint32_t scanLinesAlignment() const override { return m_alignment; }
  ImageSource imageSource() const override { return m_source; }
  ZaString sourceFileName() const override { return m_fileName; }
  TransparencyMode transparencyMode() const override { return m_transparency; }
  std::uint32_t supportedParams() const override { return kImageSource | kTransparencyMode | kSourceFileName; }
  void setImageSource(ImageSource source) override { m_source = source; }
  void setSourceFileName(const ZaString& fileName) override { m_fileName = fileName; }
  void setTransparencyMode(TransparencyMode mode) override { m_transparency = mode; }

  void setPixelWidth(std::uint32_t width) { m_width = width; }
  void setPixelHeight(std::uint32_t height) { m_height = height; }
  void setColorDepth(std::uint32_t depth) { m_depth = depth; }
  void setPixelFormat(const PixelFormatInfo& format) { m_format = format; }
  /// Alignments below 1 are taken as 1.
  void setScanLinesAlignment(std::uint32_t alignment) { m_alignment = alignment ? alignment : 1; }
  void setDefaultResolution(Units units, double xPelsPerUnit, double yPelsPerUnit);
  /// `size` bytes of 4-byte entries (blue, green, red, 0); null clears it.
  void setPalette(std::uint32_t size, const std::uint8_t* bytes);

 protected:
  ZaGiRasterImageDesc();

 private:
  std::uint32_t m_width = 0, m_height = 0, m_depth = 0, m_alignment = 4;
  PixelFormatInfo m_format;
  Units m_units = kNone;
  double m_xPels = 0.0, m_yPels = 0.0;
  ImageSource m_source = kUndefinedSource;
  ZaString m_fileName;
  TransparencyMode m_transparency = kTransparencyDef;
  std::vector<std::uint8_t> m_palette;
};
