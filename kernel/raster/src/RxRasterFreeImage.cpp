// The glue between the raster services and FreeImage: stream adapter,
// bitmap copies in both directions, orientation, option-driven
// transformations, type codes and the size check before decoding.
#include "RxRasterFreeImage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaPrintConsole.h"

namespace zaraster_fi {
/// Type codes of FreeImage formats 0 to 34, four characters lowest first.
constexpr char kCodes[35][5] = {"BMP ", "ICO ", "JPEG", "JNG ", "KOAL", "LBM ", "MNG ", "PBM ", "PBMR",
                                "PCD ", "PCX ", "PGM ", "PGMR", "PNG ", "PPM ", "PPMR", "RAS ", "TGA ",
                                "TIFF", "WBMP", "PSD ", "CUT ", "XBM ", "XPM ", "DDS ", "GIF ", "HDR ",
                                "FXG3", "SGI ", "EXR ", "J2K ", "JP2 ", "PFM ", "PICT", "RAW "};
// Packs four characters into one number, the first in the lowest byte: "BMP " is 0x20504D42. Each
// goes through an unsigned byte, so that a signed char cannot spread its sign over the others.
constexpr std::uint32_t code(const char* c) {
  return std::uint8_t(c[0]) | std::uint8_t(c[1]) << 8 | std::uint8_t(c[2]) << 16 | std::uint32_t(std::uint8_t(c[3])) << 24;
}
/// Millimetres of each resolution unit code, 1 to 20.
constexpr double kUnitToMm[21] = {1, 1, 10, 1000, 1e6, 25.4, 304.8, 914.4, 1609344, 0.0000254, 0.0254,
                                  0.0000001, 0.000001, 0.001, 100, 10000, 100000, 1e12, 1.495978707e14,
                                  9.4607304725808e18, 3.08567758146719e19};
// The position in this table is passed on as the FREE_IMAGE_FILTER value, so the order must follow
// that enumeration.
constexpr std::uint32_t kFilters[6] = {code("BOX "), code("BCBC"), code("BLNR"), code("BSPL"), code("CTML"),
                                       code("LNCZ")};
// As with the filters, the position is the FREE_IMAGE_DITHER value.
constexpr std::uint32_t kDithers[7] = {code("DTFS"), code("BYR4"), code("BYR8"), code("CLR6"), code("CLR8"),
                                       code("CL16"), code("BR16")};
constexpr std::uint32_t kTclr = code("TCLR"), kCto8 = code("CTO8"), kWucq = code("WUCQ"), kNnq = code("NNQ ");
constexpr std::uint32_t kTcmp = code("TCMP"), kJqty = code("JQTY");

// Position of the first match, or -1, which fiImageTransform() takes as a reason to skip the step.
int indexIn(const std::uint32_t* table, int n, std::uint32_t value) {
  for (int i = 0; i < n; ++i)
    if (table[i] == value) return i;
  return -1;
}

// The 64-bit parameters matter: the product of two 32-bit sizes cannot wrap and slip below the
// limit.
bool tooMany(std::uint64_t width, std::uint64_t height) { return width * height > kZaRasterMaxPixels; }

/// A resolution rounded for the image library's unsigned field; tiny
/// units can make it exceed the field, which then holds its largest value.
unsigned dotsPerMetre(double value) {
  // The comparison comes before the conversion because turning a double beyond the range into
  // unsigned is undefined. 2834.6 gives 2835.
  return value < 4294967295.0 ? unsigned(value + 0.5) : 4294967295u;
}

/// Walks a GIF's blocks to its first image; false when it or the logical
/// screen claims too many pixels or the blocks end first.
bool gifSizeAllowed(ZaStreamBuf& s) {
  // Six bytes of signature and seven of the logical screen, whose width and height are at 6 and 8,
  // low byte first.
  std::uint8_t h[13];
  if (s.length() - s.tell() < 13) return false;
  s.getBytes(h, 13);
  if (tooMany(h[6] | h[7] << 8, h[8] | h[9] << 8)) return false;
  // A global colour table of 2^(n+1) entries of three bytes follows when the top bit is set; with
  // n = 7 that is 3 << 8 = 768 bytes to skip.
  if (h[10] & 0x80) s.seek(3 << ((h[10] & 7) + 1), ZaDb::kSeekFromCurrent);
  while (s.tell() < s.length()) {
    const std::uint8_t kind = s.getByte();
    // An image descriptor: left, top, width and height, two bytes each. The first one decides, and
    // later images are not looked at.
    if (kind == 0x2C) {
      std::uint8_t d[8];
      if (s.length() - s.tell() < 8) return false;
      s.getBytes(d, 8);
      return !tooMany(d[4] | d[5] << 8, d[6] | d[7] << 8);
    }
    // Apart from images only extension blocks are passed over; anything else, the trailer
    // included, ends the walk without an image.
    if (kind != 0x21 || s.tell() + 1 >= s.length()) return false;
    s.getByte();
    // An extension is a chain of parts, each led by its length and closed by a zero length. At
    // least one byte must remain after a part, or there would be no next length to read.
    for (std::uint8_t n = s.getByte(); n != 0; n = s.getByte()) {
      if (s.tell() + n >= s.length()) return false;
      s.seek(n, ZaDb::kSeekFromCurrent);
    }
  }
  return false;
}

/// A name in an EXR header: at most `longest` characters and its zero.
std::string exrName(ZaStreamBuf& s, std::size_t longest) {
  std::string name;
  for (std::uint8_t c = s.getByte(); c != 0; c = s.getByte()) {
    // This error and those of the stream itself end up in zaFiSizeAllowed(), which answers them
    // with a refusal.
    if (name.size() == longest) throw ZaError(eInvalidInput);
    name.push_back(char(c));
  }
  return name;
}

// The sign is applied at 32 bits and the result widened to 64, so that differences of two such
// values, as for a data window, cannot overflow.
std::int64_t exrInt(const std::uint8_t* b) {
  return std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                      std::uint32_t(b[3]) << 24);
}

/// The value size of the EXR attribute types the image library reads as
/// a fixed number of bytes whatever the size field says; 0 for the others.
std::int64_t exrFixedSize(const std::string& type) {
  static const std::pair<const char*, std::int64_t> kSizes[] = {
      {"box2i", 16}, {"box2f", 16}, {"chromaticities", 32}, {"compression", 1}, {"deepImageState", 1},
      {"double", 8}, {"envmap", 1}, {"float", 4}, {"int", 4}, {"keycode", 28}, {"lineOrder", 1},
      {"m33f", 36}, {"m33d", 72}, {"m44f", 64}, {"m44d", 128}, {"rational", 8}, {"tiledesc", 9},
      {"timecode", 8}, {"v2i", 8}, {"v2f", 8}, {"v2d", 16}, {"v3i", 12}, {"v3f", 12}, {"v3d", 24}};
  for (const auto& [name, size] : kSizes)
    if (type == name) return size;
  return 0;
}

/// Whether an attribute's value, whose size field says `size`, is read by
/// the image library as exactly that many bytes and allocates no more.
bool exrValueFits(ZaStreamBuf& s, const std::string& name, const std::string& type, std::int64_t size,
                  std::size_t longest) {
  const std::uint64_t start = s.tell();
  std::uint8_t b[16];
  if (const std::int64_t fixed = exrFixedSize(type)) {
    if (size != fixed) return false;
    s.getBytes(b, std::uint32_t(size));
    if (name != "dataWindow" || type != "box2i") return true;
    // The window's corners are both inclusive: 0 to 639 is 640 wide. Reversed corners give zero or
    // less and are refused before the conversion to unsigned.
    const std::int64_t w = exrInt(b + 8) - exrInt(b) + 1, h = exrInt(b + 12) - exrInt(b + 4) + 1;
    return w > 0 && h > 0 && !tooMany(std::uint64_t(w), std::uint64_t(h));
  }
  if (type == "chlist") {
    while (!exrName(s, longest).empty()) s.getBytes(b, 16);
    // A channel list is names, each with 16 bytes of data, up to an empty name; what this walk
    // consumed must equal the claimed size.
    return s.tell() - start == std::uint64_t(size);
  }
  if (type == "preview") {
    if (size < 8) return false;
    s.getBytes(b, 8);
    return std::uint64_t(size) == 8 + 4 * std::uint64_t(std::uint32_t(exrInt(b))) * std::uint32_t(exrInt(b + 4));
  }
  if (type == "idmanifest") return false;  // holds a size of its own to unpack into
  s.seek(size, ZaDb::kSeekFromCurrent);
  return true;
}

/// One EXR header up to its closing zero: the image library allocates what
/// a size field claims before reading it, and takes some values as fixed
/// whatever their size says, so every value must fit in the bytes left and
/// be read as the size it claims; a data window claims at most the pixels
/// allowed.
bool exrHeaderFits(ZaStreamBuf& s, std::size_t longest) {
  // Each attribute is a name, a type name, a four-byte size and the value; an empty name closes
  // the header.
  for (std::string name = exrName(s, longest); !name.empty(); name = exrName(s, longest)) {
    const std::string type = exrName(s, longest);
    std::uint8_t b[4];
    if (type.empty() || s.length() - s.tell() < 4) return false;
    s.getBytes(b, 4);
    const std::int64_t size = exrInt(b);
    // The sign is tested first, because a negative size would turn into a huge unsigned one in the
    // comparison.
    if (size < 0 || std::uint64_t(size) > s.length() - s.tell()) return false;
    if (!exrValueFits(s, name, type, size, longest)) return false;
  }
  return true;
}

/// Walks the headers of an EXR file (several for a multi-part file, closed
/// by an empty one) and comes back to where it started.
bool exrHeadersFit(ZaStreamBuf& s) {
  const std::uint64_t start = s.tell();
  std::uint8_t h[8];
  if (s.length() - start < 8) return false;
  s.getBytes(h, 8);
  // One flag bit in the version field allows names of up to 255 characters instead of 31.
  const std::size_t longest = h[5] & 0x04 ? 255 : 31;
  bool fits = exrHeaderFits(s, longest);
  // In a multi-part file the next byte tells what follows: zero is the empty header that ends the
  // list, anything else is the first character of another header and is put back before parsing.
  for (const bool multipart = h[5] & 0x10; fits && multipart && s.getByte() != 0;) {
    s.seek(-1, ZaDb::kSeekFromCurrent);
    fits = exrHeaderFits(s, longest);
  }
  s.seek(std::int64_t(start), ZaDb::kSeekFromStart);
  return fits;
}

// Finds out the size without decoding pixels. The walk over the EXR headers has to come first,
// since loading even the header alone makes the library read the attributes that the walk checks.
bool headerSizeAllowed(FREE_IMAGE_FORMAT format, zaStreamFIAdapter& a) {
  if (format == FIF_EXR && !exrHeadersFit(*a.stream)) return false;
  // Where the format allows it, the library loads the header only and reports the size from it.
  if (rxFreeImage().FIFSupportsNoPixels(format)) {
    ZaFiBitmap header(rxFreeImage().LoadFromHandle(format, &a.io, a.handle(), FIF_LOAD_NOPIXELS));
    return header.get() && !tooMany(rxFreeImage().GetWidth(header.get()), rxFreeImage().GetHeight(header.get()));
  }
  // Of the formats that cannot be loaded without pixels, GIF is measured here and the fixed-size
  // KOALA is let through; the rest are refused.
  if (format == FIF_GIF) return gifSizeAllowed(*a.stream);
  return format == FIF_KOALA;  // always 320 x 200
}
}  // namespace zaraster_fi

zaStreamFIAdapter::zaStreamFIAdapter(ZaStreamBuf* s, bool write) : stream(s), writeMode(write) {
  io.read_proc = &ReadProc, io.write_proc = &WriteProc, io.seek_proc = &SeekProc, io.tell_proc = &TellProc;
}

// Moving the stream directly makes a remembered position past the end obsolete; left in place, it
// would keep ReadProc() returning 0.
void zaStreamFIAdapter::seekTo(std::uint64_t position) {
  pastEnd = -1;
  stream->seek(std::int64_t(position), ZaDb::kSeekFromStart);
}

// Works like fread: the request is cut to the bytes left and the result counts whole items only.
// With 10 bytes left, a request for 3 items of 4 bytes reads all 10 and returns 2.
unsigned zaStreamFIAdapter::ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  auto* a = static_cast<zaStreamFIAdapter*>(handle);
  if (size == 0 || a->pastEnd >= 0) return 0;
  try {
    const std::uint64_t at = a->stream->tell(), end = a->stream->length();
    const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(size) * count, end > at ? end - at : 0);
    if (n) a->stream->getBytes(buffer, std::uint32_t(n));
    return unsigned(n / size);
  } catch (const ZaError&) {
    // The caller is the image library, which knows no ZaError, so a failed read is reported as
    // zero items. The other callbacks follow the same pattern.
    return 0;
  }
}

// Works like fwrite; the count comes from how far the stream position moved. The test for size 0
// avoids a division by zero.
unsigned zaStreamFIAdapter::WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  auto* a = static_cast<zaStreamFIAdapter*>(handle);
  if (size == 0) return 0;
  try {
    const std::uint64_t at = a->stream->tell();
    a->stream->putBytes(buffer, std::uint32_t(std::uint64_t(size) * count));
    return unsigned((a->stream->tell() - at) / size);
  } catch (const ZaError&) {
    return 0;
  }
}

// Works like fseek, with 0 for success and 1 for failure. A target past the end is allowed as in a
// C file: when writing, the gap is filled with zeros, and when reading, the place is kept in
// `pastEnd` while the stream waits at its end.
int zaStreamFIAdapter::SeekProc(fi_handle handle, long offset, int origin) {
  auto* a = static_cast<zaStreamFIAdapter*>(handle);
  try {
    // The current position comes from TellProc(), so a place past the end counts. In a stream of
    // 100 bytes, going to 120 and then back by 30 leads to 90.
    const std::int64_t base = origin == SEEK_CUR ? std::int64_t(TellProc(handle))
                              : origin == SEEK_END ? std::int64_t(a->stream->length())
                                                   : 0;
    const std::int64_t target = base + offset;
    if (target < 0) return 1;
    const std::uint64_t end = a->stream->length();
    // For a stream of 10 bytes, a target of 16 appends six zeros, after which the target is an
    // ordinary position.
    if (a->writeMode && origin != SEEK_END && std::uint64_t(target) > end) {
      const std::uint64_t back = a->stream->tell();
      a->stream->seek(0, ZaDb::kSeekFromEnd);
      const std::vector<std::uint8_t> zeros(std::size_t(std::uint64_t(target) - end), 0);
      a->stream->putBytes(zeros.data(), std::uint32_t(zeros.size()));
      a->stream->seek(std::int64_t(back), ZaDb::kSeekFromStart);
    }
    // The length is asked for again because the filling above may have changed it.
    a->pastEnd = std::uint64_t(target) > a->stream->length() ? target : -1;
    a->stream->seek(a->pastEnd >= 0 ? std::int64_t(a->stream->length()) : target, ZaDb::kSeekFromStart);
    return 0;
  } catch (const ZaError&) {
    return 1;
  }
}

long zaStreamFIAdapter::TellProc(fi_handle handle) {
  try {
    auto* a = static_cast<zaStreamFIAdapter*>(handle);
    return long(a->pastEnd >= 0 ? a->pastEnd : std::int64_t(a->stream->tell()));
  } catch (const ZaError&) {
    return -1;
  }
}

// Call it before decoding. Whatever the check read or sought, seekTo() brings the stream back and
// clears `pastEnd`, so the real load starts at the same place; a stream error during the check
// counts as not allowed.
bool zaFiSizeAllowed(FREE_IMAGE_FORMAT format, zaStreamFIAdapter& adapter) {
  const std::uint64_t at = adapter.stream->tell();
  bool allowed = false;
  try {
    allowed = zaraster_fi::headerSizeAllowed(format, adapter);
  } catch (const ZaError&) {
    allowed = false;
  }
  adapter.seekTo(at);
  return allowed;
}

// Copies size, resolution, palette and rows out of a bitmap, which stays with the caller. Row y
// goes to row y, as both sides keep the bottom row first.
void convertFIImageToGiRasterImage(FIBITMAP* dib, ZaExGiRasterImage& image) {
  const std::uint32_t w = rxFreeImage().GetWidth(dib), h = rxFreeImage().GetHeight(dib), bpp = rxFreeImage().GetBPP(dib);
  image.setSize(w, h, std::uint16_t(bpp));
  image.setResolution(rxFreeImage().GetDotsPerMeterX(dib), rxFreeImage().GetDotsPerMeterY(dib), 3);
  image.setTransparencyMode(ZaGiRasterImage::TransparencyMode(bpp >= 32 ? 2 : -1));
  const std::uint32_t paletteBytes = rxFreeImage().GetColorsUsed(dib) * sizeof(RGBQUAD);
  if (paletteBytes && rxFreeImage().GetPalette(dib)) {
    image.palette().resize(paletteBytes);
    std::memcpy(image.palette().begin(), rxFreeImage().GetPalette(dib), paletteBytes);
    // The library reports -1 for no transparent entry; fiImageFromGiRasterImage() tests for a
    // negative value in the opposite direction.
    image.setTransparentColor(rxFreeImage().GetTransparentIndex(dib));
  }
  // A bitmap loaded as header only ends here, with size, resolution and palette but no rows.
  if (!rxFreeImage().HasPixels(dib)) return;
  // The two row lengths may differ, so each copy takes the shorter one, and the clearing below
  // settles any bytes left over.
  const std::uint32_t pitch = rxFreeImage().GetPitch(dib), line = image.scanLineSize();
  image.resizeRows(std::size_t(line) * h);
  std::fill_n(image.rows(), image.rowBytes(), 0);
  for (std::uint32_t y = 0; y < h; ++y)
    std::memcpy(image.rows() + std::size_t(y) * line, rxFreeImage().GetScanLine(dib, int(y)), std::min(pitch, line));
}

namespace zaraster_fi {
/// The orientation of the TIFF at the stream position: tag 274 of its first
/// directory, 0 when there is none. Read by the raster services themselves,
/// since the image library's own reading of the tag depends on how it was
/// built against libtiff. The position stays.
unsigned tiffOrientation(ZaStreamBuf& s) {
  const std::uint64_t at = s.tell(), end = s.length();
  std::uint8_t h[8];
  if (end - at < 8) return 0;
  s.getBytes(h, 8);
  // "MM" at the start marks a file with the high byte first, "II" the low byte first; the two
  // readers below follow it.
  const bool big = h[0] == 'M';
  auto u16 = [big](const std::uint8_t* p) { return unsigned(big ? p[0] << 8 | p[1] : p[1] << 8 | p[0]); };
  auto u32 = [&](const std::uint8_t* p) { return big ? std::uint32_t(u16(p)) << 16 | u16(p + 2) : std::uint32_t(u16(p + 2)) << 16 | u16(p); };
  unsigned value = 0;
  // Offsets in a TIFF count from its own first byte, which need not be the start of the stream.
  const std::uint64_t ifd = at + u32(h + 4);
  if (ifd + 2 <= end) {
    s.seek(std::int64_t(ifd), ZaDb::kSeekFromStart);
    std::uint8_t n[2];
    s.getBytes(n, 2);
    // A directory entry has 12 bytes: tag, type, count and value. An entry that would reach past
    // the end stops the loop, whatever the count claims.
    for (unsigned i = 0, count = u16(n); i < count && s.tell() + 12 <= end; ++i) {
      std::uint8_t e[12];
      s.getBytes(e, 12);
      // Type 3 is a 16-bit number, which sits in the first two bytes of the value field in both
      // byte orders.
      if (u16(e) == 274 && u16(e + 2) == 3) value = u16(e + 8);
    }
  }
  s.seek(std::int64_t(at), ZaDb::kSeekFromStart);
  return value;
}
}  // namespace zaraster_fi

unsigned zaTiffOrientation(ZaStreamBuf& stream) {
  try {
    return zaraster_fi::tiffOrientation(stream);
  } catch (const ZaError&) {
    // An unreadable directory counts as no orientation, and applyTIFFOrientation() leaves the
    // picture alone for 0.
    return 0;
  }
}

// Each of the values 2 to 8 is made of at most one turn and one flip, the turn first. Value 5,
// with rows and columns exchanged, is a turn by 90 degrees followed by a vertical flip; 0, 1 and
// unknown values change nothing.
void applyTIFFOrientation(ZaFiBitmap& dib, unsigned value) {
  const double angle = value == 3 ? 180 : value == 5 || value == 8 ? 90 : value == 6 || value == 7 ? -90 : 0;
  if (angle != 0) dib.reset(rxFreeImage().Rotate(dib.get(), angle, nullptr));
  // A failed rotation leaves `dib` empty, which the caller has to check for.
  if (!dib.get()) return;
  if (value == 2) rxFreeImage().FlipHorizontal(dib.get());
  if (value == 4 || value == 5 || value == 7) rxFreeImage().FlipVertical(dib.get());
}

// Builds a new bitmap that the caller owns and must release. Null means too many pixels, a failed
// allocation or a failed colour reduction; `flags` matter only for GIF.
FIBITMAP* fiImageFromGiRasterImage(const ZaGiRasterImage& image, FREE_IMAGE_FORMAT format,
                                   const ZaRxRasterServices::Flags* flags) {
  using namespace zaraster_fi;
  const std::uint32_t w = image.pixelWidth(), h = image.pixelHeight(), depth = image.colorDepth();
  if (tooMany(w, h)) return nullptr;
  ZaFiBitmap dib(rxFreeImage().Allocate(int(w), int(h), int(depth), 0, 0, 0));
  if (!dib.get()) return nullptr;
  double x = 0, y = 0;
  const int unit = image.defaultResolution(x, y);
  // Without a unit or with a resolution that is not positive, the bitmap keeps the values it was
  // created with.
  if (unit != 0 && x > 0 && y > 0) {
    // Pixels per unit become pixels per centimetre, the unit measured in
    // millimetres over 10.
    const double perCm = (unit >= 1 && unit <= 20 ? kUnitToMm[unit] : 1.0) / 10;
    // For 300 pixels per inch, unit 5, perCm is 2.54, and 300 / 2.54 * 100 gives 11811 dots per
    // metre.
    rxFreeImage().SetDotsPerMeterX(dib.get(), dotsPerMetre(x / perCm * 100));
    rxFreeImage().SetDotsPerMeterY(dib.get(), dotsPerMetre(y / perCm * 100));
  }
  const std::uint32_t line = image.scanLineSize(), pitch = rxFreeImage().GetPitch(dib.get());
  std::vector<std::uint8_t> row;
  try {
    // At least one byte, so that the buffer has an address even for an image with empty rows.
    row.resize(std::max(line, 1u));
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  for (std::uint32_t r = 0; r < h; ++r) {
    // Each row goes through a buffer of the image's own row length, since the bitmap's rows may be
    // shorter than what scanLines() delivers.
    image.scanLines(row.data(), r, 1);
    std::memcpy(rxFreeImage().GetScanLine(dib.get(), int(r)), row.data(), std::min(pitch, line));
  }
  if (RGBQUAD* palette = rxFreeImage().GetPalette(dib.get()); palette && image.paletteDataSize()) {
    std::vector<std::uint8_t> bytes(image.paletteDataSize());
    image.paletteData(bytes.data());
    // Copies no more than the bitmap's palette has room for, even when the image brings more
    // colours.
    std::memcpy(palette, bytes.data(), std::min<std::size_t>(bytes.size(), rxFreeImage().GetColorsUsed(dib.get()) * 4));
    if (std::int32_t(image.transparentColor()) >= 0) rxFreeImage().SetTransparentIndex(dib.get(), int(image.transparentColor()));
  }
  // A GIF holds at most 8 bits per pixel, so deeper images have to be reduced before they can be
  // saved.
  if (format == FIF_GIF && depth > 8) {
    if (flagsChainContains(flags, kCto8)) {
      dib.reset(rxFreeImage().ConvertTo8Bits(dib.get()));
    } else {
      // The quantiser is given 24-bit pixels, hence the step in between. It uses the NNQ method
      // only when that key is present and WUCQ is not; with both, or with no flags, it is the Wu
      // method.
      dib.reset(rxFreeImage().ConvertTo24Bits(dib.get()));
      const bool nnq = flags && !flagsChainContains(flags, kWucq) && flagsChainContains(flags, kNnq);
      if (dib.get()) dib.reset(rxFreeImage().ColorQuantize(dib.get(), nnq ? FIQ_NNQUANT : FIQ_WUQUANT));
    }
  }
  return dib.release();
}

// Applies the requested steps in a fixed order: scaling, dithering, transparency. Transparency has
// to come last because the first two replace the bitmap. False means a failed step or a target
// size over the limit.
bool fiImageTransform(ZaFiBitmap& dib, const ZaRxRasterServices::Flags* flags) {
  using namespace zaraster_fi;
  if (!flags || !dib.get()) return dib.get() != nullptr;
  const int filter = indexIn(kFilters, 6, flagsChainGetUInt(flags, ZaRxRasterOptions::kRescaleKey));
  const std::uint32_t w = flagsChainGetUInt(flags, ZaRxRasterOptions::kWidthKey);
  const std::uint32_t h = flagsChainGetUInt(flags, ZaRxRasterOptions::kHeightKey);
  // An unknown filter or a missing width or height skips the scaling without an error.
  if (flagsChainContains(flags, ZaRxRasterOptions::kRescaleKey) && filter >= 0 && w && h) {
    if (tooMany(w, h)) return false;
    // The new bitmap is made from the old one before reset() replaces it; a failure leaves `dib`
    // empty.
    dib.reset(rxFreeImage().Rescale(dib.get(), int(w), int(h), FREE_IMAGE_FILTER(filter)));
    if (!dib.get()) return false;
  }
  const int dither = indexIn(kDithers, 7, flagsChainGetUInt(flags, ZaRxRasterOptions::kDitherKey));
  if (flagsChainContains(flags, ZaRxRasterOptions::kDitherKey) && dither >= 0) {
    dib.reset(rxFreeImage().Dither(dib.get(), FREE_IMAGE_DITHER(dither)));
    if (!dib.get()) return false;
  }
  if (flagsChainContains(flags, kTclr)) {
    // One alpha value for each palette index: all opaque except the chosen one. The mask keeps a
    // larger option value inside the table.
    BYTE table[256];
    std::fill_n(table, 256, BYTE(255));
    table[flagsChainGetUInt(flags, kTclr) & 0xFF] = 0;
    rxFreeImage().SetTransparencyTable(dib.get(), table, 256);
  }
  return true;
}

// Receives the library's messages once rxFreeImage() has registered it; a null message is printed
// as an empty line.
void DLL_CALLCONV FreeImageErrorHandler(FREE_IMAGE_FORMAT, const char* message) {
  zaPrintConsoleString(L"\n %ls \n", ZaString(message ? message : "").c_str());
}

// The flags are a flat list of key and value pairs closed by a key of 0. Testing i + 1 against the
// length means a last key without its value is not looked at.
bool flagsChainContains(const ZaRxRasterServices::Flags* flags, std::uint32_t key) {
  if (!flags) return false;
  for (std::uint32_t i = 0; i + 1 < flags->length() && (*flags)[i] != 0; i += 2)
    if ((*flags)[i] == key) return true;
  return false;
}

// The first pair with the key wins. The answer 0 can mean a missing key as well as a stored 0, so
// callers that must tell them apart ask flagsChainContains() too.
std::uint32_t flagsChainGetUInt(const ZaRxRasterServices::Flags* flags, std::uint32_t key) {
  if (!flags) return 0;
  for (std::uint32_t i = 0; i + 1 < flags->length() && (*flags)[i] != 0; i += 2)
    if ((*flags)[i] == key) return (*flags)[i + 1];
  return 0;
}

// Format 13, for example, gives "PNG ". Numbers outside the table, including the library's -1 for
// an unknown format, give 0xFFFFFFFF.
std::uint32_t mapFiFormatToImageType(int format) {
  return format >= 0 && format < 35 ? zaraster_fi::code(zaraster_fi::kCodes[format]) : 0xFFFFFFFFu;
}

namespace zaraster_fi {
// The compression option as the library's save flag; a missing option and an unknown code both end
// as TIFF_NONE.
int tiffFlags(const ZaRxRasterServices::Flags* flags) {
  if (!flagsChainContains(flags, kTcmp)) return TIFF_NONE;
  const std::uint32_t v = flagsChainGetUInt(flags, kTcmp);
  return v == code("ZIP ")   ? TIFF_DEFLATE
         : v == code("LZW ") ? TIFF_LZW
         : v == code("FAX3") ? TIFF_CCITTFAX3
         : v == code("FAX4") ? TIFF_CCITTFAX4
         : v == code("JPEG") ? TIFF_JPEG
         : v == code("EMBD") ? TIFF_NONE | TIFF_JPEG
                             : TIFF_NONE;
}
// Maps a quality number to the library's five steps, each 20 wide: 75 is "good", and 80 and above
// is "superb". Without the option, 0 leaves the choice to the library.
int jpegFlags(const ZaRxRasterServices::Flags* flags) {
  if (!flagsChainContains(flags, kJqty)) return 0;
  const std::uint32_t q = flagsChainGetUInt(flags, kJqty);
  const int quality = q < 20 ? JPEG_QUALITYBAD : q < 40 ? JPEG_QUALITYAVERAGE : q < 60 ? JPEG_QUALITYNORMAL
                      : q < 80 ? JPEG_QUALITYGOOD : JPEG_QUALITYSUPERB;
  return JPEG_SUBSAMPLING_420 | quality;
}
}  // namespace zaraster_fi

// Covers only the six types listed here, fewer than mapFiFormatToImageType() can name. `saveFlags`
// is cleared first, so it is 0 for types without options; in the first two returns the comma sets
// it before the format is given back.
FREE_IMAGE_FORMAT mapImageTypeToFIFormat(std::uint32_t type, int& saveFlags, const ZaRxRasterServices::Flags* flags) {
  using namespace zaraster_fi;
  saveFlags = 0;
  if (type == code("TIFF")) return saveFlags = tiffFlags(flags), FIF_TIFF;
  if (type == code("JPEG")) return saveFlags = jpegFlags(flags), FIF_JPEG;
  if (type == code("BMP ")) return FIF_BMP;
  if (type == code("PNG ")) return FIF_PNG;
  if (type == code("TGA ")) return FIF_TARGA;
  if (type == code("GIF ")) return FIF_GIF;
  return FIF_UNKNOWN;
}

std::uint32_t mapExtensionToImageType(const ZaString& fileName) {
  // An extension the library does not know ends as 0xFFFFFFFF, through the range test in
  // mapFiFormatToImageType().
  return mapFiFormatToImageType(rxFreeImage().GetFIFFromFilename(ZaAnsiString(fileName, CP_CNT).c_str()));
}
