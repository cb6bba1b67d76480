// What the text tests share: a type 17 record laid out from its fields, a
// linkage of any id, little-endian byte helpers and the element a record
// makes.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "dgn/elements/text/ZaDgTextElements.h"
#include "elements/curves/DgCurveFixtures.h"

namespace zatest_DgTextFixtures {
using namespace zatest_DgCurveFixtures;

struct TextFields {
  std::uint32_t font = 3;
  std::uint16_t justification = 0;
  double lm = 1.0, hm = 2.0, length = 3.0, height = 2.0, angle = 0.0;
  double q[4] = {1, 0, 0, 0};
  double origin[3] = {0, 0, 0};
  Bytes text;
  int count = -1;  // the stored byte count; -1: the size of `text`
  std::uint16_t edCount = 0;
  Bytes edFields;
};

/// A type 17 record by the stored layout; `linkage` follows the fixed part.
inline Bytes textRecord(const TextFields& f, bool is3d, const Bytes& linkage = {}) {
  DgRecordBuilder b(17, is3d);
  b.u32(f.font).u16(f.justification).u16(std::uint16_t(f.count < 0 ? f.text.size() : f.count));
  b.ds({f.lm, f.hm, f.length, f.height});
  if (is3d)
    b.ds({f.q[0], f.q[1], f.q[2], f.q[3], f.origin[0], f.origin[1], f.origin[2]});
  else
    b.ds({f.angle, f.origin[0], f.origin[1]});
  b.u16(f.edCount).data(f.text).data(f.edFields);
  if ((108 + (is3d ? 98 : 66) + f.text.size() + f.edFields.size()) & 1) b.data({0});
  b.endFields();
  if (!linkage.empty()) b.linkage(linkage);
  return b.bytes();
}

/// A linkage of `id` holding `payload`, padded to a multiple of 8 bytes.
inline Bytes linkageOf(std::uint16_t id, Bytes payload) {
  Bytes l(4, 0);
  l.insert(l.end(), payload.begin(), payload.end());
  while (l.size() % 8) l.push_back(0);
  std::uint32_t header = (std::uint32_t(id) << 16) | 0x1000u | std::uint32_t(l.size() / 2 - 1);
  std::memcpy(l.data(), &header, 4);
  return l;
}

inline void put(Bytes& b, const void* p, std::size_t n) {
  const auto* c = static_cast<const std::uint8_t*>(p);
  b.insert(b.end(), c, c + n);
}
inline Bytes u16s(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
inline Bytes u32s(std::uint32_t v) {
  Bytes b;
  put(b, &v, 4);
  return b;
}
inline Bytes f64s(double v) {
  Bytes b;
  put(b, &v, 8);
  return b;
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <class T>
ZaSmartPtr<T> made(const Bytes& record) {
  ZaDgElementPtr e = elementOf(record);
  return ZaSmartPtr<T>(T::cast(e.get()));
}

inline std::wstring chars(const ZaString& s) { return std::wstring(s.c_str(), std::size_t(s.getLength())); }
}  // namespace zatest_DgTextFixtures
