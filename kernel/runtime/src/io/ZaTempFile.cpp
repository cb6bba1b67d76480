// Exclusive creation of temporary files inside a named folder.
#include "runtime/io/ZaTempFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "runtime/io/RxSystemServices.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/io/ZaFileBuf.h"
#include "io/ZaFileErrors.h"

namespace {
// Creates new files inside a folder and returns each path with an open write buffer.
// zaCreateFileInFolder checks the name, opens the folder, creates the file relative to that
// descriptor and passes the new descriptor through adoptFile to the buffer. zaCreateTempFile
// repeats this with generated names while the name is taken, for at most kNameAttempts tries.
constexpr int kNameAttempts = 16;

std::string tempFileToUtf8(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), bytes);
  return std::string(bytes.asArrayPtr());
}

ZaString joinPath(const ZaString& folder, const ZaString& name) {
  const int n = folder.getLength();
  // "/tmp" and "/tmp/" with name "x" both give "/tmp/x"; the length test keeps an empty folder
  // from being indexed at -1.
  return (n > 0 && folder.c_str()[n - 1] == L'/') ? folder + name : folder + L"/" + name;
}

/// A descriptor closed when the scope ends.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : m_fd(fd) {}
  ~ScopedFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // A copy would close the same descriptor a second time.
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

// A name that would reach another folder ("..", "a/b") is not a file name.
bool isPlainName(const ZaString& name) {
  return name.find(L'/') < 0 && name != ZaString(L".") && name != ZaString(L"..");
}

bool isSymbolicLink(int folderFd, const std::string& name) {
  struct stat st {};
  // The flag examines the link itself; without it the answer would describe the link's target.
  return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

[[noreturn]] void throwCreateFailure(int error, int folderFd, const std::string& name, const ZaString& path) {
  // Tested before EEXIST, because exclusive creation reports a link with that error too. Reported
  // as eFileExists it would make zaCreateTempFile try again instead of stopping.
  if (isSymbolicLink(folderFd, name)) throw ZaError_FileException(eFileAccessErr, path, L"The name is a symbolic link.");
  if (error == EEXIST) zaThrowFileException(eFileExists, path);
  zaThrowCantOpenFile(path);
}

// Takes ownership of fd. If the buffer cannot be allocated nothing else holds the descriptor yet,
// so it is closed here before the error goes on.
ZaTempFile adoptFile(int fd, const ZaString& path, Zav::FileAccessMode accessMode) {
  ZaWrFileBuf* buffer = nullptr;
  try {
    buffer = new ZaWrFileBuf;
  } catch (...) {
    ::close(fd);
    throw;
  }
  // The smart pointer takes the buffer's first reference before the file is attached, so a throw
  // while attaching releases the buffer.
  ZaTempFile file{path, ZaSmartPtr<ZaStreamBuf>(buffer, kZaRxObjAttach)};
  buffer->attachCreatedFile(fd, path, accessMode);
  return file;
}
}  // namespace

ZaTempFile zaCreateFileInFolder(const ZaString& folder, const ZaString& name, Zav::FileAccessMode accessMode) {
  if (folder.isEmpty() || name.isEmpty()) throw ZaError(eNoFileName);
  const ZaString path = joinPath(folder, name);
  if (!isPlainName(name)) throw ZaError_FileException(eFileAccessErr, path, L"The name is not a plain file name.");
  // Keeping the folder open ties the creation and the later link test to this one folder, even if
  // its path is renamed meanwhile. O_DIRECTORY makes the open fail for anything else.
  const ScopedFd folderFd(::open(tempFileToUtf8(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0) zaThrowCantOpenFile(folder);
  const std::string native = tempFileToUtf8(name);
  const int access = (accessMode & Zav::kFileRead) ? O_RDWR : O_WRONLY;
  // O_EXCL refuses every existing name, a symbolic link included, so the
  // file opened is always the one created here.
  const int fd = ::openat(folderFd.get(), native.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | access, 0600);
  // errno is passed by value because the link test inside makes a system call that may overwrite
  // it.
  if (fd < 0) throwCreateFailure(errno, folderFd.get(), native, path);
  // The umask may have taken bits away, never added any; make it exactly 0600.
  (void)::fchmod(fd, 0600);
  return adoptFile(fd, path, accessMode);
}

ZaTempFile zaCreateTempFile(const ZaString& folder, const ZaString& extension, Zav::FileAccessMode accessMode) {
  for (int attempt = 1;; ++attempt) {
    try {
      return zaCreateFileInFolder(folder, zaTempFileName() + extension, accessMode);
    } catch (const ZaError& e) {
      // Only a taken name is worth another try; any other error leaves at once, and so does the
      // sixteenth eFileExists. The loop has no other end than this throw or the return.
      if (e.code() != eFileExists || attempt == kNameAttempts) throw;
    }
  }
}
