// Raster images under perspective: homography, pixel wrappers and the
// resampling of the perspective image.
#include "gi/nodes/GiPerspectiveRasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/rx/ZaError.h"

namespace perspimage_detail {
ZaGePoint2d apply(const ZaGeMatrix2d& m, double x, double y) {
  return {m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2]};
}

/// W x depth bits in whole bytes, rounded up to the alignment.
std::uint32_t scanLineBytes(std::uint32_t width, std::uint32_t depth, std::uint32_t alignment) {
  // Computed in 64 bits so that wide images do not overflow. Ten pixels of 1 bit need 2 bytes,
  // which alignment 4 raises to 4; an alignment of 0 acts as 1.
  const std::uint64_t bytes = (std::uint64_t(width) * depth + 7) / 8;
  const std::uint64_t a = alignment ? alignment : 1;
  return std::uint32_t((bytes + a - 1) / a * a);
}

std::uint32_t clampIndex(double v, std::uint32_t size, bool& clamped) {
  // Truncation goes toward zero, so -0.5 becomes column 0 and is not reported as clamped. size
  // must not be zero.
  const double t = std::trunc(v);
  clamped = !(t >= 0.0 && t <= double(size) - 1.0);  // NaN clamps too
  if (!clamped) return std::uint32_t(t);
  // Positions past the end take the last index; negative ones, and those that are not numbers,
  // take 0.
  return t > 0.0 ? size - 1 : 0;
}

/// A pixel below 24 bits: the value of column x of a scan line.
std::uint32_t readSmall(const std::uint8_t* row, std::uint32_t x, std::uint32_t depth) {
  switch (depth) {
    // The leftmost pixel sits in the highest bit: column 10 is bit 5 of byte 1. Four-bit pixels
    // likewise start in the high half, and 16-bit ones have their low byte first.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu;
    case 8: return row[x];
    case 16: return std::uint32_t(row[2 * x]) | std::uint32_t(row[2 * x + 1]) << 8;
    default: return 0;
  }
}

void writePixel(std::uint8_t* row, std::uint32_t j, std::uint32_t depth, std::uint32_t value) {
  switch (depth) {
    case 1: {
      // Below 8 bits several pixels share a byte, so the neighbours' bits are kept and only this
      // pixel's are replaced.
      const std::uint8_t bit = std::uint8_t(1u << (7 - j % 8));
      row[j / 8] = std::uint8_t((row[j / 8] & ~bit) | ((value & 1u) ? bit : 0));
      break;
    }
    case 4:
      row[j / 2] = j % 2 == 0 ? std::uint8_t((row[j / 2] & 0x0F) | (value & 0x0F) << 4)
                              : std::uint8_t((row[j / 2] & 0xF0) | (value & 0x0F));
      break;
    case 8: row[j] = std::uint8_t(value); break;
    case 16:
    case 24:
    case 32:
      // Low byte first, as readSmall reads it. Bits above the depth fall away: at 24 bits,
      // 0xFF332211 is stored as 0x11, 0x22, 0x33.
      for (std::uint32_t b = 0; b < depth / 8; ++b) row[j * (depth / 8) + b] = std::uint8_t(value >> (8 * b));
      break;
    default: break;
  }
}
}  // namespace perspimage_detail

// ---- homography ----

void ZaHmQuadAndSqrTransforms::set(const ZaGePoint2d corners[4]) {
  // The corners are taken in order round the quad. Corner 0 becomes the origin, and the sides to
  // corners 1 and 3 become the axes of an affine frame; only corner 2 then carries the
  // perspective.
  origin = corners[0];
  const ZaGeVector2d a = corners[1] - corners[0], b = corners[3] - corners[0];
  frame.setToIdentity();
  frame[0][0] = a.x, frame[0][1] = b.x, frame[1][0] = a.y, frame[1][1] = b.y;
  invFrame.setToIdentity();
  const double det = a.x * b.y - b.x * a.y;
  // When the two sides are parallel or have no length there is no inverse, and invFrame stays the
  // identity.
  if (std::fabs(det) > 1e-100) {
    invFrame[0][0] = b.y / det, invFrame[0][1] = -b.x / det;
    invFrame[1][0] = -a.y / det, invFrame[1][1] = a.x / det;
  }
  const ZaGeVector2d c = corners[2] - corners[0];
  const ZaGePoint2d q = perspimage_detail::apply(invFrame, c.x, c.y);
  // q is corner 2 in the frame. For a parallelogram q = (1,1), so G, H, g and h are 0 and the
  // other factors 1, which leaves a plain affine mapping. If q.x or q.y is 0 the divisions give
  // values that are not finite.
  G = (q.y - 1) / q.x, H = (q.x - 1) / q.y, G1 = G + 1, H1 = H + 1;
  const double k = 1 / (q.x + q.y - 1);
  g = (1 - q.y) * k, h = (1 - q.x) * k, g1 = q.x * k, h1 = q.y * k;
}

// Maps the unit square onto the quad: the division by the perspective term makes (1,1) land on
// corner 2.
ZaGePoint2d ZaHmSqrToQuad::sqrToQuad(const ZaGePoint2d& st) const {
  const double d = 1 / (st.x * g + st.y * h + 1);
  const ZaGePoint2d p = perspimage_detail::apply(frame, st.x * g1, st.y * h1);
  return {p.x * d + origin.x, p.y * d + origin.y};
}

// The inverse of sqrToQuad. Corner 1 is (1,0) in the frame, so w = 1 / (G + 1), and multiplying by
// G1 gives exactly (1,0).
ZaGePoint2d ZaHmQuadToSqr::quadToSqr(const ZaGePoint2d& p) const {
  const ZaGePoint2d xy = perspimage_detail::apply(invFrame, p.x - origin.x, p.y - origin.y);
  const double w = 1 / (xy.x * G + xy.y * H + 1);
  return {xy.x * w * G1, xy.y * w * H1};
}

// ---- the pixel wrappers ----

void ZaGiRasterImagePixelsAccessor::init(const ZaGiRasterImage* pSource, std::uint32_t width, std::uint32_t height,
                                         std::uint32_t depth, std::uint32_t scanLineSize) {
  // Size, depth and scan line length are kept here and may differ from the source's; the remaining
  // properties are forwarded to it.
  m_pSource = const_cast<ZaGiRasterImage*>(pSource);
  m_width = width, m_height = height, m_depth = depth, m_scanLineSize = scanLineSize;
}

// This and the forwarding methods below use m_pSource directly, so init has to come first.
ZaGiRasterImage::Units ZaGiRasterImagePixelsAccessor::defaultResolution(double& x, double& y) const {
  return m_pSource->defaultResolution(x, y);
}
std::uint32_t ZaGiRasterImagePixelsAccessor::numColors() const { return m_pSource->numColors(); }
std::uint32_t ZaGiRasterImagePixelsAccessor::transparentColor() const { return m_pSource->transparentColor(); }
std::uint32_t ZaGiRasterImagePixelsAccessor::color(std::uint32_t index) const { return m_pSource->color(index); }
std::uint32_t ZaGiRasterImagePixelsAccessor::paletteDataSize() const { return m_pSource->paletteDataSize(); }
void ZaGiRasterImagePixelsAccessor::paletteData(std::uint8_t* bytes) const { m_pSource->paletteData(bytes); }
const std::uint8_t* ZaGiRasterImagePixelsAccessor::scanLines() const { return m_pSource->scanLines(); }
void ZaGiRasterImagePixelsAccessor::scanLines(std::uint8_t* bytes, std::uint32_t firstLine,
                                              std::uint32_t numLines) const {
  m_pSource->scanLines(bytes, firstLine, numLines);
}
ZaGiRasterImage::PixelFormatInfo ZaGiRasterImagePixelsAccessor::pixelFormat() const {
  return m_pSource->pixelFormat();
}
std::uint32_t ZaGiRasterImagePixelsAccessor::scanLinesAlignment() const { return m_pSource->scanLinesAlignment(); }
ZaGiRasterImage::ImageSource ZaGiRasterImagePixelsAccessor::imageSource() const { return m_pSource->imageSource(); }
ZaGiRasterImage::TransparencyMode ZaGiRasterImagePixelsAccessor::transparencyMode() const {
  return m_pSource->transparencyMode();
}

void ZaGiRasterImagePixelsAccessor::allocScanlines() {
  // The product is formed in 64 bits and refused beyond 32, because the cast below would otherwise
  // cut it and leave a buffer too small for the image.
  const std::uint64_t size = std::uint64_t(m_height) * m_scanLineSize;
  if (size > 0xFFFFFFFFu) throw ZaError(eOutOfMemory);
  m_buffer.resize(std::uint32_t(size));
  m_pPixels = size ? m_buffer.asArrayPtr() : nullptr;
}

void ZaGiRasterImagePixelsAccessor::takeSourcePixels() {
  // If the source exposes its pixels they are used in place, without a copy, and m_pPixels then
  // points into the source's memory. Otherwise they are fetched into this object's own buffer.
  m_pPixels = m_pSource->scanLines();
  if (m_pPixels) return;
  allocScanlines();
  if (m_pPixels) m_pSource->scanLines(m_buffer.asArrayPtr(), 0, m_height);
}

const std::uint8_t* ZaGiRasterImagePixelsEditor::scanLines() const {
  // The buffer is filled on the first request, and its not being empty marks that as done. The
  // const_cast is needed because this happens inside a const method.
  if (m_buffer.isEmpty()) const_cast<ZaGiRasterImagePixelsEditor*>(this)->allocScanlines();
  return m_pPixels;
}

void ZaGiRasterImagePixelsEditor::scanLines(std::uint8_t* bytes, std::uint32_t firstLine,
                                            std::uint32_t numLines) const {
  const std::uint8_t* pixels = scanLines();
  if (!pixels || !bytes || firstLine >= m_height) return;
  numLines = std::min(numLines, m_height - firstLine);
  std::memcpy(bytes, pixels + std::size_t(firstLine) * m_scanLineSize, std::size_t(numLines) * m_scanLineSize);
}

// ---- the perspective image ----

void ZaGiPerspectiveRasterImage::init(const ZaGiRasterImage* pSource, std::uint32_t width, std::uint32_t height,
                                      const ZaGePoint2d corners[4]) {
  // Depth and alignment come from the source, but the scan line length has to be worked out anew
  // because the width may differ.
  const std::uint32_t depth = pSource->colorDepth();
  ZaGiRasterImagePixelsAccessor::init(
      pSource, width, height, depth, perspimage_detail::scanLineBytes(width, depth, pSource->scanLinesAlignment()));
  m_transforms.set(corners);
}

void ZaGiPerspectiveRasterImage::allocScanlines() {
  // The target buffer must exist before resampleBand, which writes into it and returns at once if
  // there are no pixels.
  ZaGiRasterImagePixelsAccessor::allocScanlines();
  ZaStaticRxObject<ZaGiRasterImagePixelsAccessor> source;
  // Wraps the source at its own size and line length, so that resampling sees one pixel pointer
  // whether the source exposes its memory or has to be copied.
  source.init(m_pSource.get(), m_pSource->pixelWidth(), m_pSource->pixelHeight(), m_pSource->colorDepth(),
              m_pSource->scanLineSize());
  source.takeSourcePixels();
  // One band on the calling thread: no thread-pool service is offered here.
  resampleBand(source, 0, m_height);
}

void ZaGiPerspectiveRasterImage::resampleBand(const ZaGiRasterImagePixelsAccessor& source, std::uint32_t first,
                                              std::uint32_t end) {
  using namespace perspimage_detail;
  const std::uint8_t* src = source.pixels();
  const std::uint32_t sw = source.pixelWidth(), sh = source.pixelHeight(), depth = source.colorDepth();
  // The source's line length, not to be mixed up with m_scanLineSize, which steps through the
  // output.
  const std::uint32_t stride = source.scanLineSize();
  // Besides missing pixels, this rules out an empty source, for which clampIndex would have no
  // valid index to return.
  if (!src || !m_pPixels || sw == 0 || sh == 0) return;
  std::uint8_t* dst = m_buffer.asArrayPtr();
  auto sample = [&](double x, double y) {
    bool cx = false, cy = false;
    const std::uint32_t ix = clampIndex(x, sw, cx), iy = clampIndex(y, sh, cy);
    const std::uint8_t* row = src + std::size_t(iy) * stride;
    // 24-bit pixels have no fourth byte, so it is set to full; writePixel later drops it again.
    if (depth == 24) return std::uint32_t(row[3 * ix]) | std::uint32_t(row[3 * ix + 1]) << 8 |
                            std::uint32_t(row[3 * ix + 2]) << 16 | 0xFF000000u;
    std::uint32_t v;
    // Copied bytewise because the row need not be aligned for a 32-bit read.
    std::memcpy(&v, row + 4 * ix, 4);
    // Outside the source the edge colour is repeated but the top byte is cleared, so after
    // blending that byte falls off across the border.
    return (cx || cy) ? (v & 0x00FFFFFFu) : v;
  };
  for (std::uint32_t i = first; i < end && i < m_height; ++i) {
    std::uint8_t* out = dst + std::size_t(i) * m_scanLineSize;
    for (std::uint32_t j = 0; j < m_width; ++j) {
      // Works backwards from each output pixel to the source, so that no output pixel is left out.
      // The 0.5 takes the pixel's centre.
      const ZaGePoint2d st = m_transforms.quadToSqr(ZaGePoint2d(j + 0.5, i + 0.5));
      const double c = st.x * sw, o = st.y * sh;
      std::uint32_t value = 0;
      // Small depths take the single nearest pixel without blending, since a mix of palette
      // indices would name an unrelated colour.
      if (depth < 24) {
        bool cx = false, cy = false;
        const std::uint32_t x = clampIndex(c, sw, cx), y = clampIndex(o, sh, cy);
        value = readSmall(src + std::size_t(y) * stride, x, depth);
      } else if (depth == 24 || depth == 32) {
        const double x0 = std::trunc(c), y0 = std::trunc(o);
        double fx = c - x0, fy = o - y0;
        // Truncation toward zero leaves a negative remainder left of or above the image: -0.25
        // gives x0 = 0 and fx = -0.25, which becomes 0.75.
        if (fx < 0) fx += 1;
        if (fy < 0) fy += 1;
        // Degenerate corners give undefined positions: those fall on edge pixels.
        if (!std::isfinite(fx)) fx = 0;
        if (!std::isfinite(fy)) fy = 0;
        const std::uint32_t s[4] = {sample(x0, y0), sample(x0 + 1, y0), sample(x0, y0 + 1), sample(x0 + 1, y0 + 1)};
        // Bilinear weights in 256ths: fx = 0.25 and fy = 0.5 give 96, 32, 96 and 32. Rounding down
        // keeps their sum at 256 or less, so a blended byte cannot exceed 255.
        const std::uint32_t w[4] = {std::uint32_t((1 - fx) * (1 - fy) * 256), std::uint32_t(fx * (1 - fy) * 256),
                                    std::uint32_t((1 - fx) * fy * 256), std::uint32_t(fx * fy * 256)};
        // Each byte is blended by itself, so nothing carries into its neighbour. With those
        // weights, bytes 100, 200, 100, 200 sum to 32000, and the shift by 8 gives 125.
        for (std::uint32_t b = 0; b < 4; ++b) {
          std::uint32_t sum = 0;
          for (int k = 0; k < 4; ++k) sum += w[k] * ((s[k] >> (8 * b)) & 0xFFu);
          value |= ((sum >> 8) & 0xFFu) << (8 * b);
        }
      }
      writePixel(out, j, m_depth, value);
    }
  }
}
