// A DXF filer over fuzz bytes for the fuzz targets of the database: each
// item is a 16-bit group code followed by a value of the code's kind (texts
// and binary chunks an 8-bit count of bytes, numbers little-endian, points
// three reals); items are decoded up front into result buffers, reads walk
// them. Writes append items, so a record can be written and read again.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ZaDbDxfFiler.h"
#include "ZaDxfCode.h"
#include "ZaResBuf.h"

namespace zafuzz_db {

// Holds a DXF record as a list of result buffers that serves as both input and output. Either
// decode or the wr methods fill the list; a reader then steps through it with nextItem, which
// returns the group code, and fetches the value with an rd method. Reads therefore depend on the
// last nextItem call. Writing appends without moving the read position, so a filer that was only
// written to can be read from its first item.
class FuzzDxfItemsBase : public ZaDbDxfFiler {
 public:
  std::vector<ZaSmartPtr<ZaResBuf>> items;
  // pos is the item nextItem returns next, cur the one it returned last. After item 4 is returned,
  // cur is 4 and pos is 5.
  std::size_t pos = 0, cur = 0;

  /// Decodes the items of `data`; a truncated last item is dropped.
  void decode(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    auto take = [&](void* out, std::size_t n) {
      // at never passes size, so the subtraction cannot wrap; a failed take changes neither at nor
      // the output.
      if (size - at < n) return false;
      std::memcpy(out, data + at, n);
      at += n;
      return true;
    };
    std::int16_t code = 0;
    while (take(&code, 2)) {
      ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
      // The group code alone decides how many bytes follow, as the input carries no type tag of
      // its own.
      if (!decodeValue(rb.get(), ZaDxfCode::_getType(code), take)) return;
      items.push_back(rb);
    }
  }

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  bool atEOF() override { return pos >= items.size(); }
  // The list holds a single object, so its end is both the end of the object and the end of the
  // file.
  bool atEndOfObject() override { return pos >= items.size(); }
  // Group code 1001 names the registered application that opens a block of extended data. This
  // only peeks; nextItem still returns the item.
  bool atExtendedData() override { return pos < items.size() && items[pos]->restype() == 1001; }
  int nextItem() override {
    if (pos >= items.size()) throw ZaError(eEndOfFile);
    cur = pos++;
    return items[cur]->restype();
  }
  // Steps back to the item nextItem returned last. Calling it twice in a row has no further
  // effect, since cur does not move.
  void pushBackItem() override { pos = cur; }
  bool atSubclassData(const ZaString& className) override {
    // Group code 100 is the subclass marker. On a mismatch nothing is consumed, so the caller can
    // try another class name or read the item normally.
    if (pos >= items.size() || items[pos]->restype() != 100 || items[pos]->getString() != className) return false;
    ++pos;
    return true;
  }
  // Valid only after nextItem has succeeded, as the index is not checked and cur starts at 0 even
  // for an empty list.
  ZaResBuf& item() { return *items[cur]; }
  void rdString(ZaString& value) override { value = item().getString(); }
  bool rdBool() override { return item().getBool(); }
  std::int8_t rdInt8() override { return item().getInt8(); }
  std::int16_t rdInt16() override { return item().getInt16(); }
  std::int32_t rdInt32() override { return item().getInt32(); }
  std::int64_t rdInt64() override { return item().getInt64(); }
  // Unsigned values share the signed slots of the result buffer, and the casts undo each other:
  // wrUInt8 stores 200 as -56, which reads back here as 200.
  std::uint8_t rdUInt8() override { return std::uint8_t(item().getInt8()); }
  std::uint16_t rdUInt16() override { return std::uint16_t(item().getInt16()); }
  std::uint32_t rdUInt32() override { return std::uint32_t(item().getInt32()); }
  std::uint64_t rdUInt64() override { return std::uint64_t(item().getInt64()); }
  ZaDbHandle rdHandle() override { return item().getHandle(); }
  // Without a database there is nothing to resolve a handle against, so references read as null
  // even though wrObjectId stores their handle.
  ZaDbObjectId rdObjectId() override { return ZaDbObjectId(); }
  double rdAngle() override { return item().getDouble(); }
  double rdDouble() override { return item().getDouble(); }
  void rdPoint2d(ZaGePoint2d& v) override { v = item().getPoint2d(); }
  void rdPoint3d(ZaGePoint3d& v) override { v = item().getPoint3d(); }
  void rdVector2d(ZaGeVector2d& v) override { v = item().getVector2d(); }
  void rdVector3d(ZaGeVector3d& v) override { v = item().getVector3d(); }
  // Leaves the argument as it was. wrScale3d adds no item either, so the two stay in step.
  void rdScale3d(ZaGeScale3d&) override {}
  void rdBinaryChunk(ZaBinaryData& v) override { v = item().getBinaryChunk(); }

  // The reference is to the buffer, which the list holds by smart pointer, so it survives the list
  // growing.
  ZaResBuf& add(int code) {
    items.push_back(ZaResBuf::newRb(code));
    return *items.back();
  }
  void wrName(int code, const ZaString& v) override { add(code).setString(v); }
  void wrString(int code, const ZaString& v) override { add(code).setString(v); }
  void wrBool(int code, bool v) override { add(code).setBool(v); }
  void wrInt8(int code, std::int8_t v) override { add(code).setInt8(v); }
  void wrUInt8(int code, std::uint8_t v) override { add(code).setInt8(std::int8_t(v)); }
  void wrInt16(int code, std::int16_t v) override { add(code).setInt16(v); }
  void wrUInt16(int code, std::uint16_t v) override { add(code).setInt16(std::int16_t(v)); }
  void wrInt32(int code, std::int32_t v) override { add(code).setInt32(v); }
  void wrUInt32(int code, std::uint32_t v) override { add(code).setInt32(std::int32_t(v)); }
  void wrInt64(int code, std::int64_t v) override { add(code).setInt64(v); }
  void wrUInt64(int code, std::uint64_t v) override { add(code).setInt64(std::int64_t(v)); }
  void wrHandle(int code, const ZaDbHandle& v) override { add(code).setHandle(v); }
  void wrObjectId(int code, const ZaDbObjectId& v) override { add(code).setHandle(v.getHandle()); }
  // The last argument is ignored here and in the other real and point writers; the value is passed
  // on unrounded.
  void wrAngle(int code, double v, int) override { add(code).setDouble(v); }
  void wrDouble(int code, double v, int) override { add(code).setDouble(v); }
  void wrPoint2d(int code, const ZaGePoint2d& v, int) override { add(code).setPoint2d(v); }
  void wrPoint3d(int code, const ZaGePoint3d& v, int) override { add(code).setPoint3d(v); }
  void wrVector2d(int code, const ZaGeVector2d& v, int) override { add(code).setVector2d(v); }
  void wrVector3d(int code, const ZaGeVector3d& v, int) override { add(code).setVector3d(v); }
  void wrScale3d(int, const ZaGeScale3d&, int) override {}
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override {
    ZaBinaryData data;
    // A count of 0 never touches bytes and still adds an item, with an empty chunk.
    for (std::uint32_t i = 0; i < count; ++i) data.append(bytes[i]);
    add(code).setBinaryChunk(data);
  }
  using ZaDbDxfFiler::rdString;
  using ZaDbDxfFiler::wrBinaryChunk;

 private:
  // Returns false as soon as the input is too short for the value; decode then discards rb.
  template <class Take>
  static bool decodeValue(ZaResBuf* rb, ZaDxfCode::Type kind, Take& take) {
    using K = ZaDxfCode;
    if (K::isTextKind(kind) || kind == K::kKindBinaryChunk) {
      std::uint8_t n = 0;
      // The count is one byte, at most 255, so this buffer holds any text or chunk.
      char bytes[256];
      if (!take(&n, 1) || !take(bytes, n)) return false;
      if (kind == K::kKindBinaryChunk) {
        ZaBinaryData data;
        for (int i = 0; i < n; ++i) data.append(std::uint8_t(bytes[i]));
        rb->setBinaryChunk(data);
      } else {
        ZaString text;
        // The cast through an unsigned byte matters where char is signed: 0xE9 becomes the
        // character 0x00E9 rather than a negative value.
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
        // The three reals are taken together, so a point is either complete or not decoded at all.
        if (!take(v, 24)) return false;
        rb->setPoint3d(ZaGePoint3d(v[0], v[1], v[2]));
        return true;
      }
      // The remaining kinds take 8 bytes. For kKindNone they are consumed but no value is set, and
      // the item is still added with its group code.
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
