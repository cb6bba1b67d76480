// The byte-stream interface through which the kernel reads and writes
// everything binary: files, in-memory copies, recorded geometry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

namespace ZaDb {
/// Where a seek offset counts from.
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
}  // namespace ZaDb

/// The absolute position that a seek by `offset` from `seekType` reaches in
/// a stream at `current` whose last position is `end`. Throws
/// ZaError(eInvalidInput) for an unknown type and ZaError(eEndOfFile) for a
/// target before 0 or beyond the end.
std::uint64_t zaSeekTarget(std::uint64_t current, std::uint64_t end, std::int64_t offset,
                           ZaDb::FilerSeekType seekType);

/// An abstract byte stream with 64-bit positions. Every operation has a
/// default: the position ones go through `seek`, the single-byte ones through
/// the block ones, and what a stream cannot do throws ZaError(eNotApplicable).
class ZaStreamBuf : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaStreamBuf);

  /// Empty unless the stream has a name.
  virtual ZaString fileName();
  /// tell() >= length().
  virtual bool isEof();
  /// seek(0, kSeekFromCurrent).
  virtual std::uint64_t tell();
  /// Throws ZaError(eNotApplicable).
  virtual std::uint64_t length();
  /// Cuts the stream at the position; throws ZaError(eNotApplicable).
  virtual void truncate();
  /// seek(0, kSeekFromStart).
  virtual void rewind();
  /// Moves to `offset` counted from `seekType`; returns the new position.
  /// Throws ZaError(eNotApplicable).
  virtual std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType seekType);
  /// One byte through getBytes; throws what getBytes throws.
  virtual std::uint8_t getByte();
  /// Reads exactly `numBytes`; throws ZaError(eNotApplicable).
  virtual void getBytes(void* buffer, std::uint32_t numBytes);
  /// Appends to `out` the bytes up to the next CR or LF, at most `maxBytes`,
  /// and leaves that line end unread; stops at the end of the data too.
  /// Returns how many bytes it appended. Byte by byte here (a line end read
  /// is sought back over); buffered streams scan their buffer.
  virtual std::size_t getBytesToLineEnd(std::string& out, std::size_t maxBytes);
  /// One byte through putBytes; throws what putBytes throws.
  virtual void putByte(std::uint8_t value);
  /// Writes `numBytes`; throws ZaError(eNotApplicable).
  virtual void putBytes(const void* buffer, std::uint32_t numBytes);
  /// Copies the bytes [sourceStart, sourceEnd) to `dest` in slices of at
  /// most 4096 bytes. Both 0 copies from tell() to length(); an end of 0
  /// alone means length(). An empty or reversed range copies nothing.
  /// Throws what seek, getBytes and dest->putBytes throw.
  virtual void copyDataTo(ZaStreamBuf* dest, std::uint64_t sourceStart = 0, std::uint64_t sourceEnd = 0);
  /// 0 unless the stream has a share mode.
  virtual std::uint32_t getShareMode();
  /// The non-const form, called virtually.
  virtual std::uint32_t getShareMode() const;
};

using ZaStreamBufPtr = ZaSmartPtr<ZaStreamBuf>;
