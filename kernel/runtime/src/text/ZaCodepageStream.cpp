// The character mapper's file seam over the system services and streams.
#include "text/ZaCodepageStream.h"

#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileBuf.h"

namespace {

// Reads the data file through a byte stream.
class ZaCodepageFileStream final : public ZaCodepageStream {
 public:
  explicit ZaCodepageFileStream(ZaStreamBufPtr stream) : m_stream(std::move(stream)) {}

  std::uint8_t getByte() override { return m_stream->getByte(); }
  void getBytes(void* buffer, std::uint32_t count) override { m_stream->getBytes(buffer, count); }
  void seek(std::uint64_t offset) override {
    // Tested here before the cast to a signed offset. An offset equal to the length is accepted;
    // only a later read can then fail.
    if (offset > length()) throw ZaError(eEndOfFile);
    m_stream->seek(static_cast<std::int64_t>(offset), ZaDb::kSeekFromStart);
  }
  std::uint64_t length() const override { return m_stream->length(); }

 private:
  ZaStreamBufPtr m_stream;
};

// Installed services take precedence; the plain file buffer is used only without them. Both ways
// open an existing file for reading and let others share it.
ZaStreamBufPtr openForReading(const ZaString& path) {
  constexpr auto kAccess = Zav::kFileRead;
  if (ZaRxSystemServices* services = zarxSystemServices()) {
    return services->createFile(path, kAccess, Zav::kShareDenyNo, Zav::kOpenExisting);
  }
  auto* buffer = new ZaRdFileBuf;
  // The smart pointer holds the buffer before open() runs, so an exception from open() does not
  // leak it.
  ZaStreamBufPtr stream(buffer, kZaRxObjAttach);
  buffer->open(path, Zav::kShareDenyNo, kAccess, Zav::kOpenExisting);
  return stream;
}

}  // namespace

// An empty path, a ZaError while opening and a null stream all end as null. Other exception types
// pass through.
std::unique_ptr<ZaCodepageStream> openCodepageFile(const ZaString& path) {
  if (path.isEmpty()) {
    return nullptr;
  }
  ZaStreamBufPtr stream;
  try {
    stream = openForReading(path);
  } catch (const ZaError&) {
    // A missing or unreadable data file is not fatal.
    return nullptr;
  }
  if (stream.isNull()) {
    return nullptr;
  }
  return std::make_unique<ZaCodepageFileStream>(std::move(stream));
}

ZaCodePageId sysCodePage() {
  const ZaRxSystemServices* services = zarxSystemServices();
  const ZaCodePageId id = services ? services->systemCodePage() : CP_UTF_8;
  // The range test also turns 46, the marker for "system code page", into UTF-8, so the answer is
  // always an index into the table.
  return id >= CP_UNDEFINED && id < CP_CNT ? id : CP_UTF_8;
}

// The bytes are joined explicitly, so the result does not depend on the machine's byte order: 02
// 00 is 2.
std::uint16_t getUShort(ZaCodepageStream& stream) {
  std::uint8_t b[2];
  stream.getBytes(b, 2);
  return ZaByteReader(b, 2).u16le();
}

std::uint32_t getUInt32(ZaCodepageStream& stream) {
  std::uint8_t b[4];
  stream.getBytes(b, 4);
  return ZaByteReader(b, 4).u32le();
}
