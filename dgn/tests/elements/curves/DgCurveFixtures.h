// Element records built by the tests byte by byte from the stored layouts:
// the 36-byte element header, the 72-byte display header and the fields of
// each kind, with the sizes in the header set from the bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dgn/elements/ZaDgRecordHead.h"

namespace zatest_DgCurveFixtures {
using Bytes = std::vector<std::uint8_t>;

class DgRecordBuilder {
 public:
  /// Headers of a graphic record of `type`; `is3d` sets the 3D bit of the
  /// display header's properties, `complexCount` >= 0 makes it complex.
  DgRecordBuilder(std::uint16_t type, bool is3d, std::int32_t complexCount = -1) : m_bytes(108, 0) {
    m_bytes[4] = std::uint8_t(type);
    std::uint16_t flags = 0x1000 | (complexCount >= 0 ? 0x2000 : 0);
    m_bytes[6] = std::uint8_t(flags);
    m_bytes[7] = std::uint8_t(flags >> 8);
    m_bytes[16] = 7;  // level
    put16(44, std::uint16_t(is3d ? 0x0800 : 0));
    put32(52, 1);  // line weight
    put32(56, 3);  // colour
    if (complexCount >= 0) i32(complexCount);
  }
  DgRecordBuilder& i16(std::int16_t v) { return raw(&v, 2); }
  DgRecordBuilder& u16(std::uint16_t v) { return raw(&v, 2); }
  DgRecordBuilder& u32(std::uint32_t v) { return raw(&v, 4); }
  DgRecordBuilder& data(const Bytes& b) { return raw(b.data(), b.size()); }
  DgRecordBuilder& i32(std::int32_t v) { return raw(&v, 4); }
  DgRecordBuilder& u64(std::uint64_t v) { return raw(&v, 8); }
  DgRecordBuilder& d(double v) { return raw(&v, 8); }
  DgRecordBuilder& ds(std::initializer_list<double> values) {
    for (double v : values) d(v);
    return *this;
  }
  /// Ends the fixed part; what follows is the linkage area.
  DgRecordBuilder& endFields() {
    m_fixed = std::uint32_t(m_bytes.size());
    return *this;
  }
  DgRecordBuilder& linkage(const Bytes& bytes) {
    if (!m_fixed) endFields();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Bytes bytes() const {
    Bytes out = m_bytes;
    std::uint32_t fixed = m_fixed ? m_fixed : std::uint32_t(out.size());
    put32(out, 8, std::uint32_t((out.size() - 4) / 2));
    put32(out, 12, (fixed - 4) / 2);
    return out;
  }
  void put16(std::size_t at, std::uint16_t v) { std::memcpy(&m_bytes[at], &v, 2); }
  void put32(std::size_t at, std::uint32_t v) { put32(m_bytes, at, v); }
  static void put32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }

 private:
  DgRecordBuilder& raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
    return *this;
  }
  Bytes m_bytes;
  std::uint32_t m_fixed = 0;
};

/// A fill colour linkage (display attribute type 8) with colour `color`.
inline Bytes fillColorLinkage(std::uint32_t color) {
  Bytes l(16, 0);
  // Primary id 0x41, user data, 16 bytes (7 words after the first one).
  std::uint32_t header = (0x0041u << 16) | 0x1000u | 7u;
  std::memcpy(&l[0], &header, 4);
  l[4] = 8;
  std::memcpy(&l[8], &color, 4);
  return l;
}

inline ZaDgElementPtr elementOf(const Bytes& record) {
  return zadgElementFromRecord(record.data(), std::uint32_t(record.size()));
}

inline Bytes written(const ZaDgElement* element, ZaDg::FilerType filer = ZaDg::kFileFiler) {
  ZaDgRecordWriter out(filer);
  element->dgnOut(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}
}  // namespace zatest_DgCurveFixtures
