// The raster processor: brightness and contrast tables, fade, and the
// conversion of an image's pixels into another layout.
#include "raster/RasterProcessingServices.h"

#include <algorithm>
#include <cmath>

#include "runtime/rx/ZaError.h"

namespace zaraster_processing {
constexpr double kTol = 1e-10;

/// Above 255 is 255, below 0 is 0, others truncated.
int clampByte(double v) { return v > 255 ? 255 : v < 0 ? 0 : int(v); }

int classicBrightness(int v, double b) {
  if (b < 50) {
    if (b == 0) return 0;
    if (v == 255 && std::fabs(b) > kTol) return 255;
    return clampByte(v - (1 - b / 50) * 200);
  }
  if (b == 100) return 255;
  if (v == 255) return 255;
  const double x = (b - 50) / 50 * 127 + v;
  const int t = x > 255 ? 254 : x < 0 ? 0 : int(x);
  return t == 255 ? 254 : t;
}

int classicContrast(int v, double c) {
  const double k = c / 50;
  if (c < 50) {
    const double r = k != 0 ? (1 - k) * (1 - k) * 127.5 : 127.5;
    double d = v - 127.5;
    if (std::fabs(k) > kTol && std::fabs(d) >= 127) return v;
    if (d > 0) return (d -= r) < 0 ? 127 : clampByte(d + 127.5);
    return (d += r) > 0 ? 127 : clampByte(d + 127.5);
  }
  const double a = c == 100 ? 127 : (k - 1) * (k - 1) * 127, d = v - 127;
  return d > 0 ? clampByte(d + a + 127) : clampByte(d - a + 127);
}

int linearContrast(int v, double c) {
  const double k = c > 50 ? std::pow((c - 50) / 100 * 1.832210911165233, 8) + 1 : c / 50;
  return clampByte((v - 127) * k + 127);
}

bool neutral(double value, double at) { return value == at || std::fabs(value - at) <= kTol; }

/// The layouts the conversion reads and writes.
enum Layout { kUnknown = 0, kRGB = 1, kBGR = 2, kRGBA = 3, kBGRA = 4 };

Layout layoutOf(const ZaGiRasterImage::PixelFormatInfo& f) {
  using F = ZaGiRasterImage::PixelFormatInfo;
  if (f == F{0, 8, 8, 8, 16, 8, 0, 0, 24}) return kRGB;
  if (f == F{16, 8, 8, 8, 0, 8, 0, 0, 24}) return kBGR;
  if (f == F{0, 8, 8, 8, 16, 8, 24, 8, 32}) return kRGBA;
  if (f == F{16, 8, 8, 8, 0, 8, 24, 8, 32}) return kBGRA;
  return kUnknown;
}

/// Red, green, blue and alpha of one pixel.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// How the pixels change: the table, the fade and the premultiplication.
struct Adjust {
  std::array<std::uint8_t, 256> table{};
  bool adjust = false, fade = false, premultiply = false;
  double fadeBy = 0;
  std::uint32_t background = 0;
  void apply(Rgba& p) const {
    if (premultiply) p.r = std::uint8_t(p.r * (p.a / 255.0)), p.g = std::uint8_t(p.g * (p.a / 255.0)),
                     p.b = std::uint8_t(p.b * (p.a / 255.0));
    if (!adjust) return;
    p.r = table[p.r], p.g = table[p.g], p.b = table[p.b];
    if (!fade) return;
    p.r = zaRasterFade(p.r, std::uint8_t(background), fadeBy);
    p.g = zaRasterFade(p.g, std::uint8_t(background >> 8), fadeBy);
    p.b = zaRasterFade(p.b, std::uint8_t(background >> 16), fadeBy);
  }
};

/// Pixel `x` of a source line: palette entries are read as blue, green,
/// red; the transparent index has alpha 0.
Rgba readPixel(const std::uint8_t* line, std::uint32_t x, std::uint32_t depth, Layout layout,
               const std::vector<std::uint8_t>& palette, std::uint32_t transparent) {
  Rgba p;
  if (depth <= 8) {
    const std::uint32_t perByte = 8 / depth;
    const std::uint32_t index = (line[x / perByte] >> (depth * (perByte - x % perByte - 1))) & ((1u << depth) - 1);
    if (std::size_t(index) * 4 + 2 < palette.size())
      p.b = palette[index * 4], p.g = palette[index * 4 + 1], p.r = palette[index * 4 + 2];
    p.a = index == transparent ? 0 : 255;
    return p;
  }
  const std::uint8_t* q = line + std::size_t(x) * (depth / 8);
  const bool redFirst = layout == kRGB || layout == kRGBA;
  p.r = redFirst ? q[0] : q[2], p.g = q[1], p.b = redFirst ? q[2] : q[0];
  if (layout == kRGBA || layout == kBGRA) p.a = q[3];
  return p;
}

void writePixel(std::uint8_t* out, const Rgba& p, Layout layout) {
  const bool redFirst = layout == kRGB || layout == kRGBA;
  out[0] = redFirst ? p.r : p.b, out[1] = p.g, out[2] = redFirst ? p.b : p.r;
  if (layout == kRGBA || layout == kBGRA) out[3] = p.a;
}

std::vector<std::uint8_t> paletteOf(const ZaGiRasterImage& image) {
  std::vector<std::uint8_t> palette(image.paletteDataSize());
  if (!palette.empty()) image.paletteData(palette.data());
  return palette;
}

/// The source's rows in the target layout, adjusted and mirrored.
void convertRows(const ZaGiRasterImage& src, Layout from, Layout to, const Adjust& adjust, bool mirrorX,
                 bool mirrorY, ZaRasterImageImpl::Fields& out, std::uint32_t lineSize) {
  const std::vector<std::uint8_t> palette = paletteOf(src);
  const std::uint32_t w = src.pixelWidth(), h = src.pixelHeight(), depth = src.colorDepth();
  const std::uint32_t bytes = to == kRGB || to == kBGR ? 3 : 4;
  std::vector<std::uint8_t> line(src.scanLineSize());
  out.rows.assign(std::size_t(lineSize) * h, 0);
  for (std::uint32_t y = 0; y < h; ++y) {
    src.scanLines(line.data(), mirrorY ? h - 1 - y : y, 1);
    std::uint8_t* target = out.rows.data() + std::size_t(y) * lineSize;
    for (std::uint32_t x = 0; x < w; ++x) {
      Rgba p = readPixel(line.data(), mirrorX ? w - 1 - x : x, depth, from, palette, src.transparentColor());
      adjust.apply(p);
      writePixel(target + std::size_t(x) * bytes, p, to);
    }
  }
}

/// The palette entries (blue, green, red quads) adjusted; indices kept.
void keepPalette(const ZaGiRasterImage& src, const Adjust& adjust, ZaRasterImageImpl::Fields& out) {
  out.palette = paletteOf(src);
  out.numColors = src.numColors();
  for (std::size_t at = 0; at + 2 < out.palette.size(); at += 4) {
    Rgba p{out.palette[at + 2], out.palette[at + 1], out.palette[at], 255};
    adjust.apply(p);
    out.palette[at] = p.b, out.palette[at + 1] = p.g, out.palette[at + 2] = p.r;
  }
  out.rows.resize(std::size_t(src.scanLineSize()) * src.pixelHeight());
  if (!out.rows.empty()) src.scanLines(out.rows.data(), 0, src.pixelHeight());
}

bool unchanged(const ZaGiRasterImage& src, const ZaGiRasterImage& target, bool convertPalette, bool flags,
               bool adjusts) {
  return target.pixelWidth() == src.pixelWidth() && target.pixelHeight() == src.pixelHeight() &&
         target.pixelFormat() == src.pixelFormat() && !(src.numColors() != 0 && convertPalette) && !flags &&
         !adjusts && target.scanLinesAlignment() == src.scanLinesAlignment() &&
         target.colorDepth() == src.colorDepth();
}
}  // namespace zaraster_processing

std::array<std::uint8_t, 256> zaRasterAdjustmentTable(double brightness, double contrast, std::int32_t behaviour) {
  using namespace zaraster_processing;
  std::array<std::uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    int x = v;
    if (!neutral(brightness, 50))
      x = behaviour == 1 ? clampByte((brightness - 50) / 50 * 127 + x) : classicBrightness(x, brightness);
    if (!neutral(contrast, 50)) x = behaviour == 1 ? linearContrast(x, contrast) : classicContrast(x, contrast);
    table[std::size_t(v)] = std::uint8_t(x);
  }
  return table;
}

std::uint8_t zaRasterFade(std::uint8_t channel, std::uint8_t background, double fade) {
  const double y = channel + (double(background) - channel) * fade / 100;
  const double f = std::floor(y);
  return std::uint8_t(std::clamp(y - f >= 0.5 ? f + 1 : f, 0.0, 255.0));
}

ZaRasterImageImpl::ZaRasterImageImpl() = default;
ZaRasterImageImpl::ZaRasterImageImpl(Fields fields) : m(std::move(fields)) {}

std::uint32_t ZaRasterImageImpl::color(std::uint32_t index) const {
  if (m.palette.empty() || std::uint64_t(index) * 4 + 4 > m.palette.size()) throw ZaError(eNotApplicable);
  const std::uint8_t* p = &m.palette[std::size_t(index) * 4];
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

void ZaRasterImageImpl::paletteData(std::uint8_t* bytes) const { std::copy(m.palette.begin(), m.palette.end(), bytes); }

void ZaRasterImageImpl::scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const {
  if (std::uint64_t(firstLine) + numLines > m.height) throw ZaError_InvalidIndex();
  const std::size_t line = scanLineSize();
  std::copy_n(m.rows.data() + line * firstLine, line * numLines, bytes);
}

ZaSmartPtr<ZaGiRasterImage> ZaRasterConvertPEImpl::convertImage(
    const ZaGiRasterImage* source, bool convertPalette, double brightness, double contrast, double fade,
    std::uint32_t backgroundColor, bool mirrorX, bool mirrorY, bool reservedFlag, const ZaGiRasterImage* destDesc,
    bool premultiplyAlpha) {
  using namespace zaraster_processing;
  if (source == nullptr) return ZaSmartPtr<ZaGiRasterImage>();
  const ZaGiRasterImage& target = destDesc ? *destDesc : *source;
  Adjust adjust;
  adjust.fade = !neutral(fade, 0);
  adjust.adjust = !neutral(brightness, 50) || !neutral(contrast, 50) || adjust.fade;
  const bool flags = mirrorX || mirrorY || reservedFlag || premultiplyAlpha;
  if (unchanged(*source, target, convertPalette, flags, adjust.adjust)) return ZaSmartPtr<ZaGiRasterImage>(source);
  const bool hasPalette = source->numColors() != 0;
  if (reservedFlag || (destDesc && destDesc->numColors() != 0 && !convertPalette) ||
      target.pixelWidth() != source->pixelWidth() || target.pixelHeight() != source->pixelHeight())
    throw ZaError(eNotImplementedYet);
  adjust.table = zaRasterAdjustmentTable(brightness, contrast, s_behaviour);
  adjust.fadeBy = fade, adjust.background = backgroundColor;
  ZaRasterImageImpl::Fields out;
  out.width = source->pixelWidth(), out.height = source->pixelHeight();
  out.alignment = std::max<std::uint32_t>(1, target.scanLinesAlignment());
  out.format = target.pixelFormat();
  if (hasPalette && !convertPalette) {
    out.depth = source->colorDepth(), out.format = source->pixelFormat();
    keepPalette(*source, adjust, out);
  } else {
    const Layout from = hasPalette ? kBGRA : layoutOf(source->pixelFormat()), to = layoutOf(out.format);
    if (to == kUnknown || (!hasPalette && from == kUnknown)) throw ZaError(eNotImplementedYet);
    adjust.premultiply = premultiplyAlpha && (from == kRGBA || from == kBGRA) && !hasPalette;
    out.depth = to == kRGB || to == kBGR ? 24 : 32;
    const std::uint32_t line = ((out.depth * out.width + 7) / 8 + out.alignment - 1) / out.alignment * out.alignment;
    convertRows(*source, from, to, adjust, mirrorX, mirrorY, out, line);
  }
  ZaSmartPtr<ZaRasterImageImpl> image = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(out));
  image->setImageSource(source->imageSource());
  image->setSourceFileName(source->sourceFileName());
  image->setTransparencyMode(source->transparencyMode());
  return ZaSmartPtr<ZaGiRasterImage>(image.get());
}

void ZaRasterProcessingServicesImpl::initApp() {
  m_convert = ZaRxObjectImpl<ZaRasterConvertPEImpl>::createObject();
  ZaGiRasterImage::desc()->addX(ZaRasterConvertPE::desc(), m_convert.get());
}

void ZaRasterProcessingServicesImpl::uninitApp() {
  ZaGiRasterImage::desc()->delX(ZaRasterConvertPE::desc());
  m_convert = ZaSmartPtr<ZaRasterConvertPEImpl>();
}

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaRasterProcessingServicesImpl)
