// The structured-storage library: reads compound documents (a small file
// system of storages and streams inside one file) through a C-style
// interface of opaque handles, integer result codes and out-parameters.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cwchar>

/// Result codes; 0 is success, 7 is not used.
enum : int {
  SSTG_OK = 0,
  SSTG_ERROR_OPEN_FAILED = 1,
  SSTG_ERROR_ACCESS_DENIED = 2,
  SSTG_ERROR_NOT_COMPOUND_FILE = 3,
  SSTG_ERROR_IO = 4,
  SSTG_ERROR_OUT_OF_MEMORY = 5,
  SSTG_ERROR_ILLEGAL_CALL = 6,
  SSTG_ERROR_CORRUPT_FILE = 8,
  SSTG_ERROR_NOT_A_STORAGE = 9,
  SSTG_ERROR_NOT_A_STREAM = 10,
  SSTG_ERROR_NO_SUCH_ENTRY = 11,
  SSTG_ERROR_PROPERTY_SET_FORMAT = 12,
  SSTG_ERROR_NO_SUCH_PROPERTY = 13,
  SSTG_ERROR_PROPERTY_TYPE = 14,
  SSTG_ERROR_END_OF_STREAM = 15,
};

/// Access modes.
enum : std::uint32_t { STG_READ = 0, STG_WRITE = 1, STG_RW = 2 };

/// Where the bytes of a document come from: a context and six functions.
struct SsrwInputSource {
  void* context;
  std::size_t (*read)(void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source);
  std::size_t (*write)(const void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source);
  int (*close)(SsrwInputSource* source);
  int (*seek)(SsrwInputSource* source, std::int64_t offset, int whence);
  std::int64_t (*tell)(SsrwInputSource* source);
  int (*truncate)(SsrwInputSource* source, std::int64_t length);
};

struct SsrwRootStorage;
struct SsrwStorage;
struct SsrwStream;

/// One entry's information, filled by the info operations.
struct StgInfo {
  wchar_t* name;  // malloc'ed, freed by freeInfo
  std::uint32_t type;  // 1 stream, 0 storage or root
  std::int64_t userFlags;  // the entry's state bits, sign-extended
  std::uint64_t size;
  std::int64_t creationTime, lastModificationTime;  // seconds since 1970
  std::uint32_t accessMode;
  std::uint8_t clsid[16];
};

/// The reallocation function of a memory source that a document is
/// written into; it replaces the caller's buffer pointer.
using SsrwReallocFunc = void* (*)(void* buffer, std::size_t size);

// Opening, creating and closing. Sector size 0 means 512 bytes; other
// sizes must be powers of two from 128 to 65536.
int openStructuredStorage(const char* path, std::uint32_t mode, SsrwRootStorage** root);
int openStructuredStorageEx(const wchar_t* path, std::uint32_t mode, SsrwRootStorage** root);
int openStructuredStorageInSource(SsrwInputSource* source, std::uint32_t mode, SsrwRootStorage** root);
int openStructuredStorageInBuf(void** buffer, std::size_t size, std::uint32_t mode, SsrwRootStorage** root);
int openStructuredStorageInStream(std::FILE* file, std::uint32_t mode, SsrwRootStorage** root);
int createStructuredStorage(const char* path, std::uint32_t mode, SsrwRootStorage** root);
int createStructuredStorageEx(const wchar_t* path, std::uint32_t mode, SsrwRootStorage** root, std::uint32_t sectorSize);
int createStructuredStorageInBuf(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc, std::uint32_t mode, SsrwRootStorage** root);
int createStructuredStorageInBufEx(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc, std::uint32_t mode, SsrwRootStorage** root,
                                   std::uint32_t sectorSize);
int createStructuredStorageInStream(std::FILE* file, std::uint32_t mode, SsrwRootStorage** root);
int createStructuredStorageInStreamEx(std::FILE* file, std::uint32_t mode, SsrwRootStorage** root, std::uint32_t sectorSize);
int createStructuredStorageInSource(SsrwInputSource* source, std::uint32_t mode, SsrwRootStorage** root, std::uint32_t sectorSize);
/// Writes a changed document out, closes everything under it and frees the
/// handle (also when the write-out fails, whose code it then answers).
int closeStructuredStorage(SsrwRootStorage** root);
int getStorageFromRoot(SsrwRootStorage* root, SsrwStorage** storage);
int structuredStorageGetSectorSize(SsrwRootStorage* root, std::uint32_t* size);

// Storages.
int openStorage(SsrwStorage* storage, const wchar_t* name, SsrwStorage** child);
int createStorage(SsrwStorage* storage, const wchar_t* name, SsrwStorage** child);
int closeStorage(SsrwStorage** storage);
int destroy(SsrwStorage* storage, const wchar_t* name);
int storageSetClass(SsrwStorage* storage, const std::uint8_t* classId);
int flushStream(SsrwStorage* storage, const wchar_t* name, const void* buffer, std::uint32_t* size);
int countChildren(SsrwStorage* storage, std::uint32_t* count);
int getChildrenInfo(SsrwStorage* storage, StgInfo** records, int* count);
int getStorageInfo(SsrwStorage* storage, StgInfo** record);
int freeInfo(StgInfo** records, int count);

// Streams.
int openStream(SsrwStorage* storage, const wchar_t* name, SsrwStream** stream);
int createStream(SsrwStorage* storage, const wchar_t* name, SsrwStream** stream);
int closeStream(SsrwStream** stream);
int streamWrite(SsrwStream* stream, const void* buffer, std::uint32_t* count);
int streamResize(SsrwStream* stream, std::uint64_t size);
int streamSetClass(SsrwStream* stream, const std::uint8_t* classId);
int streamRead(SsrwStream* stream, void* buffer, std::uint32_t* count);
int streamSeek(SsrwStream* stream, std::int32_t offset, int whence);
int streamSeek64(SsrwStream* stream, std::int64_t offset, int whence);
int streamGetPos(SsrwStream* stream, std::uint32_t* position);
int streamGetPos64(SsrwStream* stream, std::uint64_t* position);
int streamGetBytesAvailableToRead(SsrwStream* stream, std::uint32_t* count);
int streamGetBytesAvailableToRead64(SsrwStream* stream, std::uint64_t* count);
int getStreamInfo(SsrwStream* stream, StgInfo** record);

// Typed little-endian reads.
int readLEshort(SsrwStream* stream, std::int16_t* value);
int readLEword(SsrwStream* stream, std::uint16_t* value);
int readLElong(SsrwStream* stream, std::int32_t* value);
int readLEdword(SsrwStream* stream, std::uint32_t* value);
int readLEfloat(SsrwStream* stream, float* value);
int readLEdouble(SsrwStream* stream, double* value);
int readLEwchar(SsrwStream* stream, wchar_t* value);
int readLEwstring(SsrwStream* stream, std::int32_t* count, wchar_t* buffer);

// Typed little-endian writes.
int writeLEshort(SsrwStream* stream, std::int16_t value);
int writeLEword(SsrwStream* stream, std::uint16_t value);
int writeLElong(SsrwStream* stream, std::int32_t value);
int writeLEdword(SsrwStream* stream, std::uint32_t value);
int writeLEfloat(SsrwStream* stream, float value);
int writeLEdouble(SsrwStream* stream, double value);
int writeLEwchar(SsrwStream* stream, wchar_t value);
int writeLEwstring(SsrwStream* stream, const wchar_t* text, std::int32_t* count);

// Document properties: set 1 is \5SummaryInformation, set 2
// \5DocumentSummaryInformation. Types are the property-set value types:
// 2 (16-bit), 3 (32-bit), 11 (boolean, 16-bit), 19 (unsigned 32-bit),
// 30 (narrow text), 31 (wide text) and 64 (FILETIME, 64-bit). A value is
// the address of such a number, or a NUL-terminated text; the library
// allocates what `getDocumentProperty` delivers, freed by
// `freeDocumentProperty`.
enum : std::uint32_t { SSRW_VT_I2 = 2, SSRW_VT_I4 = 3, SSRW_VT_BOOL = 11, SSRW_VT_UI4 = 19, SSRW_VT_LPSTR = 30, SSRW_VT_LPWSTR = 31, SSRW_VT_FILETIME = 64 };
int getDocumentProperty(SsrwRootStorage* root, int set, std::uint32_t id, std::uint32_t* type, void** value);
int setDocumentProperty(SsrwRootStorage* root, int set, std::uint32_t id, std::uint32_t type, const void* value);
int freeDocumentProperty(void** value);
/// Creates \5SummaryInformation with a title, author, subject, application
/// name, security and creation time; 6 when a set is in use already.
int setDefaultDocumentProperties(SsrwRootStorage* root);

// Input sources.
SsrwInputSource* SsrwOpenFile(const wchar_t* path, const wchar_t* mode);
SsrwInputSource* SsrwConnectToExternalFile(std::FILE* file);
SsrwInputSource* SsrwOpenMemForReading(void** buffer, std::size_t size);
SsrwInputSource* SsrwOpenMemForWriting(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc);
SsrwInputSource* SsrwOpenMemForReadWrite(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc);
std::size_t SsrwFwrite(const void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source);
int SsrwFtruncate(SsrwInputSource* source, std::int64_t length);
std::size_t SsrwFread(void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source);
int SsrwFseek(SsrwInputSource* source, std::int64_t offset, int whence);
std::int64_t SsrwFtell(SsrwInputSource* source);
int SsrwFclose(SsrwInputSource* source);
void SsrwDisconnect(SsrwInputSource* source);

// Small utilities.
std::int64_t SsrwTime(std::int64_t* time);
void time_tFromWindowsTime(std::uint64_t fileTime, std::int64_t* time);
void WindowsTimeFromTime_t(std::int64_t time, std::uint64_t* fileTime);
std::uint32_t SsrwUINTLog2(std::uint32_t n);
