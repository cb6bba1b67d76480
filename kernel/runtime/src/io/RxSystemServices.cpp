// Platform-free defaults of the system services, and the random GUIDs.
#include "runtime/io/RxSystemServices.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "runtime/rx/ZaError.h"

namespace {

// The random device, opened once for the life of the process (-1 when none);
// the pseudo-random generator is seeded at the same moment.
int randomDevice() {
  static const int fd = [] {
    int d = ::open("/dev/urandom", O_RDONLY);
    if (d < 0) d = ::open("/dev/random", O_RDONLY | O_NONBLOCK);
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    std::srand(static_cast<unsigned>(tv.tv_sec ^ tv.tv_usec ^ (::getpid() << 16) ^ ::getuid()));
    return d;
  }();
  return fd;
}

// Up to 16 bytes from the device; gives up after 18 empty reads in a row.
void readDevice(int fd, std::uint8_t* bytes) {
  int filled = 0;
  for (int empty = 0; filled < 16 && empty < 18;) {
    const ssize_t n = ::read(fd, bytes + filled, static_cast<std::size_t>(16 - filled));
    if (n > 0) {
      filled += static_cast<int>(n);
      empty = 0;
    } else {
      ++empty;
    }
  }
}

ZaGUID newRandomGuid() {
  const int fd = randomDevice();
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  for (long i = (tv.tv_sec ^ tv.tv_usec) & 31; i > 0; --i) std::rand();
  std::uint8_t bytes[16] = {};
  if (fd >= 0) readDevice(fd, bytes);
  for (std::uint8_t& b : bytes) b ^= static_cast<std::uint8_t>(std::rand() >> 7);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return ZaGUID(bytes);
}

bool isFolder(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

ZaSmartPtr<ZaStreamBuf> ZaRxSystemServices::createFile(const ZaString&, Zav::FileAccessMode, Zav::FileShareMode,
                                                       Zav::FileCreationDisposition) {
  return ZaSmartPtr<ZaStreamBuf>();
}

bool ZaRxSystemServices::accessFile(const ZaString&, int) { return false; }

ZaString ZaRxSystemServices::formatMsg(unsigned int id, ...) {
  va_list args;
  va_start(args, id);
  ZaString text = formatMessage(id, &args);
  va_end(args);
  return text;
}

ZaString ZaRxSystemServices::createGuid() { return createZaGUID().toString(ZaGUID::StringFormat::kBraced); }

ZaGUID ZaRxSystemServices::createZaGUID() { return newRandomGuid(); }


ZaString ZaRxSystemServices::findModule(const ZaString& moduleName) {
  std::wstring name(moduleName.c_str(), static_cast<std::size_t>(moduleName.getLength()));
  const auto first = name.find_first_not_of(L" \t\r\n\v\f");
  name = first == std::wstring::npos ? std::wstring() : name.substr(first, name.find_last_not_of(L" \t\r\n\v\f") + 1 - first);
  const auto dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0) {
    std::wstring ext = name.substr(dot);
    for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (ext == L".qx") return ZaString(name.c_str());
  }
  return ZaString((name + L".qx").c_str());
}

ZaString ZaRxSystemServices::findModule(const ZaString& moduleName, ZavApp::LoadReasons) {
  return findModule(moduleName);
}

void ZaRxSystemServices::warning(const ZaString& message) { warning(nullptr, message); }

void ZaRxSystemServices::warning(const char*, const ZaString&) {}

ZaResult ZaRxSystemServices::initModelerLibrary(ZaRxDictionary*) { return eNotImplementedYet; }

ZaResult ZaRxSystemServices::uninitModelerLibrary(ZaRxDictionary*) { return eNotImplementedYet; }

ZaString ZaRxSystemServices::getTemporaryPath() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && isFolder(tmpdir)) {
    ZaString path(tmpdir);
    const int n = path.getLength();
    if (n == 0 || path.c_str()[n - 1] != L'/') path += L"/";
    return path;
  }
  if (isFolder("/tmp/")) return ZaString(L"/tmp/");
  if (isFolder("/var/tmp/")) return ZaString(L"/var/tmp/");
  return ZaString();
}

ZaString ZaRxSystemServices::getUserName(Zav::UserNameFormat format) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return ZaString();
  const char* text = format == Zav::kLoginName ? found->pw_name : found->pw_gecos;
  return ZaString(text ? text : "");
}

ZaString ZaRxSystemServices::getTempFileName() {
  return ZaRxSystemServices::createZaGUID().toString(ZaGUID::StringFormat::kHyphenated);
}

ZaString zaTempFileName() {
  ZaRxSystemServices* services = zarxSystemServices();
  return services ? services->getTempFileName() : newRandomGuid().toString(ZaGUID::StringFormat::kHyphenated);
}
