// Default operations of the byte-stream interface.
#include "runtime/io/ZaStreamBuf.h"

#include <algorithm>

#include "runtime/base/ZaArray.h"
#include "runtime/rx/ZaError.h"

// Supplies the fallback behaviour of a byte stream by building operations on one another: isEof
// asks tell and length, tell and rewind use seek, and the single-byte calls use the block calls.
// Underneath, seek, length, truncate, getBytes and putBytes throw eNotApplicable, so a derived
// stream must provide those it supports. copyDataTo moves a range in slices, and zaSeekTarget
// turns an offset and origin into a checked position.
ZA_NO_CONS_DEFINE_MEMBERS(ZaStreamBuf, ZaRxObject)

ZaString ZaStreamBuf::fileName() { return ZaString(); }

bool ZaStreamBuf::isEof() { return tell() >= length(); }

std::uint64_t ZaStreamBuf::tell() { return seek(0, ZaDb::kSeekFromCurrent); }

std::uint64_t ZaStreamBuf::length() { throw ZaError(eNotApplicable); }

void ZaStreamBuf::truncate() { throw ZaError(eNotApplicable); }

void ZaStreamBuf::rewind() { seek(0, ZaDb::kSeekFromStart); }

std::uint64_t ZaStreamBuf::seek(std::int64_t, ZaDb::FilerSeekType) { throw ZaError(eNotApplicable); }

std::uint8_t ZaStreamBuf::getByte() {
  std::uint8_t value = 0;
  getBytes(&value, 1);
  return value;
}

void ZaStreamBuf::getBytes(void*, std::uint32_t) { throw ZaError(eNotApplicable); }

std::size_t ZaStreamBuf::getBytesToLineEnd(std::string& out, std::size_t maxBytes) {
  std::size_t n = 0;
  while (n < maxBytes && !isEof()) {
    const std::uint8_t b = getByte();
    if (b == '\r' || b == '\n') {
      // The line-end byte has already been read, so the stream steps back to leave it for the next
      // read. This needs a stream that can seek.
      seek(-1, ZaDb::kSeekFromCurrent);
      break;
    }
    out.push_back(char(b));
    ++n;
  }
  return n;
}

void ZaStreamBuf::putByte(std::uint8_t value) { putBytes(&value, 1); }

void ZaStreamBuf::putBytes(const void*, std::uint32_t) { throw ZaError(eNotApplicable); }

void ZaStreamBuf::copyDataTo(ZaStreamBuf* dest, std::uint64_t sourceStart, std::uint64_t sourceEnd) {
  // Two zeros mean from the current position to the end. Otherwise the start is absolute and a
  // zero end means the stream's end: 100 and 0 copy from byte 100 onwards, 0 and 50 the first 50
  // bytes.
  if (sourceStart == 0 && sourceEnd == 0) {
    sourceStart = tell();
    sourceEnd = length();
  } else {
    if (sourceEnd == 0) sourceEnd = length();
    // The source is moved even when the range then proves empty.
    seek(static_cast<std::int64_t>(sourceStart), ZaDb::kSeekFromStart);
  }
  // The count stays 64-bit: a range past 4 GiB is copied whole.
  if (sourceEnd <= sourceStart) return;
  std::uint64_t remaining = sourceEnd - sourceStart;
  constexpr std::uint64_t kSlice = 4096;
  ZaArray<std::uint8_t, ZaMemoryAllocator<std::uint8_t>> buffer;
  buffer.resize(static_cast<unsigned>(std::min(remaining, kSlice)));
  while (remaining != 0) {
    // 10000 bytes go as slices of 4096, 4096 and 1808. If a later slice throws, the earlier ones
    // are already in dest.
    const auto n = static_cast<std::uint32_t>(std::min(remaining, kSlice));
    getBytes(buffer.asArrayPtr(), n);
    dest->putBytes(buffer.asArrayPtr(), n);
    remaining -= n;
  }
}

std::uint32_t ZaStreamBuf::getShareMode() { return 0; }

// Forwards to the non-const form, so both give the same answer.
std::uint32_t ZaStreamBuf::getShareMode() const { return const_cast<ZaStreamBuf*>(this)->getShareMode(); }

std::uint64_t zaSeekTarget(std::uint64_t current, std::uint64_t end, std::int64_t offset,
                           ZaDb::FilerSeekType seekType) {
  std::int64_t base = 0;
  switch (seekType) {
    case ZaDb::kSeekFromStart: break;
    case ZaDb::kSeekFromCurrent: base = static_cast<std::int64_t>(current); break;
    case ZaDb::kSeekFromEnd: base = static_cast<std::int64_t>(end); break;
    default: throw ZaError(eInvalidInput);
  }
  std::int64_t target = 0;
  // The overflow test comes first because target is meaningful only without one. The end itself is
  // allowed: with end 100, offset 0 from the end gives 100 and offset 1 throws.
  if (__builtin_add_overflow(base, offset, &target) || target < 0 || static_cast<std::uint64_t>(target) > end) {
    throw ZaError(eEndOfFile);
  }
  return static_cast<std::uint64_t>(target);
}
