// Windows bitmaps read from and written to streams without FreeImage:
// uncompressed, RLE8, RLE4 and bit-field pixels into an image of the file's
// own depth and palette, and any image written as an uncompressed bitmap.
//
// Example: "BM", size, 0, offset 62; header 40, width 3, height 2, planes 1,
// bits 1, compression 0 ...; the 8 palette bytes 00 00 FF 00 FF FF FF 00;
// rows 40 00 00 00 | A0 00 00 00 become a 3 x 2 image of depth 1 whose
// palette is red, white, bottom row first.
#include "RxRasterBmp.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

namespace zaraster_bmp {
// Together 54 bytes, the distance from the start of a written file to its palette.
constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40;
/// A uncompressed file may lack this many bytes at its end.
constexpr std::uint64_t kShortTail = 8;

// Bitmap numbers are stored lowest byte first. The top byte is widened to unsigned before the
// shift, since 0x80 or more shifted by 24 does not fit a signed int.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

/// The header fields the reader uses.
struct Header {
  // The defaults matter for the short header, which has no compression or resolution fields: such
  // a file counts as uncompressed and bottom-up.
  std::uint32_t dataOffset = 0, width = 0, height = 0, depth = 0, compression = 0;
  double xRes = 0.0, yRes = 0.0;
  bool core = false, topDown = false;
};

// Bytes from the position to the end; 0 when the position is at or past the end, where the
// unsigned difference would wrap to a huge number.
std::uint64_t left(ZaStreamBuf& s) {
  const std::uint64_t at = s.tell(), end = s.length();
  return end > at ? end - at : 0;
}
/// Raises the stream's own end-of-file error.
[[noreturn]] void endOfFile(ZaStreamBuf& s) {
  // Reading one byte at the very end lets the stream raise its error itself; the throw below keeps
  // the promise not to return should that read succeed.
  s.seek(0, ZaDb::kSeekFromEnd);
  s.getByte();
  throw ZaError(eEndOfFile);
}

/// Reads the file header rest and the information header; false for a
/// size the reader refuses.
bool readHeader(ZaStreamBuf& s, Header& h) {
  // The caller has consumed "BM", so b[0] is byte 2 of the file: the data offset (byte 10) lies at
  // b + 8 and the size of the next header (byte 14) at b + 12.
  std::uint8_t b[16];
  s.getBytes(b, 16);
  h.dataOffset = u32(b + 8);
  const std::uint32_t size = u32(b + 12);
  // Clearing bit 16 accepts the sizes 40 and 56. Only 40 bytes are read in both cases; the 16 more
  // of the longer header stay in the stream, where readPalette() picks them up as masks.
  if ((size & ~16u) == kInfoHeader) {
    std::uint8_t i[36];
    s.getBytes(i, 36);
    const auto w = std::int32_t(u32(i)), ht = std::int32_t(u32(i + 4));
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (w < 0 || ht == INT32_MIN) return false;
    // A negative height marks rows stored top first; the sign goes into topDown and the size is
    // kept positive.
    h.width = std::uint32_t(w), h.topDown = ht < 0, h.height = std::uint32_t(ht < 0 ? -ht : ht);
    h.depth = i[10], h.compression = u32(i + 12);
    h.xRes = std::int32_t(u32(i + 20)), h.yRes = std::int32_t(u32(i + 24));
  } else {
    std::uint8_t i[8];
    s.getBytes(i, 8);
    h.core = true, h.width = u16(i), h.height = u16(i + 2), h.depth = i[6];
  }
  // The product is taken in 64 bits, so two large sizes cannot wrap around to a small pixel count.
  return h.compression <= 3 && std::uint64_t(h.width) * h.height <= kZaRasterMaxPixels;
}

/// The bytes between header and pixels: palette or masks, or skipped.
void readPalette(ZaStreamBuf& s, const Header& h, std::uint64_t start, ZaExGiRasterImage& image) {
  if (h.dataOffset == 0) return;
  // What remains up to the data offset. In the example at the top, 2 + 16 + 36 = 54 bytes are read
  // and the offset is 62, which leaves 8 bytes, two palette entries.
  const std::int64_t gap = std::int64_t(start + h.dataOffset) - std::int64_t(s.tell());
  if (gap <= 0) return;
  if (std::uint64_t(gap) > left(s)) endOfFile(s);
  // For compression 3 the palette array carries the channel masks for a while; readBitFields()
  // takes them from there and empties it.
  if (h.depth <= 8 || h.compression == 3) {
    image.palette().resize(std::uint32_t(gap));
    s.getBytes(image.palette().begin(), std::uint32_t(gap));
  } else {
    s.seek(gap, ZaDb::kSeekFromCurrent);
  }
}

// Reads uncompressed rows whose length in the file equals the image's own. Bytes the file lacks at
// its end stay zero, as zaRasterReadBmp() cleared the rows beforehand.
void readPlain(ZaStreamBuf& s, const Header& h, ZaExGiRasterImage& image, std::uint64_t row) {
  const std::uint64_t total = row * h.height, have = left(s);
  if (total > have + kShortTail) endOfFile(s);
  // Bottom-up is also the order of the image's rows, so one read fills them all.
  if (!h.topDown || h.core) {
    s.getBytes(image.rows(), std::uint32_t(std::min(total, have)));
    return;
  }
  // The first row of the file goes to the last row of the image. A row that is not complete in the
  // stream ends the loop and stays zero.
  for (std::uint32_t y = 0; y < h.height && left(s) >= row; ++y)
    s.getBytes(image.rows() + row * (h.height - 1 - y), std::uint32_t(row));
}

// Decodes pairs of bytes. A count and a value repeat the value; after a zero, 0 ends the row, 1
// ends the picture, 2 moves the position by the next two bytes, and 3 or more announces that many
// literal bytes. Example: 03 07 00 00 02 09 00 01 puts 07 07 07 into the first row and 09 09 into
// the second.
void readRle8(ZaStreamBuf& s, const Header& h, std::uint8_t* rows, std::uint64_t row) {
  std::uint64_t x = 0, y = 0;
  while (!s.isEof()) {
    const std::uint8_t n = s.getByte();
    if (n != 0) {
      if (y >= h.height) return;
      const std::uint8_t v = s.getByte();
      if (x < row) {
        // A run is cut at the end of its row, so it does not spill into the next one.
        const std::uint64_t c = std::min<std::uint64_t>(n, row - x);
        std::memset(rows + y * row + x, v, std::size_t(c));
        x += c;
      }
      continue;
    }
    const std::uint8_t e = s.getByte();
    if (e == 1) return;
    if (e == 0) { ++y, x = 0; continue; }
    if (e == 2) { x += s.getByte(), y += s.getByte(); continue; }
    if (y >= h.height) return;
    std::uint8_t run[255];
    s.getBytes(run, e);
    // All the literal bytes are read before clipping, which keeps the stream in step with the
    // codes. The test on x keeps the unsigned h.width - x from wrapping.
    if (x <= h.width) std::memcpy(rows + y * row + x, run, std::size_t(std::min<std::uint64_t>(e, h.width - x)));
    // Literal runs are padded to an even number of bytes; without this skip the padding would be
    // taken for the next count.
    if (e & 1) s.getByte();
    x += e;
  }
}

/// One pixel of an RLE4 picture at byte `p` of its row, high nibble first.
void putNibble(std::uint8_t* rows, std::uint64_t end, std::uint64_t at, bool high, std::uint8_t v) {
  if (at >= end) return;
  // The high nibble overwrites the whole byte and so clears the low half, which the next pixel
  // then adds with OR. Writing them in the other order would lose the low one.
  if (high) rows[at] = v & 0xF0;
  else rows[at] |= v & 0x0F;
}

// The same codes as in readRle8(), but counts are pixels of four bits. The position is a byte `p`
// plus `high`, which tells the half of that byte the next pixel goes to.
void readRle4(ZaStreamBuf& s, const Header& h, std::uint8_t* rows, std::uint64_t row) {
  const std::uint64_t end = row * h.height;
  std::uint64_t p = 0, y = 0;
  bool high = true;
  while (!s.isEof()) {
    const std::uint8_t n = s.getByte();
    if (n != 0) {
      if (y >= h.height) return;
      const std::uint8_t v = s.getByte();
      // The byte advances only after a low nibble. From the start of a row, 03 12 writes the bytes
      // 12 and 10 and leaves `p` at 1 with the low half next.
      for (int j = 0; j < n; ++j, high = !high) putNibble(rows, end, y * row + p, high, v), p += high ? 0 : 1;
      continue;
    }
    const std::uint8_t e = s.getByte();
    if (e == 1) return;
    if (e == 0) { ++y, p = 0, high = true; continue; }
    if (e == 2) { p += s.getByte() / 2, y += s.getByte(); continue; }
    if (y >= h.height) return;
    std::uint8_t c = s.getByte();
    for (int j = 0; j < e; ++j, high = !high) {
      putNibble(rows, end, y * row + p, high, c);
      if (!high) {
        // The next byte is fetched only while pixels remain, so that a run ending on a full byte
        // does not consume the code after it.
        if (j + 1 < e) c = s.getByte();
        ++p;
      }
    }
    // e pixels take (e + 1) / 2 bytes, and this bit is set when that number is odd. Five pixels
    // take 3 bytes and one of padding; four take 2 and none.
    if ((e + 1) & 2) s.getByte();
  }
}

// One colour channel of a bit-field pixel: `shift` brings its lowest bit down to bit 0 and `scale`
// stretches its largest value towards 255. The mask F800 gives shift 11 and scale 255 / 31 = 8, so
// a full channel becomes 248.
struct Channel {
  std::uint32_t mask = 0, shift = 0, scale = 1;
  explicit Channel(std::uint32_t m) : mask(m) {
    // Without this return a zero mask would keep the search for its lowest set bit from ending;
    // such a channel yields 0 for each pixel.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    scale = 255 / (m >> shift);
  }
  std::uint8_t of(std::uint32_t pixel) const { return std::uint8_t(scale * ((pixel & mask) >> shift)); }
};

// Turns 16- or 32-bit pixels into 32-bit ones with the masks readPalette() left in the palette.
// `rowBytes` is the row length in the file, which differs from the image's once the depth is
// changed.
void readBitFields(ZaStreamBuf& s, ZaExGiRasterImage& image, std::uint64_t rowBytes) {
  const ZaUInt8Array masks = image.palette();
  const std::uint32_t depth = image.colorDepth(), w = image.pixelWidth(), h = image.pixelHeight();
  if (masks.length() < 12 || (depth != 16 && depth != 32)) throw ZaError(eInvalidInput);
  const Channel red(u32(masks.getPtr())), green(u32(masks.getPtr() + 4)), blue(u32(masks.getPtr() + 8));
  const bool hasAlpha = masks.length() > 12 && masks.length() <= 16 && u32(masks.getPtr() + 12) != 0;
  const Channel alpha(hasAlpha ? u32(masks.getPtr() + 12) : 0);
  // No short tail is forgiven here, unlike in readPlain(). Checking first also keeps the buffer
  // below from being larger than the data the stream really holds.
  if (rowBytes * h > left(s)) endOfFile(s);
  std::vector<std::uint8_t> from(std::size_t(rowBytes * h));
  s.getBytes(from.data(), std::uint32_t(from.size()));
  image.setSize(w, h, 32);
  image.setTransparencyMode(ZaGiRasterImage::TransparencyMode(2));
  // The row length has to be asked for after setSize(), since it now follows from 32 bits per
  // pixel.
  const std::uint32_t line = image.scanLineSize(), step = depth / 8;
  image.resizeRows(std::size_t(line) * h);
  for (std::uint32_t i = 0; i < h; ++i) {
    for (std::uint32_t j = 0; j < w; ++j) {
      const std::uint8_t* q = from.data() + i * rowBytes + j * step;
      const std::uint32_t px = step == 2 ? u16(q) : u32(q);
      std::uint8_t* to = image.rows() + std::size_t(i) * line + 4 * j;
      // The order in memory is blue, green, red, alpha; without an alpha mask each pixel becomes
      // opaque.
      to[0] = blue.of(px), to[1] = green.of(px), to[2] = red.of(px), to[3] = hasAlpha ? alpha.of(px) : 255;
    }
  }
  // The array held masks, not colours, so it must not stay behind as the palette of the result.
  image.palette().setLogicalLength(0);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
}  // namespace zaraster_bmp

// The steps depend on each other: the header gives the size, the size gives the row length, and
// the palette has to be consumed before the stream stands at the pixels.
bool zaRasterReadBmp(ZaStreamBuf& stream, std::uint64_t start, ZaExGiRasterImage& image) {
  using namespace zaraster_bmp;
  Header h;
  if (!readHeader(stream, h)) return false;
  image.setSize(h.width, h.height, std::uint16_t(h.depth));
  if (!h.core) image.setResolution(h.xRes, h.yRes, 3);
  image.setTransparencyMode(ZaGiRasterImage::TransparencyMode(h.depth >= 32 ? 2 : -1));
  readPalette(stream, h, start, image);
  const std::uint64_t line = image.scanLineSize();
  // A picture without rows or columns is accepted with no pixels, but not in bit-field form, where
  // the masks would be left in the palette.
  if (h.height == 0 || line == 0) return h.compression != 3;
  image.resizeRows(std::size_t(line * h.height));
  // Run-length codes may skip pixels and a plain file may lack its last bytes; both rely on the
  // rows being zero already.
  std::fill_n(image.rows(), image.rowBytes(), 0);
  if (h.compression == 0) readPlain(stream, h, image, line);
  else if (h.compression == 1) readRle8(stream, h, image.rows(), line);
  else if (h.compression == 2) readRle4(stream, h, image.rows(), line);
  else readBitFields(stream, image, ZaGiRasterImage::calcBMPScanLineSize(h.width, h.depth));
  return true;
}

// Writes headers, palette and rows in the image's own depth and row order. Header bytes not set
// here stay zero, among them the compression field, which marks the pixels as uncompressed.
void zaRasterWriteBmp(ZaStreamBuf& stream, const ZaGiRasterImage& image) {
  using namespace zaraster_bmp;
  const std::uint32_t w = image.pixelWidth(), h = image.pixelHeight(), depth = image.colorDepth();
  const std::uint32_t palette = image.paletteDataSize(), line = image.scanLineSize();
  const std::uint32_t b = ZaGiRasterImage::calcBMPScanLineSize(w, depth);
  double x = 0, y = 0;
  image.defaultResolution(x, y);
  std::uint8_t head[kFileHeader + kInfoHeader] = {'B', 'M'};
  // For the 3 x 2 example with two colours: 2 rows of 4 bytes + 8 + 54 = 70 bytes in all, with the
  // pixels at 62.
  put32(head + 2, std::uint32_t(std::uint64_t(h) * b + palette + 54));
  put32(head + 10, palette + 54);
  put32(head + 14, kInfoHeader), put32(head + 18, w), put32(head + 22, h);
  head[26] = 1, head[28] = std::uint8_t(depth), head[29] = std::uint8_t(depth >> 8);
  put32(head + 38, std::uint32_t(std::int32_t(x))), put32(head + 42, std::uint32_t(std::int32_t(y)));
  stream.putBytes(head, sizeof head);
  // One buffer serves the palette first and single rows later. A row may be longer in the image
  // than in the file, so the larger of both lengths counts.
  std::vector<std::uint8_t> buffer(std::max(b, line) + std::size_t(palette), 0);
  if (palette) image.paletteData(buffer.data()), stream.putBytes(buffer.data(), palette);
  // When the stored rows already have the file's row length, they go out in one piece; otherwise
  // each is fetched and written separately.
  if (image.scanLines() && line == b) {
    stream.putBytes(image.scanLines(), std::uint32_t(std::uint64_t(h) * b));
    return;
  }
  // Removes the palette bytes, which would otherwise show up as padding in rows that are shorter
  // in the image than in the file.
  std::fill(buffer.begin(), buffer.end(), 0);
  for (std::uint32_t r = 0; r < h; ++r) image.scanLines(buffer.data(), r, 1), stream.putBytes(buffer.data(), b);
}
