// Raster images as RGB image XObjects placed by their pixel vectors.
#include <cmath>
#include <vector>

#include "GiRasterImage.h"
#include "PDF2dExportDevice.h"
#include "PdfRgbImage.h"
#include "PdfContentStream.h"
#include "PdfDocument.h"
#include "PdfImage.h"
#include "PdfPages.h"
#include "PdfResourceDictionary.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_export_image_detail {
/// Images larger than this many pixels are left out rather than held twice.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 26;

/// Reads pixels of one scan line as packed RGB bytes.
class PixelDecoder {
 public:
  explicit PixelDecoder(const ZaGiRasterImage& image) : m_format(image.pixelFormat()) {
    // A format that gives no pixel size falls back on the image's colour depth.
    m_bits = m_format.bitsPerPixel ? m_format.bitsPerPixel : image.colorDepth();
    const std::uint32_t size = image.paletteDataSize();
    // Only a palette of at most 256 entries of four bytes is read. Otherwise m_palette stays
    // empty, and supported() then refuses the 1, 4 and 8 bit depths that need it.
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
    // The bytes of a pixel are joined lowest first, so the channel offsets count from the low bit
    // of the first byte.
    for (std::uint32_t b = 0; b < m_bits / 8; ++b) value |= std::uint32_t(line[x * (m_bits / 8) + b]) << (8 * b);
    out[0] = channel(value, m_format.redOffset, m_format.numRedBits);
    out[1] = channel(value, m_format.greenOffset, m_format.numGreenBits);
    out[2] = channel(value, m_format.blueOffset, m_format.numBlueBits);
  }

 private:
  static std::uint8_t channel(std::uint32_t value, std::uint8_t offset, std::uint8_t bits) {
    // A channel that is absent, wider than 8 bits or beyond the 32 bit value reads as 0, which
    // also keeps max from being zero in the division below.
    if (bits == 0 || bits > 8 || offset + bits > 32) return 0;
    const std::uint32_t max = (1u << bits) - 1;
    // Stretches the channel to the full byte range: of 5 bits, 31 gives 255 and 16 gives 131.
    return std::uint8_t(((value >> offset) & max) * 255 / max);
  }
  void paletted(const std::uint8_t* line, std::uint32_t x, std::uint8_t out[3]) const {
    const std::uint32_t bit = x * m_bits;
    // The leftmost pixel sits in the high bits. At 4 bits, pixel 2 starts at bit 8 and is the
    // upper half of byte 1, pixel 3 the lower half.
    const std::uint32_t index = (line[bit / 8] >> (8 - m_bits - bit % 8)) & ((1u << m_bits) - 1);
    const std::size_t at = std::size_t(index) * 4;
    // An index beyond a short palette gives black instead of reading past its end.
    if (at + 2 >= m_palette.size()) return void(out[0] = out[1] = out[2] = 0);
    // Palette entries are stored blue, green, red and a fourth byte that is not used.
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
  // The pixel limit also keeps the result, at most 201326592 bytes, within the 32 bit size that
  // pdfRgbImage passes on.
  if (w == 0 || h == 0 || std::uint64_t(w) * h > kMaxPixels || !decoder.supported()) return {};
  const std::uint32_t lineSize = image.scanLineSize();
  // A line too short for its pixels would make the decoder read past the buffer.
  if (std::uint64_t(lineSize) * 8 < std::uint64_t(w) * decoder.bits()) return {};
  std::vector<std::uint8_t> line(lineSize), rgb(std::size_t(w) * h * 3);
  for (std::uint32_t row = 0; row < h; ++row) {
    image.scanLines(line.data(), h - 1 - row, 1);
    for (std::uint32_t x = 0; x < w; ++x) decoder.rgb(line.data(), x, &rgb[(std::size_t(row) * w + x) * 3]);
  }
  return rgb;
}
}  // namespace pdf_export_image_detail

KV_PDF::PDFSmartPtr<KV_PDF::PDFImage> pdfRgbImage(KV_PDF::PDFDocument& doc, const ZaGiRasterImage& picture) {
  const std::vector<std::uint8_t> rgb = pdf_export_image_detail::rgbRows(picture);
  // An empty result becomes a null pointer, which rasterImageProc takes as nothing to draw.
  if (rgb.empty()) return KV_PDF::PDFSmartPtr<KV_PDF::PDFImage>();
  auto image = KV_PDF::PDFImage::createObject(doc, true);
  auto dict = image->dictionary();
  dict->AddInt32("Width", std::int32_t(picture.pixelWidth()));
  dict->AddInt32("Height", std::int32_t(picture.pixelHeight()));
  dict->AddItem("ColorSpace", KV_PDF::PDFName::createObject(doc, "DeviceRGB", false));
  dict->AddInt32("BitsPerComponent", 8);
  image->getStreamData()->putBytes(rgb.data(), std::uint32_t(rgb.size()));
  image->AddFilter(ZaAnsiString("FlateDecode"), nullptr);
  return image;
}

void PDF2dExportGeometry::rasterImageProc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                          const ZaGiRasterImage* pImage, const ZaGePoint2d*, std::uint32_t, bool,
                                          double, double, double) {
  if (pImage == nullptr || holder().currentPage() == nullptr) return;
  auto image = pdfRgbImage(holder().document(), *pImage);
  if (image.isNull()) return;
  const std::uint32_t w = pImage->pixelWidth(), h = pImage->pixelHeight();
  auto name = holder().currentPage()->getResources()->getXObject()->AddUniqueProperty("Im", image);
  // u and v span one pixel, so they are multiplied by the pixel counts to span the whole picture:
  // a u of 0.5 along X with 200 pixels covers 100 drawing units.
  const ZaGeVector3d du = m_worldToDevice * u * double(w), dv = m_worldToDevice * v * double(h);
  const ZaGePoint3d o = m_worldToDevice * origin;
  KV_PDF::PDFIContentCommands& cc = commands();
  cc.q();
  // PDF paints an image into the unit square with its first row at the top. The matrix sends (0,0)
  // to the origin, (1,0) to the end of du and (0,1) to the end of dv. The enclosing q and Q keep
  // it from the drawing that follows.
  cc.cm(du.x, du.y, dv.x, dv.y, o.x, o.y);
  cc.Do(name);
  cc.Q();
}

}  // namespace KV_PDF_2D_EXPORT
