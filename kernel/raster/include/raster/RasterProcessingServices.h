// The module "RasterProcessor": the conversion extension behind
// ZaGiRasterImage::convert. It changes the pixel layout among RGB, BGR,
// RGBA and BGRA, keeps or expands a palette, adjusts brightness and
// contrast through a 256-entry table, fades towards a background colour,
// mirrors and premultiplies alpha. Scaling to another size and mapping onto
// a destination palette are not built (eNotImplementedYet).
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

class ZaRasterConvertPEImpl : public ZaRasterConvertPE {
 public:
  /// The source itself when nothing would change; a new image otherwise.
  /// Throws eNotImplementedYet for a layout other than RGB, BGR, RGBA and
  /// BGRA (a palette source describes its entries, or is read as BGRA
  /// quads), another size, a destination palette or the reserved flag.
  ZaSmartPtr<ZaGiRasterImage> convertImage(const ZaGiRasterImage* source, bool convertPalette, double brightness,
                                           double contrast, double fade, std::uint32_t backgroundColor, bool mirrorX,
                                           bool mirrorY, bool reservedFlag, const ZaGiRasterImage* destDesc,
                                           bool premultiplyAlpha) override;
  void setAdjustmentsBehaviour(AdjustmentsBehaviour behaviour) override { s_behaviour = behaviour; }
  AdjustmentsBehaviour adjustmentsBehaviour() const override { return s_behaviour; }

 private:
  static inline AdjustmentsBehaviour s_behaviour = AdjustmentsBehaviour(0);
};

/// The module object: attaches the conversion extension to the class of
/// ZaGiRasterImage while it is loaded.
class ZaRasterProcessingServicesImpl : public ZaRasterProcessingServices {
 public:
  void initApp() override;
  void uninitApp() override;

 private:
  ZaSmartPtr<ZaRasterConvertPEImpl> m_convert;
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_ZaRasterProcessingServicesImpl(const ZaString& moduleName);
