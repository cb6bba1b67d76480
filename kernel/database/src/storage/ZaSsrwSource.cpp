// The input sources of the structured-storage library (a C file, owned or
// not, and a caller's memory buffer) and its small time and number helpers.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "storage/ZaSsrwImpl.h"

namespace {
// Puts C files and memory buffers behind one SsrwInputSource, a table of function pointers with a
// context that the SsrwF functions call through. For a file the context is the FILE; for memory it
// is this struct, which keeps the address of the caller's buffer pointer, so growth is visible to
// the caller and that pointer must outlive the source. Size is the end of the data and capacity
// the end of the buffer, while position may lie beyond both. SsrwFclose runs the source's close
// and then frees the source. The time and logarithm helpers at the end stand alone.
struct ZaSsrwSourceMem {
  void** buffer;
  std::size_t size, capacity, position;
  bool readable, writable;
  SsrwReallocFunc reallocFunc;
};

std::FILE* ZaSsrwSource_file(SsrwInputSource* s) { return static_cast<std::FILE*>(s->context); }
std::size_t ZaSsrwSource_fileRead(void* b, std::size_t n, std::size_t c, SsrwInputSource* s) { return std::fread(b, n, c, ZaSsrwSource_file(s)); }
std::size_t ZaSsrwSource_fileWrite(const void* b, std::size_t n, std::size_t c, SsrwInputSource* s) { return std::fwrite(b, n, c, ZaSsrwSource_file(s)); }
int ZaSsrwSource_fileClose(SsrwInputSource* s) { return std::fclose(ZaSsrwSource_file(s)); }
int ZaSsrwSource_fileSeek(SsrwInputSource* s, std::int64_t o, int w) { return fseeko(ZaSsrwSource_file(s), off_t(o), w); }
std::int64_t ZaSsrwSource_fileTell(SsrwInputSource* s) { return std::int64_t(ftello(ZaSsrwSource_file(s))); }
// File sources cannot be shortened and report failure for any length.
int ZaSsrwSource_fileTruncate(SsrwInputSource*, std::int64_t) { return -1; }

ZaSsrwSourceMem* ZaSsrwSource_mem(SsrwInputSource* s) { return static_cast<ZaSsrwSourceMem*>(s->context); }
std::size_t ZaSsrwSource_memRead(void* b, std::size_t n, std::size_t c, SsrwInputSource* s) {
  ZaSsrwSourceMem* m = ZaSsrwSource_mem(s);
  if (!m->readable || n == 0 || m->position >= m->size) return 0;
  // Only whole items are read, as with fread: with 10 bytes left, 5 items of 4 bytes give 2 items
  // and move the position by 8.
  std::size_t items = std::min(c, (m->size - m->position) / n);
  std::memcpy(b, static_cast<std::uint8_t*>(*m->buffer) + m->position, items * n);
  m->position += items * n;
  return items;
}
// Doubles the capacity until the bytes fit, 1024 at the least; a failed
// reallocation keeps the old buffer.
void ZaSsrwSource_memReserve(ZaSsrwSourceMem& m, std::size_t need) {
  // From 1024, a need of 3000 goes through 2048 to 4096. Only writable sources get here, and those
  // have a reallocFunc.
  if (need <= m.capacity) return;
  std::size_t capacity = m.capacity;
  while (capacity < need) capacity = capacity * 2 <= 1023 ? 1024 : capacity * 2;
  void* grown = m.reallocFunc(*m.buffer, capacity);
  if (!grown) return;
  *m.buffer = grown;
  m.capacity = capacity;
}

std::size_t ZaSsrwSource_memWrite(const void* b, std::size_t n, std::size_t c, SsrwInputSource* s) {
  ZaSsrwSourceMem* m = ZaSsrwSource_mem(s);
  // Division keeps position + n * c from overflowing before it is computed.
  if (!m->writable || n == 0 || c > (SIZE_MAX - m->position) / n) return 0;
  ZaSsrwSource_memReserve(*m, m->position + n * c);
  // Growth may have failed, so the capacity is looked at again; what still fits is written as
  // whole items and the count returned falls short.
  if (m->position >= m->capacity) return 0;
  auto* data = static_cast<std::uint8_t*>(*m->buffer);
  // A write past the end leaves zeros in the gap, not what the allocator had.
  if (m->position > m->size) std::memset(data + m->size, 0, m->position - m->size);
  std::size_t items = std::min(c, (m->capacity - m->position) / n);
  std::memcpy(data + m->position, b, items * n);
  m->position += items * n;
  m->size = std::max(m->size, m->position);
  return items;
}

// Fits the buffer to the data written and leaves it to the caller. A failed shrink keeps the
// larger buffer, and an empty result is not resized, so reallocFunc is never asked for zero bytes
// here.
int ZaSsrwSource_memClose(SsrwInputSource* s) {
  ZaSsrwSourceMem* m = ZaSsrwSource_mem(s);
  if (m->reallocFunc && m->size != m->capacity && m->size) {
    if (void* fitted = m->reallocFunc(*m->buffer, m->size)) *m->buffer = fitted;
  }
  delete m;
  return 0;
}
int ZaSsrwSource_memSeek(SsrwInputSource* s, std::int64_t o, int w) {
  ZaSsrwSourceMem* m = ZaSsrwSource_mem(s);
  std::int64_t base = w == SEEK_SET ? 0 : w == SEEK_CUR ? std::int64_t(m->position) : std::int64_t(m->size);
  // A target before the start becomes 0, while one past the end is kept: reads there return 0
  // items, and a write fills the gap.
  m->position = std::size_t(std::max<std::int64_t>(0, base + o));
  return 0;
}
std::int64_t ZaSsrwSource_memTell(SsrwInputSource* s) { return std::int64_t(ZaSsrwSource_mem(s)->position); }
// Only shortens, and leaves the position where it was. Capacity is unchanged until the close fits
// the buffer.
int ZaSsrwSource_memTruncate(SsrwInputSource* s, std::int64_t length) {
  ZaSsrwSourceMem* m = ZaSsrwSource_mem(s);
  if (length < 0 || std::size_t(length) > m->size) return -1;
  m->size = std::size_t(length);
  return 0;
}

// On failure the FILE stays open and remains the caller's to close.
SsrwInputSource* ZaSsrwSource_fileSource(std::FILE* file) {
  auto* s = static_cast<SsrwInputSource*>(std::malloc(sizeof(SsrwInputSource)));
  if (!s) return nullptr;
  *s = {file, ZaSsrwSource_fileRead, ZaSsrwSource_fileWrite, ZaSsrwSource_fileClose, ZaSsrwSource_fileSeek, ZaSsrwSource_fileTell, ZaSsrwSource_fileTruncate};
  return s;
}
std::string ZaSsrwSource_narrow(const wchar_t* text) {
  // Room for four bytes per wide character and the NUL. The conversion follows the current C
  // locale, and text it cannot convert gives an empty string.
  std::vector<char> out(std::wcslen(text) * 4 + 1);
  std::size_t n = std::wcstombs(out.data(), text, out.size());
  return n == std::size_t(-1) ? std::string() : std::string(out.data(), n);
}
}  // namespace

SsrwInputSource* SsrwOpenFile(const wchar_t* path, const wchar_t* mode) {
  std::string p = ZaSsrwSource_narrow(path), m = ZaSsrwSource_narrow(mode);
  // An empty path, also from a failed conversion, is not passed to fopen.
  std::FILE* file = p.empty() ? nullptr : std::fopen(p.c_str(), m.c_str());
  if (!file) return nullptr;
  SsrwInputSource* s = ZaSsrwSource_fileSource(file);
  if (!s) std::fclose(file);
  return s;
}

SsrwInputSource* SsrwConnectToExternalFile(std::FILE* file) { return file ? ZaSsrwSource_fileSource(file) : nullptr; }

SsrwInputSource* SsrwOpenMemForReading(void** buffer, std::size_t size) {
  if (!buffer || !*buffer) return nullptr;
  auto* s = static_cast<SsrwInputSource*>(std::malloc(sizeof(SsrwInputSource)));
  if (!s) return nullptr;
  // Size and capacity are equal and there is no reallocFunc, so closing leaves the buffer alone.
  auto* m = new ZaSsrwSourceMem{buffer, size, size, 0, true, false, nullptr};
  *s = {m, ZaSsrwSource_memRead, ZaSsrwSource_memWrite, ZaSsrwSource_memClose, ZaSsrwSource_memSeek, ZaSsrwSource_memTell, ZaSsrwSource_memTruncate};
  return s;
}

namespace {
SsrwInputSource* ZaSsrwSource_memWritable(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc, bool readable) {
  if (!buffer || !*buffer || !reallocFunc) return nullptr;
  auto* s = static_cast<SsrwInputSource*>(std::malloc(sizeof(SsrwInputSource)));
  if (!s) return nullptr;
  // Size starts at 0 whatever the buffer contains: only bytes written through this source can be
  // read back.
  auto* m = new ZaSsrwSourceMem{buffer, 0, capacity, 0, readable, true, reallocFunc};
  *s = {m, ZaSsrwSource_memRead, ZaSsrwSource_memWrite, ZaSsrwSource_memClose, ZaSsrwSource_memSeek, ZaSsrwSource_memTell, ZaSsrwSource_memTruncate};
  return s;
}
}  // namespace

SsrwInputSource* SsrwOpenMemForWriting(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc) {
  return ZaSsrwSource_memWritable(buffer, capacity, reallocFunc, false);
}

SsrwInputSource* SsrwOpenMemForReadWrite(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc) {
  return ZaSsrwSource_memWritable(buffer, capacity, reallocFunc, true);
}

std::size_t SsrwFwrite(const void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source) { return source->write(buffer, itemSize, count, source); }
int SsrwFtruncate(SsrwInputSource* source, std::int64_t length) { return source->truncate(source, length); }

std::size_t SsrwFread(void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source) { return source->read(buffer, itemSize, count, source); }
int SsrwFseek(SsrwInputSource* source, std::int64_t offset, int whence) { return source->seek(source, offset, whence); }
std::int64_t SsrwFtell(SsrwInputSource* source) { return source->tell(source); }
// The source is freed even when its close fails, so it must not be used or closed again.
int SsrwFclose(SsrwInputSource* source) {
  int rc = source->close(source);
  std::free(source);
  return rc;
}
// Close is not called, so a FILE connected from outside stays open for its owner.
void SsrwDisconnect(SsrwInputSource* source) { std::free(source); }

std::int64_t SsrwTime(std::int64_t* time) {
  std::int64_t now = std::int64_t(std::time(nullptr));
  if (time) *time = now;
  return now;
}

namespace {
// The file time that corresponds to time_t 0; file times count 10000000 units a second.
constexpr std::uint64_t kZaSsrwSourceEpoch = 116444736000000000ull;
}

// Zero stands for no time and stays 0. Other values round towards the epoch: 15000000 units after
// it give 1, and 25000000 before it give -2.
void time_tFromWindowsTime(std::uint64_t fileTime, std::int64_t* time) {
  if (fileTime == 0) *time = 0;
  else if (fileTime >= kZaSsrwSourceEpoch) *time = std::int64_t((fileTime - kZaSsrwSourceEpoch) / 10000000ull);
  else *time = -std::int64_t((kZaSsrwSourceEpoch - fileTime) / 10000000ull);
}

// Takes the time as an unsigned 32-bit count of seconds; 0 gives the epoch itself, not a file time
// of 0.
void WindowsTimeFromTime_t(std::int64_t time, std::uint64_t* fileTime) { *fileTime = std::uint64_t(std::uint32_t(time)) * 10000000ull + kZaSsrwSourceEpoch; }

// Rounds down: 512 and 1000 both give 9, while 0 and 1 give 0.
std::uint32_t SsrwUINTLog2(std::uint32_t n) {
  std::uint32_t halvings = 0;
  for (; n > 1; n >>= 1) ++halvings;
  return halvings;
}
