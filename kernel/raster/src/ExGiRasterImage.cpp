// The in-memory raster image of the raster services and the view that
// shows a red-first image blue first.
#include "raster/ExGiRasterImage.h"

#include <algorithm>
#include <new>

#include "runtime/rx/ZaError.h"

namespace zaraster_image {
/// Whether the format is 24 or 32 bits of 8-bit channels with red and blue
/// at 0 and 16 (either way round) and green at 8; 32 bits add alpha at 24.
bool swappable(const ZaGiRasterImage::PixelFormatInfo& f) {
  const bool eight = f.numRedBits == 8 && f.numGreenBits == 8 && f.numBlueBits == 8 && f.greenOffset == 8;
  const bool ends = (f.redOffset == 0 && f.blueOffset == 16) || (f.redOffset == 16 && f.blueOffset == 0);
  if (!eight || !ends) return false;
  if (f.bitsPerPixel == 24) return true;
  // At 32 bits the alpha byte must be the fourth, so that exchanging red and blue leaves it in
  // place.
  return f.bitsPerPixel == 32 && f.alphaOffset == 24 && f.numAlphaBits == 8;
}
}  // namespace zaraster_image

void ZaExGiRasterImage::setRgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgbTopDown) {
  setSize(width, height, 24);
  const std::uint32_t line = scanLineSize();
  resizeRows(std::size_t(line) * height);
  // resize keeps old bytes, so without this the padding at the line ends could carry parts of an
  // earlier picture.
  std::fill(m_rows.begin(), m_rows.end(), 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* from = rgbTopDown + std::size_t(height - 1 - y) * width * 3;
    std::uint8_t* to = m_rows.data() + std::size_t(y) * line;
    for (std::uint32_t x = 0; x < width; ++x)
      to[3 * x] = from[3 * x + 2], to[3 * x + 1] = from[3 * x + 1], to[3 * x + 2] = from[3 * x];
  }
}

// Leaves the pixel buffer alone; the caller has to resize the rows to match.
void ZaExGiRasterImage::setSize(std::uint32_t width, std::uint32_t height, std::uint16_t depth) {
  m_width = width, m_height = height, m_depth = depth;
}

// Turns the library's allocation failure into the error that users of the image classes expect.
void ZaExGiRasterImage::resizeRows(std::size_t bytes) {
  try {
    m_rows.resize(bytes);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
}

void ZaExGiRasterImage::getColorAt(std::uint32_t x, std::uint32_t y, std::uint8_t& b, std::uint8_t& g,
                                   std::uint8_t& r) const {
  // The byte that holds the pixel: at 4 bits, x = 3 gives 12 / 8 = 1. The caller keeps x and y
  // inside the picture.
  const std::uint8_t* p = m_rows.data() + std::size_t(y) * scanLineSize() + std::size_t(x) * m_depth / 8;
  if (m_depth == 24) {
    b = p[0], g = p[1], r = p[2];
    return;
  }
  // Paletted depths of 1, 2, 4 and 8 bits, with the leftmost pixel in the highest bits. At 4 bits
  // and x = 3, k is 2 and the shift 4 * (2 - 1 - 1) = 0, so the index is the low half of the byte.
  const std::uint32_t k = 8 / m_depth, index = (*p >> (m_depth * (k - 1 - x % k))) & ((1u << m_depth) - 1);
  if (4 * index + 3 >= m_palette.length()) throw ZaError_InvalidIndex();
  b = m_palette[4 * index], g = m_palette[4 * index + 1], r = m_palette[4 * index + 2];
}

ZaGiRasterImage::Units ZaExGiRasterImage::defaultResolution(double& x, double& y) const {
  x = m_xRes, y = m_yRes;
  return Units(m_unit);
}

std::uint32_t ZaExGiRasterImage::color(std::uint32_t index) const {
  // Computed in 64 bits, since an index of 0x40000000 times 4 would wrap to 0 in 32 bits and pass
  // the check.
  if (std::uint64_t(index) * 4 + 3 >= m_palette.length()) throw ZaError_InvalidIndex();
  const std::uint8_t* e = m_palette.getPtr() + 4 * index;
  // Entries are stored blue first, the word has red lowest: the bytes 255 0 0 0 give 0x00FF0000.
  return e[2] | e[1] << 8 | e[0] << 16 | std::uint32_t(e[3]) << 24;
}

// The target must have room for the whole palette, four bytes an entry.
void ZaExGiRasterImage::paletteData(std::uint8_t* bytes) const {
  std::copy_n(m_palette.getPtr(), m_palette.length(), bytes);
}

void ZaExGiRasterImage::scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const {
  const std::size_t line = scanLineSize();
  // The 64-bit sum cannot wrap for huge line numbers. The second test is needed because setSize
  // can change the height without the rows following.
  if (std::uint64_t(firstLine) + numLines > m_height || line * (firstLine + std::size_t(numLines)) > m_rows.size())
    throw ZaError_InvalidIndex();
  std::copy_n(m_rows.data() + line * firstLine, line * numLines, bytes);
}

ZaGiRasterImage::PixelFormatInfo ZaExGiRasterImage::pixelFormat() const {
  // For a paletted image the record describes the palette entries, blue first in four bytes, and
  // not the indices.
  if (numColors() != 0 || m_depth == 32) return PixelFormatInfo{16, 8, 8, 8, 0, 8, 24, 8, 32};
  if (m_depth == 24) return PixelFormatInfo{16, 8, 8, 8, 0, 8, 0, 0, 24};
  if (m_depth == 16) return PixelFormatInfo{10, 5, 5, 5, 0, 5, 0, 0, 16};
  // A paletted depth without a palette gets the default record.
  return PixelFormatInfo{};
}

ZaRxObjectPtr ZaExGiRasterImage::clone() const {
  ZaSmartPtr<ZaExGiRasterImage> copy = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  // copyFrom takes over m_module as well, so the release has to come after it.
  copy->copyFrom(this);
  copy->m_module.release();  // a clone does not keep the module loaded
  return ZaRxObjectPtr(copy.get());
}

void ZaExGiRasterImage::copyFrom(const ZaRxObject* source) {
  const auto* from = dynamic_cast<const ZaExGiRasterImage*>(source);
  // Null and raster images of other classes are refused too, since the private fields are read
  // directly.
  if (!from) throw ZaError_NotThatKindOfClass(source ? source->isA() : nullptr, ZaGiRasterImage::desc());
  if (from == this) return;
  m_width = from->m_width, m_height = from->m_height, m_depth = from->m_depth;
  m_xRes = from->m_xRes, m_yRes = from->m_yRes, m_unit = from->m_unit;
  std::vector<std::uint8_t> rows;
  try {
    rows = from->m_rows;
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  m_rows.swap(rows);
  m_palette = from->m_palette;
  m_source = from->m_source, m_fileName = from->m_fileName;
  m_transparency = from->m_transparency, m_transparentColor = from->m_transparentColor;
  m_module = from->m_module;
}

void ZaGiSwappedRBImage::paletteData(std::uint8_t* bytes) const {
  for (std::uint32_t i = 0, n = numColors(); i < n; ++i, bytes += 4) {
    const std::uint32_t c = color(i);
    // The word's low byte goes third: 0x000000FF is written as 0 0 255 0. The fourth byte is 0
    // whatever the word's top byte holds.
    bytes[0] = std::uint8_t(c >> 16), bytes[1] = std::uint8_t(c >> 8), bytes[2] = std::uint8_t(c), bytes[3] = 0;
  }
}

// Above 8 bits the exchanged bytes exist nowhere in memory, so null sends callers to the copying
// overload. Up to 8 bits the pixels are palette indices, which the exchange does not touch.
const std::uint8_t* ZaGiSwappedRBImage::scanLines() const {
  return m_image->colorDepth() > 8 ? nullptr : m_image->scanLines();
}

void ZaGiSwappedRBImage::scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const {
  if (m_image->colorDepth() <= 8) return m_image->scanLines(bytes, firstLine, numLines);
  const PixelFormatInfo f = m_image->pixelFormat();
  const std::uint32_t line = scanLineSize(), step = m_image->colorDepth() / 8, width = pixelWidth();
  // Bit offsets become byte positions within the pixel: red at 0 and blue at 16 give 0 and 2, so
  // the pixel 10 20 30 comes out as 30 20 10.
  const std::uint32_t red = f.redOffset / 8, blue = f.blueOffset / 8;
  std::vector<std::uint8_t> row(line);
  for (std::uint32_t r = 0; r < numLines; ++r) {
    m_image->scanLines(row.data(), firstLine + r, 1);
    std::uint8_t* to = bytes + std::size_t(r) * line;
    // Copying the whole line first brings along green, alpha and the padding; only red and blue
    // are then exchanged in place.
    std::copy_n(row.data(), line, to);
    for (std::uint32_t x = 0; x < width && red < step && blue < step; ++x)
      std::swap(to[x * step + red], to[x * step + blue]);
  }
}

ZaGiRasterImage::PixelFormatInfo ZaGiSwappedRBImage::pixelFormat() const {
  PixelFormatInfo f = m_image->pixelFormat();
  // A layout whose red and blue are not whole bytes at the two expected places gets the default
  // record instead of a wrong one.
  if (!zaraster_image::swappable(f)) return PixelFormatInfo{};
  std::swap(f.redOffset, f.blueOffset);
  // swappable does not look at the alpha fields at 24 bits, so leftovers from the source record
  // are cleared here.
  if (f.bitsPerPixel == 24) f.alphaOffset = f.numAlphaBits = 0;
  return f;
}
