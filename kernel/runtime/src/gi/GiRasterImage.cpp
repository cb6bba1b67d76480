// Raster image defaults, cropping, the change functions and conversion
// through the raster processor module.
#include "runtime/gi/GiRasterImage.h"

#include <algorithm>
#include <vector>

#include "gi/GiRasterImageWrappers.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiRasterImage, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiRasterImageParam, ZaGiRasterImage)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiMetafile, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRasterConvertPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRasterProcessingServices, ZaRxModule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxRasterServices, ZaRxModule)

namespace {
/// `bits` rounded up to whole bytes.
std::uint32_t bytesFor(std::uint64_t bits) { return std::uint32_t(bits / 8 + (bits % 8 ? 1 : 0)); }

std::uint32_t roundUp(std::uint32_t value, std::uint32_t multiple) {
  const std::uint32_t rest = value % multiple;
  return rest ? value + (multiple - rest) : value;
}

template <class W>
ZaSmartPtr<W> newWrapper(const ZaGiRasterImage* source) {
  ZaSmartPtr<W> w = ZaRxObjectImpl<W>::createObject();
  w->setSource(source);
  return w;
}

const ZaGiRasterImageParam* asParam(const ZaGiRasterImage* image) {
  return image->isKindOf(ZaGiRasterImageParam::desc()) ? static_cast<const ZaGiRasterImageParam*>(image)
                                                       : nullptr;
}

bool supports(const ZaGiRasterImage* image, std::uint32_t bits) {
  const ZaGiRasterImageParam* p = asParam(image);
  return p && (p->supportedParams() & bits) == bits;
}
}  // namespace

// ZaGiRasterImage defaults

ZaGiRasterImage::Units ZaGiRasterImage::defaultResolution(double& x, double& y) const {
  x = y = 0.0;
  return kNone;
}

std::uint32_t ZaGiRasterImage::transparentColor() const { return 0xFFFFFFFF; }

std::uint32_t ZaGiRasterImage::scanLineSize() const {
  const std::uint32_t bytes = bytesFor(std::uint64_t(colorDepth()) * pixelWidth());
  return roundUp(bytes, scanLinesAlignment());
}

ZaGiRasterImage::ImageSource ZaGiRasterImage::imageSource() const { return kUndefinedSource; }
ZaString ZaGiRasterImage::sourceFileName() const { return ZaString(); }
ZaGiRasterImage::TransparencyMode ZaGiRasterImage::transparencyMode() const { return kTransparencyDef; }
void* ZaGiRasterImage::imp() const { return nullptr; }

std::uint32_t ZaGiRasterImage::calcBMPScanLineSize(std::uint32_t width, std::uint32_t bitsPerPixel) {
  return roundUp(bytesFor(std::uint32_t(width * bitsPerPixel)), 4);
}

std::uint32_t ZaGiRasterImage::calcColorMask(std::uint8_t bitCount, std::uint8_t shift) {
  if (bitCount == 0) return 0;
  const std::uint32_t ones = bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
  return ones << (shift & 31);
}

ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImage::crop(std::uint32_t x, std::uint32_t y, std::uint32_t w,
                                                  std::uint32_t h) const {
  ZaSmartPtr<ZaGiRasterImageCropWrapper> wrapper = newWrapper<ZaGiRasterImageCropWrapper>(this);
  const std::uint32_t width = pixelWidth(), height = pixelHeight();
  x = std::min(x, width);
  y = std::min(y, height);
  // Sums in 64 bits: an oversized size is always cut back to the image.
  if (std::uint64_t(x) + w >= width) w = width - x;
  if (std::uint64_t(y) + h >= height) h = height - y;
  wrapper->setRect(x, y, w, h);
  return ZaSmartPtr<ZaGiRasterImage>(wrapper.get());
}

ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImage::convert(bool convertPaletteToRgb, double brightness,
                                                     double contrast, double fade,
                                                     std::uint32_t backgroundColor, bool flipX,
                                                     bool flipY, bool rotate90,
                                                     const ZaGiRasterImage* description,
                                                     bool transparency) const {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (!linker) throw ZaError(eNotInitializedYet);
  linker->loadModule(L"RasterProcessor", false);  // stays loaded; our reference goes at once
  ZaRxObjectPtr pe(queryX(ZaRasterConvertPE::desc()), kZaRxObjAttach);
  if (pe.isNull()) throw ZaError_NotThatKindOfClass(isA(), ZaRasterConvertPE::desc());
  return static_cast<ZaRasterConvertPE*>(pe.get())
      ->convertImage(this, convertPaletteToRgb, brightness, contrast, fade, backgroundColor, flipX,
                     flipY, rotate90, description, transparency);
}

ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImage::changeTransparencyMode(TransparencyMode mode) {
  if (mode == transparencyMode()) return ZaSmartPtr<ZaGiRasterImage>(this);
  if (supports(this, ZaGiRasterImageParam::kTransparencyMode)) {
    static_cast<ZaGiRasterImageParam*>(this)->setTransparencyMode(mode);
    return ZaSmartPtr<ZaGiRasterImage>(this);
  }
  auto w = newWrapper<ZaGiRasterImageTransparencyModeWrapper>(this);
  w->setTransparencyMode(mode);
  return ZaSmartPtr<ZaGiRasterImage>(w.get());
}

ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImage::changeSourceFileName(const ZaString& fileName) {
  if (fileName == sourceFileName()) return ZaSmartPtr<ZaGiRasterImage>(this);
  if (supports(this, ZaGiRasterImageParam::kSourceFileName)) {
    static_cast<ZaGiRasterImageParam*>(this)->setSourceFileName(fileName);
    return ZaSmartPtr<ZaGiRasterImage>(this);
  }
  auto w = newWrapper<ZaGiRasterImageFileNameWrapper>(this);
  w->setSourceFileName(fileName);
  return ZaSmartPtr<ZaGiRasterImage>(w.get());
}

ZaSmartPtr<ZaGiRasterImage> ZaGiRasterImage::changeImageSource(ImageSource source,
                                                               const wchar_t* fileName) {
  if (source == imageSource() && (!fileName || sourceFileName() == fileName))
    return ZaSmartPtr<ZaGiRasterImage>(this);
  const std::uint32_t needed = ZaGiRasterImageParam::kImageSource |
                               (fileName ? ZaGiRasterImageParam::kSourceFileName : 0u);
  if (supports(this, needed)) {
    auto* self = static_cast<ZaGiRasterImageParam*>(this);
    self->setImageSource(source);
    if (fileName) self->setSourceFileName(fileName);
    return ZaSmartPtr<ZaGiRasterImage>(this);
  }
  if (!fileName) {
    auto w = newWrapper<ZaGiRasterImageSourceWrapper>(this);
    w->setImageSource(source);
    return ZaSmartPtr<ZaGiRasterImage>(w.get());
  }
  auto w = newWrapper<ZaGiRasterImageSourceWithFileNameWrapper>(this);
  w->setImageSource(source);
  w->setSourceFileName(fileName);
  return ZaSmartPtr<ZaGiRasterImage>(w.get());
}

// ZaGiRasterImageParam, ZaGiMetafile, ZaRxRasterServices defaults

void ZaGiRasterImageParam::setImageSource(ImageSource) {}
void ZaGiRasterImageParam::setSourceFileName(const ZaString&) {}
void ZaGiRasterImageParam::setTransparencyMode(TransparencyMode) {}

const std::uint8_t* ZaGiMetafile::bitsData() const { return nullptr; }

ZaSmartPtr<ZaGiRasterImage> ZaRxRasterServices::createRasterImage(void*) { return nullptr; }

bool ZaRxRasterServices::isRasterImageTypeSupported(std::uint32_t type) const {
  const ZaUInt32Array types = getRasterImageTypes();
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Wrappers

void ZaGiRasterImageWrapperItl::setSource(const ZaGiRasterImage* image) {
  if (image == m_pSource) return;
  if (m_pSource) m_pSource->release();
  m_pSource = const_cast<ZaGiRasterImage*>(image);
  if (m_pSource) m_pSource->addRef();
}

ZaGiRasterImageParam* ZaGiRasterImageWrapperItl::paramSource() const {
  return const_cast<ZaGiRasterImageParam*>(m_pSource ? asParam(m_pSource) : nullptr);
}

std::uint32_t ZaGiRasterImageWrapperItl::supportedParams() const {
  const ZaGiRasterImageParam* p = paramSource();
  return p ? p->supportedParams() : 0;
}

void ZaGiRasterImageWrapperItl::setImageSource(ImageSource source) {
  if (ZaGiRasterImageParam* p = paramSource()) p->setImageSource(source);
}

void ZaGiRasterImageWrapperItl::setSourceFileName(const ZaString& fileName) {
  if (ZaGiRasterImageParam* p = paramSource()) p->setSourceFileName(fileName);
}

void ZaGiRasterImageWrapperItl::setTransparencyMode(TransparencyMode mode) {
  if (ZaGiRasterImageParam* p = paramSource()) p->setTransparencyMode(mode);
}

const std::uint8_t* ZaGiRasterImageCropWrapper::scanLines() const {
  const ZaGiRasterImage* s = source();
  if (m_w == s->pixelWidth() && m_h == s->pixelHeight()) return s->scanLines();
  return nullptr;
}

void ZaGiRasterImageCropWrapper::scanLines(std::uint8_t* out, std::uint32_t first,
                                           std::uint32_t count) const {
  if (m_w == 0 || m_h == 0) return;
  const ZaGiRasterImage* s = source();
  const std::int64_t rowOut = scanLineSize(), rowIn = s->scanLineSize();
  const std::uint64_t bitOffset = std::uint64_t(s->colorDepth()) * m_x;
  const std::int64_t start = std::int64_t(bitOffset / 8);
  const unsigned shift = unsigned(bitOffset % 8);
  // Each output row is cut at the end of the source line.
  const std::int64_t n = std::max<std::int64_t>(0, rowOut - std::max<std::int64_t>(0, rowOut + start - rowIn));
  std::vector<std::uint8_t> line(static_cast<std::size_t>(rowIn));
  for (std::uint32_t i = 0; i < count; ++i) {
    s->scanLines(line.data(), first + m_y + i, 1);
    const std::uint8_t* in = line.data() + start;
    std::uint8_t* dst = out + std::int64_t(i) * rowOut;
    if (n == 0) continue;
    if (shift == 0) {
      std::copy(in, in + n, dst);
      continue;
    }
    for (std::int64_t j = 0; j + 1 < n; ++j)
      dst[j] = std::uint8_t((in[j] << shift) | (in[j + 1] >> (8 - shift)));
    dst[n - 1] = std::uint8_t(in[n - 1] << shift);
  }
}
