/*
 * Draws lines, circles, flat, shaded and textured triangles into a 24-bit image in memory, three
 * bytes per pixel with blue first. When the device is not valid, update has initMetrics size the
 * buffer, reset the clip rectangle and paint the background before the base class update runs.
 * Lines and circles go pixel by pixel through putPixelAt or putPixelAlias, which test the clip
 * rectangle and the optional mask before putPixel blends; filled triangles hand the same buffer,
 * clip and mask to a ZaGsTriangleRenderer. Textured triangles and putTexel draw nothing until
 * setRasterImage has prepared the texture pixels, palette and blit function. The finished pixels
 * are copied out by scanLines and getSnapShot.
 */
#include "raster/GsBitmapVectorizeDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "GsTriangleScan.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "raster/GsTriangleRenderer.h"
#include "raster/RasterProcessingServices.h"

namespace {
// Colours are packed with red in bits 0 to 7, then green, blue and, in the top byte, alpha, so
// shifts of 0, 8, 16 and 24 pick them in that order.
std::uint8_t channel(std::uint32_t color, int shift) { return std::uint8_t((color >> shift) & 0xFF); }

// Divides by 256 rather than 255, so a weight of 255 may stop just short of the source: d 255, s
// 0, a 255 gives 255 - (65025 >> 8) = 1. That is why putPixel copies the colour outright at full
// alpha.
std::uint8_t blend(std::uint8_t d, std::uint8_t s, int a) { return std::uint8_t(int(d) - (((int(d) - int(s)) * a) >> 8)); }

/// Halves up, saturating at 2^31 either way (not-a-number gives 0), so
/// that squares of the results still fit 64 bits.
std::int64_t roundHalfUpWide(double v) {
  // 2^31 squares to 2^62, which is the headroom that draw_filled_circle relies on when it squares
  // a radius.
  constexpr double kFar = 2147483648.0;
  // The range test is negated so that not-a-number, which fails both comparisons, also lands here
  // and falls through to 0.
  if (!(v > -kFar && v < kFar)) return v > 0.0 ? std::int64_t(kFar) : v < 0.0 ? -std::int64_t(kFar) : 0;
  const double f = std::floor(v);
  // Compares the fraction with one half instead of taking floor(v + 0.5), whose addition can
  // itself round up for values just below one half. 2.5 gives 3 and -2.5 gives -2.
  return std::int64_t(v - f >= 0.5 ? f + 1.0 : f);
}

std::int32_t roundHalfUp(double v) {
  // The wide result can be 2^31, one more than INT32_MAX, so it is clamped before narrowing.
  return std::int32_t(std::clamp<std::int64_t>(roundHalfUpWide(v), INT32_MIN, INT32_MAX));
}

bool fitsInt32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Moves the end of a segment outside `bound` onto it; false when both ends
// lie beyond it or the other coordinate leaves the 32-bit range.
bool clipEnd(std::int64_t& c0, std::int64_t& o0, std::int64_t& c1, std::int64_t& o1, std::int64_t bound,
             bool below) {
  // c is the coordinate being clipped and o the one that follows it. A point exactly on the bound
  // counts as inside.
  const bool out0 = below ? c0 < bound : c0 > bound, out1 = below ? c1 < bound : c1 > bound;
  if (out0 && out1) return false;
  // Ends a full 32-bit range apart make products of 64 bits and more.
  auto at = [&] { return __int128(o1 - o0) * (bound - c0) / (c1 - c0) + o0; };
  // Here exactly one end is outside, so c0 and c1 differ and the division in at() cannot be by
  // zero. With ends (0, 0) and (10, 20) and a lower bound of 4, the first end becomes (4, 8).
  if (out0 || out1) {
    const __int128 o = at();
    if (o < std::numeric_limits<std::int32_t>::min() || o > std::numeric_limits<std::int32_t>::max()) return false;
    (out0 ? o0 : o1) = std::int64_t(o), (out0 ? c0 : c1) = bound;
  }
  // This also runs when nothing was clipped, so success means that both o values fit 32 bits
  // whichever path was taken.
  return fitsInt32(o0) && fitsInt32(o1);
}

// Moves an end outside a bound onto it, the other coordinate following the
// segment; false when both ends are beyond the bound.
bool clipEndDouble(double& c, double& o, double cOther, double oOther, double bound, bool below) {
  // Adjusts the first end passed and leaves the other as it is, so a caller clips a whole segment
  // by calling again with the ends exchanged.
  const bool out = below ? c < bound : c > bound;
  const bool otherOut = below ? cOther < bound : cOther > bound;
  if (out && otherOut) return false;
  if (out) {
    // o has to be worked out before c is overwritten, because the interpolation uses the old c.
    // The other end is inside, so cOther - c is not zero.
    o = o + (oOther - o) * (bound - c) / (cOther - c);
    c = bound;
  }
  return true;
}

// Keeps the sign of v: 3.25 gives 0.25 and -3.25 gives -0.25.
double frac(double v) { return v - std::trunc(v); }
}  // namespace

void putPixel(std::uint8_t* pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
  if (alpha == 0) return;
  if (alpha == 255) {
    pixel[0] = blue, pixel[1] = green, pixel[2] = red;
    return;
  }
  pixel[0] = blend(pixel[0], blue, alpha);
  pixel[1] = blend(pixel[1], green, alpha);
  pixel[2] = blend(pixel[2], red, alpha);
}

ZaGsBitmapVectorizeDevice::~ZaGsBitmapVectorizeDevice() { clearRasterImage(); }

// Resets the clip rectangle to the whole image, so a region set earlier through setClipRegion is
// lost and has to be set again afterwards.
void ZaGsBitmapVectorizeDevice::initMetrics() {
  ZaGsDCRect output;
  getSize(output);
  m_width = std::uint32_t(std::abs(output.m_maxX - output.m_minX));
  m_height = std::uint32_t(std::abs(output.m_maxY - output.m_minY));
  // The clip rectangle is in buffer rows and includes its maximum column and row. A zero width or
  // height leaves a maximum of -1, which lets no pixel through.
  m_clip = ZaGsDCRect{0, 0, std::int64_t(m_width) - 1, std::int64_t(m_height) - 1};
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (120 + 31) / 32
  // * 4 gives 16.
  m_scanLineSize = ((m_width * 24 + 31) / 32) * 4;
  m_buffer.resize(std::size_t(m_scanLineSize) * m_height);
  // An empty buffer is recorded as a null m_pixels, the condition that the drawing and copying
  // methods test before touching memory.
  m_pixels = m_buffer.empty() ? nullptr : m_buffer.data();
  std::uint32_t fill = getBackgroundColor();
  ZaColorConverterCallback* converter = getColorConverter();
  if (converter && converter->convertBackgroundColor()) fill = converter->convert(fill);
  for (std::uint32_t row = 0; row < m_height; ++row)
    for (std::uint32_t column = 0; column < m_width; ++column) {
      std::uint8_t* p = pixelAt(column, row);
      p[0] = channel(fill, 16), p[1] = channel(fill, 8), p[2] = channel(fill, 0);
    }
}

void ZaGsBitmapVectorizeDevice::update(ZaGsDCRect* updatedRect) {
  // The buffer and clip rectangle must be ready before the base class update, so a device that is
  // not valid is sized and filled first. This discards the earlier picture.
  if (!isValid()) {
    initMetrics();
    invalidate();
  }
  ZaGsBaseVectorizeDevice::update(updatedRect);
}

// Turns a rectangle in device y into buffer rows with row = height - y, which exchanges the roles
// of the two y limits. With a height of 100, y from 10 to 20 becomes rows 80 to 90, both included.
// It needs m_height, so initMetrics has to come first.
void ZaGsBitmapVectorizeDevice::setClipRegion(const ZaGsDCRect& rect) {
  const std::int64_t h = m_height;
  m_clip = ZaGsDCRect{rect.m_minX, h - std::max(rect.m_minY, rect.m_maxY), rect.m_maxX,
                      h - std::min(rect.m_minY, rect.m_maxY)};
  if (m_clip.m_maxX < m_clip.m_minX) std::swap(m_clip.m_minX, m_clip.m_maxX);
  // Cutting to the image is what keeps later pixel addresses inside the buffer. A region wholly
  // outside ends with a minimum above its maximum, which the per-pixel tests treat as empty.
  m_clip.m_minX = std::max<std::int64_t>(m_clip.m_minX, 0);
  m_clip.m_minY = std::max<std::int64_t>(m_clip.m_minY, 0);
  m_clip.m_maxX = std::min<std::int64_t>(m_clip.m_maxX, std::int64_t(m_width) - 1);
  m_clip.m_maxY = std::min<std::int64_t>(m_clip.m_maxY, h - 1);
}

// Stores the pointer and does not copy the mask, so the caller must keep width * height bytes
// alive while drawing goes on. draw_clip_triangle also writes through this pointer. Passing null
// turns masking off.
void ZaGsBitmapVectorizeDevice::setNRCClipping(std::int64_t originX, std::int64_t originY, std::uint32_t width,
                                               std::uint32_t height, std::uint8_t* mask) {
  m_maskOriginX = originX, m_maskOriginY = originY;
  m_maskWidth = width, m_maskHeight = height;
  m_mask = mask;
}

bool ZaGsBitmapVectorizeDevice::maskAllows(std::int64_t column, std::int64_t row) const {
  if (!m_mask) return true;
  const std::int64_t x = column - m_maskOriginX, y = row - m_maskOriginY;
  // With a mask set, pixels outside its rectangle are refused, just like those with a zero byte.
  if (x < 0 || y < 0 || x >= std::int64_t(m_maskWidth) || y >= std::int64_t(m_maskHeight)) return false;
  // The mask has one byte per pixel and no row padding, so its width is also its row pitch. Any
  // nonzero value lets the pixel through.
  return m_mask[y * std::int64_t(m_maskWidth) + x] != 0;
}

// Takes a buffer row, not a device y; callers convert first. The clip test must come before
// pixelAt, since it is what bounds the address.
void ZaGsBitmapVectorizeDevice::putPixelAt(std::int64_t column, std::int64_t row, std::uint32_t color) {
  if (column < m_clip.m_minX || column > m_clip.m_maxX || row < m_clip.m_minY || row > m_clip.m_maxY) return;
  if (!m_pixels || !maskAllows(column, row)) return;
  putPixel(pixelAt(column, row), channel(color, 0), channel(color, 8), channel(color, 16), channel(color, 24));
}

void ZaGsBitmapVectorizeDevice::draw_line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                          std::uint32_t color) {
  // Everything is widened to 64 bits before the flip and the subtractions, because the full 32-bit
  // range of y would overflow 32-bit arithmetic.
  std::int64_t c0 = x0, c1 = x1, r0 = std::int64_t(m_height) - y0, r1 = std::int64_t(m_height) - y1;
  // Clipping the ends first bounds the number of steps below by the clip rectangle instead of by
  // the length of the line. The stepping then runs between the clipped ends.
  if (!clipEnd(c0, r0, c1, r1, m_clip.m_minX, true) || !clipEnd(c0, r0, c1, r1, m_clip.m_maxX, false) ||
      !clipEnd(r0, c0, r1, c1, m_clip.m_minY, true) || !clipEnd(r0, c0, r1, c1, m_clip.m_maxY, false))
    return;
  const std::int64_t dx = std::abs(c1 - c0), dr = std::abs(r1 - r0);
  const std::int64_t sx = c1 >= c0 ? 1 : -1, sr = r1 >= r0 ? 1 : -1;
  const bool rowMajor = dx < dr;
  const std::int64_t major = rowMajor ? dr : dx, minor = rowMajor ? dx : dr;
  // Integer midpoint stepping: the sign of decision says whether the minor coordinate moves too,
  // and a tie at 0 does not move it. With major 5 and minor 2 it starts at -1, and the minor
  // offsets come out as 0, 0, 1, 1, 2, 2.
  std::int64_t decision = 2 * minor - major, c = c0, r = r0;
  for (std::int64_t step = 0;; ++step) {
    putPixelAt(c, r, color);
    // Leaving after the plot and before the advance draws major + 1 pixels, so both ends are
    // included and a line of zero length still gives one pixel.
    if (step == major) break;
    if (decision >= 1) {
      (rowMajor ? c : r) += rowMajor ? sx : sr;
      decision += 2 * minor - 2 * major;
    } else {
      decision += 2 * minor;
    }
    (rowMajor ? r : c) += rowMajor ? sr : sx;
  }
}

void ZaGsBitmapVectorizeDevice::putPixelAlias(std::int32_t column, std::int32_t row, std::uint8_t red,
                                              std::uint8_t green, std::uint8_t blue, std::uint8_t alpha,
                                              double coverage) {
  if (column < m_clip.m_minX || column > m_clip.m_maxX || row < m_clip.m_minY || row > m_clip.m_maxY) return;
  if (!m_pixels || !maskAllows(column, row)) return;
  // Coverage scales the alpha of the colour and the result is cut to a whole number: 0.5 of alpha
  // 255 gives 127. Zero or negative weights draw nothing.
  const int w = int(coverage * alpha);
  if (w <= 0) return;
  putPixel(pixelAt(column, row), red, green, blue, std::uint8_t(w > 254 ? 255 : w));
}

void ZaGsBitmapVectorizeDevice::draw_lineAntiAlias(double x0, double y0, double x1, double y1,
                                                   std::uint32_t color) {
  // Infinities and not-a-number would slip through the clipping comparisons or spoil its
  // arithmetic, and would then reach the integer conversions below.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  double r0 = double(m_height) - y0, r1 = double(m_height) - y1;
  const double minC = double(m_clip.m_minX), maxC = double(m_clip.m_maxX);
  const double minR = double(m_clip.m_minY), maxR = double(m_clip.m_maxY);
  // Eight calls: each of the two ends against each of the four sides. Once they succeed the
  // coordinates are close to the clip rectangle, so converting them to 32-bit integers is well
  // defined.
  if (!clipEndDouble(x0, r0, x1, r1, minC, true) || !clipEndDouble(x0, r0, x1, r1, maxC, false) ||
      !clipEndDouble(x1, r1, x0, r0, minC, true) || !clipEndDouble(x1, r1, x0, r0, maxC, false) ||
      !clipEndDouble(r0, x0, r1, x1, minR, true) || !clipEndDouble(r0, x0, r1, x1, maxR, false) ||
      !clipEndDouble(r1, x1, r0, x0, minR, true) || !clipEndDouble(r1, x1, r0, x0, maxR, false))
    return;
  const bool columnMajor = std::abs(x1 - x0) > std::abs(r1 - r0);
  // Along the major axis a, across it b; plot(a, b) maps back.
  double a0 = columnMajor ? x0 : r0, b0 = columnMajor ? r0 : x0;
  double a1 = columnMajor ? x1 : r1, b1 = columnMajor ? r1 : x1;
  // The loop further down counts upward, so the ends are ordered along the major axis, with b0 and
  // b1 exchanged to match.
  if (a1 < a0) std::swap(a0, a1), std::swap(b0, b1);
  const std::uint8_t red = channel(color, 0), green = channel(color, 8), blue = channel(color, 16);
  const std::uint8_t alpha = channel(color, 24);
  auto plot = [&](std::int32_t a, std::int32_t b, double coverage) {
    if (columnMajor) putPixelAlias(a, b, red, green, blue, alpha, coverage);
    else putPixelAlias(b, a, red, green, blue, alpha, coverage);
  };
  // The gradient is the change in b per step of a. It is set to 0 when the ends coincide, which
  // avoids dividing zero by zero.
  const double g = a1 == a0 ? 0.0 : (b1 - b0) / (a1 - a0);
  const auto c1 = std::int32_t(std::trunc(a0 + 0.5));
  // e is the line's height at the whole position c1, not at a0, and gap weights the end pixels by
  // how much of that column the line covers. For a0 = 2.25, c1 is 2 and gap is 1 - 0.75 = 0.25.
  const double e = b0 + g * (c1 - a0), gap = 1.0 - frac(a0 + 0.5);
  // The weight is shared between the two pixels that straddle the line: e = 3.25 puts 0.75 on 3
  // and 0.25 on 4, both multiplied by gap.
  plot(c1, std::int32_t(std::trunc(e)), (1.0 - frac(e)) * gap);
  plot(c1, std::int32_t(std::trunc(e)) + 1, frac(e) * gap);
  const auto c2 = std::int32_t(std::trunc(a1 + 0.5));
  // The far end is covered from the left edge of its pixel, so its weight is the fraction itself:
  // a1 = 6.75 gives c2 = 7 and gap2 = 0.25.
  const double e2 = b1 + g * (c2 - a1), gap2 = frac(a1 + 0.5);
  plot(c2, std::int32_t(std::trunc(e2)), (1.0 - frac(e2)) * gap2);
  plot(c2, std::int32_t(std::trunc(e2)) + 1, frac(e2) * gap2);
  double v = e + g;
  // Both end positions were plotted above, so the loop runs strictly between them, with v starting
  // one gradient step past e.
  for (std::int32_t c = c1 + 1; c < c2; ++c, v += g) {
    plot(c, std::int32_t(std::trunc(v)), 1.0 - frac(v));
    plot(c, std::int32_t(std::trunc(v)) + 1, frac(v));
  }
}

// Builds a thick line from a rectangle, drawn as two triangles, and a filled circle at both ends
// for round caps. Coinciding ends have no direction to offset from, so they give a single circle.
void ZaGsBitmapVectorizeDevice::draw_lwLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                            std::int32_t width, std::uint32_t color) {
  const double dx = double(x1) - x0, dy = double(y1) - y0, h = width * 0.5;
  if (dx * dx + dy * dy > 1e-10) {
    const double length = std::sqrt(dx * dx + dy * dy);
    // (nx, ny) is the unit normal. For (0, 0) to (10, 0) with width 4 it is (0, 1), and the
    // corners are (0, 2), (10, 2), (10, -2) and (0, -2).
    const double nx = -dy / length, ny = dx / length;
    const std::int32_t ax = roundHalfUp(x0 + h * nx), ay = roundHalfUp(y0 + h * ny);
    const std::int32_t bx = roundHalfUp(x1 + h * nx), by = roundHalfUp(y1 + h * ny);
    const std::int32_t cx = roundHalfUp(x1 - h * nx), cy = roundHalfUp(y1 - h * ny);
    const std::int32_t ex = roundHalfUp(x0 - h * nx), ey = roundHalfUp(y0 - h * ny);
    // The corners run around the rectangle as a, b, c, e, so both triangles share the diagonal
    // from a to c.
    draw_triangle(ax, ay, bx, by, cx, cy, color);
    draw_triangle(ax, ay, cx, cy, ex, ey, color);
    draw_filled_circle(x0, y0, h, color);
  }
  draw_filled_circle(x1, y1, h, color);
}

void ZaGsBitmapVectorizeDevice::draw_filled_circle(std::int32_t x, std::int32_t y, double radius,
                                                   std::uint32_t color) {
  const std::int64_t d = roundHalfUpWide(2.0 * radius);
  if (d < 2) {
    // A diameter below 2 collapses to one pixel, on the row c - 1 that holds the widest chord of
    // larger circles.
    putPixelAt(x, std::int64_t(m_height) - 1 - y, color);
    return;
  }
  // The radius is a whole number, so an odd diameter loses its half: a diameter of 5 gives r = 2.
  const std::int64_t r = d / 2, c = std::int64_t(m_height) - y;
  if (x - r > m_clip.m_maxX || x + r < m_clip.m_minX || c - r > m_clip.m_maxY || c + r < m_clip.m_minY) return;
  // Draws one horizontal run, k rows away from the widest. For r = 5 and k = 3 the length is 2 *
  // sqrt(16) = 8, which fills columns x - 4 to x + 4, both included.
  auto chord = [&](std::int64_t row, std::int64_t k) {
    const std::int64_t e = roundHalfUpWide(2.0 * std::sqrt(double(r * r - k * k)));
    if (e <= 0 || row < m_clip.m_minY || row > m_clip.m_maxY) return;
    const std::int64_t from = std::max<std::int64_t>(x - e / 2, m_clip.m_minX);
    const std::int64_t to = std::min<std::int64_t>(x - e / 2 + e, m_clip.m_maxX);
    for (std::int64_t column = from; column <= to; ++column) putPixelAt(column, row, color);
  };
  // Only the chords on the clip rectangle's rows: rows c - 1 - k above
  // the widest, c - 1 + k below it.
  for (std::int64_t k = std::min(r - 1, c - 1 - m_clip.m_minY); k >= std::max<std::int64_t>(0, c - 1 - m_clip.m_maxY);
       --k)
    chord(c - 1 - k, k);
  // Starts at 1 because the loop above already drew the widest row at k = 0; drawing it again
  // would blend a translucent colour twice.
  for (std::int64_t k = std::max<std::int64_t>(1, m_clip.m_minY - c + 1); k <= std::min(r - 1, m_clip.m_maxY - c + 1);
       ++k)
    chord(c - 1 + k, k);
}

// Hands over this device's state as plain values and borrowed pointers, so the renderer must not
// outlive the buffer or the mask. The triangle methods build a fresh renderer for each call and
// thus see the current clip.
void ZaGsBitmapVectorizeDevice::fillRenderer(ZaGsTriangleRenderer& renderer) const {
  renderer.m_width = std::int32_t(m_width);
  renderer.m_height = m_height;
  renderer.m_pitch = std::int32_t(m_scanLineSize);
  renderer.m_pixels = m_pixels;
  renderer.m_clipXMin = m_clip.m_minX;
  // The device keeps inclusive limits while the renderer gets a maximum one past the last column;
  // the y maximum below follows the same pattern.
  renderer.m_clipXMax = m_clip.m_maxX + 1;
  // The y limits run opposite to buffer rows: with a height of 100, rows 80 to 90 become a minimum
  // of 9 and a maximum of 20.
  renderer.m_clipYMin = std::int64_t(m_height) - 1 - m_clip.m_maxY;
  renderer.m_clipYMax = std::int64_t(m_height) - m_clip.m_minY;
  renderer.m_maskXOrigin = m_maskOriginX;
  renderer.m_maskYOrigin = m_maskOriginY;
  renderer.m_maskPitch = std::int32_t(m_maskWidth);
  renderer.m_maskHeight = std::int32_t(m_maskHeight);
  renderer.m_mask = m_mask;
}

void ZaGsBitmapVectorizeDevice::draw_triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                              std::int32_t x2, std::int32_t y2, std::uint32_t color) {
  if (!m_pixels) return;
  ZaGsTriangleRenderer renderer;
  fillRenderer(renderer);
  // m_precision chooses between the renderer's own flat fill and the scan conversion below, which
  // uses the Prec edges for longer spans.
  if (!m_precision) return renderer.renderTriangleFlat(x0, y0, x1, y1, x2, y2, color);
  using namespace zaraster_tri;
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  if (rejected(renderer, xs, ys)) return;
  // The numbers in b0, b1 and b2 follow the byte order of a pixel, so red, the low byte of color,
  // becomes b2.
  const auto b2 = std::uint8_t(color), b1 = std::uint8_t(color >> 8), b0 = std::uint8_t(color >> 16);
  const auto alpha = std::uint8_t(color >> 24);
  auto precise = [&](R::rEdgeFlatPrec& l, R::rEdgeFlatPrec& r, std::int64_t y, std::int64_t n) {
    renderer.blitTriangleFlatPrec(l, r, y, n, b2, b1, b0, alpha);
  };
  // One-scan spans keep the fixed-point fill.
  auto fixed = spanFill<R::rEdgeFlat>([&](R::rEdgeFlat& l, R::rEdgeFlat& r, std::int64_t y, std::int64_t n) {
    renderer.blitTriangleFlat(l, r, y, n, b2, b1, b0, alpha);
  });
  scanConvert<R::rEdgeFlatPrec>(renderer, flatVertex(x0, y0), flatVertex(x1, y1), flatVertex(x2, y2), precise,
                                OneScan<decltype(fixed)>{fixed});
}

void ZaGsBitmapVectorizeDevice::draw_gouraud_triangle(std::int32_t x0, std::int32_t y0, std::uint32_t c0,
                                                      std::int32_t x1, std::int32_t y1, std::uint32_t c1,
                                                      std::int32_t x2, std::int32_t y2, std::uint32_t c2,
                                                      std::uint8_t alpha) {
  if (!m_pixels) return;
  ZaGsTriangleRenderer renderer;
  fillRenderer(renderer);
  if (!m_precision) return renderer.renderTriangleGouraud(x0, y0, c0, x1, y1, c1, x2, y2, c2, alpha);
  using namespace zaraster_tri;
  const std::int32_t xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  if (rejected(renderer, xs, ys)) return;
  auto precise = [&](R::rEdgeGouraudPrec& l, R::rEdgeGouraudPrec& r, std::int64_t y, std::int64_t n) {
    // The one alpha applies to the triangle as a whole and is passed beside the interpolated
    // edges.
    renderer.blitTriangleGouraudPrec(l, r, y, n, alpha);
  };
  auto fixed = spanFill<R::rEdgeGouraud>([&](R::rEdgeGouraud& l, R::rEdgeGouraud& r, std::int64_t y, std::int64_t n) {
    renderer.blitTriangleGouraud(l, r, y, n, alpha);
  });
  scanConvert<R::rEdgeGouraudPrec>(renderer, gouraudVertex(x0, y0, c0), gouraudVertex(x1, y1, c1),
                                   gouraudVertex(x2, y2, c2), precise, OneScan<decltype(fixed)>{fixed});
}

void ZaGsBitmapVectorizeDevice::draw_textured_triangle(std::int32_t x0, std::int32_t y0, const ZaGePoint3d& p0,
                                                       std::int32_t x1, std::int32_t y1, const ZaGePoint3d& p1,
                                                       std::int32_t x2, std::int32_t y2, const ZaGePoint3d& p2,
                                                       std::uint8_t alpha) {
  // The short form clamps at the image edges and sends the points through m_textureMatrix.
  draw_textured_triangle(x0, y0, p0, x1, y1, p1, x2, y2, p2, false, false, alpha);
}

void ZaGsBitmapVectorizeDevice::draw_textured_triangle(std::int32_t x0, std::int32_t y0, const ZaGePoint3d& p0,
                                                       std::int32_t x1, std::int32_t y1, const ZaGePoint3d& p1,
                                                       std::int32_t x2, std::int32_t y2, const ZaGePoint3d& p2,
                                                       bool wrap, bool direct, std::uint8_t alpha) {
  // Without a successful setRasterImage the texture pointers are null and nothing is drawn.
  if (!m_pixels || !m_texturePixels || !m_textureBlit) return;
  ZaGsTriangleRenderer renderer;
  fillRenderer(renderer);
  renderer.m_textureWidth = std::int32_t(m_textureWidth), renderer.m_textureHeight = std::int32_t(m_textureHeight);
  renderer.m_textureScanLineSize = m_textureScanLineSize;
  renderer.m_textureData = m_texturePixels;
  renderer.m_texturePalette = m_texturePalette.empty() ? nullptr : m_texturePalette.data();
  renderer.m_addressing = wrap ? textureAddressing_Wrap : textureAddressing_Clamp;
  renderer.m_blit = m_textureBlit;
  // Works on copies, so the caller's points stay unchanged by the transform. With direct set, the
  // x and y given are used as texture coordinates as they stand; z is not passed on in either
  // case.
  ZaGePoint3d t[3] = {p0, p1, p2};
  if (!direct)
    for (ZaGePoint3d& p : t) p.transformBy(m_textureMatrix);
  if (m_precision)
    renderer.renderTriangleTexturedPrec(x0, y0, t[0].x, t[0].y, x1, y1, t[1].x, t[1].y, x2, y2, t[2].x, t[2].y, alpha);
  else
    renderer.renderTriangleTextured(x0, y0, t[0].x, t[0].y, x1, y1, t[1].x, t[1].y, x2, y2, t[2].x, t[2].y, alpha);
}

// Adds a triangle to the mask instead of drawing colour. Setting bit 2 makes a byte nonzero, so
// maskAllows then accepts that pixel, while bits already present are kept. A mask must have been
// set through setNRCClipping.
void ZaGsBitmapVectorizeDevice::draw_clip_triangle(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                   std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!m_mask) return;
  struct Vertex {
    std::int64_t x, r;
  };
  const std::int64_t h = m_height;
  Vertex v[3] = {{x0, h - y0}, {x1, h - y1}, {x2, h - y2}};
  // After sorting by row, the long edge runs from top to bottom and the two short edges meet at
  // middle, so a row is filled between one point on the long edge and one on a short edge.
  std::sort(v, v + 3, [](const Vertex& a, const Vertex& b) { return a.r < b.r; });
  const Vertex &top = v[0], &middle = v[1], &bottom = v[2];
  auto mark = [&](std::int64_t row, std::int64_t a, std::int64_t b) {
    if (row < m_clip.m_minY || row > m_clip.m_maxY) return;
    const std::int64_t from = std::max(std::min(a, b), m_clip.m_minX);
    const std::int64_t to = std::min(std::max(a, b), m_clip.m_maxX);
    for (std::int64_t column = from; column <= to; ++column) {
      const std::int64_t mx = column - m_maskOriginX, my = row - m_maskOriginY;
      if (mx >= 0 && my >= 0 && mx < std::int64_t(m_maskWidth) && my < std::int64_t(m_maskHeight))
        m_mask[my * std::int64_t(m_maskWidth) + mx] |= 2;
    }
  };
  // All three corners on one row leave no edge to interpolate along, and the division by b.r - a.r
  // would be by zero.
  if (top.r == bottom.r) {
    mark(top.r, std::min({x0, x1, x2}), std::max({x0, x1, x2}));
    return;
  }
  // Rows off the clip rectangle mark nothing and are not visited; the
  // products of ends a full 32-bit range apart need more than 64 bits.
  auto along = [](const Vertex& a, const Vertex& b, std::int64_t row) {
    return std::int64_t(a.x + __int128(b.x - a.x) * (row - a.r) / (b.r - a.r));
  };
  const std::int64_t last = std::min<std::int64_t>(bottom.r, m_clip.m_maxY);
  for (std::int64_t row = std::max<std::int64_t>(top.r, m_clip.m_minY); row <= last; ++row) {
    // With a flat lower side, the row of middle uses middle.x itself, since that short edge has no
    // height to divide by. For corners (0, row 0), (10, row 4) and (0, row 8), row 2 is marked
    // from 0 to 5.
    std::int64_t shortX = middle.x;
    if (row < middle.r) shortX = along(top, middle, row);
    else if (bottom.r != middle.r) shortX = along(middle, bottom, row);
    mark(row, along(top, bottom, row), shortX);
  }
}

// Gives null when the properties are not a dictionary, the entry is absent or it has another type.
// The raw pointer holds no reference, so it is usable only while something else keeps the
// converter alive.
ZaColorConverterCallback* ZaGsBitmapVectorizeDevice::getColorConverter() {
  ZaRxObjectPtr properties = this->properties();
  auto* dictionary = dynamic_cast<ZaRxDictionary*>(properties.get());
  if (!dictionary || !dictionary->has(ZaString(L"ColorConverter"))) return nullptr;
  ZaRxObjectPtr value = dictionary->getAt(ZaString(L"ColorConverter"));
  return dynamic_cast<ZaColorConverterCallback*>(value.get());
}

void ZaGsBitmapVectorizeDevice::scanLines(std::uint8_t* bytes, std::uint32_t firstLine,
                                          std::uint32_t numLines) const {
  // Checking firstLine first keeps the subtraction on the next line from wrapping. Lines past the
  // end are left unwritten in bytes, and the caller provides m_scanLineSize bytes, padding
  // included, for each line copied.
  if (!m_pixels || firstLine >= m_height) return;
  numLines = std::min(numLines, m_height - firstLine);
  std::memcpy(bytes, m_pixels + std::size_t(firstLine) * m_scanLineSize, std::size_t(numLines) * m_scanLineSize);
}

ZaGiRasterImage::PixelFormatInfo ZaGsBitmapVectorizeDevice::pixelFormat() const {
  PixelFormatInfo format;
  format.setBGRA();
  return format;
}

// Accepts the same depths as setRasterImage, which throws for others, so callers can ask here
// first.
bool ZaGsBitmapVectorizeDevice::isRasterImageProcessible(const ZaGiRasterImage& image) {
  const std::uint32_t depth = image.colorDepth();
  return depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
}

namespace {
// True just for the exact layout with red in the lowest byte, 8 bits per channel; at 32 bits alpha
// must also sit in the top byte.
bool redFirst(const ZaGiRasterImage::PixelFormatInfo& f, std::uint32_t bits) {
  return f.redOffset == 0 && f.greenOffset == 8 && f.blueOffset == 16 && f.numRedBits == 8 && f.numGreenBits == 8 &&
         f.numBlueBits == 8 && f.bitsPerPixel == bits && (bits == 24 || (f.alphaOffset == 24 && f.numAlphaBits == 8));
}
}  // namespace

void ZaGsBitmapVectorizeDevice::setRasterImage(const ZaGiRasterImage* image, bool transparency) {
  // The old texture goes before anything is checked, so a null image or an unsupported depth
  // leaves the device with no texture.
  clearRasterImage();
  if (!image) return;
  ZaGsBitmapTextureKind kind;
  const std::uint32_t depth = image->colorDepth();
  const bool indexed = depth == 1 || depth == 4 || depth == 8;
  if (indexed) {
    kind.kind = depth == 1 ? 0 : depth == 4 ? 1 : 2;
    // Read as a signed number, so a transparent colour index with its top bit set counts as none.
    kind.transparent = transparency && std::int32_t(image->transparentColor()) >= 0;
  } else if (depth == 24 || depth == 32) {
    kind.kind = depth == 24 ? 3 : 4;
    kind.rgbOrder = redFirst(image->pixelFormat(), depth);
    if (depth == 32 && transparency) {
      const std::int32_t mode = image->transparencyMode();
      kind.transparent = mode != 0;
      // Modes 1 and 2 pass through; another nonzero mode still marks the texture transparent but
      // is stored as mode 0.
      kind.transparencyMode = mode == 1 || mode == 2 ? mode : 0;
    }
  } else {
    throw ZaError(eNotApplicable);
  }
  m_texture = image;
  // Undoes a mapping left by an earlier image; the overload with origin, u and v installs its own
  // after this returns.
  m_textureMatrix.setToIdentity();
  m_textureWidth = image->pixelWidth(), m_textureHeight = image->pixelHeight();
  m_textureScanLineSize = image->scanLineSize();
  if (indexed) {
    std::vector<std::uint8_t> quads(image->paletteDataSize());
    if (!quads.empty()) image->paletteData(quads.data());
    // Palette entries are four bytes with blue first and are repacked with red lowest and full
    // alpha: bytes 10, 20, 30 become 0xFF0A141E. An incomplete last entry is ignored.
    for (std::size_t i = 0; i + 3 < quads.size(); i += 4)
      m_texturePalette.push_back(quads[i + 2] | std::uint32_t(quads[i + 1]) << 8 | std::uint32_t(quads[i]) << 16 |
                                 0xFF000000u);
    // Clearing just the alpha byte makes the entry invisible while its colour stays. It is done
    // before the padding below, so an index beyond the supplied entries changes nothing.
    if (kind.transparent && image->transparentColor() < m_texturePalette.size())
      m_texturePalette[image->transparentColor()] &= 0x00FFFFFFu;
    // Fills up with opaque black to 2, 16 or 256 entries, so an index of that bit depth cannot run
    // past the palette of a short image.
    m_texturePalette.resize(std::size_t(1) << depth, 0xFF000000u);
  }
  m_texturePixels = image->scanLines();
  // Pixels offered directly by the image are used in place, so they must stay valid while the
  // texture is set. Otherwise the rows are copied into m_texturePixelCopy, which this object owns.
  if (!m_texturePixels) {
    m_texturePixelCopy.resize(std::size_t(m_textureScanLineSize) * m_textureHeight);
    if (!m_texturePixelCopy.empty()) image->scanLines(m_texturePixelCopy.data(), 0, m_textureHeight);
    m_texturePixels = m_texturePixelCopy.empty() ? nullptr : m_texturePixelCopy.data();
  }
  m_textureBlit = chooseBlitFuncFor(kind);
}

void ZaGsBitmapVectorizeDevice::setRasterImage(const ZaGiRasterImage* image, bool transparency,
                                               const ZaGePoint3d& origin, const ZaGeVector3d& u,
                                               const ZaGeVector3d& v) {
  // Has to come first: it resets m_textureMatrix and supplies the image size used for the scaling.
  setRasterImage(image, transparency);
  const ZaGeVector3d normal = u.crossProduct(v);
  ZaGeMatrix3d system;
  system.setCoordSystem(origin, u, v, normal);
  // The system built from origin, u and v leads from image to drawing space, and the inverse is
  // needed to go back. Parallel or zero axes give a zero normal and have no inverse; the tiny
  // tolerance keeps very small axes from being taken for that case.
  if (!normal.isZeroLength(ZaGeTol(1e-300))) system = system.inverse();
  // Image-plane coordinates in pixels become 0 to 1 across the image.
  const double w = m_textureWidth ? 1.0 / m_textureWidth : 1.0, h = m_textureHeight ? 1.0 / m_textureHeight : 1.0;
  // The right-hand factor acts first: a point is taken to pixel coordinates and then scaled, so
  // pixel 50 of a 200 wide image becomes 0.25.
  m_textureMatrix = ZaGeMatrix3d::scaling(ZaGeScale3d(w, h, 1.0)) * system;
}

void ZaGsBitmapVectorizeDevice::clearRasterImage() {
  // This pointer may refer to m_texturePixelCopy, so it is dropped along with the copy.
  m_texturePixels = nullptr;
  m_texturePalette.clear();
  m_texturePixelCopy.clear();
  m_texture = nullptr;
  m_textureBlit = nullptr;
  m_textureWidth = m_textureHeight = m_textureScanLineSize = 0;
}

// Writes one texture pixel to one buffer pixel, with column and row already in buffer terms.
// Texture positions off the image are pulled to its edge.
void ZaGsBitmapVectorizeDevice::putTexel(std::int64_t column, std::int64_t row, std::int32_t x, std::int32_t y) {
  if (!m_texturePixels || !m_textureBlit || !m_pixels || !m_textureWidth || !m_textureHeight) return;
  if (column < m_clip.m_minX || column > m_clip.m_maxX || row < m_clip.m_minY || row > m_clip.m_maxY) return;
  if (!maskAllows(column, row)) return;
  textureAddressing_Clamp(x, y, std::int32_t(m_textureWidth), std::int32_t(m_textureHeight));
  m_textureBlit(m_texturePixels, m_texturePalette.empty() ? nullptr : m_texturePalette.data(), m_textureScanLineSize,
                x, y, pixelAt(column, row));
}

namespace {
/// Minimum at or below maximum in both directions.
ZaGsDCRect ordered(ZaGsDCRect r) {
  if (r.m_maxX < r.m_minX) std::swap(r.m_minX, r.m_maxX);
  if (r.m_maxY < r.m_minY) std::swap(r.m_minY, r.m_maxY);
  return r;
}

// r must already be ordered, while other may come in either order. When the two do not overlap, r
// ends with a minimum above or equal to its maximum, which the caller has to test for.
void intersect(ZaGsDCRect& r, const ZaGsDCRect& other) {
  const ZaGsDCRect o = ordered(other);
  r.m_minX = std::max(r.m_minX, o.m_minX), r.m_maxX = std::min(r.m_maxX, o.m_maxX);
  r.m_minY = std::max(r.m_minY, o.m_minY), r.m_maxY = std::min(r.m_maxY, o.m_maxY);
}
}  // namespace

void ZaGsBitmapVectorizeDevice::getSnapShot(ZaSmartPtr<ZaGiRasterImage>& image, const ZaGsDCRect& rect,
                                            const ZaGsView* view) const {
  // Cleared at once, so the early return for an empty or oversized rectangle leaves a null image.
  image = nullptr;
  const ZaGsDCRect wanted = ordered(rect);
  // Here the maximum is exclusive, unlike in m_clip: x from 10 to 20 is 10 columns.
  const std::int64_t w = wanted.m_maxX - wanted.m_minX, h = wanted.m_maxY - wanted.m_minY;
  if (w <= 0 || h <= 0 || w > std::numeric_limits<std::uint32_t>::max() ||
      h > std::numeric_limits<std::uint32_t>::max())
    return;
  ZaRasterImageImpl::Fields fields;
  fields.width = std::uint32_t(w), fields.height = std::uint32_t(h), fields.depth = 24;
  fields.format = pixelFormat();
  const std::size_t line = calcBMPScanLineSize(fields.width, 24);
  // The snapshot keeps the full requested size; whatever lies outside the device or the viewport
  // stays at zero, which is black.
  fields.rows.assign(line * fields.height, 0);
  // Device rows count from the bottom, device y from the top.
  ZaGsDCRect region = wanted;
  intersect(region, ZaGsDCRect{0, 0, std::int64_t(m_width), std::int64_t(m_height)});
  if (view) {
    ZaGsDCRect viewport;
    view->getViewport(viewport);
    intersect(region, viewport);
  }
  for (std::int64_t y = region.m_minY; m_pixels && y < region.m_maxY; ++y) {
    // Without overlap in x the byte count below would be zero or negative, and a negative one
    // would turn into a huge size.
    if (region.m_maxX <= region.m_minX) break;
    const std::uint8_t* from = pixelAt(region.m_minX, std::int64_t(m_height) - 1 - y);
    // Both images hold their bottom row first. For a request of y 10 to 20, y 19 goes to row 0 and
    // y 10 to row 9; the x offset leaves room for columns cut off on the left.
    std::uint8_t* to = fields.rows.data() + std::size_t(wanted.m_maxY - 1 - y) * line +
                       std::size_t(region.m_minX - wanted.m_minX) * 3;
    std::memcpy(to, from, std::size_t(region.m_maxX - region.m_minX) * 3);
  }
  ZaSmartPtr<ZaRasterImageImpl> snapshot = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(fields));
  snapshot->setImageSource(kFromBitmapDevice);
  image = snapshot;
}
