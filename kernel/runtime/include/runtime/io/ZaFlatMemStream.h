// Byte streams over one fixed memory block: bounds-checked copies, no growth.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaStreamBuf.h"

/// A position and an end over `TBase`: tell, length, isEof and seek.
template <class TBase>
class ZaStreamPosImpl : public TBase {
 public:
  std::uint64_t tell() { return m_nCurPos; }
  std::uint64_t length() { return m_nEndPos; }
  bool isEof() { return m_nCurPos == m_nEndPos; }
  /// Throws ZaError(eInvalidInput) for an unknown type and
  /// ZaError(eEndOfFile) for a target before 0 or beyond the end; the
  /// position then stays.
  std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType seekType) {
    return m_nCurPos = zaSeekTarget(m_nCurPos, m_nEndPos, offset, seekType);
  }

 protected:
  std::uint64_t m_nCurPos = 0;
  std::uint64_t m_nEndPos = 0;
};

/// A stream over a block whose byte at stream position p is data[p]. Reads
/// and writes stay within the end; anything past it throws
/// ZaError(eEndOfFile) and transfers nothing.
template <class TBase>
class ZaFlatMemStreamImpl : public ZaStreamPosImpl<TBase> {
  using Pos = ZaStreamPosImpl<TBase>;

 public:
  std::uint8_t getByte() {
    if (Pos::m_nCurPos >= Pos::m_nEndPos) throw ZaError(eEndOfFile);
    return m_pData[Pos::m_nCurPos++];
  }
  void putByte(std::uint8_t value) {
    if (Pos::m_nCurPos >= Pos::m_nEndPos) throw ZaError(eEndOfFile);
    m_pData[Pos::m_nCurPos++] = value;
  }
  /// Scans the block up to the next CR or LF.
  std::size_t getBytesToLineEnd(std::string& out, std::size_t maxBytes) {
    const std::uint8_t* from = m_pData + Pos::m_nCurPos;
    const std::uint8_t* end = from + std::min<std::uint64_t>(Pos::m_nEndPos - Pos::m_nCurPos, maxBytes);
    const std::uint8_t* p = from;
    while (p != end && *p != '\r' && *p != '\n') ++p;
    out.append(reinterpret_cast<const char*>(from), std::size_t(p - from));
    Pos::m_nCurPos += std::uint64_t(p - from);
    return std::size_t(p - from);
  }
  void getBytes(void* buffer, std::uint32_t numBytes) {
    checkRoom(numBytes);
    if (numBytes) std::memcpy(buffer, m_pData + Pos::m_nCurPos, numBytes);
    Pos::m_nCurPos += numBytes;
  }
  void putBytes(const void* buffer, std::uint32_t numBytes) {
    checkRoom(numBytes);
    if (numBytes) std::memcpy(m_pData + Pos::m_nCurPos, buffer, numBytes);
    Pos::m_nCurPos += numBytes;
  }
  /// Writes the block's bytes [start, end) straight to `dest` and moves the
  /// position to the end. Both 0 mean tell() to length(). Throws
  /// ZaError(eEndOfFile) when either exceeds the length.
  void copyDataTo(ZaStreamBuf* dest, std::uint64_t sourceStart = 0, std::uint64_t sourceEnd = 0) {
    if (sourceStart == 0 && sourceEnd == 0) {
      sourceStart = Pos::m_nCurPos;
      sourceEnd = Pos::m_nEndPos;
    }
    if (std::max(sourceStart, sourceEnd) > Pos::m_nEndPos) throw ZaError(eEndOfFile);
    for (std::uint64_t at = sourceStart; at < sourceEnd;) {
      const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(sourceEnd - at, UINT32_MAX));
      dest->putBytes(m_pData + at, n);
      at += n;
    }
    if (sourceStart < sourceEnd) Pos::m_nCurPos = sourceEnd;
  }
  /// A flat stream never grows: throws ZaError(eNotOpenForWrite).
  virtual void append(std::uint64_t) { throw ZaError(eNotOpenForWrite); }

 protected:
  void checkRoom(std::uint32_t numBytes) const {
    if (numBytes > Pos::m_nEndPos - Pos::m_nCurPos) throw ZaError(eEndOfFile);
  }

  std::uint8_t* m_pData = nullptr;
};

/// The flat stream over a caller's block; the caller keeps the block alive.
class ZaFlatMemStream : public ZaFlatMemStreamImpl<ZaStreamBuf> {
 public:
  ZA_DECLARE_MEMBERS(ZaFlatMemStream);

  /// A counted stream over `block` without copying: position `startPos`,
  /// end `startPos + size`. The block must hold startPos + size bytes.
  /// Throws std::bad_alloc when the object cannot be allocated and
  /// ZaError(eInvalidInput) when the end would pass 2^64.
  static ZaSmartPtr<ZaFlatMemStream> createNew(void* block, std::uint64_t size, std::uint64_t startPos = 0);

 protected:
  void init(void* block, std::uint64_t size, std::uint64_t startPos);
};

using ZaFlatMemStreamPtr = ZaSmartPtr<ZaFlatMemStream>;

/// A flat stream over a block of its own from zarxAlloc, freed on destruction.
class ZaFlatMemStreamManaged : public ZaFlatMemStream {
 public:
  /// A counted stream over `size` fresh bytes, position 0. Throws
  /// ZaError(eOutOfMemory) when the block cannot be allocated; 0 gives an
  /// empty stream.
  static ZaSmartPtr<ZaFlatMemStream> createNew(std::uint64_t size);

  ~ZaFlatMemStreamManaged() override;
};
