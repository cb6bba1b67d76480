// Wrappers through which the change functions of a raster image report a new
// crop, source, file name or transparency mode without touching the image.
#pragma once

#include "runtime/gi/GiRasterImage.h"

/// Forwards every query to a source image it holds one reference to. Each
/// wrapper reports the class of ZaGiRasterImageParam.
class ZaGiRasterImageWrapperItl : public ZaGiRasterImageParam {
 public:
  ZaGiRasterImageWrapperItl() = default;
  ZaGiRasterImageWrapperItl(const ZaGiRasterImageWrapperItl& other)
      : ZaGiRasterImageParam(other) {}  // the source is set by the copier
  ZaGiRasterImageWrapperItl& operator=(const ZaGiRasterImageWrapperItl&) = delete;
  ~ZaGiRasterImageWrapperItl() override { setSource(nullptr); }

  ZaRxClass* isA() const override { return ZaGiRasterImageParam::desc(); }
  ZaRxObject* queryX(const ZaRxClass* c) const override { return ZaGiRasterImageParam::queryX(c); }

  std::uint32_t pixelWidth() const override { return m_pSource->pixelWidth(); }
  std::uint32_t pixelHeight() const override { return m_pSource->pixelHeight(); }
  Units defaultResolution(double& x, double& y) const override {
    return m_pSource->defaultResolution(x, y);
  }
  std::uint32_t colorDepth() const override { return m_pSource->colorDepth(); }
  std::uint32_t numColors() const override { return m_pSource->numColors(); }
  std::uint32_t transparentColor() const override { return m_pSource->transparentColor(); }
  std::uint32_t color(std::uint32_t i) const override { return m_pSource->color(i); }
  std::uint32_t paletteDataSize() const override { return m_pSource->paletteDataSize(); }
  void paletteData(std::uint8_t* bytes) const override { m_pSource->paletteData(bytes); }
  std::uint32_t scanLineSize() const override { return m_pSource->scanLineSize(); }
  const std::uint8_t* scanLines() const override { return m_pSource->scanLines(); }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    m_pSource->scanLines(bytes, first, count);
  }
  PixelFormatInfo pixelFormat() const override { return m_pSource->pixelFormat(); }
  std::uint32_t scanLinesAlignment() const override { return m_pSource->scanLinesAlignment(); }
  ImageSource imageSource() const override { return m_pSource->imageSource(); }
  ZaString sourceFileName() const override { return m_pSource->sourceFileName(); }
  TransparencyMode transparencyMode() const override { return m_pSource->transparencyMode(); }

  /// The source's settable parameters when it has any, else 0.
  std::uint32_t supportedParams() const override;
  void setImageSource(ImageSource source) override;
  void setSourceFileName(const ZaString& fileName) override;
  void setTransparencyMode(TransparencyMode mode) override;

  /// Holds `image` with a reference, releasing the former source.
  virtual void setSource(const ZaGiRasterImage* image);
  virtual const ZaGiRasterImage* source() const { return m_pSource; }

 protected:
  /// The source as a settable image, or null.
  ZaGiRasterImageParam* paramSource() const;
  /// A new wrapper of class W copying this one's fields, over a clone of
  /// the source (none when there is no source).
  template <class W>
  ZaRxObjectPtr cloneAs(const W& self) const;

 private:
  ZaGiRasterImage* m_pSource = nullptr;
};

/// Shows a rectangle of its source.
class ZaGiRasterImageCropWrapper : public ZaGiRasterImageWrapperItl {
 public:
  void setRect(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    m_x = x, m_y = y, m_w = w, m_h = h;
  }
  std::uint32_t pixelWidth() const override { return m_w; }
  std::uint32_t pixelHeight() const override { return m_h; }
  std::uint32_t scanLineSize() const override { return ZaGiRasterImage::scanLineSize(); }
  /// The source's block only when the crop is the whole image.
  const std::uint8_t* scanLines() const override;
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override;
  ZaRxObjectPtr clone() const override { return cloneAs(*this); }

 private:
  std::uint32_t m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

/// Reports an image source of its own.
class ZaGiRasterImageSourceWrapper : public ZaGiRasterImageWrapperItl {
 public:
  ImageSource imageSource() const override { return m_source; }
  void setImageSource(ImageSource source) override { m_source = source; }
  std::uint32_t supportedParams() const override {
    return ZaGiRasterImageWrapperItl::supportedParams() | kImageSource;
  }
  ZaRxObjectPtr clone() const override { return cloneAs(*this); }

 private:
  ImageSource m_source = kUndefinedSource;
};

/// Reports an image source and a file name of its own.
class ZaGiRasterImageSourceWithFileNameWrapper : public ZaGiRasterImageSourceWrapper {
 public:
  ZaString sourceFileName() const override { return m_fileName; }
  void setSourceFileName(const ZaString& fileName) override { m_fileName = fileName; }
  std::uint32_t supportedParams() const override {
    return ZaGiRasterImageSourceWrapper::supportedParams() | kSourceFileName;
  }
  ZaRxObjectPtr clone() const override { return cloneAs(*this); }

 private:
  ZaString m_fileName;
};

/// Reports a file name of its own.
class ZaGiRasterImageFileNameWrapper : public ZaGiRasterImageWrapperItl {
 public:
  ZaString sourceFileName() const override { return m_fileName; }
  void setSourceFileName(const ZaString& fileName) override { m_fileName = fileName; }
  std::uint32_t supportedParams() const override {
    return ZaGiRasterImageWrapperItl::supportedParams() | kSourceFileName;
  }
  ZaRxObjectPtr clone() const override { return cloneAs(*this); }

 private:
  ZaString m_fileName;
};

/// Reports a transparency mode of its own.
class ZaGiRasterImageTransparencyModeWrapper : public ZaGiRasterImageWrapperItl {
 public:
  TransparencyMode transparencyMode() const override { return m_mode; }
  void setTransparencyMode(TransparencyMode mode) override { m_mode = mode; }
  std::uint32_t supportedParams() const override {
    return ZaGiRasterImageWrapperItl::supportedParams() | kTransparencyMode;
  }
  ZaRxObjectPtr clone() const override { return cloneAs(*this); }

 private:
  TransparencyMode m_mode = kTransparencyDef;
};

template <class W>
ZaRxObjectPtr ZaGiRasterImageWrapperItl::cloneAs(const W& self) const {
  ZaSmartPtr<W> copy = ZaRxObjectImpl<W>::createObject(self);
  if (m_pSource) {
    ZaRxObjectPtr sourceCopy = m_pSource->clone();
    ZaSmartPtr<ZaGiRasterImage> image(sourceCopy);  // throws when not an image
    copy->setSource(image);
  }
  return ZaRxObjectPtr(copy.get());
}
