// The POSIX system services.
#include "runtime/io/RxSystemServicesImpl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileBuf.h"
#include "runtime/rx/ZaMessages.h"

namespace {

// Answers file, environment and message requests through POSIX and C library calls, converting
// wide text to UTF-8 on the way in and back on the way out. createFile gives the base class the
// first chance and only then builds a file buffer, chosen by the write bit of the access mode.
// File queries report failure as false or -1 and environment calls as a result code, whereas
// createFile throws.
std::string toUtf8(const ZaString& text) {
  ZaArray<char> bytes;
  ZaCharMapper::unicodeToUtf8(text.c_str(), text.getLength(), bytes);
  return std::string(bytes.asArrayPtr());
}

ZaString fromUtf8(const char* text) {
  ZaArray<wchar_t> chars;
  ZaCharMapper::utf8ToUnicode(text, 0, chars);
  // An empty conversion result has no first character to point at, so it becomes an empty string
  // without going through the array pointer.
  return chars.isEmpty() ? ZaString() : ZaString(chars.asArrayPtr());
}

}  // namespace

RxSystemServicesImpl::RxSystemServicesImpl() {
  // The seed is process-wide: constructing another instance restarts the rand() sequence for every
  // caller.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  m_systemCodePage = ZaCharMapper::systemCodePage();
}

ZaSmartPtr<ZaStreamBuf> RxSystemServicesImpl::createFile(const ZaString& path, Zav::FileAccessMode accessMode,
                                                         Zav::FileShareMode shareMode,
                                                         Zav::FileCreationDisposition disposition) {
  // A stream supplied by the base class wins even over the empty-path check below.
  ZaSmartPtr<ZaStreamBuf> stream = ZaRxSystemServices::createFile(path, accessMode, shareMode, disposition);
  if (!stream.isNull()) return stream;
  if (path.isEmpty()) throw ZaError(eNoFileName);
  ZaBaseFileBuf* buffer = nullptr;
  if (accessMode & Zav::kFileWrite) {
    buffer = new ZaWrFileBuf;
  } else {
    buffer = new ZaRdFileBuf;
  }
  // The smart pointer takes over the reference the buffer is born with. This happens before open,
  // so a throw from open still releases the buffer.
  stream = ZaSmartPtr<ZaStreamBuf>(buffer, kZaRxObjAttach);
  buffer->open(path, shareMode, accessMode, disposition);
  return stream;
}

bool RxSystemServicesImpl::accessFile(const ZaString& path, int accessMode) {
  if (std::wcsncmp(path.c_str(), L"rx:", 3) == 0) return ZaRxSystemServices::accessFile(path, accessMode);
  if (path.isEmpty()) return false;
  const std::string native = toUtf8(path);
  int bits = 0;
  if (static_cast<std::uint32_t>(accessMode) & Zav::kFileRead) bits |= R_OK;
  if (static_cast<std::uint32_t>(accessMode) & Zav::kFileWrite) bits |= W_OK;
  // Asking for both read and write needs both rights; asking for neither only tests that the path
  // exists.
  if (::access(native.c_str(), bits ? bits : F_OK) != 0) return false;
  struct stat st {};
  // A folder passes access() like a file does, so a second look is needed to turn it down.
  return ::stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::int64_t RxSystemServicesImpl::getFileCTime(const ZaString&) { return -1; }

std::int64_t RxSystemServicesImpl::getFileMTime(const ZaString&) { return -1; }

std::int64_t RxSystemServicesImpl::getFileSize(const ZaString& path) {
  struct stat st {};
  if (::stat(toUtf8(path).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

ZaString RxSystemServicesImpl::formatMessage(unsigned int id, va_list* args) {
  return zarxFormatTableMessage(id, args);
}

ZaCodePageId RxSystemServicesImpl::systemCodePage() const { return m_systemCodePage; }

void RxSystemServicesImpl::setSystemCodePage(ZaCodePageId codePage) { m_systemCodePage = codePage; }

// value is left untouched when the variable is missing. A variable set to nothing still counts as
// found and gives eOk with an empty string.
ZaResult RxSystemServicesImpl::getEnvVar(const ZaString& name, ZaString& value) {
  const char* text = std::getenv(toUtf8(name).c_str());
  if (!text) return eKeyNotFound;
  value = fromUtf8(text);
  return eOk;
}

ZaResult RxSystemServicesImpl::setEnvVar(const ZaString& name, const ZaString& value) {
  const std::string text = toUtf8(name) + "=" + toUtf8(value);
  // putenv keeps the very text it is given, so the copy is never freed; the
  // list keeps it reachable after a later change replaces the entry.
  static auto* kept = new std::vector<char*>;
  static std::mutex keptLock;
  // The extra byte holds the terminator: name A with value 1 makes "A=1", copied as four bytes.
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (!copy) return eCantSetEnvVar;
  std::memcpy(copy, text.c_str(), text.size() + 1);
  {
    std::lock_guard<std::mutex> lock(keptLock);
    kept->push_back(copy);
  }
  return ::putenv(copy) == 0 ? eOk : eCantSetEnvVar;
}
