// Compound documents of OLE items over the kernel's streams: the input
// source that lets the structured-storage library read and write a
// ZaStreamBuf, the Paintbrush document built around a raster image, the
// picture bytes a handler hands out, and the picture kind by content.
#include <cstdlib>
#include <cstring>

#include "database/ole/ZaOleSsItemHandler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace {
constexpr std::uint32_t kZaOleSsDoc_pngType = 0x20474E50;  // "PNG "
constexpr std::uint32_t kZaOleSsDoc_bmpType = 0x20504D42;  // "BMP "

ZaStreamBuf* ZaOleSsDoc_stream(SsrwInputSource* s) { return static_cast<ZaStreamBuf*>(s->context); }

// The stream's errors never cross the library's C interface: a read short
// of the end gives zeros, a failing write or seek a failure code.
std::uint64_t ZaOleSsDoc_remaining(ZaStreamBuf* s) {
  // The position may lie past the end, so it is compared before the unsigned subtraction, which
  // would otherwise wrap to a huge count. With a length of 100, position 30 gives 70 and position
  // 120 gives 0.
  std::uint64_t length = s->length(), at = s->tell();
  return at >= length ? 0 : length - at;
}

}  // namespace

// The result is a bare pointer into the module that the caller's smart pointer holds, so the
// caller must keep that pointer for as long as it uses the services. A missing linker or a module
// that does not load gives null; a module that loads but is of another class throws instead.
ZaRxRasterServices* zaOleSsRasterServices(ZaRxModulePtr& module) {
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
  return raster;
}

namespace {
// Copies the whole stream from its start, whatever its position was, and leaves the position at
// the end. A stream longer than 0xFFFFFFFF bytes comes back empty, since the count passed to
// getBytes has 32 bits.
ZaOleSsBytes ZaOleSsDoc_allOf(ZaStreamBuf& stream) {
  std::uint64_t length = stream.length();
  if (length > 0xFFFFFFFFu) return {};
  ZaOleSsBytes bytes(static_cast<std::size_t>(length));
  stream.seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) stream.getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Lowest byte first, whatever the machine's own order: 0x00000402 is appended as 02 04 00 00.
void ZaOleSsDoc_put32(ZaOleSsBytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// A BMP file of the image; empty when the conversion fails.
ZaOleSsBytes ZaOleSsDoc_bmp(ZaRxRasterServices& raster, const ZaGiRasterImage* image) {
  ZaMemoryStreamPtr bmp = ZaMemoryStream::createNew(2048);
  if (!raster.convertRasterImage(image, kZaOleSsDoc_bmpType, bmp.get(), nullptr)) return {};
  return ZaOleSsDoc_allOf(*bmp);
}

// The length prefix counts the BMP file and the ten zero bytes after it, but not its own four
// bytes: a file of 1000 bytes gives a prefix of 1010 and 1014 bytes in all. A failed conversion
// still gives a stream, with a prefix of 10 and the ten zeros.
ZaOleSsBytes ZaOleSsDoc_native(ZaRxRasterServices& raster, const ZaGiRasterImage* image) {
  ZaOleSsBytes file = ZaOleSsDoc_bmp(raster, image), out;
  ZaOleSsDoc_put32(out, std::uint32_t(file.size() + 10));
  out.insert(out.end(), file.begin(), file.end());
  out.insert(out.end(), 10, 0);
  return out;
}

int ZaOleSsDoc_putStream(SsrwStorage* top, const wchar_t* name, const ZaOleSsBytes& bytes) {
  std::uint32_t n = std::uint32_t(bytes.size());
  return flushStream(top, name, bytes.data(), &n);
}

// Sets the class id on the top storage and then writes the three streams, stopping at the first
// nonzero code and handing it back. What was written before a failure stays in the storage, so the
// caller has to drop the document.
int ZaOleSsDoc_fill(SsrwRootStorage* root, ZaRxRasterServices& raster, const ZaGiRasterImage* image) {
  SsrwStorage* top = nullptr;
  if (int rc = getStorageFromRoot(root, &top)) return rc;
  ZaOleSsCompObj compObj;
  if (int rc = storageSetClass(top, compObj.classId)) return rc;
  if (int rc = ZaOleSsDoc_putStream(top, ZaDbFileLiterals::Ole::kCompObjStream, compObj.write())) return rc;
  if (int rc = ZaOleSsDoc_putStream(top, ZaDbFileLiterals::Ole::kOle10NativeStream, ZaOleSsDoc_native(raster, image))) return rc;
  ZaOleSsOle ole;
  return ZaOleSsDoc_putStream(top, ZaDbFileLiterals::Ole::kOleStream, ZaOleSsBytes(ole.bytes, ole.bytes + sizeof ole.bytes));
}
}  // namespace

// Follows the contract of fread: the result counts whole items. With 700 bytes left, a request for
// two items of 512 copies 700 bytes, clears the other 324 and returns 1.
std::size_t ZaSSRWIS_Read(void* buffer, std::size_t size, std::size_t count, SsrwInputSource* source) {
  try {
    ZaStreamBuf* s = ZaOleSsDoc_stream(source);
    std::uint64_t want = std::uint64_t(size) * count, have = std::min(want, ZaOleSsDoc_remaining(s));
    if (have) s->getBytes(buffer, std::uint32_t(have));
    std::memset(static_cast<std::uint8_t*>(buffer) + have, 0, std::size_t(want - have));
    return size ? std::size_t(have / size) : 0;
  } catch (const ZaError&) {
    return 0;
  }
}

// All or nothing: putBytes either takes the whole block, and count is returned, or throws, and the
// result is 0 even if part of the block got through.
std::size_t ZaSSRWIS_Write(const void* buffer, std::size_t size, std::size_t count, SsrwInputSource* source) {
  try {
    ZaOleSsDoc_stream(source)->putBytes(buffer, std::uint32_t(size * count));
    return count;
  } catch (const ZaError&) {
    return 0;
  }
}

// Clears the callbacks and the context but neither closes the stream nor frees the source; the
// stream stays with whoever made it, which lets createCompoundDocument read its memory stream
// after the storage is closed.
int ZaSSRWIS_Close(SsrwInputSource* source) {
  *source = SsrwInputSource{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return 0;
}

// Padding is done for SEEK_SET alone. For a stream of 1000 bytes and an offset of 10000 the gap is
// 9000, written as blocks of 4096, 4096 and 808 bytes.
int ZaSSRWIS_Seek(SsrwInputSource* source, std::int64_t offset, int whence) {
  try {
    ZaStreamBuf* s = ZaOleSsDoc_stream(source);
    std::uint64_t length = s->length();
    if (whence == SEEK_SET && offset > 0 && std::uint64_t(offset) > length) {
      // A sector written past the end: the gap is filled with zeros.
      static const std::uint8_t zeros[4096] = {};
      s->seek(0, ZaDb::kSeekFromEnd);
      for (std::uint64_t gap = std::uint64_t(offset) - length; gap > 0;) {
        std::uint32_t n = std::uint32_t(std::min<std::uint64_t>(gap, sizeof zeros));
        s->putBytes(zeros, n);
        gap -= n;
      }
    }
    // The cast passes whence on by its number, so SEEK_SET, SEEK_CUR and SEEK_END must have the
    // same values as the matching FilerSeekType members.
    s->seek(offset, ZaDb::FilerSeekType(whence));
    return 0;
  } catch (const ZaError&) {
    return -1;
  }
}

std::int64_t ZaSSRWIS_Tell(SsrwInputSource* source) {
  try {
    return std::int64_t(ZaOleSsDoc_stream(source)->tell());
  } catch (const ZaError&) {
    return -1;
  }
}

// Shrinks or grows the stream and then goes back to the old position, or to the new end if that
// comes first: at 5000, a cut to 3000 leaves the position at 3000.
int ZaSSRWIS_Truncate(SsrwInputSource* source, std::int64_t length) {
  try {
    ZaStreamBuf* s = ZaOleSsDoc_stream(source);
    std::uint64_t at = s->tell(), old = s->length();
    // Must come before the casts to unsigned below, where a negative length would look like a huge
    // one and start the padding.
    if (length < 0) return -1;
    if (std::uint64_t(length) < old) {
      s->seek(length, ZaDb::kSeekFromStart);
      s->truncate();
    } else if (std::uint64_t(length) > old) {
      // Seeking past the end writes the zeros that make the stream longer.
      ZaSSRWIS_Seek(source, length, SEEK_SET);
    }
    s->seek(std::int64_t(std::min<std::uint64_t>(at, std::uint64_t(length))), ZaDb::kSeekFromStart);
    return 0;
  } catch (const ZaError&) {
    return -1;
  }
}

// The source keeps a bare pointer to the stream, which therefore has to outlive it. The block
// comes from malloc, so it must be released with free and not with delete.
SsrwInputSource* zaOleSsStreamSource(ZaStreamBuf* stream) {
  auto* s = static_cast<SsrwInputSource*>(std::malloc(sizeof(SsrwInputSource)));
  if (!s) return nullptr;
  *s = {stream, ZaSSRWIS_Read, ZaSSRWIS_Write, ZaSSRWIS_Close, ZaSSRWIS_Seek, ZaSSRWIS_Tell, ZaSSRWIS_Truncate};
  return s;
}

// Builds the document in a memory stream and returns its bytes. A null image, missing raster
// services or a failing storage call gives an empty result; a raster module of the wrong class
// throws.
ZaOleSsBytes createCompoundDocument(const ZaGiRasterImage* image) {
  if (!image) return {};
  ZaRxModulePtr module;
  ZaRxRasterServices* raster = zaOleSsRasterServices(module);
  if (!raster) return {};
  ZaMemoryStreamPtr memory = ZaMemoryStream::createNew(2048);
  SsrwInputSource* source = zaOleSsStreamSource(memory.get());
  SsrwRootStorage* root = nullptr;
  if (!source || createStructuredStorageInSource(source, STG_RW, &root, 0) != SSTG_OK) {
    // The source may be null here, which free accepts.
    std::free(source);
    return {};
  }
  int rc = ZaOleSsDoc_fill(root, *raster, image);
  // Closed even when filling failed, so that the root storage is not left open. The bytes are
  // taken after the close, and a failing close discards them like a failing fill.
  int closed = closeStructuredStorage(&root);
  if (rc != SSTG_OK || closed != SSTG_OK) return {};
  return ZaOleSsDoc_allOf(*memory);
}

// Stored picture bytes win and are handed out unchanged, with the extension judged from their
// content. Without them the raster image is converted to PNG at each call. On false, data and
// extension are left as they were.
bool ZaOleSsItemHandlerImpl::getImageData(ZaBinaryData& data, ZaString* extension) const {
  if (!m_imageData.empty()) {
    data.resize(std::uint32_t(m_imageData.size()));
    std::memcpy(data.asArrayPtr(), m_imageData.data(), m_imageData.size());
    if (extension) *extension = getExtByContent(m_imageData);
    return true;
  }
  if (m_rasterImage.isNull()) return false;
  ZaRxModulePtr module;
  ZaRxRasterServices* raster = zaOleSsRasterServices(module);
  if (!raster || !raster->isRasterImageTypeSupported(kZaOleSsDoc_pngType)) return false;
  ZaMemoryStreamPtr png = ZaMemoryStream::createNew(2048);
  if (!raster->convertRasterImage(m_rasterImage.get(), kZaOleSsDoc_pngType, png.get(), nullptr)) return false;
  ZaOleSsBytes bytes = ZaOleSsDoc_allOf(*png);
  data.resize(std::uint32_t(bytes.size()));
  if (!bytes.empty()) std::memcpy(data.asArrayPtr(), bytes.data(), bytes.size());
  if (extension) *extension = L".png";
  return true;
}

// Needs at least five bytes, so the bytes 01 00 09 00 alone do not pass.
bool isWmfByContent(const ZaOleSsBytes& data) { return data.size() > 4 && data[0] == 1 && data[1] == 0 && data[2] == 9 && data[3] == 0; }

// The first byte decides, except for 0x01, which two kinds share. Empty data gives an empty string
// and not ".unknown".
ZaString getExtByContent(const ZaOleSsBytes& data) {
  if (data.empty()) return ZaString();
  switch (data[0]) {
    case 0x42: return L".bmp";
    case 0x47: return L".gif";
    case 0x49: return L".tif";
    case 0x89: return L".png";
    case 0xFF: return L".jpg";
    // The bytes 01 00 00 00 with more data behind them give ".emf"; 01 00 09 00, or data too short
    // to tell, gives ".wmf".
    case 0x01: return data.size() > 4 && data[1] == 0 && data[2] == 0 && data[3] == 0 ? L".emf" : L".wmf";
    default: return L".unknown";
  }
}

// Returns what follows the first skip bytes: a stream of 100 bytes with a skip of 4 gives 96. If
// the size cannot be had, or is not above skip, the result is empty, yet the stream is still
// closed when asked. The stream is a reference to the caller's pointer, so closeStream works on
// the caller's own variable.
ZaOleSsBytes readStorageStream(SsrwStream*& stream, std::uint32_t skip, bool close) {
  ZaOleSsBytes out;
  std::uint64_t size = 0;
  StgInfo* info = nullptr;
  if (getStreamInfo(stream, &info) == SSTG_OK) size = info->size;
  freeInfo(&info, 1);
  if (size > skip && streamSeek64(stream, skip, SEEK_SET) == SSTG_OK) {
    out.resize(std::size_t(size - skip));
    std::uint32_t n = std::uint32_t(out.size());
    streamRead(stream, out.data(), &n);
    // Cuts the buffer to the count that streamRead left in n, so a short read does not leave a
    // tail of zeros.
    out.resize(n);
  }
  if (close) closeStream(&stream);
  return out;
}
