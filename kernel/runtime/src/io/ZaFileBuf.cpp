// The base file buffer: opening, positioned reads and writes, truncation.
#include "runtime/io/ZaFileBuf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCharMapper.h"
#include "io/ZaFileErrors.h"

namespace {

// Wraps a C stdio FILE and tracks position and length beside it, so tell, isEof and length answer
// without asking the platform. Opening closes the previous file, refuses folders, picks a stdio
// mode or creates an exclusive descriptor, and ends in openPlatformFile, which sets up the buffer
// and the counters. Reads and writes pass through prepareRead and prepareWrite, which flush when
// the direction changes. close sets position and length to -1.
constexpr std::size_t kPlatformBuffer = 512 * 1024;
constexpr std::size_t kLargePlatformBuffer = 8 * 1024 * 1024;

std::string fileBufToUtf8(const ZaString& path) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(path.c_str(), path.getLength(), bytes);
  return std::string(bytes.asArrayPtr());
}

// A path that stat cannot examine, such as a missing one, counts as not a folder.
bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int accessBits(std::uint32_t accessMode) {
  int bits = 0;
  if (accessMode & Zav::kFileRead) bits |= R_OK;
  if (accessMode & Zav::kFileWrite) bits |= W_OK;
  return bits ? bits : F_OK;
}

// The platform open mode for a disposition; null where the open must fail
// with eCantOpenFile. Throws ZaError(eNotApplicable) for an unknown one.
const char* openMode(const std::string& path, std::uint32_t access, std::uint32_t share,
                     std::uint32_t disposition) {
  const bool accessible = ::access(path.c_str(), R_OK | W_OK) == 0;
  const bool read = access & Zav::kFileRead;
  const bool write = access & Zav::kFileWrite;
  // Both create modes empty a file that already exists; the plus form also lets the caller read
  // back what was written.
  const char* create = read ? "w+b" : "wb";
  // Plain "rb" needs both no write access and kShareDenyNo. Read access with another share mode
  // gives "r+b", which the platform refuses for a file that cannot be written.
  const char* existing = !write && share == Zav::kShareDenyNo ? "rb" : "r+b";
  switch (disposition) {
    case Zav::kCreateAlways: return create;
    case Zav::kOpenExisting: return existing;
    case Zav::kOpenAlways: return accessible ? existing : create;
    // Truncating needs an existing file that can be read and written, plus write access in the
    // request; otherwise the null result becomes open's cannot-open error.
    case Zav::kTruncateExisting: return accessible && write ? create : nullptr;
    default: throw ZaError(eNotApplicable);
  }
}

}  // namespace

ZaBaseFileBuf::ZaBaseFileBuf() {
  // The counting wrapper starts below 1; a buffer is born holding one reference.
  while (numRefs() < 1) addRef();
}

// The file is closed before its name is removed. The path to remove is kept apart from the state
// that close() clears, so it is still at hand here.
ZaBaseFileBuf::~ZaBaseFileBuf() {
  ZaBaseFileBuf::close();
  if (m_pDeleteOnClose && !m_pDeleteOnClose->empty()) ::unlink(m_pDeleteOnClose->c_str());
}

void ZaBaseFileBuf::open(const ZaString& path, Zav::FileShareMode shareMode, Zav::FileAccessMode accessMode,
                         Zav::FileCreationDisposition disposition) {
  close();
  if (path.isEmpty()) throw ZaError(eNoFileName);
  const std::string native = fileBufToUtf8(path);
  // On some platforms stdio opens a folder for reading and fails only at the first read, so
  // folders are refused up front.
  if (::access(native.c_str(), accessBits(accessMode)) == 0 && isFolder(native)) zaThrowCantOpenFile(path);
  // This must leave before openMode, which has no case for kCreateNew and would throw
  // eNotApplicable.
  if (disposition == Zav::kCreateNew) return createNew(path, native, accessMode);
  const char* mode = openMode(native, accessMode, shareMode, disposition);
  if (!mode) zaThrowCantOpenFile(path);
  m_pFile = std::fopen(native.c_str(), mode);
  if (!m_pFile) zaThrowCantOpenFile(path);
  // Must be set before openPlatformFile, which copies it when the file is to be deleted later.
  m_nativePath = native;
  openPlatformFile(accessMode);
  m_fileName = path;
}

// One atomic step: testing for the name first and creating it afterwards
// would let a file or link made in between be opened instead.
void ZaBaseFileBuf::createNew(const ZaString& path, const std::string& native, Zav::FileAccessMode accessMode) {
  const int flags = (accessMode & Zav::kFileRead) ? O_RDWR : O_WRONLY;
  const int fd = ::open(native.c_str(), O_CREAT | O_EXCL | O_CLOEXEC | flags, 0666);
  if (fd < 0) zaThrowCantOpenFile(path);
  adopt(fd, path, native, accessMode);
}

void ZaBaseFileBuf::attachCreatedFile(int fd, const ZaString& path, Zav::FileAccessMode accessMode) {
  close();
  adopt(fd, path, fileBufToUtf8(path), accessMode);
}

// Takes ownership of fd: after a successful fdopen the later fclose closes it, and after a failed
// one it is closed here, so the caller must not close it in either case.
void ZaBaseFileBuf::adopt(int fd, const ZaString& path, const std::string& native, Zav::FileAccessMode accessMode) {
  // Unlike fopen, fdopen does not truncate for the "w" modes; they only have to match the access
  // the descriptor was opened with.
  m_pFile = ::fdopen(fd, (accessMode & Zav::kFileRead) ? "w+b" : "wb");
  if (!m_pFile) {
    ::close(fd);
    zaThrowCantOpenFile(path);
  }
  m_nativePath = native;
  openPlatformFile(accessMode);
  m_fileName = path;
}

void ZaBaseFileBuf::openPlatformFile(std::uint32_t accessMode) {
  const std::size_t size = accessMode & Zav::kFileLargeBuffer ? kLargePlatformBuffer : kPlatformBuffer;
  // A failed allocation is not an error: setvbuf then gets a null buffer and BUFSIZ, and stdio
  // provides its own.
  m_pPlatformBuffer.reset(new (std::nothrow) char[size]);
  // setvbuf has to come before any other operation on the FILE, so the measuring below must stay
  // after it.
  std::setvbuf(m_pFile, m_pPlatformBuffer.get(), _IOFBF, m_pPlatformBuffer ? size : BUFSIZ);
  if (accessMode & Zav::kFileDeleteOnClose) m_pDeleteOnClose = std::make_unique<std::string>(m_nativePath);
  m_accessMode = accessMode;
  // Measuring leaves the file at its end, which is why the seek back to the start follows.
  m_length = measureLength();
  m_position = ::fseeko(m_pFile, 0, SEEK_SET) == 0 ? 0 : -1;
  m_bRead = false;
}

std::int64_t ZaBaseFileBuf::measureLength() {
  if (!m_pFile || ::fseeko(m_pFile, 0, SEEK_END) != 0) return -1;
  return ::ftello(m_pFile);
}

void ZaBaseFileBuf::close() {
  m_length = -1;
  m_position = -1;
  m_fileName = ZaString();
  m_accessMode = 0;
  if (m_pFile) {
    std::fflush(m_pFile);
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  // Released only after fclose, because stdio still writes out of this block while closing.
  m_pPlatformBuffer.reset();
}

std::uint32_t ZaBaseFileBuf::getAccessMode() const { return m_accessMode; }
ZaString ZaBaseFileBuf::fileName() { return m_fileName; }
bool ZaBaseFileBuf::isEof() { return m_position >= m_length; }
// After close the stored -1 comes back as the largest 64-bit value, and length behaves the same
// way.
std::uint64_t ZaBaseFileBuf::tell() { return static_cast<std::uint64_t>(m_position); }
std::uint64_t ZaBaseFileBuf::length() { return static_cast<std::uint64_t>(m_length); }
std::uint32_t ZaBaseFileBuf::getShareMode() { return Zav::kShareDenyNo; }

// Switching between reading and writing on one file needs a flush between.
void ZaBaseFileBuf::prepareWrite() {
  if (!m_pFile) zaThrowFileWriteError(m_fileName);
  if (m_bRead) std::fflush(m_pFile);
  m_bRead = false;
}

void ZaBaseFileBuf::prepareRead() {
  if (!m_pFile) zaThrowFileException(eEndOfFile, m_fileName);
  // A clear m_bRead stands for a fresh open as well as for earlier writes, so the first read after
  // opening flushes too.
  if (!m_bRead) std::fflush(m_pFile);
  m_bRead = true;
}

std::uint8_t ZaBaseFileBuf::getByte() {
  prepareRead();
  const int c = std::fgetc(m_pFile);
  // fgetc gives EOF for a read error as well as for the end, and both are reported as eEndOfFile
  // with the position unmoved.
  if (c == EOF) zaThrowFileException(eEndOfFile, m_fileName);
  ++m_position;
  return static_cast<std::uint8_t>(c);
}

void ZaBaseFileBuf::getBytes(void* buffer, std::uint32_t numBytes) {
  prepareRead();
  // At position 10 of a 12-byte file, a request for 4 bytes gets 2, returns the file to 10 and
  // throws. The caller's buffer may already hold those 2 bytes.
  if (std::fread(buffer, 1, numBytes, m_pFile) != numBytes) {
    // Nothing counts as read: the file goes back to where the read began.
    ::fseeko(m_pFile, m_position, SEEK_SET);
    zaThrowFileException(eEndOfFile, m_fileName);
  }
  m_position += numBytes;
}

void ZaBaseFileBuf::putByte(std::uint8_t value) {
  prepareWrite();
  if (std::fputc(value, m_pFile) == EOF) zaThrowFileWriteError(m_fileName);
  // The length grows only when a write passes the end: at position 10 of 10 both become 11, while
  // at position 3 the length stays 10.
  if (++m_position > m_length) m_length = m_position;
}

void ZaBaseFileBuf::putBytes(const void* buffer, std::uint32_t numBytes) {
  prepareWrite();
  // A short write throws before position and length move, although part of the data may have
  // reached the file.
  if (std::fwrite(buffer, 1, numBytes, m_pFile) != numBytes) zaThrowFileWriteError(m_fileName);
  m_position += numBytes;
  if (m_position > m_length) m_length = m_position;
}

std::uint64_t ZaBaseFileBuf::seek(std::int64_t offset, ZaDb::FilerSeekType seekType) {
  std::int64_t target = m_position;
  switch (seekType) {
    case ZaDb::kSeekFromStart: target = offset; break;
    case ZaDb::kSeekFromCurrent:
      // From position 5 an offset of -5 reaches the start, and -6 is refused.
      if (offset < -m_position) zaThrowFileException(eFileInternalErr, m_fileName);
      target = m_position + offset;
      break;
    case ZaDb::kSeekFromEnd:
      if (offset < -m_length) zaThrowFileException(eFileInternalErr, m_fileName);
      // Going past the end is allowed: length 100 with offset 20 gives 120, and m_length stays 100
      // until something is written there.
      target = m_length + offset;
      break;
    default: break;
  }
  if (target < 0 || !m_pFile) zaThrowFileException(eFileInternalErr, m_fileName);
  // A failed platform seek leaves the position at -1, which the caller receives as the largest
  // 64-bit value.
  m_position = ::fseeko(m_pFile, target, SEEK_SET) == 0 ? target : -1;
  return static_cast<std::uint64_t>(m_position);
}

void ZaBaseFileBuf::truncate() {
  // The flush comes first so that buffered bytes reach the file before the cut; written later,
  // they could make it grow again. A null file stops the test before fileno is called.
  if (!m_pFile || std::fflush(m_pFile) != 0 || ::ftruncate(::fileno(m_pFile), m_position) != 0) {
    zaThrowFileException(eFileInternalErr, m_fileName);
  }
  m_length = m_position;
}

void ZaWrFileBuf::open(const ZaString& path, Zav::FileShareMode shareMode, Zav::FileAccessMode accessMode,
                       Zav::FileCreationDisposition disposition) {
  // The whole mode is compared, not a single bit: read alone is refused, while read combined with
  // write goes through.
  if (accessMode == Zav::kFileRead) zaThrowCantOpenFile(path);
  ZaBaseFileBuf::open(path, shareMode, accessMode, disposition);
}
