// The raster services' glue to FreeImage: the stream adapter, copies
// between FreeImage bitmaps and raster images, TIFF orientation, the
// transformations asked for before saving and the size check made before
// any decoding.
#pragma once

#include <FreeImage.h>

#include "RxFreeImageLibrary.h"

#include <cstdint>

#include "raster/RxRasterServicesModule.h"

class ZaStreamBuf;

/// FreeImage's I/O table over a stream, handed to FreeImage both as the
/// table and as the handle. In write mode a seek beyond the end first
/// extends the stream with zero bytes; in read mode it moves past the end
/// as a file position does (the image library's plugins skip blocks that
/// way and stop when the position passes the end), and reads there give
/// nothing. No procedure lets a stream error
/// escape into FreeImage or the codec libraries beneath it: a failed read
/// or write counts as no bytes, a failed seek answers non-zero.
struct zaStreamFIAdapter {
  FreeImageIO io;
  ZaStreamBuf* stream = nullptr;
  bool writeMode = false;
  /// The position after a seek beyond the end in read mode; -1 otherwise.
  std::int64_t pastEnd = -1;
  explicit zaStreamFIAdapter(ZaStreamBuf* s, bool write = false);
  fi_handle handle() { return static_cast<fi_handle>(this); }
  /// Puts the stream back at `position`, inside it.
  void seekTo(std::uint64_t position);
  static unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle);
  static unsigned DLL_CALLCONV WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle);
  static int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin);
  static long DLL_CALLCONV TellProc(fi_handle handle);
};

/// Owns a FreeImage bitmap.
class ZaFiBitmap {
 public:
  ZaFiBitmap() = default;
  explicit ZaFiBitmap(FIBITMAP* dib) : m_dib(dib) {}
  ZaFiBitmap(const ZaFiBitmap&) = delete;
  ZaFiBitmap& operator=(const ZaFiBitmap&) = delete;
  ~ZaFiBitmap() { reset(nullptr); }
  FIBITMAP* get() const { return m_dib; }
  /// Hands the bitmap over to the caller.
  FIBITMAP* release() {
    FIBITMAP* dib = m_dib;
    m_dib = nullptr;
    return dib;
  }
  /// Takes `dib` instead; a null `dib` from a failed FreeImage call keeps
  /// nothing.
  void reset(FIBITMAP* dib) {
    if (m_dib && m_dib != dib) rxFreeImage().Unload(m_dib);
    m_dib = dib;
  }

 private:
  FIBITMAP* m_dib = nullptr;
};

/// Whether FreeImage may decode the picture of `format` at the adapter's
/// position: its header, read without pixels (or by the raster services
/// themselves for GIF), claims at most kZaRasterMaxPixels pixels. Formats
/// whose size cannot be learnt before decoding are refused. The stream is
/// put back where it was.
bool zaFiSizeAllowed(FREE_IMAGE_FORMAT format, zaStreamFIAdapter& adapter);
/// Copies the decoded bitmap into a fresh image: size, depth, resolution
/// (pixels per metre, unit 3), palette, transparent index and rows.
void convertFIImageToGiRasterImage(FIBITMAP* dib, ZaExGiRasterImage& image);
/// The orientation tag (274) of the first directory of the TIFF at the
/// stream position, 0 when there is none or the directory is cut; the
/// position stays.
unsigned zaTiffOrientation(ZaStreamBuf& stream);
/// Rotates or flips the bitmap as a TIFF orientation value says: 2 flips
/// horizontally, 3 turns by 180 degrees, 4 flips vertically, 5 turns by 90
/// then flips vertically, 6 turns by -90, 7 by -90 then flips vertically,
/// 8 turns by 90; others change nothing. A failed turn leaves null.
void applyTIFFOrientation(ZaFiBitmap& dib, unsigned value);
/// A bitmap of the image's size, depth, resolution, rows and palette; for
/// GIF a deeper image is reduced to 8 bits as the options ask. Null for a
/// depth FreeImage cannot hold.
FIBITMAP* fiImageFromGiRasterImage(const ZaGiRasterImage& image, FREE_IMAGE_FORMAT format,
                                   const ZaRxRasterServices::Flags* flags);
/// Rescales ("RSCL"), dithers ("DITH") and makes a palette index
/// transparent ("TCLR") as the options ask; false when FreeImage fails or
/// the new size exceeds kZaRasterMaxPixels.
bool fiImageTransform(ZaFiBitmap& dib, const ZaRxRasterServices::Flags* flags);
/// FreeImage's message handler: the text on the console.
void DLL_CALLCONV FreeImageErrorHandler(FREE_IMAGE_FORMAT format, const char* message);

bool flagsChainContains(const ZaRxRasterServices::Flags* flags, std::uint32_t key);
/// The value of the first pair with the key; 0 when there is none.
std::uint32_t flagsChainGetUInt(const ZaRxRasterServices::Flags* flags, std::uint32_t key);
/// The image type code of a FreeImage format; -1 for one without a code.
std::uint32_t mapFiFormatToImageType(int format);
/// The FreeImage format and save flags of a type code that can be saved;
/// FIF_UNKNOWN for any other.
FREE_IMAGE_FORMAT mapImageTypeToFIFormat(std::uint32_t type, int& saveFlags, const ZaRxRasterServices::Flags* flags);
/// The type code FreeImage's extension lookup gives the file name.
std::uint32_t mapExtensionToImageType(const ZaString& fileName);
