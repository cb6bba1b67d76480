// A DWG filer over fuzz bytes for the fuzz targets of the database: values
// as plain little-endian bytes, texts a 16-bit count of 16-bit units,
// references 8-byte handles looked up in the database. Writes go nowhere.
#pragma once

#include <cstdint>
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"

// Hands out typed values from a borrowed byte range that it walks once, front to back. Scalar
// reads go through rd to rdBytes, which moves m_p and m_left together; strings, points, vectors
// and references are built from those reads, so input that runs out surfaces as an exception in
// the middle of a record. The bytes and the database must outlive the filer, and type and version
// are plain fields to set before it is passed to a reader.
class FuzzDwgFiler : public ZaDbDwgFiler {
 public:
  FuzzDwgFiler(const std::uint8_t* data, std::size_t size, ZaDbDatabase* db) : m_p(data), m_left(size), m_db(db) {}
  ZaDb::FilerType type = ZaDb::kFileFiler;
  ZaDb::DwgVersion version = ZaDb::kDHL_CURRENT;

  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
  ZaDbDatabase* database() const override { return m_db; }
  std::uint64_t bytesLeft() const override { return m_left; }
  // There is no way back in the input, so a record reader that seeks ends with this error.
  void seek(std::int64_t, ZaDb::FilerSeekType) override { throw ZaError(eNotApplicable); }
  std::int64_t tell() const override { return 0; }

  void rdBytes(void* out, std::uint32_t count) override {
    // Checked before anything moves: with 3 bytes left a 4-byte read throws, and the 3 bytes can
    // still be read.
    if (m_left < count) throw ZaError_DwgObjectImproperlyRead();
    std::memcpy(out, m_p, count);
    m_p += count;
    m_left -= count;
  }
  template <class T>
  T rd() {
    T v;
    // Copying avoids unaligned access but takes the bytes in host order, so T must be trivially
    // copyable.
    rdBytes(&v, sizeof v);
    return v;
  }
  bool rdBool() override { return rd<std::uint8_t>() != 0; }
  ZaString rdString() override {
    const std::uint16_t n = rd<std::uint16_t>();
    zadbCheckCount(this, n, 2);
    ZaString s;
    // Surrogate halves are appended as separate units, and rdBytes still throws here if the input
    // ends early.
    for (std::uint16_t i = 0; i < n; ++i) s += wchar_t(rd<std::uint16_t>());
    return s;
  }
  std::int8_t rdInt8() override { return rd<std::int8_t>(); }
  std::uint8_t rdUInt8() override { return rd<std::uint8_t>(); }
  std::int16_t rdInt16() override { return rd<std::int16_t>(); }
  std::int32_t rdInt32() override { return rd<std::int32_t>(); }
  std::int64_t rdInt64() override { return rd<std::int64_t>(); }
  double rdDouble() override { return rd<double>(); }
  ZaDbHandle rdDbHandle() override { return ZaDbHandle(rd<std::uint64_t>()); }
  // Needs a non-null database, unlike the scalar reads.
  ZaDbObjectId rdId() { return m_db->getZaDbObjectId(rdDbHandle()); }
  ZaDbObjectId rdSoftOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardPointerId() override { return rdId(); }
  ZaDbObjectId rdSoftPointerId() override { return rdId(); }
  ZaGePoint2d rdPoint2d() override {
    // x is read in its own statement because the order in which call arguments are evaluated is
    // unspecified.
    const double x = rdDouble();
    return ZaGePoint2d(x, rdDouble());
  }
  ZaGePoint3d rdPoint3d() override {
    // Declarators are evaluated left to right, so x comes before y, and z is the one read left to
    // the call.
    const double x = rdDouble(), y = rdDouble();
    return ZaGePoint3d(x, y, rdDouble());
  }
  ZaGeVector2d rdVector2d() override { return rdPoint2d().asVector(); }
  ZaGeVector3d rdVector3d() override { return rdPoint3d().asVector(); }
  ZaGeScale3d rdScale3d() override {
    const ZaGePoint3d p = rdPoint3d();
    return ZaGeScale3d(p.x, p.y, p.z);
  }
  // Writing is not fuzzed.
  void wrBool(bool) override {}
  void wrString(const ZaString&) override {}
  void wrBytes(const void*, std::uint32_t) override {}
  void wrInt8(std::int8_t) override {}
  void wrUInt8(std::uint8_t) override {}
  void wrInt16(std::int16_t) override {}
  void wrInt32(std::int32_t) override {}
  void wrInt64(std::int64_t) override {}
  void wrDouble(double) override {}
  void wrDbHandle(const ZaDbHandle&) override {}
  void wrSoftOwnershipId(const ZaDbObjectId&) override {}
  void wrHardOwnershipId(const ZaDbObjectId&) override {}
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardPointerId(const ZaDbObjectId&) override {}
  void wrPoint2d(const ZaGePoint2d&) override {}
  void wrPoint3d(const ZaGePoint3d&) override {}
  void wrVector2d(const ZaGeVector2d&) override {}
  void wrVector3d(const ZaGeVector3d&) override {}
  void wrScale3d(const ZaGeScale3d&) override {}

 private:
  const std::uint8_t* m_p;
  std::size_t m_left;
  ZaDbDatabase* m_db;
};
