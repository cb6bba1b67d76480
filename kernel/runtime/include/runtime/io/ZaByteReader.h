// The one bounded cursor over a block of bytes that every binary reader
// uses: little- and big-endian integers, doubles, byte spans and strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

/// Reads values from a block of bytes it does not own. A read that would
/// pass the end returns zero (an empty span or string), leaves the position
/// where it was and sets a sticky error: after the first failure every read
/// fails the same way, so a reader reads a run of fields and checks `ok()`
/// once per record. Before allocating from a count that the bytes state,
/// compare the count against `remaining()`.
///
/// The bytes 01 02 34 12 00 00 F0 3F give `u8()` 1, `u8()` 2,
/// `u16le()` 0x1234 and `f64le()` 1.0; a further `u8()` gives 0 and
/// `ok()` false.
class ZaByteReader {
 public:
  ZaByteReader() = default;
  ZaByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(data ? size : 0) {}
  explicit ZaByteReader(std::span<const std::uint8_t> bytes) : ZaByteReader(bytes.data(), bytes.size()) {}

  // State.
  std::size_t size() const { return m_size; }
  std::size_t position() const { return m_pos; }
  std::size_t remaining() const { return m_size - m_pos; }
  bool ok() const { return !m_failed; }
  bool failed() const { return m_failed; }
  /// Sets the sticky error by hand (a value read is out of its range).
  void fail() { m_failed = true; }
  /// True when `n` more bytes can be read; otherwise sets the error.
  bool need(std::size_t n) { return take(n) != nullptr; }

  /// Moves to `offset` from the start; an offset past the end fails.
  bool seek(std::size_t offset) {
    if (m_failed || offset > m_size) return failNow();
    m_pos = offset;
    return true;
  }
  /// Moves `n` bytes on; a skip past the end fails.
  bool skip(std::size_t n) { return advance(n) != nullptr; }
  /// A reader of the `length` bytes at `offset`, its position at their
  /// start; a failed, empty reader when they do not lie inside the bytes.
  ZaByteReader sub(std::size_t offset, std::size_t length) const {
    if (m_failed || offset > m_size || length > m_size - offset) return failedReader();
    return ZaByteReader(m_data + offset, length);
  }
  /// A reader of the bytes from `offset` to the end.
  ZaByteReader from(std::size_t offset) const {
    return offset > m_size ? failedReader() : sub(offset, m_size - offset);
  }

  // Integers.
  std::uint8_t u8() {
    const std::uint8_t* p = advance(1);
    return p ? p[0] : 0;
  }
  std::int8_t i8() { return std::int8_t(u8()); }
  std::uint16_t u16le() { return std::uint16_t(unsignedLE(2)); }
  std::uint32_t u32le() { return std::uint32_t(unsignedLE(4)); }
  std::uint64_t u64le() { return unsignedLE(8); }
  std::int16_t i16le() { return std::int16_t(u16le()); }
  std::int32_t i32le() { return std::int32_t(u32le()); }
  std::int64_t i64le() { return std::int64_t(u64le()); }
  std::uint16_t u16be() { return std::uint16_t(unsignedBE(2)); }
  std::uint32_t u32be() { return std::uint32_t(unsignedBE(4)); }
  std::uint64_t u64be() { return unsignedBE(8); }
  std::int16_t i16be() { return std::int16_t(u16be()); }
  std::int32_t i32be() { return std::int32_t(u32be()); }

  // Floating point, IEEE 754.
  double f64le() { return fromBits<double>(u64le()); }
  float f32le() { return fromBits<float>(std::uint32_t(u32le())); }
  double f64be() { return fromBits<double>(u64be()); }

  // Bytes and text.
  /// The next `n` bytes; an empty span when fewer remain.
  std::span<const std::uint8_t> bytes(std::size_t n) {
    const std::uint8_t* p = advance(n);
    return p ? std::span<const std::uint8_t>(p, n) : std::span<const std::uint8_t>();
  }
  /// Copies the next `n` bytes to `out`; zeros when fewer remain.
  bool copyTo(void* out, std::size_t n) {
    const std::uint8_t* p = advance(n);
    if (p) std::memcpy(out, p, n);
    else if (n) std::memset(out, 0, n);
    return p != nullptr;
  }
  /// The next `n` bytes as characters.
  std::string_view chars(std::size_t n) {
    const std::uint8_t* p = advance(n);
    return p ? std::string_view(reinterpret_cast<const char*>(p), n) : std::string_view();
  }
  /// The characters up to a zero byte, which is passed over; fails when no
  /// zero byte follows.
  std::string_view cString() {
    const std::uint8_t* p = take(1);
    const void* zero = p ? std::memchr(p, 0, remaining()) : nullptr;
    if (!zero) return failNow(), std::string_view();
    const std::size_t n = std::size_t(static_cast<const std::uint8_t*>(zero) - p);
    advance(n + 1);
    return std::string_view(reinterpret_cast<const char*>(p), n);
  }

  // Random access: values at an absolute offset, the position unchanged;
  // outside the bytes they give zero and set the error like any read.
  std::uint8_t u8At(std::size_t offset) { return window(offset, 1).u8(); }
  std::uint16_t u16beAt(std::size_t offset) { return window(offset, 2).u16be(); }
  std::uint32_t u32beAt(std::size_t offset) { return window(offset, 4).u32be(); }
  std::int16_t i16beAt(std::size_t offset) { return std::int16_t(u16beAt(offset)); }
  std::int32_t i32beAt(std::size_t offset) { return std::int32_t(u32beAt(offset)); }
  std::uint16_t u16leAt(std::size_t offset) { return window(offset, 2).u16le(); }
  std::uint32_t u32leAt(std::size_t offset) { return window(offset, 4).u32le(); }
  /// True when the `n` bytes at `offset` lie inside the bytes.
  bool at(std::size_t offset, std::size_t n) const { return offset <= m_size && n <= m_size - offset; }
  /// The bytes themselves.
  const std::uint8_t* data() const { return m_data; }

 private:
  static ZaByteReader failedReader() {
    ZaByteReader r;
    r.m_failed = true;
    return r;
  }
  ZaByteReader window(std::size_t offset, std::size_t n) {
    ZaByteReader r = sub(offset, n);
    if (r.failed()) fail();
    return r;
  }
  bool failNow() {
    m_failed = true;
    return false;
  }
  // The next `n` bytes without moving, or null (and the error set).
  const std::uint8_t* take(std::size_t n) {
    if (m_failed || n > m_size - m_pos) return failNow(), nullptr;
    return m_data + m_pos;
  }
  const std::uint8_t* advance(std::size_t n) {
    const std::uint8_t* p = take(n);
    if (p) m_pos += n;
    return p;
  }
  std::uint64_t unsignedLE(unsigned n) {
    const std::uint8_t* p = advance(n);
    std::uint64_t v = 0;
    for (unsigned i = p ? n : 0; i-- > 0;) v = v << 8 | p[i];
    return v;
  }
  std::uint64_t unsignedBE(unsigned n) {
    const std::uint8_t* p = advance(n);
    std::uint64_t v = 0;
    for (unsigned i = 0; p && i < n; ++i) v = v << 8 | p[i];
    return v;
  }
  template <class T, class U>
  static T fromBits(U bits) {
    static_assert(sizeof(T) == sizeof(U));
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
  }

  const std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_pos = 0;
  bool m_failed = false;
};
