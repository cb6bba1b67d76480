// Filers for value-layer tests: a DXF filer over a list of group-coded items
// and a DWG filer over a byte vector, with a controller giving version,
// database and audit.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

/// Version, database and audit of a test load.
class TestController : public ZaDbFilerController {
 public:
  // Both filers return this controller by pointer, so a test can change the version, database or
  // audit between two operations and the next query sees the new value.
  ZaDb::DwgVersion version = ZaDb::kDHL_CURRENT;
  // Borrowed, like the audit below: the controller never deletes either, so both must outlive its
  // use.
  ZaDbDatabase* db = nullptr;
  ZaAuditInfo* audit = nullptr;
  // Lives on the stack: no counting.
  void addRef() override {}
  // Does nothing, because a count reaching zero must not delete an object on the stack.
  void release() override {}
  ZaDbDatabase* database() const override { return db; }
  ZaAuditInfo* getAuditInfo() const override { return audit; }
  ZaDb::DwgVersion getDwgVer(ZaDb::MaintReleaseVer*) const override { return version; }
};

/// Items are result-buffer nodes; writes append, reads walk from the start.
class TestDxfFilerBase : public ZaDbDxfFiler {
 public:
  std::vector<ZaSmartPtr<ZaResBuf>> items;
  // Index of the next item to read, while cur is the index of the item nextItem last returned.
  // After the first nextItem, cur is 0 and pos is 1; the typed readers look at cur, so they don't
  // advance anything.
  size_t pos = 0;
  size_t cur = 0;
  ZaDb::FilerType type = ZaDb::kFileFiler;
  bool defaults = false;
  TestController* ctrl = nullptr;

  ZaDb::FilerType filerType() const override { return type; }
  ZaDbFilerController* controller() const override { return ctrl; }
  bool includesDefaultValues() const override { return defaults; }
  // The list has no marker between objects, so the end of the file and the end of the object are
  // the same test.
  bool atEOF() override { return pos >= items.size(); }
  bool atEndOfObject() override { return pos >= items.size(); }
  // Only peeks: group 1001, the application name that opens extended data in DXF, stays unread for
  // the next nextItem.
  bool atExtendedData() override { return pos < items.size() && items[pos]->restype() == 1001; }
  int nextItem() override {
    if (pos >= items.size()) throw ZaError(eEndOfFile);
    cur = pos++;
    return items[cur]->restype();
  }
  // Steps back to the item last returned, so nextItem gives it again. A second call in a row
  // changes nothing, since cur stays where it is.
  void pushBackItem() override { pos = cur; }
  /// Takes a group 100 naming `className` when it comes next.
  bool atSubclassData(const ZaString& className) override {
    // The bounds test must come first, as the other two index the list. On a mismatch pos stays
    // put, so the caller can go on to read the item normally.
    if (pos >= items.size() || items[pos]->restype() != 100 || items[pos]->getString() != className) return false;
    ++pos;
    return true;
  }

  // The item the typed readers take their value from. It has no bounds check, so a successful
  // nextItem must come first.
  ZaResBuf& item() { return *items[cur]; }
  void rdString(ZaString& value) override { value = item().getString(); }
  bool rdBool() override { return item().getBool(); }
  std::int8_t rdInt8() override { return item().getInt8(); }
  std::int16_t rdInt16() override { return item().getInt16(); }
  std::int32_t rdInt32() override { return item().getInt32(); }
  std::int64_t rdInt64() override { return item().getInt64(); }
  // Unsigned values travel in the signed field of the same width and are cast back here: 200 is
  // stored by wrUInt8 as -56 and read again as 200.
  std::uint8_t rdUInt8() override { return std::uint8_t(item().getInt8()); }
  std::uint16_t rdUInt16() override { return std::uint16_t(item().getInt16()); }
  std::uint32_t rdUInt32() override { return std::uint32_t(item().getInt32()); }
  std::uint64_t rdUInt64() override { return std::uint64_t(item().getInt64()); }
  ZaDbHandle rdHandle() override { return item().getHandle(); }
  ZaDbObjectId rdObjectId() override {
    // Ids are kept as handles, so reading one needs a database to look it up in; without one the
    // result is a null id.
    ZaDbDatabase* db = database();
    return db ? db->getZaDbObjectId(item().getHandle()) : ZaDbObjectId();
  }
  double rdAngle() override { return item().getDouble(); }
  double rdDouble() override { return item().getDouble(); }
  void rdPoint2d(ZaGePoint2d& v) override { v = item().getPoint2d(); }
  void rdPoint3d(ZaGePoint3d& v) override { v = item().getPoint3d(); }
  void rdVector2d(ZaGeVector2d& v) override { v = item().getVector2d(); }
  void rdVector3d(ZaGeVector3d& v) override { v = item().getVector3d(); }
  void rdScale3d(ZaGeScale3d&) override {}
  void rdBinaryChunk(ZaBinaryData& v) override { v = item().getBinaryChunk(); }

  ZaResBuf& add(int code) {
    // The reference returned is to the node, not to the vector's slot, so it stays valid when
    // later writes make the vector grow.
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
  // The unnamed last argument is ignored here and in the writers below, so the double is stored as
  // given, without rounding.
  void wrAngle(int code, double v, int) override { add(code).setDouble(v); }
  void wrDouble(int code, double v, int) override { add(code).setDouble(v); }
  void wrPoint2d(int code, const ZaGePoint2d& v, int) override { add(code).setPoint2d(v); }
  void wrPoint3d(int code, const ZaGePoint3d& v, int) override { add(code).setPoint3d(v); }
  void wrVector2d(int code, const ZaGeVector2d& v, int) override { add(code).setVector2d(v); }
  void wrVector3d(int code, const ZaGeVector3d& v, int) override { add(code).setVector3d(v); }
  void wrScale3d(int, const ZaGeScale3d&, int) override {}
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override {
    ZaBinaryData data;
    // Copies the bytes, so the caller's buffer may go away afterwards. A count of zero still adds
    // an item, with an empty chunk.
    for (std::uint32_t i = 0; i < count; ++i) data.append(bytes[i]);
    add(code).setBinaryChunk(data);
  }
  using ZaDbDxfFiler::wrBinaryChunk;
  using ZaDbDxfFiler::rdString;

  /// The codes written so far.
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& rb : items) out.push_back(rb->restype());
    return out;
  }
};
using TestDxfFiler = ZaStaticRxObject<TestDxfFilerBase>;

/// Values as little-endian bytes; strings as a 16-bit count and UTF-16
/// units; ids as their 8-byte handle. Reads past the end throw eEndOfFile.
class TestDwgFilerBase : public ZaDbDwgFiler {
 public:
  std::vector<std::uint8_t> bytes;
  // Read position only. Writes append to the end and leave it alone, so a test can write values
  // and read them back from the same filer without rewinding.
  size_t pos = 0;
  ZaDb::FilerType type = ZaDb::kFileFiler;
  TestController* ctrl = nullptr;

  ZaDb::FilerType filerType() const override { return type; }
  ZaDbFilerController* controller() const override { return ctrl; }
  void seek(std::int64_t offset, ZaDb::FilerSeekType) override {
    // File filers count in bits.
    pos += size_t(type == ZaDb::kFileFiler ? offset / 8 : offset);
  }

  std::int64_t tell() const override { return std::int64_t(pos); }
  // An unsigned difference, meaningful only while pos is not past the end.
  std::uint64_t bytesLeft() const override { return bytes.size() - pos; }
  ZaGePoint2d rdPoint2d() override {
    // Read in its own statement because C++ leaves the order of evaluating arguments open; two
    // rdDouble calls in one argument list could swap x and y.
    double x = rdDouble();
    return ZaGePoint2d(x, rdDouble());
  }
  ZaGePoint3d rdPoint3d() override {
    // Declarators in one declaration run left to right, so x is read before y, and z is the only
    // read left in the call.
    double x = rdDouble(), y = rdDouble();
    return ZaGePoint3d(x, y, rdDouble());
  }
  ZaGeVector2d rdVector2d() override { return rdPoint2d().asVector(); }
  ZaGeVector3d rdVector3d() override { return rdPoint3d().asVector(); }
  ZaGeScale3d rdScale3d() override {
    ZaGePoint3d p = rdPoint3d();
    return ZaGeScale3d(p.x, p.y, p.z);
  }
  void wrPoint2d(const ZaGePoint2d& v) override {
    wrDouble(v.x);
    wrDouble(v.y);
  }
  void wrPoint3d(const ZaGePoint3d& v) override {
    wrDouble(v.x);
    wrDouble(v.y);
    wrDouble(v.z);
  }
  void wrVector2d(const ZaGeVector2d& v) override { wrPoint2d(ZaGePoint2d(v.x, v.y)); }
  void wrVector3d(const ZaGeVector3d& v) override { wrPoint3d(ZaGePoint3d(v.x, v.y, v.z)); }
  void wrScale3d(const ZaGeScale3d& v) override { wrPoint3d(ZaGePoint3d(v.sx, v.sy, v.sz)); }

  void rdBytes(void* out, std::uint32_t count) override {
    // Checked before anything moves, so a failed read leaves both pos and the output untouched.
    // Comparing with the remainder avoids a sum that could overflow.
    if (bytes.size() - pos < count) throw ZaError(eEndOfFile);
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (count) std::memcpy(out, bytes.data() + pos, count);
    pos += count;
  }
  void wrBytes(const void* in, std::uint32_t count) override {
    const auto* p = static_cast<const std::uint8_t*>(in);
    bytes.insert(bytes.end(), p, p + count);
  }
  template <class T>
  T rd() {
    // Copies raw memory, so T must be trivially copyable, and the byte order is that of the
    // machine running the test.
    T v;
    rdBytes(&v, sizeof v);
    return v;
  }
  template <class T>
  void wr(T v) {
    // The size of T decides how many bytes are written, so the argument's type must match the one
    // its reader asks for; a plain int here would take four bytes.
    wrBytes(&v, sizeof v);
  }
  bool rdBool() override { return rd<std::uint8_t>() != 0; }
  std::int8_t rdInt8() override { return rd<std::int8_t>(); }
  std::uint8_t rdUInt8() override { return rd<std::uint8_t>(); }
  std::int16_t rdInt16() override { return rd<std::int16_t>(); }
  std::int32_t rdInt32() override { return rd<std::int32_t>(); }
  std::int64_t rdInt64() override { return rd<std::int64_t>(); }
  double rdDouble() override { return rd<double>(); }
  ZaString rdString() override {
    const std::size_t n = rd<std::uint16_t>();
    // Tested before the string is allocated, so a bad count can't ask for text that isn't there.
    // With 3 bytes left and a count of 2, 3 / 2 = 1 is less than 2 and it throws; pos is then
    // already past the count.
    if ((bytes.size() - pos) / 2 < n) throw ZaError(eEndOfFile);
    // Taken whole: a unit at a time would copy a long text once per unit.
    std::wstring text(n, L'\0');
    for (wchar_t& c : text) c = wchar_t(rd<std::uint16_t>());
    return ZaString(text.c_str(), int(n));
  }
  ZaDbHandle rdDbHandle() override { return ZaDbHandle(rd<std::uint64_t>()); }
  ZaDbObjectId rdId() {
    // Read before the database is looked at, so the eight bytes are consumed even when there is
    // none and later values stay aligned.
    ZaDbHandle h = rdDbHandle();
    ZaDbDatabase* db = database();
    return db ? db->getZaDbObjectId(h) : ZaDbObjectId();
  }
  ZaDbObjectId rdSoftPointerId() override { return rdId(); }
  ZaDbObjectId rdHardPointerId() override { return rdId(); }
  ZaDbObjectId rdSoftOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardOwnershipId() override { return rdId(); }
  // The type is spelled out to fix the width at one byte, which is what rdBool reads.
  void wrBool(bool v) override { wr<std::uint8_t>(v); }
  void wrInt8(std::int8_t v) override { wr(v); }
  void wrUInt8(std::uint8_t v) override { wr(v); }
  void wrInt16(std::int16_t v) override { wr(v); }
  void wrInt32(std::int32_t v) override { wr(v); }
  void wrInt64(std::int64_t v) override { wr(v); }
  void wrDouble(double v) override { wr(v); }
  void wrString(const ZaString& v) override {
    // The count is in units, not bytes: "AB" becomes 02 00 41 00 42 00 on a little-endian machine.
    wr(std::uint16_t(v.getLength()));
    for (int i = 0; i < v.getLength(); ++i) wr(std::uint16_t(v.c_str()[i]));
  }
  void wrDbHandle(const ZaDbHandle& v) override { wr(std::uint64_t(v)); }
  // All four kinds of reference write the same eight bytes, so the data doesn't show which kind
  // was used; a null check or lookup is left to rdId.
  void wrSoftPointerId(const ZaDbObjectId& id) override { wrDbHandle(id.getHandle()); }
  void wrHardPointerId(const ZaDbObjectId& id) override { wrDbHandle(id.getHandle()); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { wrDbHandle(id.getHandle()); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { wrDbHandle(id.getHandle()); }
};
using TestDwgFiler = ZaStaticRxObject<TestDwgFilerBase>;
