// A DXF filer over fuzz bytes for the fuzz targets of the database: each
// item is a 16-bit group code followed by a value of the code's kind (texts
// and binary chunks an 8-bit count of bytes, numbers little-endian, points
// three reals); items are decoded up front into result buffers, reads walk
// them. Writes append items, so a record can be written and read again.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_db {

/// The test DXF filer of the database's tests, filled from fuzz bytes.
class FuzzDxfItemsBase : public TestDxfFilerBase {
 public:
  /// Decodes the items of `data`; a truncated last item is dropped.
  void decode(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto take = [&](void* out, std::size_t n) {
      if (size - at < n) return false;
      std::memcpy(out, data + at, n);
      at += n;
      return true;
    };
    std::int16_t code = 0;
    while (take(&code, 2)) {
      ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
      if (!decodeValue(rb.get(), ZaDxfCode::_getType(code), take)) return;
      items.push_back(rb);
    }
  }

 private:
  template <class Take>
  static bool decodeValue(ZaResBuf* rb, ZaDxfCode::Type kind, Take& take) {
    using K = ZaDxfCode;
    if (K::isTextKind(kind) || kind == K::kKindBinaryChunk) {
      std::uint8_t n = 0;
      char bytes[256];
      if (!take(&n, 1) || !take(bytes, n)) return false;
      if (kind == K::kKindBinaryChunk) {
        ZaBinaryData data;
        for (int i = 0; i < n; ++i) data.append(std::uint8_t(bytes[i]));
        rb->setBinaryChunk(data);
      } else {
        ZaString text;
        for (int i = 0; i < n; ++i) text += wchar_t(std::uint8_t(bytes[i]));
        rb->setString(text);
      }
      return true;
    }
    switch (kind) {
      case K::kKindBool: {
        std::uint8_t v;
        if (!take(&v, 1)) return false;
        rb->setBool(v != 0);
        return true;
      }
      case K::kKindInt8: {
        std::int8_t v;
        if (!take(&v, 1)) return false;
        rb->setInt8(v);
        return true;
      }
      case K::kKindInt16: {
        std::int16_t v;
        if (!take(&v, 2)) return false;
        rb->setInt16(v);
        return true;
      }
      case K::kKindInt32: {
        std::int32_t v;
        if (!take(&v, 4)) return false;
        rb->setInt32(v);
        return true;
      }
      case K::kKindReal:
      case K::kKindAngle: {
        double v;
        if (!take(&v, 8)) return false;
        rb->setDouble(v);
        return true;
      }
      case K::kKindPoint: {
        double v[3];
        if (!take(v, 24)) return false;
        rb->setPoint3d(ZaGePoint3d(v[0], v[1], v[2]));
        return true;
      }
      default: {
        std::uint64_t v;
        if (!take(&v, 8)) return false;
        if (kind == K::kKindInt64) rb->setInt64(std::int64_t(v));
        else if (kind != K::kKindNone) rb->setHandle(ZaDbHandle(v));
        return true;
      }
    }
  }
};

using FuzzDxfItems = ZaStaticRxObject<FuzzDxfItemsBase>;

}  // namespace zafuzz_db
