// Files as byte streams: a buffered base over the platform's files, a
// read buffer with its own block cache, and a write buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"

/// A file opened with the platform's buffered functions. `open` maps the
/// access bits, share mode and disposition onto "rb", "r+b", "wb" or "w+b".
/// Reads past the end throw eEndOfFile with the file name, failed writes
/// eFileWriteError, a negative seek target or refused truncate
/// eFileInternalErr. Closed buffers report length and position -1.
class ZaBaseFileBuf : public ZaRxObjectImpl<ZaStreamBuf> {
 public:
  /// Closed, with one reference: wrap a new buffer with kZaRxObjAttach.
  ZaBaseFileBuf();
  ~ZaBaseFileBuf() override;
  ZaBaseFileBuf(const ZaBaseFileBuf&) = delete;
  ZaBaseFileBuf& operator=(const ZaBaseFileBuf&) = delete;

  /// Closes, then opens `path`. kCreateNew creates the file exclusively: a
  /// name that exists, also as a symbolic link, is refused. Throws
  /// ZaError(eNoFileName) for an empty path, eCantOpenFile (with the path)
  /// for a folder, an existing file with kCreateNew, a missing or
  /// write-less kTruncateExisting, or a refused open, and
  /// ZaError(eNotApplicable) for an unknown disposition.
  virtual void open(const ZaString& path, Zav::FileShareMode shareMode, Zav::FileAccessMode accessMode,
                    Zav::FileCreationDisposition disposition);
  /// Closes, then takes over `fd`, a descriptor of the file just created at
  /// `path` with the access of `accessMode`; the buffer closes it from now
  /// on, also when this throws eCantOpenFile (with the path).
  void attachCreatedFile(int fd, const ZaString& path, Zav::FileAccessMode accessMode);
  /// Flushes and closes the file, if any; never throws.
  virtual void close();
  /// The access given to the last open; 0 after close.
  virtual std::uint32_t getAccessMode() const;

  ZaString fileName() override;
  bool isEof() override;
  std::uint64_t tell() override;
  std::uint64_t length() override;
  void truncate() override;
  std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType seekType) override;
  std::uint8_t getByte() override;
  void getBytes(void* buffer, std::uint32_t numBytes) override;
  void putByte(std::uint8_t value) override;
  void putBytes(const void* buffer, std::uint32_t numBytes) override;
  /// Always kShareDenyNo (0x40).
  std::uint32_t getShareMode() override;

 protected:
  /// The file's size from its end, leaving the file there; -1 on failure.
  std::int64_t measureLength();
  /// The narrow path given to the platform.
  const std::string& nativePath() const { return m_nativePath; }

  std::unique_ptr<std::string> m_pDeleteOnClose;
  std::uint32_t m_accessMode = 0;
  std::FILE* m_pFile = nullptr;
  ZaString m_fileName;
  std::int64_t m_length = -1;
  std::int64_t m_position = -1;
  std::uint32_t m_shareMode = Zav::kShareDenyNo;
  bool m_bRead = false;

 private:
  void prepareWrite();
  void prepareRead();
  void openPlatformFile(std::uint32_t accessMode);
  void createNew(const ZaString& path, const std::string& native, Zav::FileAccessMode accessMode);
  void adopt(int fd, const ZaString& path, const std::string& native, Zav::FileAccessMode accessMode);

  std::string m_nativePath;
  std::unique_ptr<char[]> m_pPlatformBuffer;
};

/// A read-only file buffer that serves reads from eight cached 8-KiB blocks,
/// replacing the block used longest ago; a seek back into one of them costs
/// no file access. Writes and truncation throw ZaError(eNotApplicable);
/// reads past the end throw ZaError(eEndOfFile) and read nothing.
class ZaRdFileBuf : public ZaBaseFileBuf {
 public:
  static constexpr int kBlockSize = 8192;
  static constexpr int kNumSlots = 8;

  ZaRdFileBuf() = default;
  ~ZaRdFileBuf() override;

  /// Throws eCantOpenFile when `accessMode` includes writing, else opens as
  /// the base does; kOpenExisting and kOpenAlways on a non-empty file get the
  /// cache (ZaError(eOutOfMemory) when it cannot be allocated).
  void open(const ZaString& path, Zav::FileShareMode shareMode, Zav::FileAccessMode accessMode,
            Zav::FileCreationDisposition disposition) override;
  void close() override;

  bool isEof() override;
  std::uint64_t tell() override;
  /// Throws eFileInternalErr for a target before 0 and ZaError(eEndOfFile)
  /// for one beyond the length; the position then stays.
  std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType seekType) override;
  std::uint8_t getByte() override;
  void getBytes(void* buffer, std::uint32_t numBytes) override;
  /// Scans the cached block, block after block, without a call per byte.
  std::size_t getBytesToLineEnd(std::string& out, std::size_t maxBytes) override;
  void putByte(std::uint8_t value) override;
  void putBytes(const void* buffer, std::uint32_t numBytes) override;
  void truncate() override;

 private:
  struct Slot {
    std::uint8_t* data = nullptr;
    std::int64_t offset = -1;
    std::int32_t count = 0;
    std::int32_t stamp = -1;
  };

  void resetCache();
  void freeCache();
  bool fill();
  bool useCachedBlock();
  int chooseSlot() const;
  void emptyBlock();
  void stamp();

  std::int64_t m_physicalPos = 0;
  std::int64_t m_blockStart = 0;
  std::int32_t m_bytesLeft = 0;
  std::int32_t m_blockBytes = 0;
  const std::uint8_t* m_pNext = nullptr;
  const std::uint8_t* m_pData = nullptr;
  std::int32_t m_currentSlot = -1;
  Slot m_slots[kNumSlots];
  std::uint32_t m_useCounter = 0;
};

/// A file buffer for writing (and reading) through the platform buffer.
class ZaWrFileBuf : public ZaBaseFileBuf {
 public:
  /// Throws eCantOpenFile for an access of exactly kFileRead, else opens as
  /// the base does.
  void open(const ZaString& path, Zav::FileShareMode shareMode, Zav::FileAccessMode accessMode,
            Zav::FileCreationDisposition disposition) override;
};
