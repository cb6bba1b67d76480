// Pixels of any raster image as RGB rows, rescaled with a box or a bicubic
// (Mitchell-Netravali, B = C = 1/3) filter and dithered to black and white
// (Floyd-Steinberg).
#include <algorithm>
#include <cmath>

#include "raster/RxRasterServicesModule.h"

namespace zaraster_rescale {
// Turns raster images of several depths into RGB rows, and resizes or dithers such rows.
// zaRasterRgbOf reads scan lines through LineReader, which resolves palettes and channel offsets.
// zaRasterRescale works in two passes, across and then down, each driven by the list of weighted
// source pixels that tapsOf prepares once per axis from boxWeight or bicubicWeight.
// zaRasterDitherFloydSteinberg changes its pixels in place.
double boxWeight(double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }

// The two pieces meet at x = 1 with the value 1/18, and the outer one reaches 0 at x = 2. Between
// them it dips below zero, about -0.035 at x = 1.5, so filtered sums can leave the range 0 to 255.
double bicubicWeight(double x) {
  constexpr double b = 1.0 / 3.0, c = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6.0;
  if (x < 2.0)
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6.0;
  return 0.0;
}

/// The source pixels one target pixel is made of, with their weights.
struct Taps {
  std::uint32_t first = 0;
  // Weight k belongs to source pixel first + k.
  std::vector<double> weights;
};

/// For each of `to` target pixels along one axis of `from` source pixels:
/// the filter centred on the target pixel's centre, widened by the
/// reduction when shrinking, its weights summing to one.
std::vector<Taps> tapsOf(std::uint32_t from, std::uint32_t to, ZaRasterFilter filter) {
  const double scale = double(to) / from, support = filter == ZaRasterFilter::kBox ? 0.5 : 2.0;
  // Enlarging keeps the filter at its own width; shrinking stretches it so that each source pixel
  // is covered. From 4 to 2 pixels with the box, squeeze is 0.5 and width 1: target 0 has its
  // centre at 1, looks at pixels 0 to 2, gets weights 1, 1, 0 and ends with 0.5, 0.5, 0.
  const double squeeze = std::min(scale, 1.0), width = support / squeeze;
  std::vector<Taps> taps(to);
  for (std::uint32_t i = 0; i < to; ++i) {
    const double centre = (i + 0.5) / scale;
    // The range is cut at the picture's edges; dividing by the sum below makes up for the weights
    // lost there, so borders do not darken. `from` must not be 0.
    const auto lo = std::int64_t(std::max(0.0, std::floor(centre - width)));
    const auto hi = std::int64_t(std::min(double(from) - 1, std::ceil(centre + width)));
    taps[i].first = std::uint32_t(lo);
    double sum = 0.0;
    for (std::int64_t j = lo; j <= hi; ++j) {
      const double d = (j + 0.5 - centre) * squeeze;
      const double w = filter == ZaRasterFilter::kBox ? boxWeight(d) : bicubicWeight(d);
      taps[i].weights.push_back(w), sum += w;
    }
    if (std::fabs(sum) < 1e-12) {
      // No source pixel under the filter: the nearest one.
      taps[i].first = std::min(from - 1, std::uint32_t(centre));
      taps[i].weights.assign(1, 1.0);
    } else {
      for (double& w : taps[i].weights) w /= sum;
    }
  }
  return taps;
}

// Bicubic sums may overshoot. Without the clamp a value of 262 would wrap to 6 instead of staying
// white.
std::uint8_t clamped(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

/// Pixel `x` of a scan line as red, green, blue; false for a layout it
/// cannot read.
class LineReader {
 public:
  explicit LineReader(const ZaGiRasterImage& image) : m_format(image.pixelFormat()) {
    m_bits = m_format.bitsPerPixel ? m_format.bitsPerPixel : image.colorDepth();
    const std::uint32_t size = image.paletteDataSize();
    // A palette counts only for depths up to 8 bits and sizes from 4 to 1024 bytes; otherwise
    // m_palette stays empty and readable() refuses an indexed image.
    if (m_bits <= 8 && size >= 4 && size <= 4 * 256) m_palette.resize(size), image.paletteData(m_palette.data());
  }
  bool readable() const {
    // The conditional applies to the whole chain of comparisons: 1, 4 and 8 bits need a palette,
    // 24 and 32 bits do not, and other depths such as 16 are refused.
    return m_bits == 1 || m_bits == 4 || m_bits == 8 ? !m_palette.empty() : m_bits == 24 || m_bits == 32;
  }
  std::uint32_t bits() const { return m_bits; }
  void rgb(const std::uint8_t* line, std::uint32_t x, std::uint8_t* out) const {
    if (m_bits > 8) {
      std::uint32_t v = 0;
      // Builds the pixel with its first byte lowest, whatever the machine's byte order, so that
      // the format's offsets work as plain shifts.
      for (std::uint32_t k = 0; k < m_bits / 8; ++k) v |= std::uint32_t(line[x * (m_bits / 8) + k]) << (8 * k);
      out[0] = channel(v, m_format.redOffset), out[1] = channel(v, m_format.greenOffset);
      out[2] = channel(v, m_format.blueOffset);
      return;
    }
    const std::uint32_t bit = x * m_bits;
    // Leftmost pixels sit in the highest bits. At 4 bits, x = 3 gives bit 12: byte 1, shift 0,
    // hence the low half. Palette entries take four bytes, blue first.
    const std::size_t at = 4 * std::size_t((line[bit / 8] >> (8 - m_bits - bit % 8)) & ((1u << m_bits) - 1));
    // An index beyond a short palette gives black instead of reading past its end.
    if (at + 2 >= m_palette.size()) return void(out[0] = out[1] = out[2] = 0);
    out[0] = m_palette[at + 2], out[1] = m_palette[at + 1], out[2] = m_palette[at];
  }

 private:
  // An offset above 24 leaves no whole byte in the value, and one of 32 or more would be an
  // undefined shift.
  static std::uint8_t channel(std::uint32_t v, std::uint8_t offset) { return offset <= 24 ? std::uint8_t(v >> offset) : 0; }
  ZaGiRasterImage::PixelFormatInfo m_format;
  std::uint32_t m_bits = 0;
  std::vector<std::uint8_t> m_palette;
};
}  // namespace zaraster_rescale

bool zaRasterRgbOf(const ZaGiRasterImage& image, ZaRasterRgb& pixels) {
  using zaraster_rescale::LineReader;
  const std::uint32_t w = image.pixelWidth(), h = image.pixelHeight();
  const LineReader reader(image);
  if (w == 0 || h == 0 || std::uint64_t(w) * h > kZaRasterMaxPixels || !reader.readable()) return false;
  const std::uint32_t lineSize = image.scanLineSize();
  // LineReader does no bounds check on the line, so the line must hold w pixels: 100 pixels of 24
  // bits need 300 bytes.
  if (std::uint64_t(lineSize) * 8 < std::uint64_t(w) * reader.bits()) return false;
  std::vector<std::uint8_t> line(lineSize);
  pixels.width = w, pixels.height = h;
  pixels.rgb.assign(std::size_t(w) * h * 3, 0);
  for (std::uint32_t row = 0; row < h; ++row) {
    image.scanLines(line.data(), h - 1 - row, 1);
    for (std::uint32_t x = 0; x < w; ++x) reader.rgb(line.data(), x, &pixels.rgb[(std::size_t(row) * w + x) * 3]);
  }
  return true;
}

bool zaRasterRescale(const ZaRasterRgb& in, std::uint32_t width, std::uint32_t height, ZaRasterFilter filter,
                     ZaRasterRgb& out) {
  using namespace zaraster_rescale;
  // Taking the larger height bounds both the intermediate buffer, width x in.height, and the
  // result, width x height. `in.rgb` must already hold three bytes for each of its pixels.
  if (in.width == 0 || in.height == 0 || width == 0 || height == 0 ||
      std::uint64_t(width) * std::max(height, in.height) > kZaRasterMaxPixels)
    return false;
  const std::vector<Taps> across = tapsOf(in.width, width, filter), down = tapsOf(in.height, height, filter);
  // Rows first, into a buffer of the new width and the old height.
  std::vector<float> wide(std::size_t(width) * in.height * 3);
  for (std::uint32_t y = 0; y < in.height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        double v = 0.0;
        for (std::size_t k = 0; k < across[x].weights.size(); ++k)
          v += across[x].weights[k] * in.rgb[(std::size_t(y) * in.width + across[x].first + k) * 3 + c];
        // Kept as float, with overshoot and fractions intact, so that rounding happens once, after
        // the second pass.
        wide[(std::size_t(y) * width + x) * 3 + c] = float(v);
      }
  // `in` is not read from here on, so `out` may be the same object.
  out.width = width, out.height = height;
  out.rgb.assign(std::size_t(width) * height * 3, 0);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        double v = 0.0;
        for (std::size_t k = 0; k < down[y].weights.size(); ++k)
          v += down[y].weights[k] * wide[((down[y].first + k) * width + x) * 3 + c];
        out.rgb[(std::size_t(y) * width + x) * 3 + c] = clamped(v);
      }
  return true;
}

void zaRasterDitherFloydSteinberg(ZaRasterRgb& pixels) {
  const std::size_t w = pixels.width, h = pixels.height;
  // Signed integers, because the errors passed on push values below 0 and above 255 before they
  // are thresholded.
  std::vector<int> gray(w * h);
  for (std::size_t i = 0; i < gray.size(); ++i)
    gray[i] = (30 * pixels.rgb[3 * i] + 59 * pixels.rgb[3 * i + 1] + 11 * pixels.rgb[3 * i + 2]) / 100;
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      const std::size_t at = y * w + x;
      // Gray 120 becomes 0 with error 120: 52 goes right, 22 below left, 37 below and 7 below
      // right. Integer division drops the remaining 2.
      const int level = gray[at] < 128 ? 0 : 255, error = gray[at] - level;
      gray[at] = level;
      if (x + 1 < w) gray[at + 1] += error * 7 / 16;
      // The last row has no row below to take its share.
      if (y + 1 == h) continue;
      if (x > 0) gray[at + w - 1] += error * 3 / 16;
      gray[at + w] += error * 5 / 16;
      if (x + 1 < w) gray[at + w + 1] += error / 16;
    }
  for (std::size_t i = 0; i < gray.size(); ++i)
    pixels.rgb[3 * i] = pixels.rgb[3 * i + 1] = pixels.rgb[3 * i + 2] = std::uint8_t(gray[i]);
}
