// The runtime's window on the operating system: files as streams, access
// tests, environment, temporary folder, user name, GUIDs and messages.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/text/ZaGUID.h"
#include "runtime/base/ZaResult.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/text/ZaString.h"

class ZaRxDictionary;

/// The abstract services a host installs (see RxSystemServicesImpl for the
/// POSIX one). Platform-free operations have defaults here; the rest are
/// abstract. Reference counting is left to the host, usually a
/// ZaStaticRxObject.
class ZaRxSystemServices : public ZaRxObject {
 public:
  /// The base opens nothing: an empty pointer.
  virtual ZaSmartPtr<ZaStreamBuf> createFile(const ZaString& path, Zav::FileAccessMode accessMode,
                                             Zav::FileShareMode shareMode,
                                             Zav::FileCreationDisposition disposition);
  /// The base grants nothing: false.
  virtual bool accessFile(const ZaString& path, int accessMode);
  virtual std::int64_t getFileCTime(const ZaString& path) = 0;
  virtual std::int64_t getFileMTime(const ZaString& path) = 0;
  virtual std::int64_t getFileSize(const ZaString& path) = 0;
  /// The message `id` filled from `args` (verbatim when null).
  virtual ZaString formatMessage(unsigned int id, va_list* args = nullptr) = 0;
  /// formatMessage with the arguments collected into a list.
  virtual ZaString formatMsg(unsigned int id, ...);
  virtual ZaCodePageId systemCodePage() const = 0;
  /// createZaGUID (virtual) as "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
  virtual ZaString createGuid();
  /// A new random (version 4) GUID; works without any random device.
  virtual ZaGUID createZaGUID();
  /// A new module from the static module map; null when silent and the
  /// name is not there, else throws ZaError_FileNotFound with the name.
  virtual ZaRxModulePtr loadModule(const ZaString& moduleName, bool silent);
  /// No module comes from a shared library: always null.
  virtual ZaRxModulePtr loadModuleLib(const ZaString& moduleName, bool silent);
  /// Destroys the module object (its deleteModule).
  virtual void unloadModule(ZaRxModule* module);
  /// The trimmed name, with ".qx" added unless it already ends so (any case).
  virtual ZaString findModule(const ZaString& moduleName);
  /// findModule(moduleName); the reasons are ignored.
  virtual ZaString findModule(const ZaString& moduleName, ZavApp::LoadReasons reasons);
  /// warning(nullptr, message).
  virtual void warning(const ZaString& message);
  /// Does nothing.
  virtual void warning(const char* tag, const ZaString& message);
  /// eNotImplementedYet.
  virtual ZaResult initModelerLibrary(ZaRxDictionary* dictionary);
  virtual ZaResult uninitModelerLibrary(ZaRxDictionary* dictionary);
  /// eOk with the value, or eKeyNotFound leaving `value` as it was.
  virtual ZaResult getEnvVar(const ZaString& name, ZaString& value) = 0;
  /// eOk, or eCantSetEnvVar when the environment refuses.
  virtual ZaResult setEnvVar(const ZaString& name, const ZaString& value) = 0;
  /// "TMPDIR" (with a trailing "/") when it names a folder, else "/tmp/",
  /// else "/var/tmp/", else empty.
  virtual ZaString getTemporaryPath();
  /// The effective user's login name (kLoginName) or full name; empty when
  /// the account is unknown.
  virtual ZaString getUserName(Zav::UserNameFormat format);
  /// A new GUID in the hyphenated form (36 characters): a bare name.
  virtual ZaString getTempFileName();
};

/// The installed system services (no reference); null when none.
ZaRxSystemServices* zarxSystemServices();

/// The installed services' getTempFileName, or a fresh GUID name when no
/// services are installed. A name only: zaCreateTempFile (ZaTempFile.h)
/// creates the file itself safely.
ZaString zaTempFileName();
