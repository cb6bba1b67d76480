// MINIMAL std::FILE implementation of the character mapper's file seam.
#include "ZaCodepageStream.h"

#include <sys/stat.h>

#include <cstdio>

#include "ZaCharMapper.h"
#include "ZaError.h"

namespace {

// Reads a whole file through the C library's buffered I/O.
class ZaCodepageStdFile final : public ZaCodepageStream {
 public:
  ZaCodepageStdFile(std::FILE* file, std::uint64_t length) : m_file(file), m_length(length) {}
  ~ZaCodepageStdFile() override { std::fclose(m_file); }
  ZaCodepageStdFile(const ZaCodepageStdFile&) = delete;
  ZaCodepageStdFile& operator=(const ZaCodepageStdFile&) = delete;

  std::uint8_t getByte() override {
    int c = std::fgetc(m_file);
    if (c == EOF) {
      throw ZaError(eEndOfFile);
    }
    return static_cast<std::uint8_t>(c);
  }
  void getBytes(void* buffer, std::uint32_t count) override {
    if (std::fread(buffer, 1, count, m_file) != count) {
      throw ZaError(eEndOfFile);
    }
  }
  void seek(std::uint64_t offset) override {
    if (offset > m_length || ::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0) {
      throw ZaError(eEndOfFile);
    }
  }
  std::uint64_t length() const override { return m_length; }

 private:
  std::FILE* m_file;
  std::uint64_t m_length;
};

}  // namespace

std::unique_ptr<ZaCodepageStream> openCodepageFile(const ZaString& path) {
  if (path.isEmpty()) {
    return nullptr;
  }
  ZaArray<char> utf8;
  ZaCharMapper::unicodeToUtf8(path.c_str(), path.getLength(), utf8);
  std::FILE* file = std::fopen(utf8.asArrayPtr(), "rb");
  if (file == nullptr) {
    return nullptr;
  }
  struct stat st {};
  if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<ZaCodepageStdFile>(file, static_cast<std::uint64_t>(st.st_size));
}

ZaCodePageId sysCodePage() { return CP_UTF_8; }

std::uint16_t getUShort(ZaCodepageStream& stream) {
  std::uint8_t b[2];
  stream.getBytes(b, 2);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t getUInt32(ZaCodepageStream& stream) {
  std::uint8_t b[4];
  stream.getBytes(b, 4);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}
