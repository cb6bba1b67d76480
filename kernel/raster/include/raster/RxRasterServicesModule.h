// The module "RxRasterServices": PNG, JPEG and BMP pictures read into
// in-memory raster images (libpng, libjpeg and a bounded BMP reader), and
// images converted to BMP or PNG, rescaled and dithered on the way. Saving and
// the other conversions are not built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/gi/GiRasterImage.h"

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
constexpr std::uint32_t kZaRasterTypeBmp = ZaRxRasterOptions::kBmpType;

/// Pictures of more pixels than this are refused before any row is made.
constexpr std::uint64_t kZaRasterMaxPixels = std::uint64_t(1) << 24;

/// The type code of the bytes by their signature; 0xFFFFFFFF when unknown.
std::uint32_t zaRasterPictureType(const std::uint8_t* bytes, std::size_t size);
/// Decodes a PNG, JPEG or BMP picture; null when the bytes are not one, are
/// damaged or truncated, or hold more than kZaRasterMaxPixels pixels.
/// Transparent pixels are laid over white.
ZaSmartPtr<ZaExGiRasterImage> zaRasterDecodePicture(const std::uint8_t* bytes, std::size_t size);

/// Pixels as red, green and blue bytes, top row first.
struct ZaRasterRgb {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

/// The pixels of an image of 1, 4 or 8 bits with a palette, or of 24 or 32
/// bits; false for another layout or more than kZaRasterMaxPixels pixels.
bool zaRasterRgbOf(const ZaGiRasterImage& image, ZaRasterRgb& pixels);

/// The pixels as a PNG file (8-bit RGB); empty for no pixels or more than
/// kZaRasterMaxPixels.
std::vector<std::uint8_t> zaRasterEncodePng(const ZaRasterRgb& pixels);

/// Rescaling filters: box (an average when shrinking) and bicubic
/// (Mitchell-Netravali, B = C = 1/3).
enum class ZaRasterFilter { kBox, kBicubic };
/// The pixels at the new size; false for an empty size or more than
/// kZaRasterMaxPixels pixels (wider or higher of the two).
bool zaRasterRescale(const ZaRasterRgb& in, std::uint32_t width, std::uint32_t height, ZaRasterFilter filter,
                     ZaRasterRgb& out);
/// Every pixel black or white, the gray error diffused (Floyd-Steinberg).
void zaRasterDitherFloydSteinberg(ZaRasterRgb& pixels);

/// An uncompressed 1-, 4-, 8-, 24- or 32-bit Windows bitmap; false when the
/// bytes are none, are truncated or hold more than kZaRasterMaxPixels.
bool zaRasterDecodeBmp(const std::uint8_t* bytes, std::size_t size, ZaRasterRgb& pixels);
/// The pixels as a 24-bit bitmap, or with `blackAndWhite` as a 1-bit one
/// (black pixels 0, all others white); empty beyond 4 GiB.
std::vector<std::uint8_t> zaRasterEncodeBmp(const ZaRasterRgb& pixels, bool blackAndWhite);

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
  /// The image written as "BMP " or "PNG " into the stream, rescaled to
  /// "WDTH" x "HGHT" with "RSCL" "BOX " or "BCBC" and dithered to black and
  /// white with "DITH" "DTFS"; false for another type or an image it
  /// cannot read.
  bool convertRasterImage(const ZaGiRasterImage* image, std::uint32_t type, ZaStreamBuf* stream,
                          const Flags* flags) override;
  /// The picture of the rest of `input` (read as `loadRasterImage` reads
  /// it, with `inputFlags`) converted into `output` as above, with
  /// `outputFlags`; false when it cannot be read or written.
  bool convertRasterImage(ZaStreamBuf* input, ZaStreamBuf* output, std::uint32_t type, const Flags* inputFlags,
                          const Flags* outputFlags) override;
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
