// The module "RxRasterServices": PNG and JPEG pictures read into in-memory
// raster images (libpng and libjpeg). Saving and converting are not built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GiRasterImage.h"

/// A picture held in memory: 24-bit rows, blue first, padded to four bytes,
/// the bottom row first.
class ZaExGiRasterImage : public ZaGiRasterImageParam {
 public:
  ZaExGiRasterImage() = default;
  /// Takes `width` x `height` pixels of three bytes each (red, green, blue),
  /// top row first.
  void setRgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgbTopDown);

  std::uint32_t pixelWidth() const override { return m_width; }
  std::uint32_t pixelHeight() const override { return m_height; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return m_rows.data(); }
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override { return PixelFormatInfo{16, 8, 8, 8, 0, 8, 0, 0, 24}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }
  std::uint32_t supportedParams() const override { return kImageSource | kSourceFileName; }
  ImageSource imageSource() const override { return m_source; }
  ZaString sourceFileName() const override { return m_fileName; }
  void setImageSource(ImageSource source) override { m_source = source; }
  void setSourceFileName(const ZaString& fileName) override { m_fileName = fileName; }

 private:
  std::uint32_t m_width = 0, m_height = 0;
  std::vector<std::uint8_t> m_rows;
  ImageSource m_source = kFromFile;
  ZaString m_fileName;
};

/// Image type codes: four characters, the lowest byte first.
constexpr std::uint32_t kZaRasterTypeJpeg = 0x4745504A;  // "JPEG"
constexpr std::uint32_t kZaRasterTypePng = 0x20474E50;   // "PNG "

/// Pictures of more pixels than this are refused before any row is made.
constexpr std::uint64_t kZaRasterMaxPixels = std::uint64_t(1) << 24;

/// The type code of the bytes by their signature; 0xFFFFFFFF when unknown.
std::uint32_t zaRasterPictureType(const std::uint8_t* bytes, std::size_t size);
/// Decodes a PNG or JPEG picture; null when the bytes are not one, are
/// damaged or truncated, or hold more than kZaRasterMaxPixels pixels.
/// Transparent pixels are laid over white.
ZaSmartPtr<ZaExGiRasterImage> zaRasterDecodePicture(const std::uint8_t* bytes, std::size_t size);

class ExRasterModule : public ZaRxRasterServices {
 public:
  /// The picture of the file or the rest of the stream; null when it
  /// cannot be read. An option "FMT " asks for one type.
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString& path, const Flags* flags) override;
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf* stream, const Flags* flags) override;
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, std::uint32_t, const Flags*) override {
    return false;
  }
  bool saveRasterImage(const ZaGiRasterImage*, ZaStreamBuf*, std::uint32_t, const Flags*) override { return false; }
  bool convertRasterImage(const ZaGiRasterImage*, std::uint32_t, ZaStreamBuf*, const Flags*) override {
    return false;
  }
  bool convertRasterImage(ZaStreamBuf*, ZaStreamBuf*, std::uint32_t, const Flags*, const Flags*) override {
    return false;
  }
  ZaUInt32Array getRasterImageTypes() const override;
  /// No saveable type yet: every extension is empty.
  bool mapTypeToExtension(std::uint32_t type, ZaString& extension) const override;
  std::uint32_t mapExtensionToType(const ZaString& extension) const override;
  std::uint32_t getImageFormat(const ZaString& path) const override;
  std::uint32_t getImageFormat(ZaStreamBuf* stream) const override;
  void initApp() override {}
  void uninitApp() override {}
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_ExRasterModule(const ZaString& moduleName);
