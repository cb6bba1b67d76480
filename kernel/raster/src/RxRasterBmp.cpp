// Windows bitmaps: uncompressed 1-, 4-, 8-, 24- and 32-bit pictures read
// into RGB rows, and RGB rows written as 24-bit or black-and-white 1-bit
// bitmaps. Reading is bounded by the sizes the header claims and the bytes
// that are there.
#include <cstring>

#include "raster/RxRasterServicesModule.h"

namespace zaraster_bmp {
constexpr std::uint32_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) { out.push_back(std::uint8_t(v)), out.push_back(std::uint8_t(v >> 8)); }

/// Row bytes of `bits` per pixel, padded to four.
std::uint64_t rowBytes(std::uint64_t width, std::uint32_t bits) { return (width * bits + 31) / 32 * 4; }

/// The header of a bitmap as far as reading needs it.
struct Header {
  std::uint32_t dataOffset = 0, headerSize = 0, width = 0, height = 0, bits = 0, colors = 0;
  bool topDown = false;
};

bool readHeader(const std::uint8_t* b, std::size_t size, Header& h) {
  if (size < kFileHeader + kInfoHeader || b[0] != 'B' || b[1] != 'M') return false;
  h.dataOffset = u32(b + 10);
  h.headerSize = u32(b + 14);
  const auto width = std::int32_t(u32(b + 18)), height = std::int32_t(u32(b + 22));
  h.bits = u16(b + 28);
  const std::uint32_t compression = u32(b + 30);
  h.colors = u32(b + 46);
  if (h.headerSize < kInfoHeader || h.headerSize > size - kFileHeader || u16(b + 26) != 1 || compression != 0)
    return false;
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  h.width = std::uint32_t(width);
  h.topDown = height < 0;
  h.height = std::uint32_t(height < 0 ? -height : height);
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24 && h.bits != 32) return false;
  if (h.bits <= 8 && (h.colors == 0 || h.colors > (1u << h.bits))) h.colors = 1u << h.bits;
  return std::uint64_t(h.width) * h.height <= kZaRasterMaxPixels;
}

/// Pixel `x` of a row as red, green, blue.
void pixelOf(const Header& h, const std::uint8_t* row, const std::uint8_t* palette, std::uint32_t x,
             std::uint8_t* out) {
  if (h.bits >= 24) {
    const std::uint8_t* p = row + std::size_t(x) * (h.bits / 8);
    out[0] = p[2], out[1] = p[1], out[2] = p[0];
    return;
  }
  const std::uint32_t bit = x * h.bits;
  std::uint32_t index = (row[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
  if (index >= h.colors) index = 0;
  const std::uint8_t* q = palette + 4 * index;
  out[0] = q[2], out[1] = q[1], out[2] = q[0];
}
}  // namespace zaraster_bmp

bool zaRasterDecodeBmp(const std::uint8_t* bytes, std::size_t size, ZaRasterRgb& pixels) {
  using namespace zaraster_bmp;
  Header h;
  if (bytes == nullptr || !readHeader(bytes, size, h)) return false;
  const std::uint64_t paletteAt = kFileHeader + std::uint64_t(h.headerSize);
  const std::uint64_t paletteSize = h.bits <= 8 ? 4ull * h.colors : 0;
  const std::uint64_t line = rowBytes(h.width, h.bits);
  if (paletteAt + paletteSize > h.dataOffset || h.dataOffset > size || line * h.height > size - h.dataOffset)
    return false;
  pixels.width = h.width, pixels.height = h.height;
  pixels.rgb.assign(std::size_t(h.width) * h.height * 3, 0);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::uint8_t* row = bytes + h.dataOffset + line * (h.topDown ? y : h.height - 1 - y);
    for (std::uint32_t x = 0; x < h.width; ++x)
      pixelOf(h, row, bytes + paletteAt, x, &pixels.rgb[(std::size_t(y) * h.width + x) * 3]);
  }
  return true;
}

std::vector<std::uint8_t> zaRasterEncodeBmp(const ZaRasterRgb& pixels, bool blackAndWhite) {
  using namespace zaraster_bmp;
  const std::uint32_t bits = blackAndWhite ? 1 : 24, paletteSize = blackAndWhite ? 8 : 0;
  const std::uint64_t line = rowBytes(pixels.width, bits);
  const std::uint64_t dataOffset = kFileHeader + kInfoHeader + paletteSize, total = dataOffset + line * pixels.height;
  if (total > 0xFFFFFFFFull || pixels.rgb.size() < std::size_t(pixels.width) * pixels.height * 3) return {};
  std::vector<std::uint8_t> out;
  out.reserve(std::size_t(total));
  out.push_back('B'), out.push_back('M');
  put32(out, std::uint32_t(total)), put32(out, 0), put32(out, std::uint32_t(dataOffset));
  put32(out, kInfoHeader), put32(out, pixels.width), put32(out, pixels.height);
  put16(out, 1), put16(out, std::uint16_t(bits));
  for (int i = 0; i < 6; ++i) put32(out, 0);
  if (blackAndWhite) put32(out, 0), put32(out, 0x00FFFFFF);
  for (std::uint32_t y = pixels.height; y-- > 0;) {
    const std::size_t start = out.size();
    out.resize(start + std::size_t(line), 0);
    const std::uint8_t* from = &pixels.rgb[std::size_t(y) * pixels.width * 3];
    for (std::uint32_t x = 0; x < pixels.width; ++x, from += 3) {
      if (!blackAndWhite) out[start + 3 * x] = from[2], out[start + 3 * x + 1] = from[1], out[start + 3 * x + 2] = from[0];
      else if (from[0] | from[1] | from[2]) out[start + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
  }
  return out;
}
