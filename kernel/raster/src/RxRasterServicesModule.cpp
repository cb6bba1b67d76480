// The module "RxRasterServices": loads, saves and conversions of raster
// images by type code, the own bitmap codec for "BMP " and FreeImage for
// every other format.
#include "raster/RxRasterServicesModule.h"

#include <cwctype>
#include <new>

#include "RxRasterBmp.h"
#include "RxFreeImageLibrary.h"
#include "RxRasterFreeImage.h"
#include "runtime/base/ZaHeapRequestLimit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaAnsiString.h"

namespace zaraster_module {
using ZaRxRasterOptions::kFormatKey;
// Moves pictures between streams or files and raster images, choosing between the own bitmap codec
// and FreeImage. Loading looks at the first two bytes: "BM" goes to the bitmap reader, anything
// else through FreeImage's detection, size check, decoding, TIFF turning and the copy into the
// image. Saving maps a type code to a writer, and one conversion goes from stream to stream
// without building a raster image. The path overloads open a file and pass it on to the stream
// overloads. Detection and decoding share one stream, so its starting position is remembered and
// restored between steps.
constexpr std::uint32_t kNoTiffOrientation = 0x5246544E;  // "NTFR"

// Null for an empty path or without system services. createFile may throw ZaError, which the
// callers that open for reading turn into their own empty result.
ZaSmartPtr<ZaStreamBuf> openRead(const ZaString& path) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services || path.isEmpty()) return ZaSmartPtr<ZaStreamBuf>();
  return services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
}

/// The format the options require; kZaRasterTypeNone for any.
std::uint32_t required(const ZaRxRasterServices::Flags* flags) {
  // flagsChainGetUInt answers 0 for a missing key, so presence is asked first and absence becomes
  // kZaRasterTypeNone.
  return flagsChainContains(flags, kFormatKey) ? flagsChainGetUInt(flags, kFormatKey) : kZaRasterTypeNone;
}

/// Whether the four bytes at the stream position open a TIFF; the
/// position stays.
bool tiffHeaderAt(ZaStreamBuf& s) {
  const std::uint64_t at = s.tell();
  if (s.length() - at < 4) return false;
  std::uint8_t h[4];
  s.getBytes(h, 4);
  s.seek(std::int64_t(at), ZaDb::kSeekFromStart);
  // "II" means low byte first and "MM" high byte first, so the number 42 appears as 2A 00 or 00
  // 2A. BigTIFF carries 43 and does not match, so it is loaded without turning.
  return (h[0] == 'I' && h[1] == 'I' && h[2] == 0x2A && h[3] == 0) || (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 0x2A);
}

/// FreeImage's picture of the stream, its size checked first; null when
/// it is of another format than `wanted`, too large, undecodable or asks
/// for a buffer no allowed picture needs.
FIBITMAP* decodeByFreeImage(ZaStreamBuf& stream, std::uint32_t wanted) {
  zaStreamFIAdapter adapter(&stream);
  const std::uint64_t at = stream.tell();
  const FREE_IMAGE_FORMAT format = rxFreeImage().GetFileTypeFromHandle(&adapter.io, adapter.handle(), 0);
  // Detection reads from the stream, so the position is put back before the size check and the
  // decoder, which both start from it.
  adapter.seekTo(at);
  int saveFlags = 0;
  if (wanted != kZaRasterTypeNone && format != mapImageTypeToFIFormat(wanted, saveFlags, nullptr)) return nullptr;
  // Not covered by the test above: a wanted type without a FreeImage format maps to FIF_UNKNOWN
  // too and would equal an undetected one.
  if (format == FIF_UNKNOWN) return nullptr;
  // The library's readers size some buffers from the file's own fields; no
  // picture within the pixel limit needs one larger than four float
  // channels of every pixel.
  const ZaHeapRequestLimit limit(std::size_t(16 * kZaRasterMaxPixels));
  try {
    // Has to come before LoadFromHandle, which allocates the whole bitmap.
    if (!zaFiSizeAllowed(format, adapter)) return nullptr;
    return rxFreeImage().LoadFromHandle(format, &adapter.io, adapter.handle(), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

/// Whether the image stores red in its low byte, as 24 or 32 bits.
bool redFirst(const ZaGiRasterImage& image) {
  const ZaGiRasterImage::PixelFormatInfo f = image.pixelFormat();
  const bool channels = f.redOffset == 0 && f.numRedBits == 8 && f.greenOffset == 8 && f.numGreenBits == 8 &&
                        f.blueOffset == 16 && f.numBlueBits == 8;
  // A 32-bit image qualifies only with 8 alpha bits at offset 24; one without alpha is passed on
  // unswapped.
  return channels && (f.bitsPerPixel == 24 || (f.bitsPerPixel == 32 && f.alphaOffset == 24 && f.numAlphaBits == 8));
}

/// Encodes the image by FreeImage into the stream.
bool saveByFreeImage(const ZaGiRasterImage& image, ZaStreamBuf& stream, std::uint32_t type,
                     const ZaRxRasterServices::Flags* flags) {
  int saveFlags = 0;
  const FREE_IMAGE_FORMAT format = mapImageTypeToFIFormat(type, saveFlags, flags);
  if (format == FIF_UNKNOWN) return false;
  ZaFiBitmap dib(fiImageFromGiRasterImage(image, format, flags));
  // The transformation may replace the bitmap inside `dib`, so the pointer is fetched again for
  // saving.
  if (!dib.get() || !fiImageTransform(dib, flags)) return false;
  // The stream is touched only from here on; an unsupported type or a failed transformation leaves
  // it as it was.
  zaStreamFIAdapter adapter(&stream, true);
  return rxFreeImage().SaveToHandle(format, dib.get(), &adapter.io, adapter.handle(), saveFlags) != FALSE;
}

ZaSmartPtr<ZaGiRasterImage> fromFile(ExRasterModule& module, const ZaString& path,
                                     const ZaRxRasterServices::Flags* flags) {
  ZaSmartPtr<ZaStreamBuf> file = openRead(path);
  if (file.isNull()) return ZaSmartPtr<ZaGiRasterImage>();
  ZaSmartPtr<ZaGiRasterImage> image = module.loadRasterImage(file.get(), flags);
  // The source is recorded only after a successful load. Exceptions pass through to
  // loadRasterImage, which handles them.
  if (!image.isNull()) image->changeImageSource(ZaGiRasterImage::kFromFile, path.c_str());
  return image;
}

ZaString upperOf(ZaString text) {
  text.makeUpper();
  return text;
}

ZaString replaced(ZaString text, const wchar_t* from, const wchar_t* to) {
  text.replace(from, to);
  return text;
}

/// The extension and description of the common types when the image
/// library names none.
void builtInPair(std::uint32_t type, ZaString& extension, ZaString& description) {
  // A type outside this table leaves both strings as the caller had them.
  static const struct {
    std::uint32_t type;
    const wchar_t* extension;
    const wchar_t* description;
  } pairs[] = {{kZaRasterTypeBmp, L".bmp", L"Bitmap (*.bmp)"},      {kZaRasterTypeJpeg, L".jpg", L"JPEG (*.jpg;*.jpeg)"},
               {kZaRasterTypePng, L".png", L"PNG (*.png)"},         {kZaRasterTypeTga, L".tga", L"Targa (*.tga)"},
               {kZaRasterTypeTiff, L".tif", L"TIFF (*.tif;*tiff)"}, {kZaRasterTypeGif, L".gif", L"GIF (*.gif)"}};
  for (const auto& pair : pairs)
    if (pair.type == type) extension = ZaString(pair.extension), description = ZaString(pair.description);
}
}  // namespace zaraster_module

ZaSmartPtr<ZaGiRasterImage> ExRasterModule::loadRasterImage(const ZaString& path, const Flags* flags) {
  try {
    // ZaError and a failed allocation both end as a null image, the same answer as for an
    // unreadable picture; other exceptions pass on.
    return zaraster_module::fromFile(*this, path, flags);
  } catch (const ZaError&) {
  } catch (const std::bad_alloc&) {
  }
  return ZaSmartPtr<ZaGiRasterImage>();
}

// Unlike the path overload this one catches nothing itself, so errors from its direct stream reads
// reach the caller.
ZaSmartPtr<ZaGiRasterImage> ExRasterModule::loadRasterImage(ZaStreamBuf* stream, const Flags* flags) {
  using namespace zaraster_module;
  if (!stream) return ZaSmartPtr<ZaGiRasterImage>();
  ZaSmartPtr<ZaExGiRasterImage> image = ZaRxObjectImpl<ZaExGiRasterImage>::createObject();
  image->setModule(this);
  const std::uint32_t wanted = required(flags);
  const std::uint64_t at = stream->tell();
  std::uint8_t two[2];
  stream->getBytes(two, 2);
  if (two[0] == 'B' && two[1] == 'M') {
    // A bitmap is refused when the options require another format; FreeImage is not tried as a
    // second choice.
    if (wanted != kZaRasterTypeNone && wanted != kZaRasterTypeBmp) return ZaSmartPtr<ZaGiRasterImage>();
    if (!zaRasterReadBmp(*stream, at, *image)) return ZaSmartPtr<ZaGiRasterImage>();
    return ZaSmartPtr<ZaGiRasterImage>(image.get());
  }
  // The two bytes read above belong to the picture, and the steps below all start at the current
  // position.
  stream->seek(std::int64_t(at), ZaDb::kSeekFromStart);
  // The mere presence of the key turns orientation off; its value is not looked at.
  const bool orient = !flagsChainContains(flags, kNoTiffOrientation) && tiffHeaderAt(*stream);
  // Read before decoding, while the stream still stands at the TIFF header. The 0 used for other
  // pictures makes applyTIFFOrientation change nothing.
  const unsigned orientation = orient ? zaTiffOrientation(*stream) : 0;
  ZaFiBitmap dib(decodeByFreeImage(*stream, wanted));
  if (!dib.get()) return ZaSmartPtr<ZaGiRasterImage>();
  applyTIFFOrientation(dib, orientation);
  // Asked a second time because a failed turn leaves null in `dib`.
  if (!dib.get()) return ZaSmartPtr<ZaGiRasterImage>();
  convertFIImageToGiRasterImage(dib.get(), *image);
  return ZaSmartPtr<ZaGiRasterImage>(image.get());
}

bool ExRasterModule::saveRasterImage(const ZaGiRasterImage* image, const ZaString& path, const Flags* flags) {
  const int n = path.getLength();
  // Compared without regard to case, so "A.BMP" counts, and settled before FreeImage's extension
  // lookup is consulted.
  const bool bmp = n >= 4 && path.mid(n - 4).iCompare(L".bmp") == 0;
  const std::uint32_t type = bmp ? kZaRasterTypeBmp : mapExtensionToImageType(path);
  // An unknown extension ends here, before the other overload creates or empties the file.
  return type != kZaRasterTypeNone && saveRasterImage(image, path, type, flags);
}

bool ExRasterModule::saveRasterImage(const ZaGiRasterImage* image, const ZaString& path, std::uint32_t type,
                                     const Flags* flags) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) return false;
  ZaSmartPtr<ZaStreamBuf> file =
      services->createFile(path, Zav::kFileWrite, Zav::kShareDenyNo, Zav::kCreateAlways);
  return !file.isNull() && saveRasterImage(image, file.get(), type, flags);
}

bool ExRasterModule::saveRasterImage(const ZaGiRasterImage* image, ZaStreamBuf* stream, std::uint32_t type,
                                     const Flags* flags) {
  using namespace zaraster_module;
  if (!image || !stream) return false;
  ZaStaticRxObject<ZaGiSwappedRBImage> swapped;
  swapped.setOriginal(image);
  // An image with red in its low byte is written through the wrapper that swaps red and blue;
  // others go out directly. The wrapper lives on the stack and refers to `image`, so neither may
  // be kept after this call.
  const ZaGiRasterImage& shown = redFirst(*image) ? static_cast<const ZaGiRasterImage&>(swapped) : *image;
  // Here true means that the writer returned; a stream error shows as an exception.
  if (type == kZaRasterTypeBmp) return zaRasterWriteBmp(*stream, shown), true;
  return saveByFreeImage(shown, *stream, type, flags);
}

bool ExRasterModule::convertRasterImage(const ZaGiRasterImage* image, std::uint32_t type, ZaStreamBuf* stream,
                                        const Flags* flags) {
  // Goes straight to FreeImage: red and blue are not swapped, and kZaRasterTypeBmp does not get
  // the own codec as it does in saveRasterImage.
  return image && stream && zaraster_module::saveByFreeImage(*image, *stream, type, flags);
}

bool ExRasterModule::convertRasterImage(ZaStreamBuf* input, ZaStreamBuf* output, std::uint32_t type,
                                        const Flags* inputFlags, const Flags* outputFlags) {
  int saveFlags = 0;
  // The output type is settled first, so an unsupported one leaves both streams untouched.
  const FREE_IMAGE_FORMAT format = mapImageTypeToFIFormat(type, saveFlags, outputFlags);
  if (format == FIF_UNKNOWN || !input || !output) return false;
  // The decoded bitmap is saved as it is: no TIFF turning, and the output options affect only the
  // save flags, not size, dithering or transparency.
  ZaFiBitmap dib(zaraster_module::decodeByFreeImage(*input, zaraster_module::required(inputFlags)));
  if (!dib.get()) return false;
  zaStreamFIAdapter adapter(output, true);
  if (!rxFreeImage().SaveToHandle(format, dib.get(), &adapter.io, adapter.handle(), saveFlags)) return false;
  // Leaves the output at its start, ready to be read by the caller.
  output->rewind();
  return true;
}

ZaUInt32Array ExRasterModule::getRasterImageTypes() const {
  ZaUInt32Array types;
  types.append(kZaRasterTypeBmp);
  // FreeImage's format 0 is its BMP, whose type is already in the list, so counting starts at 1.
  for (int format = 1; format <= 34; ++format)
    if (rxFreeImage().IsPluginEnabled(FREE_IMAGE_FORMAT(format)) != 0) types.append(mapFiFormatToImageType(format));
  return types;
}

ZaString ExRasterModule::mapTypeToExtension(std::uint32_t type, ZaString* filter) const {
  using namespace zaraster_module;
  // Cleared first, so that an unsupported type does not leave an old text behind.
  if (filter) *filter = ZaString();
  int saveFlags = 0;
  const FREE_IMAGE_FORMAT format = mapImageTypeToFIFormat(type, saveFlags, nullptr);
  if (format == FIF_UNKNOWN) return ZaString();
  const char* list = rxFreeImage().GetFIFExtensionList(format);
  const char* about = rxFreeImage().GetFIFDescription(format);
  ZaString extension = list ? ZaString(list) : ZaString();
  extension.makeLower();
  ZaString description = about ? ZaString(about) : ZaString();
  // Done before the dot is added: without a description, "tif,tiff" becomes "TIFF" only in upper
  // case, as "TIF,TIFF".
  if (description.isEmpty()) description = upperOf(extension);
  if (!extension.isEmpty()) extension = ZaString(L".") + extension;
  // Needs the whole extension list, so it precedes the cut at the comma. From "tif,tiff" the
  // extension is now ".tif,tiff", the filter ends in "(*.tif;*.tiff)", and ".tif" is returned.
  if (!description.isEmpty()) description += ZaString(L" (*") + replaced(extension, L",", L";*.") + ZaString(L")");
  const int comma = extension.find(L',');
  if (comma > 1) extension = extension.left(comma);
  if (extension.isEmpty()) builtInPair(type, extension, description);
  if (filter) *filter = description;
  return extension;
}

std::uint32_t ExRasterModule::mapExtensionToType(const ZaString& extension) const {
  // The lookup expects a file name, so a bare "tif" is asked as "a.tif"; text that already has a
  // dot goes unchanged.
  return mapExtensionToImageType(extension.find(L'.') < 0 ? ZaString(L"a.") + extension : extension);
}

std::uint32_t ExRasterModule::getImageFormat(const ZaString& path) const {
  ZaSmartPtr<ZaStreamBuf> file;
  try {
    // Only opening is guarded; errors while reading the file come out of the stream overload
    // below.
    file = zaraster_module::openRead(path);
  } catch (const ZaError&) {
    return kZaRasterTypeNone;
  }
  return file.isNull() ? kZaRasterTypeNone : getImageFormat(file.get());
}

std::uint32_t ExRasterModule::getImageFormat(ZaStreamBuf* stream) const {
  if (!stream) return kZaRasterTypeNone;
  const std::uint64_t at = stream->tell();
  std::uint8_t two[2];
  stream->getBytes(two, 2);
  // Restored before the answer is given, so both the bitmap and the FreeImage path leave the
  // caller's position unchanged.
  stream->seek(std::int64_t(at), ZaDb::kSeekFromStart);
  if (two[0] == 'B' && two[1] == 'M') return kZaRasterTypeBmp;
  zaStreamFIAdapter adapter(stream);
  const FREE_IMAGE_FORMAT format = rxFreeImage().GetFileTypeFromHandle(&adapter.io, adapter.handle(), 0);
  adapter.seekTo(at);
  return mapFiFormatToImageType(format);
}

// The image library is opened and initialised on its first use.
void ExRasterModule::initApp() {}

// ZaFiBitmap's destructor calls into the library, so no such bitmap may outlive this.
void ExRasterModule::uninitApp() { rxFreeImageShutDown(); }

ZaRxModule* zarxCreateModuleObject_For_ExRasterModule(const ZaString& moduleName) {
  return ZaRxStaticModule<ExRasterModule>::createModule(moduleName);
}
