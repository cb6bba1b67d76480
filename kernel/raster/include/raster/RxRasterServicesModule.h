// The module "RxRasterServices": raster image files and streams read into
// in-memory images, images written and converted, and the image formats
// named by type codes. Bitmaps go through the module's own reader and
// writer, every other format through FreeImage.
#pragma once

#include <cstdint>

#include "raster/ExGiRasterImage.h"

/// Image type codes: four characters, the lowest byte first.
constexpr std::uint32_t kZaRasterTypeJpeg = 0x4745504A;  // "JPEG"
constexpr std::uint32_t kZaRasterTypePng = 0x20474E50;   // "PNG "
constexpr std::uint32_t kZaRasterTypeTiff = 0x46464954;  // "TIFF"
constexpr std::uint32_t kZaRasterTypeGif = 0x20464947;   // "GIF "
constexpr std::uint32_t kZaRasterTypeTga = 0x20414754;   // "TGA "
constexpr std::uint32_t kZaRasterTypeBmp = ZaRxRasterOptions::kBmpType;
constexpr std::uint32_t kZaRasterTypeNone = 0xFFFFFFFFu;

/// Pictures whose header claims more pixels than this are refused before
/// any pixel is decoded; rescaling to more is refused likewise.
constexpr std::uint64_t kZaRasterMaxPixels = std::uint64_t(1) << 24;

/// The raster services. Unreadable or unsupported pictures give a null
/// image, false or kZaRasterTypeNone; loads from a stream pass on the
/// stream's errors (a stream shorter than two bytes raises its end-of-file
/// error), loads by file name never throw.
class ExRasterModule : public ZaRxRasterServices {
 public:
  /// The picture of the file; its image source is "from file" with the
  /// name. An option "FMT " asks for one type, "NTFR" leaves a TIFF's
  /// orientation alone.
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString& path, const Flags* flags) override;
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf* stream, const Flags* flags) override;
  /// The type from the name: ".bmp", or FreeImage's lookup by extension.
  bool saveRasterImage(const ZaGiRasterImage* image, const ZaString& path, const Flags* flags) override;
  bool saveRasterImage(const ZaGiRasterImage* image, const ZaString& path, std::uint32_t type,
                       const Flags* flags) override;
  /// "BMP " by the module's writer, "JPEG", "PNG ", "TGA ", "TIFF" and
  /// "GIF " by FreeImage after the transformations the options ask for.
  /// Red-first images are shown blue first on the way.
  bool saveRasterImage(const ZaGiRasterImage* image, ZaStreamBuf* stream, std::uint32_t type,
                       const Flags* flags) override;
  /// As saving, but every type through FreeImage and the bytes as they are.
  bool convertRasterImage(const ZaGiRasterImage* image, std::uint32_t type, ZaStreamBuf* stream,
                          const Flags* flags) override;
  /// The picture of `input` decoded by FreeImage and encoded into `output`,
  /// which is then rewound.
  bool convertRasterImage(ZaStreamBuf* input, ZaStreamBuf* output, std::uint32_t type, const Flags* inputFlags,
                          const Flags* outputFlags) override;
  /// "BMP ", then the code of every FreeImage format that has one.
  ZaUInt32Array getRasterImageTypes() const override;
  /// The image library's first extension of the type's format, the filter
  /// its description with every extension, e.g. ".jpg" and "JPEG ... (*.jpg;
  /// *.jif;*.jpeg;*.jpe)"; the built-in pair of the common types when the
  /// library names no extension.
  ZaString mapTypeToExtension(std::uint32_t type, ZaString* filter) const override;
  std::uint32_t mapExtensionToType(const ZaString& extension) const override;
  std::uint32_t getImageFormat(const ZaString& path) const override;
  std::uint32_t getImageFormat(ZaStreamBuf* stream) const override;
  /// Starts FreeImage with every plugin and its message handler.
  void initApp() override;
  void uninitApp() override;
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_ExRasterModule(const ZaString& moduleName);
