// The one interface through which every raster image travels, with the
// defaults of its base class, the settable-parameter variant, the opaque
// metafile, and the interfaces of the raster conversion extension and the
// raster processing and load-and-save modules.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/base/ZaBasicArrays.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;

/// A raster image: size, pixel format, palette and scan lines. Scan lines
/// are rows of `scanLineSize` bytes; pixels narrower than a byte are packed
/// from the most significant bit down.
///
/// Images that other code may hold are never changed behind its back: the
/// change functions return either this image changed in place (when it
/// reports the value itself) or a wrapper that reports the new value, so a
/// caller always continues with the returned image.
class ZaGiRasterImage : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRasterImage);

  enum Units : std::int32_t { kNone = 0 };
  enum ImageSource : std::int32_t {
    kUndefinedSource = -1,
    kFromFile = 0,
    kFromPixelData = 1,
    kFromBitmapDevice = 2,
  };
  enum TransparencyMode : std::int32_t { kTransparencyDef = -1 };

  /// Bit offsets and counts of the channels, then bits per pixel.
  struct tagPixelFormatInfo {
    std::uint8_t redOffset = 0, numRedBits = 0;
    std::uint8_t greenOffset = 0, numGreenBits = 0;
    std::uint8_t blueOffset = 0, numBlueBits = 0;
    std::uint8_t alphaOffset = 0, numAlphaBits = 0;
    std::uint8_t bitsPerPixel = 0;
    /// The 32-bit BGRA layout: red 16/8, green 8/8, blue 0/8, alpha 24/8.
    void setBGRA() { *this = {16, 8, 8, 8, 0, 8, 24, 8, 32}; }
    bool operator==(const tagPixelFormatInfo&) const = default;
  };
  using PixelFormatInfo = tagPixelFormatInfo;

  virtual std::uint32_t pixelWidth() const = 0;
  virtual std::uint32_t pixelHeight() const = 0;
  /// Sets both to 0.0 and answers kNone unless an image knows better.
  virtual Units defaultResolution(double& xPelsPerUnit, double& yPelsPerUnit) const;
  virtual std::uint32_t colorDepth() const = 0;
  virtual std::uint32_t numColors() const = 0;
  /// 0xFFFFFFFF (none) unless an image knows better.
  virtual std::uint32_t transparentColor() const;
  virtual std::uint32_t color(std::uint32_t index) const = 0;
  virtual std::uint32_t paletteDataSize() const = 0;
  virtual void paletteData(std::uint8_t* bytes) const = 0;
  /// Bytes of one scan line: depth times width in bits, rounded up to whole
  /// bytes and then to a multiple of `scanLinesAlignment` (which must be at
  /// least 1).
  virtual std::uint32_t scanLineSize() const;
  /// All scan lines in one block, or null when the image has none to hand out.
  virtual const std::uint8_t* scanLines() const = 0;
  /// Copies `numLines` lines from `firstLine` on into `bytes`.
  virtual void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const = 0;
  virtual PixelFormatInfo pixelFormat() const = 0;
  virtual std::uint32_t scanLinesAlignment() const = 0;
  virtual ImageSource imageSource() const;
  virtual ZaString sourceFileName() const;
  virtual TransparencyMode transparencyMode() const;
  /// A new image showing the rectangle, cut back to this image; throws
  /// std::bad_alloc when memory runs out.
  virtual ZaSmartPtr<ZaGiRasterImage> crop(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                           std::uint32_t height) const;
  /// Internal implementation pointer; null in the base.
  virtual void* imp() const;

  /// Converts through the raster processor module ("RasterProcessor"),
  /// loading it by name. Brightness 50, contrast 50 and fade 0 leave the
  /// pixels alone. Throws the dynamic linker's error when the module cannot
  /// be loaded, and ZaError_NotThatKindOfClass when no conversion extension
  /// is attached afterwards.
  ZaSmartPtr<ZaGiRasterImage> convert(bool convertPaletteToRgb, double brightness, double contrast,
                                      double fade, std::uint32_t backgroundColor, bool flipX,
                                      bool flipY, bool rotate90, const ZaGiRasterImage* description,
                                      bool transparency) const;
  // The change functions answer this image when it already reports the
  // value, this image changed in place when it can report the value itself,
  // or else a new wrapper around it; a new wrapper throws std::bad_alloc
  // when memory runs out.
  ZaSmartPtr<ZaGiRasterImage> changeTransparencyMode(TransparencyMode mode);
  /// `fileName` may be null: then only the source is changed.
  ZaSmartPtr<ZaGiRasterImage> changeImageSource(ImageSource source, const wchar_t* fileName);
  ZaSmartPtr<ZaGiRasterImage> changeSourceFileName(const ZaString& fileName);

  /// Scan-line bytes padded to 4.
  static std::uint32_t calcBMPScanLineSize(std::uint32_t width, std::uint32_t bitsPerPixel);
  /// `bitCount` one-bits moved left by `shift` (0 to 31).
  static std::uint32_t calcColorMask(std::uint8_t bitCount, std::uint8_t shift);
};

/// An image whose reported source, file name and transparency mode can be
/// changed in place, as far as `supportedParams` says.
class ZaGiRasterImageParam : public ZaGiRasterImage {
 public:
  ZA_DECLARE_MEMBERS(ZaGiRasterImageParam);

  enum ParamType : std::uint32_t {
    kImageSource = 1,
    kTransparencyMode = 2,
    kSourceFileName = 4,
  };

  virtual std::uint32_t supportedParams() const = 0;
  /// The base versions do nothing.
  virtual void setImageSource(ImageSource source);
  virtual void setSourceFileName(const ZaString& fileName);
  virtual void setTransparencyMode(TransparencyMode mode);
};

/// An opaque recorded picture. The metafiler keeps one by cloning it, so
/// implementations support `clone`.
class ZaGiMetafile : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiMetafile);
  /// The recorded bytes, if the implementation has them; null in the base.
  virtual const std::uint8_t* bitsData() const;
};

/// The conversion extension that the raster processor attaches to the class
/// of ZaGiRasterImage when it starts.
class ZaRasterConvertPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRasterConvertPE);

  enum AdjustmentsBehaviour : std::int32_t {};

  virtual ZaSmartPtr<ZaGiRasterImage> convertImage(const ZaGiRasterImage* source,
                                                   bool convertPaletteToRgb, double brightness,
                                                   double contrast, double fade,
                                                   std::uint32_t backgroundColor, bool flipX,
                                                   bool flipY, bool rotate90,
                                                   const ZaGiRasterImage* description,
                                                   bool transparency) = 0;
  virtual void setAdjustmentsBehaviour(AdjustmentsBehaviour behaviour) = 0;
  virtual AdjustmentsBehaviour adjustmentsBehaviour() const = 0;
};

/// The module interface of the raster processor.
class ZaRasterProcessingServices : public ZaRxModule {
 public:
  ZA_DECLARE_MEMBERS(ZaRasterProcessingServices);
};

/// The load-and-save module interface of raster images. Flags are arrays of
/// unsigned 32-bit values passed by pointer (null for none).
class ZaRxRasterServices : public ZaRxModule {
 public:
  ZA_DECLARE_MEMBERS(ZaRxRasterServices);
  using Flags = ZaUInt32Array;

  virtual ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString& path, const Flags* flags) = 0;
  virtual ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf* stream, const Flags* flags) = 0;
  /// Null in the base.
  virtual ZaSmartPtr<ZaGiRasterImage> createRasterImage(void* handle);
  virtual bool saveRasterImage(const ZaGiRasterImage* image, const ZaString& path, const Flags* flags) = 0;
  virtual bool saveRasterImage(const ZaGiRasterImage* image, const ZaString& path, std::uint32_t type,
                               const Flags* flags) = 0;
  virtual bool saveRasterImage(const ZaGiRasterImage* image, ZaStreamBuf* stream, std::uint32_t type,
                               const Flags* flags) = 0;
  virtual bool convertRasterImage(const ZaGiRasterImage* image, std::uint32_t type, ZaStreamBuf* stream,
                                  const Flags* flags) = 0;
  virtual bool convertRasterImage(ZaStreamBuf* input, ZaStreamBuf* output, std::uint32_t type,
                                  const Flags* inputFlags, const Flags* outputFlags) = 0;
  virtual ZaUInt32Array getRasterImageTypes() const = 0;
  /// Whether getRasterImageTypes lists `type`.
  virtual bool isRasterImageTypeSupported(std::uint32_t type) const;
  /// The default extension of `type` with its dot, empty when the type
  /// cannot be saved; `filter`, when given, gets the type's file-dialogue
  /// description (empty with an empty extension).
  virtual ZaString mapTypeToExtension(std::uint32_t type, ZaString* filter) const = 0;
  virtual std::uint32_t mapExtensionToType(const ZaString& extension) const = 0;
  virtual std::uint32_t getImageFormat(const ZaString& path) const = 0;
  virtual std::uint32_t getImageFormat(ZaStreamBuf* stream) const = 0;
};

/// Conversion options of the raster services (a key, then its value) and
/// the image type codes: four characters each, the lowest byte first.
namespace ZaRxRasterOptions {
constexpr std::uint32_t kFormatKey = 0x20544D46;       // "FMT "
constexpr std::uint32_t kRescaleKey = 0x4C435352;      // "RSCL"
constexpr std::uint32_t kWidthKey = 0x48544457;        // "WDTH"
constexpr std::uint32_t kHeightKey = 0x54484748;       // "HGHT"
constexpr std::uint32_t kDitherKey = 0x48544944;       // "DITH"
constexpr std::uint32_t kBoxFilter = 0x20584F42;       // "BOX "
constexpr std::uint32_t kBicubicFilter = 0x43424342;   // "BCBC"
constexpr std::uint32_t kFloydSteinberg = 0x53465444;  // "DTFS"
constexpr std::uint32_t kBmpType = 0x20504D42;         // "BMP "
}  // namespace ZaRxRasterOptions
