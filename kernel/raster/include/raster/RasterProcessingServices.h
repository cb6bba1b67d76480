// The module "RasterProcessor": the conversion extension behind
// ZaGiRasterImage::convert. It changes the pixel layout among RGB, BGR,
// RGBA and BGRA, keeps or expands a palette, adjusts brightness and
// contrast through a 256-entry table, fades towards a background colour,
// mirrors, scales by nearest neighbour to a destination size, maps pixels
// onto a destination palette and premultiplies alpha.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/gi/GiRasterImage.h"

/// A raster image made by the conversion: its own fields, palette and rows.
class ZaRasterImageImpl : public ZaGiRasterImageParam {
 public:
  struct Fields {
    std::uint32_t width = 0, height = 0, depth = 0, numColors = 0, alignment = 4;
    PixelFormatInfo format;
    std::vector<std::uint8_t> palette, rows;
  };
  ZaRasterImageImpl();
  explicit ZaRasterImageImpl(Fields fields);

  std::uint32_t pixelWidth() const override { return m.width; }
  std::uint32_t pixelHeight() const override { return m.height; }
  std::uint32_t colorDepth() const override { return m.depth; }
  std::uint32_t numColors() const override { return m.numColors; }
  /// The palette word at the index; eNotApplicable beyond the palette.
  std::uint32_t color(std::uint32_t index) const override;
  std::uint32_t paletteDataSize() const override { return std::uint32_t(m.palette.size()); }
  void paletteData(std::uint8_t* bytes) const override;
  const std::uint8_t* scanLines() const override { return m.rows.data(); }
  void scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const override;
  PixelFormatInfo pixelFormat() const override { return m.format; }
  std::uint32_t scanLinesAlignment() const override { return m.alignment; }
  std::uint32_t supportedParams() const override { return kImageSource | kTransparencyMode | kSourceFileName; }
  ImageSource imageSource() const override { return m_source; }
  ZaString sourceFileName() const override { return m_fileName; }
  TransparencyMode transparencyMode() const override { return m_transparency; }
  void setImageSource(ImageSource source) override { m_source = source; }
  void setSourceFileName(const ZaString& fileName) override { m_fileName = fileName; }
  void setTransparencyMode(TransparencyMode mode) override { m_transparency = mode; }
  /// Everything of another raster image: size, palette, depth, alignment,
  /// lines, format, source, file name and transparency mode. Throws
  /// ZaError_NotThatKindOfClass for an object that is no raster image and
  /// eOutOfMemory when its lines cannot be had.
  void copyFrom(const ZaRxObject* other) override;
  /// A new image with the same fields and its own copy of the lines.
  ZaRxObjectPtr clone() const override;

 private:
  Fields m;
  ImageSource m_source = kUndefinedSource;
  ZaString m_fileName;
  TransparencyMode m_transparency = kTransparencyDef;
};

/// The brightness and contrast table of a behaviour (0 classic, 1 linear;
/// others act as 0): every channel value 0 to 255 after brightness, then
/// contrast. 50 and 50 give the identity.
std::array<std::uint8_t, 256> zaRasterAdjustmentTable(double brightness, double contrast, std::int32_t behaviour);
/// The channel faded by the percentage towards the background channel,
/// halves rounded up.
std::uint8_t zaRasterFade(std::uint8_t channel, std::uint8_t background, double fade);

/// The converter that the module attaches to the class of ZaGiRasterImage.
///
/// Sources are read in six layouts: paletted (1, 2, 4 or 8 bits, entries of
/// four bytes), 16-bit 5-5-5 (each channel widened by a shift of 3), 24-bit
/// BGR or RGB (three bytes a pixel even when the record says 32 bits) and
/// 32-bit BGRA or RGBA. Targets are RGB, BGR, RGBA or BGRA pixels, or indices
/// into the source's palette or into a destination description's palette
/// (the nearest colour by 30/59/11 weights).
///
/// For example, a 1-bit source 3 pixels wide with the first byte 0xA0 and the
/// palette quads {0, 0, 255, 0} {255, 0, 0, 0}, expanded to a same-size BGRA
/// description, gives the bytes 255 0 0 255, 0 0 255 255, 255 0 0 255.
class ZaRasterConvertPEImpl : public ZaRasterConvertPE {
 public:
  ZA_DECLARE_MEMBERS(ZaRasterConvertPEImpl);

  /// The target and palette layouts the converter handles.
  enum SupportedPixelFormat { kRGB = 1, kBGR = 2, kRGBA = 3, kBGRA = 4 };
  /// The layout of a record with 8-bit channels; eNotImplementedYet for any
  /// other record.
  static SupportedPixelFormat getSupportedPixelFormat(const ZaGiRasterImage::PixelFormatInfo& format);

  /// The source itself when nothing would change; a new image otherwise;
  /// null for a null source. Throws eNotImplementedYet for an unsupported
  /// target record, a source layout other than the six, the reserved flag,
  /// or a paletted target depth other than 1, 2, 4 or 8; eInvalidInput for
  /// an empty source scaled to a non-empty size; eOutOfMemory when the
  /// pixels cannot be had.
  ZaSmartPtr<ZaGiRasterImage> convertImage(const ZaGiRasterImage* source, bool convertPalette, double brightness,
                                           double contrast, double fade, std::uint32_t backgroundColor, bool mirrorX,
                                           bool mirrorY, bool reservedFlag, const ZaGiRasterImage* destDesc,
                                           bool premultiplyAlpha) override;
  void setAdjustmentsBehaviour(AdjustmentsBehaviour behaviour) override { m_behaviourState = behaviour; }
  AdjustmentsBehaviour adjustmentsBehaviour() const override { return m_behaviourState; }

 private:
  static inline AdjustmentsBehaviour m_behaviourState = AdjustmentsBehaviour(0);
};

/// The module object: registers the class of the converter and attaches one
/// converter as the conversion extension of ZaGiRasterImage while it is
/// loaded. `initApp` throws eExtendedError when the class is registered
/// already.
class ZaRasterProcessingServicesImpl : public ZaRasterProcessingServices {
 public:
  void initApp() override;
  void uninitApp() override;

 private:
  ZaSmartPtr<ZaRasterConvertPEImpl> m_convert;
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl(const ZaString& moduleName);
