// Raster images as image XObjects placed by their pixel vectors, cropped
// to the page, resampled towards the export's image resolutions,
// JPEG-compressed when the document asks for it and clipped to their
// boundary. Two-colour images stay at one bit per pixel in the colours of
// the drawing (dithered when reduced), or become stencil masks.
#include <algorithm>
#include <csetjmp>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "runtime/gi/GiRasterImage.h"
#include "pdf/export/PDF2dExportDevice.h"
#include "document/PdfRgbImage.h"
#include "pdf/document/PdfContentStream.h"
#include "pdf/document/PdfDocument.h"
#include "pdf/document/PdfImage.h"
#include "pdf/document/PdfPages.h"
#include "pdf/document/PdfResourceDictionary.h"
#include "runtime/color/ColorMapping.h"
#include "pdf/document/PdfArray.h"
#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGeClipUtils.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/rx/RxInit.h"
#include "runtime/io/ZaMemoryStream.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_image_detail {
/// Images larger than this many pixels are left out rather than held twice.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;

/// Reads pixels of one scan line as packed RGB bytes.
class PixelDecoder {
 public:
  explicit PixelDecoder(const ZaGiRasterImage& image) : m_format(image.pixelFormat()) {
    // The pixel format of an image with a palette describes its entries,
    // not its pixels, which are indices of the image's own depth.
    const bool indexed = image.numColors() != 0 && image.colorDepth() <= 8;
    m_bits = indexed || !m_format.bitsPerPixel ? image.colorDepth() : m_format.bitsPerPixel;
    const std::uint32_t size = image.paletteDataSize();
    if (m_bits <= 8 && size > 0 && size <= 4 * 256) {
      m_palette.resize(size);
      image.paletteData(m_palette.data());
    }
  }
  bool supported() const {
    return m_bits == 1 || m_bits == 4 || m_bits == 8 ? !m_palette.empty()
                                                     : m_bits == 16 || m_bits == 24 || m_bits == 32;
  }
  std::uint32_t bits() const { return m_bits; }
  void rgb(const std::uint8_t* line, std::uint32_t x, std::uint8_t out[3]) const {
    if (m_bits <= 8) return paletted(line, x, out);
    std::uint32_t value = 0;
    for (std::uint32_t b = 0; b < m_bits / 8; ++b) value |= std::uint32_t(line[x * (m_bits / 8) + b]) << (8 * b);
    out[0] = channel(value, m_format.redOffset, m_format.numRedBits);
    out[1] = channel(value, m_format.greenOffset, m_format.numGreenBits);
    out[2] = channel(value, m_format.blueOffset, m_format.numBlueBits);
  }

 private:
  static std::uint8_t channel(std::uint32_t value, std::uint8_t offset, std::uint8_t bits) {
    if (bits == 0 || bits > 8 || offset + bits > 32) return 0;
    const std::uint32_t max = (1u << bits) - 1;
    return std::uint8_t(((value >> offset) & max) * 255 / max);
  }
  void paletted(const std::uint8_t* line, std::uint32_t x, std::uint8_t out[3]) const {
    const std::uint32_t bit = x * m_bits;
    const std::uint32_t index = (line[bit / 8] >> (8 - m_bits - bit % 8)) & ((1u << m_bits) - 1);
    const std::size_t at = std::size_t(index) * 4;
    if (at + 2 >= m_palette.size()) return void(out[0] = out[1] = out[2] = 0);
    out[0] = m_palette[at + 2], out[1] = m_palette[at + 1], out[2] = m_palette[at];
  }

  ZaGiRasterImage::PixelFormatInfo m_format;
  std::uint32_t m_bits = 0;
  std::vector<std::uint8_t> m_palette;
};

/// The pixels top row first as RGB bytes; empty when they cannot be read.
std::vector<std::uint8_t> rgbRows(const ZaGiRasterImage& image) {
  const std::uint32_t w = image.pixelWidth(), h = image.pixelHeight();
  PixelDecoder decoder(image);
  if (w == 0 || h == 0 || std::uint64_t(w) * h > kMaxPixels || !decoder.supported()) return {};
  const std::uint32_t lineSize = image.scanLineSize();
  if (std::uint64_t(lineSize) * 8 < std::uint64_t(w) * decoder.bits()) return {};
  std::vector<std::uint8_t> line(lineSize), rgb(std::size_t(w) * h * 3);
  for (std::uint32_t row = 0; row < h; ++row) {
    image.scanLines(line.data(), h - 1 - row, 1);
    for (std::uint32_t x = 0; x < w; ++x) decoder.rgb(line.data(), x, &rgb[(std::size_t(row) * w + x) * 3]);
  }
  return rgb;
}

/// Pixels as RGB bytes, top row first.
struct RgbPixels {
  std::vector<std::uint8_t> rgb;
  std::uint32_t w = 0, h = 0;
};

/// The pixels seen as a 24-bit raster image: rows bottom first, blue
/// first, padded to four bytes.
class RgbPixelsImage : public ZaGiRasterImage {
 public:
  explicit RgbPixelsImage(const RgbPixels& pixels) : m_pixels(pixels) {}
  std::uint32_t pixelWidth() const override { return m_pixels.w; }
  std::uint32_t pixelHeight() const override { return m_pixels.h; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return nullptr; }
  void scanLines(std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) const override {
    const std::size_t line = scanLineSize();
    for (std::uint32_t i = 0; i < count && first + i < m_pixels.h; ++i) {
      const std::uint8_t* from = &m_pixels.rgb[std::size_t(m_pixels.h - 1 - first - i) * m_pixels.w * 3];
      std::uint8_t* to = bytes + i * line;
      std::fill(to, to + line, 0);
      for (std::uint32_t x = 0; x < m_pixels.w; ++x, from += 3, to += 3) to[0] = from[2], to[1] = from[1], to[2] = from[0];
    }
  }
  PixelFormatInfo pixelFormat() const override { return PixelFormatInfo{16, 8, 8, 8, 0, 8, 0, 0, 24}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  const RgbPixels& m_pixels;
};

using namespace ZaRxRasterOptions;

ZaRxRasterServices* rasterServices(ZaRxModulePtr& module) {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (linker == nullptr) return nullptr;
  try {
    module = linker->loadApp(L"RxRasterServices", false);
  } catch (const ZaError&) {
    return nullptr;
  }
  return dynamic_cast<ZaRxRasterServices*>(module.get());
}

RgbPixels pixelsOf(const ZaGiRasterImage& picture);

/// The pixels at the new size through the raster services: written as a
/// bitmap with the box filter when shrinking or the bicubic one when
/// enlarging, dithered (Floyd-Steinberg) on request, and read back. False,
/// with the pixels untouched, when the services are missing or fail.
bool resampledByServices(RgbPixels& pixels, std::uint32_t w, std::uint32_t h, bool shrink, bool dither) {
  ZaRxModulePtr module;
  ZaRxRasterServices* services = rasterServices(module);
  if (services == nullptr) return false;
  ZaRxRasterServices::Flags flags;
  for (std::uint32_t word : {kRescaleKey, shrink ? kBoxFilter : kBicubicFilter, kWidthKey, w, kHeightKey, h})
    flags.append(word);
  if (dither) flags.append(kDitherKey), flags.append(kFloydSteinberg);
  flags.append(0);
  ZaStaticRxObject<RgbPixelsImage> source(pixels);
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  if (!services->convertRasterImage(&source, kBmpType, stream.get(), &flags)) return false;
  stream->rewind();
  ZaSmartPtr<ZaGiRasterImage> back = services->loadRasterImage(stream.get(), nullptr);
  if (back.isNull()) return false;
  RgbPixels result = pixelsOf(*back);
  if (result.w != w || result.h != h) return false;
  pixels = std::move(result);
  return true;
}

/// Enlarged images stay within this many bytes.
constexpr double kMaxResampledBytes = 8e7;

/// The factor bringing the image from its resolution on the page to the
/// target; 1 within 10 % of it, and for coarser images unless enlarging
/// is allowed.
double resampleScale(double resolution, double target, bool upsample, const ZaGiRasterImage& image) {
  if (!(resolution > target + 0.1 * resolution) && !(resolution < target - 0.1 * resolution && upsample)) return 1.0;
  double s = target / resolution;
  if (s > 1.0) {
    const double bytes = double(image.pixelHeight()) * image.pixelWidth() * image.colorDepth() / 8;
    while (s * s * bytes > kMaxResampledBytes) s -= 0.1 * s;
  }
  return s;
}

/// The pixels under the colour policy: 2 grayscale, 1 black and white
/// (gray above 127 white).
void applyPolicy(std::int32_t policy, RgbPixels& pixels) {
  if (policy != 1 && policy != 2) return;
  for (std::size_t i = 0; i + 2 < pixels.rgb.size(); i += 3) {
    std::uint8_t* px = &pixels.rgb[i];
    auto gray = std::uint8_t((30 * px[0] + 59 * px[1] + 11 * px[2]) / 100);
    if (policy == 1) gray = gray > 127 ? 255 : 0;
    px[0] = px[1] = px[2] = gray;
  }
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void jpegEncodeFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void jpegWriteRows(jpeg_compress_struct* c, const RgbPixels& in, int quality) {
  c->image_width = in.w;
  c->image_height = in.h;
  c->input_components = 3;
  c->in_color_space = JCS_RGB;
  jpeg_set_defaults(c);
  jpeg_set_quality(c, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(c, TRUE);
  for (std::uint32_t row = 0; row < in.h; ++row) {
    auto* line = const_cast<JSAMPLE*>(&in.rgb[std::size_t(row) * in.w * 3]);
    jpeg_write_scanlines(c, &line, 1);
  }
  jpeg_finish_compress(c);
}

/// The pixels as JPEG (baseline, RGB); empty when libjpeg fails.
std::vector<std::uint8_t> jpegOf(const RgbPixels& in, int quality) {
  jpeg_compress_struct c;
  JpegError error;
  c.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegEncodeFail;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<std::uint8_t> out;
  if (setjmp(error.jump) == 0) {
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    jpegWriteRows(&c, in, quality);
    if (buffer != nullptr) out.assign(buffer, buffer + size);
  }
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}
}  // namespace pdf_export_image_detail

namespace pdf_export_image_detail {
/// An RGB image XObject of the pixels: JPEG when the document compresses
/// images so, else Flate.
KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> imageOf(KV_PDF::PDFDocument& doc, const RgbPixels& pixels, int quality) {
  auto image = KV_PDF::PDFImage::createObject(doc, true);
  auto dict = image->dictionary();
  dict->AddInt32("Width", std::int32_t(pixels.w));
  dict->AddInt32("Height", std::int32_t(pixels.h));
  dict->AddItem("ColorSpace", KV_PDF::PDFName::createObject(doc, "DeviceRGB", false));
  dict->AddInt32("BitsPerComponent", 8);
  const std::vector<std::uint8_t> jpeg = doc.dctEncode ? jpegOf(pixels, quality) : std::vector<std::uint8_t>();
  if (!jpeg.empty()) {
    image->getStreamData()->putBytes(jpeg.data(), std::uint32_t(jpeg.size()));
    image->AddFilter(ZaAnsiString("DCTDecode"), nullptr);
  } else {
    image->getStreamData()->putBytes(pixels.rgb.data(), std::uint32_t(pixels.rgb.size()));
    image->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  }
  return image;
}

/// Whole pixels of an image, columns [c0, c1) and rows [r0, r1) counted
/// from the bottom.
struct PixelSpan {
  std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
};

/// The pixels of the image (origin `o`, steps `u` along a row and `v` up
/// a column) that can show inside the rectangle: the span of the
/// rectangle's corners in the image's own pixel grid, widened to whole
/// pixels. The whole image when nothing would be cut or nothing remains.
PixelSpan visiblePixels(const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v, std::uint32_t w,
                        std::uint32_t h, const ZaGsDCRectDouble& rect) {
  const PixelSpan all{0, w, 0, h};
  const double det = u.x * v.y - u.y * v.x;
  if (!(std::fabs(det) > 1e-12)) return all;
  double cMin = HUGE_VAL, cMax = -HUGE_VAL, rMin = HUGE_VAL, rMax = -HUGE_VAL;
  for (int i = 0; i < 4; ++i) {
    const double dx = ((i & 1) ? rect.m_maxX : rect.m_minX) - o.x, dy = ((i & 2) ? rect.m_maxY : rect.m_minY) - o.y;
    const double c = (dx * v.y - dy * v.x) / det, r = (u.x * dy - u.y * dx) / det;
    cMin = std::min(cMin, c), cMax = std::max(cMax, c), rMin = std::min(rMin, r), rMax = std::max(rMax, r);
  }
  if (!std::isfinite(cMin + cMax + rMin + rMax)) return all;
  PixelSpan span;
  span.c0 = std::int64_t(std::max(0.0, std::floor(cMin)));
  span.c1 = std::int64_t(std::min(double(w), std::ceil(cMax)));
  span.r0 = std::int64_t(std::max(0.0, std::floor(rMin)));
  span.r1 = std::int64_t(std::min(double(h), std::ceil(rMax)));
  return span.c0 < span.c1 && span.r0 < span.r1 ? span : all;
}

/// The pixels of the span (rows top first, as the pixels are kept).
RgbPixels croppedPixels(const RgbPixels& in, const PixelSpan& span) {
  RgbPixels out;
  out.w = std::uint32_t(span.c1 - span.c0), out.h = std::uint32_t(span.r1 - span.r0);
  out.rgb.reserve(std::size_t(out.w) * out.h * 3);
  for (std::int64_t top = in.h - span.r1; top < in.h - span.r0; ++top) {
    const auto* row = &in.rgb[(std::size_t(top) * in.w + std::size_t(span.c0)) * 3];
    out.rgb.insert(out.rgb.end(), row, row + std::size_t(out.w) * 3);
  }
  return out;
}

/// The clip path's points without a repeated first point at the end.
std::vector<ZaGePoint2d> openOutline(std::vector<ZaGePoint2d> points) {
  while (points.size() > 1 && points.back().isEqualTo(points.front())) points.pop_back();
  return points;
}

RgbPixels pixelsOf(const ZaGiRasterImage& picture) {
  RgbPixels pixels;
  pixels.rgb = rgbRows(picture);
  if (!pixels.rgb.empty()) pixels.w = picture.pixelWidth(), pixels.h = picture.pixelHeight();
  return pixels;
}
}  // namespace pdf_export_image_detail

namespace pdf_export_bitonal_detail {
using pdf_export_image_detail::RgbPixels;

std::uint32_t luminance(std::uint32_t rgb) {
  return 30 * (rgb & 0xFF) + 59 * ((rgb >> 8) & 0xFF) + 11 * ((rgb >> 16) & 0xFF);
}

/// Whether the image has exactly two palette colours.
bool isTwoColour(const ZaGiRasterImage& image) {
  return image.numColors() == 2 && image.paletteDataSize() == 8;
}

/// The pixels of a two-colour image as gray 0 (its darker colour) or 255
/// (its lighter colour); at equal luminance colour 0 is the darker.
void toDarkAndLight(const ZaGiRasterImage& image, RgbPixels& pixels) {
  std::uint8_t quads[8] = {};
  image.paletteData(quads);
  const std::uint32_t c0 = quads[2] | quads[1] << 8 | quads[0] << 16, c1 = quads[6] | quads[5] << 8 | quads[4] << 16;
  const std::uint32_t dark = luminance(c0) > luminance(c1) ? c1 : c0;
  for (std::size_t i = 0; i + 2 < pixels.rgb.size(); i += 3) {
    const std::uint32_t rgb = pixels.rgb[i] | pixels.rgb[i + 1] << 8 | pixels.rgb[i + 2] << 16;
    pixels.rgb[i] = pixels.rgb[i + 1] = pixels.rgb[i + 2] = rgb == dark ? 0 : 255;
  }
}

/// Gray pixels back to two levels at the middle gray.
void toTwoLevels(RgbPixels& pixels) {
  for (std::size_t i = 0; i + 2 < pixels.rgb.size(); i += 3)
    pixels.rgb[i] = pixels.rgb[i + 1] = pixels.rgb[i + 2] = pixels.rgb[i] < 128 ? 0 : 255;
}

/// Rows of one bit per pixel, each padded to a byte: 0 for the darker
/// colour, 1 for the lighter.
std::vector<std::uint8_t> packedBits(const RgbPixels& pixels) {
  const std::size_t rowBytes = (std::size_t(pixels.w) + 7) / 8;
  std::vector<std::uint8_t> bits(rowBytes * pixels.h, 0);
  for (std::uint32_t y = 0; y < pixels.h; ++y)
    for (std::uint32_t x = 0; x < pixels.w; ++x)
      if (pixels.rgb[(std::size_t(y) * pixels.w + x) * 3] != 0) bits[y * rowBytes + x / 8] |= std::uint8_t(0x80 >> (x % 8));
  return bits;
}

KV_PDF::PDFSmartPtr<KV_PDF::PDFArray> pairOf(KV_PDF::PDFDocument& doc, int a, int b) {
  auto array = KV_PDF::PDFArray::createObject(doc, false);
  array->push_int(a);
  array->push_int(b);
  return array;
}

/// [/Indexed /DeviceRGB 1 <darker lighter>].
KV_PDF::PDFSmartPtr<KV_PDF::PDFObject> twoColourSpace(KV_PDF::PDFDocument& doc, std::uint32_t darker,
                                                       std::uint32_t lighter) {
  auto space = KV_PDF::PDFIndexedRGBColorSpace::createObject(doc, false);
  for (std::uint32_t rgb : {darker, lighter})
    space->lookup()->addRGB(std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16));
  return space;
}

/// How a two-colour image is written: its two colours, the darker first,
/// and whether the lighter one is transparent or the image is a stencil
/// painted in the fill colour.
struct TwoColourStyle {
  std::uint32_t darker = 0, lighter = 0xFFFFFF;
  bool transparent = false, stencil = false;
};

/// The two-colour XObject: a stencil mask (0 bits paint), or one bit per
/// pixel in the gray space (black and white) or the indexed space of the
/// two colours, the lighter one masked out when transparent.
KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> twoColourImageOf(KV_PDF::PDFDocument& doc, const RgbPixels& pixels,
                                                       const TwoColourStyle& style) {
  auto image = KV_PDF::PDFImage::createObject(doc, true);
  auto dict = image->dictionary();
  dict->AddInt32("Width", std::int32_t(pixels.w));
  dict->AddInt32("Height", std::int32_t(pixels.h));
  dict->AddInt32("BitsPerComponent", 1);
  const bool blackAndWhite = (style.darker & 0xFFFFFF) == 0 && (style.lighter & 0xFFFFFF) == 0xFFFFFF;
  if (style.stencil) {
    dict->AddBool("ImageMask", true);
    dict->AddItem("Decode", pairOf(doc, 0, 1));
  } else if (blackAndWhite && !style.transparent) {
    dict->AddItem("ColorSpace", KV_PDF::PDFName::createObject(doc, "DeviceGray", false));
  } else {
    dict->AddItem("ColorSpace", twoColourSpace(doc, style.darker, style.lighter));
    if (style.transparent) dict->AddItem("Mask", pairOf(doc, 1, 1));
  }
  const std::vector<std::uint8_t> bits = packedBits(pixels);
  image->getStreamData()->putBytes(bits.data(), std::uint32_t(bits.size()));
  image->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  return image;
}
}  // namespace pdf_export_bitonal_detail

namespace pdf_export_bitonal_detail {
/// An enlarged two-colour image whose filter graded its edges: eight bits
/// per pixel indexing 256 colours from the darker (gray 0) to the lighter
/// (gray 255) colour.
KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> gradedImageOf(KV_PDF::PDFDocument& doc, const RgbPixels& pixels,
                                                    const TwoColourStyle& style) {
  auto image = KV_PDF::PDFImage::createObject(doc, true);
  auto dict = image->dictionary();
  dict->AddInt32("Width", std::int32_t(pixels.w));
  dict->AddInt32("Height", std::int32_t(pixels.h));
  dict->AddInt32("BitsPerComponent", 8);
  auto space = KV_PDF::PDFIndexedRGBColorSpace::createObject(doc, false);
  for (int k = 0; k < 256; ++k) {
    std::uint8_t rgb[3];
    for (int c = 0; c < 3; ++c) {
      const int dark = int(style.darker >> (8 * c)) & 0xFF, light = int(style.lighter >> (8 * c)) & 0xFF;
      rgb[c] = std::uint8_t(dark + ((light - dark) * k + (light >= dark ? 127 : -127)) / 255);
    }
    space->lookup()->addRGB(rgb[0], rgb[1], rgb[2]);
  }
  dict->AddItem("ColorSpace", space);
  std::vector<std::uint8_t> gray(std::size_t(pixels.w) * pixels.h);
  for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = pixels.rgb[3 * i];
  image->getStreamData()->putBytes(gray.data(), std::uint32_t(gray.size()));
  image->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  return image;
}

/// The two-colour XObject: graded when its enlargement graded the edges and
/// neither a mask nor black and white alone is wanted, else at one bit per
/// pixel.
KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> bitonalImageOf(KV_PDF::PDFDocument& doc, RgbPixels& pixels,
                                                     const TwoColourStyle& style, bool graded) {
  if (graded && !style.transparent && !style.stencil) return gradedImageOf(doc, pixels, style);
  toTwoLevels(pixels);
  return twoColourImageOf(doc, pixels, style);
}
}  // namespace pdf_export_bitonal_detail

namespace pdf_export_image_detail {
/// The image with its brightness, contrast and fade (towards the
/// background) through the raster processor; null when they are neutral
/// or the processor is missing or cannot convert the image's layout.
ZaSmartPtr<ZaGiRasterImage> adjustedImage(const ZaGiRasterImage& image, double brightness, double contrast,
                                          double fade, std::uint32_t background) {
  constexpr double tol = 1e-10;
  if (std::fabs(brightness - 50) <= tol && std::fabs(contrast - 50) <= tol && std::fabs(fade) <= tol) return {};
  try {
    return image.convert(false, brightness, contrast, fade, background & 0xFFFFFF, false, false, false, nullptr, false);
  } catch (const ZaError&) {
    return {};
  }
}

/// The pixels brought from their resolution on the page towards the target
/// by the factor (the size capped at 65535 pixels) through the raster
/// services, two-colour ones dithered when reduced. True when they were
/// enlarged; at their own resolution when the services fail.
bool resampleForPage(RgbPixels& pixels, double s, bool twoColour) {
  const auto w2 = std::uint32_t(std::min(pixels.w * s, 65535.0)), h2 = std::uint32_t(std::min(pixels.h * s, 65535.0));
  if (s == 1.0 || w2 == 0 || h2 == 0) return false;
  return resampledByServices(pixels, w2, h2, s < 1.0, twoColour && s < 1.0) && s > 1.0;
}
}  // namespace pdf_export_image_detail

namespace pdf_export_alpha_detail {
using pdf_export_image_detail::RgbPixels;

/// The mask of an image with an alpha channel: none (all opaque), soft
/// (its alpha values) or a stencil hiding its fully transparent pixels.
enum class MaskKind { kNone, kSoft, kStencil };

bool hasAlphaChannel(const ZaGiRasterImage& image) {
  ZaGiRasterImage::PixelFormatInfo bgra, rgba{0, 8, 8, 8, 16, 8, 24, 8, 32};
  bgra.setBGRA();
  const ZaGiRasterImage::PixelFormatInfo f = image.pixelFormat();
  return image.colorDepth() == 32 && (f == bgra || f == rgba);
}

/// The alpha of a 32-bit BGRA or RGBA image as gray pixels, top row first:
/// its values for a soft mask (some pixel partly transparent and the
/// drawing honours transparency), else 0 where fully transparent and 255
/// elsewhere. Empty, with no mask, for other images and opaque ones.
RgbPixels alphaOf(const ZaGiRasterImage& image, bool transparency, MaskKind& kind) {
  kind = MaskKind::kNone;
  RgbPixels alpha;
  const std::uint32_t w = image.pixelWidth(), h = image.pixelHeight();
  if (!hasAlphaChannel(image) || w == 0 || h == 0 || std::uint64_t(w) * h > pdf_export_image_detail::kMaxPixels)
    return alpha;
  std::vector<std::uint8_t> line(image.scanLineSize());
  if (line.size() < std::size_t(w) * 4) return alpha;
  alpha.w = w, alpha.h = h;
  alpha.rgb.resize(std::size_t(w) * h * 3);
  bool partial = false, clear = false;
  for (std::uint32_t row = 0; row < h; ++row) {
    image.scanLines(line.data(), h - 1 - row, 1);
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t a = line[std::size_t(x) * 4 + 3];
      partial = partial || (a != 0 && a != 255), clear = clear || a == 0;
      std::fill_n(&alpha.rgb[(std::size_t(row) * w + x) * 3], 3, a);
    }
  }
  kind = partial && transparency ? MaskKind::kSoft : partial || clear ? MaskKind::kStencil : MaskKind::kNone;
  if (kind == MaskKind::kNone) return RgbPixels();
  if (kind == MaskKind::kStencil)
    for (std::uint8_t& a : alpha.rgb) a = a == 0 ? 0 : 255;
  return alpha;
}

/// The mask image: eight bits of alpha in DeviceGray (soft), or one bit
/// set where the resampled alpha lies below the middle (stencil).
KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> maskOf(KV_PDF::PDFDocument& doc, const RgbPixels& alpha, MaskKind kind) {
  auto image = KV_PDF::PDFImage::createObject(doc, true);
  auto dict = image->dictionary();
  dict->AddInt32("Width", std::int32_t(alpha.w));
  dict->AddInt32("Height", std::int32_t(alpha.h));
  std::vector<std::uint8_t> data;
  if (kind == MaskKind::kSoft) {
    dict->AddItem("ColorSpace", KV_PDF::PDFName::createObject(doc, "DeviceGray", false));
    dict->AddInt32("BitsPerComponent", 8);
    for (std::size_t i = 0; i < alpha.rgb.size(); i += 3) data.push_back(alpha.rgb[i]);
  } else {
    dict->AddBool("ImageMask", true);
    dict->AddInt32("BitsPerComponent", 1);
    dict->AddItem("Decode", pdf_export_bitonal_detail::pairOf(doc, 0, 1));
    const std::size_t rowBytes = (std::size_t(alpha.w) + 7) / 8;
    data.assign(rowBytes * alpha.h, 0);
    for (std::uint32_t y = 0; y < alpha.h; ++y)
      for (std::uint32_t x = 0; x < alpha.w; ++x)
        if (alpha.rgb[(std::size_t(y) * alpha.w + x) * 3] < 128) data[y * rowBytes + x / 8] |= std::uint8_t(0x80 >> (x % 8));
  }
  image->getStreamData()->putBytes(data.data(), std::uint32_t(data.size()));
  image->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  return image;
}
}  // namespace pdf_export_alpha_detail

KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> pdfRgbImage(KV_PDF::PDFDocument& doc, const ZaGiRasterImage& picture) {
  const pdf_export_image_detail::RgbPixels pixels = pdf_export_image_detail::pixelsOf(picture);
  if (pixels.rgb.empty()) return KV_PDF::PDFSmartPtr<KV_PDF::PDFImage>();
  return pdf_export_image_detail::imageOf(doc, pixels, 50);
}

void PDF2dExportGeometry::setPageClipOutline(const std::vector<ZaGePoint2d>& outline) {
  m_hasCropRect = false;
  if (outline.size() != 4) return;
  // The box of the first three corners, in whole device units.
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) x[i] = std::trunc(outline[i].x), y[i] = std::trunc(outline[i].y);
  m_cropRect = ZaGsDCRectDouble{std::min({x[0], x[1], x[2]}), std::min({y[0], y[1], y[2]}),
                                std::max({x[0], x[1], x[2]}), std::max({y[0], y[1], y[2]})};
  m_hasCropRect = std::isfinite(m_cropRect.m_minX + m_cropRect.m_maxX + m_cropRect.m_minY + m_cropRect.m_maxY);
}

void PDF2dExportGeometry::imageClip(const ZaGePoint3d& topLeft, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                    const ZaGePoint2d* boundary, std::uint32_t count) {
  if (boundary == nullptr || count < 2) return;
  std::vector<ZaGePoint2d> points(boundary, boundary + count);
  if (count == 2)
    points = {boundary[0], ZaGePoint2d(boundary[0].x, boundary[1].y), boundary[1],
              ZaGePoint2d(boundary[1].x, boundary[0].y)};
  for (ZaGePoint2d& point : points) {
    // Pixel corners: column x, row y from the top.
    const ZaGePoint3d p = topLeft + u * (point.x + 0.5) - v * (point.y + 0.5);
    point.set(p.x, p.y);
  }
  points = pdf_export_image_detail::openOutline(std::move(points));
  if (points.size() < 3) return;
  const auto n = unsigned(points.size());
  if (ZaGeClipUtils::isPolygonSelfItersections(points.data(), n, ZaGeTol(1e-10))) imageClipFaces(points);
  else outlinePath(points.data(), points.size());
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.W();
  cc.n();
}

void PDF2dExportGeometry::outlinePath(const ZaGePoint2d* points, std::size_t count) {
  KV_PDF::PDFIContentCommands& cc = commands();
  for (std::size_t i = 0; i < count; ++i) {
    if (i == 0) cc.m(points[i].x, points[i].y, coordMode());
    else cc.l(points[i].x, points[i].y, coordMode());
  }
  cc.h();
}

void PDF2dExportGeometry::imageClipFaces(const std::vector<ZaGePoint2d>& outline) {
  // The even-odd area of a crossing outline as disjoint triangles, so that
  // the clip (non-zero) keeps what the outline encloses an odd number of
  // times.
  ZaArray<int> faces;
  ZaGeClipUtils::Point2dArray vertices;
  ZaGeClipUtils::fixPolygonSelfIntersections(outline.data(), unsigned(outline.size()), faces, vertices);
  for (std::size_t at = 0; at + 3 < std::size_t(faces.size()); at += 4) {
    if (faces[at] != 3) break;
    ZaGePoint2d corner[3];
    for (int k = 0; k < 3; ++k) {
      const int index = faces[at + 1 + k];
      if (index < 0 || index >= int(vertices.size())) return;
      corner[k] = vertices[index];
    }
    outlinePath(corner, 3);
  }
}

std::uint32_t PDF2dExportGeometry::traitsRgb() const {
  if (!m_traitsWritten) return 0;
  if (!m_pageTraits.indexed) return m_pageTraits.color;
  return m_pageTraits.color == 0 ? 0 : zacmLookupRGB(int(m_pageTraits.color), palette());
}

pdf_export_bitonal_detail::TwoColourStyle PDF2dExportGeometry::twoColourStyle(bool transparency) const {
  using pdf_export_bitonal_detail::luminance;
  const PDFExportParams& p = holder().params();
  std::uint32_t fg = policyColor(traitsRgb()), bg = policyColor(m_secondaryFill ? m_secondaryColor : p.backgroundColor);
  if (p.colorPolicy == 1) {
    // The lighter of the two white, the other black.
    const bool fgLighter = luminance(fg) > luminance(bg);
    fg = (fg & 0xFF000000u) | (fgLighter ? 0xFFFFFFu : 0u);
    bg = (bg & 0xFF000000u) | (fgLighter ? 0u : 0xFFFFFFu);
  }
  pdf_export_bitonal_detail::TwoColourStyle style;
  // The darker source colour takes the darker of the two; the entity's at
  // equal luminance.
  const bool fgFirst = luminance(fg) <= luminance(bg);
  style.darker = (fgFirst ? fg : bg) & 0xFFFFFF;
  style.lighter = (fgFirst ? bg : fg) & 0xFFFFFF;
  style.transparent = transparency;
  style.stencil = transparency && p.bitonalStencil;
  if (style.stencil) style.darker = fg & 0xFFFFFF;
  return style;
}

namespace pdf_export_image_detail {
/// An image on its way to the page: its pixels, the alpha that masks them
/// and where its bottom left pixel lies (device units).
struct PagePicture {
  RgbPixels pixels, alpha;
  pdf_export_alpha_detail::MaskKind maskKind = pdf_export_alpha_detail::MaskKind::kNone;
  bool twoColour = false;
  ZaGePoint3d origin;
};

/// The pixels of the picture (two-colour ones as gray 0 and 255) and the
/// alpha of its mask; false when they cannot be read.
bool readPicture(const ZaGiRasterImage& picture, bool transparency, PagePicture& out) {
  out.pixels = pixelsOf(picture);
  if (out.pixels.rgb.empty()) return false;
  out.twoColour = pdf_export_bitonal_detail::isTwoColour(picture);
  if (out.twoColour) pdf_export_bitonal_detail::toDarkAndLight(picture, out.pixels);
  else out.alpha = pdf_export_alpha_detail::alphaOf(picture, transparency, out.maskKind);
  return true;
}

/// The picture cut to the whole pixels that can show in the rectangle.
void cropPicture(PagePicture& in, const ZaGeVector3d& du, const ZaGeVector3d& dv, const ZaGsDCRectDouble& rect) {
  if (in.pixels.w <= 1 || in.pixels.h <= 1) return;
  const PixelSpan span = visiblePixels(in.origin, du, dv, in.pixels.w, in.pixels.h, rect);
  if (span.c1 - span.c0 == in.pixels.w && span.r1 - span.r0 == in.pixels.h) return;
  in.pixels = croppedPixels(in.pixels, span);
  if (!in.alpha.rgb.empty()) in.alpha = croppedPixels(in.alpha, span);
  in.origin += du * double(span.c0) + dv * double(span.r0);
}
}  // namespace pdf_export_image_detail

KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> PDF2dExportGeometry::imageXObject(pdf_export_image_detail::PagePicture& in,
                                                                       double scale, bool transparency) {
  using namespace pdf_export_image_detail;
  const PDFExportParams& p = holder().params();
  const bool enlarged = resampleForPage(in.pixels, scale, in.twoColour);
  if (!in.alpha.rgb.empty()) resampleForPage(in.alpha, scale, false);
  const pdf_export_bitonal_detail::TwoColourStyle style = twoColourStyle(transparency);
  if (in.twoColour)
    return pdf_export_bitonal_detail::bitonalImageOf(holder().document(), in.pixels, style,
                                                     enlarged && p.colorPolicy != 1);
  applyPolicy(p.colorPolicy, in.pixels);
  auto image = imageOf(holder().document(), in.pixels, p.jpegQuality);
  if (!in.alpha.rgb.empty())
    image->dictionary()->AddItem(in.maskKind == pdf_export_alpha_detail::MaskKind::kSoft ? "SMask" : "Mask",
                                 pdf_export_alpha_detail::maskOf(holder().document(), in.alpha, in.maskKind));
  return image;
}

void PDF2dExportGeometry::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                          std::uint32_t numBoundPts, bool transparency, double brightness,
                                          double contrast, double fade) {
  using namespace pdf_export_image_detail;
  if (pImage == nullptr || holder().currentPage() == nullptr) return;
  // One pixel step along a row and up a column, in device units.
  ZaGeVector3d du = m_worldToDevice * u, dv = m_worldToDevice * v;
  du.z = dv.z = 0.0;
  if (du.length() < 1e-10 || dv.length() < 1e-10) return;
  const PDFExportParams& p = holder().params();
  const std::uint32_t background = m_secondaryFill ? m_secondaryColor : p.backgroundColor;
  const ZaSmartPtr<ZaGiRasterImage> adjusted = adjustedImage(*pImage, brightness, contrast, fade, background);
  const ZaGiRasterImage& picture = adjusted.isNull() ? *pImage : *adjusted;
  PagePicture in;
  if (!readPicture(picture, transparency, in)) return;
  in.origin = m_worldToDevice * origin;
  in.origin.z = 0.0;
  const ZaGePoint3d topLeft = in.origin + dv * double(in.pixels.h);
  const bool cropping = m_forcedCrop || (p.imageCropping && in.pixels.w > 1 && in.pixels.h > 1);
  if (m_hasCropRect && cropping) cropPicture(in, du, dv, m_cropRect);
  const std::uint32_t w = in.pixels.w, h = in.pixels.h;
  const double resolution = std::round(p.geometryResolution / du.length());
  if (!(std::fabs(resolution) < 9.2e18)) throw ZaError(eArithmeticOverflow);
  const double s = resampleScale(resolution, in.twoColour ? p.monochromeImageResolution : p.colorImageResolution,
                                 p.allowImageUpsampling, picture);
  auto image = imageXObject(in, s, transparency);
  auto name = holder().currentPage()->getResources()->getXObject()->AddUniqueProperty("Im", image);
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.q();
  imageClip(topLeft, du, dv, uvBoundary, numBoundPts);
  const pdf_export_bitonal_detail::TwoColourStyle style = twoColourStyle(transparency);
  if (in.twoColour && style.stencil) cc.RG(style.darker), cc.rg(style.darker);
  // The image's unit square onto the parallelogram of its pixels.
  cc.cm(du.x * w, du.y * w, dv.x * h, dv.y * h, in.origin.x, in.origin.y);
  cc.Do(name);
  cc.Q();
}

void PDF2dExportGeometry::dc_raster_image(const ZaGiRasterImage& image, const ZaGsDCRectDouble& rect) {
  const std::uint32_t w = image.pixelWidth(), h = image.pixelHeight();
  if (w == 0 || h == 0) return;
  KV_PDF::PDFDocument& doc = holder().document();
  // Rendered bitmaps are JPEG-compressed only when asked for; they are
  // placed in device units.
  struct Scope {
    KV_PDF::PDFDocument& doc;
    bool dct;
    ZaGeMatrix3d& xfm;
    ZaGeMatrix3d saved;
    ~Scope() { doc.dctEncode = dct, xfm = saved; }
  } scope{doc, doc.dctEncode, m_worldToDevice, m_worldToDevice};
  if (!holder().params().jpegForRenderedBitmaps) doc.dctEncode = false;
  m_worldToDevice = ZaGeMatrix3d();
  const double x0 = std::min(rect.m_minX, rect.m_maxX), y0 = std::min(rect.m_minY, rect.m_maxY);
  const ZaGeVector3d u(std::fabs(rect.m_maxX - rect.m_minX) / w, 0, 0), v(0, std::fabs(rect.m_maxY - rect.m_minY) / h, 0);
  rasterImageProc(ZaGePoint3d(x0, y0, 0), u, v, &image, nullptr, 0, false, 50, 50, 0);
}

}  // namespace KV_PDF_2D_EXPORT
