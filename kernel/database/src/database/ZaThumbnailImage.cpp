// Preview images: bytes recognised by their first bytes, and conversions
// between PNG, BMP and raster images through the raster services module,
// loaded by name for the time of one conversion.
#include "database/database/ZaThumbnailImage.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zadb_thumbnail {

// Keeps a preview as PNG, BMP or WMF bytes in one of three buffers and converts between the first
// two on request. setImageData sorts incoming bytes into a buffer, and getImageData hands back the
// one that is filled. BMP data is held without its file header, so convBmpToPng puts one in front
// through bmpFileOf, and convPngToBmp builds the headerless form through dibOf. Conversions go
// through services(), whose result may be used only while the caller's module pointer lives.
constexpr std::uint32_t kPngType = 0x20474E50;  // "PNG "
constexpr std::uint32_t kBmpType = ZaRxRasterOptions::kBmpType;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;

/// The raster services for `type`, held by `module`; null without the
/// module or when it does not support the type.
ZaRxRasterServices* services(ZaRxModulePtr& module, std::uint32_t type) {
  // The caller owns `module` and has to declare it before anything made with the returned pointer,
  // so that it is released last. Failing to load gives null, but a module that loads and is of
  // another class throws.
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) return nullptr;
  try {
    module = linker->loadApp(ZaDbFileLiterals::kRasterServicesModuleName, true);
  } catch (const ZaError&) {
    return nullptr;
  }
  if (module.isNull()) return nullptr;
  auto* raster = dynamic_cast<ZaRxRasterServices*>(module.get());
  if (!raster) throw ZaError_NotThatKindOfClass(module->isA(), ZaRxRasterServices::desc());
  return raster->isRasterImageTypeSupported(type) ? raster : nullptr;
}

/// A read-only stream over `bytes`.
ZaSmartPtr<ZaFlatMemStream> over(std::vector<std::uint8_t>& bytes) {
  return ZaFlatMemStream::createNew(bytes.data(), bytes.size());
}

/// All bytes of `stream`.
std::vector<std::uint8_t> allOf(ZaStreamBuf& stream) {
  const std::uint64_t length = stream.length();
  // ZaStreamBuf takes a 32-bit count here, so a longer stream gives an empty result, which the
  // callers treat as failure.
  if (length > std::numeric_limits<std::uint32_t>::max()) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  // The stream has usually just been written, which leaves its position at the end.
  stream.seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

void put16(std::uint8_t* at, std::uint32_t value) {
  // Low byte first, as bitmap headers need, whatever the byte order of the machine: 40 through
  // put32 becomes 28 00 00 00 in hex.
  at[0] = std::uint8_t(value), at[1] = std::uint8_t(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
  put16(at, value), put16(at + 2, value >> 16);
}

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // Needs at + 3 to lie within `bytes`; the callers check the size. Each byte is widened to
  // unsigned before its shift, so a high top byte does not reach a sign bit.
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
         std::uint32_t(bytes[at + 3]) << 24;
}

/// The bitmap without file header of `image`: information header, palette,
/// rows.
std::vector<std::uint8_t> dibOf(const ZaGiRasterImage& image) {
  // Summed in 64 bits, so that a large image is turned away by the limit below and does not wrap
  // to a small buffer size.
  const std::uint64_t rows = std::uint64_t(image.scanLineSize()) * image.pixelHeight();
  const std::uint32_t pal = image.paletteDataSize();
  if (rows + pal + kInfoHeaderSize > std::numeric_limits<std::uint32_t>::max()) return {};
  // The zero fill matters: header fields not set below, such as compression at 16 and colours used
  // at 32, stay 0, meaning uncompressed and a full palette.
  std::vector<std::uint8_t> dib(std::size_t(kInfoHeaderSize + pal + rows), 0);
  put32(&dib[0], kInfoHeaderSize);
  put32(&dib[4], image.pixelWidth());
  put32(&dib[8], image.pixelHeight());
  put16(&dib[12], 1);
  put16(&dib[14], image.colorDepth());
  put32(&dib[20], std::uint32_t(rows));
  if (pal) image.paletteData(&dib[kInfoHeaderSize]);
  if (rows) image.scanLines(&dib[kInfoHeaderSize + pal], 0, image.pixelHeight());
  return dib;
}

/// The bitmap `dib` with the file header it lacks in front: the pixels
/// start after the information header and the palette its bit count asks
/// for. Empty when the information header is cut short.
std::vector<std::uint8_t> bmpFileOf(const std::vector<std::uint8_t>& dib) {
  // Sixteen bytes reach just past the bit count at offset 14, the last field that has to be there.
  // The colours-used field is read only when the data is long enough to have it.
  if (dib.size() < 16) return {};
  const std::uint32_t header = get32(dib, 0), width = get32(dib, 4);
  const std::int32_t height = std::int32_t(get32(dib, 8));
  const std::int16_t bits = std::int16_t(dib[14] | dib[15] << 8);
  // A palette of fewer colours than the bit count allows says so.
  const std::uint32_t used = dib.size() >= 36 ? get32(dib, 32) : 0;
  // The clamp keeps the shift within 0 to 8 for any stored bit count, even a negative or a large
  // one.
  const std::uint64_t full = std::uint64_t(1) << std::clamp<int>(bits, 0, 8);
  // A colour takes four bytes: 8 bits with `used` 0 give 1024 bytes, with `used` 16 only 64, and
  // more than 8 bits none. With a 40-byte header the pixels then start at 1078, 118 or 54.
  const std::uint64_t pal = bits >= 0 && bits <= 8 ? 4 * (used && used < full ? used : full) : 0;
  const std::uint64_t offset = kFileHeaderSize + std::uint64_t(header) + pal;
  // A negative height marks rows stored top down, so only its magnitude counts. Widening before
  // abs keeps the lowest 32-bit value from overflowing.
  const std::uint64_t rows = std::uint64_t(ZaGiRasterImage::calcBMPScanLineSize(width, std::uint32_t(std::max<int>(bits, 0)))) *
                             std::uint64_t(std::abs(std::int64_t(height)));
  std::vector<std::uint8_t> file(kFileHeaderSize);
  file[0] = 'B', file[1] = 'M';
  put32(&file[2], std::uint32_t(rows + offset));
  put32(&file[10], std::uint32_t(std::min<std::uint64_t>(offset, std::numeric_limits<std::uint32_t>::max())));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

}  // namespace zadb_thumbnail

bool ZaThumbnailImage::convPngToBmp() {
  using namespace zadb_thumbnail;
  if (png.empty()) return false;
  // The PNG stays until the bitmap is complete, so a failure leaves png as it was and bmp empty.
  bmp.clear();
  ZaRxModulePtr module;
  ZaRxRasterServices* raster = services(module, kPngType);
  if (!raster) return false;
  ZaSmartPtr<ZaGiRasterImage> image = raster->loadRasterImage(over(png).get(), nullptr);
  if (image.isNull()) return false;
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  if (!raster->convertRasterImage(image.get(), kBmpType, stream.get(), nullptr)) return false;
  stream->seek(0, ZaDb::kSeekFromStart);
  // The bitmap is read back so that dibOf takes rows, palette and depth from the written BMP and
  // not from the decoded PNG.
  ZaSmartPtr<ZaGiRasterImage> written = raster->loadRasterImage(stream.get(), nullptr);
  if (written.isNull()) return false;
  std::vector<std::uint8_t> dib = dibOf(*written);
  if (dib.empty()) return false;
  bmp = std::move(dib);
  png.clear();
  return true;
}

bool ZaThumbnailImage::convBmpToPng() {
  using namespace zadb_thumbnail;
  if (bmp.empty()) return false;
  // Mirrors convPngToBmp: on failure bmp is kept and png is empty, on success the other way round.
  png.clear();
  ZaRxModulePtr module;
  ZaRxRasterServices* raster = services(module, kBmpType);
  if (!raster) return false;
  std::vector<std::uint8_t> file = bmpFileOf(bmp);
  if (file.empty()) return false;
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(2048);
  if (!raster->convertRasterImage(over(file).get(), out.get(), kPngType, nullptr, nullptr)) return false;
  std::vector<std::uint8_t> encoded = allOf(*out);
  if (encoded.empty()) return false;
  png = std::move(encoded);
  bmp.clear();
  return true;
}

namespace zadb_thumbnail {

/// Whether `data` (of `size` bytes) starts with `pattern`.
bool startsWith(const std::uint8_t* data, std::size_t size, std::initializer_list<std::uint8_t> pattern) {
  // The size is compared first, so data shorter than the pattern is not read past its end.
  return size >= pattern.size() && std::equal(pattern.begin(), pattern.end(), data);
}

}  // namespace zadb_thumbnail

void ZaThumbnailImage::setImageData(const std::uint8_t* data, std::size_t size) {
  using namespace zadb_thumbnail;
  if (!data) return;
  // `data` has to come from outside this object, since the buffers are emptied before it is
  // copied.
  png.clear(), bmp.clear(), wmf.clear();
  if (startsWith(data, size, {0x89, 'P', 'N', 'G'})) png.assign(data, data + size);
  else if (startsWith(data, size, {'B', 'M'})) {
    // Drops the 14-byte file header. A "BM" block of 14 bytes or fewer leaves all three buffers
    // empty.
    if (size > kFileHeaderSize) bmp.assign(data + kFileHeaderSize, data + size);
  } else if (startsWith(data, size, {0xD7, 0xCD, 0xC6})) wmf.assign(data, data + size);
  else bmp.assign(data, data + size);
}

const std::uint8_t* ZaThumbnailImage::getImageData(std::size_t& size) const {
  // BMP goes before PNG, and PNG before WMF. The pointer refers to the object's own buffer, so it
  // holds only until that buffer changes.
  const std::vector<std::uint8_t>* held = hasBmp() ? &bmp : hasPng() ? &png : hasWmf() ? &wmf : nullptr;
  size = held ? held->size() : 0;
  return held ? held->data() : nullptr;
}

ZaSmartPtr<ZaGiRasterImage> ZaThumbnailImage::getRasterImage() {
  using namespace zadb_thumbnail;
  ZaRxModulePtr module;
  ZaRxRasterServices* raster = services(module, kPngType);
  if (!raster) return ZaSmartPtr<ZaGiRasterImage>();
  // A preview held as BMP is turned into PNG for good here: bmp is empty afterwards, and
  // getImageData returns the PNG. With only a WMF the conversion fails and the result is null.
  if (png.empty()) convBmpToPng();
  if (png.empty()) return ZaSmartPtr<ZaGiRasterImage>();
  return raster->loadRasterImage(over(png).get(), nullptr);
}

bool ZaThumbnailImage::setRasterImage(const ZaGiRasterImage* image) {
  using namespace zadb_thumbnail;
  ZaRxModulePtr module;
  ZaRxRasterServices* raster = services(module, kPngType);
  if (!raster) return false;
  // Without the raster services the old preview is kept. Past this point it is gone, so a null
  // image clears the preview and returns false.
  png.clear(), bmp.clear(), wmf.clear();
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  if (!image || !raster->convertRasterImage(image, kPngType, stream.get(), nullptr)) return false;
  png = allOf(*stream);
  return !png.empty();
}
