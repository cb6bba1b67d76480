// The raster processor: brightness and contrast tables, fade, and the
// conversion of an image's pixels into another layout.
#include "raster/RasterProcessingServices.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <unordered_map>

#include "runtime/rx/ZaError.h"

namespace zaraster_processing {
// Differences up to this size count as none when settings are compared.
constexpr double kTol = 1e-10;

/// Above 255 is 255, below 0 is 0, others truncated.
int clampByte(double v) { return v > 255 ? 255 : v < 0 ? 0 : int(v); }

// Brightness runs from 0 to 100 with 50 as neutral. Below 50 it subtracts up to 200: b = 25 takes
// off 100, so 180 becomes 80. Above 50 it adds up to 127: b = 75 adds 63.5, so 100 becomes 163.
int classicBrightness(int v, double b) {
  if (b < 50) {
    if (b == 0) return 0;
    // White stays white in a darkened image, unless b is zero or within the tolerance of it.
    if (v == 255 && std::fabs(b) > kTol) return 255;
    return clampByte(v - (1 - b / 50) * 200);
  }
  if (b == 100) return 255;
  if (v == 255) return 255;
  const double x = (b - 50) / 50 * 127 + v;
  // Other values stop at 254, so that 255 remains reserved for pixels that were white before; only
  // b = 100 makes everything 255.
  const int t = x > 255 ? 254 : x < 0 ? 0 : int(x);
  return t == 255 ? 254 : t;
}

int classicContrast(int v, double c) {
  const double k = c / 50;
  if (c < 50) {
    // Below 50 values move towards the middle by r. With c = 25, r is 0.25 * 127.5 = 31.875: 200
    // becomes 168, while 140 would cross the middle and is set to 127.
    const double r = k != 0 ? (1 - k) * (1 - k) * 127.5 : 127.5;
    double d = v - 127.5;
    // Only 0 and 255 lie this far from 127.5; they keep their value unless the contrast is
    // practically zero.
    if (std::fabs(k) > kTol && std::fabs(d) >= 127) return v;
    if (d > 0) return (d -= r) < 0 ? 127 : clampByte(d + 127.5);
    return (d += r) > 0 ? 127 : clampByte(d + 127.5);
  }
  // Above 50 values move away from 127 by a. With c = 75, a is 31.75: 140 becomes 171 and 100
  // becomes 68. At c = 100 values above 127 become 255 and the rest 0.
  const double a = c == 100 ? 127 : (k - 1) * (k - 1) * 127, d = v - 127;
  return d > 0 ? clampByte(d + a + 127) : clampByte(d - a + 127);
}

int linearContrast(int v, double c) {
  // The slope of a line through 127. c = 25 halves the distance, so 227 becomes 177, and c = 0
  // makes everything 127. Both branches meet at slope 1 for c = 50.
  const double k = c > 50 ? std::pow((c - 50) / 100 * 1.832210911165233, 8) + 1 : c / 50;
  return clampByte((v - 127) * k + 127);
}

bool neutral(double value, double at) { return value == at || std::fabs(value - at) <= kTol; }

using Format = ZaRasterConvertPEImpl::SupportedPixelFormat;

bool redFirst(Format f) { return f == Format::kRGB || f == Format::kRGBA; }
bool hasAlpha(Format f) { return f == Format::kRGBA || f == Format::kBGRA; }

/// Red, green, blue and alpha of one pixel, and its palette index.
struct Rgba {
  // Alpha starts opaque, so layouts without an alpha channel need not set it.
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  std::uint32_t index = 0;
};

/// How the pixels change: the table, the fade and the premultiplication.
struct Adjust {
  std::array<std::uint8_t, 256> table{};
  bool adjust = false, fade = false, premultiply = false;
  double fadeBy = 0;
  std::uint32_t background = 0;
  void colours(Rgba& p) const {
    // The fade sits behind this test, so adjust has to be set whenever fade is; convertImage takes
    // care of that.
    if (!adjust) return;
    p.r = table[p.r], p.g = table[p.g], p.b = table[p.b];
    if (!fade) return;
    // The background word holds red in its lowest byte, then green, then blue.
    p.r = zaRasterFade(p.r, std::uint8_t(background), fadeBy);
    p.g = zaRasterFade(p.g, std::uint8_t(background >> 8), fadeBy);
    p.b = zaRasterFade(p.b, std::uint8_t(background >> 16), fadeBy);
  }
  void apply(Rgba& p) const {
    // Uses the colours as read, before table and fade. Red 200 at alpha 128 becomes 100; alpha
    // itself does not change.
    if (premultiply) p.r = std::uint8_t(p.r * (p.a / 255.0)), p.g = std::uint8_t(p.g * (p.a / 255.0)),
                     p.b = std::uint8_t(p.b * (p.a / 255.0));
    colours(p);
  }
};

/// The six layouts a source is read in.
enum class Source { kPaletted, k16, k24BGR, k24RGB, k32BGRA, k32RGBA };

bool channels(const ZaGiRasterImage::PixelFormatInfo& f, int red, int green, int blue, int bits) {
  return f.redOffset == red && f.greenOffset == green && f.blueOffset == blue && f.numRedBits == bits &&
         f.numGreenBits == bits && f.numBlueBits == bits;
}

/// The layout of the source's pixels; eNotImplementedYet for any other.
Source sourceLayoutOf(const ZaGiRasterImage& src) {
  const ZaGiRasterImage::PixelFormatInfo f = src.pixelFormat();
  const std::uint32_t depth = src.colorDepth();
  const bool alpha8 = f.alphaOffset == 24 && f.numAlphaBits == 8;
  // Any colour count makes the image paletted, so a count together with a depth of 16 or more is
  // rejected rather than read as true colour.
  if (src.numColors() != 0) {
    if (depth == 1 || depth == 2 || depth == 4 || depth == 8) return Source::kPaletted;
  } else if (depth == 16) {
    // Only five bits per channel with red on top is accepted; a 5-6-5 record throws.
    if (f.bitsPerPixel == 16 && channels(f, 10, 5, 0, 5)) return Source::k16;
  } else if (depth == 24 && (f.bitsPerPixel == 24 || (f.bitsPerPixel == 32 && alpha8))) {
    // A 32-bit record with alpha may describe a 24-bit image; its pixels are still read three
    // bytes apart.
    if (channels(f, 16, 8, 0, 8)) return Source::k24BGR;
    if (channels(f, 0, 8, 16, 8)) return Source::k24RGB;
  } else if (depth == 32 && f.bitsPerPixel == 32 && alpha8) {
    if (channels(f, 16, 8, 0, 8)) return Source::k32BGRA;
    if (channels(f, 0, 8, 16, 8)) return Source::k32RGBA;
  }
  throw ZaError(eNotImplementedYet);
}

/// Reads pixel x of a source line in its layout. Palette entries are four
/// bytes in the order of the source's record (blue first unless the record
/// says red first); the transparent index has alpha 0, others 255.
struct Decoder {
  Source layout = Source::kPaletted;
  std::uint32_t depth = 0, transparent = 0;
  bool paletteRedFirst = false;
  std::vector<std::uint8_t> palette;

  Rgba operator()(const std::uint8_t* line, std::uint32_t x) const {
    Rgba p;
    switch (layout) {
      case Source::kPaletted: return paletted(line, x);
      case Source::k16: {
        // The low byte comes first, with red in bits 10 to 14. Each channel is shifted to the top
        // of its byte, so the full value 31 reads as 248.
        const std::uint32_t w = line[2 * std::size_t(x)] | line[2 * std::size_t(x) + 1] << 8;
        p.r = std::uint8_t((w >> 10 & 31) << 3), p.g = std::uint8_t((w >> 5 & 31) << 3);
        p.b = std::uint8_t((w & 31) << 3);
        return p;
      }
      case Source::k24BGR: return bytes(line + 3 * std::size_t(x), false, false);
      case Source::k24RGB: return bytes(line + 3 * std::size_t(x), true, false);
      case Source::k32BGRA: return bytes(line + 4 * std::size_t(x), false, true);
      case Source::k32RGBA: return bytes(line + 4 * std::size_t(x), true, true);
    }
    return p;
  }
  Rgba paletted(const std::uint8_t* line, std::uint32_t x) const {
    const std::uint32_t perByte = 8 / depth;
    // The leftmost pixel sits in the highest bits. At depth 4, the byte 0x3A gives 3 for x = 0
    // (shift 4) and 10 for x = 1 (shift 0). The depth has to be 1, 2, 4 or 8, as sourceLayoutOf
    // ensures.
    const std::uint32_t index = (line[x / perByte] >> (depth * (perByte - x % perByte - 1))) & ((1u << depth) - 1);
    Rgba p;
    // An index past a short palette reads black rather than outside it.
    const std::size_t at = std::size_t(index) * 4;
    if (at + 3 <= palette.size()) p = bytes(&palette[at], paletteRedFirst, false);
    // The index is kept next to the colour because keep-palette mode writes it back and ignores
    // the colour.
    p.index = index;
    p.a = index == transparent ? 0 : 255;
    return p;
  }
  static Rgba bytes(const std::uint8_t* q, bool rgb, bool alpha) {
    Rgba p;
    p.r = rgb ? q[0] : q[2], p.g = q[1], p.b = rgb ? q[2] : q[0];
    // The fourth byte is read only on request: in a 24-bit line it belongs to the next pixel or
    // lies behind the buffer.
    if (alpha) p.a = q[3];
    return p;
  }
};

void writePixel(std::uint8_t* out, const Rgba& p, Format format) {
  out[0] = redFirst(format) ? p.r : p.b, out[1] = p.g, out[2] = redFirst(format) ? p.b : p.r;
  // Without alpha only three bytes are written, as a fourth would fall into the next pixel.
  if (hasAlpha(format)) out[3] = p.a;
}

/// Stores an index of `depth` bits at pixel x, most significant bits first.
void writeIndex(std::uint8_t* line, std::uint32_t x, std::uint32_t depth, std::uint32_t index) {
  // For depth 2 and x = 5, bit is 10 and shift is 4, so the index lands in bits 4 and 5 of the
  // second byte. The other pixels in that byte keep their bits.
  const std::uint32_t bit = x * depth, shift = 8 - depth - bit % 8, mask = (1u << depth) - 1;
  std::uint8_t& byte = line[bit / 8];
  byte = std::uint8_t((byte & ~(mask << shift)) | (index & mask) << shift);
}

std::vector<std::uint8_t> paletteOf(const ZaGiRasterImage& image) {
  std::vector<std::uint8_t> palette(image.paletteDataSize());
  if (!palette.empty()) image.paletteData(palette.data());
  return palette;
}

/// The nearest colour of a destination palette: 30, 59 and 11 weigh the
/// squared red, green and blue differences; the first strictly smaller
/// distance wins and an exact match ends the search. The palette words
/// are read at the channel offsets of the description's record, so a
/// blue-first palette is compared channel for channel.
class NearestColour {
 public:
  // The colours are copied out once, so the search does not go back to the description for each
  // pixel.
  NearestColour(const ZaGiRasterImage& desc, const ZaGiRasterImage::PixelFormatInfo& format) {
    for (std::uint32_t j = 0, n = desc.numColors(); j < n; ++j) {
      const std::uint32_t c = desc.color(j);
      m_colours.push_back({std::uint8_t(c >> format.redOffset), std::uint8_t(c >> format.greenOffset),
                           std::uint8_t(c >> format.blueOffset)});
    }
  }
  std::uint32_t operator()(const Rgba& p) {
    // Only the colour forms the key; pixels that differ in alpha or index share one result.
    const std::uint32_t key = p.r | p.g << 8 | p.b << 16;
    // try_emplace puts in a placeholder 0 for a new colour, and the search replaces it at once.
    // Repeated colours skip the search through the palette.
    auto [it, fresh] = m_found.try_emplace(key, 0);
    if (fresh) it->second = search(p);
    return it->second;
  }

 private:
  std::uint32_t search(const Rgba& p) const {
    std::uint32_t best = 0xFFFFFFFFu, index = 0;
    for (std::uint32_t j = 0; j < m_colours.size(); ++j) {
      const int dr = p.r - m_colours[j][0], dg = p.g - m_colours[j][1], db = p.b - m_colours[j][2];
      // Green differences weigh most: 1 step of green costs 59, 1 of red 30 and 1 of blue 11. The
      // largest sum, 100 * 255 * 255 = 6502500, fits an int.
      const std::uint32_t d = std::uint32_t(30 * dr * dr + 59 * dg * dg + 11 * db * db);
      if (d < best) best = d, index = j;
      if (d == 0) break;
    }
    // An empty palette gives index 0.
    return index;
  }
  std::vector<std::array<std::uint8_t, 3>> m_colours;
  std::unordered_map<std::uint32_t, std::uint32_t> m_found;
};

/// What the result holds: true-colour pixels, the source's indices, or
/// indices into the destination description's palette.
enum class Mode { kTrueColour, kKeepPalette, kDestinationPalette };

/// Everything one conversion works from.
struct Job {
  // Both images are borrowed and have to outlive the job; desc is null when the caller gave no
  // destination description.
  const ZaGiRasterImage* src = nullptr;
  const ZaGiRasterImage* desc = nullptr;
  std::uint32_t width = 0, height = 0, depth = 0, alignment = 1;
  ZaGiRasterImage::PixelFormatInfo format;
  Format target = Format::kRGB;
  Mode mode = Mode::kTrueColour;
  bool mirrorX = false, mirrorY = false;
  Adjust adjust;
};

/// Source row or column i of `to` mapped from `from` by nearest neighbour,
/// mirrored when asked. 64-bit products keep huge images exact.
std::vector<std::uint32_t> nearestMap(std::uint32_t from, std::uint32_t to, bool mirror) {
  std::vector<std::uint32_t> map(to);
  for (std::uint32_t i = 0; i < to; ++i) {
    // Going from 4 to 2 gives 0 and 2, or 3 and 1 when mirrored; going from 2 to 4 gives 0, 0, 1,
    // 1. With from at least 1 the result stays below from, so the mirrored subtraction cannot
    // wrap.
    const auto at = std::uint32_t(std::uint64_t(i) * from / to);
    map[i] = mirror ? from - 1 - at : at;
  }
  return map;
}

/// The result's palette in keep-palette mode: the source entries, adjusted
/// and in the target's channel order. Entries stay four bytes apart, as
/// every reader of a palette indexes them.
std::vector<std::uint8_t> keptPalette(const Job& job) {
  std::vector<std::uint8_t> palette = paletteOf(*job.src);
  const ZaGiRasterImage::PixelFormatInfo from = job.src->pixelFormat();
  const Format source = ZaRasterConvertPEImpl::getSupportedPixelFormat(from);
  // With the same record and no adjustment the bytes go through untouched, including the fourth
  // byte of each entry.
  if (from == job.format && !job.adjust.adjust) return palette;
  for (std::size_t at = 0; at + 4 <= palette.size(); at += 4) {
    Rgba p = Decoder::bytes(&palette[at], redFirst(source), hasAlpha(source));
    // Calls colours() and not apply(), so palette entries are never premultiplied.
    job.adjust.colours(p);
    writePixel(&palette[at], p, job.target);
    // writePixel leaves the fourth byte alone for targets without alpha, so the source's value is
    // cleared here.
    if (!hasAlpha(job.target)) palette[at + 3] = 0;
  }
  return palette;
}

/// Every target pixel from its mapped source pixel, in the mode's way. The
/// same-size case maps each line and column onto itself; one reused line
/// buffer holds the source line.
void convertLines(const Job& job, const Decoder& decode, std::uint8_t* rows, std::uint32_t lineSize) {
  const std::vector<std::uint32_t> cols = nearestMap(job.src->pixelWidth(), job.width, job.mirrorX);
  const std::vector<std::uint32_t> lines = nearestMap(job.src->pixelHeight(), job.height, job.mirrorY);
  std::optional<NearestColour> nearest;
  // Built only for the mode that searches, since desc may be null in the others.
  if (job.mode == Mode::kDestinationPalette) nearest.emplace(*job.desc, job.format);
  const std::uint32_t bytes = hasAlpha(job.target) ? 4 : 3;
  std::vector<std::uint8_t> line(job.src->scanLineSize());
  // Larger than any line number, so the first row is loaded in every case.
  std::uint32_t loaded = 0xFFFFFFFFu;
  for (std::uint32_t y = 0; y < job.height; ++y) {
    // The assignment inside the call records the loaded line. When an image is enlarged,
    // neighbouring rows often share a source line and reuse the buffer.
    if (lines[y] != loaded) job.src->scanLines(line.data(), loaded = lines[y], 1);
    std::uint8_t* out = rows + std::size_t(y) * lineSize;
    for (std::uint32_t x = 0; x < job.width; ++x) {
      Rgba p = decode(line.data(), cols[x]);
      // Brightness, contrast and fade reach these pixels through the palette that keptPalette
      // adjusts, so the index is copied as it is.
      if (job.mode == Mode::kKeepPalette) {
        writeIndex(out, x, job.depth, p.index);
        continue;
      }
      // The adjustment precedes the palette search, so the nearest entry is found for the final
      // colour.
      job.adjust.apply(p);
      if (job.mode == Mode::kTrueColour) writePixel(out + std::size_t(x) * bytes, p, job.target);
      else writeIndex(out, x, job.depth, (*nearest)(p));
    }
  }
}

/// Bytes of one line of the result, or eOutOfMemory past 32 bits.
std::uint32_t lineSizeOf(const Job& job) {
  // Rounds up to whole bytes, then to the alignment: 5 pixels of 24 bits take 15 bytes, or 16 with
  // an alignment of 4. The alignment must be at least 1.
  const std::uint64_t bytes = (std::uint64_t(job.depth) * job.width + 7) / 8;
  const std::uint64_t line = (bytes + job.alignment - 1) / job.alignment * job.alignment;
  if (line > 0xFFFFFFFFu) throw ZaError(eOutOfMemory);
  return std::uint32_t(line);
}

/// Whether the source's lines can be copied unchanged: its indices kept
/// at the same size, depth and alignment, unmirrored.
bool rawCopy(const Job& job) {
  // Adjustments do not stand in the way, because in this mode they change only the palette. The
  // line sizes are compared too, as all lines are copied in one block.
  return job.mode == Mode::kKeepPalette && job.width == job.src->pixelWidth() &&
         job.height == job.src->pixelHeight() && job.alignment == job.src->scanLinesAlignment() &&
         job.depth == job.src->colorDepth() && job.src->scanLineSize() == lineSizeOf(job) && !job.mirrorX &&
         !job.mirrorY;
}

Decoder decoderFor(const ZaGiRasterImage& src) {
  Decoder d;
  d.layout = sourceLayoutOf(src);
  d.depth = src.colorDepth(), d.transparent = src.transparentColor();
  if (d.layout == Source::kPaletted) {
    d.palette = paletteOf(src);
    const ZaGiRasterImage::PixelFormatInfo f = src.pixelFormat();
    // Only the 8-bit red-first record sets this; paletted() reads other records blue first.
    d.paletteRedFirst = channels(f, 0, 8, 16, 8);
  }
  return d;
}

/// The result's fields and pixels.
ZaRasterImageImpl::Fields convertFields(const Job& job) {
  ZaRasterImageImpl::Fields out;
  out.width = job.width, out.height = job.height, out.depth = job.depth, out.alignment = job.alignment;
  out.format = job.format;
  if (job.mode == Mode::kKeepPalette) out.palette = keptPalette(job), out.numColors = job.src->numColors();
  if (job.mode == Mode::kDestinationPalette) out.palette = paletteOf(*job.desc), out.numColors = job.desc->numColors();
  const std::uint32_t line = lineSizeOf(job);
  try {
    // Zero filling gives the padding at the end of each line a fixed value.
    out.rows.assign(std::size_t(line) * job.height, 0);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  // An empty result needs no pixels, and this exit keeps nearestMap away from a source of size
  // zero.
  if (out.rows.empty()) return out;
  if (rawCopy(job)) job.src->scanLines(out.rows.data(), 0, job.height);
  else convertLines(job, decoderFor(*job.src), out.rows.data(), line);
  return out;
}

}  // namespace zaraster_processing

// Maps each channel value to its adjusted value. Brightness comes first and contrast works on its
// result. Behaviour 1 selects the linear formulas, any other value the classic ones; brightness 75
// turns 100 into 163 in both. A neutral setting skips its step.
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
  // Fade is a percentage of the way to the background: channel 100 on background 200 with fade 25
  // gives 125. Halves round up, and the clamp catches percentages outside 0 to 100.
  const double y = channel + (double(background) - channel) * fade / 100;
  const double f = std::floor(y);
  return std::uint8_t(std::clamp(y - f >= 0.5 ? f + 1 : f, 0.0, 255.0));
}

ZaRasterImageImpl::ZaRasterImageImpl() = default;
ZaRasterImageImpl::ZaRasterImageImpl(Fields fields) : m(std::move(fields)) {}

std::uint32_t ZaRasterImageImpl::color(std::uint32_t index) const {
  // Also thrown for an image without a palette. The 64-bit product keeps a large index from
  // wrapping past the test.
  if (m.palette.empty() || std::uint64_t(index) * 4 + 4 > m.palette.size()) throw ZaError(eNotApplicable);
  const std::uint8_t* p = &m.palette[std::size_t(index) * 4];
  // The first byte goes into the lowest bits, so a channel's offset in the pixel record is also
  // its shift in this word, which NearestColour relies on.
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

// The caller provides room for paletteDataSize() bytes.
void ZaRasterImageImpl::paletteData(std::uint8_t* bytes) const { std::copy(m.palette.begin(), m.palette.end(), bytes); }

void ZaRasterImageImpl::scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const {
  // The sum is formed in 64 bits, so a huge firstLine cannot wrap around and pass.
  if (std::uint64_t(firstLine) + numLines > m.height) throw ZaError_InvalidIndex();
  const std::size_t line = scanLineSize();
  std::copy_n(m.rows.data() + line * firstLine, line * numLines, bytes);
}

void ZaRasterImageImpl::copyFrom(const ZaRxObject* other) {
  const auto* from = dynamic_cast<const ZaGiRasterImage*>(other);
  if (!from) throw ZaError_NotThatKindOfClass(other ? other->isA() : nullptr, ZaGiRasterImage::desc());
  if (from == this) return;
  // Everything is gathered in f first, so an exception on the way leaves this image as it was.
  Fields f;
  f.width = from->pixelWidth(), f.height = from->pixelHeight(), f.depth = from->colorDepth();
  // The alignment is a divisor below, so 0 is raised to 1.
  f.numColors = from->numColors(), f.alignment = std::max<std::uint32_t>(1, from->scanLinesAlignment());
  f.format = from->pixelFormat();
  try {
    f.palette = zaraster_processing::paletteOf(*from);
    const std::size_t theirs = from->scanLineSize();
    std::vector<std::uint8_t> lines(theirs * f.height);
    if (!lines.empty()) from->scanLines(lines.data(), 0, f.height);
    // Keep our own line size even where the other image pads differently.
    const std::size_t bytes = (std::size_t(f.depth) * f.width + 7) / 8;
    const std::size_t ours = (bytes + f.alignment - 1) / f.alignment * f.alignment;
    // Lines are copied one by one because the two line sizes may differ; the shorter one limits
    // each copy, and the rest stays zero.
    f.rows.assign(ours * f.height, 0);
    for (std::uint32_t y = 0; y < f.height; ++y)
      std::copy_n(lines.data() + y * theirs, std::min(ours, theirs), f.rows.data() + y * ours);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  m = std::move(f);
  m_source = from->imageSource(), m_fileName = from->sourceFileName(), m_transparency = from->transparencyMode();
}

ZaRxObjectPtr ZaRasterImageImpl::clone() const {
  ZaSmartPtr<ZaRasterImageImpl> copy = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(m);
  // The constructor takes only the fields, so these three members are copied separately.
  copy->m_source = m_source, copy->m_fileName = m_fileName, copy->m_transparency = m_transparency;
  return ZaRxObjectPtr(copy.get());
}

ZA_NO_CONS_DEFINE_MEMBERS(ZaRasterConvertPEImpl, ZaRasterConvertPE)

ZaRasterConvertPEImpl::SupportedPixelFormat ZaRasterConvertPEImpl::getSupportedPixelFormat(
    const ZaGiRasterImage::PixelFormatInfo& f) {
  using zaraster_processing::channels;
  // Alpha matters only for 32-bit records, where it has to fill the top byte. Other records throw,
  // so a 16-bit image can be a source but not a target.
  const bool alpha8 = f.alphaOffset == 24 && f.numAlphaBits == 8;
  if (f.bitsPerPixel == 24 && channels(f, 0, 8, 16, 8)) return kRGB;
  if (f.bitsPerPixel == 24 && channels(f, 16, 8, 0, 8)) return kBGR;
  if (f.bitsPerPixel == 32 && alpha8 && channels(f, 0, 8, 16, 8)) return kRGBA;
  if (f.bitsPerPixel == 32 && alpha8 && channels(f, 16, 8, 0, 8)) return kBGRA;
  throw ZaError(eNotImplementedYet);
}

namespace zaraster_processing {
/// Whether the conversion would hand back the source unchanged.
bool unchanged(const Job& job, bool convertPalette, bool flags, bool adjusts) {
  // Compares with the target's values as given, so it has to run before convertImage adjusts
  // alignment and depth.
  const ZaGiRasterImage& src = *job.src;
  return job.width == src.pixelWidth() && job.height == src.pixelHeight() && job.format == src.pixelFormat() &&
         !(src.numColors() != 0 && convertPalette) && !flags && !adjusts &&
         job.alignment == src.scanLinesAlignment() && job.depth == src.colorDepth();
}

Mode modeOf(const Job& job, bool convertPalette) {
  // A destination palette wins over the source's own, even for a true-colour source.
  // convertPalette overrules both and yields true colour.
  if (!convertPalette && job.desc && job.desc->paletteDataSize() != 0) return Mode::kDestinationPalette;
  if (!convertPalette && job.src->numColors() != 0) return Mode::kKeepPalette;
  return Mode::kTrueColour;
}

/// The depth of the result: a true-colour target takes its pixel size
/// (a paletted source's record describes its entries, not its indices);
/// indices must pack whole into bytes.
std::uint32_t resultDepth(const Job& job) {
  if (job.mode == Mode::kTrueColour) return hasAlpha(job.target) ? 32 : 24;
  // In the indexed modes the depth still comes from the target image; a description with depth 24
  // and no palette, given for a paletted source, therefore throws.
  if (job.depth == 1 || job.depth == 2 || job.depth == 4 || job.depth == 8) return job.depth;
  throw ZaError(eNotImplementedYet);
}
}  // namespace zaraster_processing

// Converts source into the size and layout of destDesc, or into its own layout when there is none.
// The settings are gathered in a Job, the mode is chosen, and convertFields produces the pixels.
// Unsupported layouts and the reserved flag throw eNotImplementedYet before a result is allocated.
ZaSmartPtr<ZaGiRasterImage> ZaRasterConvertPEImpl::convertImage(
    const ZaGiRasterImage* source, bool convertPalette, double brightness, double contrast, double fade,
    std::uint32_t backgroundColor, bool mirrorX, bool mirrorY, bool reservedFlag, const ZaGiRasterImage* destDesc,
    bool premultiplyAlpha) {
  using namespace zaraster_processing;
  if (source == nullptr) return ZaSmartPtr<ZaGiRasterImage>();
  const ZaGiRasterImage& target = destDesc ? *destDesc : *source;
  Job job;
  job.src = source, job.desc = destDesc;
  job.width = target.pixelWidth(), job.height = target.pixelHeight(), job.depth = target.colorDepth();
  job.alignment = target.scanLinesAlignment(), job.format = target.pixelFormat();
  job.target = getSupportedPixelFormat(job.format);
  Adjust& adjust = job.adjust;
  adjust.fade = !neutral(fade, 0);
  adjust.adjust = !neutral(brightness, 50) || !neutral(contrast, 50) || adjust.fade;
  const bool flags = mirrorX || mirrorY || reservedFlag || premultiplyAlpha;
  // Returns the source object itself, not a copy, so the caller may end up sharing it.
  if (unchanged(job, convertPalette, flags, adjust.adjust)) return ZaSmartPtr<ZaGiRasterImage>(source);
  job.mode = modeOf(job, convertPalette);
  if (reservedFlag) throw ZaError(eNotImplementedYet);
  const Source layout = sourceLayoutOf(*source);
  // No source pixel exists to map from, and a mirrored nearestMap would wrap below zero.
  if ((source->pixelWidth() == 0 || source->pixelHeight() == 0) && job.width != 0 && job.height != 0)
    throw ZaError(eInvalidInput);
  job.mirrorX = mirrorX, job.mirrorY = mirrorY;
  job.alignment = std::max<std::uint32_t>(1, job.alignment);  // 0 would divide by zero
  // Needs the mode chosen above; in true colour it replaces the target's depth, so a paletted
  // source without a description becomes 24 or 32 bits deep.
  job.depth = resultDepth(job);
  // The object's behaviour state picks the formulas for the whole table.
  adjust.table = zaRasterAdjustmentTable(brightness, contrast, m_behaviourState);
  adjust.fadeBy = fade, adjust.background = backgroundColor;
  // Only 32-bit sources bring an alpha channel; for others the request has no effect, even where a
  // transparent palette index has alpha 0.
  adjust.premultiply = premultiplyAlpha && (layout == Source::k32BGRA || layout == Source::k32RGBA);
  ZaSmartPtr<ZaRasterImageImpl> image = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(convertFields(job));
  // These properties come from the source, even when a destination description sets the layout.
  image->setImageSource(source->imageSource());
  image->setSourceFileName(source->sourceFileName());
  image->setTransparencyMode(source->transparencyMode());
  return ZaSmartPtr<ZaGiRasterImage>(image.get());
}

void ZaRasterProcessingServicesImpl::initApp() {
  // The class is registered before an object of it is created and cast.
  ZaRasterConvertPEImpl::rxInit();
  ZaSmartPtr<ZaRasterConvertPEImpl> made = ZaRxObjectImpl<ZaRasterConvertPEImpl>::createObject();
  ZaSmartPtr<ZaRasterConvertPE> converter = ZaRasterConvertPE::cast(made.get());
  if (converter.isNull()) throw ZaError_NotThatKindOfClass(made->isA(), ZaRasterConvertPE::desc());
  m_convert = made;
  // Attaches the converter to the raster image class as its ZaRasterConvertPE extension, while
  // m_convert holds the object.
  ZaGiRasterImage::desc()->addX(ZaRasterConvertPE::desc(), m_convert.get());
}

void ZaRasterProcessingServicesImpl::uninitApp() {
  // The extension is detached first, so the image class no longer refers to the converter when its
  // class is unregistered and the object is dropped.
  ZaGiRasterImage::desc()->delX(ZaRasterConvertPE::desc());
  ZaRasterConvertPEImpl::rxUninit();
  m_convert = ZaSmartPtr<ZaRasterConvertPEImpl>();
}

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaRasterProcessingServicesImpl)
