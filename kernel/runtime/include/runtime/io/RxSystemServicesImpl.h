// The POSIX system services: files through the file buffers, the process
// environment, file status and the message table.
#pragma once

#include "runtime/io/RxSystemServices.h"

/// The services of a POSIX host. Hosts derive from it (usually wrapped as a
/// ZaStaticRxObject) and install it at runtime start-up.
class RxSystemServicesImpl : public ZaRxSystemServices {
 public:
  /// Seeds the pseudo-random generator and takes the character mapper's
  /// system code page.
  RxSystemServicesImpl();

  /// A read file buffer, or a write file buffer when `accessMode` includes
  /// kFileWrite, opened on `path`. Throws ZaError(eNoFileName) for an empty
  /// path and what the buffer's open throws (eCantOpenFile with the path,
  /// ZaError(eNotApplicable) for an unknown disposition).
  ZaSmartPtr<ZaStreamBuf> createFile(const ZaString& path, Zav::FileAccessMode accessMode,
                                     Zav::FileShareMode shareMode,
                                     Zav::FileCreationDisposition disposition) override;
  /// True when the access test for the asked bits passes and the path is no
  /// folder; false for every failure, an empty path and paths from "rx:".
  bool accessFile(const ZaString& path, int accessMode) override;
  /// Not supported: -1.
  std::int64_t getFileCTime(const ZaString& path) override;
  /// Not supported: -1.
  std::int64_t getFileMTime(const ZaString& path) override;
  /// The size in bytes; -1 when the file's status cannot be read.
  std::int64_t getFileSize(const ZaString& path) override;
  /// "Unknown message (code: %d)" for ids above 949; else the message of
  /// the table, filled from `args` when given.
  ZaString formatMessage(unsigned int id, va_list* args = nullptr) override;
  ZaCodePageId systemCodePage() const override;
  void setSystemCodePage(ZaCodePageId codePage);
  ZaResult getEnvVar(const ZaString& name, ZaString& value) override;
  /// The "name=value" text handed to the environment stays allocated for the
  /// life of the process.
  ZaResult setEnvVar(const ZaString& name, const ZaString& value) override;

 private:
  ZaCodePageId m_systemCodePage;
};
