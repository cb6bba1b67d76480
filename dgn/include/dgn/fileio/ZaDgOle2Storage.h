// The compound storage of a V8 design file as the DGN file layer sees it:
// an abstract storage, stream and entry iterator, with factories that open
// a storage from a file name or from a byte stream through the structured-
// storage library, and the mapping of its open results to exceptions.
#pragma once

#include <cstdint>

#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/text/ZaString.h"

struct SsrwInputSource;
class ZaDgOle2Stream;

/// A storage (folder) of a compound file.
class ZaDgOle2Storage : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgOle2Storage);
  virtual ZaString getName() const = 0;
  virtual ZaSmartPtr<ZaDgOle2Stream> createStream(const ZaString& name) = 0;
  virtual ZaSmartPtr<ZaDgOle2Stream> openStream(const ZaString& name) = 0;
  virtual ZaSmartPtr<ZaDgOle2Storage> createStorage(const ZaString& name) = 0;
  virtual ZaSmartPtr<ZaDgOle2Storage> openStorage(const ZaString& name) = 0;
  virtual void commit() = 0;
  virtual void setElementTimes(const ZaString& name, std::int64_t created, std::int64_t modified, std::int64_t accessed) = 0;
  /// The direct entries, in the order the file's tree lists them.
  virtual ZaSmartPtr<ZaRxIterator> createIterator() = 0;

  /// Opens an existing file for reading; null when it is no compound file.
  static ZaSmartPtr<ZaDgOle2Storage> openFileStorage(const ZaString& path);
  /// Opens the compound file of the source's stream (its context, a
  /// ZaStreamBuf, which must outlive the storage); the callbacks are filled
  /// here, the seek being ZaDgSSRWIS_SeekForReading. Once a storage is returned the library owns the record.
  static ZaSmartPtr<ZaDgOle2Storage> openFileStorage(SsrwInputSource* source);
  /// Writing compound files is not built: null.
  static ZaSmartPtr<ZaDgOle2Storage> createFileStorage(const ZaString& path);
  static ZaSmartPtr<ZaDgOle2Storage> createFileStorage(SsrwInputSource* source);
};

/// A stream (file) of a compound file.
class ZaDgOle2Stream : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgOle2Stream);
  /// The low 32 bits of the size; 0 without information.
  virtual std::uint32_t getSize() const = 0;
  virtual ZaString getName() const = 0;
  /// Exactly count bytes from the position, or ZaError(eInvalidInput)
  /// before anything is read.
  virtual void getBytes(void* buffer, std::uint32_t count) = 0;
  virtual void putBytes(const void* bytes, std::uint32_t count) = 0;
};

/// Throws for an open result other than success and "not a compound file".
void checkStgResult(int code, const ZaString& name);

/// The six callbacks over the ZaStreamBuf in the record's context.
std::size_t ZaDgSSRWIS_Read(void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source);
std::size_t ZaDgSSRWIS_Write(const void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source);
int ZaDgSSRWIS_Close(SsrwInputSource* source);
int ZaDgSSRWIS_Seek(SsrwInputSource* source, std::int64_t offset, int whence);
/// The seek of a source opened for reading: a position past the end is a
/// failed seek instead of zero bytes added, so that a sector number of a
/// hostile file cannot grow the caller's stream.
int ZaDgSSRWIS_SeekForReading(SsrwInputSource* source, std::int64_t offset, int whence);
std::int64_t ZaDgSSRWIS_Tell(SsrwInputSource* source);
int ZaDgSSRWIS_Truncate(SsrwInputSource* source, std::int64_t length);
