#include "raster/RxRasterServicesModule.h"

#include <algorithm>
#include <utility>

#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

namespace zaraster_module {
using namespace ZaRxRasterOptions;
/// Files beyond this size are not read.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(256) << 20;

/// The value of the first pair with the key in a zero-ended list of pairs.
bool optionValue(const ZaRxRasterServices::Flags* flags, std::uint32_t key, std::uint32_t& value) {
  if (!flags) return false;
  for (std::uint32_t i = 0; i + 1 < flags->length() && (*flags)[i] != 0; i += 2) {
    if ((*flags)[i] == key) return value = (*flags)[i + 1], true;
  }
  return false;
}

/// The rest of the stream; empty when it is longer than kMaxFileBytes.
std::vector<std::uint8_t> restOf(ZaStreamBuf& stream) {
  const std::uint64_t at = stream.tell(), end = stream.length();
  if (end <= at || end - at > kMaxFileBytes) return {};
  std::vector<std::uint8_t> bytes(std::size_t(end - at));
  stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// The pixels rescaled as the options ask: a known filter and a width and
/// height other than 0; false when rescaling fails.
bool rescaleAsAsked(ZaRasterRgb& pixels, const ZaRxRasterServices::Flags* flags) {
  std::uint32_t filter = 0, width = 0, height = 0;
  if (!optionValue(flags, kRescaleKey, filter) || (filter != kBoxFilter && filter != kBicubicFilter)) return true;
  optionValue(flags, kWidthKey, width), optionValue(flags, kHeightKey, height);
  if (width == 0 || height == 0) return true;
  ZaRasterRgb out;
  const ZaRasterFilter kind = filter == kBoxFilter ? ZaRasterFilter::kBox : ZaRasterFilter::kBicubic;
  if (!zaRasterRescale(pixels, width, height, kind, out)) return false;
  pixels = std::move(out);
  return true;
}

ZaSmartPtr<ZaStreamBuf> openRead(const ZaString& path) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services || path.isEmpty()) return ZaSmartPtr<ZaStreamBuf>();
  try {
    return services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaStreamBuf>();
  }
}
}  // namespace zaraster_module

void ZaExGiRasterImage::setRgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgbTopDown) {
  m_width = width, m_height = height;
  const std::uint32_t line = scanLineSize();
  m_rows.assign(std::size_t(line) * height, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* from = rgbTopDown + std::size_t(height - 1 - y) * width * 3;
    std::uint8_t* to = m_rows.data() + std::size_t(y) * line;
    for (std::uint32_t x = 0; x < width; ++x) to[3 * x] = from[3 * x + 2], to[3 * x + 1] = from[3 * x + 1],
                                                 to[3 * x + 2] = from[3 * x];
  }
}

void ZaExGiRasterImage::scanLines(std::uint8_t* bytes, std::uint32_t firstLine, std::uint32_t numLines) const {
  if (std::uint64_t(firstLine) + numLines > m_height) throw ZaError_InvalidIndex();
  const std::size_t line = scanLineSize();
  std::copy_n(m_rows.data() + line * firstLine, line * numLines, bytes);
}

ZaSmartPtr<ZaGiRasterImage> ExRasterModule::loadRasterImage(const ZaString& path, const Flags* flags) {
  ZaSmartPtr<ZaStreamBuf> file = zaraster_module::openRead(path);
  if (file.isNull()) return ZaSmartPtr<ZaGiRasterImage>();
  ZaSmartPtr<ZaGiRasterImage> image = loadRasterImage(file.get(), flags);
  if (auto* own = dynamic_cast<ZaExGiRasterImage*>(image.get())) own->setSourceFileName(path);
  return image;
}

ZaSmartPtr<ZaGiRasterImage> ExRasterModule::loadRasterImage(ZaStreamBuf* stream, const Flags* flags) {
  if (!stream) return ZaSmartPtr<ZaGiRasterImage>();
  const std::vector<std::uint8_t> bytes = zaraster_module::restOf(*stream);
  std::uint32_t wanted = 0;
  if (zaraster_module::optionValue(flags, zaraster_module::kFormatKey, wanted) &&
      wanted != zaRasterPictureType(bytes.data(), bytes.size()))
    return ZaSmartPtr<ZaGiRasterImage>();
  return ZaSmartPtr<ZaGiRasterImage>(zaRasterDecodePicture(bytes.data(), bytes.size()).get());
}

bool ExRasterModule::convertRasterImage(const ZaGiRasterImage* image, std::uint32_t type, ZaStreamBuf* stream,
                                        const Flags* flags) {
  using namespace zaraster_module;
  ZaRasterRgb pixels;
  if (!image || !stream || (type != kZaRasterTypeBmp && type != kZaRasterTypePng)) return false;
  if (!zaRasterRgbOf(*image, pixels) || !rescaleAsAsked(pixels, flags)) return false;
  std::uint32_t dither = 0;
  const bool dithered = optionValue(flags, kDitherKey, dither) && dither == kFloydSteinberg;
  if (dithered) zaRasterDitherFloydSteinberg(pixels);
  const std::vector<std::uint8_t> bytes =
      type == kZaRasterTypeBmp ? zaRasterEncodeBmp(pixels, dithered) : zaRasterEncodePng(pixels);
  if (bytes.empty()) return false;
  stream->putBytes(bytes.data(), std::uint32_t(bytes.size()));
  return true;
}

bool ExRasterModule::convertRasterImage(ZaStreamBuf* input, ZaStreamBuf* output, std::uint32_t type,
                                        const Flags* inputFlags, const Flags* outputFlags) {
  ZaSmartPtr<ZaGiRasterImage> image = loadRasterImage(input, inputFlags);
  return !image.isNull() && convertRasterImage(image.get(), type, output, outputFlags);
}

ZaUInt32Array ExRasterModule::getRasterImageTypes() const {
  ZaUInt32Array types;
  types.append(kZaRasterTypeBmp);
  types.append(kZaRasterTypeJpeg);
  types.append(kZaRasterTypePng);
  return types;
}

bool ExRasterModule::mapTypeToExtension(std::uint32_t, ZaString& extension) const {
  extension = ZaString();
  return false;
}

std::uint32_t ExRasterModule::mapExtensionToType(const ZaString& extension) const {
  ZaString e = extension;
  const int dot = e.reverseFind(L'.');
  if (dot >= 0) e = e.mid(dot + 1);
  if (e.iCompare(L"png") == 0) return kZaRasterTypePng;
  if (e.iCompare(L"bmp") == 0) return kZaRasterTypeBmp;
  if (e.iCompare(L"jpg") == 0 || e.iCompare(L"jpeg") == 0 || e.iCompare(L"jpe") == 0) return kZaRasterTypeJpeg;
  return 0xFFFFFFFFu;
}

std::uint32_t ExRasterModule::getImageFormat(const ZaString& path) const {
  ZaSmartPtr<ZaStreamBuf> file = zaraster_module::openRead(path);
  return file.isNull() ? 0xFFFFFFFFu : getImageFormat(file.get());
}

std::uint32_t ExRasterModule::getImageFormat(ZaStreamBuf* stream) const {
  if (!stream) return 0xFFFFFFFFu;
  std::uint8_t head[8] = {};
  const std::uint64_t at = stream->tell(), left = stream->length() > at ? stream->length() - at : 0;
  const std::uint32_t n = std::uint32_t(std::min<std::uint64_t>(left, sizeof head));
  stream->getBytes(head, n);
  stream->seek(std::int64_t(at), ZaDb::kSeekFromStart);
  return zaRasterPictureType(head, n);
}

ZaRxModule* zarxCreateModuleObject_For_ExRasterModule(const ZaString& moduleName) {
  return ZaRxStaticModule<ExRasterModule>::createModule(moduleName);
}
