// A DXF filer over the data of an xrecord, so that code that writes and
// reads group-coded fields can keep them in an xrecord as well as in a
// DXF file.
#pragma once

#include "database/filing/ZaDbDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

class ZaDbDatabase;

/// Writes build a private chain that push appends to the xrecord; reads
/// walk the xrecord's items. One filer reads or writes between pushes.
/// The xrecord must be open (for read to read, for write to push).
class ZaDbXrecDxfFiler : public ZaDbDxfFiler {
 public:
  /// With one reference; the last release deletes it.
  ZaDbXrecDxfFiler(ZaDbXrecord* xrecord, ZaDbDatabase* database);
  void addRef() override { ++m_refs; }
  void release() override {
    if (--m_refs == 0) delete this;
  }
  int numRefs() const override { return m_refs; }

  ZaDb::FilerType filerType() const override { return ZaDb::kCopyFiler; }
  ZaDbDatabase* database() const override { return m_database; }
  /// Always the current version (33, maintenance 55).
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  /// Appends what was written since the last push to the xrecord.
  void push();

  int nextItem() override;
  bool atEOF() override;
  bool atEndOfObject() override { return atEOF(); }
  bool atExtendedData() override { return false; }
  /// A second push-back before the next item throws ZaError(eNotApplicable).
  void pushBackItem() override;

  void rdString(ZaString& value) override;
  bool rdBool() override;
  std::int8_t rdInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  std::uint8_t rdUInt8() override { return std::uint8_t(rdInt8()); }
  std::uint16_t rdUInt16() override { return std::uint16_t(rdInt16()); }
  std::uint32_t rdUInt32() override { return std::uint32_t(rdInt32()); }
  std::uint64_t rdUInt64() override { return std::uint64_t(rdInt64()); }
  ZaDbHandle rdHandle() override;
  ZaDbObjectId rdObjectId() override;
  double rdAngle() override { return rdDouble(); }
  double rdDouble() override;
  void rdPoint2d(ZaGePoint2d& value) override;
  void rdPoint3d(ZaGePoint3d& value) override;
  void rdVector2d(ZaGeVector2d& value) override;
  void rdVector3d(ZaGeVector3d& value) override;
  void rdScale3d(ZaGeScale3d& value) override;
  void rdBinaryChunk(ZaBinaryData& value) override;

  void wrName(int code, const ZaString& value) override { wrString(code, value); }
  void wrString(int code, const ZaString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, std::int8_t value) override;
  void wrUInt8(int code, std::uint8_t value) override { wrInt8(code, std::int8_t(value)); }
  void wrInt16(int code, std::int16_t value) override;
  void wrUInt16(int code, std::uint16_t value) override { wrInt16(code, std::int16_t(value)); }
  void wrInt32(int code, std::int32_t value) override;
  void wrUInt32(int code, std::uint32_t value) override { wrInt32(code, std::int32_t(value)); }
  void wrInt64(int code, std::int64_t value) override;
  void wrUInt64(int code, std::uint64_t value) override { wrInt64(code, std::int64_t(value)); }
  void wrHandle(int code, const ZaDbHandle& value) override;
  void wrObjectId(int code, const ZaDbObjectId& value) override;
  void wrAngle(int code, double value, int precision = -1) override { wrDouble(code, value, precision); }
  void wrDouble(int code, double value, int precision = -1) override;
  void wrPoint2d(int code, const ZaGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const ZaGePoint3d& value, int precision = -1) override;
  void wrVector2d(int code, const ZaGeVector2d& value, int precision = -1) override;
  void wrVector3d(int code, const ZaGeVector3d& value, int precision = -1) override;
  void wrScale3d(int code, const ZaGeScale3d& value, int precision = -1) override;
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override;
  using ZaDbDxfFiler::rdString;
  using ZaDbDxfFiler::wrBinaryChunk;

 private:
  ZaResBuf& add(int code);
  ZaResBuf& item() const;
  int m_refs = 1;
  ZaSmartPtr<ZaDbXrecordIterator> m_iterator;
  ZaSmartPtr<ZaDbXrecord> m_xrecord;
  ZaDbDatabase* m_database;
  ZaSmartPtr<ZaResBuf> m_head;
  ZaSmartPtr<ZaResBuf> m_current;
  bool m_pushedBack = false;
};
