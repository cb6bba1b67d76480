// Little-endian reading and writing of DGN element records: a reader bounded
// by the bytes it was given and a writer that grows its buffer, both tagged
// with the kind of filer whose rules the header records follow.
#pragma once

#include <cstdint>
#include <cstring>

#include "database/object/ZaBinaryData.h"

namespace ZaDg {
/// The filer kinds whose rules differ for the header records.
enum FilerType : std::int32_t {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kUndoXlateFiler = 4,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kWblockCloneFiler = 9,
  kTo3dFiler = 10,
  kTo2dFiler = 11,
};
}  // namespace ZaDg

/// Reads typed little-endian values from a byte range; every read checks the
/// bytes that remain and throws ZaError(eEndOfFile) instead of running past
/// the end.
class ZaDgRecordReader {
 public:
  ZaDgRecordReader(const std::uint8_t* data, std::uint32_t size, ZaDg::FilerType type = ZaDg::kFileFiler)
      : m_data(data), m_size(data ? size : 0), m_type(type) {}

  ZaDg::FilerType filerType() const { return m_type; }
  std::uint32_t tell() const { return m_pos; }
  std::uint32_t size() const { return m_size; }
  std::uint32_t remaining() const { return m_size - m_pos; }
  const std::uint8_t* here() const { return m_data + m_pos; }
  /// Moves to `pos`; a position past the end throws ZaError(eEndOfFile).
  void seek(std::uint32_t pos);

  std::uint8_t rdUInt8();
  std::int16_t rdInt16() { return std::int16_t(rdUInt16()); }
  std::uint16_t rdUInt16();
  std::int32_t rdInt32() { return std::int32_t(rdUInt32()); }
  std::uint32_t rdUInt32();
  std::int64_t rdInt64() { return std::int64_t(rdUInt64()); }
  std::uint64_t rdUInt64();
  /// A double whose exponent bits are all zero or all one reads as +0.0.
  double rdDouble();
  /// Copies `count` bytes; throws ZaError(eEndOfFile) when fewer remain.
  void rdBytes(void* out, std::uint32_t count);

 private:
  void need(std::uint32_t count) const;

  const std::uint8_t* m_data;
  std::uint32_t m_size;
  std::uint32_t m_pos = 0;
  ZaDg::FilerType m_type;
};

/// Appends or overwrites typed little-endian values in a byte buffer.
class ZaDgRecordWriter {
 public:
  explicit ZaDgRecordWriter(ZaDg::FilerType type = ZaDg::kFileFiler) : m_type(type) {}

  ZaDg::FilerType filerType() const { return m_type; }
  std::uint32_t tell() const { return m_pos; }
  /// Moves to `pos`, which may not pass the end of what was written.
  void seek(std::uint32_t pos);
  const ZaBinaryData& data() const { return m_bytes; }

  void wrUInt8(std::uint8_t v) { wrBytes(&v, 1); }
  void wrInt16(std::int16_t v) { wrUInt16(std::uint16_t(v)); }
  void wrUInt16(std::uint16_t v);
  void wrInt32(std::int32_t v) { wrUInt32(std::uint32_t(v)); }
  void wrUInt32(std::uint32_t v);
  void wrInt64(std::int64_t v) { wrUInt64(std::uint64_t(v)); }
  void wrUInt64(std::uint64_t v);
  void wrDouble(double v);
  void wrBytes(const void* bytes, std::uint32_t count);

 private:
  ZaBinaryData m_bytes;
  std::uint32_t m_pos = 0;
  ZaDg::FilerType m_type;
};

/// The little-endian 16-, 32- and 64-bit values at `p` (no bounds check:
/// callers check the bytes first).
inline std::uint16_t zadgLoad16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t zadgLoad32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t zadgLoad64(const std::uint8_t* p) {
  return std::uint64_t(zadgLoad32(p)) | (std::uint64_t(zadgLoad32(p + 4)) << 32);
}
inline void zadgStore32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
