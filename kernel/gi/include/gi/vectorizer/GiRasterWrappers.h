// Raster images over 32-bit BGRA pixel data. The three kinds differ in what
// they own: nothing (the caller keeps header and pixels alive), the header,
// or header and pixels. Every clone owns its pixels.
#pragma once

#include <vector>

#include "runtime/gi/GiImageBGRA32.h"
#include "runtime/gi/GiRasterImage.h"

class ZaGiRasterImageBGRA32 : public ZaGiRasterImageParam {
 public:
  /// Keeps the pointer to the caller's header.
  static ZaSmartPtr<ZaGiRasterImage> createObject(const ZaGiImageBGRA32* pImage,
                                                  TransparencyMode mode = TransparencyMode(2));

  ZaRxClass* isA() const override { return ZaGiRasterImageParam::desc(); }
  ZaRxObject* queryX(const ZaRxClass* c) const override { return ZaGiRasterImageParam::queryX(c); }

  std::uint32_t pixelWidth() const override { return m_pImage ? m_pImage->width() : 0; }
  std::uint32_t pixelHeight() const override { return m_pImage ? m_pImage->height() : 0; }
  std::uint32_t colorDepth() const override { return 32; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0xFF000000u; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  std::uint32_t scanLineSize() const override { return pixelWidth() * 4; }
  const std::uint8_t* scanLines() const override;
  /// Copies the lines that exist; lines past the image are left alone.
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override;
  std::uint32_t scanLinesAlignment() const override { return 4; }
  ImageSource imageSource() const override { return ImageSource(11); }
  TransparencyMode transparencyMode() const override { return m_mode; }
  std::uint32_t supportedParams() const override { return kTransparencyMode; }
  void setTransparencyMode(TransparencyMode mode) override { m_mode = mode; }
  /// A copy that owns its pixels.
  ZaRxObjectPtr clone() const override;

 protected:
  ZaGiRasterImageBGRA32() = default;
  void setHeader(const ZaGiImageBGRA32* pImage) { m_pImage = pImage; }
  const ZaGiImageBGRA32* header() const { return m_pImage; }

 private:
  const ZaGiImageBGRA32* m_pImage = nullptr;
  TransparencyMode m_mode = TransparencyMode(2);
};

/// Keeps its own copy of the header; the pixels stay the caller's.
class ZaGiRasterImageBGRA32Holder : public ZaGiRasterImageBGRA32 {
 public:
  static ZaSmartPtr<ZaGiRasterImage> createObject(const ZaGiImageBGRA32* pImage,
                                                  TransparencyMode mode = TransparencyMode(2));

 protected:
  ZaGiRasterImageBGRA32Holder() = default;
  ZaGiRasterImageBGRA32Holder(const ZaGiRasterImageBGRA32Holder&) = delete;
  ZaGiRasterImageBGRA32Holder& operator=(const ZaGiRasterImageBGRA32Holder&) = delete;
  ZaGiImageBGRA32 m_header;
};

/// Owns a copy of the pixels.
class ZaGiRasterImageBGRA32Copy : public ZaGiRasterImageBGRA32Holder {
 public:
  static ZaSmartPtr<ZaGiRasterImage> createObject(const ZaGiImageBGRA32* pImage,
                                                  TransparencyMode mode = TransparencyMode(2));

 protected:
  ZaGiRasterImageBGRA32Copy() = default;

 private:
  std::vector<ZaGiPixelBGRA32> m_pixels;
};
